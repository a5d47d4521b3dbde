// TMainForm: the main window. A frame around the workspace: menus, toolbars
// and context menus built from the command table, the page tree and the
// remarks memo at the left, the status bar, and the window's own events
// (files dropped, closing, state changes). It runs no command itself: every
// handler is wired from outside with Wire(), and an action nobody wired
// stays disabled.
#pragma once

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command_table.h"

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QSplitter;
class QToolBar;

namespace tolvane {

class ColourBox;
class PageTreeWidget;

class TMainForm : public QMainWindow {
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // ---- commands
  // Connects a handler: every menu item and button of it runs `run` and is
  // enabled. The second form tells which item ran ("Pagina12", "Pastefromtemplate1").
  void Wire(const std::string& handler, std::function<void()> run);
  void Wire(const std::string& handler, std::function<void(const std::string& component)> run);
  bool IsWired(const std::string& handler) const { return handlers_.count(handler) > 0; }
  // Runs a wired, enabled handler as its items do; false when there is none.
  bool RunHandler(const std::string& handler);
  // Enables or disables a wired handler's items (an unwired one stays disabled).
  void SetCommandEnabled(const std::string& handler, bool enabled);
  // The action of a menu item or toolbar button, by component name; null when none.
  QAction* Action(std::string_view component) const;
  // Every action that runs the handler (menu items and buttons).
  std::vector<QAction*> ActionsOf(std::string_view handler) const;
  // A command of a feature this program does not have yet: its items stay
  // visible and disabled, and say so in their tooltip and status tip. A
  // submenu's name marks the submenu itself.
  void MarkUnavailable(std::string_view handlerOrMenu, const std::string& why);
  // Why an item is unavailable, by component name (empty when it is not marked).
  QString ToolTipOf(std::string_view component) const;
  void SetChecked(std::string_view component, bool checked);
  void SetItemVisible(std::string_view component, bool visible);

  // The keys of KeyCommands() run their handler (when wired and enabled)
  // before the workspace sees them: Ctrl+B, Ctrl+I, Ctrl+U ("UnderlineKey"),
  // Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z.

  // ---- menus and toolbars
  // A menu of the bar, a submenu or a context menu, by component name; the
  // menus are made whole first if they were not yet.
  QMenu* Menu(std::string_view name) const;
  // Makes what the menus and context menus hold, once; until then a menu of
  // the bar is only its title (it is made as it opens).
  void EnsureMenus();
  QToolBar* Toolbar(std::string_view name) const;
  // Enabled by what is edited. The page, format, paragraph and insertion
  // toolbars stay in place all through edit mode (disabled when inactive);
  // the picture, table and frame toolbars show only while active.
  void SetToolbarActive(std::string_view name, bool active);
  // Shows the one object menu ("Immagine2", "Tabella2", ...); empty hides all five.
  void ShowObjectMenu(std::string_view name);
  // Edit mode or preview: the items and buttons marked for one mode only,
  // the preview check item and the edit button, the page toolbar, the object
  // toolbars and menus (hidden in preview) and the status bar's simple panel.
  void ApplyEditMode(bool edit);
  bool EditMode() const { return editMode_; }

  // ---- lists of items after a separator
  struct ListItem {
    std::string caption;  // shown as it stands ("&" is not an accelerator here)
    int tag = 0;
  };
  // Replaces the items after the separator (before it for "NCus"); choosing
  // one calls `chosen` with its tag.
  void SetItemsAfter(std::string_view separator, const std::vector<ListItem>& items,
                     std::function<void(int tag)> chosen);
  // The recent files after "Nrecent", oldest first; the separator is hidden
  // when the list is empty.
  void SetRecentFiles(const std::vector<std::string>& paths, std::function<void(const std::string&)> chosen);
  // Shows or hides a list's separator (in whichever menu holds it).
  void SetSeparatorVisible(std::string_view separator, bool visible);
  struct VisitedPage {
    std::string caption;  // the page's caption, UTF-8
    int index = 0;        // the page's index
  };
  // The four visited-pages menus, captioned caption + " (@" + index + ")":
  // "Aller à la page" and the page-choice menu show the page, the two quick
  // link menus make a quick special link to it.
  void SetVisitedPages(const std::vector<VisitedPage>& pages, std::function<void(int index)> show,
                       std::function<void(int index)> quickLink);
  // A page just shown, into the same four menus (with the callbacks given
  // last): a page listed already keeps its place with its caption refreshed;
  // a new one goes right after the separator, and a menu holding more than
  // 16 entries first loses the one at position 16.
  void AddVisitedPage(const VisitedPage& page);

