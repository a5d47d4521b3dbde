#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QToolBar>
#include <QWidget>

#include <memory>

#include "app/toolbar_style.h"

using namespace tolvane;

namespace {

// A window with toolbars in the places a band can take: two sharing a row,
// one alone on the next, one at the side (drawn by the base style as is).
std::unique_ptr<QMainWindow> WindowWithToolbars(QStyle* barStyle, int width) {
  auto window = std::make_unique<QMainWindow>();
  auto add = [&](Qt::ToolBarArea area, int buttons, bool newRow) {
    if (newRow) window->addToolBarBreak(area);
    auto* bar = new QToolBar;
    for (int i = 0; i < buttons; ++i) bar->addAction(QStringLiteral("Bouton %1").arg(i));
    if (barStyle) bar->setStyle(barStyle);
    window->addToolBar(area, bar);
  };
  add(Qt::TopToolBarArea, 3, false);
  add(Qt::TopToolBarArea, 2, false);
  add(Qt::TopToolBarArea, 6, true);
  add(Qt::LeftToolBarArea, 3, false);
  window->setCentralWidget(new QWidget);
  window->resize(width, 300);
  return window;
}

QImage Drawn(QWidget& widget, int scale) {
  QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  widget.render(&image);
  return image;
}

}  // namespace

// The bands are copies of what the base style draws, pixel for pixel, at
// every width; at a scale of two the base style draws them itself.
TEST(ToolbarBandStyle, ToolbarsLookAsTheBaseStyleDrawsThem) {
  ToolbarBandStyle band(QApplication::style()->name());
  for (int width : {420, 900}) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "width " << width << ", scale " << scale);
      auto plain = WindowWithToolbars(nullptr, width);
      auto banded = WindowWithToolbars(&band, width);
      plain->show();
      banded->show();
      QApplication::processEvents();
      EXPECT_EQ(Drawn(*banded, scale), Drawn(*plain, scale));
    }
  }
  EXPECT_GT(band.CachedBands(), 0u);  // the bands were drawn by the copy
}
