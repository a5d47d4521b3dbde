// The commands on the hypertext as a whole and on the program around it:
// the album of pages and of pictures and files, new from a model, the file
// finder, saving as a model and copying a selection to a model, the help
// items, and the Tools dialogs (e-mail, skin, toolbars, the window's parts).
#include <QAction>
#include <QCoreApplication>
#include <QPalette>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/editor.h"
#include "app/page_tree_widget.h"
#include "app/ruler_bar.h"
#include "common/file_names.h"
#include "frames/frame_set.h"
#include "model/document.h"
#include "model/object.h"
#include "objects/visual.h"
#include "objects/visual_factory.h"
#include "page/page.h"
#include "page/page_text_box.h"
#include "page/selection_stream.h"
#include "platform/dialogs.h"
#include "platform/process_runner.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_text_measurer.h"
#include "richtext/text_box.h"
#include "shell/command_line.h"
#include "shell/command_table.h"
#include "shell/forms/album_dialog.h"
#include "shell/forms/document_dialogs.h"
#include "shell/forms/tool_dialogs.h"
#include "shell/frame_set_workspace.h"
#include "shell/model_files.h"
#include "shell/tool_options.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

// The online items' addresses.
constexpr const char* kForumAddress = "https://www.kelmori.example/tolvane/forum/";
constexpr const char* kOnlineHelpAddress = "https://www.kelmori.example/tolvane/aide/";
constexpr const char* kContactAddress = "mailto:contact@kelmori.example?subject=Tolvane";

constexpr const char* kNoSelection = "Sélectionnez un bloc de texte ou une image d'abord !";
constexpr const char* kModelFilter = "Modèle Tolvane (*.yka)|*.yka";

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

std::string MissingExamples(const std::string& path) {
  return "Impossible de trouver le répertoire exemples. Vous pouvez lancer l'installation pour corriger ce "
         "problème. (" +
         path + ")";
}

void OpenAddress(Editor& e, const std::string& address) {
  if (!e.Runner().OpenDocument(address)) e.Messages().ShowError("Erreur lors de l'ouverture du fichier : " + address);
}

// The page that shows a box: the first page above it.
TYKApage* PageOf(Control* c) {
  for (; c; c = c->Parent())
    if (auto* page = dynamic_cast<TYKApage*>(c)) return page;
  return nullptr;
}

bool PageInUse(const TYKAset& doc, int32_t id) {
  const TYKAoggetto* o = id >= 0 ? doc.FindObject(id) : nullptr;
  return o && !o->IsFree() && o->Kind() == testoHtml;
}

// The page to show after pages may have gone: the one asked for, else the
// cover page, else the first page in use.
int32_t PageStillThere(const TYKAset& doc, int32_t wanted) {
  if (PageInUse(doc, wanted)) return wanted;
  if (PageInUse(doc, doc.CoverPage())) return doc.CoverPage();
  for (int slot = 0; slot < doc.KindCount(testoHtml); ++slot)
    if (PageInUse(doc, MakeObjectId(testoHtml, slot))) return MakeObjectId(testoHtml, slot);
  return -1;
}

// A page of the document drawn for the album's preview: the top of it, as
// wide as a small window shows it. A page locked by its password shows nothing.
QImage PagePicture(TYKAset& doc, int32_t id) {
  constexpr int kWidth = 640, kHeight = 640;
  TYKAtesto* page = PageInUse(doc, id) ? doc.Page(SlotOfId(id)) : nullptr;
  if (!page || page->ContentLocked()) return {};
  QtTextMeasurer measurer;
  ObjectServices services;
  VisualFactory factory(services);
  TYKApage view(doc, factory, measurer);
  view.SetBounds(Rect::Sized(0, 0, kWidth, kHeight));
  if (!view.ShowPage(page)) return {};
  view.SetPreview(true);
  QImage image = PaintToImage(view);
  view.ClosePage();
  return image;
}

