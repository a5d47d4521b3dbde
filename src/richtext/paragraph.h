// One paragraph of a formatted text: its characters, the character format
// changes, the embedded objects, the links and the paragraph format. Each
// character has a cell, and so has the end of the paragraph; what cells
// carry is held sparsely, where it is, and their widths and heights come
// from the measured fonts of the formats in force. Reading markup fills it;
// layout adds lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ansi.h"
#include "richtext/cell_marks.h"
#include "richtext/formats.h"

namespace tolvane {

class MarkupObject;
class MeasuredFont;
class TextMeasurer;

// A cell as its values read.
struct CharCell {
  int32_t width = 0;    // advance measured with the preceding character
  int32_t advance = 0;  // the width, and more for a blank a justified line widens
  int32_t height = 0;   // line height of the font in force (or the object's)
  int32_t ascent = 0;
  int32_t font = -1;    // index into the fonts: the format from here on
  int32_t object = -1;  // index into the objects
  int32_t link = -1;    // link value of this character, -1 for none
};

struct TYKAline {
  int32_t first = 0;
  int32_t count = 0;
  int32_t ascent = 0;
  int32_t height = 0;
  int32_t top = 0;
  int32_t alignOffset = 0;
  int32_t startX = 0;
  int32_t usedWidth = 0;
  // A justified line widens each blank but its last character by
  // `blankExtra`, and its first `widerBlanks` blanks by one more.
  int32_t blankExtra = 0;
  int32_t widerBlanks = 0;
};

// What layout needs of a cell.
struct LayoutCell {
  int32_t width = 0;
  int32_t height = 0;
  int32_t ascent = 0;
};

// How the characters of one format are measured and stand on the line.
struct CellLook {
  const MeasuredFont* font = nullptr;
  int32_t height = 0;
  int32_t ascent = 0;
  bool operator==(const CellLook&) const = default;
};
// The one copy of a look that paragraphs refer to: a text holds many
// paragraphs and few looks. Never freed.
const CellLook* InternedLook(const CellLook& look);

enum ParagraphOrigin : uint8_t { kOwnText = 0, kLeadingShared = 1, kTrailingShared = 2 };

class TYKAparag {
 public:
  TYKAparag() = default;
  TYKAparag(const TYKAparag&) = delete;
  TYKAparag& operator=(const TYKAparag&) = delete;

  AnsiString text;
  CellMarks fontMarks;    // format changes: the index of the fonts in force from that cell on
  CellMarks objectMarks;  // the cells of embedded objects: their index in the objects
  CellRuns links;         // the link value of each cell, -1 for none
  std::vector<TYKAFontStyle> fonts;
  std::vector<MarkupObject*> objects;  // not owned: the page's object index holds them
  // The measured looks: the paragraph's own format's, then each font's;
  // when the paragraph has links, as many again inside a link. Made by
  // MeasureLooks.
  std::vector<const CellLook*> looks;
  TYKAParaStyle format;
  uint8_t origin = kOwnText;
  int32_t width = 0;           // the layout width of the last layout
  int32_t top = 0;             // pixels from the top of the box
  int32_t bottom = -1;         // its last pixel row
  int32_t fontLineHeight = 0;  // height of the default character format
  int32_t listNumber = 1;
  // One byte per character, '!' under a misspelled word; empty: not checked.
  std::string spelling;
  std::vector<TYKAline> lines;

  // The format in force at character `index`: the nearest font change at or
  // before it, else the paragraph's default character format (null).
  const TYKAFontStyle* FontAt(size_t index) const;
  bool BeginsWithTable() const;

  // ---- cells: the characters and the end cell
  size_t CellCount() const { return text.size() + 1; }
  int32_t FontMark(size_t i) const { return fontMarks.At(i); }
  int32_t ObjectAt(size_t i) const { return objectMarks.At(i); }
  int32_t LinkAt(size_t i) const { return links.At(i); }
  // The object of cell `i`, or null.
  MarkupObject* ObjectOf(size_t i) const;
  // Every value of cell `i` (its advance is its width).
  CharCell Cell(size_t i) const;
  // Cells [from, to) in order into `out`, advances as line `line` spreads
  // them when it is given.
  void ReadCells(size_t from, size_t to, std::vector<CharCell>& out, const TYKAline* line = nullptr) const;
  // Every cell's width, height and ascent into `out`, for layout; true
  // when all cells have one height and ascent.
  bool ReadLayoutCells(std::vector<LayoutCell>& out) const;
  // `n` cells made at `at` carrying `cell`'s format change, object and link
  // (the text is the caller's to change alongside).
  void InsertCells(size_t at, size_t n, const CharCell& cell);
  // Cells [from, to) gone (the text is the caller's).
  void EraseCells(size_t from, size_t to);
  void SetFontMark(size_t i, int32_t font) { fontMarks.Set(i, font); }
  void SetObject(size_t i, int32_t object) { objectMarks.Set(i, object); }
  void SetLinks(size_t from, size_t to, int32_t link) { links.Set(from, to, link); }
  // The cells from `n` on gone, and a plain end cell at `n`.
  void TruncateCells(size_t n);
  // No cell carries anything: text, fonts and objects stay.
  void ClearCells();
  // The looks measured again with `measurer`: after reading, and whenever
  // the formats change.
  void MeasureLooks(TextMeasurer& measurer, int charset);
  // Marks in order and inside the cells, naming fonts and objects it has.
  bool CellsConsistent() const;
  // The look of cells under font `font` (-1: the paragraph's own) in or out of a link.
  const CellLook& LookOf(int32_t font, bool inLink) const;
};

// The metrics of an embedded object's cell, as it stands in the line now.
CharCell ObjectCell(const MarkupObject* object);

}  // namespace tolvane
