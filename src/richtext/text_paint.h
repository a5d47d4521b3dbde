// Drawing laid-out paragraphs: list marks, lines in runs of one font, the
// selection band, spelling marks, and the hatch over text that cannot be
// edited here.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "richtext/text_positions.h"

namespace tolvane {

class TextMeasurer;

// From (start) up to, not including, (end); start never after end.
struct TextSelection {
  int startParagraph = -1, startCharacter = 0;
  int endParagraph = -1, endCharacter = 0;
  bool Empty() const {
    return startParagraph < 0 || (startParagraph == endParagraph && startCharacter >= endCharacter);
  }
};

namespace system_colour {
constexpr Colour kHighlight = 0xD77800;      // the selection band
constexpr Colour kHighlightText = 0xFFFFFF;  // text on it
constexpr Colour kButtonHighlight = 0xFFFFFF;
constexpr Colour kButtonShadow = 0x808080;
constexpr Colour kMisspelled = 0x0000FF;
}  // namespace system_colour

// A frame `depth` one-pixel outlines deep from the rectangle's edges inward:
// raised (light left and top) as tables draw it, or sunken as cells do.
void PaintBevel(Canvas& canvas, const Rect& r, int depth, bool raised);

// Forward diagonals in the highlight colour, backward ones in the shadow colour.
void CrossHatch(Canvas& canvas, const Rect& area);

// Numbered paragraphs in a row count 1, 2, 3...; any other paragraph starts the count again.
// Only paragraphs first..end-1 are numbered, counting from the start of the
// list `first` is in: a paint numbers what it shows, not the whole text.
void NumberLists(ParagraphList& paragraphs, size_t first, size_t end);

struct ParagraphPainter {
  Canvas& canvas;
  TextMeasurer& measurer;
  int charset = 1;
  int cellPadding = 0;
  const TextSelection* selection = nullptr;
  bool hatchShared = false;  // shared header and footer text in an editable page box
  int boxWidth = 0;

  // Errors stop the paragraph, never the box.
  void Paint(TYKAparag& p, int index);

 private:
  void PaintListMark(const TYKAparag& p);
  void PaintLine(TYKAparag& p, int index, int line);
  void PaintSpelling(const TYKAparag& p, const TYKAline& l, int baseline);
};

}  // namespace tolvane
