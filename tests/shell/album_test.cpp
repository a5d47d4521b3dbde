// The album's engine: the page list and page deletion (the cover stays),
// the pictures and files with their use counts, deleting the unused ones
// and replacing a picture from a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/hex_id.h"
#include "model/document.h"
#include "model/object.h"
#include "model/ordered_tree.h"
#include "model/record_fields.h"
#include "shell/album.h"
#include "test_support.h"

namespace tolvane {
namespace {

using testing::DocFixture;

// A 1 x 1 GIF; the second one differs in its colour table.
const std::string kGifA("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                        "\x02\x02\x44\x01\x00;",
                        35);
const std::string kGifB("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\xff\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                        "\x02\x02\x44\x01\x00;",
                        35);

// Four pages: Accueil (cover), Produits (summary), Vide, Contact; a picture
// placed on Produits, a second picture used nowhere, a file linked from
// Contact and a second file used nowhere.
struct AlbumFixture : DocFixture {
  // Calls New() before anything else, then creates the pages in order, so pages[i] holds the id of
  // the page that doc->Page(i) returns: Page(1) gets Produits' picture link and Page(3) Contact's
  // file link.
  AlbumFixture() {
    doc->New();
    for (const char* title : {"Accueil", "Produits", "Vide", "Contact"}) {
      TYKAtesto* page = doc->CreatePage();
      page->SetCaption(title);
      // Each content text ends in a '\0', as every content text built in these tests does.
      page->SetContentText(std::string("<Z S0 >") + title + '\0');
      pages.push_back(page->ObjectId());
    }
    doc->SetCoverPage(pages[0]);
    doc->SetSummaryPage(pages[1]);
    testing::WriteAll(dir / "a.gif", Bytes(kGifA.begin(), kGifA.end()));
    testing::WriteAll(dir / "b.gif", Bytes(kGifB.begin(), kGifB.end()));
    // The resource list later reports width 40 and height 50 for this picture, so the 50 and 40
    // given here end up as its height and its width.
    usedPicture = doc->AddPicture(dir / "a.gif", false, 50, 40);
    unusedPicture = doc->AddPicture(dir / "b.gif", false, 10, 10);
    // The placed image is what refers to the picture; the page refers only to the placed image,
    // through its id in hex inside the content.
    TYKAoggetto* placed = doc->AddImmagineNew(usedPicture);
    doc->Page(1)->SetContentText("<Z S0 >Produits<$" + IdToHex(placed->ObjectId()) + ">" + '\0');
    testing::WriteAll(dir / "notice.txt", Bytes{'a', 'b', 'c'});
    usedFile = doc->AddEmbeddedFile(dir / "notice.txt");
    // Adding the same file twice gives two distinct objects, each with its own copy, and only the
    // first is linked from a page.
    unusedFile = doc->AddEmbeddedFile(dir / "notice.txt");
    doc->Page(3)->SetContentText("<Z S0 >Contact<$" + IdToHex(usedFile->ObjectId()) + ">" + '\0');
  }
  // Captions come back in the order AlbumPages gives them, which the deletion cases compare
  // against whole lists.
  std::vector<std::string> Captions() {
    std::vector<std::string> out;
    for (const AlbumPage& p : AlbumPages(*doc)) out.push_back(p.caption);
    return out;
  }
  std::vector<int32_t> pages;
  TYKAoggetto *usedPicture, *unusedPicture, *usedFile, *unusedFile;
};

TEST(AlbumPagesTest, ListsPagesInUseWithTheirRoles) {
  AlbumFixture f;
  // Freeing slot 2 leaves a gap: the listing must skip it and keep the later pages at their own
  // slots.
  f.doc->DeleteObject(f.doc->Page(2));
  const auto pages = AlbumPages(*f.doc);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].caption, "Accueil");
  EXPECT_TRUE(pages[0].cover);
  EXPECT_TRUE(pages[1].summary);
  EXPECT_FALSE(pages[1].cover);
  // The freed slot is skipped, the index is the slot.
  EXPECT_EQ(pages[2].caption, "Contact");
  EXPECT_EQ(pages[2].index, 3);
  EXPECT_EQ(pages[2].id, f.pages[3]);
}

