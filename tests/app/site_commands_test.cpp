// The site services driven through the window's actions: finding through
// the hypertext, replacing (and undoing on the page shown), the keyword
// search, the word count, the link list and the check before publishing.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "editor_fixture.h"
#include "model/table_records.h"
#include "page/page_properties.h"
#include "page/page_text_box.h"
#include "richtext/text_box.h"
#include "site/forms/search_window.h"
#include "site/forms/site_windows.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

std::string Tag(int32_t id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "<$%08x>", static_cast<unsigned>(id));
  return buf;
}

struct SiteCommandsTest : EditorTest {
  // The saved hypertext changed before the editor opens it.
  void Rewrite(const std::function<void(TYKAset&)>& change) {
    FakePlatform fake;
    TYKAset doc{fake.platform()};
    ASSERT_TRUE(doc.Open(site.path));
    change(doc);
    ASSERT_TRUE(doc.Save(site.path));
  }
  void SetTexts(const std::vector<std::string>& texts) {  // Accueil, Produits, Contact
    Rewrite([&](TYKAset& doc) {
      const int32_t ids[] = {site.ids[0], site.ids[1], site.ids[3]};
      for (size_t i = 0; i < texts.size(); ++i) doc.Page(SlotOfId(ids[i]))->SetContentText(texts[i] + '\0');
    });
  }
  std::string BoxText(int paragraph = 0) {
    TYKAbox* box = MainBox();
    return box->Paragraph(box->FirstOwn() + paragraph).text;
  }
  std::string Stored(int32_t id) { return ContentText(*editor->Document().Page(SlotOfId(id))); }
  // The site windows by name (they are all dialogs to findChild).
  template <class W>
  W* Window(const char* name) {
    return dynamic_cast<W*>(editor->Form().findChild<QDialog*>(name));
  }
  TFcerca* Search() { return Window<TFcerca>("TFcerca"); }
  void Ask(const std::string& text, const std::string& replacement = {}, bool everywhere = true) {
    TFcerca* w = Search();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    w->TextField()->setText(QString::fromUtf8(text.c_str()));
    w->ReplacementField()->setText(QString::fromUtf8(replacement.c_str()));
    w->findChild<QCheckBox*>("Tutto")->setChecked(everywhere);
  }
  // Where the selection of the main page's box is: (page id, first, last) of its own paragraph 0.
  struct Found {
    int32_t page;
    int first, last;
    bool operator==(const Found&) const = default;
  };
  // A one-row table of two cells holding `left` and `right`, as markup.
  static std::string TableWith(TYKAset& doc, const std::string& left, const std::string& right) {
    TYKAoggetto* t = doc.CreateObject(tabellaHtml);
    TableRecord r(*t);
    r.SetSize(1, 2);
    r.SetPercentWidth(100);
    for (int c = 0; c < 2; ++c) r.SetColumn(c, ColumnWidthKind::Percent, 50);
    return Tag(t->ObjectId()) + "<Z S0 >" + left + "<T><Z S0 >" + right + "<T>";
  }
  // The selected text of the box that has the selection (a cell or the page's box).
  std::string Selected(bool* inCell = nullptr) {
    auto* box = dynamic_cast<TYKAbox*>(editor->Workspace().CurrentObject());
    if (!box || !box->HasSelection()) box = MainBox();
    if (inCell) *inCell = box->IsCellBox();
    const TextPoint a = box->SelectionStart(), b = box->SelectionEnd();
    if (a.paragraph != b.paragraph) return {};
    return box->Paragraph(a.paragraph).text.substr(static_cast<size_t>(a.character),
                                                   static_cast<size_t>(b.character - a.character));
  }
  Found Selection() {
    TYKAbox* box = MainBox();
    return {Shown(), box->SelectionStart().character, box->SelectionEnd().character};
  }
};

