// The widget that shows a workspace: nested splitters mirroring its frame
// tree, one host widget per leaf frame showing that frame's page. The
// workspace keeps the tree and its logic; this widget rebuilds itself when
// the workspace says the tree changed and reports moved splitters and clicks
// back to it. A frame that may be split has a thin bar along its top or left
// edge: dragging it into the frame creates a sub-frame of the dragged size.
//
// The widget installs the workspace's view hooks and its `post` (work is
// posted to the event loop); it must go before the workspace does.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QSplitter;

namespace tolvane {

class ControlHostWidget;
class TYKACustomFrameSet;
class TYKAFrame;

class WorkspaceWidget : public QWidget {
 public:
  explicit WorkspaceWidget(TYKACustomFrameSet& workspace, QWidget* parent = nullptr);
  ~WorkspaceWidget() override;

  // Builds the splitters and hosts again from the workspace's tree.
  void Rebuild();
  // Brings every host up to date with what its page invalidated.
  void Sync();

  // The host showing a leaf frame's page; null for none.
  ControlHostWidget* HostOf(const TYKAFrame* frame) const;
  std::vector<ControlHostWidget*> Hosts() const;
  // The splitter of a split frame; null for none.
  QSplitter* SplitterOf(const TYKAFrame* frame) const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // Files dropped anywhere on the pages go to the workspace's OnDropFile.
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  QWidget* Build(TYKAFrame& frame, QWidget* parent);
  // The splitters' sizes from the frames' records, for the current size.
  void ApplySizes();
  void Detach();
  void SplitterMoved(QSplitter* splitter);
  TYKAFrame* FrameNumbered(int32_t number) const;

  TYKACustomFrameSet& ws_;
  QWidget* top_ = nullptr;
  std::map<TYKAFrame*, ControlHostWidget*, std::less<>> hosts_;
  std::map<TYKAFrame*, QSplitter*, std::less<>> splitters_;
  bool applying_ = false;
};

}  // namespace tolvane
