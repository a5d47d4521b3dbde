#include "frames/nested_workspace.h"

#include <algorithm>
#include <cstdint>

#include "frames/frame_set.h"
#include "model/document.h"
#include "model/form_records.h"
#include "model/object.h"
#include "objects/form_paint.h"
#include "objects/visual.h"
#include "page/page.h"

namespace tolvane {
namespace {

// Where a frame shows no page.
constexpr Colour kNoPage = 0x808080;
constexpr uint8_t kTargetSelf = 1;  // links to pages are shown inside the frame

// Stored colours with a high byte are system colours: the desktop's face.
Colour ShownColour(uint32_t stored) { return (stored & 0xFF000000u) ? form_colours::kFace : stored; }

// A split frame leaves the resizing to its own sub-frames.
bool LetsReaderResize(const TYKAFrame& frame) { return !frame.IsLeaf() || frame.record.resizable; }

}  // namespace

NestedWorkspace::NestedWorkspace(TYKACustomFrameSet& outer, ControlFactory& factory, TextMeasurer& measurer,
                                 const TYKAoggetto& frameRecord)
    : ws_(std::make_unique<TYKACustomFrameSet>(outer.Document(), factory, measurer, outer.Messages())) {
  const IndependentFrameView view(frameRecord);
  alonePolicy_ = view.Scrolling() ? ScrollBarPolicy::Always : ScrollBarPolicy::Never;
  TYKACustomFrameSet& ws = *ws_;
  ws.SetReadOnly(true);
  ws.SetActivePreview(outer.ActivePreview() && outer.ReadOnly());
  ws.ShowNested = view.ShowFrames();
  ws.AutoJump = view.LinkTarget() == kTargetSelf;
  ws.SaveOnExit = false;
  ws.AnchorPreview = outer.AnchorPreview;
  ws.menuForAll = "PopupMenuFloating";
  // The outer workspace's event loop runs what this one posts, unless this
  // one has gone by then.
  ws.post = [alive = std::weak_ptr<bool>(alive_), &outer](std::function<void()> work) {
    auto guarded = [alive, work = std::move(work)] {
      if (!alive.expired()) work();
    };
    if (outer.post) outer.post(std::move(guarded));
    else guarded();
  };
  ws.OnAskDropChoice = [&outer] {
    return outer.OnAskDropChoice ? outer.OnAskDropChoice() : TextBoxHost::DropChoice::Move;
  };
  ws.OnContextMenu = [&outer](const std::string& menu) {
    if (outer.OnContextMenu) outer.OnContextMenu(menu);
  };
  // A page link this workspace showed itself stays here; everything else
  // (pages of other frames, addresses, files) is the outer workspace's. The
  // outer one may replace the page that holds this frame, so it must follow
  // the link later, from its event loop: without one the link stops here.
  ws.OnDoLink = [this, &outer](Control*, TYKAoggetto* target) {
    if (!target || (ws_->AutoJump && target->Kind() == testoHtml) || !outer.post) return;
    outer.FollowLink(this, target);
  };
  ws.viewChanging = [this] { LetGoOfFrames(); };
  ws.viewChanged = [this] { LayOutFrames(); };
  ws.SetSize(0, 0);
  ws.SetMainPageNumber(view.ShownPageId());
}

NestedWorkspace::~NestedWorkspace() {
  ws_->viewChanging = nullptr;
  ws_->viewChanged = nullptr;
  ws_->OnDoLink = nullptr;
  LetGoOfFrames();
  ws_.reset();  // its pages leave this control as they go
}

ScrollBarPolicy NestedWorkspace::PolicyOf(const TYKAFrame& frame) const {
  if (frame.IsRoot()) return alonePolicy_;
  return frame.record.scrolling ? ScrollBarPolicy::Auto : ScrollBarPolicy::Never;
}

const NestedWorkspace::Leaf* NestedWorkspace::LeafOf(const TYKApage* page) const {
  for (const Leaf& leaf : leaves_)
    if (page && leaf.page == page) return &leaf;
  return nullptr;
}

NestedScrollBar* NestedWorkspace::VerticalBarOf(const TYKApage* page) const {
  const Leaf* leaf = LeafOf(page);
  return leaf && leaf->vbar && leaf->vbar->Visible() ? leaf->vbar : nullptr;
}

NestedScrollBar* NestedWorkspace::HorizontalBarOf(const TYKApage* page) const {
  const Leaf* leaf = LeafOf(page);
  return leaf && leaf->hbar && leaf->hbar->Visible() ? leaf->hbar : nullptr;
}

void NestedWorkspace::LetGoOfFrames() {
  for (Leaf& leaf : leaves_) {
    delete leaf.vbar;
    delete leaf.hbar;
  }
  leaves_.clear();
  borders_.clear();
  dragged_.clear();
  drag_.reset();
}

void NestedWorkspace::LayOutFrames() {
  if (!ws_) return;
  std::vector<Leaf> before = std::move(leaves_);
  leaves_.clear();
  borders_.clear();
  if (TYKAFrame* root = ws_->RootFrame()) PlaceFrame(*root, ClientRect(), before);
  // Bars of frames that are no longer shown.
  for (Leaf& gone : before) {
    delete gone.vbar;
    delete gone.hbar;
  }
  for (Leaf& leaf : leaves_) PlaceLeaf(leaf);
  Invalidate();
}

void NestedWorkspace::PlaceFrame(TYKAFrame& frame, const Rect& area, std::vector<Leaf>& before) {
  if (frame.IsLeaf()) {
    Leaf leaf;
    for (Leaf& old : before)
      if (old.frame == &frame && old.page == frame.Page()) {
        leaf = old;  // its bars stay
        old.vbar = old.hbar = nullptr;
        break;
      }
    leaf.frame = &frame;
    leaf.page = frame.Page();
    leaf.area = area;
    leaf.policy = PolicyOf(frame);
    leaves_.push_back(leaf);
    return;
  }
  const size_t n = frame.children.size();
  const bool side = frame.SubFrameDirection() == TYKAFrame::kLeft;
  const int extent = std::max(0, side ? area.Width() : area.Height());
  // The frame set's border width, as far as the frames leave room for it.
  const int gap = n > 1 ? std::min<int>(frame.record.borderWidth, extent / static_cast<int>(n - 1)) : 0;
  const std::vector<int> sizes = SubFrameSizes(frame, extent, gap);
  int at = side ? area.left : area.top;
  for (size_t i = 0; i < n; ++i) {
    const int end = at + sizes[i];
    PlaceFrame(*frame.children[i], side ? Rect{at, area.top, end, area.bottom} : Rect{area.left, at, area.right, end},
               before);
    at = end;
    if (i + 1 == n || gap <= 0) continue;
    Border b;
    b.split = &frame;
    b.before = i;
    b.area = side ? Rect{at, area.top, at + gap, area.bottom} : Rect{area.left, at, area.right, at + gap};
    b.sideBySide = side;
    b.movable = LetsReaderResize(*frame.children[i]) && LetsReaderResize(*frame.children[i + 1]);
    b.colour = ShownColour(frame.record.colour);
    b.raised = frame.children[i]->record.frameBorder || frame.children[i + 1]->record.frameBorder;
    b.extent = extent;
    borders_.push_back(b);
    at += gap;
  }
}

std::vector<int> NestedWorkspace::SubFrameSizes(TYKAFrame& split, int extent, int gap) const {
  const size_t n = split.children.size();
  auto it = dragged_.find(&split);
  if (it == dragged_.end() || it->second.size() != n) {
    std::vector<const FrameRecord*> parts;
    for (const auto& c : split.children) parts.push_back(&c->record);
    return SubFrameSizesOf(parts, extent, gap);
  }
  // Sizes the reader dragged: kept in proportion when the frame changes size.
  std::vector<int> sizes = it->second;
  const int64_t room = std::max<int64_t>(0, int64_t{extent} - int64_t(n - 1) * gap);
  int64_t sum = 0;
  for (int s : sizes) sum += s;
  if (sum == room || sum <= 0) return sizes;
  int64_t given = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    sizes[i] = static_cast<int>(int64_t{sizes[i]} * room / sum);
    given += sizes[i];
  }
  sizes.back() = static_cast<int>(room - given);
  return sizes;
}

