// What the styles dialogs edit: the values of a paragraph style object,
// new styles with free names, and deleting a style (its paragraphs take
// the first style of the document). Names are in the document's character set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ansi.h"

namespace tolvane {

class TYKAoggetto;
class TYKAset;

struct ParagraphStyleValues {
  AnsiString name;
  AnsiString face = "Arial";
  int size = 10;  // points
  uint32_t colour = 0;
  uint8_t styleBits = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
  int linkSize = -1;      // -1: the size of the text
  uint32_t linkColour = 0xFF0000;
  uint8_t linkStyleBits = 4;
  // Pixels; a line height of 0 or below comes from the font.
  int left = 10, right = 10, before = 0, after = 0, lineHeight = -32000, indent = 0;
  uint8_t unit = 1;
  uint8_t alignment = 0;  // 0 left, 1 right, 2 centre, 3 justified
  uint8_t listMark = 0;   // 0 none, 6 numbered, 10 bullet
  bool operator==(const ParagraphStyleValues&) const = default;
};

constexpr size_t kStyleNameMax = 32;
constexpr size_t kStyleFaceMax = 32;

ParagraphStyleValues ReadStyleValues(const TYKAoggetto& style);

enum class StyleError { None, EmptyName, NameTooLong, NameTaken, BadValue, Protected, NoRoom };
std::string StyleErrorMessage(StyleError error);  // UTF-8

// `style` is the style being edited, or null for a new one.
StyleError CheckStyleValues(const TYKAset& doc, const TYKAoggetto* style, const ParagraphStyleValues& values);
// Checks, records an undo step of the style (unless told not to), then writes the values.
StyleError ApplyStyleValues(TYKAset& doc, TYKAoggetto& style, const ParagraphStyleValues& values,
                            bool recordUndo = true);

// "Nouveau style " + n, n the smallest number from 0 no style has (ignoring case).
AnsiString NewStyleName(const TYKAset& doc);
// A new style with these values; null (and `error` set) when they are refused.
TYKAoggetto* CreateParagraphStyle(TYKAset& doc, const ParagraphStyleValues& values, StyleError* error = nullptr);

// The two first styles of the list are the document's own and stay. Every
// paragraph of the deleted style takes the first style; the pages changed.
StyleError DeleteParagraphStyle(TYKAset& doc, TYKAoggetto& style, int* pagesChanged = nullptr);
bool IsProtectedStyle(const TYKAoggetto& style);

// The styles in use, in list order: slot and name.
struct StyleEntry {
  int32_t slot;
  AnsiString name;
};
std::vector<StyleEntry> StyleList(const TYKAset& doc);

}  // namespace tolvane
