// What the hypertext holds, page by page: the pages carrying a keyword, and
// the counts of words, characters, paragraphs, pictures and links.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ansi.h"

namespace tolvane {

class TYKAset;
class TYKAtesto;

// ---- keywords
struct KeywordHit {
  int32_t page = -1;
  AnsiString keyword;  // the page's keyword that matched
};

// The pages whose keywords contain `query` (ignoring case; with `whole`,
// equal to it), in slot order, one hit per page and keyword.
std::vector<KeywordHit> FindPagesByKeyword(const TYKAset& doc, std::string_view query, bool whole = false);

// ---- counting
struct TextCounts {
  int words = 0;
  int characters = 0;         // visible characters, objects not counted
  int charactersNoBlanks = 0;
  int paragraphs = 0;
  int pictures = 0;
  int links = 0;
  TextCounts& operator+=(const TextCounts& o);
};

// The counts of one formatted text (stored or working markup).
TextCounts CountMarkup(std::string_view markup);
// Adds the words and characters of one paragraph's text (objects as
// kObjectCharacter, which count as neither).
void CountParagraphText(std::string_view text, TextCounts& counts);

struct PageCounts {
  int32_t page = -1;
  AnsiString caption;
  TextCounts counts;
};

struct SiteCounts {
  std::vector<PageCounts> pages;  // in slot order
  TextCounts total;
};

SiteCounts CountSite(const TYKAset& doc);
// The counts of one page replaced (the page on screen, counted as it is now).
void ReplacePageCounts(SiteCounts& site, int32_t page, const TextCounts& counts);

}  // namespace tolvane
