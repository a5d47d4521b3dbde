/*
 * Presents the document's ordered page tree as a one-column Qt item model and view. Each index
 * carries its TreeNode as the internal pointer, and its rows come from that node's children, or
 * from the tree's top-level nodes for an invalid parent. Load rebuilds the tree inside a model
 * reset and maps every node that has children to its row, so parent() needs no search. The widget
 * forwards user changes of the current row to onPageChosen. The quiet_ flag silences those changes
 * while Load or SelectPage moves the row itself.
 */
#include "app/page_tree_widget.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QFileInfo>
#include <QItemSelectionModel>

#include <unordered_map>
#include <vector>

#include "common/ansi.h"
#include "model/document.h"
#include "model/object.h"
#include "model/ordered_tree.h"

namespace tolvane {

// The loaded tree as rows: a row's index points at its node; a node's own row
// is looked up only for nodes with children (the parents the view asks for).
class PageTreeModel : public QAbstractItemModel {
 public:
  using QAbstractItemModel::QAbstractItemModel;

  // The reset spans the whole rebuild, so the view drops every index pointing into the old nodes
  // before tree_ replaces them; rowOfParent_ is cleared for the same reason, since its keys are
  // old node pointers.
  void Load(TYKAset& doc) {
    beginResetModel();
    doc_ = &doc;
    documentName_ = QFileInfo(QString::fromStdString(doc.YKAFileName())).fileName();
    if (documentName_.isEmpty()) documentName_ = QStringLiteral("SansTitre");  // not saved yet
    tree_ = std::make_unique<TYKAorderedTree>(doc, testoHtml);
    tree_->Load();
    rowOfParent_.clear();
    NoteParents(tree_->Nodes());
    endResetModel();
  }

  const TreeNode* NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<const TreeNode*>(index.internalPointer()) : nullptr;
  }