// The album, on the pages or on the pictures and files. The workspace lets
// its page go while the dialog may delete and replace what it shows.
void RunAlbum(Editor& e, TFalbum::Mode mode) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || e.Shell().ReaderMode() || !e.Shell().EditMode()) return;
  TYKACustomFrameSet& ws = e.Workspace();
  ws.CommitPage();
  const int32_t shown = ws.MainPageNumber();
  ws.SetMainPageNumber(-1);
  TFalbum dialog(mode, e.Document(), e.Messages(), e.Files(), &e.Form(),
                [&doc = e.Document()](int32_t id) { return PagePicture(doc, id); });
  dialog.exec();
  const int32_t next = PageStillThere(e.Document(), dialog.PageToShow() >= 0 ? dialog.PageToShow() : shown);
  if (dialog.Changed()) {
    e.Form().PageTree()->Load(e.Document());
    e.UpdateModifiedMarks();
  }
  if (next >= 0) ws.SetMainPageNumber(next, true);
  ws.LayOut();
}

// The selection of the current text box, alone in a new hypertext of one page.
void CopyToModel(Editor& e) {
  TYKAbox* box = e.CurrentTextBox();
  TYKApage* page = box ? PageOf(box) : nullptr;
  if (!page || !box->HasSelection()) {
    e.Messages().ShowInformation(kNoSelection);
    return;
  }
  const SelectionStream stream = WriteSelectionStream(*page, *box, true);

  TYKAset model(e.Document().platform());
  model.New();
  TYKAtesto* modelPage = model.CreatePage();
  if (!modelPage) return;
  model.SetCoverPage(modelPage->ObjectId());
  {
    QtTextMeasurer measurer;
    ObjectServices services;
    VisualFactory factory(services);
    TYKApage view(model, factory, measurer);
    view.SetBounds(Rect::Sized(0, 0, 600, 400));
    view.ShowPage(modelPage);
    auto* target = view.TextBox() ? dynamic_cast<TYKAbox*>(&view.TextBox()->AsControl()) : nullptr;
    if (!target) return;
    Bytes bytes = stream.stream;
    ByteReader in(bytes);
    if (!PasteSelectionStream(view, *target, in, "")) return;
    view.CommitPage();
    view.ClosePage();
  }

  FileDialogRequest request;
  request.filter = kModelFilter;
  request.defaultExtension = ".yka";
  request.folder = e.Shell().Folders().Templates();
  request.fileName = TemplateFileName(e.Shell().FileName());
  const auto chosen = e.Files().AskSavePath(request);
  if (!chosen) return;
  if (!model.Save(chosen->path, 2)) e.Form().ShowErrorList("Salvataggio non riuscito!", model.SaveErrors());
}

// The skin: the picture drawn behind the toolbars; none gives the desktop's look back.
void ApplySkin(TMainForm& form, const std::string& path) {
  QPixmap picture;
  if (!path.empty()) picture.load(QString::fromStdString(path));
  for (QToolBar* bar : form.findChildren<QToolBar*>()) {
    QPalette palette = bar->palette();
    if (picture.isNull()) {
      bar->setPalette(QPalette());
      bar->setAutoFillBackground(false);
    } else {
      palette.setBrush(QPalette::Window, QBrush(picture));
      bar->setPalette(palette);
      bar->setAutoFillBackground(true);
    }
  }
}

std::vector<ToolbarChoice> ToolbarChoices(TMainForm& form) {
  std::vector<ToolbarChoice> list;
  // The toolbars of what is being edited come and go by themselves.
  for (const ToolbarDef& def : Toolbars()) {
    if (def.startsHidden) continue;
    QToolBar* bar = form.Toolbar(def.name);
    if (!bar) continue;
    list.push_back({std::string(def.name), std::string(def.caption), !bar->isHidden(), true});
  }
  return list;
}

