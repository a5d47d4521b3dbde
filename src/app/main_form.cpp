/*
 * Builds the main window from the command, menu and toolbar tables, and lets its owner drive it by
 * component, handler or menu name. Each command gets one QAction, kept by component name and
 * grouped by handler name. Wiring or disabling a handler changes every action in its group. The
 * bar's menus start empty: EnsureMenus fills them and the context menus on first need, and changes
 * asked for before that are queued with WhenMenusBuilt and replayed in order. ApplyEditMode shows
 * the actions noted for edit or preview mode. An application-wide event filter sends Ctrl keys
 * pressed in the workspace to their handlers.
 */
#include "app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <set>

#include "app/qstring_utf8.h"
#include "app/about_form.h"
#include "app/error_list_form.h"
#include "app/page_tree_widget.h"
#include "app/toolbar_icons.h"
#include "platform/qt/colour_button.h"
#include "platform/qt/document_characters.h"
#include "shell/command_table.h"

namespace tolvane {

namespace {


// Toolbars shown and enabled only while an object of theirs is edited.
// Shown all through edit mode, enabled by what is edited: the page does not
// move when the user starts typing or clicks an object.
constexpr std::string_view kEditToolbars[] = {"ToolbarEdit", "ToolbarFormato", "ToolbarParag", "ToolbarInserimenti"};
// Shown only while an object of theirs is edited.
constexpr std::string_view kObjectToolbars[] = {"ToolBarImage", "ToolbarFloating", "ToolbarTable"};

// SetToolbarActive uses this test: for these toolbars the edit mode, not the active flag, decides
// whether they are visible.
bool IsEditToolbar(std::string_view name) {
  return std::find(std::begin(kEditToolbars), std::end(kEditToolbars), name) != std::end(kEditToolbars);
}

}  // namespace

namespace {

// The font names, listed the first time the box shows: asking the font
// database for every family costs more than the rest of the window, and the
// format toolbar starts hidden.
class FontNameBox : public QComboBox {
 public:
  // Editable, so a name that is not in the list can still be typed; the minimum width is 14
  // characters plus the icon.
  explicit FontNameBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setMinimumContentsLength(14);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }

 protected:
  // Runs only while the list is empty, so only once. Filling an empty editable box selects its
  // first item and replaces the text, so the text shown before is put back afterwards.
  void showEvent(QShowEvent* e) override {
    if (count() == 0) {
      const QString typed = currentText();
      addItems(QFontDatabase::families());
      setCurrentText(typed);
    }
    QComboBox::showEvent(e);
  }
};

}  // namespace

// The order matters. Toolbar buttons make their actions first, and the loop below skips any
// command that already has one, so a button and its menu item share one action. ShowObjectMenu
// reads menus_, filled by BuildMenus. ApplyEditMode needs the toolbars and the status panels.
// SetRecentFiles is queued until the menus are built.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TMainForm"));
  setAcceptDrops(true);
  BuildMenus();
  BuildToolbars();
  // Every command has its action from the start, whether or when a menu
  // shows it: the handlers, the shortcuts and the modes find it there.
  for (const CommandRow& r : CommandRows())
    if (r.kind == EntryKind::Command && !actions_.count(r.name))
      NoteMode(MakeAction(r.name, r.caption, r.handler, r.checkable), r.shown);
  BuildCentre();
  BuildStatusBar();
  SetRecentFiles({}, {});
  ShowObjectMenu({});
  ApplyEditMode(true);
  SetCaption("SansTitre - Tolvane");
  // Most of the screen, so that the toolbars' rows fit: never smaller than
  // 1100 x 700 where the screen has room, never larger than the screen.
  QSize size(1100, 760);
  // For example, an available area of 1920 x 1040 gives min(1920, max(1100, 1728)) = 1728 by
  // min(1040, max(700, 936)) = 936. An area of 1024 x 740 gives 1024 by 700.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect room = screen->availableGeometry();
    size = QSize(std::min(room.width(), std::max(1100, room.width() * 9 / 10)),
                 std::min(room.height(), std::max(700, room.height() * 9 / 10)));
  }
  resize(size);
  // The filter is installed on the whole application, so it sees key events for every widget;
  // eventFilter keeps only those aimed at the workspace.
  qApp->installEventFilter(this);
}

TMainForm::~TMainForm() = default;

// ---- building

