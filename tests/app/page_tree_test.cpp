/*
 * Builds a small saved site and checks how PageTreeWidget shows it and reports choices. Site
 * creates three pages and writes the page tree text that nests them under a root and one chapter.
 * Outline walks the widget's model depth-first into indented lines, adding " #id" only to rows
 * that carry a page id. The test checks that layout, that loading reports no page, that only a
 * user's choice of a page reaches onPageChosen, and that an unknown id has no index.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/page_tree_widget.h"
#include "model/document.h"
#include "model/object.h"
#include "platform/fakes/fake_platform.h"

using namespace tolvane;

namespace {

// "Accueil", "Produits", "Contact" with "Contact" under the chapter "Infos".
struct Site {
  Site() {
    doc.New();
    for (const char* title : {"Accueil", "Produits", "Contact"}) {
      TYKAtesto* page = doc.CreatePage();
      page->SetCaption(title);
      ids.push_back(page->ObjectId());
    }
    const auto id = [&](int i) { return std::to_string(ids[size_t(i)]); };
    // Each line reads level, id, text: a0 is the root and a1 its children, so the a2 line puts
    // Contact under Infos. Negative ids mark rows without a page, and page rows show the page's
    // caption, not "x".
    doc.PageTreeObject()->SetContentText("a0,-2,Mon site\r\na1," + id(0) + ",x\r\na1," + id(1) +
                                         ",x\r\na1,-3,Infos\r\na2," + id(2) + ",x\r\n");
    path = dir.filePath("site.yka").toStdString();
    EXPECT_TRUE(doc.Save(path));
  }
  QTemporaryDir dir;
  FakePlatform fake;
  TYKAset doc{fake.platform()};
  std::vector<int32_t> ids;
  std::string path;
};

// Every row in tree order, indented by its depth; a page with its id.
void Outline(const QAbstractItemModel& model, const QModelIndex& parent, int level, std::vector<std::string>& out) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    // Each child must report the row it was reached from as its parent.
    EXPECT_EQ(model.parent(index), parent);
    const QVariant id = index.data(PageTreeWidget::kIdRole);
    out.push_back(std::string(size_t(2 * level), ' ') + index.data().toString().toStdString() +
                  (id.isValid() ? " #" + std::to_string(id.toInt()) : ""));
    Outline(model, index, level + 1, out);
  }
}
std::vector<std::string> Outline(const QTreeView& tree) {
  std::vector<std::string> out;
  Outline(*tree.model(), {}, 0, out);
  return out;
}

}  // namespace

TEST(PageTreeWidget, ShowsChaptersAndPagesAndTellsWhichPageIsChosen) {
  Site site;
  PageTreeWidget tree;
  std::vector<int32_t> chosen;
  tree.onPageChosen = [&](int32_t id) { chosen.push_back(id); };
  tree.Load(site.doc);
  const std::string a = " #" + std::to_string(site.ids[0]), b = " #" + std::to_string(site.ids[1]),
                    c = " #" + std::to_string(site.ids[2]);
  EXPECT_EQ(Outline(tree), (std::vector<std::string>{"Mon site", "  Accueil" + a, "  Produits" + b, "  Infos",
                                                     "    Contact" + c}));
  EXPECT_TRUE(chosen.empty());  // loading selects the root without showing anything
  EXPECT_EQ(tree.CurrentPage(), -1);
  EXPECT_TRUE(tree.isExpanded(tree.model()->index(0, 0, {})));
  tree.setCurrentIndex(tree.IndexOfPage(site.ids[2]));
  EXPECT_EQ(tree.CurrentPage(), site.ids[2]);
  // Row 2 under the root is the chapter "Infos".
  tree.setCurrentIndex(tree.model()->index(2, 0, tree.model()->index(0, 0, {})));  // a chapter shows nothing
  tree.SelectPage(site.ids[1]);  // the window following a page: no echo
  EXPECT_EQ(tree.CurrentPage(), site.ids[1]);
  // Only the choice of Contact was reported; the chapter and SelectPage added nothing.
  EXPECT_EQ(chosen, std::vector<int32_t>{site.ids[2]});
  EXPECT_FALSE(tree.IndexOfPage(-7).isValid());
}
