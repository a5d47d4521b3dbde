#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <map>
#include <set>

#include "app/main_form.h"
#include "shell/command_table.h"

using namespace tolvane;

namespace {

std::vector<QAction*> ListItems(QMenu* menu, const char* separator) {
  std::vector<QAction*> items;
  bool after = false;
  for (QAction* a : menu->actions()) {
    if (after && a->isSeparator()) break;
    if (after) items.push_back(a);
    if (a->objectName() == separator) after = true;
  }
  return items;
}

// Every menu's entries, submenus inside, as "title|visible|enabled|tooltip".
void Describe(QMenu* menu, const std::string& indent, std::vector<std::string>& out) {
  for (QAction* a : menu->actions()) {
    out.push_back(indent + a->text().toStdString() + "|" + a->objectName().toStdString() + "|" +
                  std::to_string(a->isVisible()) + std::to_string(a->isEnabled()) + "|" + a->toolTip().toStdString());
    if (a->menu()) Describe(a->menu(), indent + "  ", out);
  }
}
std::vector<std::string> DescribeMenus(TMainForm& form) {
  std::vector<std::string> out;
  for (const MenuDef& def : MainMenus()) Describe(form.Menu(def.name), def.name.data(), out);
  for (const ContextMenuDef& def : ContextMenus()) Describe(form.Menu(def.name), def.name.data(), out);
  return out;
}

}  // namespace

// The menus' entries are made when first needed; what was asked of them
// before (the mode, lists, items marked or hidden) is there all the same, as
// if they had been made with the window.
TEST(MainForm, MenusMadeLateHoldWhatWasAskedOfThemBefore) {
  auto change = [](TMainForm& form) {
    form.ApplyEditMode(false);
    form.SetRecentFiles({"/a/un.yka", "/b/deux.yka"}, [](const std::string&) {});
    form.SetVisitedPages({{"Accueil", 0}, {"Contact", 3}}, [](int) {}, [](int) {});
    form.AddVisitedPage({"Produits", 2});
    form.MarkUnavailable("Vaiapagina1", "pas encore");
    form.SetItemVisible("Collegamentospecialevelocea1", false);
    form.SetSeparatorVisible("N28", false);
  };
  TMainForm early;
  early.EnsureMenus();
  change(early);
  TMainForm late;
  QMenu* file = late.menuBar()->actions().value(0)->menu();
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->actions().isEmpty());  // only its title so far
  change(late);
  EXPECT_EQ(DescribeMenus(late), DescribeMenus(early));
  EXPECT_FALSE(late.Menu("FileMenu")->actions().isEmpty());
  EXPECT_EQ(late.ToolTipOf("Vaiapagina1").toStdString(), "pas encore");
}

TEST(MainForm, EveryHandlerHasActionsAndOnlyWiredOnesAreEnabled) {
  TMainForm form;
  for (std::string_view h : HandlerNames()) {
    const auto actions = form.ActionsOf(h);
    ASSERT_FALSE(actions.empty()) << h;
    for (QAction* a : actions) EXPECT_FALSE(a->isEnabled()) << h;
  }
  int runs = 0;
  std::string ranFrom;
  form.Wire("Pagina11Click", [&](const std::string& component) {
    ++runs;
    ranFrom = component;
  });
  for (QAction* a : form.ActionsOf("Pagina11Click")) EXPECT_TRUE(a->isEnabled());
  form.Action("Pagina12")->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranFrom, "Pagina12");
  form.SetCommandEnabled("Pagina11Click", false);
  EXPECT_FALSE(form.Action("Pagina11")->isEnabled());
  form.Action("Pagina11")->trigger();
  EXPECT_EQ(runs, 1);
  // A handler shared by a menu item and a button: both follow it.
  form.Wire("FileSave", [] {});
  EXPECT_TRUE(form.Action("FileSaveItem")->isEnabled());
  EXPECT_TRUE(form.Action("BfileSave")->isEnabled());
}

