/*
 * Converts between character positions and box pixels, and steps the caret. PositionOf and HitTest
 * both find a line first. They then add the cells' advances from the line's start (LineX) to reach
 * a column, so a position's x and a hit's character agree on where each character stands. The
 * caret moves start from CharPosition values, build new ones through Moved, and so through
 * PositionOf's clamping. They use the text's shared counts so that only paragraphs
 * FirstOwn..LastOwn can be entered.
 */
#include "richtext/text_positions.h"

#include <algorithm>

#include "richtext/text_layout.h"
#include "richtext/text_reader.h"

namespace tolvane {
namespace {

int Length(const TYKAparag& p) { return static_cast<int>(p.text.size()); }
int Count(const ParagraphList& ps) { return static_cast<int>(ps.size()); }
// Example: five paragraphs with one leading and two trailing shared ones give FirstOwn 1 and
// LastOwn 2; a negative count counts as 0.
int FirstOwn(const TextParagraphs& t) { return std::max(t.leadingShared, 0); }
int LastOwn(const TextParagraphs& t) { return Count(t.paragraphs) - 1 - std::max(t.trailingShared, 0); }

// The caret stays at `from`; `table` is only filled for the table codes.
CaretMove Stopped(const CharPosition& from, int code, int table = -1) { return {from, code, table}; }

// Goes through PositionOf, so an index beyond the paragraph or the list is clamped rather than
// read out of range.
CaretMove Moved(const ParagraphList& ps, int paragraph, int character) {
  return {PositionOf(ps, paragraph, character), boundary::kNone, -1};
}

int64_t LineX(const TYKAline& l) { return int64_t{l.startX} + l.alignOffset; }

// The position on `line` of paragraph `index` nearest to column x.
CaretMove OnLine(const ParagraphList& ps, int index, int line, int x) {
  const TYKAparag& p = *ps[static_cast<size_t>(index)];
  return Moved(ps, index, CharacterAtX(p, line, x));
}

}  // namespace

int LineOf(const TYKAparag& p, int character) {
  if (p.lines.empty()) return -1;
  auto it = std::upper_bound(p.lines.begin(), p.lines.end(), character,
                             [](int c, const TYKAline& l) { return c < l.first; });
  return it == p.lines.begin() ? 0 : static_cast<int>(it - p.lines.begin()) - 1;
}

namespace {

// The character of `line` nearest to column x (as CharacterAtX), and where it stands.
int CharacterAtX(const TYKAparag& p, int line, int x, int64_t& at) {
  const TYKAline& l = p.lines[static_cast<size_t>(line)];
  at = LineX(l);
  int c = l.first;
  int end = std::min(l.first + l.count, static_cast<int>(p.CellCount()));
  // Past the end of a line that wraps, the place after its last character
  // is the next line's start: the caret stays on this line, before it.
  if (line + 1 < static_cast<int>(p.lines.size()) && end > l.first) --end;
  // Read a piece at a time: a point is seldom far along a line.
  constexpr int kPiece = 32;
  thread_local std::vector<CharCell> cells;
  // A character is counted once its start is left of x, so a point inside a character passes it:
  // advances 5 and 5 with x 7 give character 2 and at 10.
  while (at < x && c < end) {
    p.ReadCells(static_cast<size_t>(c), static_cast<size_t>(std::min(c + kPiece, end)), cells, &l);
    for (const CharCell& cell : cells) {
      if (at >= x) break;
      at += cell.advance;
      ++c;
    }
  }
  return c;
}

}  // namespace

int CharacterAtX(const TYKAparag& p, int line, int x) {
  // A line out of range, such as the -1 that LineOf gives for a paragraph without lines, answers
  // character 0.
  if (line < 0 || line >= static_cast<int>(p.lines.size())) return 0;
  int64_t at = 0;
  return CharacterAtX(p, line, x, at);
}

CharPosition PositionOf(const ParagraphList& ps, int paragraph, int character) {
  CharPosition pos;
  if (ps.empty()) return pos;
  paragraph = std::clamp(paragraph, 0, Count(ps) - 1);
  const TYKAparag& p = *ps[static_cast<size_t>(paragraph)];
  character = std::clamp(character, 0, Length(p));
  pos.paragraph = &p;
  pos.paragraphIndex = paragraph;
  pos.character = character;
  pos.line = LineOf(p, character);
  // A paragraph without lines leaves lineHeight at -1, so the position reads as invalid.
  if (pos.line < 0) return pos;
  const TYKAline& l = p.lines[static_cast<size_t>(pos.line)];
  int64_t x = LineX(l);
  if (character > l.first) {
    thread_local std::vector<CharCell> cells;
    p.ReadCells(static_cast<size_t>(std::max(l.first, 0)), static_cast<size_t>(character), cells, &l);
    for (const CharCell& cell : cells) x += cell.advance;
  }
  pos.x = ClampedSum(x);
  pos.y = ContentTop(p) + l.top;
  pos.lineHeight = l.height;
  return pos;
}

CharPosition HitTest(const ParagraphList& ps, Point at) {
  if (ps.empty()) return {};
  // Paragraphs lie top to bottom: the last one that starts at or above the point.
  auto it = std::upper_bound(ps.begin(), ps.end(), at.y, [](int y, const auto& p) { return y < p->top; });
  // A point above the first paragraph goes to paragraph 0.
  const int index = it == ps.begin() ? 0 : static_cast<int>(it - ps.begin()) - 1;
  const TYKAparag& p = *ps[static_cast<size_t>(index)];
  if (p.lines.empty()) return PositionOf(ps, index, 0);
  const int y = at.y - ContentTop(p);
  // Lines lie top to bottom too: the last one that starts at or above it.
  auto l = std::upper_bound(p.lines.begin() + 1, p.lines.end(), y, [](int v, const TYKAline& line) { return v < line.top; });
  const int line = static_cast<int>(l - p.lines.begin()) - 1;
  int64_t x = 0;
  const int c = CharacterAtX(p, line, at.x, x);
  CharPosition pos;
  pos.paragraph = &p;
  pos.paragraphIndex = index;
  pos.character = c;
  pos.line = line;
  pos.x = ClampedSum(x);
  pos.y = ContentTop(p) + p.lines[static_cast<size_t>(line)].top;
  pos.lineHeight = p.lines[static_cast<size_t>(line)].height;
  return pos;
}

CaretMove MoveLeft(const TextParagraphs& t, const CharPosition& from) {
  const auto& ps = t.paragraphs;
  if (from.character > 0) return Moved(ps, from.paragraphIndex, from.character - 1);
  // At the start of the first own paragraph the move stops rather than enter the leading shared
  // text.
  if (from.paragraphIndex <= FirstOwn(t)) return Stopped(from, boundary::kBeforeText);
  const int to = from.paragraphIndex - 1;
  // A paragraph that begins with a table is not entered character by character; the caller gets
  // its index to decide.
  if (ps[static_cast<size_t>(to)]->BeginsWithTable()) return Stopped(from, boundary::kTableLeft, to);
  return Moved(ps, to, Length(*ps[static_cast<size_t>(to)]));
}

CaretMove MoveRight(const TextParagraphs& t, const CharPosition& from) {
  const auto& ps = t.paragraphs;
  if (from.paragraphIndex < Count(ps) && from.character < Length(*ps[static_cast<size_t>(from.paragraphIndex)]))
    return Moved(ps, from.paragraphIndex, from.character + 1);
  if (from.paragraphIndex >= LastOwn(t)) return Stopped(from, boundary::kAfterText);
  const int to = from.paragraphIndex + 1;
  if (ps[static_cast<size_t>(to)]->BeginsWithTable()) return Stopped(from, boundary::kTableRight, to);
  return Moved(ps, to, 0);
}

CaretMove MoveUp(const TextParagraphs& t, const CharPosition& from, int x) {
  const auto& ps = t.paragraphs;
  if (from.line > 0) return OnLine(ps, from.paragraphIndex, from.line - 1, x);
  if (from.paragraphIndex <= FirstOwn(t)) return Stopped(from, boundary::kAboveText);
  const int to = from.paragraphIndex - 1;
  const TYKAparag& p = *ps[static_cast<size_t>(to)];
  if (p.BeginsWithTable()) return Stopped(from, boundary::kTableAbove, to);
  // A previous paragraph without lines gives line -1, which CharacterAtX answers with character 0.
  return OnLine(ps, to, static_cast<int>(p.lines.size()) - 1, x);
}

CaretMove MoveDown(const TextParagraphs& t, const CharPosition& from, int x) {
  const auto& ps = t.paragraphs;
  if (from.paragraphIndex < Count(ps) &&
      from.line + 1 < static_cast<int>(ps[static_cast<size_t>(from.paragraphIndex)]->lines.size()))
    return OnLine(ps, from.paragraphIndex, from.line + 1, x);
  if (from.paragraphIndex >= LastOwn(t)) return Stopped(from, boundary::kBelowText);
  const int to = from.paragraphIndex + 1;
  if (ps[static_cast<size_t>(to)]->BeginsWithTable()) return Stopped(from, boundary::kTableBelow, to);
  return OnLine(ps, to, 0, x);
}

}  // namespace tolvane
