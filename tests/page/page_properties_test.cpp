/*
 * Tests reading a page's editable settings into a PageProperties value, applying an edited value
 * back, and the helpers for shared keywords, header and footer fallback and page choices. The
 * fixture starts a new document holding four captioned pages, and each test works on them only
 * through the functions under test. Checks cover both the returned values and the raw record
 * fields that other code reads. Applying is all-or-nothing: a refused value returns an error and
 * leaves the page and the keyword objects as they were.
 */
#include <gtest/gtest.h>

#include "../model/test_support.h"
#include "model/kinds.h"
#include "model/record_fields.h"
#include "page/page_properties.h"

namespace tolvane::testing {
namespace {

struct PagePropertiesTest : ::testing::Test {
  PagePropertiesTest() {
    f.doc->New();
    for (const char* t : {"Accueil", "Haut", "Bas", "Suite"}) {
      pages.push_back(f.doc->CreatePage());
      pages.back()->SetCaption(t);
    }
  }
  TYKAset& doc() { return *f.doc; }
  // Counts keyword objects still in use, so a test can show that refused or replaced keywords
  // leave none behind.
  int KeywordObjects() { return doc().KindCountInUse(keyword); }
  DocFixture f;
  std::vector<TYKAtesto*> pages;
};

TEST_F(PagePropertiesTest, EveryValueWrittenIsReadBack) {
  TYKAtesto& page = *pages[0];
  PageProperties p = ReadPageProperties(doc(), page);
  EXPECT_EQ(p.caption, "Accueil");
  EXPECT_TRUE(p.fileName.empty());
  EXPECT_TRUE(p.keywords.empty());
  // A stored -1 must read back as 0, so the read never hands out a negative mode.
  page.SetI32(page_rec::kBackgroundMode, -1);  // as a cleared record holds it
  EXPECT_EQ(ReadPageProperties(doc(), page).backgroundMode, 0);
  p.caption = "Bienvenue";
  p.fileName = "entree.htm";
  p.pageName = "entree";
  p.backgroundColour = 0x123456;
  p.backgroundMode = 3;
  p.textColour = 0x010203;
  p.linkColour = 0x0A0B0C;
  p.followedColour = 0x111111;
  p.language = 1033;
  p.nextScene = pages[3]->ObjectId();
  p.nextSceneDelay = 12;
  p.headerPage = pages[1]->ObjectId();
  p.footerPage = pages[2]->ObjectId();
  p.headText = "<script src=\"a.js\"></script>";
  p.keywords = {"maison", "jardin"};
  // ASSERT stops the test here, so the round trip below is only compared after a successful apply.
  ASSERT_EQ(ApplyPageProperties(doc(), page, p), PagePropertiesError::None);
  EXPECT_EQ(ReadPageProperties(doc(), page), p);
  // The fields others read keep their meaning.
  EXPECT_EQ(page.ObjectCaption(), "Bienvenue");
  EXPECT_EQ(page.PageName(), "entree");
  EXPECT_EQ(page.I32(page_rec::kHeaderPage), pages[1]->ObjectId());
  EXPECT_EQ(page.U16(page_rec::kNextSceneDelay), 12);
  EXPECT_EQ(page.AttributeText(), p.headText);
}

TEST_F(PagePropertiesTest, RefusedValuesLeaveThePageAsItWas) {
  // The id is kept before deletion so one case can name a page that no longer exists.
  const int32_t freed = pages[3]->ObjectId();
  doc().DeleteObject(pages[3]);
  struct Case {
    const char* what;
    void (*change)(PageProperties&, int32_t self, int32_t freed);
    PagePropertiesError error;
  };
  const Case cases[] = {
      {"caption of 72", [](PageProperties& p, int32_t, int32_t) { p.caption = std::string(72, 'a'); },
       PagePropertiesError::CaptionTooLong},
      {"file name of 41", [](PageProperties& p, int32_t, int32_t) { p.fileName = std::string(41, 'a'); },
       PagePropertiesError::FileNameTooLong},
      {"file name with a folder", [](PageProperties& p, int32_t, int32_t) { p.fileName = "../x.htm"; },
       PagePropertiesError::FileNameNotPlain},
      {"file name with a colon", [](PageProperties& p, int32_t, int32_t) { p.fileName = "c:x.htm"; },
       PagePropertiesError::FileNameNotPlain},
      {"freed next scene", [](PageProperties& p, int32_t, int32_t fr) { p.nextScene = fr; },
       PagePropertiesError::NotAPage},
      {"header is a keyword id", [](PageProperties& p, int32_t, int32_t) { p.headerPage = MakeObjectId(keyword, 0); },
       PagePropertiesError::NotAPage},
      {"own footer", [](PageProperties& p, int32_t self, int32_t) { p.footerPage = self; },
       PagePropertiesError::SelfReference},
      {"21 keywords",
       [](PageProperties& p, int32_t, int32_t) {
         for (int i = 0; i < 21; ++i) p.keywords.push_back("k" + std::to_string(i));
       },
       PagePropertiesError::TooManyKeywords},
      {"keyword of 80", [](PageProperties& p, int32_t, int32_t) { p.keywords = {std::string(80, 'k')}; },
       PagePropertiesError::KeywordTooLong},
  };
  TYKAtesto& page = *pages[0];
  const PageProperties before = ReadPageProperties(doc(), page);
  for (const Case& c : cases) {
    PageProperties p = before;
    // A valid caption change rides along with each invalid one, so the check below also proves no
    // part of a refused apply is written.
    p.caption = "Changé";
    c.change(p, page.ObjectId(), freed);
    EXPECT_EQ(ApplyPageProperties(doc(), page, p), c.error) << c.what;
    EXPECT_EQ(ReadPageProperties(doc(), page), before) << c.what;
    EXPECT_FALSE(PagePropertiesMessage(c.error).empty()) << c.what;
  }
  // Not even the 21-keyword case may leave keyword objects behind.
  EXPECT_EQ(KeywordObjects(), 0);
}

TEST_F(PagePropertiesTest, KeywordsAreSharedCleanedAndCleared) {
  // Trimmed, the empty entry and "-" are dropped, and "mer" matches "Mer" without regard to case,
  // so only the first spelling is kept.
  ASSERT_TRUE(SetPageKeywords(doc(), *pages[0], {"Mer", " plage ", "", "mer", "-"}));
  EXPECT_EQ(PageKeywords(doc(), *pages[0]), (std::vector<AnsiString>{"Mer", "plage"}));
  // Another page naming the same word, in other case, uses the same object.
  ASSERT_TRUE(SetPageKeywords(doc(), *pages[1], {"PLAGE", "soleil"}));
  // Three objects (Mer, plage, soleil): "PLAGE" reuses the object made for "plage".
  EXPECT_EQ(KeywordObjects(), 3);
  // Keyword ids sit in 4-byte slots from kKeywords, so page 1's first slot must equal page 0's
  // second.
  EXPECT_EQ(pages[1]->I32(page_rec::kKeywords), pages[0]->I32(page_rec::kKeywords + 4));
  EXPECT_EQ(DocumentKeywords(doc()), (std::vector<AnsiString>{"Mer", "plage", "soleil"}));
  // Fewer keywords free the slots after them.
  ASSERT_TRUE(SetPageKeywords(doc(), *pages[0], {"plage"}));
  EXPECT_EQ(PageKeywords(doc(), *pages[0]), (std::vector<AnsiString>{"plage"}));
  // A freed slot holds -1, the same empty marker the reads skip.
  EXPECT_EQ(pages[0]->I32(page_rec::kKeywords + 4), -1);
  // Exactly twenty fit; duplicates do not count towards them.
  std::vector<AnsiString> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back("m" + std::to_string(i));
  // "M0" duplicates "m0" regardless of case, so 21 entries give 20 keywords and are accepted.
  twenty.push_back("M0");
  EXPECT_TRUE(SetPageKeywords(doc(), *pages[2], twenty));
  EXPECT_EQ(PageKeywords(doc(), *pages[2]).size(), 20u);
  // A deleted keyword is no longer listed for the page.
  doc().DeleteObject(doc().FindObject(pages[1]->I32(page_rec::kKeywords + 4)));
  EXPECT_EQ(PageKeywords(doc(), *pages[1]), (std::vector<AnsiString>{"plage"}));
}

TEST_F(PagePropertiesTest, HeaderAndFooterFallBackOnTheDocument) {
  TYKAtesto& page = *pages[0];
  // -1 means neither the page nor the document names a header.
  EXPECT_EQ(EffectiveHeaderPage(doc(), page), -1);
  doc().header().SetI32(hdr::kHeaderPage, pages[1]->ObjectId());
  doc().header().SetI32(hdr::kFooterPage, pages[2]->ObjectId());
  EXPECT_EQ(EffectiveHeaderPage(doc(), page), pages[1]->ObjectId());
  page.SetI32(page_rec::kFooterPage, pages[3]->ObjectId());
  EXPECT_EQ(EffectiveFooterPage(doc(), page), pages[3]->ObjectId());
  // Deleting its own footer brings back the document's.
  doc().DeleteObject(pages[3]);
  EXPECT_EQ(EffectiveFooterPage(doc(), page), pages[2]->ObjectId());
  doc().DeleteObject(pages[2]);
  EXPECT_EQ(EffectiveFooterPage(doc(), page), -1);
}

TEST_F(PagePropertiesTest, PageChoicesListThePagesInUse) {
  // The deleted page is skipped, so the three choices are Accueil, Haut and Suite in creation
  // order.
  doc().DeleteObject(pages[2]);
  const std::vector<PageChoice> choices = PageChoices(doc());
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[1].id, pages[1]->ObjectId());
  EXPECT_EQ(choices[2].caption, "Suite");
}

}  // namespace
}  // namespace tolvane::testing
