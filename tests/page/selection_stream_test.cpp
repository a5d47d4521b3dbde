// Copying a part of a page's text as a selection stream and pasting it into
// another page: of another document (styles, pictures and links come along
// and take that document's ids) or of the same one (everything keeps its
// ids), with tables and pictures getting controls and numbers of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "../model/test_support.h"
#include "model/object_clipboard.h"
#include "model/picture_records.h"
#include "model/table_records.h"
#include "page/page.h"
#include "page/page_box.h"
#include "page/selection_stream.h"
#include "platform/fakes/fake_text_measurer.h"
#include "richtext/markup_writer.h"

namespace tolvane::testing {
namespace {

const std::string z(1, '\0');
const std::string kPasteCaption = "Ins\xC3\xA9rtion de le presse-papier";
const std::string kStreamError = "Errore leggendo dati da stream!";

std::string Tag(int32_t id) {
  std::string out = "<$";
  AppendHex(out, static_cast<uint32_t>(id), 8);
  return out + ">";
}
std::string Tag(const TYKAoggetto* o) { return Tag(o->ObjectId()); }
std::string ObjectTag(int number) {
  std::string out = "<$FF";
  AppendHex(out, static_cast<uint32_t>(number), 6);
  return out + ">";
}

std::string Content(const TYKAoggetto& o) {
  Bytes b;
  o.ReadContent(b);
  return std::string(AsText(b));
}

// Objects get a plain control of 30 x 20; tables have none yet, so the page
// stands in for them and keeps their cells as bytes.
struct StandIns : ControlFactory {
  std::unique_ptr<ObjectControl> CreateVisual(TYKAoggetto& object, TYKApage&) override {
    if (object.Kind() == tabellaHtml) return nullptr;
    auto c = std::make_unique<ObjectControl>(object);
    c->SetBounds(Rect::Sized(0, 0, 30, 20));
    return c;
  }
};

struct FrameSet : Control, ControlIndexOwner {
  TYKAundoIndiciList pages;
  TYKAundoIndiciList& ControlIndex() override { return pages; }
};

// A document whose page is shown in frame set 0, as the workspace shows
// it, so that undo steps find the page's box.
struct Side {
  explicit Side(uint64_t seed) : fixture(seed) {
    surface.SetBounds(Rect::Sized(0, 0, 400, 300));
    surface.onStylesChanged = [this] { ++stylesChanged; };
    frames.pages.RegisterControl(&surface);
    doc().FrameSets().RegisterControl(&frames);
  }
  TYKAset& doc() { return *fixture.doc; }
  ScriptedMessages& messages() { return fixture.fake.messages; }
  PageBox& Show(TYKAtesto* page) {
    surface.ShowPage(page);
    return Box();
  }
  PageBox& Box() { return *dynamic_cast<PageBox*>(surface.TextBox()); }
  std::string Text() { return Box().SaveText(); }
  ObjectControl* ControlAt(int number) {
    return dynamic_cast<ObjectControl*>(surface.ControlIndex().ControlAt(number));
  }
  bool Paste(const Bytes& stream, const std::string& caption = kPasteCaption) {
    ByteReader in(stream);
    return PasteSelectionStream(surface, Box(), in, caption);
  }
  // How many objects of each kind the document holds, free or not.
  std::vector<int> Counts() {
    std::vector<int> out;
    for (int k = 0; k <= kLastFileKind; ++k) out.push_back(doc().KindCount(k));
    return out;
  }

