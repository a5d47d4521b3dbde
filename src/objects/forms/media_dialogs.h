// The property dialogs of multimedia objects and of independent frames. They
// show and edit MultimediaProperties and FrameProperties only; the engine
// fills them, checks them and applies them.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "objects/frame_properties.h"
#include "objects/media_properties.h"
#include "objects/object_choices.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace tolvane {

class ColourButton;
class TNyPropList;

// What the multimedia dialog offers in its lists.
struct MultimediaChoices {
  std::vector<ObjectChoice> files;     // the document's embedded files
  std::vector<ObjectChoice> pictures;  // alternative pictures and picture parameters
  std::vector<ObjectChoice> pages;     // page parameters
  std::vector<PrototypeEntry> prototypes;
  std::string libraryName;  // UTF-8, shown beside the library's "..." button
};

class TFmultimedia : public QDialog {
 public:
  explicit TFmultimedia(QWidget* parent = nullptr);
  void SetValues(const MultimediaProperties& p, const MultimediaChoices& choices);
  MultimediaProperties Values() const;

  // The file dialog for a new media file; nothing when cancelled.
  std::function<std::optional<std::string>()> onChooseFile;
  // Another prototype library: its entries (and name), nothing when cancelled.
  std::function<std::optional<MultimediaChoices>()> onChooseLibrary;
  // What "Anteprima" shows of an object parameter's object.
  std::function<ObjectPreview(int32_t id)> onPreview;
  // "Edita file...": opens the object's file.
  std::function<void(int32_t id)> onEditFile;
  // OK: whether the values may be stored (the engine says why not).
  std::function<bool(const MultimediaProperties&)> onCheck;

  void accept() override;

 private:
  void FillPrototypes(const std::vector<PrototypeEntry>& entries, const TYKAoggetto* selected);
  void PrototypeChosen();
  void PageChanged();
  void ChooseFile();
  void ShowParameter(int type, int32_t id);
  const TYKAoggetto* SelectedPrototype() const;

  MultimediaProperties base_;
  std::vector<InstanceParameter> known_;  // values kept while prototypes are browsed
  QTabWidget* pages_;
  QComboBox *file_, *alternative_, *sizeUnit_;
  QPushButton *browse_, *library_, *editFile_;
  QRadioButton *buttons_, *loop_, *audio_, *video_;
  QSpinBox *loopCount_, *width_, *height_;
  QCheckBox *endless_, *preview_;
  QPlainTextEdit* html_;
  QTreeWidget* prototypes_;
  QLabel *libraryName_, *previewShown_;
  TNyPropList* parameters_;
  QWidget *fileRow_, *sizeRow_;
  std::string newFile_;  // a file chosen on disk, shown in the file list
  int shownType_ = 0;  // the selected parameter's type, and the object it names
  int32_t previewed_ = kNoObject;
};

class TFFloat : public QDialog {
 public:
  explicit TFFloat(QWidget* parent = nullptr);
  void SetValues(const FrameProperties& p, const std::vector<ObjectChoice>& pages);
  FrameProperties Values() const;
  // A page was chosen: false refuses it (the engine says why) and the choice goes back.
  std::function<bool(int32_t page)> onPageChosen;

 private:
  void PageChosen();

  FrameProperties base_;
  QListWidget* pages_;
  QSpinBox *width_, *height_, *marginHeight_, *marginWidth_;
  QComboBox* sizeUnit_;
  ColourButton* border_;
  QLineEdit* name_;
  QCheckBox *showFrames_, *scrolling_;
  int lastRow_ = -1;
};

}  // namespace tolvane
