/*
 * Tests FrameLayoutPreview, built from an editor and a preview size. It lays the frames out on the
 * nominal 800 x 600 page with 3-pixel splitters, then scales each box and bar down to the preview.
 * BarAt, LeafAt and EdgeAt say what a preview point hits. CutFrom and MoveBar turn a drop point
 * into an editor change, returning a FrameEditError and leaving the editor as it was when refused.
 * After each edit the tests build a new preview to see the result.
 */
#include <gtest/gtest.h>

#include "frames/frame_layout_preview.h"

namespace tolvane::testing {
namespace {

constexpr int32_t kMaster = 7;

// Errors are compared as numbers in text, which gtest can print when they differ.
std::string Str(FrameEditError e) { return std::to_string(static_cast<int>(e)); }

// A preview half the nominal page: 400 x 300.
struct FrameLayoutPreviewTest : ::testing::Test {
  // The empty stream is refused, leaving one frame showing kMaster.
  FrameLayoutPreviewTest() { editor.Load({}, kMaster); }
  FrameLayoutPreview Preview(int w = 400, int h = 300) const { return FrameLayoutPreview(editor, w, h); }
  FrameLayoutEditor editor;
};

// Preview points are doubled onto the page. The bottom cut at y 150 is 300 of 597, about 50
// percent. The right cut at x 300 is 600 of 797, so the first frame keeps 75 percent.
TEST_F(FrameLayoutPreviewTest, CuttingFromEachSideOfTheWholePage) {
  const struct {
    FrameEdge edge;
    Point to;
    FramePath made;
    uint8_t rootKind;
    int16_t firstPercent;   // 800 x 600 page, 3-pixel splitter
    int32_t firstPage, restPage;
  } cases[] = {
      {FrameEdge::Left, {100, 150}, {0}, 0, 25, -1, kMaster},   // 200 of 797
      {FrameEdge::Right, {300, 150}, {1}, 0, 75, kMaster, -1},  // the new frame takes the far 200
      {FrameEdge::Top, {200, 75}, {0}, 1, 25, -1, kMaster},     // 150 of 597
      {FrameEdge::Bottom, {200, 150}, {1}, 1, 50, kMaster, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.edge));
    // Each side is cut from a fresh single frame.
    editor.RemoveAllFrames();
    FramePath made;
    // made receives the new frame's path: {0} for a left or top cut, {1} for a right or bottom
    // cut. Either way, the first child holds the percent and the second the rest.
    ASSERT_EQ(Preview().CutFrom(editor, {}, c.edge, c.to, &made), FrameEditError::None);
    EXPECT_EQ(made, c.made);
    EXPECT_EQ(editor.Root().record.splitKind, c.rootKind);
    ASSERT_EQ(editor.Root().children.size(), 2u);
    EXPECT_EQ(editor.At({0})->record.sizeKind, 0);
    EXPECT_EQ(editor.At({0})->record.percent, c.firstPercent);
    EXPECT_EQ(editor.At({1})->record.sizeKind, 2);
    EXPECT_EQ(editor.At({0})->record.page, c.firstPage);
    EXPECT_EQ(editor.At({1})->record.page, c.restPage);
  }
}

TEST_F(FrameLayoutPreviewTest, FramesAndBarsLieAsTheWorkspaceLaysThemOut) {
  ASSERT_EQ(editor.Split({}, true, 25), FrameEditError::None);
  ASSERT_EQ(editor.Split({1}, false, 50), FrameEditError::None);
  const FrameLayoutPreview p = Preview();
  std::vector<FramePath> paths;
  // Boxes includes split frames, in the same order as the editor's Paths.
  for (const auto& b : p.Boxes()) paths.push_back(b.path);
  EXPECT_EQ(paths, (std::vector<FramePath>{{}, {0}, {1}, {1, 0}, {1, 1}}));
  // 797 wide less the splitter: 25% is 199; then 597 high, half is 298.
  const struct {
    FramePath path;
    Rect page, shown;
  } boxes[] = {
      {{0}, {0, 0, 199, 600}, {0, 0, 99, 300}},
      {{1, 0}, {202, 0, 800, 298}, {101, 0, 400, 149}},
      {{1, 1}, {202, 301, 800, 600}, {101, 150, 400, 300}},
  };
  // Shown rectangles halve the page ones, rounding down: 199 becomes 99, 202 becomes 101 and 298
  // becomes 149.
  for (const auto& b : boxes) {
    const auto* box = p.Find(b.path);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->page, b.page) << box->page.ToString();
    EXPECT_EQ(box->rect, b.shown) << box->rect.ToString();
  }
  ASSERT_EQ(p.Bars().size(), 2u);
  // The root's bar covers the 3 page pixels between 199 and 202.
  EXPECT_EQ(p.Bars()[0].page, (Rect{199, 0, 202, 600}));
  EXPECT_TRUE(p.Bars()[0].sideBySide);
  EXPECT_EQ(p.Bars()[1].parent, FramePath{1});
  // On the page, this bar runs from 298 to 301, which halves to under two preview rows.
  EXPECT_EQ(p.Bars()[1].rect, (Rect{101, 149, 400, 150}));  // at least one pixel thick

