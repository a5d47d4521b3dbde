/*
 * Draws the pieces of classic form controls using only filled rectangles and lines in the
 * form_colours palette. Each painter fills its inside first and then draws one-pixel bevel rings
 * over the edges. The painters that return a Rect give back their inside, so that pieces can nest.
 * PaintScrollBar builds on this by drawing arrows on the faces of raised buttons, and the list
 * fields draw their text inside the rect that PaintSunkenField returns.
 */
#include "objects/form_paint.h"

#include <algorithm>

namespace tolvane {

using namespace form_colours;

namespace {

// One ring of a bevel: the top and left edges in one colour, the bottom and
// right ones in another.
void Ring(Canvas& canvas, const Rect& r, Colour topLeft, Colour bottomRight) {
  // An empty rect draws nothing. The bottom and right edges are drawn after the top and left ones,
  // so the top-right and bottom-left corner pixels take the bottomRight colour.
  if (r.Empty()) return;
  canvas.FillRect({r.left, r.top, r.right, r.top + 1}, topLeft);
  canvas.FillRect({r.left, r.top, r.left + 1, r.bottom}, topLeft);
  canvas.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  canvas.FillRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

Rect Inset(const Rect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

}  // namespace

Rect PaintSunkenField(Canvas& canvas, const Rect& r, Colour inside) {
  // Two rings of one pixel each leave the inside two pixels in from each side.
  const Rect in = Inset(r, 2);
  if (!in.Empty()) canvas.FillRect(in, inside);
  Ring(canvas, r, kShadow, kHighlightEdge);
  Ring(canvas, Inset(r, 1), kDarkShadow, kLight);
  return in;
}

Rect PaintRaisedButton(Canvas& canvas, const Rect& r, bool pushed) {
  const Rect face = Inset(r, 2);
  if (!face.Empty()) canvas.FillRect(face, kFace);
  // Pushed in, the light and dark edges swap places, so the button looks sunk rather than raised.
  if (pushed) {
    Ring(canvas, r, kDarkShadow, kHighlightEdge);
    Ring(canvas, Inset(r, 1), kShadow, kFace);
  } else {
    Ring(canvas, r, kHighlightEdge, kDarkShadow);
    Ring(canvas, Inset(r, 1), kFace, kShadow);
  }
  return face;
}

void PaintArrow(Canvas& canvas, const Rect& r, bool up, Colour colour) {
  // Rows of 7, 5, 3 and 1 pixels, the other way round pointing up.
  const int cx = r.left + r.Width() / 2, top = r.top + (r.Height() - 4) / 2;
  for (int row = 0; row < 4; ++row) {
    const int half = up ? row : 3 - row;
    canvas.Line({cx - half, top + row}, {cx + half, top + row}, colour);
  }
}

void PaintScrollBar(Canvas& canvas, const Rect& r, int first, int shown, int total) {
  if (r.Empty()) return;
  canvas.FillRect(r, kScrollTrack);
  // Square end buttons, each at most half the height, so the two never overlap.
  const int side = std::min(r.Width(), r.Height() / 2);
  const Rect upButton = Rect::Sized(r.left, r.top, r.Width(), side);
  const Rect downButton = Rect::Sized(r.left, r.bottom - side, r.Width(), side);
  PaintArrow(canvas, PaintRaisedButton(canvas, upButton), true);
  PaintArrow(canvas, PaintRaisedButton(canvas, downButton), false);
  const int track = downButton.top - upButton.bottom;
  // No thumb is drawn when every row fits, when there is nothing to show, or when the track is
  // under 8 pixels.
  if (total <= 0 || shown >= total || track < 8) return;
  // The thumb is in proportion to the share of rows shown, but never under 8 pixels. With a track
  // of 100, 4 of 10 rows shown and first at 3, the length is 40 and the top is 60 * 3 / 6 = 30
  // pixels below the up button. Clamping first keeps the thumb inside the track.
  const int length = std::max(8, track * shown / total);
  const int top = upButton.bottom + (track - length) * std::clamp(first, 0, total - shown) / (total - shown);
  PaintRaisedButton(canvas, Rect::Sized(r.left, top, r.Width(), length));
}

void PaintTick(Canvas& canvas, const Rect& r, Colour colour) {
  // Three pixels thick: down two and up four, seven pixels wide.
  const int left = r.left + (r.Width() - 7) / 2, top = r.top + (r.Height() - 7) / 2;
  // Three strokes, each one pixel lower than the last, make the tick three pixels thick.
  for (int k = 0; k < 3; ++k) {
    canvas.Line({left, top + 2 + k}, {left + 2, top + 4 + k}, colour);
    canvas.Line({left + 2, top + 4 + k}, {left + 6, top + k}, colour);
  }
}

}  // namespace tolvane
