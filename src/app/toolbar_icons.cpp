/*
 * Gives the main toolbar vector-drawn icons: each button name maps to a drawing routine that works
 * in a 24-unit square, and DrawnIcon wraps that routine as a QIconEngine. Qt asks the engine for a
 * pixmap at a size, mode and device pixel ratio. The engine draws it on demand, greys it through
 * the current style for the disabled mode, and keeps each result so that later requests reuse it.
 * One chevron drawing, rotated or mirrored, serves the extension button of toolbars in any
 * orientation and direction.
 */
#include "app/toolbar_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace tolvane {
namespace {

// The drawing routines' coordinate space: every shape below lies within 0 to 24 on each axis.
constexpr int kSize = 24;

// An icon drawn at the size and scale it is shown at, the first time it is
// shown there: nothing is drawn for buttons never shown, nor for scales the
// screen does not have. Drawn for 24 pixels square; smaller sizes scale it
// down.
class DrawnIcon : public QIconEngine {
 public:
  explicit DrawnIcon(std::function<void(QPainter&)> draw) : draw_(std::move(draw)) {}
  // The copy takes the list of pixmaps already drawn along with the drawing function.
  QIconEngine* clone() const override { return new DrawnIcon(*this); }

  // Never larger than 24 pixels on a side: a request of 32x16 gives 24x16, and smaller requests
  // are kept as they are.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size.boundedTo({kSize, kSize}); }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // Drawing at the target device's pixel ratio keeps the icon sharp on high-density screens;
    // with no device the ratio is 1.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    const QSize shown = actualSize(size, mode, state);
    if (shown.isEmpty()) return {};
    const bool disabled = mode == QIcon::Disabled;
    // A plain list searched in order; an entry matches only on the same size, exact scale and
    // disabled state, so Active and Selected modes share the normal drawing.
    for (const Drawn& d : drawn_)
      if (d.size == shown && d.scale == scale && d.disabled == disabled) return d.pixmap;
    // A 24x24 icon at scale 2 is a 48x48 pixmap, with the ratio set so that painters still work in
    // 24 logical units.
    QPixmap pixmap(shown * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    {
      QPainter p(&pixmap);
      p.setRenderHint(QPainter::Antialiasing);
      // Kept square, in the middle of a size that is not.
      const double side = std::min(shown.width(), shown.height());
      // For a 24x16 request the side is 16: the drawing moves 4 to the right and is scaled by
      // 16/24, so the 24-unit drawing fills the 16-pixel square.
      p.translate((shown.width() - side) / 2, (shown.height() - side) / 2);
      p.scale(side / kSize, side / kSize);
      draw_(p);
    }
    // Only the disabled mode is restyled, after drawing and with the application palette, so the
    // greyed look follows the current style.
    if (disabled) {
      QStyleOption option;
      option.palette = QGuiApplication::palette();
      pixmap = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    }
    // Kept for the engine's whole life; no entry is ever removed.
    drawn_.push_back({shown, scale, disabled, pixmap});
    return pixmap;
  }

