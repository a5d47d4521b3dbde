/*
 * Checks every page of the document before publishing and collects what is wrong as CheckEntry
 * rows, then adds the pages nothing leads to. Checker walks the pages in slot order: each page is
 * scanned with its tables' cells told apart, each link run goes through LinkFault, and each object
 * character goes through CheckObject, which also sends a picture's zone targets to LinkFault.
 * UnreachedPages runs a breadth-first walk from the cover page over PagesLedTo. PagesLedTo gathers
 * the ids that a page's links, picture zones, frames, shared texts and next-scene field name.
 */
#include "site/site_check.h"

#include <deque>
#include <filesystem>
#include <set>

#include "common/file_names.h"
#include "model/document.h"
#include "model/frame_map.h"
#include "model/links.h"
#include "model/object.h"
#include "model/picture_records.h"
#include "page/page_properties.h"
#include "site/link_list.h"
#include "site/markup_text.h"
#include "site/text_search.h"

namespace tolvane {
namespace {

bool IsPageId(const TYKAset& doc, int32_t id) {
  // A negative id or one of another kind is no page; otherwise the slot must hold a page that is
  // not free, so ids of deleted pages count as gone.
  if (id < 0 || KindOfId(id) != testoHtml) return false;
  const TYKAtesto* page = doc.Page(SlotOfId(id));
  return page && !page->IsFree();
}

// The anchor numbers placed on a page.
std::set<int32_t> AnchorsOf(const TYKAset& doc, int32_t pageId) {
  std::set<int32_t> out;
  const TYKAtesto* page = IsPageId(doc, pageId) ? doc.Page(SlotOfId(pageId)) : nullptr;
  if (!page) return out;
  for (const ScannedParagraph& p : ScanMarkup(StoredMarkup(*page)).paragraphs)
    for (const int32_t id : p.objects) {
      // Only shortObj objects that exist, are not free and are in state 14 add their kValue; the
      // page's other objects are skipped.
      if (id == -1 || KindOfId(id) != shortObj) continue;
      const TYKAoggetto* o = doc.FindObject(id);
      if (o && !o->IsFree() && o->State() == 14) out.insert(o->I32(shortobj_rec::kValue));
    }
  return out;
}

// Addresses that lead outside: the web, mail, programs.
bool IsOutsideAddress(const std::string& address) {
  // Empty addresses and ones starting with '#' count as outside, so AddressFault never turns them
  // into file paths.
  if (address.empty() || address[0] == '#') return true;
  if (address.find("://") != std::string::npos) return true;
  for (const char* scheme : {"mailto:", "http:", "https:", "ftp:", "news:", "javascript:", "run:", "runm:",
                             "prog:", "dump:", "save:", "cddrive:", "www."})
    if (AnsiStartsWithText(address, scheme)) return true;
  return false;
}

class Checker {
 public:
  Checker(TYKAset& doc, const FileExists& exists) : doc_(doc), exists_(exists) {
    folder_ = ExtractFileDir(doc.YKAFileName());
    // Without a supplied test, files are looked up on disk; with the error_code overload, a path
    // that cannot be read reports false instead of throwing.
    if (!exists_) exists_ = [](const std::string& p) {
        std::error_code ec;
        return std::filesystem::exists(p, ec);
      };
  }

  std::vector<CheckEntry> Run() {
    // Page faults come first, in slot order; the unreached pages follow as whole-page entries
    // (paragraph and character -1, length 0).
    for (const int32_t id : PagesInOrder(doc_)) CheckPage(id);
    for (const int32_t id : UnreachedPages(doc_))
      Add({id, -1, -1, 0, -1, "Page inaccessible : aucun lien n'y m\xC3\xA8ne"});
    return std::move(out_);
  }

 private:
  void Add(CheckEntry e) { out_.push_back(std::move(e)); }

  void CheckPage(int32_t pageId) {
    const TYKAtesto* page = doc_.Page(SlotOfId(pageId));
    if (!page) return;
    // The scan tells cells apart, so the paragraph and character numbers of the entries follow a
    // scan made with cell counts.
    const ScannedText scanned = ScanStoredPage(doc_, *page);
    for (const ScannedLink& l : scanned.links) {
      const std::string fault = LinkFault(pageId, l.value);
      // A faulty link is reported over its whole run: a link on characters 4 to 9 gives character
      // 4, length 5.
      if (!fault.empty()) Add({pageId, l.paragraph, l.first, l.last - l.first, -1, fault});
    }
    for (size_t pi = 0; pi < scanned.paragraphs.size(); ++pi) {
      const ScannedParagraph& p = scanned.paragraphs[pi];
      for (size_t k = 0; k < p.objects.size(); ++k)
        if (p.objects[k] != -1) CheckObject(pageId, static_cast<int>(pi), static_cast<int>(k), p.objects[k]);
    }
  }

