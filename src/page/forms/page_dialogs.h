// The page dialogs: the page properties (title, file name, background and
// colours, slides, keywords, header and footer, HEAD text), the keywords
// window and the choice of a page. They show and return the engine's values;
// the checking and storing is the caller's, through `onAccept`.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/colour_button.h"
#include "page/page_properties.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tolvane {

// A list of keywords edited: a word typed is added, the selected one removed.
class KeywordEditor : public QWidget {
 public:
  explicit KeywordEditor(QWidget* parent);
  void SetKeywords(const std::vector<AnsiString>& keywords);
  std::vector<AnsiString> Keywords() const;
  // The document's keywords, offered to pick from.
  void SetKnown(const std::vector<AnsiString>& known);
  void Add(const QString& word);

 private:
  void UpdateButtons();
  QListWidget* list_;
  QLineEdit* word_;
  QComboBox* known_;
  QPushButton *add_, *remove_;
};

class TFpropTesto : public QDialog {
 public:
  enum Tab { PageTab, BackgroundTab, SlidesTab, MetaTab, HeaderFooterTab, HeadTab };
  TFpropTesto(const std::vector<BackgroundChoice>& pictures, const std::vector<PageChoice>& pages,
              QWidget* parent = nullptr);
  void SetValues(const PageProperties& p, const std::vector<AnsiString>& knownKeywords);
  PageProperties Values() const;
  void ShowTab(Tab tab);
  Tab CurrentTab() const;
  // Asked on OK; false keeps the dialog open.
  std::function<bool(const PageProperties&)> onAccept;
  void accept() override;

 private:
  std::vector<int32_t> pageIds_;
  PageProperties base_;  // what the dialog does not show goes back as it came
  QTabWidget* tabs_;
  QLineEdit *caption_, *fileName_, *pageName_;
  QSpinBox* language_;
  ColourButton *background_, *text_, *link_, *followed_;
  QComboBox* picture_;
  QCheckBox *fixed_, *once_;
  QComboBox* nextScene_;
  QSpinBox* delay_;
  KeywordEditor* keywords_;
  QComboBox *header_, *footer_;
  QPlainTextEdit* head_;
};

class TFKeywords : public QDialog {
 public:
  TFKeywords(const QString& pageCaption, QWidget* parent = nullptr);
  void SetKeywords(const std::vector<AnsiString>& keywords, const std::vector<AnsiString>& known);
  std::vector<AnsiString> Keywords() const;
  std::function<bool(const std::vector<AnsiString>&)> onAccept;
  void accept() override;

 private:
  KeywordEditor* editor_;
};

// A page of the document, found by its title.
class TFsceltaPagina : public QDialog {
 public:
  TFsceltaPagina(const QString& title, const std::vector<PageChoice>& pages, int32_t current, QWidget* parent = nullptr);
  int32_t Chosen() const;  // -1 none

 private:
  void Filter(const QString& text);
  QLineEdit* search_;
  QListWidget* list_;
};

}  // namespace tolvane
