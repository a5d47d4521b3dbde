// The document's page tree at the left of the window: chapters and pages
// with their captions, as the document's tree object orders them.
#pragma once

#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace tolvane {

class TYKAset;

class PageTreeWidget : public QTreeWidget {
 public:
  explicit PageTreeWidget(QWidget* parent = nullptr);

  // Rebuilt from the document's page tree; the first node selected and expanded.
  void Load(TYKAset& doc);
  // The item of a page, or null.
  QTreeWidgetItem* ItemOfPage(int32_t id) const;
  // Selects the page's item without telling onPageChosen.
  void SelectPage(int32_t id);

  // A page (not a chapter) was selected by the user.
  std::function<void(int32_t id)> onPageChosen;

  static constexpr int kIdRole = Qt::UserRole + 1;

 private:
  bool quiet_ = false;
  // The first item of each page (a page listed twice is found at its first place).
  std::unordered_map<int32_t, QTreeWidgetItem*> byId_;
};

}  // namespace tolvane
