// The editor put together: the document and the prototype library, the
// workspace of frames and its widget, the main window, the shell's engine,
// and the wiring between them. The command handlers live in files of their
// own by subject (file_commands.cpp, navigation_commands.cpp, ...); this
// class only owns the parts and routes the workspace's events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/main_view.h"
#include "convert/html_options.h"
#include "frames/frame_set.h"
#include "localisation/background_workers.h"
#include "model/document.h"
#include "objects/visual.h"
#include "objects/visual_factory.h"
#include "platform/platform.h"
#include "platform/qt/qt_main_thread.h"
#include "platform/qt/qt_text_measurer.h"
#include "platform/qt/qt_tick_source.h"
#include "platform/qt/qt_ui_hooks.h"
#include "platform/settings_store.h"
#include "platform/timer_service.h"
#include "shell/frame_set_workspace.h"
#include "shell/main_shell.h"
#include "shell/page_navigation.h"

class QTimer;

class QMenu;

namespace tolvane {

class EditorLinks;
class FileChooser;
class ProcessRunner;
class RulerBar;
class TYKAbox;
class WorkspaceWidget;

class TMyyMultimedia;
class TMyyTable;
struct MultimediaProperties;
class TYKAoggetto;

class Editor {
 public:
  // The message boxes and file dialogs come from outside: Qt's in the
  // program, scripted ones in tests.
  // `userFolder` is where the program writes its own files (the prototype
  // library, saved frame layouts). `runner` opens what links lead to on the
  // desktop; null: the desktop's own.
  Editor(MessageBoxes& messages, FileChooser& files, SettingsBackend& settings, std::string dataFolder,
         std::string userFolder, ProcessRunner* runner = nullptr);
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // FormCreate, the window shown, FormShow with the program's parameters.
  void Start(const std::vector<std::string>& params);
  // FormDestroy, and the toolbar layout kept for the next start.
  void Finish();

  TMainForm& Form() { return form_; }
  MainShell& Shell() { return *shell_; }
  MainFormView& View() { return view_; }
  TYKACustomFrameSet& Workspace() { return workspace_; }
  WorkspaceWidget& WorkspaceView() { return *workspaceWidget_; }
  TYKAset& Document() { return doc_; }
  SettingsStore& Settings() { return store_; }
  MessageBoxes& Messages() { return messages_; }
  FileChooser& Files() { return files_; }
  PageHistory& History() { return history_; }

  // ---- what several commands share
  // Shows a page by its index in the document's page list; false when the
  // index names no page in use.
  bool ShowPageIndex(int index);
  // Follows a "tolvane://" address of the history (this document or another).
  void FollowAddress(const std::string& address);
  // Edit mode or preview, as the edit button asks (preview -> edit asks for
  // the password of a protected document).
  void SwitchEditMode(bool edit);
  // The back and forward buttons and items follow the history.
  void UpdateHistoryButtons();
  void RefillHistoryBox();
  // The status bar's marks of what was modified.
  void UpdateModifiedMarks();
  // The text box the format commands work on: the current object when it is
  // one, else the main page's text; none in preview unless asked for.
  TYKAbox* CurrentTextBox(bool inPreview = false);
  // The newest `steps` steps of the document's undo list, the focus given back.
  void Undo(int steps = 1);
  // The format and paragraph toolbars and the ruler show the format at the caret.
  void UpdateFormatToolbars();
  RulerBar* Ruler() { return ruler_; }
  // Shows or hides the ruler for the mode, the user's choice and what is edited.
  void PlaceRuler();
  // A page of the quick-link menus chosen (by its index): the link commands set it.
  std::function<void(int index)> quickLink;
  // What starts programs and hands addresses to the desktop (a recording one in tests).
  ProcessRunner& Runner() { return *objectServices_.runner; }
  // False when the user hid the ruler (Tools > Windows): it then stays hidden over text boxes.
  bool rulerWanted = true;
  // The HTML export options of the document open, shared by export, preview
  // and publishing: loaded at start and with each document, changed by the
  // options dialog.
  HtmlExportOptions& ExportOptions() { return exportOptions_; }
  // Run after the switch between editing and preview (handlers chain themselves).
  std::function<void()> onEditModeChanged;

 private:
  void WireWorkspaceEvents();
  void PageChanged();
  void EditStarted(Control* object);
  void ReportObjects();
  void PrepareSpellingMenu(QMenu& menu);

