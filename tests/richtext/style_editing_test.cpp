/*
 * Checks the paragraph-style editing functions over a fresh document. Values written through
 * ApplyStyleValues are read back through ReadStyleValues, and each accepted write is one undo
 * step. Invalid values come back as an error code and leave the style as it was. New names take
 * the smallest free number, deleting a style moves its paragraphs to the first one, and the symbol
 * set lists the printable Windows-1252 codes.
 */
#include <gtest/gtest.h>

#include "../model/test_support.h"
#include "model/kinds.h"
#include "model/undo.h"
#include "richtext/style_editing.h"
#include "richtext/style_values.h"
#include "richtext/symbol_set.h"

namespace tolvane::testing {
namespace {

// New() gives the document its own styles before a test adds more. Make returns null when
// CreateParagraphStyle refuses the name.
struct StyleEditingTest : ::testing::Test {
  StyleEditingTest() { f.doc->New(); }
  TYKAset& doc() { return *f.doc; }
  TYKAoggetto* Make(const std::string& name) {
    ParagraphStyleValues v;
    v.name = name;
    return CreateParagraphStyle(doc(), v);
  }
  DocFixture f;
};

TEST_F(StyleEditingTest, ValuesWrittenAreReadBackAndUndone) {
  TYKAoggetto* style = Make("Titre");
  ASSERT_NE(style, nullptr);
  const ParagraphStyleValues before = ReadStyleValues(*style);
  ParagraphStyleValues v = before;
  v.name = "Grand titre";
  v.face = "Courier New";
  v.size = 18;
  v.colour = 0x0000FF;
  v.styleBits = 3;
  v.linkSize = 12;
  v.linkColour = 0x00FF00;
  v.linkStyleBits = 0;
  v.left = 5, v.right = 6, v.before = 7, v.after = 8, v.lineHeight = 30, v.indent = -4;
  v.unit = 2, v.alignment = 2, v.listMark = 10;
  // One ApplyStyleValues call is one undo step: the single Undo below restores every field, the
  // name included.
  ASSERT_EQ(ApplyStyleValues(doc(), *style, v), StyleError::None);
  EXPECT_EQ(ReadStyleValues(*style), v);
  // What paragraphs read goes through the same fields.
  EXPECT_EQ(StyleValue(style, FormatField::Indent), -4);
  // Name lookup ignores letter case, so the renamed style is found as "grand TITRE".
  EXPECT_EQ(doc().FindStyleByName("grand TITRE"), style);
  doc().UndoList().Undo();
  EXPECT_EQ(ReadStyleValues(*style), before);
}

// A name of blanks counts as empty, 33 characters are too many, and a name must differ from every
// other style's, ignoring case. A size of 0, alignment 4, list mark 3, an empty face or a margin
// past 16 bits are bad values.
TEST_F(StyleEditingTest, RefusedValuesChangeNothing) {
  TYKAoggetto* style = Make("Corps");
  ASSERT_NE(style, nullptr);
  ASSERT_NE(Make("Note"), nullptr);
  struct Case {
    const char* what;
    void (*change)(ParagraphStyleValues&);
    StyleError error;
  };
  const Case cases[] = {
      {"blank name", [](ParagraphStyleValues& v) { v.name = "  "; }, StyleError::EmptyName},
      {"33 characters", [](ParagraphStyleValues& v) { v.name = std::string(33, 'n'); }, StyleError::NameTooLong},
      {"another's name", [](ParagraphStyleValues& v) { v.name = "NOTE"; }, StyleError::NameTaken},
      {"size 0", [](ParagraphStyleValues& v) { v.size = 0; }, StyleError::BadValue},
      {"alignment 4", [](ParagraphStyleValues& v) { v.alignment = 4; }, StyleError::BadValue},
      {"list mark 3", [](ParagraphStyleValues& v) { v.listMark = 3; }, StyleError::BadValue},
      {"no face", [](ParagraphStyleValues& v) { v.face.clear(); }, StyleError::BadValue},
      {"margin out of 16 bits", [](ParagraphStyleValues& v) { v.left = 40000; }, StyleError::BadValue},
  };
  const ParagraphStyleValues before = ReadStyleValues(*style);
  for (const Case& c : cases) {
    ParagraphStyleValues v = before;
    // The colour change makes any partial write visible: a refused call must leave even the valid
    // fields as they were.
    v.colour = 0x777777;
    c.change(v);
    EXPECT_EQ(ApplyStyleValues(doc(), *style, v), c.error) << c.what;
    EXPECT_EQ(ReadStyleValues(*style), before) << c.what;
    EXPECT_FALSE(StyleErrorMessage(c.error).empty()) << c.what;
  }
  // A refused call leaves nothing in the undo list.
  EXPECT_FALSE(doc().UndoList().CanUndo());
  // Its own name, in another case, is no clash.
  ParagraphStyleValues same = before;
  // The clash check skips the style itself, so its own name in other letters is accepted.
  same.name = "CORPS";
  EXPECT_EQ(ApplyStyleValues(doc(), *style, same), StyleError::None);
}

// The number after "Nouveau style" is the smallest one unused, comparing names ignoring case. Here
// 0, 1 and 3 are taken, so the next name gets 2.
TEST_F(StyleEditingTest, NewNamesTakeTheSmallestFreeNumber) {
  EXPECT_EQ(NewStyleName(doc()), "Nouveau style 0");
  Make("Nouveau style 0");
  Make("nouveau STYLE 1");
  Make("Nouveau style 3");
  EXPECT_EQ(NewStyleName(doc()), "Nouveau style 2");
  StyleError error = StyleError::None;
  ParagraphStyleValues v;
  v.name = "Nouveau style 3";
  // A taken name makes creation return null and report NameTaken through the optional
  // out-parameter.
  EXPECT_EQ(CreateParagraphStyle(doc(), v, &error), nullptr);
  EXPECT_EQ(error, StyleError::NameTaken);
}

// Deleting rewrites the S tag of each paragraph using the deleted slot to S0 and counts the pages
// it changed. Paragraphs of other styles keep their tags.
TEST_F(StyleEditingTest, DeletingMovesParagraphsToTheFirstStyle) {
  TYKAoggetto* style = Make("Citation");
  ASSERT_NE(style, nullptr);
  const int32_t slot = style->Slot();
  TYKAtesto* page = doc().CreatePage();
  page->SetContentText("<Z S" + std::to_string(slot) + " >Texte<Z S1 >Autre" + std::string(1, '\0'));
  int changed = 0;
  ASSERT_EQ(DeleteParagraphStyle(doc(), *style, &changed), StyleError::None);
  EXPECT_EQ(changed, 1);
  // The 11 bytes cover "<Z S0 >" and the first four letters of the text.
  EXPECT_EQ(page->Markup().substr(0, 11), "<Z S0 >Text");
  EXPECT_NE(page->Markup().find("<Z S1 >Autre"), std::string_view::npos);
  EXPECT_EQ(doc().FindStyleByName("Citation"), nullptr);
  for (const StyleEntry& e : StyleList(doc())) EXPECT_NE(e.name, "Citation");
  // The document's own two styles stay.
  ASSERT_GE(StyleList(doc()).size(), 2u);
  TYKAoggetto* first = doc().ObjectAt(stileParagrafo, 0);
  // The first paragraph style is protected: deletion refuses it and leaves its slot occupied.
  EXPECT_EQ(DeleteParagraphStyle(doc(), *first), StyleError::Protected);
  EXPECT_FALSE(first->IsFree());
}

// From 0x20 to 0xFF there are 224 codes. Removing DEL and the five unassigned ones, 0x81, 0x8D,
// 0x8F, 0x90 and 0x9D, leaves 218. 0x1F lies below the range.
TEST(SymbolSet, PrintableWindows1252Characters) {
  const std::vector<unsigned char> all = SymbolCharacters();
  // 224 codes from blank on, less DEL and the five unassigned ones.
  EXPECT_EQ(all.size(), 224u - 6u);
  EXPECT_EQ(all.front(), ' ');
  EXPECT_EQ(all.back(), 0xFF);
  for (unsigned char c : {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x1F}) EXPECT_FALSE(IsSymbolCharacter(c)) << int(c);
  for (unsigned char c : {0x80, 0xA0, 0xE9}) EXPECT_TRUE(IsSymbolCharacter(c)) << int(c);
  // Each listed code must convert to a non-empty UTF-8 string.
  for (unsigned char c : all) EXPECT_FALSE(AnsiToUtf8(std::string(1, static_cast<char>(c))).empty());
}

}  // namespace
}  // namespace tolvane::testing
