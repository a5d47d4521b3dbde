// The frame layout of the page being edited, as the frame set dialog changes
// it: a tree of frame records with their pages, split, removed, given
// sizes and names, and handed back to the workspace as a frame map stream.
// Frames are named by their path of child indexes from the root.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "model/frame_map.h"

namespace tolvane {

using FramePath = std::vector<int>;

enum class FrameEditError {
  None, NoFrame, NotALeaf, IsRoot, HasSubFrames, BadSize, BadBorder, NameTooLong,
  WrongDirection,  // a frame below the root is cut across its own place only
  FixedSizes,      // two frames that both take the rest: no bar between them moves
};

// The sides of a frame, for cutting it by dragging one of them inward.
enum class FrameEdge { None, Left, Top, Right, Bottom };

class FrameLayoutEditor {
 public:
  static constexpr int kMaxSize = 10000;
  static constexpr int kMaxBorder = 100;
  static constexpr size_t kMaxName = 19;
  // The smallest frame a drag makes, in pixels (the width of a bar).
  static constexpr int kMinFrame = 10;

  // A single frame showing nothing, until Load.
  FrameLayoutEditor();
  // A layout read from a frame map stream; false (and a single frame
  // showing `masterPage`) when the stream holds none.
  bool Load(const Bytes& stream, int32_t masterPage);
  // Back to what Load read.
  void Revert();
  // One frame showing the page being edited.
  void RemoveAllFrames();

  const TNonVisCornice& Root() const { return *root_; }
  const TNonVisCornice* At(const FramePath& path) const;
  int32_t MasterPage() const { return master_; }

  // A frame without sub-frames is cut in two: the new first one (on top,
  // or on the left) gets a new page and `percent` of the room, the second
  // one the rest and the frame's page. Below the root the direction
  // alternates with the frame's own place; the root takes `leftRight`.
  FrameEditError Split(const FramePath& path, bool leftRight, int percent = 50);
  // A frame without sub-frames is cut by dragging its `edge` inward by
  // `size` pixels of its `extent` (its width or height): the new frame, with
  // a new page, lies on that side with that share. Refused when either part
  // would be smaller than kMinFrame or the direction is not the frame's.
  // `made` receives the new frame's path.
  FrameEditError SplitAt(const FramePath& path, FrameEdge edge, int size, int extent, FramePath* made = nullptr);
  // The bar between sub-frames `index` and `index + 1` of `parent` moved so
  // that the first is `firstSize` pixels long in a parent `extent` pixels
  // long. The two change as their kinds allow: percent stays percent, pixels
  // stay pixels, the rest takes up what is left. Refused below kMinFrame.
  FrameEditError MoveBar(const FramePath& parent, int index, int firstSize, int extent);
  // True when the sub-frames of `path` lie (or would lie) side by side; for a
  // root not split yet, false.
  bool SideBySide(const FramePath& path) const;
  // A frame without sub-frames leaves its parent; a parent left with one
  // frame takes that frame's page, sub-frames and settings.
  FrameEditError Remove(const FramePath& path);

  // The fields of one frame. The root has no size, name or resizing; the
  // border width is that between the frame's sub-frames.
  struct Fields {
    int32_t page = -1;      // -1: a new page made for the frame
    uint8_t sizeKind = 0;   // 0 percent, 1 pixels, 2 the rest
    int size = 100;         // percent for kind 0, pixels otherwise
    std::string name;       // document character set
    bool scrolling = true;
    bool frameBorder = true;
    bool resizable = false;
    int borderWidth = 3;
  };
  Fields Get(const FramePath& path) const;
  FrameEditError Set(const FramePath& path, const Fields& fields);

  // The stream for the workspace: ids renumbered from 1 in pre-order, each
  // child's parent id and the sub-frame flags made right.
  Bytes Stream() const;
  // Every frame, in pre-order, with its depth: what the dialog lists.
  std::vector<FramePath> Paths() const;

 private:
  TNonVisCornice* Find(const FramePath& path) const;
  Bytes original_;
  int32_t master_ = -1;
  std::unique_ptr<TNonVisCornice> root_;
};

// A frame's line in the dialog's tree: its name, or "(cadre n)", and what it shows.
std::string FrameLabel(const TNonVisCornice& frame, const FramePath& path);

}  // namespace tolvane
