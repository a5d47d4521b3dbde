/*
 * Bridges Qt events to an engine control tree. Each input event is translated (points floored;
 * buttons, modifiers and keys mapped; text turned into document bytes) and sent to the root. Sync
 * then moves the root's dirty rectangle into Qt's update region and, for a ScrollBox root, lays
 * the bars out again. Invalidations from the engine arrive through onInvalidated and are merged
 * into one queued Sync. Painting covers each requested rectangle and lets the root paint the part
 * that overlaps its client area.
 */
#include "platform/qt/control_host_widget.h"

#include "platform/qt/cursor_set.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>
#include <vector>

#include "common/ansi.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_fonts.h"

namespace tolvane {

namespace {

Modifiers EngineModifiers(Qt::KeyboardModifiers m) {
  Modifiers out;
  out.shift = m & Qt::ShiftModifier;
  out.ctrl = m & Qt::ControlModifier;
  out.alt = m & Qt::AltModifier;
  return out;
}

MouseButton EngineButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

// Uses floor, not truncation: a point at x = -0.5 maps to -1, so points just left of or above the
// widget never land on column 0.
Point EnginePoint(const QPointF& p) {
  return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

// Pixels one notch of the wheel scrolls when no control takes it.
constexpr int kWheelStep = 48;

}  // namespace

Key EngineKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    case Qt::Key_Escape: return Key::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Key::Tab;
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_F2: return Key::F2;
    default: return Key::Other;
  }
}

ControlHostWidget::ControlHostWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_OpaquePaintEvent);
  vbar_ = new QScrollBar(Qt::Vertical, this);
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  for (QScrollBar* bar : {vbar_, hbar_}) {
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
  }
  // Ignored while LayOut runs: its setValue calls emit valueChanged and would otherwise scroll the
  // content and re-enter layout halfway through.
  auto scrolled = [this] {
    if (!scroller_ || layingOut_) return;
    scroller_->ScrollTo({hbar_->value(), vbar_->value()});
    Sync();
  };
  connect(vbar_, &QScrollBar::valueChanged, this, scrolled);
  connect(hbar_, &QScrollBar::valueChanged, this, scrolled);
}

ControlHostWidget::~ControlHostWidget() { SetRoot(nullptr); }

void ControlHostWidget::SetRoot(Control* root) {
  // The old root's hook is cleared so it can no longer queue Syncs into this widget. The saved
  // focus belonged to the old tree and is dropped.
  if (root_) root_->onInvalidated = nullptr;
  root_ = root;
  scroller_ = dynamic_cast<ScrollBox*>(root);
  focusBeforeLeaving_ = nullptr;
  if (!root_) {
    vbar_->hide();
    hbar_->hide();
    update();
    return;
  }
  root_->onInvalidated = [this] {
    // Many invalidations before the event loop runs lead to one queued Sync; Sync clears the flag.
    if (syncPending_) return;
    syncPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Sync(); }, Qt::QueuedConnection);
  };
  LayOut();
  // The dirty rectangle is discarded because update() repaints everything anyway.
  root_->TakeDirtyRect();
  update();
}

void ControlHostWidget::LayOut() {
  if (!root_ || layingOut_) return;
  layingOut_ = true;
  int w = width(), h = height();
  bool needV = false, needH = false;
  if (scroller_) {
    const int vw = vbar_->sizeHint().width(), hh = hbar_->sizeHint().height();
    // A bar takes room from the other direction, so decide twice.
    for (int pass = 0; pass < 2; ++pass) {
      needV = scroller_->ContentHeight() > h - (needH ? hh : 0);
      needH = scroller_->ContentWidth() > w - (needV ? vw : 0);
    }
    if (needV) w -= vw;
    if (needH) h -= hh;
    vbar_->setGeometry(w, 0, vw, h);
    hbar_->setGeometry(0, h, w, hh);
  }
  root_->SetBounds(Rect::Sized(0, 0, std::max(0, w), std::max(0, h)));
  if (scroller_) {
    vbar_->setVisible(needV);
    hbar_->setVisible(needH);
    // The range is what does not fit: content 1000 high in 384 visible pixels gives 0..616. A line
    // step is 16 pixels, a third of a wheel notch.
    vbar_->setRange(0, std::max(0, scroller_->ContentHeight() - h));
    vbar_->setPageStep(std::max(1, h));
    vbar_->setSingleStep(kWheelStep / 3);
    hbar_->setRange(0, std::max(0, scroller_->ContentWidth() - w));
    hbar_->setPageStep(std::max(1, w));
    hbar_->setSingleStep(kWheelStep / 3);
    // Set after the ranges, so the root's offset is not clamped to a stale range.
    vbar_->setValue(scroller_->ScrollOffset().y);
    hbar_->setValue(scroller_->ScrollOffset().x);
  }
  layingOut_ = false;
}

void ControlHostWidget::Sync() {
  syncPending_ = false;
  if (!root_) return;
  if (scroller_) LayOut();
  const Rect dirty = root_->TakeDirtyRect();
  if (!dirty.Empty()) update(dirty.left, dirty.top, dirty.Width(), dirty.Height());
}

bool ControlHostWidget::InTree(const Control* c) const {
  if (!root_ || !c) return false;
  // Depth-first walk with an explicit stack. c is only compared, never dereferenced, so a pointer
  // to a control no longer in the tree just yields false.
  std::vector<const Control*> todo{root_};
  while (!todo.empty()) {
    const Control* n = todo.back();
    todo.pop_back();
    if (n == c) return true;
    todo.insert(todo.end(), n->Children().begin(), n->Children().end());
  }
  return false;
}

