/*
 * Draws the layout held by a FrameLayoutEditor as a small page and turns mouse gestures on it into
 * edits. A FrameLayoutPreview, rebuilt by Refresh at the size of Area, supplies the boxes, bars
 * and hit tests in preview coordinates, so every widget point goes through InPreview first. A
 * press records a Drag (a bar, or a leaf and the side caught), moves update its end point, and the
 * release hands the gesture to the preview's MoveBar or CutFrom, which change the editor. Only an
 * edit that succeeds rebuilds the preview and calls onChanged.
 */
#include "frames/forms/frame_layout_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace tolvane {
namespace {

// How near a bar or a side the pointer must be to catch it, in pixels.
constexpr int kSlack = 4;
// Space kept free between the widget's edge and the page, on each side, in pixels.
constexpr int kMargin = 2;

// The left and right sides run up and down, so dragging them moves a vertical line.
bool Across(FrameEdge e) { return e == FrameEdge::Left || e == FrameEdge::Right; }

QRect ToQt(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

// The first preview is 1 by 1 because the widget has no size yet; resizeEvent replaces it. Mouse
// tracking delivers moves without a button held, so the cursor can change over bars and sides.
FrameLayoutView::FrameLayoutView(FrameLayoutEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  setObjectName("AnteprimaCornici");
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  preview_ = std::make_unique<FrameLayoutPreview>(editor_, 1, 1);
}

FrameLayoutView::~FrameLayoutView() = default;

QRect FrameLayoutView::Area() const {
  // When the room is wider than the page's proportions, the width is cut and the page is centred
  // horizontally; otherwise the height is cut and it is centred vertically. std::max keeps both
  // sides at least 1, so a tiny widget never gives the preview a zero size.
  const QRect room = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
  int w = room.width(), h = room.height();
  // The page keeps its proportions: the widest 4:3 that fits.
  if (w * FrameLayoutPreview::kPageHeight > h * FrameLayoutPreview::kPageWidth)
    w = h * FrameLayoutPreview::kPageWidth / FrameLayoutPreview::kPageHeight;
  else
    h = w * FrameLayoutPreview::kPageHeight / FrameLayoutPreview::kPageWidth;
  return QRect(room.left() + (room.width() - w) / 2, room.top() + (room.height() - h) / 2, std::max(w, 1),
               std::max(h, 1));
}

// The preview keeps the positions it computed when it was built, so it is rebuilt after every
// layout change and every resize.
void FrameLayoutView::Refresh() {
  const QRect area = Area();
  preview_ = std::make_unique<FrameLayoutPreview>(editor_, area.width(), area.height());
  update();
}

void FrameLayoutView::SetSelected(const FramePath& path) {
  selected_ = path;
  update();
}

void FrameLayoutView::resizeEvent(QResizeEvent*) { Refresh(); }

// Moves the origin to the page's top-left corner; points outside the page give negative or too
// large values.
Point FrameLayoutView::InPreview(const QPoint& p) const {
  const QRect area = Area();
  return {p.x() - area.left(), p.y() - area.top()};
}

// Painting order: leaf frames (fill, outline, caption), then the bars over them, then the outline
// of a selected split frame, then the drag guide. Finally the transform is reset so that the page
// border is drawn in widget coordinates.
void FrameLayoutView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  const QRect area = Area();
  p.translate(area.topLeft());
  p.fillRect(QRect(QPoint(0, 0), area.size()), palette().base());
  const QColor line = palette().color(QPalette::Dark);
  const QColor highlight = palette().color(QPalette::Highlight);
  QFont small = font();
  // 85% of the widget's font, but never below 6 points.
  small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.85));
  p.setFont(small);
  for (const FrameLayoutPreview::Box& b : preview_->Boxes()) {
    if (!b.leaf) continue;
    const QRect r = ToQt(b.rect);
    const bool chosen = b.path == selected_;
    if (chosen) {
      QColor fill = highlight;
      fill.setAlpha(60);
      p.fillRect(r, fill);
    }
    p.setPen(line);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // Captions appear only in frames wider than 12 and taller than 10 pixels.
    if (caption && r.width() > 12 && r.height() > 10) {
      p.setPen(palette().color(QPalette::Text));
      const QRect inside = r.adjusted(3, 2, -3, -2);
      const QString text = caption(b.path);
      // Elided line by line, so a narrow frame still shows the start of each.
      QStringList lines;
      for (const QString& l : text.split('\n')) lines << p.fontMetrics().elidedText(l, Qt::ElideRight, inside.width());
      p.drawText(inside, Qt::AlignCenter, lines.join('\n'));
    }
  }
  for (const FrameLayoutPreview::Bar& b : preview_->Bars()) p.fillRect(ToQt(b.rect), palette().color(QPalette::Mid));
  // A split frame chosen in the list: its outline.
  if (const FrameLayoutPreview::Box* b = preview_->Find(selected_); b && !b->leaf) {
    p.setPen(QPen(highlight, 2));
    p.drawRect(ToQt(b->rect).adjusted(1, 1, -1, -1));
  }
  // Where the dragged bar or side would go.
  if (drag_ && drag_->moved) {
    p.setPen(QPen(highlight, 2, Qt::DashLine));
    // A bar between side-by-side frames, or a left or right side, moves horizontally, so its guide
    // is a vertical line at the pointer's x, as long as the bar or leaf is tall; otherwise the
    // guide is horizontal at the pointer's y. When the leaf is no longer found, the span stays
    // empty.
    const bool upright = drag_->bar ? drag_->bar->sideBySide : Across(drag_->edge);
    Rect span{};
    if (drag_->bar) {
      span = drag_->bar->rect;
    } else if (const FrameLayoutPreview::Box* leaf = preview_->Find(drag_->leaf)) {
      span = leaf->rect;
    }
    if (upright) p.drawLine(drag_->at.x(), span.top, drag_->at.x(), span.bottom - 1);
    else p.drawLine(span.left, drag_->at.y(), span.right - 1, drag_->at.y());
  }
  p.resetTransform();
  p.setPen(line);
  p.drawRect(area.adjusted(-1, -1, 0, 0));
}

