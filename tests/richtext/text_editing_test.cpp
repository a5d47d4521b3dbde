// The character commands of a text box, checked on the markup they leave:
// with the fixed-metrics measurer what is saved is exact, and every step
// undone must give back the markup it started from.
#include "richtext/text_editing.h"

#include <gtest/gtest.h>

#include <functional>

#include "richtext/para_attributes.h"
#include "richtext/text_attributes.h"
#include "richtext/text_box_host.h"
#include "text_box_fixture.h"

namespace tolvane::testing {
namespace {

const std::string z(1, '\0');

// Records the steps the box hands over, and undoes them.
struct RecordingHost : TextBoxHost {
  struct Step {
    std::string caption;
    TextSnapshot snapshot;
  };
  std::vector<Step> steps;
  std::vector<MarkupObject*> removed;
  MarkupObject* toPlace = nullptr;
  bool quotes = false;
  int changes = 0;

  void RecordTextUndo(TYKAbox&, TextSnapshot s, const std::string& caption) override {
    steps.push_back({caption, std::move(s)});
  }
  void ObjectsRemoved(TYKAbox&, const std::vector<MarkupObject*>& objects) override {
    removed.insert(removed.end(), objects.begin(), objects.end());
  }
  MarkupObject* PlaceObject(TYKAbox&, TYKAoggetto&, bool) override { return toPlace; }
  bool AutoQuotes() const override { return quotes; }
  void TextChanged(TYKAbox&) override { ++changes; }

  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& s : steps) out.push_back(s.caption);
    return out;
  }
  // The newest step undone; its redo snapshot returned.
  TextSnapshot Undo(TYKAbox& box) {
    TextSnapshot redo = box.RestoreSnapshot(steps.back().snapshot);
    steps.pop_back();
    return redo;
  }
};

struct EditFixture : BoxFixture {
  EditFixture() { box.SetTextHost(&rec); }
  TYKATextAttributes& Edit() { return *box.TextAttributes(); }
  std::string Saved() { return SaveText(box.Paragraphs()); }
  void Type(std::string_view text) {
    for (char c : text) {
      if (c == '\n') Edit().SplitParagraph();
      else Edit().InsertCharacter(static_cast<unsigned char>(c));
    }
  }
  // Loads the markup and checks that undoing every step brings it back.
  void ExpectUndoneTo(const std::string& original) {
    while (!rec.steps.empty()) rec.Undo(box);
    EXPECT_EQ(Saved(), original);
  }
  RecordingHost rec;
};

TEST(TextEditing, AKeystrokeSequenceSavesExactlyAndUndoesStepByStep) {
  EditFixture f;
  const std::string original = Para("Bonjour") + Para("fin") + z;
  f.Load(Para("Bonjour") + Para("fin"), 400);
  f.box.SetCaret({0, 7});
  f.Type(" le\nmonde");
  EXPECT_EQ(f.Saved(), Para("Bonjour le") + Para("monde") + Para("fin") + z);
  EXPECT_EQ(f.box.Caret(), (TextPoint{1, 5}));
  // Typed characters join one step until Enter; Enter is its own.
  EXPECT_EQ(f.rec.Captions(), (std::vector<std::string>{"Insértion du texte", "Insértion du paragraphe", "Insértion du texte"}));
  // The layout follows: the third paragraph moved down by a line.
  EXPECT_EQ(f.P(2).top, 24);

  // Redo of the last step takes the text forward again.
  TextSnapshot redo = f.rec.Undo(f.box);
  EXPECT_EQ(f.Saved(), Para("Bonjour le") + Para("") + Para("fin") + z);
  f.box.RestoreSnapshot(redo);
  EXPECT_EQ(f.Saved(), Para("Bonjour le") + Para("monde") + Para("fin") + z);
  f.ExpectUndoneTo(original);
  EXPECT_EQ(f.P(1).top, 12);
}

