#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_box_fixture.h"

namespace tolvane::testing {
namespace {

TEST(TextLayout, LinesBreakAfterBlanksAndLongWordsOverflow) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
    int needed;  // the box's needed width afterwards
  } cases[] = {
      // A character fits while the room left after it stays above 0.
      {"aaa bbb ccc", 80, {"aaa ", "bbb ccc"}, -1},
      {"aaa bbb ccc", 120, {"aaa bbb ccc"}, -1},
      // The line keeps the blank it ends at; the next starts after it.
      {"a  b", 30, {"a ", " b"}, -1},
      // A word longer than the line stays whole and overflows it.
      {"abcdefghij", 50, {"abcdefghij"}, 100},
      {"ab abcdefghij", 50, {"ab ", "abcdefghij"}, 100},
      // Not even one character fits: one character per line.
      {"abc", 5, {"a", "b", "c"}, 10},
      {"", 100, {""}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width));
    BoxFixture f;
    f.Load(Para(c.text), c.width);
    EXPECT_EQ(f.Lines(0), c.lines);
    EXPECT_EQ(f.box.NeededWidth(), c.needed);
    int top = 0;
    for (const TYKAline& l : f.P(0).lines) {
      EXPECT_EQ(l.top, top);  // each line directly below the one before
      top += l.height;
    }
  }
}

TEST(TextLayout, MarginsIndentAndListMarksSetWhereLinesStart) {
  // Two words of 30 characters at a width of 100: each overflows its line.
  // The box asks for the width less the room of a line plus what fills it:
  // 310 pixels on the first (the word and its blank), 300 on the second.
  struct Case {
    std::string params;
    int firstX, nextX, needed;
  } cases[] = {
      {"l20 r10 ", 20, 20, 100 - 70 + 310},
      {"I15 l20 ", 35, 20, 100 - 65 + 310},
      {"I-20 l40 ", 20, 40, 100 - 60 + 300},
      // A list mark hangs in a negative indent: the first line starts at the margin.
      {"N6 I-20 l40 ", 40, 40, 100 - 60 + 310},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    BoxFixture f;
    f.Load(Para(std::string(30, 'x') + " " + std::string(30, 'y'), c.params), 100);
    const auto& lines = f.P(0).lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].count, 31);
    EXPECT_EQ(lines[0].startX, c.firstX);
    EXPECT_EQ(lines[1].startX, c.nextX);
    EXPECT_EQ(f.box.NeededWidth(), c.needed);
  }
}

TEST(TextLayout, AlignmentsShareOutTheFreeWidth) {
  struct Case {
    int alignment;
    int offset;
  } cases[] = {{0, 0}, {1, 50}, {2, 25}, {3, 0}};
  for (const auto& c : cases) {
    BoxFixture f;
    f.Load(Para("ab cd", "A" + std::to_string(c.alignment) + " "), 100);
    const TYKAline& l = f.P(0).lines.at(0);
    EXPECT_EQ(l.alignOffset, c.offset) << c.alignment;
    EXPECT_EQ(l.usedWidth, 50);
    EXPECT_EQ(f.P(0).Cell(2).advance, 10) << "a last line is never spread";
  }
  {  // a word wider than the line stays at the margin whatever the alignment
    for (int alignment : {1, 2}) {
      BoxFixture g;
      g.Load(Para("abcdefghij", "A" + std::to_string(alignment) + " "), 50);
      EXPECT_EQ(g.P(0).lines.at(0).alignOffset, 0) << alignment;
      EXPECT_EQ(g.box.PositionOf(0, 0).x, 0) << alignment;
    }
  }
  {  // an odd free width centres rounding toward zero
    BoxFixture f;
    f.measurer.SetWidth('c', 5);
    f.Load(Para("abc", "A2 "), 100);
    EXPECT_EQ(f.P(0).lines[0].alignOffset, 37);
  }
}

// The advances of a line's characters, as the line spreads them.
std::vector<int> Advances(const TYKAparag& p, size_t line) {
  const TYKAline& l = p.lines.at(line);
  std::vector<CharCell> cells;
  p.ReadCells(static_cast<size_t>(l.first), static_cast<size_t>(l.first + l.count), cells, &l);
  std::vector<int> out;
  for (const CharCell& c : cells) out.push_back(c.advance);
  return out;
}

TEST(TextLayout, JustifiedLinesSpreadTheirFreeWidthOverTheirInnerBlanks) {
  BoxFixture f;
  // 90 pixels: "a b c d " leaves 10 free with three blanks inside the line.
  f.Load(Para("a b c d e f g h ij", "A3 "), 90);
  ASSERT_EQ(f.Lines(0), (std::vector<std::string>{"a b c d ", "e f g h ", "ij"}));
  for (size_t line : {0u, 1u}) {
    const std::vector<int> a = Advances(f.P(0), line);
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[1], 14);
    EXPECT_EQ(a[3], 13);
    EXPECT_EQ(a[5], 13);
    EXPECT_EQ(a[7], 10);  // the line's last character keeps its width
  }
  // The spread line ends exactly at the right edge.
  EXPECT_EQ(f.box.PositionOf(0, 7).x, 80);
  EXPECT_EQ(f.box.PositionOf(0, 8).x, 0);
  EXPECT_EQ(f.box.PositionOf(0, 18).x, 20);  // the last line is not spread

  // A line without inner blanks stays left; laid out wider, nothing stays spread.
  BoxFixture g;
  g.Load(Para("abcdefgh ij", "A3 "), 95);
  EXPECT_EQ(g.P(0).lines[0].alignOffset, 0);
  EXPECT_EQ(Advances(g.P(0), 0).at(8), 10);
  f.box.SetLayoutWidth(1000);
  EXPECT_EQ(Advances(f.P(0), 0), std::vector<int>(18, 10));
}