  // What a point hits.
  const struct {
    Point at;
    const FrameLayoutPreview::Bar* bar;
    FramePath leaf;  // {}: not asked; {-1}: none
  } hits[] = {
      {{100, 50}, &p.Bars()[0], {}},       // on the bar between the root's frames
      {{96, 50}, &p.Bars()[0], {0}},       // near enough
      {{250, 151}, &p.Bars()[1], {1, 1}},  // just under the inner bar
      {{102, 149}, &p.Bars()[1], {}},      // where the bars meet: the nearer one
      {{250, 100}, nullptr, {1, 0}},
      {{50, 200}, nullptr, {0}},
      {{500, 10}, nullptr, {-1}},
  };
  for (const auto& h : hits) {
    SCOPED_TRACE(std::to_string(h.at.x) + "," + std::to_string(h.at.y));
    // BarAt is given a tolerance of 3 preview pixels.
    EXPECT_EQ(p.BarAt(h.at, 3), h.bar);
    const auto* leaf = p.LeafAt(h.at);
    if (!h.leaf.empty()) {
      // A missing leaf becomes {-1} so it can be compared with the table.
      EXPECT_EQ(leaf ? leaf->path : FramePath{-1}, h.leaf);
    }
  }

  // A pixel size keeps its weight on the nominal page, whatever the preview.
  FrameLayoutEditor::Fields f = editor.Get({0});
  f.sizeKind = 1;
  f.size = 200;
  ASSERT_EQ(editor.Set({0}, f), FrameEditError::None);
  // 200 pixels of the 800-wide page show as 100 at width 400 and as 50 at width 200.
  EXPECT_EQ(Preview(400, 300).Find({0})->rect.Width(), 100);
  EXPECT_EQ(Preview(200, 150).Find({0})->rect.Width(), 50);
}

TEST_F(FrameLayoutPreviewTest, SidesThatCutAFrame) {
  // With 25 percent on the left, {0} spans x 0 to 99 in the preview and {1} starts at 101.
  ASSERT_EQ(editor.Split({}, true, 25), FrameEditError::None);
  const FrameLayoutPreview p = Preview();
  // The root's right part lies in a left/right split: it is cut top/bottom only.
  const struct {
    FramePath leaf;
    Point at;
    FrameEdge edge;
  } cases[] = {
      {{1}, {250, 2}, FrameEdge::Top},      {{1}, {250, 297}, FrameEdge::Bottom},
      {{1}, {398, 150}, FrameEdge::None},   {{1}, {250, 150}, FrameEdge::None},
      {{0}, {50, 1}, FrameEdge::Top},       {{0}, {50, 250}, FrameEdge::None},
      {{1}, {50, 1}, FrameEdge::None},      // not in that frame
      {{}, {50, 1}, FrameEdge::None},       // a split frame is not cut
  };
  // With a tolerance of 4, a point near an edge the frame may be cut at gives that edge. A point
  // near the right of {1}, at x 398, gives None.
  for (const auto& c : cases) EXPECT_EQ(p.EdgeAt(c.leaf, c.at, 4), c.edge) << c.at.x << "," << c.at.y;

  editor.RemoveAllFrames();
  const FrameLayoutPreview whole = Preview();
  // A single frame can be cut from any side: x 2 lies 2 from the left, x 397 lies 3 from the right
  // at 400, and y 299 lies 1 from the bottom at 300.
  EXPECT_EQ(whole.EdgeAt({}, {2, 150}, 4), FrameEdge::Left);
  EXPECT_EQ(whole.EdgeAt({}, {397, 150}, 4), FrameEdge::Right);
  EXPECT_EQ(whole.EdgeAt({}, {200, 299}, 4), FrameEdge::Bottom);
}

TEST_F(FrameLayoutPreviewTest, RefusedCutsChangeNothing) {
  ASSERT_EQ(editor.Split({}, true, 25), FrameEditError::None);
  // The stream before the cuts, compared once all of them are refused.
  const Bytes before = editor.Stream();
  const FrameLayoutPreview p = Preview();
  const struct {
    FramePath leaf;
    FrameEdge edge;
    Point to;
    FrameEditError expected;
  } cases[] = {
      {{1}, FrameEdge::Left, {300, 150}, FrameEditError::WrongDirection},
      {{1}, FrameEdge::Top, {300, 2}, FrameEditError::BadSize},      // 4 pixels of the page
      {{1}, FrameEdge::Top, {300, 298}, FrameEditError::BadSize},    // nothing left below
      {{0}, FrameEdge::None, {50, 150}, FrameEditError::WrongDirection},
      {{}, FrameEdge::Top, {50, 150}, FrameEditError::NotALeaf},
      {{4}, FrameEdge::Top, {50, 150}, FrameEditError::NoFrame},
  };
  // No made pointer is passed. {1} cannot be cut from the left because its split runs side by
  // side, and FrameEdge::None is refused with the same WrongDirection.
  for (const auto& c : cases) EXPECT_EQ(Str(p.CutFrom(editor, c.leaf, c.edge, c.to)), Str(c.expected));
  EXPECT_EQ(editor.Stream(), before);
}

