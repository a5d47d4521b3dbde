/*
 * Load and Store copy the in-memory list to and from numbered settings values, and Add and Remove
 * edit it in between. Add does nothing until EnableUpdates has been called.
 */
#include "shell/recent_files.h"

#include <algorithm>

#include "common/ansi.h"
#include "common/file_names.h"
#include "platform/settings_store.h"
#include "shell/data_folders.h"

namespace tolvane {

namespace {
constexpr const char* kSection = "RecentFile";
}

void RecentFiles::Load(const SettingsStore& settings) {
  paths_.clear();
  for (size_t i = 0; i < kMax; ++i) {
    std::string path = settings.ReadSetting(kSection, std::to_string(i));
    // Empty slots are skipped, so a gap in the stored values closes up.
    if (!path.empty()) paths_.push_back(std::move(path));
  }
}

void RecentFiles::Store(SettingsStore& settings) const {
  for (size_t i = 0; i < kMax; ++i)
    settings.WriteSetting(kSection, std::to_string(i), i < paths_.size() ? paths_[i] : std::string());
}

bool RecentFiles::Add(const std::string& path) {
  if (!enabled_) return false;
  // The last file is recorded before any check, so examples and other extensions are recorded too.
  lastFile_ = path;
  if (InFolderIgnoringCase(path, examples_)) return false;
  const std::string ext = ExtractFileExt(path);
  if (!AnsiSameText(ext, ".yka") && !AnsiSameText(ext, ".aer") && !AnsiSameText(ext, ".ykar")) return false;
  auto listed = std::find_if(paths_.begin(), paths_.end(), [&](const std::string& p) { return AnsiSameText(p, path); });
  if (listed != paths_.end()) {
    // The listed spelling moves to the end, not the new one: adding "A.yka" over "a.yka" keeps
    // "a.yka".
    std::string kept = *listed;  // the menu item keeps its caption
    paths_.erase(listed);
    paths_.push_back(std::move(kept));
    return true;
  }
  // When five paths are listed, the oldest one goes first.
  if (paths_.size() >= kMax) paths_.erase(paths_.begin());
  paths_.push_back(path);
  return true;
}

bool RecentFiles::Remove(const std::string& path) {
  auto listed = std::find(paths_.begin(), paths_.end(), path);
  if (listed == paths_.end()) return false;
  paths_.erase(listed);
  return true;
}

}  // namespace tolvane
