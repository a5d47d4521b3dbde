// What the property dialogs of form objects show and edit, as plain values:
// a form field, a dynamic field, a form button and a form start. The engine
// reads them from an object and applies them to the control that shows it
// (one undo step first, then only the record fields the dialog owns, then
// the control shown and its line laid out anew); the forms only show them.
// Texts are in the document's character set unless said otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ansi.h"
#include "model/form_records.h"

namespace tolvane {

class TMyyVisual;
class TYKAoggetto;
class TYKAset;

// A number typed into a dialog as text, for a byte field: `fallback` when
// the text is empty, not a number, or outside 0..255.
uint8_t ByteOrDefault(std::string_view text, uint8_t fallback);

// ---- form field (inputStat 1..9)

// The field dialog's titles (UTF-8).
extern const char* const kNewFieldTitle;
extern const char* const kFieldPropertiesTitle;

struct FormFieldProperties {
  std::string title = kNewFieldTitle;  // UTF-8
  FormFieldType type = FormFieldType::Text;
  AnsiString name;
  // The initial text (1..3), the submitted value (5..7), or the parameter
  // whose value selects an option (8, 9).
  AnsiString value;
  // As typed: an unreadable number gives the type's default.
  std::string size, columns, rows;
  bool showsInitialValue = false;  // 1..4
  bool checked = false;            // 6, 7
  bool multiple = false;           // 8
  AnsiString initialText;          // 4, lines ended by CR LF
  std::vector<FormOption> options; // 8, 9: one per grid row
  AnsiString attributes;           // written into the field's tag as it stands
};

FormFieldProperties ReadFormFieldProperties(const TYKAoggetto& field);
// Writes the type and what its page edits; the fields of other types stay
// as they were. Used for a new field as it is for an existing one.
void WriteFormFieldProperties(TYKAoggetto& field, const FormFieldProperties& p);
// OK on an existing field: its undo step, the record, the control shown anew.
void ApplyFormFieldProperties(TMyyVisual& control, const FormFieldProperties& p);

// ---- dynamic form field (inputDin)

// A page of the dynamic field dialog that has no dynamic type of its own.
constexpr uint8_t kKeepDynamicType = 0;

struct DynamicFieldProperties {
  // A DynamicFieldType, or kKeepDynamicType: the stored type stays.
  uint8_t type = kKeepDynamicType;
  AnsiString name;
  AnsiString serverFile;
  std::string columns, rows;           // text box
  std::string visibleRows;             // list
  bool multiple = false;               // list
  std::string commentRows, rowSpacing; // live list
};

DynamicFieldProperties ReadDynamicFieldProperties(const TYKAoggetto& field);
void WriteDynamicFieldProperties(TYKAoggetto& field, const DynamicFieldProperties& p);
void ApplyDynamicFieldProperties(TMyyVisual& control, const DynamicFieldProperties& p);

// ---- form button (bottoneCGI)

struct ButtonProperties {
  AnsiString name;
  AnsiString caption;
  // What the dialog offers: submit, put the fields back, clear them. A
  // stored picture submit reads as a submit.
  ButtonAction action = ButtonAction::Submit;
  int32_t pictureId = kNoObject;  // an immagine, or none: a text button
  int naturalWidth = 0, naturalHeight = 0;  // shown, never edited
  bool sizeInPercent = false;
  int width = 0, height = 0;  // pixels, or percents of the natural size
  int32_t pageId = kNoObject;  // "cambia pagina": the page shown; none: the form is sent
  AnsiString attributes;
};

// The natural size of the picture a button names (by id, or by slot in
// older records); false, with 0 x 0, when it names none.
bool ButtonPictureSize(TYKAset& doc, int32_t pictureId, int& width, int& height);

ButtonProperties ReadButtonProperties(TYKAset& doc, const TYKAoggetto& button);
void WriteButtonProperties(TYKAset& doc, TYKAoggetto& button, const ButtonProperties& p);
void ApplyButtonProperties(TMyyVisual& control, const ButtonProperties& p);

// ---- form start (inizioForm)

struct FormStartProperties {
  FormMethod method = FormMethod::Post;
  // The script address (1, 2), the e-mail address (4), the comment shown
  // over the file dialog (5).
  AnsiString action;
  bool writesEncoding = false;  // 1, 2
  AnsiString encoding;          // 1, 2
};

FormStartProperties ReadFormStartProperties(const TYKAoggetto& start);
void WriteFormStartProperties(TYKAoggetto& start, const FormStartProperties& p);
void ApplyFormStartProperties(TMyyVisual& control, const FormStartProperties& p);

}  // namespace tolvane
