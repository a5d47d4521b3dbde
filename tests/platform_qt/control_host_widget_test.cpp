#include "platform/qt/control_host_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane {
namespace {

// A control that fills itself with its colour and logs what reaches it.
class Probe : public Control {
 public:
  Probe(std::string name, Colour colour, std::vector<std::string>& log)
      : name_(std::move(name)), colour_(colour), log_(log) {}
  int paints = 0, leaves = 0;
  bool takeKeys = true, takeChars = true;

  void Recolour(Colour c) {
    colour_ = c;
    Invalidate();
  }

 protected:
  void Paint(Canvas& c) override {
    ++paints;
    c.FillRect(ClientRect(), colour_);
  }
  void MouseDown(const MouseEvent& e) override { Log("down", e); }
  void MouseUp(const MouseEvent& e) override { Log("up", e); }
  void DoubleClick(const MouseEvent& e) override { Log("double", e); }
  void MouseLeave() override { ++leaves; }
  bool KeyDown(const KeyEvent& k) override {
    log_.push_back(name_ + " key " + std::to_string(static_cast<int>(k.key)) + (k.modifiers.shift ? " shift" : "") +
                   (k.modifiers.ctrl ? " ctrl" : ""));
    return takeKeys;
  }
  bool KeyPress(unsigned char c) override {
    log_.push_back(name_ + " char " + std::to_string(c));
    return takeChars;
  }
  void FocusChanged(bool focused) override { log_.push_back(name_ + (focused ? " focus" : " blur")); }

 private:
  void Log(const char* what, const MouseEvent& e) {
    static const char* buttons[] = {"none", "left", "right", "middle"};
    log_.push_back(name_ + " " + what + " " + std::to_string(e.pos.x) + "," + std::to_string(e.pos.y) + " " +
                   buttons[static_cast<int>(e.button)] + (e.modifiers.shift ? " shift" : "") +
                   (e.modifiers.ctrl ? " ctrl" : ""));
  }
  std::string name_;
  Colour colour_;
  std::vector<std::string>& log_;
};

// A page of 200x100 with two objects side by side, in a shown widget.
struct Page {
  std::vector<std::string> log;
  Probe root{"page", 0xFFFFFF, log};
  Probe* a = Add("a", Rect{10, 10, 60, 40}, 0x0000FF);
  Probe* b = Add("b", Rect{100, 10, 150, 40}, 0xFF0000);
  ControlHostWidget widget;

