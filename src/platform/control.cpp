/*
 * Keeps a tree of controls in which showing (parent, children) and owning (owner, owned) are
 * separate links, and the root alone holds the focus, capture, hover and dirty rectangle for the
 * whole tree. Every change that removes or hides a subtree first clears those root pointers where
 * they point inside it, through ForgetSubtreeAt. Invalidation maps a rectangle up to the root and
 * merges it into the dirty rectangle. PaintDirty then paints that area depth-first with Save, Clip
 * and Translate. Input enters at the root in root coordinates and is routed to the capturing
 * control or the one hit-tested under the point.
 */
#include "platform/control.h"

#include <algorithm>

namespace tolvane {

Control::~Control() {
  if (onDestroyed) onDestroyed(this);
  // Runs before any links are cut, so the root still finds focus, capture or hover that point into
  // this subtree.
  ForgetSubtreeAt(Root());
  // Children this control does not own stay alive, detached; owned ones go
  // with it, after they were let go so that they do not reach back into it.
  std::vector<std::unique_ptr<Control>> owned = std::move(owned_);
  // A moved-from vector is only valid, not guaranteed empty; clearing it means no owned child can
  // find itself listed here while it is destroyed.
  owned_.clear();
  // With owner_ cleared, each owned child's destructor skips the release-from-owner step and
  // leaves this half-destroyed control alone.
  for (auto& o : owned) o->owner_ = nullptr;
  // Each child becomes a root of its own, so it must not keep root-only pointers.
  for (Control* c : children_) {
    c->parent_ = nullptr;
    c->focus_ = c->capture_ = c->hover_ = nullptr;
  }
  children_.clear();
  // Owned children are destroyed only now, after the parent links are cut, so their Detach does
  // not touch this control's children_ list.
  owned.clear();
  if (owner_) {
    // This control is already being destroyed, so the owner's unique_ptr gives it up without
    // deleting it, and the empty slot is then erased.
    for (auto& o : owner_->owned_)
      if (o.get() == this) o.release();
    auto& list = owner_->owned_;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    owner_ = nullptr;
  }
  Detach();
}

void Control::ForgetSubtreeAt(Control* root) {
  auto inside = [this](Control* c) {
    for (; c; c = c->parent_)
      if (c == this) return true;
    return false;
  };
  if (inside(root->focus_)) root->focus_ = nullptr;
  if (inside(root->capture_)) root->capture_ = nullptr;
  // The pointer is still over what held the control, which hears when it leaves.
  if (inside(root->hover_)) root->hover_ = root == this ? nullptr : parent_;
}

void Control::Detach() {
  if (!parent_) {
    focus_ = capture_ = hover_ = nullptr;
    return;
  }
  // The old area is repainted in the parent's client coordinates, which are its bounds shifted
  // back by the parent's scroll, the same as OriginInParent.
  if (visible_) parent_->Invalidate(bounds_.Offset(-parent_->scroll_.x, -parent_->scroll_.y));
  ForgetSubtreeAt(Root());
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Control::SetParent(Control* parent) {
  if (parent == parent_) return;
  // Walking up from the new parent rejects cycles, including the case where the new parent lies
  // inside this control's own subtree.
  for (Control* p = parent; p; p = p->parent_)
    if (p == this) return;  // a control cannot go under itself
  Detach();
  parent_ = parent;
  if (parent_) {
    // Focus or capture held inside the moved subtree is lost rather than carried into the new
    // tree.
    focus_ = capture_ = hover_ = nullptr;  // no longer a root
    parent_->children_.push_back(this);
    Invalidate();
  }
}

Control* Control::Adopt(std::unique_ptr<Control> child) {
  Control* c = child.get();
  if (!c) return nullptr;
  // The child leaves its previous owner's list without being deleted, so each control is owned by
  // at most one list.
  if (c->owner_) {  // from its previous owner
    for (auto& o : c->owner_->owned_)
      if (o.get() == c) o.release();
    auto& list = c->owner_->owned_;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  }
  c->owner_ = this;
  owned_.push_back(std::move(child));
  c->SetParent(this);
  return c;
}

Control* Control::Root() {
  Control* c = this;
  while (c->parent_) c = c->parent_;
  return c;
}

void Control::BringToFront() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.push_back(this);
  Invalidate();
}

void Control::SendToBack() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.insert(s.begin(), this);
  Invalidate();
}