 private:
  struct Drawn {
    QSize size;
    qreal scale;
    bool disabled;
    QPixmap pixmap;
  };
  std::function<void(QPainter&)> draw_;
  std::vector<Drawn> drawn_;
};

// The QIcon takes ownership of the engine.
QIcon Drawn(std::function<void(QPainter&)> draw) { return QIcon(new DrawnIcon(std::move(draw))); }

// A round button with an arrow pointing left (-1) or right (+1).
void Arrow(QPainter& p, int direction) {
  p.setPen(QPen(QColor(0x5A, 0x5A, 0x5A), 1.2));
  p.setBrush(QColor(0x9A, 0x9A, 0x9A));
  // A grey disc 19 units wide, centred on (12, 12).
  p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
  QPainterPath arrow;
  // d flips the shape across the vertical centre line: the tip lies at x=18 for +1 and at x=6 for
  // -1, and the shaft ends at 6.5 or 17.5.
  const double c = 12, d = direction;
  arrow.moveTo(c + 6 * d, c);
  arrow.lineTo(c, c - 6);
  arrow.lineTo(c, c - 2.5);
  arrow.lineTo(c - 5.5 * d, c - 2.5);
  arrow.lineTo(c - 5.5 * d, c + 2.5);
  arrow.lineTo(c, c + 2.5);
  arrow.lineTo(c, c + 6);
  arrow.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(arrow);
}

// A sheet with its top-right corner cut; half-unit coordinates put 1-pixel lines on pixel centres
// at 24 pixels.
void Page(QPainter& p) {
  QPainterPath sheet;
  sheet.moveTo(5.5, 2.5);
  sheet.lineTo(14.5, 2.5);
  sheet.lineTo(19.5, 7.5);
  sheet.lineTo(19.5, 21.5);
  sheet.lineTo(5.5, 21.5);
  sheet.closeSubpath();
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  p.setBrush(Qt::white);
  p.drawPath(sheet);
  p.setBrush(QColor(0xE0, 0xE0, 0xE0));
  // The fold, drawn over the cut corner.
  p.drawPolygon(QPolygonF({QPointF(14.5, 2.5), QPointF(14.5, 7.5), QPointF(19.5, 7.5)}));
}

// The tab behind, then the body, then a lighter front flap slanted as if the folder were open.
void Folder(QPainter& p) {
  p.setPen(QPen(QColor(0x9C, 0x6A, 0x10), 1));
  p.setBrush(QColor(0xE8, 0xB0, 0x40));
  p.drawRoundedRect(QRectF(2.5, 5.5, 8, 4), 1, 1);
  p.drawRoundedRect(QRectF(2.5, 7.5, 19, 13), 1.5, 1.5);
  p.setBrush(QColor(0xF6, 0xCD, 0x6A));
  p.drawPolygon(QPolygonF({QPointF(5, 11.5), QPointF(22.5, 11.5), QPointF(20.5, 20.5), QPointF(2.5, 20.5)}));
}

void Disk(QPainter& p) {
  p.setPen(QPen(QColor(0x1E, 0x3F, 0x7A), 1));
  p.setBrush(QColor(0x35, 0x66, 0xB8));
  p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 4, 10, 6));
  p.setBrush(QColor(0xD8, 0xD8, 0xD8));
  p.drawRect(QRectF(6.5, 13, 11, 7));
  p.setBrush(QColor(0x1E, 0x3F, 0x7A));
  p.drawRect(QRectF(13.5, 5, 2, 4));
}

// The cover page: a book with its title band.
void Cover(QPainter& p) {
  p.setPen(QPen(QColor(0x1E, 0x5A, 0x8A), 1));
  p.setBrush(QColor(0x4A, 0x90, 0xC8));
  p.drawRoundedRect(QRectF(5.5, 2.5, 14, 19), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(8.5, 6, 8, 3));
  p.setBrush(QColor(0x1E, 0x5A, 0x8A));
  p.drawRect(QRectF(5.5, 2.5, 2, 19));
}

// Scissors: two blades crossing over two rings.
void Scissors(QPainter& p) {
  p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(8, 3), QPointF(15.5, 15));
  p.drawLine(QPointF(16, 3), QPointF(8.5, 15));
  p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(4, 15, 6, 6));
  p.drawEllipse(QRectF(14, 15, 6, 6));
}

// Two sheets, one over the other.
void Sheets(QPainter& p) {
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  p.setBrush(QColor(0xF0, 0xF0, 0xF0));
  p.drawRect(QRectF(3.5, 3.5, 11, 14));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9.5, 7.5, 11, 14));
  p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
  for (double y : {11.5, 14.5, 17.5}) p.drawLine(QPointF(12, y), QPointF(18, y));
}

// A clipboard with a sheet on it.
void Clipboard(QPainter& p) {
  p.setPen(QPen(QColor(0x7A, 0x50, 0x20), 1));
  p.setBrush(QColor(0xC8, 0x90, 0x50));
  p.drawRoundedRect(QRectF(4.5, 4.5, 15, 17), 1.5, 1.5);
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7.5, 8.5, 9, 11));
  p.setBrush(QColor(0x90, 0x90, 0x90));
  p.drawRoundedRect(QRectF(9, 2.5, 6, 4), 1, 1);
}

