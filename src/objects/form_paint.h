// How form fields look on a page: the desktop's classic controls, drawn with
// rectangles and lines so that a page looks the same on every desktop theme.
#pragma once

#include "platform/canvas.h"

namespace tolvane {

namespace form_colours {
constexpr Colour kWindow = 0xFFFFFF;     // inside a field
constexpr Colour kFace = 0xC8D0D4;       // buttons
constexpr Colour kHighlight = 0x6A240A;  // the selected row
constexpr Colour kHighlightText = 0xFFFFFF;
constexpr Colour kText = 0x000000;
constexpr Colour kShadow = 0x808080;
constexpr Colour kDarkShadow = 0x404040;
constexpr Colour kLight = 0xD4D4D4;
constexpr Colour kHighlightEdge = 0xFFFFFF;
constexpr Colour kScrollTrack = 0xE8E8E8;
}  // namespace form_colours

constexpr int kScrollBarWidth = 16;

// A field sunk into the page: a two-pixel bevel around a white inside.
// Returns the inside.
Rect PaintSunkenField(Canvas& canvas, const Rect& r, Colour inside = form_colours::kWindow);
// A push button standing out of the page, or pushed in; returns its face.
Rect PaintRaisedButton(Canvas& canvas, const Rect& r, bool pushed = false);
// A small black triangle pointing down (a drop-down's arrow) or up, centred in `r`.
void PaintArrow(Canvas& canvas, const Rect& r, bool up = false, Colour colour = form_colours::kText);
// A vertical scroll bar in `r` for `shown` of `total` rows, the first shown
// being `first`: a button at each end and the thumb between them.
void PaintScrollBar(Canvas& canvas, const Rect& r, int first, int shown, int total);
// The tick of a checked check box, centred in `r`.
void PaintTick(Canvas& canvas, const Rect& r, Colour colour = form_colours::kText);

}  // namespace tolvane
