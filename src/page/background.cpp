/*
 * Paints the page background as the colour with the picture's tiles over it. The tiles are
 * anchored at the view origin in fixed mode, and at 0,0 otherwise.
 */
#include "page/background.h"

namespace tolvane {

void TYKAsfondo::SetViewOrigin(Point origin) {
  if (origin == view_) return;
  view_ = origin;
  // A scrolling picture is anchored at 0,0, so only a fixed one must repaint when the view moves.
  if (mode_ & background_mode::kFixed) Invalidate();
}

void TYKAsfondo::Paint(Canvas& canvas) {
  const Rect clip = canvas.ClipRect();
  const BackgroundPicture& p = picture_;
  const bool tiles = p.HasTiles();
  const bool once = mode_ & background_mode::kDrawnOnce;
  if (!tiles || !p.opaque || once) canvas.FillRect(clip, colour_);
  const Point origin = (mode_ & background_mode::kFixed) ? view_ : Point{0, 0};
  DrawTiles(canvas, p, clip, origin, once);
}

}  // namespace tolvane
