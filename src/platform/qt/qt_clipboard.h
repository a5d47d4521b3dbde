// The system clipboard on Qt. Our blocks travel under MIME types made from
// their names ("Tolvane30 zone" is application/x-tolvane30-zone), so another
// copy of the program, and only it, recognises them; pictures travel as
// images, which every program reads.
#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "platform/clipboard.h"

class QClipboard;

namespace tolvane {

// The MIME type that carries the block named `format`.
QString ClipboardMimeType(const std::string& format);
// A picture as an image for the clipboard; a null image for a malformed one.
QImage ClipboardImage(const Bitmap& picture);

class QtClipboard : public Clipboard {
 public:
  // The application's clipboard (a QGuiApplication must exist).
  QtClipboard();
  explicit QtClipboard(QClipboard& clipboard) : clipboard_(clipboard) {}

  bool HasFormat(const std::string& format) const override;
  std::optional<Bytes> Read(const std::string& format) const override;
  void Write(const std::string& format, const Bytes& bytes) override;
  bool HasPicture() const override;
  std::optional<Bitmap> ReadPicture() const override;
  // Replaces whatever the clipboard held with this picture.
  void WritePicture(const Bitmap& picture);

 private:
  QClipboard& clipboard_;
};

}  // namespace tolvane
