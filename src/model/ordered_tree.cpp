/*
 * Keeps a tree of chapters, captions and object nodes for one kind of document object, stored as
 * text lines in the tree object the document gives for that kind. Load parses those lines; when
 * there is no content, it builds a root holding every in-use object of the kind and stores it at
 * once. Each line is 'a<level>,<marker>,<caption>'. Lines writes them depth-first, so Parse can
 * rebuild parents from each line's level relative to the line before. Every edit checks editable,
 * changes nodes_ through Insert and Detach (which keep parent pointers in step with the owning
 * vectors), then calls Store to rewrite the whole text.
 */
#include "model/ordered_tree.h"

#include <algorithm>
#include <charconv>

#include "common/decimal.h"
#include "common/file_names.h"
#include "model/document.h"

namespace tolvane {
namespace {

// Negative markers fill the object-id field of a line for nodes that are not objects; any other
// value is looked up as an object id.
constexpr int32_t kChapter = -3, kRootMarker = -2, kPlain = -1;
// Deeper trees are no outline a person reads, and would only cost stack.
constexpr int kMaxTreeDepth = 64;

// Fails when ParseDecimal gives nothing or the value lies outside int32_t; out is left untouched
// in both cases.
bool ParseInt(std::string_view text, int32_t& out) {
  auto v = ParseDecimal(text);
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return false;
  out = static_cast<int32_t>(*v);
  return true;
}

// Pre-order: each node comes before its children, the order Lines relies on so that Parse can
// rebuild parents from levels.
template <typename F>
void Walk(const std::vector<std::unique_ptr<TreeNode>>& nodes, F f) {
  for (const auto& n : nodes) {
    f(*n);
    Walk(n->children, f);
  }
}

// The node itself counts as within, so Move also refuses to move a node onto itself.
bool IsWithin(const TreeNode* node, const TreeNode* ancestor) {
  for (const TreeNode* p = node; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

// The prototype tree for custom, the page tree for any other kind; either may be null.
TYKAoggetto* TreeObjectOf(TYKAset& doc, TOggettiHel kind) {
  return kind == custom ? doc.PrototypeTreeObject() : doc.PageTreeObject();
}

}  // namespace

TYKAorderedTree::TYKAorderedTree(TYKAset& doc, TOggettiHel objects) : doc_(doc), kind_(objects) {}

// Parsed content is not stored back, so reading an existing tree leaves the document unmodified;
// only a freshly built default tree is written.
void TYKAorderedTree::Load() {
  nodes_.clear();
  TYKAoggetto* tree = TreeObjectOf(doc_, kind_);
  Bytes content;
  if (tree && tree->ReadContent(content) && !content.empty()) {
    Parse(AsText(content));
    return;
  }
  BuildDefault();
  Store();
}

// An object marker becomes an Object node only when the document has that id, of this tree's kind
// and not free; the caption then comes from the object and the line's caption is dropped.
// Otherwise it becomes a Missing node captioned '*' whose id stays -1.
std::unique_ptr<TreeNode> TYKAorderedTree::MakeNode(int32_t marker, std::string_view caption) const {
  auto node = std::make_unique<TreeNode>();
  node->caption = AnsiString(caption);
  if (marker == kChapter) node->type = TreeNode::Type::Chapter;
  else if (marker == kRootMarker) node->type = TreeNode::Type::Root;
  else if (marker == kPlain) node->type = TreeNode::Type::Caption;
  else {
    TYKAoggetto* o = doc_.FindObject(marker);
    if (o && o->Kind() == kind_ && !o->IsFree()) {
      node->type = TreeNode::Type::Object;
      node->id = marker;
      node->caption = o->ObjectCaption();
    } else {
      node->type = TreeNode::Type::Missing;
      node->caption = "*";
    }
  }
  return node;
}

// Example: 'a0,-2,Book', 'a1,-3,Part', 'a2,17,x', 'a1,-1,Note' give root Book, chapter Part
// holding object 17, then caption Note: the walk climbs from node 17 (level 2) to Part (level 1)
// and appends Note after Part under the root. Bad lines are skipped and each kind of error is
// reported once, after the loop.
void TYKAorderedTree::Parse(std::string_view text) {
  TreeNode* previous = nullptr;
  bool decodeError = false, levelError = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end;
    while (start < text.size() && (text[start] == '\r' || text[start] == '\n')) ++start;
    if (line.empty()) continue;

    // Both commas are required; second stays npos when the first is missing. The caption is
    // everything after the second comma, further commas included.
    const size_t first = line.find(','), second = first == std::string_view::npos ? first : line.find(',', first + 1);
    int32_t level = 0, marker = 0;
    if (line[0] != 'a' || second == std::string_view::npos || !ParseInt(line.substr(1, first - 1), level) ||
        !ParseInt(line.substr(first + 1, second - first - 1), marker) || level < 0) {
      decodeError = true;
      continue;
    }
    auto node = MakeNode(marker, line.substr(second + 1));
    TreeNode* raw = node.get();
    // The first valid line always becomes a top-level node, whatever level it names.
    if (!previous) {
      nodes_.push_back(std::move(node));
    } else {
      const int prevLevel = previous->Level();
      // Example: after a level-1 node, a line claiming level 4 is placed at level 2, as that
      // node's last child.
      if (level > prevLevel + 1) {
        levelError = true;  // a jump of levels: the node goes one level deeper only
        level = prevLevel + 1;
      }
      // Depth can only grow one level per line, so this caps it and keeps Level and Walk bounded.
      if (level > kMaxTreeDepth) {
        levelError = true;
        level = kMaxTreeDepth;
      }
      if (level == prevLevel + 1) {
        Insert(previous, previous->children.size(), std::move(node));
      } else {
        // Climbs from the previous node to its ancestor at the wanted level and appends the new
        // node as that ancestor's last sibling; at level 0 that means the end of nodes_.
        TreeNode* sibling = previous;
        while (sibling->Level() > level) sibling = sibling->parent;
        auto& siblings = SiblingsOf(sibling);
        Insert(sibling->parent, siblings.size(), std::move(node));
      }
    }
    previous = raw;
  }
  if (decodeError) doc_.messages().ShowError("error decoding nodes");
  if (levelError) doc_.messages().ShowError("error loading nodes");
}

// The root is captioned with the document's file name without its folder; null objects and free
// slots are skipped.
void TYKAorderedTree::BuildDefault() {
  auto root = std::make_unique<TreeNode>();
  root->type = TreeNode::Type::Root;
  root->caption = Utf8ToAnsi(ExtractFileName(doc_.YKAFileName()));
  TreeNode* r = root.get();
  nodes_.push_back(std::move(root));
  for (int32_t slot = 0; slot < doc_.KindCount(kind_); ++slot) {
    TYKAoggetto* o = doc_.ObjectAt(kind_, slot);
    if (o && !o->IsFree()) Insert(r, r->children.size(), MakeNode(o->ObjectId(), ""));
  }
}

// Object lines write 'x' as caption because MakeNode takes the caption from the object on load.
// Missing nodes fall to the default case, so they are written as plain captions '*' and reload as
// Caption nodes.
std::vector<std::string> TYKAorderedTree::Lines() const {
  std::vector<std::string> lines;
  Walk(nodes_, [&](const TreeNode& n) {
    const std::string level = "a" + std::to_string(n.Level()) + ",";
    switch (n.type) {
      case TreeNode::Type::Object: lines.push_back(level + std::to_string(n.id) + ",x"); break;
      case TreeNode::Type::Chapter: lines.push_back(level + std::to_string(kChapter) + "," + n.caption); break;
      case TreeNode::Type::Root: lines.push_back(level + std::to_string(kRootMarker) + "," + n.caption); break;
      default: lines.push_back(level + std::to_string(kPlain) + "," + n.caption); break;
    }
  });
  return lines;
}

// Without a tree object nothing is written and the document stays unmodified; each line ends in
// CRLF, which Parse splits on.
void TYKAorderedTree::Store() {
  TYKAoggetto* tree = TreeObjectOf(doc_, kind_);
  if (!tree) return;
  std::string text;
  for (const auto& line : Lines()) text += line + "\r\n";
  tree->SetContentText(text);
  doc_.SetModified(true);
}

// Prefers a top-level node of type Root, then the first top-level node, else null for an empty
// tree.
TreeNode* TYKAorderedTree::Root() const {
  for (const auto& n : nodes_)
    if (n->type == TreeNode::Type::Root) return n.get();
  return nodes_.empty() ? nullptr : nodes_.front().get();
}

std::vector<std::unique_ptr<TreeNode>>& TYKAorderedTree::SiblingsOf(TreeNode* node) {
  return node->parent ? node->parent->children : nodes_;
}

// A null parent means the top level; an index past the end appends.
void TYKAorderedTree::Insert(TreeNode* parent, size_t index, std::unique_ptr<TreeNode> node) {
  node->parent = parent;
  auto& list = parent ? parent->children : nodes_;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), std::move(node));
}

