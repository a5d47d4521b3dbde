// Breaking a paragraph into lines to a width and aligning them. The widths
// come from the tables of the paragraph's measured fonts, each pair measured
// once: layout only looks them up and adds them.
#pragma once

#include <cstdint>

#include "richtext/paragraph.h"

namespace tolvane {

namespace alignment {
constexpr uint8_t kLeft = 0, kRight = 1, kCentre = 2, kJustified = 3;
}
namespace list_mark {
constexpr uint8_t kNone = 0, kNumbered = 6, kBullet = 10;
}

struct LayoutSettings {
  int width = 0;        // the width lines are broken to
  int cellPadding = 0;  // a cell box's padding, added to both margins
};

// The margins lines start from. The first-line indent counts as 0 when a
// list mark hangs in a negative indent.
struct ParagraphMargins {
  int left = 0, right = 0, firstIndent = 0;
};
ParagraphMargins MarginsOf(const TYKAparag& p, int cellPadding);

// A measure of the paragraph as layout uses it: a hostile value is brought
// within 2^24 pixels, so that sums of measures and positions cannot overflow.
int MeasureOf(const TYKAparag& p, Measure m);
// Sums of positions and advances, kept within a quarter of the int range.
int ClampedSum(int64_t v);

// Where the paragraph's lines start: its top plus its space before.
inline int ContentTop(const TYKAparag& p) { return p.top + MeasureOf(p, Measure::Before); }

// Rebuilds the paragraph's lines from `top`; returns where the next
// paragraph starts, never above `top`. `neededWidth` grows to the widest line that text which
// could not be broken asks for.
int LayoutParagraph(TYKAparag& p, int top, const LayoutSettings& settings, int& neededWidth);

// The rows a laid-out paragraph paints on: its band from top to bottom,
// widened to its lines where a negative space before or after pulls the band
// inside them.
int PaintedTop(const TYKAparag& p);
int PaintedBottom(const TYKAparag& p);

// Moves a laid-out paragraph down (or up) without laying it out again.
inline void ShiftParagraph(TYKAparag& p, int delta) {
  p.top = ClampedSum(int64_t{p.top} + delta);
  p.bottom = ClampedSum(int64_t{p.bottom} + delta);
}

}  // namespace tolvane
