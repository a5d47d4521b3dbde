#include "frames/forms/workspace_widget.h"

#include "richtext/text_box.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QUrl>
#include <QGridLayout>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "frames/frame_set.h"
#include "page/page.h"
#include "platform/qt/control_host_widget.h"

namespace tolvane {
namespace {

// The strip along a frame's top or left edge: dragging it into the frame
// and letting go creates a sub-frame as high or as wide as the drag.
class FrameBar : public QWidget {
 public:
  FrameBar(bool top, std::function<void(int)> released, QWidget* parent)
      : QWidget(parent), top_(top), released_(std::move(released)) {
    setCursor(top ? Qt::SplitVCursor : Qt::SplitHCursor);
    if (top) setFixedHeight(kThickness);
    else setFixedWidth(kThickness);
  }
  static constexpr int kThickness = 3;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Mid));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) start_ = Along(e->position().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || start_ < 0) return;
    const int dragged = Along(e->position().toPoint()) - start_;
    start_ = -1;
    if (dragged > 0) released_(dragged);  // may rebuild the widgets: nothing after this
  }

 private:
  int Along(QPoint p) const { return top_ ? p.y() : p.x(); }
  bool top_;
  std::function<void(int)> released_;
  int start_ = -1;
};

}  // namespace

WorkspaceWidget::WorkspaceWidget(TYKACustomFrameSet& workspace, QWidget* parent) : QWidget(parent), ws_(workspace) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setAcceptDrops(true);
  ws_.viewChanging = [this] { Detach(); };
  ws_.viewChanged = [this] { Rebuild(); };
  // Links and deletions run from the event loop, after the event that asked
  // for them is over (the control that was clicked may go with its page).
  ws_.post = [this](std::function<void()> work) { QTimer::singleShot(0, this, std::move(work)); };
  Rebuild();
}

WorkspaceWidget::~WorkspaceWidget() {
  ws_.viewChanging = nullptr;
  ws_.viewChanged = nullptr;
  ws_.post = nullptr;
  Detach();
}

void WorkspaceWidget::Detach() {
  // The pages may go now: no host may paint or forward input to them.
  for (auto& [frame, host] : hosts_) host->SetRoot(nullptr);
}

void WorkspaceWidget::Rebuild() {
  Detach();
  hosts_.clear();
  splitters_.clear();
  if (top_) {
    // Later: the event that led here may still be running in one of its hosts.
    layout()->removeWidget(top_);
    top_->hide();
    top_->deleteLater();
    top_ = nullptr;
  }
  if (TYKAFrame* root = ws_.RootFrame()) {
    top_ = Build(*root, this);
    layout()->addWidget(top_);
    top_->show();
    layout()->activate();  // the splitters get their sizes now, not at the next event
  }
  ApplySizes();
}

QWidget* WorkspaceWidget::Build(TYKAFrame& frame, QWidget* parent) {
  const bool topBar = frame.OffersTopBar(), leftBar = frame.OffersLeftBar();
  QWidget* holder = parent;
  QGridLayout* grid = nullptr;
  if (topBar || leftBar) {
    holder = new QWidget(parent);
    grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Posted: the bar that was released goes when the widgets are rebuilt.
    auto split = [this, number = frame.Number()](int direction, int size) {
      QTimer::singleShot(0, this, [this, number, direction, size] {
        if (TYKAFrame* f = FrameNumbered(number)) f->Split(direction, size);
      });
    };
    if (topBar)
      grid->addWidget(new FrameBar(true, [split](int size) { split(TYKAFrame::kTop, size); }, holder), 0, 1);
    if (leftBar)
      grid->addWidget(new FrameBar(false, [split](int size) { split(TYKAFrame::kLeft, size); }, holder), 1, 0);
  }
  QWidget* content;
  if (frame.IsLeaf()) {
    auto* host = new ControlHostWidget(holder);
    host->SetRoot(ws_.ShowFramesOnly ? nullptr : frame.Page());  // frame editing: the layout alone
    host->installEventFilter(this);
    hosts_[&frame] = host;
    content = host;
  } else {
    auto* splitter =
        new QSplitter(frame.SubFrameDirection() == TYKAFrame::kTop ? Qt::Vertical : Qt::Horizontal, holder);
    splitter->setHandleWidth(TYKAFrame::kSplitter);
    splitter->setChildrenCollapsible(true);
    // The frames change size when the splitter is released, not while it moves.
    splitter->setOpaqueResize(false);
    for (auto& child : frame.children) splitter->addWidget(Build(*child, splitter));
    connect(splitter, &QSplitter::splitterMoved, this, [this, splitter] { SplitterMoved(splitter); });
    splitters_[&frame] = splitter;
    content = splitter;
  }
  if (!grid) return content;
  grid->addWidget(content, 1, 1);
  return holder;
}

