/*
 * Implements a picture's click zone as a transparent, draggable rectangle. SetEntry loads its
 * bounds and link target from a stored zone record, checking the target against the picture's
 * document, and Entry turns the current bounds back into a record. Resizing, restacking and
 * deleting are handed to the owning picture. A left click in preview, or a double-click, follows
 * the link through the services callback.
 */
#include "objects/zone.h"

#include <algorithm>
#include <cstdint>

#include "model/document.h"
#include "model/object.h"
#include "objects/image.h"

namespace tolvane {

TMyyZona::TMyyZona(TMyyImage& picture, ObjectServices& services) : picture_(picture), services_(services) {
  // A zone starts as a kSide by kSide square at the origin until SetEntry gives it real bounds.
  SetBounds(Rect::Sized(0, 0, kSide, kSide));
  SetCursor(CursorShape::Hand);
}

void TMyyZona::SetEntry(const PictureZone& entry) {
  target_ = kNoObject;
  hint_ = "...";
  // Only a non-empty entry whose target exists and is not free becomes a link. Otherwise the reset
  // target and hint above stay, though the bounds below are set in either case.
  if (const TYKAoggetto* link = entry.Empty() ? nullptr : picture_.Document().FindObject(entry.target);
      link && !link->IsFree()) {
    target_ = entry.target;
    hint_ = link->ObjectCaption();
  }
  SetBounds(Rect::Sized(entry.left, entry.top, entry.width, entry.height));
}

PictureZone TMyyZona::Entry() const {
  // The entry holds 16-bit values: a zone beyond them is stored at their limit.
  const Rect b = Bounds();
  PictureZone z;
  z.target = target_;
  z.left = ClampToI16(b.left);
  z.top = ClampToI16(b.top);
  // The difference is taken in 64 bits, so right minus left cannot overflow before it is clamped.
  z.width = ClampToI16(int64_t{b.right} - b.left);
  z.height = ClampToI16(int64_t{b.bottom} - b.top);
  return z;
}

CursorShape TMyyZona::CursorAt(Point local) const {
  if (Moving() || Group().Grayed()) return TDragCustomControl::CursorAt(local);
  return Selected() ? CursorShape::Grab : CursorShape::Hand;
}

void TMyyZona::FocusChanged(bool focused) {
  TDragCustomControl::FocusChanged(focused);
  // Taking the focus, not any selection: a deselection selects for a moment.
  if (focused && Selected())
    if (DragHost* host = GetWorkspace()) host->SetCurrentObject(*this);
}

void TMyyZona::EndResize() { picture_.ZoneChanged(); }

void TMyyZona::RestackStored(bool toFront) { picture_.RestackZone(*this, toFront); }

bool TMyyZona::KeyDown(const KeyEvent& key) {
  // Only a plain Delete is handled; any other key, or Delete with a modifier, returns false
  // untouched.
  if (key.key != Key::Delete || key.modifiers.shift || key.modifiers.ctrl || key.modifiers.alt) return false;
  picture_.DeleteZone(*this);  // the zone is gone after this: nothing of it is touched
  return true;
}

void TMyyZona::Follow() {
  if (target_ != kNoObject && services_.onFollowLink) services_.onFollowLink(target_);
}

void TMyyZona::MouseUp(const MouseEvent& e) {
  TDragCustomControl::MouseUp(e);
  // The base class handles the release first; only a left button in preview follows the link.
  if (e.button == MouseButton::Left && Preview()) Follow();
}

void TMyyZona::DoubleClick(const MouseEvent& e) {
  TDragCustomControl::MouseUp(e);
  Follow();
}

}  // namespace tolvane
