/*
 * Draws and runs a form button that is either a captioned push button or a picture. FieldSize
 * gives its size: the caption's width, or a picture's stored display size. Layout resets that
 * display size to the picture's own size when the picture file's size changed, and EndResize sets
 * it after a resize. The mouse handling matches the checked controls: a left press may end as a
 * click, is drawn pushed in only in preview, and a clean release inside the button runs
 * RunFormAction.
 */
#include "objects/form_button.h"

#include <algorithm>

#include "model/document.h"
#include "model/form_records.h"
#include "model/object.h"
#include "model/picture.h"
#include "objects/form_action.h"
#include "objects/form_paint.h"
#include "objects/image.h"

namespace tolvane {

TMyyButton::TMyyButton(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : FormFieldControl(object, page, services) {}

bool TMyyButton::TextButton() const { return FormButtonView(BoundObject()).IsTextButton(); }

TYKAoggetto* TMyyButton::PictureResource() const {
  const int32_t stored = FormButtonView(BoundObject()).PictureId();
  if (stored == kNoObject) return nullptr;
  // Newer records name the picture by its id, older ones by its slot.
  TYKAoggetto* r = Document().FindObject(stored);
  // The slot fallback applies only to a non-negative value; a negative id that names no picture
  // gives null.
  if (!r || r->Kind() != immagine) r = stored >= 0 ? Document().ObjectAt(immagine, stored) : nullptr;
  // A freed object, or one of another kind, counts as no picture.
  return r && !r->IsFree() && r->Kind() == immagine ? r : nullptr;
}

const TYKApicture* TMyyButton::Picture() const {
  TYKAoggetto* r = PictureResource();
  return r ? r->GetPicture() : nullptr;
}

void TMyyButton::Refresh() {
  // A picture button is sized like a picture: its handles resize it.
  Group().SetHandleMode(TextButton() ? 0 : 2);
  FormFieldControl::Refresh();
}

Rect TMyyButton::FieldSize() const {
  const FormButtonView view(BoundObject());
  if (view.IsTextButton()) {
    // Adds two characters of margin to the caption. For example, "Envoyer" with 7-pixel characters
    // gives (7 + 2) x 7 = 63, raised to the 70-pixel minimum.
    const int width = static_cast<int>(view.Caption().size() + 2) * Metrics().charWidth;
    return Rect::Sized(0, 0, std::max(kMinTextWidth, width), Metrics().editHeight);
  }
  const int width = view.DisplayWidth(), height = view.DisplayHeight();
  // A zero or negative stored size falls back to 100 on that side.
  return Rect::Sized(0, 0, width > 0 ? width : kSizeWithoutPicture, height > 0 ? height : kSizeWithoutPicture);
}

void TMyyButton::Layout(int availableWidth) {
  if (!TextButton())
    if (const TYKApicture* picture = Picture()) {
      FormButtonRecord rec(BoundObject());
      // Compared with the natural size, so a user's display size survives until the picture itself
      // changes size.
      if (picture->width != rec.NaturalWidth() || picture->height != rec.NaturalHeight()) {
        rec.SetNaturalSize(ClampToI16(picture->width), ClampToI16(picture->height));
        rec.SetDisplaySize(ClampToI16(picture->width), ClampToI16(picture->height));
      }
    }
  FormFieldControl::Layout(availableWidth);
}

void TMyyButton::EndResize() {
  // Only picture buttons keep a stored size; a text button's size is computed again from its
  // caption.
  if (!TextButton()) FormButtonRecord(BoundObject()).SetDisplaySize(ClampToI16(Width()), ClampToI16(Height()));
  FormFieldControl::EndResize();
}

void TMyyButton::Paint(Canvas& canvas) {
  const Rect r = ClientRect();
  if (!TextButton()) {
    const TYKApicture* picture = Picture();
    // An empty or unreadable picture is drawn as a grey framed box.
    if (picture && picture->bitmap.width > 0 && picture->bitmap.height > 0) {
      canvas.DrawPictureScaled(picture->bitmap, r);
    } else {
      canvas.FillRect(r, 0xC0C0C0);
      canvas.FrameRect(r, 0x808080, PenStyle::Solid);
    }
    return;
  }
  const Rect face = PaintRaisedButton(canvas, r, pushedIn_);
  const std::string caption = FormButtonView(BoundObject()).Caption();
  // The caption moves one pixel right and down while pushed in, like the face.
  const int shift = pushedIn_ ? 1 : 0;
  canvas.Save();
  // Clipped so a caption wider than the face is cut at its edge.
  canvas.Clip(face);
  canvas.DrawText({face.left + (face.Width() - TextWidth(caption)) / 2 + shift, Baseline(face.top, face.Height()) + shift},
                  Font(form_colours::kText), caption);
  canvas.Restore();
}

CursorShape TMyyButton::CursorAt(Point local) const {
  // The hand also shows in editing, unless the object is moving or its group is grayed.
  if (!TextButton() && !Moving() && !Group().Grayed()) return CursorShape::Hand;
  return FormFieldControl::CursorAt(local);
}

void TMyyButton::MouseDown(const MouseEvent& e) {
  FormFieldControl::MouseDown(e);
  pressed_ = e.button == MouseButton::Left;
  pressPoint_ = e.pos;
  if (pressed_ && Preview()) {
    pushedIn_ = true;  // and out again while the pointer is off it
    Invalidate();
  }
}

void TMyyButton::MouseMove(const MouseEvent& e) {
  FormFieldControl::MouseMove(e);
  if (!pressed_) return;
  // A drag past the move threshold while editing ends the press for good, and pushedIn_ follows.
  if (Editable() && PastMoveThreshold(BodyMove::Object, pressPoint_, e.pos)) pressed_ = false;
  // Leaving the button pops it out; coming back pushes it in again while the press lasts.
  const bool in = pressed_ && Preview() && ClientRect().Contains(e.pos);
  if (in != pushedIn_) {
    pushedIn_ = in;
    Invalidate();
  }
}

void TMyyButton::MouseUp(const MouseEvent& e) {
  const bool moved = Moving();
  FormFieldControl::MouseUp(e);
  // Unlike the checked controls, the release itself must also fall inside the button.
  const bool click = pressed_ && !moved && !skipRelease_ && e.button == MouseButton::Left && ClientRect().Contains(e.pos);
  if (pushedIn_) Invalidate();
  // Cleared before the action, since this control may not outlive it.
  pressed_ = pushedIn_ = skipRelease_ = false;
  // Last: the action may follow a link to another page, and this one goes.
  if (click) RunFormAction(*this, services_);
}

void TMyyButton::DoubleClick(const MouseEvent& e) {
  // Set first: the properties the double click opens are the last thing done here.
  skipRelease_ = true;
  pushedIn_ = false;
  FormFieldControl::DoubleClick(e);
}

}  // namespace tolvane
