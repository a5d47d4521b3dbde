#include "app/page_tree_widget.h"

#include <unordered_map>

#include <QFileInfo>

#include "common/ansi.h"
#include "model/document.h"
#include "model/object.h"
#include "model/ordered_tree.h"

namespace tolvane {

namespace {

QString Caption(TYKAset& doc, const TreeNode& node) {
  AnsiString text = node.caption;
  if (node.type == TreeNode::Type::Object && text.empty())
    if (const TYKAoggetto* o = doc.FindObject(node.id)) text = o->ObjectCaption();
  // A root without a name is the document's.
  if (node.type == TreeNode::Type::Root && text.empty())
    return QFileInfo(QString::fromStdString(doc.YKAFileName())).fileName();
  return QString::fromStdString(AnsiToUtf8(text));
}

// Items are made detached and handed to the tree in one go per level: a
// tree of ten thousand pages then fills in a few milliseconds.
QList<QTreeWidgetItem*> MakeItems(TYKAset& doc, const std::vector<std::unique_ptr<TreeNode>>& nodes,
                                  std::unordered_map<int32_t, QTreeWidgetItem*>& byId) {
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(nodes.size()));
  for (const auto& n : nodes) {
    auto* item = new QTreeWidgetItem(QStringList{Caption(doc, *n)});
    const bool page = n->type == TreeNode::Type::Object;
    if (page) {
      item->setData(0, PageTreeWidget::kIdRole, QVariant(n->id));
      byId.emplace(n->id, item);
    }
    if (n->type == TreeNode::Type::Missing) item->setForeground(0, Qt::gray);
    if (!n->children.empty()) item->addChildren(MakeItems(doc, n->children, byId));
    items.push_back(item);
  }
  return items;
}

}  // namespace

PageTreeWidget::PageTreeWidget(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
    if (quiet_ || !item || !onPageChosen) return;
    const QVariant id = item->data(0, kIdRole);
    if (id.isValid()) onPageChosen(id.toInt());
  });
}

void PageTreeWidget::Load(TYKAset& doc) {
  quiet_ = true;
  clear();
  TYKAorderedTree tree(doc, testoHtml);
  tree.Load();
  byId_.clear();
  addTopLevelItems(MakeItems(doc, tree.Nodes(), byId_));
  if (QTreeWidgetItem* first = topLevelItem(0)) {
    first->setExpanded(true);
    setCurrentItem(first);
  }
  quiet_ = false;
}

QTreeWidgetItem* PageTreeWidget::ItemOfPage(int32_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

void PageTreeWidget::SelectPage(int32_t id) {
  if (QTreeWidgetItem* item = ItemOfPage(id)) {
    quiet_ = true;
    setCurrentItem(item);
    quiet_ = false;
  }
}

}  // namespace tolvane