void ControlHostWidget::paintEvent(QPaintEvent* e) {
  QPainter painter(this);
  // With WA_OpaquePaintEvent, Qt does not erase first. Every requested rectangle is filled white,
  // which also covers the parts the root does not paint.
  for (const QRect& r : e->region()) painter.fillRect(r, Qt::white);
  if (!root_) return;
  QtCanvas canvas(painter, root_->ClientRect());
  for (const QRect& r : e->region()) {
    const Rect area = Rect::Sized(r.x(), r.y(), r.width(), r.height()).Intersect(root_->ClientRect());
    if (!area.Empty()) root_->PaintTree(canvas, area);
  }
}

void ControlHostWidget::resizeEvent(QResizeEvent*) {
  LayOut();
  if (root_) root_->TakeDirtyRect();  // a resize repaints the whole widget anyway
}

bool ControlHostWidget::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip || !root_) return QWidget::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const std::string hint = root_->HintAtRoot(EnginePoint(help->pos()));
  // With no hint, any tip shown is hidden and the event ignored. True is returned either way, so
  // QWidget's own tool tip handling does not run.
  if (hint.empty()) {
    QToolTip::hideText();
    e->ignore();
  } else {
    QToolTip::showText(help->globalPos(), QString::fromStdString(AnsiToUtf8(hint)), this);
  }
  return true;
}

void ControlHostWidget::ShowCursorAt(QPoint pos) {
  if (!root_) return;
  const CursorShape shape = root_->CursorAtRoot({pos.x(), pos.y()});
  // WA_SetCursor stays false until the first setCursor, so the first call always sets the cursor,
  // even for Arrow. After that, an unchanged shape costs nothing.
  if (shape == cursor_ && testAttribute(Qt::WA_SetCursor)) return;
  cursor_ = shape;
  setCursor(CursorOf(shape));
}

void ControlHostWidget::mousePressEvent(QMouseEvent* e) {
  if (!root_) return;
  root_->SendMouseDown(EnginePoint(e->position()), EngineButton(e->button()), EngineModifiers(e->modifiers()));
  // Syncs right after each event so what it invalidated repaints at once; the cursor is then
  // looked up in the new state.
  Sync();
  ShowCursorAt(e->position().toPoint());
}

void ControlHostWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!root_) return;
  root_->SendMouseMove(EnginePoint(e->position()), EngineModifiers(e->modifiers()));
  Sync();
  ShowCursorAt(e->position().toPoint());
}

void ControlHostWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (!root_) return;
  root_->SendMouseUp(EnginePoint(e->position()), EngineButton(e->button()), EngineModifiers(e->modifiers()));
  Sync();
  ShowCursorAt(e->position().toPoint());
}

void ControlHostWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!root_) return;
  root_->SendDoubleClick(EnginePoint(e->position()), EngineButton(e->button()), EngineModifiers(e->modifiers()));
  Sync();
}

void ControlHostWidget::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (!root_) return;
  root_->SendMouseLeave();
  Sync();
}

void ControlHostWidget::wheelEvent(QWheelEvent* e) {
  if (!root_) return;
  // Qt's notch is 120, as the engine counts it.
  const int delta = e->angleDelta().y();
  if (delta == 0) return;
  if (!root_->SendWheel(EnginePoint(e->position()), delta) && scroller_)
    scroller_->ScrollBy(0, -delta * kWheelStep / 120);
  Sync();
}

bool ControlHostWidget::SendText(const QString& text) {
  // Empty text counts as not taken. A refused character does not stop the rest from being sent.
  bool all = !text.isEmpty();
  for (char32_t u : text.toUcs4()) {
    const int byte = AnsiByteOf(u);
    if (byte < 0) {
      // The document's character set has no such character: refused, and
      // the user hears it rather than finding it stored as something else.
      QApplication::beep();
      all = false;
    } else if (!root_->SendChar(static_cast<unsigned char>(byte))) {
      all = false;
    }
  }
  return all;
}

void ControlHostWidget::keyPressEvent(QKeyEvent* e) {
  if (!root_) return;
  const Key key = EngineKey(e->key());
  bool taken = false;
  if (key != Key::Other) {
    taken = root_->SendKey({key, EngineModifiers(e->modifiers())});
  } else {
    // Only printable characters are typed, and not with Ctrl or Alt held:
    // those are shortcuts (AltGr, which types, is neither here).
    const QString text = e->text();
    const bool shortcut = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!shortcut && !text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127)
      taken = SendText(text);
  }
  Sync();
  // An ignored event goes on to the parent, so shortcuts and untaken keys reach the window.
  if (!taken) e->ignore();
}

void ControlHostWidget::inputMethodEvent(QInputMethodEvent* e) {
  // Only committed text is typed, and the composition in progress is not shown. The event is
  // accepted either way.
  if (root_ && !e->commitString().isEmpty()) {
    SendText(e->commitString());
    Sync();
  }
  e->accept();
}

void ControlHostWidget::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  if (!root_ || e->reason() == Qt::PopupFocusReason) return;
  // The control focused before leaving gets focus back only if it is still in the tree.
  if (focusBeforeLeaving_ && InTree(focusBeforeLeaving_)) root_->ReturnFocus(focusBeforeLeaving_);
  focusBeforeLeaving_ = nullptr;
  Sync();
}

void ControlHostWidget::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  // A menu opening over the page is no loss of focus for the controls.
  if (!root_ || e->reason() == Qt::PopupFocusReason) return;
  // Focus is remembered and then cleared, so the controls see the loss and focusInEvent can hand
  // it back.
  focusBeforeLeaving_ = root_->FocusedControl();
  root_->ClearFocus();
  Sync();
}

}  // namespace tolvane