WindowParts ShownParts(Editor& e) {
  WindowParts parts;
  parts.pageTree = e.Form().PageTree() && !e.Form().PageTree()->isHidden();
  parts.remarks = e.Form().RemarksVisible();
  parts.ruler = e.rulerWanted;
  parts.statusBar = !e.Form().statusBar()->isHidden();
  return parts;
}

void ApplyParts(Editor& e, const WindowParts& parts) {
  TMainForm& form = e.Form();
  form.SetPageTreeVisible(parts.pageTree);
  form.SetChecked("Seetree1", parts.pageTree);
  if (parts.remarks != form.RemarksVisible()) {
    // The remarks command shows the memo and loads it, or hides it.
    QAction* remarks = form.Action("AddShowremarks1");
    if (remarks && remarks->isEnabled()) remarks->trigger();
    else form.SetRemarksVisible(parts.remarks, e.Settings().OptionNumber("WRemark"));
  }
  e.rulerWanted = parts.ruler;
  e.PlaceRuler();
  form.statusBar()->setVisible(parts.statusBar);
}

// The new-hypertext dialog: an empty hypertext or one made from a model.
// True when a document was made.
bool RunNewFromModel(Editor& e) {
  MainShell& shell = e.Shell();
  MainShell::CommandGuard guard(shell);
  if (!guard || shell.ReaderMode()) return false;
  TFNewHyp dialog(ListModels(shell.Folders().HypTemplates()), e.Settings().OptionFlag("NuovoDa"), &e.Form());
  if (dialog.exec() != QDialog::Accepted) return false;
  e.Settings().WriteOptionFlag("NuovoDa", dialog.AtStart());
  if (!Proceeds(shell.AskSaveChanges())) return false;
  const std::string model = dialog.ChosenModel();
  if (model.empty()) shell.NewDocument();
  else shell.LoadDocument(model, true);
  return true;
}

}  // namespace

