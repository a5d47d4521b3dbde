/*
 * Tests the path from stored form objects to the property dialogs and back. Read*Properties turn
 * an object's record into a properties struct, and Write*Properties store one. Apply*Properties
 * store one through a shown control: they lay the line out again, replace the control when a field
 * changes kind, and push one undo step. The fixture builds each object kind with its record fields
 * set, shows the objects inline in one paragraph, and compares transfer snapshots. These prove
 * that read-write round trips and undo give records back byte for byte.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "model/form_records.h"
#include "objects/bel_panel.h"
#include "objects/checked_control.h"
#include "objects/form_action.h"
#include "objects/form_button.h"
#include "objects/form_lists.h"
#include "objects/form_properties.h"
#include "objects/form_text_fields.h"
#include "objects_fixture.h"

namespace tolvane::testing {
namespace {

// New records are filled with 0xFF; the objects made here hold what a saved
// object would.
struct FormDialogFixture : ObjectsFixture {
  // Sets the type, name and flags that CreateObject would leave as 0xFF, then lets the caller's
  // set change any of them before the object is returned.
  TYKAoggetto* Field(FormFieldType type, std::function<void(FormFieldRecord&)> set = {}) {
    TYKAoggetto* o = d().CreateObject(inputStat);
    FormFieldRecord rec(*o);
    rec.SetType(type);
    rec.SetName("champ");
    rec.SetValue("");
    rec.SetCheckedByDefault(false);
    rec.SetMultipleSelection(false);
    if (set) set(rec);
    return o;
  }
  TYKAoggetto* Dynamic(DynamicFieldType type, std::function<void(DynamicFieldRecord&)> set = {}) {
    TYKAoggetto* o = d().CreateObject(inputDin);
    DynamicFieldRecord rec(*o);
    rec.SetType(type);
    rec.SetName("dyn");
    rec.SetServerFileName("");
    if (set) set(rec);
    // Written after set runs, so every dynamic object starts with a non-zero reserved byte that
    // applying is expected to clear.
    o->SetU8(dynamic_field_rec::kReserved, 7);  // as a foreign writer may leave it
    return o;
  }
  // Buttons start as a text submit with the caption "Envoyer", and kNoObject for both picture and
  // page.
  TYKAoggetto* Button(std::function<void(FormButtonRecord&)> set = {}) {
    TYKAoggetto* o = d().CreateObject(bottoneCGI);
    FormButtonRecord rec(*o);
    rec.SetAction(ButtonAction::Submit);
    rec.SetName("");
    rec.SetCaption("Envoyer");
    rec.SetSizeInPercent(false);
    rec.SetPictureId(kNoObject);
    rec.SetPageId(kNoObject);
    if (set) set(rec);
    return o;
  }
  // Form starts default to Post, which later tests read back as the starting method.
  TYKAoggetto* Start(std::function<void(FormStartRecord&)> set = {}) {
    TYKAoggetto* o = d().CreateObject(inizioForm);
    FormStartRecord rec(*o);
    rec.SetMethod(FormMethod::Post);
    if (set) set(rec);
    return o;
  }
  // The objects in one paragraph, a word after each; their controls in that order.
  std::vector<TMyyVisual*> ShowInline(const std::vector<TYKAoggetto*>& objects) {
    // The leading tag opens the one paragraph. Each object's tag is followed by " mot ", so the
    // objects sit apart in the text and their controls come back in that order.
    std::string text = "<Z S0 >";
    for (const TYKAoggetto* o : objects) text += Tag(o->ObjectId()) + " mot ";
    Show(text);
    std::vector<TMyyVisual*> out;
    for (ObjectControl* c : ObjectsInTextOrder(surface)) out.push_back(dynamic_cast<TMyyVisual*>(c));
    return out;
  }
  TMyyVisual& ShowOne(TYKAoggetto* object) {
    const auto controls = ShowInline({object});
    // The size check records a failure, and at() throws rather than reading past the end when
    // nothing was shown.
    EXPECT_EQ(controls.size(), 1u);
    return *controls.at(0);
  }
};

// Everything an undo step must bring back: record, content and attributes.
Bytes Snapshot(const TYKAoggetto& o) {
  Bytes out;
  // The transfer form is compared as raw bytes, so any change to record, content or attributes
  // shows up.
  o.SaveToTransfer(out);
  return out;
}

// ByteOrDefault takes only a whole decimal from 0 to 255, with surrounding spaces allowed. An
// empty text, letters, trailing junk, 256, a minus sign or a decimal point all give the default,
// here 99.
TEST(FormDialogs, TypedNumbersFallBackToTheDefaultWhenUnreadable) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"12", 12}, {"0", 0}, {"255", 255}, {" 7 ", 7}, {"", 99}, {"abc", 99},
               {"12x", 99}, {"256", 99}, {"-1", 99}, {"1.5", 99}};
  for (const Case& c : cases) EXPECT_EQ(ByteOrDefault(c.text, 99), c.expected) << '"' << c.text << '"';
}

// ---- form fields

TEST(FormDialogs, AFieldTakesTheTypeOfItsPageAndOnlyThatPagesFields) {
  // Every case starts from the same one-line field.
  auto start = [](FormFieldRecord& r) {
    r.SetValue("avant");
    r.SetSize(33);
    r.SetColumns(44);
    r.SetRows(5);
    r.SetShowsInitialValue(false);
    r.SetCheckedByDefault(false);
  };
  // Each case edits the properties read from the same field, then checks the stored view. Values
  // the chosen page doesn't take keep what start() stored, as size 33 for the check box. An
  // unreadable number takes the page's default.
  struct Case {
    const char* what;
    std::function<void(FormFieldProperties&)> edit;
    FormFieldType type;
    AnsiString value;
    // shows, checked and multiple are the raw flag bytes, expected to be 0 or 1.
    int columns, rows, size, shows, checked, multiple;
    // The content text is the text box's lines, or each option's three cells, each ended by LF.
    std::string content;
  } cases[] = {
      {"text, its size",
       [](auto& p) {
         p.size = "12";
         p.showsInitialValue = true;
       },
       FormFieldType::Text, "nouveau", 44, 5, 12, 1, 0, 0, ""},
      {"password, an unreadable size",
       [](auto& p) {
         p.type = FormFieldType::Password;
         // "large" can't be read, so the size falls back to 20.
         p.size = "large";
       },
       FormFieldType::Password, "nouveau", 44, 5, 20, 0, 0, 0, ""},
      {"text box, lines ended by CR LF",
       [](auto& p) {
         p.type = FormFieldType::TextBox;
         p.columns = "30";
         // The empty rows entry falls back to 10, and lone LF line ends gain a CR. The value typed
         // into p isn't written here, so "avant" stays.
         p.rows = "";
         p.initialText = "un\ndeux\r\ntrois";
         p.showsInitialValue = true;
       },
       FormFieldType::TextBox, "avant", 30, 10, 33, 1, 0, 0, "un\r\ndeux\r\ntrois"},
      {"hidden field: always shows its value",
       [](auto& p) { p.type = FormFieldType::Hidden; },
       FormFieldType::Hidden, "nouveau", 44, 5, 33, 1, 0, 0, ""},
      {"check box, checked",
       [](auto& p) {
         p.type = FormFieldType::CheckBox;
         p.checked = true;
         p.size = "3";  // not on its page
       },
       FormFieldType::CheckBox, "nouveau", 44, 5, 33, 1, 1, 0, ""},
      {"list: the grid becomes the option list, its rows the count",
       [](auto& p) {
         p.type = FormFieldType::List;
         p.size = "";
         p.multiple = true;
         // The empty third row still counts: rows becomes 3 and the content gains three empty
         // lines. The empty size becomes 10.
         p.options = {{"Un", "1", "X"}, {"Deux", "2", ""}, {"", "", ""}};
       },
       FormFieldType::List, "nouveau", 44, 3, 10, 0, 0, 1, "Un\n1\nX\nDeux\n2\n\n\n\n\n"},
      {"drop-down list: never several, a line break in a cell dropped",
       [](auto& p) {
         p.type = FormFieldType::DropDown;
         p.size = "x";
         p.multiple = true;
         // Both the LF in the first cell and the CR in the second are removed from the content.
         // Size "x" gives 0, rows is the option count, 1, and multiple is forced to 0.
         p.options = {{"Trois\nlignes", "3\r", "X"}};
       },
       FormFieldType::DropDown, "nouveau", 44, 1, 0, 0, 0, 0, "Troislignes\n3\nX\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fixture for each case, so every case starts from start() and an empty undo list.
    FormDialogFixture f;
    TMyyVisual& control = f.ShowOne(f.Field(FormFieldType::Text, start));
    FormFieldProperties p = ReadFormFieldProperties(control.BoundObject());
    p.name = "nom";
    p.value = "nouveau";
    p.attributes = "class=\"x\"";
    c.edit(p);
    const std::string caption = control.UndoCaption();  // the step is the field's as it was
    ApplyFormFieldProperties(control, p);
    // A field of another type is shown by a control of its own kind, in the old one's place.
    const auto controls = ObjectsInTextOrder(f.surface);
    ASSERT_EQ(controls.size(), 1u);
    auto& shown = *dynamic_cast<TMyyVisual*>(controls[0]);
    EXPECT_TRUE(shown.ShowsKindOf(shown.BoundObject()));
    const TYKAoggetto& o = shown.BoundObject();
    const FormFieldView v(o);
    EXPECT_EQ(v.Type(), c.type);
    EXPECT_EQ(v.Name(), "nom");
    EXPECT_EQ(v.Value(), c.value);
    EXPECT_EQ(v.Columns(), c.columns);
    EXPECT_EQ(v.Rows(), c.rows);
    EXPECT_EQ(v.Size(), c.size);
    EXPECT_EQ(o.U8(form_field_rec::kShowsInitialValue), c.shows);
    EXPECT_EQ(o.U8(form_field_rec::kChecked), c.checked);
    EXPECT_EQ(o.U8(form_field_rec::kMultiple), c.multiple);
    EXPECT_EQ(ContentText(o), c.content);
    EXPECT_EQ(o.AttributeText(), "class=\"x\"");
    // One apply gives exactly one undo step, named as the field was before the change.
    EXPECT_EQ(f.UndoCaptions(), (std::vector<std::string>{caption}));
  }
}

// The check box takes over the edit's index number, so ControlIndex finds it there. After Undo an
// edit holding the Text record stands at that index again, and the page must still commit.
TEST(FormDialogs, ATextFieldMadeACheckBoxIsShownAsOneAndUndoBringsTheFieldBack) {
  FormDialogFixture f;
  TMyyVisual& control = f.ShowOne(f.Field(FormFieldType::Text));
  const int index = control.IndexNumber();
  FormFieldProperties p = ReadFormFieldProperties(control.BoundObject());
  p.type = FormFieldType::CheckBox;
  ApplyFormFieldProperties(control, p);
  auto* box = dynamic_cast<TMyyCheckBox*>(f.surface.ControlIndex().ControlAt(index));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ObjectsInTextOrder(f.surface), std::vector<ObjectControl*>{box});  // the text names it
  // The check box gets its own fixed width, 13, rather than a width derived from the field size.
  EXPECT_EQ(box->Width(), 13);
  EXPECT_TRUE(box->Visible());
  f.d().UndoList().Undo();
  auto* edit = dynamic_cast<TMyyEdit*>(f.surface.ControlIndex().ControlAt(index));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(FormFieldView(edit->BoundObject()).Type(), FormFieldType::Text);
  EXPECT_TRUE(f.surface.CommitPage());
}

// Reading any object into its struct and writing the struct straight back must leave the transfer
// bytes unchanged. This covers field types 1 to 9, a live list, a percent-sized picture button and
// a Get start with an encoding.
TEST(FormDialogs, WhatTheDialogReadsItWritesBackUnchanged) {
  FormDialogFixture f;
  TYKAoggetto* resource = f.Resource("b.gif", 24, 16);
  std::vector<TYKAoggetto*> objects;
  // Each type gets a different size and every other one a set show flag, so a value written into
  // the wrong slot shows up in the bytes; 4 gets initial text, and 8 and 9 get options.
  for (uint8_t t = 1; t <= 9; ++t)
    objects.push_back(f.Field(static_cast<FormFieldType>(t), [t](FormFieldRecord& r) {
      r.SetValue("v");
      r.SetSize(static_cast<uint8_t>(t + 3));
      r.SetShowsInitialValue(t % 2 == 0);
      r.SetCheckedByDefault(true);
      r.SetMultipleSelection(true);
      if (t == 4) r.SetInitialText("a\r\nb");
      if (t >= 8) r.SetOptions({{"Un", "1", "X"}, {"Deux", "2", "n"}});
    }));
  objects.push_back(f.Dynamic(DynamicFieldType::LiveList, [](auto& r) {
    r.SetServerFileName("liste.txt");
    r.SetCommentRows(2);
  }));
  objects.push_back(f.Button([&](FormButtonRecord& r) {
    r.SetPictureId(resource->ObjectId());
    r.SetNaturalSize(24, 16);
    r.SetDisplaySize(12, 8);
    r.SetSizeInPercent(true);
  }));
  objects.push_back(f.Start([](FormStartRecord& r) {
    r.SetMethod(FormMethod::Get);
    r.SetAction("/cgi");
    r.SetWritesEncoding(true);
    r.SetEncoding("text/plain");
  }));
  for (TYKAoggetto* o : objects) {
    // Kind and State name the object when a comparison fails.
    SCOPED_TRACE(std::to_string(o->Kind()) + " " + std::to_string(o->State()));
    const Bytes before = Snapshot(*o);
    switch (o->Kind()) {
      case inputStat: WriteFormFieldProperties(*o, ReadFormFieldProperties(*o)); break;
      case inputDin: WriteDynamicFieldProperties(*o, ReadDynamicFieldProperties(*o)); break;
      case bottoneCGI: WriteButtonProperties(f.d(), *o, ReadButtonProperties(f.d(), *o)); break;
      // The form start is the only other kind in the list, so default handles it.
      default: WriteFormStartProperties(*o, ReadFormStartProperties(*o)); break;
    }
    // OK clears the reserved byte (tested with the dynamic fields); the rest is as it was.
    if (o->Kind() == inputDin) o->SetU8(dynamic_field_rec::kReserved, 7);
    EXPECT_EQ(Snapshot(*o), before);
  }
}

// Applying size 30 redraws the field at 30 character widths and moves the button by the same
// amount, so the gap between them stays. Undo brings back the width, the empty value and the
// positions.
TEST(FormDialogs, ApplyingShowsTheFieldAgainAndMovesTheTextAfterIt) {
  FormDialogFixture f;
  const auto controls = f.ShowInline({f.Field(FormFieldType::Text, [](auto& r) { r.SetSize(10); }), f.Button()});
  ASSERT_EQ(controls.size(), 2u);
  const int charWidth = SharedFieldMetrics().charWidth;
  ASSERT_EQ(controls[0]->Width(), 10 * charWidth);
  // The gap is measured before the change and must survive both the apply and the undo.
  const int gap = controls[1]->Bounds().left - controls[0]->Bounds().right;

  FormFieldProperties p = ReadFormFieldProperties(controls[0]->BoundObject());
  p.size = "30";
  p.value = "Bonjour";
  p.showsInitialValue = true;
  ApplyFormFieldProperties(*controls[0], p);
  EXPECT_EQ(controls[0]->Width(), 30 * charWidth);
  // With showsInitialValue set, the control shows the new value.
  EXPECT_EQ(controls[0]->GetValue(), "Bonjour");
  EXPECT_EQ(controls[1]->Bounds().left - controls[0]->Bounds().right, gap) << "the button follows the wider field";

  // Undone, the field is as it was, and so is the line.
  f.d().UndoList().Undo();
  EXPECT_EQ(controls[0]->Width(), 10 * charWidth);
  EXPECT_EQ(controls[0]->GetValue(), "");
  EXPECT_EQ(controls[1]->Bounds().left - controls[0]->Bounds().right, gap);
}

// ---- dynamic fields

TEST(FormDialogs, ADynamicFieldTakesItsPageTypeAndOkClearsTheReservedByte) {
  auto start = [](DynamicFieldRecord& r) {
    r.SetColumns(50);
    r.SetRows(6);
    r.SetVisibleRows(4);
    r.SetMultipleSelection(true);
    r.SetCommentRows(1);
    r.SetRowSpacing(1);
  };
  // Every case starts from a List and types 20 columns, an unreadable row count, empty visible
  // rows, no multiple, 3 comment rows and spacing 2. Only the chosen page's values are taken.
  // TextBox takes columns and rows, the unreadable rows giving 10. List takes visible rows, the
  // empty entry giving 10, and multiple. DropDown forces multiple off, and LiveList takes comment
  // rows and spacing. kKeepDynamicType leaves List and all the numbers; name and server file are
  // written in every case.
  struct Case {
    const char* what;
    uint8_t type;
    DynamicFieldType expected;
    int columns, rows, visibleRows, multiple, commentRows, spacing;
  } cases[] = {
      {"a page without a dynamic type keeps the list", kKeepDynamicType, DynamicFieldType::List, 50, 6, 4, 1, 1, 1},
      {"text box: columns, and rows back to their default", static_cast<uint8_t>(DynamicFieldType::TextBox),
       DynamicFieldType::TextBox, 20, 10, 4, 1, 1, 1},
      {"list: visible rows, one selection", static_cast<uint8_t>(DynamicFieldType::List), DynamicFieldType::List, 50,
       6, 10, 0, 1, 1},
      {"drop-down: never several", static_cast<uint8_t>(DynamicFieldType::DropDown), DynamicFieldType::DropDown, 50, 6,
       4, 0, 1, 1},
      {"live list: comment rows and spacing", static_cast<uint8_t>(DynamicFieldType::LiveList),
       DynamicFieldType::LiveList, 50, 6, 4, 1, 3, 2},
      {"free output", static_cast<uint8_t>(DynamicFieldType::FreeOutput), DynamicFieldType::FreeOutput, 50, 6, 4, 1, 1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormDialogFixture f;
    TMyyVisual& control = f.ShowOne(f.Dynamic(DynamicFieldType::List, start));
    DynamicFieldProperties p = ReadDynamicFieldProperties(control.BoundObject());
    EXPECT_EQ(p.type, static_cast<uint8_t>(DynamicFieldType::List));
    p.type = c.type;
    p.name = "dyn";
    p.serverFile = "donnees/liste.txt";
    p.columns = "20";
    p.rows = "beaucoup";
    p.visibleRows = "";
    p.multiple = false;
    p.commentRows = "3";
    p.rowSpacing = "2";
    // The page's copy of the object outlives its control, which a change of
    // type replaces.
    const TYKAoggetto& o = control.BoundObject();
    ApplyDynamicFieldProperties(control, p);
    const DynamicFieldView v(o);
    EXPECT_EQ(v.Type(), c.expected);
    EXPECT_EQ(v.Name(), "dyn");
    EXPECT_EQ(v.ServerFileName(), "donnees/liste.txt");
    EXPECT_EQ(v.Columns(), c.columns);
    EXPECT_EQ(v.Rows(), c.rows);
    EXPECT_EQ(v.VisibleRows(), c.visibleRows);
    EXPECT_EQ(o.U8(dynamic_field_rec::kMultiple), c.multiple);
    EXPECT_EQ(v.CommentRows(), c.commentRows);
    EXPECT_EQ(v.RowSpacing(), c.spacing);
    // Applying writes the reserved byte as 0 on any page, replacing the 7 the fixture put there.
    EXPECT_EQ(o.U8(dynamic_field_rec::kReserved), 0);
  }
}

// ---- buttons

TEST(FormDialogs, AButtonTakesItsKindCaptionPictureAndPage) {
  struct Case {
    const char* what;
    std::function<void(ButtonProperties&, int32_t picture)> edit;
    // The stored action number: SubmitPicture without a picture is stored as 1, the same as the
    // picture cases.
    int action;
    int32_t page;  // 0: the page made by the test
    bool picture;
    int naturalWidth, naturalHeight, displayWidth, displayHeight, percent;
    // Height is only checked when non-zero. Without a picture the control is expected 70 wide for
    // the caption "OK".
    int width, height;  // of the control
  } cases[] = {
      {"text button that clears its form", [](auto& p, int32_t) { p.action = ButtonAction::ClearFields; }, 4, -1,
       false, 5, 5, 6, 6, 0, 70, 0},
      {"a picture submit is written as a submit", [](auto& p, int32_t) { p.action = ButtonAction::SubmitPicture; }, 1,
       -1, false, 5, 5, 6, 6, 0, 70, 0},
      {"changes page", [](auto& p, int32_t) { p.action = ButtonAction::RestoreFields; }, 3, 0, false, 5, 5, 6, 6, 0,
       70, 0},
      {"picture in pixels",
       [](auto& p, int32_t picture) {
         // Pixel sizes are stored as given, and the natural size comes from the picture resource,
         // 24 x 16, not from the record's 5 x 5.
         p.pictureId = picture;
         p.width = 30;
         p.height = 20;
       },
       1, -1, true, 24, 16, 30, 20, 0, 30, 20},
      {"picture in percent of its own size",
       [](auto& p, int32_t picture) {
         // Percent sizes are stored as pixels of the natural size: 50% of 24 is 12 and 200% of 16
         // is 32. The control takes 12 x 32.
         p.pictureId = picture;
         p.sizeInPercent = true;
         p.width = 50;
         p.height = 200;
       },
       1, -1, true, 24, 16, 12, 32, 1, 12, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormDialogFixture f;
    TYKAoggetto* resource = f.Resource("b.gif", 24, 16);
    TYKAoggetto* button = f.Button([](FormButtonRecord& r) {
      r.SetNaturalSize(5, 5);
      r.SetDisplaySize(6, 6);
    });
    // A second page gives the page case an id to point at.
    TYKAtesto* other = f.d().CreatePage();
    TMyyVisual& control = f.ShowOne(button);
    ButtonProperties p = ReadButtonProperties(f.d(), control.BoundObject());
    EXPECT_EQ(p.pictureId, kNoObject);
    p.name = "envoi";
    p.caption = "OK";
    if (c.page == 0) p.pageId = other->ObjectId();
    c.edit(p, resource->ObjectId());
    ApplyButtonProperties(control, p);
    const FormButtonView v(control.BoundObject());
    EXPECT_EQ(static_cast<int>(v.Action()), c.action);
    EXPECT_EQ(v.Name(), "envoi");
    EXPECT_EQ(v.Caption(), "OK");
    EXPECT_EQ(v.PageId(), c.page == 0 ? other->ObjectId() : c.page);
    EXPECT_EQ(v.PictureId(), c.picture ? resource->ObjectId() : kNoObject);
    EXPECT_EQ(v.NaturalWidth(), c.naturalWidth);
    EXPECT_EQ(v.NaturalHeight(), c.naturalHeight);
    EXPECT_EQ(v.DisplayWidth(), c.displayWidth);
    EXPECT_EQ(v.DisplayHeight(), c.displayHeight);
    EXPECT_EQ(control.BoundObject().U8(form_button_rec::kSizeInPercent), c.percent);
    auto* shown = dynamic_cast<TMyyButton*>(&control);
    ASSERT_NE(shown, nullptr);
    // TextButton must be true exactly when no picture was applied.
    EXPECT_EQ(shown->TextButton(), !c.picture);
    EXPECT_EQ(control.Width(), c.width);
    if (c.height > 0) {
      EXPECT_EQ(control.Height(), c.height);
    }
    // Read again, the dialog shows what it was given.
    if (c.picture) {
      const ButtonProperties again = ReadButtonProperties(f.d(), control.BoundObject());
      EXPECT_EQ(again.width, p.width);
      EXPECT_EQ(again.height, p.height);
      EXPECT_EQ(again.naturalWidth, 24);
    }
  }
}

// A stored SubmitPicture reads as Submit in the dialog. Removing the picture makes a text button
// again, at kMinTextWidth for the caption "Envoyer".
TEST(FormDialogs, APictureButtonMadeATextButtonAgain) {
  FormDialogFixture f;
  TYKAoggetto* resource = f.Resource("b.gif", 24, 16);
  TMyyVisual& control = f.ShowOne(f.Button([&](FormButtonRecord& r) {
    r.SetAction(ButtonAction::SubmitPicture);
    r.SetPictureId(resource->ObjectId());
    r.SetNaturalSize(24, 16);
    r.SetDisplaySize(24, 16);
  }));
  ButtonProperties p = ReadButtonProperties(f.d(), control.BoundObject());
  EXPECT_EQ(p.pictureId, resource->ObjectId());
  EXPECT_EQ(p.action, ButtonAction::Submit);
  p.pictureId = kNoObject;
  ApplyButtonProperties(control, p);
  EXPECT_EQ(FormButtonView(control.BoundObject()).PictureId(), kNoObject);
  EXPECT_TRUE(dynamic_cast<TMyyButton&>(control).TextButton());
  EXPECT_EQ(control.Width(), TMyyButton::kMinTextWidth);
}

// ---- form starts

TEST(FormDialogs, AFormStartTakesTheMethodOfItsPage) {
  // Each case starts from a Post start with action "ancien" and a written multipart encoding. It
  // then asks for another method with a new action, no encoding flag and text/plain. Get and Post
  // take all three as typed, and CallPage clears the action and the encoding. Mail and SaveToFile
  // take the action but leave the stored flag and encoding alone.
  struct Case {
    FormMethod method;
    AnsiString action;
    int writes;
    AnsiString encoding;
  } cases[] = {
      {FormMethod::Get, "nouveau", 0, "text/plain"},
      {FormMethod::Post, "nouveau", 0, "text/plain"},
      {FormMethod::CallPage, "", 0, ""},  // nothing to send, nor how
      {FormMethod::Mail, "nouveau", 1, "multipart/form-data"},
      {FormMethod::SaveToFile, "nouveau", 1, "multipart/form-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method));
    FormDialogFixture f;
    TMyyVisual& control = f.ShowOne(f.Start([](FormStartRecord& r) {
      r.SetAction("ancien");
      r.SetWritesEncoding(true);
      r.SetEncoding("multipart/form-data");
    }));
    FormStartProperties p = ReadFormStartProperties(control.BoundObject());
    EXPECT_EQ(p.method, FormMethod::Post);
    EXPECT_EQ(p.action, "ancien");
    p.method = c.method;
    p.action = "nouveau";
    p.writesEncoding = false;
    p.encoding = "text/plain";
    ApplyFormStartProperties(control, p);
    const FormStartView v(control.BoundObject());
    EXPECT_EQ(v.Method(), c.method);
    EXPECT_EQ(v.Action(), c.action);
    EXPECT_EQ(control.BoundObject().U8(form_start_rec::kWritesEncoding), c.writes);
    EXPECT_EQ(v.Encoding(), c.encoding);
  }
}

// ---- undo

TEST(FormDialogs, UndoGivesEachObjectItsRecordBack) {
  // Four objects of different kinds are changed once each, and four undos, latest first, must give
  // each object its exact bytes back. Controls are found by index because a change of type
  // replaces a control.
  FormDialogFixture f;
  TYKAoggetto* resource = f.Resource("b.gif", 24, 16);
  const auto controls = f.ShowInline(
      {f.Field(FormFieldType::List, [](auto& r) { r.SetOptions({{"Un", "1", "X"}}); }),
       f.Dynamic(DynamicFieldType::TextBox), f.Button(), f.Start()});
  ASSERT_EQ(controls.size(), 4u);
  std::vector<Bytes> before;
  std::vector<int> indexes;
  for (TMyyVisual* c : controls) {
    before.push_back(Snapshot(c->BoundObject()));
    indexes.push_back(c->IndexNumber());
  }
  // A field whose type changes gets another control: found again by its index.
  auto at = [&](size_t i) -> TMyyVisual& {
    return *dynamic_cast<TMyyVisual*>(f.surface.ControlIndex().ControlAt(indexes[i]));
  };

  FormFieldProperties field = ReadFormFieldProperties(at(0).BoundObject());
  field.type = FormFieldType::TextBox;
  field.initialText = "texte";
  field.attributes = "style=\"x\"";
  ApplyFormFieldProperties(at(0), field);
  DynamicFieldProperties dynamic = ReadDynamicFieldProperties(at(1).BoundObject());
  dynamic.type = static_cast<uint8_t>(DynamicFieldType::LiveList);
  dynamic.serverFile = "f.txt";
  ApplyDynamicFieldProperties(at(1), dynamic);
  ButtonProperties button = ReadButtonProperties(f.d(), at(2).BoundObject());
  button.pictureId = resource->ObjectId();
  button.width = button.height = 40;
  ApplyButtonProperties(at(2), button);
  FormStartProperties start = ReadFormStartProperties(at(3).BoundObject());
  start.method = FormMethod::Mail;
  start.action = "a@b.c";
  ApplyFormStartProperties(at(3), start);
  ASSERT_EQ(f.UndoCaptions().size(), 4u);

  // i runs from 3 down to 0, so each undo is checked against the object its step belongs to, in
  // reverse order of the applies.
  for (size_t i = 4; i-- > 0;) {
    SCOPED_TRACE(i);
    // The change must show in the bytes before the undo, or the equal snapshot afterwards would
    // prove nothing.
    EXPECT_NE(Snapshot(at(i).BoundObject()), before[i]);
    f.d().UndoList().Undo();
    EXPECT_EQ(Snapshot(at(i).BoundObject()), before[i]);
  }
  // The button was given a picture and then undone, so it must be a text button again.
  EXPECT_TRUE(dynamic_cast<TMyyButton*>(&at(2))->TextButton());
}

}  // namespace
}  // namespace tolvane::testing