// Compares pointers within the node's own sibling list and returns that list's size when the node
// is not there.
size_t TYKAorderedTree::IndexOf(TreeNode* node) {
  auto& siblings = SiblingsOf(node);
  return static_cast<size_t>(
      std::find_if(siblings.begin(), siblings.end(), [&](const auto& n) { return n.get() == node; }) -
      siblings.begin());
}

// Null when the node is not found among its siblings; otherwise the caller owns the node and its
// whole subtree.
std::unique_ptr<TreeNode> TYKAorderedTree::Detach(TreeNode* node) {
  auto& siblings = SiblingsOf(node);
  auto it = siblings.begin() + static_cast<std::ptrdiff_t>(IndexOf(node));
  if (it == siblings.end()) return nullptr;
  auto owned = std::move(*it);
  siblings.erase(it);
  owned->parent = nullptr;
  return owned;
}

// Root, chapter and caption nodes keep their own caption. An object node renames the object
// itself, rereads the caption from it and tells OnRenameItem. Missing nodes are refused.
bool TYKAorderedTree::Rename(TreeNode* node, std::string_view caption) {
  if (!editable || !node) return false;
  switch (node->type) {
    case TreeNode::Type::Root:
    case TreeNode::Type::Chapter:
    case TreeNode::Type::Caption: node->caption = AnsiString(caption); break;
    case TreeNode::Type::Object: {
      // A page node shows its page's title, which is changed elsewhere.
      if (kind_ == testoHtml) return false;
      TYKAoggetto* o = doc_.FindObject(node->id);
      if (!o) return false;
      o->SetCaption(caption);
      node->caption = o->ObjectCaption();
      if (OnRenameItem) OnRenameItem(*node);
      break;
    }
    default: return false;
  }
  Store();
  return true;
}

