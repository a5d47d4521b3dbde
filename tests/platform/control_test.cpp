/*
 * Exercises the control tree's routing of input, painting and focus through small probe controls
 * that log what reaches them into a shared vector of strings, which each test then compares with
 * an expected sequence. Tree builds a root of 200 x 200 with children a and b and a grandchild
 * inner under a; b is adopted after a, so it lies in front where they overlap. Positions in the
 * log are local to the receiving control, while points sent to the root are in root coordinates.
 * The tests also cover Rect::Sized clamping, ScrollBox offsets, dirty-rect painting and host
 * notifications.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/fakes/recording_canvas.h"

namespace tolvane {
namespace {

// A control that fills itself with its colour and logs what reaches it.
class Probe : public Control {
 public:
  // Keeps a reference to the log, so the vector must outlive the probe.
  Probe(std::string name, Colour colour, std::vector<std::string>& log) : name_(std::move(name)), colour_(colour), log_(log) {}
  // Whether KeyDown and Wheel report the event as handled; while false, the event is passed on to
  // the parent, as the key and wheel test shows.
  bool takeKeys = false, takeWheel = false;

 protected:
  // Fills its whole client area, so each RecordingCanvas line shows a probe's painted rect in root
  // coordinates with its colour.
  void Paint(Canvas& c) override { c.FillRect(ClientRect(), colour_); }
  void MouseDown(const MouseEvent& e) override { Log("down", e.pos); }
  void MouseMove(const MouseEvent& e) override { Log("move", e.pos); }
  void MouseUp(const MouseEvent& e) override { Log("up", e.pos); }
  bool KeyDown(const KeyEvent&) override {
    log_.push_back(name_ + " key");
    return takeKeys;
  }
  bool Wheel(int delta, Point) override {
    log_.push_back(name_ + " wheel " + std::to_string(delta));
    return takeWheel;
  }
  void FocusChanged(bool focused) override { log_.push_back(name_ + (focused ? " focus" : " blur")); }

 private:
  // Writes for example "b down 10,10", with the point in the probe's own coordinates.
  void Log(const char* what, Point p) {
    log_.push_back(name_ + " " + what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  std::string name_;
  Colour colour_;
  std::vector<std::string>& log_;
};

// Members are built in declaration order: log first, then root, then a, inner and b through Add,
// all before the constructor body runs. So b is adopted last and sits in front of a. Rect{...}
// gives the four edges; Rect::Sized gives an origin and a size.
struct Tree {
  std::vector<std::string> log;
  Probe root{"root", 0xFFFFFF, log};
  Probe* a = Add(root, "a", Rect{10, 10, 100, 100}, 0x0000FF);
  Probe* inner = Add(*a, "inner", Rect::Sized(5, 5, 20, 20), 0x00FF00);
  Probe* b = Add(root, "b", Rect{50, 50, 150, 150}, 0xFF0000);
  Tree() {
    // Sizing the root and then taking the dirty rect discards the area the setup invalidated, so
    // each test starts with nothing to repaint.
    root.SetBounds(Rect::Sized(0, 0, 200, 200));
    root.TakeDirtyRect();
  }
  Probe* Add(Control& parent, const char* name, Rect r, Colour c) {
    // Adopt takes ownership and hands back a Control*, which is cast back to Probe; from here the
    // parent owns the probe.
    auto* p = static_cast<Probe*>(parent.Adopt(std::make_unique<Probe>(name, c, log)));
    p->SetBounds(r);
    return p;
  }
};

// Sized adds the width and height to the origin. Where the sum would pass the int limits, the far
// edge is held at the limit: kMax - 10 + 60 gives kMax, and a height of -10 from kMin + 3 gives
// kMin.
TEST(Rect, AFarEdgePastTheIntRangeStopsAtItsEnd) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    int x, y, w, h;
    Rect want;
  } cases[] = {
      {10, 20, 30, 40, Rect{10, 20, 40, 60}},
      {kMax - 10, 0, 60, 5, Rect{kMax - 10, 0, kMax, 5}},
      {0, kMin + 3, 5, -10, Rect{0, kMin + 3, 5, kMin}},
      {kMax, kMax, kMax, kMax, Rect{kMax, kMax, kMax, kMax}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rect::Sized(c.x, c.y, c.w, c.h), c.want) << c.x << "," << c.y;
}

TEST(Control, ClicksGoToTheFrontMostControlAndCaptureHoldsThem) {
  Tree t;
  // The point 60,60 lies in both a (10..100) and b (50..150). b, adopted later, wins and gets 60 -
  // 50 = 10 as its local point.
  EXPECT_EQ(t.root.SendMouseDown({60, 60}), t.b);
  EXPECT_EQ(t.log.back(), "b down 10,10");
  EXPECT_EQ(t.root.SendMouseMove({20, 20}), t.b);  // captured until the button goes up
  // The capture holds even outside b, giving 20 - 50 = -30 in b's coordinates.
  EXPECT_EQ(t.log.back(), "b move -30,-30");
  EXPECT_EQ(t.root.SendMouseUp({20, 20}), t.b);
  // With the capture gone, 20,20 falls in inner, which sits at 10 + 5 = 15 in root coordinates, so
  // inner sees 5,5.
  EXPECT_EQ(t.root.SendMouseMove({20, 20}), t.inner);
  EXPECT_EQ(t.log.back(), "inner move 5,5");
  EXPECT_EQ(t.root.SendMouseDown({190, 10}), &t.root);
  t.root.SendMouseUp({190, 10});
  EXPECT_EQ(t.root.SendMouseDown({250, 10}), nullptr);  // outside everything

  t.a->BringToFront();
  EXPECT_EQ(t.root.ControlAt({60, 60}), t.a);
  t.a->SendToBack();
  t.b->SetVisible(false);
  // a is behind b again, but b is hidden, so hit testing skips it.
  EXPECT_EQ(t.root.ControlAt({60, 60}), t.a);
  t.a->SetEnabled(false);  // a disabled control lets its parent have the click
  // inner still lies under 20,20, yet the root gets the click: disabling a also keeps its children
  // from being hit.
  EXPECT_EQ(t.root.ControlAt({20, 20}), &t.root);
}

TEST(Control, ScrollingMovesTheContentUnderThePointer) {
  std::vector<std::string> log;
  ScrollBox page;
  page.SetBounds(Rect::Sized(0, 0, 300, 200));
  page.SetContentSize(300, 1000);
  auto* far = static_cast<Probe*>(page.Adopt(std::make_unique<Probe>("far", 0, log)));
  far->SetBounds(Rect::Sized(0, 500, 100, 100));
  // Before scrolling, 10,60 is over the page's own area, since far starts at y 500.
  EXPECT_EQ(page.ControlAt({10, 60}), &page);
  page.ScrollTo({0, 450});
  // Scrolled by 450, root y 60 maps to content y 510, which is 10 into far.
  EXPECT_EQ(page.SendMouseDown({10, 60}), far);
  EXPECT_EQ(log.back(), "far down 10,10");
  EXPECT_EQ(far->ToRoot({0, 0}), (Point{0, 50}));
  page.ScrollTo({-5, 5000});  // clamped to the content
  // The offset is clamped to 0 and to the content height minus the view height, 1000 - 200 = 800.
  EXPECT_EQ(page.ScrollOffset(), (Point{0, 800}));
}

TEST(Control, InvalidatedAreasAreAllThatRepaints) {
  Tree t;
  RecordingCanvas canvas;
  // Children are painted after their parent and in adoption order, so b comes last. The canvas
  // writes a colour with its first and last bytes swapped: a's 0x0000FF shows as #FF0000, and b's
  // 0xFF0000 as #0000FF.
  t.root.PaintTree(canvas, t.root.ClientRect());
  EXPECT_EQ(canvas.Text(),
            "fill 0,0 200x200 #FFFFFF\n"
            "fill 10,10 90x90 #FF0000\n"
            "fill 15,15 20x20 #00FF00\n"
            "fill 50,50 100x100 #0000FF\n");
  canvas.Clear();
  t.b->Invalidate(Rect::Sized(80, 80, 10, 10));  // b only, away from a
  t.root.PaintDirty(canvas);
  // b's local 80,80 is root 130,130. The root repaints its background there, then b paints; a ends
  // at 100 and is not touched.
  EXPECT_EQ(canvas.Text(), "fill 130,130 10x10 #FFFFFF\nfill 130,130 10x10 #0000FF\n");
  canvas.Clear();
  t.root.PaintDirty(canvas);
  EXPECT_TRUE(canvas.calls().empty());  // nothing left to paint
  // Moving a control repaints where it was and where it goes.
  t.inner->SetBounds(Rect::Sized(60, 5, 20, 20));
  // inner was at root x 15..35 and moves to 70..90, so the dirty rect is the union of the two
  // places, from 15,15 to 90,35.
  EXPECT_EQ(t.root.TakeDirtyRect(), (Rect{15, 15, 90, 35}));
  // A hidden parent hides what its children invalidate.
  t.a->SetVisible(false);
  // Clears the area the hiding itself dirtied, so only the next invalidation is measured.
  t.root.TakeDirtyRect();
  t.inner->Invalidate();
  EXPECT_TRUE(t.root.TakeDirtyRect().Empty());
}

TEST(Control, KeysGoToTheFocusAndUpToItsParents) {
  Tree t;
  t.inner->SetFocus();
  t.b->SetFocus();
  // Moving the focus tells the old control first, then the new one.
  EXPECT_EQ(t.log, (std::vector<std::string>{"inner focus", "inner blur", "b focus"}));
  t.log.clear();
  t.inner->SetFocus();
  t.a->takeKeys = true;
  // The key goes to the focused inner, which declines it, then to a, which takes it. The root is
  // never asked, and SendKey returns true.
  EXPECT_TRUE(t.root.SendKey({Key::Enter, {}}));
  EXPECT_EQ(t.log, (std::vector<std::string>{"b blur", "inner focus", "inner key", "a key"}));
  t.log.clear();
  EXPECT_FALSE(t.root.SendWheel({20, 20}, -120));  // nobody takes it: it climbs to the root
  EXPECT_EQ(t.log, (std::vector<std::string>{"inner wheel -120", "a wheel -120", "root wheel -120"}));
  // Hiding or destroying the focused or capturing control lets go of it.
  t.a->SetVisible(false);
  // Hiding a, the parent of the focused inner, clears the focus.
  EXPECT_EQ(t.root.FocusedControl(), nullptr);
  t.root.SendMouseDown({60, 60});
  EXPECT_EQ(t.root.CaptureControl(), t.b);
  // Detaching b from the tree drops its capture.
  t.b->SetParent(nullptr);
  EXPECT_EQ(t.root.CaptureControl(), nullptr);
  delete t.b;  // still owned by the root, which forgets it
}

TEST(Control, CursorComesFromTheControlUnderThePointer) {
  Tree t;
  t.b->SetCursor(CursorShape::Hand);
  // 60,60 is over b, whose cursor is set; 20,20 is over inner, which keeps the default arrow.
  EXPECT_EQ(t.root.CursorAtRoot({60, 60}), CursorShape::Hand);
  EXPECT_EQ(t.root.CursorAtRoot({20, 20}), CursorShape::Arrow);
}

// Logs how the focus comes into and leaves the controls under it.
class ChainProbe : public Control {
 public:
  ChainProbe(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

 protected:
  void FocusChanged(bool focused) override { log_.push_back(name_ + (focused ? " focus" : " blur")); }
  // Called with true when the focus moves into this control or one under it, and with false when
  // it leaves all of them.
  void FocusChainChanged(bool entered) override { log_.push_back(name_ + (entered ? " enter" : " leave")); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(Control, FocusEntersAndLeavesOnlyTheControlsItCrosses) {
  std::vector<std::string> log;
  ChainProbe root("root", log);
  auto add = [&](Control& parent, const char* name) { return parent.Adopt(std::make_unique<ChainProbe>(name, log)); };
  Control* pic = add(root, "pic");
  Control* zone = add(*pic, "zone");
  Control* other = add(root, "other");
  struct Case {
    Control* to;
    std::vector<std::string> told;
  } cases[] = {
      {zone, {"zone focus", "root enter", "pic enter", "zone enter"}},
      {pic, {"zone blur", "zone leave", "pic focus"}},  // pic stays in the chain
      {zone, {"pic blur", "zone focus", "zone enter"}},
      {other, {"zone blur", "zone leave", "pic leave", "other focus", "other enter"}},
      {other, {}},
  };
  // Entering runs from the root down, and leaving runs from the old focus up. Each blur and leave
  // comes before the new focus and enter. A control already in the chain is told nothing, such as
  // root throughout, or pic when the focus moves on to zone.
  for (const Case& c : cases) {
    log.clear();
    c.to->SetFocus();
    EXPECT_EQ(log, c.told);
  }
}

// Logs the pointer leaving it.
class HoverProbe : public Control {
 public:
  HoverProbe(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

 protected:
  // Only leaving is logged; entering a control writes nothing.
  void MouseLeave() override { log_.push_back(name_ + " left"); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(Control, ThePointerLeavesOnlyTheControlsItIsNoLongerOver) {
  std::vector<std::string> log;
  HoverProbe root("root", log);
  root.SetBounds(Rect::Sized(0, 0, 200, 200));
  auto add = [&](Control& parent, const char* name, Rect r) {
    Control* c = parent.Adopt(std::make_unique<HoverProbe>(name, log));
    c->SetBounds(r);
    return c;
  };
  Control* pic = add(root, "pic", Rect{10, 10, 100, 100});
  Control* zone = add(*pic, "zone", Rect::Sized(5, 5, 20, 20));
  Control* other = add(root, "other", Rect{50, 50, 150, 150});
  struct Case {
    Point to;  // null target: the pointer leaves the host
    bool leaveHost;
    Control* over;
    std::vector<std::string> told;
  } cases[] = {
      {{20, 20}, false, zone, {}},
      {{12, 12}, false, pic, {"zone left"}},  // still over the picture
      {{20, 20}, false, zone, {}},
      {{60, 60}, false, other, {"zone left", "pic left"}},
      {{190, 190}, false, &root, {"other left"}},
      {{61, 61}, false, other, {}},
      {{}, true, nullptr, {"other left", "root left"}},
      {{}, true, nullptr, {}},
      {{20, 20}, false, zone, {}},
  };
  // A control counts as under the pointer while the pointer is over it or any of its children, so
  // moving from 190,190 to 61,61 leaves nothing. Leaving the host tells each control from the
  // innermost out, and a second leave finds none left.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y << (c.leaveHost ? " leave" : ""));
    log.clear();
    if (c.leaveHost) root.SendMouseLeave();
    else root.SendMouseMove(c.to);
    EXPECT_EQ(root.HoveredControl(), c.over);
    EXPECT_EQ(log, c.told);
  }
  // A control that hides while the pointer is over it leaves the pointer to
  // its parent, which is told when the pointer moves on.
  log.clear();
  zone->SetVisible(false);
  // The pointer passes to pic at once, and zone is not told that it left.
  EXPECT_EQ(root.HoveredControl(), pic);
  root.SendMouseMove({60, 60});
  EXPECT_EQ(log, (std::vector<std::string>{"pic left"}));
}

TEST(Control, OverlaysPaintOverTheChildrenWhereTheirBoundsAre) {
  std::vector<std::string> log;
  ScrollBox page;
  page.SetBounds(Rect::Sized(0, 0, 100, 100));
  page.SetContentSize(100, 400);
  page.Adopt(std::make_unique<Probe>("obj", 0x0000FF, log))->SetBounds(Rect::Sized(0, 50, 40, 40));
  int painted = 0;
  // The overlay is keyed by the address of painted and draws in content coordinates. Scrolled by
  // 30, its frame at y 50 lands at y 20, after the child's fill.
  page.AddOverlay(&painted, [&](Canvas& c) { c.FrameRect(Rect::Sized(0, 50, 40, 40), 0, PenStyle::Dotted); });
  page.ScrollTo({0, 30});
  RecordingCanvas canvas;
  page.PaintTree(canvas, page.ClientRect());
  EXPECT_EQ(canvas.Text(), "fill 0,20 40x40 #FF0000\nframe 0,20 40x40 #000000 dotted\n");
  // The same key replaces its painter; removing it leaves the children alone.
  page.AddOverlay(&painted, [&](Canvas&) { ++painted; });
  canvas.Clear();
  page.PaintTree(canvas, page.ClientRect());
  // The replacing painter ran once for this paint.
  EXPECT_EQ(painted, 1);
  page.RemoveOverlay(&painted);
  canvas.Clear();
  page.PaintTree(canvas, page.ClientRect());
  // Once removed, the painter no longer runs and only the child's fill remains.
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(canvas.Text(), "fill 0,20 40x40 #FF0000\n");
}

TEST(Control, TheRootTellsItsHostOnceWhenSomethingNeedsPainting) {
  Tree t;
  int told = 0;
  // The root calls onInvalidated only when its dirty area goes from empty to not empty, and
  // TakeDirtyRect empties it again.
  t.root.onInvalidated = [&] { ++told; };
  t.inner->Invalidate();
  t.b->Invalidate();  // already dirty: the host has a paint coming
  EXPECT_EQ(told, 1);
  t.root.TakeDirtyRect();
  t.a->SetVisible(false);
  t.inner->Invalidate();  // not shown: nothing to paint
  EXPECT_EQ(told, 2);     // hiding a itself was news
  t.root.TakeDirtyRect();
  // Moving b dirties its old and new places but tells the host only once.
  t.b->SetBounds(Rect::Sized(0, 0, 5, 5));
  EXPECT_EQ(told, 3);
}

TEST(Control, TheHostWindowTakesTheFocusAwayAndBackWithoutMovingIt) {
  std::vector<std::string> log;
  ChainProbe root("root", log);
  Control* pic = root.Adopt(std::make_unique<ChainProbe>("pic", log));
  pic->SetFocus();
  log.clear();
  // ClearFocus and ReturnFocus log only the blur and the focus; no enter or leave calls are made.
  root.ClearFocus();
  EXPECT_EQ(root.FocusedControl(), nullptr);
  root.ReturnFocus(pic);
  EXPECT_EQ(root.FocusedControl(), pic);
  EXPECT_EQ(log, (std::vector<std::string>{"pic blur", "pic focus"}));  // the chain was never left
  ChainProbe stranger("stranger", log);
  root.ClearFocus();
  root.ReturnFocus(&stranger);  // not of this tree
  // ReturnFocus ignores a control outside the tree, so no control has the focus.
  EXPECT_EQ(root.FocusedControl(), nullptr);
}

}  // namespace
}  // namespace tolvane
