#include "app/editor.h"

#include <algorithm>
#include <cstdio>

#include <QCursor>
#include <QMenu>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>

#include "app/qstring_utf8.h"
#include "app/ruler_bar.h"
#include "app/link_workspace.h"
#include "app/page_tree_widget.h"
#include "common/ansi.h"
#include "frames/forms/workspace_widget.h"
#include "frames/nested_workspace.h"
#include "localisation/mail_thread.h"
#include "localisation/web_thread.h"
#include "model/object.h"
#include "objects/floating.h"
#include "objects/form_button.h"
#include "objects/image.h"
#include "page/field_metrics.h"
#include "page/page.h"
#include "page/page_text_box.h"
#include "platform/qt/control_host_widget.h"
#include "platform/qt/first_paint_report.h"
#include "platform/qt/media_module_loader.h"
#include "platform/process_runner.h"
#include "richtext/text_box.h"
#include "shell/forms/tool_dialogs.h"
#include "shell/tool_options.h"

namespace tolvane {
namespace {

// Form fields take the sizes of the window's own controls: the letter "h"
// of its font, its paragraph style list, and a list box in its font.
void MeasureFormFields(TMainForm& window) {
  FieldMetrics& m = SharedFieldMetrics();
  const QFont font = window.font();
  m.charWidth = std::max(1, QFontMetrics(font).horizontalAdvance(QLatin1Char('h')));
  if (const QComboBox* styles = window.ParStyle()) m.editHeight = std::max(1, styles->sizeHint().height());
  QListWidget list;
  list.setFont(font);
  list.addItem(QStringLiteral("h"));
  m.itemHeight = std::max(1, list.sizeHintForRow(0));
  m.fontFace = Utf8ToAnsi(font.family().toStdString());
  // A plain small face, whatever size the desktop chose for its windows.
  if (font.pointSize() > 0) m.fontSize = std::clamp(font.pointSize(), 8, 9);
}

}  // namespace

Editor::Editor(MessageBoxes& messages, FileChooser& files, SettingsBackend& settings, std::string dataFolder,
               std::string userFolder, ProcessRunner* runner)
    : messages_(messages),
      files_(files),
      system_(MakeHostSystemInfo()),
      fileSystem_(MakePosixFileSystem()),
      random_(MakeSystemRandom()),
      settingsBackend_(settings),
      store_(settings, nullptr, messages),
      platform_{messages, ui_, *system_, *fileSystem_, *random_, settings},
      doc_(platform_),
      library_(platform_),
      factory_(objectServices_),
      timers_(ticks_, &messages),
      workspace_(doc_, factory_, measurer_, messages, &timers_) {
  objectServices_.onProperties = [this](TYKAoggetto& object) { workspace_.Properties(&object); };
  workspace_.OnProperties = [this](TYKAoggetto* object) {
    if (object && shell_) ShowObjectProperties(*this, *object);
  };
  // A picture or a click zone followed in preview: its page is the source.
  objectServices_.onFollowLink = [this](int32_t target) {
    if (TYKAoggetto* o = doc_.FindObject(target)) workspace_.FollowLink(workspace_.ActivePage(), o);
  };
  // An anchor clicked in a read-only page, and the independent frames' pages.
  objectServices_.onFollowObject = [this](TMyyVisual& source, TYKAoggetto& target) {
    workspace_.FollowLink(&source, &target);
  };
  objectServices_.anchorPreview = [this] { return workspace_.AnchorPreview; };
  ProvideNestedWorkspaces(objectServices_, workspace_, factory_, measurer_);
  MeasureFormFields(form_);
  // Forms sent in preview.
  if (!runner) formRunner_ = MakePosixProcessRunner();
  objectServices_.runner = runner ? runner : formRunner_.get();
  objectServices_.files = &files_;
  // Sound and video play inside the page in preview.
  objectServices_.makeMediaPlayer = MediaModuleFactory(MediaModuleFolders());
  objectServices_.postForm = [this](const std::string& address, const std::string& data) {
    TNyWebThread::Request request;
    request.address = address;
    request.body = data;
    TNyWebThread::Start(std::move(request), workers_, mainQueue_, messages_);
  };
  objectServices_.mailForm = [this](const std::string& recipient, const std::string& subject,
                                    const std::string& body) {
    // Without a sender or a server the user is asked for them first; without
    // them there is nothing to send with.
    EmailOptions mail;
    mail.Load(store_);
    if (mail.address.empty() || mail.server.empty()) {
      TFemail dialog(mail, messages_, &form_);
      if (dialog.exec() != QDialog::Accepted) return false;
      mail.Store(store_);
      mail.Load(store_);  // as stored: trimmed
    }
    if (mail.address.empty() || mail.server.empty()) return false;
    TNyMailThread::Request request;
    request.sender = mail.address;
    request.recipient = recipient;
    request.subject = subject;
    request.body = body;
    request.host = mail.server;
    TNyMailThread::Start(std::move(request), workers_, mainQueue_);
    return true;
  };
  workspaceWidget_ = new WorkspaceWidget(workspace_);
  form_.SetWorkspaceWidget(workspaceWidget_);
  // Shown in edit mode (PlaceRuler), its scale and markers only over a text.
  ruler_ = new RulerBar(*this);
  ruler_->hide();
  form_.SetRulerWidget(ruler_);
  workspaceForShell_.onEnabled = [this](bool on) { workspaceWidget_->setEnabled(on); };

  shell_ = std::make_unique<MainShell>(ShellServices{doc_, store_, messages_, files_, timers_, workspaceForShell_,
                                                     view_, std::move(dataFolder), &library_, {},
                                                     std::move(userFolder)});
  view_.onRecentChosen = [this](const std::string& path) { shell_->OpenRecentFile(path); };
  view_.showPage = [this](int32_t id) { workspace_.SetMainPageNumber(id); };
  // Saved under another name: the history's addresses of this document follow it.
  view_.onCaptionChanged = [this] {
    if (shell_ && historyPath_ != shell_->FileName()) {
      history_.RenameDocument(historyPath_, shell_->FileName());
      historyPath_ = shell_->FileName();
      RefillHistoryBox();
      // The tree's top row names the document as it is now saved.
      form_.PageTree()->Load(doc_);
      form_.PageTree()->SelectPage(workspace_.MainPageNumber());
    }
  };
  view_.onBrowserChosen = [this](int, bool) {
    messages_.ShowInformation(
        "L'aperçu dans un navigateur : cette fonction n'est pas encore disponible dans cette version de Tolvane.");
  };
  view_.onDocumentReplaced = [this] {
    // A document made new or opened: its history and visited pages start again.
    history_.Clear();
    historyPath_ = shell_->FileName();
    form_.HistoryCombo()->clear();
    std::vector<TMainForm::VisitedPage> first;
    for (int slot = 0; slot < doc_.KindCount(testoHtml) && first.size() < 15; ++slot)
      if (TYKAoggetto* page = doc_.ObjectAt(testoHtml, slot); page && !page->IsFree())
        first.push_back({AnsiToUtf8(page->ObjectCaption()), slot});
    form_.SetVisitedPages({}, [this](int index) { ShowPageIndex(index); }, [this](int index) {
      if (quickLink) quickLink(index);
    });
    for (const auto& page : first) form_.AddVisitedPage(page);
    UpdateHistoryButtons();
  };

  // Every caret blinks on the program's shared timer.
  TYKAbox::SetBlinkService(&timers_);
  WireWorkspaceEvents();
  form_.onFilesDropped = [this](const std::vector<std::string>& paths) { shell_->FilesDropped(paths); };
  form_.canClose = [this] {
    if (!shell_->CanClose()) return false;
    shell_->FormClose();
    // The tip window may still be up: the program ends with its main window.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return true;
  };
  form_.onRelayout = [this] { workspace_.LayOut(); };
  form_.PageTree()->onPageChosen = [this](int32_t id) { workspace_.SetMainPageNumber(id); };

  WireFileCommands(*this);
  WireNavigationCommands(*this);
  WireWindowCommands(*this);
  WireEditCommands(*this);
  WireFormatCommands(*this);
  WireTableCommands(*this);
  WireObjectDialogs(*this);
  WireExportCommands(*this);
  WirePublishCommands(*this);
  WireLinkDialogs(*this);
  WirePageCommands(*this);
  WireSiteCommands(*this);
  WireDocumentCommands(*this);
  WireInsertCommands(*this);
  WireObjectCommands(*this);
  WireUnavailableCommands(*this);
  // The start-up switch of a pending publication runs the Publish command.
  view_.onPublishFtp = [this] { form_.RunHandler("Pubblicatolvanetestoinrete2Click"); };
  links_ = WireLinkCommands(*this, runner);

  marks_ = new QTimer(&form_);
  marks_->setInterval(500);
  QObject::connect(marks_, &QTimer::timeout, &form_, [this] { UpdateModifiedMarks(); });
  marks_->start();

  // Start-up timing and the end-to-end test: the first paint that shows a
  // page, and where that page's client area lies on the screen.
  ReportFirstPaint(
      workspaceWidget_, [this] { return workspace_.MainPage() != nullptr; },
      [this]() -> QRect {
        const ControlHostWidget* host = workspaceWidget_->HostOf(workspace_.MainFrame());
        if (!host) return workspaceWidget_->rect();
        QRect area(host->mapTo(workspaceWidget_, QPoint(0, 0)), host->size());
        if (host->VerticalBar() && host->VerticalBar()->isVisible()) area.setWidth(area.width() - host->VerticalBar()->width());
        if (host->HorizontalBar() && host->HorizontalBar()->isVisible())
          area.setHeight(area.height() - host->HorizontalBar()->height());
        return area;
      });
}

Editor::~Editor() {
  TYKAbox::SetBlinkService(nullptr);
  // The workspace's events call into the window: quiet them before the parts go.
  workspace_.OnPageChanged = nullptr;
  workspace_.OnPageChanging = nullptr;
  workspace_.OnEditStart = nullptr;
  workspace_.OnEditStop = nullptr;
  workspace_.OnSelectionChange = nullptr;
  workspace_.OnTextState = nullptr;
  workspace_.OnContextMenu = nullptr;
  workspace_.OnRetakeFocus = nullptr;
}

// The spelling menu is made again each time: the suggestions for the word,
// then its fixed items. Without a spelling service there are none to offer.
void Editor::PrepareSpellingMenu(QMenu& menu) {
  for (QAction* action : menu.actions())
    if (action->property("suggestion").toBool()) {
      menu.removeAction(action);
      action->deleteLater();
    }
  QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().first();
  QAction* none = new QAction(QString::fromUtf8("(pas de suggestions)"), &menu);
  none->setEnabled(false);
  none->setProperty("suggestion", true);
  QAction* separator = new QAction(&menu);
  separator->setSeparator(true);
  separator->setProperty("suggestion", true);
  menu.insertActions(first, {none, separator});
}

void Editor::Start(const std::vector<std::string>& params) {
  shell_->FormCreate();
  // The toolbars where the user left them, unless the default layout is asked for.
  if (!store_.OptionFlag("NotSaveTool")) form_.RestoreToolbarLayout(store_.ReadSetting("toolbar", "layout"));
  // The first document opens as the window is about to show, so that the
  // window's first paint already has its page.
  shell_->FormShow(params);
  PlaceRuler();
  form_.show();
  // The program brought to the front: the workspace is laid out again once idle.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &form_, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) shell_->OnActivate();
  });
}

