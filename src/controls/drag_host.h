// What the objects on a page need from the page and the workspace above
// them: undo steps, the edited and current object, the page's object order.
// The framework sits below both, so it sees them only through this.
#pragma once

#include <string>

namespace tolvane {

class TDragCustomControl;

class DragHost {
 public:
  virtual ~DragHost() = default;
  // Records, in the document's undo list, how `subject` is just before it changes.
  virtual void RecordUndo(TDragCustomControl& subject, const std::string& caption) = 0;
  // The object becomes the edited one (a text box that was edited drops its selection first).
  virtual void EditStart(TDragCustomControl& control) = 0;
  virtual void EditStop(TDragCustomControl& control) = 0;
  virtual void SetCurrentObject(TDragCustomControl& control) = 0;
  virtual TDragCustomControl* CurrentObject() const = 0;
  // A freely placed object went to the front or the back: its stored object
  // moves to the end or the start of the page's object list.
  virtual void ObjectRestacked(TDragCustomControl& control, bool toFront) = 0;
  // The object's context menu is asked for (a right click on it).
  virtual void ContextMenu(TDragCustomControl& /*target*/) {}
};

// A control that can say which host its objects work with (a page).
class DragHostProvider {
 public:
  virtual ~DragHostProvider() = default;
  virtual DragHost* HostForObjects() = 0;
};

}  // namespace tolvane