  // ---- the window's parts
  void SetCaption(const std::string& utf8);
  // The widget in the centre (the workspace); the form owns it from now on
  // and deletes the one it replaces.
  // The ruler, above the workspace.
  void SetRulerWidget(QWidget* w);
  void SetWorkspaceWidget(QWidget* w);
  QWidget* WorkspaceWidget() const { return workspace_; }
  PageTreeWidget* PageTree() const { return pageTree_; }
  void SetPageTreeVisible(bool visible);
  // The remarks memo, docked left of the workspace with a 3-pixel splitter.
  QPlainTextEdit* RemarksMemo() const { return remarks_; }
  // `width` is applied when it is over 10 and under the screen width - 100.
  void SetRemarksVisible(bool visible, int width = 200);
  bool RemarksVisible() const;
  int RemarksWidth() const;
  // The narrow panel along the left edge (the program options' "BordoSx").
  void SetLeftBorderVisible(bool visible);

  // Four panels, or one simple text (the hint, the preview) over them.
  void SetStatusPanel(int panel, const std::string& text);
  QString StatusPanel(int panel) const;
  void SetStatusSimple(bool simple, const std::string& text = {});

  // Toolbar widgets, inert until wired: the lead connects their signals.
  QComboBox* HistoryCombo() const { return historyCombo_; }
  QSpinBox* PageNumber() const { return pageNumber_; }
  QComboBox* FontName() const { return fontName_; }
  ColourBox* FontColor() const { return fontColor_; }
  QSpinBox* FontSize() const { return fontSize_; }
  QComboBox* ParStyle() const { return parStyle_; }

  // Where the toolbars are docked and which show, as text for the settings;
  // false when the text is not such a layout.
  std::string ToolbarLayout() const;
  bool RestoreToolbarLayout(const std::string& layout);

  // ---- small windows
  void ShowErrorList(const std::string& caption, const std::vector<std::string>& lines);
  void ShowAbout();

  // ---- the window's events
  std::function<void(const std::vector<std::string>& files)> onFilesDropped;
  // Asked before the window closes; false keeps it open.
  std::function<bool()> canClose;
  // The window was maximised, minimised or restored.
  std::function<void()> onRelayout;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  // The window's own keys (KeyCommands) while the focus is in the workspace.
  bool eventFilter(QObject* watched, QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  struct Handler {
    std::function<void(const std::string&)> run;
    bool enabled = true;
  };
  void BuildMenus();
  void NoteMode(QAction* action, ShownIn shown);
  void WhenMenusBuilt(std::function<void()> change);
  QMenu* FoundMenu(std::string_view name) const;
  void showEvent(QShowEvent* e) override;
  void BuildMenuInto(QMenu* menu, std::string_view parent);
  void AddEntry(QMenu* menu, std::string_view name);
  QAction* MakeAction(std::string_view component, std::string_view caption, std::string_view handler,
                      bool checkable);
  QAction* MakeListAction(const std::string& separator, QMenu* menu, const ListItem& item);
  void BuildToolbars();
  QWidget* MakeToolWidget(std::string_view name, QToolBar* bar);
  void BuildContextMenus();
  void BuildCentre();
  void BuildStatusBar();
  // Runs the handler an item of the action names, when wired and enabled.
  void Run(QAction* action, const std::string& handler);
  void RefreshEnabled(std::string_view handler);
  // The wired, enabled handler of a window key, or null.
  const Handler* KeyHandler(const QKeyEvent& key) const;

  std::map<std::string, QAction*, std::less<>> actions_;  // component -> action
  std::map<std::string, std::vector<QAction*>, std::less<>> byHandler_;
  std::map<std::string, Handler, std::less<>> handlers_;
  std::map<std::string, QMenu*, std::less<>> menus_;
  std::map<std::string, QToolBar*, std::less<>> toolbars_;
  std::map<std::string, QMenu*, std::less<>> separatorMenus_;  // separator -> the menu holding it
  std::map<std::string, std::vector<QAction*>, std::less<>> listItems_;  // separator -> its items, in menu order
  std::map<std::string, std::shared_ptr<std::function<void(int)>>, std::less<>> listChosen_;
  std::vector<QAction*> shownInEdit_, shownInPreview_;  // main-menu and toolbar entries of one mode
  std::string objectMenu_;
  bool editMode_ = true;
  bool menusBuilt_ = false;
  std::vector<std::function<void()>> waitingForMenus_;  // changes asked of the menus before they were made
  // The menus are made this long after the window first shows, when the
  // first page has been painted and nothing else waits.
  static constexpr int kMenusAfterShowMs = 200;

  PageTreeWidget* pageTree_ = nullptr;
  QPlainTextEdit* remarks_ = nullptr;
  QSplitter* outer_ = nullptr;
  QSplitter* inner_ = nullptr;
  QFrame* leftBorder_ = nullptr;
  QWidget* centre_ = nullptr;
  QWidget* workspace_ = nullptr;
  std::vector<QLabel*> panels_;
  bool simpleStatus_ = false;
  QComboBox* historyCombo_ = nullptr;
  QSpinBox* pageNumber_ = nullptr;
  QComboBox* fontName_ = nullptr;
  ColourBox* fontColor_ = nullptr;
  QSpinBox* fontSize_ = nullptr;
  QComboBox* parStyle_ = nullptr;
};

}  // namespace tolvane
