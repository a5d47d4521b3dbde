/*
 * Fills a rectangle with two sets of one-pixel diagonals, clipped to the intersection of the area
 * and the current clip, with the line grid anchored to coordinate zero.
 */
#include "platform/canvas.h"

namespace tolvane {

void Canvas::Hatch(const Rect& area, int step, Colour rising, Colour falling) {
  if (area.Empty() || step <= 0) return;
  const Rect r = area.Intersect(ClipRect());
  if (r.Empty()) return;
  Save();
  Clip(r);
  // Rounds down to a multiple of step, including for negatives, where division truncates toward
  // zero: with step 8, -3 gives -8 and 13 gives 8.
  const auto floorTo = [step](int v) { return v >= 0 ? v / step * step : -((-v + step - 1) / step * step); };
  for (int c = floorTo(r.left + r.top - 1) - 1; c <= r.right + r.bottom; c += step)
    Line({c - (r.bottom - 1), r.bottom - 1}, {c - (r.top - 1), r.top - 1}, rising);
  for (int d = floorTo(r.left - r.bottom); d <= r.right - r.top; d += step)
    Line({d + r.top, r.top}, {d + r.bottom, r.bottom}, falling);
  Restore();
}

}  // namespace tolvane