  DocFixture fixture;
  FakeTextMeasurer measurer;
  StandIns factory;
  TYKApage surface{doc(), factory, measurer};
  FrameSet frames;
  int stylesChanged = 0;
};

// The stream read back part by part, by the layout it has.
struct StreamParts {
  struct Link {
    uint32_t kind;
    int32_t value;
    bool operator==(const Link&) const = default;
  };
  std::vector<Link> links;
  std::vector<std::pair<uint32_t, int32_t>> resources;  // kind, slot
  std::vector<std::pair<uint32_t, uint32_t>> objects;   // kind, number
  std::vector<std::unique_ptr<TYKAoggetto>> objectRecords;
  uint32_t paragraphs = 0;
  std::string markup;
  size_t resourcesAt = 0;  // where the resource count stands
};

StreamParts ReadParts(const Bytes& stream, TYKAset& doc) {
  StreamParts parts;
  ByteReader in(stream);
  uint32_t value = 0, count = 0, kind = 0, number = 0;
  int32_t link = 0;
  auto record = [&] {
    auto o = TYKAoggetto::Create(testoHtmlRtf, &doc);
    EXPECT_TRUE(o->LoadFromTransfer(in));
    return o;
  };
  EXPECT_TRUE(in.U32(value) && value == 1);
  EXPECT_TRUE(in.U32(count));
  for (uint32_t i = 0; i < count && in.ok(); ++i) {
    EXPECT_TRUE(in.U32(kind) && in.I32(link));
    EXPECT_EQ(record()->Kind(), kind);
    parts.links.push_back({kind, link});
  }
  parts.resourcesAt = in.position();
  EXPECT_TRUE(in.U32(count));
  for (uint32_t i = 0; i < count && in.ok(); ++i) {
    EXPECT_TRUE(in.U32(kind));
    parts.resources.emplace_back(kind, record()->Slot());
  }
  EXPECT_TRUE(in.U32(count));
  for (uint32_t i = 0; i < count && in.ok(); ++i) {
    EXPECT_TRUE(in.U32(kind) && in.U32(number));
    parts.objects.emplace_back(kind, number);
    parts.objectRecords.push_back(record());
  }
  EXPECT_TRUE(in.U32(parts.paragraphs));
  for (uint8_t c = 0; in.U8(c) && c != 0;) parts.markup += static_cast<char>(c);
  EXPECT_EQ(in.remaining(), 0u);
  return parts;
}

// A source document: a style of its own, an address link, a special link
// to a page, a direct link to that page; the text "Voir le site et ici" in
// the plain style and "Titre cible fin" in its own.
struct LinkedSource : Side {
  LinkedSource() : Side(1) {
    TYKAset& d = doc();
    titre = d.CreateObject(stileParagrafo);
    titre->SetCaption("Titre");
    titre->SetI16(style_rec::kAttributes, 14);  // its size
    cible = d.CreatePage();
    cible->SetCaption("Cible");
    address = d.CreateObject(internetLink);
    address->SetCaption("https://example.org/");
    special = d.CreateObject(speclink);
    special->SetState(1);
    special->SetI32(speclink_rec::kTarget, cible->ObjectId());
    page = d.CreatePage();
    page->SetContentText("<Z S0 >Voir " + Tag(address) + "le site<%> et " + Tag(special) + "ici<%><Z S" +
                         std::to_string(titre->Slot()) + " >Titre " + Tag(cible) + "cible<%> fin" + z);
    Show(page);
    // From "le site" to the end of "cible".
    Box().SelectRange({0, 5}, {1, 11});
  }
  TYKAoggetto *titre, *address, *special;
  TYKAtesto *cible, *page;
};

// The receiving document: another page where the source's target page had
// its slot, the target page further on, a style of the same name with
// another size, and a page "abcd" to paste into, whose second paragraph's
// link holds the first place in the page's link list.
struct Receiver : Side {
  Receiver() : Side(2) {
    TYKAset& d = doc();
    d.CreatePage()->SetCaption("Autre");
    cible = d.CreatePage();
    cible->SetCaption("Cible");
    homonym = d.CreateObject(stileParagrafo);
    homonym->SetCaption("Titre");
    homonym->SetI16(style_rec::kAttributes, 12);
    own = d.CreateObject(internetLink);
    own->SetCaption("https://autre.example/");
    page = d.CreatePage();
    page->SetContentText("<Z S0 >abcd<Z S0 >" + Tag(own) + "lien<%>" + z);
    Show(page);
    original = Text();
    Box().SetCaret({0, 2});
  }
  TYKAtesto *cible, *page;
  TYKAoggetto *homonym, *own;
  std::string original;  // the text in working form
};

TEST(SelectionStream, TransferCarriesStylesAndLinksIntoAnotherDocument) {
  LinkedSource a;
  const SelectionStream copied = WriteSelectionStream(a.surface, a.Box(), true);
  EXPECT_EQ(copied.picture, nullptr);  // no object uses a picture
  const StreamParts parts = ReadParts(copied.stream, a.doc());
  // The text's working links, the special link's target page and the page
  // the text links to directly (the same one: listed once).
  EXPECT_EQ(parts.links, (std::vector<StreamParts::Link>{
                             {internetLink, 0x6F000000}, {speclink, 0x6F000001}, {testoHtml, a.cible->ObjectId()}}));
  EXPECT_EQ(parts.resources, (std::vector<std::pair<uint32_t, int32_t>>{{stileParagrafo, 0}, {stileParagrafo, 2}}));
  EXPECT_TRUE(parts.objects.empty());
  EXPECT_EQ(parts.paragraphs, 2u);
  EXPECT_EQ(parts.markup, "<Z S0 ><Y c000000 F\"Arial\" s10 y0 p0 ><$6f000000>le site<%> et <$6f000001>ici<%>"
                          "<Z S2 >Titre <$00000000>cible<%>");

  Receiver b;
  const int styles = b.doc().KindCount(stileParagrafo);
  ASSERT_TRUE(b.Paste(copied.stream));
  // The style came in under a name of its own; the plain style is the same here.
  TYKAoggetto* pasted = b.doc().ObjectAt(stileParagrafo, styles);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->ObjectCaption(), "Titre 1");
  EXPECT_TRUE(pasted->SameAs(*a.titre));
  EXPECT_EQ(b.doc().KindCount(stileParagrafo), styles + 1);
  EXPECT_EQ(b.stylesChanged, 1);
  // The links are this page's working links now, and the direct link names
  // this document's page of the same title.
  // "cd" keeps its 10 points in the joined paragraph of 14.
  EXPECT_EQ(b.Text(), "<Z S0 >ab<$6f000001>le site<%> et <$6f000002>ici<%><Z S3 >Titre <$00000001>cible<Y s10 ><%>cd"
                      "<Z S0 ><$6f000000>lien<%>" + z);
  EXPECT_EQ(b.Box().Caret(), (TextPoint{1, 11}));

