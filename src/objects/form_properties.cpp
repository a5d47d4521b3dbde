/*
 * Moves the properties of form objects between their records and the structs that the properties
 * dialogs edit. Each Read function turns a record into text and flags, and replaces an unknown
 * type, method or action with a default. Each Write function checks the values and writes them
 * back, turning number text into bytes with a fallback. Each Apply function makes the undo step
 * first, so that it holds the old record, then writes the new values. It then has ShowAgain either
 * refresh the control or replace it with a new one.
 */
#include "objects/form_properties.h"

#include <algorithm>
#include <charconv>

#include "common/bytes.h"
#include "model/document.h"
#include "model/object.h"
#include "model/picture.h"
#include "model/record_fields.h"
#include "objects/form_button.h"
#include "objects/image.h"
#include "objects/visual.h"
#include "page/page.h"

namespace tolvane {

const char* const kNewFieldTitle = "Ins\xC3\xA9rer des \xC3\xA9l\xC3\xA9ments \xC3\xA0 la page";
const char* const kFieldPropertiesTitle = "Propri\xC3\xA9t\xC3\xA9s des \xC3\xA9l\xC3\xA9ments de la page";

// Trims only blanks, then requires the whole text to be a decimal number from 0 to 255. " 12 "
// gives 12. "12px", "", "-1", "300" and "+5" give the fallback, since from_chars accepts no plus
// sign.
uint8_t ByteOrDefault(std::string_view text, uint8_t fallback) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > 255)
    return fallback;
  return static_cast<uint8_t>(value);
}

