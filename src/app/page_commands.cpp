// The commands of the page being edited: its properties and keywords, its
// header and footer, the frame layouts (saved, loaded, a frame's page
// chosen, a frame edited alone), the paragraph styles, symbols, selecting
// all and copying the background picture.
#include <QDialog>

#include "app/editor.h"
#include "app/qstring_utf8.h"
#include "common/ansi.h"
#include "frames/forms/frame_set_dialog.h"
#include "frames/frame_layout_editor.h"
#include "frames/frame_layout_file.h"
#include "model/document.h"
#include "model/kinds.h"
#include "model/object.h"
#include "model/picture_records.h"
#include "model/record_fields.h"
#include "page/forms/page_dialogs.h"
#include "page/page.h"
#include "page/page_properties.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/qt/qt_clipboard.h"
#include "richtext/forms/style_dialogs.h"
#include "richtext/para_attributes.h"
#include "richtext/style_editing.h"
#include "richtext/text_editing.h"
#include "richtext/text_box.h"
#include "shell/main_shell.h"

namespace tolvane {
namespace {

// The filter has the "description|pattern" form used by the other file filters.
constexpr const char* kFrameFilter = "Structure de l'ensemble de cadres (*.frm)|*.frm;";
// This question is asked before a layout file replaces the current frames.
constexpr const char* kSure = "Sei sicuro?";

// The commands that change the page: edit mode only, never for a reader.
bool CanEdit(Editor& e) { return !e.Shell().ReaderMode() && e.Shell().EditMode(); }

// Gives one choice for each used picture slot and skips free slots. The slot number is the value
// that CopyBackground later reads back from kBackgroundPicture.
std::vector<BackgroundChoice> DocumentPictures(TYKAset& doc) {
  std::vector<BackgroundChoice> out;
  for (int slot = 0; slot < doc.KindCount(immagine); ++slot) {
    const TYKAoggetto* p = doc.ObjectAt(immagine, slot);
    if (!p || p->IsFree()) continue;
    out.push_back({slot, AnsiToUtf8(p->ShortString(picture_rec::kFileName, picture_rec::kFileNameSize))});
  }
  return out;
}

// The id of the page a page surface shows; -1 for a page not stored yet.
int32_t ShownId(const TYKApage& page) { return page.PageObject() ? page.PageObject()->ObjectId() : -1; }

// Walks every leaf frame under the root and returns the one whose page is `page`; the last match
// wins. The result is null when there is no root frame.
TYKAFrame* FrameOf(Editor& e, const TYKApage* page) {
  TYKAFrame* found = nullptr;
  if (TYKAFrame* root = e.Workspace().RootFrame())
    root->ForEachLeaf([&](TYKAFrame& f) {
      if (f.Page() == page) found = &f;
    });
  return found;
}

// Shows the page of `surface` again, from the document, where it was.
void ShowAgain(Editor& e, TYKApage& surface) {
  TYKACustomFrameSet& ws = e.Workspace();
  // Whether the surface is the main page, and which frame holds it, are found before CommitPage
  // runs.
  const bool main = &surface == ws.MainPage();
  TYKAFrame* frame = FrameOf(e, &surface);
  ws.CommitPage();
  const int32_t id = ShownId(surface);
  // A page not yet stored has id -1 and is not shown again.
  if (id < 0) return;
  if (main) ws.SetMainPageNumber(id, true);
  else if (frame) ws.ShowPageInFrame(*frame, id);
}

// Every text box of the shown pages (table cells too) laid out again, as
// their styles now say.
void ReformatShownPages(Editor& e) {
  // The walk is a std::function so that it can call itself. Children are visited under a box as
  // well, which reaches the boxes inside table cells.
  std::function<void(Control&)> walk = [&](Control& c) {
    if (auto* box = dynamic_cast<TYKAbox*>(&c)) box->LayoutAll();
    for (Control* child : c.Children()) walk(*child);
  };
  if (TYKAFrame* root = e.Workspace().RootFrame())
    root->ForEachLeaf([&](TYKAFrame& f) {
      if (f.Page()) walk(*f.Page());
    });
  // The workspace is laid out once, after every box, and the toolbars are then refreshed for the
  // caret paragraph.
  e.Workspace().LayOut();
  e.UpdateFormatToolbars();
}

// Maps the menu component that opened the dialog to its first tab. Two components share the head
// tab, and any name not listed opens PageTab.
TFpropTesto::Tab TabFor(const std::string& component) {
  if (component == "Diapositive1") return TFpropTesto::SlidesTab;
  if (component == "Meta1") return TFpropTesto::MetaTab;
  if (component == "JavascriptVBscriptadiniziopagina1" || component == "Adiniziopagina1") return TFpropTesto::HeadTab;
  // The header and footer item, and "Propriétés..." of the shared texts' own menu.
  if (component == "Intestazione1" || component == "ProprietaHeader1") return TFpropTesto::HeaderFooterTab;
  return TFpropTesto::PageTab;
}

void ShowPageProperties(Editor& e, const std::string& component) {
  // Every command here returns at once when its guard converts to false.
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || !CanEdit(e)) return;
  TYKApage* page = e.Workspace().ActivePage();
  TYKAtesto* working = page ? page->WorkingCopy() : nullptr;
  if (!working) return;
  TYKAset& doc = e.Document();
  // self is the page's own id, or -1 for a page not yet stored; both the check and the apply
  // receive it.
  const int32_t self = ShownId(*page);
  const PageProperties before = ReadPageProperties(doc, *working);
  TFpropTesto dialog(DocumentPictures(doc), PageChoices(doc), &e.Form());
  dialog.SetValues(before, DocumentKeywords(doc));
  dialog.ShowTab(TabFor(component));
  // On an error the message is shown and false is returned to the dialog.
  dialog.onAccept = [&](const PageProperties& p) {
    const PagePropertiesError error = CheckPageProperties(doc, *working, p, self);
    if (error != PagePropertiesError::None) e.Messages().ShowError(PagePropertiesMessage(error));
    return error == PagePropertiesError::None;
  };
  if (dialog.exec() != QDialog::Accepted) return;
  const PageProperties after = dialog.Values();
  // Accepting unchanged values records no undo step and marks nothing as modified.
  if (after == before) return;
  // The backup is taken before the values are applied. If applying fails, the step is dropped with
  // the unique_ptr and the page stays unmarked.
  auto step = std::make_unique<PagePropertiesBackup>(doc, *page, "Propri\xC3\xA9t\xC3\xA9s de la page");
  if (ApplyPageProperties(doc, *working, after, self) != PagePropertiesError::None) return;
  page->modified = true;
  e.Workspace().SetModified(true);
  // In this branch the backup step is never added to the undo list.
  if (after.headerPage != before.headerPage || after.footerPage != before.footerPage) {
    // The shared texts are part of the page shown: it is made again (which
    // also starts a new undo list).
    ShowAgain(e, *page);
  } else {
    // Only in this branch does the step join the undo list; the page is not rebuilt, and only its
    // background is shown again from the working copy.
    doc.UndoList().AddUndo(std::move(step));
    page->ShowBackground(*working);
  }
  e.Workspace().LayOut();
  e.UpdateModifiedMarks();
  e.UpdateFormatToolbars();
}

// Unlike most commands here, this one needs no edit mode; only reader mode refuses it. A negative
// effective id means there is no header or footer page to show.
void GoToSharedPage(Editor& e, bool header) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || e.Shell().ReaderMode()) return;
  TYKApage* page = e.Workspace().ActivePage();
  const TYKAtesto* working = page ? page->WorkingCopy() : nullptr;
  if (!working) return;
  const int32_t id = header ? EffectiveHeaderPage(e.Document(), *working) : EffectiveFooterPage(e.Document(), *working);
  if (id >= 0) e.ShowPageIndex(SlotOfId(id));
}