  ASSERT_TRUE(b.surface.CommitPage());
  const std::string stored = Content(*b.page);
  const TYKAoggetto* address = b.doc().ObjectAt(internetLink, 1);
  const TYKAoggetto* special = b.doc().ObjectAt(speclink, 0);
  ASSERT_NE(address, nullptr);
  ASSERT_NE(special, nullptr);
  EXPECT_EQ(address->ObjectCaption(), "https://example.org/");
  EXPECT_EQ(special->I32(speclink_rec::kTarget), b.cible->ObjectId());  // mapped like the text's links
  EXPECT_NE(stored.find("ab" + Tag(address) + "le site<%> et " + Tag(special) + "ici<%><Z S3 >Titre " +
                        Tag(b.cible) + "cible<Y s10 ><%>cd"),
            std::string::npos)
      << stored;
}

TEST(SelectionStream, AStyleAlreadyHereIsReusedAndAMissingPageDropsItsLink) {
  LinkedSource a;
  const Bytes stream = WriteSelectionStream(a.surface, a.Box(), true).stream;
  Receiver b;
  b.cible->SetCaption("Ailleurs");  // no page of that title any more
  TYKAoggetto* same = b.doc().CreateObject(stileParagrafo);
  same->SetCaption("Titre copie");
  same->SetI16(style_rec::kAttributes, 14);
  const int styles = b.doc().KindCount(stileParagrafo);
  ASSERT_TRUE(b.Paste(stream));
  EXPECT_EQ(b.doc().KindCount(stileParagrafo), styles);
  EXPECT_EQ(b.stylesChanged, 0);
  const std::string text = b.Text();
  EXPECT_NE(text.find("<Z S" + std::to_string(same->Slot()) + " >Titre cible<Y"), std::string::npos) << text;
  // The special link lost its target with the page.
  ASSERT_TRUE(b.surface.CommitPage());
  EXPECT_EQ(b.doc().ObjectAt(speclink, 0)->I32(speclink_rec::kTarget), kNoObject);
}

TEST(SelectionStream, WithinTheDocumentNothingButTheWorkingLinksIsRenamed) {
  LinkedSource a;
  const Bytes stream = WriteSelectionStream(a.surface, a.Box(), false).stream;
  const StreamParts parts = ReadParts(stream, a.doc());
  // No resources; the page stays named by its id, the links go with the text.
  EXPECT_TRUE(parts.resources.empty());
  EXPECT_EQ(parts.links,
            (std::vector<StreamParts::Link>{{internetLink, 0x6F000000}, {speclink, 0x6F000001}}));
  EXPECT_EQ(parts.markup, "<Z S0 ><Y c000000 F\"Arial\" s10 y0 p0 ><$6f000000>le site<%> et <$6f000001>ici<%>"
                          "<Z S2 >Titre <$00000000>cible<%>");

  // Into another page of the same document.
  TYKAset& d = a.doc();
  TYKAtesto* other = d.CreatePage();
  other->SetContentText("<Z S0 >abcd" + z);
  a.Show(other).SetCaret({0, 4});
  const auto counts = a.Counts();
  ASSERT_TRUE(a.Paste(stream));
  EXPECT_EQ(a.Counts(), counts);  // nothing registered before the commit
  EXPECT_EQ(a.Text(), "<Z S0 >abcd<$6f000000>le site<%> et <$6f000001>ici<%><Z S2 >Titre <$00000000>cible<%>" + z);
  ASSERT_TRUE(a.surface.CommitPage());
  // The address link is shared; the special link gets a copy of its own,
  // still aimed at the page.
  const TYKAoggetto* copy = d.ObjectAt(speclink, 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->I32(speclink_rec::kTarget), a.cible->ObjectId());
  EXPECT_EQ(Content(*other), "<Z S0 >abcd" + Tag(a.address) + "le site<%> et " + Tag(copy) +
                                 "ici<%><Z S2 >Titre " + Tag(a.cible) + "cible<%>" + z);
  EXPECT_FALSE(a.special->IsFree());
}

// A table whose cells hold a style and a link, its background and one cell's
// a picture, and a picture showing that picture with a click zone.
struct ObjectSource : Side {
  ObjectSource() : Side(3) {
    TYKAset& d = doc();
    titre = d.CreateObject(stileParagrafo);
    titre->SetCaption("Cellule");
    titre->SetI16(style_rec::kAttributes, 9);
    picture = d.CreateObject(immagine);
    picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, "fleur.gif");
    picture->SetContent(ToBytes("GIF89a fleur"));
    target = d.CreatePage();
    target->SetCaption("Cible");
    zoneLink = d.CreateObject(speclink);
    zoneLink->SetState(1);
    zoneLink->SetI32(speclink_rec::kTarget, target->ObjectId());
    address = d.CreateObject(internetLink);
    address->SetCaption("https://example.org/");
    table = d.CreateObject(tabellaHtml);
    TableRecord cells(*table);
    cells.SetSize(1, 2);
    cells.SetBackground(PictureBackground(picture->Slot()));
    cells.SetCellBackgrounds({0x0000FF, PictureBackground(picture->Slot())});
    image = d.CreateObject(immagineNew);
    PlacedPictureRecord placed(*image);
    placed.SetPictureSlot(picture->Slot());
    placed.SetZone(0, {zoneLink->ObjectId(), 1, 2, 3, 4});
    page = d.CreatePage();
    page->SetContentText("<Z S0 >avant<Z S0 >" + Tag(table) + "<Z S" + std::to_string(titre->Slot()) + " >x<T><Z S0 >" +
                         Tag(address) + "y<%><T><Z S0 >ici " + Tag(image) + " fin" + z);
    Show(page);
    Box().SelectRange({1, 0}, {2, 6});  // the table, then "ici", the picture and a blank
  }
  TYKAoggetto *titre, *picture, *zoneLink, *address, *table, *image;
  TYKAtesto *target, *page;
};

