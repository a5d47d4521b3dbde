// Controls that look transparent over the page: they erase no background and
// paint only what they cover, so whatever lies under them shows through. A
// control that does not paint its whole rectangle says so with IsOpaque, and
// its repaints go to the parent that shows through it.
#pragma once

#include "platform/control.h"

namespace tolvane {

class TNyTransCustomControl : public Control {
 public:
  // Whether the control paints its whole rectangle.
  virtual bool IsOpaque() const { return true; }

  // Invalidates `local` on the nearest control up the tree that paints it:
  // this one when opaque or under a control of another kind, else its parent
  // by the same rule. Returns that control.
  Control* InvalidateTransparent(const Rect& local);
  Control* InvalidateTransparent() { return InvalidateTransparent(ClientRect()); }
  // Shows or hides; hiding over a see-through parent repaints what it covered there.
  void SetVisibleTransparent(bool visible);
  // Shown and hidden at once, leaving a repaint of its place (the caret's blink).
  void Flash();

  // No move-by-window-position switch: SetBounds already repaints the old
  // and the new place on the parent, with nothing hidden in between.

  // The keys the control takes for itself rather than leaving them to
  // navigation between controls.
  struct WantedKeys {
    bool arrows = true, tab = true, allKeys = true, chars = true;
  };
  virtual WantedKeys KeysWanted() const { return {}; }
};

// Leaves arrows, tab and the other keys to navigation; still takes characters.
class TTransMouseControl : public TNyTransCustomControl {
 public:
  WantedKeys KeysWanted() const override { return {false, false, false, true}; }
};

// Shows something and answers nothing: presses, moves and keys are ignored.
class TTransNoEventsControl : public TTransMouseControl {};

}  // namespace tolvane
