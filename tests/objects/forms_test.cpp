/*
 * Tests the form controls a page surface builds for form objects shown inline, in editing and in
 * preview. FormsFixture creates each object in the fixture's document and fills its record, and
 * ShowInline puts all of them in one paragraph and returns the controls in text order. Clicks are
 * mapped from control-local points to root coordinates, and keys and characters go to the surface,
 * which hands them to the control clicked last. In preview, what a reader does stays on the
 * control and is dropped when preview ends. Outside preview, a change writes the stored record and
 * adds an undo step. SentForm adds recording services, so form sends, mails, file saves and link
 * follows are captured and checked rather than carried out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "model/form_records.h"
#include "objects/checked_control.h"
#include "objects/form_action.h"
#include "objects/form_button.h"
#include "objects/form_lists.h"
#include "objects/form_text_fields.h"
#include "objects_fixture.h"
#include "page/page_text_box.h"
#include "page/placeholder_control.h"
#include "page/selection_stream.h"
#include "richtext/text_box.h"
#include "platform/dialogs.h"
#include "platform/fakes/recording_canvas.h"
#include "platform/process_runner.h"

namespace tolvane::testing {
namespace {

// Gives the shared field metrics back as they were.
struct MetricsGuard {
  // Copied when the guard is built, before a test changes the shared metrics, and written back by
  // the destructor so later tests start from the same values.
  FieldMetrics saved = SharedFieldMetrics();
  ~MetricsGuard() { SharedFieldMetrics() = saved; }
};

// Adds a builder for each kind of form object; each builder creates the object in the fixture's
// document and writes it through a record wrapper, and the controls are later built from that
// record.
struct FormsFixture : ObjectsFixture {
  // The optional callback runs last, so it can override the three defaults set just before it; an
  // empty std::function is skipped.
  TYKAoggetto* Field(FormFieldType type, const std::string& name, std::function<void(FormFieldRecord&)> set = {}) {
    TYKAoggetto* o = d().CreateObject(inputStat);
    FormFieldRecord rec(*o);
    rec.SetType(type);
    rec.SetName(name);
    // As the field dialog leaves them.
    rec.SetShowsInitialValue(false);
    rec.SetCheckedByDefault(false);
    rec.SetMultipleSelection(false);
    if (set) set(rec);
    return o;
  }
  // A dynamic field gets only its type here; anything else, such as the number of visible rows,
  // comes from the callback.
  TYKAoggetto* Dynamic(DynamicFieldType type, std::function<void(DynamicFieldRecord&)> set = {}) {
    TYKAoggetto* o = d().CreateObject(inputDin);
    DynamicFieldRecord rec(*o);
    rec.SetType(type);
    if (set) set(rec);
    return o;
  }
  // Fields that follow a start object in text order belong to its form, as the radio-group and
  // send tests below rely on.
  TYKAoggetto* Start(FormMethod method, const std::string& action) {
    TYKAoggetto* o = d().CreateObject(inizioForm);
    FormStartRecord rec(*o);
    rec.SetMethod(method);
    rec.SetAction(action);
    return o;
  }
  // The picture and page ids start as kNoObject, so a plain button has no picture and no page link
  // unless a test sets one afterwards.
  TYKAoggetto* Button(ButtonAction action, const std::string& name, const std::string& caption) {
    TYKAoggetto* o = d().CreateObject(bottoneCGI);
    FormButtonRecord rec(*o);
    rec.SetAction(action);
    rec.SetName(name);
    rec.SetCaption(caption);
    rec.SetPictureId(kNoObject);
    rec.SetPageId(kNoObject);
    return o;
  }
  // The objects in one paragraph, a blank between two; their controls in that order.
  std::vector<ObjectControl*> ShowInline(const std::vector<TYKAoggetto*>& objects) {
    // Each object's tag is followed by a space, so a blank also follows the last object.
    std::string text = "<Z S0 >";
    for (const TYKAoggetto* o : objects) text += Tag(o->ObjectId()) + " ";
    Show(text);
    // As long as every object produced a control, element i belongs to objects[i].
    return ObjectsInTextOrder(surface);
  }
  // Integer halves of the size, so a 70 x 25 button is clicked at local (35, 12).
  void ClickOn(Control& c) { Click(c.ToRoot({c.Width() / 2, c.Height() / 2})); }
  void ClickAt(Control& c, Point local) { Click(c.ToRoot(local)); }
  // Message boxes raised by the code under test are kept here; the tests read them back with
  // shown() and Texts().
  ScriptedMessages& Messages() { return doc.fake.messages; }
};

// Casts to the expected class and records a non-fatal failure naming the actual dynamic type when
// the cast fails, so callers still assert on the result before using it.
template <class T>
T* As(ObjectControl* c) {
  auto* t = dynamic_cast<T*>(c);
  // The null check keeps typeid from being applied to *nullptr; a null control prints the word
  // null instead.
  EXPECT_NE(t, nullptr) << (c ? typeid(*c).name() : "null");
  return t;
}

// ---- sizes

TEST(FormControls, TakeTheSizeTheirRecordAndTheFieldMetricsGive) {
  // The loop below replaces the shared metrics; the guard puts them back when the test ends.
  MetricsGuard guard;
  // A second, different set of metrics, so each expected size is seen to follow the metrics rather
  // than fixed numbers.
  const FieldMetrics wider{9, 25, 18, 130, "Arial", 8};
  // A fresh fixture is built on each pass after the metrics are set, so the controls take the
  // metrics in force when they are created.
  for (const FieldMetrics& m : {FieldMetrics{}, wider}) {
    SharedFieldMetrics() = m;
    FormsFixture f;
    // Expected sizes are built from these: a text field of size 0 is 20 characters wide, a dynamic
    // text box is 40 columns by 10 rows, and lists and text boxes add 4 to their rows, so 3 rows
    // with an item height of 16 give 52.
    const int cw = m.charWidth, eh = m.editHeight, ih = m.itemHeight, lw = m.listWidth;
    struct Case {
      const char* what;
      TYKAoggetto* object;
      // Compared with typeid of the control, so the exact class must match, not just a base class.
      const std::type_info& cls;
      int width, height;
    } cases[] = {
        {"field of 12 characters", f.Field(FormFieldType::Text, "a", [](auto& r) { r.SetSize(12); }), typeid(TMyyEdit),
         12 * cw, eh},
        {"field of no size", f.Field(FormFieldType::Password, "b"), typeid(TMyyEdit), 20 * cw, eh},
        {"text box 30 x 4", f.Field(FormFieldType::TextBox, "c",
                                    [](auto& r) {
                                      r.SetColumns(30);
                                      r.SetRows(4);
                                    }),
         typeid(TMyyMemo), 30 * cw, 4 * ih + 4},
        {"dynamic text box of no size", f.Dynamic(DynamicFieldType::TextBox), typeid(TMyyMemo), 40 * cw, 10 * ih + 4},
        {"list of 3 rows", f.Field(FormFieldType::List, "d", [](auto& r) { r.SetSize(3); }), typeid(TMyyListBox), lw,
         3 * ih + 4},
        {"dynamic list of 2 rows", f.Dynamic(DynamicFieldType::List, [](auto& r) { r.SetVisibleRows(2); }),
         typeid(TMyyListBox), lw, 2 * ih + 4},
        {"drop-down of 10 characters", f.Field(FormFieldType::DropDown, "e", [](auto& r) { r.SetSize(10); }),
         typeid(TMyyComboBox), 10 * cw, eh},
        {"drop-down of the standard width", f.Field(FormFieldType::DropDown, "f", [](auto& r) { r.SetSize(0); }),
         typeid(TMyyComboBox), lw, eh},
        {"dynamic drop-down", f.Dynamic(DynamicFieldType::DropDown), typeid(TMyyComboBox), lw, eh},
        {"check box", f.Field(FormFieldType::CheckBox, "g"), typeid(TMyyCheckBox), 13, 13},
        {"radio button", f.Field(FormFieldType::Radio, "h"), typeid(TMyyRadioButton), 13, 13},
        {"short caption: 70 pixels", f.Button(ButtonAction::Submit, "i", "OK"), typeid(TMyyButton), 70, eh},
        {"long caption", f.Button(ButtonAction::Submit, "j", "Envoyer le formulaire"), typeid(TMyyButton), 23 * cw,
         eh},
    };
    // All cases are shown in one paragraph, so controls[i] is checked against cases[i].
    std::vector<TYKAoggetto*> objects;
    for (const Case& c : cases) objects.push_back(c.object);
    const std::vector<ObjectControl*> controls = f.ShowInline(objects);
    // Stops before cases is indexed if any object failed to produce a control.
    ASSERT_EQ(controls.size(), std::size(cases));
    for (size_t i = 0; i < controls.size(); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(std::string(c.what) + " with a character width of " + std::to_string(cw));
      EXPECT_EQ(typeid(*controls[i]), c.cls);
      // The client rect starts at the origin, so only its width and height carry the expected
      // size.
      EXPECT_EQ(controls[i]->ClientRect(), Rect::Sized(0, 0, c.width, c.height));
      // The placeholder that stood for it had the same size.
      EXPECT_EQ(PlaceholderControl::StoredSize(controls[i]->BoundObject()), controls[i]->ClientRect());
      // Only a picture button's handles resize it.
      EXPECT_EQ(controls[i]->Group().HandleMode(), 0);
    }
  }
}

// A picture button takes its size the way a picture does: from the record's display size when no
// picture can be found, and from the file itself when the file's size no longer matches the
// record.
TEST(FormControls, APictureButtonIsLaidOutLikeAPicture) {
  FormsFixture f;
  TYKAoggetto* withoutFile = f.Button(ButtonAction::SubmitPicture, "a", "");
  FormButtonRecord(*withoutFile).SetPictureId(123456);  // names nothing
  // With no picture to load, this stored 40 x 30 display size becomes the control's size.
  FormButtonRecord(*withoutFile).SetDisplaySize(40, 30);
  // A 24 x 16 resource, which the record below claims was 10 x 10 and is shown at 50 x 50.
  TYKAoggetto* resource = f.Resource("b.gif", 24, 16);
  TYKAoggetto* changedFile = f.Button(ButtonAction::SubmitPicture, "b", "");
  FormButtonRecord(*changedFile).SetPictureId(resource->ObjectId());
  FormButtonRecord(*changedFile).SetNaturalSize(10, 10);
  FormButtonRecord(*changedFile).SetDisplaySize(50, 50);
  const auto controls = f.ShowInline({withoutFile, changedFile});
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[0]->ClientRect(), Rect::Sized(0, 0, 40, 30));
  // Mode 2 here, against 0 for every control in the size test.
  EXPECT_EQ(controls[0]->Group().HandleMode(), 2);
  // The file changed size since: its own size wins, as for a picture.
  EXPECT_EQ(controls[1]->ClientRect(), Rect::Sized(0, 0, 24, 16));
  // The record is rewritten as well as the control: its display width now follows the file.
  EXPECT_EQ(FormButtonView(controls[1]->BoundObject()).DisplayWidth(), 24);
  // Any point inside the button, here (1, 1), shows the hand cursor.
  EXPECT_EQ(controls[1]->CursorAt({1, 1}), CursorShape::Hand);
  RecordingCanvas canvas;
  controls[1]->PaintTree(canvas, controls[1]->ClientRect());
  // The recording canvas logs its draw calls as text; the test only needs a scaled draw somewhere
  // in that log.
  EXPECT_NE(canvas.Text().find("scaled"), std::string::npos) << canvas.Text();
}

// ---- check boxes and radio buttons

TEST(FormControls, ClickedTwiceACheckBoxIsUncheckedAgainARadioButtonStaysChecked) {
  // undoSteps counts undo-list entries after both clicks.
  struct Case {
    FormFieldType type;
    bool preview;
    bool first, second;
    size_t undoSteps;  // edited here, each change is one
  } cases[] = {
      {FormFieldType::CheckBox, false, true, false, 2},
      {FormFieldType::Radio, false, true, true, 1},
      {FormFieldType::CheckBox, true, true, false, 0},
      {FormFieldType::Radio, true, true, true, 0},
  };
  // A fresh fixture per case, so neither undo entries nor stored flags carry over from the case
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type == FormFieldType::Radio ? "radio" : "check") + (c.preview ? " in preview" : ""));
    FormsFixture f;
    auto* box = As<TMyyCheckedControl>(f.ShowInline({f.Field(c.type, "x")}).at(0));
    ASSERT_NE(box, nullptr);
    // Preview is switched after the control is shown, and the same control is used afterwards.
    f.surface.SetPreview(c.preview);
    const TYKAoggetto& stored = box->BoundObject();
    f.ClickOn(*box);
    EXPECT_EQ(box->Checked(), c.first);
    // In preview a click changes only the control; the stored kChecked byte stays 0, as Field left
    // it.
    EXPECT_EQ(stored.U8(form_field_rec::kChecked) != 0, !c.preview && c.first);
    f.ClickOn(*box);
    // A radio button clicked a second time stays checked, so that click changes nothing and, in
    // editing, adds no undo step: 1 rather than 2.
    EXPECT_EQ(box->Checked(), c.second);
    EXPECT_EQ(stored.U8(form_field_rec::kChecked) != 0, !c.preview && c.second);
    EXPECT_EQ(f.UndoCaptions().size(), c.undoSteps);
  }
}

TEST(FormControls, AToggleInEditingIsUndoneAndSaved) {
  FormsFixture f;
  TYKAoggetto* original = f.Field(FormFieldType::CheckBox, "membre", [](auto& r) { r.SetValue("oui"); });
  auto* box = As<TMyyCheckBox>(f.ShowInline({original}).at(0));
  ASSERT_NE(box, nullptr);

  f.ClickOn(*box);
  // A single toggle makes exactly one undo entry, with this caption.
  EXPECT_EQ(f.UndoCaptions(), (std::vector<std::string>{"Modifier une zone"}));
  EXPECT_EQ(box->BoundObject().U8(form_field_rec::kChecked), 1);
  // Undo puts the stored byte back to 0, and the control follows it.
  f.d().UndoList().Undo();
  EXPECT_EQ(box->BoundObject().U8(form_field_rec::kChecked), 0);
  EXPECT_FALSE(box->Checked());

  // Checked again, the page is written back and the document saved.
  f.ClickOn(*box);
  // Asserted, so the save and reopen below don't run when writing the page back fails.
  ASSERT_TRUE(f.surface.CommitPage());
  const std::string path = f.doc.dir / "forms.yka";
  ASSERT_TRUE(f.d().Save(path));
  // A separate document set on the same fake platform reads the file back; the object is found
  // again by the id it had before saving.
  TYKAset reopened(f.doc.fake.platform());
  ASSERT_TRUE(reopened.Open(path));
  const TYKAoggetto* saved = reopened.FindObject(original->ObjectId());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->U8(form_field_rec::kChecked), 1);
  // The value string survives the save together with the flag.
  EXPECT_EQ(FormFieldView(*saved).Value(), "oui");
}

TEST(FormControls, CheckingARadioButtonInPreviewUnchecksItsGroupInItsForm) {
  FormsFixture f;
  // The inner lambda captures checked by reference; that holds up because Field calls it before
  // returning.
  auto radio = [&](const std::string& name, bool checked) {
    return f.Field(FormFieldType::Radio, name, [&](auto& r) { r.SetCheckedByDefault(checked); });
  };
  // Two forms: indices 1 to 3 follow the first start and index 5 follows the second; indices 1, 2
  // and 5 share the name r.
  const auto controls = f.ShowInline({f.Start(FormMethod::Get, "x"), radio("r", true), radio("r", false),
                                      radio("s", true), f.Start(FormMethod::Get, "y"), radio("r", true)});
  ASSERT_EQ(controls.size(), 6u);
  auto checked = [&](size_t i) { return As<TMyyRadioButton>(controls[i])->Checked(); };
  f.surface.SetPreview(true);
  // Clicking index 2 checks it and unchecks index 1, the only other r in the same form.
  f.ClickOn(*controls[2]);
  EXPECT_FALSE(checked(1));
  EXPECT_TRUE(checked(2));
  EXPECT_TRUE(checked(3)) << "another name";
  EXPECT_TRUE(checked(5)) << "another form";
  // What the reader did is not the document's: leaving preview shows it again.
  f.surface.SetPreview(false);
  // The stored defaults again: index 1 was checked by default and index 2 was not.
  EXPECT_TRUE(checked(1));
  EXPECT_FALSE(checked(2));
}

// Only the exact word, in any mix of cases, checks the box; a trailing space or another word does
// not. When checked, GetValue gives the record's value, and otherwise it gives the empty string.
TEST(FormControls, SetValueChecksOnTheWordCheckedInAnyCase) {
  struct Case {
    const char* text;
    bool checked;
  } cases[] = {{"Checked", true}, {"CHECKED", true}, {"checked", true}, {"checked ", false}, {"oui", false}, {"", false}};
  FormsFixture f;
  auto* box = As<TMyyCheckBox>(
      f.ShowInline({f.Field(FormFieldType::CheckBox, "m", [](auto& r) { r.SetValue("oui"); })}).at(0));
  ASSERT_NE(box, nullptr);
  for (const Case& c : cases) {
    // The cases run in order on one box, so each case also tests going from the previous state,
    // such as unchecking after a check.
    box->SetValue(c.text);
    EXPECT_EQ(box->Checked(), c.checked) << c.text;
    EXPECT_EQ(box->GetValue(), c.checked ? "oui" : "") << c.text;
  }
}

// ---- lists

TEST(FormControls, OptionListsShowOnlyTheirCompleteGroups) {
  // The third group lacks its flag line and its final line feed.
  const std::string options = "Un\n1\n\nDeux\n2\nX\nTrois\n3";
  // Each option is three lines: the shown text, the sent value and a flag. A flag of X or x marks
  // the option selected, so Deux is selected and Un, whose flag line is empty, is not.
  FormsFixture f;
  const auto controls = f.ShowInline(
      {f.Field(FormFieldType::List, "l", [&](auto& r) { r.SetInitialText(options); }),
       f.Field(FormFieldType::DropDown, "c", [&](auto& r) { r.SetInitialText(options); }),
       f.Field(FormFieldType::List, "m",
               [&](auto& r) {
                 // Both groups carry a flag, one of them a lowercase x, so both start selected.
                 r.SetInitialText("Un\n1\nx\nDeux\n2\nX\n");
                 r.SetMultipleSelection(true);
               })});
  auto* list = As<TMyyListBox>(controls.at(0));
  auto* combo = As<TMyyComboBox>(controls.at(1));
  auto* multi = As<TMyyListBox>(controls.at(2));
  ASSERT_TRUE(list && combo && multi);
  // The incomplete Trois group is dropped, leaving two options.
  EXPECT_EQ(list->Options().size(), 2u);
  EXPECT_EQ(list->GetValue(), "2");
  EXPECT_EQ(combo->GetValue(), "2");
  // GetSecondValue gives the shown text of the selected option, where GetValue gives its sent
  // value.
  EXPECT_EQ(combo->GetSecondValue(), "Deux");
  // Several selected: a multi-selection list sends nothing by GetValue.
  EXPECT_EQ(multi->Selection(), (std::vector<size_t>{0, 1}));
  EXPECT_EQ(multi->GetValue(), "");

  RecordingCanvas canvas;
  list->PaintTree(canvas, list->ClientRect());
  const std::string shown = canvas.Text();
  EXPECT_NE(shown.find("\"Un\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("\"Deux\""), std::string::npos) << shown;
  // The incomplete group is not drawn either.
  EXPECT_EQ(shown.find("Trois"), std::string::npos) << shown;
}

TEST(FormControls, ReadersChangeTheSelectionOfListsInPreview) {
  FormsFixture f;
  // Three complete options and none flagged, so nothing starts selected.
  const std::string options = "A\na\n\nB\nb\n\nC\nc\n\n";
  const auto controls =
      f.ShowInline({f.Field(FormFieldType::List, "l",
                            [&](auto& r) {
                              r.SetInitialText(options);
                              r.SetSize(2);  // two rows of three: a scroll bar
                            }),
                    f.Field(FormFieldType::DropDown, "c", [&](auto& r) { r.SetInitialText(options); })});
  auto* list = As<TMyyListBox>(controls.at(0));
  auto* combo = As<TMyyComboBox>(controls.at(1));
  ASSERT_TRUE(list && combo);
  EXPECT_TRUE(list->Selection().empty());

  f.ClickAt(*list, {10, 2 + SharedFieldMetrics().itemHeight + 3});  // editing: only selects the object
  EXPECT_TRUE(list->Selection().empty());
  f.surface.SetPreview(true);
  // y is 2, plus one item height, plus 3, which lands inside the second row; in preview this
  // selects b.
  f.ClickAt(*list, {10, 2 + SharedFieldMetrics().itemHeight + 3});
  EXPECT_EQ(list->GetValue(), "b");
  f.surface.SendKey(KeyEvent{Key::Down, {}});
  EXPECT_EQ(list->GetValue(), "c");
  EXPECT_EQ(list->TopRow(), 1);  // scrolled to show it
  f.surface.SendKey(KeyEvent{Key::Down, {}});  // stays on the last
  EXPECT_EQ(list->GetValue(), "c");
  f.ClickAt(*list, {list->Width() - 6, 4});  // the scroll bar's upper end
  EXPECT_EQ(list->TopRow(), 0);
  // Scrolling moves the view, not the selection.
  EXPECT_EQ(list->GetValue(), "c");

  // Each click shows the next option, round again after the last.
  std::vector<std::string> shown;
  // In preview each click on the drop-down advances it; starting with nothing selected, the first
  // click shows A.
  for (int i = 0; i < 4; ++i) {
    f.ClickOn(*combo);
    shown.push_back(combo->GetSecondValue());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "C", "A"}));
  // The key goes to the drop-down, the control clicked last; after four clicks it is on A, so Up
  // has nowhere to go.
  f.surface.SendKey(KeyEvent{Key::Up, {}});
  EXPECT_EQ(combo->GetValue(), "a");  // stops at the first
  combo->ResetValue();
  // With no option flagged in the text, resetting leaves none shown.
  EXPECT_EQ(combo->GetSecondValue(), "");
}

// ---- typing

TEST(FormControls, FieldsTakeTypedTextInPreviewAndForgetItAfter) {
  FormsFixture f;
  const auto controls = f.ShowInline(
      {f.Field(FormFieldType::Text, "t",
               [](auto& r) {
                 r.SetValue("abc");
                 r.SetShowsInitialValue(true);
               }),
       f.Field(FormFieldType::Password, "p"),
       f.Field(FormFieldType::TextBox, "m", [](auto& r) {
         // CR LF separates memo lines: Lines splits on it, and GetValue joins the lines with it
         // again.
         r.SetInitialText("un\r\ndeux");
         r.SetShowsInitialValue(true);
       })});
  auto* edit = As<TMyyEdit>(controls.at(0));
  auto* password = As<TMyyEdit>(controls.at(1));
  auto* memo = As<TMyyMemo>(controls.at(2));
  ASSERT_TRUE(edit && password && memo);
  // SetShowsInitialValue puts the value in the field before any typing.
  EXPECT_EQ(edit->GetValue(), "abc");
  EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"un", "deux"}));

  f.surface.SetPreview(true);
  // A click right of the text puts the caret at its end.
  f.ClickAt(*edit, {edit->Width() - 4, 5});
  EXPECT_EQ(edit->Caret(), 3u);
  // Trace: the caret goes from 3 to 2, X gives abXc, Home moves to 0, and Delete removes the a,
  // leaving bXc.
  f.surface.SendKey(KeyEvent{Key::Left, {}});
  f.surface.SendChar('X');
  f.surface.SendKey(KeyEvent{Key::Home, {}});
  f.surface.SendKey(KeyEvent{Key::Delete, {}});
  EXPECT_EQ(edit->GetValue(), "bXc");

  f.ClickOn(*password);
  // SendChar takes each character as an unsigned byte.
  for (char c : std::string("secret")) f.surface.SendChar(static_cast<unsigned char>(c));
  EXPECT_EQ(password->GetValue(), "secret");
  // One mark per typed character: six of them here.
  EXPECT_EQ(password->ShownText(), "######");
  RecordingCanvas canvas;
  password->PaintTree(canvas, password->ClientRect());
  // The drawn text doesn't hold the typed word either, only the marks.
  EXPECT_EQ(canvas.Text().find("secret"), std::string::npos) << canvas.Text();

  f.ClickAt(*memo, {memo->Width() - 6, 3});  // the end of the first line
  f.surface.SendKey(KeyEvent{Key::Enter, {}});
  f.surface.SendChar('!');
  // Enter at the end of the first line inserts a CR LF, and the ! starts the new line.
  EXPECT_EQ(memo->GetValue(), "un\r\n!\r\ndeux");

  // Leaving preview drops every typed change, and each field shows its record's value again.
  f.surface.SetPreview(false);
  EXPECT_EQ(edit->GetValue(), "abc");
  EXPECT_EQ(password->GetValue(), "");
  EXPECT_EQ(memo->GetValue(), "un\r\ndeux");
}

// Within the document an edit field's record carries the text it shows (what
// printing a previewed page prints: a password as its marks); a copy made for
// another document carries none of it.
TEST(FormControls, ASameDocumentStreamCarriesWhatEditFieldsShow) {
  FormsFixture f;
  const auto controls = f.ShowInline({f.Field(FormFieldType::Text, "t"), f.Field(FormFieldType::Password, "p")});
  auto* edit = As<TMyyEdit>(controls.at(0));
  auto* password = As<TMyyEdit>(controls.at(1));
  ASSERT_TRUE(edit && password);
  f.surface.SetPreview(true);
  f.ClickOn(*edit);
  for (char c : std::string("durand")) f.surface.SendChar(static_cast<unsigned char>(c));
  f.ClickOn(*password);
  for (char c : std::string("secret")) f.surface.SendChar(static_cast<unsigned char>(c));
  // The surface's text box as a rich text control, so its whole text can be selected.
  auto* box = dynamic_cast<TYKAbox*>(&f.surface.TextBox()->AsControl());
  ASSERT_TRUE(box);
  const int last = box->ParagraphCount() - 1;
  // From the start of the first paragraph to the end of the last, so both fields lie inside the
  // selection.
  box->SelectRange({0, 0}, {last, static_cast<int>(box->Paragraph(last).text.size())});
  // transfer false writes the stream for this document; true writes it for another document.
  const auto text = [&](bool transfer) {
    const Bytes bytes = WriteSelectionStream(f.surface, *box, transfer).stream;
    return std::string(bytes.begin(), bytes.end());
  };
  const std::string same = text(false), other = text(true);
  // The same-document stream holds this key and the typed text, with the password present only as
  // its marks.
  EXPECT_NE(same.find("thevaluetoprint"), std::string::npos);
  EXPECT_NE(same.find("durand"), std::string::npos);
  EXPECT_NE(same.find("######"), std::string::npos);
  EXPECT_EQ(same.find("secret"), std::string::npos);
  EXPECT_EQ(other.find("thevaluetoprint"), std::string::npos);
  EXPECT_EQ(other.find("durand"), std::string::npos);
}

// ---- the form action

// A form of every kind of field, and its button, in a document saved as "club.yka".
struct SentForm {
  FormsFixture f;
  std::vector<ObjectControl*> controls;
  // Records each process started; setting succeed to false makes starting fail.
  RecordingProcessRunner runner;
  // Answers save-file requests from its chosen queue and records each request it gets.
  ScriptedFileChooser files;
  std::vector<std::string> posted, mailed;
  std::vector<int32_t> followed;
  // mailForm returns this value, so a test can make sending mail fail.
  bool mailWorks = true;
  std::string documentPath;

  struct Options {
    std::string action = "http://example.org/cgi";
    bool withStart = true;
    bool resetButtons = false;  // clear and restore buttons after the form's fields
    // Becomes the send button's page id; kNoObject leaves the button without a link.
    int32_t pageLink = kNoObject;
  };
  explicit SentForm(FormMethod method) : SentForm(method, Options{}) {}
  // The services are hooked before any object is created or shown, so every send the controls make
  // ends up in these vectors.
  SentForm(FormMethod method, const Options& o) {
    f.services.runner = &runner;
    f.services.files = &files;
    // Address and data are joined with a bar, so one string comparison checks both.
    f.services.postForm = [this](const std::string& address, const std::string& data) {
      posted.push_back(address + "|" + data);
    };
    f.services.mailForm = [this](const std::string& to, const std::string& subject, const std::string& body) {
      mailed.push_back(to + "|" + subject + "|" + body);
      return mailWorks;
    };
    f.services.onFollowLink = [this](int32_t target) { followed.push_back(target); };
    std::vector<TYKAoggetto*> objects;
    // Without a start object the fields have no form start, and so no action address.
    if (o.withStart) objects.push_back(f.Start(method, o.action));
    objects.push_back(f.Field(FormFieldType::Text, "nom", [](auto& r) {
      r.SetValue("Jean Dupont");
      r.SetShowsInitialValue(true);
    }));
    // The & in this value shows how each method escapes it.
    objects.push_back(f.Field(FormFieldType::Hidden, "h", [](auto& r) { r.SetValue("a&b"); }));
    objects.push_back(f.Field(FormFieldType::CheckBox, "membre", [](auto& r) {
      r.SetValue("oui");
      r.SetCheckedByDefault(true);
    }));
    // Unchecked by default, so r appears in none of the expected data strings.
    objects.push_back(f.Field(FormFieldType::Radio, "r", [](auto& r) { r.SetValue("1"); }));
    // The button's own name=caption pair is sent last, after the drop-down that follows it in the
    // text.
    TYKAoggetto* send = f.Button(ButtonAction::Submit, "envoyer", "Envoyer");
    FormButtonRecord(*send).SetPageId(o.pageLink);
    objects.push_back(send);
    // After the button, still in the form.
    objects.push_back(f.Field(FormFieldType::DropDown, "choix", [](auto& r) { r.SetInitialText("Un\nu\nX\n"); }));
    if (o.resetButtons) {
      objects.push_back(f.Button(ButtonAction::ClearFields, "", "Effacer"));
      objects.push_back(f.Button(ButtonAction::RestoreFields, "", "Annuler"));
    }
    // Saved before the controls are shown, so the document has a path, which the mail subject and
    // the file header include.
    documentPath = f.doc.dir / "club.yka";
    EXPECT_TRUE(f.d().Save(documentPath));
    controls = f.ShowInline(objects);
  }
  // Finds a control by button caption or by field name. A missing name fails the test and returns
  // the first control, so the caller can go on.
  ObjectControl& Named(const std::string& name) {
    for (ObjectControl* c : controls) {
      const TYKAoggetto& o = c->BoundObject();
      const std::string n = o.Kind() == bottoneCGI ? FormButtonView(o).Caption() : FormFieldView(o).Name();
      if (n == name) return *c;
    }
    ADD_FAILURE() << "no " << name;
    return *controls.front();
  }
  // True only when no process was started and nothing was posted, mailed or requested as a file.
  bool NothingSent() const { return runner.started.empty() && posted.empty() && mailed.empty() && files.requests.empty(); }
};

TEST(FormControls, AButtonSendsItsFormByItsMethodInPreview) {
  // Get and Post percent-encode the space and the &. Get joins pairs with &, and Post and
  // SaveToFile end each pair with CR LF. The checked box and the drop-down come before the
  // button's pair in every case.
  struct Case {
    FormMethod method;
    std::string data;
  } cases[] = {
      {FormMethod::Get, "nom=Jean%20Dupont&h=a%26b&membre=oui&choix=u&envoyer=Envoyer"},
      {FormMethod::Post, "nom=Jean%20Dupont\r\nh=a%26b\r\nmembre=oui\r\nchoix=u\r\nenvoyer=Envoyer\r\n"},
      {FormMethod::Mail, "nom=Jean Dupont\r\nh=a&b%0dmembre=oui%0dchoix=u\r\nenvoyer=Envoyer\r\n"},
      {FormMethod::SaveToFile, "nom=Jean Dupont\r\nh=a&b\r\nmembre=oui\r\nchoix=u\r\nenvoyer=Envoyer\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method));
    SentForm form(c.method);
    // Seven: the start, five fields and the button.
    ASSERT_EQ(form.controls.size(), 7u);
    form.f.ClickOn(form.Named("Envoyer"));  // editing: nothing is sent
    EXPECT_TRUE(form.NothingSent());

    const std::string out = form.f.doc.dir / "form.txt";
    // A queued answer for the save dialog, which only SaveToFile asks for.
    form.files.chosen.push_back(ChosenFile{out, 1});
    form.f.surface.SetPreview(true);
    form.f.ClickOn(form.Named("Envoyer"));
    // The saved document's path in brackets, as the mail subject and the file header carry it.
    const std::string from = "(" + form.documentPath + ")";
    switch (c.method) {
      case FormMethod::Get:
        // Get starts the platform opener on the action address, with the data as its query.
        EXPECT_EQ(form.runner.started,
                  (std::vector<std::vector<std::string>>{{"xdg-open", "http://example.org/cgi?" + c.data}}));
        break;
      case FormMethod::Post: EXPECT_EQ(form.posted, (std::vector<std::string>{"http://example.org/cgi|" + c.data})); break;
      case FormMethod::Mail:
        EXPECT_EQ(form.mailed, (std::vector<std::string>{"http://example.org/cgi|Email from: " + from + "|" + c.data}));
        break;
      default: {
        // The action address becomes the save dialog's title.
        ASSERT_EQ(form.files.requests.size(), 1u);
        EXPECT_EQ(form.files.requests[0].title, "http://example.org/cgi");
        EXPECT_EQ(form.files.requests[0].defaultExtension, ".txt");
        const Bytes written = ReadAll(out);
        EXPECT_EQ(std::string(written.begin(), written.end()), "Form from: " + from + "\r\n--\xA7\xA7--\r\n" + c.data);
      }
    }
    // A successful send shows no message.
    EXPECT_TRUE(form.f.Messages().shown().empty());
  }
}

TEST(FormControls, WhatCannotBeSentIsSaidAndWhatHasNoAddressIsNotSent) {
  {
    SentForm form(FormMethod::Get);
    // Starting the opener fails, and the cannot-send message must be shown.
    form.runner.succeed = false;
    form.f.surface.SetPreview(true);
    form.f.ClickOn(form.Named("Envoyer"));
    EXPECT_EQ(form.f.Messages().Texts(), (std::vector<std::string>{kCannotSendForm}));
  }
  {
    SentForm form(FormMethod::Mail);
    form.mailWorks = false;  // no sender or server set
    form.f.surface.SetPreview(true);
    form.f.ClickOn(form.Named("Envoyer"));
    EXPECT_EQ(form.f.Messages().Texts(), (std::vector<std::string>{kCannotSendForm}));
  }
  // With a start whose action is empty, or with no start at all, Post sends nothing and shows no
  // message.
  for (const bool withStart : {true, false}) {
    SentForm::Options o;
    o.withStart = withStart;
    if (withStart) o.action = "";
    SentForm form(FormMethod::Post, o);
    form.f.surface.SetPreview(true);
    form.f.ClickOn(form.Named("Envoyer"));
    EXPECT_TRUE(form.NothingSent());
    EXPECT_TRUE(form.f.Messages().shown().empty());
  }
}

TEST(FormControls, ThePageLinkOfAButtonIsFollowedInPreview) {
  for (const bool withStart : {true, false}) {
    SentForm::Options o;
    o.withStart = withStart;
    o.pageLink = 0x01000007;
    SentForm form(FormMethod::Post, o);
    // In editing the link is not followed.
    form.f.ClickOn(form.Named("Envoyer"));
    EXPECT_TRUE(form.followed.empty());
    form.f.surface.SetPreview(true);
    form.f.ClickOn(form.Named("Envoyer"));
    EXPECT_EQ(form.followed, (std::vector<int32_t>{0x01000007}));
    // The link is followed whether or not there is a form; the post happens only when there is
    // one.
    EXPECT_EQ(form.posted.size(), withStart ? 1u : 0u);
  }
}

TEST(FormControls, ResetButtonsClearOrRestoreTheirWholeForm) {
  for (const bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "preview" : "editing");
    SentForm::Options o;
    o.resetButtons = true;
    SentForm form(FormMethod::Get, o);
    auto* name = As<TMyyEdit>(&form.Named("nom"));
    auto* member = As<TMyyCheckBox>(&form.Named("membre"));
    auto* choice = As<TMyyComboBox>(&form.Named("choix"));
    ASSERT_TRUE(name && member && choice);
    form.f.surface.SetPreview(preview);

    // Clear empties the text, unchecks the box and leaves the drop-down showing no option, in
    // editing and in preview alike.
    form.f.ClickOn(form.Named("Effacer"));
    EXPECT_EQ(name->GetValue(), "");
    EXPECT_FALSE(member->Checked());
    EXPECT_EQ(choice->GetSecondValue(), "");
    // Restore brings back each field's initial state from its record: the shown text, the default
    // check and the flagged option.
    form.f.ClickOn(form.Named("Annuler"));
    EXPECT_EQ(name->GetValue(), "Jean Dupont");
    EXPECT_TRUE(member->Checked());
    EXPECT_EQ(choice->GetSecondValue(), "Un");

    // Neither sends anything nor changes the document.
    EXPECT_TRUE(form.NothingSent());
    // No undo step is added: the reset buttons don't edit records.
    EXPECT_TRUE(form.f.UndoCaptions().empty());
    // The stored default is still checked after the clear.
    EXPECT_EQ(member->BoundObject().U8(form_field_rec::kChecked), 1);
  }
}

}  // namespace
}  // namespace tolvane::testing
