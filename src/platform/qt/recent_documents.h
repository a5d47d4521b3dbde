// The desktop's list of recently used documents (the XBEL file that file
// managers and "recent" views read), so that documents opened or saved here
// show up there.
#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// $XDG_DATA_HOME/recently-used.xbel, else ~/.local/share/recently-used.xbel.
std::string RecentlyUsedFile();

struct RecentDocument {
  std::string path;      // absolute path of the document
  std::string mimeType;  // "application/x-tolvane-hypertext"
  std::string app = "tolvane";
  std::string exec = "tolvane %u";
};

// Records `doc` in the XBEL file `xbelPath`: its bookmark is added or its
// times and our application's count are brought up to date; every other
// entry stays as it was. The oldest entries go when more than `cap` remain.
// The file is written beside and renamed over; a file that is not XBEL is
// left alone and the call fails.
bool AddRecentDocument(const std::string& xbelPath, const RecentDocument& doc, int cap = 500);

}  // namespace tolvane