void Control::SetBounds(const Rect& bounds) {
  if (bounds == bounds_) return;
  if (parent_ && visible_) parent_->Invalidate(bounds_.Offset(-parent_->scroll_.x, -parent_->scroll_.y));
  bounds_ = bounds;
  Invalidate();
  BoundsChanged();
}

Point Control::OriginInParent() const {
  return parent_ ? bounds_.TopLeft() - parent_->scroll_ : bounds_.TopLeft();
}

Point Control::ToRoot(Point local) const {
  Point p = local;
  // The loop stops below the root, so root coordinates are the root's client coordinates and the
  // root's own bounds offset is never added.
  for (const Control* c = this; c->parent_; c = c->parent_) p = p + c->OriginInParent();
  return p;
}

Point Control::FromRoot(Point root) const { return root - ToRoot({0, 0}); }

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  if (!visible) {
    // Invalidate does nothing on an invisible control, so the area is marked while the control
    // still shows, and again after it appears.
    Invalidate();
    ForgetSubtreeAt(Root());
  }
  visible_ = visible;
  if (visible) Invalidate();
}

bool Control::Showing() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void Control::SetFocus() {
  Control* root = Root();
  Control* old = root->focus_;
  if (old == this) return;
  root->focus_ = this;
  // The chains are taken before anyone is told, since a handler may move the focus again.
  std::vector<Control*> left, entered;
  for (Control* c = old; c; c = c->parent_) left.push_back(c);
  for (Control* c = this; c; c = c->parent_) entered.push_back(c);
  // Only the shared ancestors are stripped. For example, when focus moves from A to its parent P,
  // left keeps [A] and entered becomes empty, so P hears FocusChanged(true) but no chain change.
  while (!left.empty() && !entered.empty() && left.back() == entered.back()) {
    left.pop_back();
    entered.pop_back();
  }
  // Everything the focus leaves hears of it before anything it comes to.
  if (old) old->FocusChanged(false);
  for (Control* c : left) {
    // A handler that moved the focus again stops these notifications, because the newer SetFocus
    // call sends its own.
    if (root->focus_ != this) return;  // a newer change tells its own story
    c->FocusChainChanged(false);
  }
  if (root->focus_ != this) return;
  FocusChanged(true);
  for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
    if (root->focus_ != this) return;
    (*it)->FocusChainChanged(true);
  }
}

void Control::ClearFocus() {
  Control* old = focus_;
  focus_ = nullptr;
  if (old) old->FocusChanged(false);
}

void Control::ReturnFocus(Control* c) {
  // Does nothing when a control already has the focus or when c belongs to another tree; no chain
  // notifications are sent either way.
  if (!c || focus_ || c->Root() != this) return;
  focus_ = c;
  c->FocusChanged(true);
}

bool Control::Focused() { return Root()->focus_ == this; }

void Control::ReleaseCapture() {
  Control* root = Root();
  if (root->capture_ == this) root->capture_ = nullptr;
}

void Control::Invalidate(const Rect& local) {
  if (!visible_) return;
  // Cut to what each control up the tree shows of it.
  Rect r = local.Intersect(ClientRect());
  const Control* c = this;
  // For example, a rectangle of 10,10 to 20,20 in a child whose origin is 5,5 becomes 15,15 to
  // 25,25 in the parent and is then clipped to the parent's client area. A hidden ancestor
  // discards it entirely.
  for (; c->parent_ && !r.Empty(); c = c->parent_) {
    if (!c->parent_->visible_) return;
    r = r.Offset(c->OriginInParent()).Intersect(c->parent_->ClientRect());
  }
  if (r.Empty()) return;
  Control* root = const_cast<Control*>(c);
  // The host is told only when the tree goes from clean to dirty; later invalidations before the
  // next paint just widen the union.
  const bool wasClean = root->dirty_.Empty();
  root->dirty_ = root->dirty_.Union(r);
  if (wasClean && root->onInvalidated) root->onInvalidated();
}

