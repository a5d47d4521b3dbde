// Check boxes and radio buttons: 13 x 13 pixels, see-through around their
// mark, never resized. A release over one toggles a check box and checks a
// radio button (a second click leaves it checked). Edited here, the change
// is one of the document, with its undo step; in preview only what is shown
// changes, and checking a radio button unchecks the others of its name in
// its form.
#pragma once

#include <string>

#include "objects/form_field.h"

namespace tolvane {

class TMyyCheckedControl : public FormFieldControl {
 public:
  static constexpr int kSide = 13;

  TMyyCheckedControl(TYKAoggetto& object, TYKApage& page, ObjectServices& services);

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  void Refresh() override;
  std::string UndoCaption() const override { return "Modifier une zone"; }
  // The stored value when checked, else nothing.
  std::string GetValue() const override;
  // Checked when the text is "checked" in any case.
  void SetValue(std::string_view value) override;
  void ResetValue() override { SetChecked(false); }
  bool IsOpaque() const override { return false; }
  // What a click does: the state it leads to from the present one.
  virtual bool StateAfterClick() const = 0;

 protected:
  Rect FieldSize() const override { return Rect::Sized(0, 0, kSide, kSide); }
  void MouseDown(const MouseEvent& e) override;
  void MouseMove(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;
  void DoubleClick(const MouseEvent& e) override;
  // Told after a click changed the state.
  virtual void ClickChanged() {}

 private:
  void Click();
  bool checked_ = false;
  bool pressed_ = false;        // a left press began here and may still end as a click
  Point pressPoint_;
  bool skipRelease_ = false;    // the release that ends a double-click
};

class TMyyCheckBox : public TMyyCheckedControl {
 public:
  using TMyyCheckedControl::TMyyCheckedControl;
  bool StateAfterClick() const override { return !Checked(); }

 protected:
  void Paint(Canvas& canvas) override;
};

class TMyyRadioButton : public TMyyCheckedControl {
 public:
  using TMyyCheckedControl::TMyyCheckedControl;
  bool StateAfterClick() const override { return true; }

 protected:
  void Paint(Canvas& canvas) override;
  void ClickChanged() override;
};

}  // namespace tolvane
