// A page stand-in that hosts objects, a host that writes down what the
// objects ask of it, and an object kind whose behaviour a test chooses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/drag_control.h"
#include "platform/fakes/recording_canvas.h"

namespace tolvane {

// Each callback appends a fixed string to log, so a test can check which requests a control made,
// how often and in what order.
class LoggingHost : public DragHost {
 public:
  std::vector<std::string> log;
  // Set only by SetCurrentObject and returned by CurrentObject, so it stays null until a control
  // asks to become current.
  TDragCustomControl* current = nullptr;
  void RecordUndo(TDragCustomControl&, const std::string& caption) override { log.push_back("undo " + caption); }
  void EditStart(TDragCustomControl&) override { log.push_back("edit start"); }
  void EditStop(TDragCustomControl&) override { log.push_back("edit stop"); }
  void SetCurrentObject(TDragCustomControl& c) override {
    current = &c;
    log.push_back("current");
  }
  TDragCustomControl* CurrentObject() const override { return current; }
  void ObjectRestacked(TDragCustomControl&, bool toFront) override {
    // The string records which way the control asked to be restacked: toFront true logs "stored to
    // front".
    log.push_back(toFront ? "stored to front" : "stored to back");
  }
  // Counts exact matches only. With log {"edit start", "edit stop", "edit start"}, Count("edit
  // start") is 2, because each comparison adds 1 or 0.
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log) n += e == entry;
    return n;
  }
};

// Each override either returns a public field the test sets beforehand or increments a counter, so
// a test chooses the behaviour and then reads back the calls.
class TestObject : public TDragCustomControl {
 public:
  BodyMove bodyMove = BodyMove::None;
  bool inlineInText = false, stackable = false, editedThroughWorkspace = true;
  std::string resizeCaption, moveCaption;
  int begun = 0, ended = 0, inlineDrags = 0, movesEnded = 0;
  Colour colour = 0x00FF00;

 protected:
  // One flat fill over the client area, so a recording canvas shows exactly one fill per object.
  void Paint(Canvas& c) override { c.FillRect(ClientRect(), colour); }
  void BeginResize() override { ++begun; }
  void EndResize() override { ++ended; }
  std::string ResizeUndoCaption() const override { return resizeCaption; }
  std::string MoveUndoCaption() const override { return moveCaption; }
  bool EditedThroughWorkspace() const override { return editedThroughWorkspace; }
  BodyMove BodyMoveKind() const override { return bodyMove; }
  bool PlacedInline() const override { return inlineInText; }
  void StartInlineDrag() override { ++inlineDrags; }
  void MoveEnded() override { ++movesEnded; }
  bool Stackable() const override { return stackable; }
};

// Every object added here reaches the same LoggingHost through HostForObjects.
class TestPage : public ScrollBox, public DragHostProvider {
 public:
  LoggingHost host;
  TestPage() { SetBounds(Rect::Sized(0, 0, 400, 300)); }
  DragHost* HostForObjects() override { return &host; }
  TestObject* Add(const Rect& bounds) {
    // The cast is to the type just created, which is what Adopt was handed.
    auto* o = static_cast<TestObject*>(Adopt(std::make_unique<TestObject>()));
    o->SetBounds(bounds);
    return o;
  }
  // The middle of a control, where the page receives the mouse.
  static Point Centre(const Control& c) { return c.ToRoot({c.Width() / 2, c.Height() / 2}); }
};

}  // namespace tolvane