// Refuses the root and any target inside the moved subtree. Detach runs before IndexOf(onto), so
// the index comes from the list after removal and the node lands just before onto.
bool TYKAorderedTree::Move(TreeNode* node, TreeNode* onto) {
  if (!editable || !node || !onto || node->type == TreeNode::Type::Root || IsWithin(onto, node)) return false;
  auto owned = Detach(node);
  if (!owned) return false;
  if (onto->type == TreeNode::Type::Chapter || onto->type == TreeNode::Type::Root) {
    Insert(onto, onto->children.size(), std::move(owned));
  } else {
    Insert(onto->parent, IndexOf(onto), std::move(owned));
  }
  Store();
  return true;
}

// step is -1 or 1; from index 0 with -1 the size_t sum wraps to the largest value and fails the
// bound check.
bool TYKAorderedTree::MoveAmongSiblings(TreeNode* node, int step) {
  if (!editable || !node) return false;
  auto& siblings = SiblingsOf(node);
  const size_t index = IndexOf(node);
  const size_t other = index + static_cast<size_t>(step);
  if (index >= siblings.size() || other >= siblings.size()) return false;  // also catches index 0 - 1
  std::swap(siblings[index], siblings[other]);
  Store();
  return true;
}

bool TYKAorderedTree::MoveUp(TreeNode* node) { return MoveAmongSiblings(node, -1); }
bool TYKAorderedTree::MoveDown(TreeNode* node) { return MoveAmongSiblings(node, 1); }