void Keywords(Editor& e) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || !CanEdit(e)) return;
  TYKApage* page = e.Workspace().ActivePage();
  TYKAtesto* working = page ? page->WorkingCopy() : nullptr;
  if (!working) return;
  TYKAset& doc = e.Document();
  // The old words are kept so that an accepted dialog with the same words adds no undo step and
  // leaves the page unmodified.
  const std::vector<AnsiString> before = PageKeywords(doc, *working);
  TFKeywords dialog(Q(AnsiToUtf8(working->ObjectCaption())), &e.Form());
  dialog.SetKeywords(before, DocumentKeywords(doc));
  dialog.onAccept = [&](const std::vector<AnsiString>& words) {
    const PagePropertiesError error = CheckPageKeywords(words);
    if (error != PagePropertiesError::None) e.Messages().ShowError(PagePropertiesMessage(error));
    return error == PagePropertiesError::None;
  };
  if (dialog.exec() != QDialog::Accepted) return;
  // The step is made before the change and dropped if setting fails or nothing changed.
  auto step = std::make_unique<PagePropertiesBackup>(doc, *page, "Mots cl\xC3\xA9s");
  if (!SetPageKeywords(doc, *working, dialog.Keywords())) return;
  if (PageKeywords(doc, *working) == before) return;
  doc.UndoList().AddUndo(std::move(step));
  page->modified = true;
  e.Workspace().SetModified(true);
  e.UpdateModifiedMarks();
  e.UpdateFormatToolbars();
}

