/*
 * Maps engine cursor shapes to Qt cursors under one process-wide set chosen by SetCursorSet. The
 * Normal set uses the desktop's own shapes. The other sets draw the arrow, the I-beam and the hand
 * from vector outlines, larger, more evident or both, and take every other shape from the desktop.
 * Drawn cursors are cached per set, so switching sets redraws them on their next use.
 */
#include "platform/qt/cursor_set.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

#include <array>
#include <optional>

namespace tolvane {
namespace {

CursorSetKind g_set = CursorSetKind::Normal;

Qt::CursorShape DesktopShape(CursorShape shape) {
  switch (shape) {
    case CursorShape::Arrow: return Qt::ArrowCursor;
    case CursorShape::IBeam: return Qt::IBeamCursor;
    case CursorShape::Hand: return Qt::PointingHandCursor;
    case CursorShape::Move: return Qt::SizeAllCursor;
    case CursorShape::Cross: return Qt::CrossCursor;
    case CursorShape::SizeNS: return Qt::SizeVerCursor;
    case CursorShape::SizeWE: return Qt::SizeHorCursor;
    case CursorShape::SizeNWSE: return Qt::SizeFDiagCursor;
    case CursorShape::SizeNESW: return Qt::SizeBDiagCursor;
    case CursorShape::Wait: return Qt::WaitCursor;
    case CursorShape::Grab: return Qt::ClosedHandCursor;
    case CursorShape::Drag: return Qt::DragMoveCursor;
  }
  // Reached only for a value outside the enumeration.
  return Qt::ArrowCursor;
}

// The outlines of the drawn pointers on a 32-unit grid, hot spot first.
QPainterPath ArrowPath() {
  QPainterPath p;
  p.moveTo(1, 1);
  p.lineTo(1, 23);
  p.lineTo(7, 18);
  p.lineTo(11, 27);
  p.lineTo(15, 25);
  p.lineTo(11, 17);
  p.lineTo(19, 17);
  p.closeSubpath();
  return p;
}

QPainterPath BeamPath() {
  QPainterPath p;
  // The rectangles overlap, so winding fill and simplified() merge them into one outline; the pen
  // then draws no seams inside the shape.
  p.setFillRule(Qt::WindingFill);
  p.addRect(5, 2, 10, 4);
  p.addRect(8, 5, 4, 21);
  p.addRect(5, 25, 10, 4);
  return p.simplified();
}

QPainterPath HandPath() {
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  p.addRoundedRect(9, 1, 6, 17, 3, 3);     // the pointing finger
  p.addRoundedRect(14, 9, 5, 10, 2.5, 2.5);  // the folded fingers' knuckles
  p.addRoundedRect(18, 10, 5, 10, 2.5, 2.5);
  p.addRoundedRect(22, 11, 5, 10, 2.5, 2.5);
  p.addRoundedRect(8, 14, 19, 15, 5, 5);   // the palm
  p.addRoundedRect(2, 15, 10, 6, 3, 3);    // the thumb
  return p.simplified();
}

QCursor Drawn(const QPainterPath& path, QPoint hotSpot, bool large, bool evident) {
  const int scale = large ? 2 : 1;
  const qreal ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
  // The pixmap is sized in device pixels and records the ratio, so painting stays in 32-unit
  // logical coordinates. For example, a large cursor at ratio 2 is a 128-pixel pixmap 64 units
  // wide.
  QPixmap pixmap(QSize(32 * scale, 32 * scale) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  // Evident: a bright yellow body in a thick dark outline; else white in black.
  painter.setPen(QPen(Qt::black, evident ? 2.0 : 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(evident ? QColor(255, 214, 0) : QColor(Qt::white));
  painter.drawPath(path);
  painter.end();
  // The hot spot scales with the drawing: the I-beam's (10, 15) becomes (20, 30) in a large set.
  return QCursor(pixmap, hotSpot.x() * scale, hotSpot.y() * scale);
}

}  // namespace

void SetCursorSet(CursorSetKind set) { g_set = set; }
CursorSetKind CurrentCursorSet() { return g_set; }

QCursor CursorOf(CursorShape shape) {
  if (g_set == CursorSetKind::Normal) return QCursor(DesktopShape(shape));
  const bool large = g_set == CursorSetKind::Large || g_set == CursorSetKind::LargeEvident;
  const bool evident = g_set == CursorSetKind::Evident || g_set == CursorSetKind::LargeEvident;
  // Made once per set: a pointer is asked for on every move.
  struct Made {
    CursorSetKind set;
    std::array<std::optional<QCursor>, 3> cursors;
  };
  static Made made{CursorSetKind::Normal, {}};
  // A change of set empties the cache. The large and evident flags come from the same g_set, so
  // cached cursors always match the current set's size and colours.
  if (made.set != g_set) made = {g_set, {}};
  auto drawn = [&](size_t i, const QPainterPath& path, QPoint hot) -> QCursor {
    if (!made.cursors[i]) made.cursors[i] = Drawn(path, hot, large, evident);
    return *made.cursors[i];
  };
  switch (shape) {
    case CursorShape::Arrow: return drawn(0, ArrowPath(), {1, 1});
    case CursorShape::IBeam: return drawn(1, BeamPath(), {10, 15});
    case CursorShape::Hand: return drawn(2, HandPath(), {12, 1});
    // Shapes without an outline use the desktop cursor even in the large or evident sets.
    default: return QCursor(DesktopShape(shape));
  }
}

}  // namespace tolvane
