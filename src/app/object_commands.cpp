// The items of the object menus that work on the object being edited: a
// picture's click zones and size, bringing an object to the front or sending
// it to the back, an independent frame's page, and the preview's reload.
#include "app/editor.h"
#include "controls/drag_control.h"
#include "frames/nested_workspace.h"
#include "model/object.h"
#include "objects/floating.h"
#include "objects/frame_properties.h"
#include "objects/image.h"
#include "objects/zone.h"
#include "page/page.h"
#include "shell/main_shell.h"

namespace tolvane {
namespace {

// The edited object, or the one it lies in, of class T.
template <class T>
T* Edited(Editor& e) {
  if (!e.Shell().EditMode()) return nullptr;
  for (Control* c = e.Workspace().CurrentObject(); c; c = c->Parent())
    if (auto* found = dynamic_cast<T*>(c)) return found;
  return nullptr;
}

TMyyImage* EditedPicture(Editor& e) {
  if (TMyyZona* zone = Edited<TMyyZona>(e)) return &zone->Picture();
  return Edited<TMyyImage>(e);
}

// A picture with no room left says so itself.
void AddZone(Editor& e) {
  if (TMyyImage* picture = EditedPicture(e)) picture->AddZone();
}

void DeleteZone(Editor& e) {
  TMyyZona* zone = Edited<TMyyZona>(e);
  TMyyImage* picture = zone ? &zone->Picture() : Edited<TMyyImage>(e);
  if (!zone && picture) zone = picture->SelectedZone();
  if (zone) picture->DeleteZone(*zone);
}

void Restack(Editor& e, bool toFront) {
  if (auto* object = dynamic_cast<TDragCustomControl*>(e.Shell().EditMode() ? e.Workspace().CurrentObject() : nullptr))
    object->Restack(toFront);
}

// The page the independent frame shows, edited in the main workspace.
void EditFramePage(Editor& e) {
  TMyyFloating* frame = Edited<TMyyFloating>(e);
  if (!frame) return;
  const int32_t page = ReadFrameProperties(*frame).shownPage;
  if (page != kNoObject) e.Workspace().SetMainPageNumber(page);
}

// The page shown in the frame before the present one.
void FramePageBack(Editor& e) {
  TMyyFloating* frame = Edited<TMyyFloating>(e);
  auto* nested = frame ? dynamic_cast<NestedWorkspace*>(frame->NestedWorkspace()) : nullptr;
  if (nested) nested->Workspace().GoBack();
}

// Preview: the page read again from the document, as a first visit shows it.
void ReloadPage(Editor& e) {
  const TYKApage* page = e.Workspace().MainPage();
  const TYKAoggetto* shown = page ? page->PageObject() : nullptr;
  if (shown) e.Workspace().SetMainPageNumber(shown->ObjectId(), true);
}

}  // namespace

void WireObjectCommands(Editor& e) {
  TMainForm& form = e.Form();
  form.Wire("AddClickZoneClick", [&e] { AddZone(e); });
  form.Wire("CancelClickZoneClick", [&e] { DeleteZone(e); });
  form.Wire("Img100percClick", [&e] {
    if (TMyyImage* picture = EditedPicture(e)) picture->SetSizePercent(100);
  });
  form.Wire("Img50percClick", [&e] {
    if (TMyyImage* picture = EditedPicture(e)) picture->SetSizePercent(50);
  });
  form.Wire("PrimoPianoClick", [&e] { Restack(e, true); });
  form.Wire("SecondoPianoClick", [&e] { Restack(e, false); });
  form.Wire("EditaFloatingClick", [&e] { EditFramePage(e); });
  form.Wire("PrecedenteFloatClick", [&e] { FramePageBack(e); });
  form.Wire("Ricaricapagina1Click", [&e] { ReloadPage(e); });
}

}  // namespace tolvane