QAction* TMainForm::MakeAction(std::string_view component, std::string_view caption, std::string_view handler,
                               bool checkable) {
  // The action belongs to the window, so it outlives any menu or toolbar that shows it.
  auto* a = new QAction(Q(caption), this);
  a->setObjectName(Q(component));
  a->setCheckable(checkable);
  // Only commands whose row has a shortcut are added to the window. Their keys then work before
  // the lazy menus are built, and while their menu is hidden.
  if (const CommandRow* r = FindCommandRow(component); r && !r->shortcut.empty()) {
    a->setShortcut(QKeySequence::fromString(Q(r->shortcut), QKeySequence::PortableText));
    // Shortcuts work whichever menu shows the item, even a hidden one.
    addAction(a);
  }
  const std::string run(handler);
  // The lambda keeps only the handler name. Run looks up the handler's current function each time
  // the action fires, so wiring it again later takes effect without touching the action.
  connect(a, &QAction::triggered, this, [this, a, run] { Run(a, run); });
  actions_[std::string(component)] = a;
  // A menu item and a toolbar button can share one handler name; RefreshEnabled and
  // MarkUnavailable act on the whole group.
  byHandler_[run].push_back(a);
  // An action made after its handler was wired starts in the state IsWired reports.
  a->setEnabled(IsWired(run));
  return a;
}

namespace {

// The menu bar's titles with their accelerators made unique: a letter the
// table gives to a command (Alt+X quits; "Hyperte&xte" names the same key),
// or that a menu before it took, would leave Alt+letter ambiguous and open
// nothing. Such a title gets the first free letter of its caption instead;
// the five object menus (one shown at a time) choose after the others.
std::vector<QString> MenuTitles() {
  // First pass: every letter that a command's single Alt+letter shortcut uses. A chord with any
  // other modifier, or with several keys, reserves nothing.
  std::set<QChar> taken;
  for (const CommandRow& r : CommandRows()) {
    const QKeySequence key = QKeySequence::fromString(Q(r.shortcut), QKeySequence::PortableText);
    if (key.count() == 1 && key[0].keyboardModifiers() == Qt::AltModifier) {
      const QString text = QKeySequence(key[0].key()).toString();
      if (text.size() == 1) taken.insert(text[0].toLower());
    }
  }
  const auto& menus = MainMenus();
  std::vector<QString> titles(menus.size());
  std::vector<size_t> pending;
  auto letterOf = [](const QString& caption) {
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toLower() : QChar();
  };
  // Ordinary menus claim their marked letters before object menus do. A menu whose letter is
  // missing or already taken waits in `pending`.
  for (bool objects : {false, true})
    for (size_t i = 0; i < menus.size(); ++i) {
      if (menus[i].objectMenu != objects) continue;
      titles[i] = Q(menus[i].caption);
      const QChar letter = letterOf(titles[i]);
      if (!letter.isNull() && !taken.count(letter)) taken.insert(letter);
      else pending.push_back(i);
    }
  // For example, if Alt+X belongs to a command, "Hyperte&xte" loses its mark and gets the first
  // unused a–z letter of "Hypertexte". Accented letters are never chosen. If every letter is
  // taken, the title shows with no accelerator.
  for (size_t i : pending) {
    QString title = titles[i];
    title.remove(QLatin1Char('&'));
    for (qsizetype at = 0; at < title.size(); ++at) {
      const QChar c = title[at].toLower();
      if (c < QLatin1Char('a') || c > QLatin1Char('z') || taken.count(c)) continue;
      taken.insert(c);
      title.insert(at, QLatin1Char('&'));
      break;
    }
    titles[i] = title;
  }
  return titles;
}

}  // namespace

// Only the bar's titles are made here. Opening any of them runs EnsureMenus, which fills them all.
// Object menus are left out of shownInEdit_ because ShowObjectMenu controls whether they are
// visible.
void TMainForm::BuildMenus() {
  const std::vector<QString> titles = MenuTitles();
  for (size_t i = 0; i < MainMenus().size(); ++i) {
    const MenuDef& def = MainMenus()[i];
    QMenu* menu = menuBar()->addMenu(titles[i]);
    menu->setToolTipsVisible(true);
    menu->setObjectName(Q(def.name));
    menus_[std::string(def.name)] = menu;
    if (def.shown == ShownIn::Edit && !def.objectMenu) shownInEdit_.push_back(menu->menuAction());
    connect(menu, &QMenu::aboutToShow, this, &TMainForm::EnsureMenus);
  }
}

// Entries shown in both modes go in neither list, so ApplyEditMode never hides them.
void TMainForm::NoteMode(QAction* action, ShownIn shown) {
  if (shown == ShownIn::Edit) shownInEdit_.push_back(action);
  if (shown == ShownIn::Preview) shownInPreview_.push_back(action);
}

