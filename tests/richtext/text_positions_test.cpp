#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "text_box_fixture.h"

namespace tolvane::testing {
namespace {

TEST(TextPositions, CharactersSitWhereTheirLinesAndAdvancesSay) {
  BoxFixture f;
  // "one two " fills the first line of 90 pixels.
  f.Load(Para("one two three") + Para("ab", "A1 "), 90);
  struct Case {
    int paragraph, character;
    int line, x, y;
  } cases[] = {
      {0, 0, 0, 0, 0},    {0, 5, 0, 50, 0},   {0, 8, 1, 0, 12},  {0, 9, 1, 10, 12},
      {0, 13, 1, 50, 12}, {1, 0, 0, 70, 24},  {1, 2, 0, 90, 24},
      // Out of range: clamped to the text.
      {-3, -1, 0, 0, 0},  {7, 99, 0, 90, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.paragraph) + "," + std::to_string(c.character));
    const CharPosition pos = f.box.PositionOf(c.paragraph, c.character);
    EXPECT_EQ(pos.line, c.line);
    EXPECT_EQ(pos.x, c.x);
    EXPECT_EQ(pos.y, c.y);
    EXPECT_EQ(pos.lineHeight, 12);
  }
}

TEST(TextPositions, EveryPositionHitsBackToItself) {
  BoxFixture f;
  f.measurer.SetWidth('i', 4);
  f.Load(Para("a fine line of words that wraps twice", "A3 ") + Para("<Y s20 >big i<Y s10 >small", "A2 t6 ") +
             Para("") + Para("right", "A1 r15 "),
         120);
  const auto& ps = f.box.Paragraphs().paragraphs;
  for (int p = 0; p < static_cast<int>(ps.size()); ++p) {
    for (int c = 0; c <= static_cast<int>(ps[static_cast<size_t>(p)]->text.size()); ++c) {
      const CharPosition pos = f.box.PositionOf(p, c);
      const CharPosition hit = f.box.HitTest({pos.x, pos.y + pos.lineHeight / 2});
      EXPECT_EQ(hit.paragraphIndex, p) << c;
      EXPECT_EQ(hit.character, c) << p;
      EXPECT_EQ(hit.line, pos.line);
    }
  }
  // Points outside the text reach its nearest end.
  EXPECT_EQ(f.box.HitTest({-5, -50}).character, 0);
  const CharPosition far = f.box.HitTest({5000, 50000});
  EXPECT_EQ(far.paragraphIndex, 3);
  EXPECT_EQ(far.character, 5);
}

TEST(TextPositions, MovesStopAtTheEdgesOfTheOwnTextAndAtTables) {
  BoxFixture f;
  f.box.SetLayoutWidth(60);
  // 0: shared header; 1 "ab"; 2 "xxxx " + "yyyy" on two lines; 3 a table
  // (object 7, two cells); 4 "ef"; 5 shared footer.
  f.box.LoadText(Para("head") + '\0', Para("ab") + Para("xxxx yyyy") + Para("<$FF000007>c1<T>c2<T>") + Para("ef") + '\0',
                 Para("foot") + '\0');
  ASSERT_EQ(f.box.Paragraphs().paragraphs.size(), 6u);
  ASSERT_EQ(f.Lines(2), (std::vector<std::string>{"xxxx ", "yyyy"}));
  enum Dir { L, R, U, D };
  struct Case {
    Dir dir;
    int paragraph, character;
    int toParagraph, toCharacter, code, table;
  } cases[] = {
      {L, 1, 1, 1, 0, 0, -1},  {L, 2, 0, 1, 2, 0, -1}, {R, 1, 2, 2, 0, 0, -1}, {R, 2, 3, 2, 4, 0, -1},
      {D, 1, 1, 2, 1, 0, -1},  {D, 2, 1, 2, 6, 0, -1}, {U, 2, 6, 2, 1, 0, -1}, {U, 2, 1, 1, 1, 0, -1},
      // Leaving the own text: the header and the footer are not entered.
      {L, 1, 0, 1, 0, 1, -1},  {R, 4, 2, 4, 2, 2, -1}, {U, 1, 1, 1, 1, 3, -1}, {D, 4, 1, 4, 1, 4, -1},
      // A paragraph that begins with a table is named, not entered.
      {L, 4, 0, 4, 0, 5, 3},   {R, 2, 9, 2, 9, 6, 3},  {U, 4, 1, 4, 1, 7, 3},  {D, 2, 6, 2, 6, 8, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("LRUD"[c.dir] + std::string(" from ") + std::to_string(c.paragraph) + "," + std::to_string(c.character));
    const CharPosition from = f.box.PositionOf(c.paragraph, c.character);
    const CaretMove m = c.dir == L ? f.box.MoveLeft(from)
                        : c.dir == R ? f.box.MoveRight(from)
                        : c.dir == U ? f.box.MoveUp(from, from.x)
                                     : f.box.MoveDown(from, from.x);
    EXPECT_EQ(m.position.paragraphIndex, c.toParagraph);
    EXPECT_EQ(m.position.character, c.toCharacter);
    EXPECT_EQ(m.boundary, c.code);
    EXPECT_EQ(m.tableParagraph, c.table);
  }
}

TEST(TextPositions, RelayoutMovesTheFollowingParagraphsWithoutLayingThemOut) {
  BoxFixture f;
  f.box.SetBounds(Rect::Sized(0, 0, 100, 1000));
  f.Load(Para("a") + Para("b") + Para("c"), 100);
  int told = 0;
  f.box.onExtentChanged = [&] { ++told; };
  f.P(2).lines[0].usedWidth = -77;  // a mark a new layout would overwrite
  f.box.TakeDirtyRect();
  struct Step {
    int lineHeight, shift;
  } steps[] = {{40, 28}, {5, -7}, {0, 0}};
  int shown = 0;  // how far the previous step's text reached past its first layout
  for (const auto& s : steps) {
    SCOPED_TRACE(s.lineHeight);
    f.P(0).format.SetMeasurePixels(Measure::LineHeight, s.lineHeight);
    f.box.LayoutRange(0, 0);
    EXPECT_EQ(f.P(1).top, 12 + s.shift);
    EXPECT_EQ(f.P(2).top, 24 + s.shift);
    EXPECT_EQ(f.P(2).bottom, 35 + s.shift);
    EXPECT_EQ(f.box.TextHeight(), 36 + s.shift);
    // Down to where the text ended before, when it got shorter: those rows show nothing now.
    EXPECT_EQ(f.box.TakeDirtyRect(), (Rect{0, 0, 100, 37 + std::max(s.shift, shown)}));
    shown = s.shift;
  }
  EXPECT_EQ(f.P(2).lines[0].usedWidth, -77);
  EXPECT_EQ(told, 3);

  // Read again, a paragraph is measured in its style's new size and keeps its origin.
  TYKAoggetto* plain = f.doc.doc->ObjectAt(stileParagrafo, 0);
  SetStyleValue(*plain, FormatField::Size, 20);
  f.P(1).origin = kTrailingShared;
  f.box.RereadRange(1, 1);
  EXPECT_EQ(f.P(1).Cell(0).width, 20);
  EXPECT_EQ(f.P(1).origin, kTrailingShared);
  EXPECT_EQ(f.P(2).top, 12 + 25);
  EXPECT_EQ(f.P(0).Cell(0).width, 10);  // not read again
}

TEST(TextPositions, ACellBoxTakesTheHeightOfItsText) {
  BoxFixture f;
  f.box.SetCellBox(true);
  f.box.SetCellPadding(3);
  f.box.SetBounds(Rect::Sized(5, 5, 50, 200));
  f.Load(Para("aaa bbb ccc", "t2 "), 50);
  // The padding narrows the lines and, with the space before, lowers the first one.
  EXPECT_EQ(f.Lines(0), (std::vector<std::string>{"aaa ", "bbb ", "ccc"}));
  EXPECT_EQ(f.P(0).lines[0].startX, 3);
  EXPECT_EQ(f.P(0).top, 2 + 3);
  EXPECT_EQ(f.box.Bounds(), Rect::Sized(5, 5, 50, 5 + 2 + 36));
}

}  // namespace
}  // namespace tolvane::testing