TEST(TextEditing, TypedCharactersMeasureAsReadingWouldMeasureThem) {
  // Typed between, before and after format changes, objects and links, with
  // kerning pairs: the cells equal those of the same text read again.
  EditFixture f;
  f.measurer.SetKerning('A', 'V', -3);
  f.measurer.SetKerning('V', 'A', -2);
  f.Load(Para("AV<Y s20 p2 >Ax<$FF000001>y<Y y1 >z<$00000003>lien<%>fin"), 400);
  for (TextPoint at : {TextPoint{0, 1}, TextPoint{0, 3}, TextPoint{0, 4}, TextPoint{0, 5}, TextPoint{0, 7},
                       TextPoint{0, 9}, TextPoint{0, 16}}) {
    f.box.SetCaret(at);
    f.Type("VA");
    std::vector<CharCell> typed, read;
    f.P(0).ReadCells(0, f.P(0).CellCount(), typed);
    f.box.RereadRange(0, 0);
    f.P(0).ReadCells(0, f.P(0).CellCount(), read);
    ASSERT_EQ(typed.size(), read.size());
    for (size_t k = 0; k < read.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "typed at " << at.character << ", cell " << k);
      EXPECT_EQ(typed[k].width, read[k].width);
      EXPECT_EQ(typed[k].height, read[k].height);
      EXPECT_EQ(typed[k].ascent, read[k].ascent);
    }
  }
}

TEST(TextEditing, PendingFormatsGoToTheTypedTextOnly) {
  EditFixture f;
  f.Load(Para("ab"), 400);
  f.box.SetCaret({0, 1});
  f.Edit().ChangeStyle(style_bits::kBold, 0);
  EXPECT_TRUE(f.rec.steps.empty());  // nothing selected: only pending
  EXPECT_EQ(f.Edit().CurrentFont().style, style_bits::kBold);
  f.Type("xy");
  // The typed text is bold, and so is the character after it the next time;
  // what followed the caret stays plain.
  EXPECT_EQ(f.Saved(), Para("a<Y y1 >xy<Y >b") + z);
  EXPECT_FALSE(f.Edit().HasPending());
  // A click (any other command) forgets a pending value.
  f.Edit().ApplyColour(0x0000FF);
  f.Edit().ClearPending();
  f.Type("q");
  EXPECT_EQ(f.Saved(), Para("a<Y y1 >xyq<Y >b") + z);
  f.ExpectUndoneTo(Para("ab") + z);
}

TEST(TextEditing, DeletingJoinsParagraphsAndStopsAtTheEndOfTheOwnText) {
  EditFixture f;
  f.Load(Para("ab") + Para("cd"), 400);
  f.box.SetCaret({0, 2});
  f.Edit().DeleteForward();
  EXPECT_EQ(f.Saved(), Para("abcd") + z);
  f.box.SetCaret({0, 4});
  f.Edit().DeleteForward();  // the end of the last own paragraph: nothing
  EXPECT_EQ(f.Saved(), Para("abcd") + z);
  EXPECT_EQ(f.rec.steps.size(), 1u);
  f.ExpectUndoneTo(Para("ab") + Para("cd") + z);

  // Backspace at the very start cannot move left: the next character goes.
  f.box.SetCaret({0, 0});
  f.Edit().DeleteBackward();
  EXPECT_EQ(f.Saved(), Para("b") + Para("cd") + z);
}

TEST(TextEditing, ADeletionSequenceIsOneStepUnlessItReachesAnotherParagraph) {
  EditFixture f;
  const std::string original = Para("abc") + Para("def") + z;
  f.Load(Para("abc") + Para("def"), 400);
  f.box.SetCaret({1, 2});
  f.Edit().DeleteBackward();
  f.Edit().DeleteBackward();
  EXPECT_EQ(f.rec.steps.size(), 1u);
  // Backspace at the paragraph's start joins it with the one before: that
  // paragraph was not in the step, so a new step records both.
  f.Edit().DeleteBackward();
  EXPECT_EQ(f.Saved(), Para("abcf") + z);
  EXPECT_EQ(f.rec.Captions(), (std::vector<std::string>{"Supprimer une sélection", "Supprimer une sélection"}));
  f.rec.Undo(f.box);
  EXPECT_EQ(f.Saved(), Para("abc") + Para("f") + z);
  f.ExpectUndoneTo(original);
}

TEST(TextEditing, ASelectionAcrossParagraphsLeavesOneWithTheLooksOfBoth) {
  EditFixture f;
  // Paragraph 2's style is bold 12-point Verdana: its tail keeps that look
  // once joined into the plain paragraph, its later changes too.
  const std::string original = Para("abc") + "<Z S2 >def<Y c0000FF >gh" + z;
  f.Load(Para("abc") + "<Z S2 >def<Y c0000FF >gh", 400);
  f.box.SelectRange({0, 1}, {1, 2});
  ASSERT_TRUE(f.Edit().DeleteSelection());
  EXPECT_EQ(f.Saved(), Para("a<Y F\"Verdana\" s12 y1 >f<Y c0000FF F\"Verdana\" s12 y1 >gh") + z);
  EXPECT_EQ(f.box.Caret(), (TextPoint{0, 1}));
  EXPECT_FALSE(f.box.HasSelection());
  f.ExpectUndoneTo(original);

  // Without a selection nothing is deleted and the user is told.
  f.box.ClearSelection();
  EXPECT_FALSE(f.Edit().DeleteSelection());
  ASSERT_FALSE(f.messages.Texts().empty());
  EXPECT_EQ(f.messages.Texts().back(), "SelectionMustExists");
}

