// A scroll bar drawn and driven by the engine, for a page shown inside an
// independent frame: there the page is part of another page's control tree,
// so no toolkit scroll bar can sit beside it. It reads and moves the page's
// scroll position; it keeps no position of its own, so whatever else scrolls
// the page (the wheel, a jump to an anchor) shows at its next paint.
#pragma once

#include "platform/control.h"

namespace tolvane {

// How a frame's page gets its scroll bars: never, when its content does
// not fit, or always.
enum class ScrollBarPolicy { Never, Auto, Always };

class NestedScrollBar : public Control {
 public:
  // Thin, as the desktop draws its own.
  static constexpr int kThickness = 14;
  // What an arrow scrolls.
  static constexpr int kLineStep = 20;
  static constexpr int kSmallestThumb = 16;
  // The pale track, also the square where two bars meet.
  static constexpr Colour kTrack = 0xF0F0F0;

  enum class Part { None, BackArrow, BackTrack, Thumb, ForwardTrack, ForwardArrow };

  NestedScrollBar(ScrollBox& target, bool vertical);

  bool Vertical() const { return vertical_; }
  ScrollBox& Target() const { return target_; }
  // How far the target can scroll along this bar (0: it fits).
  int Range() const;
  // The target's position along this bar.
  int Position() const;
  // Where the parts lie, in this control's coordinates along its length
  // (a thumb of zero length when the target fits).
  struct Layout {
    int backArrowEnd = 0, forwardArrowStart = 0;  // the track lies between
    int thumbStart = 0, thumbEnd = 0;
  };
  Layout PartsLayout() const;
  Part PartAt(Point local) const;

 protected:
  void Paint(Canvas& canvas) override;
  void MouseDown(const MouseEvent& e) override;
  void MouseMove(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;
  bool Wheel(int delta, Point local) override;

 private:
  int Along(Point p) const { return vertical_ ? p.y : p.x; }
  int Length() const { return vertical_ ? Height() : Width(); }
  int Across() const { return vertical_ ? Width() : Height(); }
  // The view's length along this bar: what one track click scrolls.
  int PageStep() const;
  void ScrollAlong(int by);
  void MoveTo(int position);
  // A span along the bar as a rectangle of the bar.
  Rect Span(int from, int to) const;

  ScrollBox& target_;
  bool vertical_;
  Part pressed_ = Part::None;
  int grab_ = 0;  // where in the thumb it was caught
};

}  // namespace tolvane
