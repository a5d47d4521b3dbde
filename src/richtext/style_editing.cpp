#include "richtext/style_editing.h"

#include "model/document.h"
#include "model/kinds.h"
#include "model/object.h"
#include "model/undo_steps.h"
#include "richtext/style_values.h"

namespace tolvane {
namespace {

// Pairs a format field with the member that holds it, so WriteValues can write the plain int
// measures in one loop.
struct Field {
  FormatField field;
  int ParagraphStyleValues::*value;
};

}  // namespace

ParagraphStyleValues ReadStyleValues(const TYKAoggetto& style) {
  ParagraphStyleValues v;
  v.name = style.ObjectCaption();
  v.face = StyleFace(&style);
  v.size = StyleValue(&style, FormatField::Size);
  v.colour = static_cast<uint32_t>(StyleValue(&style, FormatField::Colour));
  // Only the low four style bits are kept, both here and when writing.
  v.styleBits = static_cast<uint8_t>(StyleValue(&style, FormatField::Style) & 15);
  v.linkSize = StyleValue(&style, FormatField::LinkSize);
  v.linkColour = static_cast<uint32_t>(StyleValue(&style, FormatField::LinkColour));
  v.linkStyleBits = static_cast<uint8_t>(StyleValue(&style, FormatField::LinkStyle) & 15);
  v.left = StyleValue(&style, FormatField::Left);
  v.right = StyleValue(&style, FormatField::Right);
  v.before = StyleValue(&style, FormatField::Before);
  v.after = StyleValue(&style, FormatField::After);
  v.lineHeight = StyleValue(&style, FormatField::LineHeight);
  v.indent = StyleValue(&style, FormatField::Indent);
  v.unit = static_cast<uint8_t>(StyleValue(&style, FormatField::Unit));
  v.alignment = static_cast<uint8_t>(StyleValue(&style, FormatField::Alignment));
  v.listMark = static_cast<uint8_t>(StyleValue(&style, FormatField::ListMark));
  return v;
}

std::string StyleErrorMessage(StyleError error) {
  switch (error) {
    case StyleError::None: return {};
    case StyleError::EmptyName: return "Donnez un nom au style.";
    case StyleError::NameTooLong: return "Le nom du style a 32 caract\u00e8res au plus.";
    case StyleError::NameTaken: return "Un autre style porte d\u00e9j\u00e0 ce nom.";
    case StyleError::BadValue: return "Une des valeurs du style est hors limites.";
    case StyleError::Protected: return "Ce style appartient au document et ne peut pas \u00eatre supprim\u00e9.";
    case StyleError::NoRoom: return "Le document ne peut plus recevoir de style.";
  }
  // Reached only for a value outside the named enumerators.
  return {};
}

StyleError CheckStyleValues(const TYKAset& doc, const TYKAoggetto* style, const ParagraphStyleValues& v) {
  // The checks run in this order and only the first failure is reported. A name that is empty or
  // all blanks counts as empty.
  if (v.name.find_first_not_of(' ') == std::string::npos) return StyleError::EmptyName;
  if (v.name.size() > kStyleNameMax) return StyleError::NameTooLong;
  // The edited style may keep its own name; the check fails only when a different style already
  // holds it.
  if (const TYKAoggetto* other = doc.FindStyleByName(v.name); other && other != style) return StyleError::NameTaken;
  const bool measuresFit = v.left >= -32000 && v.left <= 32000 && v.right >= -32000 && v.right <= 32000 &&
                           v.before >= -32000 && v.before <= 32000 && v.after >= -32000 && v.after <= 32000 &&
                           v.indent >= -32000 && v.indent <= 32000 && v.lineHeight >= -32000 && v.lineHeight <= 32000;
  // The defaults pass these checks: a lineHeight of -32000 is the lower bound itself, and linkSize
  // may be -1 although size must be at least 1.
  if (v.face.empty() || v.face.size() > kStyleFaceMax || v.size < 1 || v.size > 1638 || v.linkSize < -1 ||
      v.linkSize > 1638 || v.alignment > 3 || (v.listMark != 0 && v.listMark != 6 && v.listMark != 10) ||
      v.unit > 5 || !measuresFit)
    return StyleError::BadValue;
  return StyleError::None;
}

namespace {

void WriteValues(TYKAoggetto& style, const ParagraphStyleValues& v) {
  style.SetCaption(v.name);
  SetStyleFace(style, v.face);
  static const Field kMeasures[] = {
      {FormatField::Size, &ParagraphStyleValues::size},       {FormatField::LinkSize, &ParagraphStyleValues::linkSize},
      {FormatField::Left, &ParagraphStyleValues::left},       {FormatField::Right, &ParagraphStyleValues::right},
      {FormatField::Before, &ParagraphStyleValues::before},   {FormatField::After, &ParagraphStyleValues::after},
      {FormatField::LineHeight, &ParagraphStyleValues::lineHeight}, {FormatField::Indent, &ParagraphStyleValues::indent},
  };
  for (const Field& f : kMeasures) SetStyleValue(style, f.field, v.*f.value);
  SetStyleValue(style, FormatField::Colour, static_cast<int32_t>(v.colour));
  SetStyleValue(style, FormatField::Style, v.styleBits & 15);
  SetStyleValue(style, FormatField::LinkColour, static_cast<int32_t>(v.linkColour));
  SetStyleValue(style, FormatField::LinkStyle, v.linkStyleBits & 15);
  SetStyleValue(style, FormatField::Unit, v.unit);
  SetStyleValue(style, FormatField::Alignment, v.alignment);
  SetStyleValue(style, FormatField::ListMark, v.listMark);
}

}  // namespace

StyleError ApplyStyleValues(TYKAset& doc, TYKAoggetto& style, const ParagraphStyleValues& values, bool recordUndo) {
  // The values are checked before the undo step, so a refused edit records nothing. The step is
  // taken before writing, so it holds the old values.
  if (const StyleError e = CheckStyleValues(doc, &style, values); e != StyleError::None) return e;
  if (recordUndo) RecordObjectUndo(doc, style, "Style " + values.name);
  WriteValues(style, values);
  doc.SetModified(true);
  return StyleError::None;
}

AnsiString NewStyleName(const TYKAset& doc) {
  // Counts up from 0 until a name is free: with numbers 0 and 1 taken, the result is "Nouveau
  // style 2".
  for (int n = 0;; ++n) {
    AnsiString name = "Nouveau style " + std::to_string(n);
    if (!doc.FindStyleByName(name)) return name;
  }
}

TYKAoggetto* CreateParagraphStyle(TYKAset& doc, const ParagraphStyleValues& values, StyleError* error) {
  // No object is created when the values are refused. `error` is written even on success, as None.
  // A null from CreateObject reports NoRoom. No undo step is recorded here.
  StyleError e = CheckStyleValues(doc, nullptr, values);
  TYKAoggetto* style = e == StyleError::None ? doc.CreateObject(stileParagrafo) : nullptr;
  if (e == StyleError::None && !style) e = StyleError::NoRoom;
  if (error) *error = e;
  if (!style) return nullptr;
  WriteValues(*style, values);
  doc.SetModified(true);
  return style;
}

bool IsProtectedStyle(const TYKAoggetto& style) { return style.Slot() < 2; }

StyleError DeleteParagraphStyle(TYKAset& doc, TYKAoggetto& style, int* pagesChanged) {
  if (IsProtectedStyle(style)) return StyleError::Protected;
  // The merge rewrites pages held in memory: bring the others in first.
  for (int slot = 0; slot < doc.KindCount(testoHtml); ++slot) {
    TYKAoggetto* page = doc.ObjectAt(testoHtml, slot);
    // Free pages and pages without lazy content are skipped. A page whose content cannot be read
    // stays unread.
    if (!page || page->IsFree() || !page->HasLazyContent()) continue;
    Bytes content;
    if (page->ReadContent(content)) page->SetContent(std::move(content));
  }
  // Success is judged by whether the style's slot is free after the merge, and `pagesChanged` gets
  // the merge count either way.
  const int changed = doc.MergeStyle(style.Slot(), 0);
  if (pagesChanged) *pagesChanged = changed;
  return style.IsFree() ? StyleError::None : StyleError::Protected;
}

std::vector<StyleEntry> StyleList(const TYKAset& doc) {
  std::vector<StyleEntry> out;
  // Free slots are skipped but each entry keeps its slot number, so the entry leads back to the
  // same style.
  for (int slot = 0; slot < doc.KindCount(stileParagrafo); ++slot)
    if (const TYKAoggetto* s = doc.ObjectAt(stileParagrafo, slot); s && !s->IsFree())
      out.push_back({slot, s->ObjectCaption()});
  return out;
}

}  // namespace tolvane
