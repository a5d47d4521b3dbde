/*
 * Checks the shell's command table. Names must be unique, handlers must be present exactly for
 * commands and buttons, and every parent and context-menu entry must be known. The menus, toolbars
 * and list separators must stand in the order the window shows them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/command_table.h"

using namespace tolvane;

// The window finds items, separators and submenus by name: a name used twice
// would silently send a handler, a shortcut or a list to the wrong entry.
TEST(CommandTable, NamesAreUniqueAndEveryPlaceExists) {
  std::set<std::string_view> names, menus;
  for (const auto& m : MainMenus()) menus.insert(m.name);
  for (const auto& r : CommandRows()) {
    // Rows and toolbar entries share one name set, so a toolbar entry may not reuse a menu row's
    // name.
    EXPECT_TRUE(names.insert(r.name).second) << r.name;
    if (r.kind == EntryKind::Submenu) menus.insert(r.name);
    EXPECT_EQ(r.kind == EntryKind::Command, !r.handler.empty()) << r.name;
  }
  for (const auto& bar : Toolbars())
    for (const auto& e : bar.entries)
      if (e.kind != ToolKind::Separator) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        EXPECT_EQ(e.kind == ToolKind::Button, !e.handler.empty()) << e.name;
      }
  // Parents are checked in a second pass, after every submenu name is known, so a row may come
  // before its submenu.
  for (const auto& r : CommandRows()) {
    if (r.parent.empty()) continue;
    EXPECT_TRUE(menus.count(r.parent)) << r.name << " sits in unknown " << r.parent;
  }
  for (const auto& c : ContextMenus())
    for (std::string_view e : c.entries)
      EXPECT_TRUE(e == "-" || FindCommandRow(e) || FindMainMenu(e)) << c.name << ": " << e;
}

TEST(CommandTable, MenusToolbarsAndContextMenusAsTheWindowShowsThem) {
  std::string bar;
  // Captions are joined with '|', so one comparison checks every caption and their order; toolbars
  // mark startsHidden with "(hidden)".
  for (const auto& m : MainMenus()) bar += std::string(m.caption) + "|";
  EXPECT_EQ(bar,
            "&Fichier|&Editer|&Rechercher|Cadre (frame) &indépendant|&Bouton|&Objet|&Image|T&ableau|&Insérer|"
            "Fo&rmat|Hyperte&xte|&Publier|&Outils|&? - Aide|");
  std::string bars;
  for (const auto& t : Toolbars()) bars += std::string(t.caption) + (t.startsHidden ? "(hidden)|" : "|");
  EXPECT_EQ(bars,
            "Principal|Pages parcourues|Format(hidden)|Paragraphes(hidden)|Page(hidden)|Insertions(hidden)|"
            "Images(hidden)|Cadres/frames indépendant(hidden)|Tableau(hidden)|");
  EXPECT_EQ(ContextMenus().size(), 15u);
  // The separators that lists follow sit where the lists belong.
  struct Case {
    const char* separator;
    const char* parent;
  } cases[] = {{"Nrecent", "FileMenu"}, {"N28", "Internet1"}, {"N37", "Vaiapagina1"},
               {"N38", "Collegamentospecialevelocea1"}, {"N50", "Collegamentospecialevelocea5"}};
  for (const auto& c : cases) {
    const CommandRow* r = FindCommandRow(c.separator);
    ASSERT_NE(r, nullptr) << c.separator;
    EXPECT_EQ(r->kind, EntryKind::Separator);
    EXPECT_EQ(r->parent, c.parent);
  }
  // Nrecent ends the File menu: the recent files come last.
  const CommandRow* last = nullptr;
  // The last row whose parent is FileMenu is the File menu's last entry.
  for (const auto& r : CommandRows())
    if (r.parent == "FileMenu") last = &r;
  EXPECT_EQ(last->name, "Nrecent");
}
