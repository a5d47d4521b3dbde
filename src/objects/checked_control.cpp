/*
 * Keeps a check box's or radio button's checked state in checked_, which Refresh loads from the
 * stored default and which clicks, SetValue and ResetValue change. A left press sets pressed_. A
 * drag past the move threshold while editing, a move of the object, or the release that ends a
 * double-click cancels it, so only a plain release inside the control reaches Click. Click asks
 * the subclass for the next state, stores it with an undo step when editing, then tells the
 * subclass through ClickChanged.
 */
#include "objects/checked_control.h"

#include "common/ansi.h"
#include "model/form_records.h"
#include "model/object.h"
#include "objects/form_action.h"
#include "objects/form_paint.h"
#include "page/page.h"

namespace tolvane {

TMyyCheckedControl::TMyyCheckedControl(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : FormFieldControl(object, page, services) {}

void TMyyCheckedControl::SetChecked(bool checked) {
  // An unchanged state causes no repaint, so repeated refreshes or resets are cheap.
  if (checked == checked_) return;
  checked_ = checked;
  InvalidateTransparent();
}

void TMyyCheckedControl::Refresh() {
  FormFieldControl::Refresh();
  // Puts back the state the document stores, dropping any state set only in preview.
  SetChecked(FormFieldView(BoundObject()).CheckedByDefault());
}

std::string TMyyCheckedControl::GetValue() const { return checked_ ? FormFieldView(BoundObject()).Value() : std::string(); }

void TMyyCheckedControl::SetValue(std::string_view value) { SetChecked(AnsiLowerCase(value) == "checked"); }

void TMyyCheckedControl::MouseDown(const MouseEvent& e) {
  FormFieldControl::MouseDown(e);
  pressed_ = e.button == MouseButton::Left;
  pressPoint_ = e.pos;
}

void TMyyCheckedControl::MouseMove(const MouseEvent& e) {
  FormFieldControl::MouseMove(e);
  // Edited here, a press that drags the object is no click.
  if (pressed_ && Editable() && PastMoveThreshold(BodyMove::Object, pressPoint_, e.pos)) pressed_ = false;
}

void TMyyCheckedControl::MouseUp(const MouseEvent& e) {
  // Read before the base handles the release, since that may end the move and clear it.
  const bool moved = Moving();
  FormFieldControl::MouseUp(e);
  const bool click = pressed_ && !moved && !skipRelease_ && e.button == MouseButton::Left;
  pressed_ = skipRelease_ = false;
  if (click && ClientRect().Contains(e.pos)) Click();
}

void TMyyCheckedControl::DoubleClick(const MouseEvent& e) {
  // Set first: the properties the double click opens may change the field's
  // type, and another control takes this one's place.
  skipRelease_ = true;
  FormFieldControl::DoubleClick(e);
}

void TMyyCheckedControl::Click() {
  const bool after = StateAfterClick();
  // A checked radio button clicked again leads to true, so nothing happens.
  if (after == checked_) return;
  if (Editable()) {
    // The state is the document's: recorded first, then stored.
    MakeUndoStep();
    BoundObject().SetU8(form_field_rec::kChecked, after ? 1 : 0);
    Page().modified = true;
  }
  SetChecked(after);
  ClickChanged();
}

// ---- painting

void TMyyCheckBox::Paint(Canvas& canvas) {
  const Rect inside = PaintSunkenField(canvas, ClientRect());
  if (Checked()) PaintTick(canvas, inside);
}

void TMyyRadioButton::Paint(Canvas& canvas) {
  const Rect r = ClientRect();
  canvas.Ellipse(r, form_colours::kWindow, true);
  canvas.Ellipse(r, form_colours::kShadow, false);
  canvas.Ellipse({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, form_colours::kDarkShadow, false);
  // On a 13-pixel control the dot spans 4 to 9, five pixels across.
  if (Checked()) canvas.Ellipse({r.left + 4, r.top + 4, r.right - 4, r.bottom - 4}, form_colours::kText, true);
}

void TMyyRadioButton::ClickChanged() {
  // Only in preview: while editing, each button's stored state is its own and the others are left
  // alone.
  if (!Preview() || !Checked()) return;
  // A reader's choice: the other buttons of the group let go.
  const std::string name = FormFieldView(BoundObject()).Name();
  // Buttons of the same name in another form are untouched, since only this form's objects are
  // searched.
  for (ObjectControl* c : FormOf(Page(), *this))
    if (auto* radio = dynamic_cast<TMyyRadioButton*>(c); radio && radio != this)
      if (FormFieldView(radio->BoundObject()).Name() == name) radio->SetChecked(false);
}

}  // namespace tolvane