void FrameLayoutView::UpdateCursor(const QPoint& widgetPoint) {
  const Point at = InPreview(widgetPoint);
  Qt::CursorShape shape = Qt::ArrowCursor;
  // A bar wins over the side of a leaf, the same order mousePressEvent uses.
  if (const FrameLayoutPreview::Bar* bar = preview_->BarAt(at, kSlack)) {
    shape = bar->sideBySide ? Qt::SplitHCursor : Qt::SplitVCursor;
  } else if (const FrameLayoutPreview::Box* leaf = preview_->LeafAt(at)) {
    const FrameEdge edge = preview_->EdgeAt(leaf->path, at, kSlack);
    if (edge != FrameEdge::None) shape = Across(edge) ? Qt::SplitHCursor : Qt::SplitVCursor;
  }
  setCursor(shape);
}

void FrameLayoutView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const Point at = InPreview(e->position().toPoint());
  Drag d;
  d.from = d.at = QPoint(at.x, at.y);
  // A bar near the point is caught first; otherwise the leaf under it, with the side caught, or
  // None when the press is well inside.
  if (const FrameLayoutPreview::Bar* bar = preview_->BarAt(at, kSlack)) {
    d.bar = *bar;
    drag_ = d;
    return;
  }
  const FrameLayoutPreview::Box* leaf = preview_->LeafAt(at);
  if (!leaf) return;
  const FramePath path = leaf->path;
  d.leaf = path;
  d.edge = preview_->EdgeAt(path, at, kSlack);
  drag_ = d;
  // Pressing another leaf selects it and notifies onSelect at once, before any drag.
  if (path != selected_) {
    SetSelected(path);
    if (onSelect) onSelect(path);
  }
}

void FrameLayoutView::mouseMoveEvent(QMouseEvent* e) {
  if (!drag_) {
    UpdateCursor(e->position().toPoint());
    return;
  }
  const Point at = InPreview(e->position().toPoint());
  drag_->at = QPoint(at.x, at.y);
  // Once the pointer has gone startDragDistance (Manhattan) from the press, the drag counts as
  // moved, even if the pointer comes back.
  if ((drag_->at - drag_->from).manhattanLength() >= QApplication::startDragDistance()) drag_->moved = true;
  // A repaint is needed only when there is a guide to draw.
  if (drag_->bar || drag_->edge != FrameEdge::None) update();
}

void FrameLayoutView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !drag_) return;
  Drag d = *drag_;
  // drag_ is cleared before editing, so the repaints caused by Refresh and onChanged draw no
  // guide.
  drag_.reset();
  const Point to = InPreview(e->position().toPoint());
  // A release far enough away counts as a move even when no move event came in between.
  d.moved = d.moved || (QPoint(to.x, to.y) - d.from).manhattanLength() >= QApplication::startDragDistance();
  if (!d.moved) {
    update();
    return;
  }
  // CutFrom may point `select` at the frame it made; MoveBar keeps the current selection.
  FramePath select = selected_;
  FrameEditError result = FrameEditError::None;
  if (d.bar) {
    result = preview_->MoveBar(editor_, *d.bar, to);
  } else if (d.edge != FrameEdge::None) {
    result = preview_->CutFrom(editor_, d.leaf, d.edge, to, &select);
  } else {
    update();
    return;
  }
  // A refused drag (too small, the wrong way) leaves the layout as it was.
  if (result == FrameEditError::None) {
    selected_ = select;
    Refresh();
    if (onChanged) onChanged(select);
  } else {
    update();
  }
  // The layout under the pointer may have changed, so the cursor is worked out again.
  UpdateCursor(e->position().toPoint());
}

}  // namespace tolvane
