// For start-up timing: when the environment variable
// TOLVANE_REPORT_FIRST_PAINT is set, the first time the watched widget has
// been painted and its paint reached the screen, one line
//   first-paint-monotonic-ns N
// goes to stderr, N being CLOCK_MONOTONIC in nanoseconds. A benchmark that
// stamps the same clock before starting the process gets the time to the
// first painted page without guessing when the window showed. A second line
//   first-paint-area X Y W H
// gives where the widget's client area lies on the screen, for tests that
// compare a screenshot with a rendered page.
#pragma once

#include <QRect>

#include <functional>

class QWidget;

namespace tolvane {

// Does nothing when the variable is not set. A paint counts once `ready`
// says so (by default every paint does). `clientArea` (widget coordinates)
// defaults to the whole widget.
void ReportFirstPaint(QWidget* widget, std::function<bool()> ready = {}, std::function<QRect()> clientArea = {});

}  // namespace tolvane
