// TFcerca: the search window. It stays open beside the page: find, find and
// replace, or keyword search. It shows and returns a SearchRequest; the
// searching is done by whoever listens to its buttons.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "site/search_request.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tolvane {

class TFcerca : public QDialog {
 public:
  explicit TFcerca(QWidget* parent = nullptr);

  void SetMode(SearchMode mode);
  SearchMode Mode() const { return mode_; }
  SearchRequest Request() const;
  void SetRequest(const SearchRequest& request);
  // A line under the buttons: what the last search found (UTF-8).
  void SetStatus(const std::string& text);
  std::string Status() const;
  // Keyword mode: the pages found, each (page id, text shown).
  void SetKeywordResults(const std::vector<std::pair<int32_t, std::string>>& pages);
  // Whether replacing is allowed (not in preview).
  void SetEditable(bool editable);

  std::function<void()> onFind, onReplace, onReplaceAll, onKeywordSearch;
  std::function<void(int32_t page)> onOpenPage;

  QLineEdit* TextField() const { return text_; }
  QLineEdit* ReplacementField() const { return replacement_; }
  QPushButton* FindButton() const { return find_; }
  QPushButton* ReplaceButton() const { return replace_; }
  QPushButton* ReplaceAllButton() const { return replaceAll_; }
  QListWidget* Results() const { return results_; }

 private:
  void Activated(QListWidgetItem* item);

  SearchMode mode_ = SearchMode::Find;
  bool editable_ = true;
  QLabel* textLabel_;
  QLineEdit* text_;
  QLabel* replacementLabel_;
  QLineEdit* replacement_;
  QCheckBox* matchCase_;
  QCheckBox* wholeWords_;
  QCheckBox* wholeHypertext_;
  QPushButton* find_;
  QPushButton* replace_;
  QPushButton* replaceAll_;
  QListWidget* results_;
  QLabel* status_;
};

}  // namespace tolvane
