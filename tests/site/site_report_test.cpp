/*
 * Tests the text counts that CountMarkup gives for single markup strings, the way CountSite adds
 * them up over a site, and FindPagesByKeyword over keywords set with SetPageKeywords. Each table
 * row pairs a markup or a query with its expected result, and a failure prints the row's name or
 * query.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/page_properties.h"
#include "site/site_report.h"
#include "site_fixture.h"

namespace tolvane {
namespace {

using namespace std::string_literals;

// One row: a name printed on failure, the markup, then the expected words, characters, characters
// without blanks, paragraphs, pictures and links.
struct CountCase {
  const char* name;
  std::string markup;
  int words, characters, noBlanks, paragraphs, pictures, links;
};

TEST(WordCount, CountsOfOneText) {
  // Worked example: "Le  chat dort." has 14 characters, three of them blanks, which gives 11
  // without blanks, and three words. Tags count as no characters, "&lt;" counts as one, and even
  // an empty page has one paragraph.
  const std::vector<CountCase> cases = {
      {"empty page", "<Z S0 >\0"s, 0, 0, 0, 1, 0, 0},
      {"words and blanks", "<Z S0 >Le  chat dort.\0"s, 3, 14, 11, 1, 0, 0},
      {"punctuation alone is no word", "<Z S0 >oui - non\0"s, 2, 9, 7, 1, 0, 0},
      {"a format change inside a word", "<Z S0 >ch<Y y1 >at\0"s, 1, 4, 4, 1, 0, 0},
      {"entities are characters", "<Z S0 >a&lt;b\0"s, 1, 3, 3, 1, 0, 0},
      {"objects split words, count no character", "<Z S0 >ab<$10000001>cd\0"s, 2, 4, 4, 1, 1, 0},
      {"other objects are no pictures", "<Z S0 >a<$0b000001>\0"s, 1, 1, 1, 1, 0, 0},
      {"links", "<Z S0 ><$00000001>un<%> et <$0a000001>deux<%>\0"s, 3, 10, 8, 1, 0, 2},
      {"paragraphs", "<Z S0 >a<Z S0 >b<Z S0 >\0"s, 2, 2, 2, 3, 0, 0},
      {"page objects are no paragraph", "<Z S0 f0 ><$10000001><Z S0 >a\0"s, 1, 1, 1, 1, 1, 0},
      {"table cells are paragraphs", "<Z S0 ><$08000001><Z S0 >x<T><Z S0 >y<T>z\0"s, 3, 3, 3, 3, 0, 0},
  };
  for (const CountCase& c : cases) {
    const TextCounts n = CountMarkup(c.markup);
    EXPECT_EQ(n.words, c.words) << c.name;
    EXPECT_EQ(n.characters, c.characters) << c.name;
    EXPECT_EQ(n.charactersNoBlanks, c.noBlanks) << c.name;
    EXPECT_EQ(n.paragraphs, c.paragraphs) << c.name;
    EXPECT_EQ(n.pictures, c.pictures) << c.name;
    EXPECT_EQ(n.links, c.links) << c.name;
  }
}

// Page 2 is deleted before counting, so its "sept" is in neither the per-page list nor the total;
// each remaining page comes with its id, caption and counts.
TEST(WordCount, TheSiteIsTheSumOfItsPages) {
  test::SiteDoc site({"<Z S0 >un deux", "<Z S0 >trois<Z S0 >quatre cinq six", "<Z S0 >sept"});
  site.doc.DeleteObject(&site.Page(2));
  const SiteCounts counts = CountSite(site.doc);
  ASSERT_EQ(counts.pages.size(), 2u);
  EXPECT_EQ(counts.pages[0].page, site.ids[0]);
  EXPECT_EQ(counts.pages[0].counts.words, 2);
  EXPECT_EQ(counts.pages[1].counts.words, 4);
  EXPECT_EQ(counts.pages[1].caption, "Page 1");
  EXPECT_EQ(counts.total.words, 6);
  // Page 1 has two paragraphs and page 0 has one.
  EXPECT_EQ(counts.total.paragraphs, 3);
  EXPECT_EQ(counts.total.characters, 7 + 5 + 15);  // "un deux", "trois", "quatre cinq six"
}

// Without the whole flag, a query matches inside keywords and case is ignored. With it, the
// keyword must equal the query, still ignoring case. An empty query finds nothing.
TEST(KeywordSearch, PagesWhoseKeywordsMatch) {
  test::SiteDoc site({"<Z S0 >a", "<Z S0 >b", "<Z S0 >c"});
  ASSERT_TRUE(SetPageKeywords(site.doc, site.Page(0), {"Chats", "jardin"}));
  ASSERT_TRUE(SetPageKeywords(site.doc, site.Page(1), {"chat"}));
  ASSERT_TRUE(SetPageKeywords(site.doc, site.Page(2), {"Maison"}));
  struct Case {
    const char* query;
    bool whole;
    std::vector<int32_t> pages;
  };
  const auto& id = site.ids;
  const std::vector<Case> cases = {
      {"chat", false, {id[0], id[1]}},
      {"CHAT", true, {id[1]}},
      {"jard", false, {id[0]}},
      {"voiture", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> pages;
    for (const KeywordHit& h : FindPagesByKeyword(site.doc, c.query, c.whole)) pages.push_back(h.page);
    EXPECT_EQ(pages, c.pages) << c.query;
  }
  // Called with only the query, the search is not whole-word, and a hit carries the keyword as it
  // was stored, with its capital letter.
  const std::vector<KeywordHit> hits = FindPagesByKeyword(site.doc, "chat");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].keyword, "Chats");
}

}  // namespace
}  // namespace tolvane
