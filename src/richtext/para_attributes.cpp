#include "richtext/para_attributes.h"

#include <algorithm>

#include "model/object.h"
#include "richtext/markup_host.h"
#include "richtext/text_attributes.h"
#include "richtext/text_box.h"
#include "richtext/text_editing.h"
#include "richtext/text_box_host.h"

namespace tolvane {
namespace {

// What a command leaves the paragraphs needing, the most any of them needs.
enum class After : uint8_t {
  kNothing,    // nothing that shows moved
  kLayout,     // the lines are broken again from the cells as they are
  kRemeasure,  // the characters' widths changed too: read again from markup
};

constexpr float kListMarkMm = 10;

// The paragraphs of the selection: from the start's to the end's.
struct ParagraphRange {
  int first = 0, last = -1;
  bool Empty() const { return last < first; }
};

ParagraphRange SelectedParagraphs(const TYKAbox& box) {
  const int count = box.ParagraphCount();
  if (count == 0) return {};
  const int first = std::clamp(box.SelectionStart().paragraph, 0, count - 1);
  const int last = std::clamp(box.SelectionEnd().paragraph, first, count - 1);
  return {first, last};
}

// Link characters are measured in the link's size and style when read.
bool HasLinks(const TYKAparag& p) {
  return !p.links.Empty();
}

// A box without text shows what a new style holds.
const TYKAParaStyle& OrDefault(const TYKAParaStyle* format) {
  static const TYKAParaStyle kNewStyle{nullptr};
  return format ? *format : kNewStyle;
}

std::string MeasureCaption(Measure m) {
  switch (m) {
    case Measure::LineHeight: return "Hauteur de ligne ";
    case Measure::Before: return "Marge supérieure ";
    case Measure::After: return "Marge inférieure ";
    // These three have no blank before the value.
    case Measure::Indent: return "Retrait de première ligne";
    case Measure::Left: return "Marge gauche";
    case Measure::Right: return "Marge droite";
  }
  return {};
}

}  // namespace

// Records the undo step (none for an empty caption), changes every selected
// paragraph with the paint lock held, then lays them out once.
template <class Change>
bool TYKAParaAttributes::Apply(const std::string& caption, Change change) {
  const ParagraphRange range = SelectedParagraphs(box_);
  if (range.Empty()) return false;
  // Any command ends what was being typed and forgets pending formats.
  if (TYKATextAttributes* text = box_.TextAttributes()) {
    text->EndSequences();
    text->ClearPending();
  }
  if (!caption.empty()) box_.RecordUndo(range.first, range.last, caption);
  box_.LockPaint();
  After after = After::kNothing;
  for (int i = range.first; i <= range.last; ++i) after = std::max(after, change(box_.Paragraph(i)));
  if (after == After::kRemeasure) box_.RereadRange(range.first, range.last);
  else if (after == After::kLayout) box_.LayoutRange(range.first, range.last);
  box_.UnlockPaint();
  return true;
}

bool TYKAParaAttributes::SetAlignment(uint8_t alignment) {
  static const char* const kCaptions[] = {"Aligner à gauche", "Aligner à droite", "Centre", "Justify"};
  if (alignment > kAlignJustify) return false;
  return Apply(kCaptions[alignment], [&](TYKAparag& p) {
    p.format.Set(FormatField::Alignment, alignment);
    return After::kLayout;
  });
}

bool TYKAParaAttributes::SetListMark(uint8_t mark) {
  if (mark != kNoListMark && mark != kNumbered && mark != kBullet) return false;
  const int ppi = pixelsPerInch;
  return Apply("Numérotation " + std::to_string(mark), [&](TYKAparag& p) {
    TYKAParaStyle& f = p.format;
    const uint8_t had = f.ListMark();
    f.Set(FormatField::ListMark, mark);
    if (mark == kNoListMark) {
      // The indent folds into the margin, also where there was no mark.
      f.SetMeasureInUnit(Measure::Left, f.MeasureInUnit(Measure::Left, ppi) + f.MeasureInUnit(Measure::Indent, ppi), ppi);
      f.SetMeasurePixels(Measure::Indent, 0);
    } else if (had == kNoListMark) {
      // The mark hangs in a first line pulled out into a wider margin.
      const float hang = ConvertUnit(umMillimeters, f.Unit(), kListMarkMm, ppi);
      f.SetMeasureInUnit(Measure::Indent, -hang, ppi);
      f.SetMeasureInUnit(Measure::Left, f.MeasureInUnit(Measure::Left, ppi) + hang, ppi);
    }
    return After::kLayout;
  });
}

bool TYKAParaAttributes::SetStyle(std::string_view name) {
  const TYKAoggetto* style = box_.Markup().StyleByName(name);
  if (!style) return false;
  const bool done = Apply("Style " + AnsiToUtf8(name), [&](TYKAparag& p) {
    if (p.format.Base() == style) {
      // The style applied again: the paragraph shows it exactly.
      p.fontMarks.Clear();
      p.fonts.clear();
    } else {
      p.format.SetBase(style);
      for (TYKAFontStyle& font : p.fonts) font.SetBase(style);
    }
    p.format.ClearOwnValues();
    return After::kRemeasure;
  });
  if (done && box_.TextHost()) box_.TextHost()->FormatChanged(box_);
  return done;
}

bool TYKAParaAttributes::SetUnit(uint8_t unit) {
  if (unit > umPixel) return false;
  return Apply({}, [&](TYKAparag& p) {
    p.format.Set(FormatField::Unit, unit);
    return After::kNothing;
  });
}

bool TYKAParaAttributes::SetMeasure(Measure measure, float value) {
  const int ppi = pixelsPerInch;
  return Apply(MeasureCaption(measure) + ShortestDecimal(value), [&](TYKAparag& p) {
    p.format.SetMeasureInUnit(measure, value, ppi);
    return After::kLayout;
  });
}

bool TYKAParaAttributes::SetLinkColour(uint32_t colour) {
  colour &= 0xFFFFFF;
  return Apply("Couleur du lien " + ColourName(colour), [&](TYKAparag& p) {
    p.format.Set(FormatField::LinkColour, static_cast<int32_t>(colour));
    return After::kLayout;
  });
}

bool TYKAParaAttributes::SetLinkSize(int32_t size) {
  return Apply("Taille du lien " + std::to_string(size), [&](TYKAparag& p) {
    p.format.Set(FormatField::LinkSize, size);
    return HasLinks(p) ? After::kRemeasure : After::kLayout;
  });
}

bool TYKAParaAttributes::SetLinkStyle(uint8_t style) {
  return Apply("Style du lien " + StyleWords(style), [&](TYKAparag& p) {
    p.format.Set(FormatField::LinkStyle, style & style_bits::kMask);
    return HasLinks(p) ? After::kRemeasure : After::kLayout;
  });
}

// ---- the caret paragraph

const TYKAParaStyle* TYKAParaAttributes::CaretFormat() const {
  if (box_.ParagraphCount() == 0) return nullptr;
  return &box_.Paragraph(box_.Clamp(box_.Caret()).paragraph).format;
}

uint8_t TYKAParaAttributes::Alignment() const { return OrDefault(CaretFormat()).Alignment(); }
uint8_t TYKAParaAttributes::ListMark() const { return OrDefault(CaretFormat()).ListMark(); }
uint8_t TYKAParaAttributes::Unit() const { return OrDefault(CaretFormat()).Unit(); }
float TYKAParaAttributes::MeasureValue(Measure measure) const {
  return OrDefault(CaretFormat()).MeasureInUnit(measure, pixelsPerInch);
}
uint32_t TYKAParaAttributes::LinkColour() const { return OrDefault(CaretFormat()).LinkColour(); }
int32_t TYKAParaAttributes::LinkSize() const { return OrDefault(CaretFormat()).LinkSize(); }
uint8_t TYKAParaAttributes::LinkStyle() const { return OrDefault(CaretFormat()).LinkStyle(); }

AnsiString TYKAParaAttributes::StyleName() const {
  const TYKAParaStyle* f = CaretFormat();
  return f && f->Base() ? f->Base()->ObjectCaption() : AnsiString();
}

void TYKAParaAttributes::Assign(const TYKAParaAttributes& other) {
  const TYKAParaStyle* source = other.CaretFormat();
  if (!source) return;
  // A copy: the commands below may change the very paragraph it came from.
  const TYKAParaStyle from = *source;
  SetAlignment(from.Alignment());
  SetListMark(from.ListMark());
  SetUnit(from.Unit());
  for (Measure m : {Measure::LineHeight, Measure::Indent, Measure::Left, Measure::Right, Measure::Before, Measure::After})
    SetMeasure(m, from.MeasureInUnit(m, other.pixelsPerInch));
  SetLinkColour(from.LinkColour());
  SetLinkSize(from.LinkSize());
  SetLinkStyle(from.LinkStyle());
}

TYKAoggetto* TYKAParaAttributes::CreateStyle(TYKAset& doc) const {
  const TYKAParaStyle* f = CaretFormat();
  return f ? CreateStyleFromFormat(doc, *f) : nullptr;
}

}  // namespace tolvane