TEST_F(SiteCommandsTest, FindGoesThroughThePagesAndWrapsRound) {
  SetTexts({"<Z S0 >Bienvenue", "<Z S0 >Nos chats et <Y y1 >CHATONS", "<Z S0 >\xC9" "crire au chat"});
  Start({site.path});
  ASSERT_EQ(Shown(), site.ids[0]);
  Run("Cercasostituisci1");
  Ask("chat");
  const Found expected[] = {
      {site.ids[1], 4, 8},    // the next page holding it, its first match
      {site.ids[1], 13, 17},  // in capitals, across the format change
      {site.ids[3], 10, 14},  // the free slot is passed over
      {site.ids[1], 4, 8},    // round again: the cover page has none
  };
  // Enter in the text field runs the search once, as the button does.
  QTest::keyClick(Search()->TextField(), Qt::Key_Return);
  EXPECT_EQ(Selection(), expected[0]);
  for (const Found& f : std::vector<Found>(std::begin(expected) + 1, std::end(expected))) {
    Search()->FindButton()->click();
    EXPECT_EQ(Selection(), f);
  }
  // F3 stays in the page: from the first match to the second, then round to the first.
  Run("Ripetiultimaricerca1");
  EXPECT_EQ(Selection(), (Found{site.ids[1], 13, 17}));
  Run("Ripetiultimaricerca1");
  EXPECT_EQ(Selection(), (Found{site.ids[1], 4, 8}));
  // F4 goes on through the hypertext.
  Run("Ripetinelltolvanetesto1");
  Run("Ripetinelltolvanetesto1");
  EXPECT_EQ(Selection(), (Found{site.ids[3], 10, 14}));
  // Matching case and whole words narrow it down.
  Search()->findChild<QCheckBox*>("Maiuscole")->setChecked(true);
  Ask("CHAT");
  Search()->FindButton()->click();
  EXPECT_EQ(Selection(), (Found{site.ids[1], 13, 17}));
  Search()->findChild<QCheckBox*>("Maiuscole")->setChecked(false);
  Search()->findChild<QCheckBox*>("Parole")->setChecked(true);
  Ask("chat");
  Search()->FindButton()->click();
  EXPECT_EQ(Selection(), (Found{site.ids[3], 10, 14}));  // "chats" and "CHATONS" are other words
}

TEST_F(SiteCommandsTest, WhatIsNotFoundIsSaid) {
  SetTexts({"<Z S0 >Bienvenue", "<Z S0 >Nos chats", "<Z S0 >Contact"});
  Start({site.path});
  Run("Cercasostituisci1");
  Ask("chat", {}, false);  // only in another page
  Search()->FindButton()->click();
  EXPECT_EQ(Shown(), site.ids[0]);
  EXPECT_EQ(Search()->Status(), "Texte introuvable : \xC2\xAB chat \xC2\xBB");
  Ask("", {}, true);
  Search()->FindButton()->click();
  EXPECT_EQ(Search()->Status(), "Tapez le texte \xC3\xA0 rechercher.");
  // F3 with the window closed says it in a message box.
  Ask("zèbre", {}, true);
  Search()->FindButton()->click();
  Search()->close();
  Run("Ripetiultimaricerca1");
  ASSERT_FALSE(messages.shown().empty());
  EXPECT_EQ(messages.shown().back().text, "Texte introuvable : \xC2\xAB z\xC3\xA8" "bre \xC2\xBB");
}

TEST_F(SiteCommandsTest, ReplaceAllChangesEveryPageAndUndoRestoresTheShownOne) {
  SetTexts({"<Z S0 >Le chat dort", "<Z S0 >Nos ch<Y y1 >ats", "<Z S0 >Un chat, deux chats"});
  Start({site.path});
  Run("CercaSostituisci2");
  Ask("chat", "chien");
  // Asked before the pages out of reach of undo change: No keeps them.
  Search()->ReplaceAllButton()->click();
  EXPECT_EQ(Search()->Status(), "1 remplacement effectu\xC3\xA9.");
  EXPECT_EQ(messages.Texts().back(), "Les autres pages de l'hypertexte contiennent 3 fois ce texte. Les remplacer aussi ? "
                                     "Ces changements ne pourront pas \xC3\xAAtre annul\xC3\xA9s.");
  EXPECT_EQ(Stored(site.ids[3]), std::string("<Z S0 >Un chat, deux chats") + '\0');
  Run("EditUndoItem");
  ASSERT_EQ(BoxText(), "Le chat dort");
  messages.Script(Answer::Yes);
  Search()->ReplaceAllButton()->click();
  EXPECT_EQ(Search()->Status(), "4 remplacements effectu\xC3\xA9s.");
  EXPECT_EQ(BoxText(), "Le chien dort");
  // Pages not shown change in their stored text, formats kept.
  EXPECT_EQ(Stored(site.ids[1]), std::string("<Z S0 >Nos chien<Y y1 >s") + '\0');
  EXPECT_EQ(Stored(site.ids[3]), std::string("<Z S0 >Un chien, deux chiens") + '\0');
  EXPECT_TRUE(editor->Workspace().IsModified());
  Run("EditUndoItem");
  EXPECT_EQ(BoxText(), "Le chat dort");
}

