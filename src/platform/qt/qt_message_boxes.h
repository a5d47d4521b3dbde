// The message boxes and questions on QMessageBox. Every box is modal for the
// whole application, as the program's boxes are task-modal.
#pragma once

#include <QString>

#include "platform/messages.h"

class QWidget;

namespace tolvane {

class QtMessageBoxes : public MessageBoxes {
 public:
  // `parent` centres the boxes (may be null); the questions are captioned
  // with the application's display name.
  explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void ShowInformation(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  void ShowError(std::string_view text) override;
  Answer AskYesNo(std::string_view text) override;
  Answer AskYesNoCancel(std::string_view text) override;
  Answer AskYesNoAll(std::string_view text) override;

 private:
  QWidget* parent_;
};

}  // namespace tolvane
