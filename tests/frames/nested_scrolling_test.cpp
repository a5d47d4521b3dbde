// Scroll bars and borders inside an independent frame: drawn and driven by
// engine controls, as the frame's scrolling and the frame records say, and
// dragging a border there changes the view, never the stored frame map.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "frames/nested_scroll_bar.h"
#include "frames/nested_workspace.h"
#include "frames_fixture.h"
#include "model/form_records.h"
#include "model/object.h"
#include "platform/fakes/recording_canvas.h"

namespace tolvane::testing {
namespace {

constexpr int kBar = NestedScrollBar::kThickness;

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "<Z S0 >ligne " + std::to_string(i);
  return text;
}

bool Painted(const RecordingCanvas& canvas, const std::string& call) {
  return std::find(canvas.calls().begin(), canvas.calls().end(), call) != canvas.calls().end();
}

// An independent frame of 300 x 200 shown as the root of its own tree, so
// that the test clicks and paints it directly.
struct NestedFixture : FramesFixture {
  NestedWorkspace& Show(const TYKAtesto* shown, uint8_t scrolling, bool showFrames = false) {
    TYKAoggetto* o = d().CreateObject(inputStat);
    IndependentFrameRecord rec(*o);
    rec.MarkAsFrame();
    rec.SetShownPageId(shown->ObjectId());
    rec.SetScrolling(scrolling);
    rec.SetShowFrames(showFrames);
    nested = std::make_unique<NestedWorkspace>(ws, factory, measurer, *o);
    nested->SetBounds(Rect::Sized(0, 0, 300, 200));
    return *nested;
  }
  TYKApage* PageOf(size_t leaf) {
    std::vector<TYKApage*> pages;
    nested->Workspace().RootFrame()->ForEachLeaf([&](TYKAFrame& f) { pages.push_back(f.Page()); });
    return leaf < pages.size() ? pages[leaf] : nullptr;
  }
  // What the host does after an event: paints what was invalidated.
  RecordingCanvas Repaint() {
    RecordingCanvas canvas;
    nested->PaintDirty(canvas);
    return canvas;
  }

