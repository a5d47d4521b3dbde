// The main window as the shell's engine sees it: TMainForm and the small
// windows around it, with the document and the workspace it shows.
#pragma once

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "shell/shell_interfaces.h"

namespace tolvane {

class MessageBoxes;
class TMainForm;
class TTipForm;
class TYKACustomFrameSet;
class TYKAset;

class MainFormView : public ShellView {
 public:
  MainFormView(TMainForm& form, TYKAset& doc, TYKACustomFrameSet& workspace, MessageBoxes& messages)
      : form_(form), doc_(doc), ws_(workspace), messages_(messages) {}

  void SetCaption(const std::string& caption) override;
  void RecentFilesChanged(const std::vector<std::string>& paths) override;
  void ShowErrorList(const std::string& caption, const std::vector<std::string>& lines) override;
  void DocumentReplaced() override;
  void ApplyEditMode(bool edit) override;
  void EnterReaderMode() override;
  std::string RemarksText() const override;
  void SetRemarksText(const std::string& text) override;
  bool RemarksChanged() const override;
  void SetRemarksChanged(bool changed) override;
  bool RemarksVisible() const override;
  int RemarksWidth() const override;
  void ShowRemarks() override;
  // The presentation window, modal, playing from the first page.
  void PlayPresentation(const std::string& path) override;
  void CloseTipWindow() override;
  void SetTipCaption(const std::string& caption) override;
  void RunPendingCommand(PendingAction action) override;
  void ShowSelectedTreePage() override;
  void Close() override;
  bool RunNewFromModel() override;
  void ImportIntoNewDocument(const std::string& path) override;
  void InsertDroppedPicture(const std::string& path) override;
  void ImportDroppedFiles(const std::vector<std::string>& paths) override;
  void OpenWithDesktop(const std::string& path) override;
  bool OpenExportDialog(const std::string& path) override;
  bool WriteCurrentPage(int type, const std::string& path) override;
  void ApplyViewOptions(const ViewOptions& options) override;

  // Wired by the editor: a recent file chosen in the File menu, the pages
  // listed again after a document changed, a page to show, a preview browser chosen.
  std::function<void(const std::string&)> onRecentChosen;
  std::function<void()> onCaptionChanged;
  std::function<void()> onDocumentReplaced;
  std::function<void(int32_t id)> showPage;
  std::function<void(int browser, bool wholeHypertext)> onBrowserChosen;
  // The commands behind what the shell asks of the window; each says
  // "not available" while nobody connected it.
  std::function<bool(const std::string& path)> onExportDialog;  // true when exported
  std::function<bool()> onNewFromModel;                        // true when a document was made
  std::function<void(const std::string& path)> onInsertPicture;
  std::function<void()> onPublishFtp;
  // The reader's search box: Enter looks for its text in the page, then on
  // through the hypertext.
  std::function<void(const std::string& text)> onReaderSearch;
  // "CercaTop": the search window stays above the others; told again when the option changes.
  bool searchOnTop = false;
  std::function<void()> onSearchOnTopChanged;
  // The start-up tip window, while it is up.
  QPointer<TTipForm> tip;

 private:
  // What a later version brings: said, never silently ignored.
  void NotYet(const std::string& what);

  TMainForm& form_;
  TYKAset& doc_;
  TYKACustomFrameSet& ws_;
  MessageBoxes& messages_;
  std::vector<std::string> recent_;
  bool recentLoaded_ = false;
};

}  // namespace tolvane