std::pair<bool, bool> NestedWorkspace::BarsNeeded(const Leaf& leaf) const {
  if (!leaf.page || leaf.policy == ScrollBarPolicy::Never) return {false, false};
  if (leaf.policy == ScrollBarPolicy::Always) return {true, true};
  const int t = NestedScrollBar::kThickness;
  const int w = leaf.area.Width(), h = leaf.area.Height();
  bool vertical = false, horizontal = false;
  // A bar takes room from the other direction, so decide twice.
  for (int pass = 0; pass < 2; ++pass) {
    vertical = leaf.page->ContentHeight() > h - (horizontal ? t : 0);
    horizontal = leaf.page->ContentWidth() > w - (vertical ? t : 0);
  }
  return {vertical, horizontal};
}

NestedScrollBar* NestedWorkspace::ShowBar(Leaf& leaf, bool vertical, bool shown) {
  NestedScrollBar*& bar = vertical ? leaf.vbar : leaf.hbar;
  if (shown && !bar)
    bar = static_cast<NestedScrollBar*>(Adopt(std::make_unique<NestedScrollBar>(*leaf.page, vertical)));
  if (bar) bar->SetVisible(shown);
  return bar;
}

void NestedWorkspace::PlaceLeaf(Leaf& leaf) {
  if (!leaf.page) {
    ShowBar(leaf, true, false);
    ShowBar(leaf, false, false);
    return;
  }
  leaf.page->SetParent(this);
  const int t = NestedScrollBar::kThickness;
  auto apply = [&](std::pair<bool, bool> bars) {
    Rect view = leaf.area;
    if (bars.first) view.right = std::max(view.left, view.right - t);
    if (bars.second) view.bottom = std::max(view.top, view.bottom - t);
    // The page first: its new width lays its text out, which the bars then measure.
    leaf.page->SetBounds(view);
    if (NestedScrollBar* bar = ShowBar(leaf, true, bars.first); bar && bars.first)
      bar->SetBounds({view.right, leaf.area.top, leaf.area.right, view.bottom});
    if (NestedScrollBar* bar = ShowBar(leaf, false, bars.second); bar && bars.second)
      bar->SetBounds({leaf.area.left, view.bottom, view.right, leaf.area.bottom});
  };
  // Narrower with a bar, the text may grow taller: look again once.
  std::pair<bool, bool> bars = BarsNeeded(leaf);
  for (int pass = 0; pass < 2; ++pass) {
    apply(bars);
    const std::pair<bool, bool> now = BarsNeeded(leaf);
    if (now == bars) break;
    bars = now;
  }
  const TYKApage& p = *leaf.page;
  leaf.seen = {p.ScrollOffset(), p.ContentWidth(), p.ContentHeight(), p.Width(), p.Height()};
  if (leaf.vbar) leaf.vbar->Invalidate();
  if (leaf.hbar) leaf.hbar->Invalidate();
}

