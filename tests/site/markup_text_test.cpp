/*
 * Tests ScanMarkup, which reads a page's tagged text up to its first 0 byte into paragraphs of
 * visible characters. For each character the scan gives its byte range, link value and object, and
 * it also lists the link runs. ApplyTextEdits and RemoveLinkTags rewrite the markup in place from
 * such a scan, so the scan must come from the same string they change. The Texts helper flattens a
 * scan into one short string so each case fits on one line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/markup_text.h"

namespace tolvane {
namespace {

using namespace std::string_literals;

// The paragraphs' texts joined by '|', objects as '#', page-object
// paragraphs marked '*' and continuations '+'.
std::string Texts(const ScannedText& s) {
  std::string out;
  for (const ScannedParagraph& p : s.paragraphs) {
    if (!out.empty()) out += '|';
    if (p.pageObjects) out += '*';
    if (p.continuation) out += '+';
    // Object characters are shown as '#' so that cases stay readable.
    for (const char c : p.text) out += c == kObjectCharacter ? '#' : c;
  }
  return out;
}

struct ScanCase {
  const char* name;
  std::string markup;
  std::string texts;
};

TEST(MarkupScan, VisibleTextOfMarkup) {
  // The s suffix keeps the embedded 0 bytes, which end the text; without it each string would stop
  // at its first 0 byte.
  const std::vector<ScanCase> cases = {
      {"plain", "<Z S0 >Hello world\0"s, "Hello world"},
      {"tags are not text", "<Z S3 A2 >Hello <Y y1 >world\0"s, "Hello world"},
      {"entities", "<Z S0 >a&lt;b&#38;c&gt;\0"s, "a<b&c>"},
      {"two paragraphs", "<Z S0 >one<Z S1 >two\0"s, "one|two"},
      {"empty text", "<Z S0 >\0"s, ""},
      {"object is one character", "<Z S0 >a<$10000003>b\0"s, "a#b"},
      {"working object", "<Z S0 >a<$ff000001>b\0"s, "a#b"},
      {"link tags are not text", "<Z S0 >x<$00000012>ab<%>y\0"s, "xaby"},
      {"unknown kind places nothing", "<Z S0 >a<$07000001>b\0"s, "ab"},
      {"control bytes dropped", "<Z S0 >a\r\nb\0"s, "ab"},
      {"skipped block", "<Z S0 >a<D x>hidden<d>b\0"s, "ab"},
      {"page objects", "<Z S0 f0 ><$10000001><Z S0 >T\0"s, "*#|T"},
      {"table cells inline", "<Z S0 >a<$08000001><Z S0 >c1<T><Z S0 >c2<T>b\0"s, "a#|c1|c2|+b"},
      {"cells elsewhere", "<Z S0 >a<$08000001><@>b\0"s, "a#b"},
      {"stops at the 0 byte", "<Z S0 >a\0<Z S0 >b"s, "a"},
      {"text without tag", "abc"s, "abc"},
  };
  // Each case scans with no cell-count function.
  for (const ScanCase& c : cases) EXPECT_EQ(Texts(ScanMarkup(c.markup)), c.texts) << c.name;
}

TEST(MarkupScan, CharactersKnowTheirBytesLinksAndObjects) {
  const std::string markup = "<Z S0 >x<$00000012>a&lt;<%>y<$10000003>\0"s;
  const ScannedText s = ScanMarkup(markup);
  ASSERT_EQ(s.paragraphs.size(), 1u);
  const ScannedParagraph& p = s.paragraphs[0];
  // Four bytes "&lt;" make one '<', and the object at the end is one object character.
  ASSERT_EQ(p.text, "xa<y\x1F");
  // begin and end are byte offsets into markup; character 2 comes from the 4-byte entity.
  EXPECT_EQ(markup.substr(p.begin[2], p.end[2] - p.begin[2]), "&lt;");
  // -1 marks characters outside any link; 'a' and '<' take the link value 0x12.
  EXPECT_EQ((std::vector<int32_t>{-1, 0x12, 0x12, -1, -1}), p.links);
  EXPECT_EQ(p.objects[4], 0x10000003);
  ASSERT_EQ(s.links.size(), 1u);
  EXPECT_EQ(s.links[0].first, 1);
  // last is one past the link: characters 1 and 2 are linked, so first is 1 and last is 3.
  EXPECT_EQ(s.links[0].last, 3);
  EXPECT_EQ(markup.substr(s.links[0].openBegin, s.links[0].openEnd - s.links[0].openBegin), "<$00000012>");
  EXPECT_EQ(markup.substr(s.links[0].closeBegin, 3), "<%>");
}

TEST(MarkupScan, LinkRunsSplitAtEachTagAndParagraph) {
  // The same target twice in a row is two links; a link never crosses a paragraph.
  const ScannedText s = ScanMarkup("<Z S0 ><$00000001>ab<$00000001>cd<Z S0 >e<$0a000002>f\0"s);
  // The first run, "ab", ends at the next opening tag. The second, "cd", has no closing tag before
  // the paragraph ends, so its closeBegin is npos.
  ASSERT_EQ(s.links.size(), 3u);
  EXPECT_EQ(s.links[0].last, 2);
  EXPECT_EQ(s.links[1].first, 2);
  EXPECT_EQ(s.links[1].closeBegin, std::string::npos);
  EXPECT_EQ(s.links[2].paragraph, 1);
  // value holds the whole number from the tag.
  EXPECT_EQ(s.links[2].value, 0x0a000002);
}

TEST(MarkupScan, CellCountsPlaceTableCells) {
  // A two-cell table whose first cell has two paragraphs, with text after it,
  // and a free-standing one-cell table before the text.
  const std::string markup =
      "<Z S0 f0 ><$08000002><Z S0 >free<T>"
      "<Z S0 >a<$08000001><Z S0 >c1<Z S0 >c1b<T><Z S0 >c2<T>b<Z S0 >next\0"s;
  // Gives the number of cells for each table tag: two for 0x08000001, one for 0x08000002, none
  // otherwise.
  const auto cells = [](uint32_t tag) { return tag == 0x08000001u ? 2 : tag == 0x08000002u ? 1 : 0; };
  const ScannedText s = ScanMarkup(markup, cells);
  // The first paragraph holds the free table, whose one cell is "free". The table in "a#" takes c1
  // and c1b as cell 0 and c2 as cell 1. The text after the last cell comes back as the
  // continuation "+b".
  ASSERT_EQ(Texts(s), "*#|free|a#|c1|c1b|c2|+b|next");
  struct Expected {
    int depth;
    bool free;
    int parent, parentCharacter, cell, cellParagraph;
  };
  // Example: c1b (row 4) is at depth 1, inside paragraph 2 at its character 1 (the table object),
  // in cell 0 as that cell's paragraph 1.
  const std::vector<Expected> expected = {
      {0, true, -1, -1, -1, 0}, {1, true, 0, 0, 0, 0},  {0, false, -1, -1, -1, 0}, {1, false, 2, 1, 0, 0},
      {1, false, 2, 1, 0, 1},   {1, false, 2, 1, 1, 0}, {0, false, -1, -1, -1, 0}, {0, false, -1, -1, -1, 0},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    const ScannedParagraph& p = s.paragraphs[i];
    const Expected& e = expected[i];
    EXPECT_EQ(p.depth, e.depth) << i;
    EXPECT_EQ(p.freeObject, e.free) << i;
    EXPECT_EQ(p.parent, e.parent) << i;
    EXPECT_EQ(p.parentCharacter, e.parentCharacter) << i;
    EXPECT_EQ(p.cell, e.cell) << i;
    EXPECT_EQ(p.cellParagraph, e.cellParagraph) << i;
  }
}

TEST(MarkupScan, CutMarkupNeverReadsPastItsEnd) {
  // Every prefix of a text using each kind of tag: the characters found
  // always lie inside what was given, and editing them keeps it readable.
  const std::string full =
      "<Z S0 f0 ><$08000002><Z S0 >x<T><Z S3 A2 >a&lt;b&#38;<Y y1 >c<$00000012>de<%><D q>no<d>"
      "<$10000003>&copy;<$08000001><@>\0"s;
  // Every prefix, from empty to whole, so that tags, entities and the 0 byte are each cut at every
  // byte.
  for (size_t n = 0; n <= full.size(); ++n) {
    std::string cut = full.substr(0, n);
    // Any tag whose top byte is 8 counts as a table with one cell.
    const ScannedText s = ScanMarkup(cut, [](uint32_t tag) { return tag >> 24 == 8 ? 1 : 0; });
    std::vector<TextEdit> edits;
    for (size_t p = 0; p < s.paragraphs.size(); ++p) {
      const ScannedParagraph& para = s.paragraphs[p];
      for (size_t k = 0; k < para.text.size(); ++k) {
        // Every character spans at least one byte and ends inside the cut string.
        ASSERT_LT(para.begin[k], para.end[k]) << n;
        ASSERT_LE(para.end[k], cut.size()) << n;
        // Plain characters (object -1) are each replaced by 'Z'; objects are left alone because
        // edits over them are refused.
        if (para.objects[k] == -1) edits.push_back({static_cast<int>(p), static_cast<int>(k), static_cast<int>(k) + 1, "Z"});
      }
    }
    ASSERT_TRUE(ApplyTextEdits(cut, s, edits)) << n;
    // The rescan finds only 'Z' and object characters, so each edit replaced exactly its own
    // character's bytes.
    for (const ScannedParagraph& p : ScanMarkup(cut).paragraphs)
      for (const char c : p.text) EXPECT_TRUE(c == 'Z' || c == kObjectCharacter) << n;
  }
}

// In each TextEdit the cases give the paragraph, the first character, one past the last character,
// and the new text.
struct EditCase {
  const char* name;
  std::string markup;
  std::vector<TextEdit> edits;
  bool ok;
  std::string result;
};

TEST(MarkupScan, EditsChangeOnlyCharacters) {
  // Tags in or around an edited range stay. An entity is replaced as a whole, and inserted markup
  // characters are written as entities. A refused edit list leaves the markup exactly as it was.
  const std::vector<EditCase> cases = {
      {"inside one run", "<Z S0 >Hello world\0"s, {{0, 6, 11, "there"}}, true, "<Z S0 >Hello there\0"s},
      {"across a format change", "<Z S0 >wo<Y y1 >rd!\0"s, {{0, 0, 4, "X"}}, true, "<Z S0 >X<Y y1 >!\0"s},
      {"inside a link", "<Z S0 ><$00000001>old<%>\0"s, {{0, 0, 3, "new"}}, true, "<Z S0 ><$00000001>new<%>\0"s},
      {"entity replaced", "<Z S0 >a&lt;b\0"s, {{0, 1, 2, "-"}}, true, "<Z S0 >a-b\0"s},
      {"markup characters escaped", "<Z S0 >ab\0"s, {{0, 0, 1, "<&>"}}, true, "<Z S0 >&lt;&#38;&gt;b\0"s},
      {"several, any order", "<Z S0 >a a<Z S0 >a\0"s, {{1, 0, 1, "B"}, {0, 0, 1, "B"}, {0, 2, 3, "B"}}, true,
       "<Z S0 >B B<Z S0 >B\0"s},
      {"deleting", "<Z S0 >abc\0"s, {{0, 1, 2, ""}}, true, "<Z S0 >ac\0"s},
      {"an object is refused", "<Z S0 >a<$10000003>b\0"s, {{0, 0, 2, "x"}}, false, "<Z S0 >a<$10000003>b\0"s},
      {"overlap is refused", "<Z S0 >abc\0"s, {{0, 0, 2, "x"}, {0, 1, 3, "y"}}, false, "<Z S0 >abc\0"s},
      {"beyond the text is refused", "<Z S0 >abc\0"s, {{0, 2, 4, "x"}}, false, "<Z S0 >abc\0"s},
      {"no such paragraph", "<Z S0 >abc\0"s, {{1, 0, 1, "x"}}, false, "<Z S0 >abc\0"s},
  };
  for (const EditCase& c : cases) {
    std::string markup = c.markup;
    // The scan is taken from the markup before the edit, as the function requires.
    EXPECT_EQ(ApplyTextEdits(markup, ScanMarkup(markup), c.edits), c.ok) << c.name;
    EXPECT_EQ(markup, c.result) << c.name;
  }
}

TEST(MarkupScan, RemovingALinkKeepsItsText) {
  struct Case {
    std::string markup;
    size_t index;
    std::string texts;  // what the scan of the result reads
    size_t linksLeft;
  };
  const std::vector<Case> cases = {
      {"<Z S0 >x<$00000012>ab<%>y\0"s, 0, "xaby", 0},
      // The second of two adjacent links: the first one ends where it began.
      {"<Z S0 ><$00000001>ab<$00000002>cd<%>\0"s, 1, "abcd", 1},
      {"<Z S0 ><$00000001>ab<$00000002>cd<%>\0"s, 0, "abcd", 1},
      // A link left open at the paragraph's end.
      {"<Z S0 ><$00000001>ab<Z S0 >c\0"s, 0, "ab|c", 0},
  };
  for (const Case& c : cases) {
    std::string markup = c.markup;
    // index picks an entry of the scan's links list.
    ASSERT_TRUE(RemoveLinkTags(markup, ScanMarkup(markup), c.index)) << c.markup;
    const ScannedText after = ScanMarkup(markup);
    EXPECT_EQ(Texts(after), c.texts) << c.markup;
    EXPECT_EQ(after.links.size(), c.linksLeft) << c.markup;
  }
  // The link that stays keeps its own characters.
  std::string markup = "<Z S0 ><$00000001>ab<$00000002>cd<%>\0"s;
  ASSERT_TRUE(RemoveLinkTags(markup, ScanMarkup(markup), 1));
  const ScannedText after = ScanMarkup(markup);
  // The second link's tags are gone, so the first now runs over "abcd", yet its recorded end stays
  // at 2.
  EXPECT_EQ(after.links[0].value, 1);
  EXPECT_EQ(after.links[0].last, 2);
  std::string none = "<Z S0 >ab\0"s;
  // Index 0 with no links at all is refused.
  EXPECT_FALSE(RemoveLinkTags(none, ScanMarkup(none), 0));
}

}  // namespace
}  // namespace tolvane
