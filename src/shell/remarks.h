// The author's remarks on each page, kept in the document's properties under
// "remark" + the page index. Stored values are one line: a line break is
// written "§!", "'" as "''" and "§" as "§§". Texts here are in the
// document's character set (one byte per character, "§" is 0xA7).
#pragma once

#include <string>
#include <string_view>

namespace tolvane {

class TYKAset;

// A CR LF pair, or a lone CR or LF, becomes "§!".
std::string EscapeRemark(std::string_view text);
// "§!" gives CR LF, "§§" gives "§", "''" gives "'".
std::string UnescapeRemark(std::string_view stored);

std::string RemarkKey(int pageIndex);
// The remarks of a page as the memo shows them (CR LF line breaks).
std::string LoadRemark(TYKAset& doc, int pageIndex);
// Stores the memo's text; an empty text is stored (so removed) only when the
// page had remarks. True when the document was changed.
bool StoreRemark(TYKAset& doc, int pageIndex, std::string_view text);
// Whether any page has remarks (the memo is then shown at start).
bool HasRemarks(TYKAset& doc);

}  // namespace tolvane
