// A table on a page (kind tabellaHtml): a grid of cells, each a text box of
// its own, laid out by the table's column widths. It lies inline in a text
// box (the page's or a cell's), and its cells' texts follow its tag in that
// box's markup. Rows and columns are added and deleted here, each change
// with its undo step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"
#include "objects/table_header.h"
#include "objects/table_layout.h"
#include "objects/visual.h"
#include "richtext/table_box.h"
#include "richtext/text_point.h"

namespace tolvane {

class TYKAbox;

// Everything a table undo step puts back: the record with its streams, and
// every cell's text with its place in the page's control index.
struct TableState {
  Bytes record;
  int rows = 0, columns = 0;
  std::vector<std::string> cellTexts;  // row after row, each ended by its "<T>"
  std::vector<int> cellIndexes;
  bool cellsGiven = true;  // false: the cells never held anything and are written as "<@>"
};

class TMyyTable : public TMyyVisual, public TableBox {
 public:
  static constexpr int kMaxColumns = 50;
  static constexpr int kHeaderHeight = 12;

  TMyyTable(TYKAoggetto& object, TYKApage& page, ObjectServices& services);
  ~TMyyTable() override;

  // ---- as the markup sees it
  bool IsTable() const override { return true; }
  size_t ReadCells(std::string_view bytes, size_t pos) override;
  void WriteCells(std::string& out) const override;
  void FitToWidth(int available) override;

  // ---- as a visual object
  void Build() override;
  void Refresh() override;
  void Layout(int availableWidth) override;
  std::string UndoCaption() const override { return "Modifier un tableau"; }
  std::string ResizeUndoCaption() const override { return "Modifier la taille d'un tableau"; }
  void SetPreview(bool preview) override;
  void SetInactive(bool inactive) override;
  std::unique_ptr<TYKAbackup> MakeBackup(TYKAset& doc, TYKApage& page, std::vector<int> path,
                                         const std::string& caption) override;

  // ---- the grid
  int Rows() const { return static_cast<int>(cells_.size()); }
  int Columns() const { return cells_.empty() ? 0 : static_cast<int>(cells_.front().size()); }
  TYKAbox* CellAt(int row, int column) const;
  // Where `cell` is; false when it is not one of this table's.
  bool FindCell(const TYKAbox& cell, int& row, int& column) const;
  // Navigation moves: 1 previous, 2 next, 3 up, 4 down, 5 last cell,
  // 6 and 8 first cell, 7 first cell of the last row.
  TYKAbox* NextCell(int row, int column, int move) const;
  // The cell with the focus, or null.
  TYKAbox* FocusedCell() const;

  // Lays the cells out for an outer width of `width` and takes the size they make.
  void LayoutTo(int width);
  const TableGeometry& Geometry() const { return geometry_; }
  std::vector<TableColumn> ColumnModel() const;

  // Backgrounds, padding and borders of the cells from the record.
  void ApplyBackgrounds();
  // The cells' backgrounds written into the record's list.
  void StoreCellBackgrounds();
  int32_t CellBackground(int row, int column) const;
  void SetCellBackground(int row, int column, int32_t background);

  // ---- changes, each recorded as an undo step; the first new cell (or the
  // cell nearest a deleted one) takes the focus.
  bool AddColumns(int pos, int count);
  bool AddRows(int pos, int count);
  // Refused (false) when the range is outside the table or would leave it empty.
  bool DeleteColumns(int first, int last);
  bool DeleteRows(int first, int last);

  // A block of cells as a stream: 4, the cells' selection streams, 0.
  Bytes CopyCells(int firstRow, int lastRow, int firstColumn, int lastColumn) const;
  // Pastes such a block into the cells of that range, row after row; a block
  // that does not start with 4 is ignored.
  bool PasteCells(const Bytes& block, int firstRow, int lastRow, int firstColumn, int lastColumn);

  // ---- undo
  TableState CaptureState() const;
  void RestoreState(const TableState& state);

  // ---- the column header, shown while the table is selected
  void SetSelected(bool selected) override;
  TableHeader* Header() const { return header_.get(); }
  // A header section's edge dragged: the cell being edited lets go of the
  // caret, and gets it back once the column took its new width.
  void BeginColumnDrag();
  // Records "Modifier la taille des cellules" and gives column `column` (its
  // header section `oldWidth` wide) the width the section now has.
  void EndColumnDrag(int column, int oldWidth, int newWidth);

  // ---- TableBox
  TYKAbox* EdgeCell(bool last) override;
  bool MoveFromCell(TYKAbox& cell, int code) override;
  bool TabFromCell(TYKAbox& cell, bool back) override;

 protected:
  void Paint(Canvas& canvas) override;
  void EndResize() override;
  void BoundsChanged() override;

 private:
  class Cells;
  TYKAbox* NewCell(int index = -1, bool withText = true);
  // Cells made without a text (their table's markup brings it) get the
  // empty one when anything needs them before it came.
  void GiveEmptyTexts() const;
  void DestroyCell(TYKAbox* cell);
  // A cell's text grew or shrank: the rows follow, and the text around the table.
  void CellExtentChanged();
  void Relaid(const Rect& before);
  void Focus(TYKAbox* cell, bool atEnd);
  void RecordStep(const std::string& caption);
  // Rows or columns came or went: the record, the cells' looks and the
  // layout follow, and `focus` (when any) takes the caret.
  void GridChanged(TYKAbox* focus);
  bool InCell() const;
  void SetRecordSize();
  std::string CellText(const TYKAbox& cell) const;
  void LoadCellText(TYKAbox& cell, std::string_view markup);

  void PlaceHeader();
  void RefreshHeader();

  std::unique_ptr<TableHeader> header_;
  TYKAbox* dragCell_ = nullptr;  // the cell edited when a header drag began
  TextPoint dragCaret_;
  std::vector<std::vector<TYKAbox*>> cells_;
  std::vector<int32_t> backgrounds_;  // row after row, as the record's list codes them
  TableGeometry geometry_;
  int layoutWidth_ = -1;     // the width the last layout was given
  int offered_ = -1;         // the width the text last offered
  bool laying_ = false;
  bool reading_ = false;
  bool cellsGiven_ = false;  // read or made: written back with the table
  mutable bool textless_ = false;
};

}  // namespace tolvane
