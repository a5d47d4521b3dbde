// The main window's life cycle, its timers and the program options.
#include "shell/main_shell.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "common/ansi.h"
#include "common/decimal.h"
#include "common/file_names.h"
#include "model/document.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/timer_service.h"
#include "shell/ftp_config_import.h"
#include "shell/idle_hold.h"
#include "shell/remarks.h"

namespace tolvane {

namespace fs = std::filesystem;

namespace {

// Interval, in milliseconds, of the timer that runs the pending action.
constexpr int kDispatcherMs = 300;

// Options 1 to 3 pick a prefix for the four hand cursors and add an edit cursor in slot 9, whose
// name is also returned through editCursor. Any other option uses unprefixed names, leaves
// editCursor empty and adds no slot 9. Slots 6 and 7 never change. For example, option 2 gives
// "SHANDPNT" in slot 2 and editCursor "SEDIT".
std::vector<CursorSlot> CursorSet(int option, std::string& editCursor) {
  std::string prefix;
  switch (option) {
    case 1: prefix = "B"; break;
    case 2: prefix = "S"; break;
    case 3: prefix = "G"; break;
    default: break;
  }
  std::vector<CursorSlot> slots{{2, prefix + "HANDPNT"}, {4, prefix + "EDITHAND"}, {5, prefix + "DEFMANO"},
                                {8, prefix + "DEFMANOZ"}};
  editCursor.clear();
  if (!prefix.empty()) {
    editCursor = prefix + "EDIT";
    slots.push_back({9, editCursor});
  }
  slots.push_back({6, "GRABBR"});
  slots.push_back({7, "FIST"});
  return slots;
}

}  // namespace

// The three timers come from the shared service. The dispatcher is enabled only in FormShow, and
// the save timer's interval is set later by ApplyProgramOptions.
MainShell::MainShell(ShellServices services)
    : s_(std::move(services)),
      folders_(s_.dataFolder, s_.userFolder),
      recent_(folders_.Examples()),
      dispatcher_(&s_.timers.CreateTimer()),
      saveTimer_(&s_.timers.CreateTimer()),
      shownTimer_(&s_.timers.CreateTimer()) {
  dispatcher_->SetInterval(kDispatcherMs);
  dispatcher_->SetHandler([this] { RunDispatcher(); });
  saveTimer_->SetHandler([this] { SaveReminderTick(); });
  // A start-up document whose page has remarks shows them once the window is up.
  shownTimer_->SetInterval(30);
  shownTimer_->SetHandler([this] {
    // Switches itself off first so it fires only once. It shows the remarks only outside reader
    // mode, for a shown page, while the panel is hidden and the page has a remark.
    shownTimer_->SetEnabled(false);
    const int page = s_.workspace.ShownPageIndex();
    if (!reader_ && page >= 0 && !s_.view.RemarksVisible() && !LoadRemark(s_.document, page).empty())
      s_.view.ShowRemarks();
  });
}

MainShell::~MainShell() {
  // Each timer taken from the shared service is handed back to it.
  s_.timers.RemoveTimer(*shownTimer_);
  s_.timers.RemoveTimer(*saveTimer_);
  s_.timers.RemoveTimer(*dispatcher_);
}

double MainShell::Now() const {
  // An injected clock takes precedence. For example, twelve hours after the epoch gives 25569.5.
  if (s_.clock) return s_.clock();
  using namespace std::chrono;
  const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
  return 25569.0 + seconds / 86400.0;  // 1 January 1970 counted from 30 December 1899
}

// held_ copies latch_, so the guard holds only if no command runs. A nested guard stays empty and
// changes nothing, in its constructor or destructor. The outer guard clears idle_ so timer work
// waits, and later restores idle_'s earlier value.
MainShell::CommandGuard::CommandGuard(MainShell& shell) : shell_(shell), held_(shell.latch_), idleBefore_(shell.idle_) {
  if (!held_) return;
  shell_.latch_ = false;
  shell_.idle_ = false;
}

MainShell::CommandGuard::~CommandGuard() {
  if (!held_) return;
  shell_.latch_ = true;
  shell_.idle_ = idleBefore_;
}

// ---- life cycle

void MainShell::FormCreate() {
  // Set to "1" here and to "0" only in ProgramEnded, so it stays "1" when a run ends before that.
  s_.settings.WriteOption("TryRun", "1");
  s_.settings.WriteFirstRunValues(s_.dataFolder);  // also "lang" of "orto" when empty
  folderMonitor_ = s_.settings.OptionFlag("FolderMonitor");
  suppressDrive_ = s_.settings.OptionFlag("SuppressDrive");
  std::error_code ec;
  // Creation errors are recorded in ec and ignored.
  if (!fs::is_directory(folders_.FrameModels(), ec)) fs::create_directories(folders_.FrameModels(), ec);
  s_.timers.SetActive(true);
  UpdateCaption(kUntitled);
  ApplyProgramOptions();
}

void MainShell::FormShow(const std::vector<std::string>& params) {
  pending_ = PendingAction::None;
  const StartupRequest request = ParseStartupRequest(params, folders_.Examples());
  pending_ = request.action;
  if (request.quickPresentation) ShowQuickPresentation();
  if (request.reader) {
    reader_ = true;
    s_.view.EnterReaderMode();
    s_.workspace.SetReadOnly(true);
  }
  std::error_code ec;
  // The start-up document opens when there are no parameters or the given path is not a regular
  // file.
  if (params.empty() || !fs::is_regular_file(request.documentPath, ec))
    OpenStartupDocument();
  else
    OpenFile(request.documentPath, false);

  // A command-line action closes the tip window and records TipPassed "4"; with autoHideTip the
  // record is "3".
  if (pending_ != PendingAction::None) {
    s_.view.CloseTipWindow();
    s_.settings.WriteOption("TipPassed", "4");
  } else if (!reader_) {
    if (s_.settings.ReadOption("autoHideTip") == "1") {
      s_.view.CloseTipWindow();
      s_.settings.WriteOption("TipPassed", "3");
    } else {
      s_.view.SetTipCaption("Conseils");
    }
  }
  dispatcher_->SetEnabled(true);
  // Reader mode stops here. No demo is shown, the recent list is neither loaded nor enabled for
  // updates, the library stays unloaded and the remarks timer never starts.
  if (reader_) return;
  if (s_.settings.ReadOption("demoShown") != "1" && s_.view.PresentationAvailable()) ShowQuickPresentation();
  recent_.Load(s_.settings);
  s_.view.RecentFilesChanged(recent_.Paths());
  recent_.EnableUpdates();
  LoadPrototypeLibrary();
  shownTimer_->SetEnabled(true);
}

void MainShell::OnActivate() {
  // Once the dispatcher has finished (pending Idle and timer off), reactivation queues a layout
  // and restarts the timer.
  if (pending_ == PendingAction::Idle && !dispatcher_->Enabled()) {
    pending_ = PendingAction::LayOut;
    dispatcher_->SetEnabled(true);
  }
}

bool MainShell::CanClose() {
  if (s_.workspace.Broken() || reader_) return true;
  // Timer work stays off while the question is shown. The page is read first so that a failed save
  // can return to it.
  IdleHold hold(idle_);
  const int32_t page = s_.workspace.ShownPage();
  switch (AskSaveChanges()) {
    case AskResult::Proceed: return true;
    case AskResult::Cancelled: return false;
    case AskResult::SaveFailed: break;
  }
  // The changes are still only in memory: stay on them.
  if (page >= 0) s_.workspace.ShowPage(page);
  // The document stays marked modified, so a later close asks again instead of losing the changes.
  s_.workspace.SetEnabled(true);
  s_.workspace.SetModified(true);
  return false;
}

void MainShell::FormClose() {
  if (s_.workspace.Broken()) return;
  idle_ = false;
  closing_ = true;
  // Read-only from here on, so nothing is edited while the window closes.
  s_.workspace.SetReadOnly(true);
}

void MainShell::FormDestroy() {
  if (s_.view.RemarksVisible()) s_.settings.WriteOption("WRemark", std::to_string(s_.view.RemarksWidth()));
  std::error_code ec;
  // LastFile is written only when that file still exists.
  if (!recent_.LastFile().empty() && fs::exists(recent_.LastFile(), ec))
    s_.settings.WriteOption("LastFile", recent_.LastFile());
  // A reader-mode window never loaded the list: it must not wipe it.
  if (recent_.UpdatesEnabled()) recent_.Store(s_.settings);
  s_.timers.SetActive(false);
}

void MainShell::ProgramEnded() { s_.settings.WriteOption("TryRun", "0"); }

// ---- state

void MainShell::SetEditMode(bool edit) {
  editMode_ = edit;
  s_.view.ApplyEditMode(edit);
}

bool MainShell::IsModified() const {
  // In preview too: changes made before switching to it are still unsaved.
  return !reader_ && (s_.workspace.IsModified() || s_.document.IsModified());
}

void MainShell::MarkUnmodified() {
  s_.workspace.SetModified(false);
  s_.document.SetModified(false);
}

// ---- timers

void MainShell::RunDispatcher() {
  if (!idle_) return;  // a command or dialog is running: try again at the next round
  // Switched off so each request runs once; OnActivate or FormShow turns it back on.
  dispatcher_->SetEnabled(false);
  {
    // idle_ stays false while the action runs, so the save reminder cannot start in the middle of
    // it.
    IdleHold hold(idle_);
    switch (pending_) {
      case PendingAction::Print:
      case PendingAction::PublishServer:
      case PendingAction::PublishFtp: s_.view.RunPendingCommand(pending_); break;
      case PendingAction::LayOut: s_.workspace.LayOut(); break;
      case PendingAction::Close: s_.view.Close(); break;
      case PendingAction::ShowTreePage: s_.view.ShowSelectedTreePage(); break;
      default: break;
    }
  }
  pending_ = PendingAction::Idle;
  idle_ = true;
}

void MainShell::SaveReminderTick() {
  // Skipped in reader mode or while busy. The guard also fails during a command, and the timer is
  // stopped while the question is shown, then restarted whatever the answer.
  if (reader_ || !idle_) return;
  CommandGuard guard(*this);
  if (!guard) return;
  saveTimer_->SetEnabled(false);
  if (IsModified() && s_.messages.AskYesNo("Rappel : Désirez vous sauvegarder ?") == Answer::Yes) SaveDocument();
  saveTimer_->SetEnabled(true);
}

// ---- options

void MainShell::ApplyProgramOptions() {
  SettingsStore& st = s_.settings;
  s_.document.MaxCacheImg = st.OptionNumber("maxCacheImg");
  s_.document.SetUndoDeep(st.OptionNumber("undoDeep"));
  // A zero or negative interval would ask at every tick; a huge one overflows.
  int minutes = st.OptionNumber("TimeSave");
  if (minutes < 1) minutes = 5;
  minutes = std::min(minutes, 35000);
  saveTimer_->SetInterval(minutes * 60000);
  saveTimer_->SetEnabled(st.OptionFlag("PromemSave"));
  // Options that affect what is written to the document are applied only outside reader mode.
  if (!reader_) {
    s_.workspace.SetTypographicQuotes(st.OptionFlag("Virgolette"));
    s_.document.namePlacedImages = st.OptionFlag("Alt");
    s_.document.makeBackups = st.OptionFlag("Bak");
  }
  ViewOptions view;
  view.leftBorderPanel = st.OptionFlag("BordoSx");
  view.searchOnTop = st.OptionFlag("CercaTop");
  const auto count = ParseDecimal(st.ReadSetting("Browser", "num"));
  // At most 100 browsers are read; an unreadable or negative count reads none.
  for (int64_t i = 0; count && i < std::min<int64_t>(*count, 100); ++i) {
    const std::string key = "Browser\\" + std::to_string(i);
    view.browsers.push_back({st.ReadSetting(key, "Name"), st.ReadSetting(key, "appPath")});
  }
  const int cursors = st.OptionNumber("Cursors");
  view.cursors = CursorSet(cursors, view.editCursor);
  // Clamped into 0 to 3.
  view.cursorSet = std::clamp(cursors, 0, 3);
  s_.view.ApplyViewOptions(view);
}

// ---- remarks

void MainShell::StoreRemarks() {
  // Only an edited memo is stored, converted to ANSI. The document is marked modified only when
  // StoreRemark reports true. With no shown page, the method returns before clearing the changed
  // flag.
  if (!s_.view.RemarksChanged()) return;
  const int page = s_.workspace.ShownPageIndex();
  if (page < 0) return;
  if (StoreRemark(s_.document, page, Utf8ToAnsi(s_.view.RemarksText()))) s_.document.SetModified(true);
  s_.view.SetRemarksChanged(false);
}

void MainShell::LoadRemarks() {
  const int page = s_.workspace.ShownPageIndex();
  // With no shown page, the memo is emptied.
  s_.view.SetRemarksText(page < 0 ? std::string() : AnsiToUtf8(LoadRemark(s_.document, page)));
  s_.view.SetRemarksChanged(false);
}

// ---- recent files, caption, presentation, library, FTP configurations

void MainShell::UpdateCaption(const std::string& name) {
  // Outside reader mode, fileName_ follows the name, and files in the examples folder get "
  // [exemple]". Reader mode uses the document title instead.
  if (!reader_) {
    fileName_ = name;
    std::string caption = ExtractFileName(name);
    if (InFolderIgnoringCase(name, folders_.Examples())) caption += " [exemple]";
    s_.view.SetCaption(caption + " - " + kApplicationTitle);
    return;
  }
  // The text is cut at 83 bytes, so a 100-byte title keeps its first 83 bytes and loses " - (",
  // while the program name and ")" are always added.
  const std::string head = (s_.document.header().Title() + " - (").substr(0, 83);
  s_.view.SetCaption(AnsiToUtf8(head) + kApplicationTitle + ")");
}

void MainShell::AddRecentFile(const std::string& path) {
  // The menu is refreshed only when Add reports a change.
  if (recent_.Add(path)) s_.view.RecentFilesChanged(recent_.Paths());
}

void MainShell::RemoveRecentFile(const std::string& path) {
  if (recent_.Remove(path)) s_.view.RecentFilesChanged(recent_.Paths());
}

void MainShell::OpenRecentFile(const std::string& path) {
  CommandGuard guard(*this);
  if (!guard) return;
  // Cancelling, or a failed save, leaves the current document open.
  if (!Proceeds(AskSaveChanges())) return;
  OpenFile(path, false);
}

void MainShell::ShowQuickPresentation() {
  const std::string path = JoinPath(folders_.Examples(), "demoSTD.yka");
  std::error_code ec;
  if (fs::is_regular_file(path, ec))
    s_.view.PlayPresentation(path);
  else
    s_.messages.ShowWarning("Fichier introuvable : " + path);
  // The help message appears only the first time, and demoShown is stored even when the
  // presentation file is missing.
  if (s_.settings.ReadOption("demoShown") == "1") return;
  s_.messages.ShowInformation(
      "Appuyez sur F1 et cliquez sur Tutorial pour démarrer rapidement.\r\nLe manuel PDF explique l'interface "
      "originale et permet de résoudre les problèmes communs. Si vous vous sentez perdu, utilisez le menu "
      "\"?-Aide\", le forum, ou contactez-nous!");
  s_.settings.WriteOption("demoShown", "1");
}

void MainShell::LoadPrototypeLibrary() {
  if (!s_.library) return;
  const std::string path = folders_.PrototypeLibrary(s_.settings);
  std::error_code ec;
  // An existing library that opens is kept as it is.
  if (fs::is_regular_file(path, ec) && s_.library->Open(path)) return;
  if (fs::exists(path, ec)) return;  // unreadable: never replace the user's library
  // Only when no file exists there: a new library is created and saved at that path.
  fs::create_directories(fs::path(path).parent_path(), ec);
  s_.library->New();
  s_.library->Save(path, 2);
}

void MainShell::ImportFtpConfiguration(const std::string& path) {
  // Nothing was imported, so nothing else happens.
  if (!tolvane::ImportFtpConfiguration(path, s_.settings, s_.messages)) return;
  // Only when nothing is open yet (a configuration given on the command line).
  if (fileName_ == kUntitled && s_.document.YKAFileName().empty() && !IsModified()) OpenStartupDocument();
}

}  // namespace tolvane