TEST(AlbumPagesTest, DeletesTheChosenPagesButNeverTheCover) {
  struct Case {
    const char* name;
    std::vector<int> chosen;  // page positions; -1 stands for an id naming no page
    int deleted;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {"one page", {2}, 1, {"Accueil", "Produits", "Contact"}},
      {"the cover alone", {0}, 0, {"Accueil", "Produits", "Vide", "Contact"}},
      {"the cover among others", {0, 2, 3}, 2, {"Accueil", "Produits"}},
      {"the same page twice", {3, 3}, 1, {"Accueil", "Produits", "Vide"}},
      {"an id that is no page", {-1}, 0, {"Accueil", "Produits", "Vide", "Contact"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlbumFixture f;
    std::vector<int32_t> ids;
    // A negative position maps to the picture's id, which names no page, so nothing may be deleted
    // for it.
    for (int i : c.chosen) ids.push_back(i < 0 ? f.usedPicture->ObjectId() : f.pages[static_cast<size_t>(i)]);
    // The count is of pages actually freed: the cover is passed over and a repeated id counts
    // once, so {0, 2, 3} gives 2 and {3, 3} gives 1.
    EXPECT_EQ(DeleteAlbumPages(*f.doc, ids), c.deleted);
    EXPECT_EQ(f.Captions(), c.left);
    // Whatever was chosen, the cover keeps the same page id.
    EXPECT_EQ(f.doc->CoverPage(), f.pages[0]);
  }
}

TEST(AlbumPagesTest, DeletingPagesForgetsThemInTheSummaryAndThePageTree) {
  AlbumFixture f;
  // The tree is loaded before the deletion so that its nodes for the pages exist; the tree read
  // afterwards must neither list the deleted pages nor keep Missing nodes for them.
  TYKAorderedTree before(*f.doc, testoHtml);
  before.Load();
  ASSERT_EQ(DeleteAlbumPages(*f.doc, {f.pages[1], f.pages[2]}), 2);
  // Deleting the page that was the summary leaves the summary unset, read back as 0.
  EXPECT_EQ(f.doc->SummaryPage(), 0);
  TYKAorderedTree after(*f.doc, testoHtml);
  after.Load();
  std::set<int32_t> listed;
  int missing = 0;  // a node left for a deleted page shows as "*"
  // A std::function rather than a plain lambda so that the walk can call itself on each child.
  std::function<void(const TreeNode&)> walk = [&](const TreeNode& n) {
    if (n.type == TreeNode::Type::Object) listed.insert(n.id);
    missing += n.type == TreeNode::Type::Missing;
    for (auto& child : n.children) walk(*child);
  };
  for (auto& top : after.Nodes()) walk(*top);
  EXPECT_EQ(listed, (std::set<int32_t>{f.pages[0], f.pages[3]}));
  EXPECT_EQ(missing, 0);
}

TEST(AlbumResourcesTest, ListsPicturesThenFilesWithSizesAndUses) {
  AlbumFixture f;
  const auto list = AlbumResources(*f.doc);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].id, f.usedPicture->ObjectId());
  EXPECT_TRUE(list[0].picture);
  // The size is the byte length of the stored GIF, 35.
  EXPECT_EQ(list[0].size, kGifA.size());
  EXPECT_EQ(list[0].width, 40);
  EXPECT_EQ(list[0].height, 50);
  EXPECT_EQ(list[0].fileName, "a.gif");
  EXPECT_EQ(list[0].uses, 1);  // its placed image, not also the page showing it
  EXPECT_EQ(list[1].uses, 0);
  EXPECT_FALSE(list[2].picture);
  EXPECT_EQ(list[2].caption, "notice.txt");
  EXPECT_EQ(list[2].uses, 1);
  EXPECT_EQ(list[3].uses, 0);
}

