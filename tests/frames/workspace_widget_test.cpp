/*
 * Drives a WorkspaceWidget over a real workspace with Qt events and checks that it mirrors the
 * frame tree: one QSplitter per split frame and one control host per leaf. Splitter and top-bar
 * drags are written back into the frame records. Splits, frame removals and followed links happen
 * only once the Qt event loop runs, so the tests call processEvents between acting and checking.
 * Clicks, dropped files and read-only mode are passed to the workspace or follow it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QSplitter>

#include "frames/forms/workspace_widget.h"
#include "frames_fixture.h"
#include "platform/qt/control_host_widget.h"

namespace tolvane::testing {
namespace {

TEST(WorkspaceWidget, MirrorsTheFramesWithSplittersAndOneHostPerFrame) {
  FramesFixture f;
  TYKAtesto* side = f.NewPage("C\xF4t\xE9");
  TYKAtesto* main = f.NewPage("Accueil");
  f.AttachMap(main, Split(1, {Leaf(0, side->ObjectId(), 0, 30), Leaf(3, main->ObjectId(), 2)}));
  WorkspaceWidget widget(f.ws);
  widget.resize(400, 303);
  widget.show();
  // The page is set after the widget is shown, so the hosts are built for the map it holds.
  f.ws.SetMainPageNumber(main->ObjectId());

  ASSERT_EQ(widget.Hosts().size(), 2u);
  QSplitter* splitter = widget.SplitterOf(f.ws.RootFrame());
  ASSERT_TRUE(splitter);
  EXPECT_EQ(splitter->orientation(), Qt::Vertical);
  // 303 high less the root's top bar and the splitter: 297, 30% of it on top.
  EXPECT_EQ(splitter->sizes(), (QList<int>{89, 208}));
  const auto leaves = f.Leaves();
  // The side leaf's host shows that frame's own page, and the main leaf's host shows the
  // workspace's main page.
  EXPECT_EQ(widget.HostOf(leaves[0])->Root(), leaves[0]->Page());
  EXPECT_EQ(widget.HostOf(leaves[1])->Root(), f.ws.MainPage());

  // Splitting rebuilds; following a link waits for the event loop.
  f.ws.MainFrame()->Split(TYKAFrame::kLeft, 100);
  EXPECT_EQ(widget.Hosts().size(), 3u);
  QSplitter* inner = widget.SplitterOf(f.ws.RootFrame()->children[1].get());
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->orientation(), Qt::Horizontal);
  // 100 of 397 pixels is kept as 25 percent; 394 to share beside the left bar.
  EXPECT_EQ(inner->sizes(), (QList<int>{98, 296}));
  // The side page holds no frame map. After the link is followed on the event loop, the workspace
  // is back to a single frame with one host showing the new main page.
  f.ws.FollowLink(f.ws.MainPage(), side);
  EXPECT_EQ(f.ws.MainPageNumber(), main->ObjectId());
  QApplication::processEvents();
  EXPECT_EQ(f.ws.MainPageNumber(), side->ObjectId());
  EXPECT_EQ(widget.Hosts().size(), 1u);
  EXPECT_EQ(widget.Hosts()[0]->Root(), f.ws.MainPage());
}

// One page shown in a widget of 400 x 303.
struct OnePageShown {
  OnePageShown() {
    widget.resize(400, 303);
    widget.show();
    f.ws.SetMainPageNumber(f.NewPage("Accueil")->ObjectId());
  }
  FramesFixture f;
  WorkspaceWidget widget{f.ws};
};

TEST(WorkspaceWidget, DraggingAFramesTopBarSplitsIt) {
  OnePageShown shown;
  FramesFixture& f = shown.f;
  WorkspaceWidget& widget = shown.widget;
  QWidget* topBar = nullptr;
  // The top bar is the only visible child that is 3 pixels high and has the vertical split cursor.
  for (QWidget* w : widget.findChildren<QWidget*>())
    if (w->isVisible() && w->cursor().shape() == Qt::SplitVCursor && w->height() == 3) topBar = w;
  ASSERT_TRUE(topBar);
  // Pressing at y 1 and releasing at y 121 drags 120 pixels. The split waits for the event loop,
  // and then the new top frame is 120 pixels high.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 1), topBar->mapToGlobal(QPointF(10, 1)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(topBar, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 121), topBar->mapToGlobal(QPointF(10, 121)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(topBar, &release);
  EXPECT_TRUE(f.ws.RootFrame()->IsLeaf());  // split once the release is over
  QApplication::processEvents();
  TYKAFrame* root = f.ws.RootFrame();
  ASSERT_EQ(root->children.size(), 2u);
  EXPECT_EQ(root->SubFrameDirection(), TYKAFrame::kTop);
  EXPECT_EQ(root->children[0]->record.pixels, 120);
  EXPECT_EQ(widget.Hosts().size(), 2u);
  EXPECT_EQ(widget.HostOf(root->children[1].get())->Root(), f.ws.MainPage());
}

TEST(WorkspaceWidget, TheSplittingBarsComeAndGoWithEditing) {
  OnePageShown shown;
  FramesFixture& f = shown.f;
  WorkspaceWidget& widget = shown.widget;
  // Counts visible bars with either split cursor. A single frame being edited has two, a top bar
  // and a left bar, and they push its page in to (3, 3).
  auto bars = [&widget] {
    int n = 0;
    for (QWidget* w : widget.findChildren<QWidget*>())
      n += w->isVisible() && (w->cursor().shape() == Qt::SplitVCursor || w->cursor().shape() == Qt::SplitHCursor);
    return n;
  };
  auto pageLeft = [&widget] { return widget.Hosts()[0]->mapTo(&widget, QPoint(0, 0)); };
  EXPECT_EQ(bars(), 2);
  EXPECT_EQ(pageLeft(), QPoint(3, 3));
  // Read-only (preview) and back, with the same page shown throughout.
  f.ws.SetReadOnly(true);
  EXPECT_EQ(bars(), 0);
  EXPECT_EQ(pageLeft(), QPoint(0, 0));
  f.ws.SetReadOnly(false);
  EXPECT_EQ(bars(), 2);
  EXPECT_EQ(pageLeft(), QPoint(3, 3));
  EXPECT_EQ(widget.Hosts()[0]->Root(), f.ws.MainPage());
}

TEST(WorkspaceWidget, ReportsSplittersClicksAndDroppedFilesToTheWorkspace) {
  FramesFixture f;
  TYKAtesto* main = f.NewPage("Accueil");
  f.AttachMap(main, Split(1, {Leaf(0, -1, 1, 100), Leaf(3, main->ObjectId(), 2)}));
  WorkspaceWidget widget(f.ws);
  widget.resize(400, 303);
  widget.show();
  f.ws.SetMainPageNumber(main->ObjectId());
  TYKAFrame* root = f.ws.RootFrame();
  QSplitter* splitter = widget.SplitterOf(root);
  ASSERT_TRUE(splitter);
  // 100 pixels for the top frame, and the other 197 of the 297 left after the bars for the bottom
  // one.
  ASSERT_EQ(splitter->sizes(), (QList<int>{100, 197}));

  // The handle dragged 50 pixels down and released: the sizes are the frames' now.
  auto drag = [&](int dy) {
    QWidget* handle = splitter->handle(1);
    const QPointF from(5, 1), to(5, 1 + dy);
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
  };
  drag(50);
  const int moved = splitter->sizes()[0];
  EXPECT_NEAR(moved, 150, 2);
  EXPECT_EQ(root->children[0]->record.pixels, moved);
  // The percent is stored with integer division, for example 150 * 100 / 297 = 50.
  EXPECT_EQ(root->children[0]->record.percent, moved * 100 / 297);
  EXPECT_TRUE(f.ws.IsModified());

  std::vector<TYKAFrame*> clicked;
  // A press inside the top frame's host reports that frame and makes its page the active one.
  f.ws.OnClickFrame = [&](TYKAFrame* frame) { clicked.push_back(frame); };
  ControlHostWidget* top = widget.HostOf(root->children[0].get());
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), top->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(top, &press);
  EXPECT_EQ(clicked, std::vector<TYKAFrame*>{root->children[0].get()});
  EXPECT_EQ(f.ws.ActivePage(), root->children[0]->Page());

  std::vector<std::string> dropped;
  f.ws.OnDropFile = [&](const std::string& path) { dropped.push_back(path); };
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/image.gif")});
  // The drag is accepted because it carries a local file URL, and the drop hands the path on to
  // OnDropFile.
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &drop);
  EXPECT_EQ(dropped, std::vector<std::string>{"/tmp/image.gif"});

  // Dragged nearly shut: the frame goes once the event loop runs.
  drag(-145);
  EXPECT_EQ(root->children.size(), 2u);
  QApplication::processEvents();
  EXPECT_TRUE(f.ws.RootFrame()->IsLeaf());
  EXPECT_EQ(widget.Hosts().size(), 1u);
}

}  // namespace
}  // namespace tolvane::testing