// An arrow turning back to the left.
void UndoArrow(QPainter& p) {
  QPainterPath curve;
  curve.moveTo(7, 10);
  curve.cubicTo(11, 5, 20, 6, 19, 13);
  curve.cubicTo(18.5, 17, 15, 19, 11, 19);
  p.setPen(QPen(QColor(0x2E, 0x6E, 0xB0), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2E, 0x6E, 0xB0));
  p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(9.5, 5.5), QPointF(10.5, 13)}));
}

// A page with a green plus.
void NewPage(QPainter& p) {
  // The page first, then a plus in its lower right that reaches past the sheet's edge to x=22.
  Page(p);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2E, 0x9A, 0x3A));
  p.drawRect(QRectF(12, 14, 10, 3));
  p.drawRect(QRectF(15.5, 10.5, 3, 10));
}

enum class Align { Left, Centre, Right, Justify };

// Lines of text set as a paragraph is aligned: long and short by turns;
// justified, every line but the last runs the full width.
void AlignedLines(QPainter& p, Align align) {
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2, Qt::SolidLine, Qt::FlatCap));
  const double left = 3, right = 21;
  const double lengths[] = {18, 12, 18, 12, 15};
  for (int i = 0; i < 5; ++i) {
    const double y = 4 + 4 * i;
    double length = lengths[i];
    // Justified: every line but the last spans the full 18 units; the last is fixed at 11.
    if (align == Align::Justify) length = i == 4 ? 11 : right - left;
    double from = left;
    // Centred: a 12-unit line starts at 3 + (18 - 12) / 2 = 6.
    if (align == Align::Centre) from = left + (right - left - length) / 2;
    if (align == Align::Right) from = right - length;
    p.drawLine(QPointF(from, y), QPointF(from + length, y));
  }
}

// Two chevrons pointing right; turned for the other directions.
void Chevrons(QPainter& p, int quarterTurns, bool mirrored) {
  // Turns around the centre (12, 12): one quarter turn makes the chevrons point down, and
  // mirroring makes them point left.
  p.translate(12, 12);
  p.rotate(90.0 * quarterTurns);
  if (mirrored) p.scale(-1, 1);
  p.translate(-12, -12);
  p.setPen(QPen(QColor(0x50, 0x50, 0x50), 3.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  for (double x : {4.5, 12.5}) p.drawPolyline(QPolygonF({QPointF(x, 5.5), QPointF(x + 6, 12), QPointF(x, 18.5)}));
}

}  // namespace

QIcon ToolbarExtensionIcon(bool vertical, bool rightToLeft) {
  // Vertical toolbars get chevrons pointing down; horizontal ones point left in right-to-left
  // layouts, and vertical ones are never mirrored.
  return Drawn([vertical, rightToLeft](QPainter& p) { Chevrons(p, vertical ? 1 : 0, !vertical && rightToLeft); });
}

QIcon ToolbarIcon(std::string_view button) {
  // Names not listed here fall through to a null QIcon.
  if (button == "BPrecedente") return Drawn([](QPainter& p) { Arrow(p, -1); });
  if (button == "Bseguente") return Drawn([](QPainter& p) { Arrow(p, 1); });
  if (button == "NewButton") return Drawn(Page);
  if (button == "BFileOpen") return Drawn(Folder);
  if (button == "BfileSave") return Drawn(Disk);
  if (button == "CoverButton") return Drawn(Cover);
  if (button == "CutButton") return Drawn(Scissors);
  if (button == "CopyButton") return Drawn(Sheets);
  if (button == "PasteButton") return Drawn(Clipboard);
  if (button == "UndoButton") return Drawn(UndoArrow);
  if (button == "NuovaPagina") return Drawn(NewPage);
  if (button == "LeftAlign") return Drawn([](QPainter& p) { AlignedLines(p, Align::Left); });
  if (button == "CenterAlign") return Drawn([](QPainter& p) { AlignedLines(p, Align::Centre); });
  if (button == "RightAlign") return Drawn([](QPainter& p) { AlignedLines(p, Align::Right); });
  if (button == "Justify") return Drawn([](QPainter& p) { AlignedLines(p, Align::Justify); });
  return {};
}

}  // namespace tolvane
