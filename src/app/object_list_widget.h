// A list of the document's objects of one kind (pages, pictures, addresses,
// files, keywords...) on screen: the items, icons and columns come from
// TYKAListView; clicking a header sorts, editing a caption renames, Delete
// deletes, each through the list's own rules.
#pragma once

#include <QTreeWidget>

#include <functional>

#include "model/object_list.h"

namespace tolvane {

class ObjectListWidget : public QTreeWidget {
 public:
  ObjectListWidget(TYKAset& doc, TOggettiHel kind, QWidget* parent = nullptr);

  TYKAListView& List() { return list_; }
  // Reads the document again and shows what it holds.
  void Reload();
  // The object id of the current item; -1 for none.
  int32_t CurrentId() const;
  // Moves to the next item whose caption contains the text; false when none.
  bool FindNext(const QString& text);

  // An item was chosen (double click or Enter).
  std::function<void(int32_t id)> onChosen;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Fill();
  void HeaderClicked(int column);
  void ItemEdited(QTreeWidgetItem* item, int column);

  TYKAListView list_;
  int sortColumn_ = 1;  // as Reload sorts: by size
  bool filling_ = false;
};

// The icon shown for an item.
QIcon IconFor(ItemIcon icon);

}  // namespace tolvane