void Editor::Finish() {
  // A reader's window has its own few toolbars: the user's layout stays.
  if (!shell_->ReaderMode()) store_.WriteSetting("toolbar", "layout", form_.ToolbarLayout());
  shell_->FormDestroy();
}

void Editor::WireWorkspaceEvents() {
  workspace_.OnPageChanging = [this] { shell_->StoreRemarks(); };
  workspace_.OnPageChanged = [this] { PageChanged(); };
  workspace_.OnEditStart = [this](Control* object) { EditStarted(object); };
  // Nothing edited any more (the object was deleted, its page left): the
  // object's menu and toolbars go with it.
  workspace_.OnEditStop = [this](Control*) {
    if (shell_->ReaderMode() || workspace_.EditedObject()) return;
    for (const char* bar : {"ToolBarImage", "ToolbarFloating", "ToolbarTable"}) form_.SetToolbarActive(bar, false);
    form_.ShowObjectMenu("");
    // An object taken out of a text goes through being selected once more on
    // its way: the text, which kept the focus, is what is edited again.
    if (auto* box = dynamic_cast<TYKAbox*>(workspace_.CurrentObject()); box && box->Focused()) EditStarted(box);
    else PlaceRuler();
  };
  workspace_.OnDropFile = [this](const std::string& path) { shell_->FilesDropped({path}); };
  workspace_.OnFrameSetChanged = [this] { UpdateModifiedMarks(); };
  workspace_.OnTextState = [this](TYKAbox&) { UpdateFormatToolbars(); };
  workspace_.OnAskDropChoice = [this] {
    QMenu menu(&form_);
    QAction* move = menu.addAction(QString::fromUtf8("&Déplacer ici"));
    QAction* copy = menu.addAction(QString::fromUtf8("&Copier ici"));
    menu.addSeparator();
    menu.addAction(QString::fromUtf8("&Annuler"));
    menu.setDefaultAction(move);
    QAction* chosen = menu.exec(QCursor::pos());
    return chosen == move   ? TextBoxHost::DropChoice::Move
           : chosen == copy ? TextBoxHost::DropChoice::Copy
                            : TextBoxHost::DropChoice::Cancel;
  };
  workspace_.OnContextMenu = [this](const std::string& name) {
    QMenu* menu = form_.Menu(name);
    if (!menu) return;
    if (name == "PopupMenuSpell") PrepareSpellingMenu(*menu);
    // A menu all of whose items are for editing has nothing to offer in preview.
    const QList<QAction*> items = menu->actions();
    if (std::none_of(items.begin(), items.end(), [](QAction* a) { return a->isVisible() && !a->isSeparator(); }))
      return;
    menu->popup(QCursor::pos());
  };
  workspace_.OnRetakeFocus = [this](TYKAbox& box) {
    // Only where nobody took the keyboard: the window active, no menu or
    // dialog open, no field of the window holding it.
    if (!form_.isActiveWindow() || QApplication::activePopupWidget() || QApplication::activeModalWidget()) return false;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != &form_ && focus->isVisible() && focus->isEnabled()) return false;
    TYKAFrame* root = workspace_.RootFrame();
    ControlHostWidget* host = root ? workspaceWidget_->HostOf(root->FrameHolding(&box)) : nullptr;
    if (!host || !host->isVisible()) return false;
    host->setFocus(Qt::OtherFocusReason);
    return true;
  };
}

