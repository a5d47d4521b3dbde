/*
 * Turns dialog choices into a table record. ModelBackgrounds lists cell backgrounds for models 1
 * to 11, and SetUpNewTable writes a new table's size, border, model, equal percent columns and
 * that list. ReadTableProperties fills a TableProperties from the table; ApplyTableProperties
 * writes one back, with AppliesTo choosing which cells take the cell background.
 */
#include "objects/table_properties.h"

#include <algorithm>

#include "common/bytes.h"
#include "model/object.h"
#include "objects/table.h"

namespace tolvane {

const std::vector<std::string>& TableModelNames() {
  // Built once and kept for the program's life; the index is the model number.
  static const std::vector<std::string> names = {
      "Simple",
      "Lignes altern\xC3\xA9" "es",
      "Lignes color\xC3\xA9" "es altern\xC3\xA9" "es",
      "colonnes altern\xC3\xA9" "es",
      "colonnes color\xC3\xA9" "es altern\xC3\xA9" "es",
      "Premi\xC3\xA8re colonne",
      "Derni\xC3\xA8re colonne",
      "Premi\xC3\xA8re ligne et colonne",
      "Premi\xC3\xA8re ligne et derni\xC3\xA8re colonne",
      "Derni\xC3\xA8re ligne et colonne",
      "Derni\xC3\xA8re ligne et premi\xC3\xA8re colonne",
      "Liste",
  };
  return names;
}

std::vector<int32_t> ModelBackgrounds(int model, int rows, int columns, int32_t b, int32_t s) {
  // Model 0 and any size below one give an empty list.
  if (model < 1 || model > 11 || rows < 1 || columns < 1) return {};
  std::vector<int32_t> out;
  // Row after row, so cell (r, c) is at r * columns + c.
  out.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
  const int R = rows, C = columns;
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) {
      // Rows and columns count from 0, so the first row and column are even.
      const bool evenRow = r % 2 == 0, evenColumn = c % 2 == 0;
      int32_t v = kNoBackground;
      switch (model) {
        case 1: v = evenRow ? b : kNoBackground; break;
        case 2: v = evenRow ? b : s; break;
        case 3: v = evenColumn ? b : kNoBackground; break;
        case 4: v = evenColumn ? b : s; break;
        case 5: v = c == 0 ? b : kNoBackground; break;
        case 6: v = c == C - 1 ? b : kNoBackground; break;
        case 7: v = r == 0 || c == 0 ? b : kNoBackground; break;
        case 8: v = r == 0 || c == C - 1 ? b : kNoBackground; break;
        case 9: v = r == R - 1 || c == C - 1 ? b : kNoBackground; break;
        case 10: v = r == R - 1 || c == 0 ? b : kNoBackground; break;
        // The last column takes `s` in every row; the others take `b` on even rows only.
        case 11: v = c == C - 1 ? s : evenRow ? b : kNoBackground; break;
        default: break;
      }
      out.push_back(v);
    }
  return out;
}

void SetUpNewTable(TYKAoggetto& table, const NewTableOptions& o) {
  TableRecord record(table);
  // Both clamps keep the counts within the uint8_t that SetSize takes.
  const int rows = std::clamp(o.rows, 1, 200), columns = std::clamp(o.columns, 1, TMyyTable::kMaxColumns);
  record.SetSize(static_cast<uint8_t>(rows), static_cast<uint8_t>(columns));
  record.SetBorder(o.border ? 1 : 0);
  table.SetU8(table_record::kModel, static_cast<uint8_t>(std::clamp(o.model, 0, 11)));
  // Integer division: 3 columns get 33 each and a table width of 99 percent, 7 get 14 each and 98.
  const int weight = 100 / columns;
  for (int c = 0; c < columns; ++c) record.SetColumn(c, ColumnWidthKind::Percent, static_cast<int16_t>(weight));
  record.SetPercentWidth(static_cast<uint8_t>(weight * columns));
  // A list, and spacing 0, only for a model that has one; model 0 keeps its spacing.
  if (o.model >= 1 && o.model <= 11) {
    record.SetSpacing(0);
    record.SetCellBackgrounds(ModelBackgrounds(o.model, rows, columns, o.background, o.second));
  }
}

// Codes 4 to 7 test parity from index 0: code 4 on row 2 picks columns 0, 2, 4 of that row.
bool AppliesTo(int applyTo, int row, int column, int r, int c) {
  switch (applyTo) {
    case 1: return r == row && c == column;
    case 2: return r == row;
    case 3: return c == column;
    case 4: return r == row && c % 2 == 0;
    case 5: return c == column && r % 2 == 0;
    case 6: return r == row && c % 2 == 1;
    case 7: return c == column && r % 2 == 1;
    default: return false;
  }
}

TableProperties ReadTableProperties(const TMyyTable& table, int row, int column) {
  const TableView view(table.BoundObject());
  TableProperties p;
  p.attributes = table.BoundObject().AttributeText();
  p.columnKind = view.ColumnKind(column);
  p.columnWidth = view.ColumnWidth(column);
  p.cellBackground = table.CellBackground(row, column);
  p.padding = view.Padding();
  p.spacing = view.Spacing();
  p.border = view.Border();
  p.percent = view.WidthInPercent();
  p.tableBackground = view.Background();
  p.width = p.percent ? view.WidthPercent() : view.FixedWidth();
  return p;
}

void ApplyTableProperties(TMyyTable& table, int row, int column, const TableProperties& p) {
  // Taken before any write, so the step holds the table as it was.
  table.MakeUndoStep();
  TYKAoggetto& o = table.BoundObject();
  o.SetAttributeText(p.attributes);
  TableRecord record(o);
  // An out-of-range column leaves the column record as it is; the backgrounds are still applied.
  if (column >= 0 && column < table.Columns())
    record.SetColumn(column, p.columnKind, static_cast<int16_t>(std::clamp(p.columnWidth, -32768, 32767)));
  for (int r = 0; r < table.Rows(); ++r)
    for (int c = 0; c < table.Columns(); ++c)
      if (AppliesTo(p.applyTo, row, column, r, c)) table.SetCellBackground(r, c, p.cellBackground);
  // Stored once, after every cell in the loop has been set.
  table.StoreCellBackgrounds();
  record.SetPadding(static_cast<uint8_t>(std::clamp(p.padding, 0, 255)));
  record.SetSpacing(static_cast<uint8_t>(std::clamp(p.spacing, 0, 255)));
  record.SetBorder(static_cast<uint8_t>(std::clamp(p.border, 0, 255)));
  record.SetBackground(p.tableBackground);
  // Each value is clamped to its field's type: 1..255 percent, 1..32767 pixels.
  if (p.percent) record.SetPercentWidth(static_cast<uint8_t>(std::clamp(p.width, 1, 255)));
  else record.SetFixedWidth(static_cast<int16_t>(std::clamp(p.width, 1, 32767)));
  // Lays the table out again from the updated record.
  table.Refresh();
}

}  // namespace tolvane
