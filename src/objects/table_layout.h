// How a table shares its width among its columns and places its cells: the
// columns of fixed and free width take what their cells need, the percent
// columns share the rest by their weights, every row is as high as its
// highest cell. The cells are reached through an interface, so that the
// arithmetic is tested with cells of any size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/table_records.h"

namespace tolvane {

class TableCells {
 public:
  virtual ~TableCells() = default;
  // Lays the cell out for `width` pixels; returns the width it takes then
  // (more when its content cannot be broken that narrow).
  virtual int LayOut(int row, int column, int width) = 0;
  // The width it was last given, and the width it takes.
  virtual int GivenWidth(int row, int column) const = 0;
  virtual int CellWidth(int row, int column) const = 0;
  // The height its text needs.
  virtual int CellHeight(int row, int column) const = 0;
  virtual void Place(int row, int column, int x, int y, int width, int height) = 0;
};

struct TableColumn {
  ColumnWidthKind kind = ColumnWidthKind::Percent;
  int width = 0;  // a percent weight, pixels, or the last width of a free column
};

struct TableGeometry {
  int width = 0, height = 0;
  std::vector<int> columnWidths;  // the first row's cells
};

// Lays the cells of a rows x columns table out for an outer width of `width`
// with `spacing` pixels between the cells and around them.
TableGeometry LayoutTable(TableCells& cells, int rows, const std::vector<TableColumn>& columns, int spacing, int width);

// The text of a column's header section: "30%", "120" or "* (85)".
std::string HeaderText(const TableColumn& column, int pixels);

}  // namespace tolvane
