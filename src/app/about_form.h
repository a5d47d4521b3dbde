// TFabout: the product, its version and the credits. Shown modally from the
// Help menu, or without its OK button as the splash while the program starts.
#pragma once

#include <QDialog>

class QPushButton;

namespace tolvane {

class TFabout : public QDialog {
 public:
  // `splash`: no OK button, not modal, no frame.
  TFabout(QWidget* parent, bool splash);
  QPushButton* OkButton() const { return ok_; }

 private:
  QPushButton* ok_;
};

}  // namespace tolvane
