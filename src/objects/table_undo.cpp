/*
 * TableBackup keeps a table's state and path. Restore finds the table again, captures its present
 * state as the opposite step, restores the kept state, marks its page modified and reports the
 * focused cell, or the table, as focus.
 */
#include "objects/table_undo.h"

#include "model/document.h"
#include "page/page.h"
#include "richtext/text_box.h"

namespace tolvane {

TableBackup::TableBackup(TYKAset& doc, std::vector<int> path, TableState state, std::string caption)
    : TYKAbackup(std::move(caption)), doc_(doc), state_(std::move(state)) {
  path_ = std::move(path);
}

std::unique_ptr<TYKAbackup> TableBackup::Restore(RestoreResult& result) {
  auto* table = dynamic_cast<TMyyTable*>(ResolveTarget(doc_.FrameSets(), doc_.messages()));
  // No table found: no step, and result stays unset.
  if (!table) return nullptr;
  auto forward = std::make_unique<TableBackup>(doc_, path_, table->CaptureState(), Caption());
  table->RestoreState(state_);
  // Only the nearest enclosing page is marked.
  for (Control* c = table->Parent(); c; c = c->Parent())
    if (auto* page = dynamic_cast<TYKApage*>(c)) {
      page->modified = true;
      break;
    }
  result.applied = true;
  TYKAbox* cell = table->FocusedCell();
  result.focus = cell ? static_cast<Control*>(cell) : table;
  return forward;
}

}  // namespace tolvane
