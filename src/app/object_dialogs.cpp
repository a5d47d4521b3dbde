// The property dialog of an object, by its kind: a double click on the
// object or its menu's properties command opens it in edit mode.
#include <QDesktopServices>
#include <QUrl>
#include <memory>

#include "app/editor.h"
#include "common/file_names.h"
#include "model/document.h"
#include "model/form_records.h"
#include "model/kinds.h"
#include "model/object.h"
#include "model/picture_records.h"
#include "objects/floating.h"
#include "objects/forms/media_dialogs.h"
#include "objects/forms/picture_dialog.h"
#include "objects/frame_properties.h"
#include "objects/image.h"
#include "objects/media_properties.h"
#include "objects/multimedia.h"
#include "objects/object_choices.h"
#include "objects/picture_properties.h"
#include "page/object_control.h"
#include "page/page.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/ui_hooks.h"
#include "shell/main_shell.h"

namespace tolvane {
namespace {

constexpr const char* kLibraryFilter = "Prototypes librairie (*.cus)|*.CUS|Tolvane Hypertextes (*.yka)|*.YKA";
constexpr const char* kMediaFilter =
    "Multim\xC3\xA9" "dia (*.wav;*.mid;*.mp3;*.avi;*.mpg;*.mpeg;*.mov;*.swf)|"
    "*.wav;*.mid;*.mp3;*.avi;*.mpg;*.mpeg;*.mov;*.swf|Tous fichiers (*.*)|*.*";

// The control that shows `object`: the current object or one it lies in,
// else the one the active page made for it.
template <class T>
T* ControlShowing(Editor& e, const TYKAoggetto& object) {
  for (Control* c = e.Workspace().CurrentObject(); c; c = c->Parent())
    if (auto* found = dynamic_cast<T*>(c); found && &found->BoundObject() == &object) return found;
  TYKApage* page = e.Workspace().ActivePage();
  return page ? dynamic_cast<T*>(page->ControlOf(object)) : nullptr;
}

void ShowPictureProperties(Editor& e, TYKAoggetto& object) {
  TMyyImage* image = ControlShowing<TMyyImage>(e, object);
  if (!image) return;
  std::vector<TFPropImm::PictureChoice> pictures;
  TYKAset& doc = e.Document();
  for (int slot = 0; slot < doc.KindCount(immagine); ++slot)
    if (const TYKAoggetto* p = doc.ObjectAt(immagine, slot); p && !p->IsFree())
      pictures.push_back({slot, p->ShortString(picture_rec::kFileName, picture_rec::kFileNameSize)});
  TFPropImm dialog(&e.Form());
  dialog.SetValues(ReadPictureProperties(*image), pictures);
  dialog.onResample = [image](PictureProperties& p) { ResampleToDialogSize(*image, p); };
  if (dialog.exec() == QDialog::Accepted) ApplyPictureProperties(*image, dialog.Values());
}

// The prototypes of the document and of a library file, for the custom page.
MultimediaChoices PrototypeChoices(TYKAset& doc, TYKAset& library) {
  MultimediaChoices c;
  c.prototypes = PrototypeEntries(doc, &library);
  c.libraryName = ExtractFileName(library.YKAFileName());
  return c;
}

void ShowMultimediaProperties(Editor& e, TYKAoggetto& object) {
  if (TMyyMultimedia* media = ControlShowing<TMyyMultimedia>(e, object)) ShowMultimediaDialog(e, *media);
}

void ShowFrameProperties(Editor& e, TYKAoggetto& object) {
  TMyyFloating* frame = ControlShowing<TMyyFloating>(e, object);
  if (!frame) return;
  const int32_t holding = HoldingPageOf(*frame);
  TFFloat dialog(&e.Form());
  dialog.SetValues(ReadFrameProperties(*frame), ObjectChoices(e.Document(), testoHtml));
  dialog.onPageChosen = [&e, holding](int32_t page) { return AcceptShownPage(e.Document(), holding, page); };
  if (dialog.exec() == QDialog::Accepted) ApplyFrameProperties(*frame, dialog.Values());
}

}  // namespace

bool ShowMultimediaDialog(Editor& e, TMyyMultimedia& media, const std::function<void(MultimediaProperties&)>& start,
                          const std::function<bool(const MultimediaProperties&)>& handsOver) {
  TYKAset& doc = e.Document();
  // The prototype library is read for the dialog. A library chosen on its
  // page replaces it there; the ones before stay open until the dialog has
  // gone, since the tree and the values may still point into them.
  // Reading it runs no pending events: nothing else may start while the
  // dialog is being made.
  UiHooks noEvents;
  const Platform& p = doc.platform();
  const Platform quiet{p.messages, noEvents, p.system, p.files, p.random, p.settings};
  std::vector<std::unique_ptr<TYKAset>> libraries;
  libraries.push_back(std::make_unique<TYKAset>(quiet));
  libraries.back()->Open(e.Shell().Folders().PrototypeLibrary(e.Settings()));

  MultimediaChoices choices = PrototypeChoices(doc, *libraries.back());
  choices.files = ObjectChoices(doc, genLink);
  choices.pictures = ObjectChoices(doc, immagine);
  choices.pages = ObjectChoices(doc, testoHtml);
  TFmultimedia dialog(&e.Form());
  MultimediaProperties shown = ReadMultimediaProperties(media);
  if (start) start(shown);
  dialog.SetValues(shown, choices);
  dialog.onChooseFile = [&e] { return e.Files().OpenFile(kMediaFilter); };
  dialog.onChooseLibrary = [&]() -> std::optional<MultimediaChoices> {
    const std::optional<std::string> path = e.Files().OpenFile(kLibraryFilter);
    if (!path) return std::nullopt;
    auto library = std::make_unique<TYKAset>(quiet);
    if (!library->Open(*path)) {
      e.Messages().ShowError("Fichier introuvable : " + *path);
      return std::nullopt;
    }
    e.Settings().WriteOption("DefaultLib", *path);
    libraries.push_back(std::move(library));
    return PrototypeChoices(doc, *libraries.back());
  };
  dialog.onPreview = [&doc](int32_t id) { return PreviewOf(doc, id); };
  dialog.onEditFile = [&doc](int32_t id) {
    TYKAoggetto* file = doc.FindObject(id);
    const std::string path = file && !file->IsFree() ? file->ExportedFileName() : std::string();
    if (!path.empty()) QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  };
  dialog.onCheck = [&media](const MultimediaProperties& p) { return CheckMultimediaProperties(media, p); };
  if (dialog.exec() != QDialog::Accepted) return false;
  const MultimediaProperties values = dialog.Values();
  if (handsOver && handsOver(values)) return false;
  return ApplyMultimediaProperties(media, values);
}

void ShowObjectProperties(Editor& e, TYKAoggetto& object) {
  if (!e.Shell().EditMode()) return;
  switch (object.Kind()) {
    case tabellaHtml: ShowTableProperties(e, object); break;
    case inputStat:
      // Type 18 is an independent frame, which has a dialog of its own.
      if (FormFieldView(object).Type() != FormFieldType::IndependentFrame) ShowFormProperties(e, object);
      else ShowFrameProperties(e, object);
      break;
    case inputDin:
    case bottoneCGI:
    case inizioForm: ShowFormProperties(e, object); break;
    case multiMedia: ShowMultimediaProperties(e, object); break;
    case immagineNew: ShowPictureProperties(e, object); break;
    case shortObj: ShowShortObjectProperties(e, object); break;
    // A key/value object (dbloc) shows like a multimedia object but keeps a
    // record of its own, which the multimedia dialog would write over: it has
    // no dialog.
    default: break;
  }
}

void WireObjectDialogs(Editor& e) {
  // The properties commands of the object menus and toolbars: the current
  // object's dialog (a part of an object, a picture's click zone, counts as
  // its object).
  auto current = [&e] {
    for (Control* c = e.Workspace().CurrentObject(); c; c = c->Parent())
      if (auto* o = dynamic_cast<ObjectControl*>(c)) {
        ShowObjectProperties(e, o->BoundObject());
        return;
      }
  };
  for (const char* command : {"ProprietaSempliceClick", "ProprietaBottoniClick", "ProprietaFloatingClick", "ProprietImmag1Click"})
    e.Form().Wire(command, current);
}

}  // namespace tolvane