TEST_F(SiteCommandsTest, ReplaceChangesTheSelectedMatchThenFindsTheNext) {
  SetTexts({"<Z S0 >un chat, un chat", "<Z S0 >Produits", "<Z S0 >Contact"});
  Start({site.path});
  Run("CercaSostituisci2");
  Ask("chat", "chien", false);
  Search()->ReplaceButton()->click();  // nothing selected yet: it only finds
  EXPECT_EQ(BoxText(), "un chat, un chat");
  EXPECT_EQ(Selection(), (Found{site.ids[0], 3, 7}));
  Search()->ReplaceButton()->click();
  EXPECT_EQ(BoxText(), "un chien, un chat");
  EXPECT_EQ(Selection(), (Found{site.ids[0], 13, 17}));
  Search()->ReplaceButton()->click();
  EXPECT_EQ(BoxText(), "un chien, un chien");
  Run("EditUndoItem");
  EXPECT_EQ(BoxText(), "un chien, un chat");
}

TEST_F(SiteCommandsTest, KeywordSearchListsThePagesAndOpensThem) {
  Rewrite([&](TYKAset& doc) {
    ASSERT_TRUE(SetPageKeywords(doc, *doc.Page(SlotOfId(site.ids[1])), {"animaux", "chats"}));
    ASSERT_TRUE(SetPageKeywords(doc, *doc.Page(SlotOfId(site.ids[3])), {"adresse"}));
  });
  Start({site.path});
  Run("CercaKey1");
  Ask("CHAT");
  Search()->FindButton()->click();
  QListWidget* results = Search()->Results();
  ASSERT_EQ(results->count(), 1);
  EXPECT_EQ(results->item(0)->text().toStdString(), "Produits \xE2\x80\x94 chats");
  emit results->itemActivated(results->item(0));
  EXPECT_EQ(Shown(), site.ids[1]);
  // Another document: no page of this one stays listed.
  Run("FileNewItem");
  EXPECT_EQ(results->count(), 0);
}

// In reader mode the main toolbar has a search box: Enter finds the text in
// the page, else in the pages after it; nothing found is said.
TEST_F(SiteCommandsTest, TheReadersSearchBoxFindsThroughTheHypertext) {
  SetTexts({"<Z S0 >Bienvenue", "<Z S0 >Nos chats", "<Z S0 >Contact"});
  Start({"/HELP", site.path});
  ASSERT_TRUE(editor->Shell().ReaderMode());
  auto* box = editor->Form().findChild<QLineEdit*>("CercaEdit");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisibleTo(&editor->Form()));
  box->setText("chat");
  emit box->returnPressed();
  EXPECT_EQ(Selection(), (Found{site.ids[1], 4, 8}));
  messages.Clear();
  box->setText("absent");
  emit box->returnPressed();
  EXPECT_EQ(messages.Texts().size(), 1u);
}

