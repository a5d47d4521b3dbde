// The visible text of a formatted text's markup, character by character,
// with the bytes each character comes from. Search, word counts and the
// link lists read pages through it without building a text box; replacing
// edits only the bytes of characters, so tags (formats, links, objects)
// stay where they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ansi.h"

namespace tolvane {

// What an embedded object reads as: never a character anybody types.
constexpr char kObjectCharacter = '\x1F';

struct ScannedParagraph {
  AnsiString text;                     // one byte per character; objects as kObjectCharacter
  std::vector<size_t> begin, end;      // the bytes of each character in the markup
  std::vector<int32_t> links;          // the link value each character carries, -1 none
  std::vector<int32_t> objects;        // the tag value of each object character, -1 for text
  bool pageObjects = false;            // a page's free-standing objects, not text
  bool continuation = false;           // the rest of a paragraph after a table's cells
  size_t tagBegin = 0;                 // where its paragraph tag (or the rest) starts
  // Known only when the scan was told the tables' cell counts: table cells
  // are one level deeper than the paragraph holding the table, and say where
  // that table stands (its paragraph and character in this scan), which of
  // its cells they belong to (row by row) and which paragraph of that cell
  // they are. `freeObject`: text of a page's free-standing object.
  int depth = 0;
  bool freeObject = false;
  int parent = -1, parentCharacter = -1;
  int cell = -1, cellParagraph = 0;
};

// One run of characters carrying the same link value.
struct ScannedLink {
  int32_t value = -1;
  int paragraph = 0;
  int first = 0, last = 0;             // characters [first, last)
  // The bytes of the tag that opened it and of the "<%>" that closed it;
  // npos when there is none (a link closed by the next link's tag).
  size_t openBegin = std::string_view::npos, openEnd = std::string_view::npos;
  size_t closeBegin = std::string_view::npos, closeEnd = std::string_view::npos;
};

struct ScannedText {
  std::vector<ScannedParagraph> paragraphs;
  std::vector<ScannedLink> links;
};

// Reads stored markup (document ids: links of kinds 0-3 and 10) or working
// markup (kinds 0x6F and 0xFF). Table cells written inline read as
// paragraphs of their own; "<T>" ends a cell, the 0 byte ends the text.
// `cellCount` gives the number of cells of a table by its tag value (0 for
// an object that is no table); without it cells are not told apart.
ScannedText ScanMarkup(std::string_view markup);
ScannedText ScanMarkup(std::string_view markup, const std::function<int(uint32_t tag)>& cellCount);

// Whether a tag value opens a link, or stands for an embedded object.
bool IsLinkTag(uint32_t value);
bool IsObjectTag(uint32_t value);

// Text as markup characters: '&', '<' and '>' as entities, control bytes dropped.
std::string MarkupCharacters(std::string_view text);

// One replacement in a paragraph: characters [first, last) become `text`.
struct TextEdit {
  int paragraph = 0;
  int first = 0, last = 0;
  AnsiString text;
};

// The markup with the edits made (in any order; they must not overlap).
// The new text takes the place of the first replaced character; the bytes
// of the other replaced characters go, the tags between them stay. Edits
// over object characters are refused (they return false and change nothing).
bool ApplyTextEdits(std::string& markup, const ScannedText& scanned, std::vector<TextEdit> edits);

// Removes link `index` of the scan from the markup, keeping its text (the
// link's tags go; the characters no longer carry a link). False when the
// index names none.
bool RemoveLinkTags(std::string& markup, const ScannedText& scanned, size_t index);

}  // namespace tolvane
