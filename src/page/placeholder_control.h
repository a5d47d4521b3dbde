// Stands for an object whose kind has no control of its own yet, so that it
// is shown and kept: a labelled frame of the object's stored size. A table
// keeps the bytes of its cells as it was given them and writes them back
// unchanged; they are read as a table reads them, so that the text goes on
// after its last cell.
#pragma once

#include <optional>
#include <string>

#include "page/object_control.h"

namespace tolvane {

class PlaceholderControl : public ObjectControl {
 public:
  PlaceholderControl(TYKAoggetto& object, MarkupHost& host);
  bool IsTable() const override { return table_; }
  size_t ReadCells(std::string_view bytes, size_t pos) override;
  // Cells it was never given stay elsewhere, as they were marked.
  void WriteCells(std::string& out) const override { out += cells_ ? *cells_ : std::string("<@>"); }
  // What the frame says: the kind of object it stands for.
  const std::string& Label() const { return label_; }

  // The size an object of any kind asks for, from its record where the kind
  // stores one; 105 x 105 otherwise.
  static Rect StoredSize(const TYKAoggetto& object);

 protected:
  void Paint(Canvas& canvas) override;

 private:
  MarkupHost& host_;
  bool table_;
  int cellCount_;
  bool reading_ = false;
  std::optional<std::string> cells_;
  std::string label_;
};

}  // namespace tolvane
