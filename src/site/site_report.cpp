/*
 * Finds pages by keyword and counts the visible text of pages. CountMarkup scans a formatted text
 * and hands each paragraph's characters to CountParagraphText. CountSite sums one TextCounts per
 * page in slot order, and ReplacePageCounts swaps one page's counts and rebuilds the total.
 */
#include "site/site_report.h"

#include "model/document.h"
#include "model/object.h"
#include "page/page_properties.h"
#include "site/markup_text.h"
#include "site/text_search.h"

namespace tolvane {
namespace {

// Space, the no-break space byte 0xA0 and tab separate words and are left out of
// charactersNoBlanks.
bool IsBlank(char c) { return c == ' ' || static_cast<unsigned char>(c) == 0xA0 || c == '\t'; }

}  // namespace

std::vector<KeywordHit> FindPagesByKeyword(const TYKAset& doc, std::string_view query, bool whole) {
  std::vector<KeywordHit> out;
  // An empty query matches nothing rather than every keyword.
  if (query.empty()) return out;
  for (const int32_t id : PagesInOrder(doc)) {
    const TYKAtesto* page = doc.Page(SlotOfId(id));
    if (!page) continue;
    for (const AnsiString& k : PageKeywords(doc, *page)) {
      const bool match = whole ? AnsiSameText(k, query) : AnsiFindText(k, query) != std::string::npos;
      if (match) out.push_back({id, k});
    }
  }
  return out;
}

TextCounts& TextCounts::operator+=(const TextCounts& o) {
  words += o.words;
  characters += o.characters;
  charactersNoBlanks += o.charactersNoBlanks;
  paragraphs += o.paragraphs;
  pictures += o.pictures;
  links += o.links;
  return *this;
}

void CountParagraphText(std::string_view text, TextCounts& c) {
  bool inWord = false, hasLetter = false;
  auto endWord = [&] {
    // A run of non-blank characters counts as a word only if it holds a letter or digit: "a - b"
    // gives 5 characters, 3 non-blank and 2 words.
    if (inWord && hasLetter) ++c.words;
    inWord = hasLetter = false;
  };
  for (const char ch : text) {
    // Object characters end a word but count as neither characters nor blanks.
    if (ch == kObjectCharacter) {
      endWord();
      continue;
    }
    ++c.characters;
    if (IsBlank(ch)) {
      endWord();
      continue;
    }
    ++c.charactersNoBlanks;
    inWord = true;
    hasLetter = hasLetter || IsWordCharacter(ch);
  }
  endWord();
}

TextCounts CountMarkup(std::string_view markup) {
  const ScannedText scanned = ScanMarkup(markup);
  TextCounts c;
  for (const ScannedParagraph& p : scanned.paragraphs) {
    // Page-object paragraphs and the rest of a paragraph after a table start no new paragraph,
    // though their text is still counted.
    if (!p.pageObjects && !p.continuation) ++c.paragraphs;
    CountParagraphText(p.text, c);
    for (const int32_t object : p.objects)
      if (object != -1 && KindOfId(object) == immagineNew) ++c.pictures;
  }
  // Links are the scan's link runs, not distinct link values.
  c.links = static_cast<int>(scanned.links.size());
  return c;
}

SiteCounts CountSite(const TYKAset& doc) {
  SiteCounts out;
  for (const int32_t id : PagesInOrder(doc)) {
    const TYKAtesto* page = doc.Page(SlotOfId(id));
    if (!page) continue;
    PageCounts pc{id, page->ObjectCaption(), CountMarkup(StoredMarkup(*page))};
    out.total += pc.counts;
    out.pages.push_back(std::move(pc));
  }
  return out;
}

void ReplacePageCounts(SiteCounts& site, int32_t page, const TextCounts& counts) {
  // The total is rebuilt from every page rather than adjusted; an unknown page id leaves every
  // page's counts as they were.
  site.total = {};
  for (PageCounts& p : site.pages) {
    if (p.page == page) p.counts = counts;
    site.total += p.counts;
  }
}

}  // namespace tolvane
