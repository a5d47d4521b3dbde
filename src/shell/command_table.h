// The main window's commands as data: every menu item, toolbar button and
// context-menu entry with its caption, shortcut, place and the name of the
// handler that runs it. The window builds its menus and toolbars from these
// rows; what a command does lives with its handler, never here.
#pragma once

#include <string_view>
#include <vector>

namespace tolvane {

enum class EntryKind { Command, Separator, Submenu };

// When an entry is shown: always, only while editing, or only in preview.
enum class ShownIn { Always, Edit, Preview };

struct CommandRow {
  EntryKind kind = EntryKind::Command;
  std::string_view name;      // component name, unique ("FileSaveItem", "Nrecent")
  std::string_view caption;   // UTF-8, "&" before the accelerator letter
  std::string_view shortcut;  // Qt's portable text ("Ctrl+S", "Shift+Ins"), or empty
  // The menu or submenu it sits in; empty for entries only the context menus use.
  std::string_view parent;
  std::string_view handler;   // empty for separators and submenus
  ShownIn shown = ShownIn::Always;
  bool checkable = false;
};

// A menu of the menu bar, in bar order.
struct MenuDef {
  std::string_view name;
  std::string_view caption;
  ShownIn shown = ShownIn::Always;
  bool objectMenu = false;  // one of the five menus of the object being edited
};

enum class ToolKind { Button, Widget, Separator };

struct ToolEntry {
  ToolKind kind = ToolKind::Button;
  std::string_view name;     // component name ("BfileSave", "HistoryCombo")
  std::string_view caption;  // the button's short text
  std::string_view handler;  // empty for widgets and separators
  ShownIn shown = ShownIn::Always;
  bool checkable = false;
};

struct ToolbarDef {
  std::string_view name;
  std::string_view caption;
  bool startsHidden = false;  // shown and enabled by what is being edited
  std::vector<ToolEntry> entries;
  bool startsRow = false;  // put at the start of a new row of toolbars
};

// A context menu: names of rows (commands, separators, submenus) or of
// menu-bar menus (shown as a submenu copy); "-" is a separator of its own.
struct ContextMenuDef {
  std::string_view name;
  std::vector<std::string_view> entries;
};

// Keys the main window takes before the workspace's controls see them,
// while the focus is in the workspace (Ctrl alone held).
struct KeyCommand {
  std::string_view shortcut;  // Qt's portable text
  std::string_view handler;
};

const std::vector<CommandRow>& CommandRows();
const std::vector<MenuDef>& MainMenus();
const std::vector<ToolbarDef>& Toolbars();
const std::vector<ContextMenuDef>& ContextMenus();
const std::vector<KeyCommand>& KeyCommands();

const CommandRow* FindCommandRow(std::string_view name);
const MenuDef* FindMainMenu(std::string_view name);
// Every handler named by a row or a toolbar button, once, in table order.
std::vector<std::string_view> HandlerNames();

}  // namespace tolvane