void NestedWorkspace::FollowPages() {
  for (Leaf& leaf : leaves_) {
    if (!leaf.page) continue;
    const TYKApage& p = *leaf.page;
    const Leaf::Seen now{p.ScrollOffset(), p.ContentWidth(), p.ContentHeight(), p.Width(), p.Height()};
    if (now == leaf.seen) continue;
    const bool grew = now.contentWidth != leaf.seen.contentWidth || now.contentHeight != leaf.seen.contentHeight;
    leaf.seen = now;
    const std::pair<bool, bool> shown{leaf.vbar && leaf.vbar->Visible(), leaf.hbar && leaf.hbar->Visible()};
    // Only a change of content shows or hides bars: the view settles after one look.
    if (grew && BarsNeeded(leaf) != shown) {
      PlaceLeaf(leaf);
      continue;
    }
    if (shown.first) leaf.vbar->Invalidate();
    if (shown.second) leaf.hbar->Invalidate();
  }
}

void NestedWorkspace::BoundsChanged() {
  ws_->SetSize(Width(), Height());
  LayOutFrames();
}

void NestedWorkspace::Paint(Canvas& canvas) {
  FollowPages();
  // The pages cover most of it: what shows is the borders, the squares where
  // two bars meet, and frames without a page.
  canvas.FillRect(ClientRect(), kNoPage);
  for (const Leaf& leaf : leaves_)
    if (leaf.page && leaf.vbar && leaf.vbar->Visible() && leaf.hbar && leaf.hbar->Visible())
      canvas.FillRect({leaf.vbar->Bounds().left, leaf.hbar->Bounds().top, leaf.area.right, leaf.area.bottom},
                      NestedScrollBar::kTrack);
  for (const Border& b : borders_) {
    canvas.FillRect(b.area, b.colour);
    const int thickness = b.sideBySide ? b.area.Width() : b.area.Height();
    if (!b.raised || thickness < 2) continue;
    // Raised: lit on its leading edge, shaded on its trailing one.
    const Rect& a = b.area;
    if (b.sideBySide) {
      canvas.FillRect({a.left, a.top, a.left + 1, a.bottom}, form_colours::kHighlightEdge);
      canvas.FillRect({a.right - 1, a.top, a.right, a.bottom}, form_colours::kShadow);
    } else {
      canvas.FillRect({a.left, a.top, a.right, a.top + 1}, form_colours::kHighlightEdge);
      canvas.FillRect({a.left, a.bottom - 1, a.right, a.bottom}, form_colours::kShadow);
    }
  }
}

