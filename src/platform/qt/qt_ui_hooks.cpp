/*
 * Runs queued Qt events between engine steps and counts nested wait-cursor requests, so that only
 * the outermost begin and end set and restore the override cursor.
 */
#include "platform/qt/qt_ui_hooks.h"

#include <QApplication>
#include <QCursor>

namespace tolvane {

// Unwinds any unmatched begins so the override cursor is not left on screen.
QtUiHooks::~QtUiHooks() {
  while (waitDepth_ > 0) EndWaitCursor();
}

void QtUiHooks::ProcessPendingMessages(int rounds) {
  for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtUiHooks::BeginWaitCursor() {
  // The count still rises without a QApplication, but no cursor is set.
  if (waitDepth_++ == 0 && qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtUiHooks::EndWaitCursor() {
  if (waitDepth_ == 0) return;
  if (--waitDepth_ == 0 && qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::restoreOverrideCursor();
}

}  // namespace tolvane
