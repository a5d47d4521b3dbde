/*
 * Covers a rectangle with copies of a picture on a grid anchored at an origin: TileStart finds the
 * grid's first row and column at or before the rectangle, and DrawTiles walks the grid from there.
 */
#include "richtext/tiled_picture.h"

namespace tolvane {

int TileStart(int v, int origin, int step) {
  const int64_t d = int64_t{v} - origin;
  int64_t q = d / step;
  // Integer division truncates toward zero, so a negative offset that is not a whole number of
  // steps goes one more step back. For example, v=-5, origin 0, step 4 gives q=-1, then -2, so the
  // start is -8.
  if (d % step != 0 && d < 0) --q;
  return static_cast<int>(origin + q * step);
}

void DrawTiles(Canvas& canvas, const TiledPicture& p, const Rect& area, Point origin, bool once) {
  if (!p.HasTiles() || area.Empty()) return;
  auto draw = [&](Point at) {
    if (p.bitmap->width == p.width && p.bitmap->height == p.height) canvas.DrawPicture(*p.bitmap, at);
    else canvas.DrawPictureScaled(*p.bitmap, Rect::Sized(at.x, at.y, p.width, p.height));
  };
  if (once) {
    draw(origin);
    return;
  }
  for (int64_t y = TileStart(area.top, origin.y, p.height); y < area.bottom; y += p.height)
    for (int64_t x = TileStart(area.left, origin.x, p.width); x < area.right; x += p.width)
      draw({static_cast<int>(x), static_cast<int>(y)});
}

}  // namespace tolvane
