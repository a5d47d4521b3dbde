// The export dialogs: the export itself (format, pages, target folder,
// progress), the HTML options and the export settings of the hypertext.
// They show and return the engine's values; the engine does the work.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "convert/export_dialog_model.h"
#include "convert/export_settings.h"
#include "convert/html_options.h"
#include "model/document_settings.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace tolvane {

class ColourButton;
class HypertextDocumentTabs;

class TFexp : public QDialog {
 public:
  explicit TFexp(ExportDialogModel& model, QWidget* parent = nullptr);

  // "Html...": the HTML options dialog; true when it changed the options.
  std::function<bool()> onHtmlOptions;
  // True once an export ran through.
  bool Exported() const { return exported_; }

  // The parts a test or a keyboard user reaches.
  QLineEdit* FolderEdit() const { return folder_; }
  QTreeWidget* FileList() const { return list_; }
  QComboBox* FormatBox() const { return format_; }

 protected:
  void done(int result) override;

 private:
  void ShowModel();
  void FillList();
  void ReadFields();
  void FormatChosen(int index);
  void ChooseFolder();
  void NewFolder();
  void RunExport();

  ExportDialogModel& model_;
  QComboBox* format_;
  QTreeWidget* list_;
  QLineEdit* folder_;
  QLineEdit* mainFile_;
  QLineEdit* watermark_;
  QPushButton* html_;
  QLabel* progressText_;
  QProgressBar* progress_;
  QDialogButtonBox* buttons_;
  bool filling_ = false;
  bool running_ = false;
  bool exported_ = false;
};

class TFopzExp : public QDialog {
 public:
  // `switchPlace`: the radio buttons changed; gives the options kept there.
  TFopzExp(const HtmlExportOptions& options, bool global,
           std::function<HtmlExportOptions(bool global)> switchPlace, QWidget* parent = nullptr);
  HtmlExportOptions Values() const;
  bool Global() const;

 private:
  void Show(const HtmlExportOptions& o);

  QCheckBox *originalNames_, *ownPageNames_, *separateImages_, *separateKeywords_, *metaTitle_, *metaKeywords_,
      *oldBrowsers_, *automaticAlt_;
  QRadioButton* extensions_[6];
  QLineEdit *pictureFolder_, *keywordFolder_, *keywordSeparator_, *domain_;
  QRadioButton *global_, *document_;
  std::function<HtmlExportOptions(bool)> switchPlace_;
};

// The hypertext's own settings: its export fields on the first tab, the
// document's header settings on the others.
class TFopzHyp : public QDialog {
 public:
  TFopzHyp(const HypertextExportSettings& values, const HypertextDocumentSettings& document,
           const DocumentSettingsChoices& choices, QWidget* parent = nullptr);
  ~TFopzHyp() override;
  HypertextExportSettings Values() const;
  HypertextDocumentSettings DocumentValues() const;
  QTabWidget* Tabs() const { return tabs_; }

 private:
  QTabWidget* tabs_;
  std::unique_ptr<HypertextDocumentTabs> documentTabs_;
  QLineEdit *prefix_, *charSet_, *margin_, *coverName_, *titlePrefix_, *cart_, *cartEmail_, *cartRemark_, *cartFax_;
  QCheckBox* coverOn_;
  QPlainTextEdit* cssAdd_;
  ColourButton *evenColour_, *oddColour_;
  HypertextExportSettings start_;
  bool cssEdited_ = false;
};

}  // namespace tolvane