// What the menus hold is made the first time it is needed: a menu of the bar
// about to open, a caller asking for a menu, or a moment after the window
// first shows. Until then the changes asked of their lists and items wait,
// and are made in order right after.
void TMainForm::EnsureMenus() {
  // The flag is set before building. A change replayed below that calls WhenMenusBuilt therefore
  // runs at once instead of being queued again.
  if (menusBuilt_) return;
  menusBuilt_ = true;
  for (const MenuDef& def : MainMenus()) BuildMenuInto(menus_.at(std::string(def.name)), def.name);
  BuildContextMenus();
  std::vector<std::function<void()>> waiting;
  // The queue is swapped out before the replay, so a change that queues more work cannot alter the
  // list being iterated.
  waiting.swap(waitingForMenus_);
  for (auto& change : waiting) change();
}

// Runs the change now if the menus exist, otherwise queues it for EnsureMenus.
void TMainForm::WhenMenusBuilt(std::function<void()> change) {
  if (menusBuilt_) change();
  else waitingForMenus_.push_back(std::move(change));
}

QMenu* TMainForm::FoundMenu(std::string_view name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

// The first show only starts a timer, so the window appears before the menus are filled. If a menu
// was opened in the meantime, the timer finds them built and does nothing.
void TMainForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!menusBuilt_) QTimer::singleShot(kMenusAfterShowMs, this, &TMainForm::EnsureMenus);
}

// Entries appear in table order, taking every row whose parent is `parent`.
void TMainForm::BuildMenuInto(QMenu* menu, std::string_view parent) {
  for (const CommandRow& r : CommandRows())
    if (r.parent == parent) AddEntry(menu, r.name);
}

// "-" is a plain separator with no name, so no list can be attached after it.
void TMainForm::AddEntry(QMenu* menu, std::string_view name) {
  if (name == "-") {
    menu->addSeparator();
    return;
  }
  // A name with no command row that is not a bar menu either adds nothing.
  const CommandRow* r = FindCommandRow(name);
  if (!r) {
    // A menu of the bar inside a context menu: a copy of it as a submenu.
    if (const MenuDef* def = FindMainMenu(name)) {
      // Built from the table as a separate QMenu, not shared with the bar. Only its visibility
      // follows the edit mode.
      QMenu* copy = menu->addMenu(Q(def->caption));
      copy->setToolTipsVisible(true);
      BuildMenuInto(copy, def->name);
      if (def->shown == ShownIn::Edit) {
        shownInEdit_.push_back(copy->menuAction());
        copy->menuAction()->setVisible(editMode_);
      }
    }
    return;
  }
  QAction* modeAction = nullptr;
  switch (r->kind) {
    case EntryKind::Command:
      // Made, with its mode, when the window was.
      menu->addAction(actions_.at(std::string(name)));
      break;
    case EntryKind::Separator: {
      QAction* sep = menu->addSeparator();
      sep->setObjectName(Q(r->name));
      // emplace keeps the first menu registered under a separator name. Bar menus are built before
      // context menus, so lists attached after a separator go into the bar's copy.
      separatorMenus_.emplace(std::string(r->name), menu);
      modeAction = sep;
      break;
    }
    case EntryKind::Submenu: {
      // A submenu name already in menus_ reuses that same QMenu. The existing menu keeps its own
      // visibility, since no mode is noted for it here.
      auto it = menus_.find(name);
      if (it != menus_.end()) {
        menu->addMenu(it->second);
        break;
      }
      QMenu* sub = menu->addMenu(Q(r->caption));
      sub->setToolTipsVisible(true);
      sub->setObjectName(Q(r->name));
      menus_[std::string(r->name)] = sub;
      BuildMenuInto(sub, r->name);
      // Plug-in submenus are filled later; empty, they offer nothing.
      sub->menuAction()->setEnabled(!sub->actions().isEmpty());
      modeAction = sub->menuAction();
      break;
    }
  }
  if (!modeAction) return;
  NoteMode(modeAction, r->shown);
  // Visible now only when its mode matches the current one, e.g. a preview-only entry built during
  // edit mode starts hidden.
  if (r->shown != ShownIn::Always) modeAction->setVisible((r->shown == ShownIn::Edit) == editMode_);
}

void TMainForm::BuildToolbars() {
  for (const ToolbarDef& def : Toolbars()) {
    // The break starts a new toolbar row, so this bar begins the row.
    if (def.startsRow) addToolBarBreak();
    QToolBar* bar = addToolBar(Q(def.caption));
    bar->setObjectName(Q(def.name));
    toolbars_[std::string(def.name)] = bar;
    for (const ToolEntry& e : def.entries) {
      switch (e.kind) {
        case ToolKind::Separator:
          bar->addSeparator();
          break;
        case ToolKind::Widget:
          bar->addWidget(MakeToolWidget(e.name, bar));
          break;
        case ToolKind::Button: {
          QAction* a = MakeAction(e.name, e.caption, e.handler, e.checkable);
          a->setToolTip(Q(e.caption));
          a->setIcon(ToolbarIcon(e.name));
          bar->addAction(a);
          NoteMode(a, e.shown);
          break;
        }
      }
    }
    // Bars that start hidden are also disabled until SetToolbarActive turns them on.
    if (def.startsHidden) {
      bar->setEnabled(false);
      bar->hide();
    }
  }
}