// "CercaTop": the search window stays above the others, also when the
// option changes while it is open.
TEST_F(SiteCommandsTest, TheSearchWindowStaysOnTopAsTheOptionSays) {
  SettingsStore(settings, nullptr, messages).WriteOption("CercaTop", "1");
  Start({site.path});
  Run("Cercasostituisci1");
  ASSERT_NE(Search(), nullptr);
  EXPECT_TRUE(Search()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  editor->Settings().WriteOption("CercaTop", "0");
  editor->Shell().ApplyProgramOptions();
  EXPECT_FALSE(Search()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(Search()->isVisible());
}

TEST_F(SiteCommandsTest, WordCountShowsEveryPageAndTheTotal) {
  Rewrite([&](TYKAset& doc) {
    TYKAoggetto* placed = doc.AddImmagineNew(doc.CreateObject(immagine));
    doc.Page(SlotOfId(site.ids[0]))->SetContentText("<Z S0 >Le chat dort" + Tag(placed->ObjectId()) + '\0');
    doc.Page(SlotOfId(site.ids[1]))->SetContentText(std::string("<Z S0 >Nos chats") + '\0');
  });
  Start({site.path});
  // The page on screen counts as it is now, typed text included.
  MainBox()->SetFocus();
  MainBox()->SetCaret({MainBox()->FirstOwn(), 12});
  MainBox()->KeyPress(' ');
  MainBox()->KeyPress('x');
  std::vector<std::string> total;
  OnNextDialog<TFwordcount>([&](TFwordcount* d) {
    QTreeWidget* t = d->Table();
    QTreeWidgetItem* last = t->topLevelItem(t->topLevelItemCount() - 1);
    for (int i = 0; i < t->columnCount(); ++i) total.push_back(last->text(i).toStdString());
    d->reject();
  });
  Run("Wordcount1");
  // Words, characters, without blanks, paragraphs, pictures, links.
  EXPECT_EQ(total, (std::vector<std::string>{"Tout l'hypertexte", "7", "30", "26", "3", "1", "0"}));
}

TEST_F(SiteCommandsTest, CheckListsABrokenLinkAndOpensItsPage) {
  SetTexts({"<Z S0 >" + Tag(site.ids[3]) + "Contact<%>", "<Z S0 >Produits",
            "<Z S0 >Voir " + Tag(site.ids[2]) + "ici<%>"});
  Start({site.path});
  Run("Verificapubblicazione1");
  auto* check = Window<TFverifica>("TFverifica");
  ASSERT_NE(check, nullptr);
  QTreeWidget* list = check->List();
  int broken = -1;
  std::vector<std::string> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    rows.push_back(list->topLevelItem(i)->text(0).toStdString() + ": " + list->topLevelItem(i)->text(1).toStdString());
    if (list->topLevelItem(i)->text(1).startsWith("Lien bris")) broken = i;
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Contact: Lien bris\xC3\xA9 : la page n'existe plus",
                                            "Produits: Page inaccessible : aucun lien n'y m\xC3\xA8ne"}));
  ASSERT_GE(broken, 0);
  emit list->itemActivated(list->topLevelItem(broken), 0);
  EXPECT_EQ(Selection(), (Found{site.ids[3], 5, 8}));
}

TEST_F(SiteCommandsTest, LinkListShowsEveryLinkAndDeletesOne) {
  SetTexts({"<Z S0 >Aller " + Tag(site.ids[1]) + "aux produits<%> ou " + Tag(site.ids[3]) + "nous \xE9" "crire<%>",
            "<Z S0 >Produits", "<Z S0 >Contact"});
  Start({site.path});
  Run("Cercalinks1");
  auto* links = Window<TFlinks>("TFlinks");
  ASSERT_NE(links, nullptr);
  QTreeWidget* list = links->List();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "aux produits");
  EXPECT_EQ(list->topLevelItem(1)->text(3).toStdString(), "Lien vers : Contact (3)");
  // Shown and selected, then taken off: the text stays, the link goes.
  list->setCurrentItem(list->topLevelItem(1));
  links->findChild<QPushButton*>("BMostra")->click();
  EXPECT_EQ(Selection(), (Found{site.ids[0], 22, 33}));
  links->findChild<QPushButton*>("BCancella")->click();
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
  EXPECT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(BoxText(), "Aller aux produits ou nous \xE9" "crire");
  EXPECT_EQ(MainBox()->Paragraph(MainBox()->FirstOwn()).Cell(25).link, -1);
  EXPECT_EQ(Stored(site.ids[0]).find(Tag(site.ids[3])), std::string::npos);
}

