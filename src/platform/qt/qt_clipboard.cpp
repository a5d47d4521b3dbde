/*
 * Carries named blocks as raw bytes under a MIME type made from the block's name, and pictures
 * through the clipboard's image support. Reading a block checks for its type first and copies the
 * data out; writing one hands a fresh QMimeData to the clipboard, replacing what it held. Pictures
 * go through BitmapFromImage one way and ClipboardImage the other, and a malformed or empty one
 * yields nothing.
 */
#include "platform/qt/qt_clipboard.h"

#include "platform/qt/bitmap_image.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace tolvane {

QString ClipboardMimeType(const std::string& format) {
  // Only case and spaces change, so "A b" and "a-b" both give application/x-a-b.
  QString name = QString::fromLatin1(format.data(), static_cast<qsizetype>(format.size())).toLower();
  name.replace(QLatin1Char(' '), QLatin1Char('-'));
  return QStringLiteral("application/x-") + name;
}

QtClipboard::QtClipboard() : clipboard_(*QGuiApplication::clipboard()) {}

bool QtClipboard::HasFormat(const std::string& format) const {
  const QMimeData* data = clipboard_.mimeData();
  return data && data->hasFormat(ClipboardMimeType(format));
}

std::optional<Bytes> QtClipboard::Read(const std::string& format) const {
  const QMimeData* data = clipboard_.mimeData();
  const QString type = ClipboardMimeType(format);
  if (!data || !data->hasFormat(type)) return std::nullopt;
  const QByteArray block = data->data(type);
  return Bytes(block.begin(), block.end());
}

void QtClipboard::Write(const std::string& format, const Bytes& bytes) {
  auto* data = new QMimeData;
  data->setData(ClipboardMimeType(format),
                QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  clipboard_.setMimeData(data);  // the clipboard owns it from here
}

bool QtClipboard::HasPicture() const {
  const QMimeData* data = clipboard_.mimeData();
  return data && data->hasImage();
}

std::optional<Bitmap> QtClipboard::ReadPicture() const {
  if (!HasPicture()) return std::nullopt;
  Bitmap out = BitmapFromImage(clipboard_.image());
  // An image that converts to no pixels is reported as no picture.
  if (out.pixels.empty()) return std::nullopt;
  return out;
}

QImage ClipboardImage(const Bitmap& picture) {
  // The pixel count must match exactly; the canvas's ImageOf accepts extra pixels, this does not.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
    return {};
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height; ++y)
    std::copy(picture.pixels.begin() + static_cast<ptrdiff_t>(y) * picture.width,
              picture.pixels.begin() + static_cast<ptrdiff_t>(y + 1) * picture.width,
              reinterpret_cast<uint32_t*>(image.scanLine(y)));
  return image;
}

void QtClipboard::WritePicture(const Bitmap& picture) {
  const QImage image = ClipboardImage(picture);
  if (!image.isNull()) clipboard_.setImage(image);
}

}  // namespace tolvane
