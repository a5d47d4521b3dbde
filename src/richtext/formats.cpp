/*
 * Formats keep an own value only where it differs from the base style. SetAgainstStyle and
 * SetFaceAgainstStyle compare each new value with the style's and set or clear that value's own
 * flag. Face names are interned into one set shared under a mutex, so formats hold pointers to
 * them and compare faces by pointer. The AssignFrom overloads copy through setters, so own flags
 * are recomputed against the receiver's base. CreateStyleFromFormat turns a paragraph format into
 * a new style record.
 */
#include "richtext/formats.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "model/document.h"

#include "richtext/text_attributes.h"

namespace tolvane {
namespace {

// A value equal to the style's is not kept: only differences are.
template <size_t N>
void SetAgainstStyle(OwnFlags<N>& own, std::array<int32_t, N>& values, const TYKAoggetto* base, FormatField f,
                     int32_t v) {
  auto i = static_cast<size_t>(f);
  own.Set(i, v != StyleValue(base, f));
  // When the flag is cleared the stored value is left as it was; getters check the flag first, so
  // it is never read.
  if (own[i]) values[i] = v;
}

template <size_t N>
void SetFaceAgainstStyle(OwnFlags<N>& own, const AnsiString*& face, const TYKAoggetto* base, std::string_view v) {
  auto i = static_cast<size_t>(FormatField::Face);
  own.Set(i, v != StyleFace(base));
  // Matching the style resets the pointer to the shared empty face rather than keeping the old
  // name.
  face = own[i] ? InternedFace(v) : NoFace();
}

// The five character values of any format, through the setters of `to`.
template <class To, class From>
void AssignCharacterValues(To& to, const From& from) {
  to.SetColour(from.Colour());
  to.SetFace(from.Face());
  to.SetSize(from.Size());
  to.SetStyle(from.Style());
  to.SetPosition(from.Position());
}

}  // namespace

const AnsiString* InternedFace(std::string_view face) {
  static std::mutex lock;
  // The set is allocated and never deleted, so its pointers outlive static destruction. Set nodes
  // keep their addresses when the table rehashes.
  static std::unordered_set<AnsiString>* const faces = new std::unordered_set<AnsiString>;
  const std::lock_guard<std::mutex> hold(lock);
  // A duplicate name returns the element already there, so equal faces always give the same
  // pointer.
  return &*faces->emplace(face).first;
}

const AnsiString* NoFace() {
  // The static is initialised once, so every format starts with one shared pointer.
  static const AnsiString* const none = InternedFace({});
  return none;
}

// ---- TYKAFontStyle

void TYKAFontStyle::Set(FormatField f, int32_t v) { SetAgainstStyle(own_, values_, base_, f, v); }

void TYKAFontStyle::SetFace(std::string_view face) { SetFaceAgainstStyle(own_, face_, base_, face); }

bool TYKAFontStyle::SameAs(const TYKAFontStyle& other) const {
  if (base_ != other.base_ || own_ != other.own_) return false;
  for (size_t k = 0; k < own_.size(); ++k)
    if (own_[k] && k != static_cast<size_t>(FormatField::Face) && values_[k] != other.values_[k]) return false;
  // Comparing pointers is enough because equal faces are interned once.
  return !IsOwn(FormatField::Face) || face_ == other.face_;
}

bool TYKAFontStyle::HasOwnValues() const { return own_.Any(); }

void TYKAFontStyle::AssignFrom(const TYKAFontStyle& other) {
  // The base is copied first so the setters compare against the other format's base.
  base_ = other.base_;
  AssignCharacterValues(*this, other);
}

void TYKAFontStyle::AssignFrom(const TYKAParaStyle& other) {
  base_ = other.Base();
  AssignCharacterValues(*this, other);
}

// A TMyFont has no base, so values are weighed against the base already held.
void TYKAFontStyle::AssignFrom(const TMyFont& font) {
  SetColour(font.colour);
  SetFace(font.face);
  SetSize(font.size);
  SetStyle(font.style);
  SetPosition(font.position);
}

// FontSpec carries no position, so the position is left unchanged.
void TYKAFontStyle::AssignFrom(const FontSpec& font) {
  SetColour(font.colour);
  SetFace(font.face);
  SetStyle(font.style);
  SetSize(font.size);
}

// ---- TYKAParaStyle

TYKAParaStyle& TYKAParaStyle::operator=(const TYKAParaStyle& other) {
  if (this == &other) return *this;
  base_ = other.base_;
  values_ = other.values_;
  face_ = other.face_;
  own_ = other.own_;
  scratch_ = other.scratch_;
  return *this;
}

void TYKAParaStyle::Set(FormatField f, int32_t v) {
  // Set ignores the face; SetFace must be used for it.
  if (f != FormatField::Face) SetAgainstStyle(own_, values_, base_, f, v);
}

void TYKAParaStyle::SetFace(std::string_view face) { SetFaceAgainstStyle(own_, face_, base_, face); }

float TYKAParaStyle::MeasureInUnit(Measure m, int pixelsPerInch) const {
  // Measures are stored in pixels and converted to the paragraph's unit only on reading.
  return ConvertUnit(umPixel, Unit(), static_cast<float>(MeasurePixels(m)), pixelsPerInch);
}

void TYKAParaStyle::SetMeasureInUnit(Measure m, float value, int pixelsPerInch) {
  float px = ConvertUnit(Unit(), umPixel, value, pixelsPerInch);
  // Rounded to the nearest pixel, so 2.6 pixels are stored as 3.
  SetMeasurePixels(m, static_cast<int32_t>(std::lround(px)));
}

void TYKAParaStyle::AssignFrom(const TYKAParaStyle& other) {
  SetBase(other.base_);
  for (int f = 0; f < kFormatFieldCount; ++f) {
    auto field = static_cast<FormatField>(f);
    // Face is routed to SetFace because Set ignores it.
    if (field == FormatField::Face) SetFace(other.Face());
    else Set(field, other.Get(field));
  }
  scratch_.AssignFrom(other);
}

void TYKAParaStyle::AssignFrom(const TYKAFontStyle& font) {
  SetBase(font.Base());
  AssignCharacterValues(*this, font);
}

void TYKAParaStyle::AssignFrom(const TMyFont& font) {
  Set(FormatField::Colour, static_cast<int32_t>(font.colour));
  SetFace(font.face);
  Set(FormatField::Size, font.size);
  Set(FormatField::Style, font.style);
  Set(FormatField::Position, font.position);
}

void TYKAParaStyle::AssignFrom(const FontSpec& font) {
  Set(FormatField::Colour, static_cast<int32_t>(font.colour));
  SetFace(font.face);
  Set(FormatField::Size, font.size);
  Set(FormatField::Style, font.style);
}

TYKAoggetto* CreateStyleFromFormat(TYKAset& doc, const TYKAParaStyle& format) {
  TYKAoggetto* style = doc.CreateObject(stileParagrafo);
  if (!style) return nullptr;
  if (const TYKAoggetto* base = format.Base()) {
    constexpr size_t kFirstField = style_offsets::kName;
    const size_t size = RecordSize(stileParagrafo);
    // The record is copied from the name field onward, so colour, face, size and style come from
    // the base style, not from the format. Without a base, the record stays as CreateObject made
    // it.
    std::memcpy(style->Record() + kFirstField, base->Record() + kFirstField, size - kFirstField);
  }
  for (FormatField f : {FormatField::Alignment, FormatField::LinkSize, FormatField::LinkColour, FormatField::LinkStyle,
                        FormatField::LineHeight, FormatField::Indent, FormatField::Left, FormatField::Right,
                        FormatField::Before, FormatField::After, FormatField::Unit, FormatField::ListMark})
    SetStyleValue(*style, f, format.Get(f));
  // Position is forced to 0 whatever the format holds.
  SetStyleValue(*style, FormatField::Position, 0);
  return style;
}

}  // namespace tolvane
