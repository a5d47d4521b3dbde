// The content of an independent frame: a read-only workspace of its own that
// shows one page of the document (with that page's frames when the frame
// asks for them) inside a page of the outer workspace. Its pages are shown
// as children of this control, with scroll bars and the borders between
// frames drawn by the engine (no toolkit widget can live inside a page);
// links it does not follow itself go to the outer workspace.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "frames/nested_scroll_bar.h"
#include "platform/control.h"

namespace tolvane {

class ControlFactory;
class TYKACustomFrameSet;
class TYKAFrame;
class TYKAoggetto;
class TYKApage;
class TextMeasurer;
struct ObjectServices;

class NestedWorkspace : public Control {
 public:
  // How deep frames may show frames: a page that shows itself, directly or
  // through others, stops there.
  static constexpr int kMaxDepth = 3;

  NestedWorkspace(TYKACustomFrameSet& outer, ControlFactory& factory, TextMeasurer& measurer,
                  const TYKAoggetto& frameRecord);
  ~NestedWorkspace() override;

  TYKACustomFrameSet& Workspace() { return *ws_; }

  // How the page of `frame` scrolls: the page shown alone follows the
  // independent frame's own setting (on: bars always, as published), the
  // frames of a frame set their records (on: bars when needed).
  ScrollBarPolicy PolicyOf(const TYKAFrame& frame) const;
  // The bars showing beside a page of this workspace; null for none.
  NestedScrollBar* VerticalBarOf(const TYKApage* page) const;
  NestedScrollBar* HorizontalBarOf(const TYKApage* page) const;

  // A border between two sub-frames of a split frame: as wide as the split
  // frame's border width, in its colour.
  struct Border {
    TYKAFrame* split = nullptr;
    size_t before = 0;  // the sub-frame before it; the one after is before + 1
    Rect area;          // in this control's coordinates
    bool sideBySide = false;  // a band between frames side by side
    bool movable = false;     // both frames it lies between let the reader resize them
    Colour colour = 0;
    bool raised = false;  // either frame shows its frame border
    int extent = 0;       // the split frame's length along the split
  };
  const std::vector<Border>& Borders() const { return borders_; }

  // Places the frames, their pages, bars and borders in this control.
  void LayOutFrames();

 protected:
  void Paint(Canvas& canvas) override;
  void BoundsChanged() override;
  // Dragging a movable border resizes the frames beside it, for the view
  // only: the stored frame map never changes here.
  void MouseDown(const MouseEvent& e) override;
  void MouseMove(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;
  CursorShape CursorAt(Point local) const override;

 private:
  // A page shown in a leaf frame, with its bars.
  struct Leaf {
    TYKAFrame* frame = nullptr;
    TYKApage* page = nullptr;
    Rect area;
    ScrollBarPolicy policy = ScrollBarPolicy::Never;
    NestedScrollBar* vbar = nullptr;  // owned; hidden when not needed
    NestedScrollBar* hbar = nullptr;
    // What the bars last showed of the page.
    struct Seen {
      Point scroll;
      int contentWidth = 0, contentHeight = 0, width = 0, height = 0;
      bool operator==(const Seen&) const = default;
    } seen;
  };
  struct Drag {
    size_t border;
    int from;                // where the pointer caught it, along the split
    std::vector<int> sizes;  // the sub-frames' sizes then
  };

  // Before the frames and pages go: nothing may point into them any more.
  void LetGoOfFrames();
  // `before`: the leaves of the last layout, whose bars are kept.
  void PlaceFrame(TYKAFrame& frame, const Rect& area, std::vector<Leaf>& before);
  // The sizes of a split frame's sub-frames along `extent`, after `gap`
  // pixels of border between each two.
  std::vector<int> SubFrameSizes(TYKAFrame& split, int extent, int gap) const;
  void PlaceLeaf(Leaf& leaf);
  // Which bars the page needs for what it holds now: {vertical, horizontal}.
  std::pair<bool, bool> BarsNeeded(const Leaf& leaf) const;
  NestedScrollBar* ShowBar(Leaf& leaf, bool vertical, bool shown);
  // Something scrolled or relaid a page (the wheel, an anchor, a picture
  // loaded): the bars follow. Every such change repaints the page, which
  // lies over this control, so painting is where it shows.
  void FollowPages();
  const Leaf* LeafOf(const TYKApage* page) const;
  const Border* BorderAt(Point local) const;

  std::unique_ptr<TYKACustomFrameSet> ws_;
  std::vector<Leaf> leaves_;
  std::vector<Border> borders_;
  // Sizes the reader gave sub-frames by dragging borders, by split frame.
  std::map<const TYKAFrame*, std::vector<int>> dragged_;
  std::optional<Drag> drag_;
  // The independent frame's own scrolling, for the page shown alone.
  ScrollBarPolicy alonePolicy_ = ScrollBarPolicy::Never;
  // Work the nested workspace posted runs only while it is still here.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Lets the independent frames on the pages of `outer` show their page: fills
// services.makeNestedWorkspace. A frame shows nothing of its own (the
// objects draw a stand-in) when the outer workspace does not show nested
// frames, when it names no page or the page that holds it, or too deep down.
void ProvideNestedWorkspaces(ObjectServices& services, TYKACustomFrameSet& outer, ControlFactory& factory,
                             TextMeasurer& measurer);

}  // namespace tolvane
