// Keys, the mouse and the caret of a text box, with the fixed metrics: a
// character is 10 pixels wide and a line 12 pixels high.
#include <gtest/gtest.h>

#include "platform/timer_service.h"
#include "richtext/text_box_host.h"
#include "richtext/text_editing.h"
#include "text_box_fixture.h"

namespace tolvane::testing {
namespace {

const std::string z(1, '\0');

struct InputFixture : BoxFixture {
  bool Key(Key k, bool shift = false, bool ctrl = false) {
    KeyEvent e;
    e.key = k;
    e.modifiers.shift = shift;
    e.modifiers.ctrl = ctrl;
    return box.KeyDown(e);
  }
  void Click(Point at, bool shift = false) {
    MouseEvent e;
    e.pos = at;
    e.modifiers.shift = shift;
    box.MouseDown(e);
    box.MouseUp(e);
  }
  std::string Saved() { return SaveText(box.Paragraphs()); }
};

TEST(TextInput, ShiftExtendsFromTheOldCaretAndAPlainMoveCollapsesFirst) {
  InputFixture f;
  f.Load(Para("abcdefgh"), 400);
  f.box.SetCaret({0, 2});
  for (int i = 0; i < 3; ++i) f.Key(Key::Right, true);
  EXPECT_EQ(f.box.SelectionStart(), (TextPoint{0, 2}));
  EXPECT_EQ(f.box.SelectionEnd(), (TextPoint{0, 5}));
  EXPECT_EQ(f.box.Anchor(), (TextPoint{0, 2}));
  // Left collapses to the start and goes no further.
  f.Key(Key::Left);
  EXPECT_FALSE(f.box.HasSelection());
  EXPECT_EQ(f.box.Caret(), (TextPoint{0, 2}));
  f.Key(Key::Left);
  EXPECT_EQ(f.box.Caret(), (TextPoint{0, 1}));
}

TEST(TextInput, WordMovesStopAtWordStartsAndCrossParagraphs) {
  struct Case {
    TextPoint from;
    bool right;
    TextPoint to;
  };
  const std::vector<Case> cases = {
      {{0, 1}, true, {0, 4}},   // inside "un," to the start of "deux"
      {{0, 4}, true, {0, 11}},  // over "deux", the blanks and the typographic quote
      {{0, 13}, true, {1, 0}},  // at the end: the next paragraph
      {{1, 0}, false, {0, 13}},  // at the start: the previous paragraph's end
      {{0, 6}, false, {0, 4}},  // inside a word: its first character
      {{0, 9}, false, {0, 4}},  // over the blanks, then the word
      {{1, 5}, true, {1, 5}},   // the end of the own text stops
  };
  for (const Case& c : cases) {
    InputFixture f;
    f.Load(Para("un, deux  \x93" "ab") + Para("fin !"), 400);
    f.box.SetCaret(c.from);
    f.Key(c.right ? Key::Right : Key::Left, false, true);
    EXPECT_EQ(f.box.Caret(), c.to) << c.from.paragraph << "," << c.from.character;
  }
}

TEST(TextInput, PageDownGoesElevenLinesAndStopsAtTheLastLine) {
  InputFixture f;
  std::string markup;
  for (int i = 0; i < 8; ++i) markup += Para("aaaa bbbb");  // two lines each at 50 pixels
  f.Load(markup, 50);
  ASSERT_EQ(f.P(0).lines.size(), 2u);
  f.box.SetCaret({0, 1});
  f.Key(Key::PageDown);
  EXPECT_EQ(f.box.Caret().paragraph, 5);  // line 11: the second line of paragraph 5
  EXPECT_EQ(f.box.Caret().character, 6);
  f.Key(Key::PageDown);
  EXPECT_EQ(f.box.Caret().paragraph, 7);
  f.Key(Key::End, false, true);
  EXPECT_EQ(f.box.Caret(), (TextPoint{7, 9}));
  f.Key(Key::Home, true, true);
  EXPECT_EQ(f.box.SelectionStart(), (TextPoint{0, 0}));
}

TEST(TextInput, TypingEnterAndBackspaceChangeTheText) {
  InputFixture f;
  f.Load(Para("ab"), 400);
  f.box.SetCaret({0, 1});
  EXPECT_TRUE(f.box.KeyPress('x'));
  f.Key(Key::Enter);
  EXPECT_EQ(f.Saved(), Para("ax") + Para("b") + z);
  f.Key(Key::Backspace);
  EXPECT_EQ(f.Saved(), Para("axb") + z);
  EXPECT_EQ(f.box.Caret(), (TextPoint{0, 2}));
  // Nothing changes in preview or in a locked box.
  f.box.SetPreview(true);
  EXPECT_FALSE(f.box.KeyPress('y'));
  EXPECT_FALSE(f.Key(Key::Enter));
  f.box.SetPreview(false);
  f.box.locked = true;
  EXPECT_FALSE(f.box.KeyPress('y'));
  EXPECT_EQ(f.Saved(), Para("axb") + z);
}

TEST(TextInput, SharedTextTakesNoClicksOrTyping) {
  InputFixture f;
  f.box.SetLayoutWidth(400);
  f.box.LoadText(Para("en-tete") + z, Para("corps") + z, Para("pied") + z);
  ASSERT_EQ(f.box.FirstOwn(), 1);
  EXPECT_EQ(f.box.Caret(), (TextPoint{1, 0}));
  f.Click({20, 5});  // on the header's line
  EXPECT_EQ(f.box.Caret(), (TextPoint{1, 0}));
  // Moving up stops at the own text.
  f.Key(Key::Up);
  EXPECT_EQ(f.box.Caret(), (TextPoint{1, 0}));
  f.Key(Key::Left);
  EXPECT_EQ(f.box.Caret(), (TextPoint{1, 0}));
  // Files dropped on the shared text leave the caret; on the own text they move it there.
  f.box.FilesDroppedAt({20, 5});
  EXPECT_EQ(f.box.Caret(), (TextPoint{1, 0}));
  const CharPosition third = f.box.PositionOf(1, 3);
  f.box.FilesDroppedAt({third.x + 1, third.y + 2});
  EXPECT_EQ(f.box.Caret(), (TextPoint{1, 3}));
  EXPECT_TRUE(f.box.Focused());
}

TEST(TextInput, TheMouseClicksExtendsDragsAndPicksWords) {
  InputFixture f;
  f.Load(Para("mot1 mot2  mot3"), 400);
  // A click goes to the nearer side of the character under it.
  f.Click({21, 5});
  EXPECT_EQ(f.box.Caret(), (TextPoint{0, 2}));
  f.Click({26, 5});
  EXPECT_EQ(f.box.Caret(), (TextPoint{0, 3}));
  f.Click({21, 5});
  f.Click({81, 5}, true);  // shift-click extends
  EXPECT_EQ(f.box.SelectionStart(), (TextPoint{0, 2}));
  EXPECT_EQ(f.box.SelectionEnd(), (TextPoint{0, 8}));

  // A press, a move past the threshold, a release: a selection.
  MouseEvent e;
  e.pos = {1, 5};
  f.box.MouseDown(e);
  e.pos = {31, 5};
  f.box.MouseMove(e);
  f.box.MouseUp(e);
  EXPECT_EQ(f.box.SelectionStart(), (TextPoint{0, 0}));
  EXPECT_EQ(f.box.SelectionEnd(), (TextPoint{0, 3}));

  // A double click picks the word and the blanks after it.
  e.pos = {62, 5};
  f.box.MouseDown(e);
  f.box.MouseUp(e);
  f.box.DoubleClick(e);
  f.box.MouseUp(e);
  EXPECT_EQ(f.box.SelectionStart(), (TextPoint{0, 5}));
  EXPECT_EQ(f.box.SelectionEnd(), (TextPoint{0, 11}));
}

TEST(TextInput, TheCaretBlinksOnTheSharedTimer) {
  ManualTickSource ticks;
  TNy100Timer timers(ticks);
  timers.SetActive(true);
  TYKAbox::SetBlinkService(&timers);
  {
    InputFixture f;
    f.Load(Para("abc"), 400);
    f.box.SetBounds(Rect::Sized(0, 0, 400, 100));
    f.box.SetCaret({0, 1});
    f.box.ShowCaret();
    EXPECT_TRUE(f.box.CaretOn());
    EXPECT_EQ(f.box.CaretRect(), Rect::Sized(10, 0, 2, 12));
    f.box.TakeDirtyRect();
    ticks.Tick(5);
    EXPECT_FALSE(f.box.CaretOn());
    EXPECT_EQ(f.box.TakeDirtyRect(), f.box.CaretRect());
    ticks.Tick(5);
    EXPECT_TRUE(f.box.CaretOn());
    // A selection shown hides it at the next tick.
    f.box.SelectRange({0, 0}, {0, 2});
    ticks.Tick(5);
    EXPECT_FALSE(f.box.CaretOn());
  }
  ticks.Tick(5);  // the box is gone: the timer touches nothing
  TYKAbox::SetBlinkService(nullptr);
}

}  // namespace
}  // namespace tolvane::testing

