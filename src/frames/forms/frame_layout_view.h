// The frames of the layout being edited, drawn small in the frame set
// dialog: a click selects a frame, dragging a bar between frames resizes
// them, dragging a side of a frame inward cuts a new frame from it. The
// layout and its rules stay in the engine; this widget draws and forwards.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "frames/frame_layout_preview.h"

namespace tolvane {

class FrameLayoutView : public QWidget {
 public:
  explicit FrameLayoutView(FrameLayoutEditor& editor, QWidget* parent = nullptr);
  ~FrameLayoutView() override;

  // The text shown in a frame (its name, what it shows).
  std::function<QString(const FramePath&)> caption;
  // A frame was clicked.
  std::function<void(const FramePath&)> onSelect;
  // The layout changed by a drag; `select` is the frame to show next.
  std::function<void(const FramePath& select)> onChanged;

  // Lays the frames out again after the layout changed.
  void Refresh();
  void SetSelected(const FramePath& path);
  const FramePath& Selected() const { return selected_; }

  // Where the page is drawn (4:3, centred), and the layout drawn there.
  QRect Area() const;
  const FrameLayoutPreview& Layout() const { return *preview_; }

  QSize sizeHint() const override { return {404, 304}; }
  QSize minimumSizeHint() const override { return {244, 184}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  // A drag under way: a bar, or a side of a frame.
  struct Drag {
    std::optional<FrameLayoutPreview::Bar> bar;
    FramePath leaf;
    FrameEdge edge = FrameEdge::None;
    QPoint from, at;  // in the preview
    bool moved = false;
  };
  Point InPreview(const QPoint& widgetPoint) const;
  void UpdateCursor(const QPoint& widgetPoint);
  FrameLayoutEditor& editor_;
  std::unique_ptr<FrameLayoutPreview> preview_;
  FramePath selected_;
  std::optional<Drag> drag_;
};

}  // namespace tolvane