// The pointers kept for the known names let the owner reach these widgets. Any other name gets an
// empty placeholder widget so the toolbar keeps its layout.
QWidget* TMainForm::MakeToolWidget(std::string_view name, QToolBar* bar) {
  QWidget* w = nullptr;
  if (name == "HistoryCombo") {
    historyCombo_ = new QComboBox(bar);
    historyCombo_->setEditable(true);
    historyCombo_->setMinimumContentsLength(28);
    historyCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    w = historyCombo_;
  } else if (name == "PageNumber") {
    pageNumber_ = new QSpinBox(bar);
    pageNumber_->setRange(0, 9999999);
    w = pageNumber_;
  } else if (name == "FontName") {
    fontName_ = new FontNameBox(bar);
    w = fontName_;
  } else if (name == "FontColor") {
    fontColor_ = new ColourBox(bar);
    w = fontColor_;
  } else if (name == "FontSize") {
    fontSize_ = new QSpinBox(bar);
    fontSize_->setRange(1, 400);
    fontSize_->setValue(12);
    w = fontSize_;
  } else if (name == "ParStyle") {
    parStyle_ = new QComboBox(bar);
    parStyle_->setMinimumContentsLength(16);
    w = parStyle_;
  } else {
    w = new QWidget(bar);
  }
  w->setObjectName(Q(name));
  // Taken by a click only: the window's first focus and the focus a page
  // gives up belong to the workspace, whose shortcuts a combo box's text
  // field would otherwise keep (Ctrl+E, Alt+Left).
  w->setFocusPolicy(Qt::ClickFocus);
  // Until the window's owner connects them, they would do nothing.
  if (name == "HistoryCombo" || name == "PageNumber") w->setEnabled(false);
  return w;
}

// Context menus are not on the menu bar. Storing them in menus_ lets Menu() return them and lets
// AddEntry register their named separators.
void TMainForm::BuildContextMenus() {
  for (const ContextMenuDef& def : ContextMenus()) {
    auto* menu = new QMenu(this);
    menu->setToolTipsVisible(true);
    menu->setObjectName(Q(def.name));
    menus_[std::string(def.name)] = menu;
    for (std::string_view entry : def.entries) AddEntry(menu, entry);
  }
}

// The nesting, left to right: left border | outer splitter [page tree | inner splitter [remarks |
// centre]]. The centre's vertical layout holds the ruler above the workspace.
void TMainForm::BuildCentre() {
  pageTree_ = new PageTreeWidget;
  pageTree_->setObjectName(QStringLiteral("PageTree"));
  remarks_ = new QPlainTextEdit;
  remarks_->setObjectName(QStringLiteral("Remarks"));
  // The remarks are kept in the document's characters.
  KeepToDocumentCharacters(*remarks_);
  remarks_->hide();
  centre_ = new QWidget;
  auto* layout = new QVBoxLayout(centre_);
  layout->setContentsMargins(0, 0, 0, 0);
  inner_ = new QSplitter(Qt::Horizontal);
  inner_->setHandleWidth(3);
  inner_->addWidget(remarks_);
  inner_->addWidget(centre_);
  inner_->setStretchFactor(1, 1);
  // Neither the remarks nor the centre can be dragged down to nothing.
  inner_->setChildrenCollapsible(false);
  outer_ = new QSplitter(Qt::Horizontal);
  outer_->addWidget(pageTree_);
  outer_->addWidget(inner_);
  outer_->setStretchFactor(1, 1);
  outer_->setSizes({200, 900});
  // The left border: a narrow panel along the window's left edge, shown when
  // the options ask for it.
  leftBorder_ = new QFrame;
  leftBorder_->setObjectName(QStringLiteral("BordoSx"));
  leftBorder_->setFrameShape(QFrame::StyledPanel);
  leftBorder_->setFrameShadow(QFrame::Raised);
  leftBorder_->setFixedWidth(8);
  leftBorder_->hide();
  auto* whole = new QWidget;
  auto* row = new QHBoxLayout(whole);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(leftBorder_);
  row->addWidget(outer_, 1);
  setCentralWidget(whole);
}

void TMainForm::SetLeftBorderVisible(bool visible) { leftBorder_->setVisible(visible); }

