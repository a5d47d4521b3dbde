#include "page/placeholder_control.h"

#include <algorithm>

#include "model/form_records.h"
#include "model/object.h"
#include "model/table_records.h"
#include "page/field_metrics.h"
#include "richtext/markup_reader.h"

namespace tolvane {
namespace {

// Used for each dimension that is zero, negative or 0x7FFF or more.
constexpr int kDefaultSide = 105;

// inputStat's floating panel gets its own label, while dbloc and multiMedia share one; any other
// kind falls to the generic label.
std::string LabelOf(const TYKAoggetto& o) {
  switch (o.Kind()) {
    case tabellaHtml: return "Tableau";
    case inputStat:
      return o.State() == input_rec::kFloatingPanel ? "Cadre ind\xE9pendant" : "Champ de formulaire";
    case inputDin: return "Champ de formulaire";
    case bottoneCGI: return "Bouton";
    case inizioForm: return "D\xE9" "but de formulaire";
    case dbloc:
    case multiMedia: return "Multim\xE9" "dia";
    default: return "Objet";
  }
}

// Markup ends at a 0 byte, so a cell loop stops there even when more bytes follow.
bool AtTextEnd(const MarkupStream& s) { return s.AtEnd() || s.data[s.pos] == '\0'; }

// Fields are sized with the window's field metrics, as their own controls
// size them; what a stored record gives is never changed.
constexpr int kIconSide = 18, kCheckSide = 13, kMinButtonWidth = 70;

struct Size {
  int width = 0, height = 0;
};

// The size a record gives its object, or 0 where it holds none.
Size RecordSize(const TYKAoggetto& o) {
  const FieldMetrics& m = SharedFieldMetrics();
  // A zero byte means the record leaves the size unset, so the fallback is used: a text area whose
  // columns byte is 0 gets kDefaultTextBoxColumns.
  const auto byte = [&](size_t offset, int fallback) {
    const int v = o.U8(offset);
    return v > 0 ? v : fallback;
  };
  const auto textArea = [&](size_t columns, size_t rows) {
    // Width is columns times the character width, and height is rows times the item height plus 4;
    // for example, 30 columns at charWidth 7 give 210.
    return Size{byte(columns, kDefaultTextBoxColumns) * m.charWidth, byte(rows, kDefaultTextBoxRows) * m.itemHeight + 4};
  };
  const auto list = [&](size_t visibleRows) {
    return Size{m.listWidth, byte(visibleRows, kDefaultVisibleRows) * m.itemHeight + 4};
  };
  switch (o.Kind()) {
    case tabellaHtml: {
      const TableView table(o);
      // A width in percent gives 0 here, so StoredSize turns it into the default side.
      return {table.WidthInPercent() ? 0 : table.FixedWidth(), 0};
    }
    case inputStat:
      switch (o.State()) {
        case 1: case 2: case 3:
          return {byte(form_field_rec::kSize, 20) * m.charWidth, m.editHeight};
        case 4: return textArea(form_field_rec::kColumns, form_field_rec::kRows);
        case 6: case 7: return {kCheckSide, kCheckSide};
        case 8: return list(form_field_rec::kSize);
        // A zero size byte means the list's own width.
        case 9: return {o.U8(form_field_rec::kSize) ? o.U8(form_field_rec::kSize) * m.charWidth : m.listWidth, m.editHeight};
        case input_rec::kFloatingPanel:
          return {o.I16(independent_frame_rec::kWidth), o.I16(independent_frame_rec::kHeight)};
        default: return {kIconSide, kIconSide};  // hidden fields
      }
    case inputDin:
      switch (o.State()) {
        case 2: return textArea(dynamic_field_rec::kColumns, dynamic_field_rec::kRows);
        case 6: return list(dynamic_field_rec::kVisibleRows);
        case 7: return {m.listWidth, m.editHeight};
        default: return {kIconSide, kIconSide};
      }
    case bottoneCGI:
      // A button with a picture uses its stored display size. Otherwise its width is the caption
      // length plus 2 characters, at least 70: a 10-character caption at charWidth 6 gives 72.
      if (o.I32(form_button_rec::kPicture) != -1)
        return {o.I16(form_button_rec::kDisplayWidth), o.I16(form_button_rec::kDisplayHeight)};
      return {std::max(kMinButtonWidth, static_cast<int>(o.ShortString(form_button_rec::kCaption,
                                                                       form_button_rec::kCaptionSize).size() + 2) *
                                            m.charWidth),
              m.editHeight};
    case inizioForm: return {kIconSide, kIconSide};
    case shortObj: {
      const int sub = o.State();
      // Sub-states 27-28 are 90 wide, 21-26 are 36 wide, and all others get the icon side.
      return {sub >= 27 && sub <= 28 ? 90 : sub >= 21 && sub <= 26 ? 36 : kIconSide, kIconSide};
    }
    default: return {0, 0};
  }
}

}  // namespace

Rect PlaceholderControl::StoredSize(const TYKAoggetto& o) {
  const Size size = RecordSize(o);
  // A size the record does not hold, or a damaged one, takes the default.
  auto side = [](int v) { return v > 0 && v < 0x7FFF ? v : kDefaultSide; };
  return Rect::Sized(0, 0, side(size.width), side(size.height));
}

PlaceholderControl::PlaceholderControl(TYKAoggetto& object, MarkupHost& host)
    : ObjectControl(object),
      host_(host),
      table_(object.Kind() == tabellaHtml),
      cellCount_(table_ ? TableView(object).CellCount() : 0),
      label_(LabelOf(object)) {
  // Its handles never resize it: there is nothing here to store a new size in.
  Group().SetHandleMode(1);
  SetBounds(StoredSize(object));
}

size_t PlaceholderControl::ReadCells(std::string_view bytes, size_t pos) {
  if (reading_) return pos;  // named again inside its own cells: hostile text, no cells there
  reading_ = true;
  // A start past the end is clamped, so no cells are read and the kept cell bytes are empty.
  const size_t from = std::min(pos, bytes.size());
  MarkupStream stream{bytes, from};
  // At most cellCount_ cells are read. A cell ends when ParseParagraph returns true; the check
  // that the position moved keeps a paragraph that consumes nothing from looping forever.
  for (int cell = 0; cell < cellCount_ && !AtTextEnd(stream); ++cell) {
    for (;;) {  // the cell's paragraphs, up to its "<T>"
      TYKAparag scratch;
      const size_t before = stream.pos;
      if (ParseParagraph(scratch, stream, host_) || stream.pos <= before) break;
    }
  }
  // The bytes from the start up to where parsing stopped are kept verbatim, and the caller resumes
  // reading at that end.
  const size_t end = std::clamp(stream.pos, from, bytes.size());
  cells_ = std::string(bytes.substr(from, end - from));
  reading_ = false;
  return end;
}

void PlaceholderControl::Paint(Canvas& canvas) {
  const Rect r = ClientRect();
  // A light fill with a dotted grey frame, and the label in 8-point grey Arial near the top left.
  canvas.FillRect(r, 0xF0F0F0);
  canvas.FrameRect(r, 0x808080, PenStyle::Dotted);
  FontSpec font;
  font.face = "Arial";
  font.size = 8;
  font.colour = 0x808080;
  canvas.DrawText({4, 14}, font, label_);
}

}  // namespace tolvane
