// The Insert commands: pictures, form objects (a form start, fields,
// buttons), multimedia objects (sound and video, embedded objects, custom
// components made from prototypes, Flash movies) and independent frames, each
// put at the caret of the text box being edited.
#include <QCursor>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "app/editor.h"
#include "common/ansi.h"
#include "common/file_names.h"
#include "model/document.h"
#include "model/form_records.h"
#include "model/links.h"
#include "model/object.h"
#include "model/picture_records.h"
#include "objects/form_properties.h"
#include "objects/forms/form_dialogs.h"
#include "objects/forms/insert_picture_dialog.h"
#include "objects/forms/media_dialogs.h"
#include "objects/frame_properties.h"
#include "objects/media_properties.h"
#include "objects/multimedia.h"
#include "objects/object_choices.h"
#include "page/object_control.h"
#include "page/page.h"
#include "page/page_text_box.h"
#include "platform/dialogs.h"
#include "richtext/text_box.h"
#include "richtext/text_editing.h"
#include "shell/main_shell.h"

namespace tolvane {
namespace {

constexpr const char* kPictureFilter =
    "Images (*.gif;*.jpg;*.jpeg;*.png;*.bmp)|*.gif;*.jpg;*.jpeg;*.png;*.bmp|Tous fichiers (*.*)|*.*";
constexpr const char* kFlashFilter = "Flash (*.swf)|*.swf|Tous fichiers (*.*)|*.*";
constexpr const char* kAskFormStart =
    "Puis-je insérer le marqueur de début de module en haut de la page ?\n\n"
    "Les éléments d'un formulaire sont envoyés ensemble par son bouton : le formulaire commence au "
    "marqueur de début qui les précède sur la page.";
constexpr const char* kFirstButtonNotice =
    "Notez que vous allez insérer un bouton de FORMULAIRE. Pour insérer des boutons de navigation normale "
    "généralement vous suffit d'insérer l'image d'un bouton (avec Insérer> Image) - alors vous pouvez modifier "
    "l'image avec un clic de bouton droit de la souris.";
constexpr int kFreePictureMargin = 10;

// Where the command inserts: the text box being edited, when it takes text.
struct InsertionPoint {
  TYKAbox* box = nullptr;
  TYKATextAttributes* edit = nullptr;
  explicit operator bool() const { return edit != nullptr; }
};

InsertionPoint PointOfInsertion(Editor& e) {
  InsertionPoint at;
  if (e.Shell().ReaderMode() || !e.Shell().EditMode()) return at;
  TYKAbox* box = e.CurrentTextBox();
  if (!box || !box->Editable() || box->ParagraphCount() == 0) return at;
  at.box = box;
  at.edit = box->TextAttributes();
  return at;
}

// The control the page made for the object just inserted before the caret.
ObjectControl* PlacedBeforeCaret(const TYKAbox& box) {
  const TextPoint c = box.Caret();
  if (c.paragraph < 0 || c.paragraph >= box.ParagraphCount()) return nullptr;
  const TYKAparag& p = box.Paragraph(c.paragraph);
  if (c.character > 0 && static_cast<size_t>(c.character) < p.CellCount())
    if (MarkupObject* o = p.ObjectOf(static_cast<size_t>(c.character - 1))) return dynamic_cast<ObjectControl*>(o);
  return p.objects.empty() ? nullptr : dynamic_cast<ObjectControl*>(p.objects.back());
}

// Puts a new record at the caret. The page places a copy of its own, which
// it registers when it commits, so the record is let go either way.
ObjectControl* InsertRecord(InsertionPoint& at, TYKAoggetto& record, bool takeFocus) {
  const bool inserted = at.edit->InsertObject(record, takeFocus);
  record.Reset();
  return inserted ? PlacedBeforeCaret(*at.box) : nullptr;
}

bool PageHasFormStart(Editor& e) {
  TYKApage* page = e.Workspace().ActivePage();
  const TYKAbox* box = page && page->TextBox() ? dynamic_cast<TYKAbox*>(&page->TextBox()->AsControl()) : nullptr;
  if (!box) return false;
  for (int i = box->FirstOwn(); i < box->EndOwn(); ++i)
    for (MarkupObject* o : box->Paragraph(i).objects)
      if (auto* c = dynamic_cast<ObjectControl*>(o); c && c->BoundObject().Kind() == inizioForm) return true;
  return false;
}

// A form start at the very top of the page's own text (below a shared
// header, which is not the page's to change); the caret keeps its place in
// the text.
void InsertFormStartAtTop(Editor& e, InsertionPoint& at, const FormStartProperties& p) {
  TYKApage* page = e.Workspace().ActivePage();
  TYKAbox* main = page && page->TextBox() ? dynamic_cast<TYKAbox*>(&page->TextBox()->AsControl()) : nullptr;
  if (!main || !main->TextAttributes()) return;
  InsertionPoint top{main, main->TextAttributes()};
  TYKAoggetto* start = e.Document().CreateObject(inizioForm);
  if (!start) return;
  WriteFormStartProperties(*start, p);
  const TextPoint caret = main->Caret();
  const int first = main->FirstOwn();
  main->SetCaret({first, 0});
  InsertRecord(top, *start, false);
  main->SetCaret(caret.paragraph == first ? TextPoint{first, caret.character + 1} : caret);
  if (at.box == main) at.box->ShowCaret();
}

// Fields and buttons belong to a form: a page without a form start is offered one.
void OfferFormStart(Editor& e, InsertionPoint& at) {
  if (PageHasFormStart(e)) return;
  if (e.Messages().AskYesNo(kAskFormStart) == Answer::Yes) InsertFormStartAtTop(e, at, FormStartProperties{});
}

std::vector<FormObjectChoice> FormChoices(const TYKAset& doc, TOggettiHel kind) {
  std::vector<FormObjectChoice> out;
  for (const ObjectChoice& c : ObjectChoices(doc, kind)) out.push_back({c.id, c.name});
  return out;
}

void InsertPictures(Editor& e, bool floating) {
  InsertionPoint at = PointOfInsertion(e);
  if (!at) return;
  TYKAset& doc = e.Document();
  TFimmagini dialog(doc, ObjectChoices(doc, immagine), &e.Form());
  dialog.SetFloating(floating);
  dialog.onAddFiles = [&e, &doc]() -> std::vector<ObjectChoice> {
    const std::optional<std::string> path = e.Files().OpenFile(kPictureFilter);
    if (!path) return {};
    TYKAoggetto* picture = doc.AddPictureFile(*path);  // says why when it cannot
    if (!picture) return {};
    for (const ObjectChoice& c : ObjectChoices(doc, immagine))
      if (c.id == picture->ObjectId()) return {c};
    return {};
  };
  if (dialog.exec() != QDialog::Accepted) return;
  int inserted = 0;
  for (int32_t id : dialog.Chosen()) {
    TYKAoggetto* picture = doc.FindObject(id);
    if (!picture || picture->IsFree() || picture->Kind() != immagine) continue;
    TYKAoggetto* placed = doc.AddImmagineNew(picture);
    if (!placed) continue;
    if (dialog.Floating()) {
      PlacedPictureRecord rec(*placed);
      rec.SetAlignment(kFreePictureAlignment);
      const int offset = kFreePictureMargin * (inserted + 1);
      rec.SetPosition(offset, false, offset, false);
    }
    if (InsertRecord(at, *placed, false)) ++inserted;
  }
  if (inserted > 1) e.Messages().ShowInformation("Ok");
  e.Workspace().LayOut();
}

void InsertFormField(Editor& e) {
  InsertionPoint at = PointOfInsertion(e);
  if (!at) return;
  OfferFormStart(e, at);
  TFmoduli dialog(&e.Form());
  FormFieldProperties values;
  values.title = kNewFieldTitle;
  dialog.SetValues(values);
  if (dialog.exec() != QDialog::Accepted) return;
  TYKAoggetto* field = e.Document().CreateObject(inputStat);
  if (!field) return;
  WriteFormFieldProperties(*field, dialog.Values());
  InsertRecord(at, *field, false);
}

void InsertFormButton(Editor& e) {
  InsertionPoint at = PointOfInsertion(e);
  if (!at) return;
  SettingsStore& settings = e.Settings();
  if (settings.ReadOption("firsttimebutton") != "no") {
    e.Messages().ShowInformation(kFirstButtonNotice);
    settings.WriteOption("firsttimebutton", "no");
  }
  OfferFormStart(e, at);
  TYKAset& doc = e.Document();
  TFbottoni dialog(FormChoices(doc, immagine), FormChoices(doc, testoHtml), &e.Form());
  dialog.naturalSize = [&doc](int32_t picture, int& width, int& height) {
    return ButtonPictureSize(doc, picture, width, height);
  };
  ButtonProperties values;
  values.caption = "Envoyer";
  dialog.SetValues(values);
  if (dialog.exec() != QDialog::Accepted) return;
  TYKAoggetto* button = doc.CreateObject(bottoneCGI);
  if (!button) return;
  WriteButtonProperties(doc, *button, dialog.Values());
  InsertRecord(at, *button, false);
}

void InsertFormStart(Editor& e) {
  InsertionPoint at = PointOfInsertion(e);
  if (!at) return;
  TFinizioForm dialog(&e.Form());
  dialog.SetValues(FormStartProperties{});
  if (dialog.exec() != QDialog::Accepted) return;
  TYKAoggetto* start = e.Document().CreateObject(inizioForm);
  if (!start) return;
  WriteFormStartProperties(*start, dialog.Values());
  InsertRecord(at, *start, false);
}

void InsertFrame(Editor& e) {
  InsertionPoint at = PointOfInsertion(e);
  if (!at) return;
  TYKApage* page = e.Workspace().ActivePage();
  const int32_t holding = page && page->PageObject() ? page->PageObject()->ObjectId() : kNoObject;
  TFFloat dialog(&e.Form());
  dialog.SetValues(NewFrameProperties(), ObjectChoices(e.Document(), testoHtml));
  dialog.onPageChosen = [&e, holding](int32_t shown) { return AcceptShownPage(e.Document(), holding, shown); };
  if (dialog.exec() != QDialog::Accepted) return;
  TYKAoggetto* frame = e.Document().CreateObject(inputStat);
  if (!frame) return;
  StoreFrameProperties(*frame, dialog.Values(), holding);
  InsertRecord(at, *frame, false);
  e.Workspace().LayOut();
}

// A Flash movie from an embedded copy of the file.
void InsertFlash(Editor& e, const std::optional<std::string>& chosen) {
  InsertionPoint at = PointOfInsertion(e);
  if (!at) return;
  const std::optional<std::string> path = chosen ? chosen : e.Files().OpenFile(kFlashFilter);
  if (!path) return;
  TYKAset& doc = e.Document();
  TYKAoggetto* file = doc.AddEmbeddedFile(*path);
  if (!file) return;
  TYKAoggetto* movie = InsertFlashMovie(doc, *file, e.Shell().Folders().Root() + "/Utils/flash.txt");
  if (movie) InsertRecord(at, *movie, false);
}

bool IsPictureFile(const std::string& path) {
  const std::string ext = AnsiLowerCase(ExtractFileExt(path));
  return ext == ".gif" || ext == ".jpg" || ext == ".jpeg" || ext == ".png" || ext == ".bmp";
}

// A multimedia object made with its dialog on the page chosen. The object
// goes in first, so that the dialog checks it as it will stand; cancelling
// takes it out again.
void InsertMultimedia(Editor& e, MediaPage page, const TYKAoggetto* prototype = nullptr) {
  InsertionPoint at = PointOfInsertion(e);
  if (!at) return;
  TYKAset& doc = e.Document();
  TYKAoggetto* record = doc.CreateObject(multiMedia);
  if (!record) return;
  MultimediaRecord rec(*record);
  rec.SetKind(page == MediaPage::Media ? MediaKind::Sound
                                       : page == MediaPage::Generic ? MediaKind::Embedded : MediaKind::PrototypeInstance);
  // A library's prototype is copied in first, so that the dialog shows it chosen.
  if (prototype && prototype->Document() != &doc) {
    doc.ImportPrototype(*prototype, false);
    prototype = doc.FindByCaption(*prototype);
  }
  rec.SetMediaFileId(prototype ? prototype->ObjectId() : kNoObject);
  rec.SetAlternativePictureId(kNoObject);
  auto* media = dynamic_cast<TMyyMultimedia*>(InsertRecord(at, *record, false));
  if (!media) return;
  std::optional<std::string> handOver;
  const bool kept = ShowMultimediaDialog(
      e, *media,
      [page, prototype](MultimediaProperties& shown) {
        shown.page = page;
        if (prototype) shown.prototype = prototype;
      },
      [&handOver](const MultimediaProperties& p) {
        const bool other = p.page == MediaPage::Media && !p.newFile.empty() &&
                           (IsPictureFile(p.newFile) || AnsiSameText(ExtractFileExt(p.newFile), ".swf"));
        if (other) handOver = p.newFile;
        return other;
      });
  // Cancelled, refused or handed over: the object goes again.
  if (!kept) e.Undo();
  if (!handOver) return;
  // A picture or a Flash file chosen on the media page is inserted as such.
  if (IsPictureFile(*handOver)) {
    if (TYKAoggetto* picture = doc.AddPictureFile(*handOver))
      if (TYKAoggetto* placed = doc.AddImmagineNew(picture)) {
        InsertionPoint again = PointOfInsertion(e);
        if (again) InsertRecord(again, *placed, false);
      }
  } else {
    InsertFlash(e, handOver);
  }
}

// The toolbar's component button: the prototypes of the document and of the
// library, each making a custom component, then the dialog itself.
void ShowComponentMenu(Editor& e) {
  QMenu* menu = e.Form().Menu("PopupMenuCus");
  if (!menu) return;
  auto library = std::make_shared<TYKAset>(e.Document().platform());
  library->Open(e.Shell().Folders().PrototypeLibrary(e.Settings()));
  std::vector<TMainForm::ListItem> items;
  std::vector<const TYKAoggetto*> prototypes;
  for (const PrototypeEntry& entry : PrototypeEntries(e.Document(), library.get()))
    if (entry.prototype) {
      items.push_back({entry.caption, static_cast<int>(prototypes.size())});
      prototypes.push_back(entry.prototype);
    }
  e.Form().SetItemsAfter("NCus", items, [&e, library, prototypes](int tag) {
    if (tag >= 0 && static_cast<size_t>(tag) < prototypes.size())
      InsertMultimedia(e, MediaPage::Custom, prototypes[static_cast<size_t>(tag)]);
  });
  QWidget* anchor = nullptr;
  if (QToolBar* bar = e.Form().Toolbar("ToolbarInserimenti"))
    if (QAction* a = e.Form().Action("CustomButton")) anchor = bar->widgetForAction(a);
  menu->exec(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos());
}

// A picture file dropped on the window: made a picture of the document and
// placed at the caret.
void InsertPictureFile(Editor& e, const std::string& path) {
  InsertionPoint at = PointOfInsertion(e);
  if (!at) return;
  TYKAoggetto* picture = e.Document().AddPictureFile(path);  // says why when it cannot
  TYKAoggetto* placed = picture ? e.Document().AddImmagineNew(picture) : nullptr;
  if (placed) InsertRecord(at, *placed, true);
}

// Each insert command holds the command latch while its dialogs are open.
template <class F>
std::function<void()> Guarded(Editor& e, F run) {
  return [&e, run] {
    MainShell::CommandGuard guard(e.Shell());
    if (!guard) return;
    run();
    e.UpdateFormatToolbars();
  };
}

}  // namespace

void WireInsertCommands(Editor& e) {
  TMainForm& form = e.Form();
  form.Wire("ImageButtonClick", [&e](const std::string& component) {
    MainShell::CommandGuard guard(e.Shell());
    if (!guard) return;
    InsertPictures(e, component == "Imagemapfloating1");
  });
  form.Wire("InputsButtonClick", Guarded(e, [&e] { InsertFormField(e); }));
  form.Wire("ButtonButtonClick", Guarded(e, [&e] { InsertFormButton(e); }));
  form.Wire("Marcatorediiniziomodulo1Click", Guarded(e, [&e] { InsertFormStart(e); }));
  form.Wire("FloatingButtonClick", Guarded(e, [&e] { InsertFrame(e); }));
  form.Wire("AniButtonClick", Guarded(e, [&e] { InsertMultimedia(e, MediaPage::Media); }));
  form.Wire("EmbedpluginactiveX1Click", Guarded(e, [&e] { InsertMultimedia(e, MediaPage::Generic); }));
  form.Wire("Componentepersonalizzato1Click", Guarded(e, [&e] { InsertMultimedia(e, MediaPage::Custom); }));
  form.Wire("Flash1Click", Guarded(e, [&e] { InsertFlash(e, std::nullopt); }));
  e.View().onInsertPicture = [&e](const std::string& path) {
    MainShell::CommandGuard guard(e.Shell());
    if (guard) InsertPictureFile(e, path);
  };
  form.Wire("CustomButtonClick", [&e] {
    if (PointOfInsertion(e)) ShowComponentMenu(e);
  });
}

}  // namespace tolvane