TYKAFrame* WorkspaceWidget::FrameNumbered(int32_t number) const {
  TYKAFrame* found = nullptr;
  std::function<void(TYKAFrame&)> find = [&](TYKAFrame& f) {
    if (f.Number() == number) found = &f;
    for (auto& c : f.children) find(*c);
  };
  if (TYKAFrame* root = ws_.RootFrame()) find(*root);
  return found;
}

void WorkspaceWidget::ApplySizes() {
  ws_.SetSize(width(), height());
  // Outer splitters first: an inner one has its size once its outer one is laid out.
  std::function<void(TYKAFrame&)> apply = [&](TYKAFrame& frame) {
    QSplitter* splitter = SplitterOf(&frame);
    if (!splitter) return;
    // The splitter's own length: the bars of the frames around it take a little.
    const int extent = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    const std::vector<int> sizes = frame.SubFrameSizes(extent);
    splitter->setSizes(QList<int>(sizes.begin(), sizes.end()));
    for (auto& child : frame.children) apply(*child);
  };
  if (TYKAFrame* root = ws_.RootFrame()) apply(*root);
  Sync();
}

void WorkspaceWidget::SplitterMoved(QSplitter* splitter) {
  for (auto& [frame, s] : splitters_) {
    if (s != splitter) continue;
    const QList<int> sizes = splitter->sizes();
    const int extent = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    // Resizing may post the deletion of a frame: the tree is not touched here.
    if (frame->Resized(std::vector<int>(sizes.begin(), sizes.end()), extent)) ApplySizes();
    return;
  }
}

void WorkspaceWidget::Sync() {
  for (auto& [frame, host] : hosts_) host->Sync();
}

void WorkspaceWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ApplySizes();
}

bool WorkspaceWidget::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress)
    for (auto& [frame, host] : hosts_)
      if (host == watched) {
        ws_.ClickFrame(frame);
        break;
      }
  return QWidget::eventFilter(watched, e);
}

void WorkspaceWidget::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void WorkspaceWidget::dropEvent(QDropEvent* e) {
  // The text box under the drop takes the caret there first: what is
  // inserted goes where it was dropped.
  if (!ws_.Wrapper)
    for (auto& [frame, host] : hosts_) {
      const QPoint at = host->mapFrom(this, e->position().toPoint());
      if (!host->Root() || !host->rect().contains(at)) continue;
      for (Control* c = host->Root()->ControlAt({at.x(), at.y()}); c; c = c->Parent())
        if (auto* box = dynamic_cast<TYKAbox*>(c)) {
          box->FilesDroppedAt(box->FromRoot({at.x(), at.y()}));
          host->Sync();
          break;
        }
      break;
    }
  bool taken = false;
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) {
      ws_.DropFile(url.toLocalFile().toStdString());
      taken = true;
    }
  if (taken) e->acceptProposedAction();
}

ControlHostWidget* WorkspaceWidget::HostOf(const TYKAFrame* frame) const {
  auto it = hosts_.find(frame);
  return it == hosts_.end() ? nullptr : it->second;
}

std::vector<ControlHostWidget*> WorkspaceWidget::Hosts() const {
  std::vector<ControlHostWidget*> out;
  for (const auto& [frame, host] : hosts_) out.push_back(host);
  return out;
}

QSplitter* WorkspaceWidget::SplitterOf(const TYKAFrame* frame) const {
  auto it = splitters_.find(frame);
  return it == splitters_.end() ? nullptr : it->second;
}

}  // namespace tolvane
