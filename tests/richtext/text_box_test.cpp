// The box as a whole: what it paints behind and over its text, and how its
// selection and its paragraphs hold up when the text is laid out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/fakes/recording_canvas.h"
#include "text_box_fixture.h"

namespace tolvane::testing {
namespace {

using List = std::vector<std::string>;

List Calls(Control& root, const Rect& area) {
  RecordingCanvas canvas;
  root.PaintTree(canvas, area);
  return canvas.calls();
}

List Texts(const List& calls) {
  List out;
  for (const auto& c : calls)
    if (c.rfind("text ", 0) == 0) out.push_back(c);
  return out;
}

// The selection band of each line, as "top: left-right", contiguous fills merged.
List Bands(const List& calls) {
  const std::string band = ColourText(system_colour::kHighlight);
  std::map<int, std::pair<int, int>> rows;
  for (const auto& c : calls) {
    int x = 0, y = 0, w = 0, h = 0;
    if (c.rfind("fill ", 0) != 0 || c.find(band) == std::string::npos) continue;
    if (std::sscanf(c.c_str(), "fill %d,%d %dx%d", &x, &y, &w, &h) != 4) continue;
    auto [it, added] = rows.try_emplace(y, x, x + w);
    if (!added) {
      EXPECT_EQ(it->second.second, x) << "a gap in the band at " << y;
      it->second.second = x + w;
    }
  }
  List out;
  for (const auto& [y, span] : rows)
    out.push_back(std::to_string(y) + ": " + std::to_string(span.first) + "-" + std::to_string(span.second));
  return out;
}

TEST(TextBox, TheSelectionBandFollowsTheLinesOfTheTextAsItIsNow) {
  // At 60 pixels "abcd efgh" breaks into "abcd " and "efgh"; at 200 it is one line.
  struct Case {
    const char* what;
    int chosenAt, shownAt;
    int fromParagraph, fromCharacter, toParagraph, toCharacter;
    List bands;
  } cases[] = {
      {"one line, then two", 200, 60, 0, 1, 0, 7, {"0: 10-50", "12: 0-20"}},
      {"two lines, then one", 60, 200, 0, 1, 0, 7, {"0: 10-70"}},
      {"across paragraphs, one line then two", 200, 60, 0, 7, 1, 1, {"12: 20-40", "24: 0-10"}},
      {"across paragraphs, two lines then one", 60, 200, 0, 2, 1, 1, {"0: 20-90", "12: 0-10"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoxFixture f;
    f.box.SetBounds(Rect::Sized(0, 0, 200, 100));
    f.Load(Para("abcd efgh") + Para("ij"), c.chosenAt);
    f.box.SetSelection(c.fromParagraph, c.fromCharacter, c.toParagraph, c.toCharacter);
    f.box.SetLayoutWidth(c.shownAt);
    EXPECT_EQ(Bands(Calls(f.box, f.box.ClientRect())), c.bands);
  }
}

TEST(TextBox, ParagraphsLiftedByANegativeSpaceAfterArePaintedAndHit) {
  // The first paragraph's space after would put the second one above it:
  // the second starts at the first one's top instead, and the third below it.
  for (const int after : {-30, -(1 << 24), -(1 << 30)}) {
    SCOPED_TRACE(after);
    BoxFixture f;
    f.box.SetBounds(Rect::Sized(0, 0, 200, 100));
    f.Load(Para("a", "b" + std::to_string(after) + " ") + Para("b") + Para("c"), 200);
    EXPECT_EQ(f.P(1).top, 0);
    EXPECT_EQ(f.P(2).top, 12);
    EXPECT_EQ(Texts(Calls(f.box, f.box.ClientRect())),
              (List{"text 0,10 Arial/10 \"a\"", "text 0,10 Arial/10 \"b\"", "text 0,22 Arial/10 \"c\""}));
    EXPECT_EQ(Texts(Calls(f.box, Rect{0, 0, 200, 6})), (List{"text 0,10 Arial/10 \"a\"", "text 0,10 Arial/10 \"b\""}));
    EXPECT_EQ(Texts(Calls(f.box, Rect{0, 14, 200, 20})), (List{"text 0,22 Arial/10 \"c\""}));
    EXPECT_EQ(f.box.HitTest({15, 5}).paragraphIndex, 1);  // the later of the two at the same place
    EXPECT_EQ(f.box.HitTest({15, 5}).character, 1);
    EXPECT_EQ(f.box.HitTest({15, 17}).paragraphIndex, 2);
    EXPECT_EQ(f.box.TextHeight(), 24);

    // Laid out again: the first paragraph taller, the others follow in order.
    f.P(0).format.SetMeasurePixels(Measure::LineHeight, 40);
    f.box.LayoutRange(0, 0);
    EXPECT_EQ(f.P(1).top, after == -30 ? 10 : 0);
    EXPECT_LE(f.P(0).top, f.P(1).top);
    EXPECT_EQ(f.P(2).top, f.P(1).top + 12);
  }
}

TEST(TextBox, ARunRedrawnOneByOneKeepsTheKernWithTheCharacterBeforeIt) {
  BoxFixture f;
  f.box.SetBounds(Rect::Sized(0, 0, 200, 100));
  f.measurer.SetKerning(' ', 'c', -6);  // read with the blank before it, "c" is 4 pixels wide
  f.Load(Para("ab cd ef"), 200);
  ASSERT_EQ(f.P(0).Cell(3).width, 4);
  f.measurer.SetWidth('d', 20);  // the font changed under the text: "cd" goes one by one
  const List texts = Texts(Calls(f.box, f.box.ClientRect()));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "text 30,10 Arial/10 \"c\""), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "text 34,10 Arial/10 \"d\""), texts.end());
  // Measured again as when read: still kerned with the blank, and "d" at its new width.
  EXPECT_EQ(f.P(0).Cell(3).width, 4);
  EXPECT_EQ(f.P(0).Cell(4).width, 20);
  EXPECT_EQ(f.box.PositionOf(0, 6).x, 30 + 4 + 20 + 10);
}

// The top-left corners of the pictures drawn, in the canvas's coordinates.
List Tiles(const List& calls) {
  List out;
  for (const auto& c : calls) {
    int x = 0, y = 0;
    if (std::sscanf(c.c_str(), "picture %d,%d", &x, &y) == 2) out.push_back(std::to_string(x) + "," + std::to_string(y));
  }
  return out;
}

bool Filled(const List& calls, const Rect& r, Colour colour) {
  return std::find(calls.begin(), calls.end(), "fill " + r.ToString() + " " + ColourText(colour)) != calls.end();
}

TEST(TextBox, ACellTilesItsPictureInThePagesPattern) {
  constexpr Colour kCellColour = 0x123456;
  const auto bitmap = std::make_shared<const Bitmap>(Bitmap{30, 20, {}});
  struct Case {
    const char* what;
    int32_t mode;
    bool fixedCells, opaque;
    List tiles;  // in the page's pixels; the cell lies at (35, 25), 50 x 30
    bool filled;
  } cases[] = {
      {"tiles on the page's multiples", 0, false, true, {"30,20", "60,20", "30,40", "60,40"}, false},
      {"a transparent picture: still nothing filled under it", 0, false, false, {"30,20", "60,20", "30,40", "60,40"}, false},
      {"the document's option: tiles from the cell's corner", 0, true, true, {"35,25", "65,25", "35,45", "65,45"}, false},
      {"drawn once at the corner, the rest in the colour", 2, false, true, {"35,25"}, true},
      {"mode -1 counts as none", -1, false, true, {"30,20", "60,20", "30,40", "60,40"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoxFixture f;
    f.box.SetBounds(Rect::Sized(0, 0, 200, 100));
    TYKAbox cell{f.host};
    cell.SetCellBox(true);
    cell.SetParent(&f.box);
    cell.SetBounds(Rect::Sized(35, 25, 50, 30));
    cell.backgroundColour = kCellColour;
    cell.backgroundPicture = {bitmap, 30, 20, c.opaque};
    cell.backgroundMode = c.mode;
    cell.fixedCellBackground = c.fixedCells;
    const List calls = Calls(f.box, f.box.ClientRect());
    EXPECT_EQ(Tiles(calls), c.tiles);
    EXPECT_EQ(Filled(calls, Rect::Sized(35, 25, 50, 30), kCellColour), c.filled);
  }
}

TEST(TextBox, APageBoxTilesFromItsCornerOrFromTheView) {
  const auto bitmap = std::make_shared<const Bitmap>(Bitmap{30, 20, {}});
  struct Case {
    const char* what;
    int32_t mode;
    bool opaque;
    List tiles;
    bool filled;
  } cases[] = {
      {"opaque", 0, true, {"0,0", "30,0", "60,0", "0,20", "30,20", "60,20"}, false},
      {"transparent: the colour first", 0, false, {"0,0", "30,0", "60,0", "0,20", "30,20", "60,20"}, true},
      {"fixed in the window at (10, 5)", 1, true,
       {"-20,-15", "10,-15", "40,-15", "-20,5", "10,5", "40,5", "-20,25", "10,25", "40,25"}, false},
      {"drawn once", 2, true, {"0,0"}, true},
      {"drawn once where the window is", 3, true, {"10,5"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoxFixture f;
    f.box.SetBounds(Rect::Sized(0, 0, 70, 30));
    f.box.backgroundPicture = {bitmap, 30, 20, c.opaque};
    f.box.backgroundMode = c.mode;
    f.box.viewOrigin = {10, 5};
    const List calls = Calls(f.box, f.box.ClientRect());
    EXPECT_EQ(Tiles(calls), c.tiles);
    EXPECT_EQ(Filled(calls, f.box.ClientRect(), f.box.backgroundColour), c.filled);
  }
}

TEST(TextBox, ALockedBoxIsHatchedAndShowsNoFrame) {
  const std::string hi = ColourText(system_colour::kButtonHighlight), lo = ColourText(system_colour::kButtonShadow);
  struct Case {
    bool locked, preview;
    bool hatched, framed;
  } cases[] = {
      {false, false, false, true},
      {true, false, true, false},
      {true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locked ? "locked" : "not locked") + (c.preview ? ", preview" : ""));
    BoxFixture f;
    f.box.SetCellBox(true);
    f.box.showBoundaries = true;
    f.box.SetBounds(Rect::Sized(0, 0, 40, 20));
    f.box.locked = c.locked;
    f.box.SetPreview(c.preview);
    const List calls = Calls(f.box, f.box.ClientRect());
    auto has = [&](const std::string& prefix, const std::string& colour) {
      return std::any_of(calls.begin(), calls.end(), [&](const std::string& s) {
        return s.rfind(prefix, 0) == 0 && s.find(colour) != std::string::npos;
      });
    };
    EXPECT_EQ(has("line ", hi) && has("line ", lo), c.hatched);
    EXPECT_EQ(has("frame 0,0 40x20", "dotted"), c.framed);
  }
}


// A long text read tells how far it got now and then (what a paste's progress
// window shows): in order, in bytes of the markup, never past its end.
TEST(TextBox, ALongReadReportsHowFarItGot) {
  BoxFixture f;
  std::string markup;
  for (int i = 0; i < 300; ++i) markup += Para("paragraphe " + std::to_string(i));
  markup += '\0';
  std::vector<size_t> seen;
  size_t total = 0;
  f.host.onReading = [&](size_t done, size_t of) {
    seen.push_back(done);
    total = of;
  };
  ParagraphList read;
  ReadParagraphs(read, markup, kOwnText, f.host);
  f.host.onReading = nullptr;
  EXPECT_EQ(read.size(), 300u);
  ASSERT_EQ(seen.size(), 300u / 64);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(total, markup.size());
  EXPECT_GT(seen.front(), 0u);
  EXPECT_LT(seen.back(), total);
}

}  // namespace
}  // namespace tolvane::testing
