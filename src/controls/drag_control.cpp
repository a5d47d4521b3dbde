#include "controls/drag_control.h"

#include <cstdlib>

namespace tolvane {

namespace {
// A pointer this far right is a parked control's, never a real press.
constexpr int kParkedX = 20000;
}  // namespace

TDragCustomControl::TDragCustomControl() {
  group_.SetHandleMode(2);
  group_.onBeginResize = [this] { BeginResize(); };
  group_.onEndResize = [this] { EndResize(); };
  group_.onHandleResize = [this] { RecordUndo(*this, ResizeUndoCaption()); };
}

DragHost* TDragCustomControl::GetWorkspace() {
  if (workspace_) return workspace_;
  Control* parent = Parent();
  if (auto* object = dynamic_cast<TDragCustomControl*>(parent)) workspace_ = object->GetWorkspace();
  else if (auto* page = dynamic_cast<DragHostProvider*>(parent)) workspace_ = page->HostForObjects();
  return workspace_;
}

void TDragCustomControl::RecordUndo(TDragCustomControl& subject, const std::string& caption) {
  if (caption.empty()) return;
  if (DragHost* host = GetWorkspace()) host->RecordUndo(subject, caption);
}

// ---- focus and selection

void TDragCustomControl::Select() {
  if (!preview_ && !inactive_) SetSelected(true);
}

void TDragCustomControl::Deselect() {
  // The deselection runs whole even when nothing was selected.
  deselecting_ = true;
  SetSelected(true);
  SetSelected(false);
  deselecting_ = false;
}

void TDragCustomControl::SetSelected(bool selected) {
  if (selected == selected_ && (selected || !deselecting_)) return;
  // Nothing is selected where nothing shows the handles: a preview or an
  // inactive object that called itself selected would leak into the workspace.
  if (selected && (preview_ || inactive_)) return;
  selected_ = selected;
  DragHost* host = EditedThroughWorkspace() ? GetWorkspace() : nullptr;
  if (selected) {
    group_.SetSelected(true);
    if (host) host->EditStart(*this);
  } else {
    if (host) host->EditStop(*this);
    group_.SetSelected(false);
  }
}

void TDragCustomControl::SetFramed(bool framed) {
  frameWanted_ = framed;
  ApplyFrame();
}

void TDragCustomControl::ApplyFrame() { group_.SetFramed(frameWanted_ && !preview_ && !inactive_); }

void TDragCustomControl::SetPreview(bool preview) {
  if (preview == preview_) return;
  preview_ = preview;
  ModeChanged(preview);
  // Frames, handles and hatching come and go with the mode.
  Invalidate();
}

void TDragCustomControl::SetInactive(bool inactive) {
  if (inactive == inactive_) return;
  inactive_ = inactive;
  ModeChanged(inactive);
}

void TDragCustomControl::ModeChanged(bool entering) {
  ApplyFrame();
  if (!HasFocus()) return;
  if (entering) Deselect();
  else if (!preview_ && !inactive_) Select();
}

bool TDragCustomControl::HasFocus() {
  if (selectOnFocusMessage) return Focused();
  for (Control* c = FocusedControl(); c; c = c->Parent())
    if (c == this) return true;
  return false;
}

void TDragCustomControl::FocusChanged(bool focused) {
  if (!selectOnFocusMessage) return;
  if (focused) Select();
  else Deselect();
}

void TDragCustomControl::FocusChainChanged(bool entered) {
  if (selectOnFocusMessage) return;
  if (entered) Select();
  else Deselect();
}

void TDragCustomControl::BoundsChanged() {
  if (!group_.Tracking()) group_.SetTrackRect(Bounds());
}

// ---- moving with the body

bool TDragCustomControl::PastMoveThreshold(BodyMove kind, Point from, Point to) {
  const int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
  switch (kind) {
    case BodyMove::Object: return (dx > 4 && dy > 1) || (dy > 4 && dx > 1);
    case BodyMove::Zone: return dx > 4 || dy > 4;
    case BodyMove::None: break;
  }
  return false;
}

void TDragCustomControl::MouseDown(const MouseEvent& e) {
  if (!preview_ && !inactive_ && !Focused()) SetFocus();
  if (e.button != MouseButton::Left || preview_ || inactive_ || BodyMoveKind() == BodyMove::None) return;
  pressPending_ = true;
  pressPoint_ = e.pos;
}

void TDragCustomControl::MouseMove(const MouseEvent& e) {
  const Rect b = Bounds();
  if (moving_) {
    // The outline keeps the object's size and follows the pointer from where it grabbed.
    group_.SetTrackRect(Rect::Sized(b.left + e.pos.x - grabPoint_.x, b.top + e.pos.y - grabPoint_.y, b.Width(),
                                    b.Height()));
    return;
  }
  if (!pressPending_) return;
  const BodyMove kind = BodyMoveKind();
  if (kind == BodyMove::Zone && e.pos.x >= kParkedX) {
    pressPending_ = false;
    return;
  }
  if (!PastMoveThreshold(kind, pressPoint_, e.pos)) return;
  pressPending_ = false;
  if (PlacedInline()) {
    StartInlineDrag();
    return;
  }
  moving_ = true;
  grabPoint_ = pressPoint_;
  RecordUndo(*this, MoveUndoCaption());
  group_.SetTracking(true);
  SetCapture();
  MouseMove(e);  // the outline where the pointer already is
}

void TDragCustomControl::MouseUp(const MouseEvent& e) {
  pressPending_ = false;
  // A right click opens the object's menu, whose commands act on the current
  // object: that is this one first, unless it is inactive here.
  if (e.button == MouseButton::Right && !moving_) {
    if (DragHost* host = GetWorkspace()) {
      if (!inactive_ || preview_) host->SetCurrentObject(*this);
      host->ContextMenu(*this);  // the menu opens and returns at once
    }
    return;
  }
  if (!moving_) return;
  group_.SetTracking(false);  // the object jumps to the outline
  ReleaseCapture();
  moving_ = false;
  SetFocus();
  // One more cycle at the new place, so the hooks see the object settled there.
  group_.SetTracking(true);
  group_.SetTracking(false);
  MoveEnded();
}

CursorShape TDragCustomControl::CursorAt(Point local) const {
  if (group_.Grayed()) return CursorShape::Drag;
  if (moving_) return BodyMoveKind() == BodyMove::Zone ? CursorShape::Move : CursorShape::Grab;
  return TNyTransCustomControl::CursorAt(local);
}

// ---- stacking

void TDragCustomControl::RestackStored(bool toFront) {
  if (DragHost* host = GetWorkspace()) host->ObjectRestacked(*this, toFront);
}

bool TDragCustomControl::Restack(bool toFront) {
  if (!Stackable() || !HasFocus()) return false;
  // The decoration stays just above its object: in front of it at the front,
  // and still in front of it, behind everything else, at the back.
  if (toFront) {
    BringToFront();
    group_.BringToFront();
  } else {
    group_.SendToBack();
    SendToBack();
  }
  // After the controls moved, so that the host can put back behind them
  // what must stay behind every object (a page's text and background).
  RestackStored(toFront);
  if (DragHost* host = GetWorkspace()) host->SetCurrentObject(*this);
  return true;
}

bool RestackCurrentObject(DragHost& host, bool toFront) {
  TDragCustomControl* current = host.CurrentObject();
  return current && current->Restack(toFront);
}

}  // namespace tolvane