// For the end-to-end tests: when TOLVANE_REPORT_OBJECTS is set, where the
// objects of the shown page lie on the screen once the window settled,
//   object KIND STATE X Y W H
// one line each after an "objects" line, at every page change and mode switch.
void Editor::ReportObjects() {
  static const bool wanted = qEnvironmentVariableIsSet("TOLVANE_REPORT_OBJECTS");
  if (!wanted) return;
  QTimer::singleShot(300, &form_, [this] {
    TYKApage* page = workspace_.MainPage();
    const ControlHostWidget* host = workspaceWidget_->HostOf(workspace_.MainFrame());
    if (!page || !host) return;
    std::fprintf(stderr, "objects\n");
    for (int i = 0; i < page->ControlIndex().Count(); ++i) {
      auto* c = dynamic_cast<ObjectControl*>(page->ControlIndex().ControlAt(i));
      if (!c || !c->Visible()) continue;
      const Point at = c->ToRoot({0, 0});
      const QPoint screen = host->mapToGlobal(QPoint(at.x, at.y));
      std::fprintf(stderr, "object %d %d %d %d %d %d\n", c->BoundObject().Kind(), c->BoundObject().State(), screen.x(),
                   screen.y(), c->Width(), c->Height());
    }
    // The start of each link of the page's own text, where a click follows it.
    if (auto* box = page->TextBox() ? dynamic_cast<TYKAbox*>(&page->TextBox()->AsControl()) : nullptr)
      for (int p = box->FirstOwn(); p < box->EndOwn(); ++p) {
        const TYKAparag& para = box->Paragraph(p);
        for (const CellMark& run : para.links.List()) {
          const auto i = static_cast<size_t>(run.at);
          const int32_t link = run.value;
          if (link < 0 || i >= para.text.size()) continue;
          const CharPosition at = box->PositionOf(p, static_cast<int>(i));
          if (!at.Valid()) continue;
          const Point root = box->ToRoot({at.x, at.y});
          const QPoint screen = host->mapToGlobal(QPoint(root.x, root.y));
          std::fprintf(stderr, "link %d %d %d %d\n", link, screen.x(), screen.y(), at.lineHeight);
        }
      }
    std::fprintf(stderr, "page %d\n", page->PageSlot());
    std::fflush(stderr);
  });
}

