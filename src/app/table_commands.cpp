// The table commands: a new table at the caret, rows and columns added and
// deleted around the cell with the caret, the table's properties, selecting
// the table or a cell's text.
#include "app/editor.h"
#include "common/ansi.h"
#include "model/document.h"
#include "model/object.h"
#include "model/picture_records.h"
#include "objects/forms/table_dialogs.h"
#include "objects/table.h"
#include "objects/table_properties.h"
#include "richtext/text_box.h"
#include "richtext/text_editing.h"

namespace tolvane {
namespace {

// The document's pictures, for the dialogs' background choices.
std::vector<BackgroundChoice> DocumentPictures(TYKAset& doc) {
  std::vector<BackgroundChoice> out;
  for (int slot = 0; slot < doc.KindCount(immagine); ++slot) {
    const TYKAoggetto* p = doc.ObjectAt(immagine, slot);
    if (!p || p->IsFree()) continue;
    out.push_back({slot, AnsiToUtf8(p->ShortString(picture_rec::kFileName, picture_rec::kFileNameSize))});
  }
  return out;
}

void FocusCell(TYKAbox* cell, bool selectAll) {
  if (!cell || cell->ParagraphCount() == 0) return;
  const int last = cell->ParagraphCount() - 1;
  cell->SetFocus();
  if (selectAll) cell->SelectRange({0, 0}, {last, static_cast<int>(cell->Paragraph(last).text.size())});
  else cell->ShowCaret();
}

void InsertTable(Editor& e) {
  TYKAbox* box = e.CurrentTextBox();
  TYKATextAttributes* edit = box ? box->TextAttributes() : nullptr;
  if (!edit || !box->Editable()) return;
  TFnewTab dialog(DocumentPictures(e.Document()), &e.Form());
  if (dialog.exec() != QDialog::Accepted) return;
  TYKAoggetto* table = e.Document().CreateObject(tabellaHtml);
  if (!table) return;
  SetUpNewTable(*table, dialog.Values());
  const bool inserted = edit->InsertObject(*table, false);
  // The page placed its own copy, which it registers when it commits.
  table->Reset();
  if (!inserted) return;
  const TYKAparag& p = box->Paragraph(box->Caret().paragraph);
  if (auto* placed = p.objects.empty() ? nullptr : dynamic_cast<TMyyTable*>(p.objects.back()))
    FocusCell(placed->EdgeCell(false), false);
}

void Properties(Editor& e, TMyyTable& table, int row, int column) {
  TFtabelle dialog(DocumentPictures(e.Document()), &e.Form());
  dialog.SetValues(ReadTableProperties(table, row, column));
  if (dialog.exec() != QDialog::Accepted) return;
  ApplyTableProperties(table, row, column, dialog.Values());
}

}  // namespace

TMyyTable* CurrentTable(Editor& e, int* row, int* column) { return TableAround(e.Workspace().CurrentObject(), row, column); }

TMyyTable* TableAround(Control* object, int* row, int* column) {
  TYKAbox* cell = nullptr;
  for (Control* c = object; c; c = c->Parent()) {
    if (auto* table = dynamic_cast<TMyyTable*>(c)) {
      int r = 0, k = 0;
      if (cell) table->FindCell(*cell, r, k);
      if (row) *row = r;
      if (column) *column = k;
      return table;
    }
    if (!cell) cell = dynamic_cast<TYKAbox*>(c);
  }
  return nullptr;
}

void WireTableCommands(Editor& e) {
  TMainForm& form = e.Form();
  // Each command works on the table around the current object, at its cell.
  auto onTable = [&e](auto action) {
    return [&e, action] {
      int row = 0, column = 0;
      TMyyTable* table = e.Shell().EditMode() ? CurrentTable(e, &row, &column) : nullptr;
      if (!table) return;
      action(*table, row, column);
      // The cells changed size: the ruler and the toolbars follow the caret's cell.
      e.UpdateFormatToolbars();
    };
  };
  form.Wire("TableButtonClick", [&e] { InsertTable(e); });
  form.Wire("Aggiungiriga1Click", onTable([](TMyyTable& t, int row, int) { t.AddRows(row + 1, 1); }));
  form.Wire("Eliminariga1Click", onTable([](TMyyTable& t, int row, int) { t.DeleteRows(row, row); }));
  form.Wire("Aggiungicolonna1Click", onTable([](TMyyTable& t, int, int column) { t.AddColumns(column + 1, 1); }));
  form.Wire("Eliminacolonna1Click", onTable([](TMyyTable& t, int, int column) { t.DeleteColumns(column, column); }));
  form.Wire("Aggiungi1Click", onTable([&e](TMyyTable& t, int row, int column) {
    TFaggiungi dialog(&e.Form());
    if (dialog.exec() != QDialog::Accepted) return;
    const AddCellsChoice c = dialog.Values();
    if (c.columns) t.AddColumns(column + (c.after ? 1 : 0), c.count);
    else t.AddRows(row + (c.after ? 1 : 0), c.count);
  }));
  form.Wire("ProprietaTabellaClick", onTable([&e](TMyyTable& t, int row, int column) { Properties(e, t, row, column); }));
  form.Wire("Selezionatabella1Click", onTable([](TMyyTable& t, int, int) { t.Select(); }));
  form.Wire("Selezionatutto3Click",
            onTable([](TMyyTable& t, int row, int column) { FocusCell(t.CellAt(row, column), true); }));
}

// A double click on a table's frame opens its properties.
void ShowTableProperties(Editor& e, TYKAoggetto& object) {
  int row = 0, column = 0;
  TMyyTable* table = CurrentTable(e, &row, &column);
  if (table && &table->BoundObject() == &object) Properties(e, *table, row, column);
}

}  // namespace tolvane
