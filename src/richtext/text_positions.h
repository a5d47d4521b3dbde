// Between character positions and pixels in a laid-out text, and the caret
// moves from one position to the next. A move that would leave the box's own
// text (into the shared header or footer, or past its ends) or enter a table
// stops and says so with a boundary code, for the caller to decide.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry.h"
#include "richtext/paragraph.h"

namespace tolvane {

struct TextParagraphs;

struct CharPosition {
  const TYKAparag* paragraph = nullptr;
  int32_t paragraphIndex = 0;
  int32_t line = -1;
  int32_t character = 0;  // 0: before the first character; the text's length: after the last
  int32_t y = 0;          // top of the line, box pixels
  int32_t lineHeight = -1;  // -1: not a valid position
  int32_t x = 0;
  int32_t spare = 0;
  bool Valid() const { return lineHeight >= 0; }
};

namespace boundary {
constexpr int kNone = 0;
constexpr int kBeforeText = 1, kAfterText = 2, kAboveText = 3, kBelowText = 4;
constexpr int kTableLeft = 5, kTableRight = 6, kTableAbove = 7, kTableBelow = 8;
}  // namespace boundary

struct CaretMove {
  CharPosition position;  // unchanged when the move stopped
  int boundary = boundary::kNone;
  int tableParagraph = -1;  // the paragraph with the table, for codes 5 to 8
};

using ParagraphList = std::vector<std::unique_ptr<TYKAparag>>;

// The last line whose first character is at or before `character`.
int LineOf(const TYKAparag& p, int character);
// From the line's start, advances are added while the sum is below `x`.
int CharacterAtX(const TYKAparag& p, int line, int x);
// Out-of-range indexes are clamped; invalid (line height -1) only for a text
// without laid-out paragraphs.
CharPosition PositionOf(const ParagraphList& paragraphs, int paragraph, int character);
// The position nearest to a point of the box.
CharPosition HitTest(const ParagraphList& paragraphs, Point at);

CaretMove MoveLeft(const TextParagraphs& text, const CharPosition& from);
CaretMove MoveRight(const TextParagraphs& text, const CharPosition& from);
// Up and down keep `x`, the caret's column.
CaretMove MoveUp(const TextParagraphs& text, const CharPosition& from, int x);
CaretMove MoveDown(const TextParagraphs& text, const CharPosition& from, int x);

}  // namespace tolvane