void Editor::PageChanged() {
  ReportObjects();
  shell_->LoadRemarks();
  const TYKApage* page = workspace_.MainPage();
  const int index = page ? page->PageSlot() : -1;
  if (index >= 0) {
    QSignalBlocker quiet(form_.PageNumber());
    form_.PageNumber()->setValue(index);
    form_.PageTree()->SelectPage(page->PageObject() ? page->PageObject()->ObjectId() : -1);
    if (!followingHistory_) {
      history_.PageShown(PageAddress(shell_->FileName(), index));
      RefillHistoryBox();
    }
    if (const TYKAtesto* shown = page->PageObject())
      form_.AddVisitedPage({AnsiToUtf8(shown->ObjectCaption()), index});
  }
  UpdateHistoryButtons();
}

void Editor::EditStarted(Control* object) {
  if (shell_->ReaderMode()) return;
  form_.SetToolbarActive("ToolbarEdit", true);
  // One object menu and the toolbars that fit what is edited.
  const bool picture = dynamic_cast<TMyyImage*>(object) != nullptr;
  const bool text = dynamic_cast<TYKAbox*>(object) != nullptr;
  const bool floating = dynamic_cast<TMyyFloating*>(object) != nullptr;
  const bool button = dynamic_cast<TMyyButton*>(object) != nullptr;
  form_.SetToolbarActive("ToolBarImage", picture);
  form_.SetToolbarActive("ToolbarFloating", floating);
  for (const char* bar : {"ToolbarFormato", "ToolbarParag", "ToolbarInserimenti"}) form_.SetToolbarActive(bar, text);
  PlaceRuler();
  if (text) UpdateFormatToolbars();
  const bool table = TableAround(object) != nullptr;
  form_.SetToolbarActive("ToolbarTable", table);
  form_.ShowObjectMenu(picture    ? "Immagine2"
                       : table    ? "Tabella2"
                       : text     ? ""
                       : floating ? "Cornicelibera1"
                       : button   ? "Bottone2"
                                  : "Oggetto1");
}

