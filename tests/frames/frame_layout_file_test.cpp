/*
 * Checks that frame layouts go to and from files through a FramesFixture workspace.
 * SaveFrameLayout writes the bytes of ws.SaveFrames, and LoadFrameLayout puts a saved layout over
 * the main page or reports why it cannot. FrameLayoutFileName adds the extension, and
 * FrameLayoutModels lists a folder's layouts. The fixture gives main a two-frame map, one frame
 * showing banner named "haut" and one showing main named "bas"; plain gets none.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "frames/frame_layout_file.h"
#include "frames_fixture.h"
#include "platform/file_system.h"

namespace tolvane::testing {
namespace {

struct FrameLayoutFileTest : ::testing::Test, FramesFixture {
  FrameLayoutFileTest() {
    banner = NewPage("Bandeau");
    main = NewPage("Principal");
    plain = NewPage("Seule");
    AttachMap(main, Split(1, {Leaf(0, banner->ObjectId(), 0, 25, "haut"), Leaf(3, main->ObjectId(), 2, 0, "bas")}));
  }
  FileSystem& files() { return doc.fake.files; }
  TYKAtesto *banner, *main, *plain;
};

TEST_F(FrameLayoutFileTest, ALayoutSavedIsLoadedOverASinglePage) {
  ws.SetMainPageNumber(main->ObjectId());
  const std::string path = doc.dir / "modele.frm";
  ASSERT_TRUE(SaveFrameLayout(ws, files(), path));
  Bytes saved;
  ASSERT_TRUE(ws.SaveFrames(saved, 0));
  EXPECT_EQ(ReadAll(path), saved);

  ws.SetMainPageNumber(plain->ObjectId());
  ASSERT_EQ(Leaves().size(), 1u);
  // plain has one frame before the load and the saved two afterwards, the first showing banner
  // under its saved name.
  EXPECT_EQ(LoadFrameLayout(ws, files(), path), FrameLayoutLoad::Loaded);
  ASSERT_EQ(Leaves().size(), 2u);
  EXPECT_EQ(Leaves()[0]->Page()->PageObject(), banner);
  EXPECT_EQ(Leaves()[0]->Name(), "haut");
  EXPECT_TRUE(messages().Texts().empty());
}

TEST_F(FrameLayoutFileTest, FilesThatHoldNoLayoutChangeNothing) {
  ws.SetMainPageNumber(plain->ObjectId());
  const struct {
    const char* name;
    Bytes bytes;
    FrameLayoutLoad result;
  } cases[] = {
      {"empty.frm", {}, FrameLayoutLoad::BadFormat},
      {"text.frm", {'<', 'h', 't', 'm', 'l', '>'}, FrameLayoutLoad::BadFormat},
      {"short.frm", {0x34, 0x12}, FrameLayoutLoad::BadFormat},
  };
  // Empty, text and two-byte files each fail as BadFormat with one message, and the main page
  // keeps plain and its single frame.
  for (const auto& c : cases) {
    messages().Clear();
    const std::string path = doc.dir / c.name;
    WriteAll(path, c.bytes);
    EXPECT_EQ(LoadFrameLayout(ws, files(), path), c.result) << c.name;
    EXPECT_EQ(messages().Texts(), std::vector<std::string>{"Erreur de format de fichier!"}) << c.name;
    EXPECT_EQ(Leaves().size(), 1u) << c.name;
    EXPECT_EQ(ws.MainPage()->PageObject(), plain) << c.name;
  }
  messages().Clear();
  // A missing file gives Unreadable and, unlike a bad one, no message.
  EXPECT_EQ(LoadFrameLayout(ws, files(), doc.dir / "absent.frm"), FrameLayoutLoad::Unreadable);
  EXPECT_TRUE(messages().Texts().empty());
}

TEST(FrameLayoutFileName, TheExtensionIsAddedOnce) {
  // The ".frm" check ignores case, and a dot in a folder name is not an extension. Any other
  // extension stays, with ".frm" added after it.
  const std::pair<const char*, const char*> cases[] = {
      {"/m/a", "/m/a.frm"}, {"/m/a.frm", "/m/a.frm"}, {"/m/a.FRM", "/m/a.FRM"}, {"/m.d/a", "/m.d/a.frm"},
      {"/m/a.txt", "/m/a.txt.frm"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(FrameLayoutFileName(in), out) << in;
}

// The models folder offers every file that holds a layout, by name in
// alphabetical order; other files and other extensions are left out.
TEST_F(FrameLayoutFileTest, TheModelsFolderListsItsLayouts) {
  ws.SetMainPageNumber(main->ObjectId());
  const std::string folder = doc.dir / "modeles";
  std::filesystem::create_directory(folder);
  ASSERT_TRUE(SaveFrameLayout(ws, files(), folder + "/bandeau.frm"));
  ASSERT_TRUE(SaveFrameLayout(ws, files(), folder + "/Accueil.FRM"));
  // A ".frm" file without a layout is left out, as is the real layout renamed to ".txt".
  WriteAll(folder + "/abime.frm", {'x', 'y'});
  ASSERT_TRUE(SaveFrameLayout(ws, files(), folder + "/autre.frm"));
  std::filesystem::rename(folder + "/autre.frm", folder + "/autre.txt");
  Bytes saved;
  ASSERT_TRUE(ws.SaveFrames(saved, 0));

  const std::vector<FrameLayoutModel> models = FrameLayoutModels(files(), folder);
  ASSERT_EQ(models.size(), 2u);
  // Names are listed without their extension.
  EXPECT_EQ(models[0].name, "Accueil");
  EXPECT_EQ(models[1].name, "bandeau");
  EXPECT_EQ(models[1].stream, saved);
  // A missing folder gives an empty list.
  EXPECT_TRUE(FrameLayoutModels(files(), doc.dir / "absent").empty());
}

}  // namespace
}  // namespace tolvane::testing