TEST(SelectionStream, TablesAndPicturesComeWithTheirObjectsUnderNewNumbers) {
  ObjectSource a;
  const SelectionStream copied = WriteSelectionStream(a.surface, a.Box(), true);
  EXPECT_EQ(copied.picture, a.picture);
  const StreamParts parts = ReadParts(copied.stream, a.doc());
  // Controls 1 (the table) and 2 (the picture) of the source page.
  EXPECT_EQ(parts.objects, (std::vector<std::pair<uint32_t, uint32_t>>{{tabellaHtml, 1}, {immagineNew, 2}}));
  // The cells' link, and the zone's special link with its target page.
  EXPECT_EQ(parts.links, (std::vector<StreamParts::Link>{{internetLink, 0x6F000000},
                                                         {speclink, a.zoneLink->ObjectId()},
                                                         {testoHtml, a.target->ObjectId()}}));
  // Both the table and the picture use the picture: it goes once.
  EXPECT_EQ(parts.resources,
            (std::vector<std::pair<uint32_t, int32_t>>{{stileParagrafo, 0}, {stileParagrafo, a.titre->Slot()},
                                                       {immagine, a.picture->Slot()}}));

  // The receiver already holds a picture, a style, a control and a working link of its own.
  Side b(4);
  TYKAset& d = b.doc();
  TYKAoggetto* own = d.CreateObject(immagine);
  own->SetContent(ToBytes("another picture"));
  d.CreateObject(stileParagrafo)->SetCaption("Autre");
  TYKAoggetto* ownImage = d.CreateObject(immagineNew);
  TYKAoggetto* ownLink = d.CreateObject(internetLink);
  ownLink->SetCaption("https://autre.example/");
  TYKAtesto* page = d.CreatePage();
  page->SetContentText("<Z S0 >ab" + Tag(ownImage) + "cd " + Tag(ownLink) + "lien<%>" + z);
  TYKAtesto* target = d.CreatePage();
  target->SetCaption("Cible");
  b.Show(page).SetCaret({0, 3});
  ASSERT_TRUE(b.Paste(copied.stream));

  const TYKAoggetto* picture = d.ObjectAt(immagine, 1);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->SameAs(*a.picture));
  const int32_t style = d.KindCount(stileParagrafo) - 1;
  EXPECT_TRUE(d.ObjectAt(stileParagrafo, style)->SameAs(*a.titre));
  // Controls 2 and 3 here; inside the cells the style and the link are this
  // document's and this page's.
  // The table keeps a paragraph of its own; the last pasted paragraph joins "cd".
  EXPECT_EQ(b.Text(), "<Z S0 >ab" + ObjectTag(1) + "<Z S0 >" + ObjectTag(2) +
                          "<Z S" + std::to_string(style) + " >x<T><Z S0 ><$6f000001>y<%><T><Z S0 >ici " +
                          ObjectTag(3) + " cd <$6f000000>lien<%>" + z);
  ObjectControl* table = b.ControlAt(2);
  ObjectControl* image = b.ControlAt(3);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(table->IsTable());
  EXPECT_TRUE(image->Visible());
  EXPECT_EQ(TableView(table->BoundObject()).Background(), PictureBackground(picture->Slot()));
  EXPECT_EQ(TableView(table->BoundObject()).CellBackgrounds(),
            (std::vector<int32_t>{0x0000FF, PictureBackground(picture->Slot())}));
  const PlacedPictureView placed(image->BoundObject());
  EXPECT_EQ(placed.PictureSlot(), picture->Slot());
  // The zone's special link is a new one of this document, aimed at this document's page.
  const TYKAoggetto* zoneLink = d.FindObject(placed.Zone(0).target);
  ASSERT_NE(zoneLink, nullptr);
  EXPECT_EQ(zoneLink->Kind(), speclink);
  EXPECT_EQ(zoneLink->I32(speclink_rec::kTarget), target->ObjectId());
  EXPECT_EQ(placed.Zone(0).width, 3);

  // Committed, the page names the new objects by their document ids.
  ASSERT_TRUE(b.surface.CommitPage());
  const std::string stored = Content(*page);
  const TYKAoggetto* storedTable = d.ObjectAt(tabellaHtml, 0);
  const TYKAoggetto* storedImage = d.ObjectAt(immagineNew, 1);
  ASSERT_NE(storedTable, nullptr);
  ASSERT_NE(storedImage, nullptr);
  EXPECT_NE(stored.find(Tag(storedTable) + "<Z S" + std::to_string(style) + " >x<T><Z S0 >" +
                        Tag(d.ObjectAt(internetLink, 1)) + "y<%><T><Z S0 >ici " + Tag(storedImage)),
            std::string::npos)
      << stored;
}

