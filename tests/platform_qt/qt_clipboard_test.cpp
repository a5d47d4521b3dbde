/*
 * Checks QtClipboard against the system clipboard as QGuiApplication sees it. Blocks written under
 * each program format must show up as exactly one MIME type and read back byte for byte. A picture
 * must show up as an image and read back pixel for pixel. Whatever another writer puts there (a
 * raw block under our MIME type, plain text, a foreign image) must be read or ignored to match.
 * Each write replaces the clipboard's whole content, so the checks depend on the order of the
 * steps within each test.
 */
#include "platform/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <string>
#include <vector>

namespace tolvane {
namespace {

// Each program format paired with the MIME type it must map to; both tests loop over this table.
const struct {
  const char* format;
  const char* mime;
} kFormats[] = {
    {"Tolvane30 objects", "application/x-tolvane30-objects"},
    {"Tolvane30 picture", "application/x-tolvane30-picture"},
    {"Tolvane30 zone", "application/x-tolvane30-zone"},
};

TEST(QtClipboard, BlocksTravelUnderOurMimeTypesByteForByte) {
  QtClipboard clipboard;
  // Every byte value, a zero among them: blocks are binary.
  Bytes block;
  // Runs from 255 down to 0, so the block holds each of the 256 values once and ends with a zero
  // byte.
  for (int i = 0; i < 256; ++i) block.push_back(static_cast<uint8_t>(255 - i));
  for (const auto& f : kFormats) {
    SCOPED_TRACE(f.format);
    EXPECT_EQ(ClipboardMimeType(f.format), QString::fromLatin1(f.mime));
    clipboard.Write(f.format, block);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Exactly one format is on the clipboard, the block's own MIME type, with no text or image
    // beside it.
    EXPECT_EQ(data->formats(), QStringList{QString::fromLatin1(f.mime)});
    EXPECT_TRUE(clipboard.HasFormat(f.format));
    EXPECT_FALSE(clipboard.HasPicture());
    auto back = clipboard.Read(f.format);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, block);
    // One block at a time: the others are gone.
    for (const auto& other : kFormats) {
      if (std::string(other.format) == f.format) continue;
      EXPECT_FALSE(clipboard.HasFormat(other.format)) << other.format;
      EXPECT_FALSE(clipboard.Read(other.format).has_value()) << other.format;
    }
  }
  // A block another copy of the program put there reads the same.
  auto* data = new QMimeData;
  // The length is given explicitly because the literal holds zero bytes that would otherwise end
  // it after the first byte.
  data->setData(QStringLiteral("application/x-tolvane30-zone"), QByteArray("\x02\x00\x00\x00", 4));
  QGuiApplication::clipboard()->setMimeData(data);
  EXPECT_EQ(clipboard.Read("Tolvane30 zone"), (Bytes{2, 0, 0, 0}));
  // Text from elsewhere is none of ours.
  QGuiApplication::clipboard()->setText(QStringLiteral("du texte"));
  for (const auto& f : kFormats) EXPECT_FALSE(clipboard.HasFormat(f.format)) << f.format;
  EXPECT_FALSE(clipboard.HasPicture());
}

TEST(QtClipboard, PicturesTravelAsImages) {
  QtClipboard clipboard;
  const Bitmap picture{3, 2, {0xFF112233u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u}};
  clipboard.WritePicture(picture);
  // Checked through Qt directly rather than through QtClipboard, so the picture is known to travel
  // as a real image.
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
  ASSERT_TRUE(clipboard.HasPicture());
  auto back = clipboard.ReadPicture();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->pixels, picture.pixels);
  for (const auto& f : kFormats) EXPECT_FALSE(clipboard.HasFormat(f.format)) << f.format;

  // An image another program copied.
  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(QColor(10, 20, 30));
  QGuiApplication::clipboard()->setImage(image);
  back = clipboard.ReadPicture();
  ASSERT_TRUE(back.has_value());
  // Opaque RGB32 pixels come back as 0xAARRGGBB with full alpha: red 10, green 20, blue 30 give
  // 0xFF0A141E.
  EXPECT_EQ(back->pixels, (std::vector<uint32_t>(4, 0xFF0A141Eu)));
  // A block replaces the picture.
  clipboard.Write("Tolvane30 zone", Bytes{1});
  // Writing a block clears the image too, so no stale picture can be read afterwards.
  EXPECT_FALSE(clipboard.HasPicture());
  EXPECT_FALSE(clipboard.ReadPicture().has_value());
}

}  // namespace
}  // namespace tolvane
