#include "app/link_workspace.h"

#include <QApplication>
#include <QFileDialog>

#include "app/editor.h"
#include "app/qstring_utf8.h"
#include "common/ansi.h"
#include "frames/forms/workspace_widget.h"
#include "frames/frame.h"
#include "frames/frame_set.h"
#include "model/document.h"
#include "model/kinds.h"
#include "model/links.h"
#include "model/object.h"
#include "objects/visual.h"
#include "objects/zone.h"
#include "page/page.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/process_runner.h"
#include "richtext/text_box.h"
#include "richtext/text_editing.h"

namespace tolvane {
namespace {

// Where the removable medium with the published hypertext is, asked with
// the desktop's folder dialog over the main window.
class DesktopFolderChooser : public FolderChooser {
 public:
  explicit DesktopFolderChooser(QWidget* parent) : parent_(parent) {}
  std::optional<std::string> ChooseFolder(std::string_view statusText) override {
    const QString folder = QFileDialog::getExistingDirectory(parent_, Q(statusText));
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdString();
  }

 private:
  QWidget* parent_;
};

TYKApage* PageOf(Control* control) {
  while (control && control->Parent()) control = control->Parent();
  return dynamic_cast<TYKApage*>(control);
}

LinkSource SourceKind(Control* source) {
  if (!source) return LinkSource::FrameSet;  // the workspace itself (a timed jump, a page that went)
  if (dynamic_cast<TYKAbox*>(source)) return LinkSource::TextBox;
  if (dynamic_cast<TMyyZona*>(source)) return LinkSource::Zone;
  if (dynamic_cast<TMyyVisual*>(source)) return LinkSource::Visual;
  if (dynamic_cast<TYKApage*>(source)) return LinkSource::Page;
  return LinkSource::Other;
}

std::unique_ptr<ProcessRunner> OwnRunner(ProcessRunner* given) {
  return given ? nullptr : MakePosixProcessRunner();
}

}  // namespace

EditorLinks::EditorLinks(Editor& editor, ProcessRunner* runner, std::unique_ptr<FolderChooser> folders)
    : e_(editor),
      ownRunner_(OwnRunner(runner)),
      runner_(runner ? *runner : *ownRunner_),
      folders_(std::move(folders)),
      follower_(editor.Document(), *this, runner_, folders_.get(), &editor.Files()) {}

EditorLinks::~EditorLinks() {
  if (!wired_) return;
  TYKACustomFrameSet& ws = e_.Workspace();
  ws.OnDoLink = nullptr;
  ws.OnOpenAddress = nullptr;
}

void EditorLinks::Follow(Control* source, TYKAoggetto* target) {
  // A link followed while another one is carried out (a dialog's event
  // loop) keeps the first one's source for when it returns.
  TYKApage* const outerSource = source_;
  const bool outerInMain = inMainWorkspace_;
  source_ = PageOf(source);
  // Only the main workspace raises this event; a source whose page is not
  // one of its frames was activated elsewhere.
  inMainWorkspace_ = !source || FrameShowing(source_) != nullptr;
  if (!FrameShowing(source_)) source_ = nullptr;
  follower_.FollowLink(SourceKind(source), target);
  source_ = outerSource;
  inMainWorkspace_ = outerInMain;
}

void EditorLinks::FollowAtCaret() {
  TYKAbox* box = e_.CurrentTextBox();
  TYKATextAttributes* edit = box ? box->TextAttributes() : nullptr;
  if (!edit) return;
  const int32_t link = edit->LinkAt(box->Caret());
  if (link < 0) return;
  TYKApage* page = PageOf(box);
  if (TYKAoggetto* target = ResolveInPage(page ? page->WorkingCopy() : nullptr, e_.Document(), link))
    e_.Workspace().FollowLink(box, target);
}

void EditorLinks::OpenAddress(const std::string& address) {
  if (!runner_.OpenDocument(address)) e_.Messages().ShowError("Erreur lors de l'ouverture du fichier : " + address);
}

// ---- the state of the window

bool EditorLinks::Closing() const {
  // Shown once and hidden since: the window was closed.
  const TMainForm& form = e_.Form();
  return form.testAttribute(Qt::WA_WState_ExplicitShowHide) && form.isHidden();
}

bool EditorLinks::HasPage() const { return e_.Workspace().ActivePage() != nullptr; }

bool EditorLinks::ReadOnly() const {
  // Preview acts as the published site does, as reader mode does.
  const TYKACustomFrameSet& ws = e_.Workspace();
  return ws.ReadOnly() || ws.ActivePreview();
}

bool EditorLinks::PageModified() const { return e_.Workspace().IsModified(); }

void EditorLinks::CommitPage() {
  e_.Workspace().CommitPage();
  e_.UpdateModifiedMarks();
}

void EditorLinks::SetEnabled(bool enabled) {
  QWidget& view = e_.WorkspaceView();
  if (!enabled) {
    // Disabling takes the keyboard away; the page being edited gets it back.
    QWidget* focus = QApplication::focusWidget();
    focus_ = focus && (focus == &view || view.isAncestorOf(focus)) ? focus : nullptr;
    view.setEnabled(false);
    return;
  }
  view.setEnabled(true);
  if (focus_ && focus_->isVisible()) focus_->setFocus();
  focus_ = nullptr;
}

void EditorLinks::AfterLink() {
  if (!e_.Shell().ReaderMode()) e_.UpdateFormatToolbars();
  if (!ReadOnly()) e_.Workspace().LayOut();
}

const TYKAtesto* EditorLinks::ActivatingPage() const { return source_ ? source_->WorkingCopy() : nullptr; }

int32_t EditorLinks::ShownPage() const { return e_.Workspace().MainPageNumber(); }

// ---- pages, frames and anchors

TYKAFrame* EditorLinks::FrameShowing(const TYKApage* page) const {
  TYKAFrame* root = e_.Workspace().RootFrame();
  TYKAFrame* found = nullptr;
  if (page && root) root->ForEachLeaf([&](TYKAFrame& f) {
    if (!found && f.Page() == page) found = &f;
  });
  return found;
}

TYKAFrame* EditorLinks::FrameNamed(std::string_view name) const {
  TYKAFrame* root = e_.Workspace().RootFrame();
  const AnsiString wanted = Utf8ToAnsi(name);
  TYKAFrame* found = nullptr;
  if (root && !wanted.empty()) root->ForEachLeaf([&](TYKAFrame& f) {
    if (!found && AnsiSameText(f.Name(), wanted)) found = &f;
  });
  return found;
}

void EditorLinks::ShowPage(int32_t slot) {
  TYKACustomFrameSet& ws = e_.Workspace();
  // After a failure to show frames, links change no page until one is shown again.
  if (ws.Broken()) return;
  const int32_t id = MakeObjectId(testoHtml, slot);
  if (id == ws.MainPageNumber()) {
    ws.SetMainPageNumber(id);  // the same page: only the current object is refreshed
    return;
  }
  ws.PushHistory();
  source_ = nullptr;  // the whole tree of frames is made again
  ws.SetMainPageNumber(id);
}

void EditorLinks::ShowInFrame(TYKAFrame& frame, int32_t slot) {
  TYKACustomFrameSet& ws = e_.Workspace();
  if (&frame == ws.MainFrame()) {
    ShowPage(slot);
    return;
  }
  const bool sourceGoes = frame.Page() == source_;
  if (ws.ShowPageInFrame(frame, MakeObjectId(testoHtml, slot)) && sourceGoes) source_ = nullptr;
}

bool EditorLinks::GoToAnchor(int32_t number) {
  // In the page the link was activated in, or in the page a link just showed.
  TYKApage* page = source_ ? source_ : e_.Workspace().MainPage();
  // Not found is the link follower's to report.
  return page && page->GoToAnchor(number, false);
}

void EditorLinks::ReplaceActivatingPage(int32_t slot) {
  TYKAFrame* frame = FrameShowing(source_);
  if (frame) ShowInFrame(*frame, slot);
  else ShowPage(slot);
}

void EditorLinks::ShowInNamedFrame(std::string_view name, int32_t slot) {
  if (TYKAFrame* frame = FrameNamed(name)) {
    ShowInFrame(*frame, slot);
    return;
  }
  // No frame here has that name: it would be a separate window of that
  // name, and those are not built yet, so the main workspace shows the page.
  ShowPage(slot);
}

// Separate windows and pop-ups are not built yet: the main workspace shows
// the page instead, which keeps the link usable.
void EditorLinks::ShowInSeparateWindow(std::string_view, int32_t slot) { ShowPage(slot); }

void EditorLinks::ShowInPopup(int32_t slot, bool) { ShowPage(slot); }

// No separate window is ever open, so there is none to close.
bool EditorLinks::CloseSeparateWindow(std::string_view) { return false; }

// ---- what later versions bring

void EditorLinks::NotYet(const std::string& what) const {
  e_.Messages().ShowInformation(what + " : cette fonction n'est pas encore disponible dans cette version de Tolvane.");
}

// The search window in its keyword mode, as Ctrl+F3 opens it.
void EditorLinks::ShowKeywordSearch() { e_.Form().RunHandler("CercaKeyButtonClick"); }

void EditorLinks::PrintActivatingFrameSet() { NotYet("L'impression"); }

bool EditorLinks::PrintNamed(std::string_view name) {
  if (!FrameNamed(name)) return false;  // the follower reports the name found nowhere
  NotYet("L'impression");
  return true;
}

void EditorLinks::RunPrintCommand() { NotYet("L'impression"); }

void EditorLinks::ShowCart(std::string_view, bool) { NotYet("Le panier"); }

void EditorLinks::RunPlugin(std::string_view) { NotYet("Le lien plug-in"); }

void EditorLinks::ImportPageFile(const std::string&) { NotYet("L'importation de fichiers"); }

// ---- files and documents

void EditorLinks::ShowEmbeddedFile(TYKAoggetto& file) {
  MessageBoxes& m = e_.Messages();
  const bool inside = file.HasContent();
  // A file still inside the document is written to the working folder first.
  const std::string path = file.ExportedFileName();
  if (path.empty()) {
    if (!inside) m.ShowError("Fichier introuvable : " + AnsiToUtf8(file.ObjectCaption()));
    return;  // a failed extraction has said why
  }
  if (!e_.Document().platform().files.Exists(path)) {
    m.ShowError("Fichier introuvable : " + path);
    return;
  }
  if (!runner_.OpenDocument(path)) m.ShowError("Erreur lors de l'ouverture du fichier : " + path);
}

bool EditorLinks::OpenDocument(const std::string& path) {
  MainShell& shell = e_.Shell();
  source_ = nullptr;  // the pages shown go with the document
  // The follower has asked about saving the document already.
  if (path.empty()) {
    shell.NewDocument();
    return true;
  }
  shell.OpenFile(path, false);
  return shell.FileName() == path;
}

bool EditorLinks::SaveDocument() {
  source_ = nullptr;  // saving may show the page again
  return e_.Shell().SaveDocument();
}

std::string EditorLinks::ShownPageMarkup() const {
  const TYKApage* page = e_.Workspace().MainPage();
  if (!page) return {};
  // The text as it stands in the working copy, edits included.
  std::string markup = page->TextBox() ? page->TextBox()->SaveText()
                                       : (page->WorkingCopy() ? ContentText(*page->WorkingCopy()) : std::string());
  while (!markup.empty() && markup.back() == '\0') markup.pop_back();
  return markup;
}

// ---- wiring

std::unique_ptr<EditorLinks> WireLinkCommands(Editor& e, ProcessRunner* runner) {
  auto links = std::make_unique<EditorLinks>(e, runner, std::make_unique<DesktopFolderChooser>(&e.Form()));
  EditorLinks* l = links.get();
  l->wired_ = true;
  TYKACustomFrameSet& ws = e.Workspace();
  ws.OnDoLink = [l](Control* source, TYKAoggetto* target) { l->Follow(source, target); };
  ws.OnOpenAddress = [l](const std::string& address) { l->OpenAddress(address); };
  e.Form().Wire("Seguicollegamentodoppioclic1Click", [l] { l->FollowAtCaret(); });
  return links;
}

}  // namespace tolvane
