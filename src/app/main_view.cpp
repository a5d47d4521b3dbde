/*
 * Implements the shell's view of the main window by forwarding each request to TMainForm, the
 * workspace and the message boxes, with the document kept for the page tree and the presentation
 * player. Commands the editor may later connect through the public std::function members fall back
 * to NotYet, an information message, while nobody has wired them. The recent-file list is
 * remembered between calls so that only a newly opened or saved file reaches the desktop's list.
 * The remarks text is converted between the memo's LF lines and CR LF. Reader mode hides the
 * editing items and adds a search box to the main toolbar.
 */
#include "app/main_view.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>

#include "app/qstring_utf8.h"
#include "app/main_form.h"
#include "app/page_tree_widget.h"
#include "app/tip_form.h"
#include "common/ansi.h"
#include "frames/frame_set.h"
#include "frames/nested_workspace.h"
#include "model/document.h"
#include "objects/visual_factory.h"
#include "page/page.h"
#include "platform/messages.h"
#include "platform/qt/cursor_set.h"
#include "platform/qt/qt_text_measurer.h"
#include "platform/qt/qt_tick_source.h"
#include "platform/qt/recent_documents.h"
#include "shell/forms/presentation_dialog.h"
#include "shell/presentation.h"

namespace tolvane {
namespace {


}  // namespace

// The message is the feature's name, then " : " and a fixed sentence, so each caller passes only a
// short French noun phrase.
void MainFormView::NotYet(const std::string& what) {
  messages_.ShowInformation(what + " : cette fonction n'est pas encore disponible dans cette version de Tolvane.");
}

void MainFormView::SetCaption(const std::string& caption) {
  form_.SetCaption(caption);
  if (onCaptionChanged) onCaptionChanged();
}

void MainFormView::RecentFilesChanged(const std::vector<std::string>& paths) {
  form_.SetRecentFiles(paths, [this](const std::string& path) {
    if (onRecentChosen) onRecentChosen(path);
  });
  // The document opened or saved last goes to the desktop's list too; the
  // list read at start-up is not news to the desktop.
  if (recentLoaded_ && !paths.empty() && (recent_.empty() || recent_.back() != paths.back()))
    AddRecentDocument(RecentlyUsedFile(), {paths.back(), "application/x-tolvane-hypertext"});
  // recent_ keeps this list to compare with the next one. Example: the first call with ["a","b"]
  // adds nothing; a later ["a","b","c"] adds "c"; the same list again adds nothing.
  recent_ = paths;
  recentLoaded_ = true;
}

void MainFormView::ShowErrorList(const std::string& caption, const std::vector<std::string>& lines) {
  form_.ShowErrorList(caption, lines);
}

void MainFormView::DocumentReplaced() {
  // The tree is reloaded before onDocumentReplaced runs, so the callback already sees the tree
  // matching the new document.
  form_.PageTree()->Load(doc_);
  if (onDocumentReplaced) onDocumentReplaced();
}

void MainFormView::ApplyEditMode(bool edit) {
  form_.ApplyEditMode(edit);
  // Preview shows the pages as a reader sees them: links act, nothing is edited.
  ws_.SetActivePreview(!edit);
  ws_.SetReadOnly(!edit);
}

void MainFormView::EnterReaderMode() {
  // The items are hidden by component name rather than disabled, so a reader sees no editing or
  // authoring entries at all.
  for (const char* item : {"EditMenu", "Inserisci1", "Inserisci2", "Collegamentospecialevelocea1",
                           "Collegamentospecialevelocea5", "Formato1", "Tolvanetesto1", "Internet1", "Opzioni1",
                           "Mostrademo1", "Esempi1", "Esempiineditor1", "Nuovoda1", "FileNewItem", "Esporta1",
                           "EditButton", "BInternet"})
    form_.SetItemVisible(item, false);
  if (QToolBar* visited = form_.Toolbar("ToolbarHistory")) visited->hide();
  // A reader looks things up from the main toolbar.
  if (QToolBar* main = form_.Toolbar("ToolbarFile"); main && !main->findChild<QLineEdit*>("CercaEdit")) {
    // The box is made only when the toolbar has no "CercaEdit" child yet, so a second call adds no
    // second box. Its width is 28 average characters of its font.
    auto* box = new QLineEdit(main);
    box->setObjectName("CercaEdit");
    box->setPlaceholderText(QString::fromUtf8("Rechercher"));
    box->setToolTip(QString::fromUtf8("Rechercher dans la page, puis dans l'hypertexte (Entrée)"));
    box->setClearButtonEnabled(true);
    box->setMaximumWidth(box->fontMetrics().averageCharWidth() * 28);
    main->addWidget(box);
    // Enter on an empty box does nothing; otherwise the text goes to onReaderSearch as UTF-8.
    QObject::connect(box, &QLineEdit::returnPressed, box, [this, box] {
      if (onReaderSearch && !box->text().isEmpty()) onReaderSearch(box->text().toStdString());
    });
  }
  // Nor does its key switch to editing.
  form_.SetCommandEnabled("Sololettura1Click", false);
  form_.SetCommandEnabled("EditButtonClick", false);
  // A maximised window is restored and then shifted 20 pixels right and down from its position.
  if (form_.isMaximized()) {
    form_.showNormal();
    form_.move(form_.pos() + QPoint(20, 20));
  }
}

std::string MainFormView::RemarksText() const {
  std::string text = form_.RemarksMemo()->toPlainText().toStdString();
  // The memo's lines end with CR LF, as they are kept.
  std::string out;
  out.reserve(text.size());
  // Each LF becomes CR LF: "a\nb" (3 chars) becomes "a\r\nb" (4 chars).
  for (char c : text) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  return out;
}

void MainFormView::SetRemarksText(const std::string& text) {
  std::string plain;
  plain.reserve(text.size());
  // Only a CR directly followed by LF is dropped, so a lone CR stays: "a\r\nb\r" becomes "a\nb\r".
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
  form_.RemarksMemo()->setPlainText(Q(plain));
  // The memo is marked unmodified after loading, so RemarksChanged reports only edits made after
  // this call.
  form_.RemarksMemo()->document()->setModified(false);
}

bool MainFormView::RemarksChanged() const { return form_.RemarksMemo()->document()->isModified(); }

void MainFormView::SetRemarksChanged(bool changed) { form_.RemarksMemo()->document()->setModified(changed); }

bool MainFormView::RemarksVisible() const { return form_.RemarksVisible(); }

int MainFormView::RemarksWidth() const { return form_.RemarksWidth(); }

void MainFormView::ShowRemarks() {
  // The handler runs only while the memo is hidden, so an open memo is left as it is; RunHandler
  // does nothing when that handler is not wired or is disabled.
  if (!form_.RemarksVisible()) form_.RunHandler("AddShowremarks1Click");
}

void MainFormView::PlayPresentation(const std::string& path) {
  // The presentation has its own document, workspace, objects and tick, so
  // that nothing it does reaches the document being edited.
  QtTextMeasurer measurer;
  // These objects are locals; dialog.exec() below blocks until the presentation window closes, so
  // they outlive every use of them during the show.
  QtTickSource ticks;
  ObjectServices services;
  VisualFactory factory(services);
  TPresentation show(doc_.platform(), factory, measurer, messages_, ticks);
  TYKACustomFrameSet& ws = show.Workspace();
  // A link target is looked up by id in the presentation's own document; an id it does not hold is
  // ignored.
  services.onFollowLink = [&ws](int32_t target) {
    if (TYKAoggetto* o = ws.Document().FindObject(target)) ws.FollowLink(ws.ActivePage(), o);
  };
  services.onFollowObject = [&ws](TMyyVisual& source, TYKAoggetto& target) { ws.FollowLink(&source, &target); };
  // Anchor preview is always off while presenting.
  services.anchorPreview = [] { return false; };
  ProvideNestedWorkspaces(services, ws, factory, measurer);
  // A file that cannot be read has said so while opening.
  if (!show.Open(path)) return;
  TFdemo dialog(show, &form_);
  show.Start();
  dialog.exec();
}

void MainFormView::CloseTipWindow() {
  if (tip) tip->close();
}

void MainFormView::SetTipCaption(const std::string& caption) {
  if (tip) tip->setWindowTitle(Q(caption));
}

void MainFormView::RunPendingCommand(PendingAction action) {
  // Print and server publishing always give the notice; FTP publishing runs onPublishFtp when set;
  // any other action is ignored.
  switch (action) {
    case PendingAction::Print: NotYet("L'impression"); break;
    case PendingAction::PublishServer: NotYet("La publication"); break;
    case PendingAction::PublishFtp:
      if (onPublishFtp) onPublishFtp();
      else NotYet("La publication");
      break;
    default: break;
  }
}

void MainFormView::ShowSelectedTreePage() {
  PageTreeWidget* tree = form_.PageTree();
  // The tree is enabled again first; a negative CurrentPage means no page is selected, and then
  // nothing is shown.
  tree->setEnabled(true);
  if (const int32_t id = tree->CurrentPage(); id >= 0 && showPage) showPage(id);
}

void MainFormView::Close() { form_.close(); }

bool MainFormView::RunNewFromModel() {
  if (onNewFromModel) return onNewFromModel();
  NotYet("La création à partir d'un modèle");
  return false;
}

void MainFormView::ImportIntoNewDocument(const std::string&) { NotYet("L'importation de fichiers"); }

void MainFormView::InsertDroppedPicture(const std::string& path) {
  if (onInsertPicture) onInsertPicture(path);
  else NotYet("L'insertion d'images");
}

void MainFormView::ImportDroppedFiles(const std::vector<std::string>&) { NotYet("L'importation de fichiers"); }

void MainFormView::OpenWithDesktop(const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

bool MainFormView::OpenExportDialog(const std::string& path) {
  if (onExportDialog) return onExportDialog(path);
  NotYet("L'exportation");
  return false;
}

// Always reports failure after the notice.
bool MainFormView::WriteCurrentPage(int, const std::string&) {
  NotYet("L'enregistrement de la page dans un autre format");
  return false;
}

void MainFormView::ApplyViewOptions(const ViewOptions& options) {
  SetCursorSet(static_cast<CursorSetKind>(options.cursorSet));
  form_.SetLeftBorderVisible(options.leftBorderPanel);
  // onSearchOnTopChanged is called only when the option's value actually changes.
  if (searchOnTop != options.searchOnTop) {
    searchOnTop = options.searchOnTop;
    if (onSearchOnTopChanged) onSearchOnTopChanged();
  }
  std::vector<TMainForm::ListItem> browsers;
  // Each browser i gets two items with tags 2i (current page) and 2i+1 (whole hypertext); the
  // callback decodes them with tag / 2 and tag % 2. Example: the second browser has tags 2 and 3,
  // and choosing tag 3 calls onBrowserChosen(1, true).
  for (size_t i = 0; i < options.browsers.size(); ++i) {
    const int tag = static_cast<int>(i);
    browsers.push_back({"Page courante dans " + options.browsers[i].name, 2 * tag});
    browsers.push_back({"Tous les hypertexte dans " + options.browsers[i].name, 2 * tag + 1});
  }
  form_.SetItemsAfter("N28", browsers, [this](int tag) {
    if (onBrowserChosen) onBrowserChosen(tag / 2, tag % 2 == 1);
  });
  // The separator before the browsers shows only when some follow.
  form_.SetSeparatorVisible("N28", !options.browsers.empty());
}

}  // namespace tolvane
