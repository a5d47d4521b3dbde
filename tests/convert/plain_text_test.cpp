// Plain text: markup written as text, text files and the dot-command format
// read into pages, and pasted text made into a selection stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "../model/test_support.h"
#include "common/hex_id.h"
#include "convert/plain_text.h"
#include "model/object.h"
#include "model/short_records.h"
#include "model/table_records.h"
#include "richtext/style_values.h"

namespace tolvane::testing {
namespace {

using namespace std::string_literals;

// Builds the object tag the markup uses, "<$" + IdToHex(id) + ">", as the converter reads it.
std::string Tag(int32_t id) { return "<$" + IdToHex(id) + ">"; }

void WriteText(const std::string& path, std::string_view text) { WriteAll(path, ToBytes(text)); }

std::string ReadText(const std::string& path) { return std::string(AsText(ReadAll(path))); }

// doc is declared before txt, so it is built first and *doc.doc is valid when txt is bound to it.
struct TextFixture {
  TextFixture() : txt(*doc.doc) {}
  TYKAset& Doc() { return *doc.doc; }
  // Rows and columns are stored as bytes, so a count above 255 would wrap in the cast.
  TYKAoggetto* Table(int rows, int columns) {
    TYKAoggetto* t = Doc().CreateObject(tabellaHtml);
    t->SetU8(table_record::kRows, static_cast<uint8_t>(rows));
    t->SetU8(table_record::kColumns, static_cast<uint8_t>(columns));
    return t;
  }
  // Makes a short object of the given sub-kind and value, used as a reference marker. Stored text
  // is set only when some is given.
  TYKAoggetto* Marker(int subKind, int32_t value, std::string_view text = {}) {
    TYKAoggetto* o = Doc().CreateObject(shortObj);
    ShortObjectRecord r(*o);
    r.SetSubKind(static_cast<ShortObjectKind>(subKind));
    r.SetValue(value);
    if (!text.empty()) r.SetStoredText(text);
    return o;
  }
  // The text of the markup, which must end with the one 0 byte.
  std::string Text(std::string_view markup) {
    std::string out;
    // ConvertStream appends a terminating 0 byte. The checks below require exactly one, at the
    // end, before it is stripped.
    txt.ConvertStream(markup, out);
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(out.find('\0'), out.size() - 1) << "one 0 byte, at the end";
    if (!out.empty()) out.pop_back();
    return out;
  }
  // Reads a page's stored content back, to compare imported pages with their expected markup.
  std::string Markup(int32_t pageId) { return ContentText(*Doc().FindObject(pageId)); }

