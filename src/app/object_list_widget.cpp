/*
 * Shows a TYKAListView in a four-column QTreeWidget and passes sorting, renaming and deleting on
 * to it. Fill rebuilds every row from list_.Items() and stores each item's index in the row's
 * UserRole data. CurrentId, FindNext, ItemEdited and the Delete key use that index to map rows
 * back to list items. After each change Fill redraws the list and keeps the current object by its
 * id. Text crosses between Qt's UTF-8 and the list's ANSI strings in both directions.
 */
#include "app/object_list_widget.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include <cstdlib>

#include "common/ansi.h"

namespace tolvane {
namespace {

QString FromAnsi(std::string_view text) { return QString::fromStdString(AnsiToUtf8(text)); }

}  // namespace

// Several item kinds share one standard icon, and None gives a null icon. The return after the
// switch covers values outside the enum.
QIcon IconFor(ItemIcon icon) {
  QStyle* style = QApplication::style();
  switch (icon) {
    case ItemIcon::None: return {};
    case ItemIcon::Page: return style->standardIcon(QStyle::SP_FileIcon);
    case ItemIcon::WebAddress:
    case ItemIcon::HypertextAddress:
    case ItemIcon::OtherAddress: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case ItemIcon::MailAddress: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case ItemIcon::Picture: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case ItemIcon::Archive: return style->standardIcon(QStyle::SP_DriveFDIcon);
    case ItemIcon::Document: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case ItemIcon::Media: return style->standardIcon(QStyle::SP_MediaPlay);
    case ItemIcon::File: return style->standardIcon(QStyle::SP_FileIcon);
    case ItemIcon::Prototype: return style->standardIcon(QStyle::SP_DirIcon);
    case ItemIcon::KeyValue: return style->standardIcon(QStyle::SP_FileDialogInfoView);
    case ItemIcon::Object: return style->standardIcon(QStyle::SP_FileIcon);
  }
  return {};
}

ObjectListWidget::ObjectListWidget(TYKAset& doc, TOggettiHel kind, QWidget* parent)
    : QTreeWidget(parent), list_(doc, kind) {
  setRootIsDecorated(false);
  setColumnCount(4);
  QStringList headers;
  for (int c = 0; c < 4; ++c) headers << QString::fromUtf8(TYKAListView::kColumns[c]);
  setHeaderLabels(headers);
  header()->setSectionsClickable(true);
  // Only rows that Fill marks ItemIsEditable can be edited, so a read-only list cannot rename
  // anything.
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  connect(header(), &QHeaderView::sectionClicked, this, &ObjectListWidget::HeaderClicked);
  connect(this, &QTreeWidget::itemChanged, this, &ObjectListWidget::ItemEdited);
  // Enter or a double click reaches onChosen only when a handler is set and an item is current.
  connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem*, int) {
    if (onChosen && CurrentId() >= 0) onChosen(CurrentId());
  });
}

void ObjectListWidget::Reload() {
  list_.Reload();
  sortColumn_ = 1;
  Fill();
}

void ObjectListWidget::Fill() {
  // setText during the rebuild emits itemChanged. The flag makes ItemEdited ignore those signals.
  filling_ = true;
  // The id is read before clear(), so the same object is selected again after a sort has moved its
  // row.
  const int32_t current = CurrentId();
  clear();
  const auto& items = list_.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    const ListItem& it = items[i];
    auto* row = new QTreeWidgetItem(this);
    row->setText(0, FromAnsi(it.caption));
    // At most three sub-items are shown, in columns 1 to 3; any further ones are dropped.
    for (size_t s = 0; s < it.subItems.size() && s < 3; ++s)
      row->setText(static_cast<int>(s) + 1, FromAnsi(it.subItems[s]));
    row->setIcon(0, IconFor(it.icon));
    row->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    if (!list_.readOnly) row->setFlags(row->flags() | Qt::ItemIsEditable);
    if (it.id == current) setCurrentItem(row);
  }
  filling_ = false;
}

int32_t ObjectListWidget::CurrentId() const {
  const QTreeWidgetItem* item = currentItem();
  if (!item) return -1;
  const size_t index = item->data(0, Qt::UserRole).toULongLong();
  // A stored index past the end of the list gives -1, the same as no item.
  return index < list_.Items().size() ? list_.Items()[index].id : -1;
}

bool ObjectListWidget::FindNext(const QString& text) {
  const QTreeWidgetItem* item = currentItem();
  // With no current item the search is given -1 as its starting index.
  const int from = item ? static_cast<int>(item->data(0, Qt::UserRole).toULongLong()) : -1;
  const int found = list_.FindNext(Utf8ToAnsi(text.toStdString()), from);
  if (found < 0) return false;
  // The match is found by its stored item index, not by row position.
  for (int r = 0; r < topLevelItemCount(); ++r)
    if (topLevelItem(r)->data(0, Qt::UserRole).toInt() == found) setCurrentItem(topLevelItem(r));
  return true;
}

void ObjectListWidget::HeaderClicked(int column) {
  // The same column again sorts the other way (the titles sort one way only:
  // the list has no "minus zero").
  const bool again = column != 0 && column == std::abs(sortColumn_) && sortColumn_ > 0;
  sortColumn_ = again ? -column : column;
  list_.SortByColumn(sortColumn_);
  Fill();
}

void ObjectListWidget::ItemEdited(QTreeWidgetItem* item, int column) {
  if (filling_ || column != 0) return;
  const size_t index = item->data(0, Qt::UserRole).toULongLong();
  // The stored caption may differ from the typed one, which is why Fill runs afterwards.
  list_.Rename(index, Utf8ToAnsi(item->text(0).toStdString()));
  // Shows what was stored: a refused or made-unique name included.
  Fill();
}

void ObjectListWidget::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete && !list_.readOnly) {
    // While a caption is being edited, Delete goes to the editor. Otherwise the key is consumed
    // whether or not the list deletes, and the rows are redrawn only on success.
    if (const QTreeWidgetItem* item = currentItem(); item && state() != QAbstractItemView::EditingState) {
      if (list_.Delete(item->data(0, Qt::UserRole).toULongLong())) Fill();
      return;
    }
  }
  QTreeWidget::keyPressEvent(e);
}

}  // namespace tolvane