  MessageBoxes& messages_;
  FileChooser& files_;
  QtUiHooks ui_;
  std::unique_ptr<SystemInfo> system_;
  std::unique_ptr<FileSystem> fileSystem_;
  std::unique_ptr<RandomSource> random_;
  SettingsBackend& settingsBackend_;
  SettingsStore store_;
  Platform platform_;
  TYKAset doc_;
  TYKAset library_;
  QtTextMeasurer measurer_;
  ObjectServices objectServices_;
  VisualFactory factory_;
  QtTickSource ticks_;
  TNy100Timer timers_;
  TYKACustomFrameSet workspace_;
  TMainForm form_;  // before the workspace goes: its widget lets go of the pages
  WorkspaceWidget* workspaceWidget_ = nullptr;  // owned by the form
  RulerBar* ruler_ = nullptr;                   // owned by the form
  FrameSetWorkspace workspaceForShell_{workspace_};
  MainFormView view_{form_, doc_, workspace_, messages_};
  std::unique_ptr<MainShell> shell_;
  PageHistory history_;
  bool followingHistory_ = false;
  std::string historyPath_;  // the document's name in the history's addresses
  QTimer* marks_ = nullptr;
  // Forms sent in preview: the desktop opens a GET's address, workers post
  // and mail in the background (they go first, before the queue they report to).
  std::unique_ptr<ProcessRunner> formRunner_;
  QtMainThreadQueue mainQueue_;
  BackgroundWorkers workers_;
  HtmlExportOptions exportOptions_;
  std::unique_ptr<EditorLinks> links_;  // last: it goes first and unhooks the workspace
};

// The handlers, grouped by subject.
void WireFileCommands(Editor& editor);
void WireNavigationCommands(Editor& editor);
void WireWindowCommands(Editor& editor);
void WireEditCommands(Editor& editor);
void WireFormatCommands(Editor& editor);
void WireTableCommands(Editor& editor);
// The table around the current object and the cell there; null outside tables.
TMyyTable* CurrentTable(Editor& editor, int* row = nullptr, int* column = nullptr);
// The table `object` is or lies in (a cell, an object in a cell), and the cell there.
TMyyTable* TableAround(Control* object, int* row = nullptr, int* column = nullptr);
void ShowTableProperties(Editor& editor, TYKAoggetto& table);
// The dialog of a form field, dynamic field, form button or form start.
void ShowFormProperties(Editor& editor, TYKAoggetto& object);
// The property dialog of the object's kind (edit mode only).
void ShowObjectProperties(Editor& editor, TYKAoggetto& object);
void WireObjectDialogs(Editor& editor);
// The multimedia dialog on a placed object: `start` changes what it shows
// first; `handsOver` takes values meant for another command, which are then
// not applied. True when the values were applied.
bool ShowMultimediaDialog(Editor& editor, TMyyMultimedia& media,
                          const std::function<void(MultimediaProperties&)>& start = {},
                          const std::function<bool(const MultimediaProperties&)>& handsOver = {});
// The picture, zone, stacking and independent-frame items of the object menus.
void WireObjectCommands(Editor& editor);
// Export, the HTML and hypertext options, the page and site in the browser.
void WireExportCommands(Editor& editor);
// The HTML options dialog on the editor's export options; true when OK stored new ones.
bool RunHtmlOptions(Editor& editor);
// Publishing over FTP: the site, the current page, file transfer, configurations.
void WirePublishCommands(Editor& editor);
// The link dialogs: links, special links, anchors, quick links, new and pasted pages.
void WireLinkDialogs(Editor& editor);
// The anchor dialog of an anchor, the note dialog of a note, HTML block or window action.
void ShowShortObjectProperties(Editor& editor, TYKAoggetto& object);
// Page properties, keywords, styles, symbols and the format items.
void WirePageCommands(Editor& editor);
// Search and replace, word count, link search and the pre-publish check.
void WireSiteCommands(Editor& editor);
// The album, new from a model, the file finder, models, help and the tools dialogs.
void WireDocumentCommands(Editor& editor);
// Inserting pictures, tables, form objects, multimedia and frames.
void WireInsertCommands(Editor& editor);
// Commands of features not in this program yet: shown, disabled, with a tooltip.
void WireUnavailableCommands(Editor& editor);

}  // namespace tolvane