TEST(MainForm, ShortcutsReachTheirCommand) {
  TMainForm form;
  std::string ran;
  for (std::string_view h : HandlerNames())
    form.Wire(std::string(h), [&ran](const std::string& component) { ran = component; });
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* component;
  } cases[] = {
      {Qt::Key_N, Qt::ControlModifier, "FileNewItem"},
      {Qt::Key_S, Qt::ControlModifier, "FileSaveItem"},
      {Qt::Key_F12, Qt::ControlModifier, "FileOpenItem"},
      {Qt::Key_X, Qt::AltModifier, "FileExitItem"},
      {Qt::Key_Plus, Qt::ControlModifier, "Pagina11"},
      {Qt::Key_Minus, Qt::ControlModifier, "Pagina12"},
      {Qt::Key_F11, Qt::NoModifier, "Sololettura1"},
      {Qt::Key_Backspace, Qt::AltModifier, "EditUndoItem"},
      {Qt::Key_Insert, Qt::ShiftModifier, "EditPasteItem"},
      {Qt::Key_Delete, Qt::ShiftModifier, "EditCutItem"},
      {Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier, "Pastefromtemplate1"},
      {Qt::Key_F12, Qt::ShiftModifier, "Paginedelltolvanetesto1"},
      {Qt::Key_0, Qt::AltModifier, "Finestre1"},
      {Qt::Key_F1, Qt::NoModifier, "Help1"},
  };
  // Exit would close the window: keep it open for the next keys.
  form.canClose = [] { return false; };
  for (const auto& c : cases) {
    ran.clear();
    QTest::keyClick(&form, c.key, c.modifiers);
    EXPECT_EQ(ran, c.component) << c.component;
  }
}

TEST(MainForm, NoTwoEntriesClaimOneShortcut) {
  TMainForm form;
  std::map<QKeySequence, QString> seen;
  for (const CommandRow& r : CommandRows()) {
    if (r.shortcut.empty()) continue;
    QAction* a = form.Action(r.name);
    ASSERT_NE(a, nullptr) << r.name;
    // Every shortcut of the table must be one Qt reads back as written.
    ASSERT_FALSE(a->shortcut().isEmpty()) << r.name;
    EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText).toStdString(), std::string(r.shortcut)) << r.name;
    auto [it, fresh] = seen.emplace(a->shortcut(), a->objectName());
    EXPECT_TRUE(fresh) << r.name << " and " << it->second.toStdString();
  }
}

TEST(MainForm, StartsInEditModeWithTheObjectToolbarsAndMenusHidden) {
  TMainForm form;
  form.show();
  // The editing toolbars stand in place, disabled until something is edited,
  // so the page never moves when editing starts; the object toolbars hide.
  const std::set<std::string_view> steady = {"ToolbarEdit", "ToolbarFormato", "ToolbarParag", "ToolbarInserimenti"};
  for (const ToolbarDef& def : Toolbars()) {
    QToolBar* bar = form.Toolbar(def.name);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->isVisible(), !def.startsHidden || steady.count(def.name) > 0) << def.name;
    EXPECT_EQ(bar->isEnabled(), !def.startsHidden) << def.name;
  }
  form.SetToolbarActive("ToolbarFormato", false);
  EXPECT_TRUE(form.Toolbar("ToolbarFormato")->isVisible());
  form.SetToolbarActive("ToolbarTable", true);
  EXPECT_TRUE(form.Toolbar("ToolbarTable")->isVisible());
  form.SetToolbarActive("ToolbarTable", false);
  EXPECT_FALSE(form.Toolbar("ToolbarTable")->isVisible());
  for (const char* m : {"Cornicelibera1", "Bottone2", "Oggetto1", "Immagine2", "Tabella2"})
    EXPECT_FALSE(form.Menu(m)->menuAction()->isVisible()) << m;
  form.ShowObjectMenu("Immagine2");
  EXPECT_TRUE(form.Menu("Immagine2")->menuAction()->isVisible());
  EXPECT_FALSE(form.Menu("Tabella2")->menuAction()->isVisible());

  // Preview: editing entries go, the reload entry comes, the object menu hides.
  form.SetStatusPanel(1, "HY modifié");
  form.SetToolbarActive("ToolbarEdit", true);
  form.SetToolbarActive("ToolBarImage", true);
  form.ApplyEditMode(false);
  EXPECT_FALSE(form.Toolbar("ToolbarEdit")->isVisible());
  EXPECT_FALSE(form.Toolbar("ToolBarImage")->isVisible());
  EXPECT_FALSE(form.Toolbar("ToolBarImage")->isEnabled());
  EXPECT_FALSE(form.Action("FileSaveItem")->isVisible());
  EXPECT_FALSE(form.Action("BfileSave")->isVisible());
  EXPECT_FALSE(form.Menu("Formato1")->menuAction()->isVisible());
  EXPECT_TRUE(form.Action("EditCopyItem")->isVisible());
  EXPECT_TRUE(form.Action("Ricaricapagina1")->isVisible());
  EXPECT_TRUE(form.Action("Sololettura1")->isChecked());
  EXPECT_FALSE(form.Menu("Immagine2")->menuAction()->isVisible());
  EXPECT_EQ(form.StatusPanel(1), "");
  // Back in edit mode nothing is being edited yet: no object menu.
  form.ApplyEditMode(true);
  EXPECT_TRUE(form.Action("FileSaveItem")->isVisible());
  EXPECT_FALSE(form.Action("Ricaricapagina1")->isVisible());
  EXPECT_FALSE(form.Menu("Immagine2")->menuAction()->isVisible());
  EXPECT_TRUE(form.Toolbar("ToolbarEdit")->isVisible());
  EXPECT_TRUE(form.Action("EditButton")->isChecked());
}

