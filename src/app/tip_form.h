// TTipForm: a tip at start-up, "Suivant >" for another, and whether to show
// the window at the next start.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tolvane {

// Our tips, one a line.
const std::vector<std::string>& DefaultTips();

class TTipForm : public QDialog {
 public:
  TTipForm(QWidget* parent, std::vector<std::string> tips, bool showAtStart);

  // A tip drawn at random (another one than shown when there is a choice).
  void ShowRandomTip();
  QString CurrentTip() const;
  QCheckBox* ShowAtStart() const { return showAtStart_; }
  QPushButton* NextButton() const { return next_; }

  // The close button: the check box's state.
  std::function<void(bool showAtStart)> onCloseButton;
  // The window closed, however.
  std::function<void()> onClosed;
  // F1: the help.
  std::function<void()> onHelp;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void done(int r) override;

 private:
  std::vector<std::string> tips_;
  int current_ = -1;
  QLabel* tip_;
  QCheckBox* showAtStart_;
  QPushButton* next_;
};

}  // namespace tolvane