TEST(TextLayout, LineHeightsFollowTheTallestCharacterUnlessFixed) {
  struct Case {
    std::string markup;
    int ascent, height;
  } cases[] = {
      {Para("ab"), 10, 12},
      {Para("a<Y s20 >b"), 20, 25},
      {Para("a<Y s20 >b", "L30 "), 20, 30},
      {Para("a<Y s20 >b", "L-32000 "), 20, 25},
      {Para("abc", "L5 "), 10, 5},
      // Subscript: half the font height lower, so the line is half as tall again.
      {Para("a<Y p1 >b"), 10, 18},
      // Superscript: raised by half the font height.
      {Para("a<Y p2 >b"), 16, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    BoxFixture f;
    f.Load(c.markup, 500);
    const TYKAline& l = f.P(0).lines.at(0);
    EXPECT_EQ(l.ascent, c.ascent);
    EXPECT_EQ(l.height, c.height);
    EXPECT_EQ(f.P(0).bottom, l.height - 1);
  }
  // A line that wraps keeps the ascent of the taller word carried onto the
  // next line: the word was measured into it before it moved on.
  struct Wrapped {
    std::string markup;
    int width;
    std::vector<std::string> lines;
    int ascent0, height0, ascent1, height1;
  } wrapped[] = {
      {Para("ab <Y s20 >cd"), 60, {"ab ", "cd"}, 20, 22, 20, 25},
      {Para("ab cd"), 40, {"ab ", "cd"}, 10, 12, 10, 12},
      // The tall word stays: the next line starts from its own characters.
      {Para("<Y s20 >ab<Y s10 > cd ef"), 90, {"ab cd ", "ef"}, 20, 25, 10, 12},
  };
  for (const auto& w : wrapped) {
    SCOPED_TRACE(w.markup);
    BoxFixture g;
    g.Load(w.markup, w.width);
    ASSERT_EQ(g.Lines(0), w.lines);
    const auto& ls = g.P(0).lines;
    EXPECT_EQ(ls[0].ascent, w.ascent0);
    EXPECT_EQ(ls[0].height, w.height0);
    EXPECT_EQ(ls[1].ascent, w.ascent1);
    EXPECT_EQ(ls[1].height, w.height1);
    EXPECT_EQ(ls[1].top, w.height0);
  }
  // Space before and after: the next paragraph starts below both.
  BoxFixture f;
  f.Load(Para("a", "t7 b5 ") + Para("b"), 500);
  EXPECT_EQ(f.P(0).top, 0);  // a first paragraph with space before ignores the global margin
  EXPECT_EQ(f.P(1).top, 7 + 12 + 5);
  EXPECT_EQ(f.box.TextHeight(), 24 + 12);
}

TEST(TextLayout, ObjectsStandOnTheBaselineAsTheirCodeSays) {
  // Object 5 is 35 x 25, between two 10-point characters (ascent 10, height 12).
  struct Case {
    int code;
    bool hidden;
    int width, ascent, lineAscent, lineHeight;
  } cases[] = {
      {3, false, 35, 0, 10, 35},   // hangs below the baseline
      {4, false, 35, 12, 12, 25},  // centred on it
      {5, false, 35, 25, 25, 27},  // stands on it
      {9, false, 35, 25, 25, 27},  // as does any other code
      {5, true, 0, 10, 10, 12},    // hidden: a place of 0 x 10
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.hidden ? " hidden" : ""));
    BoxFixture f;
    f.objects[5]->alignment = c.code;
    f.objects[5]->hidden = c.hidden;
    f.Load(Para("a<$FF000005>b"), 500);
    const CharCell cell = f.P(0).Cell(1);
    EXPECT_EQ(cell.width, c.width);
    EXPECT_EQ(cell.ascent, c.ascent);
    EXPECT_EQ(f.P(0).lines[0].ascent, c.lineAscent);
    EXPECT_EQ(f.P(0).lines[0].height, c.lineHeight);
    EXPECT_EQ(f.box.PositionOf(0, 2).x, 10 + c.width);
  }
}

// An object resized (as a drag does) stands where the lines were built with
// it until they are built again: the text after it does not slide.
TEST(TextLayout, AnObjectKeepsItsPlaceUntilTheLinesAreBuiltAgain) {
  BoxFixture f;
  f.Load(Para("a<$FF000005>b"), 500);
  const int after = f.box.PositionOf(0, 2).x;
  f.objects[5]->Resize(f.objects[5]->Width() + 40, f.objects[5]->Height());
  EXPECT_EQ(f.box.PositionOf(0, 2).x, after);
  EXPECT_EQ(f.P(0).Cell(1).width, 35);
  f.box.LayoutAll();
  EXPECT_EQ(f.box.PositionOf(0, 2).x, after + 40);
  EXPECT_EQ(f.P(0).Cell(1).width, 75);
}

}  // namespace
}  // namespace tolvane::testing
