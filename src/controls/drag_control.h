// The base of every object on a page: text boxes, tables, pictures, click
// zones, form controls, multimedia and floating frames. It ties keyboard
// focus to selection, shows the selection decoration, resizes with the
// handles, moves with its body through the outline when the kind wants it,
// and restacks itself with its decoration.
#pragma once

#include <string>

#include "controls/drag_border.h"
#include "controls/drag_host.h"
#include "controls/transparent_control.h"

namespace tolvane {

class TDragCustomControl : public TNyTransCustomControl {
 public:
  TDragCustomControl();

  TDragBorderGroup& Group() { return group_; }
  const TDragBorderGroup& Group() const { return group_; }

  // The host that shows the object, looked up once: an object under another
  // object asks that one, an object under a page asks the page.
  virtual DragHost* GetWorkspace();
  void SetWorkspace(DragHost* host) { workspace_ = host; }

  bool Selected() const { return selected_; }
  bool FrameWanted() const { return frameWanted_; }
  bool Inactive() const { return inactive_; }
  bool Animated() const { return animated_; }
  bool Preview() const { return preview_; }
  // True: gaining and losing the focus itself selects and deselects. False
  // (pictures): the focus coming into it or a control under it (its zones)
  // and going elsewhere do.
  bool selectOnFocusMessage = true;

  // Preview: the page runs as a reader sees it. Inactive: shown, not editable here.
  virtual void SetPreview(bool preview);
  virtual void SetAnimated(bool animated) { animated_ = animated; }
  virtual void SetInactive(bool inactive);
  virtual void SetSelected(bool selected);
  // The dotted frame, shown only outside preview and inactive.
  void SetFramed(bool framed);
  virtual void Select();
  // Always runs the whole deselection, whatever the state was.
  virtual void Deselect();

  // The stacking commands: false when the object does not take them (not a
  // kind that stacks, or not focused).
  bool Restack(bool toFront);

  // Whether a move from `from` to `to` starts moving the object with its
  // body. An object needs more than 4 pixels along one axis and more than 1
  // along the other; a click zone more than 4 along either.
  enum class BodyMove { None, Object, Zone };
  static bool PastMoveThreshold(BodyMove kind, Point from, Point to);
  bool Moving() const { return moving_; }

  CursorShape CursorAt(Point local) const override;

 protected:
  // Called at the start and the end of every tracking, resizing and moving alike.
  virtual void BeginResize() {}
  virtual void EndResize() {}
  // The captions of the undo steps a resize with the handles and a move with
  // the body record, once per gesture; empty records none.
  virtual std::string ResizeUndoCaption() const { return {}; }
  virtual std::string MoveUndoCaption() const { return {}; }
  // Through the workspace; nothing for an empty caption or without one.
  void RecordUndo(TDragCustomControl& subject, const std::string& caption);

  // Click zones and tables are never the workspace's edited object.
  virtual bool EditedThroughWorkspace() const { return true; }

  // How a press on the body moves the object: not at all (text boxes), as
  // an object, or as a click zone.
  virtual BodyMove BodyMoveKind() const { return BodyMove::None; }
  // An object in the flow of a text does not move by itself: past the
  // threshold its text box starts dragging it inside the text.
  virtual bool PlacedInline() const { return false; }
  virtual void StartInlineDrag() {}
  // The object is at its new place after a move (pictures store it).
  virtual void MoveEnded() {}

  // The kinds that take the stacking commands (click zones, freely placed pictures).
  virtual bool Stackable() const { return false; }
  // Moves the stored object with the control; by default in the page's object list.
  virtual void RestackStored(bool toFront);

  void MouseDown(const MouseEvent& e) override;
  void MouseMove(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;
  void FocusChanged(bool focused) override;
  void FocusChainChanged(bool entered) override;
  // Keeps the decoration on the object's bounds; kinds that override it call it.
  void BoundsChanged() override;

 private:
  // Focused itself, or, when selection follows the focus chain, something under it.
  bool HasFocus();
  void ApplyFrame();
  void ModeChanged(bool entering);

  TDragBorderGroup group_{*this};
  DragHost* workspace_ = nullptr;
  bool selected_ = false, frameWanted_ = false, inactive_ = false, animated_ = false, preview_ = false;
  bool pressPending_ = false, moving_ = false;
  bool deselecting_ = false;
  Point pressPoint_, grabPoint_;
};

// The stacking commands of the main window: on the workspace's current object.
bool RestackCurrentObject(DragHost& host, bool toFront);

}  // namespace tolvane