// One request serves the save and open commands and the frame set dialog's own load and save.
FileDialogRequest FrameLayoutRequest(Editor& e) {
  FileDialogRequest r;
  r.filter = kFrameFilter;
  r.defaultExtension = ".frm";
  r.folder = e.Shell().Folders().FrameModels();
  return r;
}

void SaveFrameLayoutCommand(Editor& e) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || !CanEdit(e)) return;
  const auto chosen = e.Files().AskSavePath(FrameLayoutRequest(e));
  if (!chosen) return;
  // The adjusted name is used both for writing and in the error message.
  const std::string path = FrameLayoutFileName(chosen->path);
  if (!SaveFrameLayout(e.Workspace(), e.Document().platform().files, path))
    e.Messages().ShowError("Impossible d'enregistrer le jeu de cadres dans " + path);
}

void LoadFrameLayoutCommand(Editor& e) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || !CanEdit(e)) return;
  // Any answer other than Yes cancels before a file is chosen.
  if (e.Messages().AskYesNo(kSure) != Answer::Yes) return;
  const auto chosen = e.Files().AskOpenPath(FrameLayoutRequest(e));
  if (!chosen) return;
  const FrameLayoutLoad result = LoadFrameLayout(e.Workspace(), e.Document().platform().files, chosen->path);
  // Only Unreadable is reported. For any result, once a file was chosen, the workspace is laid out
  // and the marks are updated.
  if (result == FrameLayoutLoad::Unreadable)
    e.Messages().ShowError("Impossible de lire le fichier " + chosen->path);
  e.Workspace().LayOut();
  e.UpdateModifiedMarks();
}

// The frames of the page being edited, changed in the frame set dialog and
// written as its frame map.
void FrameSetDialog(Editor& e) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || !CanEdit(e)) return;
  TYKACustomFrameSet& ws = e.Workspace();
  // The page is committed before SaveFrames so that the stream holds the page as it is now. A main
  // page without an id stops the command.
  ws.CommitPage();
  TYKApage* main = ws.MainPage();
  const int32_t master = main ? ShownId(*main) : -1;
  if (master < 0) return;
  Bytes stream;
  // The same second argument, 1, is passed to LoadFrames when the edited stream is read back.
  if (!ws.SaveFrames(stream, 1)) return;
  FrameLayoutEditor layout;
  // The dialog edits `layout`; only on Accept is its stream loaded into the workspace.
  layout.Load(stream, master);
  std::vector<TFpropCorn::PageItem> pages;
  for (const PageChoice& p : PageChoices(e.Document())) pages.push_back({p.id, AnsiToUtf8(p.caption)});
  TFpropCorn dialog(layout, pages, &e.Form());
  FileSystem& files = e.Document().platform().files;
  dialog.onLoad = [&]() -> std::optional<Bytes> {
    const auto chosen = e.Files().AskOpenPath(FrameLayoutRequest(e));
    if (!chosen) return std::nullopt;
    std::optional<Bytes> read = ReadFrameLayoutFile(files, chosen->path);
    // probe is a separate editor that only checks the file loads against master, so the layout
    // being edited is not touched.
    FrameLayoutEditor probe;
    if (!read) e.Messages().ShowError("Impossible de lire le fichier " + chosen->path);
    else if (!probe.Load(*read, master)) e.Messages().ShowError("Erreur de format de fichier!");
    return read;
  };
  dialog.SetModels(FrameLayoutModels(files, e.Shell().Folders().FrameModels()));
  dialog.onSave = [&](const Bytes& layoutStream) {
    const auto chosen = e.Files().AskSavePath(FrameLayoutRequest(e));
    if (!chosen) return;
    const std::string path = FrameLayoutFileName(chosen->path);
    if (!WriteFrameLayoutFile(files, path, layoutStream))
      e.Messages().ShowError("Impossible d'enregistrer le jeu de cadres dans " + path);
    else
      dialog.SetModels(FrameLayoutModels(files, e.Shell().Folders().FrameModels()));
  };
  if (dialog.exec() != QDialog::Accepted) return;
  // If loading fails, the frame map is not stored.
  if (!ws.LoadFrames(layout.Stream(), 1)) return;
  ws.StoreFrameMap();
  ws.LayOut();
  e.UpdateModifiedMarks();
}

