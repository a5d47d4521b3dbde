/*
 * Sends repaints of see-through controls to the control that actually paints those pixels. The
 * region climbs the tree and is shifted into each parent's client coordinates, less its scroll
 * offset, while the current control is a non-opaque see-through control whose parent is one too.
 * Hiding and flashing use the same path, so the parent repaints what the control covered.
 */
#include "controls/transparent_control.h"

namespace tolvane {

namespace {
TNyTransCustomControl* SeeThrough(Control* c) { return dynamic_cast<TNyTransCustomControl*>(c); }

// `local` of `c` invalidated on its parent, by the rule of see-through controls when it is one.
void InvalidateOnParent(Control& c, const Rect& local) {
  Control* parent = c.Parent();
  if (!parent) return;
  Rect there = local.Offset(c.Bounds().TopLeft() - parent->ScrollOffset());
  if (auto* p = SeeThrough(parent)) p->InvalidateTransparent(there);
  else parent->Invalidate(there);
}
}  // namespace

Control* TNyTransCustomControl::InvalidateTransparent(const Rect& local) {
  Control* c = this;
  Rect r = local;
  for (;;) {
    auto* t = SeeThrough(c);
    Control* parent = c->Parent();
    // The climb ends at an opaque control, at a control of another kind, or where the parent is
    // absent or not see-through.
    if (!t || t->IsOpaque() || !SeeThrough(parent)) break;
    r = r.Offset(c->Bounds().TopLeft() - parent->ScrollOffset());
    c = parent;
  }
  c->Invalidate(r);
  return c;
}

void TNyTransCustomControl::SetVisibleTransparent(bool visible) {
  if (visible == Visible()) return;
  if (!visible) {
    auto* parent = SeeThrough(Parent());
    // The area is invalidated while the control is still visible, then it is hidden.
    if (parent && !parent->IsOpaque()) InvalidateOnParent(*this, ClientRect());
  }
  SetVisible(visible);
}

void TNyTransCustomControl::Flash() {
  SetVisible(true);
  SetVisible(false);
  InvalidateOnParent(*this, ClientRect());
}

}  // namespace tolvane