// A picture placed in a table's cell travels with the table into another
// document: the cell names a new placed picture there, showing that
// document's copy of the picture.
TEST(SelectionStream, APictureInACellComesAlongUnderANewNumber) {
  Side a(3);
  TYKAset& s = a.doc();
  TYKAoggetto* picture = s.CreateObject(immagine);
  picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, "fleur.gif");
  picture->SetContent(ToBytes("GIF89a fleur"));
  TYKAoggetto* placed = s.CreateObject(immagineNew);
  PlacedPictureRecord(*placed).SetPictureSlot(picture->Slot());
  TYKAoggetto* table = s.CreateObject(tabellaHtml);
  TableRecord(*table).SetSize(1, 1);
  TYKAtesto* page = s.CreatePage();
  page->SetContentText("<Z S0 >avant<Z S0 >" + Tag(table) + "<Z S0 >x" + Tag(placed) + "y<T><Z S0 >fin" + z);
  a.Show(page);
  a.Box().SelectRange({0, 0}, {2, 3});
  const SelectionStream copied = WriteSelectionStream(a.surface, a.Box(), true);

  Side b(4);
  TYKAset& d = b.doc();
  d.CreateObject(immagine)->SetContent(ToBytes("another picture"));
  d.CreateObject(immagineNew);  // the receiver's own placed picture keeps its number
  TYKAtesto* target = d.CreatePage();
  target->SetContentText("<Z S0 >ici" + z);
  b.Show(target).SetCaret({0, 3});
  ASSERT_TRUE(b.Paste(copied.stream));
  ASSERT_TRUE(b.surface.CommitPage());
  const std::string stored = Content(*target);
  const TYKAoggetto* newTable = d.ObjectAt(tabellaHtml, 0);
  ASSERT_NE(newTable, nullptr);
  const size_t at = stored.find(Tag(newTable));
  ASSERT_NE(at, std::string::npos) << stored;
  // The cell's picture: a placed picture of this document, not the old number.
  const size_t x = stored.find("x<$", at);
  ASSERT_NE(x, std::string::npos) << stored;
  const int32_t id = static_cast<int32_t>(std::stoul(stored.substr(x + 3, 8), nullptr, 16));
  const TYKAoggetto* inCell = d.FindObject(id);
  ASSERT_NE(inCell, nullptr) << stored;
  EXPECT_EQ(inCell->Kind(), immagineNew);
  EXPECT_NE(inCell, d.ObjectAt(immagineNew, 0));
  const TYKAoggetto* shown = d.ObjectAt(immagine, PlacedPictureView(*inCell).PictureSlot());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->SameAs(*picture));
}