  std::unique_ptr<NestedWorkspace> nested;
};

// A page with two frames side by side: the left one `left` pixels wide,
// showing `page` with the given scrolling; the right one a short page.
MapFrame TwoFrames(const TYKAtesto* page, const TYKAtesto* other, uint8_t scrolling, int16_t left = 150) {
  MapFrame first = Leaf(1, page->ObjectId(), 1, left);
  first.record.scrolling = scrolling;
  MapFrame rest = Leaf(5, other->ObjectId(), 2);
  rest.record.scrolling = 0;
  return Split(0, {first, rest});
}

TEST(NestedScrolling, BarsFollowTheScrollingOfTheFrame) {
  enum Content { Short, Tall, Wide };
  struct Case {
    const char* what;
    bool inFrameSet;  // a frame of the shown page's frame set, else the page alone
    uint8_t scrolling;
    Content content;
    bool vertical, horizontal;
  } cases[] = {
      {"alone, off: the page is cut", false, 0, Tall, false, false},
      {"alone, on: both bars always", false, 1, Short, true, true},
      {"frame, auto, tall page", true, 1, Tall, true, false},
      {"frame, auto, short page", true, 1, Short, false, false},
      {"frame, auto, wide page", true, 1, Wide, false, true},
      {"frame, no", true, 0, Tall, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NestedFixture f;
    const std::string text = c.content == Tall   ? Lines(60)
                             : c.content == Wide ? std::string(80, 'W')
                                                 : std::string("court");
    TYKAtesto* page = f.NewPage("Contenu", text);
    TYKAtesto* shown = page;
    if (c.inFrameSet) {
      shown = f.NewPage("Cadres");
      f.AttachMap(shown, TwoFrames(page, f.NewPage("Autre"), c.scrolling));
    }
    NestedWorkspace& n = f.Show(shown, c.scrolling, c.inFrameSet);
    TYKApage* p = f.PageOf(0);
    ASSERT_NE(p, nullptr);
    if (c.content == Tall) {
      ASSERT_GT(p->ContentHeight(), 200);
    }
    const Rect area = c.inFrameSet ? Rect{0, 0, 150, 200} : Rect{0, 0, 300, 200};
    NestedScrollBar* v = n.VerticalBarOf(p);
    NestedScrollBar* h = n.HorizontalBarOf(p);
    EXPECT_EQ(v != nullptr, c.vertical);
    EXPECT_EQ(h != nullptr, c.horizontal);
    // The page gives the bars their room at its right and bottom edges.
    const Rect view{area.left, area.top, area.right - (c.vertical ? kBar : 0), area.bottom - (c.horizontal ? kBar : 0)};
    EXPECT_EQ(p->Bounds(), view);
    if (v) {
      EXPECT_EQ(v->Bounds(), (Rect{view.right, 0, area.right, view.bottom}));
    }
    if (h) {
      EXPECT_EQ(h->Bounds(), (Rect{0, view.bottom, view.right, area.bottom}));
    }
  }
}

TEST(NestedScrolling, ArrowsTrackAndThumbMoveThePage) {
  NestedFixture f;
  NestedWorkspace& n = f.Show(f.NewPage("Long", Lines(60)), 1);
  TYKApage* p = f.PageOf(0);
  NestedScrollBar* bar = n.VerticalBarOf(p);
  ASSERT_NE(bar, nullptr);
  const int range = bar->Range();
  ASSERT_EQ(range, p->ContentHeight() - p->Height());
  ASSERT_GT(range, 2 * p->Height());
  const int x = bar->Bounds().left + kBar / 2;
  auto click = [&](int y) {
    n.SendMouseDown({x, y});
    n.SendMouseUp({x, y});
    return p->ScrollOffset().y;
  };

  EXPECT_EQ(click(bar->Height() - 3), NestedScrollBar::kLineStep);  // the arrow at the end
  EXPECT_EQ(click(2), 0);                                           // and back
  NestedScrollBar::Layout l = bar->PartsLayout();
  EXPECT_EQ(click(l.thumbEnd + 5), p->Height());  // the track below the thumb: a page
  l = bar->PartsLayout();
  EXPECT_EQ(click(l.thumbStart - 2), 0);  // above it: a page back

  // The thumb follows the pointer; the page goes where the thumb lies.
  l = bar->PartsLayout();
  const int free = (l.forwardArrowStart - l.backArrowEnd) - (l.thumbEnd - l.thumbStart);
  const int grab = l.thumbStart + 4;
  n.SendMouseDown({x, grab});
  n.SendMouseMove({x, grab + free / 2});
  EXPECT_NEAR(bar->PartsLayout().thumbStart, l.thumbStart + free / 2, 1);
  EXPECT_NEAR(p->ScrollOffset().y, range / 2, range / free + 1);
  n.SendMouseMove({x, grab + free + 50});  // past the end: the end
  EXPECT_EQ(p->ScrollOffset().y, range);
  n.SendMouseUp({x, grab + free + 50});
  n.SendMouseMove({x, grab});  // released: moving no longer scrolls
  EXPECT_EQ(p->ScrollOffset().y, range);
}

// The wheel over the page scrolls it as the page always does; the bar is
// painted again where the thumb now lies. Over the bar it scrolls the same.
TEST(NestedScrolling, WheelScrollsAndTheBarFollows) {
  NestedFixture f;
  NestedWorkspace& n = f.Show(f.NewPage("Long", Lines(60)), 1);
  TYKApage* p = f.PageOf(0);
  NestedScrollBar* bar = n.VerticalBarOf(p);
  ASSERT_NE(bar, nullptr);
  f.Repaint();
  const int thumbBefore = bar->PartsLayout().thumbStart;

  ASSERT_TRUE(n.SendWheel({100, 100}, -120));
  EXPECT_EQ(p->ScrollOffset().y, TYKApage::kWheelStep);
  f.Repaint();  // the page repaints; the bar learns it then
  const Rect dirty = n.TakeDirtyRect();
  EXPECT_EQ(dirty.Intersect(bar->Bounds()), bar->Bounds());
  EXPECT_GT(bar->PartsLayout().thumbStart, thumbBefore);

  ASSERT_TRUE(n.SendWheel({bar->Bounds().left + 5, 100}, -120));
  EXPECT_EQ(p->ScrollOffset().y, 2 * TYKApage::kWheelStep);
  ASSERT_TRUE(n.SendWheel({bar->Bounds().left + 5, 100}, 240));
  EXPECT_EQ(p->ScrollOffset().y, TYKApage::kWheelStep);
}

TEST(NestedScrolling, BordersAreDrawnAsTheFrameSetSays) {
  struct Case {
    uint8_t width;
    bool frameBorder;
  } cases[] = {{6, true}, {6, false}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.width});
    NestedFixture f;
    TYKAtesto* shown = f.NewPage("Cadres");
    MapFrame map = TwoFrames(f.NewPage("Gauche"), f.NewPage("Droite"), 0, 100);
    map.record.borderWidth = c.width;
    map.record.colour = 0x0000FF;
    for (MapFrame& leaf : map.children) leaf.record.frameBorder = c.frameBorder;
    f.AttachMap(shown, map);
    NestedWorkspace& n = f.Show(shown, 0, true);
    EXPECT_EQ(f.PageOf(0)->Bounds(), (Rect{0, 0, 100, 200}));
    EXPECT_EQ(f.PageOf(1)->Bounds(), (Rect{100 + c.width, 0, 300, 200}));
    RecordingCanvas canvas;
    n.PaintTree(canvas, n.ClientRect());
    if (c.width == 0) {
      EXPECT_TRUE(n.Borders().empty());
      continue;
    }
    ASSERT_EQ(n.Borders().size(), 1u);
    EXPECT_EQ(n.Borders()[0].area, (Rect{100, 0, 106, 200}));
    EXPECT_TRUE(Painted(canvas, "fill 100,0 6x200 #FF0000"));
    // A frame border shown: the band stands out, lit on the left.
    EXPECT_EQ(Painted(canvas, "fill 100,0 1x200 #FFFFFF"), c.frameBorder);
  }
}

