// The paragraph commands of a text box: what each one records for undo, what
// it leaves in the saved markup, the list-mark arithmetic, the named-style
// rule, and which paragraphs a selection reaches.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "richtext/para_attributes.h"
#include "richtext/text_box_host.h"
#include "text_box_fixture.h"

namespace tolvane::testing {
namespace {

// Files every undo step the box hands over, and counts format notices.
struct RecordingTextHost : TextBoxHost {
  // One undo step as the host receives it: the caption a command records, and the snapshot that
  // RestoreSnapshot uses to go back to the text before that command.
  struct Step {
    std::string caption;
    TextSnapshot snapshot;
  };
  std::vector<Step> steps;
  // Counts FormatChanged notices. A refused command must leave it at zero, and a style change
  // raises it once.
  int formatChanges = 0;
  // Steps are appended in the order the box records them, so steps.at(0) belongs to the first
  // command, and undoing in turn means walking the vector backwards.
  void RecordTextUndo(TYKAbox& /*box*/, TextSnapshot snapshot, const std::string& caption) override {
    steps.push_back({caption, std::move(snapshot)});
  }
  void FormatChanged(TYKAbox& /*box*/) override { ++formatChanges; }
};

// Each test builds its own fixture, so steps and notices start empty. The 200 x 200 bounds match
// the 200-pixel layout width every Load here uses.
struct ParaFixture : BoxFixture {
  RecordingTextHost textHost;
  ParaFixture() {
    box.SetTextHost(&textHost);
    box.SetBounds(Rect::Sized(0, 0, 200, 200));
  }
  // The same object also answers the queries, so a test may keep the reference while it moves the
  // caret.
  TYKAParaAttributes& Commands() {
    TYKAParaAttributes* commands = box.ParaAttributes();
    EXPECT_NE(commands, nullptr);
    return *commands;
  }
  // The box's own text as it would be saved.
  std::string Saved() const { return SaveText(box.Paragraphs()); }
  // Captions in recording order, for comparing the whole sequence of steps that a command or an
  // Assign produced.
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& s : textHost.steps) out.push_back(s.caption);
    return out;
  }
};

// The saved text ends in a NUL, since Load appends one to what it reads, so expected markup gets
// the same terminator before the comparison.
std::string Z(const std::string& paragraphs) { return paragraphs + '\0'; }

using Command = std::function<bool(TYKAParaAttributes&)>;