Rect Control::TakeDirtyRect() {
  Rect r = dirty_;
  dirty_ = Rect{};
  return r;
}

void Control::PaintDirty(Canvas& canvas) {
  Rect area = TakeDirtyRect();
  if (!area.Empty()) PaintTree(canvas, area);
}

void Control::PaintTree(Canvas& canvas, const Rect& area) {
  if (!visible_) return;
  Rect mine = area.Intersect(ClientRect());
  if (mine.Empty()) return;
  canvas.Save();
  canvas.Clip(mine);
  Paint(canvas);
  // Iterates over a copy, so a Paint that reorders, adds or detaches children does not disturb the
  // loop.
  for (Control* child : std::vector<Control*>(children_)) {
    if (!child->visible_) continue;
    const Point at = child->OriginInParent();
    Rect inChild = mine.Offset(-at.x, -at.y).Intersect(child->ClientRect());
    if (inChild.Empty()) continue;
    canvas.Save();
    canvas.Translate(at.x, at.y);
    child->PaintTree(canvas, inChild);
    canvas.Restore();
  }
  if (!overlays_.empty()) {
    canvas.Save();
    // Undoing the scroll puts overlays in the same coordinates as the children's bounds. The
    // overlay list is also copied, so painters may add or remove overlays while painting.
    canvas.Translate(-scroll_.x, -scroll_.y);
    for (auto& [key, paint] : decltype(overlays_)(overlays_)) paint(canvas);
    canvas.Restore();
  }
  canvas.Restore();
}

void Control::AddOverlay(const void* key, std::function<void(Canvas&)> paint) {
  for (auto& o : overlays_)
    if (o.first == key) {
      // Replacing in place keeps the overlay's paint order.
      o.second = std::move(paint);
      return;
    }
  overlays_.emplace_back(key, std::move(paint));
}

void Control::RemoveOverlay(const void* key) {
  std::erase_if(overlays_, [key](const auto& o) { return o.first == key; });
}

Control* Control::ControlAt(Point root) {
  // Children front to back, deepest first.
  std::vector<Control*> path;
  Control* hit = nullptr;
  Point p = root;
  Control* c = this;
  if (!c->visible_ || !c->ClientRect().Contains(p)) return nullptr;
  // A disabled root is no hit itself, yet an enabled child under the point still is.
  hit = c->enabled_ ? c : nullptr;
  for (bool descended = true; descended;) {
    descended = false;
    // Reverse order tries the front-most sibling first. The outer loop descends into the first
    // child that contains the point and repeats until no child does.
    for (auto it = c->children_.rbegin(); it != c->children_.rend(); ++it) {
      Control* child = *it;
      Point local = p - child->OriginInParent();
      if (!child->visible_ || !child->ClientRect().Contains(local)) continue;
      if (!child->enabled_) return hit;  // a disabled control swallows what falls on it
      c = child;
      p = local;
      hit = child;
      descended = true;
      break;
    }
  }
  return hit;
}

template <class F>
Control* Control::Deliver(Point root, F&& handler) {
  // A captured pointer keeps going to the pressed control even outside its bounds; the position is
  // still converted into that control's coordinates.
  Control* target = capture_ ? capture_ : ControlAt(root);
  if (!target) return nullptr;
  MouseEvent e;
  e.pos = target->FromRoot(root);
  handler(*target, e);
  return target;
}

Control* Control::SendMouseDown(Point root, MouseButton button, Modifiers modifiers) {
  return Deliver(root, [&](Control& t, MouseEvent& e) {
    e.button = button;
    e.modifiers = modifiers;
    // Capture is set before the handler runs, so MouseDown can release it again.
    capture_ = &t;
    t.MouseDown(e);
  });
}

