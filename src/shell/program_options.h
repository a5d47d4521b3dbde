// What the program options dialog edits, read from and written to the
// settings. The dialog only shows these values and calls these operations,
// so what it stores and what each control starts with is tested without a
// window.
#pragma once

#include <string>
#include <vector>

#include "platform/messages.h"

namespace tolvane {

class SettingsStore;

class ProgramOptions {
 public:
  struct Browser {
    std::string name;
    std::string path;
  };
  // A file extension and what is done with a file of it.
  struct Extension {
    std::string extension;    // lower case, with its dot
    std::string program;      // "appPath"
    std::string description;  // "nam"
    int behaviour = 0;        // "comp": 0 ask, 1 save, 2 the system's program, 3 `program`
  };
  // The four choices of the "Cursors" option, as the dialog shows them.
  static constexpr const char* kCursorSets[4] = {"Normal", "Evident", "Gros", "Gros et évident"};
  static constexpr const char* kBehaviours[4] = {
      "demander à l'utilisateur", "enregistrer",
      "lancer, en utilisant l'application respectivement liée dans le système", "lancer en utilisant:"};

  ProgramOptions(SettingsStore& settings, MessageBoxes& messages) : settings_(settings), messages_(messages) {}

  // Fills every value from the settings (what the dialog shows on opening).
  void Load();
  // Writes every value back (OK). Cancel writes nothing: just don't call it.
  void Save();

  // ---- lists; editing an entry is done on the vectors directly
  std::vector<Browser> browsers;
  std::vector<Extension> extensions;
  // A new entry ".new" with the values being edited; returns its index.
  size_t AddExtension(const Extension& edited);
  // Removes the entry and its settings at once (even if the dialog is then cancelled).
  void RemoveExtension(size_t index);
  size_t AddBrowser(const std::string& path);  // a new entry "new"
  void RemoveBrowser(size_t index);

  // Asks, then forgets every window's stored placement; true when done (the
  // caller then stops the windows from storing it again).
  bool ResetWindowPlacement();

  // ---- the values of the "Editeur" tab
  bool atStartBlank = false;
  int maxCacheImg = 20;
  int undoDeep = 20;
  bool tipOfTheDay = true;
  bool autoHideTip = false;  // offered only while tipOfTheDay is on
  bool typographicQuotes = false;  // "Virgolette"
  bool automaticAlt = false;       // "Alt"
  bool saveReminder = false;       // "PromemSave"
  int saveReminderMinutes = 5;     // "TimeSave"
  bool leftBorder = false;         // "BordoSx"
  bool backupCopy = true;          // "Bak"
  bool defaultToolbars = true;     // "NotSaveTool"
  bool searchOnTop = false;        // "CercaTop"
  bool folderMonitor = false;
  bool suppressDrive = true;
  int cursors = 0;
  // ---- the "Orthographe" tab
  bool spellDisable = false;
  bool spellAuto = false;        // "auto" of "orto"
  bool matchFileLanguage = true;  // "matchfilelang" of "orto"

  static constexpr int kCacheRange[2] = {10, 200};
  static constexpr int kUndoRange[2] = {5, 100};

 private:
  SettingsStore& settings_;
  MessageBoxes& messages_;
};

}  // namespace tolvane
