// The tabs of the hypertext options that show the document's own settings:
// names and protection, pages, default look, reader. They show the values
// they are given and give them back; nothing is checked or stored here.
#pragma once

#include "model/document_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace tolvane {

class ColourButton;

class HypertextDocumentTabs {
 public:
  // Adds the tabs to `tabs`; their widgets belong to it.
  HypertextDocumentTabs(QTabWidget* tabs, const HypertextDocumentSettings& values,
                        const DocumentSettingsChoices& choices);
  HypertextDocumentSettings Values() const;

 private:
  QWidget* GeneralTab(QWidget* parent, const DocumentSettingsChoices& choices);
  QWidget* PagesTab(QWidget* parent, const DocumentSettingsChoices& choices);
  QWidget* ColoursTab(QWidget* parent, const DocumentSettingsChoices& choices);
  QWidget* ReaderTab(QWidget* parent);
  void Show(const HypertextDocumentSettings& s);

  HypertextDocumentSettings start_;
  QLineEdit *title_, *authors_, *company_, *rights_, *saveCounter_, *fixedFont_, *proportionalFont_, *password_;
  QPlainTextEdit* description_;
  QComboBox* language_;
  QCheckBox *readOnly_, *removePassword_, *picturesInCells_;
  QLabel* passwordState_;
  QComboBox *cover_, *summary_, *header_, *footer_;
  QCheckBox *summaryButton_, *searchButton_, *helpButton_, *coverButton_, *noButtons_;
  ColourButton *background_, *text_, *link_, *followed_;
  QComboBox* picture_;
  QCheckBox *showToc_, *forceFullScreen_;
  QRadioButton* windowModes_[4];
};

}  // namespace tolvane
