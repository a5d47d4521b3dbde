#include "controls/drag_border.h"

#include <algorithm>

namespace tolvane {

namespace {
constexpr Colour kWhite = 0xFFFFFF, kBlack = 0x000000, kGrey = 0xC0C0C0;

int trackingGroups = 0;

CursorShape HandleCursor(uint8_t position) {
  switch (position) {
    case 1:
    case 4: return CursorShape::SizeNWSE;
    case 2:
    case 3: return CursorShape::SizeNESW;
    case 5:
    case 6: return CursorShape::SizeNS;
    default: return CursorShape::SizeWE;
  }
}

// Keeps a piece of the decoration beside its object, wherever the object now is.
void FollowOwner(Control& piece, Control& owner) {
  if (piece.Parent() != owner.Parent()) piece.SetParent(owner.Parent());
}
}  // namespace

bool TrackingInProgress() { return trackingGroups > 0; }

// ---- TDragBorder

TDragBorder::TDragBorder(TDragBorderGroup& group, uint8_t position) : group_(group), position_(position) {
  SetCursor(HandleCursor(position));
  SetBounds(Rect::Sized(0, 0, kSize, kSize));
}

Rect TDragBorder::Resized(uint8_t position, const Rect& start, int dx, int dy, bool shift) {
  if (shift && position <= 4) dx = dy = std::min(dx, dy);
  const bool movesLeft = position == 1 || position == 3 || position == 7;
  const bool movesRight = position == 2 || position == 4 || position == 8;
  const bool movesTop = position == 1 || position == 2 || position == 5;
  const bool movesBottom = position == 3 || position == 4 || position == 6;
  int left = start.left, top = start.top, width = start.Width(), height = start.Height();
  if (movesLeft) {
    left += dx;
    width -= dx;
  }
  if (movesRight) width += dx;
  if (movesTop) {
    top += dy;
    height -= dy;
  }
  if (movesBottom) height += dy;
  // Past the opposite edge the object stays there, empty, rather than turn inside out.
  if (width < 0) {
    if (movesLeft) left = start.right;
    width = 0;
  }
  if (height < 0) {
    if (movesTop) top = start.bottom;
    height = 0;
  }
  return Rect::Sized(left, top, width, height);
}

void TDragBorder::Paint(Canvas& canvas) {
  canvas.FillRect(ClientRect(), Enabled() ? kWhite : kGrey);
  canvas.FrameRect(ClientRect(), kBlack);
}

void TDragBorder::MouseDown(const MouseEvent& e) {
  if (mode != 2 || e.button != MouseButton::Left || tracking_) return;
  tracking_ = true;
  startRect_ = group_.Owner().Bounds();
  startPoint_ = e.pos;
  if (group_.onHandleResize) group_.onHandleResize();
  group_.SetTracking(true);
  SetCapture();  // hiding the handles let go of it; the pressed one keeps the mouse
}

void TDragBorder::MouseMove(const MouseEvent& e) {
  if (!tracking_) return;
  group_.SetTrackRect(Resized(position_, startRect_, e.pos.x - startPoint_.x, e.pos.y - startPoint_.y,
                              e.modifiers.shift));
}

void TDragBorder::MouseUp(const MouseEvent&) {
  if (!tracking_) return;
  tracking_ = false;
  ReleaseCapture();
  group_.SetTracking(false);  // may destroy this handle: nothing after it
}

// ---- TBoxBorder

void TBoxBorder::Paint(Canvas& canvas) {
  // White under black dots: a line that shows on any background.
  canvas.FillRect(ClientRect(), kWhite);
  if (Width() >= Height()) canvas.Line({0, 0}, {Width() - 1, 0}, kBlack, PenStyle::Dotted);
  else canvas.Line({0, 0}, {0, Height() - 1}, kBlack, PenStyle::Dotted);
}

// ---- TDragBorderGroup

TDragBorderGroup::TDragBorderGroup(Control& owner) : owner_(owner) {}

TDragBorderGroup::~TDragBorderGroup() {
  if (!tracking_) return;
  --trackingGroups;
  // The parent may have gone before us; then it no longer is our owner's.
  if (outlineOn_ && outlineOn_ == owner_.Parent()) {
    outlineOn_->Invalidate(OutlineArea());
    outlineOn_->RemoveOverlay(this);
  }
}

void TDragBorderGroup::SetHandleMode(uint8_t mode) {
  if (mode == handleMode_) return;
  handleMode_ = mode;
  for (auto& h : handles_)
    if (h) h->mode = mode;
}

void TDragBorderGroup::SetSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  if (selected) {
    grayed_ = false;
    SetTrackRect(owner_.Bounds());
    MakeHandles();
  } else if (!grayed_) {
    DestroyHandles();
  }
  ShowDecoration();
}

void TDragBorderGroup::SetGrayed(bool grayed) {
  if (grayed == grayed_) return;
  grayed_ = grayed;
  if (grayed) {
    selected_ = false;
    SetTrackRect(owner_.Bounds());
    MakeHandles();
  } else if (!selected_) {
    DestroyHandles();
  }
  ShowDecoration();
}

void TDragBorderGroup::SetFramed(bool framed) {
  if (framed == framed_) return;
  framed_ = framed;
  if (framed) {
    MakeLines();
    PlaceLines();
  }
  ShowLines(!tracking_ && (selected_ || framed_));
}

void TDragBorderGroup::SetTrackRect(const Rect& rect) {
  if (rect == trackRect_) return;
  if (tracking_) {
    if (outlineOn_) outlineOn_->Invalidate(OutlineArea());
    trackRect_ = rect;
    if (outlineOn_) outlineOn_->Invalidate(OutlineArea());
    return;
  }
  trackRect_ = rect;
  PlaceHandles();
  PlaceLines();
}

