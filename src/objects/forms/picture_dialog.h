// The picture property dialog. It shows and edits PictureProperties and
// nothing else: the engine fills them from the picture, applies them on OK,
// and does the resampling the dialog's button asks for.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "objects/picture_properties.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace tolvane {

class TFPropImm : public QDialog {
 public:
  // A picture of the document the second page offers (its name in the
  // document's character set).
  struct PictureChoice {
    int32_t slot;
    std::string name;
  };

  explicit TFPropImm(QWidget* parent = nullptr);
  void SetValues(const PictureProperties& p, const std::vector<PictureChoice>& pictures);
  PictureProperties Values() const;
  // The resample button: the engine remakes the picture and changes the values.
  std::function<void(PictureProperties&)> onResample;

 private:
  void ShowPlacement();
  void Resample();

  PictureProperties base_;  // what the form does not edit comes back as it came
  QLineEdit* altText_;
  QSpinBox *border_, *width_, *height_, *left_, *top_;
  QComboBox *sizeUnit_, *alignment_, *lowResolution_, *rollover_;
  QCheckBox *leftPercent_, *topPercent_;
  QLabel* natural_;
  QWidget *alignmentRow_, *placeRow_;
  QPushButton* resample_;
  QString title_;  // the caption of an inline picture's dialog
};

}  // namespace tolvane