void WireDocumentCommands(Editor& e) {
  TMainForm& form = e.Form();
  MainShell& shell = e.Shell();

  // ---- the album
  form.Wire("Cancellapagine1Click", [&e] { RunAlbum(e, TFalbum::Mode::Pages); });
  form.Wire("Albumimmaginiefiles1Click", [&e] { RunAlbum(e, TFalbum::Mode::Resources); });

  // ---- new from a model, the file finder
  form.Wire("Nuovoda1Click", [&e] { RunNewFromModel(e); });
  // "NuovoDa" at start-up: the same dialog before any document opens.
  e.View().onNewFromModel = [&e] { return RunNewFromModel(e); };

  form.Wire("Trovafile1Click", [&e, &shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard) return;
    std::string folder = shell.FileName() != kUntitled ? ExtractFileDir(shell.FileName()) : std::string();
    if (folder.empty()) {
      const char* home = std::getenv("HOME");
      folder = home ? home : shell.Folders().Root();
    }
    TFTrovaFile dialog(folder, &e.Form());
    if (dialog.exec() != QDialog::Accepted) return;
    const std::string found = dialog.FoundFile();
    if (found.empty() || shell.AskSaveChanges() == AskResult::Cancelled) return;
    shell.OpenFile(found, false);
  });

  // ---- models
  form.Wire("Salvacomemodello1Click", [&e, &shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard || shell.ReaderMode() || !shell.EditMode()) return;
    // The remarks and the caret are kept as a plain save keeps them.
    shell.StoreRemarks();
    FrameSetWorkspace positions(e.Workspace());
    positions.RememberPositions();
    FileDialogRequest request;
    request.filter = kSaveAsFilter;
    request.defaultExtension = ".yka";
    request.folder = shell.Folders().HypTemplates();
    request.fileName = ModelFileName(shell.FileName());
    const auto chosen = e.Files().AskSavePath(request);
    if (!chosen) return;
    shell.SaveToFile(chosen->path, chosen->filterIndex, true, true);
    positions.RestorePositions();
    shell.LoadRemarks();
    e.UpdateModifiedMarks();
  });

  form.Wire("Copytotemplate1Click", [&e, &shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard || shell.ReaderMode()) return;
    CopyToModel(e);
  });

  // ---- help
  form.Wire("Help1Click", [&e, &shell] {
    const std::string help = HelpHypertext(shell.Folders().Examples());
    if (IsFile(help)) {
      const std::string program = QCoreApplication::applicationFilePath().toStdString();
      if (e.Runner().Start({program, "/HELP", help})) return;
    } else {
      e.Messages().ShowInformation(MissingExamples(help));
    }
    OpenAddress(e, kOnlineHelpAddress);
  });

  form.Wire("Esempiineditor1Click", [&e, &shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard) return;
    const std::string help = HelpHypertext(shell.Folders().Examples());
    if (IsFile(help)) shell.OpenFile(help, true);
    else e.Messages().ShowInformation(MissingExamples(help));
  });

  form.Wire("Mostrademo1Click", [&shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard) return;
    shell.ShowQuickPresentation();
  });

  form.Wire("Support1Click", [&e] { OpenAddress(e, kForumAddress); });
  form.Wire("Helponline1Click", [&e] { OpenAddress(e, kOnlineHelpAddress); });
  form.Wire("Contactus1Click", [&e] { OpenAddress(e, kContactAddress); });

  // ---- Tools
  form.Wire("Emailoptions1Click", [&e, &shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard || shell.ReaderMode()) return;
    EmailOptions options;
    options.Load(e.Settings());
    TFemail dialog(options, e.Messages(), &e.Form());
    if (dialog.exec() == QDialog::Accepted) options.Store(e.Settings());
  });

  ApplySkin(form, e.Settings().ReadOption("skinf"));
  form.Wire("Skin1Click", [&e, &shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard || shell.ReaderMode()) return;
    FileDialogRequest request;
    request.filter = kSkinFilter;
    request.folder = SkinDialogFolder(e.Settings(), QCoreApplication::applicationDirPath().toStdString());
    request.fileName = ExtractFileName(e.Settings().ReadOption("skinf"));
    request.title = "Aspect";
    const auto chosen = e.Files().AskOpenPath(request);
    ApplySkin(e.Form(), StoreSkinChoice(e.Settings(), chosen ? std::optional(chosen->path) : std::nullopt));
  });

  // The layout the window starts with, for the toolbars dialog's reset.
  const std::string defaultLayout = form.ToolbarLayout();
  form.Wire("Toolbars1Click", [&e, &shell, defaultLayout] {
    MainShell::CommandGuard guard(shell);
    if (!guard || shell.ReaderMode()) return;
    TMainForm& form = e.Form();
    TFtoolbar dialog(ToolbarChoices(form), &form);
    if (dialog.exec() != QDialog::Accepted) return;
    if (dialog.ResetLayout()) {
      // The toolbars of what is being edited keep their state through the reset.
      std::vector<std::pair<QToolBar*, bool>> kept;
      for (const ToolbarDef& def : Toolbars())
        if (QToolBar* bar = form.Toolbar(def.name); bar && def.startsHidden) kept.emplace_back(bar, !bar->isHidden());
      form.RestoreToolbarLayout(defaultLayout);
      // A stored layout would bring the old one back at the next start.
      e.Settings().DeleteSection("toolbar");
      for (auto& [bar, shown] : kept) bar->setVisible(shown);
    }
    for (const ToolbarChoice& c : dialog.Choices())
      if (QToolBar* bar = form.Toolbar(c.name)) bar->setVisible(c.shown);
  });

  form.Wire("Finestre1Click", [&e, &shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard) return;
    TFFinestre dialog(ShownParts(e), &e.Form());
    if (dialog.exec() != QDialog::Accepted) return;
    ApplyParts(e, dialog.Parts());
    e.Workspace().LayOut();
  });
}

}  // namespace tolvane
