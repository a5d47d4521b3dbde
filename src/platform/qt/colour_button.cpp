#include "platform/qt/colour_button.h"

#include <QColorDialog>
#include <QIcon>
#include <QPixmap>

namespace tolvane {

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
  QPixmap swatch(28, 14);
  swatch.fill(FromBgr(colour_));
  setIcon(QIcon(swatch));
  setIconSize(swatch.size());
}

void ColourButton::Choose() {
  const QColor chosen = QColorDialog::getColor(FromBgr(colour_), this);
  if (!chosen.isValid()) return;
  SetColour(ToBgr(chosen));
  if (onChanged) onChanged();
}

}  // namespace tolvane