  DocFixture doc;
  TYKAtoTxt txt;
};

// ---- markup to text

TEST(PlainTextExport, TextOfMarkup) {
  // Paragraph starts become CRLF between paragraphs. Entities decode to single bytes, and an
  // unknown one like "&xyz" becomes a blank followed by its name. Text stops at the first 0 byte,
  // and leading "f0" paragraphs that carry object tags give no lines.
  const struct {
    std::string markup, text;
  } cases[] = {
      {"<Z S0 >a<Z S0 >b\0"s, "a\r\nb"},                            // no line end after the last paragraph
      {"<Z S0 ><Z S0 ><Z S3 A2 >c\0"s, "\r\n\r\nc"},               // empty paragraphs are lines too
      {"<Z S0 >a&lt;b&#38;c&gt;&quot;&copy;&eacute;&xyz\0"s, "a<b&c>\"\xA9\xE9 xyz"},
      {"<Z S0 >x<Y y1 >bold<Y >"s + Tag(0x00000001) + "link<%><$0a000004>spec<%>\0", "xboldlinkspec"},
      {"<Z S0 >a<Dhidden<b>x<d>b<Fform<f>c<Rref<r>d<Q unknown>e\0"s, "abcde"},
      {"<Z S0 >a\r\n<Y y1 >\x03\x03\x03\x03\x03\x03" "b&#9;c\0"s, "abc"},   // bytes below 32 are no text
      {"<Z S0 >stop\0<Z S0 >after"s, "stop"},
      {"<Z S0 f0 ><$10000000><Z S0 f0 ><$18000001><Z S0 >page text\0"s, "page text"},
      {"<Z S0 >x<Z S0 f0 >y\0"s, "x\r\ny"},  // only at the front do they carry objects
      {"<Z S0 >a<$0b00ffff>b<$08001234>c<T>d\0"s, "abcd"},  // missing objects, a cell end without a table
  };
  TextFixture f;
  for (const auto& c : cases) EXPECT_EQ(f.Text(c.markup), c.text) << c.markup;
}

// Truncated markup ends the text cleanly: an unclosed tag or block is dropped, "&#" without digits
// gives 'A', and a lone "&" gives a blank.
TEST(PlainTextExport, BrokenMarkupNeverReadsPastTheEnd) {
  const struct {
    std::string markup, text;
  } cases[] = {
      {"<Z S0 >abc<$0800", "abc"},        {"<Z S0 >ab<$0800>cd", "abcd"},  {"<Z S0 >ab<$0800>cdef", "abcdef"},
      {"<Z S0 >abc<Y y1", "abc"},         {"<Z S0 >abc<Dnever closed", "abc"},
      {"<Z S0 >abc&#", "abcA"},            // a number that does not parse is an 'A'
      {"<Z S0 >abc&", "abc "},            {"<Z S0 >abc<T", "abc"},
      {"<Z", ""},                         {"<", ""},                      {"", ""},
  };
  TextFixture f;
  for (const auto& c : cases) EXPECT_EQ(f.Text(c.markup), c.text) << c.markup;
}

// Each <T> ends a cell. Against the table's column count it becomes a tab or CRLF: a 2 x 2 table
// gives "x1\tx2\r\ny1\ty2\r\n".
TEST(PlainTextExport, TablesSeparateCellsByTabsAndRowsByLineEnds) {
  TextFixture f;
  const TYKAoggetto* table = f.Table(2, 2);
  const std::string cells = "<Z S0 >x1<T><Z S0 >x2<T><Z S0 >y1<T><Z S0 >y2<T>";
  EXPECT_EQ(f.Text("<Z S0 >" + Tag(table->ObjectId()) + cells + '\0'), "x1\tx2\r\ny1\ty2\r\n");
  // The paragraph after the table starts a line of its own; several
  // paragraphs of a cell run together.
  EXPECT_EQ(f.Text("<Z S0 >before<Z S0 >" + Tag(table->ObjectId()) + "<Z S0 >x<Z S0 >1<T>" +
                   "<Z S0 >x2<T><Z S0 >y1<T><Z S0 >y2<T><Z S0 >after" + '\0'),
            "before\r\nx1\tx2\r\ny1\ty2\r\n\r\nafter");

  // A 1 x 2 table in the first cell of a 2 x 1 table: the inner one ends
  // its row, then the outer one goes on.
  const TYKAoggetto* outer = f.Table(2, 1);
  // Trace: i1 TAB i2 CRLF ends the inner row. The next <T> ends the outer one-column cell, giving
  // CRLF. o2's <T> gives CRLF, then "end" starts its own line.
  const TYKAoggetto* inner = f.Table(1, 2);
  EXPECT_EQ(f.Text("<Z S0 >" + Tag(outer->ObjectId()) + "<Z S0 >" + Tag(inner->ObjectId()) +
                   "<Z S0 >i1<T><Z S0 >i2<T><T><Z S0 >o2<T><Z S0 >end" + '\0'),
            "i1\ti2\r\n\r\no2\r\n\r\nend");

  // A table without cells has none in the markup either.
  const TYKAoggetto* empty = f.Table(0, 3);
  // A table with no rows takes no <T>, so the next paragraph follows after one line end.
  EXPECT_EQ(f.Text("<Z S0 >" + Tag(empty->ObjectId()) + "<Z S0 >next" + '\0'), "\r\nnext");
}

TEST(PlainTextExport, ReferenceMarkersAreWrittenAgain) {
  TextFixture f;
  const struct {
    int subKind;
    int32_t value;
    std::string text, expected;
  } cases[] = {
      {21, 0x05000003, "", "!RefI:05000003"}, {22, 0x0a000001, "", "!RefL:0a000001"},
      {23, 0x00000002, "", "!RefP:00000002"}, {24, 0x03000007, "", "!RefF:03000007"},
      {25, 0, "", "!RefX:00000000"},          {26, 0, "", "!RefY:00000000"},
      {27, 0, "colour", "!ReCP:colour!"},     {28, 0x0000000c, "", "!ReCF:0000000c"},
      {14, 3, "", ""},  // an anchor is no marker
      {10, 0, "a note", ""},
  };
  for (const auto& c : cases) {
    const TYKAoggetto* o = f.Marker(c.subKind, c.value, c.text);
    EXPECT_EQ(f.Text("<Z S0 >[" + Tag(o->ObjectId()) + "]" + '\0'), "[" + c.expected + "]") << c.subKind;
  }
}

// Tags starting "ff" are resolved through workingObject with the low digits as the number,
// case-insensitively: ff000007 asks 7. A null result writes nothing.
TEST(PlainTextExport, WorkingFormObjectsComeFromTheBox) {
  TextFixture f;
  const TYKAoggetto* table = f.Table(1, 2);
  const TYKAoggetto* marker = f.Marker(22, 0x00000005);
  std::vector<uint32_t> asked;
  f.txt.workingObject = [&](uint32_t number) -> const TYKAoggetto* {
    asked.push_back(number);
    return number == 7 ? table : number == 9 ? marker : nullptr;
  };
  EXPECT_EQ(f.Text("<Z S0 ><$ff000007><Z S0 >a<T><Z S0 >b<T><Z S0 ><$FF000009><$ff000001>\0"s),
            "a\tb\r\n\r\n!RefL:00000005");
  // Each tag is asked once, in markup order.
  EXPECT_EQ(asked, (std::vector<uint32_t>{7, 9, 1}));
}

// ---- export to a file

TEST(PlainTextExport, PagesGoIntoOneFileInListOrder) {
  TextFixture f;
  TYKAtesto* a = f.Doc().CreatePage();
  TYKAtesto* b = f.Doc().CreatePage();
  TYKAtesto* gone = f.Doc().CreatePage();
  a->SetContentText("<Z S0 >first<Z S0 >page\0"s);
  b->SetContentText("<Z S0 >second\0"s);
  f.Doc().DeleteObject(gone);
  f.txt.ExportFileName = f.doc.dir / "out/sub/text.txt";
  std::vector<std::tuple<int, int, int>> progress;
  // Called once per id in the list, including ids that add nothing, hence the total of 4.
  f.txt.OnExpProgress = [&](int pag, int tot, int phase) { progress.emplace_back(pag, tot, phase); };
  // Pages that are free or missing add nothing.
  ASSERT_TRUE(f.txt.ExportPages({b->ObjectId(), gone->ObjectId(), 0x00000999, a->ObjectId()}));
  // Pages follow the order of the ids with no separator between them: "second" then "first".
  EXPECT_EQ(ReadText(f.txt.ExportFileName), "secondfirst\r\npage");
  EXPECT_EQ(progress, (std::vector<std::tuple<int, int, int>>{{0, 4, 1}, {1, 4, 1}, {2, 4, 1}, {3, 4, 1}}));

  // The file is made anew: nothing of a longer old one stays.
  ASSERT_TRUE(f.txt.ExportPage(b->ObjectId()));
  EXPECT_EQ(ReadText(f.txt.ExportFileName), "second");

  // A path naming a folder that already has content cannot be written as a file, so ExportPage
  // fails.
  f.txt.ExportFileName = f.doc.dir / "a-folder";
  std::filesystem::create_directories(f.txt.ExportFileName + "/inside");
  EXPECT_FALSE(f.txt.ExportPage(b->ObjectId()));
}

// ---- text files

TEST(PlainTextImport, EachFileBecomesAPage) {
  TextFixture f;
  TYKAoggetto* picture = f.Doc().CreateObject(immagine);
  const std::string one = f.doc.dir / "one.txt", empty = f.doc.dir / "empty.txt", two = f.doc.dir / "two.txt";
  // The sample covers CRLF, a lone LF, an empty line, a final lone CR, a tab and markup
  // characters.
  WriteText(one, "a<b & c\r\n\tx>y\n\nlast\r");
  WriteText(empty, "");
  // The 0 byte and the control byte are dropped, giving "no line end after".
  WriteText(two, "no line end"s + '\0' + "\x01 after");
  // Background colour and picture set before the import go onto every created page.
  f.txt.ImportBackgroundColour = 0x123456;
  f.txt.ImportBackgroundPicture = picture;
  std::vector<std::tuple<int, int, int>> progress;
  f.txt.OnExpProgress = [&](int pag, int tot, int phase) { progress.emplace_back(pag, tot, phase); };

  // ImportFiles returns the id of the first page it created.
  const int32_t first =
      f.txt.ImportFiles({one, f.doc.dir / "missing.txt", f.doc.dir.path().string(), empty, two}, 0);
  // The unreadable file and the folder are skipped.
  ASSERT_EQ(f.txt.CreatedPages().size(), 3u);
  EXPECT_EQ(first, f.txt.CreatedPages()[0]);
  // Each line becomes a paragraph, '<' '>' '&' are escaped, and the tab becomes eight blanks. The
  // final lone CR adds no paragraph.
  EXPECT_EQ(f.Markup(f.txt.CreatedPages()[0]), "<Z S0 >a&lt;b &#38; c<Z S0 >        x&gt;y<Z S0 ><Z S0 >last\0"s);
  // An empty file still gives one empty paragraph.
  EXPECT_EQ(f.Markup(f.txt.CreatedPages()[1]), "<Z S0 >\0"s);
  EXPECT_EQ(f.Markup(f.txt.CreatedPages()[2]), "<Z S0 >no line end after\0"s);
  for (const int32_t id : f.txt.CreatedPages()) {
    const TYKAoggetto* page = f.Doc().FindObject(id);
    ASSERT_TRUE(page && page->Kind() == testoHtml && !page->IsFree());
    EXPECT_EQ(page->I32(page_rec::kBackgroundColour), 0x123456);
    // The picture is stored by its slot, not by its object id.
    EXPECT_EQ(page->I32(page_rec::kBackgroundPicture), picture->Slot());
  }
  // Progress counts every path, including skipped ones; the last call is index 4 of 5.
  EXPECT_EQ(progress.size(), 5u);
  EXPECT_EQ(progress.back(), std::make_tuple(4, 5, 1));

  // Text read in and written out again: the lines come back, tabs as blanks.
  f.txt.ExportFileName = f.doc.dir / "back.txt";
  ASSERT_TRUE(f.txt.ExportPage(first));
  EXPECT_EQ(ReadText(f.txt.ExportFileName), "a<b & c\r\n        x>y\r\n\r\nlast");
}

// An unreadable file shows no message and creates nothing. The return is 0 and the fixture's page
// stays the only one in use.
TEST(PlainTextImport, NothingReadableMakesNoPage) {
  TextFixture f;
  f.Doc().CreatePage();
  EXPECT_EQ(f.txt.ImportFiles({f.doc.dir / "missing.txt"}), 0);
  EXPECT_TRUE(f.txt.CreatedPages().empty());
  EXPECT_EQ(f.Doc().KindCountInUse(testoHtml), 1);
  EXPECT_TRUE(f.doc.fake.messages.shown().empty());
}

// ---- the dot-command format

TEST(PlainTextImport, DotCommandsMakeNamedPagesAndTheDocumentTitle) {
  TextFixture f;
  TYKAtesto* existing = f.Doc().CreatePage();
  existing->SetPageName("Outside");
  TYKAtesto* sameName = f.Doc().CreatePage();
  sameName->SetPageName("intro");  // the page of the import is found first
  const std::string site = f.doc.dir / "site.txt", more = f.doc.dir / "more.txt";
  // Text before the first command becomes the description, ".N" the title and ".P name" a page,
  // with the name trimmed. The expected markup shows that "draft", the ".O" line and the unknown
  // ".X" line add no text, while the bare ".P" stays as text.
  WriteText(site,
            "about this site\r\n"
            "second line\r\n"
            ".N Mon site\r\n"
            ".P Intro\r\n"
            "draft\r\n"
            ".O dropped\r\n"
            "Hello ~next~ and ~Nowhere~.\r\n"
            ".X unknown command\r\n"
            ".P\r\n"  // too short for a command
            ".P  Next \r\n"
            "Back to ~INTRO~ or ~outside~ & <b>, ~~ and ~open\r\n");
  WriteText(more, "no page name here\n.P Last\n");

  // The missing file is skipped. more.txt gives two pages: one unnamed page for the text before
  // its ".P", then "Last" with an empty paragraph.
  const int32_t first = f.txt.ImportXText({site, f.doc.dir / "missing.txt", more});
  ASSERT_EQ(f.txt.CreatedPages().size(), 4u);
  const auto& pages = f.txt.CreatedPages();
  EXPECT_EQ(first, pages[0]);
  EXPECT_EQ(AsText(ToBytes(f.Doc().header().Title())), "Mon site");
  EXPECT_EQ(f.Doc().header().Description(), "about this site\r\nsecond line");

  auto page = [&](size_t i) { return static_cast<TYKAtesto*>(f.Doc().FindObject(pages[i])); };
  EXPECT_EQ(page(0)->PageName(), "Intro");
  EXPECT_EQ(page(0)->ObjectCaption(), "Intro");
  EXPECT_EQ(page(1)->PageName(), "Next");
  EXPECT_EQ(page(2)->PageName(), "");  // the text before the first ".P" of the second file
  EXPECT_EQ(page(3)->PageName(), "Last");

  // Links: each a new special link to the page found.
  std::vector<const TYKAoggetto*> links;
  // Links are collected by slot, skipping free ones, so links[i] follows creation order.
  for (int s = 0; s < f.Doc().KindCount(speclink); ++s)
    if (const TYKAoggetto* l = f.Doc().ObjectAt(speclink, s); l && !l->IsFree()) links.push_back(l);
  ASSERT_EQ(links.size(), 3u);
  // "~name~" becomes a link around the name when a page of that name exists, and otherwise
  // "(link)name(link)". "~~" and an unclosed "~open" stay text.
  EXPECT_EQ(f.Markup(pages[0]), "<Z S0 >Hello " + Tag(links[0]->ObjectId()) + "next<%> and (link)Nowhere(link)." +
                                    "<Z S0 >.P" + '\0');
  EXPECT_EQ(f.Markup(pages[1]), "<Z S0 >Back to " + Tag(links[1]->ObjectId()) + "INTRO<%> or " +
                                    Tag(links[2]->ObjectId()) + "outside<%> &#38; &lt;b&gt;, ~~ and ~open" + '\0');
  EXPECT_EQ(f.Markup(pages[2]), "<Z S0 >no page name here\0"s);
  EXPECT_EQ(f.Markup(pages[3]), "<Z S0 >\0"s);
  // "next" leads to the import's second page, "INTRO" to its first page rather than the older
  // "intro", and "outside" to the existing page.
  const int32_t targets[] = {pages[1], pages[0], existing->ObjectId()};
  for (size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(links[i]->State(), 1);  // go to a target
    EXPECT_EQ(links[i]->I32(speclink_rec::kTarget), targets[i]);
    EXPECT_EQ(links[i]->I32(speclink_rec::kAnchor), -1);
    EXPECT_EQ(links[i]->U8(speclink_rec::kScope), 0);
    EXPECT_EQ(links[i]->U8(speclink_rec::kWindowMode), 0);
  }
}

TEST(PlainTextImport, LinkNamesFindPagesWithoutCase) {
  const struct {
    std::string pageName;
    bool linked;
  } cases[] = {{"intro", true}, {"INTRO", true}, {"Intro page", false}, {"", false}};
  for (const auto& c : cases) {
    TextFixture f;
    if (!c.pageName.empty()) f.Doc().CreatePage()->SetPageName(c.pageName);
    const std::string file = f.doc.dir / "links.txt";
    WriteText(file, ".P Home\nsee ~Intro~\n");
    f.txt.ImportXText({file});
    ASSERT_EQ(f.txt.CreatedPages().size(), 1u);
    const std::string markup = f.Markup(f.txt.CreatedPages()[0]);
    if (c.linked) {
      ASSERT_EQ(f.Doc().KindCountInUse(speclink), 1) << c.pageName;
      // The one link takes the first speclink slot, so its id is MakeObjectId(speclink, 0).
      EXPECT_EQ(markup, "<Z S0 >see " + Tag(MakeObjectId(speclink, 0)) + "Intro<%>" + '\0');
    } else {
      EXPECT_EQ(markup, "<Z S0 >see (link)Intro(link)\0"s) << c.pageName;
      EXPECT_EQ(f.Doc().KindCountInUse(speclink), 0);
    }
  }
}

// ---- pasted text

struct SelectionStream {
  // Fields in stream order: version and the link and resource counts, then the objects, then the
  // paragraph count and the markup.
  uint32_t version = 0, links = 0, resources = 0, paragraphs = 0;
  std::vector<std::pair<uint32_t, uint32_t>> objects;  // kind, position
  std::vector<std::unique_ptr<TYKAoggetto>> loaded;
  std::string markup;
};

// Reads four U32s (version, links, resources, object count). Each object is then a kind and a
// position followed by its transfer data, loaded into a new object of that kind. A U32 paragraph
// count follows, and the rest is markup.
SelectionStream ReadBack(const Bytes& bytes, TYKAset& doc) {
  SelectionStream s;
  ByteReader in(bytes);
  uint32_t count = 0;
  EXPECT_TRUE(in.U32(s.version) && in.U32(s.links) && in.U32(s.resources) && in.U32(count));
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t kind = 0, position = 0;
    EXPECT_TRUE(in.U32(kind) && in.U32(position));
    s.objects.emplace_back(kind, position);
    auto o = TYKAoggetto::Create(static_cast<int>(kind), &doc);
    EXPECT_TRUE(o->LoadFromTransfer(in));
    s.loaded.push_back(std::move(o));
  }
  EXPECT_TRUE(in.U32(s.paragraphs));
  EXPECT_TRUE(in.Text(s.markup, in.remaining()));
  return s;
}

TEST(PlainTextImport, PastedTextBecomesParagraphsOfTheCaretStyle) {
  TextFixture f;
  Bytes stream;
  // The last argument is the style slot, written into each paragraph tag. The trailing LF adds no
  // fifth paragraph.
  f.txt.ImportStream("one\r\ntwo & <x>\tz\n\nlast\n", stream, kPasteText, 3);
  const SelectionStream s = ReadBack(stream, f.Doc());
  EXPECT_EQ(std::tie(s.version, s.links, s.resources), std::make_tuple(1u, 0u, 0u));
  EXPECT_TRUE(s.objects.empty());
  EXPECT_EQ(s.paragraphs, 4u);
  EXPECT_EQ(s.markup, "<Z S3 >one<Z S3 >two &#38; &lt;x&gt;        z<Z S3 ><Z S3 >last\0"s);
  EXPECT_FALSE(f.txt.AddedStyle());

  // Markers stay text outside code mode.
  f.txt.ImportStream("!RefI:00000001", stream, kPasteText, -4);
  EXPECT_EQ(ReadBack(stream, f.Doc()).markup, "<Z S0 >!RefI:00000001\0"s);
  f.txt.ImportStream("", stream, kPasteText, 0);
  EXPECT_EQ(ReadBack(stream, f.Doc()).paragraphs, 0u);
}

TEST(PlainTextImport, CodeKeepsReferenceMarkersAsObjects) {
  TextFixture f;
  const int stylesBefore = f.Doc().KindCount(stileParagrafo);
  Bytes stream;
  // In code mode, well-formed markers become short objects referenced as <$FF000000>, <$FF000001>
  // by their position. Non-hex "zz" and a seven-digit marker stay text, and the first paste
  // creates the "Code" style.
  f.txt.ImportStream("<img src=\"!RefI:0500000A\"> !ReCP:colour!\n!RefX:zz000000 !RefL:0a00000", stream, kPasteCode, 0);
  ASSERT_TRUE(f.txt.AddedStyle());
  ASSERT_EQ(f.Doc().KindCount(stileParagrafo), stylesBefore + 1);
  const TYKAoggetto* code = f.Doc().FindStyleByName("Code");
  ASSERT_TRUE(code);
  EXPECT_EQ(StyleFace(code), "Courier New");
  EXPECT_EQ(StyleValue(code, FormatField::Size), 10);
  // Paragraphs of code use the new style's slot.
  const std::string tag = "<Z S" + std::to_string(code->Slot()) + " >";

  const SelectionStream s = ReadBack(stream, f.Doc());
  EXPECT_EQ(s.paragraphs, 2u);
  EXPECT_EQ(s.markup, tag + "&lt;img src=\"<$FF000000>\"&gt; <$FF000001>" + tag +
                          "!RefX:zz000000 !RefL:0a00000" + '\0');
  // Positions 0 and 1 are the numbers the FF tags in the markup carry.
  ASSERT_EQ(s.objects, (std::vector<std::pair<uint32_t, uint32_t>>{{shortObj, 0}, {shortObj, 1}}));
  const ShortObjectView image(*s.loaded[0]), parameter(*s.loaded[1]);
  EXPECT_EQ(static_cast<int>(image.SubKind()), 21);
  EXPECT_EQ(image.Value(), 0x0500000A);
  EXPECT_EQ(static_cast<int>(parameter.SubKind()), 27);
  EXPECT_EQ(parameter.StoredText(), "colour");

  // The objects give the markers back when the text is copied out again.
  f.txt.workingObject = [&](uint32_t n) { return n < s.loaded.size() ? s.loaded[n].get() : nullptr; };
  std::string text;
  f.txt.ConvertStream(s.markup, text);
  EXPECT_EQ(text, "<img src=\"!RefI:0500000a\"> !ReCP:colour!\r\n!RefX:zz000000 !RefL:0a00000\0"s);

  // A second paste finds the style.
  f.txt.ImportStream("x", stream, kPasteCode, 0);
  EXPECT_FALSE(f.txt.AddedStyle());
  EXPECT_EQ(f.Doc().KindCount(stileParagrafo), stylesBefore + 1);
  EXPECT_EQ(ReadBack(stream, f.Doc()).markup, tag + "x" + '\0');
}

}  // namespace
}  // namespace tolvane::testing
