/*
 * Exercises FrameLayoutEditor, which holds a tree of TNonVisCornice frames addressed by FramePath
 * lists of child indices. Load takes a stream and a page number; Split, Remove and Set change the
 * tree or return a FrameEditError; Stream writes the tree out for TNonVisCornice::ReadStream to
 * read back. The tests check results through the children's splitKind lists, the frames' pages,
 * the order of paths, and stream bytes that must stay the same when an edit is refused.
 */
#include <gtest/gtest.h>

#include "frames/frame_layout_editor.h"

namespace tolvane::testing {
namespace {

constexpr int32_t kMaster = 0x00000007;
constexpr int32_t kOther = 0x00000009;

// Gives the splitKind of each direct child in order, so a whole split compares as one list such as
// {1, 5}.
std::vector<uint8_t> Kinds(const TNonVisCornice& f) {
  std::vector<uint8_t> out;
  for (const auto& c : f.children) out.push_back(c->record.splitKind);
  return out;
}

struct FrameLayoutEditorTest : ::testing::Test {
  // An empty stream is no frame map, so Load returns false. The editor still holds a single frame
  // showing kMaster, and every test starts from it.
  FrameLayoutEditorTest() { EXPECT_FALSE(editor.Load({}, kMaster)); }
  FrameLayoutEditor editor;
};

TEST_F(FrameLayoutEditorTest, SplitsAlternateAndTheStreamIsWellFormed) {
  // Splitting the root at 30 makes two children. The first, new one gets 30 percent and page -1;
  // the second keeps the page the root showed.
  ASSERT_EQ(editor.Split({}, true, 30), FrameEditError::None);
  EXPECT_EQ(Kinds(editor.Root()), (std::vector<uint8_t>{1, 5}));
  EXPECT_EQ(editor.At({0})->record.percent, 30);
  EXPECT_EQ(editor.At({0})->record.page, -1);       // a new page
  EXPECT_EQ(editor.At({1})->record.page, kMaster);  // the rest keeps the page
  // Below the root the direction follows the frame's place, whatever is asked.
  ASSERT_EQ(editor.Split({1}, true), FrameEditError::None);
  // Split is asked for the same direction as the root, yet the inner pair gets kinds {0, 3}, not
  // {1, 5}.
  EXPECT_EQ(Kinds(*editor.At({1})), (std::vector<uint8_t>{0, 3}));
  EXPECT_EQ(editor.At({1, 1})->record.page, kMaster);
  // Paths lists a parent first, then each child in index order, so {1} comes before {1, 0}.
  EXPECT_EQ(editor.Paths(), (std::vector<FramePath>{{}, {0}, {1}, {1, 0}, {1, 1}}));

  const Bytes stream = editor.Stream();
  auto read = TNonVisCornice::ReadStream(stream);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Count(), 5);
  EXPECT_EQ(read->record.parent, -1);
  EXPECT_TRUE(read->record.hasChildren);
  EXPECT_EQ(read->record.page, -1);  // a split frame shows no page
  const TNonVisCornice& inner = *read->children[1];
  EXPECT_TRUE(inner.record.hasChildren);
  EXPECT_EQ(inner.children[0]->record.parent, inner.record.id);
  EXPECT_FALSE(inner.children[1]->record.hasChildren);
  EXPECT_EQ(inner.children[1]->record.page, kMaster);
}

TEST_F(FrameLayoutEditorTest, RemovingAFrameGivesItsRoomBack) {
  editor.Split({}, false);
  editor.Split({1}, false);  // left/right inside the bottom frame
  editor.Split({1, 1}, false);
  ASSERT_EQ(Kinds(*editor.At({1, 1})), (std::vector<uint8_t>{0, 3}));
  // One of two: the parent takes the other's sub-frames, turned to its direction.
  ASSERT_EQ(editor.Remove({1, 0}), FrameEditError::None);
  // After {1, 0} goes, {1} has one child left, and that child was itself split. {1} takes over its
  // two frames, whose kinds turn from {0, 3} to {1, 5}.
  EXPECT_EQ(Kinds(*editor.At({1})), (std::vector<uint8_t>{1, 5}));
  EXPECT_EQ(editor.At({1, 1})->record.page, kMaster);
  // The last of two at the root: a single frame showing its page.
  ASSERT_EQ(editor.Remove({1, 0}), FrameEditError::None);
  // With {0} gone, the root has no children and shows kMaster again.
  ASSERT_EQ(editor.Remove({0}), FrameEditError::None);
  EXPECT_TRUE(editor.Root().children.empty());
  EXPECT_EQ(editor.Root().record.page, kMaster);

  // Of three, the last one left takes the rest.
  TNonVisCornice three;
  // A root with id 1 and three children with ids 2 to 4. Each child names 1 as its parent and has
  // sizeKind 1.
  three.record.id = 1;
  for (uint8_t kind : {1, 4, 5}) {
    auto c = std::make_unique<TNonVisCornice>();
    c->record.id = 2 + static_cast<int32_t>(three.children.size());
    c->record.parent = 1;
    c->record.splitKind = kind;
    c->record.sizeKind = 1;
    three.children.push_back(std::move(c));
  }
  three.record.hasChildren = true;
  ASSERT_TRUE(editor.Load(three.WriteStream(), kMaster));
  // Removing the last of {1, 4, 5}: the child now last takes kind 5 and sizeKind 2, while the
  // first keeps sizeKind 1.
  ASSERT_EQ(editor.Remove({2}), FrameEditError::None);
  EXPECT_EQ(Kinds(editor.Root()), (std::vector<uint8_t>{1, 5}));
  EXPECT_EQ(editor.At({1})->record.sizeKind, 2);
  EXPECT_EQ(editor.At({0})->record.sizeKind, 1);
}

TEST_F(FrameLayoutEditorTest, RefusedEditsChangeNothing) {
  editor.Split({}, true);
  editor.Split({0}, true);
  // Every refused edit below must leave these bytes unchanged.
  const Bytes before = editor.Stream();
  FrameLayoutEditor::Fields big = editor.Get({1});
  big.size = FrameLayoutEditor::kMaxSize + 1;
  FrameLayoutEditor::Fields border = editor.Get({1});
  border.borderWidth = 101;
  FrameLayoutEditor::Fields name = editor.Get({1});
  name.name = std::string(20, 'n');
  // The calls run in written order while the array is built, each on the same unchanged tree.
  // Because {1} is a leaf, {1, 0} does not exist, so that case gives NoFrame rather than NotALeaf.
  const struct {
    const char* what;
    FrameEditError got, expected;
  } cases[] = {
      {"remove the root", editor.Remove({}), FrameEditError::IsRoot},
      {"remove a split frame", editor.Remove({0}), FrameEditError::HasSubFrames},
      {"split a split frame", editor.Split({0}, true), FrameEditError::NotALeaf},
      {"split at 100%", editor.Split({1}, true, 100), FrameEditError::BadSize},
      {"no such frame", editor.Remove({5}), FrameEditError::NoFrame},
      {"too deep", editor.Split({1, 0}, true), FrameEditError::NoFrame},
      {"size", editor.Set({1}, big), FrameEditError::BadSize},
      {"border", editor.Set({1}, border), FrameEditError::BadBorder},
      {"name", editor.Set({1}, name), FrameEditError::NameTooLong},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_EQ(editor.Stream(), before);
}

TEST_F(FrameLayoutEditorTest, FieldsOfFramesAndOfTheRoot) {
  editor.Split({}, true);
  FrameLayoutEditor::Fields f = editor.Get({0});
  f.page = kOther;
  f.sizeKind = 1;
  f.size = 180;
  f.name = "menu";
  f.scrolling = false;
  f.frameBorder = false;
  f.resizable = true;
  // With sizeKind 1, the size given to Set lands in record.pixels, as checked below.
  ASSERT_EQ(editor.Set({0}, f), FrameEditError::None);
  FrameLayoutEditor::Fields back = editor.Get({0});
  EXPECT_EQ(back.page, kOther);
  EXPECT_EQ(back.sizeKind, 1);
  EXPECT_EQ(back.size, 180);
  EXPECT_EQ(back.name, "menu");
  EXPECT_FALSE(back.scrolling);
  EXPECT_FALSE(back.frameBorder);
  EXPECT_TRUE(back.resizable);
  EXPECT_EQ(editor.At({0})->record.pixels, 180);
  // The unnamed frame at {1} falls back to "(cadre 2)".
  EXPECT_EQ(FrameLabel(*editor.At({0}), {0}), "menu");
  EXPECT_EQ(FrameLabel(*editor.At({1}), {1}), "(cadre 2)");

  // The root keeps no size, name or resizing; a split frame shows no page.
  FrameLayoutEditor::Fields root = editor.Get({});
  root.page = kOther, root.name = "x", root.size = 5, root.resizable = true, root.borderWidth = 8;
  // The root accepts the call but keeps only borderWidth of the changed fields.
  ASSERT_EQ(editor.Set({}, root), FrameEditError::None);
  EXPECT_TRUE(editor.Root().record.name.empty());
  EXPECT_FALSE(editor.Root().record.resizable);
  EXPECT_EQ(editor.Root().record.borderWidth, 8);
  EXPECT_EQ(editor.Root().record.page, -1);
}

TEST_F(FrameLayoutEditorTest, RevertAndNoFrames) {
  editor.Split({}, true);
  const Bytes split = editor.Stream();
  FrameLayoutEditor other;
  ASSERT_TRUE(other.Load(split, kMaster));
  other.Split({1}, true);
  // A single frame is left, showing the page given to Load.
  other.RemoveAllFrames();
  EXPECT_TRUE(other.Root().children.empty());
  EXPECT_EQ(other.Root().record.page, kMaster);
  other.Revert();
  // Revert undoes both the later split and the clearing, down to the bytes loaded.
  EXPECT_EQ(other.Stream(), split);
  // What is not a frame map opens as a single frame.
  EXPECT_FALSE(other.Load(Bytes{1, 2, 3, 4, 5, 6, 7, 8}, kOther));
  EXPECT_EQ(other.Paths().size(), 1u);
  EXPECT_EQ(other.Root().record.page, kOther);
}

}  // namespace
}  // namespace tolvane::testing
