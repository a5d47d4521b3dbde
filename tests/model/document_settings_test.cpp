// The document's own settings: read from the header, stored back checked and
// cut to their fields, kept through a save, and the password rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/bytes.h"
#include "common/short_string.h"
#include "model/document_settings.h"
#include "model/object.h"
#include "model/record_fields.h"
#include "test_support.h"

namespace tolvane {
namespace {

using testing::DocFixture;
using testing::ReadAll;

// Four pages, the third freed; two pictures, the first freed.
struct SettingsDoc : DocFixture {
  // Builds four pages and two pictures, then frees one of each, so the tests have in-use ids,
  // freed ids and ids past the last slot.
  SettingsDoc() {
    doc->New();
    for (const char* title : {"Accueil", "Produits", "Vide", "Contact"}) {
      TYKAtesto* page = doc->CreatePage();
      page->SetCaption(title);
      // Page content is the markup prefix, then the title, then a terminating zero byte.
      page->SetContentText(std::string("<Z S0 >") + title + '\0');
      pages.push_back(page->ObjectId());
    }
    // Frees the third page; its id stays in pages[2] so tests can name a freed page.
    doc->DeleteObject(doc->ObjectAt(testoHtml, 2));
    for (const char* name : {"ancien", "fond"}) {
      TYKAoggetto* picture = doc->CreateObject(immagine);
      picture->SetCaption(name);
      // Gives each picture a file name, which the choices list shows beside or instead of the
      // caption.
      picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, std::string(name) + ".gif");
      picture->SetContentText(std::string("GIF89a ") + name);
      pictureSlots.push_back(picture->Slot());
    }
    // Frees the first picture, so pictureSlots[0] names an unused slot.
    doc->DeleteObject(doc->ObjectAt(immagine, pictureSlots[0]));
  }
  // Object ids of the four pages in creation order, including the freed one.
  std::vector<int32_t> pages;
  // Slot numbers, not object ids, because the background picture field stores a slot.
  std::vector<int32_t> pictureSlots;
};

// Returns settings that differ from a new document's in each stored field, refer only to pages and
// a picture that are in use, and carry a typed password.
HypertextDocumentSettings Changed(const SettingsDoc& f) {
  HypertextDocumentSettings s;
  s.title = "Mon site";
  // Holds a CRLF line break and non-ASCII bytes, which the description must keep unchanged.
  s.description = "Un site de d\xE9monstration\r\nsur deux lignes";
  s.authors = "Ana\xEFs";
  s.company = "Atelier";
  s.rights = "Tous droits r\xE9serv\xE9s";
  s.coverPage = f.pages[3];
  s.summaryPage = f.pages[1];
  s.headerPage = f.pages[0];
  s.footerPage = f.pages[1];
  s.backgroundColour = 0x00C0FFEE;
  s.backgroundPicture = f.pictureSlots[1];
  s.textColour = 0x000102;
  s.linkColour = 0x00A0B0;
  s.followedColour = 0x112233;
  s.language = 1036;
  s.summaryButton = true;
  s.searchButton = true;
  s.helpButton = false;
  // Stored inverted: true here gives 0 in the header byte, as the test below checks.
  s.coverButton = true;
  s.noButtons = false;
  s.fixedFont = "Liberation Mono";
  s.proportionalFont = "Liberation Sans";
  s.readOnly = true;
  s.showToc = true;
  s.picturesInCellsAtOrigin = false;
  s.forceFullScreen = true;
  s.readerWindowMode = 2;
  // Only this typed text changes the stored digest; reading never returns it.
  s.newPassword = "s\xE9same";
  return s;
}

// Reads the saved file's raw bytes, not only the in-memory header, so the field offsets and widths
// are pinned on disk.
TEST(DocumentSettings, StoredValuesAreInTheHeaderAndSurviveSaveAndReload) {
  SettingsDoc f;
  const HypertextDocumentSettings s = Changed(f);
  StoreHypertextDocumentSettings(*f.doc, s);
  const std::string path = f.dir / "site.yka";
  ASSERT_TRUE(f.doc->Save(path));

  const Bytes file = ReadAll(path);
  // Keeps the raw-pointer reads below inside the file.
  ASSERT_GE(file.size(), hdr::kSize);
  const uint8_t* h = file.data();
  // Texts are length-prefixed short strings within 80-byte fields (40 for fonts).
  EXPECT_EQ(ReadShortString(h, hdr::kTitle, 80), "Mon site");
  // The description is read as a zero-terminated string, unlike the other texts.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + hdr::kDescription)), s.description);
  EXPECT_EQ(ReadShortString(h, hdr::kAuthors, 80), "Ana\xEFs");
  EXPECT_EQ(ReadShortString(h, hdr::kCompany, 80), "Atelier");
  EXPECT_EQ(ReadShortString(h, hdr::kRights, 80), s.rights);
  EXPECT_EQ(GetI32(h, hdr::kCoverPage), f.pages[3]);
  EXPECT_EQ(GetI32(h, hdr::kSummaryPage), f.pages[1]);
  EXPECT_EQ(GetI32(h, hdr::kHeaderPage), f.pages[0]);
  EXPECT_EQ(GetI32(h, hdr::kFooterPage), f.pages[1]);
  EXPECT_EQ(GetI32(h, hdr::kBackgroundColour), 0x00C0FFEE);
  EXPECT_EQ(GetI32(h, hdr::kBackgroundPicture), f.pictureSlots[1]);
  EXPECT_EQ(GetI32(h, hdr::kTextColour), 0x000102);
  EXPECT_EQ(GetI32(h, hdr::kLinkColour), 0x00A0B0);
  EXPECT_EQ(GetI32(h, hdr::kFollowedColour), 0x112233);
  EXPECT_EQ(GetU16(h, hdr::kLanguage), 1036);
  // Summary, search, help, no-cover (inverted), reserved, no buttons.
  EXPECT_EQ(Bytes(h + hdr::kButtonSummary, h + hdr::kNoButtons + 1), (Bytes{1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(ReadShortString(h, hdr::kFixedFont, 40), "Liberation Mono");
  EXPECT_EQ(ReadShortString(h, hdr::kProportionalFont, 40), "Liberation Sans");
  EXPECT_EQ(h[hdr::kReadOnly], 1);
  // Show-TOC, pictures-in-cells, full-screen and window mode are consecutive bytes, so {1, 0, 1,
  // 2} mirrors Changed.
  EXPECT_EQ(Bytes(h + hdr::kShowToc, h + hdr::kReaderWindow + 1), (Bytes{1, 0, 1, 2}));
  // The byte 'a' marks that a password is set.
  EXPECT_EQ(h[hdr::kPasswordSet], 'a');

  // A separate fixture reopens the file, so the values come from disk and not from f's memory.
  DocFixture again;
  ASSERT_TRUE(again.doc->Open(path));
  HypertextDocumentSettings read = ReadHypertextDocumentSettings(*again.doc);
  // The counter is whatever Save left, so it is compared with f's counter rather than a fixed
  // number.
  EXPECT_EQ(read.saveCounter, f.doc->SaveCounter());
  EXPECT_TRUE(read.hasPassword);
  EXPECT_TRUE(again.doc->PasswordMatches("s\xE9same"));
  // What was stored reads back as it was given.
  HypertextDocumentSettings expected = s;
  // Reading reports hasPassword instead of the typed text, so the expectation is adjusted to
  // match.
  expected.newPassword.clear();
  expected.hasPassword = true;
  // saveCounter is not a stored input; copying it lets the whole struct be compared at once.
  expected.saveCounter = read.saveCounter;
  EXPECT_EQ(read, expected);
}

// Storing must not touch header bytes it does not own, such as old bytes past a text's end.
TEST(DocumentSettings, ReadingAndStoringUnchangedLeavesTheDocumentAsItWas) {
  SettingsDoc f;
  // Bytes after the texts that an older writer left there.
  DocumentHeader& h = f.doc->header();
  h.SetDescription("court");
  // Puts a byte after the terminator of the five-character description.
  h.bytes[hdr::kDescription + 10] = 'x';
  // Puts a byte past the title's text but inside its 80-byte field.
  h.bytes[hdr::kTitle + 60] = 'y';
  h.SetI32(hdr::kHeaderPage, f.pages[3]);
  const DocumentSettingsSnapshot before = TakeDocumentSettingsSnapshot(*f.doc);
  // Storing the values just read must reproduce the snapshot exactly, so storing may not clear the
  // tails of fields.
  StoreHypertextDocumentSettings(*f.doc, ReadHypertextDocumentSettings(*f.doc));
  EXPECT_TRUE(TakeDocumentSettingsSnapshot(*f.doc) == before);

  HypertextDocumentSettings s = ReadHypertextDocumentSettings(*f.doc);
  // One changed value proves that the snapshot comparison can see a change.
  s.linkColour = 0x123456;
  StoreHypertextDocumentSettings(*f.doc, s);
  EXPECT_FALSE(TakeDocumentSettingsSnapshot(*f.doc) == before);
}

TEST(DocumentSettings, LongTextsAreCutToTheirFields) {
  struct Case {
    const char* what;
    // A pointer to member lets one loop cover every text field.
    AnsiString HypertextDocumentSettings::*field;
    size_t offset, size;
  } cases[] = {
      {"title", &HypertextDocumentSettings::title, hdr::kTitle, 80},
      {"authors", &HypertextDocumentSettings::authors, hdr::kAuthors, 80},
      {"company", &HypertextDocumentSettings::company, hdr::kCompany, 80},
      {"rights", &HypertextDocumentSettings::rights, hdr::kRights, 80},
      {"fixed-pitch font", &HypertextDocumentSettings::fixedFont, hdr::kFixedFont, 40},
      {"proportional font", &HypertextDocumentSettings::proportionalFont, hdr::kProportionalFont, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsDoc f;
    DocumentHeader& h = f.doc->header();
    // Copy taken before storing, to check every byte outside the field afterwards.
    const Bytes header(h.bytes, h.bytes + hdr::kSize);
    HypertextDocumentSettings s = ReadHypertextDocumentSettings(*f.doc);
    std::string text(300, 'a');
    // Cycles through the alphabet so a cut at the wrong place shows: an 80-byte field keeps 79
    // characters ending in 'a', a 40-byte one 39 ending in 'm'.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    s.*c.field = text;
    StoreHypertextDocumentSettings(*f.doc, s);
    // The length byte equals the capacity, one less than the field size: 79 or 39.
    EXPECT_EQ(h.bytes[c.offset], c.size - 1);
    EXPECT_EQ(h.Short(c.offset, c.size), text.substr(0, c.size - 1));
    // Nothing outside the field moved.
    for (size_t i = 0; i < hdr::kSize; ++i) {
      if (i < c.offset || i >= c.offset + c.size) {
        ASSERT_EQ(h.bytes[i], header[i]) << "byte " << i;
      }
    }
    // The cut text is also what reading returns.
    EXPECT_EQ(ReadHypertextDocumentSettings(*f.doc).*c.field, text.substr(0, c.size - 1));
  }

  SettingsDoc f;
  HypertextDocumentSettings s = ReadHypertextDocumentSettings(*f.doc);
  // The description is cut to kDocumentDescriptionMax characters, with a zero byte right after.
  s.description = std::string(2000, 'd');
  StoreHypertextDocumentSettings(*f.doc, s);
  EXPECT_EQ(f.doc->header().Description(), std::string(kDocumentDescriptionMax, 'd'));
  EXPECT_EQ(f.doc->header().bytes[hdr::kDescription + kDocumentDescriptionMax], 0);
  EXPECT_EQ(f.doc->header().I32(hdr::kPageTree), 0);  // the field after it
}

// Ids naming no in-use object of the right kind store the field's none value: 0 for cover and
// summary, -1 for header, footer and picture.
TEST(DocumentSettings, IdsThatNameNothingStoreTheFieldsNone) {
  SettingsDoc f;
  const int32_t freedPage = f.pages[2];
  // Slot 40 lies past the four pages created.
  const int32_t pastLastPage = MakeObjectId(testoHtml, 40);
  // A valid object id, but of a picture, the wrong kind for a page field.
  const int32_t aPicture = MakeObjectId(immagine, f.pictureSlots[1]);
  struct Case {
    const char* what;
    int32_t HypertextDocumentSettings::*field;
    size_t offset;
    int32_t value, stored;
  } cases[] = {
      {"cover, freed page", &HypertextDocumentSettings::coverPage, hdr::kCoverPage, freedPage, 0},
      {"cover, picture id", &HypertextDocumentSettings::coverPage, hdr::kCoverPage, aPicture, 0},
      {"summary, past the last page", &HypertextDocumentSettings::summaryPage, hdr::kSummaryPage, pastLastPage, 0},
      {"summary, none", &HypertextDocumentSettings::summaryPage, hdr::kSummaryPage, kNoChoice, 0},
      {"header, freed page", &HypertextDocumentSettings::headerPage, hdr::kHeaderPage, freedPage, -1},
      {"header, negative", &HypertextDocumentSettings::headerPage, hdr::kHeaderPage, -7, -1},
      {"footer, picture id", &HypertextDocumentSettings::footerPage, hdr::kFooterPage, aPicture, -1},
      {"footer, a page", &HypertextDocumentSettings::footerPage, hdr::kFooterPage, f.pages[3], f.pages[3]},
      {"picture, freed slot", &HypertextDocumentSettings::backgroundPicture, hdr::kBackgroundPicture,
       f.pictureSlots[0], -1},
      {"picture, past the last", &HypertextDocumentSettings::backgroundPicture, hdr::kBackgroundPicture, 99, -1},
      {"picture, in use", &HypertextDocumentSettings::backgroundPicture, hdr::kBackgroundPicture,
       f.pictureSlots[1], f.pictureSlots[1]},
  };
  // The two cases whose stored value equals their input show that valid ids pass unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Junk is written straight into the header, so reading must map it to kNoChoice before the
    // case's value is stored.
    f.doc->header().SetI32(c.offset, 12345);
    HypertextDocumentSettings s = ReadHypertextDocumentSettings(*f.doc);
    EXPECT_EQ(s.*c.field, kNoChoice);  // what names nothing reads as none
    s.*c.field = c.value;
    StoreHypertextDocumentSettings(*f.doc, s);
    EXPECT_EQ(f.doc->header().I32(c.offset), c.stored);
  }

  // A window mode the reader does not know is the normal window.
  HypertextDocumentSettings s = ReadHypertextDocumentSettings(*f.doc);
  s.readerWindowMode = 7;
  StoreHypertextDocumentSettings(*f.doc, s);
  EXPECT_EQ(f.doc->header().U8(hdr::kReaderWindow), 0);
  // Writing 9 directly bypasses the store check, so the read side's mapping is tested on its own.
  f.doc->header().SetU8(hdr::kReaderWindow, 9);
  EXPECT_EQ(ReadHypertextDocumentSettings(*f.doc).readerWindowMode, 0);
}

// Each case starts from a fresh document so that no password carries over between cases.
TEST(DocumentSettings, PasswordChangesOnlyWhenTypedOrRemoved) {
  struct Case {
    const char* what;
    const char* before;  // nullptr: none set
    const char* typed;
    bool remove;
    const char* after;   // nullptr: none left
  } cases[] = {
      {"nothing typed keeps it", "ancien", "", false, "ancien"},
      {"typed replaces it", "ancien", "nouveau", false, "nouveau"},
      {"typed wins over removing", "ancien", "nouveau", true, "nouveau"},
      {"removing clears it", "ancien", "", true, nullptr},
      {"typed sets a first one", nullptr, "premier", false, "premier"},
      {"nothing typed keeps none", nullptr, "", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsDoc f;
    // The starting password is set on the document directly, not through the settings.
    if (c.before) f.doc->SetPassword(c.before);
    HypertextDocumentSettings s = ReadHypertextDocumentSettings(*f.doc);
    EXPECT_EQ(s.hasPassword, c.before != nullptr);
    s.newPassword = c.typed;
    s.removePassword = c.remove;
    StoreHypertextDocumentSettings(*f.doc, s);
    if (c.after) {
      EXPECT_TRUE(f.doc->PasswordMatches(c.after));
      EXPECT_EQ(f.doc->header().U8(hdr::kPasswordSet), 'a');
    } else {
      // With no password left, the digest is empty and the header's marker byte is 0.
      EXPECT_EQ(f.doc->PasswordDigest(), "");
      EXPECT_EQ(f.doc->header().U8(hdr::kPasswordMarker), 0);
    }
    // Whenever the password was replaced or removed, the old one must stop matching.
    if (c.before && (!c.after || std::string(c.after) != c.before)) {
      EXPECT_FALSE(f.doc->PasswordMatches(c.before));
    }
  }
}

// Only in-use pages and pictures are offered, ordered by slot rather than by creation.
TEST(DocumentSettings, ChoicesListWhatIsInUseInSlotOrder) {
  SettingsDoc f;
  // Reusing slot pictureSlots[0] puts the newest picture first in the list.
  TYKAoggetto* unnamed = f.doc->CreateObject(immagine);  // takes the freed slot
  unnamed->SetCaption("");
  unnamed->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, "sans_nom.jpg");
  const DocumentSettingsChoices c = ReadDocumentSettingsChoices(*f.doc);
  // Three entries because the freed page is skipped; the third holds Contact's id.
  ASSERT_EQ(c.pages.size(), 3u);
  EXPECT_EQ(c.pages[0].value, f.pages[0]);
  EXPECT_EQ(c.pages[1].value, f.pages[1]);
  EXPECT_EQ(c.pages[2].value, f.pages[3]);
  EXPECT_EQ(c.pages[2].caption, "Contact");
  ASSERT_EQ(c.pictures.size(), 2u);
  EXPECT_EQ(c.pictures[0].value, unnamed->Slot());
  // With an empty caption the file name stands alone; otherwise it is "caption (file name)".
  EXPECT_EQ(c.pictures[0].caption, "sans_nom.jpg");
  EXPECT_EQ(c.pictures[1].value, f.pictureSlots[1]);
  EXPECT_EQ(c.pictures[1].caption, "fond (fond.gif)");

  // The languages by name; a language the list does not know is offered too.
  auto offers = [](const DocumentSettingsChoices& choices, int32_t id) {
    return std::count_if(choices.languages.begin(), choices.languages.end(),
                         [id](const DocumentSettingsChoice& l) { return l.value == id; });
  };
  EXPECT_EQ(offers(c, 1033), 1);
  EXPECT_EQ(offers(c, 1036), 1);
  EXPECT_EQ(offers(c, 1049), 0);
  // A language missing from the list, once set, adds exactly one entry for it.
  f.doc->header().SetU16(hdr::kLanguage, 1049);
  const DocumentSettingsChoices russian = ReadDocumentSettingsChoices(*f.doc);
  EXPECT_EQ(offers(russian, 1049), 1);
  EXPECT_EQ(russian.languages.size(), c.languages.size() + 1);
}

}  // namespace
}  // namespace tolvane
