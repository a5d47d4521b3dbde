/*
 * Uses the same page fixture to check how a TDragCustomControl handles the mouse and focus: when a
 * press on its body becomes a move, how focus, selection and the workspace's edit log go together,
 * how preview and inactive states hide the decoration, how a zone inside a picture shares
 * selection with it, how restacking carries an object's lines and handles along, and where a
 * see-through control sends its repaints. A move, like a resize, changes only an outline until the
 * release, then records one undo step with the move caption.
 */
#include <gtest/gtest.h>

#include "drag_fixture.h"

namespace tolvane {
namespace {

using BodyMove = TDragCustomControl::BodyMove;
const char* const kMoveCaption = "Déplacement d'une zone sensible";

// Per the cases: for an object, 5 on one axis with 1 on the other does not start a move but 5 with
// 2 does, and a straight drag never does; a zone moves with 5 on either axis; 4 is never enough. A
// text box never moves, and an inline object hands one drag to its text.
TEST(DragControl, MovingWithTheBodyStartsOnlyPastTheThreshold) {
  struct Case {
    const char* name;
    BodyMove kind;
    bool inlineInText;
    std::vector<Point> path;  // from the press
    bool moves;
  } cases[] = {
      {"object, purely horizontal", BodyMove::Object, false, {{20, 0}}, false},
      {"object, purely vertical", BodyMove::Object, false, {{0, -20}}, false},
      {"object, 4 pixels is not past", BodyMove::Object, false, {{4, 4}}, false},
      {"object, 5 and 1", BodyMove::Object, false, {{5, -1}}, false},
      {"object, 5 and 2", BodyMove::Object, false, {{5, 2}}, true},
      {"object follows the pointer", BodyMove::Object, false, {{2, -5}, {30, -12}}, true},
      {"zone, one axis is enough", BodyMove::Zone, false, {{5, 0}}, true},
      {"zone, 4 pixels is not past", BodyMove::Zone, false, {{-4, 4}}, false},
      {"zone, a parked pointer cancels the press", BodyMove::Zone, false, {{20000, 0}, {30, 0}}, false},
      {"a text box does not move", BodyMove::None, false, {{30, 30}}, false},
      {"an inline object hands over to its text", BodyMove::Object, true, {{10, 10}, {40, 40}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPage page;
    const Rect start = Rect::Sized(100, 100, 60, 40);
    TestObject* o = page.Add(start);
    o->bodyMove = c.kind;
    o->inlineInText = c.inlineInText;
    o->moveCaption = kMoveCaption;
    const Point press{110, 110};
    ASSERT_EQ(page.SendMouseDown(press), o);
    // Offsets are sent in order, so a case can cross the threshold late or be cancelled by an
    // earlier point.
    for (Point p : c.path) page.SendMouseMove(press + p);
    const Point last = press + c.path.back();
    EXPECT_EQ(o->Moving(), c.moves);
    EXPECT_EQ(TrackingInProgress(), c.moves);
    EXPECT_EQ(o->Bounds(), start);  // only the outline moves until the release
    if (c.moves) {
      // A zone being moved shows the move cursor, an object the grab cursor.
      EXPECT_EQ(page.CursorAtRoot(last), c.kind == BodyMove::Zone ? CursorShape::Move : CursorShape::Grab);
    }
    page.SendMouseUp(last);

    // A move shifts the bounds by the last offset; otherwise they stay where they were.
    const Point by = c.moves ? c.path.back() : Point{};
    EXPECT_EQ(o->Bounds(), start.Offset(by));
    EXPECT_EQ(page.host.Count(std::string("undo ") + kMoveCaption), c.moves ? 1 : 0);
    EXPECT_EQ(o->begun, c.moves ? 2 : 0);  // the move, then one more cycle at the new place
    EXPECT_EQ(o->ended, c.moves ? 2 : 0);
    EXPECT_EQ(o->movesEnded, c.moves ? 1 : 0);
    EXPECT_EQ(o->inlineDrags, c.inlineInText ? 1 : 0);
    EXPECT_FALSE(TrackingInProgress());
    EXPECT_FALSE(o->Moving());
    EXPECT_TRUE(o->Focused());
    if (c.moves) {
      // Handle 1 follows the moved object, centred on its new top-left corner.
      EXPECT_EQ(o->Group().Handle(1)->Bounds().TopLeft(), (start.Offset(by).TopLeft() - Point{4, 4}));
    }
  }
}

// A click focuses and selects a and shows its lines; a press on b ends a's selection at once,
// destroying its handles, and the log shows a's editing stopped before b's starts.
TEST(DragControl, FocusAndSelectionGoTogether) {
  TestPage page;
  TestObject* a = page.Add(Rect::Sized(10, 10, 50, 50));
  TestObject* b = page.Add(Rect::Sized(100, 10, 50, 50));
  TestObject* zone = page.Add(Rect::Sized(200, 10, 30, 30));
  zone->editedThroughWorkspace = false;
  auto& log = page.host.log;

  page.SendMouseDown({20, 20});
  page.SendMouseUp({20, 20});
  EXPECT_TRUE(a->Focused());
  EXPECT_TRUE(a->Selected());
  EXPECT_TRUE(a->Group().Line(1)->Visible());
  page.SendMouseDown({110, 20});
  EXPECT_FALSE(a->Selected());
  EXPECT_EQ(a->Group().Handle(1), nullptr);
  EXPECT_TRUE(b->Selected());
  EXPECT_EQ(log, (std::vector<std::string>{"edit start", "edit stop", "edit start"}));
  // A click zone is selected without becoming the edited object.
  log.clear();
  // A zone with editedThroughWorkspace off is selected on focus but only stops b's editing; no
  // edit start follows.
  zone->SetFocus();
  EXPECT_TRUE(zone->Group().Selected());
  EXPECT_EQ(log, (std::vector<std::string>{"edit stop"}));
}

TEST(DragControl, PreviewAndInactiveHideTheDecorationOfTheFocusedObject) {
  struct Case {
    const char* name;
    void (TDragCustomControl::*set)(bool);
  } cases[] = {{"preview", &TDragCustomControl::SetPreview}, {"inactive", &TDragCustomControl::SetInactive}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPage page;
    TestObject* a = page.Add(Rect::Sized(10, 10, 50, 50));
    TestObject* b = page.Add(Rect::Sized(100, 10, 50, 50));
    b->SetFocus();
    b->SetFramed(true);
    // Both states are tried through one member pointer. Turning one on drops the focused object's
    // selection and handles and turns the group's frame off, while FrameWanted keeps the request
    // so the frame returns when the state is left.
    page.TakeDirtyRect();
    (b->*c.set)(true);
    // What the object looks like changes: its place is painted again.
    const Rect dirty = page.TakeDirtyRect();
    EXPECT_EQ(dirty.Intersect(b->Bounds()), b->Bounds());
    EXPECT_FALSE(b->Selected());
    EXPECT_EQ(b->Group().Handle(1), nullptr);
    EXPECT_FALSE(b->Group().Framed());
    EXPECT_TRUE(b->FrameWanted());
    EXPECT_FALSE(b->Group().Line(1)->Visible());
    // Such an object neither takes the focus on a click nor moves.
    (a->*c.set)(true);
    // Even with a body that can move, an object in the state ignores the press and the drag and
    // does not take the focus.
    a->bodyMove = BodyMove::Object;
    page.SendMouseDown({20, 20});
    page.SendMouseMove({40, 40});
    EXPECT_FALSE(a->Focused());
    EXPECT_FALSE(a->Moving());
    page.SendMouseUp({40, 40});
    // Nor is it selected by asking: no object is selected without handles.
    a->SetSelected(true);
    EXPECT_FALSE(a->Selected());
    EXPECT_EQ(a->Group().Handle(1), nullptr);
    // Leaving the state gives the focused object its selection and frame back.
    (b->*c.set)(false);
    EXPECT_TRUE(b->Selected());
    EXPECT_NE(b->Group().Handle(1), nullptr);
    EXPECT_TRUE(b->Group().Framed());
  }
}

// The picture turns select-on-focus-message off and adopts the zone as its child. Clicking the
// zone selects both, reaches the workspace through the picture and puts the zone's handles on the
// picture; clicking the picture's own body deselects the zone only, and focusing another object
// deselects the picture.
TEST(DragControl, APictureStaysSelectedWhileOneOfItsZonesHasTheFocus) {
  TestPage page;
  TestObject* picture = page.Add(Rect::Sized(10, 10, 200, 200));
  picture->selectOnFocusMessage = false;
  auto* zone = static_cast<TestObject*>(picture->Adopt(std::make_unique<TestObject>()));
  zone->SetBounds(Rect::Sized(20, 20, 30, 30));
  zone->editedThroughWorkspace = false;
  TestObject* other = page.Add(Rect::Sized(300, 10, 50, 50));

  page.SendMouseDown({40, 40});  // on the zone
  page.SendMouseUp({40, 40});
  EXPECT_TRUE(zone->Focused());
  EXPECT_TRUE(zone->Selected());
  EXPECT_TRUE(picture->Selected());
  EXPECT_EQ(zone->GetWorkspace(), &page.host);  // through its picture
  EXPECT_NE(zone->Group().Handle(1)->Parent(), &page);  // the zone's handles live on the picture
  page.SendMouseDown({15, 15});  // on the picture itself
  page.SendMouseUp({15, 15});
  EXPECT_FALSE(zone->Selected());
  EXPECT_TRUE(picture->Selected());
  other->SetFocus();
  EXPECT_FALSE(picture->Selected());
  EXPECT_EQ(page.host.log, (std::vector<std::string>{"edit start", "edit stop", "edit start"}));
}

// Sending b back puts it first among the page's children, followed by its 4 lines (TBoxBorder) and
// 8 handles (TDragBorder), then a and c, so a answers the hit test at 60,60 where they overlap;
// the workspace logs the store and makes b current.
TEST(DragControl, SendingToTheBackStacksTheObjectAndItsDecorationBehindTheOthers) {
  TestPage page;
  TestObject* a = page.Add(Rect::Sized(10, 10, 100, 100));
  TestObject* b = page.Add(Rect::Sized(50, 50, 100, 100));
  TestObject* c = page.Add(Rect::Sized(300, 10, 50, 50));
  b->stackable = true;
  b->SetFocus();
  EXPECT_EQ(page.ControlAt({60, 60}), b);

  ASSERT_TRUE(b->Restack(false));
  const auto& ch = page.Children();
  ASSERT_EQ(ch.size(), 3u + 12);
  EXPECT_EQ(ch[0], b);
  for (int i = 1; i <= 4; ++i) EXPECT_NE(dynamic_cast<TBoxBorder*>(ch[i]), nullptr) << i;
  for (int i = 5; i <= 12; ++i) EXPECT_NE(dynamic_cast<TDragBorder*>(ch[i]), nullptr) << i;
  EXPECT_EQ(ch[13], a);
  EXPECT_EQ(ch[14], c);
  EXPECT_EQ(page.ControlAt({60, 60}), a);
  EXPECT_EQ(page.host.log, (std::vector<std::string>{"edit start", "stored to back", "current"}));
  EXPECT_EQ(page.host.CurrentObject(), b);

  // RestackCurrentObject acts on the workspace's current object, b; bringing it forward places it
  // and its 12 decorations after a and c, at indexes 2 to 14.
  ASSERT_TRUE(RestackCurrentObject(page.host, true));
  EXPECT_EQ(ch[2], b);
  for (int i = 3; i <= 6; ++i) EXPECT_NE(dynamic_cast<TBoxBorder*>(ch[i]), nullptr) << i;
  for (int i = 7; i <= 14; ++i) EXPECT_NE(dynamic_cast<TDragBorder*>(ch[i]), nullptr) << i;
  EXPECT_EQ(page.host.log.back(), "current");

  // Only a focused object of a kind that stacks takes the commands.
  a->SetFocus();
  // a is focused but not stackable and b is stackable but no longer focused, so both refuse and
  // only the two earlier stores are logged.
  EXPECT_FALSE(a->Restack(true));
  EXPECT_FALSE(b->Restack(false));
  EXPECT_EQ(page.host.Count("stored to back") + page.host.Count("stored to front"), 2);
}

// A see-through control whose opacity a test chooses.
class Pane : public TNyTransCustomControl {
 public:
  bool opaque = true;
  bool IsOpaque() const override { return opaque; }
};

// InvalidateTransparent returns the control that takes the repaint: an opaque inner pane keeps it,
// a see-through one passes it to the outer pane whatever that pane's opacity. The root's dirty
// rectangle is the same either way: 1,2 in inner, at 5,5 in outer, at 10,10 in root, gives 16,17
// and 3x4.
TEST(DragControl, RepaintsGoToTheControlThatShowsThroughATransparentOne) {
  struct Case {
    bool innerOpaque, outerOpaque;
    bool landsOnInner;
  } cases[] = {{true, false, true}, {false, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.innerOpaque << c.outerOpaque);
    Control root;
    root.SetBounds(Rect::Sized(0, 0, 200, 200));
    auto* outer = static_cast<Pane*>(root.Adopt(std::make_unique<Pane>()));
    outer->SetBounds(Rect::Sized(10, 10, 100, 100));
    auto* inner = static_cast<Pane*>(outer->Adopt(std::make_unique<Pane>()));
    inner->SetBounds(Rect::Sized(5, 5, 50, 50));
    inner->opaque = c.innerOpaque;
    outer->opaque = c.outerOpaque;
    root.TakeDirtyRect();
    Control* on = inner->InvalidateTransparent(Rect::Sized(1, 2, 3, 4));
    EXPECT_EQ(on, c.landsOnInner ? static_cast<Control*>(inner) : outer);
    EXPECT_EQ(root.TakeDirtyRect(), Rect::Sized(16, 17, 3, 4));  // the same place, wherever it went
  }
}

}  // namespace
}  // namespace tolvane