// Measures are rounded to whole pixels at 3.78 per millimetre. A 2.5 mm line height gives 9.45,
// saved as L9; 1 mm before gives t4, 0.5 mm after b2 and 3 mm right r11. A right margin of 0.1 mm
// gives 0.378, which rounds to the style's 0, so no r is written. A link colour is written with
// its bytes reversed: 0x123456 is saved as C563412.
TEST(ParaAttributes, EachCommandRecordsItsCaptionChangesTheMarkupAndUndoes) {
  // The plain style: left aligned, no list mark, millimetres, no margins,
  // links blue, underlined, in the text's size. 10 mm are 37.8 pixels.
  struct Case {
    const char* caption;
    Command command;
    const char* markup;
  } cases[] = {
      {"Aligner à gauche", [](auto& c) { return c.SetAlignment(0); }, "<Z S0 >abc"},
      {"Aligner à droite", [](auto& c) { return c.SetAlignment(1); }, "<Z S0 A1 >abc"},
      {"Centre", [](auto& c) { return c.SetAlignment(2); }, "<Z S0 A2 >abc"},
      {"Justify", [](auto& c) { return c.SetAlignment(3); }, "<Z S0 A3 >abc"},
      {"Numérotation 6", [](auto& c) { return c.SetListMark(6); }, "<Z S0 N6 I-38 l38 >abc"},
      {"Numérotation 10", [](auto& c) { return c.SetListMark(10); }, "<Z S0 N10 I-38 l38 >abc"},
      {"Numérotation 0", [](auto& c) { return c.SetListMark(0); }, "<Z S0 >abc"},
      {"Style titre", [](auto& c) { return c.SetStyle("titre"); }, "<Z S2 >abc"},
      {"Hauteur de ligne 2.5", [](auto& c) { return c.SetLineHeight(2.5f); }, "<Z S0 L9 >abc"},
      {"Marge supérieure 1", [](auto& c) { return c.SetSpaceBefore(1); }, "<Z S0 t4 >abc"},
      {"Marge inférieure 0.5", [](auto& c) { return c.SetSpaceAfter(0.5f); }, "<Z S0 b2 >abc"},
      {"Retrait de première ligne-2.5", [](auto& c) { return c.SetFirstIndent(-2.5f); }, "<Z S0 I-9 >abc"},
      {"Marge gauche10", [](auto& c) { return c.SetLeftMargin(10); }, "<Z S0 l38 >abc"},
      {"Marge droite3", [](auto& c) { return c.SetRightMargin(3); }, "<Z S0 r11 >abc"},
      // Less than half a pixel: the style's value, so nothing of its own.
      {"Marge droite0.1", [](auto& c) { return c.SetRightMargin(0.1f); }, "<Z S0 >abc"},
      {"Couleur du lien Rouge", [](auto& c) { return c.SetLinkColour(0x0000FF); }, "<Z S0 CFF0000 >abc"},
      {"Couleur du lien § Personnalisée / +", [](auto& c) { return c.SetLinkColour(0x123456); }, "<Z S0 C563412 >abc"},
      {"Taille du lien 14", [](auto& c) { return c.SetLinkSize(14); }, "<Z S0 S14 >abc"},
      {"Style du lien Italico Grassetto ", [](auto& c) { return c.SetLinkStyle(3); }, "<Z S0 Y3 >abc"},
      {"Style du lien ", [](auto& c) { return c.SetLinkStyle(8); }, "<Z S0 Y8 >abc"},
  };
  // Each case gets a fresh fixture, so the single recorded step is that command's, and restoring
  // it must give back the loaded text exactly.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    ParaFixture f;
    f.Load(Para("abc"), 200);
    const std::string before = f.Saved();
    ASSERT_TRUE(c.command(f.Commands()));
    EXPECT_EQ(f.Captions(), std::vector<std::string>{c.caption});
    EXPECT_EQ(f.Saved(), Z(c.markup));
    // No paint lock taken by the command may still be held once it returns.
    EXPECT_EQ(f.box.PaintLockCount(), 0);
    f.box.RestoreSnapshot(f.textHost.steps.at(0).snapshot);
    EXPECT_EQ(f.Saved(), before);
  }
}

// Switching the unit changes only how values are shown: it records no undo step, the stored pixels
// stay as l38, and only M5 joins the markup.
TEST(ParaAttributes, TheDisplayUnitChangesWithoutUndoStepOrLayout) {
  ParaFixture f;
  f.Load(Para("abc", "l38 "), 200);
  // 38 pixels read back in millimetres is 38 / 3.7795 = 10.054 mm, not a round 10.
  EXPECT_FLOAT_EQ(f.Commands().LeftMargin(), 10.054167f);  // 38 px in mm
  ASSERT_TRUE(f.Commands().SetUnit(umPixel));
  EXPECT_TRUE(f.textHost.steps.empty());
  EXPECT_EQ(f.Saved(), Z("<Z S0 M5 l38 >abc"));
  EXPECT_EQ(f.Commands().Unit(), umPixel);
  EXPECT_FLOAT_EQ(f.Commands().LeftMargin(), 38);
  // A measure now means pixels.
  ASSERT_TRUE(f.Commands().SetLeftMargin(7));
  EXPECT_EQ(f.Saved(), Z("<Z S0 M5 l7 >abc"));
}

// Each refused value returns false before anything is recorded or announced, leaving the A2
// paragraph as loaded. Alignments run from 0 to 3, the list marks accepted here are 0, 6 and 10,
// and the style name must exist in the document.
TEST(ParaAttributes, ValuesOutOfRangeAndUnknownStylesChangeNothing) {
  const Command refused[] = {
      [](auto& c) { return c.SetAlignment(4); },
      [](auto& c) { return c.SetListMark(5); },
      [](auto& c) { return c.SetUnit(6); },
      [](auto& c) { return c.SetStyle("Sous-titre"); },
  };
  for (size_t i = 0; i < std::size(refused); ++i) {
    SCOPED_TRACE(i);
    ParaFixture f;
    f.Load(Para("abc", "A2 "), 200);
    EXPECT_FALSE(refused[i](f.Commands()));
    EXPECT_TRUE(f.textHost.steps.empty());
    EXPECT_EQ(f.textHost.formatChanges, 0);
    EXPECT_EQ(f.Saved(), Z("<Z S0 A2 >abc"));
  }
}

