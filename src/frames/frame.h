// One frame of the workspace: it shows one page, or it is split into
// sub-frames laid out one above the other or side by side. Frames are not
// controls: the widget that shows the workspace mirrors this tree (one host
// per leaf, splitters for the splits) and reports back what the user did.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/frame_map.h"
#include "platform/geometry.h"

namespace tolvane {

class Control;
class TYKACustomFrameSet;
class TYKApage;

// The sizes along a split of the sub-frames whose records are `parts`, for a
// frame `extent` pixels long with splitters of `splitter` pixels between
// them: percent, pixels, and what is left shared among the "rest" frames
// (or given to the last one).
std::vector<int> SubFrameSizesOf(const std::vector<const FrameRecord*>& parts, int extent, int splitter);

class TYKAFrame {
 public:
  // Splitter thickness between sub-frames, in pixels.
  static constexpr int kSplitter = 3;
  // Directions of a split: a new frame on top (sub-frames one above the
  // other) or on the left (side by side).
  static constexpr int kTop = 0, kLeft = 1;

  TYKAFrame(TYKACustomFrameSet& workspace, TYKAFrame* parent, int32_t number);
  ~TYKAFrame();
  TYKAFrame(const TYKAFrame&) = delete;
  TYKAFrame& operator=(const TYKAFrame&) = delete;

  FrameRecord record;
  TYKAFrame* parent;
  std::vector<std::unique_ptr<TYKAFrame>> children;
  // The page was made for this frame only and is not in the document's page
  // list (a page of its own is registered when it is saved there).
  bool pageOwnedByFrame = false;

  // The page shown; null for a split frame (and for a workspace showing nothing).
  TYKApage* Page() const { return page_.get(); }
  const AnsiString& Name() const { return record.name; }
  // The number this frame writes as its id; unique within the workspace.
  int32_t Number() const { return number_; }
  bool IsRoot() const { return parent == nullptr; }
  bool IsLeaf() const { return children.empty(); }
  TYKACustomFrameSet& Workspace() const { return ws_; }

  // How the sub-frames lie: kTop (one above the other) or kLeft (side by
  // side). Directions alternate down the tree, so it follows from the frame's
  // own place; -1 for a root that is not split yet (either is possible).
  int SubFrameDirection() const;
  // The bars that create sub-frames: the top bar splits with kTop, the left
  // bar with kLeft. None in a read-only workspace or without nested frames.
  bool OffersTopBar() const;
  bool OffersLeftBar() const;

  // Creates a sub-frame of `sizePixels` on top (kTop) or on the left (kLeft)
  // with a new page of its own. A leaf becomes split: the new frame and a
  // second one filling the rest, which takes over this frame's page. Returns
  // the new frame; null when the direction is not this frame's ("?") or no
  // page could be made.
  TYKAFrame* Split(int direction, int sizePixels);
  // Deletes one of the sub-frames; false when refused (a message says why).
  bool DeleteFrame(TYKAFrame* child);
  // A splitter between sub-frames was released. `sizes` are the sub-frames'
  // sizes along the split (widths side by side, heights one above the other)
  // and `extent` the frame's own size along it. A sub-frame narrower than the
  // bar width is deleted (posted); otherwise every sub-frame records its pixel
  // and percent size. Returns true when the sizes given were changed (the
  // last sub-frame was too narrow): the caller shows SubFrameSizes again.
  bool Resized(std::vector<int> sizes, int extent);
  // One sub-frame got `newPixelSize`; its neighbour takes up the difference.
  bool Resized(TYKAFrame* child, int newPixelSize, int parentExtent);
  // The sub-frames' sizes along the split for a frame `extent` pixels long:
  // percent, pixels, and what is left shared among the "rest" frames (or
  // given to the last one).
  std::vector<int> SubFrameSizes(int extent) const;

  // The frame's area in the workspace, as last laid out.
  const Rect& Bounds() const { return bounds_; }
  // Places this frame and its sub-frames in `area`, and sizes the pages.
  void LayOut(const Rect& area);

  // Every leaf under this frame (itself when it is one), in order.
  void ForEachLeaf(const std::function<void(TYKAFrame&)>& f);
  // The leaf whose page holds `control` (the page itself or anything on it).
  TYKAFrame* FrameHolding(const Control* control);
  int Depth() const;

 private:
  friend class TYKACustomFrameSet;
  TYKAFrame* AddSubFrame(size_t at, uint8_t kind);
  void Shrink();
  // Split kinds after the sub-frames changed: the first part 0/1, later
  // parts 2/4, the rest 3/5.
  void RenumberKinds();
  bool SideBySide() const { return SubFrameDirection() == kLeft; }

  TYKACustomFrameSet& ws_;
  int32_t number_;
  std::unique_ptr<TYKApage> page_;
  Rect bounds_;
};

}  // namespace tolvane
