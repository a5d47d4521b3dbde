// Finding a text in the visible text of one page or of the whole hypertext,
// and replacing it in stored page markup. The page on screen is searched
// through its text boxes instead (box_search.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ansi.h"
#include "page/page.h"
#include "site/markup_text.h"

namespace tolvane {

class TYKAset;
class TYKAtesto;

// SearchOptions (match case, whole word) are the page's own find options.

// Letters and digits of the document's character set.
bool IsWordCharacter(char c);

// The first match of `pattern` in `text` starting at or after `from`; npos
// when there is none (or the pattern is empty).
size_t FindInText(std::string_view text, std::string_view pattern, size_t from, const SearchOptions& options);

// A match in a scanned text: characters [first, last) of a paragraph.
struct TextMatch {
  int paragraph = 0;
  int first = 0, last = 0;
  bool operator==(const TextMatch&) const = default;
};

// Every match, in reading order; a page's free-standing objects are no text.
std::vector<TextMatch> FindAll(const ScannedText& scanned, std::string_view pattern, const SearchOptions& options);

// Replaces every match in the markup; how many were replaced.
int ReplaceAllInMarkup(std::string& markup, std::string_view pattern, std::string_view replacement,
                       const SearchOptions& options);

// The pages in use, in the order of their slots.
std::vector<int32_t> PagesInOrder(const TYKAset& doc);

// The pages after `page` in slot order, wrapping round, ending with `page`
// itself (when it is a page in use); all pages when `page` names none.
std::vector<int32_t> PagesFrom(const TYKAset& doc, int32_t page);

// A page's stored text, empty for a page whose password locks it.
std::string StoredMarkup(const TYKAtesto& page);
// The page's stored text scanned with its tables' cells told apart.
ScannedText ScanStoredPage(const TYKAset& doc, const TYKAtesto& page);

// How many matches the stored texts of every page but `except` hold.
int CountInStoredPages(const TYKAset& doc, std::string_view pattern, const SearchOptions& options, int32_t except);

// Replaces in the stored text of every page but `except` (the page on
// screen, changed through its text box). The count of replacements; the
// pages changed are added to `changed`.
int ReplaceInStoredPages(TYKAset& doc, std::string_view pattern, std::string_view replacement,
                         const SearchOptions& options, int32_t except, std::vector<int32_t>* changed = nullptr);

}  // namespace tolvane
