/*
 * Tests how document objects find and remove references to other objects. The Linked fixture
 * builds two pages, a picture, a keyword, a placed image, a special link, a table and a prototype,
 * and wires references between them through numeric fields, a markup tag and a byte list. Each
 * test either calls FindReferences on a holder with a target id and compares the code it returns,
 * or deletes an object through the document and checks which fields became -1 and which kept their
 * values. The last test writes an old-format file by hand and checks that saving it renames its
 * tags.
 */
#include <gtest/gtest.h>

#include "common/hex_id.h"
#include "test_support.h"

namespace tolvane {
namespace {

using testing::DocFixture;

// Builds the markup tag that embeds an object: "<$", the object id in hex, then ">".
std::string Tag(const TYKAoggetto* o) { return "<$" + IdToHex(o->ObjectId()) + ">"; }

// A small hypertext in which every kind of reference occurs once.
struct Linked : DocFixture {
  TYKAtesto* home = doc->CreatePage();
  TYKAtesto* other = doc->CreatePage();
  TYKAoggetto* picture = doc->CreateObject(immagine);
  TYKAoggetto* word = doc->CreateObject(keyword);
  TYKAoggetto* placed = doc->CreateObject(immagineNew);
  TYKAoggetto* special = doc->CreateObject(speclink);
  TYKAoggetto* table = doc->CreateObject(tabellaHtml);
  TYKAoggetto* proto = doc->CreateObject(custom);

