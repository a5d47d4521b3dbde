// The table commands driven through the window's actions: a table made with
// the new-table dialog at the caret, then rows and columns added and deleted
// around the cell with the caret, and undone.
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>

#include "app/ruler_bar.h"
#include "editor_fixture.h"
#include "objects/forms/table_dialogs.h"
#include "objects/table.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

TEST_F(EditorTest, TableRowsAndColumnsAroundTheCaretsCell) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  OnNextDialog<TFnewTab>([](TFnewTab* d) {
    d->findChild<QSpinBox*>("SpinRighe")->setValue(2);
    d->findChild<QSpinBox*>("SpinColonne")->setValue(2);
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  Run("Tabella1");
  TMyyTable* table = TableAround(editor->Workspace().CurrentObject(), nullptr, nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Rows(), 2);
  EXPECT_EQ(table->Columns(), 2);
  EXPECT_EQ(editor->Workspace().CurrentObject(), table->CellAt(0, 0));

  // The ruler lies over the caret's cell as it is after each change.
  auto rulerFollows = [this] {
    RulerBar* ruler = editor->Ruler();
    const int shown = ruler->Ruler().WindowSize();
    ruler->Follow(editor->CurrentTextBox());
    return shown == ruler->Ruler().WindowSize();
  };
  Run("Aggiungicolonna1");
  EXPECT_EQ(table->Columns(), 3);
  EXPECT_TRUE(rulerFollows());
  Run("Aggiungiriga1");
  EXPECT_EQ(table->Rows(), 3);
  EXPECT_TRUE(rulerFollows());
  // The row and the column with the caret go; the caret moves on, undo brings them back.
  table->CellAt(0, 0)->SetFocus();
  Run("Eliminariga1");
  EXPECT_EQ(table->Rows(), 2);
  table->CellAt(0, 2)->SetFocus();
  Run("Eliminacolonna1");
  EXPECT_EQ(table->Columns(), 2);
  EXPECT_TRUE(rulerFollows());
  Run("UndoButton");
  EXPECT_EQ(table->Columns(), 3);
  Run("UndoButton");
  EXPECT_EQ(table->Rows(), 3);
}

}  // namespace
