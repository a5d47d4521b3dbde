// The document's page tree at the left of the window: chapters and pages
// with their captions, as the document's tree object orders them. The view
// reads the tree it loaded as it draws: a document of ten thousand pages
// shows at once, its captions made only for the rows on screen.
#pragma once

#include <QTreeView>

#include <cstdint>
#include <functional>
#include <memory>

namespace tolvane {

class TYKAset;
class PageTreeModel;

class PageTreeWidget : public QTreeView {
 public:
  explicit PageTreeWidget(QWidget* parent = nullptr);
  ~PageTreeWidget() override;

  // Rebuilt from the document's page tree; the first node selected and expanded.
  void Load(TYKAset& doc);
  // The row of a page (its first place, for a page listed twice), or an invalid index.
  QModelIndex IndexOfPage(int32_t id) const;
  // Selects the page's row without telling onPageChosen.
  void SelectPage(int32_t id);
  // The page of the current row; -1 for a chapter, a caption or no row.
  int32_t CurrentPage() const;

  // A page (not a chapter) was selected by the user.
  std::function<void(int32_t id)> onPageChosen;

  static constexpr int kIdRole = Qt::UserRole + 1;

 private:
  bool quiet_ = false;
  PageTreeModel* model_;  // owned as a child
};

}  // namespace tolvane
