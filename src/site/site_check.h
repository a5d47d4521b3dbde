// The check before publishing: broken links (to pages or objects that are
// gone, to anchors a page does not have, to local files that do not exist),
// pictures and attached files without their data, pictures without an
// alternative text, and pages that no link reaches from the cover page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tolvane {

class TYKAset;

struct CheckEntry {
  int32_t page = -1;
  // Where on the page: characters of its scanned text (-1: the page as a whole).
  int paragraph = -1, character = -1, length = 0;
  int32_t object = -1;  // the object at fault, when there is one
  std::string text;     // UTF-8, in the program's words
};

// Whether a local file exists; the document's own folder is already applied.
using FileExists = std::function<bool(const std::string& path)>;

std::vector<CheckEntry> CheckSite(TYKAset& doc, const FileExists& exists = {});

// The pages no link, frame or page sequence leads to from the cover page
// (or the summary page), in slot order. Pages serving as shared headers
// and footers count as reached with the pages that show them.
std::vector<int32_t> UnreachedPages(TYKAset& doc);

}  // namespace tolvane