namespace tolvane::testing {
namespace {

struct DropHost : TextBoxHost {
  void RecordTextUndo(TYKAbox&, TextSnapshot, const std::string&) override {}
  bool DropText(TYKAbox&, TextPoint at, bool copy) override {
    drops.push_back({at, copy});
    return true;
  }
  DropChoice AskDropChoice(TYKAbox&) override {
    ++asked;
    return choice;
  }
  std::vector<std::pair<TextPoint, bool>> drops;
  DropChoice choice = DropChoice::Move;
  int asked = 0;
};

TEST(TextInput, APressInTheSelectionDragsItsTextToWhereItIsDropped) {
  InputFixture f;
  DropHost host;
  f.box.SetTextHost(&host);
  f.Load(Para("abcdefgh"), 400);
  f.box.SelectRange({0, 1}, {0, 3});
  MouseEvent e;
  e.pos = {16, 5};  // on "b"
  f.box.MouseDown(e);
  e.pos = {61, 5};
  f.box.MouseMove(e);
  EXPECT_EQ(f.box.CursorAt(e.pos), CursorShape::Drag);
  e.pos = {71, 5};
  f.box.MouseMove(e);
  e.modifiers.ctrl = true;
  f.box.MouseUp(e);
  ASSERT_EQ(host.drops.size(), 1u);
  EXPECT_EQ(host.drops[0].first, (TextPoint{0, 7}));
  EXPECT_TRUE(host.drops[0].second);  // Ctrl: a copy
  // Released inside the selection: nothing is dropped.
  e = {};
  e.pos = {16, 5};
  f.box.MouseDown(e);
  e.pos = {26, 5};
  f.box.MouseMove(e);
  e.pos = {22, 25};
  f.box.MouseMove(e);
  e.pos = {21, 5};
  f.box.MouseMove(e);
  f.box.MouseUp(e);
  EXPECT_EQ(host.drops.size(), 1u);
}

// Dragged with the right button, the drop asks whether to move or copy;
// cancelled, nothing is dropped. The Ctrl key does not decide then.
TEST(TextInput, ARightButtonDropAsksWhatToDo) {
  using Choice = TextBoxHost::DropChoice;
  struct Case {
    Choice choice;
    bool dropped, copy;
  };
  for (const Case c : {Case{Choice::Move, true, false}, Case{Choice::Copy, true, true}, Case{Choice::Cancel, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.choice));
    InputFixture f;
    DropHost host;
    host.choice = c.choice;
    f.box.SetTextHost(&host);
    f.Load(Para("abcdefgh"), 400);
    f.box.SelectRange({0, 1}, {0, 3});
    MouseEvent e;
    e.button = MouseButton::Right;
    e.pos = {16, 5};
    f.box.MouseDown(e);
    e.pos = {61, 5};
    f.box.MouseMove(e);
    e.pos = {71, 5};
    f.box.MouseMove(e);
    e.modifiers.ctrl = true;
    f.box.MouseUp(e);
    EXPECT_EQ(host.asked, 1);
    ASSERT_EQ(host.drops.size(), c.dropped ? 1u : 0u);
    if (c.dropped) {
      EXPECT_EQ(host.drops[0].first, (TextPoint{0, 7}));
      EXPECT_EQ(host.drops[0].second, c.copy);
    }
    EXPECT_EQ(f.box.SelectionStart(), (TextPoint{0, 1}));  // the box's own selection untouched by the host
  }
}

}  // namespace
}  // namespace tolvane::testing

