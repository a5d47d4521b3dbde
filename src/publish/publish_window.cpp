/*
 * Builds two lists for the publishing window: a display name for each stored server configuration,
 * and the sorted regular-file names of a local folder.
 */
#include "publish/publish_window.h"

#include <algorithm>
#include <filesystem>

#include "common/ansi.h"
#include "common/file_names.h"
#include "publish/server_config.h"

namespace tolvane {

std::vector<std::string> ConfigurationNames(const SettingsStore& store) {
  std::vector<std::string> names;
  // A count of zero or below still yields configuration 0.
  const int count = std::max(ConfigurationCount(store), 1);
  for (int i = 0; i < count; ++i) {
    const std::string name = LoadServerConfig(store, i).name;
    names.push_back(name.empty() ? "#" + std::to_string(i) : name);
  }
  return names;
}

std::vector<std::string> LocalTransferFiles(const std::string& folder, bool onlyHypertexts) {
  std::vector<std::string> files;
  std::error_code ec;
  // The first read error ends the walk quietly, keeping the names gathered so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // Entries whose type cannot be read count as non-files and are skipped.
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (onlyHypertexts && !AnsiSameText(ExtractFileExt(name), ".yka")) continue;
    files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace tolvane
