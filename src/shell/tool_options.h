// The small settings of the Tools menu: the e-mail options, the skin picture,
// and which parts of the main window show.
#pragma once

#include <optional>
#include <string>

namespace tolvane {

class SettingsStore;

// "email1" (the sender's address) and "smtp1" (the mail server).
struct EmailOptions {
  std::string address;
  std::string server;

  void Load(const SettingsStore& settings);
  // Blanks around the values are dropped before they are stored.
  void Store(SettingsStore& settings) const;
  // A message (UTF-8) when the values cannot be used, else nothing: an
  // address needs one "@" with text on both sides and no blank; a server no blank.
  std::optional<std::string> Problem() const;
};

inline constexpr const char* kSkinFilter =
    "Images (*.gif;*.jpg;*.jpeg;*.png;*.bmp)|*.gif;*.jpg;*.jpeg;*.png;*.bmp|Tous fichiers (*.*)|*.*";

// Where the skin's picture dialog starts: the folder of the current "skinf"
// file, or the program's folder.
std::string SkinDialogFolder(const SettingsStore& settings, const std::string& programFolder);
// What the dialog gave: an existing file becomes "skinf"; cancelling (or a
// file that does not exist) clears it. The stored value.
std::string StoreSkinChoice(SettingsStore& settings, const std::optional<std::string>& chosen);

// The parts of the main window the windows dialog shows or hides.
struct WindowParts {
  bool pageTree = true;
  bool remarks = false;
  bool ruler = true;
  bool statusBar = true;
  bool operator==(const WindowParts&) const = default;
};

}  // namespace tolvane

namespace tolvane {

// A toolbar the toolbars dialog lists: shown or not, and shown or not in the
// window's default layout.
struct ToolbarChoice {
  std::string name;     // component name ("ToolbarFile")
  std::string caption;  // UTF-8 ("Principal")
  bool shown = true;
  bool shownByDefault = true;
};

}  // namespace tolvane
