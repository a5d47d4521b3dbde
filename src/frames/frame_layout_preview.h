// The frames of a layout drawn small, as the frame set dialog shows them:
// each frame's rectangle and the bars between sub-frames for a preview of a
// given size, what a point of it hits, and the two edits made there by
// dragging (moving a bar, cutting a frame from one of its sides). Frames are
// laid out on a nominal page of 800 x 600 pixels by the workspace's own
// sizing rules, so pixel sizes keep their weight, then scaled to the preview.
#pragma once

#include <vector>

#include "frames/frame_layout_editor.h"
#include "platform/geometry.h"

namespace tolvane {

class FrameLayoutPreview {
 public:
  static constexpr int kPageWidth = 800, kPageHeight = 600;

  struct Box {
    FramePath path;
    Rect rect;  // in the preview
    Rect page;  // on the nominal page
    bool leaf;
    // Which sides cut this frame: left and right, top and bottom (the root
    // either way; a frame below it across its own place only).
    bool sidesCut, endsCut;
  };
  // The bar between sub-frames `index` and `index + 1` of `parent`.
  struct Bar {
    FramePath parent;
    int index;
    Rect rect;
    Rect page;
    bool sideBySide;  // the frames lie left and right of it: it runs up and down
  };

  FrameLayoutPreview(const FrameLayoutEditor& editor, int width, int height);

  // Every frame in pre-order (the root first), and the bars.
  const std::vector<Box>& Boxes() const { return boxes_; }
  const std::vector<Bar>& Bars() const { return bars_; }
  const Box* Find(const FramePath& path) const;

  // The frame without sub-frames under `p`; null outside.
  const Box* LeafAt(Point p) const;
  // The bar nearest to `p` within `slack` pixels of it; null when none.
  const Bar* BarAt(Point p, int slack) const;
  // The side of the frame `leaf` within `slack` pixels of `p` (inside the
  // frame) along which it may be cut; None when there is none.
  FrameEdge EdgeAt(const FramePath& leaf, Point p, int slack) const;

  // A bar dragged to `to`: the frames on both sides change.
  FrameEditError MoveBar(FrameLayoutEditor& editor, const Bar& bar, Point to) const;
  // A side of `leaf` dragged inward to `to`: a new frame on that side.
  FrameEditError CutFrom(FrameLayoutEditor& editor, const FramePath& leaf, FrameEdge edge, Point to,
                         FramePath* made = nullptr) const;

  // Between the preview and the nominal page.
  Point ToPage(Point p) const;
  Rect ToPreview(const Rect& r) const;

 private:
  void LayOut(const FrameLayoutEditor& editor, const TNonVisCornice& frame, FramePath& path, const Rect& area);
  int width_, height_;
  std::vector<Box> boxes_;
  std::vector<Bar> bars_;
};

}  // namespace tolvane