bool Editor::ShowPageIndex(int index) {
  const TYKAoggetto* page = index >= 0 && index < doc_.KindCount(testoHtml) ? doc_.ObjectAt(testoHtml, index) : nullptr;
  if (!page || page->IsFree()) return false;
  return workspace_.SetMainPageNumber(page->ObjectId());
}

void Editor::FollowAddress(const std::string& address) {
  constexpr std::string_view kScheme = "tolvane://";
  const size_t bar = address.rfind('|');
  if (address.compare(0, kScheme.size(), kScheme) != 0 || bar == std::string::npos) return;
  const std::string path = address.substr(kScheme.size(), bar - kScheme.size());
  const auto index = PageNumberBox::Typed(address.substr(bar + 1));
  if (!index) return;
  followingHistory_ = true;
  if (path != shell_->FileName()) {
    shell_->OpenFile(path, true);
    if (shell_->FileName() != path) {
      followingHistory_ = false;
      return;
    }
  }
  ShowPageIndex(*index);
  followingHistory_ = false;
  UpdateHistoryButtons();
}

void Editor::RefillHistoryBox() {
  QSignalBlocker quiet(form_.HistoryCombo());
  form_.HistoryCombo()->clear();
  for (const auto& entry : history_.Entries()) form_.HistoryCombo()->addItem(Q(entry));
  form_.HistoryCombo()->setCurrentIndex(history_.Current());
}

