/*
 * Builds the dialogs that show site reports as lists: the word-count table, and a general list
 * window whose title and columns the links and pre-publishing check windows supply. NewList sets
 * up each flat QTreeWidget. The owner fills a SiteListWindow through SetRows and SetSummary. It
 * learns of the chosen row through onActivate or the callbacks passed to AddAction, always as a
 * top-level row index.
 */
#include "site/forms/site_windows.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/ansi.h"

namespace tolvane {
namespace {

QString Q8(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QStringList Labels(const std::vector<std::string>& texts) {
  QStringList out;
  for (const std::string& t : texts) out << Q8(t);
  return out;
}

// Gives a flat list: no tree decoration, focus across the whole row, rows of equal height, and the
// last column taking the leftover width.
QTreeWidget* NewList(QWidget* parent, const std::vector<std::string>& columns) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setAllColumnsShowFocus(true);
  list->setUniformRowHeights(true);
  list->setHeaderLabels(Labels(columns));
  list->header()->setStretchLastSection(true);
  return list;
}

}  // namespace

TFwordcount::TFwordcount(const SiteCounts& counts, int32_t current, QWidget* parent) : QDialog(parent) {
  setObjectName("TFwordcount");
  setWindowTitle(QString::fromUtf8("Statistiques"));
  auto* layout = new QVBoxLayout(this);
  table_ = NewList(this, {"Page", "Mots", "Caract\xC3\xA8res", "Sans espaces", "Paragraphes", "Images", "Liens"});
  table_->setObjectName("Tabella");
  // Fills one row with the name in column 0 and the six counts right-aligned in columns 1 to 6.
  // The order of `values` must match the header labels.
  auto row = [this](const std::string& name, const TextCounts& c) {
    auto* item = new QTreeWidgetItem(table_);
    item->setText(0, Q8(name));
    const int values[] = {c.words, c.characters, c.charactersNoBlanks, c.paragraphs, c.pictures, c.links};
    for (int i = 0; i < 6; ++i) {
      item->setText(i + 1, QString::number(values[i]));
      item->setTextAlignment(i + 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    return item;
  };
  for (const PageCounts& p : counts.pages) {
    QTreeWidgetItem* item = row(AnsiToUtf8(p.caption), p.counts);
    // The page on screen is selected and its name bolded. With `current` at -1 no page matches, so
    // nothing is selected.
    if (p.page == current) {
      table_->setCurrentItem(item);
      QFont bold = item->font(0);
      bold.setBold(true);
      item->setFont(0, bold);
    }
  }
  // The total row comes last and is bold in all seven columns.
  QTreeWidgetItem* total = row("Tout l'hypertexte", counts.total);
  QFont bold = total->font(0);
  bold.setBold(true);
  for (int i = 0; i < 7; ++i) total->setFont(i, bold);
  // The count columns are fitted to their contents first. Then the name column, instead of the
  // last one, takes the spare width.
  for (int i = 1; i < 7; ++i) table_->resizeColumnToContents(i);
  table_->header()->setStretchLastSection(false);
  table_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(table_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(640, 360);
}

SiteListWindow::SiteListWindow(const std::string& title, const std::vector<std::string>& columns, QWidget* parent)
    : QDialog(parent) {
  setModal(false);
  setWindowTitle(Q8(title));
  auto* layout = new QVBoxLayout(this);
  summary_ = new QLabel(this);
  layout->addWidget(summary_);
  list_ = NewList(this, columns);
  list_->setObjectName("Lista");
  layout->addWidget(list_, 1);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  QPushButton* show = buttons_->addButton(QString::fromUtf8("&Afficher"), QDialogButtonBox::ActionRole);
  show->setObjectName("BMostra");
  connect(show, &QPushButton::clicked, this, [this] {
    // Show does nothing when no row is selected.
    if (onActivate && CurrentRow() >= 0) onActivate(CurrentRow());
  });
  layout->addWidget(buttons_);
  connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
    // Reports the item as its top-level index, the same numbering as CurrentRow and as the rows
    // given to SetRows.
    if (onActivate && item) onActivate(list_->indexOfTopLevelItem(item));
  });
  resize(680, 380);
}

void SiteListWindow::SetRows(const std::vector<std::vector<std::string>>& rows) {
  list_->clear();
  for (const auto& r : rows) new QTreeWidgetItem(list_, Labels(r));
  // Every column but the last is fitted to its contents; the last one stretches.
  for (int i = 0; i + 1 < list_->columnCount(); ++i) list_->resizeColumnToContents(i);
  // Selects the first row so Show and the action buttons have a row to act on.
  if (!rows.empty()) list_->setCurrentItem(list_->topLevelItem(0));
}

void SiteListWindow::SetSummary(const std::string& text) { summary_->setText(Q8(text)); }

QPushButton* SiteListWindow::AddAction(const std::string& caption, const char* name, std::function<void(int)> act) {
  QPushButton* b = buttons_->addButton(Q8(caption), QDialogButtonBox::ActionRole);
  b->setObjectName(name);
  // The callback is moved into the lambda and receives CurrentRow, which is -1 when nothing is
  // selected, so the callback must handle -1.
  connect(b, &QPushButton::clicked, this, [this, act = std::move(act)] { act(CurrentRow()); });
  return b;
}

int SiteListWindow::CurrentRow() const {
  QTreeWidgetItem* item = list_->currentItem();
  return item ? list_->indexOfTopLevelItem(item) : -1;
}

TFlinks::TFlinks(QWidget* parent)
    : SiteListWindow("Liens de l'hypertexte", {"Page", "Sur", "Type", "M\xC3\xA8ne \xC3\xA0"}, parent) {
  setObjectName("TFlinks");
}

TFverifica::TFverifica(QWidget* parent)
    : SiteListWindow("V\xC3\xA9rification avant publication", {"Page", "Probl\xC3\xA8me"}, parent) {
  setObjectName("TFverifica");
}

}  // namespace tolvane