TEST(NestedScrolling, DraggingABorderMovesItOnlyWhereTheFramesAllow) {
  struct Case {
    bool leftResizable, rightResizable, moves;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.leftResizable) + std::to_string(c.rightResizable));
    NestedFixture f;
    TYKAtesto* shown = f.NewPage("Cadres");
    MapFrame map = TwoFrames(f.NewPage("Gauche"), f.NewPage("Droite"), 0, 100);
    map.children[0].record.resizable = c.leftResizable;
    map.children[1].record.resizable = c.rightResizable;
    TYKAoggetto* stored = f.AttachMap(shown, map);
    Bytes storedBefore, storedAfter;
    ASSERT_TRUE(stored->ReadContent(storedBefore));
    NestedWorkspace& n = f.Show(shown, 0, true);
    const TYKAFrame& left = *n.Workspace().RootFrame()->children[0];
    const int16_t pixelsBefore = left.record.pixels;

    EXPECT_EQ(n.CursorAtRoot({101, 50}), c.moves ? CursorShape::SizeWE : CursorShape::Arrow);
    n.SendMouseDown({101, 50});
    n.SendMouseMove({141, 50});
    EXPECT_EQ(f.PageOf(0)->Width(), c.moves ? 140 : 100);
    EXPECT_EQ(f.PageOf(1)->Bounds().left, c.moves ? 143 : 103);
    // Squeezed, a frame keeps a sliver: nothing is deleted here.
    n.SendMouseMove({-50, 50});
    n.SendMouseUp({-50, 50});
    EXPECT_EQ(f.PageOf(0)->Width(), c.moves ? n.Workspace().BarWidth : 100);
    EXPECT_EQ(n.Workspace().RootFrame()->children.size(), 2u);
    // The view changed; the frame map did not.
    EXPECT_EQ(left.record.pixels, pixelsBefore);
    ASSERT_TRUE(stored->ReadContent(storedAfter));
    EXPECT_EQ(storedAfter, storedBefore);
    EXPECT_FALSE(n.Workspace().IsModified());

    // Made larger, the frames keep the proportions the reader gave them.
    n.SetBounds(Rect::Sized(0, 0, 600, 200));
    if (c.moves) {
      EXPECT_EQ(f.PageOf(0)->Width(), 2 * n.Workspace().BarWidth);
    }
  }
}

}  // namespace
}  // namespace tolvane::testing