namespace {

std::string Number(int value) { return std::to_string(value); }

// A grid cell is one line of the option list: a line break typed or pasted
// into it would shift every group after it.
AnsiString OneLine(const AnsiString& text) {
  AnsiString out;
  for (const char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

// Text box lines end with CR LF, whatever the editor gave.
AnsiString CrLfLines(std::string_view text) {
  AnsiString out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Drops every CR and puts one before each LF, so "a\r\nb" and "a\nb" both become "a\r\nb". A
    // lone CR is simply removed.
    if (text[i] == '\r') continue;
    if (text[i] == '\n') out += '\r';
    out += text[i];
  }
  return out;
}

bool IsFieldType(FormFieldType t) {
  const auto v = static_cast<uint8_t>(t);
  // Only type values 1 to 9 count as field types. Any other value is read and written as Text.
  return v >= 1 && v <= 9;
}

bool IsDynamicType(uint8_t t) {
  // Values that the switch does not list fall through to false.
  switch (static_cast<DynamicFieldType>(t)) {
    case DynamicFieldType::TextBox:
    case DynamicFieldType::List:
    case DynamicFieldType::DropDown:
    case DynamicFieldType::LiveList:
    case DynamicFieldType::FreeOutput: return true;
  }
  return false;
}

TYKAoggetto* PictureResource(TYKAset& doc, int32_t id) {
  if (id == kNoObject) return nullptr;
  // Newer records name the picture by its id, older ones by its slot.
  TYKAoggetto* r = doc.FindObject(id);
  // An id that names no picture object is tried as a slot among the pictures, but only when it is
  // not negative.
  if (!r || r->Kind() != immagine) r = id >= 0 ? doc.ObjectAt(immagine, id) : nullptr;
  // A picture that is free is never returned.
  return r && r->Kind() == immagine && !r->IsFree() ? r : nullptr;
}

// The object's control shows the record again, and the line it stands in
// takes its new size; a field whose type changed gets a control of its new
// kind in its place (`control` is gone then).
void ShowAgain(TMyyVisual& control) {
  if (!control.ShowsKindOf(control.BoundObject())) {
    // The page replaces the control, so the return comes straight after and nothing may touch
    // `control` once it is replaced.
    control.Page().RemakeControl(control);
    return;
  }
  control.Refresh();
  control.Layout(control.AvailableWidth());
  control.SizeChanged();
}

}  // namespace

// ---- form field

FormFieldProperties ReadFormFieldProperties(const TYKAoggetto& field) {
  const FormFieldView v(field);
  FormFieldProperties p;
  p.title = kFieldPropertiesTitle;
  // An unknown type is shown as Text, so the dialog always has a valid choice.
  p.type = IsFieldType(v.Type()) ? v.Type() : FormFieldType::Text;
  p.name = v.Name();
  p.value = v.Value();
  p.size = Number(v.Size());
  p.columns = Number(v.Columns());
  p.rows = Number(v.Rows());
  p.showsInitialValue = v.ShowsInitialValue();
  p.checked = v.CheckedByDefault();
  p.multiple = v.MultipleSelection();
  // Initial text and options are read only for the types that use them.
  if (p.type == FormFieldType::TextBox) p.initialText = v.InitialText();
  if (p.type == FormFieldType::List || p.type == FormFieldType::DropDown) p.options = v.Options();
  p.attributes = field.AttributeText();
  return p;
}

void WriteFormFieldProperties(TYKAoggetto& field, const FormFieldProperties& p) {
  const FormFieldType type = IsFieldType(p.type) ? p.type : FormFieldType::Text;
  FormFieldRecord rec(field);
  rec.SetType(type);  // first: what the type fixes goes with it
  rec.SetName(p.name);
  // Parsed once with the type's own default size. Only the text-like types and the list types
  // store it.
  const uint8_t size = ByteOrDefault(p.size, DefaultFieldSize(type));
  // Each type writes only the fields it uses. Fields the type does not use are not written.
  switch (type) {
    case FormFieldType::Text:
    case FormFieldType::Password:
    case FormFieldType::File:
      rec.SetValue(p.value);
      rec.SetSize(size);
      rec.SetShowsInitialValue(p.showsInitialValue);
      break;
    case FormFieldType::TextBox:
      rec.SetColumns(ByteOrDefault(p.columns, kDefaultTextBoxColumns));
      rec.SetRows(ByteOrDefault(p.rows, kDefaultTextBoxRows));
      rec.SetInitialText(CrLfLines(p.initialText));
      rec.SetShowsInitialValue(p.showsInitialValue);
      break;
    case FormFieldType::Hidden: rec.SetValue(p.value); break;
    case FormFieldType::Radio:
    case FormFieldType::CheckBox:
      rec.SetValue(p.value);
      rec.SetCheckedByDefault(p.checked);
      break;
    case FormFieldType::List:
    case FormFieldType::DropDown: {
      rec.SetValue(p.value);
      rec.SetSize(size);
      rec.SetMultipleSelection(p.multiple);
      // The record counts the options in a byte.
      std::vector<FormOption> options;
      // Extra options are dropped: with 300 options, the first 255 are kept. Text, value and flag
      // each lose any line breaks.
      for (size_t i = 0; i < p.options.size() && i < 255; ++i)
        options.push_back({OneLine(p.options[i].text), OneLine(p.options[i].value), OneLine(p.options[i].flag)});
      rec.SetOptions(options);
      break;
    }
    default: break;
  }
  // The attributes are written whatever the type is.
  field.SetAttributeText(p.attributes);
}

void ApplyFormFieldProperties(TMyyVisual& control, const FormFieldProperties& p) {
  // The undo step is made before writing, so that undoing brings back the old record.
  control.MakeUndoStep();
  WriteFormFieldProperties(control.BoundObject(), p);
  ShowAgain(control);
}

// ---- dynamic form field

DynamicFieldProperties ReadDynamicFieldProperties(const TYKAoggetto& field) {
  const DynamicFieldView v(field);
  DynamicFieldProperties p;
  const auto type = static_cast<uint8_t>(v.Type());
  // An unknown type becomes kKeepDynamicType. Written back, that value fails IsDynamicType, so the
  // stored type and its fields stay as they are.
  p.type = IsDynamicType(type) ? type : kKeepDynamicType;
  p.name = v.Name();
  p.serverFile = v.ServerFileName();
  p.columns = Number(v.Columns());
  p.rows = Number(v.Rows());
  p.visibleRows = Number(v.VisibleRows());
  p.multiple = v.MultipleSelection();
  p.commentRows = Number(v.CommentRows());
  p.rowSpacing = Number(v.RowSpacing());
  return p;
}

void WriteDynamicFieldProperties(TYKAoggetto& field, const DynamicFieldProperties& p) {
  DynamicFieldRecord rec(field);
  if (IsDynamicType(p.type)) {
    const auto type = static_cast<DynamicFieldType>(p.type);
    rec.SetType(type);
    switch (type) {
      case DynamicFieldType::TextBox:
        rec.SetColumns(ByteOrDefault(p.columns, kDefaultTextBoxColumns));
        rec.SetRows(ByteOrDefault(p.rows, kDefaultTextBoxRows));
        break;
      case DynamicFieldType::List:
        rec.SetVisibleRows(ByteOrDefault(p.visibleRows, kDefaultVisibleRows));
        rec.SetMultipleSelection(p.multiple);
        break;
      case DynamicFieldType::LiveList:
        // The comment rows and the row spacing fall back to 0, not to a stored default.
        rec.SetCommentRows(ByteOrDefault(p.commentRows, 0));
        rec.SetRowSpacing(ByteOrDefault(p.rowSpacing, 0));
        break;
      default: break;
    }
  }
  // The name and the server file are written whatever the type is.
  rec.SetName(p.name);
  rec.SetServerFileName(p.serverFile);
  // The reserved byte is set to 0 on every write.
  field.SetU8(dynamic_field_rec::kReserved, 0);
}

void ApplyDynamicFieldProperties(TMyyVisual& control, const DynamicFieldProperties& p) {
  control.MakeUndoStep();
  WriteDynamicFieldProperties(control.BoundObject(), p);
  ShowAgain(control);
}

// ---- form button

bool ButtonPictureSize(TYKAset& doc, int32_t pictureId, int& width, int& height) {
  // Cleared first, so a false return leaves 0 by 0.
  width = height = 0;
  TYKAoggetto* r = PictureResource(doc, pictureId);
  if (!r) return false;
  // The loaded picture's size is preferred. Without one, the picture record's stored size is used,
  // with a negative value read as 0.
  if (const TYKApicture* picture = r->GetPicture()) {
    width = picture->width;
    height = picture->height;
  } else {
    width = std::max<int>(0, r->I16(picture_rec::kWidth));
    height = std::max<int>(0, r->I16(picture_rec::kHeight));
  }
  // True whenever the picture resource exists, even when both sizes are 0.
  return true;
}

ButtonProperties ReadButtonProperties(TYKAset& doc, const TYKAoggetto& button) {
  const FormButtonView v(button);
  ButtonProperties p;
  p.name = v.Name();
  p.caption = v.Caption();
  // Any action other than restoring or clearing is read as Submit.
  switch (v.Action()) {
    case ButtonAction::RestoreFields:
    case ButtonAction::ClearFields: p.action = v.Action(); break;
    default: p.action = ButtonAction::Submit; break;
  }
  p.pageId = v.PageId();
  p.attributes = button.AttributeText();
  TYKAoggetto* picture = PictureResource(doc, v.PictureId());
  // The stored id is replaced by the picture's object id, even when the record named it by its
  // slot.
  p.pictureId = picture ? picture->ObjectId() : kNoObject;
  if (!picture) return p;
  // When the picture gives no usable size, the size stored in the button's record is used.
  if (!ButtonPictureSize(doc, p.pictureId, p.naturalWidth, p.naturalHeight) || p.naturalWidth <= 0 ||
      p.naturalHeight <= 0) {
    p.naturalWidth = v.NaturalWidth();
    p.naturalHeight = v.NaturalHeight();
  }
  p.sizeInPercent = v.SizeInPercent();
  p.width = v.DisplayWidth();
  p.height = v.DisplayHeight();
  // Sizes stored in pixels are shown as percentages of the natural size: 40 of 80 pixels reads as
  // 50. This is done only when the natural size is known.
  if (p.sizeInPercent && p.naturalWidth > 0 && p.naturalHeight > 0) {
    p.width = p.width * 100 / p.naturalWidth;
    p.height = p.height * 100 / p.naturalHeight;
  }
  return p;
}

void WriteButtonProperties(TYKAset& doc, TYKAoggetto& button, const ButtonProperties& p) {
  FormButtonRecord rec(button);
  rec.SetName(p.name);
  rec.SetCaption(p.caption);
  const bool knownAction = p.action == ButtonAction::RestoreFields || p.action == ButtonAction::ClearFields;
  rec.SetAction(knownAction ? p.action : ButtonAction::Submit);
  // A negative page id is stored as kNoObject.
  rec.SetPageId(p.pageId >= 0 ? p.pageId : kNoObject);
  button.SetAttributeText(p.attributes);
  TYKAoggetto* picture = PictureResource(doc, p.pictureId);
  // Without a picture, only the picture id is cleared. No sizes are written.
  if (!picture) {
    rec.SetPictureId(kNoObject);
    return;
  }
  int naturalWidth = 0, naturalHeight = 0;
  // The result is not checked. An unknown size stays 0, which the percent case below handles.
  ButtonPictureSize(doc, picture->ObjectId(), naturalWidth, naturalHeight);
  int width = std::max(0, p.width), height = std::max(0, p.height);
  // Percentages become pixels here: 50 percent of an 80-pixel picture is stored as 40, which
  // ReadButtonProperties shows as 50 again. When the natural size is unknown, kSizeWithoutPicture
  // is used.
  if (p.sizeInPercent) {
    const bool known = naturalWidth > 0 && naturalHeight > 0;
    width = known ? naturalWidth * width / 100 : TMyyButton::kSizeWithoutPicture;
    height = known ? naturalHeight * height / 100 : TMyyButton::kSizeWithoutPicture;
  }
  rec.SetPictureId(picture->ObjectId());
  rec.SetNaturalSize(ClampToI16(naturalWidth), ClampToI16(naturalHeight));
  rec.SetDisplaySize(ClampToI16(width), ClampToI16(height));
  rec.SetSizeInPercent(p.sizeInPercent);
}

void ApplyButtonProperties(TMyyVisual& control, const ButtonProperties& p) {
  control.MakeUndoStep();
  WriteButtonProperties(control.Document(), control.BoundObject(), p);
  ShowAgain(control);
}

// ---- form start

FormStartProperties ReadFormStartProperties(const TYKAoggetto& start) {
  const FormStartView v(start);
  FormStartProperties p;
  const auto method = static_cast<uint8_t>(v.Method());
  // Only method values 1 to 5 are accepted. Any other value is read as Post.
  p.method = method >= 1 && method <= 5 ? v.Method() : FormMethod::Post;
  p.action = v.Action();
  p.writesEncoding = v.WritesEncoding();
  p.encoding = v.Encoding();
  return p;
}

void WriteFormStartProperties(TYKAoggetto& start, const FormStartProperties& p) {
  const auto method = static_cast<uint8_t>(p.method);
  const FormMethod m = method >= 1 && method <= 5 ? p.method : FormMethod::Post;
  FormStartRecord rec(start);
  rec.SetMethod(m);
  // Get and Post write everything. Other methods than the page call write only the action, so the
  // stored encoding fields are not written.
  switch (m) {
    case FormMethod::Get:
    case FormMethod::Post:
      rec.SetAction(p.action);
      rec.SetWritesEncoding(p.writesEncoding);
      rec.SetEncoding(p.encoding);
      break;
    case FormMethod::CallPage:
      // The button's page is shown: there is nothing to send, nor how.
      rec.SetAction({});
      rec.SetWritesEncoding(false);
      rec.SetEncoding({});
      break;
    default: rec.SetAction(p.action); break;
  }
}

void ApplyFormStartProperties(TMyyVisual& control, const FormStartProperties& p) {
  control.MakeUndoStep();
  WriteFormStartProperties(control.BoundObject(), p);
  ShowAgain(control);
}

}  // namespace tolvane
