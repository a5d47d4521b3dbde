// Every link of the hypertext with where it stands and where it leads:
// links on text and on pictures (a picture standing in linked text), the
// click zones of pictures, and special links. A link can be taken off again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ansi.h"

namespace tolvane {

class TYKAoggetto;
class TYKAset;

enum class LinkPlace : uint8_t { Text, Picture, Zone };

struct LinkEntry {
  LinkPlace place = LinkPlace::Text;
  int32_t page = -1;
  // Text and picture links: the characters of the scanned page text and
  // the index of the link in that scan.
  int paragraph = -1, first = 0, last = 0;
  int index = -1;
  // Zones: the placed picture and the zone's number.
  int32_t object = -1;
  int zone = -1;
  int32_t target = -1;  // the link value (a document id)
  AnsiString text;      // the linked text; "[image]" for a picture
  std::string leadsTo;  // UTF-8, as the user reads it
};

// The object a stored link value names, or null.
TYKAoggetto* LinkTarget(const TYKAset& doc, int32_t value);
// "Page : ...", the address, the file...; "Erreur" when the target is gone.
std::string DescribeLinkTarget(const TYKAset& doc, int32_t value);

// The links of one page, then of every page in slot order.
std::vector<LinkEntry> ListPageLinks(const TYKAset& doc, int32_t page);
std::vector<LinkEntry> ListLinks(const TYKAset& doc);

// Takes the link off: text keeps its characters, a zone is emptied. Works on
// the stored page (the page on screen is committed first by the caller).
// False when the entry no longer matches the page.
bool DeleteLink(TYKAset& doc, const LinkEntry& entry);

}  // namespace tolvane