  void CheckObject(int32_t pageId, int paragraph, int character, int32_t id) {
    // Only ids of kinds up to kLastFileKind are looked up; for other ids o stays null and the
    // object is reported missing, as is one that is gone or free.
    const TYKAoggetto* o = KindOfId(id) <= kLastFileKind ? doc_.FindObject(id) : nullptr;
    // Each entry covers the one object character; the same entry is reused, so one picture can add
    // several rows with only the text changed.
    CheckEntry at{pageId, paragraph, character, 1, id, {}};
    if (!o || o->IsFree()) {
      at.text = KindOfId(id) == immagineNew ? "Image manquante" : "Objet manquant";
      Add(at);
      return;
    }
    if (o->Kind() != immagineNew) return;
    const PlacedPictureView view(*o);
    const TYKAoggetto* resource = PictureResource(doc_, view.PictureSlot());
    if (!resource || resource->DataSize() == 0) {
      at.text = "Image manquante : " + AnsiToUtf8(view.AltText());
      Add(at);
    }
    // Checked on its own: a picture can be reported both for missing data and for missing
    // alternative text.
    if (view.AltText().empty()) {
      at.text = "Image sans texte alternatif";
      Add(at);
    }
    for (int z = 0; z < placed_picture_rec::kZoneCount; ++z) {
      const PictureZone zone = view.Zone(z);
      if (zone.Empty()) continue;
      const std::string fault = LinkFault(pageId, zone.target);
      if (fault.empty()) continue;
      // Zones are numbered from 1 in the message: zone index 0 reads as "Zone 1".
      at.text = "Zone " + std::to_string(z + 1) + " : " + fault;
      Add(at);
    }
  }

  // What is wrong with a link from a page; empty when nothing is.
  std::string LinkFault(int32_t pageId, int32_t value) {
    const int kind = KindOfId(value);
    const TYKAoggetto* target = LinkTarget(doc_, value);
    // Page ids are judged by IsPageId before any object lookup, so a link to a deleted page gets
    // the page message, not the object one.
    if (kind == testoHtml) return IsPageId(doc_, value) ? "" : "Lien bris\xC3\xA9 : la page n'existe plus";
    if (!target) return "Lien bris\xC3\xA9 : l'objet li\xC3\xA9 n'existe plus";
    switch (target->Kind()) {
      case genLink:
      case zipLink:
        // Attached files are faulty only when they hold no data.
        if (target->DataSize() == 0)
          return "Fichier joint vide ou manquant : " + AnsiToUtf8(target->ObjectCaption());
        return {};
      case internetLink:
        return AddressFault(AnsiToUtf8(target->ObjectCaption()));
      case speclink:
        return SpecLinkFault(pageId, *target);
      default:
        return {};
    }
  }

  std::string AddressFault(const std::string& address) {
    // A "tolvane:" address is parsed, not treated as a file. Within this document, only its page
    // must exist, and a page below 0 needs none. For another file, only its path must exist.
    if (AnsiStartsWithText(address, "tolvane:")) {
      const TolvaneAddress a = ParseTolvaneAddress(doc_, address);
      if (a.sameDocument) return a.page < 0 || IsPageId(doc_, MakeObjectId(testoHtml, a.page)) ? "" : "Lien bris\xC3\xA9 : la page n'existe plus";
      if (!a.path.empty() && !exists_(a.path)) return "Fichier introuvable : " + a.path;
      return {};
    }
    if (IsOutsideAddress(address)) return {};
    // The part before any '#' or '?' is the file: with folder_ "site", the address img\a.png#top
    // becomes site/img/a.png.
    std::string path = address.substr(0, address.find_first_of("#?"));
    for (char& c : path)
      if (c == '\\') c = '/';
    if (!path.empty() && path[0] != '/' && !folder_.empty()) path = folder_ + "/" + path;
    return exists_(path) ? "" : "Fichier introuvable : " + path;
  }

  std::string SpecLinkFault(int32_t pageId, const TYKAoggetto& link) {
    // Only special links in state 1 are checked; every other state passes.
    if (link.State() != 1) return {};
    const int32_t anchor = link.I32(speclink_rec::kAnchor);
    // Window mode 6 makes the page the link sits on its target, so the anchor is looked up there
    // and no target object is needed.
    const bool here = link.U8(speclink_rec::kWindowMode) == 6;
    const int32_t target = here ? pageId : link.I32(speclink_rec::kTarget);
    if (!here) {
      const TYKAoggetto* t = LinkTarget(doc_, target);
      if (!t) return "Lien bris\xC3\xA9 : la cible n'existe plus";
      // A target that exists but is no page has no anchors to check.
      if (t->Kind() != testoHtml) return {};
    }
    // A negative anchor requires none; otherwise AnchorsOf rescans the target page for each such
    // link.
    if (anchor >= 0 && !AnchorsOf(doc_, target).count(anchor))
      return "Ancre introuvable: a" + std::to_string(anchor);
    return {};
  }

