// What the search window asks for, checked before a search runs: the texts
// in the document's character set and the options. The last request is
// kept so that "find again" repeats it.
#pragma once

#include <string>

#include "common/ansi.h"
#include "site/text_search.h"

namespace tolvane {

enum class SearchMode { Find, Replace, Keyword };

struct SearchRequest {
  std::string text;         // UTF-8, as typed
  std::string replacement;  // UTF-8
  SearchOptions options;
  bool wholeHypertext = false;
};

// The texts of a request in the document's character set.
struct SearchTexts {
  AnsiString pattern, replacement;
};

// Empty when the request can run (`out` then holds its texts), else the
// message that says why not (UTF-8).
std::string CheckSearchRequest(const SearchRequest& request, SearchTexts& out);

// The messages of the search.
std::string NotFoundMessage(const std::string& text);
std::string ReplacedMessage(int count);
// Asked before replacing in pages that are not on screen (no undo there).
std::string ReplaceEverywhereQuestion(int count);

}  // namespace tolvane
