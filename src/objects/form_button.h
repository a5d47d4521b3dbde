// A form button (bottoneCGI): a push button with its caption, or a picture
// that acts as one. A click runs the button's form action: in editing it
// puts the form's fields back or clears them; in preview it also follows the
// button's page link and sends the form.
#pragma once

#include <string>

#include "objects/form_field.h"

namespace tolvane {

struct TYKApicture;

class TMyyButton : public FormFieldControl {
 public:
  static constexpr int kMinTextWidth = 70;
  static constexpr int kSizeWithoutPicture = 100;

  TMyyButton(TYKAoggetto& object, TYKApage& page, ObjectServices& services);

  bool TextButton() const;
  void Refresh() override;
  // A picture button takes its display size, its picture's own when the
  // picture file changed size.
  void Layout(int availableWidth) override;
  std::string UndoCaption() const override { return "Modifier un bouton"; }
  // Its link is followed by the form action, not as a picture's is.
  void FollowLink() override {}
  bool IsOpaque() const override { return TextButton(); }
  // The picture drawn; null for a text button or a picture that cannot be read.
  const TYKApicture* Picture() const;

 protected:
  Rect FieldSize() const override;
  void Paint(Canvas& canvas) override;
  void MouseDown(const MouseEvent& e) override;
  void MouseMove(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;
  void DoubleClick(const MouseEvent& e) override;
  CursorShape CursorAt(Point local) const override;
  std::string ResizeUndoCaption() const override { return UndoCaption(); }
  void EndResize() override;

 private:
  TYKAoggetto* PictureResource() const;
  bool pressed_ = false;       // a left press began here and may still end as a click
  bool pushedIn_ = false;      // drawn pushed in: pressed, the pointer over it, in preview
  bool skipRelease_ = false;   // the release that ends a double-click
  Point pressPoint_;
};

}  // namespace tolvane