void TDragBorderGroup::SetTracking(bool tracking) {
  if (tracking == tracking_) return;
  if (tracking) {
    SetTrackRect(owner_.Bounds());
    tracking_ = true;
    ++trackingGroups;
    ShowDecoration();  // hidden while the outline shows
    outlineOn_ = owner_.Parent();
    if (outlineOn_) {
      outlineOn_->AddOverlay(this, [this](Canvas& canvas) { PaintOutline(canvas); });
      outlineOn_->Invalidate(OutlineArea());
    }
    if (onBeginResize) onBeginResize();
    return;
  }
  if (outlineOn_) {
    outlineOn_->Invalidate(OutlineArea());
    outlineOn_->RemoveOverlay(this);
    outlineOn_ = nullptr;
  }
  owner_.SetBounds(trackRect_);
  owner_.SetVisible(true);
  // Cleared before the hook, so that geometry the owner sets there moves the handles too.
  tracking_ = false;
  --trackingGroups;
  ShowDecoration();
  if (onEndResize) onEndResize();
}

void TDragBorderGroup::BringToFront() {
  // Lines first, so that the handles stay above them.
  for (auto& l : lines_)
    if (l) l->BringToFront();
  for (auto& h : handles_)
    if (h) h->BringToFront();
}

void TDragBorderGroup::SendToBack() {
  for (auto& h : handles_)
    if (h) h->SendToBack();
  for (auto& l : lines_)
    if (l) l->SendToBack();
}

void TDragBorderGroup::MakeHandles() {
  MakeLines();  // before the handles, so that the handles lie above them
  for (int i = 0; i < 8; ++i) {
    if (handles_[i]) continue;
    handles_[i] = std::make_unique<TDragBorder>(*this, static_cast<uint8_t>(i + 1));
    handles_[i]->mode = handleMode_;
  }
  // Every caller goes on to ShowDecoration, which places them.
}

void TDragBorderGroup::DestroyHandles() {
  // A handle pressed right now ends its resize first: the object takes the outline.
  for (auto& h : handles_)
    if (h && h->Tracking()) SetTracking(false);
  for (auto& h : handles_) h.reset();
}

void TDragBorderGroup::MakeLines() {
  for (int i = 0; i < 4; ++i)
    if (!lines_[i]) {
      lines_[i] = std::make_unique<TBoxBorder>(static_cast<uint8_t>(i + 1));
      FollowOwner(*lines_[i], owner_);
    }
}

void TDragBorderGroup::PlaceHandles() {
  const int l = trackRect_.left, t = trackRect_.top, r = trackRect_.right, b = trackRect_.bottom;
  const int half = TDragBorder::kSize / 2, midX = l + (r - l - TDragBorder::kSize) / 2,
            midY = t + (b - t - TDragBorder::kSize) / 2;
  const Point at[8] = {{l - half, t - half}, {r - half, t - half}, {l - half, b - half}, {r - half, b - half},
                       {midX, t - half},     {midX, b - half},     {l - half, midY},     {r - half, midY}};
  for (int i = 0; i < 8; ++i) {
    if (!handles_[i]) continue;
    FollowOwner(*handles_[i], owner_);
    handles_[i]->SetBounds(Rect::Sized(at[i].x, at[i].y, TDragBorder::kSize, TDragBorder::kSize));
  }
}

void TDragBorderGroup::PlaceLines() {
  const Rect& t = trackRect_;
  const Rect at[4] = {Rect::Sized(t.left, t.top - 1, t.Width(), 1), Rect::Sized(t.left, t.bottom, t.Width(), 1),
                      Rect::Sized(t.left - 1, t.top, 1, t.Height()), Rect::Sized(t.right, t.top, 1, t.Height())};
  for (int i = 0; i < 4; ++i) {
    if (!lines_[i]) continue;
    FollowOwner(*lines_[i], owner_);
    lines_[i]->SetBounds(at[i]);
  }
}

void TDragBorderGroup::ShowDecoration() {
  PlaceHandles();
  for (auto& h : handles_) {
    if (!h) continue;
    h->SetEnabled(!grayed_);
    h->SetVisible(!tracking_);
    h->Invalidate();
  }
  ShowLines(!tracking_ && (selected_ || framed_));
}

void TDragBorderGroup::ShowLines(bool shown) {
  if (shown) {
    MakeLines();
    PlaceLines();
  }
  for (auto& l : lines_)
    if (l) l->SetVisible(shown);
}

Rect TDragBorderGroup::OutlineRect() const {
  // An empty outline still shows as a line, where the object would collapse.
  return {trackRect_.left, trackRect_.top, std::max(trackRect_.right, trackRect_.left + 1),
          std::max(trackRect_.bottom, trackRect_.top + 1)};
}

Rect TDragBorderGroup::OutlineArea() const {
  // One pixel around it, for toolkits that draw a pen's width outside.
  const Rect o = OutlineRect();
  const Rect r{o.left - 1, o.top - 1, o.right + 1, o.bottom + 1};
  return outlineOn_ ? r.Offset(Point{} - outlineOn_->ScrollOffset()) : r;
}

void TDragBorderGroup::PaintOutline(Canvas& canvas) const {
  const Rect r = OutlineRect();
  canvas.FrameRect(r, kWhite);
  canvas.FrameRect(r, kBlack, PenStyle::Dotted);
}

}  // namespace tolvane
