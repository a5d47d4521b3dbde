/*
 * Works out where the main window's data lives: examples and models under the data folder, saved
 * layouts and the prototype library under the user folder, and whether a path lies inside a
 * folder.
 */
#include "shell/data_folders.h"

#include <filesystem>

#include "common/ansi.h"
#include "common/file_names.h"
#include "platform/settings_store.h"

namespace tolvane {

namespace fs = std::filesystem;

std::string DataFolders::Examples() const { return JoinPath(root_, "es_yka"); }

std::string DataFolders::FrameModels() const { return JoinPath(user_, "FrameModele"); }

// The folder beside the program wins when it exists; otherwise the name goes three levels above
// the data folder, without checking that it exists there. For example, root "/opt/app/data/"
// becomes "/opt/app/data", then "/", giving "/Templates".
std::string DataFolders::ModelsFolder(const std::string& name) const {
  const std::string beside = JoinPath(root_, name);
  std::error_code ec;
  if (fs::is_directory(beside, ec)) return beside;
  fs::path up = fs::absolute(fs::path(root_), ec).lexically_normal();
  if (!up.has_filename()) up = up.parent_path();
  for (int i = 0; i < 3; ++i) up = up.parent_path();
  return JoinPath(up.string(), name);
}

std::string DataFolders::PrototypeLibrary(const SettingsStore& settings) const {
  const std::string chosen = settings.ReadOption("DefaultLib");
  // The option is taken only when its extension is ".cus", in any case; the file itself is not
  // checked.
  if (!chosen.empty() && AnsiSameText(ExtractFileExt(chosen), ".cus")) return chosen;
  return JoinPath(JoinPath(user_, "Custom"), "default.cus");
}

// Compares the folder's components one by one with the path's, so the path may be longer (lying
// below) or equal.
bool InFolderIgnoringCase(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  const fs::path p = fs::absolute(fs::path(path), ec).lexically_normal();
  const fs::path f = fs::absolute(fs::path(folder), ec).lexically_normal();
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // a trailing separator
    if (pi == p.end() || !AnsiSameText(pi->string(), fi->string())) return false;
  }
  return true;
}

}  // namespace tolvane