  Page() {
    widget.resize(200, 100);
    widget.SetRoot(&root);
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    log.clear();
  }
  ~Page() { widget.SetRoot(nullptr); }
  Probe* Add(const char* name, Rect r, Colour c) {
    auto* p = static_cast<Probe*>(root.Adopt(std::make_unique<Probe>(name, c, log)));
    p->SetBounds(r);
    return p;
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

// Runs the event loop until `done` or a second has passed.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

TEST(ControlHostWidget, MouseGoesToTheControlUnderIt) {
  Page p;
  EXPECT_EQ(p.root.Bounds(), Rect::Sized(0, 0, 200, 100));  // the root takes the widget's size
  struct Case {
    QPoint at;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    std::vector<std::string> told;
  } cases[] = {
      {{120, 20}, Qt::LeftButton, Qt::ShiftModifier, {"b down 20,10 left shift", "b up 20,10 left shift"}},
      {{15, 12}, Qt::RightButton, Qt::ControlModifier, {"a down 5,2 right ctrl", "a up 5,2 right ctrl"}},
      {{80, 80}, Qt::MiddleButton, {}, {"page down 80,80 middle", "page up 80,80 middle"}},
  };
  for (const Case& c : cases) {
    QTest::mouseClick(&p.widget, c.button, c.modifiers, c.at);
    EXPECT_EQ(p.Take(), c.told);
  }
  // A double click as the window system sends it.
  QTest::mouseClick(&p.widget, Qt::LeftButton, {}, QPoint(30, 30));
  QTest::mouseDClick(&p.widget, Qt::LeftButton, {}, QPoint(30, 30));
  QTest::mouseRelease(&p.widget, Qt::LeftButton, {}, QPoint(30, 30));
  EXPECT_EQ(p.Take(), (std::vector<std::string>{"a down 20,20 left", "a up 20,20 left", "a double 20,20 left",
                                                "a up 20,20 left"}));
  // Pressed in a, released over b: the capture keeps the release in a.
  QTest::mousePress(&p.widget, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseRelease(&p.widget, Qt::LeftButton, {}, QPoint(120, 20));
  EXPECT_EQ(p.Take(), (std::vector<std::string>{"a down 10,10 left", "a up 110,10 left"}));
}

TEST(ControlHostWidget, ThePointerLeavingTellsTheControlsItWasOver) {
  Page p;
  // Points no other test starts from: the test pointer stays where it was left.
  QTest::mouseMove(&p.widget, QPoint(33, 27));
  ASSERT_TRUE(WaitFor([&] { return p.root.HoveredControl() == p.a; }));
  QTest::mouseMove(&p.widget, QPoint(133, 27));
  ASSERT_TRUE(WaitFor([&] { return p.root.HoveredControl() == p.b; }));
  EXPECT_EQ(p.a->leaves, 1);
  EXPECT_EQ(p.root.leaves, 0);  // still over the page
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&p.widget, &leave);
  EXPECT_EQ(p.root.HoveredControl(), nullptr);
  EXPECT_EQ(p.b->leaves, 1);
  EXPECT_EQ(p.root.leaves, 1);
  EXPECT_EQ(p.a->leaves, 1);
}

TEST(ControlHostWidget, KeysAndTypedCharactersGoToTheFocus) {
  Page p;
  p.a->SetFocus();
  p.Take();
  auto send = [&](int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&p.widget, &e);
    return p.Take();
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(send(Qt::Key_Left, Qt::ShiftModifier, {}), V{"a key 0 shift"});
  EXPECT_EQ(send(Qt::Key_Return, {}, "\r"), V{"a key 8"});  // Enter is a key, not a character
  EXPECT_EQ(send(Qt::Key_Tab, {}, "\t"), V{"a key 10"});    // Tab stays with the engine
  EXPECT_EQ(send(Qt::Key_Delete, Qt::ControlModifier, {}), V{"a key 12 ctrl"});
  // Typed text arrives as bytes of the document's character set; what it
  // cannot hold is refused, as are shortcuts.
  EXPECT_EQ(send(Qt::Key_A, {}, "a"), V{"a char 97"});
  EXPECT_EQ(send(Qt::Key_E, {}, QString(QChar(0xE9))), V{"a char 233"});
  EXPECT_EQ(send(Qt::Key_E, {}, QString(QChar(0x20AC))), V{"a char 128"});
  EXPECT_EQ(send(Qt::Key_unknown, {}, QString(QChar(0x0436))), V{});
  EXPECT_EQ(send(Qt::Key_C, Qt::ControlModifier, QString(QChar(3))), V{});
  EXPECT_EQ(send(Qt::Key_X, Qt::AltModifier, "x"), V{});
  // Text from an input method (a composed character) is typed too.
  QInputMethodEvent composed;
  composed.setCommitString(QString(QChar(0xF1)));
  QApplication::sendEvent(&p.widget, &composed);
  EXPECT_EQ(p.Take(), V{"a char 241"});
}

TEST(ControlHostWidget, LosingTheWindowFocusBlursTheFocusedControlUntilItComesBack) {
  Page p;
  p.b->SetFocus();
  p.Take();
  auto focus = [&](QEvent::Type type, Qt::FocusReason reason) {
    QFocusEvent e(type, reason);
    QApplication::sendEvent(&p.widget, &e);
    return p.Take();
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(focus(QEvent::FocusOut, Qt::PopupFocusReason), V{});  // a menu over the page
  EXPECT_EQ(focus(QEvent::FocusOut, Qt::ActiveWindowFocusReason), V{"b blur"});
  EXPECT_EQ(p.root.FocusedControl(), nullptr);
  EXPECT_EQ(focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason), V{"b focus"});
  EXPECT_EQ(p.root.FocusedControl(), p.b);
  // A control that went away meanwhile does not get it back.
  focus(QEvent::FocusOut, Qt::OtherFocusReason);
  delete p.b;
  EXPECT_EQ(focus(QEvent::FocusIn, Qt::OtherFocusReason), V{});
  EXPECT_EQ(p.root.FocusedControl(), nullptr);
}

TEST(ControlHostWidget, RepaintsWhatTheEngineInvalidates) {
  Page p;
  ASSERT_TRUE(WaitFor([&] { return p.a->paints > 0 && p.b->paints > 0; }));
  const int bPaints = p.b->paints, aPaints = p.a->paints;
  p.a->Recolour(0x00FF00);
  ASSERT_TRUE(WaitFor([&] { return p.a->paints > aPaints; }));
  EXPECT_EQ(p.b->paints, bPaints);  // b was not touched
  const QImage shot = p.widget.grab().toImage();
  EXPECT_EQ(shot.pixelColor(30, 20), QColor(0, 255, 0));
  EXPECT_EQ(shot.pixelColor(120, 20), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(80, 80), QColor(255, 255, 255));
}

TEST(ControlHostWidget, ShowsTheCursorTheEngineAsksFor) {
  Page p;
  p.b->SetCursor(CursorShape::SizeNWSE);
  p.a->SetCursor(CursorShape::IBeam);
  const std::pair<QPoint, Qt::CursorShape> cases[] = {
      {{120, 20}, Qt::SizeFDiagCursor}, {{20, 20}, Qt::IBeamCursor}, {{80, 80}, Qt::ArrowCursor}};
  for (auto [at, shape] : cases) {
    QTest::mouseMove(&p.widget, at);
    EXPECT_TRUE(WaitFor([&] { return p.widget.cursor().shape() == shape; })) << at.x() << "," << at.y();
  }
}

TEST(ControlHostWidget, ScrollsAScrollingRootWithBarsAndTheWheel) {
  std::vector<std::string> log;
  ScrollBox page;
  auto* obj = static_cast<Probe*>(page.Adopt(std::make_unique<Probe>("obj", 0x0000FF, log)));
  obj->SetBounds(Rect::Sized(10, 500, 50, 50));
  page.SetContentSize(150, 1000);
  ControlHostWidget widget;
  widget.resize(200, 100);
  widget.SetRoot(&page);
  QScrollBar* bar = widget.VerticalBar();
  EXPECT_TRUE(bar->isVisibleTo(&widget));
  EXPECT_FALSE(widget.HorizontalBar()->isVisibleTo(&widget));  // 150 wide fits beside the bar
  EXPECT_EQ(page.Width(), 200 - bar->width());
  EXPECT_EQ(bar->maximum(), 1000 - 100);
  // A notch of the wheel nobody takes scrolls the page down; the bar follows.
  QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&widget, &wheel);
  EXPECT_GT(page.ScrollOffset().y, 0);
  EXPECT_EQ(bar->value(), page.ScrollOffset().y);
  // Moving the bar scrolls the page: the object comes under the pointer.
  bar->setValue(480);
  EXPECT_EQ(page.ScrollOffset(), (Point{0, 480}));
  QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(20, 30));
  EXPECT_EQ(log, (std::vector<std::string>{"obj down 10,10 left", "obj up 10,10 left"}));
  widget.SetRoot(nullptr);
}

}  // namespace
}  // namespace tolvane
