// What the main window's engine needs from the workspace and from the window
// around it. The GUI implements both with the real workspace and window; tests
// implement them with recording fakes. Texts handed over are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace tolvane {

// The workspace showing the document's pages.
class ShellWorkspace {
 public:
  virtual ~ShellWorkspace() = default;
  // Stores the shown page into the document when it was edited.
  virtual void CommitPage() = 0;
  // Forgets every page shown and its history, after the document was made
  // new or opened.
  virtual void Reset() = 0;
  virtual void ShowFirstPage(bool edit) = 0;
  // The id of the page shown (-1: none; pages have ids from 0) and showing a
  // page by id again.
  virtual int32_t ShownPage() const = 0;
  virtual void ShowPage(int32_t id) = 0;
  // The index of the shown page in the document's page list (-1: none): the
  // number the page's remarks are kept under.
  virtual int ShownPageIndex() const = 0;
  virtual bool IsModified() const = 0;
  virtual void SetModified(bool modified) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  // The workspace lost track of its pages: only an emergency save is safe.
  virtual bool Broken() const = 0;
  virtual void LayOut() = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Cursor and selections of the current text box path, kept across a save.
  virtual void RememberPositions() = 0;
  virtual void RestorePositions() = 0;
  // Typographic quotation marks while typing.
  virtual void SetTypographicQuotes(bool on) = 0;
};

struct PreviewBrowser {
  std::string name;
  std::string program;  // "appPath"
};
struct CursorSlot {
  int slot;
  std::string resource;  // "HANDPNT", "BHANDPNT", ...
};
// The options that only change how the window looks.
struct ViewOptions {
  bool leftBorderPanel = false;  // "BordoSx"
  bool searchOnTop = false;      // "CercaTop"
  std::vector<PreviewBrowser> browsers;  // section "Browser", in order
  std::vector<CursorSlot> cursors;       // the cursor set of "Cursors"
  int cursorSet = 0;                     // "Cursors": 0 normal, 1 evident, 2 large, 3 both
  // The text-edit cursor: slot 9's resource, or empty for the platform's I-beam.
  std::string editCursor;
};

// The main window around the engine: menus, memo, dialogs of other subsystems.
class ShellView {
 public:
  virtual ~ShellView() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  // The recent-file items of the File menu, rebuilt from this list (oldest
  // first); an empty list hides the separator `Nrecent`.
  virtual void RecentFilesChanged(const std::vector<std::string>& paths) = 0;
  // The error-list window.
  virtual void ShowErrorList(const std::string& caption, const std::vector<std::string>& lines) = 0;
  // A document was made new or opened: the visited-pages menus, the page tree
  // and the status bar start again from it.
  virtual void DocumentReplaced() = 0;
  virtual void ApplyEditMode(bool edit) = 0;
  // Hides what reader mode does not offer (menus, buttons, visited pages),
  // adds the search box, and turns a maximised window into a normal one moved
  // 20 pixels right and down.
  virtual void EnterReaderMode() = 0;

  // The remarks memo: lines separated by CR LF.
  virtual std::string RemarksText() const = 0;
  virtual void SetRemarksText(const std::string& text) = 0;
  virtual bool RemarksChanged() const = 0;
  virtual void SetRemarksChanged(bool changed) = 0;
  virtual bool RemarksVisible() const = 0;
  virtual int RemarksWidth() const = 0;
  // Shows the remarks memo as the add/show remarks command does.
  virtual void ShowRemarks() = 0;

  // Plays a presentation hypertext (the file exists).
  virtual void PlayPresentation(const std::string& path) = 0;
  // Whether the window can play one at all; without, the first start does
  // not offer it.
  virtual bool PresentationAvailable() const { return true; }
  // The tip window after the window is shown: closed, or captioned.
  virtual void CloseTipWindow() = 0;
  virtual void SetTipCaption(const std::string& caption) = 0;

  // Print, publish through the server extensions or over FTP.
  virtual void RunPendingCommand(PendingAction action) = 0;
  // Shows the page of the page tree's selected node and enables the tree.
  virtual void ShowSelectedTreePage() = 0;
  virtual void Close() = 0;

  // The new-from-model dialog; true when it made a document (OK), false on Cancel.
  virtual bool RunNewFromModel() = 0;
  // Imports a text, RTF or word-processor file into the new document.
  virtual void ImportIntoNewDocument(const std::string& path) = 0;
  // Dropped files: a picture to insert at the current text box's cursor (the
  // insert-picture dialog on it); files for the import dialog, shown modally.
  virtual void InsertDroppedPicture(const std::string& path) = 0;
  virtual void ImportDroppedFiles(const std::vector<std::string>& paths) = 0;
  // Hands a file to the desktop to open with its program.
  virtual void OpenWithDesktop(const std::string& path) = 0;
  // The export dialog opened on a path (saving in other formats); true when
  // it wrote the files.
  virtual bool OpenExportDialog(const std::string& path) = 0;
  // Writes the current page: type 3 HTML into the path's folder, 4 RTF, 5 text.
  virtual bool WriteCurrentPage(int type, const std::string& path) = 0;
  virtual void ApplyViewOptions(const ViewOptions& options) = 0;
};

}  // namespace tolvane
