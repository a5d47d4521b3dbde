/*
 * Shows a progress dialog for a paste while the host reads the pasted text. The host's onReading
 * callback is set for this object's lifetime and cleared in the destructor. The dialog appears on
 * the first report after kDelayMs, unless shown at once. Pending events, but not user input, run
 * at most every 50 ms.
 */
#include "app/paste_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

#include "richtext/markup_host.h"

namespace tolvane {

PasteProgress::PasteProgress(QWidget* parent, MarkupHost& host, bool showAtOnce) : parent_(parent), host_(host) {
  clock_.start();
  host_.onReading = [this](size_t done, size_t total) { Reading(done, total); };
  if (showAtOnce) Show();
}

PasteProgress::~PasteProgress() { host_.onReading = nullptr; }

void PasteProgress::Show() {
  window_ = std::make_unique<QProgressDialog>(QString::fromUtf8(kReading), QString(), 0, 1000, parent_);
  window_->setWindowTitle(QString::fromUtf8(kCaption));
  window_->setWindowModality(Qt::NonModal);
  window_->setMinimumDuration(0);
  // With these off, reaching the maximum neither hides nor resets the dialog.
  window_->setAutoClose(false);
  window_->setAutoReset(false);
  window_->setValue(0);
  window_->show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  lastPaint_ = clock_.elapsed();
}

void PasteProgress::Reading(size_t done, size_t total) {
  if (!window_) {
    if (clock_.elapsed() < kDelayMs) return;
    Show();
  }
  // Scaled to 0..1000: 250 of 1000 gives 250, done past total is clamped, total 0 gives 0.
  window_->setValue(total > 0 ? static_cast<int>(std::min<size_t>(done, total) * 1000 / total) : 0);
  // Painted a few times a second: often enough to be seen moving.
  if (clock_.elapsed() - lastPaint_ < 50) return;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  lastPaint_ = clock_.elapsed();
}

}  // namespace tolvane