void ChooseFramePage(Editor& e) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || !CanEdit(e)) return;
  TYKApage* page = e.Workspace().ActivePage();
  TYKAFrame* frame = FrameOf(e, page);
  if (!page || !frame) return;
  TFsceltaPagina dialog("Choisir la page du cadre", PageChoices(e.Document()), ShownId(*page), &e.Form());
  // A negative choice, or the page already shown, leaves everything as it was.
  if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0 || dialog.Chosen() == ShownId(*page)) return;
  // The main frame changes through the main page number; any other frame shows the page directly.
  if (frame == e.Workspace().MainFrame()) e.Workspace().SetMainPageNumber(dialog.Chosen());
  else e.Workspace().ShowPageInFrame(*frame, dialog.Chosen());
  e.Workspace().SetModified(true);
  e.Workspace().LayOut();
  e.UpdateModifiedMarks();
}

void EditFrameAlone(Editor& e) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || !CanEdit(e)) return;
  TYKACustomFrameSet& ws = e.Workspace();
  TYKApage* page = ws.ActivePage();
  if (!page || !FrameOf(e, page)) return;
  // A page made only for its frame joins the page list first: it can then be shown alone.
  ws.CommitPage();
  ws.StoreFramePages();
  // The id is read after StoreFramePages, so a page stored just now has its id.
  const int32_t id = ShownId(*page);
  if (id >= 0) e.ShowPageIndex(SlotOfId(id));
}

// ---- styles

TYKAoggetto* CaretStyle(Editor& e) {
  // Finds the style named by the caret paragraph. The result is null when there is no text box, no
  // paragraph attributes or no style of that name.
  TYKAbox* box = e.CurrentTextBox();
  TYKAParaAttributes* para = box ? box->ParaAttributes() : nullptr;
  return para ? e.Document().FindStyleByName(para->StyleName()) : nullptr;
}

enum class StyleEdit { Cancelled, Unchanged, Changed };

// Gives Unchanged also when applying fails, so callers reformat only on Changed. Existing styles
// are edited with recordUndo true, and newly made styles with false.
StyleEdit EditStyle(Editor& e, TYKAoggetto& style, bool recordUndo, const char* title = nullptr) {
  TYKAset& doc = e.Document();
  TFstileParagrafo dialog(&e.Form());
  if (title) dialog.setWindowTitle(title);
  dialog.SetValues(ReadStyleValues(style));
  dialog.onAccept = [&](const ParagraphStyleValues& v) {
    const StyleError error = CheckStyleValues(doc, &style, v);
    if (error != StyleError::None) e.Messages().ShowError(StyleErrorMessage(error));
    return error == StyleError::None;
  };
  if (dialog.exec() != QDialog::Accepted) return StyleEdit::Cancelled;
  const ParagraphStyleValues values = dialog.Values();
  // Values equal to the style's current ones are not applied.
  if (values == ReadStyleValues(style)) return StyleEdit::Unchanged;
  return ApplyStyleValues(doc, style, values, recordUndo) == StyleError::None ? StyleEdit::Changed
                                                                              : StyleEdit::Unchanged;
}

