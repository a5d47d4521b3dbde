/*
 * Provides the colour widgets and the conversions between the documents' 0x00BBGGRR values and
 * QColor. ColourButton keeps the value itself and redraws its swatch on each change. ColourBox
 * keeps its colours as QColor item data and finds entries by that data. It remembers the last
 * shown colour in shown_ and adds at most one extra entry, for a colour outside the list.
 */
#include "platform/qt/colour_button.h"

#include <QColorDialog>
#include <QIcon>
#include <QPixmap>

namespace tolvane {
namespace {

QIcon Swatch(const QColor& colour, QSize size = QSize(14, 14)) {
  QPixmap swatch(size);
  swatch.fill(colour);
  return QIcon(swatch);
}

}  // namespace

// Red is the low byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33. ToBgr packs them back
// the same way and drops alpha.
QColor FromBgr(uint32_t v) { return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF)); }
uint32_t ToBgr(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 | static_cast<uint32_t>(c.blue()) << 16;
}

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent) {
  setMinimumWidth(48);
  connect(this, &QPushButton::clicked, this, [this] { Choose(); });
  SetColour(colour_);
}

void ColourButton::SetColour(uint32_t bgr) {
  colour_ = bgr & 0xFFFFFF;
  const QSize size(28, 14);
  setIcon(Swatch(FromBgr(colour_), size));
  setIconSize(size);
}

void ColourButton::Choose() {
  const QColor chosen = QColorDialog::getColor(FromBgr(colour_), this);
  // A cancelled dialog returns an invalid colour, so nothing changes and onChanged is not called.
  if (!chosen.isValid()) return;
  SetColour(ToBgr(chosen));
  if (onChanged) onChanged();
}

ColourBox::ColourBox(QWidget* parent) : QComboBox(parent) {
  for (uint32_t rgb : {0x000000u, 0x800000u, 0x008000u, 0x808000u, 0x000080u, 0x800080u, 0x008080u, 0x808080u,
                       0xC0C0C0u, 0xFF0000u, 0x00FF00u, 0xFFFF00u, 0x0000FFu, 0xFF00FFu, 0x00FFFFu, 0xFFFFFFu}) {
    const QColor colour = QColor::fromRgb(rgb);
    addItem(Swatch(colour), QString(), colour);
  }
  addItem(QString::fromUtf8("Autres couleurs..."));
  // As wide as a swatch: the list opens as wide as its longest entry.
  setMinimumContentsLength(1);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  askColour = [this](uint32_t& bgr) {
    const QColor chosen = QColorDialog::getColor(shown_ >= 0 ? FromBgr(static_cast<uint32_t>(shown_)) : Qt::black, this);
    if (!chosen.isValid()) return false;
    bgr = ToBgr(chosen);
    return true;
  };
  connect(this, &QComboBox::activated, this, [this](int index) { Activated(index); });
}

int64_t ColourBox::ShownColour() const { return shown_; }

void ColourBox::SetCustom(uint32_t bgr) {
  const QColor colour = FromBgr(bgr);
  // The extra entry goes just before "Autres couleurs...", which thus stays last. The same entry
  // is reused for every later colour outside the list.
  if (custom_ < 0) {
    custom_ = OtherIndex();
    insertItem(custom_, Swatch(colour), QString(), colour);
  } else {
    setItemIcon(custom_, Swatch(colour));
    setItemData(custom_, colour);
  }
  setCurrentIndex(custom_);
}

void ColourBox::ShowColour(uint32_t bgr) {
  bgr &= 0xFFFFFF;
  shown_ = bgr;
  // Finds the entry whose data equals the colour. setCurrentIndex does not emit activated, so
  // showing a colour never reaches onChosen.
  const int index = findData(FromBgr(bgr));
  if (index >= 0) setCurrentIndex(index);
  else SetCustom(bgr);
}

void ColourBox::Activated(int index) {
  if (index == OtherIndex()) {
    uint32_t bgr = 0;
    const int64_t before = shown_;
    // Picking "Autres couleurs..." has already moved the current entry onto it, so the previous
    // entry is put back before onChosen runs.
    const bool chosen = askColour && askColour(bgr);
    // The list shows what the text has until the text changes.
    if (before >= 0) ShowColour(static_cast<uint32_t>(before));
    else setCurrentIndex(-1);
    if (chosen && onChosen) onChosen(bgr & 0xFFFFFF);
    return;
  }
  const QColor colour = itemData(index).value<QColor>();
  if (!colour.isValid()) return;
  shown_ = ToBgr(colour);
  if (onChosen) onChosen(static_cast<uint32_t>(shown_));
}

}  // namespace tolvane
