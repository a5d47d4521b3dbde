#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPalette>
#include <QToolBar>
#include <QWidget>

#include <memory>
#include <vector>

#include "app/toolbar_style.h"

using namespace tolvane;

namespace {

enum class Look { Plain, RightToLeft, DisabledAndRecoloured };

// A window with toolbars in the places a band can take: two sharing a row,
// one alone on the next, one at the bottom, one at the side (drawn by the
// base style as is).
std::unique_ptr<QMainWindow> WindowWithToolbars(QStyle* barStyle, int width, Look look) {
  auto window = std::make_unique<QMainWindow>();
  std::vector<QToolBar*> bars;
  auto add = [&](Qt::ToolBarArea area, int buttons, bool newRow) {
    if (newRow) window->addToolBarBreak(area);
    auto* bar = new QToolBar;
    for (int i = 0; i < buttons; ++i) bar->addAction(QStringLiteral("Bouton %1").arg(i));
    if (barStyle) bar->setStyle(barStyle);
    window->addToolBar(area, bar);
    bars.push_back(bar);
  };
  add(Qt::TopToolBarArea, 3, false);
  add(Qt::TopToolBarArea, 2, false);
  add(Qt::TopToolBarArea, 6, true);
  add(Qt::BottomToolBarArea, 4, false);
  add(Qt::LeftToolBarArea, 3, false);
  if (look == Look::RightToLeft) window->setLayoutDirection(Qt::RightToLeft);
  if (look == Look::DisabledAndRecoloured) {
    bars.front()->setEnabled(false);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(0xC8, 0xD8, 0xE8));
    window->setPalette(palette);
  }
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
// every width, in every look met after the first (one style keeps its
// bands throughout); at a scale of two the base style draws them itself.
TEST(ToolbarBandStyle, ToolbarsLookAsTheBaseStyleDrawsThem) {
  ToolbarBandStyle band(QApplication::style()->name());
  for (Look look : {Look::Plain, Look::RightToLeft, Look::DisabledAndRecoloured}) {
    for (int width : {420, 900}) {
      for (int scale : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "look " << static_cast<int>(look) << ", width " << width << ", scale "
                                        << scale);
        auto plain = WindowWithToolbars(nullptr, width, look);
        auto banded = WindowWithToolbars(&band, width, look);
        plain->show();
        banded->show();
        QApplication::processEvents();
        EXPECT_EQ(Drawn(*banded, scale), Drawn(*plain, scale));
      }
    }
  }
  EXPECT_GT(band.CachedBands(), 0u);  // the bands were drawn by the copy
}