// Panels 0 and 3 stretch in a 3:1 ratio; panels 1 and 2 keep at least 110 pixels.
void TMainForm::BuildStatusBar() {
  const int widths[] = {0, 110, 110, 0};
  for (int i = 0; i < 4; ++i) {
    auto* panel = new QLabel(statusBar());
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    if (widths[i] > 0) panel->setMinimumWidth(widths[i]);
    statusBar()->addWidget(panel, widths[i] > 0 ? 0 : (i == 0 ? 3 : 1));
    panels_.push_back(panel);
  }
}

// ---- commands

void TMainForm::Run(QAction* action, const std::string& handler) {
  // Does nothing for a handler that is unknown, disabled or empty. The handler receives the
  // action's component name, so one handler can tell which item fired it.
  auto it = handlers_.find(handler);
  if (it == handlers_.end() || !it->second.enabled || !it->second.run) return;
  // Copied: the handler may wire itself anew.
  auto run = it->second.run;
  run(action->objectName().toStdString());
}

// Returns false when nothing ran. The handler receives an empty component name.
bool TMainForm::RunHandler(const std::string& handler) {
  auto it = handlers_.find(handler);
  if (it == handlers_.end() || !it->second.enabled || !it->second.run) return false;
  auto run = it->second.run;
  run(std::string());
  return true;
}

// Adapts a handler that does not need the component name.
void TMainForm::Wire(const std::string& handler, std::function<void()> run) {
  Wire(handler, std::function<void(const std::string&)>([run = std::move(run)](const std::string&) {
         if (run) run();
       }));
}

void TMainForm::Wire(const std::string& handler, std::function<void(const std::string& component)> run) {
  // Replaces any earlier function for this handler, marks it enabled, and updates every action
  // that shares it.
  handlers_[handler] = Handler{std::move(run), true};
  RefreshEnabled(handler);
}

void TMainForm::SetCommandEnabled(const std::string& handler, bool enabled) {
  auto it = handlers_.find(handler);
  if (it == handlers_.end()) return;
  it->second.enabled = enabled;
  RefreshEnabled(handler);
}

// A handler that was never wired counts as disabled, so its actions are greyed out.
void TMainForm::RefreshEnabled(std::string_view handler) {
  auto h = handlers_.find(handler);
  const bool enabled = h != handlers_.end() && h->second.enabled;
  auto it = byHandler_.find(handler);
  if (it == byHandler_.end()) return;
  for (QAction* a : it->second) a->setEnabled(enabled);
}

QAction* TMainForm::Action(std::string_view component) const {
  auto it = actions_.find(component);
  return it == actions_.end() ? nullptr : it->second;
}

std::vector<QAction*> TMainForm::ActionsOf(std::string_view handler) const {
  auto it = byHandler_.find(handler);
  return it == byHandler_.end() ? std::vector<QAction*>{} : it->second;
}

// `handlerOrMenu` may name either. Actions are marked now; a menu is marked once the menus exist.
// The reason is kept in the "unavailable" property, which ToolTipOf reads.
void TMainForm::MarkUnavailable(std::string_view handlerOrMenu, const std::string& why) {
  const QString tip = QString::fromStdString(why);
  auto mark = [tip](QAction* a) {
    a->setToolTip(tip);
    a->setStatusTip(tip);
    a->setProperty("unavailable", tip);
    a->setEnabled(false);
  };
  for (QAction* a : ActionsOf(handlerOrMenu)) mark(a);
  WhenMenusBuilt([this, mark, name = std::string(handlerOrMenu)] {
    if (QMenu* m = FoundMenu(name)) mark(m->menuAction());
  });
  // A disabled handler stays disabled when something wires it later.
  if (auto it = handlers_.find(handlerOrMenu); it != handlers_.end()) it->second.enabled = false;
}

// Returns the reason given to MarkUnavailable, or an empty string. Asking through Menu() builds
// the menus first if needed.
QString TMainForm::ToolTipOf(std::string_view component) const {
  QAction* a = Action(component);
  if (!a)
    if (QMenu* m = Menu(component)) a = m->menuAction();
  return a ? a->property("unavailable").toString() : QString();
}

void TMainForm::SetChecked(std::string_view component, bool checked) {
  if (QAction* a = Action(component)) a->setChecked(checked);
}

// Actions exist from the start, so they change at once. Menus may not exist yet, so a menu's
// change is queued.
void TMainForm::SetItemVisible(std::string_view component, bool visible) {
  if (QAction* a = Action(component)) {
    a->setVisible(visible);
    return;
  }
  WhenMenusBuilt([this, name = std::string(component), visible] {
    if (QMenu* m = FoundMenu(name)) m->menuAction()->setVisible(visible);
  });
}

// ---- menus and toolbars