// A new style made from the caret paragraph (or a new style's defaults), named, then edited.
TYKAoggetto* NewStyle(Editor& e) {
  TYKAset& doc = e.Document();
  TYKAbox* box = e.CurrentTextBox();
  TYKAParaAttributes* para = box ? box->ParaAttributes() : nullptr;
  // The paragraph's own attributes seed the style; without a caret paragraph, default values with
  // a fresh name are used.
  TYKAoggetto* style = para ? para->CreateStyle(doc) : nullptr;
  if (!style) {
    ParagraphStyleValues v;
    v.name = NewStyleName(doc);
    style = CreateParagraphStyle(doc, v);
  }
  if (!style) return nullptr;
  style->SetCaption(NewStyleName(doc));
  // Its values are the paragraph's; the dialog may still change them, or cancel it.
  if (EditStyle(e, *style, false, "Nouveau style") == StyleEdit::Cancelled) {
    // A cancelled new style is deleted, so the document is marked modified only when the style is
    // kept.
    doc.DeleteObject(style);
    return nullptr;
  }
  doc.SetModified(true);
  return style;
}

void StylesDialog(Editor& e) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || !CanEdit(e)) return;
  TYKAset& doc = e.Document();
  // changed gathers the effect of every action taken in the dialog, so the shown pages are
  // reformatted once, after it closes.
  bool changed = false;
  TFstili dialog(&e.Form());
  dialog.SetStyles(StyleList(doc));
  dialog.onNew = [&] {
    ParagraphStyleValues v;
    v.name = NewStyleName(doc);
    StyleError error = StyleError::None;
    TYKAoggetto* style = CreateParagraphStyle(doc, v, &error);
    if (!style) {
      e.Messages().ShowError(StyleErrorMessage(error));
      return;
    }
    // Cancelled, the new style goes again.
    if (EditStyle(e, *style, false, "Nouveau style") == StyleEdit::Cancelled) {
      doc.DeleteObject(style);
      return;
    }
    changed = true;
    dialog.SetStyles(StyleList(doc), style->Slot());
  };
  dialog.onEdit = [&] {
    // Selected() is used as a slot of the paragraph-style kind. A free or missing slot does
    // nothing.
    TYKAoggetto* style = doc.ObjectAt(stileParagrafo, dialog.Selected());
    if (!style || style->IsFree()) return;
    if (EditStyle(e, *style, true) == StyleEdit::Changed) changed = true;
    dialog.SetStyles(StyleList(doc), style->Slot());
  };
  dialog.onDelete = [&] {
    TYKAoggetto* style = doc.ObjectAt(stileParagrafo, dialog.Selected());
    if (!style || style->IsFree()) return;
    if (e.Messages().AskYesNo("Supprimer le style \xC2\xAB " + AnsiToUtf8(style->ObjectCaption()) +
                              " \xC2\xBB ? Ses paragraphes prendront le premier style du document.") != Answer::Yes)
      return;
    // The pages shown are written first so that their paragraphs move too.
    e.Workspace().CommitPage();
    const StyleError error = DeleteParagraphStyle(doc, *style);
    if (error != StyleError::None) {
      e.Messages().ShowError(StyleErrorMessage(error));
      return;
    }
    // The main page is shown again so that its paragraphs show the style that replaced the deleted
    // one. A main page not yet stored is skipped.
    if (TYKApage* main = e.Workspace().MainPage(); main && ShownId(*main) >= 0)
      e.Workspace().SetMainPageNumber(ShownId(*main), true);
    changed = true;
    dialog.SetStyles(StyleList(doc));
  };
  dialog.exec();
  if (changed) ReformatShownPages(e);
}

void ParagraphStyleDialog(Editor& e) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || !CanEdit(e)) return;
  TYKAoggetto* style = CaretStyle(e);
  if (!style) return;
  if (EditStyle(e, *style, true) == StyleEdit::Changed) ReformatShownPages(e);
}

void NewStyleCommand(Editor& e) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || !CanEdit(e)) return;
  TYKAoggetto* style = NewStyle(e);
  if (!style) return;
  // The caret paragraph takes the new style.
  if (TYKAbox* box = e.CurrentTextBox())
    if (TYKAParaAttributes* para = box->ParaAttributes()) para->SetStyle(style->ObjectCaption());
  // The pages are reformatted even when there was no caret paragraph to take the style.
  ReformatShownPages(e);
}

