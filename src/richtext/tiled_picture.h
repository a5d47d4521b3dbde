// A background picture laid in tiles (or drawn once) over a rectangle: the
// page's background and the backgrounds of table cells share it, so that a
// table shows the page's pattern without a seam.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/canvas.h"

namespace tolvane {

// Mask bits of a background mode; -1 counts as none set.
namespace background_mode {
constexpr int32_t kFixed = 1;      // the picture stays put while the page scrolls
constexpr int32_t kDrawnOnce = 2;  // one picture, not tiled
}  // namespace background_mode

struct TiledPicture {
  // The painter's own: the document's picture cache may let its copy go.
  std::shared_ptr<const Bitmap> bitmap;
  // The picture's stored size, which sets the tiles; 0 draws no tiles.
  int width = 0, height = 0;
  // Metafiles and transparent pictures let the colour show through.
  bool opaque = true;

  bool HasTiles() const { return bitmap && width > 0 && height > 0; }
};

// The largest multiple of `step` from `origin` that is not past `v`.
int TileStart(int v, int origin, int step);

// Copies of the picture at every multiple of its size from `origin` that
// meets `area`, or one copy at `origin` when `once`.
void DrawTiles(Canvas& canvas, const TiledPicture& picture, const Rect& area, Point origin, bool once);

}  // namespace tolvane
