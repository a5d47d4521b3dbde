// The program options dialog: four tabs over the values of ProgramOptions.
// It shows them, lets the user change them and, on OK, stores them; what
// is stored and how is ProgramOptions' business.
#pragma once

#include <QDialog>

#include "shell/program_options.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QButtonGroup;
class QSpinBox;
class QTabWidget;

namespace tolvane {

class TFopzProg : public QDialog {
 public:
  TFopzProg(ProgramOptions& options, QWidget* parent = nullptr);

  // True when the user asked to forget the windows' placement.
  bool PlacementReset() const { return placementReset_; }

 protected:
  void accept() override;

 private:
  QWidget* EditorTab();
  QWidget* ExtensionsTab();
  QWidget* SpellingTab();
  QWidget* BrowsersTab();
  void ShowExtension(int row);
  void ShowBrowser(int row);
  void StoreExtensionFields();
  void StoreBrowserFields();
  // The dialog cannot close while a list entry's name is being edited.
  bool EditingAName() const;

  ProgramOptions& options_;
  QTabWidget* tabs_ = nullptr;
  // Editeur
  QCheckBox *atStartBlank_, *tipOfTheDay_, *autoHideTip_, *quotes_, *alt_, *reminder_, *leftBorder_, *backup_,
      *defaultToolbars_, *searchOnTop_, *folderMonitor_, *suppressDrive_;
  QSpinBox *cache_, *undo_, *minutes_;
  QButtonGroup* cursors_;
  // Applications/Extensions
  QListWidget* extensions_;
  QLineEdit *extProgram_, *extDescription_;
  QButtonGroup* extBehaviour_;
  // Orthographe
  QCheckBox *spellDisable_, *spellAuto_, *matchLanguage_;
  // Navigateur
  QListWidget* browsers_;
  QLineEdit* browserPath_;
  bool placementReset_ = false;
  bool filling_ = false;
};

}  // namespace tolvane