Control* Control::SendMouseMove(Point root, Modifiers modifiers) {
  // Hover follows the hit-tested control even while another control holds the capture.
  SetHovered(ControlAt(root));
  return Deliver(root, [&](Control& t, MouseEvent& e) {
    e.button = MouseButton::None;
    e.modifiers = modifiers;
    t.MouseMove(e);
  });
}

void Control::SendMouseLeave() { SetHovered(nullptr); }

void Control::SetHovered(Control* now) {
  Control* was = hover_;
  if (was == now) return;
  hover_ = now;
  // Only the controls the pointer left: a parent still holds a pointer that
  // went onto one of its children.
  auto holds = [now](const Control* c) {
    for (const Control* n = now; n; n = n->parent_)
      if (n == c) return true;
    return false;
  };
  std::vector<Control*> left;
  for (Control* c = was; c; c = c->parent_)
    if (!holds(c)) left.push_back(c);
  for (Control* c : left) c->MouseLeave();
}

Control* Control::SendMouseUp(Point root, MouseButton button, Modifiers modifiers) {
  return Deliver(root, [&](Control& t, MouseEvent& e) {
    e.button = button;
    e.modifiers = modifiers;
    // Capture is cleared before the handler, but the target was already picked, so the release
    // still reaches the capturing control.
    capture_ = nullptr;
    t.MouseUp(e);
  });
}

Control* Control::SendDoubleClick(Point root, MouseButton button, Modifiers modifiers) {
  return Deliver(root, [&](Control& t, MouseEvent& e) {
    e.button = button;
    e.modifiers = modifiers;
    t.DoubleClick(e);
  });
}

bool Control::SendWheel(Point root, int delta) {
  // Each control on the way up gets the point in its own coordinates.
  for (Control* c = capture_ ? capture_ : ControlAt(root); c; c = c->parent_)
    if (c->Wheel(delta, c->FromRoot(root))) return true;
  return false;
}

bool Control::SendKey(const KeyEvent& key) {
  // A disabled control is skipped, yet its enabled ancestors still get the key.
  for (Control* c = focus_; c; c = c->parent_)
    if (c->enabled_ && c->KeyDown(key)) return true;
  return false;
}

bool Control::SendChar(unsigned char ch) {
  for (Control* c = focus_; c; c = c->parent_)
    if (c->enabled_ && c->KeyPress(ch)) return true;
  return false;
}

CursorShape Control::CursorAtRoot(Point root) {
  Control* c = capture_ ? capture_ : ControlAt(root);
  return c ? c->CursorAt(c->FromRoot(root)) : CursorShape::Arrow;
}

std::string Control::HintAtRoot(Point root) {
  for (Control* c = ControlAt(root); c; c = c->Parent()) {
    std::string hint = c->HintAt(c->FromRoot(root));
    if (!hint.empty()) return hint;
  }
  return {};
}

void Control::SetScrollOffset(Point offset) {
  if (offset == scroll_) return;
  scroll_ = offset;
  Invalidate();
  ScrollChanged();
}

void ScrollBox::SetContentSize(int width, int height) {
  contentWidth_ = std::max(0, width);
  contentHeight_ = std::max(0, height);
  // Re-clamps the current offset to the new size; ScrollChanged then fires even when the offset
  // stays, since the extent changed.
  ScrollTo(ScrollOffset());
  ScrollChanged();
}

void ScrollBox::ScrollTo(Point offset) {
  // For example, content 500 high in a box 200 high allows y from 0 to 300, so ScrollTo with y 400
  // stops at 300; content smaller than the box pins the offset at 0.
  const int maxX = std::max(0, contentWidth_ - Width()), maxY = std::max(0, contentHeight_ - Height());
  SetScrollOffset({std::clamp(offset.x, 0, maxX), std::clamp(offset.y, 0, maxY)});
}

}  // namespace tolvane
