// The open and save dialogs on QFileDialog.
#pragma once

#include <QStringList>
#include <string_view>

#include "platform/dialogs.h"

class QWidget;

namespace tolvane {

// "desc|patterns|desc|patterns|" as QFileDialog's name filters: "desc (p1 p2)",
// one per pair, in order. A description that already ends with its patterns
// in parentheses is kept as it stands; a pair without patterns matches all.
QStringList QtNameFilters(std::string_view filter);

class QtFileChooser : public FileChooser {
 public:
  explicit QtFileChooser(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  std::optional<ChosenFile> AskSavePath(const FileDialogRequest& r) override;
  std::optional<ChosenFile> AskOpenPath(const FileDialogRequest& r) override;
  std::optional<std::string> SaveFile(std::string_view filter, std::string_view defaultExtension,
                                      std::string_view fileName) override;
  std::optional<std::string> OpenFile(std::string_view filter) override;

 private:
  std::optional<ChosenFile> Ask(const FileDialogRequest& r, bool save);
  QWidget* parent_;
};

}  // namespace tolvane
