// The recent-file list of the File menu: at most five paths, oldest first,
// kept in section "RecentFile" as values "0" to "4". It also remembers the
// last document opened or saved, which becomes the option "LastFile".
#pragma once

#include <string>
#include <vector>

namespace tolvane {

class SettingsStore;

class RecentFiles {
 public:
  static constexpr size_t kMax = 5;
  // Files of the examples folder are never listed.
  explicit RecentFiles(std::string examplesFolder) : examples_(std::move(examplesFolder)) {}

  // Reads the stored list as it stands (no filtering), oldest first.
  void Load(const SettingsStore& settings);
  // Writes the list as values "0"...; the slots after it are emptied.
  void Store(SettingsStore& settings) const;

  // Until enabled (once the main window is shown), Add changes nothing.
  void EnableUpdates() { enabled_ = true; }
  bool UpdatesEnabled() const { return enabled_; }
  // Records the last file and lists a hypertext (".yka", ".aer", ".ykar"): a
  // listed path (compared without case) moves to the end; a sixth pushes out
  // the oldest. True when the list changed.
  bool Add(const std::string& path);
  // Removes the path (exact comparison). True when it was listed.
  bool Remove(const std::string& path);

  const std::vector<std::string>& Paths() const { return paths_; }
  const std::string& LastFile() const { return lastFile_; }

 private:
  std::string examples_;
  std::vector<std::string> paths_;
  std::string lastFile_;
  bool enabled_ = false;
};

}  // namespace tolvane
