// The progress window of a long paste: shown at once for plain text, else
// only once the paste has run for 200 ms. While the pasted text is read the
// window follows how far it got, and the window system gets to paint it (the
// keyboard and the mouse wait: the box takes no input while it is busy).
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace tolvane {

class MarkupHost;

class PasteProgress {
 public:
  static constexpr int kDelayMs = 200;
  static inline const char* const kCaption = "Clipboard";
  static inline const char* const kReading = "Importation, phase 1";

  PasteProgress(QWidget* parent, MarkupHost& host, bool showAtOnce);
  ~PasteProgress();
  PasteProgress(const PasteProgress&) = delete;
  PasteProgress& operator=(const PasteProgress&) = delete;

  // The window, once shown (for tests: null before).
  QProgressDialog* Window() const { return window_.get(); }
  // Where the reading stands; the window appears once the delay is over.
  void Reading(size_t done, size_t total);

 private:
  void Show();

  QPointer<QWidget> parent_;
  MarkupHost& host_;
  QElapsedTimer clock_;
  qint64 lastPaint_ = -1;
  std::unique_ptr<QProgressDialog> window_;
};

}  // namespace tolvane