TEST(SelectionStream, WithinTheDocumentObjectsKeepTheirPicturesAndGetLinksOfTheirOwn) {
  ObjectSource a;
  const SelectionStream copied = WriteSelectionStream(a.surface, a.Box(), false);
  EXPECT_EQ(copied.picture, a.picture);  // the clipboard's picture, whatever the mode
  const StreamParts parts = ReadParts(copied.stream, a.doc());
  EXPECT_TRUE(parts.resources.empty());
  // A special link has one user: the zone's goes with the picture; the page stays named by its id.
  EXPECT_EQ(parts.links, (std::vector<StreamParts::Link>{{internetLink, 0x6F000000}, {speclink, a.zoneLink->ObjectId()}}));

  a.Box().SetCaret({2, 9});  // after "fin"
  const auto counts = a.Counts();
  ASSERT_TRUE(a.Paste(copied.stream));
  // Controls 3 and 4: the table's cells keep the style's slot.
  EXPECT_NE(a.Text().find(ObjectTag(3) + "<Z S" + std::to_string(a.titre->Slot()) + " >x<T><Z S0 ><$6f000001>y<%>"),
            std::string::npos)
      << a.Text();
  const PlacedPictureView placed(a.ControlAt(4)->BoundObject());
  EXPECT_EQ(placed.PictureSlot(), a.picture->Slot());
  EXPECT_NE(placed.Zone(0).target, a.zoneLink->ObjectId());
  EXPECT_EQ(a.doc().FindObject(placed.Zone(0).target)->I32(speclink_rec::kTarget), a.target->ObjectId());
  std::vector<int> expected = counts;
  ++expected[speclink];  // only the zone's new link
  EXPECT_EQ(a.Counts(), expected);
}

