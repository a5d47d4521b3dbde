// The Tools menu's small dialogs: the e-mail options, the toolbars shown,
// and the parts of the main window shown.
#pragma once

#include <QDialog>

#include <vector>

#include "shell/tool_options.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace tolvane {

class MessageBoxes;

class TFemail : public QDialog {
 public:
  TFemail(EmailOptions& options, MessageBoxes& messages, QWidget* parent = nullptr);
  QLineEdit* Address() const { return address_; }
  QLineEdit* Server() const { return server_; }

 protected:
  // The values go back to the options only when they can be used.
  void accept() override;

 private:
  EmailOptions& options_;
  MessageBoxes& messages_;
  QLineEdit *address_ = nullptr, *server_ = nullptr;
};

class TFtoolbar : public QDialog {
 public:
  TFtoolbar(std::vector<ToolbarChoice> toolbars, QWidget* parent = nullptr);
  // What the user chose, in the order given.
  std::vector<ToolbarChoice> Choices() const;
  // The default layout was asked for.
  bool ResetLayout() const { return reset_; }
  QListWidget* List() const { return list_; }
  void Reset();

 private:
  std::vector<ToolbarChoice> toolbars_;
  QListWidget* list_ = nullptr;
  bool reset_ = false;
};

class TFFinestre : public QDialog {
 public:
  TFFinestre(const WindowParts& parts, QWidget* parent = nullptr);
  WindowParts Parts() const;
  QCheckBox* PageTree() const { return tree_; }
  QCheckBox* Remarks() const { return remarks_; }
  QCheckBox* Ruler() const { return ruler_; }
  QCheckBox* StatusBar() const { return status_; }

 private:
  QCheckBox *tree_ = nullptr, *remarks_ = nullptr, *ruler_ = nullptr, *status_ = nullptr;
};

}  // namespace tolvane
