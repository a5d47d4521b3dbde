// The input of fuzz_editing: a page's markup, a 0 byte, then a script.
//
//   markup  every byte before the first 0 (the page's own text; a 0 ends a
//           text anyway, so nothing a page can hold is lost)
//   0       the separator
//   setup   one byte of kSetup* flags
//   width   one byte: the layout width is 20 + 4 * width pixels
//   ops     up to kMaxOperations operations: an opcode byte (taken modulo
//           kOpCount) and the operand bytes that operation reads
//
// A script that runs out of bytes reads zeros, so every prefix of an input is
// an input too. make_fuzz_seeds writes its seeds with the same numbers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tolvane::editing_script {

constexpr int kMaxOperations = 64;

constexpr uint8_t kSetupLeadingShared = 1;   // two shared paragraphs before the own text
constexpr uint8_t kSetupTrailingShared = 2;  // one shared paragraph after it
constexpr uint8_t kSetupCellBox = 4;         // a table cell's box, with a padding of 3
constexpr uint8_t kSetupAutoQuotes = 8;      // typed quotes become typographic ones

// Operand bytes after each opcode, as the fuzz target reads them.
enum Op : uint8_t {
  kType,           // c: the character c (32 + c below 32)
  kTypeRun,        // n, then 1 + n % 8 bytes typed as by kType
  kKey,            // k: key k % 16 of kKeys; 0x10 shift, 0x20 ctrl, 0x40 alt
  kClick,          // x, y, flags: press and release
  kMouseDown,      // x, y, flags
  kMouseMove,      // x, y
  kMouseUp,        // x, y, flags
  kDoubleClick,    // x, y: press, release, double click, release
  kSelect,         // anchor paragraph, character, caret paragraph, character (within the own text)
  kCharFormat,     // which % 7, then its value bytes (see the target)
  kParaCommand,    // which % 10, then its value bytes
  kInsertObject,   // kind (bit 0: a table), width, height
  kUndo,           // the newest recorded step undone, as the window's Undo does
  kRedo,           // the newest undone step done again
  kCopy,           // the selection kept, with the objects it holds
  kPaste,          // what was copied pasted at the caret, its objects copied
  kDeleteSelection,
  kReplace,        // n, then n % 7 bytes: the selection replaced by them
  kLayoutWidth,    // w: the box laid out again 20 + 4 * w pixels wide
  kOpCount
};

// Mouse flags: bit 0 the right button, bit 1 shift held.
constexpr uint8_t kMouseRight = 1, kMouseShift = 2;
// Key modifiers, or-ed into the key's index.
constexpr uint8_t kKeyShift = 0x10, kKeyCtrl = 0x20, kKeyAlt = 0x40;
// Indexes of kKeys in the target.
enum KeyIndex : uint8_t {
  kLeft, kRight, kUp, kDown, kHome, kEnd, kPageUp, kPageDown,
  kEnter, kBackspace, kDelete, kF2, kEscape, kTab, kInsert, kOther
};

// A script built from bytes, for the seeds.
inline std::string Script(uint8_t setup, uint8_t width, std::initializer_list<uint8_t> ops) {
  std::string s{static_cast<char>(setup), static_cast<char>(width)};
  for (uint8_t b : ops) s += static_cast<char>(b);
  return s;
}

}  // namespace tolvane::editing_script