TEST(SelectionStream, AnObjectClipIsPastedAsAnObject) {
  ObjectSource a;
  Bytes clip;
  ASSERT_TRUE(SaveObjectClip(*a.image, clip));
  Receiver b;
  ASSERT_TRUE(b.Paste(clip));
  EXPECT_EQ(b.Text(), "<Z S0 >ab" + ObjectTag(1) + "cd<Z S0 ><$6f000000>lien<%>" + z);
  const PlacedPictureView placed(b.ControlAt(1)->BoundObject());
  const TYKAoggetto* picture = b.doc().ObjectAt(immagine, placed.PictureSlot());
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->SameAs(*a.picture));
  const TYKAoggetto* zoneLink = b.doc().FindObject(placed.Zone(0).target);
  ASSERT_NE(zoneLink, nullptr);
  EXPECT_EQ(zoneLink->Kind(), speclink);
}

TEST(SelectionStream, OtherFirstValuesAndDamagedPartsPasteNothing) {
  Receiver b;
  Bytes valid, clip;
  {
    LinkedSource a;
    valid = WriteSelectionStream(a.surface, a.Box(), true).stream;
    ObjectSource pictures;
    EXPECT_TRUE(SaveObjectClip(*pictures.image, clip));
  }
  const StreamParts parts = ReadParts(valid, b.doc());
  auto withValue = [&](size_t at, uint32_t v) {
    Bytes s = valid;
    PutU32(s.data(), at, v);
    return s;
  };
  const std::string linkFailure =
      "#12: Erreur interne !\n"
      "Utilisez la commande \"Enregistrer sous...\" pour sauver vos travaux. Vous devrier faire cela puis quitter le "
      "logiciel.\n"
      "Merci de signaler les circonstances de l'erreur \xC3\xA0 support@tolvane.org";
  struct Case {
    const char* what;
    Bytes stream;
    std::vector<std::string> messages;
  } cases[] = {
      {"empty", {}, {}},
      {"a first value of 2", withValue(0, 2), {}},
      {"a first value of 0", withValue(0, 0), {}},
      // The first link record says kind 10 but holds an address link.
      {"a link of another kind than said", withValue(8, speclink), {linkFailure}},
      {"more links than there are", withValue(4, 0xFFFFFFFF), {linkFailure}},
      {"a resource that is a table", withValue(parts.resourcesAt + 4, tabellaHtml), {kStreamError}},
      {"more resources than there are", withValue(parts.resourcesAt, 1000), {kStreamError}},
      {"an object clip cut short", Bytes(clip.begin(), clip.begin() + static_cast<std::ptrdiff_t>(clip.size() / 2)),
       {kStreamError}},
  };
  const auto counts = b.Counts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    b.messages().Clear();
    EXPECT_FALSE(b.Paste(c.stream));
    EXPECT_EQ(b.messages().Texts(), c.messages);
    EXPECT_EQ(b.Text(), b.original);
    EXPECT_EQ(b.Counts(), counts);
  }
  EXPECT_FALSE(b.doc().UndoList().CanUndo());
}

