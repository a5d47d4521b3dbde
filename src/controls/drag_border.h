// The selection decoration of an object: eight square handles that resize it
// and four dotted lines that frame it. They are siblings of the object under
// its parent, in the parent's coordinates, in front of it.
//
// While the user resizes or moves an object, the group tracks a rectangle,
// the rubber-band outline. There is no drawing on a window in exclusive-or
// here, so the outline is an overlay the object's parent paints over all its
// children; each change invalidates the old and the new outline, and the
// object itself stays where it was until the mouse goes up.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "controls/transparent_control.h"

namespace tolvane {

class TDragBorderGroup;

// True while some group tracks an outline: the page keeps moving objects shown.
bool TrackingInProgress();

// One resize handle, 8 x 8 pixels.
class TDragBorder : public TTransMouseControl {
 public:
  static constexpr int kSize = 8;
  // 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right, 5 top middle,
  // 6 bottom middle, 7 left middle, 8 right middle.
  TDragBorder(TDragBorderGroup& group, uint8_t position);

  uint8_t Position() const { return position_; }
  uint8_t mode = 1;  // the group's HandleMode: the handle resizes only at 2
  bool Tracking() const { return tracking_; }

  // The owner's rectangle for a drag of (dx, dy) from `start` (left, top,
  // width, height as the parent sees them). Shift makes a corner move both
  // ways by the smaller amount; a side ignores the other axis. Sizes stop at
  // zero, with the opposite edge where it was.
  static Rect Resized(uint8_t position, const Rect& start, int dx, int dy, bool shift);

 protected:
  void Paint(Canvas& canvas) override;
  void MouseDown(const MouseEvent& e) override;
  void MouseMove(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;

 private:
  TDragBorderGroup& group_;
  uint8_t position_;
  bool tracking_ = false;
  Rect startRect_;    // the owner's bounds at the press
  Point startPoint_;  // the pointer at the press, in handle coordinates
};

// One side of the dotted frame: 1 top, 2 bottom, 3 left, 4 right.
class TBoxBorder : public TTransNoEventsControl {
 public:
  explicit TBoxBorder(uint8_t side) : side_(side) { SetVisible(false); }
  uint8_t Side() const { return side_; }

 protected:
  void Paint(Canvas& canvas) override;

 private:
  uint8_t side_;
};

class TDragBorderGroup {
 public:
  explicit TDragBorderGroup(Control& owner);
  ~TDragBorderGroup();
  TDragBorderGroup(const TDragBorderGroup&) = delete;
  TDragBorderGroup& operator=(const TDragBorderGroup&) = delete;

  Control& Owner() const { return owner_; }
  // Told at the start and at the end of every tracking, resizing and moving alike.
  std::function<void()> onBeginResize, onEndResize;
  // Told when a handle press is about to resize the owner (before tracking starts).
  std::function<void()> onHandleResize;

  uint8_t HandleMode() const { return handleMode_; }
  bool Grayed() const { return grayed_; }
  bool Selected() const { return selected_; }
  bool Framed() const { return framed_; }
  bool Tracking() const { return tracking_; }
  // Left, top, width, height as the owner's parent sees them.
  const Rect& TrackRect() const { return trackRect_; }

  // Each does nothing when the value is unchanged.
  void SetHandleMode(uint8_t mode);
  // Handles shown and enabled; off destroys them.
  void SetSelected(bool selected);
  // Handles shown but disabled: the object is part of a text selection.
  void SetGrayed(bool grayed);
  void SetFramed(bool framed);
  // While tracking, moves the outline; otherwise places the handles and lines.
  void SetTrackRect(const Rect& rect);
  void SetTracking(bool tracking);

  // Restack the handles and the lines (the object is restacked by its caller).
  void BringToFront();
  void SendToBack();

  // Null when not made (handles: while neither selected nor grayed).
  TDragBorder* Handle(int position) const { return handles_[position - 1].get(); }
  TBoxBorder* Line(int side) const { return lines_[side - 1].get(); }

 private:
  void MakeHandles();
  void DestroyHandles();
  void MakeLines();
  void PlaceHandles();
  void PlaceLines();
  // Handles and lines as the states say, at TrackRect.
  void ShowDecoration();
  void ShowLines(bool shown);
  Rect OutlineRect() const;  // the outline itself, at least one pixel each way
  Rect OutlineArea() const;  // what the outline covers, in the parent's client coordinates
  void PaintOutline(Canvas& canvas) const;

  Control& owner_;
  uint8_t handleMode_ = 1;
  bool grayed_ = false, selected_ = false, framed_ = false, tracking_ = false;
  std::array<std::unique_ptr<TBoxBorder>, 4> lines_;
  std::array<std::unique_ptr<TDragBorder>, 8> handles_;
  // No real rectangle has a height of -1, so the first assignment always counts.
  Rect trackRect_ = Rect::Sized(0, 0, 0, -1);
  Control* outlineOn_ = nullptr;  // the parent painting the outline while tracking
};

}  // namespace tolvane
