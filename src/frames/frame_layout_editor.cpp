/*
 * Edits a frame layout kept as a tree of TNonVisCornice records, apart from the live workspace.
 * Load reads a stream, or falls back to a single frame showing the master page. Split, SplitAt,
 * MoveBar, Remove and Set change the tree in place, and Stream renumbers it and writes it out.
 * Frames are named by FramePath and resolved by Find on every call, so a path taken before a
 * Remove may name another frame afterwards. Sizes along a split come from the same SubFrameSizesOf
 * the workspace uses, so a dragged bar lands where the workspace will show it.
 */
#include "frames/frame_layout_editor.h"

#include <algorithm>
#include <functional>

#include "frames/frame.h"

namespace tolvane {
namespace {

// The root is id 1 and shows `page`, where -1 stands for a new page made for the frame.
std::unique_ptr<TNonVisCornice> SingleFrame(int32_t page) {
  auto root = std::make_unique<TNonVisCornice>();
  root->record.id = 1;
  root->record.page = page;
  return root;
}

// The id and parent are left for Stream to number.
std::unique_ptr<TNonVisCornice> NewFrame(uint8_t kind, int32_t page) {
  auto f = std::make_unique<TNonVisCornice>();
  f->record.splitKind = kind;
  f->record.page = page;
  return f;
}

// The sub-frames of a frame lie left/right unless it lies in a left/right
// split; the root's kind names its own direction (1 top/bottom), which the
// same test reads.
bool KindSideBySide(uint8_t k) { return k != 1 && k != 4 && k != 5; }

bool ChildrenLeftRight(const TNonVisCornice& frame, bool isRoot, bool rootChoice) {
  // The root has no place of its own, so the caller's choice decides.
  return isRoot ? rootChoice : KindSideBySide(frame.record.splitKind);
}

// A dragged size as a percent of the room, to the nearest: a bar dropped
// somewhere should stay there when the frames are laid out again.
int16_t NearestPercent(int size, int room) {
  if (room <= 0) return 100;
  // Rounds half up: 100 pixels of a 297-pixel room gives 10148 / 297, that is 34.
  const int64_t p = (int64_t{size} * 100 + room / 2) / room;
  return static_cast<int16_t>(std::clamp<int64_t>(p, 0, FrameLayoutEditor::kMaxSize));
}

}  // namespace

FrameLayoutEditor::FrameLayoutEditor() : root_(SingleFrame(-1)) {}

// original_ keeps what Revert returns to. When the stream is empty or unreadable, it becomes the
// fallback frame's own stream, and false is returned.
bool FrameLayoutEditor::Load(const Bytes& stream, int32_t masterPage) {
  master_ = masterPage;
  original_ = stream;
  root_ = stream.empty() ? nullptr : TNonVisCornice::ReadStream(stream);
  if (root_) return true;
  root_ = SingleFrame(masterPage);
  original_ = root_->WriteStream();
  return false;
}

void FrameLayoutEditor::Revert() {
  // Falls back to a single frame if original_ cannot be read.
  root_ = TNonVisCornice::ReadStream(original_);
  if (!root_) root_ = SingleFrame(master_);
}

void FrameLayoutEditor::RemoveAllFrames() {
  // Only the name and the scrolling setting survive.
  FrameRecord keep = root_ ? root_->record : FrameRecord{};
  root_ = SingleFrame(master_);
  root_->record.name = keep.name;
  root_->record.scrolling = keep.scrolling;
}

TNonVisCornice* FrameLayoutEditor::Find(const FramePath& path) const {
  TNonVisCornice* f = root_.get();
  // An empty path gives the root; any index out of range gives null.
  for (int i : path) {
    if (!f || i < 0 || i >= static_cast<int>(f->children.size())) return nullptr;
    f = f->children[static_cast<size_t>(i)].get();
  }
  return f;
}

const TNonVisCornice* FrameLayoutEditor::At(const FramePath& path) const { return Find(path); }

FrameEditError FrameLayoutEditor::Split(const FramePath& path, bool leftRight, int percent) {
  TNonVisCornice* f = Find(path);
  if (!f) return FrameEditError::NoFrame;
  if (!f->children.empty()) return FrameEditError::NotALeaf;
  // Checks run before any change, so a refused split leaves the tree as it was.
  if (percent < 1 || percent > 99) return FrameEditError::BadSize;
  const bool lr = ChildrenLeftRight(*f, path.empty(), leftRight);
  // Kind 0 on the root reads as side by side in KindSideBySide, and kind 1 as one above the other.
  if (path.empty()) f->record.splitKind = lr ? 0 : 1;
  auto first = NewFrame(lr ? 1 : 0, -1);
  first->record.sizeKind = 0;
  first->record.percent = static_cast<int16_t>(percent);
  // The rest part takes the frame's page and scrolling, and the split frame keeps no page (-1).
  auto rest = NewFrame(lr ? 5 : 3, f->record.page);
  rest->record.sizeKind = 2;
  rest->record.scrolling = f->record.scrolling;
  f->record.page = -1;
  f->children.push_back(std::move(first));
  f->children.push_back(std::move(rest));
  return FrameEditError::None;
}

FrameEditError FrameLayoutEditor::SplitAt(const FramePath& path, FrameEdge edge, int size, int extent,
                                          FramePath* made) {
  TNonVisCornice* f = Find(path);
  if (!f) return FrameEditError::NoFrame;
  if (!f->children.empty()) return FrameEditError::NotALeaf;
  if (edge == FrameEdge::None) return FrameEditError::WrongDirection;
  const bool lr = edge == FrameEdge::Left || edge == FrameEdge::Right;
  // Below the root, the edge must match the direction fixed by the frame's place.
  if (!path.empty() && SideBySide(path) != lr) return FrameEditError::WrongDirection;
  // For an extent of 203, the room is 200. Dragging the right edge in by 50 gives the kept first
  // part NearestPercent(150, 200) = 75.
  const int room = extent - TYKAFrame::kSplitter;
  if (size < kMinFrame || room - size < kMinFrame) return FrameEditError::BadSize;
  const bool onFirstSide = edge == FrameEdge::Left || edge == FrameEdge::Top;
  // The percent is clamped to 1 to 99 so that Split accepts it.
  const int16_t percent = std::clamp<int16_t>(NearestPercent(onFirstSide ? size : room - size, room), 1, 99);
  const FrameEditError e = Split(path, lr, percent);
  if (e != FrameEditError::None) return e;
  FramePath at = path;
  at.push_back(0);
  if (!onFirstSide) {
    // The new frame is the one that takes the rest, on the far side; the
    // frame's own page stays in the first, sized part.
    FrameRecord& first = f->children[0]->record;
    FrameRecord& rest = f->children[1]->record;
    // The new page (-1) moves to the far part, and the made path points at index 1.
    std::swap(first.page, rest.page);
    std::swap(first.scrolling, rest.scrolling);
    at.back() = 1;
  }
  if (made) *made = at;
  return FrameEditError::None;
}

FrameEditError FrameLayoutEditor::MoveBar(const FramePath& parent, int index, int firstSize, int extent) {
  TNonVisCornice* f = Find(parent);
  if (!f) return FrameEditError::NoFrame;
  const size_t n = f->children.size();
  // `index` must have a following sibling.
  if (index < 0 || static_cast<size_t>(index) + 1 >= n) return FrameEditError::NoFrame;
  std::vector<const FrameRecord*> parts;
  for (const auto& c : f->children) parts.push_back(&c->record);
  const std::vector<int> sizes = SubFrameSizesOf(parts, extent, TYKAFrame::kSplitter);
  const size_t a = static_cast<size_t>(index), b = a + 1;
  // The pair keeps its combined length: with sizes [100, 200] and a firstSize of 150, the second
  // part gets 150.
  const int second = sizes[a] + sizes[b] - firstSize;
  if (firstSize < kMinFrame || second < kMinFrame) return FrameEditError::BadSize;
  FrameRecord& first = f->children[a]->record;
  FrameRecord& next = f->children[b]->record;
  if (first.sizeKind == 2 && next.sizeKind == 2) return FrameEditError::FixedSizes;
  const int room = extent - static_cast<int>(n - 1) * TYKAFrame::kSplitter;
  // Percent parts are recomputed over the room and pixel parts are capped at kMaxSize. A rest part
  // is left alone, since it takes what is left.
  auto give = [room](FrameRecord& r, int size) {
    if (r.sizeKind == 0) r.percent = NearestPercent(size, room);
    else if (r.sizeKind == 1) r.pixels = static_cast<int16_t>(std::min(size, kMaxSize));
  };
  give(first, firstSize);
  give(next, second);
  return FrameEditError::None;
}

bool FrameLayoutEditor::SideBySide(const FramePath& path) const {
  const TNonVisCornice* f = Find(path);
  // Gives false for a missing path and for an unsplit root.
  if (!f || (path.empty() && f->children.empty())) return false;
  return KindSideBySide(f->record.splitKind);
}

FrameEditError FrameLayoutEditor::Remove(const FramePath& path) {
  if (path.empty()) return FrameEditError::IsRoot;
  TNonVisCornice* f = Find(path);
  if (!f) return FrameEditError::NoFrame;
  if (!f->children.empty()) return FrameEditError::HasSubFrames;
  // The parent exists, because Find reached `f` through it.
  TNonVisCornice* parent = Find(FramePath(path.begin(), path.end() - 1));
  auto& siblings = parent->children;
  siblings.erase(siblings.begin() + path.back());
  // The parent collapses into its only remaining child, which is freed when `last` leaves scope.
  if (siblings.size() == 1) {
    // The parent takes the place of its last frame.
    std::unique_ptr<TNonVisCornice> last = std::move(siblings.front());
    siblings.clear();
    // The root names its direction: that of the sub-frames it takes over.
    if (path.size() == 1 && !last->children.empty())
      parent->record.splitKind = KindSideBySide(last->record.splitKind) ? 0 : 1;
    parent->record.page = last->record.page;
    parent->record.scrolling = last->record.scrolling;
    parent->record.frameBorder = last->record.frameBorder;
    parent->children = std::move(last->children);
    // Its sub-frames were arranged across its own place; under a parent
    // below the root they must lie along the parent's direction: they turn.
    if (path.size() > 1)
      for (auto& c : parent->children) {
        static const uint8_t kTurned[] = {1, 0, 4, 5, 2, 3};
        if (c->record.splitKind < 6) c->record.splitKind = kTurned[c->record.splitKind];
      }
  } else if (!siblings.empty()) {
    // The last frame takes the rest of the room, filling it.
    FrameRecord& last = siblings.back()->record;
    last.sizeKind = 2;
    // Later-part kinds 2 and 4 become the rest kinds 3 and 5; a first-part kind stays.
    if (last.splitKind == 2) last.splitKind = 3;
    if (last.splitKind == 4) last.splitKind = 5;
  }
  return FrameEditError::None;
}

FrameLayoutEditor::Fields FrameLayoutEditor::Get(const FramePath& path) const {
  Fields out;
  const TNonVisCornice* f = Find(path);
  // A missing path gives default fields.
  if (!f) return out;
  const FrameRecord& r = f->record;
  out.page = r.page;
  out.sizeKind = r.sizeKind;
  // Kinds 1 and 2 both report pixels.
  out.size = r.sizeKind == 0 ? r.percent : r.pixels;
  out.name = r.name;
  out.scrolling = r.scrolling != 0;
  out.frameBorder = r.frameBorder;
  out.resizable = r.resizable;
  out.borderWidth = r.borderWidth;
  return out;
}

FrameEditError FrameLayoutEditor::Set(const FramePath& path, const Fields& v) {
  TNonVisCornice* f = Find(path);
  if (!f) return FrameEditError::NoFrame;
  // All checks come before any write, so a refused Set changes nothing.
  if (v.sizeKind > 2 || v.size < 0 || v.size > kMaxSize) return FrameEditError::BadSize;
  if (v.borderWidth < 0 || v.borderWidth > kMaxBorder) return FrameEditError::BadBorder;
  if (v.name.size() > kMaxName) return FrameEditError::NameTooLong;
  FrameRecord& r = f->record;
  // The page is set only on leaves.
  if (f->children.empty()) r.page = v.page;
  r.scrolling = v.scrolling ? 1 : 0;
  r.frameBorder = v.frameBorder;
  r.borderWidth = static_cast<uint8_t>(v.borderWidth);
  // The root stops here, so its size, name and resizing never change.
  if (path.empty()) return FrameEditError::None;
  r.sizeKind = v.sizeKind;
  if (v.sizeKind == 0) r.percent = static_cast<int16_t>(v.size);
  else if (v.sizeKind == 1) r.pixels = static_cast<int16_t>(v.size);
  r.name = v.name;
  r.resizable = v.resizable;
  return FrameEditError::None;
}

Bytes FrameLayoutEditor::Stream() const {
  int32_t next = 1;
  // Although Stream is const, it rewrites the records through root_: ids are numbered from 1 in
  // pre-order, and every split frame's page becomes -1.
  std::function<void(TNonVisCornice&, int32_t)> number = [&](TNonVisCornice& f, int32_t parent) {
    f.record.id = next++;
    f.record.parent = parent;
    f.record.hasChildren = !f.children.empty();
    if (f.record.hasChildren) f.record.page = -1;
    for (auto& c : f.children) number(*c, f.record.id);
  };
  number(*root_, -1);
  return root_->WriteStream();
}

std::vector<FramePath> FrameLayoutEditor::Paths() const {
  std::vector<FramePath> out;
  // The root comes first with an empty path, followed by its children in order.
  std::function<void(const TNonVisCornice&, FramePath&)> walk = [&](const TNonVisCornice& f, FramePath& p) {
    out.push_back(p);
    for (size_t i = 0; i < f.children.size(); ++i) {
      p.push_back(static_cast<int>(i));
      walk(*f.children[i], p);
      p.pop_back();
    }
  };
  FramePath p;
  if (root_) walk(*root_, p);
  return out;
}

std::string FrameLabel(const TNonVisCornice& frame, const FramePath& path) {
  if (!frame.record.name.empty()) return frame.record.name;
  if (path.empty()) return "(cadre principal)";
  std::string label = "(cadre";
  // Numbers are one-based: the path {0, 2} gives "(cadre 1 3)".
  for (int i : path) label += " " + std::to_string(i + 1);
  return label + ")";
}

}  // namespace tolvane
