// The one widget that shows an engine control tree: it paints the tree
// through a QtCanvas, forwards mouse, wheel, keys and focus to the root, shows
// the cursor shape the engine asks for, and repaints what the engine
// invalidates (the root's onInvalidated hook schedules it). When the root is
// a ScrollBox the widget adds scroll bars for its content.
//
// The root is not owned: give the widget null before destroying the root.
#pragma once

#include <QWidget>

#include "platform/control.h"

class QScrollBar;

namespace tolvane {

class ControlHostWidget : public QWidget {
 public:
  explicit ControlHostWidget(QWidget* parent = nullptr);
  ~ControlHostWidget() override;

  void SetRoot(Control* root);
  Control* Root() const { return root_; }

  // Takes what the engine invalidated into the widget's update region and
  // brings the scroll bars up to date; done after every forwarded event and
  // whenever the engine reports an invalidation.
  void Sync();

  QScrollBar* VerticalBar() const { return vbar_; }
  QScrollBar* HorizontalBar() const { return hbar_; }

 protected:
  // Tool tips show the hint of what lies under the pointer.
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  // The pointer left the widget: the controls it was over are told.
  void leaveEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // Tab belongs to the engine, not to the widget's focus chain.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  void LayOut();  // the root's bounds and the bars' visibility and ranges
  void ShowCursorAt(QPoint pos);
  // Typed text to the engine character by character; false when a character
  // was refused (not in the document's character set) or not taken.
  bool SendText(const QString& text);
  bool InTree(const Control* c) const;

  Control* root_ = nullptr;
  ScrollBox* scroller_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  bool syncPending_ = false;
  bool layingOut_ = false;
  CursorShape cursor_ = CursorShape::Arrow;
  Control* focusBeforeLeaving_ = nullptr;
};

// The engine's keys and cursors as Qt names them (Key::Other when the engine
// has no such key).
Key EngineKey(int qtKey);
Qt::CursorShape QtCursor(CursorShape shape);

}  // namespace tolvane
