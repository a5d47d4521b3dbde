// The windows of the site services that list what they found: the word
// count, the links of the hypertext and the check before publishing. Each
// shows rows the engine made; activating a row (double click, Enter) asks
// its owner to show that place.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "site/site_report.h"

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace tolvane {

// The word count of the current page and of every page, with the total.
class TFwordcount : public QDialog {
 public:
  // `current`: the page on screen (its row is selected), -1 for none.
  TFwordcount(const SiteCounts& counts, int32_t current, QWidget* parent = nullptr);
  QTreeWidget* Table() const { return table_; }

 private:
  QTreeWidget* table_;
};

// A list of places in the hypertext: one row per entry, columns of text.
class SiteListWindow : public QDialog {
 public:
  SiteListWindow(const std::string& title, const std::vector<std::string>& columns, QWidget* parent = nullptr);
  void SetRows(const std::vector<std::vector<std::string>>& rows);
  // The line above the list (how many entries; UTF-8).
  void SetSummary(const std::string& text);
  // A button beside Close acting on the selected row (-1 when none is).
  QPushButton* AddAction(const std::string& caption, const char* name, std::function<void(int row)> act);
  int CurrentRow() const;
  QTreeWidget* List() const { return list_; }
  std::function<void(int row)> onActivate;

 private:
  QLabel* summary_;
  QTreeWidget* list_;
  QDialogButtonBox* buttons_;
};

// The titles of the two lists.
class TFlinks : public SiteListWindow {
 public:
  explicit TFlinks(QWidget* parent = nullptr);
};

class TFverifica : public SiteListWindow {
 public:
  explicit TFverifica(QWidget* parent = nullptr);
};

}  // namespace tolvane