// In edit mode, at the smallest width the window takes where the screen has
// room, every button of every toolbar shown is on screen (none only behind a
// toolbar's extension button), whichever object toolbar is shown too.
TEST(MainForm, EveryToolbarButtonFitsWhileEditing) {
  for (const char* objectBar : {"", "ToolBarImage", "ToolbarTable", "ToolbarFloating"}) {
    SCOPED_TRACE(objectBar);
    TMainForm form;
    form.resize(1100, 700);
    form.show();
    if (*objectBar) form.SetToolbarActive(objectBar, true);
    QApplication::processEvents();
    for (const ToolbarDef& def : Toolbars()) {
      QToolBar* bar = form.Toolbar(def.name);
      ASSERT_NE(bar, nullptr);
      if (!bar->isVisible()) continue;
      for (QAction* a : bar->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QWidget* button = bar->widgetForAction(a);
        EXPECT_TRUE(button && button->isVisible()) << def.name << " " << a->objectName().toStdString();
      }
    }
  }
}

TEST(MainForm, RecentFilesAndVisitedPagesAreRebuiltFromLists) {
  TMainForm form;
  QMenu* file = form.Menu("FileMenu");
  std::string opened;
  form.SetRecentFiles({"/a/un.yka", "/b/R&D.yka"}, [&](const std::string& p) { opened = p; });
  auto items = ListItems(file, "Nrecent");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1]->text(), "/b/R&&D.yka");  // shown with its "&", not as an accelerator
  items[1]->trigger();
  EXPECT_EQ(opened, "/b/R&D.yka");
  form.SetRecentFiles({"/c/trois.yka"}, [&](const std::string& p) { opened = p; });
  EXPECT_EQ(ListItems(file, "Nrecent").size(), 1u);
  form.SetRecentFiles({}, {});
  EXPECT_TRUE(ListItems(file, "Nrecent").empty());

  int shown = -1, linked = -1;
  form.SetVisitedPages({{"Accueil", 0}, {"Tarifs", 4}}, [&](int i) { shown = i; }, [&](int i) { linked = i; });
  auto goTo = ListItems(form.Menu("Vaiapagina1"), "N37");
  ASSERT_EQ(goTo.size(), 2u);
  EXPECT_EQ(goTo[1]->text(), "Tarifs (@4)");
  goTo[1]->trigger();
  EXPECT_EQ(shown, 4);
  auto quick = ListItems(form.Menu("Collegamentospecialevelocea1"), "N38");
  ASSERT_EQ(quick.size(), 2u);
  quick[0]->trigger();
  EXPECT_EQ(linked, 0);
  EXPECT_EQ(ListItems(form.Menu("PopupMenuChPag"), "N39").size(), 2u);
  EXPECT_EQ(ListItems(form.Menu("Collegamentospecialevelocea5"), "N50").size(), 2u);
}

TEST(MainForm, CloseAsksAndStateChangesRelayOut) {
  TMainForm form;
  form.show();
  bool allow = false;
  int asked = 0, relayouts = 0;
  form.canClose = [&] {
    ++asked;
    return allow;
  };
  form.onRelayout = [&] { ++relayouts; };
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  form.setWindowState(Qt::WindowMaximized);
  QCoreApplication::processEvents();
  EXPECT_GE(relayouts, 1);
  allow = true;
  EXPECT_TRUE(form.close());
  EXPECT_EQ(asked, 2);
}

TEST(MainForm, RemarksMemoAndWorkspace) {
  TMainForm form;
  form.resize(1000, 700);
  form.show();
  EXPECT_FALSE(form.RemarksVisible());
  form.SetRemarksVisible(true, 240);
  EXPECT_TRUE(form.RemarksVisible());
  EXPECT_TRUE(form.Action("AddShowremarks1")->isChecked());
  EXPECT_EQ(form.RemarksWidth(), 240);
  // Characters the document cannot keep are refused as they come, the
  // caret staying after what was typed.
  form.RemarksMemo()->insertPlainText(QString::fromUtf8("a\u20acb\u2713c\U0001F600d"));
  EXPECT_EQ(form.RemarksMemo()->toPlainText(), QString::fromUtf8("a\u20acbcd"));
  EXPECT_EQ(form.RemarksMemo()->textCursor().position(), 5);
  auto* w = new QWidget;
  form.SetWorkspaceWidget(w);
  EXPECT_EQ(form.WorkspaceWidget(), w);
  EXPECT_TRUE(form.isAncestorOf(w));
}