// A mark turned on sets the indent to -38 pixels and adds 38 to the left margin, replacing any
// indent there was. Turned off, it takes the 38 back if a mark was on; otherwise it folds the
// indent into the margin, so left 30 with indent -12 gives 18 and 0. Moving between marks, or
// setting the same one again, leaves both measures alone.
TEST(ParaAttributes, ListMarkArithmetic) {
  // Margins in pixels before; the marks set one after the other; margins after.
  struct Case {
    const char* what;
    int unit;
    int left, indent;
    std::vector<uint8_t> marks;
    int leftAfter, indentAfter;
  } cases[] = {
      {"on: the first line hangs 10 mm out of a margin 10 mm wider", umMillimeters, 5, 0, {6}, 43, -38},
      {"on replaces an indent there was", umMillimeters, 0, 19, {10}, 38, -38},
      {"on and off, millimetres", umMillimeters, 5, 0, {6, 0}, 5, 0},
      {"on and off, centimetres", umCentimetres, 5, 0, {10, 0}, 5, 0},
      {"on and off, inches", umInches, 5, 0, {6, 0}, 5, 0},
      {"on and off, points", umPoints, 5, 0, {10, 0}, 5, 0},
      {"on and off, picas", umPica, 5, 0, {6, 0}, 5, 0},
      {"on and off, pixels", umPixel, 5, 0, {10, 0}, 5, 0},
      {"off without a mark folds a 5 mm indent into the margin", umMillimeters, 0, 19, {0}, 19, 0},
      {"off without a mark folds a negative indent too", umMillimeters, 30, -12, {0}, 18, 0},
      {"from one mark to the other nothing else moves", umMillimeters, 20, 5, {10, 6}, 58, -38},
      {"a mark set again moves nothing", umMillimeters, 20, 5, {6, 6, 6}, 58, -38},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParaFixture f;
    f.Load(Para("abc", "M" + std::to_string(c.unit) + " I" + std::to_string(c.indent) + " l" + std::to_string(c.left) + " "), 200);
    for (uint8_t mark : c.marks) ASSERT_TRUE(f.Commands().SetListMark(mark));
    const TYKAParaStyle& format = f.P(0).format;
    EXPECT_EQ(format.ListMark(), c.marks.back());
    EXPECT_EQ(format.MeasurePixels(Measure::Left), c.leftAfter);
    EXPECT_EQ(format.MeasurePixels(Measure::Indent), c.indentAfter);
    // Each call records a step, even one that sets a mark already there.
    EXPECT_EQ(f.textHost.steps.size(), c.marks.size());
  }
}

