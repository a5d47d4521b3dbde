// The File menu's dialogs: the new-hypertext dialog (an empty hypertext or
// one of the models) and the file finder (hypertexts by name and text).
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "shell/model_files.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tolvane {

class TFNewHyp : public QDialog {
 public:
  // `atStart`: the dialog opens when the program starts ("NuovoDa").
  TFNewHyp(std::vector<ModelFile> models, bool atStart, QWidget* parent = nullptr);

  // The chosen model's path; empty for an empty hypertext.
  std::string ChosenModel() const;
  bool AtStart() const;
  QListWidget* List() const { return list_; }

 private:
  std::vector<ModelFile> models_;
  QListWidget* list_ = nullptr;
  QCheckBox* atStart_ = nullptr;
};

class TFTrovaFile : public QDialog {
 public:
  explicit TFTrovaFile(const std::string& folder, QWidget* parent = nullptr);

  // Runs the search with what the fields say and lists the files found.
  void Search();
  // The selected file (empty: none).
  std::string FoundFile() const;

  QLineEdit* Folder() const { return folder_; }
  QLineEdit* NamePart() const { return name_; }
  QLineEdit* Text() const { return text_; }
  QListWidget* Results() const { return results_; }

 private:
  void Browse();
  void UpdateOk();

  QLineEdit *folder_ = nullptr, *name_ = nullptr, *text_ = nullptr;
  QCheckBox* subfolders_ = nullptr;
  QPushButton* search_ = nullptr;
  QListWidget* results_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool searching_ = false;
  bool stop_ = false;
};

}  // namespace tolvane
