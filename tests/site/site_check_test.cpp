/*
 * Tests the site check and link list services against small in-memory hypertexts built with the
 * SiteDoc fixture. Helper functions create the objects a page's markup can refer to: address
 * links, special links to a page and anchor, anchors and placed pictures. The tests splice the
 * tags of these objects into page text and then call UnreachedPages, CheckSite, ListLinks or
 * DeleteLink. Every page text ends in a NUL byte, so each SetContentText call appends '\0'.
 * Described maps each reported page id back to its index in the fixture's ids list, so the
 * expectations do not depend on the ids the document hands out.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/frame_map.h"
#include "model/picture_records.h"
#include "model/record_fields.h"
#include "site/link_list.h"
#include "site/markup_text.h"
#include "site/site_check.h"
#include "site_fixture.h"

namespace tolvane {
namespace {

using test::SiteDoc;

TYKAoggetto* Address(SiteDoc& s, const std::string& address) {
  TYKAoggetto* link = s.doc.CreateObject(internetLink);
  link->SetCaption(address);
  return link;
}

// Creates a speclink object in state 1 that names a target page id and an anchor number. The tests
// pass -1 as the target for a link into the page that holds it, and -1 as the anchor when the link
// names no anchor. The mode is stored as the window mode byte and defaults to 0.
TYKAoggetto* SpecialLink(SiteDoc& s, int32_t target, int32_t anchor, uint8_t mode = 0) {
  TYKAoggetto* link = s.doc.CreateObject(speclink);
  link->SetState(1);
  link->SetI32(speclink_rec::kTarget, target);
  link->SetI32(speclink_rec::kAnchor, anchor);
  link->SetU8(speclink_rec::kWindowMode, mode);
  return link;
}

// Creates a shortObj in state 14 that holds an anchor number; CheckSite matches a special link's
// anchor n against such an object tagged in the target page, and reports a missing one as "a"
// followed by n.
TYKAoggetto* Anchor(SiteDoc& s, int32_t number) {
  TYKAoggetto* a = s.doc.CreateObject(shortObj);
  a->SetState(14);
  a->SetI32(shortobj_rec::kValue, number);
  return a;
}

// Creates a picture resource, places it through AddImmagineNew, clears every zone of the placed
// object and sets its alt text, so only the data and the alt text decide what the checks report.
// The function returns the placed object, not the resource, and the placed object's tag is what
// goes into page markup.
TYKAoggetto* Picture(SiteDoc& s, bool withData, const std::string& alt) {
  TYKAoggetto* resource = s.doc.CreateObject(immagine);
  // Without data the resource stays empty, and CheckSite reports it as a missing picture named by
  // its alt text.
  if (withData) resource->SetContent(Bytes{'G', 'I', 'F', '8', '9', 'a'});
  TYKAoggetto* placed = s.doc.AddImmagineNew(resource);
  PlacedPictureRecord record(*placed);
  record.ClearZones();
  record.SetAltText(alt);
  return placed;
}

// A link in markup is the tag of the linked object, then the linked text, then "<%>" to close it;
// for example, Link(5, "un") gives "<$00000005>un<%>".
std::string Link(int32_t id, const std::string& text) { return SiteDoc::Tag(id) + text + "<%>"; }

// Entries as "page index:text", the page index in the fixture's list.
std::multiset<std::string> Described(const SiteDoc& s, const std::vector<CheckEntry>& entries) {
  std::multiset<std::string> out;
  for (const CheckEntry& e : entries) {
    size_t i = 0;
    while (i < s.ids.size() && s.ids[i] != e.page) ++i;
    // An entry whose page is not among the fixture's pages gets the index ids.size(), so a report
    // on a page created later still shows up instead of being dropped.
    out.insert(std::to_string(i) + ":" + e.text);
  }
  return out;
}

TEST(SiteCheck, ReachedPagesFollowLinksFramesAndSequences) {
  SiteDoc s({"", "", "", "", "", ""});
  // 0 links to 1 directly and to 2 by a special link; 2 leads on to 3 by
  // an address link to a page of this hypertext; 4 and 5 are linked from nowhere.
  s.doc.Save(testing::TempDir() + "/reach.yka");
  s.Page(0).SetContentText("<Z S0 >" + Link(s.ids[1], "un") + Link(SpecialLink(s, s.ids[2], -1)->ObjectId(), "deux") +
                           '\0');
  // The address is the scheme, then the file name, then '|', then the slot that SlotOfId derives
  // from page 3's id.
  const std::string address = "tolvane://" + s.doc.YKAFileName() + "|" + std::to_string(SlotOfId(s.ids[3]));
  s.Page(2).SetContentText("<Z S0 >" + Link(Address(s, address)->ObjectId(), "trois") + '\0');
  EXPECT_EQ(UnreachedPages(s.doc), (std::vector<int32_t>{s.ids[4], s.ids[5]}));
  // Page 4 serves as the shared header: shown with every page.
  s.Page(0).SetI32(page_rec::kHeaderPage, s.ids[4]);
  EXPECT_EQ(UnreachedPages(s.doc), (std::vector<int32_t>{s.ids[5]}));
  // Page 5 comes next after page 3.
  s.Page(3).SetI32(page_rec::kNextScene, s.ids[5]);
  EXPECT_TRUE(UnreachedPages(s.doc).empty());
  // A page shown only in a frame of page 1's frame layout is reached too.
  TYKAtesto* framed = s.doc.CreatePage();
  // The page gets only the seven-character paragraph opening and no link points to it, so it must
  // be the one unreached page.
  framed->SetContentText(std::string("<Z S0 >", 7) + '\0');
  ASSERT_EQ(UnreachedPages(s.doc), (std::vector<int32_t>{framed->ObjectId()}));
  // Builds a one-frame layout in memory: a root with one child frame, id 1 under parent 0, that
  // shows the framed page; WriteRecords serializes the layout into the bytes that a mappaFrame
  // object holds as content.
  TNonVisCornice root;
  auto frame = std::make_unique<TNonVisCornice>();
  frame->record.id = 1;
  frame->record.parent = 0;
  frame->record.page = framed->ObjectId();
  root.children.push_back(std::move(frame));
  Bytes records;
  root.WriteRecords(records);
  TYKAoggetto* map = s.doc.CreateObject(mappaFrame);
  map->SetContent(std::move(records));
  // The map stores the size of one frame record, FrameRecord::kSize, next to its records.
  map->SetI32(frame_map_rec::kRecordSize, static_cast<int32_t>(FrameRecord::kSize));
  // Page 1 refers to the map by its slot, not by its object id.
  s.Page(1).SetI32(page_rec::kFrameSet, map->Slot());
  EXPECT_TRUE(UnreachedPages(s.doc).empty());
}

// A picture the editor has shown lives in a working file, its data no longer
// in memory: it is not missing.
TEST(SiteCheck, APictureExtractedToItsWorkingFileIsNotMissing) {
  SiteDoc s({"", ""});
  TYKAoggetto* placed = Picture(s, true, "vague");
  // The placed picture names its resource by slot, so the resource is looked up among the immagine
  // objects at that slot.
  TYKAoggetto* resource = s.doc.ObjectAt(immagine, PlacedPictureView(*placed).PictureSlot());
  ASSERT_NE(resource, nullptr);
  // After placing, the resource has a working file name and no data in memory, while DataSize
  // still gives the six bytes; this is the state the check must count as present.
  ASSERT_FALSE(resource->ExportedFileName().empty());
  ASSERT_FALSE(resource->HasContent());
  EXPECT_EQ(resource->DataSize(), 6u);
  s.Page(0).SetContentText("<Z S0 >" + SiteDoc::Tag(placed->ObjectId()) + Link(s.ids[1], "suite") + '\0');
  // The picture has alt text and page 1 is linked, so with every file reported as existing, the
  // check has nothing to report.
  EXPECT_TRUE(CheckSite(s.doc, [](const std::string&) { return true; }).empty());
}

// Page 0 holds a good and a broken page link, a special link whose anchor is found and one whose
// anchor is missing, a web address, two relative file addresses and an attachment with no content.
// Page 1 holds the anchor and three pictures, and page 2 is linked from nowhere. Each fault must
// come out once, with the page it was found on.
TEST(SiteCheck, ListsEveryFaultWithItsPage) {
  SiteDoc s({"", "", "", ""});
  // The id is kept before the page is deleted, so the "perdu" link points at no page.
  const int32_t gone = s.ids[3];
  s.doc.DeleteObject(&s.Page(3));
  // Anchor 0 is tagged on page 1 below, which matches the special link to page 1 with anchor 0;
  // anchor 5 exists nowhere.
  const int32_t anchor = Anchor(s, 0)->ObjectId();
  // A genLink whose caption names a file but which is given no content.
  TYKAoggetto* emptyFile = s.doc.CreateObject(genLink);
  emptyFile->SetCaption("notice.pdf");
  s.Page(0).SetContentText("<Z S0 >" + Link(s.ids[1], "ok") + Link(gone, "perdu") +
                           Link(SpecialLink(s, s.ids[1], 0)->ObjectId(), "ancre ok") +
                           Link(SpecialLink(s, s.ids[1], 5)->ObjectId(), "ancre perdue") +
                           Link(Address(s, "http://exemple.fr")->ObjectId(), "web") +
                           Link(Address(s, "docs/absent.pdf")->ObjectId(), "fichier") +
                           Link(Address(s, "docs/present.pdf")->ObjectId(), "fichier") +
                           Link(emptyFile->ObjectId(), "joint") + '\0');
  s.Page(1).SetContentText("<Z S0 >" + SiteDoc::Tag(anchor) + SiteDoc::Tag(Picture(s, true, "")->ObjectId()) +
                           SiteDoc::Tag(Picture(s, false, "logo")->ObjectId()) +
                           SiteDoc::Tag(Picture(s, true, "photo")->ObjectId()) + '\0');
  std::vector<std::string> asked;
  // Records every path the check asks about and reports as existing only the paths that contain
  // "present", so "docs/absent.pdf" is missing.
  const auto exists = [&](const std::string& path) {
    asked.push_back(path);
    return path.find("present") != std::string::npos;
  };
  const std::vector<CheckEntry> entries = CheckSite(s.doc, exists);
  EXPECT_EQ(Described(s, entries), (std::multiset<std::string>{
                                       "0:Lien bris\xC3\xA9 : la page n'existe plus",
                                       "0:Ancre introuvable: a5",
                                       "0:Fichier introuvable : docs/absent.pdf",
                                       "0:Fichier joint vide ou manquant : notice.pdf",
                                       "1:Image sans texte alternatif",
                                       "1:Image manquante : logo",
                                       "2:Page inaccessible : aucun lien n'y m\xC3\xA8ne",
                                   }));
  EXPECT_EQ(asked.size(), 2u);  // web addresses are not looked for on the disk
  // The broken page link is placed on its characters: "ok" comes first.
  for (const CheckEntry& e : entries)
    if (e.text.find("la page n'existe") != std::string::npos) {
      // The broken link is in paragraph 0. Tags are not counted and "ok" takes characters 0 and 1,
      // so "perdu" starts at 2 and is 5 characters long.
      EXPECT_EQ(e.paragraph, 0);
      EXPECT_EQ(e.character, 2);
      EXPECT_EQ(e.length, 5);
    }
}

// A special link with target -1 looks for its anchor in the page that holds it: anchor 2 is tagged
// there and anchor 3 is not, so only a3 is reported.
TEST(SiteCheck, AnAnchorOfTheSamePage) {
  SiteDoc s({""});
  const int32_t anchor = Anchor(s, 2)->ObjectId();
  s.Page(0).SetContentText("<Z S0 >" + SiteDoc::Tag(anchor) + Link(SpecialLink(s, -1, 2, 6)->ObjectId(), "ici") +
                           Link(SpecialLink(s, -1, 3, 6)->ObjectId(), "ailleurs") + '\0');
  EXPECT_EQ(Described(s, CheckSite(s.doc, [](const std::string&) { return true; })),
            (std::multiset<std::string>{"0:Ancre introuvable: a3"}));
}

// Page 0 holds a text link after "Voir ", then, in a second paragraph, a picture linked as a whole
// to a web address; that picture has a zone in slot 3 that links back to page 0. ListLinks must
// return the three links in this order.
TEST(LinkList, EveryLinkWithWhereItLeads) {
  SiteDoc s({"", ""});
  TYKAoggetto* picture = Picture(s, true, "plan");
  PlacedPictureRecord(*picture).SetZone(3, PictureZone{s.ids[0], 0, 0, 10, 10});
  const int32_t web = Address(s, "http://exemple.fr")->ObjectId();
  s.Page(0).SetContentText("<Z S0 >Voir " + Link(s.ids[1], "la suite") + "<Z S0 >" +
                           Link(web, SiteDoc::Tag(picture->ObjectId())) + '\0');
  const std::vector<LinkEntry> links = ListLinks(s.doc);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0].place, LinkPlace::Text);
  EXPECT_EQ(links[0].text, "la suite");
  EXPECT_EQ(links[0].target, s.ids[1]);
  // first counts characters of the paragraph's plain text: "Voir " is five characters long, so the
  // link starts at 5.
  EXPECT_EQ(links[0].first, 5);
  EXPECT_EQ(links[0].leadsTo, "Lien vers : Page 1 (1)");
  EXPECT_EQ(links[1].place, LinkPlace::Picture);
  // The linked picture is in paragraph 1, because the second "<Z S0 >" opened a new paragraph.
  EXPECT_EQ(links[1].paragraph, 1);
  EXPECT_EQ(links[1].leadsTo, "Lien vers : http://exemple.fr");
  EXPECT_EQ(links[2].place, LinkPlace::Zone);
  // A zone entry gives its zone slot, and gives as object the placed picture that owns the zone.
  EXPECT_EQ(links[2].zone, 3);
  EXPECT_EQ(links[2].object, picture->ObjectId());
}

// Deleting each kind of link must remove only the link and leave its text, must mark the document
// modified, and must refuse an entry that no longer matches the document.
TEST(LinkList, DeletingALinkKeepsTheText) {
  SiteDoc s({"", ""});
  TYKAoggetto* picture = Picture(s, true, "plan");
  PlacedPictureRecord(*picture).SetZone(0, PictureZone{s.ids[1], 0, 0, 10, 10});
  s.Page(0).SetContentText("<Z S0 >Voir " + Link(s.ids[1], "la suite") + " et " + Link(s.ids[0], "ici") +
                           SiteDoc::Tag(picture->ObjectId()) + '\0');
  std::vector<LinkEntry> links = ListLinks(s.doc);
  ASSERT_EQ(links.size(), 3u);
  // The flag is cleared here so that IsModified afterwards shows that the deletion itself set it.
  s.doc.SetModified(false);
  ASSERT_TRUE(DeleteLink(s.doc, links[0]));
  EXPECT_TRUE(s.doc.IsModified());
  // The first 17 characters of the plain text are unchanged: the words of the deleted link remain.
  EXPECT_EQ(ScanMarkup(ContentText(s.Page(0))).paragraphs[0].text.substr(0, 17), "Voir la suite et ");
  links = ListLinks(s.doc);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].text, "ici");
  EXPECT_EQ(links[0].first, 17);  // the text before it did not move
  // A stale entry (the same one again) is refused.
  LinkEntry stale = links[0];
  // With its target changed, the entry no longer agrees with the link now at that place, so
  // DeleteLink must return false and leave that link alone.
  stale.target = s.ids[1];
  EXPECT_FALSE(DeleteLink(s.doc, stale));
  // links[1] is the picture's zone; deleting it must leave zone slot 0 of the placed picture
  // empty.
  ASSERT_TRUE(DeleteLink(s.doc, links[1]));
  EXPECT_TRUE(PlacedPictureView(*picture).Zone(0).Empty());
  // Only the "ici" link is left.
  ASSERT_EQ(ListLinks(s.doc).size(), 1u);
}

}  // namespace
}  // namespace tolvane
