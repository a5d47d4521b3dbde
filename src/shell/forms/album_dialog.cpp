/*
 * Runs the album dialog in one of two modes: the document's pages, or its pictures and attached
 * files. Fill rebuilds the list from the document after each change, SelectionChanged keeps the
 * buttons and preview in step with the selected rows, and the delete, replace and show actions act
 * on the ids stored in the rows. changed_ records whether the document was altered, and
 * pageToShow_ records the page chosen before the dialog is accepted.
 */
#include "shell/forms/album_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/ansi.h"
#include "model/document.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "shell/album.h"
#include "shell/tool_options.h"

namespace tolvane {
namespace {

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
QString FromAnsi(const std::string& ansi) { return Q(AnsiToUtf8(ansi)); }

// Column 0 of each row holds the page or resource id under this role; in resource mode, column 1
// holds whether the row is a picture.
constexpr int kIdRole = Qt::UserRole;
constexpr int kPreviewSide = 200;

// Below 1024 bytes the size is shown in bytes; above that it is rounded to the nearest kilobyte,
// so 1536 bytes gives (1536+512)/1024 = 2, shown as "2 Ko".
QString SizeText(uint64_t bytes) {
  if (bytes < 1024) return QString::number(bytes) + " o";
  return QString::number((bytes + 512) / 1024) + " Ko";
}

// A tree item whose numeric columns sort as numbers.
class Item : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Numbers stored by SetNumber are compared as numbers when both rows have one, so 9 sorts before
  // 10; other columns compare their text without case.
  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    const QVariant a = data(column, Qt::UserRole + 1), b = other.data(column, Qt::UserRole + 1);
    if (a.isValid() && b.isValid()) return a.toLongLong() < b.toLongLong();
    return text(column).toLower() < other.text(column).toLower();
  }
};

// The value under UserRole+1 drives numeric sorting; the use count in column 4 is also read back
// from it when deleting resources and selecting unused ones.
void SetNumber(QTreeWidgetItem* item, int column, qlonglong value, const QString& shown) {
  item->setText(column, shown);
  item->setData(column, Qt::UserRole + 1, value);
  item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

TFalbum::TFalbum(Mode mode, TYKAset& doc, MessageBoxes& messages, FileChooser& files, QWidget* parent,
                 PagePicture pagePicture)
    : QDialog(parent), mode_(mode), doc_(doc), messages_(messages), files_(files), pagePicture_(std::move(pagePicture)) {
  setObjectName("TFalbum");
  const bool pages = mode == Mode::Pages;
  setWindowTitle(pages ? "Toutes les pages" : "Album d'images et de fichiers");

  list_ = new QTreeWidget(this);
  list_->setObjectName("Lista");
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setAllColumnsShowFocus(true);
  list_->setSortingEnabled(true);
  if (pages)
    list_->setHeaderLabels({"Titre", "# page", "Rôle"});
  else
    list_->setHeaderLabels({"Titre", "Type", "Nom du fichier", "Taille", "Utilisations"});
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);

  auto* actions = new QVBoxLayout;
  auto addButton = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    actions->addWidget(b);
    return b;
  };
  // show_ exists only in page mode and replace_ only in resource mode, which is why
  // SelectionChanged tests show_ before using it.
  if (pages) {
    show_ = addButton("Mostra", "&Afficher la page");
    delete_ = addButton("Cancella", "&Supprimer...");
    connect(show_, &QPushButton::clicked, this, [this] { ShowChosenPage(); });
    connect(delete_, &QPushButton::clicked, this, [this] { DeletePages(); });
    connect(list_, &QTreeWidget::itemActivated, this, [this] { ShowChosenPage(); });
  } else {
    unused_ = addButton("Inutilizzati", "Sélectionner les &inutilisés");
    delete_ = addButton("Cancella", "&Supprimer...");
    replace_ = addButton("Sostituisci", "&Remplacer l'image...");
    connect(unused_, &QPushButton::clicked, this, [this] { SelectUnused(); });
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteResources(); });
    connect(replace_, &QPushButton::clicked, this, [this] { ReplacePicture(); });
  }
  preview_ = new QLabel(this);
  preview_->setObjectName("Anteprima");
  preview_->setFixedSize(kPreviewSide, kPreviewSide);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);
  actions->addSpacing(8);
  actions->addWidget(preview_);
  actions->addStretch();

  auto* body = new QHBoxLayout;
  body->addWidget(list_, 1);
  body->addLayout(actions);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName("Bottoni");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addWidget(buttons);
  resize(pages ? 660 : 820, 460);
  Fill();
}

void TFalbum::Fill() {
  list_->clear();
  // Sorting is switched off while rows are inserted so they are not re-sorted one at a time;
  // sortByColumn then sets the starting order.
  list_->setSortingEnabled(false);
  if (mode_ == Mode::Pages) {
    for (const AlbumPage& p : AlbumPages(doc_)) {
      auto* item = new Item(list_);
      item->setText(0, FromAnsi(p.caption));
      SetNumber(item, 1, p.index, QString::number(p.index));
      item->setText(2, p.cover ? "Couverture" : p.summary ? "Contenu" : QString());
      item->setData(0, kIdRole, p.id);
    }
    list_->sortByColumn(1, Qt::AscendingOrder);
  } else {
    for (const AlbumResource& r : AlbumResources(doc_)) {
      auto* item = new Item(list_);
      item->setText(0, FromAnsi(r.caption));
      item->setText(1, r.picture ? QString("Image %1 x %2").arg(r.width).arg(r.height) : QString("Fichier"));
      item->setText(2, FromAnsi(r.fileName));
      SetNumber(item, 3, static_cast<qlonglong>(r.size), SizeText(r.size));
      SetNumber(item, 4, r.uses, QString::number(r.uses));
      item->setData(0, kIdRole, r.id);
      item->setData(1, kIdRole, r.picture);
    }
    list_->sortByColumn(0, Qt::AscendingOrder);
  }
  list_->setSortingEnabled(true);
  // After a rebuild the first row becomes current, and SelectionChanged refreshes the buttons and
  // preview for it.
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  SelectionChanged();
}

