#include "shell/page_navigation.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "model/object.h"
#include "test_support.h"

namespace tolvane {
namespace {

TEST(PageHistory, BackReturnsThroughThePagesInReverseAndForwardStopsAtTheNewest) {
  PageHistory h;
  EXPECT_FALSE(h.CanGoBack());
  for (int i : {0, 3, 5, 7}) h.PageShown(PageAddress("/d/site.yka", i));
  h.PageShown(PageAddress("/d/site.yka", 7));  // the current page again: no new entry
  EXPECT_EQ(h.Entries().size(), 4u);
  EXPECT_FALSE(h.CanGoForward());
  EXPECT_EQ(h.Back(), "tolvane:///d/site.yka|5");
  EXPECT_EQ(h.Back(), "tolvane:///d/site.yka|3");
  EXPECT_EQ(h.Back(), "tolvane:///d/site.yka|0");
  EXPECT_FALSE(h.Back());
  EXPECT_EQ(h.Forward(), "tolvane:///d/site.yka|3");
  // A page reached otherwise goes right after the current entry; the later ones stay.
  h.PageShown(PageAddress("/d/site.yka", 9));
  EXPECT_EQ(h.Entries(), (std::vector<std::string>{"tolvane:///d/site.yka|0", "tolvane:///d/site.yka|3",
                                                    "tolvane:///d/site.yka|9", "tolvane:///d/site.yka|5",
                                                    "tolvane:///d/site.yka|7"}));
  EXPECT_EQ(h.Current(), 2);
  EXPECT_EQ(h.Choose(4), "tolvane:///d/site.yka|7");
  EXPECT_FALSE(h.CanGoForward());
  EXPECT_FALSE(h.Choose(5));
  // Saved under another name: the entries follow the document, others stay.
  h.PageShown(PageAddress("/d/autre|site.yka", 1));
  h.RenameDocument("/d/site.yka", "/e/nouveau.yka");
  EXPECT_EQ(h.Entries()[0], "tolvane:///e/nouveau.yka|0");
  EXPECT_EQ(h.Entries()[5], "tolvane:///d/autre|site.yka|1");
  h.RenameDocument("/d/autre|site.yka", "SansTitre");
  EXPECT_EQ(h.Entries()[5], "tolvane://SansTitre|1");
}

TEST(VisitedPagesMenu, NewPagesGoOnTopAndTheMenuStopsGrowing) {
  VisitedPagesMenu menu(2);  // one fixed item and the separator above the pages
  menu.PageShown("Accueil", 0);
  menu.PageShown("Contact", 4);
  menu.PageShown("Accueil (nouveau)", 0);  // listed: keeps its place, caption refreshed
  ASSERT_EQ(menu.Items().size(), 2u);
  EXPECT_EQ(menu.Items()[0].caption, "Contact (@4)");
  EXPECT_EQ(menu.Items()[1].caption, "Accueil (nouveau) (@0)");
  for (int i = 10; i < 30; ++i) menu.PageShown("P", i);
  // More than 16 items in the whole menu: the item at position 16 goes before each insertion.
  EXPECT_EQ(menu.Items().size(), 15u);
  EXPECT_EQ(menu.Items()[0].pageIndex, 29);
  EXPECT_EQ(menu.Items()[14].pageIndex, 15);
}

TEST(PageNumberBox, StepsSkipFreeSlotsAndRunPastTheEnd) {
  testing::DocFixture f;
  TYKAset& doc = *f.doc;
  while (doc.KindCount(testoHtml) < 5) doc.CreatePage();
  doc.DeleteObject(doc.ObjectAt(testoHtml, 2));
  ASSERT_FALSE(PageNumberBox::Shows(doc, 2));
  struct Case {
    int from, step, to;
    bool shows;
  };
  for (const Case& c : std::vector<Case>{{1, 1, 3, true}, {3, -1, 1, true}, {4, 1, 5, false},
                                         {0, -1, 0, true}, {-7, 1, 1, true}}) {
    const int to = PageNumberBox::Step(doc, c.from, c.step);
    EXPECT_EQ(to, c.to) << c.from << " " << c.step;
    EXPECT_EQ(PageNumberBox::Shows(doc, to), c.shows) << c.from << " " << c.step;
  }
  EXPECT_EQ(PageNumberBox::Typed(" 3 "), 3);
  EXPECT_EQ(PageNumberBox::Typed("-4"), 0);
  EXPECT_FALSE(PageNumberBox::Typed("trois"));
  EXPECT_FALSE(PageNumberBox::Typed(""));
}

}  // namespace
}  // namespace tolvane