QMenu* TMainForm::Menu(std::string_view name) const {
  // Whoever asks for a menu gets it whole: making it changes nothing one sees.
  const_cast<TMainForm*>(this)->EnsureMenus();
  // Bar menus and context menus are both looked up here.
  return FoundMenu(name);
}

QToolBar* TMainForm::Toolbar(std::string_view name) const {
  auto it = toolbars_.find(name);
  return it == toolbars_.end() ? nullptr : it->second;
}

// For example, ToolbarEdit made inactive in edit mode stays visible but disabled. ToolbarTable
// made inactive is both hidden and disabled.
void TMainForm::SetToolbarActive(std::string_view name, bool active) {
  if (QToolBar* bar = Toolbar(name)) {
    bar->setEnabled(active);
    bar->setVisible(IsEditToolbar(name) ? editMode_ : active);
  }
}

// At most one object menu is shown, and only in edit mode; an empty name hides them all. Every
// object menu must be in menus_, which BuildMenus ensures.
void TMainForm::ShowObjectMenu(std::string_view name) {
  objectMenu_ = name;
  for (const MenuDef& def : MainMenus())
    if (def.objectMenu) FoundMenu(def.name)->menuAction()->setVisible(editMode_ && def.name == name);
}

void TMainForm::ApplyEditMode(bool edit) {
  editMode_ = edit;
  for (QAction* a : shownInEdit_) a->setVisible(edit);
  for (QAction* a : shownInPreview_) a->setVisible(!edit);
  SetChecked("Sololettura1", !edit);
  SetChecked("EditButton", edit);
  for (std::string_view name : kEditToolbars)
    if (QToolBar* bar = Toolbar(name)) bar->setVisible(edit);
  // Leaving edit mode also clears the remembered object menu, so on return no object menu shows
  // until ShowObjectMenu names one again.
  if (!edit) {
    for (std::string_view bar : kEditToolbars) SetToolbarActive(bar, false);
    for (std::string_view bar : kObjectToolbars) SetToolbarActive(bar, false);
    ShowObjectMenu({});
    for (int i = 0; i < 4; ++i) SetStatusPanel(i, {});
    SetStatusSimple(true);
  } else {
    ShowObjectMenu(objectMenu_);
    SetStatusSimple(false);
  }
}

// ---- lists after a separator

QAction* TMainForm::MakeListAction(const std::string& separator, QMenu* menu, const ListItem& item) {
  // A single '&' becomes "&&", so captions such as file names show it literally and create no
  // accelerator.
  auto* a = new QAction(Q(item.caption).replace(QLatin1Char('&'), QStringLiteral("&&")), menu);
  a->setData(item.tag);
  // All items of one list share this pointer to the callback. A later SetItemsAfter installs a new
  // pointer, so items already removed cannot call the new callback.
  auto chosen = listChosen_[separator];
  const int tag = item.tag;
  connect(a, &QAction::triggered, this, [chosen, tag] {
    if (chosen && *chosen) (*chosen)(tag);
  });
  // With an empty callback the item is listed but disabled.
  a->setEnabled(chosen && *chosen);
  return a;
}

void TMainForm::SetItemsAfter(std::string_view separator, const std::vector<ListItem>& items,
                              std::function<void(int tag)> chosen) {
  // The items and callback are copied into the queued call and applied once the menus exist.
  if (!menusBuilt_) {
    WhenMenusBuilt([this, separator = std::string(separator), items, chosen = std::move(chosen)] {
      SetItemsAfter(separator, items, chosen);
    });
    return;
  }
  auto where = separatorMenus_.find(separator);
  // A separator never registered by AddEntry leaves the menus unchanged.
  if (where == separatorMenus_.end()) return;
  QMenu* menu = where->second;
  const std::string key(separator);
  auto& old = listItems_[key];
  for (QAction* a : old) {
    menu->removeAction(a);
    a->deleteLater();
  }
  old.clear();
  listChosen_[key] = std::make_shared<std::function<void(int)>>(std::move(chosen));
  const QList<QAction*> present = menu->actions();
  qsizetype at = 0;
  while (at < present.size() && present[at]->objectName() != Q(separator)) ++at;
  // The prototypes of the library are listed above their separator.
  QAction* before = separator == "NCus" ? present.value(at) : present.value(at + 1);
  for (const ListItem& item : items) {
    QAction* a = MakeListAction(key, menu, item);
    menu->insertAction(before, a);
    old.push_back(a);
  }
}

