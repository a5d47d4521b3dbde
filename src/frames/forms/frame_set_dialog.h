// The frame set dialog: the frames of the page being edited, drawn as they
// lie (click to select, drag a bar to resize, drag a side to cut a new
// frame) and listed in a tree for the keyboard, cut in two or removed, and
// the page, size, name and borders of the one selected. Every change goes to
// the engine's layout editor at once.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frames/frame_layout_editor.h"
#include "frames/frame_layout_file.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QTabWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace tolvane {

class FrameLayoutView;

class TFpropCorn : public QDialog {
 public:
  struct PageItem {
    int32_t id;
    std::string caption;  // UTF-8
  };
  // `editor` holds the layout; it outlives the dialog.
  TFpropCorn(FrameLayoutEditor& editor, const std::vector<PageItem>& pages, QWidget* parent = nullptr);
  // A layout from a file, or nothing; and one written to a file.
  std::function<std::optional<Bytes>()> onLoad;
  std::function<void(const Bytes&)> onSave;
  // The layouts of the models folder, offered on the dialog's second page.
  void SetModels(std::vector<FrameLayoutModel> models);
  // Shows the layout again (after a change from outside), selecting `path`.
  void Refill(const FramePath& select = {});
  FramePath Selected() const;
  void Select(const FramePath& path);

 private:
  void ShowFields();
  void StoreFields();
  void UpdateButtons();
  // What a frame shows, as the tree and the drawing say it.
  QString PageText(int32_t page) const;
  FrameLayoutEditor& editor_;
  std::vector<FramePath> paths_;
  bool filling_ = false;
  FrameLayoutView* view_;
  QTreeWidget* tree_;
  QPushButton *splitTop_, *splitLeft_, *remove_, *noFrames_, *undo_, *load_, *save_;
  QGroupBox* fields_;
  QRadioButton *existing_, *master_, *newPage_;
  QButtonGroup* pageChoice_;
  QComboBox* page_;
  QComboBox* sizeKind_;
  QSpinBox* size_;
  QLineEdit* name_;
  QCheckBox *scrolling_, *border_, *resizable_;
  QSpinBox* borderWidth_;
  // The models' page: the list, the chosen one drawn, and the button that takes it.
  QWidget* BuildModelsPage();
  void ShowModel();
  QTabWidget* pages_;
  std::vector<FrameLayoutModel> models_;
  FrameLayoutEditor modelShown_;
  QListWidget* modelList_;
  FrameLayoutView* modelView_;
  QLabel* noModels_;
  QPushButton* useModel_;
};

}  // namespace tolvane
