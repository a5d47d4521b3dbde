#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "frames/forms/frame_layout_view.h"

namespace tolvane::testing {
namespace {

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A view 404 x 304: the page is drawn 400 x 300 from (2, 2).
struct FrameLayoutViewTest : ::testing::Test {
  FrameLayoutViewTest() : view(editor) {
    editor.Load({}, 7);
    view.resize(404, 304);
    view.Refresh();
    view.onSelect = [this](const FramePath& p) { selected.push_back(p); };
    view.onChanged = [this](const FramePath& p) { changed.push_back(p); };
  }
  void Drag(QPoint from, QPoint to) {
    Send(&view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(&view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(&view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  Qt::CursorShape CursorAt(QPoint at) {
    Send(&view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    return view.cursor().shape();
  }
  FrameLayoutEditor editor;
  FrameLayoutView view;
  std::vector<FramePath> selected, changed;
};

TEST_F(FrameLayoutViewTest, TheSplitCursorShowsWhereADragCuts) {
  ASSERT_EQ(view.Area(), QRect(2, 2, 400, 300));
  const struct {
    QPoint at;
    Qt::CursorShape shape;
  } whole[] = {{{3, 150}, Qt::SplitHCursor}, {{400, 150}, Qt::SplitHCursor}, {{200, 3}, Qt::SplitVCursor},
               {{200, 300}, Qt::SplitVCursor}, {{200, 150}, Qt::ArrowCursor}};
  for (const auto& c : whole) EXPECT_EQ(CursorAt(c.at), c.shape) << c.at.x() << "," << c.at.y();

  // Left 25% of the page: the bar runs up and down; the right part is cut top/bottom only.
  Drag({3, 150}, {102, 150});
  ASSERT_EQ(changed, std::vector<FramePath>{FramePath{0}});
  EXPECT_EQ(view.Selected(), FramePath{0});
  const int bar = view.Area().left() + view.Layout().Bars()[0].rect.left;
  const struct {
    QPoint at;
    Qt::CursorShape shape;
  } split[] = {{{bar, 150}, Qt::SplitHCursor}, {{bar + 2, 150}, Qt::SplitHCursor}, {{300, 3}, Qt::SplitVCursor},
               {{400, 150}, Qt::ArrowCursor}};
  for (const auto& c : split) EXPECT_EQ(CursorAt(c.at), c.shape) << c.at.x() << "," << c.at.y();
}

TEST_F(FrameLayoutViewTest, ClicksSelectAndRefusedDragsChangeNothing) {
  Drag({3, 150}, {102, 150});
  const Bytes before = editor.Stream();
  changed.clear();
  // A click in the right part selects it; a second one says nothing new.
  Drag({300, 150}, {300, 150});
  Drag({300, 151}, {300, 151});
  EXPECT_EQ(selected, std::vector<FramePath>{FramePath{1}});
  // Dragging a bar or a side to nothing, and across the frame it cuts, is refused.
  const int bar = view.Area().left() + view.Layout().Bars()[0].rect.left;
  Drag({bar, 150}, {3, 150});
  Drag({300, 3}, {300, 301});
  Drag({300, 150}, {200, 150});  // not from a side: only selects
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(editor.Stream(), before);
  EXPECT_EQ(view.Selected(), FramePath{1});
}

}  // namespace
}  // namespace tolvane::testing
