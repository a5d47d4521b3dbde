#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <algorithm>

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

// The mean position of the opaque pixels of one row or one column.
double MeanAlong(const QImage& image, bool row, int at) {
  double sum = 0;
  int n = 0;
  const int length = row ? image.width() : image.height();
  for (int i = 0; i < length; ++i)
    if (qAlpha(row ? image.pixel(i, at) : image.pixel(at, i)) > 128) {
      sum += i;
      ++n;
    }
  return n ? sum / n : -1;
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

// The extension button's chevrons point the way the bar runs (left in a
// right-to-left window, down a vertical bar), and stay square when the
// button asks for a narrow, tall icon.
TEST(ToolbarIcons, ExtensionChevronsPointAlongTheBar) {
  struct Case {
    bool vertical, rightToLeft;
    int points;  // where the tips are against the ends: +1 right or down, -1 left
  };
  for (const Case& c : {Case{false, false, 1}, Case{false, true, -1}, Case{true, false, 1}, Case{true, true, 1}}) {
    SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << ", right to left " << c.rightToLeft);
    const QIcon icon = ToolbarExtensionIcon(c.vertical, c.rightToLeft);
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
    // Across the bar, the middle line's strokes lie beyond an outer line's
    // the way the tips point.
    const double middle = MeanAlong(image, !c.vertical, 12), end = MeanAlong(image, !c.vertical, 7);
    ASSERT_GE(middle, 0);
    ASSERT_GE(end, 0);
    EXPECT_GT((middle - end) * c.points, 1.5);
  }
  // Asked for 12 x 24, the chevrons keep their shape in the middle 12 x 12.
  const QImage tall =
      ToolbarExtensionIcon(false, false).pixmap(QSize(12, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(tall.size(), QSize(12, 24));
  int top = tall.height(), bottom = -1;
  for (int y = 0; y < tall.height(); ++y)
    for (int x = 0; x < tall.width(); ++x)
      if (qAlpha(tall.pixel(x, y)) > 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_GE(top, 6);
  EXPECT_LE(bottom, 17);
}