std::vector<int32_t> TFalbum::SelectedIds() const {
  std::vector<int32_t> ids;
  for (QTreeWidgetItem* item : list_->selectedItems()) ids.push_back(item->data(0, kIdRole).toInt());
  return ids;
}

// Delete needs at least one selected row, Show exactly one. In page mode the preview comes from
// the pagePicture_ callback when one was given.
void TFalbum::SelectionChanged() {
  const auto selected = list_->selectedItems();
  delete_->setEnabled(!selected.isEmpty());
  if (show_) show_->setEnabled(selected.size() == 1);
  preview_->clear();
  if (mode_ == Mode::Pages) {
    if (selected.size() == 1 && pagePicture_) ShowPreview(pagePicture_(selected[0]->data(0, kIdRole).toInt()));
    return;
  }
  // Replacing and previewing need exactly one selected row that is a picture; ordinary files get
  // neither.
  const bool onePicture = selected.size() == 1 && selected[0]->data(1, kIdRole).toBool();
  replace_->setEnabled(onePicture);
  if (!onePicture) return;
  const Bytes bytes = PictureBytes(doc_, selected[0]->data(0, kIdRole).toInt());
  QImage image;
  // Empty bytes, or bytes that do not decode, leave a null image, which ShowPreview shows as "Pas
  // d'aperçu".
  if (!bytes.empty()) image.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
  ShowPreview(image);
}

void TFalbum::ShowPreview(const QImage& picture) {
  if (picture.isNull()) {
    preview_->setText("Pas d'aperçu");
    return;
  }
  QImage image = picture;
  // Only pictures larger than 196 pixels on a side are shrunk, keeping their ratio: 800x400
  // becomes 196x98. Smaller ones are shown at their own size.
  if (image.width() > kPreviewSide - 4 || image.height() > kPreviewSide - 4)
    image = image.scaled(kPreviewSide - 4, kPreviewSide - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  preview_->setPixmap(QPixmap::fromImage(image));
}

void TFalbum::ShowChosenPage() {
  const auto ids = SelectedIds();
  if (ids.size() != 1) return;
  // The caller reads pageToShow_ once the dialog has been accepted.
  pageToShow_ = ids[0];
  accept();
}

void TFalbum::DeletePages() {
  std::vector<int32_t> ids = SelectedIds();
  const size_t before = ids.size();
  // The cover page is dropped from the selection with a notice. If it was the only page selected,
  // nothing is asked or deleted.
  std::erase(ids, doc_.CoverPage());
  if (ids.size() != before) messages_.ShowInformation(kCoverPageKept);
  if (ids.empty()) return;
  if (messages_.AskYesNo(DeletePagesQuestion(static_cast<int>(ids.size()))) != Answer::Yes) return;
  // changed_ is set only when at least one page was deleted; the list is rebuilt after any
  // confirmed deletion.
  if (DeleteAlbumPages(doc_, ids) > 0) changed_ = true;
  Fill();
}

void TFalbum::DeleteResources() {
  std::vector<int32_t> unused;
  std::string used;
  for (QTreeWidgetItem* item : list_->selectedItems()) {
    // Only resources with zero uses are deleted; the titles of those still in use are listed,
    // comma-separated, in one notice.
    if (item->data(4, Qt::UserRole + 1).toInt() == 0) {
      unused.push_back(item->data(0, kIdRole).toInt());
    } else {
      if (!used.empty()) used += ", ";
      used += item->text(0).toStdString();
    }
  }
  if (!used.empty()) messages_.ShowInformation(kResourceInUse + used);
  if (unused.empty()) return;
  if (messages_.AskYesNo(DeleteResourcesQuestion(static_cast<int>(unused.size()))) != Answer::Yes) return;
  if (DeleteUnusedResources(doc_, unused) > 0) changed_ = true;
  Fill();
}

// Rows whose stored use count is 0 are selected; the list's selection signal then refreshes the
// buttons through SelectionChanged.
void TFalbum::SelectUnused() {
  list_->clearSelection();
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    if (item->data(4, Qt::UserRole + 1).toInt() == 0) item->setSelected(true);
  }
}

void TFalbum::ReplacePicture() {
  const auto ids = SelectedIds();
  if (ids.size() != 1) return;
  FileDialogRequest request;
  request.filter = kSkinFilter;
  request.title = "Remplacer l'image";
  const auto chosen = files_.AskOpenPath(request);
  if (!chosen) return;
  if (ReplacePictureFromFile(doc_, ids[0], chosen->path)) changed_ = true;
  // Fill makes the first row current, so the row with the replaced picture's id is made current
  // again afterwards, even when the replacement failed.
  Fill();
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->topLevelItem(i)->data(0, kIdRole).toInt() == ids[0]) list_->setCurrentItem(list_->topLevelItem(i));
}

}  // namespace tolvane
