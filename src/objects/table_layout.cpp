#include "objects/table_layout.h"

#include <algorithm>
#include <string>

namespace tolvane {

TableGeometry LayoutTable(TableCells& cells, int rows, const std::vector<TableColumn>& columns, int spacing,
                          int width) {
  const int s = spacing, C = static_cast<int>(columns.size()), R = rows;
  TableGeometry g;
  g.columnWidths.assign(static_cast<size_t>(C), 0);
  if (R <= 0 || C <= 0) return g;
  const auto kind = [&](int c) { return columns[static_cast<size_t>(c)].kind; };
  int64_t inner = int64_t{width} - int64_t{C + 1} * s;
  if (inner < 0) inner = 10;
  const int I = static_cast<int>(std::min<int64_t>(inner, 1 << 24));

  // Fixed and free columns: as wide as their widest cell, at least their own width.
  std::vector<int> own(static_cast<size_t>(C), 0);
  int64_t taken = 0, weights = 0;
  int lastFree = -1;
  for (int c = 0; c < C; ++c) {
    const TableColumn& col = columns[static_cast<size_t>(c)];
    if (col.kind == ColumnWidthKind::Percent) {
      weights += std::max(col.width, 0);
      continue;
    }
    if (col.kind == ColumnWidthKind::Free) lastFree = c;
    int d = col.kind == ColumnWidthKind::Pixels ? std::max(col.width, 0) : 30;
    const int start = d;
    for (int r = 0; r < R; ++r) d = std::max(d, cells.LayOut(r, c, start));
    own[static_cast<size_t>(c)] = d;
    taken += d;
  }

  // Every row: the percent columns share what is left by their weights; the
  // remainders of the divisions go, a pixel at a time, to the cells where
  // they add up past the weight total.
  const int64_t P = weights == 0 ? 1 : weights;
  const int64_t remaining = std::max<int64_t>(I - taken, 0);
  for (int r = 0; r < R; ++r) {
    int64_t carried = 0;
    for (int c = 0; c < C; ++c) {
      int w;
      if (kind(c) == ColumnWidthKind::Percent) {
        const int64_t share = remaining * std::max(columns[static_cast<size_t>(c)].width, 0);
        w = static_cast<int>(share / P);
        carried += share % P;
        if (carried > P) {
          ++w;
          carried -= P;
        }
      } else {
        w = own[static_cast<size_t>(c)];
      }
      if (cells.GivenWidth(r, c) != w) cells.LayOut(r, c, w);
    }
  }

  // Each column but the stretching one takes its widest cell's width.
  const int stretching = weights != 0 ? -1 : lastFree;
  std::vector<int> widths(static_cast<size_t>(C), 0);
  int64_t others = 0;
  for (int c = 0; c < C; ++c) {
    int w = 0;
    for (int r = 0; r < R; ++r) w = std::max(w, cells.CellWidth(r, c));
    widths[static_cast<size_t>(c)] = w;
    if (c == stretching) continue;
    for (int r = 0; r < R; ++r)
      if (cells.CellWidth(r, c) != w || cells.GivenWidth(r, c) != w) cells.LayOut(r, c, w);
    others += w;
  }
  // The free column that stretches takes what is left.
  if (stretching >= 0 && widths[static_cast<size_t>(stretching)] < I - others) {
    const int rest = static_cast<int>(I - others);
    for (int r = 0; r < R; ++r) cells.LayOut(r, stretching, rest);
  }

  // Rows as high as their highest cell, cells side by side.
  int64_t y = s, right = s;
  for (int r = 0; r < R; ++r) {
    int h = 0;
    for (int c = 0; c < C; ++c) h = std::max(h, cells.CellHeight(r, c));
    int64_t x = s;
    for (int c = 0; c < C; ++c) {
      const int w = cells.CellWidth(r, c);
      cells.Place(r, c, static_cast<int>(std::min<int64_t>(x, 1 << 24)), static_cast<int>(std::min<int64_t>(y, 1 << 24)), w, h);
      if (r == 0) g.columnWidths[static_cast<size_t>(c)] = w;
      x += int64_t{w} + s;
    }
    right = std::max(right, x);
    y += int64_t{h} + s;
  }
  g.width = static_cast<int>(std::min<int64_t>(right, 1 << 24));
  g.height = static_cast<int>(std::min<int64_t>(y, 1 << 24));
  return g;
}

std::string HeaderText(const TableColumn& column, int pixels) {
  switch (column.kind) {
    case ColumnWidthKind::Percent: return std::to_string(column.width) + "%";
    case ColumnWidthKind::Pixels: return std::to_string(column.width);
    default: return "* (" + std::to_string(pixels) + ")";
  }
}

}  // namespace tolvane
