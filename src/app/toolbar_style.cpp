#include "app/toolbar_style.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

#include <map>
#include <tuple>

#include "app/toolbar_icons.h"
#include "platform/qt/qt_canvas.h"

namespace tolvane {
namespace {

// The band is drawn this wide; its first and last kEdge pixels are kept for
// the ends, the rest is repeated between them.
constexpr int kBand = 64;
constexpr int kEdge = 8;

using BandKey = std::tuple<int, int, int, int, int, int, int, int, int, qint64>;

BandKey KeyOf(const QStyleOptionToolBar& bar) {
  return {bar.rect.height(),
          static_cast<int>(bar.state),
          static_cast<int>(bar.palette.currentColorGroup()),
          static_cast<int>(bar.direction),
          static_cast<int>(bar.toolBarArea),
          static_cast<int>(bar.positionOfLine),
          static_cast<int>(bar.positionWithinLine),
          static_cast<int>(bar.features),
          bar.lineWidth * 1000 + bar.midLineWidth,
          bar.palette.cacheKey()};
}

}  // namespace

struct ToolbarBandStyle::Cache {
  struct Band {
    QPixmap whole;   // kBand wide
    QPixmap middle;  // its middle, to repeat
  };
  std::map<BandKey, Band> bands;
  QIcon extension[2][2];  // [vertical][right to left]
};

ToolbarBandStyle::ToolbarBandStyle(const QString& key)
    : QProxyStyle(key),
      cache_(std::make_unique<Cache>()),
      uniformBands_(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}

ToolbarBandStyle::~ToolbarBandStyle() = default;

void ToolbarBandStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  const auto* bar = element == CE_ToolBar ? qstyleoption_cast<const QStyleOptionToolBar*>(option) : nullptr;
  // Only where a copy is exact: the band of a main window's horizontal
  // toolbar as the style it was checked with draws it (the same from one end
  // to the other), wide and high enough, drawn at the scale of one without
  // a rotation, scaling or part of a pixel's shift, opaque and over what is
  // there. (At other scales the lines of a copy and of the band drawn in
  // place do not fall on the same device pixels.)
  if (!painter) return;
  if (!bar || !uniformBands_ || !(bar->state & State_Horizontal) || bar->rect.width() < 2 * kEdge + 1 ||
      bar->rect.height() <= 0 || !widget || !qobject_cast<const QMainWindow*>(widget->parentWidget()) ||
      !PaintsWholePixels(*painter)) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  const QRect r = bar->rect;
  if (cache_->bands.size() > 64) cache_->bands.clear();  // looks changed many times: start again
  Cache::Band& band = cache_->bands[KeyOf(*bar)];
  if (band.whole.isNull()) {
    band.whole = QPixmap(kBand, r.height());
    band.whole.fill(Qt::transparent);
    QPainter p(&band.whole);
    p.setPen(painter->pen());
    p.setBrush(painter->brush());
    p.setFont(painter->font());
    p.setRenderHints(painter->renderHints());
    QStyleOptionToolBar narrow(*bar);
    narrow.rect = QRect(0, 0, kBand, r.height());
    QProxyStyle::drawControl(element, &narrow, &p, widget);
    p.end();
    band.middle = band.whole.copy(kEdge, 0, kBand - 2 * kEdge, r.height());
  }
  const int h = r.height();
  painter->drawPixmap(QRect(r.left(), r.top(), kEdge, h), band.whole, QRect(0, 0, kEdge, h));
  painter->drawTiledPixmap(QRect(r.left() + kEdge, r.top(), r.width() - 2 * kEdge, h), band.middle);
  painter->drawPixmap(QRect(r.right() + 1 - kEdge, r.top(), kEdge, h), band.whole, QRect(kBand - kEdge, 0, kEdge, h));
}

QIcon ToolbarBandStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
    return QProxyStyle::standardIcon(icon, option, widget);
  // The icon depends on the direction only (the widget is not looked at).
  const bool rtl = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
  const bool vertical = icon == SP_ToolBarVerticalExtensionButton;
  QIcon& kept = cache_->extension[vertical][rtl];
  if (kept.isNull()) kept = ToolbarExtensionIcon(vertical, rtl);
  return kept;
}

size_t ToolbarBandStyle::CachedBands() const { return cache_->bands.size(); }

void InstallToolbarBandStyle() { QApplication::setStyle(new ToolbarBandStyle(QApplication::style()->name())); }

}  // namespace tolvane