  // The first node of page `id` in tree order.
  QModelIndex IndexOfPage(int32_t id) const {
    // Before the first Load there is no tree and no page can be found.
    if (!tree_) return {};
    const TreeNode* found = Find(tree_->Nodes(), id);
    if (!found) return {};
    // Find searches depth-first, parents before children, so a page listed twice yields its first
    // place; its row is then found by scanning its sibling list.
    const auto& siblings = found->parent ? found->parent->children : tree_->Nodes();
    for (size_t row = 0; row < siblings.size(); ++row)
      if (siblings[row].get() == found) return createIndex(static_cast<int>(row), 0, found);
    return {};
  }

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    const auto* nodes = ChildrenOf(parent);
    // A negative row, a row past the end or a column other than 0 gives an invalid index.
    if (!nodes || column != 0 || row < 0 || static_cast<size_t>(row) >= nodes->size()) return {};
    return createIndex(row, 0, (*nodes)[static_cast<size_t>(row)].get());
  }
  QModelIndex parent(const QModelIndex& child) const override {
    const TreeNode* node = NodeOf(child);
    if (!node || !node->parent) return {};
    // NoteParents records every node with children, so any parent is found here; a node under the
    // third top-level chapter gets parent index (2, 0, chapter).
    auto it = rowOfParent_.find(node->parent);
    return it == rowOfParent_.end() ? QModelIndex() : createIndex(it->second, 0, node->parent);
  }
  int rowCount(const QModelIndex& parent) const override {
    const auto* nodes = ChildrenOf(parent);
    return nodes ? static_cast<int>(nodes->size()) : 0;
  }
  int columnCount(const QModelIndex&) const override { return 1; }
  bool hasChildren(const QModelIndex& parent) const override { return rowCount(parent) > 0; }

  QVariant data(const QModelIndex& index, int role) const override {
    const TreeNode* node = NodeOf(index);
    if (!node) return {};
    switch (role) {
      case Qt::DisplayRole: return Caption(*node);
      case PageTreeWidget::kIdRole:
        // Only Object nodes carry an id; the invalid QVariant of other nodes becomes -1 in
        // CurrentPage and is ignored by the selection handler.
        return node->type == TreeNode::Type::Object ? QVariant(node->id) : QVariant();
      case Qt::ForegroundRole:
        return node->type == TreeNode::Type::Missing ? QVariant(QBrush(Qt::gray)) : QVariant();
      default: return {};
    }
  }

 private:
  // An invalid parent stands for the top level.
  const std::vector<std::unique_ptr<TreeNode>>* ChildrenOf(const QModelIndex& parent) const {
    if (!tree_) return nullptr;
    const TreeNode* node = NodeOf(parent);
    return node ? &node->children : &tree_->Nodes();
  }

  // Only nodes with children are recorded, since only they can be asked for as parents.
  void NoteParents(const std::vector<std::unique_ptr<TreeNode>>& nodes) {
    for (size_t row = 0; row < nodes.size(); ++row)
      if (!nodes[row]->children.empty()) {
        rowOfParent_.emplace(nodes[row].get(), static_cast<int>(row));
        NoteParents(nodes[row]->children);
      }
  }

  static const TreeNode* Find(const std::vector<std::unique_ptr<TreeNode>>& nodes, int32_t id) {
    for (const auto& n : nodes) {
      if (n->type == TreeNode::Type::Object && n->id == id) return n.get();
      if (const TreeNode* inside = Find(n->children, id)) return inside;
    }
    return nullptr;
  }

  // The caption is computed only when the view asks for a row's text: the node's own caption, else
  // the object's caption from the document, converted from ANSI to UTF-8.
  QString Caption(const TreeNode& node) const {
    AnsiString text = node.caption;
    if (node.type == TreeNode::Type::Object && text.empty())
      if (const TYKAoggetto* o = doc_->FindObject(node.id)) text = o->ObjectCaption();
    // A root without a name is the document's (as it was named when loaded).
    if (node.type == TreeNode::Type::Root && text.empty()) return documentName_;
    return QString::fromStdString(AnsiToUtf8(text));
  }

  TYKAset* doc_ = nullptr;
  QString documentName_;
  std::unique_ptr<TYKAorderedTree> tree_;
  std::unordered_map<const TreeNode*, int> rowOfParent_;
};

// The model is a child of the widget, so Qt deletes it with the widget.
PageTreeWidget::PageTreeWidget(QWidget* parent) : QTreeView(parent), model_(new PageTreeModel(this)) {
  setHeaderHidden(true);
  setUniformRowHeights(true);  // a long tree is laid out without asking each row
  setSelectionMode(QAbstractItemView::SingleSelection);
  setModel(model_);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (quiet_ || !onPageChosen) return;
    const QVariant id = current.data(kIdRole);
    if (id.isValid()) onPageChosen(id.toInt());
  });
}

PageTreeWidget::~PageTreeWidget() = default;

void PageTreeWidget::Load(TYKAset& doc) {
  // Without quiet_, the setCurrentIndex below would report the first row to onPageChosen as if the
  // user had chosen it.
  quiet_ = true;
  model_->Load(doc);
  const QModelIndex first = model_->index(0, 0, {});
  // An empty tree leaves no row selected.
  if (first.isValid()) {
    expand(first);
    setCurrentIndex(first);
  }
  quiet_ = false;
}

QModelIndex PageTreeWidget::IndexOfPage(int32_t id) const { return model_->IndexOfPage(id); }

void PageTreeWidget::SelectPage(int32_t id) {
  const QModelIndex index = IndexOfPage(id);
  // An unknown id leaves the current row unchanged.
  if (!index.isValid()) return;
  quiet_ = true;
  setCurrentIndex(index);
  quiet_ = false;
}

int32_t PageTreeWidget::CurrentPage() const {
  const QVariant id = currentIndex().data(kIdRole);
  return id.isValid() ? id.toInt() : -1;
}

}  // namespace tolvane
