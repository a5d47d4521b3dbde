#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "app/toolbar_icons.h"

using namespace tolvane;

namespace {

int OpaquePixels(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 0;
  return n;
}

}  // namespace

// Drawn icons come at the size and scale they are shown at, never larger
// than they were drawn for; a disabled one is greyed; a button shown by its
// text has none.
TEST(ToolbarIcons, DrawnAtTheSizeAndScaleShown) {
  const QIcon save = ToolbarIcon("BfileSave");
  ASSERT_FALSE(save.isNull());
  const QPixmap normal = save.pixmap(QSize(24, 24));
  EXPECT_EQ(normal.size(), QSize(24, 24));
  EXPECT_GT(OpaquePixels(normal), 100);
  const QPixmap sharp = save.pixmap(QSize(24, 24), 2.0);
  EXPECT_EQ(sharp.size(), QSize(48, 48));
  EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
  EXPECT_GT(OpaquePixels(sharp), 3 * OpaquePixels(normal));
  EXPECT_EQ(save.actualSize(QSize(64, 64)), QSize(24, 24));
  EXPECT_EQ(save.pixmap(QSize(16, 16)).size(), QSize(16, 16));
  const QImage grey = save.pixmap(QSize(24, 24), QIcon::Disabled).toImage();
  EXPECT_NE(grey.convertToFormat(QImage::Format_ARGB32), normal.toImage().convertToFormat(QImage::Format_ARGB32));
  EXPECT_TRUE(ToolbarIcon("Exporter").isNull());
}
