// The main window's engine: which document is open and under which name, the
// document operations every command shares (new, open, save, save as, ask to
// save), the recent files, the save reminder, the start-up order and what is
// kept when the window closes. The window and the workspace are reached
// through ShellView and ShellWorkspace, so all of it runs headless.
//
// Cancel in "save the changes?" is a result, never an exception: AskSaveChanges
// gives AskResult::Cancelled and the caller stops (see Proceeds()).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/data_folders.h"
#include "shell/recent_files.h"
#include "shell/shell_interfaces.h"

namespace tolvane {

class FileChooser;
class MessageBoxes;
class SettingsStore;
class TNy100Timer;
class TNySingleTimer;
class TYKAset;

inline constexpr const char* kUntitled = "SansTitre";
inline constexpr const char* kApplicationTitle = "Tolvane";
// The save dialog's filters; the index chosen is the save type of SaveToFile.
inline constexpr const char* kSaveAsFilter =
    "Enregistre Tolvane hypertexte (*.yka)|*.yka|Enregistre hypertexte (autres formats)|*.htm;*.rtf;*.txt;*.asc;"
    "*.c;*.pas;*.doc|Enregistre la page courante en HTML|*.htm|Enregistre la page courante en RTF|*.rtf|"
    "Enregistre la page courante en TXT|*.txt;*.asc;*.c;*.pas|Tous fichiers (*.*)|*.*";

struct ShellServices {
  TYKAset& document;
  SettingsStore& settings;
  MessageBoxes& messages;
  FileChooser& files;
  // The shared timer service; it must outlive the shell.
  TNy100Timer& timers;
  ShellWorkspace& workspace;
  ShellView& view;
  // The folder of the files beside the program (examples, models).
  std::string dataFolder;
  // The prototype library's container; null leaves the library unloaded.
  TYKAset* library = nullptr;
  // Now, in days since 30 December 1899 with the time as fraction; the system
  // clock when empty.
  std::function<double()> clock;
  // Where the program writes its own files (frame layouts, the prototype
  // library); empty: the data folder.
  std::string userFolder = {};
};

enum class AskResult {
  Proceed,     // not modified, No, or Yes and the save worked
  SaveFailed,  // Yes, and the save did not happen
  Cancelled,   // the command stops, silently
};
inline bool Proceeds(AskResult r) { return r == AskResult::Proceed; }

// Save types of SaveToFile.
enum SaveType : int {
  kSaveHypertext = 1,
  kSaveOtherFormats = 2,  // the export dialog
  kSavePageHtml = 3,
  kSavePageRtf = 4,
  kSavePageText = 5,
  kSaveAnyFile = 6,  // the export dialog
};

class MainShell {
 public:
  explicit MainShell(ShellServices services);
  ~MainShell();
  MainShell(const MainShell&) = delete;
  MainShell& operator=(const MainShell&) = delete;

  // ---- the window's life, in the order the window calls them
  // First-run settings, "TryRun" = "1", the "FrameModele" folder, the timer
  // service, the caption and the program options.
  void FormCreate();
  // `params`: the program's parameters after its name. Reads the command
  // line, opens the first document, starts the post-show dispatcher, loads the
  // recent files and the prototype library.
  void FormShow(const std::vector<std::string>& params);
  // The application became active again.
  void OnActivate();
  // Whether the window may close now (asks to save the changes).
  bool CanClose();
  void FormClose();
  // Stores "WRemark", "LastFile" and the recent files.
  void FormDestroy();
  // After the message loop: "TryRun" = "0".
  void ProgramEnded();

  // ---- state
  const std::string& FileName() const { return fileName_; }
  PendingAction Pending() const { return pending_; }
  void SetPending(PendingAction action) { pending_ = action; }
  bool ReaderMode() const { return reader_; }
  bool EditMode() const { return editMode_; }
  void SetEditMode(bool edit);
  bool IsModified() const;
  bool LastSaveSucceeded() const { return lastSaveOk_; }
  // Timer-driven work runs only while this holds.
  bool IdleAllowed() const { return idle_; }
  // True when no command runs (the command latch).
  bool CommandsFree() const { return latch_; }
  const RecentFiles& Recent() const { return recent_; }
  const DataFolders& Folders() const { return folders_; }
  // The file-list options read at creation ("FolderMonitor", "SuppressDrive").
  bool FolderMonitor() const { return folderMonitor_; }
  bool SuppressDrive() const { return suppressDrive_; }
  const TNySingleTimer& Dispatcher() const { return *dispatcher_; }
  const TNySingleTimer& SaveReminder() const { return *saveTimer_; }

  // Held by every command that opens a dialog, a document or saves: a second
  // command while one runs gets an empty guard and must do nothing.
  //   MainShell::CommandGuard guard(shell); if (!guard) return;
  class CommandGuard {
   public:
    explicit CommandGuard(MainShell& shell);
    ~CommandGuard();
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;
    explicit operator bool() const { return held_; }

   private:
    MainShell& shell_;
    bool held_;
    bool idleBefore_;
  };

  // ---- document operations
  void OpenStartupDocument();
  void NewDocument();
  // By extension: hypertexts, backups (opened as a restored copy), FTP
  // configurations, text files (imported into a new document), others.
  void OpenFile(const std::string& path, bool askFirst);
  void LoadDocument(const std::string& path, bool asTemplate);
  AskResult AskSaveChanges();
  bool SaveDocument();
  bool SaveDocumentAs();
  bool SaveToFile(const std::string& path, int type, bool commitFirst, bool asModel = false);
  void UpdateCaption(const std::string& name);
  // A recent-file menu item was chosen.
  void OpenRecentFile(const std::string& path);
  void AddRecentFile(const std::string& path);
  void RemoveRecentFile(const std::string& path);
  void ImportFtpConfiguration(const std::string& path);
  // Files dropped on the window, handled by the first one's extension.
  void FilesDropped(const std::vector<std::string>& paths);
  void ShowQuickPresentation();
  void ApplyProgramOptions();
  void LoadPrototypeLibrary();
  // The remarks memo: stored before the workspace leaves a page and before a
  // save; loaded after a page change and after a save.
  void StoreRemarks();
  void LoadRemarks();

  // ---- timer handlers (public for the window's own timers and for tests)
  void RunDispatcher();
  void SaveReminderTick();

 private:
  void MarkUnmodified();
  bool SaveHypertext(const std::string& path, bool asModel);
  std::string RestoredBackupPath(const std::string& bak) const;
  double Now() const;

  ShellServices s_;
  DataFolders folders_;
  RecentFiles recent_;
  TNySingleTimer* dispatcher_;
  TNySingleTimer* saveTimer_;
  TNySingleTimer* shownTimer_;  // once, just after the window showed
  std::string fileName_ = kUntitled;
  PendingAction pending_ = PendingAction::None;
  bool latch_ = true;
  bool idle_ = true;
  bool reader_ = false;
  bool editMode_ = true;
  bool lastSaveOk_ = true;
  bool closing_ = false;
  bool folderMonitor_ = false;
  bool suppressDrive_ = true;
};

// A file name made safe for the web: characters outside 33-59, 64-126 and
// 128-255 become "_" (blanks, "<", "=", ">", "?", control bytes, DEL).
std::string CleanFileName(std::string_view name);
// The export prefix a chosen file name gives: without extension, cleaned, cut
// to 16 characters, lower case.
std::string ExportPrefixFromChosenName(const std::string& path);
// "name.yka" -> "name-(EmergencySaving).yka".
std::string EmergencySavePath(const std::string& path);

}  // namespace tolvane
