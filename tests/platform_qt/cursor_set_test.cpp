#include "platform/qt/cursor_set.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace tolvane {
namespace {

// Puts the program's set back whatever a case chose.
struct CursorSetTest : ::testing::Test {
  ~CursorSetTest() override { SetCursorSet(CursorSetKind::Normal); }
};

TEST_F(CursorSetTest, EachSetDrawsItsPointers) {
  struct Case {
    CursorSetKind set;
    int size;              // the drawn pointer's side; 0: the desktop's own
    bool yellowInside;     // an evident pointer's body
  };
  const Case cases[] = {
      {CursorSetKind::Normal, 0, false},
      {CursorSetKind::Evident, 32, true},
      {CursorSetKind::Large, 64, false},
      {CursorSetKind::LargeEvident, 64, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.set));
    SetCursorSet(c.set);
    EXPECT_EQ(CurrentCursorSet(), c.set);
    for (CursorShape shape : {CursorShape::Arrow, CursorShape::IBeam, CursorShape::Hand}) {
      const QCursor cursor = CursorOf(shape);
      if (c.size == 0) {
        EXPECT_NE(cursor.shape(), Qt::BitmapCursor);
        continue;
      }
      ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
      EXPECT_EQ(cursor.pixmap().deviceIndependentSize().toSize(), QSize(c.size, c.size));
    }
    // Shapes without a drawing stay the desktop's in every set.
    EXPECT_EQ(CursorOf(CursorShape::SizeNS).shape(), Qt::SizeVerCursor);
    if (c.size == 0) continue;
    // Inside the arrow, below its tip.
    const QImage arrow = CursorOf(CursorShape::Arrow).pixmap().toImage();
    const int scale = c.size / 32;
    const QColor inside = arrow.pixelColor(static_cast<int>(4 * scale * arrow.devicePixelRatio()),
                                           static_cast<int>(12 * scale * arrow.devicePixelRatio()));
    EXPECT_EQ(inside.alpha(), 255);
    EXPECT_EQ(inside.blue() < 100, c.yellowInside) << inside.name().toStdString();
  }
}

}  // namespace
}  // namespace tolvane
