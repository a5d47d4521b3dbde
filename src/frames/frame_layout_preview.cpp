/*
 * Lays a frame tree out once on the nominal page and keeps the result for hit tests and drag
 * edits. The constructor's recursive LayOut stores a Box per frame in pre-order and a Bar between
 * neighbouring sub-frames, each with page and scaled preview rectangles. LeafAt, BarAt and EdgeAt
 * search those lists. MoveBar and CutFrom turn a preview point into page coordinates with ToPage
 * and pass sizes measured on the page to the editor. Nothing here changes after construction.
 */
#include "frames/frame_layout_preview.h"

#include <algorithm>
#include <cstdint>

#include "frames/frame.h"

namespace tolvane {
namespace {

// How far `v` lies outside [from, to).
int Outside(int v, int from, int to) { return v < from ? from - v : v >= to ? v - to + 1 : 0; }

}  // namespace

// Width and height are clamped to at least 1, since ToPage divides by them.
FrameLayoutPreview::FrameLayoutPreview(const FrameLayoutEditor& editor, int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  FramePath path;
  LayOut(editor, editor.Root(), path, Rect{0, 0, kPageWidth, kPageHeight});
}

void FrameLayoutPreview::LayOut(const FrameLayoutEditor& editor, const TNonVisCornice& frame, FramePath& path,
                                const Rect& area) {
  const bool leaf = frame.children.empty();
  // A leaf may be cut along one axis only, chosen by editor.SideBySide for its own path; the root
  // leaf may be cut either way, and frames with sub-frames not at all.
  const bool across = !path.empty() && editor.SideBySide(path);
  boxes_.push_back(Box{path, ToPreview(area), area, leaf, leaf && (path.empty() || across),
                       leaf && (path.empty() || !across)});
  if (leaf) return;
  const bool side = editor.SideBySide(path);
  std::vector<const FrameRecord*> parts;
  for (const auto& c : frame.children) parts.push_back(&c->record);
  // Sizes are shared out over the full width or height given the splitter width; children are then
  // placed one after another with a splitter gap between neighbours.
  const std::vector<int> sizes = SubFrameSizesOf(parts, side ? area.Width() : area.Height(), TYKAFrame::kSplitter);
  int at = side ? area.left : area.top;
  for (size_t i = 0; i < frame.children.size(); ++i) {
    const Rect part = side ? Rect{at, area.top, at + sizes[i], area.bottom} : Rect{area.left, at, area.right, at + sizes[i]};
    path.push_back(static_cast<int>(i));
    LayOut(editor, *frame.children[i], path, part);
    path.pop_back();
    at += sizes[i];
    if (i + 1 < frame.children.size()) {
      const Rect bar = side ? Rect{at, area.top, at + TYKAFrame::kSplitter, area.bottom}
                            : Rect{area.left, at, area.right, at + TYKAFrame::kSplitter};
      Rect shown = ToPreview(bar);
      // However small the preview, a bar stays a line one can see and catch.
      if (side) shown.right = std::max(shown.right, shown.left + 1);
      else shown.bottom = std::max(shown.bottom, shown.top + 1);
      // path is the parent's again here, so the bar is keyed by its parent and the index of the
      // sub-frame before it.
      bars_.push_back(Bar{path, static_cast<int>(i), shown, bar, side});
      at += TYKAFrame::kSplitter;
    }
  }
}

Point FrameLayoutPreview::ToPage(Point p) const {
  // Rounds to nearest, half away from zero, in 64 bits: with a 300-pixel-wide preview, x 100 gives
  // (80000 + 150) / 300 = 267.
  auto scale = [](int v, int to, int from) {
    return static_cast<int>((int64_t{v} * to + (v >= 0 ? from / 2 : -from / 2)) / from);
  };
  return {scale(p.x, kPageWidth, width_), scale(p.y, kPageHeight, height_)};
}

Rect FrameLayoutPreview::ToPreview(const Rect& r) const {
  auto x = [this](int v) { return static_cast<int>(int64_t{v} * width_ / kPageWidth); };
  auto y = [this](int v) { return static_cast<int>(int64_t{v} * height_ / kPageHeight); };
  return {x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

const FrameLayoutPreview::Box* FrameLayoutPreview::Find(const FramePath& path) const {
  for (const Box& b : boxes_)
    if (b.path == path) return &b;
  return nullptr;
}

const FrameLayoutPreview::Box* FrameLayoutPreview::LeafAt(Point p) const {
  for (const Box& b : boxes_)
    if (b.leaf && b.rect.Contains(p)) return &b;
  return nullptr;
}

const FrameLayoutPreview::Bar* FrameLayoutPreview::BarAt(Point p, int slack) const {
  const Bar* best = nullptr;
  int nearest = slack + 1;
  for (const Bar& b : bars_) {
    // Along the bar the point must lie within it; across, within the slack.
    const int along = b.sideBySide ? Outside(p.y, b.rect.top, b.rect.bottom) : Outside(p.x, b.rect.left, b.rect.right);
    const int across = b.sideBySide ? Outside(p.x, b.rect.left, b.rect.right) : Outside(p.y, b.rect.top, b.rect.bottom);
    // Starting at slack + 1 means a bar further away than slack never wins, and on a tie the
    // earlier bar is kept; with slack 3, a point 2 pixels beside an upright bar and within its
    // height has across 2.
    if (along == 0 && across < nearest) {
      nearest = across;
      best = &b;
    }
  }
  return best;
}

FrameEdge FrameLayoutPreview::EdgeAt(const FramePath& leaf, Point p, int slack) const {
  const Box* box = Find(leaf);
  if (!box || !box->leaf || !box->rect.Contains(p)) return FrameEdge::None;
  const bool sides = box->sidesCut, ends = box->endsCut;
  const Rect& r = box->rect;
  // Right and bottom are measured from the last pixel inside, as rectangles end before right and
  // bottom: with left 0, right 100 and p.x 98, Right is 1 away.
  const struct {
    FrameEdge edge;
    bool allowed;
    int distance;
  } edges[] = {
      {FrameEdge::Left, sides, p.x - r.left},
      {FrameEdge::Right, sides, r.right - 1 - p.x},
      {FrameEdge::Top, ends, p.y - r.top},
      {FrameEdge::Bottom, ends, r.bottom - 1 - p.y},
  };
  // Strict comparison keeps the first of equal distances, in the order left, right, top, bottom.
  FrameEdge best = FrameEdge::None;
  int nearest = slack + 1;
  for (const auto& e : edges)
    if (e.allowed && e.distance < nearest) {
      nearest = e.distance;
      best = e.edge;
    }
  return best;
}

FrameEditError FrameLayoutPreview::MoveBar(FrameLayoutEditor& editor, const Bar& bar, Point to) const {
  const Box* parent = Find(bar.parent);
  FramePath firstPath = bar.parent;
  firstPath.push_back(bar.index);
  const Box* first = Find(firstPath);
  if (!parent || !first) return FrameEditError::NoFrame;
  const Point q = ToPage(to);
  // size runs from the first sub-frame's start to the dropped point: page x 400 with that frame at
  // 0 in an 800-wide parent gives 400 of 800.
  const int size = bar.sideBySide ? q.x - first->page.left : q.y - first->page.top;
  const int extent = bar.sideBySide ? parent->page.Width() : parent->page.Height();
  return editor.MoveBar(bar.parent, bar.index, size, extent);
}

FrameEditError FrameLayoutPreview::CutFrom(FrameLayoutEditor& editor, const FramePath& leaf, FrameEdge edge, Point to,
                                           FramePath* made) const {
  const Box* box = Find(leaf);
  if (!box) return FrameEditError::NoFrame;
  const Point q = ToPage(to);
  const Rect& r = box->page;
  int size = 0;
  // size is how far the dragged side moved inward: the right side of a frame ending at 800,
  // dropped at page x 600, gives 200.
  switch (edge) {
    case FrameEdge::Left: size = q.x - r.left; break;
    case FrameEdge::Right: size = r.right - q.x; break;
    case FrameEdge::Top: size = q.y - r.top; break;
    case FrameEdge::Bottom: size = r.bottom - q.y; break;
    case FrameEdge::None: return FrameEditError::WrongDirection;
  }
  const bool lr = edge == FrameEdge::Left || edge == FrameEdge::Right;
  return editor.SplitAt(leaf, edge, size, lr ? r.Width() : r.Height(), made);
}

}  // namespace tolvane