namespace tolvane::testing {
namespace {

TEST(TextInput, UpAndDownKeepToTheLineTheyReach) {
  // "aaaa bbbbbbbb" breaks after "aaaa " at 60 pixels; the caret at the end
  // of the long second line goes up to the end of the short first one, not
  // to the start of the second.
  InputFixture f;
  f.Load(Para("aaaa bbbbb") + Para("cccccccc"), 60);
  ASSERT_EQ(f.P(0).lines.size(), 2u);
  f.box.SetCaret({1, 6});
  f.Key(Key::Up);
  EXPECT_EQ(f.box.Caret(), (TextPoint{0, 10}));
  f.Key(Key::Up);
  EXPECT_EQ(f.box.Caret(), (TextPoint{0, 4}));  // before the blank the line broke at
  f.Key(Key::End);
  EXPECT_EQ(f.box.Caret(), (TextPoint{0, 4}));
  f.box.SetCaret({0, 7});
  f.Key(Key::End);
  EXPECT_EQ(f.box.Caret(), (TextPoint{0, 10}));
}

TEST(TextInput, ADoubleClickOnSharedTextSelectsNothing) {
  InputFixture f;
  f.box.SetLayoutWidth(400);
  f.box.LoadText(Para("en-tete") + z, Para("corps") + z, Para("pied") + z);
  MouseEvent e;
  e.pos = {20, 5};
  f.box.MouseDown(e);
  f.box.MouseUp(e);
  f.box.DoubleClick(e);
  f.box.MouseUp(e);
  EXPECT_FALSE(f.box.HasSelection());
  // Keys that move nothing leave a selection alone.
  f.box.SelectRange({1, 1}, {1, 3});
  EXPECT_FALSE(f.Key(Key::Escape));
  EXPECT_TRUE(f.box.HasSelection());
}


struct MenuAndFocusHost : TextBoxHost {
  void RecordTextUndo(TYKAbox&, TextSnapshot, const std::string&) override {}
  void ContextMenu(TYKAbox&, Point, Menu menu, int32_t) override { menus.push_back(menu); }
  bool RetakeFocus(TYKAbox&) override {
    ++asked;
    return allow;
  }
  std::vector<Menu> menus;
  bool allow = false;
  int asked = 0;
};

// A right click on a word marked as misspelled selects the whole word and
// asks for the spelling menu; elsewhere the box's own menu, selection kept.
TEST(TextInput, ARightClickOnAMarkedWordSelectsItForTheSpellingMenu) {
  InputFixture f;
  MenuAndFocusHost host;
  f.box.SetTextHost(&host);
  f.Load(Para("un motte ici"), 400);
  f.P(0).spelling = "   !!!!!    ";
  MouseEvent e;
  e.button = MouseButton::Right;
  for (int x : {35, 75}) {  // the first and the last letter of "motte"
    e.pos = {x, 5};
    f.box.MouseDown(e);
    f.box.MouseUp(e);
    ASSERT_FALSE(host.menus.empty());
    EXPECT_EQ(host.menus.back(), TextBoxHost::Menu::Spelling);
    EXPECT_EQ(f.box.SelectionStart(), (TextPoint{0, 3}));
    EXPECT_EQ(f.box.SelectionEnd(), (TextPoint{0, 8}));
  }
  e.pos = {105, 5};  // "ici" is not marked
  f.box.MouseDown(e);
  f.box.MouseUp(e);
  EXPECT_EQ(host.menus.back(), TextBoxHost::Menu::Text);
  EXPECT_EQ(f.box.SelectionStart(), (TextPoint{0, 3}));
  // A box that cannot be edited has no spelling to offer.
  f.box.SetCaret({0, 0});
  f.box.locked = true;
  e.pos = {55, 5};
  f.box.MouseDown(e);
  f.box.MouseUp(e);
  EXPECT_NE(host.menus.back(), TextBoxHost::Menu::Spelling);
  EXPECT_FALSE(f.box.HasSelection());
}

// The caret of a box that lost the focus keeps its tick, which offers the
// focus back; the box takes it once the host gives it, then stops asking.
TEST(TextInput, ACaretTickTakesTheFocusBackOnceTheHostGivesIt) {
  ManualTickSource ticks;
  TNy100Timer timers(ticks);
  timers.SetActive(true);
  TYKAbox::SetBlinkService(&timers);
  {
    InputFixture f;
    MenuAndFocusHost host;
    f.box.SetTextHost(&host);
    f.Load(Para("abc"), 400);
    f.box.SetBounds(Rect::Sized(0, 0, 400, 100));
    f.box.SetFocus();
    EXPECT_TRUE(f.box.CaretOn());
    f.box.ClearFocus();
    EXPECT_FALSE(f.box.CaretOn());
    ticks.Tick(5);
    EXPECT_EQ(host.asked, 1);
    EXPECT_FALSE(f.box.Focused());
    host.allow = true;
    ticks.Tick(5);
    EXPECT_EQ(host.asked, 2);
    EXPECT_TRUE(f.box.Focused());
    EXPECT_TRUE(f.box.CaretOn());
    ticks.Tick(10);
    EXPECT_EQ(host.asked, 2);
  }
  TYKAbox::SetBlinkService(nullptr);
}

}  // namespace
}  // namespace tolvane::testing
