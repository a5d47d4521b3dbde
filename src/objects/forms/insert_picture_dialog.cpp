/*
 * Shows the document's pictures as a thumbnail list, lets the user select one or more of them, add
 * files through the onAddFiles callback, and mark the insertion as floating. The constructor fills
 * the list from the given choices and selects the last one. AddFiles merges the callback's choices
 * into the list and selects them. Chosen and Floating read the result after the dialog closes. OK
 * is enabled only while at least one picture is selected.
 */
#include "objects/forms/insert_picture_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "objects/forms/dialog_texts.h"
#include "platform/qt/dialog_parts.h"
#include "platform/bitmap.h"

namespace tolvane {
namespace {

// The largest side of a thumbnail in pixels; a grid cell adds 40 by 36 for the caption, giving 136
// by 132.
constexpr int kThumb = 96;

// Gives an empty icon for a null or empty bitmap. Otherwise each row of b->width pixels is copied
// from offset y*width in the buffer.
QIcon Thumbnail(const Bitmap* b) {
  if (!b || b->width <= 0 || b->height <= 0) return {};
  QImage image(b->width, b->height, QImage::Format_ARGB32);
  for (int y = 0; y < b->height; ++y)
    std::copy_n(b->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(b->width), b->width,
                reinterpret_cast<uint32_t*>(image.scanLine(y)));
  QPixmap p = QPixmap::fromImage(image);
  // Only shrinks, keeping the aspect ratio: 200x100 becomes 96x48, while 50x40 stays as it is.
  if (p.width() > kThumb || p.height() > kThumb) p = p.scaled(kThumb, kThumb, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return QIcon(p);
}

}  // namespace

TFimmagini::TFimmagini(const TYKAset& doc, const std::vector<ObjectChoice>& pictures, QWidget* parent)
    : QDialog(parent), doc_(doc) {
  setObjectName("TFimmagini");
  setWindowTitle("Inserisci immagine:");
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel("&Images de l'hypertexte (Ctrl+clic pour en choisir plusieurs) :", this);
  label->setObjectName("LabelImmagini");
  layout->addWidget(label);
  pictures_ = new QListWidget(this);
  pictures_->setObjectName("ListaImmagini");
  pictures_->setViewMode(QListView::IconMode);
  pictures_->setIconSize(QSize(kThumb, kThumb));
  pictures_->setGridSize(QSize(kThumb + 40, kThumb + 36));
  pictures_->setResizeMode(QListView::Adjust);
  pictures_->setMovement(QListView::Static);
  pictures_->setWordWrap(true);
  pictures_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  pictures_->setMinimumSize(560, 330);
  label->setBuddy(pictures_);
  layout->addWidget(pictures_, 1);
  for (const ObjectChoice& c : pictures) AddChoice(c, false);
  // Making the last row current also selects it, so OK starts enabled whenever there are pictures.
  if (pictures_->count() > 0) pictures_->setCurrentRow(pictures_->count() - 1);

  auto* add = new QPushButton("&Ajouter des fichiers...", this);
  add->setObjectName("AggiungiFile");
  connect(add, &QPushButton::clicked, this, [this] { AddFiles(); });
  floating_ = new QCheckBox("Image &flottante (placée librement sur la page)", this);
  floating_->setObjectName("Flottante");
  layout->addWidget(dialog_parts::Row(this, {add, floating_}));

  auto* buttons = dialog_parts::OkCancel(this);
  layout->addWidget(buttons);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  auto refresh = [this, ok] { ok->setEnabled(!pictures_->selectedItems().isEmpty()); };
  connect(pictures_, &QListWidget::itemSelectionChanged, this, refresh);
  connect(pictures_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  // Sets the starting state; afterwards only a selection change updates it.
  refresh();
  LocaliseDialog(*this, kFimmaginiText);
}

void TFimmagini::SetFloating(bool floating) { floating_->setChecked(floating); }

void TFimmagini::AddChoice(const ObjectChoice& c, bool select) {
  // The object id kept in UserRole is what Chosen and AddFiles read back.
  auto* item = new QListWidgetItem(Thumbnail(PreviewOf(doc_, c.id).picture), QString::fromStdString(c.name), pictures_);
  item->setData(Qt::UserRole, c.id);
  item->setToolTip(QString::fromStdString(c.name));
  if (select) item->setSelected(true);
}

void TFimmagini::AddFiles() {
  if (!onAddFiles) return;
  const std::vector<ObjectChoice> added = onAddFiles();
  if (added.empty()) return;
  // Cleared first, so afterwards the selection holds only the pictures of the files just added.
  pictures_->clearSelection();
  for (const ObjectChoice& c : added) {
    // A file equal to a picture already here gives that picture back.
    bool shown = false;
    for (int i = 0; i < pictures_->count(); ++i)
      if (pictures_->item(i)->data(Qt::UserRole).toInt() == c.id) {
        pictures_->item(i)->setSelected(true);
        shown = true;
      }
    if (!shown) AddChoice(c, true);
  }
  // Every added choice selected an item, so the selection is not empty here.
  pictures_->scrollToItem(pictures_->selectedItems().last());
}

std::vector<int32_t> TFimmagini::Chosen() const {
  std::vector<int32_t> ids;
  // Ids come in list order, not in the order they were clicked.
  for (int i = 0; i < pictures_->count(); ++i)
    if (pictures_->item(i)->isSelected()) ids.push_back(pictures_->item(i)->data(Qt::UserRole).toInt());
  return ids;
}

bool TFimmagini::Floating() const { return floating_->isChecked(); }

}  // namespace tolvane