TEST(SelectionStream, AStreamCutAnywhereChangesNothingAndTheDocumentStillSaves) {
  ObjectSource a;
  const Bytes valid = WriteSelectionStream(a.surface, a.Box(), true).stream;
  const size_t resourcesAt = ReadParts(valid, a.doc()).resourcesAt;
  Receiver b;
  const auto counts = b.Counts();
  for (size_t cut = 0; cut < valid.size(); ++cut) {
    b.messages().Clear();
    const Bytes part(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(cut));
    ASSERT_FALSE(b.Paste(part)) << cut;
    const size_t shown = b.messages().Texts().size();
    ASSERT_EQ(shown, cut < 4 ? 0u : 1u) << cut;
    if (shown) {
      ASSERT_EQ(b.messages().shown()[0].kind,
                cut < resourcesAt ? ScriptedMessages::Kind::Information : ScriptedMessages::Kind::Error)
          << cut;
    }
  }
  EXPECT_EQ(b.Text(), b.original);
  EXPECT_EQ(b.Counts(), counts);
  // The whole stream still pastes, and the document saves and opens again.
  b.messages().Clear();
  ASSERT_TRUE(b.Paste(valid));
  ASSERT_TRUE(b.surface.CommitPage());
  const std::string path = b.fixture.dir / "b.yka";
  ASSERT_TRUE(b.doc().Save(path));
  TYKAset reopened(b.fixture.fake.platform());
  ASSERT_TRUE(reopened.Open(path));
  EXPECT_NE(Content(*reopened.Page(b.page->Slot())).find("ici "), std::string::npos);
  EXPECT_TRUE(b.messages().Texts().empty());
}

TEST(SelectionStream, APasteIsUndoneAndRedoneAsOneStep) {
  ObjectSource a;
  const Bytes stream = WriteSelectionStream(a.surface, a.Box(), true).stream;
  Receiver b;
  ASSERT_TRUE(b.Paste(stream));
  const std::string pasted = b.Text();
  EXPECT_EQ(b.doc().UndoList().UndoCaptions(), std::vector<std::string>{kPasteCaption});
  ObjectControl* image = b.ControlAt(2);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->Visible());

  EXPECT_TRUE(b.doc().UndoList().Undo().applied);
  EXPECT_EQ(b.Text(), b.original);
  EXPECT_FALSE(image->Visible());
  EXPECT_EQ(b.Box().Caret(), (TextPoint{0, 2}));
  EXPECT_TRUE(b.doc().UndoList().Redo().applied);
  EXPECT_EQ(b.Text(), pasted);
  EXPECT_TRUE(image->Visible());

  // Without a caption nothing is recorded.
  b.doc().UndoList().Clear();
  ASSERT_TRUE(b.Paste(stream, ""));
  EXPECT_FALSE(b.doc().UndoList().CanUndo());
}

TEST(SelectionStream, TheSelectionMarkupIsWhatTheConvertersTake) {
  LinkedSource a;
  struct Case {
    TextPoint from, to;
    std::string markup;
  } cases[] = {
      {{0, 0}, {0, 4}, "<Z S0 >Voir"},
      {{0, 16}, {0, 19}, "<Z S0 ><Y c000000 F\"Arial\" s10 y0 p0 ><$6f000001>ici<%>"},
      {{1, 6}, {0, 19}, "<Z S0 ><Z S2 >Titre "},  // either way round
  };
  for (const Case& c : cases) {
    a.Box().SelectRange(c.from, c.to);
    EXPECT_EQ(SelectionMarkup(a.Box()), c.markup);
  }
}

}  // namespace
}  // namespace tolvane::testing