TEST_F(SiteCommandsTest, TableCellsAreSearchedInReadingOrderAndReplacedWithUndo) {
  Rewrite([&](TYKAset& doc) {
    doc.Page(SlotOfId(site.ids[0]))
        ->SetContentText("<Z S0 >avant " + TableWith(doc, "un chat", "deux chats") + " chat apr\xE8s" + '\0');
  });
  Start({site.path});
  Run("CercaSostituisci2");
  Ask("chat", "chien", false);
  // Before the table, its cells row by row, then the text after it.
  const std::pair<const char*, bool> expected[] = {{"chat", true}, {"chat", true}, {"chat", false}};
  std::vector<std::string> cells;
  for (const auto& [text, inCell] : expected) {
    Search()->FindButton()->click();
    bool cell = false;
    EXPECT_EQ(Selected(&cell), text);
    EXPECT_EQ(cell, inCell);
    if (cell) cells.push_back(dynamic_cast<TYKAbox*>(editor->Workspace().CurrentObject())->Paragraph(0).text);
  }
  EXPECT_EQ(cells, (std::vector<std::string>{"un chat", "deux chats"}));
  Search()->ReplaceAllButton()->click();
  EXPECT_EQ(Search()->Status(), "3 remplacements effectu\xC3\xA9s.");
  EXPECT_EQ(BoxText(), "avant   chien apr\xE8s");  // the table is one character
  Search()->FindButton()->click();
  EXPECT_EQ(Search()->Status(), "Texte introuvable : \xC2\xAB chat \xC2\xBB");
  Ask("chien", "chat", false);
  Search()->FindButton()->click();
  EXPECT_EQ(Selected(), "chien");
  // Each box changed is one undo step: three steps take the page back.
  for (int i = 0; i < 3; ++i) Run("EditUndoItem");
  Ask("chat", "", false);
  for (int i = 0; i < 3; ++i) {
    Search()->FindButton()->click();
    EXPECT_EQ(Selected(), "chat") << i;
  }
  EXPECT_EQ(BoxText(), "avant   chat apr\xE8s");
}

TEST_F(SiteCommandsTest, AFaultInATableCellIsShownInItsCell) {
  Rewrite([&](TYKAset& doc) {
    doc.Page(SlotOfId(site.ids[0]))->SetContentText("<Z S0 >" + Tag(site.ids[1]) + "Produits<%> " + Tag(site.ids[3]) +
                                                    "Contact<%>" + '\0');
    doc.Page(SlotOfId(site.ids[3]))
        ->SetContentText("<Z S0 >Tableau : " + TableWith(doc, "rien", "voir " + Tag(site.ids[2]) + "perdu<%>") +
                         " fin" + '\0');
  });
  Start({site.path});
  Run("Verificapubblicazione1");
  auto* check = Window<TFverifica>("TFverifica");
  ASSERT_NE(check, nullptr);
  QTreeWidget* list = check->List();
  ASSERT_EQ(list->topLevelItemCount(), 1);
  emit list->itemActivated(list->topLevelItem(0), 0);
  EXPECT_EQ(Shown(), site.ids[3]);
  bool inCell = false;
  EXPECT_EQ(Selected(&inCell), "perdu");
  EXPECT_TRUE(inCell);
}

TEST_F(SiteCommandsTest, InPreviewSearchWorksAndNothingIsReplaced) {
  SetTexts({"<Z S0 >Bienvenue", "<Z S0 >Nos chats", "<Z S0 >Contact"});
  Start({site.path});
  Run("CercaSostituisci2");  // opened for replacing while editing
  ASSERT_TRUE(Search()->ReplaceButton()->isVisible());
  editor->SwitchEditMode(false);
  ASSERT_FALSE(editor->Shell().EditMode());
  // The open window follows the switch at once.
  EXPECT_FALSE(Search()->ReplaceButton()->isVisible());
  Run("Cercasostituisci1");
  EXPECT_FALSE(Search()->ReplaceButton()->isVisible());
  EXPECT_FALSE(Search()->ReplacementField()->isVisible());
  Ask("chat", "chien");
  Search()->FindButton()->click();
  EXPECT_EQ(Selection(), (Found{site.ids[1], 4, 8}));
  // Even a button reached some other way changes nothing.
  Search()->ReplaceAllButton()->click();
  Search()->ReplaceButton()->click();
  EXPECT_EQ(BoxText(), "Nos chats");
  EXPECT_EQ(Stored(site.ids[1]), std::string("<Z S0 >Nos chats") + '\0');
  EXPECT_FALSE(editor->Document().IsModified());
}

}  // namespace
