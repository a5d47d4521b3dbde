#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/fakes/recording_canvas.h"
#include "richtext/text_paint.h"
#include "text_box_fixture.h"

namespace tolvane::testing {
namespace {

using List = std::vector<std::string>;

// What the box paints over `area`, without the background fill.
List Painted(TYKAbox& box, const Rect& area) {
  RecordingCanvas canvas;
  box.PaintTree(canvas, area);
  List out;
  for (const auto& c : canvas.calls())
    if (c.rfind("fill", 0) != 0 || c.find("#F0F0F0") == std::string::npos) out.push_back(c);
  return out;
}

const std::string kBand = ColourText(system_colour::kHighlight);

TEST(TextPaint, OnlyParagraphsMeetingTheClipArePainted) {
  BoxFixture f;
  f.box.SetBounds(Rect::Sized(0, 0, 200, 100));
  f.Load(Para("one") + Para("two") + Para("three"), 200);
  RecordingCanvas canvas;
  f.box.PaintTree(canvas, Rect{0, 12, 200, 24});
  EXPECT_EQ(canvas.calls(), (List{"fill 0,12 200x12 #F0F0F0", "text 0,22 Arial/10 \"two\""}));
  // While the paint lock is held nothing is painted; the last unlock repaints.
  f.box.TakeDirtyRect();
  f.box.LockPaint();
  f.box.LockPaint();
  EXPECT_TRUE(Painted(f.box, f.box.ClientRect()).empty());
  f.box.UnlockPaint();
  EXPECT_TRUE(f.box.TakeDirtyRect().Empty());
  f.box.UnlockPaint();
  EXPECT_EQ(f.box.TakeDirtyRect(), f.box.ClientRect());
  EXPECT_EQ(Painted(f.box, f.box.ClientRect()).size(), 3u);
}

// A format change inside a link with a size of its own is measured as it is
// drawn: the link's size and colour, the change's face and style. Painting
// then finds every run where its cells put it and measures nothing again, so
// the layout after a paint is the layout before it.
TEST(TextPaint, AFormatChangeInsideASizedLinkIsMeasuredAsItIsDrawn) {
  BoxFixture f;
  f.box.SetBounds(Rect::Sized(0, 0, 400, 100));
  f.Load(Para("ab<$00000001>cd<Y y1 >efghkl<%>", "S14 "), 400);
  const TYKAparag& p = f.P(0);
  ASSERT_EQ(p.text, "abcdefghkl");
  auto widths = [&] {
    std::vector<int> w;
    for (size_t i = 0; i < p.text.size(); ++i) w.push_back(p.Cell(i).width);
    return w;
  };
  const std::vector<int> read = widths();
  // 10 points; the link's 14; bold in the link's 14 (one more with the measurer).
  EXPECT_EQ(read, (std::vector<int>{10, 10, 14, 14, 15, 15, 15, 15, 15, 15}));
  const List calls = Painted(f.box, f.box.ClientRect());
  EXPECT_EQ(widths(), read);
  // Each run in one call: none went one character at a time.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "text 48,14 Arial/14 \"efghkl\""), calls.end()) << ::testing::PrintToString(calls);
}

TEST(TextPaint, TheSelectionBandCoversTheSelectedCharactersOfEachLine) {
  struct Case {
    int fromParagraph, fromCharacter, toParagraph, toCharacter;
    List painted;
  } cases[] = {
      {0, 1, 0, 3,
       {"text 0,10 Arial/10 \"a\"", "fill 10,0 20x12 " + kBand, "text 10,10 Arial/10 \"bc\"", "text 30,10 Arial/10 \"d\"",
        "text 0,22 Arial/10 \"ef\"", "text 0,34 Arial/10 \"gh\""}},
      // Across paragraphs, given end first: the middle line wholly, the ends in part.
      {2, 1, 0, 3,
       {"text 0,10 Arial/10 \"abc\"", "fill 30,0 10x12 " + kBand, "text 30,10 Arial/10 \"d\"", "fill 0,12 20x12 " + kBand,
        "text 0,22 Arial/10 \"ef\"", "fill 0,24 10x12 " + kBand, "text 0,34 Arial/10 \"g\"", "text 10,34 Arial/10 \"h\""}},
      {1, 1, 1, 1,
       {"text 0,10 Arial/10 \"abcd\"", "text 0,22 Arial/10 \"ef\"", "text 0,34 Arial/10 \"gh\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromParagraph) + "," + std::to_string(c.fromCharacter));
    BoxFixture f;
    f.box.SetBounds(Rect::Sized(0, 0, 200, 100));
    f.Load(Para("abcd") + Para("ef") + Para("gh"), 200);
    f.box.SetSelection(c.fromParagraph, c.fromCharacter, c.toParagraph, c.toCharacter);
    EXPECT_EQ(Painted(f.box, f.box.ClientRect()), c.painted);
  }
}

TEST(TextPaint, ListMarksNumbersAndBullets) {
  BoxFixture f;
  f.box.SetBounds(Rect::Sized(0, 0, 200, 100));
  const std::string hanging = "N6 I-20 l20 ";
  // Numbered, numbered, plain (the count starts again), numbered, bullet.
  f.Load(Para("a", hanging) + Para("b", hanging) + Para("c") + Para("d", "N6 I30 l20 ") + Para("e", "N10 I-20 l20 "), 200);
  EXPECT_EQ(Painted(f.box, f.box.ClientRect()),
            (List{"text 0,10 Arial/10 \"1. \"", "text 20,10 Arial/10 \"a\"",  //
                  "text 0,22 Arial/10 \"2. \"", "text 20,22 Arial/10 \"b\"",  //
                  "text 0,34 Arial/10 \"c\"",
                  // An indent at least as wide as the number: the number at the margin.
                  "text 20,46 Arial/10 \"1. \"", "text 50,46 Arial/10 \"d\"",
                  // The bullet: a small disc in the text's colour, on the first line.
                  "fill 1,51 2x4 #000000", "fill 0,52 4x2 #000000", "text 20,58 Arial/10 \"e\""}));
}

TEST(TextPaint, APaintOfPartOfAListCountsFromTheListsStart) {
  BoxFixture f;
  f.box.SetBounds(Rect::Sized(0, 0, 200, 100));
  const std::string hanging = "N6 I-20 l20 ";
  f.Load(Para("a", hanging) + Para("b", hanging) + Para("c", hanging) + Para("d") + Para("e", hanging), 200);
  // Only the third paragraph, then only the fifth: the counts of their lists.
  EXPECT_EQ(Painted(f.box, Rect{0, 24, 200, 36}), (List{"text 0,34 Arial/10 \"3. \"", "text 20,34 Arial/10 \"c\""}));
  EXPECT_EQ(Painted(f.box, Rect{0, 48, 200, 60}), (List{"text 0,58 Arial/10 \"1. \"", "text 20,58 Arial/10 \"e\""}));
}

TEST(TextPaint, CharactersStandOnTheBaselineAsTheirPositionSays) {
  struct Case {
    std::string markup;
    List painted;
  } cases[] = {
      {Para("a<Y p1 >b"), {"text 0,10 Arial/10 \"a\"", "text 10,16 Arial/10 \"b\""}},
      {Para("a<Y p2 >b"), {"text 0,16 Arial/10 \"a\"", "text 10,10 Arial/10 \"b\""}},
      {Para("a<Y s20 >b"), {"text 0,20 Arial/10 \"a\"", "text 10,20 Arial/20 \"b\""}},
      // Justified blanks are wider; each word is drawn where its cells put it.
      {Para("a b c d e", "A3 "),
       {"text 0,10 Arial/10 \"a\"", "text 24,10 Arial/10 \"b\"", "text 47,10 Arial/10 \"c\"", "text 70,10 Arial/10 \"d\"",
        "text 0,22 Arial/10 \"e\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    BoxFixture f;
    f.box.SetBounds(Rect::Sized(0, 0, 90, 100));
    f.Load(c.markup, 90);
    EXPECT_EQ(Painted(f.box, f.box.ClientRect()), c.painted);
  }
}

TEST(TextPaint, ARunThatWouldNotStandWhereItsCellsSayIsDrawnOneByOne) {
  // After a change of font the first character kerns with the last one
  // before it, which measuring the run alone does not count.
  for (const auto& [kern, painted] : {std::pair{10, List{"text 0,10 Arial/10 \"a\"", "text 10,10 Arial/10 \"b\"",
                                                          "text 31,10 Arial/10 \"c\""}},
                                      std::pair{3, List{"text 0,10 Arial/10 \"a\"", "text 10,10 Arial/10 \"bc\""}}}) {
    SCOPED_TRACE(kern);
    BoxFixture f;
    f.box.SetBounds(Rect::Sized(0, 0, 200, 100));
    f.measurer.SetKerning('a', 'b', kern);  // within 4 pixels a run is drawn whole
    f.Load(Para("a<Y y1 >bc"), 200);
    EXPECT_EQ(Painted(f.box, f.box.ClientRect()), painted);
    EXPECT_EQ(f.P(0).Cell(1).width, 11 + kern);
  }
}

TEST(TextPaint, WordsOfOneFontAreDrawnAcrossTheBlanksBetweenThem) {
  struct Case {
    const char* what;
    std::string markup;
    unsigned char kerned;  // a character the blank before it kerns with, by -2 px
    int select;            // characters 0..select-1 selected when above 0
    List painted;
  } cases[] = {
      {"plain line", Para("ab  cd e"), 0, 0, {"text 0,10 Arial/10 \"ab  cd e\""}},
      // A blank at the end of a line is not drawn; the next line is a run of its own.
      {"two lines", Para("ab cd ef gh"), 0, 0, {"text 0,10 Arial/10 \"ab cd\"", "text 0,22 Arial/10 \"ef gh\""}},
      {"font change", Para("ab <Y y1 >cd<Y y0 > ef"), 0, 0,  // bold is a pixel wider
       {"text 0,10 Arial/10 \"ab\"", "text 30,10 Arial/10 \"cd\"", "text 62,10 Arial/10 \"ef\""}},
      // A word that kerns with the blank before it would not start where its cells say.
      {"kerned word after a run", Para("ab cd ef"), 'e', 0,
       {"text 0,10 Arial/10 \"ab cd\"", "text 60,10 Arial/10 \"ef\""}},
      // Nor would the words after a run that starts with a kern: measured alone it is wider.
      {"run starting with a kern", Para("ab cd ef"), 'c', 0,
       {"text 0,10 Arial/10 \"ab\"", "text 30,10 Arial/10 \"cd\"", "text 58,10 Arial/10 \"ef\""}},
      {"selection edge", Para("ab cd ef"), 0, 4,
       {"fill 0,0 40x12 " + kBand, "text 0,10 Arial/10 \"ab c\"", "text 40,10 Arial/10 \"d ef\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoxFixture f;
    f.box.SetBounds(Rect::Sized(0, 0, 90, 100));
    if (c.kerned != 0) f.measurer.SetKerning(' ', c.kerned, -2);
    f.Load(c.markup, 90);
    if (c.select > 0) f.box.SetSelection(0, 0, 0, c.select);
    List painted = Painted(f.box, f.box.ClientRect());
    EXPECT_EQ(painted, c.painted);
  }
}

TEST(TextPaint, SharedTextIsHatchedAndMisspelledWordsUnderlined) {
  BoxFixture f;
  f.box.SetBounds(Rect::Sized(0, 0, 40, 100));
  f.box.SetLayoutWidth(40);
  f.box.LoadText(Para("h") + '\0', Para("ab cd") + '\0', "");
  f.P(1).spelling = "   !!";
  auto count = [](const List& l, const std::string& prefix) {
    return std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  };
  const List editable = Painted(f.box, Rect{0, 0, 40, 12});
  EXPECT_GT(count(editable, "line "), 4);
  const List own = Painted(f.box, Rect{0, 14, 40, 100});
  EXPECT_EQ(own, (List{"text 0,22 Arial/10 \"ab\"", "text 0,34 Arial/10 \"cd\"",
                       "line 0,36 20,36 #FF0000 dotted", "line 2,35 20,35 #FF0000 dotted"}));
  f.box.SetPreview(true);
  EXPECT_EQ(count(Painted(f.box, Rect{0, 0, 40, 12}), "line "), 0);
}

TEST(TextPaint, AHatchRepaintedInStripsDrawsTheSameDiagonals) {
  // The diagonals a hatch of `area` draws inside `clip`: x + y of the
  // highlight lines, x - y of the shadow lines, keyed by colour.
  const auto diagonals = [](const Rect& area, const Rect& clip) {
    RecordingCanvas canvas;
    canvas.Clip(clip);
    CrossHatch(canvas, area);
    std::set<std::string> out;
    for (const auto& call : canvas.calls()) {
      int x1, y1, x2, y2;
      char colour[16] = {};
      if (std::sscanf(call.c_str(), "line %d,%d %d,%d %15s", &x1, &y1, &x2, &y2, colour) != 5) continue;
      const bool rising = (x2 - x1) * (y2 - y1) < 0;
      out.insert(std::string(colour) + (rising ? " +" + std::to_string(x1 + y1) : " -" + std::to_string(x1 - y1)));
    }
    return out;
  };
  const Rect area{0, 0, 300, 14};
  const auto whole = diagonals(area, area);
  ASSERT_GT(whole.size(), 60u);
  for (const Rect& strip : {Rect{0, 5, 300, 14}, Rect{0, 0, 300, 9}, Rect{37, 3, 121, 11}}) {
    const auto part = diagonals(area, strip);
    EXPECT_FALSE(part.empty());
    for (const auto& d : part) EXPECT_TRUE(whole.count(d)) << d << " in a strip only";
  }
}

TEST(TextPaint, CellsAndTablesShowTheirFramesWhileBoundariesAreShown) {
  struct TableBox : TYKAbox {
    using TYKAbox::TYKAbox;
    bool IsTableBox() const override { return true; }
  };
  const std::string hi = ColourText(system_colour::kButtonHighlight), lo = ColourText(system_colour::kButtonShadow);
  struct Case {
    const char* what;
    bool table, shown, readOnly;
    int border;
    List painted;
  } cases[] = {
      {"sunken cell", false, true, false, 2,
       {"line 0,0 9,0 " + lo, "line 0,0 0,4 " + lo, "line 9,0 9,4 " + hi, "line 0,4 9,4 " + hi,  //
        "line 1,1 8,1 " + lo, "line 1,1 1,3 " + lo, "line 8,1 8,3 " + hi, "line 1,3 8,3 " + hi}},
      {"raised table", true, true, false, 1,
       {"line 0,0 9,0 " + hi, "line 0,0 0,4 " + hi, "line 9,0 9,4 " + lo, "line 0,4 9,4 " + lo}},
      {"cell without a border", false, true, false, 0, {"frame 0,0 10x5 #000000 dotted"}},
      {"cell without a border, read-only", false, true, true, 0, {}},
      {"table without a border", true, true, false, 0, {}},
      {"boundaries hidden", false, false, false, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoxFixture f;
    TableBox table{f.host};
    TYKAbox& box = c.table ? table : f.box;
    box.SetCellBox(!c.table);
    box.showBoundaries = c.shown;
    box.readOnlyWorkspace = c.readOnly;
    box.borderWidth = c.border;
    box.SetBounds(Rect::Sized(0, 0, 10, 5));
    EXPECT_EQ(Painted(box, box.ClientRect()), c.painted);
  }
}

}  // namespace
}  // namespace tolvane::testing
