/*
 * Tests the conversion of the editor's tag markup into HTML, together with the helpers that
 * conversion uses to build font tags, entity names and filtered strings. Markup uses three kinds
 * of tag: `<Z ...>` starts a paragraph, `<Y ...>` changes character format, and `<$xxxxxxxx>`
 * opens a link to an object id that `<%>` closes. A fixture document is passed through
 * `HtmlTextWriter`, which reads the fixture's options and context on each call. The context also
 * collects state across calls, such as script flags and secondary pages, so the link test checks
 * it between writes.
 */
#include <gtest/gtest.h>

#include "../model/test_support.h"
#include "common/hex_id.h"
#include "convert/html_filters.h"
#include "convert/html_text.h"
#include "richtext/style_values.h"

namespace tolvane::testing {
namespace {

// Gives each test a document with two extra paragraph styles and six pages. Write rebuilds the
// naming and the writer from the current options and context, so a change to either takes effect
// on the next call.
struct TextFixture {
  TextFixture() {
    TYKAset& d = *doc.doc;
    // Styles 2 and 3: plain, left-aligned, not lists.
    d.CreateObject(stileParagrafo);
    d.CreateObject(stileParagrafo);
    // The pages are kept so that link targets can be set to a page's object id, as with `pages[3]`
    // in the link test.
    for (int i = 0; i < 6; ++i) pages.push_back(d.CreatePage());
  }
  std::string Write(std::string_view markup) {
    // The base name "site" is why expected file names start with "site_", or with "site-" for the
    // frame-content version.
    FileNaming naming(*doc.doc, options, "site");
    HtmlTextWriter writer(*doc.doc, options, naming, context);
    std::string out;
    writer.WriteText(markup, out);
    return out;
  }
  DocFixture doc;
  HtmlExportOptions options = [] {
    HtmlExportOptions o;
    // With this setting, every expected file name in these tests ends in ".htm".
    o.extension = 0;
    return o;
  }();
  // The writer reads `pageIndex` into popup links, where 2 becomes 'Pag2'. It also sets script
  // flags here and appends to `secondaryPages` when that is set.
  HtmlExportContext context;
  std::vector<TYKAtesto*> pages;
};

// Every written paragraph ends with "&#160;" before its closing tag, and each closing tag is
// followed by "\r\n". Numbered paragraphs count within one Write, giving "1." and then "2.". Font
// sizes are clamped: 2147483647 becomes 1638pt, while 0 and -5 both become 1pt. A style slot with
// no style, such as 99999999, falls back to s0.
TEST(HtmlText, ParagraphsFormatsAndCharacters) {
  struct Case {
    const char* what;
    std::string markup, html;
  } cases[] = {
      {"a free-object paragraph writes nothing", "<Z S0 f0 >", ""},
      {"a paragraph of style 2", "<Z S2 >", "<div class=\"s2\">\n&#160;</div>\r\n"},
      {"two paragraphs", "<Z S0 >a<Z S0 >b", "<div class=\"s0\">\na&#160;</div>\r\n<div class=\"s0\">\nb&#160;</div>\r\n"},
      {"a bold run: no font tag", "<Z S0 >a<Y y1 >b<Y >c", "<div class=\"s0\">\na<b>b</b>c&#160;</div>\r\n"},
      {"italic inside bold", "<Z S0 ><Y y1 >a<Y y3 >b", "<div class=\"s0\">\n<b>a<i>b&#160;</i></b></div>\r\n"},
      {"sub and superscript", "<Z S0 ><Y p1 >a<Y p2 >b<Y >c",
       "<div class=\"s0\">\n<sub>a</sub><sup>b</sup>c&#160;</div>\r\n"},
      {"colour and size as a styled font tag", "<Z S0 >a<Y c0000FF s14 >b<Y >c",
       "<div class=\"s0\">\na<font style=\"color:#0000FF;font-size:14pt;\">b</font>c&#160;</div>\r\n"},
      {"paragraph values as styles", "<Z S0 A2 N10 M1 l38 t19 >x",
       "<div align=\"center\" class=\"s0\" style=\"text-align: center;list-style-type:disc;margin-left: 10mm;"
       "margin-top: 5mm;\">\n<li>x&#160;</li></div>\r\n"},
      {"numbered paragraphs count", "<Z S0 N6 >a<Z S0 N6 >b",
       "<div class=\"s0\" style=\"list-style-type:decimal;\">\n<!lisnum>1. <!/lisnum>a&#160;</div>\r\n"
       "<div class=\"s0\" style=\"list-style-type:decimal;\">\n<!lisnum>2. <!/lisnum>b&#160;</div>\r\n"},
      {"entities read as the editor reads them, tags skipped, runs of blanks", "<Z S0 >a&#38;b<c>   d&amp;&eacute;",
       "<div class=\"s0\">\na&#38;b \xA0\xA0" "d&#38;\xE9&#160;</div>\r\n"},
      // Unknown names give a blank, a number its low byte, a name the longest
      // known start, "&#;" an "A": never the raw text.
      {"broken entities as the editor reads them", "<Z S0 >&&x&#999;&notin&#;<Z S0 >&#0;&#1;&lt;",
       "<div class=\"s0\">\n \xA0x\xE7\xACinA&#160;</div>\r\n<div class=\"s0\">\n&lt;&#160;</div>\r\n"},
      {"font sizes brought within what the editor draws", "<Z S0 >a<Y s2147483647 >b<Y s0 >c<Y s-5 >d",
       "<div class=\"s0\">\na<font style=\"font-size:1638pt;\">b</font><font style=\"font-size:1pt;\">cd&#160;</font></div>\r\n"},
      {"a slot without a style is the first style", "<Z S99999999 >x<Z S2 >y",
       "<div class=\"s0\">\nx&#160;</div>\r\n<div class=\"s2\">\ny&#160;</div>\r\n"},
      {"skipped blocks and unknown tags", "<Z S0 >a<D>hidden<d>b<Q x>c", "<div class=\"s0\">\nabc&#160;</div>\r\n"},
      {"control bytes end a run of blanks", "<Z S0 >a \r\n b", "<div class=\"s0\">\na  b&#160;</div>\r\n"},
      {"a change before a paragraph tag stays pending", "<Z S0 >a<Y y1 ><Z S0 >x",
       "<div class=\"s0\">\na&#160;</div>\r\n<div class=\"s0\">\n<b>x&#160;</b></div>\r\n"},
      {"tags closed at once", "<Z S0 >a<Y>b", "<div class=\"s0\">\nab&#160;</div>\r\n"},
      // A paragraph tag that names no style starts nothing: as in the editor,
      // all up to the next tag goes, and that tag, whatever it is, is read as
      // a paragraph tag until one names a style.
      {"a negative style drops its text", "<Z S0 >a<Z S-1 >b<Z S2 >c",
       "<div class=\"s0\">\na&#160;</div>\r\n<div class=\"s2\">\nc&#160;</div>\r\n"},
      {"no style at all drops its text", "<Z S0 >a<Z >b<Z S2 >c",
       "<div class=\"s0\">\na&#160;</div>\r\n<div class=\"s2\">\nc&#160;</div>\r\n"},
      {"tags naming no style go with their text", "<Z S0 >a<Z S-1 >b<Y y1 >c<$00000005>d<Z S2 >f",
       "<div class=\"s0\">\na&#160;</div>\r\n<div class=\"s2\">\nf&#160;</div>\r\n"},
      {"the next tag naming a style starts the paragraph", "<Z S0 >a<Z >b<Y S2 A2 >c",
       "<div class=\"s0\">\na&#160;</div>\r\n<div align=\"center\" class=\"s2\" style=\"text-align: center;\">\n"
       "c&#160;</div>\r\n"},
      {"a closed paragraph tag looks past its end", "<Z>a<Y>b", ""},
      {"only tags naming no style", "<Z S-1 >a<Z >b", ""},
  };
  // Each case gets a new fixture, so list counters and pending formats cannot carry from one case
  // into the next.
  for (const auto& c : cases) {
    TextFixture f;
    EXPECT_EQ(f.Write(c.markup), c.html) << c.what;
  }
}

// Uses one fixture for both character sets, so the second Write shows that the set is read on each
// call.
TEST(HtmlText, CharacterSetAndEntities) {
  TextFixture f;
  // With an empty character set, bytes above 127 are written as named entities, and `EntityName`
  // gives those names.
  f.doc.doc->SetCharSet("");
  EXPECT_EQ(f.Write("<Z S0 >\xE9\xAF\xA0"), "<div class=\"s0\">\n&eacute;&macr;&nbsp;&#160;</div>\r\n");
  // Once a character set is named, the same byte is passed through unchanged.
  f.doc.doc->SetCharSet("iso-8859-1");
  EXPECT_EQ(f.Write("<Z S0 >\xE9"), "<div class=\"s0\">\n\xE9&#160;</div>\r\n");
  EXPECT_STREQ(EntityName(175), "macr");
  EXPECT_STREQ(EntityName(255), "yuml");
}

// Old-browser output adds a relative size attribute beside the style: 10pt gives "-1" and 40pt
// gives "+4".
TEST(HtmlText, OldBrowserFontAttributes) {
  TextFixture f;
  f.options.oldBrowsers = true;
  // The paragraph's own 10 points already differ from the 12 old browsers take.
  EXPECT_EQ(f.Write("<Z S0 >a<Y s40 >b"),
            "<div class=\"s0\">\n<font size=\"-1\">a</font><font style=\"font-size:40pt;\" size=\"+4\">b&#160;"
            "</font></div>\r\n");
  HtmlFont base, font;
  font.size = 9;
  font.face = "Verdana";
  // A colour of 0x0000FF is written as #FF0000, so the byte order is reversed between the stored
  // value and the written one.
  font.colour = 0x0000FF;
  // Passing true adds the old-style size, color and face attributes after the style attribute.
  EXPECT_EQ(FontTagFor(font, base, true),
            "<font style=\"color:#FF0000;font-family:'Verdana';font-size:9pt;\" size=\"-1\" color=\"#FF0000\" "
            "face=\"Verdana\">");
  font = base;
  font.style = 4;
  base.style = 1;
  // Only the differences from base are written: a style bit set in base but not in font becomes
  // font-weight:normal, and the new bit 4 becomes underline.
  EXPECT_EQ(FontTagFor(font, base, false), "<font style=\"font-weight:normal;text-decoration:underline;\">");
}

TEST(HtmlText, LinksToPagesAndWindows) {
  TextFixture f;
  TYKAset& d = *f.doc.doc;
  // The worked example: a link to page 5 from style 2.
  EXPECT_EQ(f.Write("<Z S2 >Hello <$00000005>next<%>"),
            "<div class=\"s2\">\nHello <a class=\"s2\" href=\"site_000005.htm\">next</a>&#160;</div>\r\n");
  // A state-1 link with window mode 4 opens the target page through the script `TolvaneF_open`,
  // and the frame name is filtered before it is quoted.
  TYKAoggetto* popup = d.CreateObject(speclink);
  popup->SetState(1);
  popup->SetI32(speclink_rec::kTarget, f.pages[3]->ObjectId());
  popup->SetI32(speclink_rec::kAnchor, -1);
  popup->SetU8(speclink_rec::kWindowMode, 4);
  popup->SetShortString(speclink_rec::kFrameName, 20, "fen\"etre");
  f.context.pageIndex = 2;
  const std::string link = "<$" + HexDigits(static_cast<uint32_t>(popup->ObjectId()), 8) + ">";
  EXPECT_EQ(f.Write("<Z S0 >" + link + "x<%>"),
            "<div class=\"s0\">\n<a class=\"s0\" href=\"javascript:TolvaneF_open('site_000003.htm','fen\x94"
            "etre','','Pag2');\">x</a>&#160;</div>\r\n");
  // Writing that link records in the context that the page needs the open script.
  EXPECT_TRUE(f.context.scripts & script_need::kOpen);
  // A window name is a script string in some links and a script name in
  // others: quoted for the one, reduced to a name's characters for the other.
  struct NameCase {
    uint8_t state, mode;
    std::string name, html;
  };
  // States 1 and 2 take the name as a script string, with backslashes doubled. State 9 reduces it
  // to an identifier and adds a leading "_" when the name starts with a digit.
  const NameCase names[] = {
      {1, 4, "a(1);b\\", "href=\"javascript:TolvaneF_open('site_000003.htm','a(1);b\\\\','','Pag2');\""},
      {2, 0, "x');alert(1);//\\", "href=\"javascript:TolvaneF_close('x\x92);alert(1);//\\\\');\""},
      {9, 0, "a(1);b", "href=\"javascript:a_1__b.print()\" "},
      {9, 0, "1w", "href=\"javascript:_1w.print()\" "},
  };
  for (const NameCase& c : names) {
    TYKAoggetto* named = d.CreateObject(speclink);
    named->SetState(c.state);
    named->SetI32(speclink_rec::kTarget, f.pages[3]->ObjectId());
    named->SetI32(speclink_rec::kAnchor, -1);
    named->SetU8(speclink_rec::kWindowMode, c.mode);
    named->SetShortString(speclink_rec::kFrameName, 20, c.name);
    const std::string html = f.Write("<Z S0 ><$" + HexDigits(static_cast<uint32_t>(named->ObjectId()), 8) + ">x<%>");
    EXPECT_EQ(html, "<div class=\"s0\">\n<a class=\"s0\" " + c.html + ">x</a>&#160;</div>\r\n") << c.name;
  }
  // For the page within its frames, the frame-content version is meant.
  popup->SetU8(speclink_rec::kScope, 0);
  std::vector<const TYKAoggetto*> secondary;
  f.context.secondaryPages = &secondary;
  EXPECT_NE(f.Write("<Z S0 >" + link + "x<%>").find("TolvaneF_open('site-000003.htm'"), std::string::npos);
  EXPECT_EQ(secondary, std::vector<const TYKAoggetto*>{f.pages[3]});
  // A cart link without its article text: the currency stays "$".
  TYKAoggetto* cart = d.CreateObject(speclink);
  // The cart link's id is "auto" followed by the object's slot.
  cart->SetState(7);
  EXPECT_NE(f.Write("<Z S0 ><$" + HexDigits(static_cast<uint32_t>(cart->ObjectId()), 8) + ">c<%>")
                .find("MyAddAndShowCart('auto" + std::to_string(cart->Slot()) + "','0','$','',colpari,coldisp)"),
            std::string::npos);
  // An address link; a link to a target that does not exist writes no link.
  TYKAoggetto* web = d.CreateObject(internetLink);
  web->SetCaption("https://example.org/?a=1&b=2");
  // The "&" in the address is written as "&#38;". The tag naming object 0xff, which does not
  // exist, keeps its text "v" but writes no anchor.
  EXPECT_EQ(f.Write("<Z S0 ><$" + HexDigits(static_cast<uint32_t>(web->ObjectId()), 8) + ">w<%><$000000ff>v<%>"),
            "<div class=\"s0\">\n<a class=\"s0\" href=\"https://example.org/?a=1&#38;b=2\">w</a>v&#160;</div>\r\n");
}

TEST(HtmlText, TextFilters) {
  // Each character that is not allowed becomes a blank, while the two quote characters are
  // replaced by single bytes instead.
  EXPECT_EQ(AttributeSafe("a\"b'c<d>e#f$g%h&i\x01j"), "a\x94" "b\x92" "c d e f g h i j");
  EXPECT_EQ(FileNameSafe("ma page?<x>=1.htm"), "ma_page__x__1.htm");
  EXPECT_EQ(HtmlText("<b title=\"x\">A & B's</b>"), "&lt;b title=&quot;x&quot;&gt;A &#38; B&#39;s&lt;/b&gt;");
  // Inside a <script> element entities mean nothing and "</" would end it.
  EXPECT_EQ(ScriptElementString(std::string("a'b\"c\\d</script><!--e\r\nf") + '\0' + "g"), "a\\'b\\\"c\\\\d<\\/script><\\!--efg");
  // Outside a script element, double quotes become "&quot;" rather than being backslash-escaped.
  EXPECT_EQ(ScriptString("a'b\"c\\d"), "a\\'b&quot;c\\\\d");
  // Any character that cannot appear in a name becomes "_", including each high byte, so
  // "\xE9t\xE9_2" gives "_t__2". An empty name gives "_".
  const std::pair<std::string, std::string> identifiers[] = {
      {"fen", "fen"}, {"a(1);b", "a_1__b"}, {"1x", "_1x"}, {"", "_"}, {"\xE9t\xE9_2", "_t__2"}, {"a b.c", "a_b_c"}};
  for (const auto& [text, identifier] : identifiers) EXPECT_EQ(ScriptIdentifier(text), identifier) << text;
}

}  // namespace
}  // namespace tolvane::testing