const NestedWorkspace::Border* NestedWorkspace::BorderAt(Point local) const {
  for (const Border& b : borders_)
    if (b.area.Contains(local)) return &b;
  return nullptr;
}

CursorShape NestedWorkspace::CursorAt(Point local) const {
  const Border* b = drag_ && drag_->border < borders_.size() ? &borders_[drag_->border] : BorderAt(local);
  if (b && b->movable) return b->sideBySide ? CursorShape::SizeWE : CursorShape::SizeNS;
  return Control::CursorAt(local);
}

void NestedWorkspace::MouseDown(const MouseEvent& e) {
  if (e.button != MouseButton::Left) return;
  const Border* b = BorderAt(e.pos);
  if (!b || !b->movable) return;
  const int gap = b->sideBySide ? b->area.Width() : b->area.Height();
  drag_ = Drag{static_cast<size_t>(b - borders_.data()), b->sideBySide ? e.pos.x : e.pos.y,
               SubFrameSizes(*b->split, b->extent, gap)};
}

void NestedWorkspace::MouseMove(const MouseEvent& e) {
  if (!drag_ || drag_->border >= borders_.size()) return;
  const Border& b = borders_[drag_->border];
  std::vector<int> sizes = drag_->sizes;
  const size_t i = b.before;
  if (i + 1 >= sizes.size()) return;
  // Neither frame beside the border goes below the bar width: here nothing
  // is deleted by squeezing it.
  const int least = std::max(1, ws_->BarWidth);
  const int lowest = std::min(0, least - sizes[i]), highest = std::max(0, sizes[i + 1] - least);
  const int by = std::clamp((b.sideBySide ? e.pos.x : e.pos.y) - drag_->from, lowest, highest);
  sizes[i] += by;
  sizes[i + 1] -= by;
  dragged_[b.split] = std::move(sizes);
  LayOutFrames();
}

void NestedWorkspace::MouseUp(const MouseEvent&) { drag_.reset(); }

void ProvideNestedWorkspaces(ObjectServices& services, TYKACustomFrameSet& outer, ControlFactory& factory,
                             TextMeasurer& measurer) {
  // Frames inside frames are made while the outer one is made: the depth
  // is how many are being made at once.
  auto depth = std::make_shared<int>(0);
  services.makeNestedWorkspace = [&outer, &factory, &measurer, depth](
                                     TYKAoggetto& frameRecord, TYKApage& outerPage) -> std::unique_ptr<Control> {
    if (!outer.ShowNested || *depth >= NestedWorkspace::kMaxDepth) return nullptr;
    const int32_t shown = IndependentFrameView(frameRecord).ShownPageId();
    const TYKAoggetto* page = outer.Document().FindObject(shown);
    if (!page || page->IsFree() || page->Kind() != testoHtml) return nullptr;
    if (page == outerPage.PageObject()) return nullptr;  // a page inside itself
    ++*depth;
    std::unique_ptr<Control> made;
    try {
      made = std::make_unique<NestedWorkspace>(outer, factory, measurer, frameRecord);
    } catch (...) {
      made.reset();  // the frame shows its stand-in
    }
    --*depth;
    return made;
  };
}

}  // namespace tolvane
