/*
 * Checks the plain helpers behind form submission and field editing. UrlCoded percent-codes one
 * value, and FormData builds the data string each form method sends from a list of entries.
 * FormAround finds the span of objects that a form covers, and FieldTextEditor edits field text
 * around a caret. Each test is table-driven: it runs every case and streams the failing input so
 * that the report names the case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/kinds.h"
#include "objects/form_data.h"
#include "objects/line_editor.h"

namespace tolvane::testing {
namespace {

// The cases expect letters, digits and the ten listed marks to pass through unchanged. Everything
// else, space, NUL and high bytes included, becomes % followed by two lower-case hex digits, so
// '&' gives %26 and '+' gives %2b.
TEST(FormData, UrlCodingKeepsOnlyTheSafeCharacters) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"azAZ09", "azAZ09"},
      {"!$'()*-._@", "!$'()*-._@"},
      {"a b", "a%20b"},
      {"a&b=c+d", "a%26b%3dc%2bd"},
      {"/:?#~%\"", "%2f%3a%3f%23%7e%25%22"},
      {"\r\n", "%0d%0a"},
      {"\xE9t\xE9", "%e9t%e9"},  // bytes of the document's character set, lower-case digits
      {std::string("a\0b", 3), "a%00b"},
      {"", ""},
  };
  // The NUL case reaches UrlCoded only because its std::string was built with an explicit length
  // of 3; a plain literal would stop at the NUL.
  for (const Case& c : cases) EXPECT_EQ(UrlCoded(c.in), c.out) << c.in;
}

// One form, sent by each method: the table of codings and separators.
TEST(FormData, EachMethodCodesAndSeparatesAsItShould) {
  using R = FormEntryRole;
  // One entry for each role, plus two empty values. The empty choice is expected to vanish from
  // every method's output, while the empty field still yields 'e='.
  const std::vector<FormEntry> entries = {
      {R::Hidden, "h", "x y&z"},
      {R::Choice, "c", "oui"},
      {R::Choice, "d", ""},  // an unchecked box sends nothing
      {R::Field, "t", "a&b\r\nc=d"},
      {R::Field, "e", ""},  // an empty field is sent
      {R::Button, "b", "Go & see"},
  };
  // The expected strings carry the rules for each method. Get joins pairs with & and codes every
  // value. Post codes every value and ends each pair with CR LF. Mail codes only the field values
  // and the CR LF inside them, and ends hidden and choice pairs with %0d but later pairs with CR
  // LF. SaveToFile codes nothing. CallPage and the unnamed value 9 give an empty string.
  struct Case {
    FormMethod method;
    std::string data;
  } cases[] = {
      {FormMethod::Get, "h=x%20y%26z&c=oui&t=a%26b%0d%0ac%3dd&e=&b=Go%20%26%20see"},
      {FormMethod::Post, "h=x%20y%26z\r\nc=oui\r\nt=a%26b%0d%0ac%3dd\r\ne=\r\nb=Go%20%26%20see\r\n"},
      {FormMethod::Mail, "h=x y&z%0dc=oui%0dt=a%26b%0d%0ac%3dd\r\ne=\r\nb=Go & see\r\n"},
      {FormMethod::SaveToFile, "h=x y&z\r\nc=oui\r\nt=a&b\r\nc=d\r\ne=\r\nb=Go & see\r\n"},
      {FormMethod::CallPage, ""},
      {static_cast<FormMethod>(9), ""},
  };
  // The method is streamed as an integer because the cast value 9 has no enumerator name.
  for (const Case& c : cases) EXPECT_EQ(FormData(c.method, entries), c.data) << static_cast<int>(c.method);
}

// A nameless button adds no pair, yet the separator after the entry before it stays, so Get leaves
// a trailing '&'. A named button alone gets no trailing '&', so under Get the separator goes
// between pairs.
TEST(FormData, AButtonWithoutNameAddsNothing) {
  using R = FormEntryRole;
  const std::vector<FormEntry> entries = {{R::Field, "a", "1"}, {R::Button, "", "OK"}};
  EXPECT_EQ(FormData(FormMethod::Get, entries), "a=1&");
  EXPECT_EQ(FormData(FormMethod::Post, entries), "a=1\r\n");
  EXPECT_EQ(FormData(FormMethod::Get, {{R::Button, "b", "OK"}}), "b=OK");
}

// FormAround takes the kinds of the objects in text order and an index. The span starts at the
// nearest form start before the index and ends at the next start after it, or at the list length.
// For {S, F, S, F, B, S} at index 4, the start at 2 is nearest and the start at 5 ends the span,
// giving {2, 5}.
TEST(FormData, AFormRunsFromTheNearestStartBeforeToTheNextStart) {
  // S marks a form start; F, B and T are other kinds, with T used for an object that stands before
  // the form.
  const int S = inizioForm, F = inputStat, B = bottoneCGI, T = immagineNew;
  struct Case {
    const char* what;
    std::vector<int> kinds;
    size_t index;
    std::optional<FormSpan> span;
  } cases[] = {
      {"one form", {T, S, F, B, F}, 3, FormSpan{1, 5}},
      {"fields after the button belong to it", {S, B, F, F}, 1, FormSpan{0, 4}},
      {"ends before the next start", {S, F, B, S, F}, 2, FormSpan{0, 3}},
      {"the nearest start wins", {S, F, S, F, B, S}, 4, FormSpan{2, 5}},
      {"no start before", {F, B, S, F}, 1, std::nullopt},
      {"a start only after", {B, S}, 0, std::nullopt},
      {"out of range", {S, B}, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto span = FormAround(c.kinds, c.index);
    // ASSERT returns from the whole test on a mismatch, so the expected optional is never
    // dereferenced when only one side holds a value.
    ASSERT_EQ(span.has_value(), c.span.has_value()) << c.what;
    if (span) {
      EXPECT_EQ(span->start, c.span->start) << c.what;
      EXPECT_EQ(span->end, c.span->end) << c.what;
    }
  }
}

// A script of keys: letters are typed, the rest named.
struct Step {
  Key key = Key::Other;
  // A zero c means the step carries no character and is sent as key instead, so a NUL can't be
  // typed through a Step.
  char c = 0;
};
Step K(Key key) { return {key, 0}; }
Step C(char c) { return {Key::Other, c}; }

// The caret is a byte offset, and SetText leaves it at the end, as the first case shows: "ab" plus
// 'c' ends at 3. A CR LF pair is inserted, crossed and deleted as one unit. So two Lefts from
// offset 4 in "a\r\nb" land at 1, and Home and End stop at the current line's bounds.
TEST(FieldTextEditor, KeysEditTheTextAroundTheCaret) {
  struct Case {
    const char* what;
    bool multiLine;
    std::string start;
    std::vector<Step> steps;
    std::string text;
    size_t caret;
  } cases[] = {
      {"typing at the end", false, "ab", {C('c')}, "abc", 3},
      {"left then type", false, "ab", {K(Key::Left), C('X')}, "aXb", 2},
      {"home and end", false, "abc", {K(Key::Home), C('<'), K(Key::End), C('>')}, "<abc>", 5},
      {"backspace and delete", false, "abcd", {K(Key::Left), K(Key::Left), K(Key::Backspace), K(Key::Delete)}, "ad", 1},
      {"nothing before the start or after the end", false, "a",
       {K(Key::Right), K(Key::Delete), K(Key::Home), K(Key::Left), K(Key::Backspace)}, "a", 0},
      {"control characters are refused", false, "", {C('\t'), C('\x7F'), C('a')}, "a", 1},
      {"one line takes no Enter", false, "a", {K(Key::Enter)}, "a", 1},
      {"Enter breaks a line with CR LF", true, "ab", {K(Key::Left), K(Key::Enter)}, "a\r\nb", 3},
      {"a line break is one step", true, "a\r\nb", {K(Key::Left), K(Key::Left)}, "a\r\nb", 1},
      {"and one deletion", true, "a\r\nb", {K(Key::Left), K(Key::Backspace)}, "ab", 1},
      {"delete before a line break", true, "a\r\nb", {K(Key::Home), K(Key::Left), K(Key::Delete)}, "ab", 1},
      {"home and end stay on the line", true, "ab\r\ncd",
       {K(Key::Home), C('<'), K(Key::End), C('>')}, "ab\r\n<cd>", 8},
  };
  for (const Case& c : cases) {
    // A fresh editor for each case keeps no caret or text from the case before.
    FieldTextEditor editor(c.multiLine);
    editor.SetText(c.start);
    for (const Step& s : c.steps) {
      // The cast keeps a byte above 127 from reaching Char as a negative value.
      if (s.c) editor.Char(static_cast<unsigned char>(s.c));
      else editor.Key(s.key);
    }
    EXPECT_EQ(editor.Text(), c.text) << c.what;
    EXPECT_EQ(editor.Caret(), c.caret) << c.what;
  }
}

TEST(FieldTextEditor, TheCaretNeverStandsInsideALineBreak) {
  FieldTextEditor editor(true);
  editor.SetText("ab\r\ncd");
  editor.SetCaret(3);
  EXPECT_EQ(editor.Caret(), 2u);
  EXPECT_EQ(editor.CaretPlace().line, 0u);
  editor.SetCaret(5);
  EXPECT_EQ(editor.CaretPlace().line, 1u);
  EXPECT_EQ(editor.CaretPlace().column, 1u);
}

}  // namespace
}  // namespace tolvane::testing
