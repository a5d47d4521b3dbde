#include <gtest/gtest.h>

#include <algorithm>

#include "drag_fixture.h"

namespace tolvane {
namespace {

const char* const kResizeCaption = "Modifier la taille d'une image";

// The dotted rectangle of the outline, or "" (frame lines are dotted lines, handles solid frames).
std::string Outline(const RecordingCanvas& canvas) {
  auto it = std::find_if(canvas.calls().begin(), canvas.calls().end(), [](const std::string& c) {
    return c.rfind("frame ", 0) == 0 && c.ends_with(" dotted");
  });
  return it == canvas.calls().end() ? "" : *it;
}

// Traced: handle 4 by 10,5 turns 60x40 into 70x45. With Shift, handle 1 by 10,3 uses the smaller
// amount, 3, both ways, giving 103,103 and 57x37. Handle 7 moved 80 would put the left edge at
// 180, past the right edge at 160, so it stops at 160 with width 0.
TEST(DragBorder, EachHandleResizesItsObjectThroughTheOutline) {
  struct Case {
    uint8_t handle;
    Point by;
    bool shift;
    Rect expected;
  } cases[] = {
      {4, {10, 5}, false, Rect::Sized(100, 100, 70, 45)},
      {1, {10, 3}, true, Rect::Sized(103, 103, 57, 37)},  // Shift: both ways by the smaller amount
      {2, {3, 10}, true, Rect::Sized(100, 103, 63, 37)},
      {3, {-5, 5}, false, Rect::Sized(95, 100, 65, 45)},
      {5, {7, -6}, false, Rect::Sized(100, 94, 60, 46)},  // a side ignores the other axis
      {8, {15, 9}, false, Rect::Sized(100, 100, 75, 40)},
      {7, {80, 0}, false, Rect::Sized(160, 100, 0, 40)},  // past the opposite edge: empty there
      {6, {0, -50}, false, Rect::Sized(100, 100, 60, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "handle " << int(c.handle) << " by " << c.by.x << "," << c.by.y);
    TestPage page;
    TestObject* o = page.Add(Rect::Sized(100, 100, 60, 40));
    o->resizeCaption = kResizeCaption;
    // Focusing selects the object and creates its handles; an unfocused object has none.
    o->SetFocus();
    TDragBorder* handle = o->Group().Handle(c.handle);
    ASSERT_NE(handle, nullptr);
    const Point at = TestPage::Centre(*handle), to = at + c.by;
    const Modifiers mods{c.shift, false, false};

    ASSERT_EQ(page.SendMouseDown(at), handle);
    page.SendMouseMove(to, mods);
    // While dragging only the outline moves, drawn by the page over its objects.
    EXPECT_TRUE(TrackingInProgress());
    EXPECT_EQ(o->Bounds(), Rect::Sized(100, 100, 60, 40));
    EXPECT_EQ(o->Group().TrackRect(), c.expected);
    EXPECT_FALSE(handle->Visible());
    RecordingCanvas canvas;
    page.PaintTree(canvas, page.ClientRect());
    // Only the outline's left and top are checked here; a later test checks a whole outline
    // string.
    EXPECT_EQ(Outline(canvas).rfind("frame " + std::to_string(c.expected.left) + "," +
                                        std::to_string(c.expected.top) + " ",
                                    0),
              0u);
    EXPECT_EQ(page.SendMouseUp(to, MouseButton::Left, mods), handle);

    EXPECT_EQ(o->Bounds(), c.expected);
    // One drag gives exactly one edit start and one undo step named by the object's resize
    // caption.
    EXPECT_EQ(page.host.log, (std::vector<std::string>{"edit start", std::string("undo ") + kResizeCaption}));
    EXPECT_EQ(o->begun, 1);
    EXPECT_EQ(o->ended, 1);
    EXPECT_FALSE(TrackingInProgress());
    TDragBorder* corner = o->Group().Handle(4);
    EXPECT_TRUE(corner->Visible());
    // After the release handle 4 is centred on the new bottom-right corner, 4 pixels up and left
    // of it.
    EXPECT_EQ(corner->Bounds().TopLeft(), (Point{c.expected.right - 4, c.expected.bottom - 4}));
    canvas.Clear();
    page.PaintTree(canvas, page.ClientRect());
    EXPECT_EQ(Outline(canvas), "");
  }
}

// A group in handle mode 1 or grayed never starts tracking, so a 20,20 drag from handle 4 leaves
// the bounds, the undo log and the begin and end counts untouched.
TEST(DragBorder, HandlesThatMayNotResizeLeaveTheObjectAlone) {
  struct Case {
    const char* name;
    void (*setUp)(TDragBorderGroup&);
  } cases[] = {
      {"fixed-size kind", [](TDragBorderGroup& g) { g.SetHandleMode(1); }},
      {"part of a text selection", [](TDragBorderGroup& g) { g.SetGrayed(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPage page;
    TestObject* o = page.Add(Rect::Sized(100, 100, 60, 40));
    o->resizeCaption = kResizeCaption;
    o->SetFocus();
    c.setUp(o->Group());
    const Point at = TestPage::Centre(*o->Group().Handle(4));
    page.SendMouseDown(at);
    page.SendMouseMove(at + Point{20, 20});
    EXPECT_FALSE(TrackingInProgress());
    page.SendMouseUp(at + Point{20, 20});
    EXPECT_EQ(o->Bounds(), Rect::Sized(100, 100, 60, 40));
    EXPECT_EQ(page.host.Count(std::string("undo ") + kResizeCaption), 0);
    EXPECT_EQ(o->begun + o->ended, 0);
  }
}

// Content scrolled down by 50 shows the object at 100,50: after a 10,10 drag the 70x50 outline is
// drawn there and the dirty rectangle covers it, while the bounds applied on release stay in
// content coordinates, 100,100.
TEST(DragBorder, TheOutlineIsDrawnWhereTheScrolledPageShowsIt) {
  TestPage page;
  page.SetContentSize(400, 1000);
  page.ScrollTo({0, 50});
  TestObject* o = page.Add(Rect::Sized(100, 100, 60, 40));
  o->SetFocus();
  const Point at = TestPage::Centre(*o->Group().Handle(4));
  page.SendMouseDown(at);
  page.TakeDirtyRect();
  page.SendMouseMove(at + Point{10, 10});
  const Rect dirty = page.TakeDirtyRect();
  RecordingCanvas canvas;
  page.PaintTree(canvas, page.ClientRect());
  EXPECT_EQ(Outline(canvas), "frame 100,50 70x50 #000000 dotted");
  EXPECT_EQ(dirty.Intersect(Rect::Sized(100, 50, 70, 50)), Rect::Sized(100, 50, 70, 50));
  page.SendMouseUp(at + Point{10, 10});
  EXPECT_EQ(o->Bounds(), Rect::Sized(100, 100, 70, 50));
}

// Deleting the object mid-drag must end tracking, release the mouse capture and take its lines and
// handles off the page, so nothing is painted and the later move and release find nothing to act
// on.
TEST(DragBorder, AnObjectThatGoesWhileTrackingTakesItsOutlineAlong) {
  TestPage page;
  TestObject* o = page.Add(Rect::Sized(100, 100, 60, 40));
  o->SetFocus();
  const Point at = TestPage::Centre(*o->Group().Handle(4));
  page.SendMouseDown(at);
  page.SendMouseMove(at + Point{10, 10});
  ASSERT_TRUE(TrackingInProgress());
  delete o;  // the page owns it and forgets it
  EXPECT_FALSE(TrackingInProgress());
  EXPECT_EQ(page.CaptureControl(), nullptr);
  EXPECT_TRUE(page.Children().empty());
  RecordingCanvas canvas;
  page.PaintTree(canvas, page.ClientRect());
  EXPECT_TRUE(canvas.calls().empty());
  page.SendMouseMove(at + Point{20, 20});
  page.SendMouseUp(at + Point{20, 20});
}

TEST(DragBorder, SelectionPaintsEightHandlesAndADottedFrame) {
  TestPage page;
  // Odd sizes: the middle handles sit where the halves truncate.
  TestObject* o = page.Add(Rect::Sized(10, 20, 31, 21));
  o->SetFocus();
  RecordingCanvas canvas;
  page.PaintTree(canvas, page.ClientRect());
  // Order: the object's fill, each line as a white 1-pixel fill under a dotted black line (top at
  // y 19, bottom at 41, left at x 9, right at 41), then handles 1 to 8. Corner handles sit at
  // corner minus 4; the top middle handle's left is 10 + 31/2 - 4 = 21 and the left middle's top
  // is 20 + 21/2 - 4 = 26.
  EXPECT_EQ(canvas.Text(),
            "fill 10,20 31x21 #00FF00\n"
            "fill 10,19 31x1 #FFFFFF\nline 10,19 40,19 #000000 dotted\n"
            "fill 10,41 31x1 #FFFFFF\nline 10,41 40,41 #000000 dotted\n"
            "fill 9,20 1x21 #FFFFFF\nline 9,20 9,40 #000000 dotted\n"
            "fill 41,20 1x21 #FFFFFF\nline 41,20 41,40 #000000 dotted\n"
            "fill 6,16 8x8 #FFFFFF\nframe 6,16 8x8 #000000\n"
            "fill 37,16 8x8 #FFFFFF\nframe 37,16 8x8 #000000\n"
            "fill 6,37 8x8 #FFFFFF\nframe 6,37 8x8 #000000\n"
            "fill 37,37 8x8 #FFFFFF\nframe 37,37 8x8 #000000\n"
            "fill 21,16 8x8 #FFFFFF\nframe 21,16 8x8 #000000\n"
            "fill 21,37 8x8 #FFFFFF\nframe 21,37 8x8 #000000\n"
            "fill 6,26 8x8 #FFFFFF\nframe 6,26 8x8 #000000\n"
            "fill 37,26 8x8 #FFFFFF\nframe 37,26 8x8 #000000\n");
  // Grayed handles stay, grey and disabled, and repaint as such.
  page.TakeDirtyRect();
  o->Group().SetGrayed(true);
  canvas.Clear();
  page.PaintDirty(canvas);
  EXPECT_NE(canvas.Text().find("fill 37,37 8x8 #C0C0C0"), std::string::npos);
  EXPECT_EQ(canvas.Text().find("8x8 #FFFFFF"), std::string::npos);
  EXPECT_EQ(page.CursorAtRoot({20, 30}), CursorShape::Drag);
  EXPECT_EQ(page.CursorAtRoot(TestPage::Centre(*o->Group().Handle(2))), CursorShape::Arrow);  // disabled: the page's
}

// Setting the rectangle the group already has returns early, so a handle moved aside by hand stays
// there and nothing is made dirty.
TEST(DragBorder, TrackRectUnchangedDoesNothingAndTheFirstAlwaysApplies) {
  TestPage page;
  TestObject* o = page.Add(Rect::Sized(50, 50, 40, 30));
  o->SetFocus();
  TDragBorderGroup& g = o->Group();
  TDragBorder* h = g.Handle(1);
  h->SetBounds(Rect::Sized(0, 0, 8, 8));  // moved aside by hand
  page.TakeDirtyRect();
  g.SetTrackRect(g.TrackRect());
  EXPECT_TRUE(page.TakeDirtyRect().Empty());
  EXPECT_EQ(h->Bounds(), Rect::Sized(0, 0, 8, 8));

  // A new group's first rectangle counts, even an empty one at the origin.
  TestPage other;
  TestObject* fresh = other.Add(Rect{});
  fresh->Group().SetFramed(true);
  fresh->Group().SetTrackRect(Rect{});
  EXPECT_EQ(fresh->Group().Line(2)->Bounds(), Rect::Sized(0, 0, 0, 1));
}

// Focusing another object destroys the first one's handles but only hides its lines, which stay
// children of the page; focusing it again recreates all eight at its current bounds.
TEST(DragBorder, DeselectingDestroysTheHandlesAndReselectingMakesEightAtTheBounds) {
  TestPage page;
  TestObject* o = page.Add(Rect::Sized(20, 20, 40, 40));
  TestObject* other = page.Add(Rect::Sized(200, 20, 40, 40));
  o->SetFocus();
  other->SetFocus();
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(o->Group().Handle(i), nullptr);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(o->Group().Line(i)->Visible());
  // Both objects, the first one's lines kept hidden, the other's lines and handles.
  EXPECT_EQ(page.Children().size(), 2u + 4 + 12);

  o->SetBounds(Rect::Sized(100, 150, 50, 50));
  o->SetFocus();
  for (int i = 1; i <= 8; ++i) {
    ASSERT_NE(o->Group().Handle(i), nullptr);
    EXPECT_TRUE(o->Group().Handle(i)->Visible());
  }
  // For 100,150 and 50x50: handle 4 is at 150-4, 200-4 = 146,196, handle 5 at 100+25-4 = 121 and
  // 150-4 = 146.
  EXPECT_EQ(o->Group().Handle(4)->Bounds(), Rect::Sized(146, 196, 8, 8));
  EXPECT_EQ(o->Group().Handle(5)->Bounds(), Rect::Sized(121, 146, 8, 8));
  // Moving a selected object takes its decoration along.
  o->SetBounds(Rect::Sized(0, 0, 50, 50));
  EXPECT_EQ(o->Group().Handle(1)->Bounds(), Rect::Sized(-4, -4, 8, 8));
  // Handle 1 lands at -4,-4 and the right line at x 50, the object's right edge.
  EXPECT_EQ(o->Group().Line(4)->Bounds(), Rect::Sized(50, 0, 1, 50));
}

}  // namespace
}  // namespace tolvane
