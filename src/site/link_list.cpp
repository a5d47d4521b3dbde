/*
 * Lists the links of a hypertext's pages from their stored markup and takes single links off
 * again. ListPageLinks scans a page once and turns each scanned link run into a text or picture
 * entry. It then adds one entry per non-empty click zone of each picture on the page. ListLinks
 * joins the pages in PagesInOrder order. DeleteLink re-reads the page or picture and refuses when
 * the stored link no longer matches the entry.
 */
#include "site/link_list.h"

#include "model/document.h"
#include "model/links.h"
#include "model/object.h"
#include "model/picture_records.h"
#include "site/markup_text.h"
#include "site/text_search.h"

namespace tolvane {

TYKAoggetto* LinkTarget(const TYKAset& doc, int32_t value) {
  // Negative values and kinds past kLastFileKind name no object. A freed object counts as gone.
  if (value < 0 || KindOfId(value) > kLastFileKind) return nullptr;
  TYKAoggetto* o = doc.FindObject(value);
  return o && !o->IsFree() ? o : nullptr;
}

std::string DescribeLinkTarget(const TYKAset& doc, int32_t value) {
  const TYKAoggetto* o = LinkTarget(doc, value);
  if (!o) return "Erreur";
  const AnsiString d = LinkDescription(*o);
  // Only the part after the first '|' is shown; without a '|', the whole description is.
  const size_t bar = d.find('|');
  return AnsiToUtf8(bar == AnsiString::npos ? d : d.substr(bar + 1));
}

std::vector<LinkEntry> ListPageLinks(const TYKAset& doc, int32_t pageId) {
  std::vector<LinkEntry> out;
  // Only ids of kind testoHtml are pages. Any other id, or a missing or freed page, gives an empty
  // list.
  const TYKAtesto* page = KindOfId(pageId) == testoHtml ? doc.Page(SlotOfId(pageId)) : nullptr;
  if (!page || page->IsFree()) return out;
  const ScannedText scanned = ScanStoredPage(doc, *page);
  for (size_t i = 0; i < scanned.links.size(); ++i) {
    const ScannedLink& l = scanned.links[i];
    LinkEntry e;
    e.page = pageId;
    e.paragraph = l.paragraph;
    e.first = l.first;
    e.last = l.last;
    e.index = static_cast<int>(i);
    e.target = l.value;
    const ScannedParagraph& p = scanned.paragraphs[static_cast<size_t>(l.paragraph)];
    bool picture = false;
    // Plain characters are copied, a picture becomes "[image]", and any other object is left out.
    for (int k = l.first; k < l.last; ++k) {
      const char c = p.text[static_cast<size_t>(k)];
      if (c != kObjectCharacter) {
        e.text += c;
      } else if (KindOfId(p.objects[static_cast<size_t>(k)]) == immagineNew) {
        e.text += "[image]";
        picture = true;
      }
    }
    // A run is a picture link only when its text is exactly one picture. A picture with "ab"
    // before it gives "ab[image]" and stays a text link.
    e.place = picture && e.text == "[image]" ? LinkPlace::Picture : LinkPlace::Text;
    e.leadsTo = DescribeLinkTarget(doc, l.value);
    out.push_back(std::move(e));
  }
  // The click zones of the pictures on the page.
  for (const ScannedParagraph& p : scanned.paragraphs)
    for (size_t k = 0; k < p.text.size(); ++k) {
      if (p.text[k] != kObjectCharacter || KindOfId(p.objects[k]) != immagineNew) continue;
      const TYKAoggetto* picture = doc.FindObject(p.objects[k]);
      if (!picture || picture->IsFree()) continue;
      const PlacedPictureView view(*picture);
      for (int z = 0; z < placed_picture_rec::kZoneCount; ++z) {
        const PictureZone zone = view.Zone(z);
        if (zone.Empty()) continue;
        LinkEntry e;
        e.place = LinkPlace::Zone;
        e.page = pageId;
        e.paragraph = static_cast<int>(&p - scanned.paragraphs.data());
        e.first = static_cast<int>(k);
        e.last = e.first + 1;
        e.object = picture->ObjectId();
        e.zone = z;
        e.target = zone.target;
        // Zones are numbered from 1 on screen and from 0 in storage. Zone entries keep index -1.
        e.text = "[zone " + std::to_string(z + 1) + "]";
        e.leadsTo = DescribeLinkTarget(doc, zone.target);
        out.push_back(std::move(e));
      }
    }
  return out;
}

std::vector<LinkEntry> ListLinks(const TYKAset& doc) {
  std::vector<LinkEntry> out;
  for (const int32_t id : PagesInOrder(doc)) {
    std::vector<LinkEntry> page = ListPageLinks(doc, id);
    out.insert(out.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
  }
  return out;
}

bool DeleteLink(TYKAset& doc, const LinkEntry& entry) {
  TYKAtesto* page = KindOfId(entry.page) == testoHtml ? doc.Page(SlotOfId(entry.page)) : nullptr;
  if (!page || page->IsFree() || page->ContentLocked()) return false;
  if (entry.place == LinkPlace::Zone) {
    TYKAoggetto* picture = doc.FindObject(entry.object);
    if (!picture || picture->IsFree() || picture->Kind() != immagineNew) return false;
    PlacedPictureRecord record(*picture);
    // The zone must still lead where the entry says; otherwise nothing is changed.
    if (record.Zone(entry.zone).target != entry.target) return false;
    PictureZone empty;
    record.SetZone(entry.zone, empty);
  } else {
    std::string markup = StoredMarkup(*page);
    const ScannedText scanned = ScanMarkup(markup);
    if (entry.index < 0 || static_cast<size_t>(entry.index) >= scanned.links.size()) return false;
    const ScannedLink& l = scanned.links[static_cast<size_t>(entry.index)];
    // The run at the entry's index must still have the same target, paragraph and first character;
    // otherwise nothing is removed.
    if (l.value != entry.target || l.paragraph != entry.paragraph || l.first != entry.first) return false;
    if (!RemoveLinkTags(markup, scanned, static_cast<size_t>(entry.index))) return false;
    page->SetContentText(markup);
  }
  // The document is marked modified only after a change has been written.
  doc.SetModified(true);
  return true;
}

}  // namespace tolvane