namespace {

// A workspace stand-in that records the keys it gets.
class KeyRecorder : public QWidget {
 public:
  KeyRecorder() { setFocusPolicy(Qt::StrongFocus); }
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() != Qt::Key_Control && e->key() != Qt::Key_Shift) keys.push_back(e->key());
  }
};

}  // namespace

TEST(MainForm, WindowKeysRunBeforeTheWorkspaceOnly) {
  TMainForm form;
  auto* workspace = new KeyRecorder;
  form.SetWorkspaceWidget(workspace);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  std::vector<std::string> ran;
  form.Wire("BoldButtonClick", [&] { ran.push_back("bold"); });
  form.Wire("UndoButtonClick", [&] { ran.push_back("undo"); });
  workspace->setFocus();
  QTest::keyClick(workspace, Qt::Key_B, Qt::ControlModifier);
  QTest::keyClick(workspace, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(workspace, Qt::Key_U, Qt::ControlModifier);  // not wired: the workspace gets it
  QTest::keyClick(workspace, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);  // not Ctrl alone
  EXPECT_EQ(ran, (std::vector<std::string>{"bold", "undo"}));
  EXPECT_EQ(workspace->keys, (std::vector<int>{Qt::Key_U, Qt::Key_B}));
  // Typing in the remarks is the memo's business.
  form.SetRemarksVisible(true);
  form.RemarksMemo()->setFocus();
  QTest::keyClick(form.RemarksMemo(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(ran.size(), 2u);
}

TEST(MainForm, VisitedPagesKeepTheirPlaceAndTheMenusTheirLength) {
  TMainForm form;
  std::vector<int> shown;
  form.SetVisitedPages({{"Accueil", 0}}, [&](int i) { shown.push_back(i); }, [](int) {});
  form.AddVisitedPage({"Tarifs", 3});
  form.AddVisitedPage({"Accueil (nouveau)", 0});  // listed already: renamed in place
  auto goTo = ListItems(form.Menu("Vaiapagina1"), "N37");
  ASSERT_EQ(goTo.size(), 2u);
  EXPECT_EQ(goTo[0]->text(), "Tarifs (@3)");
  EXPECT_EQ(goTo[1]->text(), "Accueil (nouveau) (@0)");
  goTo[0]->trigger();
  EXPECT_EQ(shown, std::vector<int>{3});

  // "Aller à la page" holds its chooser item and the separator first: at most
  // 17 entries, so 15 pages; the oldest shown goes first.
  for (int i = 10; i < 40; ++i) form.AddVisitedPage({"P", i});
  QMenu* menu = form.Menu("Vaiapagina1");
  EXPECT_EQ(menu->actions().size(), 17);
  goTo = ListItems(menu, "N37");
  EXPECT_EQ(goTo.front()->text(), "P (@39)");
  EXPECT_EQ(goTo.back()->text(), "P (@25)");
  // The page-choice menu has three entries and its separator before the pages.
  EXPECT_EQ(form.Menu("PopupMenuChPag")->actions().size(), 17);
}

// Alt+letter opens one menu: no two titles of the bar share their letter, and
// none takes the letter of a command's Alt shortcut ("Hyperte&xte" and Alt+X).
TEST(MainForm, EveryMenuTitleHasALetterOfItsOwn) {
  TMainForm form;
  std::map<QKeySequence, QString> letters;
  for (const CommandRow& r : CommandRows())
    if (r.shortcut.rfind("Alt+", 0) == 0) letters[QKeySequence::fromString(QString::fromUtf8(r.shortcut.data(), r.shortcut.size()))] =
          QString::fromUtf8(r.name.data(), r.name.size());
  for (QAction* title : form.menuBar()->actions()) {
    if (title->isSeparator()) continue;
    const QKeySequence key = QKeySequence::mnemonic(title->text());
    ASSERT_FALSE(key.isEmpty()) << title->text().toStdString();
    auto [it, fresh] = letters.emplace(key, title->text());
    EXPECT_TRUE(fresh) << title->text().toStdString() << " and " << it->second.toStdString();
  }
  EXPECT_EQ(form.Menu("Formato1")->title(), QString("For&mat"));
  EXPECT_EQ(form.Menu("Opzioni1")->title(), QString("&Outils"));
}
