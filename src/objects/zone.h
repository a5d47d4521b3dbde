// A click zone: a rectangle over a picture that links somewhere. It is a
// part of its picture, not a stored object of its own: the picture's zone
// table holds it. It paints nothing; it is seen through its frame and cursor.
#pragma once

#include <string>

#include "controls/drag_control.h"
#include "model/picture_records.h"

namespace tolvane {

class TMyyImage;
struct ObjectServices;

class TMyyZona : public TDragCustomControl {
 public:
  static constexpr int kSide = 30;

  TMyyZona(TMyyImage& picture, ObjectServices& services);
  TMyyImage& Picture() const { return picture_; }

  // Bounds from the entry; the target through the document (an id that
  // names nothing leaves no target and the hint "...").
  void SetEntry(const PictureZone& entry);
  PictureZone Entry() const;
  int32_t Target() const { return target_; }
  const std::string& Hint() const { return hint_; }

  bool IsOpaque() const override { return false; }
  CursorShape CursorAt(Point local) const override;

 protected:
  void Paint(Canvas&) override {}
  BodyMove BodyMoveKind() const override { return BodyMove::Zone; }
  bool EditedThroughWorkspace() const override { return false; }
  std::string MoveUndoCaption() const override { return "Déplacement d'une zone sensible"; }
  std::string ResizeUndoCaption() const override { return "Modifier la taille d'une zone sensible"; }
  void EndResize() override;
  // A zone that takes the focus and is selected becomes the object the
  // stacking and delete commands act on.
  void FocusChanged(bool focused) override;
  bool Stackable() const override { return true; }
  void RestackStored(bool toFront) override;
  bool KeyDown(const KeyEvent& key) override;
  void MouseUp(const MouseEvent& e) override;
  void DoubleClick(const MouseEvent& e) override;

 private:
  void Follow();
  TMyyImage& picture_;
  ObjectServices& services_;
  int32_t target_ = kNoObject;
  std::string hint_ = "...";
};

}  // namespace tolvane