  Linked() {
    word->SetCaption("maison");
    special->SetI32(speclink_rec::kTarget, other->ObjectId());  // state 1: in use
    // The picture fields hold a slot number, while the hot-spot field holds the special link's
    // full object id; -1 marks the two unused picture fields.
    placed->SetI32(placed_rec::kMainPicture, picture->Slot());
    placed->SetI32(placed_rec::kSecondPicture, -1);
    placed->SetI32(placed_rec::kThirdPicture, -1);
    placed->SetU8(placed_rec::kMapMode, 4);
    placed->SetI32(placed_rec::kHotSpots, special->ObjectId());
    // Home's markup embeds the placed image. Through it, home reaches the picture and, via the hot
    // spots' special link, the other page, which is why later cases expect code 1 from home for
    // both targets.
    home->SetContentText("<Z S0 >" + Tag(placed) + "<Z S0 >text");
    // The prototype's content is a byte list: the value 4 at offset 0, the other page's id at
    // offset 4, then the raw text "rest" from offset 8.
    Bytes list;
    ByteWriter w(list);
    w.U32(4);
    w.I32(other->ObjectId());
    w.Text("rest");
    proto->SetContent(list);
  }
};

TEST(References, FoundWithTheirCodes) {
  Linked d;
  // Each case names the holder to search, a setUp that adds a reference just before the search,
  // the target id and the code FindReferences must return.
  struct Case {
    const char* what;
    TYKAoggetto* holder;
    std::function<void()> setUp;
    int32_t target;
    int code;
  } cases[] = {
      {"keyword slot", d.home, [&] { d.home->SetI32(page_rec::kKeywords + 8, d.word->ObjectId()); },
       d.word->ObjectId(), 1},
      {"background picture", d.other, [&] { d.other->SetI32(page_rec::kBackgroundPicture, d.picture->Slot()); },
       d.picture->ObjectId(), 2},
      {"placed image in markup", d.home, [] {}, d.picture->ObjectId(), 1},
      {"placed image itself", d.placed, [] {}, d.picture->ObjectId(), 1},
      {"table background", d.table, [&] { d.table->SetI32(table_rec::kBackground, MakeObjectId(3, d.picture->Slot())); },
       d.picture->ObjectId(), 3},
      {"next scene", d.other, [&] { d.other->SetI32(page_rec::kNextScene, d.home->ObjectId()); }, d.home->ObjectId(), 5},
      {"footer page", d.other, [&] {
         // All cases share one Linked, and each setUp's effect persists. The "next scene" case
         // left other's kNextScene naming home, so this case clears it first; otherwise that
         // earlier reference could be reported instead of the footer code 4.
         d.other->SetI32(page_rec::kNextScene, -1);
         d.other->SetI32(page_rec::kFooterPage, d.home->ObjectId());
       }, d.home->ObjectId(), 4},
      {"hot spot through a special link, from the page", d.home, [] {}, d.other->ObjectId(), 1},
      {"hot spot through a special link", d.placed, [] {}, d.other->ObjectId(), 11},
      {"special link", d.special, [] {}, d.other->ObjectId(), 10},
      {"prototype list", d.proto, [] {}, d.other->ObjectId(), 13},
      {"reference marker", d.table, [&] { d.table->WriteAttribute("x", "!RefL:" + IdToHex(d.home->ObjectId())); },
       d.home->ObjectId(), 6},
      {"marker digits in upper case", d.table,
       [&] { d.table->WriteAttribute("x", "!RefF:" + AnsiUpperCase(IdToHex(d.special->ObjectId()))); },
       d.special->ObjectId(), 6},
      {"no reference", d.table, [] {}, d.word->ObjectId(), 0},
  };
  // Cases run in array order, each setUp directly before its own search, so reordering them
  // changes what every later holder contains.
  for (const auto& c : cases) {
    c.setUp();
    EXPECT_EQ(c.holder->FindReferences(c.target), c.code) << c.what;
  }
}

TEST(References, DeletedBackgroundPictureIsForgotten) {
  Linked d;
  d.other->SetI32(page_rec::kBackgroundPicture, d.picture->Slot());
  d.doc->header().SetI32(hdr::kBackgroundPicture, d.picture->Slot());
  const int32_t id = d.picture->ObjectId();
  ASSERT_EQ(d.other->FindReferences(id), 2);
  // Deleting the picture resets both slot fields that named it to -1 and frees it. The deletion
  // cascades: the placed image, whose main picture it was, is freed as well.
  d.doc->DeleteObject(d.picture);
  EXPECT_EQ(d.other->FindReferences(id), 0);
  EXPECT_EQ(d.other->I32(page_rec::kBackgroundPicture), -1);
  EXPECT_EQ(d.doc->header().I32(hdr::kBackgroundPicture), -1);
  EXPECT_TRUE(d.picture->IsFree());
  // The placed image lost its main picture: it is freed and its tag no longer names it.
  EXPECT_TRUE(d.placed->IsFree());
  // The tag in home's markup now holds -1 written in hex rather than the freed placed image's id.
  EXPECT_EQ(d.home->Markup(), "<Z S0 ><$ffffffff><Z S0 >text");
}

TEST(References, RemovalGoesThroughSpecialLinks) {
  Linked d;
  d.home->SetI32(page_rec::kNextScene, d.special->ObjectId());
  // Only the !RefP marker is rewritten below. The !RefX text naming the same page is left as it
  // was.
  d.table->WriteAttribute("src", "!RefP:" + IdToHex(d.other->ObjectId()) + " and !RefX:" + IdToHex(d.other->ObjectId()));
  d.doc->header().SetI32(hdr::kCoverPage, d.other->ObjectId());
  // Deleting the other page clears the special link's target, but the fields that name the link
  // itself keep the link's id.
  d.doc->DeleteObject(d.other);

  EXPECT_EQ(d.special->I32(speclink_rec::kTarget), -1);  // the link's target, not the link itself
  EXPECT_EQ(d.home->I32(page_rec::kNextScene), d.special->ObjectId());
  EXPECT_EQ(d.placed->I32(placed_rec::kHotSpots), d.special->ObjectId());
  EXPECT_EQ(d.table->ReadAttribute("src"), "!RefP:ffffffff and !RefX:00000001");  // only the four markers count
  // Unlike the other fields, the cover page field is cleared to 0, not -1.
  EXPECT_EQ(d.doc->header().I32(hdr::kCoverPage), 0);
  Bytes list;
  ASSERT_TRUE(d.proto->ReadContent(list));
  // Only the id at offset 4 is replaced; the text after offset 8 is unchanged.
  EXPECT_EQ(GetI32(list.data(), 4), -1);
  EXPECT_EQ(AsText(list).substr(8), "rest");
}

TEST(References, DigitsThatAreNotHexCountAsZero) {
  Linked d;
  // The test relies on slot 0, so that reading the replacing 'O' as zero still yields the
  // picture's id.
  ASSERT_EQ(d.picture->Slot(), 0);
  std::string marker = "!RefI:" + IdToHex(d.picture->ObjectId());
  marker.back() = 'O';  // names the picture all the same, as the export reads it
  d.table->WriteAttribute("src", marker);
  EXPECT_EQ(d.table->FindReferences(d.picture->ObjectId()), 6);
  // The tag names the placed image with its last hex digit replaced by 'g'. It still resolves to
  // the placed image, which reaches the picture, so the search returns 1.
  d.home->SetContentText("<Z S0 ><$" + IdToHex(d.placed->ObjectId()).substr(0, 7) + "g>");
  EXPECT_EQ(d.home->FindReferences(d.picture->ObjectId()), 1);
  d.doc->DeleteObject(d.picture);
  // Removal writes -1 over the whole id, including the digit that was 'O'.
  EXPECT_EQ(d.table->ReadAttribute("src"), "!RefI:ffffffff");
  EXPECT_EQ(d.home->Markup(), "<Z S0 ><$ffffffff>");
}

TEST(References, OldPagesKeepTheirConvertedObjectsWhenSaved) {
  using testing::RawDocument;
  RawDocument raw;
  PutU16(raw.header.data(), 1621, 1);  // format version 1
  raw.SetLastKind(8);
  // The markup is stored with its trailing NUL, and its stored length includes that NUL. The last
  // tag names no object and must survive the save unchanged.
  const std::string markup = std::string("<Z S0 >voir <$02000000>zip<%> et <$06000001><$0600000A>") + '\0';
  const int32_t text = raw.AddBlob(markup);
  // One blob serves every record below. The zip record points 12 bytes into it, and the two map
  // records point 0 and 6 bytes in, each 6 bytes long.
  const int32_t bytes = raw.AddBlob("GIF89aGIF89azip");
  raw.AddRecords(testoHtml, 200, 1, [&](uint8_t* r, uint32_t) {
    r[4] = 0;
    r[5] = 0;
    PutI32(r, 0, text);
    PutI32(r, 185, static_cast<int32_t>(markup.size()));
  });
  raw.AddRecords(zipLink, 93, 1, [&](uint8_t* r, uint32_t) {
    r[4] = 4;
    WriteShortString(r, 5, 79, "a.zip");
    PutI32(r, 0, bytes + 12);
    PutI32(r, 85, 3);
  });
  raw.AddRecords(mappaClic, 667, 2, [&](uint8_t* r, uint32_t i) {
    r[4] = 0;
    WriteShortString(r, 94, 76, "carte.gif");
    PutI32(r, 0, bytes + 6 * static_cast<int32_t>(i));
    PutI32(r, 174, 6);
  });
  DocFixture old;
  testing::WriteAll(old.dir / "v1.yka", raw.Build());
  ASSERT_TRUE(old.doc->Open(old.dir / "v1.yka"));
  // Opening converts the old records. Looked up by their old ids, they now carry the genLink and
  // immagine kinds.
  const int32_t file = old.doc->FindObject(MakeObjectId(zipLink, 0))->ObjectId();
  const int32_t picture = old.doc->FindObject(MakeObjectId(mappaClic, 1))->ObjectId();
  ASSERT_EQ(KindOfId(file), genLink);
  ASSERT_EQ(KindOfId(picture), immagine);
  ASSERT_TRUE(old.doc->Save(old.dir / "v2.yka"));

  DocFixture reopened;
  ASSERT_TRUE(reopened.doc->Open(old.dir / "v2.yka"));
  const TYKAtesto* page = reopened.doc->Page(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->U8(page_rec::kMarkupVersion), 2);
  // The tags name the objects under their new ids; one that named nothing is left.
  EXPECT_EQ(page->Markup(), "<Z S0 >voir <$" + IdToHex(file) + ">zip<%> et <$" + IdToHex(picture) + "><$0600000A>" +
                                std::string(1, '\0'));
  EXPECT_EQ(reopened.doc->FindObject(file)->ObjectCaption(), "a.zip");
}

// Home and the picture share slot 0. Deleting home must leave every picture slot field alone,
// because those fields name picture slots only.
TEST(References, PictureSlotFieldsIgnoreOtherKinds) {
  Linked d;
  // A page and a picture both in slot 0: deleting the page leaves picture fields alone.
  ASSERT_EQ(d.picture->Slot(), d.home->Slot());
  d.other->SetI32(page_rec::kBackgroundPicture, d.picture->Slot());
  d.doc->header().SetI32(hdr::kBackgroundPicture, d.picture->Slot());
  d.doc->DeleteObject(d.home);
  EXPECT_EQ(d.other->I32(page_rec::kBackgroundPicture), d.picture->Slot());
  EXPECT_EQ(d.placed->I32(placed_rec::kMainPicture), d.picture->Slot());
  EXPECT_EQ(d.doc->header().I32(hdr::kBackgroundPicture), d.picture->Slot());
}

TEST(References, TableCellBackgroundsLoseTheDeletedPicture) {
  Linked d;
  // A table cell background is stored as MakeObjectId(3, slot), followed by a 4-byte colour.
  // Deletion replaces only the coded background.
  const int32_t coded = MakeObjectId(3, d.picture->Slot());
  Bytes cells;
  ByteWriter w(cells);
  w.I32(coded);
  w.I32(0x00FF00);
  d.table->SetContent(cells);
  EXPECT_EQ(d.table->FindReferences(d.picture->ObjectId()), 3);
  d.doc->DeleteObject(d.picture);
  EXPECT_EQ(GetI32(d.table->ContentInMemory()->data(), 0), -1);
  EXPECT_EQ(GetI32(d.table->ContentInMemory()->data(), 4), 0x00FF00);
}

TEST(References, LockedPagesAreNeitherSearchedNorChanged) {
  Linked d;
  d.other->SetI32(page_rec::kNextScene, d.home->ObjectId());
  // A nonzero kPassword locks the page. The search then returns 0 even though kNextScene names
  // home, and removal leaves the field untouched.
  d.other->SetU8(page_rec::kPassword, 12);
  EXPECT_EQ(d.other->FindReferences(d.home->ObjectId()), 0);
  d.other->RemoveReferences(d.home->ObjectId());
  EXPECT_EQ(d.other->I32(page_rec::kNextScene), d.home->ObjectId());
}

}  // namespace
}  // namespace tolvane
