// The numbers of fuzz_page's input: what each object's record is read
// from, the short tags that name the objects in the markup, and the
// operations of the script. The top of fuzz_page.cpp lays an input out;
// make_fuzz_seeds writes its seeds with these numbers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tolvane::page_script {

// The objects made for every input, in the order their records are read and
// their short tags number them: "<$0>" .. "<$7>".
enum ObjectIndex : uint8_t { kTable0, kTable1, kField0, kField1, kButton, kFormStart, kMedia, kShort, kObjectCount };

// A table's record takes rows, columns, flags, width, padding, spacing,
// border and the table's background, then a kind and a width for each of
// six columns, then its background list; a field takes type, size, rows
// and columns, flags; the button action and caption; the form start its
// method; the media object kind, width, height, flags; the short object
// sub-kind and value.
constexpr int kTableColumns = 6;
// Table flags.
constexpr uint8_t kTablePercent = 1;     // the width is a percent of what the text offers
constexpr uint8_t kTableAlignShift = 1;  // bits 1-2: vertical alignment of the cells
// Field flags; bits 4-5 pick the field's name.
constexpr uint8_t kFieldChecked = 1, kFieldShowsValue = 2, kFieldMultiple = 4;
// Media flags.
constexpr uint8_t kMediaLoop = 1, kMediaPercent = 2;

constexpr int kMaxOperations = 48;
// Tables never grow past this by the script, so that a run stays quick.
constexpr int kMaxGrid = 10;

// Operand bytes after each opcode, as the fuzz target reads them. `t` picks
// a table of the page (modulo their number), `r` and `c` one of its cells.
enum Op : uint8_t {
  kResize,         // w: the page shown 40 + 4 * w pixels wide
  kPaint,          // the whole page painted
  kClickCell,      // t, r, c, x, y: press and release at (x, y) in 256ths of the cell
  kFocusCell,      // t, r, c: the caret at the end of the cell's text
  kType,           // n, then 1 + n % 6 characters typed where the focus is
  kKey,            // k: key (k & 15) % 12 of the target's list; 0x10 shift, 0x20 ctrl
  kAddRows,        // t, position, count (1 + count % 2)
  kAddColumns,     // t, position, count (1 + count % 2)
  kDeleteRows,     // t, first, span (span % 3 more rows)
  kDeleteColumns,  // t, first, span
  kUndo,
  kRedo,
  kToggleCheck,    // n: a click on the n-th check box or radio button
  kProperties,     // t, r, c, which, then six value bytes (see the target)
  kColumnDrag,     // t, c, d: the column's header edge dragged d - 128 pixels
  kSelectText,     // paragraph, character, paragraph, character: a selection in the page's own text
  kOpCount
};

// Key flags, or-ed into the key's index.
constexpr uint8_t kKeyShift = 0x10, kKeyCtrl = 0x20;
// Indexes of the target's keys.
enum KeyIndex : uint8_t {
  kLeft, kRight, kUp, kDown, kHome, kEnd, kEnter, kTab, kBackspace, kDelete, kEscape, kPageDown
};

// The short tag of object `n`, as seeds write it.
inline std::string ShortTag(int n) { return "<$" + std::to_string(n) + ">"; }

inline std::string Raw(std::initializer_list<uint8_t> bytes) {
  std::string s;
  for (uint8_t b : bytes) s += static_cast<char>(b);
  return s;
}

}  // namespace tolvane::page_script
