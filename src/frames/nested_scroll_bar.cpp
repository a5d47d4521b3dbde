/*
 * Reads the target ScrollBox's content size, view size and offset afresh on each call, works out
 * where the arrows, track and thumb lie along the bar, paints them, and turns presses, thumb drags
 * and wheel notches into ScrollBy or ScrollTo calls on the target. MouseDown records the pressed
 * part in pressed_, which the painting shows and MouseMove uses for dragging until MouseUp clears
 * it. grab_ keeps the offset within the thumb where it was caught, so a drag does not make the
 * thumb jump under the pointer.
 */
#include "frames/nested_scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "page/page.h"

namespace tolvane {
namespace {

// The desktop's light scroll bars: a pale track, a grey thumb with a darker
// edge, dark arrows (pale when there is nowhere to go).
constexpr Colour kTrackEdge = 0xD4D4D4, kPressed = 0xD8D8D8;
constexpr Colour kThumb = 0xDCDCDC, kThumbPressed = 0xC4C4C4, kThumbEdge = 0x9C9C9C;
constexpr Colour kArrow = 0x505050, kArrowDisabled = 0xB4B4B4;
// The thumb is this much narrower than the bar on each side.
constexpr int kThumbInset = 2;

}  // namespace

NestedScrollBar::NestedScrollBar(ScrollBox& target, bool vertical) : target_(target), vertical_(vertical) {}

int NestedScrollBar::Range() const {
  return vertical_ ? std::max(0, target_.ContentHeight() - target_.Height())
                   : std::max(0, target_.ContentWidth() - target_.Width());
}

int NestedScrollBar::Position() const { return vertical_ ? target_.ScrollOffset().y : target_.ScrollOffset().x; }

// At least 1, so view + range in PartsLayout is never zero even for a collapsed target.
int NestedScrollBar::PageStep() const { return std::max(1, vertical_ ? target_.Height() : target_.Width()); }

NestedScrollBar::Layout NestedScrollBar::PartsLayout() const {
  Layout l;
  const int length = Length();
  // Each arrow is kThickness long unless the bar is shorter than two arrows, when each takes half.
  // With length 100: arrows 14, forwardArrowStart 86, track 72.
  const int arrow = std::min(kThickness, length / 2);
  l.backArrowEnd = arrow;
  l.forwardArrowStart = length - arrow;
  l.thumbStart = l.thumbEnd = arrow;
  const int track = l.forwardArrowStart - l.backArrowEnd;
  const int range = Range();
  if (range <= 0 || track < kSmallestThumb) return l;
  const int64_t view = PageStep();
  // The thumb's share of the track is the view's share of the content, in 64 bits against
  // overflow. With track 72, view 100 and range 300: 72*100/400 = 18, which stays within [16, 72].
  const int thumb = static_cast<int>(std::clamp<int64_t>(track * view / (view + range), kSmallestThumb, track));
  // Clamped so an offset beyond the range cannot push the thumb past the track.
  const int64_t position = std::clamp(Position(), 0, range);
  // Continuing the example, position 150 gives (72-18)*150/300 = 27, so the thumb spans 41 to 59.
  l.thumbStart = arrow + static_cast<int>((track - thumb) * position / range);
  l.thumbEnd = l.thumbStart + thumb;
  return l;
}

NestedScrollBar::Part NestedScrollBar::PartAt(Point local) const {
  if (!ClientRect().Contains(local)) return Part::None;
  const Layout l = PartsLayout();
  const int at = Along(local);
  if (at < l.backArrowEnd) return Part::BackArrow;
  if (at >= l.forwardArrowStart) return Part::ForwardArrow;
  // With a zero-length thumb (nothing to scroll or a track too short) the track is not split into
  // parts.
  if (l.thumbEnd > l.thumbStart) {
    if (at < l.thumbStart) return Part::BackTrack;
    if (at >= l.thumbEnd) return Part::ForwardTrack;
    return Part::Thumb;
  }
  return Part::None;  // nowhere to scroll: the track does nothing
}

Rect NestedScrollBar::Span(int from, int to) const {
  // Rect takes left, top, right, bottom; the span covers the bar's whole thickness.
  return vertical_ ? Rect{0, from, Width(), to} : Rect{from, 0, to, Height()};
}

void NestedScrollBar::Paint(Canvas& canvas) {
  const Rect r = ClientRect();
  canvas.FillRect(r, kTrack);
  // A hairline between the bar and the page it scrolls.
  if (vertical_) canvas.FillRect({0, 0, 1, r.bottom}, kTrackEdge);
  else canvas.FillRect({0, 0, r.right, 1}, kTrackEdge);

  const Layout l = PartsLayout();
  const bool movable = Range() > 0;
  const int length = Length(), across = Across();
  // Arrows: rows of 7, 5, 3 and 1 pixels across the bar, pointing along it.
  auto arrow = [&](int from, int to, bool back, bool pressed) {
    const Rect button = Span(from, to);
    if (pressed) canvas.FillRect(button, kPressed);
    const Colour colour = movable ? kArrow : kArrowDisabled;
    // Centred beside the hairline.
    const int mid = (across + 1) / 2, start = from + (to - from - 4) / 2;
    for (int row = 0; row < 4; ++row) {
      // Back arrows start at a single pixel and widen, forward ones narrow, so each points toward
      // its end of the bar.
      const int half = back ? row : 3 - row;
      const int along = start + row;
      if (vertical_) canvas.Line({mid - half, along}, {mid + half, along}, colour);
      else canvas.Line({along, mid - half}, {along, mid + half}, colour);
    }
  };
  arrow(0, l.backArrowEnd, true, pressed_ == Part::BackArrow);
  arrow(l.forwardArrowStart, length, false, pressed_ == Part::ForwardArrow);

  // Nothing to scroll: no thumb is drawn.
  if (l.thumbEnd <= l.thumbStart) return;
  const Rect band = Span(l.thumbStart, l.thumbEnd);
  // Three pixels in on the hairline side, since the hairline takes the first pixel, and two on the
  // far side.
  const Rect thumb = vertical_ ? Rect{kThumbInset + 1, band.top, across - kThumbInset, band.bottom}
                               : Rect{band.left, kThumbInset + 1, band.right, across - kThumbInset};
  canvas.FillRect(thumb, pressed_ == Part::Thumb ? kThumbPressed : kThumb);
  canvas.FrameRect(thumb, kThumbEdge);
  // Rounded off: the corner pixels take the track's colour.
  for (const Point corner : {Point{thumb.left, thumb.top}, Point{thumb.right - 1, thumb.top},
                             Point{thumb.left, thumb.bottom - 1}, Point{thumb.right - 1, thumb.bottom - 1}})
    canvas.FillRect(Rect::Sized(corner.x, corner.y, 1, 1), kTrack);
}

void NestedScrollBar::ScrollAlong(int by) {
  target_.ScrollBy(vertical_ ? 0 : by, vertical_ ? by : 0);
  Invalidate();
}

void NestedScrollBar::MoveTo(int position) {
  Point to = target_.ScrollOffset();
  (vertical_ ? to.y : to.x) = position;
  target_.ScrollTo(to);
  Invalidate();
}

void NestedScrollBar::MouseDown(const MouseEvent& e) {
  if (e.button != MouseButton::Left) return;
  pressed_ = PartAt(e.pos);
  switch (pressed_) {
    case Part::BackArrow: ScrollAlong(-kLineStep); break;
    case Part::ForwardArrow: ScrollAlong(kLineStep); break;
    case Part::BackTrack: ScrollAlong(-PageStep()); break;
    case Part::ForwardTrack: ScrollAlong(PageStep()); break;
    // Keeps where in the thumb it was caught, for MouseMove.
    case Part::Thumb: grab_ = Along(e.pos) - PartsLayout().thumbStart; break;
    case Part::None: break;
  }
  // Repaints so the pressed part shows, and after an arrow or track scroll.
  Invalidate();
}

void NestedScrollBar::MouseMove(const MouseEvent& e) {
  if (pressed_ != Part::Thumb) return;
  const Layout l = PartsLayout();
  // The track length the thumb can travel.
  const int free = (l.forwardArrowStart - l.backArrowEnd) - (l.thumbEnd - l.thumbStart);
  const int range = Range();
  if (free <= 0 || range <= 0) return;
  // The thumb's new start within the track. With free 54 and range 300, a start of 27 gives (8100
  // + 27) / 54 = 150, reversing PartsLayout's mapping.
  const int64_t start = std::clamp(Along(e.pos) - grab_ - l.backArrowEnd, 0, free);
  // To the nearest position: the thumb lands where it was dropped.
  MoveTo(static_cast<int>((start * range + free / 2) / free));
}

void NestedScrollBar::MouseUp(const MouseEvent&) {
  // Skips the repaint when nothing was pressed.
  if (pressed_ == Part::None) return;
  pressed_ = Part::None;
  Invalidate();
}

bool NestedScrollBar::Wheel(int delta, Point) {
  if (delta == 0) return false;
  // A notch goes as far as it does over the page itself.
  ScrollAlong(delta < 0 ? TYKApage::kWheelStep : -TYKApage::kWheelStep);
  return true;
}

}  // namespace tolvane