// Tags are positions in the captured copy of `paths`, so a choice returns the path as it was when
// the list was set.
void TMainForm::SetRecentFiles(const std::vector<std::string>& paths,
                               std::function<void(const std::string&)> chosen) {
  std::vector<ListItem> items;
  for (size_t i = 0; i < paths.size(); ++i) items.push_back({paths[i], int(i)});
  std::function<void(int)> pick;
  if (chosen) pick = [paths, chosen](int tag) { chosen(paths[size_t(tag)]); };
  SetItemsAfter("Nrecent", items, pick);
  // The separator shows only when there are recent files.
  SetSeparatorVisible("Nrecent", !paths.empty());
}

// Always goes through WhenMenusBuilt, which runs it at once if the menus already exist.
void TMainForm::SetSeparatorVisible(std::string_view separator, bool visible) {
  WhenMenusBuilt([this, separator = std::string(separator), visible] {
    auto where = separatorMenus_.find(separator);
    if (where == separatorMenus_.end()) return;
    for (QAction* a : where->second->actions())
      if (a->objectName() == QString::fromStdString(separator)) a->setVisible(visible);
  });
}

namespace {

// For example, "Intro" with index 5 becomes "Intro (@5)".
std::string VisitedCaption(const std::string& caption, int index) {
  return caption + " (@" + std::to_string(index) + ")";
}

}  // namespace

// The same items fill four lists: choosing from N37 or N39 calls `show`, choosing from N38 or N50
// calls `quickLink`, and both receive the page index.
void TMainForm::SetVisitedPages(const std::vector<VisitedPage>& pages, std::function<void(int index)> show,
                                std::function<void(int index)> quickLink) {
  std::vector<ListItem> items;
  for (const VisitedPage& p : pages) items.push_back({VisitedCaption(p.caption, p.index), p.index});
  SetItemsAfter("N37", items, show);
  SetItemsAfter("N39", items, show);
  SetItemsAfter("N38", items, quickLink);
  SetItemsAfter("N50", items, quickLink);
}

// For each list, a page index already listed only gets its caption updated. Otherwise the new
// entry goes right after the separator and at the front of the list's items.
void TMainForm::AddVisitedPage(const VisitedPage& page) {
  if (!menusBuilt_) {
    WhenMenusBuilt([this, page] { AddVisitedPage(page); });
    return;
  }
  const QString caption = Q(VisitedCaption(page.caption, page.index)).replace(QLatin1Char('&'), QStringLiteral("&&"));
  for (const char* separator : {"N37", "N38", "N50", "N39"}) {
    auto where = separatorMenus_.find(std::string_view(separator));
    if (where == separatorMenus_.end()) continue;
    QMenu* menu = where->second;
    auto& items = listItems_[separator];
    auto known = std::find_if(items.begin(), items.end(), [&](QAction* a) { return a->data().toInt() == page.index; });
    if (known != items.end()) {
      (*known)->setText(caption);
      continue;
    }
    // The menu keeps its length: past 16 entries, the one at position 16 goes.
    const QList<QAction*> present = menu->actions();
    // The count covers every action in the menu, not only this list. In a menu of 17 actions, the
    // one at position 16 is removed only if it is one of this list's items; otherwise nothing is
    // dropped.
    if (present.size() > 16) {
      QAction* dropped = present[16];
      auto listed = std::find(items.begin(), items.end(), dropped);
      if (listed != items.end()) {
        items.erase(listed);
        menu->removeAction(dropped);
        dropped->deleteLater();
      }
    }
    const QList<QAction*> now = menu->actions();
    qsizetype at = 0;
    while (at < now.size() && now[at]->objectName() != QLatin1String(separator)) ++at;
    // Uses the callback last set for this list. A list that SetItemsAfter never filled has an
    // empty pointer, so the entry is disabled.
    QAction* a = MakeListAction(separator, menu, {VisitedCaption(page.caption, page.index), page.index});
    // If the separator is missing, value() returns null and the entry is appended.
    menu->insertAction(now.value(at + 1), a);
    items.insert(items.begin(), a);
  }
}

// ---- the window's parts

void TMainForm::SetCaption(const std::string& utf8) { setWindowTitle(QString::fromStdString(utf8)); }

// Passing the same widget again does nothing. The old widget is hidden and deleted later, so the
// event that caused the switch can finish safely. A null widget just removes the old one.
void TMainForm::SetWorkspaceWidget(QWidget* w) {
  if (workspace_ == w) return;
  if (workspace_) {
    workspace_->hide();
    workspace_->deleteLater();
  }
  workspace_ = w;
  if (w) centre_->layout()->addWidget(w);
}

// Index 0 puts the ruler above the workspace.
void TMainForm::SetRulerWidget(QWidget* w) {
  static_cast<QVBoxLayout*>(centre_->layout())->insertWidget(0, w);
}

void TMainForm::SetPageTreeVisible(bool visible) { pageTree_->setVisible(visible); }