// With nothing selected the root is used; with no nodes at all the node becomes top-level. After
// an object or caption node it goes right behind it among its siblings. The returned pointer stays
// owned by the tree.
TreeNode* TYKAorderedTree::Place(TreeNode* selected, std::unique_ptr<TreeNode> node) {
  TreeNode* raw = node.get();
  if (!selected) selected = Root();
  if (!selected) {
    Insert(nullptr, nodes_.size(), std::move(node));
  } else if (selected->type == TreeNode::Type::Chapter || selected->type == TreeNode::Type::Root) {
    Insert(selected, selected->children.size(), std::move(node));
  } else {
    Insert(selected->parent, IndexOf(selected) + 1, std::move(node));
  }
  Store();
  return raw;
}

TreeNode* TYKAorderedTree::NewChapter(TreeNode* selected, std::string_view caption) {
  if (!editable) return nullptr;
  return Place(selected, MakeNode(kChapter, caption));
}

// Refused unless MakeNode yields an Object node, so unknown, free or wrong-kind ids and the
// negative markers all give null.
TreeNode* TYKAorderedTree::NewObjectNode(TreeNode* selected, int32_t id) {
  if (!editable) return nullptr;
  auto node = MakeNode(id, "");
  if (node->type != TreeNode::Type::Object) return nullptr;
  return Place(selected, std::move(node));
}

// Only the prototype tree consults OnDel, whose false keeps the node; OnAfterDel runs after the
// tree is stored.
bool TYKAorderedTree::Delete(TreeNode* node) {
  if (!editable || !node || node->type == TreeNode::Type::Root) return false;
  if (kind_ == custom && OnDel && !OnDel(*node)) return false;
  if (!Detach(node)) return false;
  Store();
  if (OnAfterDel) OnAfterDel();
  return true;
}

namespace {
bool InUsePage(const TYKAoggetto* o) { return o && !o->IsFree() && o->Kind() == testoHtml; }
}  // namespace

// A cover page counts only while it is an in-use page object.
TYKAtesto* FirstPageToShow(TYKAset& doc) {
  if (TYKAoggetto* cover = doc.FindObject(doc.CoverPage()); InUsePage(cover)) return static_cast<TYKAtesto*>(cover);
  TYKAorderedTree tree(doc, testoHtml);
  tree.Load();
  // A stack filled in reverse pops nodes in the same pre-order as Walk, so the first page found is
  // the topmost one in the outline.
  std::vector<const TreeNode*> pending;
  for (auto it = tree.Nodes().rbegin(); it != tree.Nodes().rend(); ++it) pending.push_back(it->get());
  while (!pending.empty()) {
    const TreeNode* node = pending.back();
    pending.pop_back();
    if (node->type == TreeNode::Type::Object)
      if (TYKAoggetto* o = doc.FindObject(node->id); InUsePage(o)) return static_cast<TYKAtesto*>(o);
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) pending.push_back(it->get());
  }
  // When the tree holds no usable page, the lowest slot with an in-use page is taken.
  for (int s = 0; s < doc.KindCount(testoHtml); ++s)
    if (TYKAoggetto* o = doc.ObjectAt(testoHtml, s); InUsePage(o)) return static_cast<TYKAtesto*>(o);
  return nullptr;
}

}  // namespace tolvane