// Naming the paragraph's own style again, in any letter case, resets it, and both its character
// runs and its own values go. Naming another style drops the paragraph's own values, A2 and
// c00FF00, but keeps the character runs. The third case shows this going from S2 back to the plain
// style.
TEST(ParaAttributes, TheSameStyleAgainDropsCharacterChangesAnotherKeepsThem) {
  struct Case {
    const char* what;
    const char* name;
    std::string markup;
    std::string after;
    int firstWidth;  // the first character, measured in the new format
  } cases[] = {
      // Bold in the fake measurer is a pixel wider.
      {"the same style, named in other letters", "[PAS DE STYLE]", Para("a<Y y1 >b<Y cFF0000 >c", "c00FF00 A2 "),
       "<Z S0 >abc", 10},
      {"another style", "Titre", Para("a<Y y2 >b<Y cFF0000 >c", "c00FF00 A2 "),
       "<Z S2 >a<Y y2 >b<Y cFF0000 >c", 13},
      {"from another style back to the plain one", "[pas de style]", "<Z S2 s20 >a<Y cFF0000 >bc",
       "<Z S0 >a<Y cFF0000 >bc", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParaFixture f;
    f.Load(c.markup, 200);
    ASSERT_TRUE(f.Commands().SetStyle(c.name));
    EXPECT_EQ(f.Saved(), Z(c.after));
    // Character widths come from the new format, so a style change reaches measurement and not
    // only the markup.
    EXPECT_EQ(f.P(0).Cell(0).width, c.firstWidth);
    EXPECT_EQ(f.textHost.formatChanges, 1);
    // StyleName reports the base style's caption, whatever letters the caller used.
    EXPECT_EQ(f.Commands().StyleName(), f.P(0).format.Base()->ObjectCaption());
    f.box.RestoreSnapshot(f.textHost.steps.at(0).snapshot);
    EXPECT_EQ(f.Saved(), Z(c.markup));
  }
}

// A command acts on each paragraph the selection touches, whichever end is the anchor, and records
// one snapshot covering them.
TEST(ParaAttributes, ACommandReachesEveryParagraphOfTheSelectionAndNoOther) {
  ParaFixture f;
  f.Load(Para("ab") + Para("cd") + Para("ef") + Para("gh"), 200);
  // Selected backwards, from the middle of the third paragraph to the middle of the second.
  f.box.SelectRange({2, 1}, {1, 1});
  // "cd" is 20 pixels wide, so centring it in 200 leaves (200 - 20) / 2 = 90 pixels before it.
  ASSERT_TRUE(f.Commands().SetAlignment(2));
  EXPECT_EQ(f.Saved(), Z(Para("ab") + "<Z S0 A2 >cd<Z S0 A2 >ef" + Para("gh")));
  // Laid out: centred in 200 pixels.
  EXPECT_EQ(f.P(1).lines.at(0).alignOffset, 90);
  EXPECT_EQ(f.P(2).lines.at(0).alignOffset, 90);
  EXPECT_EQ(f.P(3).lines.at(0).alignOffset, 0);
  const TextSnapshot& step = f.textHost.steps.at(0).snapshot;
  // The snapshot starts at paragraph 1, the first one touched, and saved is 2 for the two
  // paragraphs changed, leaving paragraphs 0 and 3 outside it.
  EXPECT_EQ(step.first, 1);
  EXPECT_EQ(step.saved, 2);

  // 1 mm before each: 4 pixels, and the paragraph after them moves down 8.
  const int top = f.P(3).top;
  ASSERT_TRUE(f.Commands().SetSpaceBefore(1));
  EXPECT_EQ(f.P(1).format.MeasurePixels(Measure::Before), 4);
  EXPECT_EQ(f.P(2).format.MeasurePixels(Measure::Before), 4);
  EXPECT_EQ(f.P(0).format.MeasurePixels(Measure::Before), 0);
  // 1 mm is 3.78 pixels, stored as 4. Two paragraphs each gain 4 above them, so paragraph 3 moves
  // down by 8.
  EXPECT_EQ(f.P(3).top, top + 8);

  // Undone in turn, back to the text as it was loaded.
  f.box.RestoreSnapshot(f.textHost.steps.at(1).snapshot);
  EXPECT_EQ(f.P(3).top, top);
  // Restoring the older snapshot after the newer one undoes both commands in turn.
  f.box.RestoreSnapshot(f.textHost.steps.at(0).snapshot);
  EXPECT_EQ(f.Saved(), Z(Para("ab") + Para("cd") + Para("ef") + Para("gh")));

  // Without a selection: the caret's paragraph only.
  f.box.SetCaret({3, 1});
  // With no selection, only the caret's paragraph is touched, here the last one.
  ASSERT_TRUE(f.Commands().SetAlignment(1));
  EXPECT_EQ(f.Saved(), Z(Para("ab") + Para("cd") + Para("ef") + "<Z S0 A1 >gh"));
}

// Each case first gives every look of the paragraph a height of 99, so a different height
// afterwards shows the characters were measured again. Switching into or out of justified only
// lays the text out again, as does a link colour, or a link size when there are no links. A link
// size or a bold link style on a link that is present makes the characters be measured again.
TEST(ParaAttributes, CharactersAreMeasuredAgainWhenTheirLooksMayHaveChanged) {
  // Looks left stale show whether the characters were measured again or
  // only laid out.
  struct Case {
    const char* what;
    const char* params;
    std::string markup;
    Command command;
    int height;  // of the second character afterwards
  } cases[] = {
      {"justified before", "A3 ", "abc", [](auto& c) { return c.SetAlignment(0); }, 99},
      {"not justified before", "A2 ", "abc", [](auto& c) { return c.SetAlignment(3); }, 99},
      {"a link's size", "", "a<$6f000001>bc<%>", [](auto& c) { return c.SetLinkSize(20); }, 25},
      {"a link's style, bold", "", "a<$6f000001>bc<%>", [](auto& c) { return c.SetLinkStyle(5); }, 12},
      {"a link's size without links", "", "abc", [](auto& c) { return c.SetLinkSize(20); }, 99},
      {"a link's colour", "", "a<$6f000001>bc<%>", [](auto& c) { return c.SetLinkColour(0xFF); }, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParaFixture f;
    f.Load(Para(c.markup, c.params), 200);
    // Each look is replaced through InternedLook with the same font and ascent and only the height
    // changed to 99.
    for (const CellLook*& look : f.P(0).looks) look = InternedLook(CellLook{look->font, 99, look->ascent});
    ASSERT_TRUE(c.command(f.Commands()));
    EXPECT_EQ(f.P(0).Cell(1).height, c.height);
  }
}

// Queries read the paragraph where the caret ends, the selection's second end in paragraph 1. Its
// values come back in pixels because its tag carries M5.
TEST(ParaAttributes, QueriesReadTheCaretParagraph) {
  ParaFixture f;
  f.Load(Para("ab") + Para("cd", "A3 N10 M5 L20 I-4 l30 r6 t2 b3 C00FF00 S14 Y3 ") + Para("ef"), 200);
  f.box.SelectRange({0, 1}, {1, 1});
  const TYKAParaAttributes& q = f.Commands();
  EXPECT_EQ(q.Alignment(), 3);
  EXPECT_EQ(q.ListMark(), 10);
  EXPECT_EQ(q.Unit(), umPixel);
  EXPECT_FLOAT_EQ(q.LineHeight(), 20);
  EXPECT_FLOAT_EQ(q.FirstIndent(), -4);
  EXPECT_FLOAT_EQ(q.LeftMargin(), 30);
  EXPECT_FLOAT_EQ(q.RightMargin(), 6);
  EXPECT_FLOAT_EQ(q.SpaceBefore(), 2);
  EXPECT_FLOAT_EQ(q.SpaceAfter(), 3);
  EXPECT_EQ(q.LinkColour(), 0x00FF00u);
  EXPECT_EQ(q.LinkSize(), 14);
  EXPECT_EQ(q.LinkStyle(), 3);
  EXPECT_EQ(q.StyleName(), "[pas de style]");

  // The other paragraph shows its style's values, in millimetres.
  f.box.SetCaret({0, 0});
  // Paragraph 0 has no values of its own, so it shows the plain style's: millimetres, no margin,
  // red links, a link size of -1 for the text's size, and underline.
  EXPECT_EQ(q.Alignment(), 0);
  EXPECT_EQ(q.Unit(), umMillimeters);
  EXPECT_FLOAT_EQ(q.LeftMargin(), 0);
  EXPECT_EQ(q.LinkColour(), 0xFF0000u);
  EXPECT_EQ(q.LinkSize(), -1);
  EXPECT_EQ(q.LinkStyle(), style_bits::kUnderline);
}

// Assign reads the other box's caret paragraph and applies each value through its own setter.
// Every change is one captioned step on the target, and none is recorded on the source. The unit
// crosses without a caption, since SetUnit records no step, yet M5 appears in both tags. List mark
// 6 is set before the margins, so the copied I-4 and l30 replace the mark's own -38 and 38.
TEST(ParaAttributes, AssignCopiesTheOtherCaretParagraphCommandByCommand) {
  ParaFixture from, to;
  from.Load(Para("ab", "A2 N6 M5 L20 I-4 l30 r6 t2 b3 C00FF00 S14 Y3 "), 200);
  to.Load(Para("cd", "N10 I-38 l38 ") + Para("ef"), 200);
  to.box.SelectRange({0, 0}, {1, 1});
  to.Commands().Assign(from.Commands());
  const std::string copied = "<Z S0 A2 N6 M5 L20 I-4 l30 r6 t2 b3 C00FF00 S14 Y3 >";
  EXPECT_EQ(to.Saved(), Z(copied + "cd" + copied + "ef"));
  // 0x00FF00 is captioned by its colour name, Vert clair, as 0x0000FF was captioned Rouge.
  EXPECT_EQ(to.Captions(), (std::vector<std::string>{
                               "Centre", "Numérotation 6", "Hauteur de ligne 20", "Retrait de première ligne-4",
                               "Marge gauche30", "Marge droite6", "Marge supérieure 2", "Marge inférieure 3",
                               "Couleur du lien Vert clair", "Taille du lien 14", "Style du lien Italico Grassetto "}));
  // The source is left as it was, and nothing was recorded for it.
  EXPECT_TRUE(from.textHost.steps.empty());
  // Undoing every step in turn brings the copy's text back.
  for (auto it = to.textHost.steps.rbegin(); it != to.textHost.steps.rend(); ++it) to.box.RestoreSnapshot(it->snapshot);
  // Walking the steps newest first brings the copy back with its old list mark and hanging margin.
  EXPECT_EQ(to.Saved(), Z(Para("cd", "N10 I-38 l38 ") + Para("ef")));
}

// CreateStyle takes each paragraph value from the caret paragraph, in pixels as its M5 says. The
// size, bold and face come from the paragraph's base style, here slot 2.
TEST(ParaAttributes, ANewStyleTakesTheCaretParagraphsValues) {
  ParaFixture f;
  f.Load(Para("ab") + "<Z S2 p2 A3 N10 M5 L20 I-4 l30 r6 t2 b3 C00FF00 S14 Y3 >cd", 200);
  f.box.SetCaret({1, 1});
  TYKAoggetto* style = f.Commands().CreateStyle(*f.doc.doc);
  ASSERT_NE(style, nullptr);
  style->SetCaption("Nouveau");
  const std::pair<FormatField, int32_t> expected[] = {
      {FormatField::Alignment, 3}, {FormatField::ListMark, 10}, {FormatField::Unit, umPixel},
      {FormatField::LineHeight, 20}, {FormatField::Indent, -4},  {FormatField::Left, 30},
      {FormatField::Right, 6},       {FormatField::Before, 2},    {FormatField::After, 3},
      {FormatField::LinkColour, 0x00FF00}, {FormatField::LinkSize, 14}, {FormatField::LinkStyle, 3},
      // The rest comes from the paragraph's style.
      {FormatField::Size, 12}, {FormatField::Style, style_bits::kBold}, {FormatField::Position, 0},
  };
  for (const auto& [field, value] : expected) {
    SCOPED_TRACE(static_cast<int>(field));
    EXPECT_EQ(StyleValue(style, field), value);
  }
  EXPECT_EQ(StyleFace(style), "Verdana");
  // Found by its name, ignoring case.
  ASSERT_TRUE(f.Commands().SetStyle("NOUVEAU"));
  EXPECT_EQ(f.P(1).format.Base(), style);
  EXPECT_EQ(f.Saved(), Z(Para("ab") + "<Z S" + std::to_string(style->Slot()) + " >cd"));
}

// With no text loaded there is no paragraph. Queries give a new style's defaults and an empty
// name, and each setter and CreateStyle refuses without recording anything.
TEST(ParaAttributes, AnEmptyBoxShowsANewStylesValuesAndTakesNoCommand) {
  ParaFixture f;  // never loaded
  TYKAParaAttributes& c = f.Commands();
  EXPECT_EQ(c.Unit(), umMillimeters);
  EXPECT_EQ(c.LinkColour(), 0xFF0000u);
  EXPECT_EQ(c.StyleName(), "");
  EXPECT_FALSE(c.SetAlignment(1));
  EXPECT_FALSE(c.SetLeftMargin(3));
  EXPECT_EQ(c.CreateStyle(*f.doc.doc), nullptr);
  EXPECT_TRUE(f.textHost.steps.empty());
}

}  // namespace
}  // namespace tolvane::testing