// A width is applied only between 11 and the screen width minus 101. For example, width 300 with
// the inner splitter at 1200 and a 3-pixel handle gives sizes {300, 897}.
void TMainForm::SetRemarksVisible(bool visible, int width) {
  remarks_->setVisible(visible);
  SetChecked("AddShowremarks1", visible);
  const QScreen* screen = this->screen();
  const int screenWidth = screen ? screen->geometry().width() : 1024;
  if (visible && width > 10 && width < screenWidth - 100) {
    const int total = inner_->width();
    inner_->setSizes({width, std::max(total - width - inner_->handleWidth(), 1)});
  }
}

bool TMainForm::RemarksVisible() const { return !remarks_->isHidden(); }

// 0 when the splitter reports no sizes.
int TMainForm::RemarksWidth() const { return inner_->sizes().value(0); }

// A panel number out of range is ignored.
void TMainForm::SetStatusPanel(int panel, const std::string& text) {
  if (panel >= 0 && panel < int(panels_.size())) panels_[size_t(panel)]->setText(QString::fromStdString(text));
}

QString TMainForm::StatusPanel(int panel) const {
  return panel >= 0 && panel < int(panels_.size()) ? panels_[size_t(panel)]->text() : QString();
}

// Simple mode hides the four panels and shows `text` as one message; leaving it clears that
// message.
void TMainForm::SetStatusSimple(bool simple, const std::string& text) {
  simpleStatus_ = simple;
  for (QLabel* p : panels_) p->setVisible(!simple);
  if (simple) statusBar()->showMessage(QString::fromStdString(text));
  else statusBar()->clearMessage();
}

// The window's state as base64 text, so it can be stored as a plain setting.
std::string TMainForm::ToolbarLayout() const { return saveState().toBase64().toStdString(); }

// False on a decoding error, empty data, or a state that restoreState rejects.
bool TMainForm::RestoreToolbarLayout(const std::string& layout) {
  const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(layout),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  return decoded && !decoded.decoded.isEmpty() && restoreState(decoded.decoded);
}

// Modal: returns once the list is closed.
void TMainForm::ShowErrorList(const std::string& caption, const std::vector<std::string>& lines) {
  TFlistErr dialog(this, caption, lines);
  dialog.exec();
}

void TMainForm::ShowAbout() {
  TFabout dialog(this, false);
  dialog.exec();
}

// ---- events

void TMainForm::closeEvent(QCloseEvent* e) {
  // With no canClose set, the window always closes.
  if (canClose && !canClose()) {
    e->ignore();
    return;
  }
  e->accept();
}

void TMainForm::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // Maximising, minimising or going full screen lets the owner lay the window out again.
  if (e->type() == QEvent::WindowStateChange && onRelayout) onRelayout();
}

const TMainForm::Handler* TMainForm::KeyHandler(const QKeyEvent& key) const {
  // Only exactly Ctrl matches; Ctrl+Shift and Ctrl+Alt never do.
  if (key.modifiers() != Qt::ControlModifier) return nullptr;
  const QKeySequence pressed(key.keyCombination());
  for (const KeyCommand& k : KeyCommands()) {
    // The first table entry with these keys decides. If its handler is unwired or disabled, the
    // result is null even when a later entry has the same keys.
    if (QKeySequence::fromString(Q(k.shortcut), QKeySequence::PortableText) != pressed) continue;
    auto it = handlers_.find(k.handler);
    return it != handlers_.end() && it->second.enabled && it->second.run ? &it->second : nullptr;
  }
  return nullptr;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  // Only the workspace and the widgets inside it are handled; keys elsewhere pass through
  // unchanged.
  if (!workspace_ || !target || (target != workspace_ && !workspace_->isAncestorOf(target))) return false;
  const Handler* h = KeyHandler(*static_cast<QKeyEvent*>(e));
  if (!h) return false;
  // Accepting the override keeps the key from firing a window shortcut, so the following KeyPress
  // reaches this filter and runs the handler.
  if (e->type() == QEvent::ShortcutOverride) {
    e->accept();  // ours: no shortcut takes it, the key press comes here next
    return true;
  }
  // Copied before running, as in Run.
  auto run = h->run;
  run(std::string());
  return true;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* e) {
  // Accepted when at least one URL is a local file.
  if (!e->mimeData()->hasUrls()) return;
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) {
      e->acceptProposedAction();
      return;
    }
}

// Non-local URLs are skipped. If none remain, the drop is not accepted and onFilesDropped is not
// called.
void TMainForm::dropEvent(QDropEvent* e) {
  std::vector<std::string> files;
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  if (files.empty()) return;
  e->acceptProposedAction();
  if (onFilesDropped) onFilesDropped(files);
}

}  // namespace tolvane
