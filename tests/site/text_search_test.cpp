/*
 * Tests FindInText on plain text, ReplaceAllInMarkup on page markup and FindAll over scanned
 * markup. It also tests the page order used to search a site, counting and replacing in stored
 * pages, and the checks and messages of a search request. Texts and patterns given to the search
 * functions are in the document's single-byte character set, while a search request starts in
 * UTF-8 and CheckSearchRequest converts it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/search_request.h"
#include "site/text_search.h"
#include "site_fixture.h"

namespace tolvane {
namespace {

using namespace std::string_literals;

// One row: the text, the pattern, the starting offset, the two option flags in SearchOptions
// order, and the expected position or npos.
struct FindCase {
  std::string text, pattern;
  size_t from;
  bool matchCase, whole;
  size_t expected;
};

TEST(TextSearch, FindInText) {
  constexpr size_t npos = std::string::npos;
  // Starting at 4 skips the "chat" at 3, so nothing is found; with whole words, "chatte" is
  // skipped and the second "chat" is found at 7.
  const std::vector<FindCase> cases = {
      {"Le chat noir", "chat", 0, false, false, 3},
      {"Le chat noir", "CHAT", 0, false, false, 3},
      {"Le chat noir", "CHAT", 0, true, false, npos},
      {"Le chat noir", "chat", 4, false, false, npos},
      {"chatte chat", "chat", 0, false, true, 7},
      {"chatte", "chat", 0, false, true, npos},
      {"le chat.", "chat", 0, false, true, 3},
      // Accented capitals fold to their small letters in the document's character set.
      {"\xC9t\xE9", "\xE9T\xC9", 0, false, false, 0},
      // An accented letter is a letter: "été" is not the word "t".
      {"\xE9t\xE9 t", "t", 0, false, true, 4},
      {"abc", "", 0, false, false, npos},
      {"ab", "abc", 0, false, false, npos},
      // An object's character is never matched by a blank.
      {"a\x1F" "b", "a b", 0, false, false, npos},
  };
  // The options are built as {matchCase, whole}, the same order the replace cases use.
  for (const FindCase& c : cases)
    EXPECT_EQ(FindInText(c.text, c.pattern, c.from, {c.matchCase, c.whole}), c.expected)
        << c.text << " / " << c.pattern;
}

// One row: a name, the markup, the pattern, the replacement, the options, the expected number of
// replacements and the markup after replacing.
struct ReplaceCase {
  const char* name;
  std::string markup, pattern, replacement;
  SearchOptions options;
  int count;
  std::string result;
};

TEST(TextSearch, ReplaceAllInMarkup) {
  // Only the text between tags is replaced. Tags and their quoted values are never matched, a
  // format tag inside a match is kept after the replacement, and an object's place stops a match.
  // Replaced text is not searched again, so replacing "a" by "aa" in "aa" gives "aaaa".
  const std::vector<ReplaceCase> cases = {
      {"every match", "<Z S0 >un chat, deux chats\0"s, "chat", "chien", {}, 2, "<Z S0 >un chien, deux chiens\0"s},
      {"whole words", "<Z S0 >un chat, deux chats\0"s, "chat", "chien", {false, true}, 1,
       "<Z S0 >un chien, deux chats\0"s},
      {"match case", "<Z S0 >Chat chat\0"s, "chat", "X", {true, false}, 1, "<Z S0 >Chat X\0"s},
      {"format inside the word stays", "<Z S0 >ch<Y y1 >at\0"s, "chat", "chien", {}, 1, "<Z S0 >chien<Y y1 >\0"s},
      {"not inside tags", "<Z S0 F\"chat\" >a\0"s, "chat", "x", {}, 0, "<Z S0 F\"chat\" >a\0"s},
      {"not across objects", "<Z S0 >a<$10000001>b\0"s, "a b", "x", {}, 0, "<Z S0 >a<$10000001>b\0"s},
      {"in table cells", "<Z S0 ><$08000001><Z S0 >chat<T>\0"s, "chat", "x", {}, 1,
       "<Z S0 ><$08000001><Z S0 >x<T>\0"s},
      {"no match", "<Z S0 >abc\0"s, "z", "x", {}, 0, "<Z S0 >abc\0"s},
      {"the replacement contains the pattern", "<Z S0 >aa\0"s, "a", "aa", {}, 2, "<Z S0 >aaaa\0"s},
  };
  for (const ReplaceCase& c : cases) {
    std::string markup = c.markup;
    EXPECT_EQ(ReplaceAllInMarkup(markup, c.pattern, c.replacement, c.options), c.count) << c.name;
    EXPECT_EQ(markup, c.result) << c.name;
  }
}

TEST(TextSearch, FindAllSkipsPageObjectsAndGivesReadingOrder) {
  // The paragraph that holds the page object is skipped; each match gives its paragraph and the
  // offsets where it starts and ends, in reading order: two matches in paragraph 1 and one in
  // paragraph 2.
  const ScannedText s = ScanMarkup("<Z S0 f0 ><$10000001><Z S0 >ab ab<Z S0 >ab\0"s);
  EXPECT_EQ(FindAll(s, "ab", {}), (std::vector<TextMatch>{{1, 0, 2}, {1, 3, 5}, {2, 0, 2}}));
}

TEST(TextSearch, PagesFromWrapsRoundToThePageItself) {
  // With page 2 deleted, PagesFrom lists the pages after the given one, wraps round to the first
  // page and ends with the given page; an id that is no longer in the document gives every page in
  // order.
  test::SiteDoc site({"<Z S0 >a", "<Z S0 >b", "<Z S0 >c", "<Z S0 >d"});
  site.doc.DeleteObject(&site.Page(2));
  const auto& id = site.ids;
  EXPECT_EQ(PagesInOrder(site.doc), (std::vector<int32_t>{id[0], id[1], id[3]}));
  EXPECT_EQ(PagesFrom(site.doc, id[1]), (std::vector<int32_t>{id[3], id[0], id[1]}));
  EXPECT_EQ(PagesFrom(site.doc, id[3]), (std::vector<int32_t>{id[0], id[1], id[3]}));
  // A page that is gone: every page, from the first.
  EXPECT_EQ(PagesFrom(site.doc, id[2]), (std::vector<int32_t>{id[0], id[1], id[3]}));
}

TEST(TextSearch, ReplaceInStoredPagesLeavesThePageOnScreen) {
  test::SiteDoc site({"<Z S0 >le chat", "<Z S0 >un chat et un chat", "<Z S0 >rien", "<Z S0 >chat"});
  site.doc.SetModified(false);
  // The page given as the last argument, the page on screen, is left out, so page 3's "chat" is
  // neither counted nor replaced; with -1 no page is left out, and matching case with whole words
  // still finds all four.
  EXPECT_EQ(CountInStoredPages(site.doc, "chat", {}, site.ids[3]), 3);
  EXPECT_EQ(CountInStoredPages(site.doc, "chat", {true, true}, -1), 4);
  std::vector<int32_t> changed;
  EXPECT_EQ(ReplaceInStoredPages(site.doc, "chat", "chien", {}, site.ids[3], &changed), 3);
  // Only pages whose text changed are listed; page 2 has no match.
  EXPECT_EQ(changed, (std::vector<int32_t>{site.ids[0], site.ids[1]}));
  EXPECT_EQ(site.Text(0), "<Z S0 >le chien");
  EXPECT_EQ(site.Text(1), "<Z S0 >un chien et un chien");
  EXPECT_EQ(site.Text(2), "<Z S0 >rien");
  EXPECT_EQ(site.Text(3), "<Z S0 >chat");
  // The flag was cleared above, so this shows the replacement marked the document modified.
  EXPECT_TRUE(site.doc.IsModified());
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// CheckSearchRequest converts the UTF-8 texts into the document's character set and returns an
// empty string when the request can be carried out, or a message otherwise; the converted pattern
// is compared only for accepted requests.
TEST(SearchRequestCheck, TextsTheDocumentCanHold) {
  struct Case {
    std::string text, replacement;
    bool ok;
    AnsiString pattern;
  };
  const std::vector<Case> cases = {
      {"chat", "chien", true, "chat"},
      {"\xC3\xA9t\xC3\xA9", "", true, "\xE9t\xE9"},         // é in UTF-8 becomes one byte
      {"\xE2\x82\xAC", "", true, "\x80"},                      // the euro sign exists in Windows-1252
      {"", "x", false, ""},                                    // nothing to look for
      {"\xE2\x86\x92", "", false, ""},                         // an arrow does not exist there
      {"a", "b\nc", false, ""},                                // a paragraph holds no line break
  };
  for (const Case& c : cases) {
    SearchTexts texts;
    const std::string error = CheckSearchRequest({c.text, c.replacement, {}, false}, texts);
    EXPECT_EQ(error.empty(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(texts.pattern, c.pattern) << c.text;
    }
  }
}

TEST(SearchRequestCheck, CountsAreSpelledOut) {
  // The count is spelled out in the message: none, one in the singular, and more than one in the
  // plural.
  EXPECT_EQ(ReplacedMessage(0), "Aucun remplacement effectu\xC3\xA9.");
  EXPECT_EQ(ReplacedMessage(1), "1 remplacement effectu\xC3\xA9.");
  EXPECT_EQ(ReplacedMessage(12), "12 remplacements effectu\xC3\xA9s.");
}

}  // namespace
}  // namespace tolvane
