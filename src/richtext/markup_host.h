// What reading and writing markup needs from the text's surroundings: the
// document's paragraph styles, the page's embedded objects, a measurer and
// the message boxes. The page and the tables implement the object side.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class MessageBoxes;
class TextMeasurer;
class TYKAoggetto;

// An embedded object as markup sees it: a cell of its size, a number in the
// page's object index, and for tables the cells written inline after the tag.
class MarkupObject {
 public:
  virtual ~MarkupObject() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int IndexNumber() const = 0;
  virtual bool IsTable() const { return false; }
  // Reads the table's cells that follow its tag; returns where they end.
  virtual size_t ReadCells(std::string_view /*bytes*/, size_t pos) { return pos; }
  // Appends every cell, row by row: its paragraphs written in mode 0 and "<T>".
  virtual void WriteCells(std::string& /*out*/) const {}

  // ---- in the flow of a laid-out text
  // Before its line is built: a table lays itself out to the width the
  // paragraph offers, a picture sized in percent adapts to it.
  virtual void FitToWidth(int /*available*/) {}
  // How it stands on the baseline: 3 hangs below it, 4 is centred on it, 5
  // (and anything else) stands on it.
  virtual int VerticalAlignment() const { return 4; }
  // Not shown in this view: its character keeps a place of 0 x 10.
  virtual bool HiddenInView() const { return false; }
  // Pixels the text adds under it (form fields).
  virtual int ExtraHeight() const { return 0; }

  // The place its character took when its paragraph was last laid out:
  // painting and positions follow the lines until they are built again (a
  // resize drag changes the size first and lays the text out at the end).
  struct Placed {
    int32_t width = -1;  // below 0: not laid out yet
    int32_t height = 0;
    int32_t ascent = 0;
  };
  Placed placed;
};

class MarkupHost {
 public:
  virtual ~MarkupHost() = default;
  // The paragraph style in `slot`, or the one in slot 0 when there is none.
  virtual const TYKAoggetto* StyleBySlot(int32_t slot) = 0;
  // The paragraph style of that name, ignoring case, or null.
  virtual const TYKAoggetto* StyleByName(std::string_view /*name*/) { return nullptr; }
  // The object with `number` in the page's object index, or null.
  virtual MarkupObject* ObjectByNumber(int32_t number) = 0;
  virtual TextMeasurer& Measurer() = 0;
  // The document's font character set (1 is the default set).
  virtual int FontCharSet() { return 1; }
  virtual MessageBoxes& Messages() = 0;
  // Told now and then while a long text is read: how far the reading got
  // (bytes of the markup read, of `total`). Set while a long paste runs.
  std::function<void(size_t done, size_t total)> onReading;
};

// Old and new ids of a paste from another text: styles (document ids),
// link values and object numbers.
struct PasteRemap {
  std::vector<uint32_t> oldStyles, newStyles;
  std::vector<uint32_t> oldLinks, newLinks;
  std::vector<uint32_t> oldObjects, newObjects;
};

}  // namespace tolvane
