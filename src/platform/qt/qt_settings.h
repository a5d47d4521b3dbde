// The settings tree kept in an INI file through QSettings. Key paths keep the
// parts as the program names them ("\SOFTWARE\Kelmori\Tolvane3.0F\options");
// parts and value names are found without regard to case, and new ones are
// written as given. Every call looks at the file: another running copy of the
// program sees a change at once. Reads share one parsed copy of the file for
// as long as its bytes stay the same (on a local disk, a file unchanged for a
// while is known to be the same by its inode, size and times alone); a write
// opens it, works and syncs.
// Writers take turns (a lock on the file's folder), so two of them spelling a
// name differently still write one value, and QSettings' merge keeps the
// others' values. A write of the value already stored leaves the file alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/settings_backend.h"

namespace tolvane {

class IniSettings : public SettingsBackend {
 public:
  // A read-only tree never writes (the machine-wide file, say).
  explicit IniSettings(std::string file, bool readOnly = false);
  ~IniSettings() override;

  const std::string& file() const { return file_; }
  // False when the path names something other than a regular file (a folder,
  // a FIFO, a device): such a path is neither read nor written.
  bool IsUsable() const;
  // The lines of the file that the last successful write or delete dropped
  // ("number: text"): comments and lines that are not settings.
  const std::vector<std::string>& DroppedLines() const { return droppedLines_; }
  // How long after the file's last change a read may trust the file's stamp
  // (inode, size, times) to tell whether it changed again, rather than read
  // it whole. Tests shorten it.
  void SetTrustMargin(int seconds) { trustMarginSeconds_ = seconds; }

  std::optional<std::string> ReadValue(std::string_view key, std::string_view name) const override;
  bool WriteValue(std::string_view key, std::string_view name, std::string_view value) override;
  bool DeleteValue(std::string_view key, std::string_view name) override;
  bool DeleteKey(std::string_view key) override;
  bool KeyExists(std::string_view key) const override;
  std::vector<std::string> ValueNames(std::string_view key) const override;
  std::vector<std::string> SubKeys(std::string_view key) const override;

 private:
  // Creates the file (owner-only: it may hold passwords) and its folder;
  // false when the path is not a regular file.
  bool PrepareForWriting() const;
  // The file as last parsed, parsed again when its bytes differ (or, when
  // its stamp is trusted, when its stamp does); nothing when the path is not
  // a regular file.
  struct Snapshot;
  const Snapshot* Current() const;
  std::string file_;
  bool readOnly_;
  int trustMarginSeconds_ = 3;
  std::vector<std::string> droppedLines_;
  mutable std::unique_ptr<Snapshot> snapshot_;
};

// Where the two trees live: the user's file under $XDG_CONFIG_HOME (or
// ~/.config), the machine's under the first folder of $XDG_CONFIG_DIRS (or
// /etc/xdg). `override` (from --settings or $TOLVANE_SETTINGS) replaces the
// user's file; $TOLVANE_MACHINE_SETTINGS replaces the machine's.
struct SettingsFiles {
  std::string user;
  std::string machine;
};
SettingsFiles DefaultSettingsFiles(const std::string& userOverride = {});

}  // namespace tolvane