  TYKAset& doc_;
  FileExists exists_;
  std::string folder_;
  std::vector<CheckEntry> out_;
};

// The pages a page leads to.
std::vector<int32_t> PagesLedTo(TYKAset& doc, const TYKAtesto& page) {
  std::vector<int32_t> out;
  // follow turns one link value into the page ids it leads to; ids are pushed unchecked, since
  // reach in UnreachedPages keeps only live pages.
  auto follow = [&](int32_t value) {
    const int kind = KindOfId(value);
    if (value < 0) return;
    if (kind == testoHtml) {
      out.push_back(value);
      return;
    }
    const TYKAoggetto* target = LinkTarget(doc, value);
    if (!target) return;
    if (target->Kind() == internetLink) {
      const AnsiString address = target->ObjectCaption();
      if (!AnsiStartsWithText(address, "tolvane:")) return;
      const TolvaneAddress a = ParseTolvaneAddress(doc, AnsiToUtf8(address));
      if (a.sameDocument && a.page >= 0) out.push_back(MakeObjectId(testoHtml, a.page));
    } else if (target->Kind() == speclink) {
      // Special links lead on by state: 1 to their stored target, 4 and 5 to the page before or
      // after this page's slot, and 6 to what ResolveSpecLink gives; other states lead nowhere.
      switch (target->State()) {
        case 1: out.push_back(target->I32(speclink_rec::kTarget)); break;
        case 4: out.push_back(MakeObjectId(testoHtml, PreviousPage(doc, page.Slot()))); break;
        case 5: out.push_back(MakeObjectId(testoHtml, NextPage(doc, page.Slot()))); break;
        case 6: out.push_back(ResolveSpecLink(doc, target->ObjectId())); break;
        default: break;
      }
    }
  };
  const ScannedText scanned = ScanMarkup(StoredMarkup(page));
  for (const ScannedLink& l : scanned.links) follow(l.value);
  // Picture zones are links too, so a page reached only through an image's zones still counts as
  // reached.
  for (const ScannedParagraph& p : scanned.paragraphs)
    for (const int32_t id : p.objects) {
      if (id == -1 || KindOfId(id) != immagineNew) continue;
      const TYKAoggetto* picture = doc.FindObject(id);
      if (!picture || picture->IsFree()) continue;
      const PlacedPictureView view(*picture);
      for (int z = 0; z < placed_picture_rec::kZoneCount; ++z)
        if (!view.Zone(z).Empty()) follow(view.Zone(z).target);
    }
  // The frames the page is shown in, its shared texts, the page after it.
  if (const TYKAoggetto* map = doc.ObjectAt(mappaFrame, page.I32(page_rec::kFrameSet)); map && !map->IsFree()) {
    // The frame tree is walked depth-first, and every frame naming a page 0 or above leads to it;
    // root owns the tree, so the raw pointers on the stack stay valid during the walk.
    std::vector<const TNonVisCornice*> stack;
    std::unique_ptr<TNonVisCornice> root = TNonVisCornice::ReadMapObject(*map);
    if (root) stack.push_back(root.get());
    while (!stack.empty()) {
      const TNonVisCornice* f = stack.back();
      stack.pop_back();
      if (f->record.page >= 0) out.push_back(f->record.page);
      for (const auto& c : f->children) stack.push_back(c.get());
    }
  }
  // Header, footer and next-scene ids are pushed even when unset; reach drops any that are not
  // live pages.
  out.push_back(EffectiveHeaderPage(doc, page));
  out.push_back(EffectiveFooterPage(doc, page));
  out.push_back(page.I32(page_rec::kNextScene));
  return out;
}

}  // namespace

std::vector<int32_t> UnreachedPages(TYKAset& doc) {
  std::set<int32_t> reached;
  std::deque<int32_t> queue;
  // reach queues an id only the first time it is seen and only when it is a live page, so each
  // page is expanded once and the walk ends even when links form cycles.
  auto reach = [&](int32_t id) {
    if (IsPageId(doc, id) && reached.insert(id).second) queue.push_back(id);
  };
  const std::vector<int32_t> pages = PagesInOrder(doc);
  reach(doc.CoverPage());
  // 0 is also what a deleted summary page leaves: only another id counts.
  if (doc.SummaryPage() > 0) reach(doc.SummaryPage());
  // When neither the cover nor the summary page is a live page, the walk starts from the first
  // page in slot order.
  if (reached.empty() && !pages.empty()) reach(pages.front());
  while (!queue.empty()) {
    const int32_t id = queue.front();
    queue.pop_front();
    // Only ids that passed IsPageId are queued, so the page looked up here is present.
    for (const int32_t next : PagesLedTo(doc, *doc.Page(SlotOfId(id)))) reach(next);
  }
  std::vector<int32_t> out;
  for (const int32_t id : pages)
    if (!reached.count(id)) out.push_back(id);
  return out;
}

std::vector<CheckEntry> CheckSite(TYKAset& doc, const FileExists& exists) { return Checker(doc, exists).Run(); }

}  // namespace tolvane
