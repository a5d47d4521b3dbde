#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace tolvane {

QString ClipboardMimeType(const std::string& format) {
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
  const QImage image = clipboard_.image().convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) return std::nullopt;
  Bitmap out;
  out.width = image.width();
  out.height = image.height();
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    std::copy(row, row + out.width, out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.width);
  }
  return out;
}

QImage ClipboardImage(const Bitmap& picture) {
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
