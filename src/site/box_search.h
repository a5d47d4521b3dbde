// Finding and replacing in the page on screen: its text box and the cells of
// the tables in it, in reading order. Replacing goes through the boxes so
// that formats and objects stay and one undo step per box puts it back.
#pragma once

#include <string_view>
#include <vector>

#include "common/ansi.h"
#include "richtext/text_point.h"
#include "site/text_search.h"

namespace tolvane {

class TYKAbox;

// A stretch of one paragraph of a box, as search reads it: `text` is the
// whole paragraph (objects as kObjectCharacter), of which characters
// [first, last) belong to this stretch.
struct BoxParagraph {
  TYKAbox* box = nullptr;
  int paragraph = 0;
  AnsiString text;
  int first = 0, last = 0;
};

// The own paragraphs of `pageBox` in reading order: a paragraph up to and
// including a table, the table's cells (row by row), then the rest of the
// paragraph.
std::vector<BoxParagraph> BoxParagraphs(TYKAbox& pageBox);

// The words, characters, paragraphs, pictures and links of a page on
// screen as it is now: its text, its tables' cells and its free-standing
// pictures.
struct TextCounts;
class TYKApage;
TextCounts CountPageOnScreen(TYKApage& page, TYKAbox& pageBox);

struct BoxMatch {
  TYKAbox* box = nullptr;
  TextPoint start, end;
  explicit operator bool() const { return box != nullptr; }
};

// The first match at or after `from` in `box` (null: from the very start),
// up to the end of the page; no wrapping.
BoxMatch FindInBoxes(TYKAbox& pageBox, const TYKAbox* box, TextPoint from, std::string_view pattern,
                     const SearchOptions& options);

// The selection of `box` when it is exactly a match of `pattern`.
bool SelectionMatches(const TYKAbox& box, std::string_view pattern, const SearchOptions& options);

// Where characters [first, last) of paragraph `paragraph` of a page's
// stored text (scanned with its tables' cell counts) stand in the page on
// screen; none for the text of a free-standing object, or when the page on
// screen no longer matches the scan.
BoxMatch BoxPositionOf(TYKAbox& pageBox, const ScannedText& scanned, int paragraph, int first, int last);

// Replaces the characters of one match and selects the new text. False when
// the match covers an object or lies outside the box's own text.
bool ReplaceMatch(const BoxMatch& match, std::string_view replacement);

// Replaces every match in the page's boxes, one undo step per box changed;
// how many were replaced.
int ReplaceAllInBoxes(TYKAbox& pageBox, std::string_view pattern, std::string_view replacement,
                      const SearchOptions& options);

}  // namespace tolvane
