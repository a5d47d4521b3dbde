/*
 * Prints the first-paint lines through an event filter that a FirstPaintWatcher installs on the
 * widget, as the widget's child. The first paint event that passes the ready check marks the
 * watcher reported and removes the filter. A zero-delay timer then prints the monotonic time and
 * the client area's screen position and size, and deletes the watcher.
 */
#include "platform/qt/first_paint_report.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace tolvane {
namespace {

// Watches for the widget's first paint event; the line is printed from the
// event loop right after it, once the painted backing store has been flushed.
class FirstPaintWatcher : public QObject {
 public:
  FirstPaintWatcher(QWidget* widget, std::function<bool()> ready, std::function<QRect()> clientArea)
      : QObject(widget), widget_(widget), ready_(std::move(ready)), clientArea_(std::move(clientArea)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // An empty `ready` counts as ready; a paint it refuses leaves the filter in place for the next
    // paint.
    if (event->type() == QEvent::Paint && !reported_ && (!ready_ || ready_())) {
      reported_ = true;
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(stderr, "first-paint-monotonic-ns %lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        const QRect area = clientArea_ ? clientArea_() : widget_->rect();
        const QPoint origin = widget_->mapToGlobal(area.topLeft());
        std::fprintf(stderr, "first-paint-area %d %d %d %d\n", origin.x(), origin.y(), area.width(), area.height());
        std::fflush(stderr);
        deleteLater();
      });
    }
    // Returns false so the paint still reaches the widget.
    return false;
  }

 private:
  QWidget* widget_;
  std::function<bool()> ready_;
  std::function<QRect()> clientArea_;
  bool reported_ = false;
};

}  // namespace

void ReportFirstPaint(QWidget* widget, std::function<bool()> ready, std::function<QRect()> clientArea) {
  if (!widget || !std::getenv("TOLVANE_REPORT_FIRST_PAINT")) return;
  new FirstPaintWatcher(widget, std::move(ready), std::move(clientArea));
}

}  // namespace tolvane