TEST(AlbumResourcesTest, BackgroundsAndEveryPlacementCount) {
  AlbumFixture f;
  const int32_t picture = f.unusedPicture->ObjectId();
  // Backgrounds store the slot rather than the id, hence SlotOfId; each kind of reference adds one
  // to the count, giving 1, 2 and then 3.
  f.doc->header().SetI32(hdr::kBackgroundPicture, SlotOfId(picture));
  EXPECT_EQ(UseCount(*f.doc, picture), 1);
  f.doc->Page(2)->SetI32(page_rec::kBackgroundPicture, SlotOfId(picture));
  EXPECT_EQ(UseCount(*f.doc, picture), 2);
  f.doc->AddImmagineNew(f.unusedPicture);
  EXPECT_EQ(UseCount(*f.doc, picture), 3);
}

TEST(AlbumResourcesTest, DeletesOnlyWhatNothingUses) {
  AlbumFixture f;
  // The path is read while the object still exists, since the object is freed by the deletion.
  const std::string unusedCopy = f.unusedFile->ExternalPath();
  ASSERT_TRUE(std::filesystem::exists(unusedCopy));
  // Only unused resources are freed: the used picture and file stay and the page id is not a
  // resource, so 2 of the 5 ids are deleted.
  const int deleted = DeleteUnusedResources(
      *f.doc, {f.usedPicture->ObjectId(), f.unusedPicture->ObjectId(), f.usedFile->ObjectId(),
               f.unusedFile->ObjectId(), f.pages[2]});
  EXPECT_EQ(deleted, 2);
  EXPECT_FALSE(f.usedPicture->IsFree());
  EXPECT_TRUE(f.unusedPicture->IsFree());
  EXPECT_FALSE(f.usedFile->IsFree());
  EXPECT_TRUE(f.unusedFile->IsFree());
  EXPECT_FALSE(f.doc->Page(2)->IsFree());  // not a resource: left alone
  // Deleting the unused file also removes its copy from disk.
  EXPECT_FALSE(std::filesystem::exists(unusedCopy));
}

TEST(AlbumResourcesTest, ReplacingAPictureKeepsItsSlotAndUses) {
  AlbumFixture f;
  const int32_t id = f.usedPicture->ObjectId();
  ASSERT_TRUE(ReplacePictureFromFile(*f.doc, id, f.dir / "b.gif"));
  EXPECT_EQ(PictureBytes(*f.doc, id), Bytes(kGifB.begin(), kGifB.end()));
  // Width and height are read again from the new file, a 1 x 1 GIF.
  EXPECT_EQ(f.usedPicture->I16(picture_rec::kWidth), 1);
  EXPECT_EQ(f.usedPicture->I16(picture_rec::kHeight), 1);
  // The caption still comes from the first file's name, not from b.gif.
  EXPECT_EQ(f.usedPicture->ObjectCaption(), "a");
  EXPECT_EQ(UseCount(*f.doc, id), 1);
  EXPECT_TRUE(f.doc->IsModified());
}

TEST(AlbumResourcesTest, ReplacingRefusesWhatIsNoPicture) {
  struct Case {
    const char* name;
    bool pictureTarget;
    std::string file;
    std::string message;  // empty: none
  };
  const std::vector<Case> cases = {
      {"missing file", true, "absent.gif", "Fichier introuvable : "},
      {"not a picture", true, "notice.txt", "Ce fichier n'est pas une image reconnue : "},
      {"target is a file", false, "b.gif", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlbumFixture f;
    // The bytes are taken from the used picture even when the target is the file, so every case
    // checks that this picture is left as it was.
    const Bytes before = PictureBytes(*f.doc, f.usedPicture->ObjectId());
    const int32_t target = c.pictureTarget ? f.usedPicture->ObjectId() : f.usedFile->ObjectId();
    EXPECT_FALSE(ReplacePictureFromFile(*f.doc, target, f.dir / c.file));
    EXPECT_EQ(PictureBytes(*f.doc, f.usedPicture->ObjectId()), before);
    const auto texts = f.fake.messages.Texts();
    if (c.message.empty()) {
      EXPECT_TRUE(texts.empty());
    } else {
      ASSERT_EQ(texts.size(), 1u);
      // A refused replacement shows exactly one message, its text followed by the path tried; a
      // file target is refused without any message.
      EXPECT_EQ(texts[0], c.message + (f.dir / c.file));
    }
  }
}

}  // namespace
}  // namespace tolvane