TEST(TextEditing, AFormatOnASelectionLeavesTheTextAfterItAsItWas) {
  struct Case {
    const char* name;
    std::string markup;
    TextPoint from, to;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // Red over the end of a blue run: the rest of the run stays blue.
      {"into a run", Para("ab<Y c0000FF >cdef"), {0, 1}, {0, 4}, Para("a<Y cFF0000 >b<Y cFF0000 >cd<Y c0000FF >ef")},
      {"plain text", Para("abcd"), {0, 1}, {0, 3}, Para("a<Y cFF0000 >bc<Y >d")},
      {"to the end", Para("abcd"), {0, 2}, {0, 4}, Para("ab<Y cFF0000 >cd")},
      {"over paragraphs", Para("ab") + Para("cd") + Para("ef"), {0, 1}, {2, 1},
       Para("a<Y cFF0000 >b") + Para("cd", "cFF0000 ") + Para("e<Y >f", "cFF0000 ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditFixture f;
    f.Load(c.markup, 400);
    f.box.SelectRange(c.from, c.to);
    f.Edit().ApplyColour(0x0000FF);
    EXPECT_EQ(f.Saved(), c.expected + z);
    EXPECT_EQ(f.rec.Captions(), std::vector<std::string>{"Appliquer la couleur Rouge"});
    f.ExpectUndoneTo(c.markup + z);
  }
}

TEST(TextEditing, StyleBitsAreAddedAndRemovedPerValue) {
  EditFixture f;
  f.Load(Para("a<Y y2 >bc"), 400);
  f.box.SelectRange({0, 0}, {0, 3});
  f.Edit().ChangeStyle(style_bits::kBold, 0);
  // Italic stays where it was; bold joins everywhere.
  EXPECT_EQ(f.Saved(), Para("<Y y1 >a<Y y3 >bc") + z);
  EXPECT_EQ(f.rec.Captions(), std::vector<std::string>{"Appliquer le style de police : Grassetto "});
}

TEST(TextEditing, ATableGetsAParagraphOfItsOwn) {
  EditFixture f;
  f.rec.toPlace = f.Object(7);  // a table
  f.Load(Para("abcd"), 400);
  f.box.SetCaret({0, 2});
  TYKAoggetto& any = *f.doc.doc->ObjectAt(stileParagrafo, 0);
  ASSERT_TRUE(f.Edit().InsertObject(any, false));
  EXPECT_EQ(f.Saved(), Para("ab") + Para("<$FF000007>") + Para("cd") + z);
  EXPECT_EQ(f.rec.Captions(), std::vector<std::string>{"Insértion du objet"});
  // Typing beside the table makes a paragraph for the text.
  f.box.SetCaret({1, 1});
  f.Type("x");
  EXPECT_EQ(f.Saved(), Para("ab") + Para("<$FF000007>") + Para("x") + Para("cd") + z);
  f.ExpectUndoneTo(Para("abcd") + z);
  // Undone, the table's object leaves the page with its character.
  EXPECT_EQ(f.rec.removed, std::vector<MarkupObject*>{f.Object(7)});
  f.rec.removed.clear();

  // A picture goes into the flow; deleting it alone is its own step and the
  // host hears of the object.
  f.rec.toPlace = f.Object(1);
  f.box.SetCaret({0, 1});
  ASSERT_TRUE(f.Edit().InsertObject(any, false));
  EXPECT_EQ(f.Saved(), Para("a<$FF000001>bcd") + z);
  f.box.SelectRange({0, 1}, {0, 2});
  f.Edit().DeleteSelection();
  EXPECT_EQ(f.rec.steps.back().caption, "Supprimer l'objet");
  EXPECT_TRUE(f.rec.steps.back().snapshot.deletion);
  EXPECT_EQ(f.rec.removed, std::vector<MarkupObject*>{f.Object(1)});
}

TEST(TextEditing, PastedParagraphsMergeWithTheTwoHalvesOfTheCaretsParagraph) {
  struct Case {
    const char* name;
    std::string pasted;
    std::string expected;
    TextPoint caret;
  };
  const std::vector<Case> cases = {
      {"part of a paragraph", Para("XY"), Para("abXYcd"), {0, 4}},
      {"two paragraphs", Para("X") + Para("Y", "A2 "), Para("abX") + Para("Ycd", "A2 "), {1, 1}},
      // A table keeps a paragraph of its own at both seams.
      {"a table", Para("<$FF000007>x<T>y<T>"), Para("ab") + Para("<$FF000007>x<T>y<T>") + Para("cd"), {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditFixture f;
    f.Load(Para("abcd"), 400);
    f.box.SetCaret({0, 2});
    ASSERT_TRUE(f.Edit().PasteParagraphs(c.pasted + z, nullptr, "Insértion de le presse-papier"));
    EXPECT_EQ(f.Saved(), c.expected + z);
    EXPECT_EQ(f.box.Caret(), c.caret);
    EXPECT_EQ(f.rec.Captions(), std::vector<std::string>{"Insértion de le presse-papier"});
    f.ExpectUndoneTo(Para("abcd") + z);
  }
}

TEST(TextEditing, TypedQuotesBecomeTypographicWhenAsked) {
  EditFixture f;
  f.rec.quotes = true;
  f.Load(Para(""), 400);
  f.Type("\"a\" 'b'");
  EXPECT_EQ(f.Saved(), Para("\x93" "a\x94 \x91" "b\x92") + z);
  f.rec.quotes = false;
  f.Type("\"");
  EXPECT_EQ(f.P(0).text.back(), '"');
}

TEST(TextEditing, LinksAndReplacementsWorkOnTheSelectionOnly) {
  EditFixture f;
  f.Load(Para("abcd") + Para("ef"), 400);
  EXPECT_FALSE(f.Edit().ApplyLink(nullptr));
  ASSERT_FALSE(f.messages.Texts().empty());
  EXPECT_EQ(f.messages.Texts().back(), "Selection must exists!");

  f.box.SelectRange({0, 1}, {1, 1});
  EXPECT_FALSE(f.Edit().ReplaceSelection("x"));
  EXPECT_EQ(f.messages.Texts().back(), "Funzione non disponibile per parole non comprese interamente in un paragrafo.");
}

TEST(TextEditing, AReplacementTakesTheSelectionsPlaceAndBecomesIt) {
  for (std::string by : {"XYZ", "X", ""}) {
    SCOPED_TRACE(by);
    EditFixture f;
    f.Load(Para("a<Y y1 >bc<Y >d"), 400);
    f.box.SelectRange({0, 1}, {0, 3});
    ASSERT_TRUE(f.Edit().ReplaceSelection(by));
    const std::string expected = by.empty() ? Para("a<Y >d") : Para("a<Y y1 >" + by + "<Y >d");
    EXPECT_EQ(f.Saved(), expected + z);
    EXPECT_EQ(f.box.SelectionEnd(), (TextPoint{0, 1 + static_cast<int>(by.size())}));
    EXPECT_EQ(f.rec.steps.back().caption, "Remplacer la sélection par : " + by);
  }
}

}  // namespace
}  // namespace tolvane::testing

namespace tolvane::testing {
namespace {

TEST(TextEditing, ACaretMovedOrACommandBetweenKeystrokesStartsANewStep) {
  // Typed, then the caret put elsewhere by a search: the second word is its
  // own step. Typed, then a paragraph centred, then typed again: undoing the
  // centring must not take the later character with it.
  EditFixture f;
  f.Load(Para("abcd"), 400);
  f.box.SetCaret({0, 1});
  f.Type("x");
  f.box.SetCaret({0, 4});
  f.Type("y");
  EXPECT_EQ(f.rec.steps.size(), 2u);
  ASSERT_TRUE(f.box.ParaAttributes()->SetAlignment(kAlignCentre));
  f.Type("z");
  EXPECT_EQ(f.Saved(), Para("axbcyzd", "A2 ") + z);
  ASSERT_EQ(f.rec.Captions().back(), "Insértion du texte");
  f.rec.Undo(f.box);
  EXPECT_EQ(f.Saved(), Para("axbcyd", "A2 ") + z);
  f.rec.Undo(f.box);
  EXPECT_EQ(f.Saved(), Para("axbcyd") + z);
  f.ExpectUndoneTo(Para("abcd") + z);
}

TEST(TextEditing, ATablesParagraphIsNeverJoinedToText) {
  EditFixture f;
  const std::string markup = Para("ab") + Para("<$FF000007>x<T>y<T>") + Para("cd");
  f.Load(markup, 400);
  f.box.SetCaret({2, 0});
  f.Edit().DeleteBackward();  // after the table
  f.box.SetCaret({1, 1});
  f.Edit().DeleteForward();  // at the end of the table's paragraph
  f.box.SetCaret({0, 2});
  f.Edit().DeleteForward();  // before the table
  EXPECT_EQ(f.Saved(), markup + z);
  EXPECT_TRUE(f.rec.steps.empty());
}

TEST(TextEditing, SharedTextIsNotChanged) {
  EditFixture f;
  f.box.SetLayoutWidth(400);
  f.box.LoadText(Para("tete") + z, Para("corps") + z, Para("pied") + z);
  f.box.SelectRange({0, 0}, {0, 2});
  EXPECT_FALSE(f.Edit().DeleteSelection());
  f.Edit().ApplyColour(0x0000FF);
  f.box.SetCaret({2, 1});
  f.Edit().SplitParagraph();
  f.Edit().InsertCharacter('x');
  EXPECT_EQ(f.P(0).text, "tete");
  EXPECT_EQ(f.P(2).text, "pied");
  EXPECT_EQ(f.box.ParagraphCount(), 3);
  EXPECT_TRUE(f.rec.steps.empty());
}


// Every command holds the box's paint lock while it runs (no command objects,
// no painting half-way), tells the host once when it is done, and leaves only
// what it laid out again to be painted.
TEST(TextEditing, CommandsHoldThePaintLockAndTellTheHostOnceAfter) {
  struct Watch : RecordingHost {
    bool lockedWhileRecording = true, freeWhenTold = true;
    void RecordTextUndo(TYKAbox& box, TextSnapshot s, const std::string& caption) override {
      lockedWhileRecording = lockedWhileRecording && box.PaintLockCount() > 0 && !box.TextAttributes();
      RecordingHost::RecordTextUndo(box, std::move(s), caption);
    }
    void TextChanged(TYKAbox& box) override {
      freeWhenTold = freeWhenTold && box.PaintLockCount() == 0 && box.TextAttributes();
      RecordingHost::TextChanged(box);
    }
  };
  struct Case {
    const char* name;
    std::function<void(TYKATextAttributes&, TYKAbox&)> run;
  };
  const std::vector<Case> cases = {
      {"type", [](TYKATextAttributes& t, TYKAbox&) { t.InsertCharacter('x'); }},
      {"enter", [](TYKATextAttributes& t, TYKAbox&) { t.SplitParagraph(); }},
      {"paste with two seams",
       [](TYKATextAttributes& t, TYKAbox&) { t.PasteParagraphs(Para("un") + Para("deux") + Para("trois") + z, nullptr, "Coller"); }},
      {"delete a selection",
       [](TYKATextAttributes& t, TYKAbox& b) {
         b.SelectRange({1, 1}, {2, 2});
         t.DeleteSelection();
       }},
      {"colour", [](TYKATextAttributes& t, TYKAbox& b) {
         b.SelectRange({1, 0}, {1, 3});
         t.ApplyColour(0xFF);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditFixture f;
    Watch watch;
    f.box.SetTextHost(&watch);
    std::string markup;
    for (int i = 0; i < 40; ++i) markup += Para("ligne " + std::to_string(i));
    f.Load(markup, 400);
    f.box.SetBounds(Rect::Sized(0, 0, 400, f.box.TextHeight()));
    f.box.SetCaret({1, 2});
    f.box.TakeDirtyRect();
    c.run(f.Edit(), f.box);
    EXPECT_TRUE(watch.lockedWhileRecording);
    EXPECT_EQ(watch.changes, 1);
    EXPECT_TRUE(watch.freeWhenTold);
    EXPECT_EQ(f.box.PaintLockCount(), 0);
    // Only the paragraphs from the change down to where the text moved:
    // a change near the top of a 40-line text leaves its last lines alone
    // unless the text grew or shrank.
    const Rect dirty = f.box.TakeDirtyRect();
    EXPECT_FALSE(dirty.Empty());
    EXPECT_LT(dirty.top, 40);
    if (c.name == std::string("type") || c.name == std::string("colour")) {
      EXPECT_LT(dirty.bottom, 60);
    }
  }
}

}  // namespace
}  // namespace tolvane::testing
