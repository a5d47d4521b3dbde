// What the new-table and table-properties dialogs edit, and how their
// choices become a table record: the background models of a new table, and
// the properties applied to a table, its current cell and the cells the
// dialog's "apply to" choice names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/table_records.h"

namespace tolvane {

class TMyyTable;
class TYKAoggetto;

// ---- a new table

struct NewTableOptions {
  int rows = 3, columns = 3;
  bool border = true;
  int model = 0;                       // 0..11, as TableModelNames lists them
  int32_t background = kNoBackground;  // B: a colour, or a picture (PictureBackground)
  int32_t second = kNoBackground;      // S: the second colour
};

// The models' names, in the order of their numbers.
const std::vector<std::string>& TableModelNames();

// The cell backgrounds of `model` for a rows x columns table, row after row;
// empty for model 0 (no list).
std::vector<int32_t> ModelBackgrounds(int model, int rows, int columns, int32_t b, int32_t s);

// Fills a new table's record (its defaults already set) from the options:
// size, border, model, percent columns of equal weight, and the model's list.
void SetUpNewTable(TYKAoggetto& table, const NewTableOptions& options);

// ---- the properties of a table

struct TableProperties {
  std::string attributes;  // further HTML attributes of the table tag
  ColumnWidthKind columnKind = ColumnWidthKind::Percent;  // of the current cell's column
  int columnWidth = 0;
  int32_t cellBackground = kNoBackground;
  // 0 nowhere, 1 the cell, 2 its row, 3 its column, 4 its row's even
  // columns, 5 its column's even rows, 6 its row's odd columns, 7 its
  // column's odd rows.
  int applyTo = 0;
  int padding = 0, spacing = 0, border = 0;
  bool percent = true;
  int32_t tableBackground = kNoBackground;
  int width = 100;  // a percent, or pixels
};

// The table's properties, seen from the cell at (row, column).
TableProperties ReadTableProperties(const TMyyTable& table, int row, int column);

// Records "Modifier un tableau", stores the properties and lays the table
// out again.
void ApplyTableProperties(TMyyTable& table, int row, int column, const TableProperties& p);

// Whether the cell at (r, c) takes the background that `applyTo` spreads
// from the cell at (row, column).
bool AppliesTo(int applyTo, int row, int column, int r, int c);

}  // namespace tolvane