// A percent side becomes 400 of 797, 50 percent, while a pixel side simply takes 400. Dropped at x
// 150, the bar leaves a trailing pixel side with 797 less 300, which is 497. A rest side keeps its
// values. Two rest sides give FixedSizes, and x 2 or x 398 leaves one side too narrow; in those
// cases nothing changes.
TEST_F(FrameLayoutPreviewTest, MovingABarResizesBothSidesByTheirKinds) {
  // Two frames side by side, 199 and 598 of 797; the bar goes to 400 (200 in the preview).
  const struct {
    const char* what;
    uint8_t firstKind, secondKind;
    int firstSize, secondSize;  // percent or pixels
    int toX;
    FrameEditError result;
    int16_t firstPercent, firstPixels, secondPercent, secondPixels;
  } cases[] = {
      {"percent and rest", 0, 2, 25, 0, 200, FrameEditError::None, 50, 20, 100, 20},
      {"pixels and rest", 1, 2, 199, 0, 200, FrameEditError::None, 25, 400, 100, 20},
      {"percent and percent", 0, 0, 25, 75, 200, FrameEditError::None, 50, 20, 50, 20},
      {"rest and percent", 2, 0, 0, 75, 200, FrameEditError::None, 25, 20, 50, 20},
      {"rest and pixels", 2, 1, 0, 598, 150, FrameEditError::None, 25, 20, 100, 497},
      {"rest and rest", 2, 2, 0, 0, 200, FrameEditError::FixedSizes, 25, 20, 100, 20},
      {"too narrow before", 0, 2, 25, 0, 2, FrameEditError::BadSize, 25, 20, 100, 20},
      {"too narrow after", 0, 2, 25, 0, 398, FrameEditError::BadSize, 25, 20, 100, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    editor.RemoveAllFrames();
    ASSERT_EQ(editor.Split({}, true, 25), FrameEditError::None);
    // Both frames get their kind and size before the preview is built from them.
    for (int i = 0; i < 2; ++i) {
      FrameLayoutEditor::Fields f = editor.Get({i});
      f.sizeKind = i == 0 ? c.firstKind : c.secondKind;
      f.size = i == 0 ? c.firstSize : c.secondSize;
      ASSERT_EQ(editor.Set({i}, f), FrameEditError::None);
    }
    const FrameLayoutPreview p = Preview();
    ASSERT_EQ(p.Bars().size(), 1u);
    EXPECT_EQ(Str(p.MoveBar(editor, p.Bars()[0], {c.toX, 150})), Str(c.result));
    const FrameRecord& a = editor.At({0})->record;
    const FrameRecord& b = editor.At({1})->record;
    // MoveBar never changes a kind, only percent or pixels.
    EXPECT_EQ(a.sizeKind, c.firstKind);
    EXPECT_EQ(b.sizeKind, c.secondKind);
    EXPECT_EQ(a.percent, c.firstPercent);
    EXPECT_EQ(a.pixels, c.firstPixels);
    EXPECT_EQ(b.percent, c.secondPercent);
    EXPECT_EQ(b.pixels, c.secondPixels);
    // A new preview lays the frames out again from the changed sizes.
    if (c.result == FrameEditError::None) {
      // Laid out again, the bar is where it was dropped, give or take the rounding.
      EXPECT_NEAR(Preview().Bars()[0].rect.left, c.toX, 1);
    }
  }
}

TEST_F(FrameLayoutPreviewTest, TheRootNamesTheDirectionOfItsFrames) {
  ASSERT_EQ(editor.Split({}, false), FrameEditError::None);
  EXPECT_EQ(editor.Root().record.splitKind, 1);
  EXPECT_FALSE(editor.SideBySide({}));
  // The leaf {1} reports true: a split of it would run side by side, across the root's top/bottom
  // direction.
  EXPECT_TRUE(editor.SideBySide({1}));
  // Left part, and a right part cut top/bottom; when the left goes, the root
  // takes the right's frames and their direction.
  editor.RemoveAllFrames();
  // A single frame is not side by side.
  EXPECT_FALSE(editor.SideBySide({}));
  ASSERT_EQ(editor.Split({}, true), FrameEditError::None);
  EXPECT_EQ(editor.Root().record.splitKind, 0);
  ASSERT_EQ(editor.Split({1}, true), FrameEditError::None);
  ASSERT_EQ(editor.Remove({0}), FrameEditError::None);
  // Removing {0} hands the root the two frames of {1} and changes its kind from 0 to 1.
  EXPECT_EQ(editor.Root().record.splitKind, 1);
  EXPECT_FALSE(editor.SideBySide({}));
  const FrameLayoutPreview p = Preview();
  ASSERT_EQ(p.Bars().size(), 1u);
  // The only bar left now lies between frames one above the other.
  EXPECT_FALSE(p.Bars()[0].sideBySide);
}

}  // namespace
}  // namespace tolvane::testing