void Editor::UpdateHistoryButtons() {
  form_.SetCommandEnabled("BPrecedenteClick", history_.CanGoBack());
  form_.SetCommandEnabled("BseguenteClick", history_.CanGoForward());
  QSignalBlocker quiet(form_.HistoryCombo());
  if (history_.Current() >= 0 && history_.Current() < form_.HistoryCombo()->count())
    form_.HistoryCombo()->setCurrentIndex(history_.Current());
}

// The ruler keeps its place all through edit mode, so that the page does not
// move under the pointer as a text starts or stops being edited: its scale
// and markers show only while a text is edited.
void Editor::PlaceRuler() {
  const bool shown = rulerWanted && shell_->EditMode() && !shell_->ReaderMode();
  TYKAbox* box = shown ? dynamic_cast<TYKAbox*>(workspace_.EditedObject()) : nullptr;
  ruler_->Ruler().SetShowControls(box != nullptr);
  ruler_->setVisible(shown);
  // Over no text, a plain band: no text area either.
  if (box) ruler_->Follow(box);
  else ruler_->Ruler().SetWindowSize(0);
  ruler_->Sync();
}

void Editor::UpdateModifiedMarks() {
  if (!shell_->EditMode() || shell_->ReaderMode()) return;
  const bool pageModified = workspace_.IsModified();
  form_.SetStatusPanel(1, pageModified || doc_.IsModified() ? "HY modifié" : "");
  form_.SetStatusPanel(2, pageModified ? "P modifié" : "");
}

void Editor::SwitchEditMode(bool edit) {
  // A reader's window only shows.
  if (shell_->ReaderMode()) return;
  if (edit && !shell_->EditMode()) {
    const std::string state = doc_.PasswordState();
    if (!state.empty() && state != ".") {
      bool ok = false;
      const QString typed = QInputDialog::getText(&form_, QString::fromUtf8("Mode éditeur"),
                                                  QString::fromUtf8("SVP inserer le mot de passe"), QLineEdit::Password,
                                                  QString(), &ok);
      if (!ok || !doc_.PasswordMatches(Utf8ToAnsi(typed.toStdString()))) {
        if (ok) messages_.ShowError("Erreur de mot de passe!");
        form_.ApplyEditMode(false);  // the button goes up again
        return;
      }
    }
  }
  workspace_.SetCurrentObject(nullptr);
  // What was edited goes into the document before the page turns read-only,
  // and the page is shown again from there.
  const int32_t shown = workspace_.MainPageNumber();
  const bool edited = !edit && workspace_.IsModified();
  if (edited) workspace_.CommitPage();
  shell_->SetEditMode(edit);
  if (edited && shown >= 0) workspace_.SetMainPageNumber(shown, true);
  PlaceRuler();
  if (edit) workspace_.LayOut();
  ReportObjects();
  if (onEditModeChanged) onEditModeChanged();
}

}  // namespace tolvane
