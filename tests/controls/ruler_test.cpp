#include "controls/ruler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fakes/recording_canvas.h"

namespace tolvane {
namespace {

using namespace ruler_unit;

// Millimetres and the pixels they come to at 96 pixels per inch.
float Mm(int pixels) { return pixels * 25.4f / 96; }

// Gives tests the ruler's own painting, without its markers.
class PaintableRuler : public TNyRuler {
 public:
  using TNyRuler::Paint;
};

// The main window's geometry: the text area 450 pixels wide, 50 pixels in.
struct RulerFixture {
  PaintableRuler ruler;
  std::vector<std::string> log;
  RulerHint hint;

  RulerFixture() {
    ruler.SetBounds(Rect::Sized(0, 0, 600, 20));
    ruler.SetMarkSize(2);
    ruler.SetWindowStartOfs(50);
    ruler.SetWindowSize(450);
    ruler.OnIndentChangedAfterMove = [this](TNyRuler&) { log.push_back("indent"); };
    ruler.OnIAndLChangedAfterMove = [this](TNyRuler&) { log.push_back("indent and left"); };
    ruler.OnLeftChangedAfterMove = [this](TNyRuler&) { log.push_back("left"); };
    ruler.OnRightChangedAfterMove = [this](TNyRuler&) { log.push_back("right"); };
    ruler.OnMoveStart = [this](TNyRuler&) { log.push_back("start"); };
    ruler.OnMoveStop = [this](TNyRuler&) { log.push_back("stop"); };
    ruler.OnHint = [this](TNyRuler&, const RulerHint& h) {
      hint = h;
      log.push_back(h.shown ? "hint " + h.text : "hint hidden");
    };
  }
  // A paragraph with a 10 mm left margin (38 px), a 5 mm first-line indent
  // (19 px, so the first line starts at 57) and a 20 mm right margin (76 px,
  // so the right marker is at 374).
  void SetParagraph(float indent = 5, float left = 10, float right = 20) {
    ruler.SetIndent(indent);
    ruler.SetMargLeft(left);
    ruler.SetMargRight(right);
  }
  // Presses a marker in its middle, moves the pointer by dx and releases it.
  void Drag(TNyMarker& m, int dx) {
    const Point at = m.ToRoot({TNyMarker::kWidth / 2, 3});
    EXPECT_EQ(ruler.SendMouseDown(at), &m);
    ruler.SendMouseMove(at + Point{dx / 2, 0});
    ruler.SendMouseMove(at + Point{dx, 0});
    ruler.SendMouseUp(at + Point{dx, 0});
  }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

// ---------------------------------------------------------------- units and values

TEST(Ruler, ConvertsBetweenUnitsAndPixelsAsTheParagraphsDo) {
  struct Case {
    int unit;
    double value;
    int ppi;
    double pixels;
  } cases[] = {
      {kMillimetres, 25.4, 96, 96}, {kCentimetres, 2.54, 96, 96}, {kInches, 1, 96, 96},
      {kPoints, 72, 96, 96},        {kPicas, 12, 96, 96},         {kPixels, 37, 96, 37},
      {kInches, 1, 120, 120},       {kMillimetres, 0, 96, 0},     {kInches, 2, 0, 192},  // 0 ppi counts as 96
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.unit << " value " << c.value << " ppi " << c.ppi);
    EXPECT_NEAR(RulerPixelsFromUnit(c.unit, c.value, c.ppi), c.pixels, 1e-9);
    EXPECT_NEAR(RulerUnitFromPixels(c.unit, c.pixels, c.ppi), c.value, 1e-5);
  }
}

TEST(Ruler, StartsWithItsPublishedDefaults) {
  TNyRuler r;
  EXPECT_EQ(r.Bounds(), Rect::Sized(0, 0, 200, 20));
  EXPECT_EQ(r.AlignRuler(), alNone);
  EXPECT_EQ(r.Divisions(), 10);
  EXPECT_EQ(r.MarkSize(), 3);
  EXPECT_EQ(r.Mark2Size(), 3);
  EXPECT_EQ(r.MarkKind(), posA);
  EXPECT_EQ(r.RulerKind(), rbHorizontal);
  EXPECT_FALSE(r.BackgroundTransparent());
  EXPECT_TRUE(r.BackgroundTrick());
  EXPECT_TRUE(r.ShowControls());
  EXPECT_EQ(r.WindowStartOfs(), 0);
  EXPECT_EQ(r.WindowSize(), 200);
  EXPECT_EQ(r.WindowColor(), ruler_colour::kWindow);
  EXPECT_FALSE(r.WindowTransparent());
  EXPECT_EQ(r.Bevel(), bvLowered);
  EXPECT_EQ(r.UnitOfMeasure(), kMillimetres);
  EXPECT_EQ(r.Indent(), 0);
  EXPECT_EQ(r.MargLeft(), 0);
  EXPECT_EQ(r.MargRight(), 0);
  EXPECT_EQ(r.Font().face, "Small Fonts");
  EXPECT_EQ(r.Font().size, 6);
  EXPECT_EQ(r.RightMarker().Value(), 198);  // two pixels in from the text area's end
  EXPECT_EQ(r.HintText(), "0  [0:0]");
}

TEST(Ruler, PlacesItsMarkersFromTheParagraphValues) {
  struct Case {
    const char* name;
    int unit;
    float indent, left, right;
    int indentAt, leftAt, rightAt;  // left edges of the markers, in the ruler
    bool indentOut, rightOut;
  } cases[] = {
      // 10 mm = 38 px, 5 mm = 19 px, 20 mm = 76 px; markers' middles at value + 50.
      {"millimetres", kMillimetres, 5, 10, 20, 102, 83, 419, false, false},
      {"inches, indent to the left of the margin", kInches, -0.25f, 0.5f, 1, 69, 93, 399, false, false},
      {"points", kPoints, 18, 36, 72, 117, 93, 399, false, false},
      {"centimetres", kCentimetres, 0, 2.54f, 0, 141, 141, 495, false, false},
      {"pixels", kPixels, 0, 30, 0, 75, 75, 495, false, false},
      // First line 38 - 76 = -38 px, before the text area: held at its start,
      // two pixels further out, filled black. Right margin -38 px: held at the
      // area's end, two pixels further out.
      {"beyond both ends", kMillimetres, -20, 10, -10, 43, 83, 497, true, true},
      // Margins that leave no room: the right marker stops at the left one.
      {"margins overlap", kPixels, 0, 400, 100, 445, 445, 443, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RulerFixture f;
    f.ruler.SetUnitOfMeasure(c.unit);
    f.SetParagraph(c.indent, c.left, c.right);
    EXPECT_EQ(f.ruler.IndentMarker().Bounds().left, c.indentAt);
    EXPECT_EQ(f.ruler.LeftMarker().Bounds().left, c.leftAt);
    EXPECT_EQ(f.ruler.BothMarker().Bounds().left, c.leftAt);
    EXPECT_EQ(f.ruler.RightMarker().Bounds().left, c.rightAt);
    EXPECT_EQ(f.ruler.IndentMarker().OutOfRange(), c.indentOut);
    EXPECT_EQ(f.ruler.RightMarker().OutOfRange(), c.rightOut);
    EXPECT_FALSE(f.ruler.LeftMarker().OutOfRange());
  }
}

TEST(Ruler, PlacesTheSameWhateverTheValuesBefore) {
  // The main window sets indent, left and right one after the other: what
  // the previous paragraph left must not hold the new markers back.
  RulerFixture fresh, reused;
  fresh.SetParagraph(5, 10, 20);
  reused.SetParagraph(0, 100, 80);  // right marker at 148 before
  reused.SetParagraph(5, 10, 20);
  for (auto get : {&TNyRuler::IndentMarker, &TNyRuler::LeftMarker, &TNyRuler::BothMarker, &TNyRuler::RightMarker}) {
    EXPECT_EQ((reused.ruler.*get)().Bounds(), (fresh.ruler.*get)().Bounds());
    EXPECT_EQ((reused.ruler.*get)().OutOfRange(), (fresh.ruler.*get)().OutOfRange());
  }
}

TEST(Ruler, FollowsTheTextAreaAndTheUnit) {
  RulerFixture f;
  f.SetParagraph();
  f.ruler.SetWindowSize(300);  // the right margin stays 20 mm: 300 - 76
  EXPECT_EQ(f.ruler.RightMarker().Value(), 224);
  f.ruler.SetWindowStartOfs(10);
  EXPECT_EQ(f.ruler.LeftMarker().Bounds().left, 10 + 38 - 5);
  EXPECT_EQ(f.ruler.RightMarker().Bounds().left, 10 + 224 - 5);

  // Another unit keeps the margins where they are, in the new unit.
  f.ruler.SetUnitOfMeasure(kInches);
  EXPECT_NEAR(f.ruler.MargLeft(), 10 / 25.4, 1e-5);
  EXPECT_NEAR(f.ruler.Indent(), 5 / 25.4, 1e-5);
  EXPECT_NEAR(f.ruler.MargRight(), 20 / 25.4, 1e-5);
  EXPECT_EQ(f.ruler.LeftMarker().Value(), 38);
  f.ruler.SetUnitOfMeasure(9);  // not a unit
  EXPECT_EQ(f.ruler.UnitOfMeasure(), kInches);
}

TEST(Ruler, HintShowsWholeValues) {
  struct Case {
    float indent, left, right;
    const char* text;
  } cases[] = {
      {5, 10, 20, "5  [10:20]"},
      {2.5f, -0.4f, 12.49f, "3  [0:12]"},  // halves away from zero, no "-0"
      {-2.5f, 0, 123456, "-3  [0:1.235E+05]"},
      {NAN, 0, INFINITY, "0  [0:0]"},  // not a number: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RulerFixture f;
    f.SetParagraph(c.indent, c.left, c.right);
    EXPECT_EQ(f.ruler.HintText(), c.text);
  }
}

// ---------------------------------------------------------------- dragging

TEST(Ruler, DraggingEachMarkerReportsItsNewValues) {
  using Get = TNyMarker& (TNyRuler::*)();
  struct Case {
    const char* name;
    Get marker;
    int dx;
    const char* event;
    float indent, left, right;
    int indentAt, leftAt, rightAt;  // marker values afterwards
  } cases[] = {
      {"indent: the first line alone", &TNyRuler::IndentMarker, 19, "indent", Mm(76 - 38), 10, 20, 76, 38, 374},
      // The first line stays where it was: what the margin gains the indent loses.
      {"left: the first line stays", &TNyRuler::LeftMarker, 19, "indent and left", 5 - (Mm(57) - 10), Mm(57), 20,
       57, 57, 374},
      {"both: the indent moves along", &TNyRuler::BothMarker, 19, "left", 5, Mm(57), 20, 76, 57, 374},
      {"right", &TNyRuler::RightMarker, -19, "right", 5, 10, Mm(450 - 355), 57, 38, 355},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RulerFixture f;
    f.SetParagraph();
    f.log.clear();
    f.Drag((f.ruler.*c.marker)(), c.dx);
    EXPECT_EQ(f.Count(c.event), 1);
    EXPECT_EQ(f.Count("indent") + f.Count("indent and left") + f.Count("left") + f.Count("right"), 1);
    EXPECT_NEAR(f.ruler.Indent(), c.indent, 1e-4);
    EXPECT_NEAR(f.ruler.MargLeft(), c.left, 1e-4);
    EXPECT_NEAR(f.ruler.MargRight(), c.right, 1e-4);
    EXPECT_EQ(f.ruler.IndentMarker().Value(), c.indentAt);
    EXPECT_EQ(f.ruler.LeftMarker().Value(), c.leftAt);
    EXPECT_EQ(f.ruler.BothMarker().Value(), c.leftAt);
    EXPECT_EQ(f.ruler.RightMarker().Value(), c.rightAt);
  }
}

TEST(Ruler, DraggingTheLeftMarkerFiveMillimetresKeepsTheFirstLine) {
  RulerFixture f;
  f.SetParagraph(5, 10, 20);
  const float firstLine = f.ruler.MargLeft() + f.ruler.Indent();
  f.Drag(f.ruler.LeftMarker(), 19);  // 5 mm at 96 pixels per inch
  EXPECT_NEAR(f.ruler.MargLeft() - 10, 5, 0.1);
  EXPECT_NEAR(f.ruler.Indent(), 0, 0.1);  // was 5
  EXPECT_NEAR(f.ruler.MargLeft() + f.ruler.Indent(), firstLine, 1e-4);
  EXPECT_EQ(f.ruler.IndentMarker().Value(), 57);  // did not move
}

TEST(Ruler, AMoveGoesThroughStartHintsAndStopInOrder) {
  RulerFixture f;
  f.SetParagraph();
  f.ruler.OnGetTarget = [&](TNyRuler&, RulerGuide&) { f.log.push_back("target"); };
  f.log.clear();
  TNyMarker& indent = f.ruler.IndentMarker();
  const Point at = indent.ToRoot({5, 3});
  f.ruler.SendMouseDown(at);
  EXPECT_EQ(f.hint.at, (Point{50, 30}));  // 10 pixels below the ruler, at the text area's start
  // The old places stay shown, in disabled copies, while the marker moves.
  f.ruler.SendMouseMove(at + Point{19, 0});
  for (auto get : {&TNyRuler::IndentMarker, &TNyRuler::LeftMarker, &TNyRuler::BothMarker, &TNyRuler::RightMarker}) {
    const TNyMarker& shadow = f.ruler.ShadowOf((f.ruler.*get)());
    EXPECT_TRUE(shadow.Visible());
    EXPECT_TRUE(shadow.Disabled());
  }
  EXPECT_EQ(f.ruler.ShadowOf(indent).Bounds().left, 102);
  EXPECT_EQ(indent.Bounds().left, 121);
  EXPECT_EQ(f.ruler.Dragged(), &indent);
  f.ruler.SendMouseUp(at + Point{19, 0});
  const std::vector<std::string> expected = {"target", "hint 5  [10:20]", "start", "hint 10  [10:20]",
                                             "indent", "hint hidden",     "stop"};
  EXPECT_EQ(f.log, expected);
  EXPECT_FALSE(f.ruler.ShadowOf(indent).Visible());
  EXPECT_EQ(f.ruler.Dragged(), nullptr);
}

TEST(Ruler, GuideLineCrossesTheTargetWhileDragging) {
  RulerFixture f;
  f.SetParagraph();
  ScrollBox page;
  page.SetBounds(Rect::Sized(0, 0, 400, 300));
  page.SetContentSize(800, 600);
  page.ScrollTo({30, 20});  // the line stays under the marker whatever the page scrolled
  f.ruler.OnGetTarget = [&](TNyRuler&, RulerGuide& g) { g = {&page, 10}; };
  auto guide = [&] {
    RecordingCanvas canvas;
    page.PaintTree(canvas, page.ClientRect());
    for (const auto& c : canvas.calls())
      if (c.ends_with(" dotted")) return c;
    return std::string();
  };

  const Point at = f.ruler.IndentMarker().ToRoot({5, 3});
  f.ruler.SendMouseDown(at);
  EXPECT_EQ(guide(), "line 67,0 67,299 #000000 dotted");  // 10 + the first line at 57
  page.TakeDirtyRect();
  f.ruler.SendMouseMove(at + Point{19, 0});
  EXPECT_EQ(guide(), "line 86,0 86,299 #000000 dotted");
  const Rect dirty = page.TakeDirtyRect();  // the old line erased, the new one drawn
  EXPECT_TRUE(dirty.Contains({67, 0}) && dirty.Contains({86, 299}));
  f.ruler.SendMouseUp(at + Point{19, 0});
  EXPECT_EQ(guide(), "");
  EXPECT_TRUE(page.TakeDirtyRect().Contains({86, 150}));
}

TEST(Ruler, MarkersStopAtTheirLimits) {
  using Get = TNyMarker& (TNyRuler::*)();
  struct Case {
    const char* name;
    Get marker;
    int dx;
    int value;  // afterwards
    bool outOfRange;
    int at;  // left edge of the marker
    std::function<float(const TNyRuler&)> reported;
    float expected;
  } cases[] = {
      // The right marker cannot pass the first line (57) nor the left margin.
      {"right past the left ones", &TNyRuler::RightMarker, -400, 57, false, 57 + 50 - 7,
       [](const TNyRuler& r) { return r.MargRight(); }, Mm(450 - 57)},
      {"left past the right one", &TNyRuler::LeftMarker, 400, 374, false, 374 + 50 - 3,
       [](const TNyRuler& r) { return r.MargLeft(); }, Mm(374)},
      {"indent past the right one", &TNyRuler::IndentMarker, 400, 374, false, 374 + 50 - 3,
       [](const TNyRuler& r) { return r.Indent(); }, Mm(374 - 38)},
      // These may go beyond the text area: they keep the value and show black at its edge.
      {"left before the text area", &TNyRuler::LeftMarker, -100, -62, true, 50 - 7,
       [](const TNyRuler& r) { return r.MargLeft(); }, Mm(-62)},
      {"indent before the text area", &TNyRuler::IndentMarker, -100, -43, true, 50 - 7,
       [](const TNyRuler& r) { return r.Indent(); }, Mm(-43 - 38)},
      {"right past the text area", &TNyRuler::RightMarker, 100, 474, true, 450 + 50 - 3,
       [](const TNyRuler& r) { return r.MargRight(); }, Mm(450 - 474)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RulerFixture f;
    f.SetParagraph();
    TNyMarker& m = (f.ruler.*c.marker)();
    f.Drag(m, c.dx);
    EXPECT_EQ(m.Value(), c.value);
    EXPECT_EQ(m.OutOfRange(), c.outOfRange);
    EXPECT_EQ(m.Bounds().left, c.at);
    EXPECT_NEAR(c.reported(f.ruler), c.expected, 1e-4);
  }
}

TEST(Ruler, LimitsFollowTheOtherMarkersAfterADrag) {
  RulerFixture f;
  f.SetParagraph();
  f.Drag(f.ruler.RightMarker(), -74);  // to 300
  f.Drag(f.ruler.LeftMarker(), 400);
  EXPECT_EQ(f.ruler.LeftMarker().Value(), 300);
  f.Drag(f.ruler.LeftMarker(), -262);  // back to the text area's start
  f.Drag(f.ruler.BothMarker(), 100);   // margin at 138, first line 19 further
  f.Drag(f.ruler.RightMarker(), -400);
  EXPECT_EQ(f.ruler.RightMarker().Value(), 157);
}

TEST(Ruler, DoubleClickBringsAnOutOfRangeMarkerBackToItsLimit) {
  using Get = TNyMarker& (TNyRuler::*)();
  struct Case {
    const char* name;
    Get marker;
    const char* event;
    int value;
    std::function<float(const TNyRuler&)> reported;
    float expected;
  } cases[] = {
      {"first line before the area", &TNyRuler::IndentMarker, "indent", 0,
       [](const TNyRuler& r) { return r.Indent(); }, Mm(0 - 38)},
      {"right margin past the area", &TNyRuler::RightMarker, "right", 450,
       [](const TNyRuler& r) { return r.MargRight(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RulerFixture f;
    f.SetParagraph(-20, 10, -10);
    TNyMarker& m = (f.ruler.*c.marker)();
    ASSERT_TRUE(m.OutOfRange());
    f.log.clear();
    f.ruler.SendDoubleClick(m.ToRoot({5, 3}));
    EXPECT_FALSE(m.OutOfRange());
    EXPECT_EQ(m.Value(), c.value);
    EXPECT_EQ(m.Bounds().left, c.value + 50 - 5);
    EXPECT_NEAR(c.reported(f.ruler), c.expected, 1e-4);
    EXPECT_EQ(f.log, std::vector<std::string>{c.event});
  }
  // A marker inside its range has nothing to come back to.
  RulerFixture f;
  f.SetParagraph();
  f.ruler.SendDoubleClick(f.ruler.LeftMarker().ToRoot({5, 3}));
  EXPECT_TRUE(f.log.empty());
  EXPECT_NEAR(f.ruler.MargLeft(), 10, 1e-6);
}

TEST(Ruler, OnlyTheLeftButtonDragsAndHiddenMarkersTakeNothing) {
  RulerFixture f;
  f.SetParagraph();
  const Point at = f.ruler.LeftMarker().ToRoot({5, 3});
  f.ruler.SendMouseDown(at, MouseButton::Right);
  f.ruler.SendMouseMove(at + Point{30, 0});
  f.ruler.SendMouseUp(at + Point{30, 0}, MouseButton::Right);
  EXPECT_EQ(f.ruler.LeftMarker().Value(), 38);
  EXPECT_TRUE(f.log.empty());

  f.ruler.SetShowControls(false);
  EXPECT_EQ(f.ruler.SendMouseDown(at), &f.ruler);
  f.ruler.SendMouseUp(at);
  EXPECT_TRUE(f.log.empty());
}

// ---------------------------------------------------------------- painting

// A tick of the scale as painted: a vertical line inside the text area.
struct Tick {
  int x, from, to;
  std::string colour;
};

std::vector<Tick> TicksOf(const RecordingCanvas& canvas, int first = 51, int last = 498) {
  std::vector<Tick> ticks;
  for (const auto& c : canvas.calls()) {
    int x1, y1, x2, y2;
    char colour[8];
    if (std::sscanf(c.c_str(), "line %d,%d %d,%d #%6s", &x1, &y1, &x2, &y2, colour) == 5 && x1 == x2 &&
        x1 >= first && x1 <= last)
      ticks.push_back({x1, y1, y2, std::string("#") + colour});
  }
  return ticks;
}

std::vector<std::string> LabelsOf(const RecordingCanvas& canvas) {
  std::vector<std::string> labels;
  for (const auto& c : canvas.calls())
    if (c.starts_with("text ")) labels.push_back(c);
  return labels;
}

TEST(Ruler, ScaleHasItsTicksAndLabelsWhereTheUnitPutsThem) {
  // Height 20 and mark margins of 2: long ticks from 2 to 17, the others
  // growing from 17 up to the middle (10), half-unit ones 2 pixels further.
  enum Kind { kShort, kHalf, kLong };
  struct Probe {
    int x;
    Kind kind;
  };
  struct Case {
    const char* name;
    int unit, divisions;
    size_t ticks;
    std::vector<Probe> probes;
    std::vector<std::pair<int, std::string>> labels;  // first and last: left edge and text
    size_t labelCount;
  } cases[] = {
      // 3.78 pixels a tick; 118 of them fit before the area's last pixel (498).
      {"millimetres", kMillimetres, 10, 118, {{54, kShort}, {69, kHalf}, {88, kLong}, {126, kLong}},
       {{128, "20"}, {430, "100"}}, 9},
      {"centimetres", kCentimetres, 10, 118, {{58, kShort}, {88, kLong}}, {{128, "2"}, {430, "10"}}, 9},
      // Whole pixels a tick for inches, points and picas: 96 / 8 = 12.
      {"inches in eighths", kInches, 8, 37, {{62, kShort}, {98, kShort}, {146, kLong}}, {{244, "2"}, {340, "3"}}, 2},
      {"points: 96 / 10 is 9", kPoints, 10, 49, {{95, kHalf}, {140, kLong}}, {{232, "144"}, {322, "216"}}, 2},
      {"picas in twelfths", kPicas, 12, 56, {{98, kHalf}, {146, kLong}}, {{244, "24"}, {340, "36"}}, 2},
      {"pixels", kPixels, 10, 44, {{100, kHalf}, {150, kLong}}, {{252, "200"}, {352, "300"}}, 2},
      // Below 10 divisions there are no half-unit ticks.
      {"pixels in quarters", kPixels, 4, 17, {{100, kShort}, {150, kLong}}, {{252, "200"}, {352, "300"}}, 2},
      {"one division paints as two", kPixels, 1, 8, {{100, kShort}, {150, kLong}}, {{252, "200"}, {352, "300"}}, 2},
      {"ticks under a pixel apart are not drawn", kPixels, 200, 0, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RulerFixture f;
    f.ruler.SetUnitOfMeasure(c.unit);
    f.ruler.SetDivisions(c.divisions);
    RecordingCanvas canvas;
    f.ruler.Paint(canvas);
    const std::vector<Tick> ticks = TicksOf(canvas);
    EXPECT_EQ(ticks.size(), c.ticks);
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(testing::Message() << "tick at " << p.x);
      auto it = std::find_if(ticks.begin(), ticks.end(), [&](const Tick& t) { return t.x == p.x; });
      ASSERT_NE(it, ticks.end());
      const int from = p.kind == kLong ? 2 : 17, to = p.kind == kLong ? 17 : p.kind == kHalf ? 8 : 10;
      EXPECT_EQ(it->from, from);
      EXPECT_EQ(it->to, to);
      EXPECT_EQ(it->colour, p.kind == kShort ? "#808080" : "#000000");
    }
    const std::vector<std::string> labels = LabelsOf(canvas);
    ASSERT_EQ(labels.size(), c.labelCount);
    if (!c.labels.empty()) {
      // Two pixels right of the long tick, the baseline a font's ascent below the mark margin.
      EXPECT_EQ(labels.front(),
                "text " + std::to_string(c.labels.front().first) + ",9 Small Fonts/6 \"" + c.labels.front().second + "\"");
      EXPECT_EQ(labels.back(),
                "text " + std::to_string(c.labels.back().first) + ",9 Small Fonts/6 \"" + c.labels.back().second + "\"");
    }
  }
}

TEST(Ruler, LabelsAtTheBottomTurnTheTicksOver) {
  RulerFixture f;
  f.ruler.SetMarkKind(posB);
  RecordingCanvas canvas;
  f.ruler.Paint(canvas);
  const std::vector<Tick> ticks = TicksOf(canvas);
  ASSERT_GE(ticks.size(), 10u);
  EXPECT_EQ(ticks[0].from, 2);  // 54: from the top margin to the middle
  EXPECT_EQ(ticks[0].to, 10);
  EXPECT_EQ(ticks[4].to, 12);  // 69: half a centimetre, two past the middle
  EXPECT_EQ(ticks[9].to, 17);  // 88: a long tick still spans both margins
  EXPECT_EQ(LabelsOf(canvas).front(), "text 128,18 Small Fonts/6 \"20\"");
}

TEST(Ruler, VerticalRulerDrawsTheScaleDownItsHeightWithoutMarkers) {
  RulerFixture f;
  f.ruler.SetBounds(Rect::Sized(0, 0, 20, 600));
  f.ruler.SetRulerKind(rbVertical);
  RecordingCanvas canvas;
  f.ruler.PaintTree(canvas, f.ruler.ClientRect());
  const std::string text = canvas.Text();
  EXPECT_NE(text.find("line 2,88 17,88 #000000"), std::string::npos) << text;  // the first centimetre
  EXPECT_NE(text.find("line 17,54 10,54 #808080"), std::string::npos);
  EXPECT_NE(text.find("text 2,135 Small Fonts/6 \"20\""), std::string::npos);
  EXPECT_FALSE(f.ruler.IndentMarker().Visible());
  EXPECT_FALSE(f.ruler.RightMarker().Visible());
}

TEST(Ruler, BackgroundTextAreaAndBevel) {
  struct Case {
    const char* name;
    std::function<void(TNyRuler&)> setup;
    std::vector<std::string> expected;  // lines of the display list, in order
    std::vector<std::string> absent;
  } cases[] = {
      {"defaults: its colour, the white text area, a lowered bevel",
       [](TNyRuler&) {},
       {"fill 0,0 600x20 #F0F0F0", "fill 50,2 450x16 #FFFFFF", "line 50,2 499,2 #808080", "line 50,2 50,17 #808080",
        "line 499,2 499,17 #FFFFFF", "line 50,17 499,17 #FFFFFF"},
       {}},
      {"raised", [](TNyRuler& r) { r.SetBevel(bvRaised); },
       {"line 50,2 499,2 #FFFFFF", "line 499,2 499,17 #808080"}, {}},
      {"no bevel", [](TNyRuler& r) { r.SetBevel(bvNone); }, {}, {"line 50,2 499,2"}},
      {"transparent text area over a coloured ruler",
       [](TNyRuler& r) {
         r.SetWindowTransparent(true);
         r.SetColor(0x00FF00);
       },
       {"fill 0,0 600x20 #00FF00"},
       {"fill 50,2 450x16"}},
      {"transparent ruler", [](TNyRuler& r) { r.SetBackgroundTransparent(true); }, {"fill 50,2 450x16 #FFFFFF"},
       {"fill 0,0 600x20"}},
      {"a bitmap tiled behind the scale",
       [](TNyRuler& r) { r.SetBackground(Bitmap{256, 16, std::vector<uint32_t>(256 * 16, 0xFF336699)}); },
       {"picture 0,0 256x16 clip 0,0 256x16", "picture 512,16 256x16 clip 512,16 88x4"},
       {"fill 0,0 600x20"}},
      {"no scale without the controls", [](TNyRuler& r) { r.SetShowControls(false); },
       {"fill 50,2 450x16 #FFFFFF", "line 50,2 499,2 #808080"}, {"line 88,2 88,17", "text "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RulerFixture f;
    c.setup(f.ruler);
    RecordingCanvas canvas(f.ruler.ClientRect());
    f.ruler.Paint(canvas);
    const std::string text = canvas.Text();
    size_t from = 0;
    for (const std::string& line : c.expected) {
      const size_t at = text.find(line + "\n", from);
      EXPECT_NE(at, std::string::npos) << line << "\n" << text;
      if (at != std::string::npos) from = at;
    }
    for (const std::string& line : c.absent) EXPECT_EQ(text.find(line), std::string::npos) << line;
  }
}

TEST(Ruler, MarkersPaintTheirShapesAndTurnBlackOutOfRange) {
  RulerFixture f;
  f.SetParagraph(-20, 10, 20);  // the first line before the area
  RecordingCanvas canvas;
  f.ruler.PaintTree(canvas, f.ruler.ClientRect());
  const std::string text = canvas.Text();
  // The indent triangle, held at the area's start (left edge 43), hangs from the top, filled black.
  EXPECT_NE(text.find("line 43,0 53,0 #FFFFFF"), std::string::npos) << text;
  EXPECT_NE(text.find("line 44,1 52,1 #000000"), std::string::npos);
  // The left triangle points up from y 5 to its base at 10, the block below it from 11 to 16.
  EXPECT_NE(text.find("line 88,5 83,10 #FFFFFF"), std::string::npos);
  EXPECT_NE(text.find("line 83,10 93,10 #808080"), std::string::npos);
  EXPECT_NE(text.find("fill 83,11 11x6 #F0F0F0"), std::string::npos);
  // The shadows under the markers stay hidden until a drag.
  size_t bases = 0;
  for (const auto& c : canvas.calls()) bases += c == "line 83,10 93,10 #808080";
  EXPECT_EQ(bases, 1u);
}

// Writes down every call made, wherever it falls, before the recording
// canvas drops the ones outside the clip.
class IssuedCanvas : public RecordingCanvas {
 public:
  std::vector<Rect> issued;  // what each call covers, in ruler coordinates
  void Line(Point a, Point b, Colour colour, PenStyle style) override {
    issued.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1});
    RecordingCanvas::Line(a, b, colour, style);
  }
  void FillRect(const Rect& r, Colour colour) override {
    issued.push_back(r);
    RecordingCanvas::FillRect(r, colour);
  }
  void DrawText(Point baseline, const FontSpec& font, std::string_view text) override {
    texts.push_back(baseline.x);
    RecordingCanvas::DrawText(baseline, font, text);
  }
  std::vector<int> texts;
};

TEST(Ruler, PaintsOnlyWhatTheClipShows) {
  RulerFixture f;
  RecordingCanvas whole;
  f.ruler.Paint(whole);
  const Rect clip{200, 0, 300, 20};
  IssuedCanvas canvas;
  canvas.Clip(clip);
  f.ruler.Paint(canvas);

  for (const Rect& r : canvas.issued) EXPECT_TRUE(r.Intersects(clip)) << r.ToString();
  // A label left of the clip may still reach into it; none right of it is drawn.
  for (int x : canvas.texts) EXPECT_LT(x, clip.right);
  // Every tick the clip shows is there, as the whole ruler paints it.
  std::vector<int> inClip, painted;
  for (const Tick& t : TicksOf(whole, clip.left, clip.right - 1)) inClip.push_back(t.x);
  for (const Tick& t : TicksOf(canvas, clip.left, clip.right - 1)) painted.push_back(t.x);
  EXPECT_EQ(painted, inClip);
  EXPECT_EQ(painted.size(), 27u);  // 3.78 pixels apart
}

TEST(Ruler, PanelFillsItsColour) {
  TNyPanel panel;
  panel.SetBounds(Rect::Sized(0, 0, 40, 10));
  panel.SetColor(0x123456);
  RecordingCanvas canvas;
  panel.PaintTree(canvas, Rect{10, 0, 20, 10});
  EXPECT_EQ(canvas.Text(), "fill 10,0 10x10 #563412\n");
}

TEST(Ruler, AlignedToTheTopSpansItsParent) {
  Control parent;
  parent.SetBounds(Rect::Sized(0, 0, 640, 480));
  auto* ruler = static_cast<TNyRuler*>(parent.Adopt(std::make_unique<TNyRuler>()));
  ruler->SetAlignRuler(alTop);
  EXPECT_EQ(ruler->Bounds(), Rect::Sized(0, 0, 640, 20));
  parent.SetBounds(Rect::Sized(0, 0, 800, 480));
  ruler->Realign();
  EXPECT_EQ(ruler->Bounds(), Rect::Sized(0, 0, 800, 20));
}

}  // namespace
}  // namespace tolvane