// ---- text

void InsertSymbol(Editor& e) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || !CanEdit(e)) return;
  TYKAbox* box = e.CurrentTextBox();
  TYKATextAttributes* edit = box ? box->TextAttributes() : nullptr;
  // Both text attributes and an editable box are needed.
  if (!edit || !box->Editable()) return;
  TFInsSym dialog(Q(AnsiToUtf8(edit->CurrentFont().face)), &e.Form());
  // A Chosen() of zero means no symbol was picked.
  if (dialog.exec() != QDialog::Accepted || !dialog.Chosen()) return;
  // The box takes focus first so that the symbol is entered at the caret like a typed key.
  box->SetFocus();
  box->KeyPress(dialog.Chosen());
  e.Workspace().LayOut();
  e.UpdateFormatToolbars();
}

void SelectAll(Editor& e) {
  if (e.Shell().ReaderMode()) return;
  TYKAbox* box = e.CurrentTextBox();
  // Only reader mode refuses this command; edit mode is not required.
  if (!box || box->ParagraphCount() == 0) return;
  // The box's own text: a shared header or footer is not the page's to cut.
  const int last = box->EndOwn() - 1;
  if (last < box->FirstOwn()) return;
  box->SetFocus();
  box->SelectRange({box->FirstOwn(), 0}, {last, static_cast<int>(box->Paragraph(last).text.size())});
  e.UpdateFormatToolbars();
}

void CopyBackground(Editor& e) {
  TYKApage* page = e.Workspace().ActivePage();
  const TYKAtesto* working = page ? page->WorkingCopy() : nullptr;
  if (!working) return;
  // The page stores its background as a picture slot; a negative slot means there is none.
  const int32_t slot = working->I32(page_rec::kBackgroundPicture);
  TYKAoggetto* picture = slot >= 0 ? e.Document().ObjectAt(immagine, slot) : nullptr;
  if (!picture || picture->IsFree()) return;
  // A picture with a zero width or height is not copied.
  if (const TYKApicture* p = picture->GetPicture(); p && p->bitmap.width > 0 && p->bitmap.height > 0)
    QtClipboard().WritePicture(p->bitmap);
}

}  // namespace

void WirePageCommands(Editor& e) {
  TMainForm& form = e.Form();
  // This handler receives the component name, so one wiring serves every menu item that opens the
  // page dialog, each on its own tab.
  form.Wire("DiPagina1Click", [&e](const std::string& component) { ShowPageProperties(e, component); });
  form.Wire("VaiHeaderClick", [&e] { GoToSharedPage(e, true); });
  form.Wire("VaiFooterClick", [&e] { GoToSharedPage(e, false); });
  form.Wire("KeyPageButtonClick", [&e] { Keywords(e); });
  form.Wire("SalvaDispCorniciClick", [&e] { SaveFrameLayoutCommand(e); });
  form.Wire("Caricadisposizionecornici2Click", [&e] { LoadFrameLayoutCommand(e); });
  form.Wire("PropCornClick", [&e] { FrameSetDialog(e); });
  form.Wire("ScegliPaginaCorniceClick", [&e] { ChooseFramePage(e); });
  form.Wire("EditaCorniceClick", [&e] { EditFrameAlone(e); });
  form.Wire("StyleParButtonClick", [&e] { StylesDialog(e); });
  form.Wire("Stileparagrafo1Click", [&e] { ParagraphStyleDialog(e); });
  form.Wire("Nuovostile1Click", [&e] { NewStyleCommand(e); });
  // Reformatting by hand is guarded like the other commands and also needs edit mode outside
  // reader mode.
  form.Wire("Riformatta1Click", [&e] {
    MainShell::CommandGuard guard(e.Shell());
    if (guard && CanEdit(e)) ReformatShownPages(e);
  });
  form.Wire("Simbolo1Click", [&e] { InsertSymbol(e); });
  form.Wire("Selezionabrano1Click", [&e] { SelectAll(e); });
  form.Wire("CopiaSfondoClick", [&e] { CopyBackground(e); });
}

}  // namespace tolvane
