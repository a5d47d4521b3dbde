/*
 * The FTP dialog over one FtpPublisher, with three pages: publishing exported files, moving files
 * between a local folder and the server, and editing server configurations. ShowFields copies the
 * publisher's configuration into the widgets, and ReadFields copies it back before any command
 * that needs it. Each command runs through RunCommand. RunCommand disables the buttons, shows a
 * progress bar polled by a timer, calls the publisher, then refreshes every list and shows the
 * command's final status. The constructor hooks callbacks into the publisher and the destructor
 * unhooks them. The flags running_, filling_ and closeAsked_ coordinate button handlers, list
 * filling and closing.
 */
#include "publish/forms/ftp_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/ansi.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "publish/publish_window.h"
#include "publish/server_config.h"

namespace tolvane {
namespace {

// Tab indexes in the order the constructor adds the pages; setTabVisible, setCurrentIndex and
// ComeForward all depend on that order.
constexpr int kPublishPage = 0, kTransferPage = 1, kSettingsPage = 2;
// Caption and pattern pairs, each followed by '|', handed to FileChooser through
// FileDialogRequest.filter for loading and saving configuration files.
constexpr const char* kConfigFileFilter =
    "Configuration FTP (*.ftpc)|*.ftpc|Configuration FTP (*.txt)|*.txt|";

// Plain UTF-8 conversions, used for file paths, local file names and the publisher's VersionLabel;
// document and server texts go through Ansi and AnsiOf instead.
QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }
// Document and server texts are in the document's character set.
QString Ansi(const std::string& s) { return Utf8(AnsiToUtf8(s)); }
// The reverse of Ansi, for text typed into fields that ends up in the configuration or the store.
std::string AnsiOf(const QString& s) { return Utf8ToAnsi(Utf8(s)); }

// autoDefault is turned off so that pressing Enter in a line edit never triggers whichever button
// last had focus.
QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// Both remote views share these columns; FillRemote fills the first four and stores each row's
// index in UserRole. Extended selection lets several files be downloaded at once, while
// SelectedRemoteRow accepts only a single selected row.
QTreeWidget* RemoteView(const char* name, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(name);
  QStringList columns;
  for (const char* c : TNyFTPlistView::kColumns) columns << Ansi(std::string(c));
  list->setHeaderLabels(columns);
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setAllColumnsShowFocus(true);
  return list;
}

}  // namespace

// Widgets are built first, then the publisher's callbacks are hooked, and only then are the fields
// and lists filled. The fill must come last because Refresh touches every list on every page.
TFftp::TFftp(FtpPublisher& publisher, SettingsStore& store, PublishMode mode, MessageBoxes& messages,
             FileChooser& files, QWidget* parent)
    : QDialog(parent), p_(publisher), store_(store), mode_(mode), messages_(messages), files_(files) {
  setObjectName("Fftp");
  // Transfer mode gets a plain "FTP" title; every other mode uses the publishing title.
  setWindowTitle(mode == PublishMode::transfer ? QStringLiteral("FTP") : Ansi(std::string(kPublishBoxTitle)));

  // The configuration and the password, whatever the page.
  configurations_ = new QComboBox(this);
  configurations_->setObjectName("ComboConf");
  configurations_->setMinimumContentsLength(20);
  password_ = new QLineEdit(this);
  password_->setObjectName("EditPass");
  password_->setEchoMode(QLineEdit::Password);
  auto* configLabel = new QLabel(QString::fromUtf8("Configur&ation :"), this);
  configLabel->setBuddy(configurations_);
  auto* passwordLabel = new QLabel(QString::fromUtf8("Mot &de passe :"), this);
  passwordLabel->setBuddy(password_);
  auto* top = new QHBoxLayout;
  top->addWidget(configLabel);
  top->addWidget(configurations_, 1);
  top->addWidget(passwordLabel);
  top->addWidget(password_, 1);

  version_ = new QLabel(this);
  version_->setObjectName("LabelVersion");
  version_->setWordWrap(true);

  pages_ = new QTabWidget(this);
  pages_->setObjectName("PageControl");
  pages_->addTab(BuildPublishPage(), QString::fromUtf8("Publier"));
  pages_->addTab(BuildTransferPage(), QString::fromUtf8("Transférer les hypertextes YKA via FTP"));
  pages_->addTab(BuildSettingsPage(), QString::fromUtf8("Paramètres du serveur"));
  // The site and page modes show the publishing tab, and transfer mode shows the transfer tab. The
  // settings tab is never hidden, and configuration mode opens on it.
  const bool publishing = mode == PublishMode::site || mode == PublishMode::page;
  pages_->setTabVisible(kPublishPage, publishing);
  pages_->setTabVisible(kTransferPage, mode == PublishMode::transfer);
  pages_->setCurrentIndex(publishing ? kPublishPage : mode == PublishMode::transfer ? kTransferPage : kSettingsPage);
  // The version label only concerns publishing, so it is hidden on the other pages.
  version_->setVisible(publishing);

  // The transfer bar: progress and Stop, shown while a command runs.
  bar_ = new QProgressBar(this);
  bar_->setObjectName("TxRxBar");
  stop_ = Button("BStop", "&Stop", this);
  auto* barRow = new QHBoxLayout;
  barRow->addWidget(bar_, 1);
  barRow->addWidget(stop_);
  bar_->hide();
  stop_->hide();
  // The bar is polled, not pushed: this timer reads filesDone_, filesTotal_ and p_.Bar every 100
  // ms, and RunCommand starts and stops it.
  barTimer_ = new QTimer(this);
  barTimer_->setInterval(100);

  status_ = new QLabel(this);
  status_->setObjectName("StatusLine");
  status_->setFrameShape(QFrame::StyledPanel);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QDialogButtonBox(this);
  buttons->setObjectName("Bottoni");
  auto* close = buttons->addButton(QString::fromUtf8("&Fermer"), QDialogButtonBox::AcceptRole);
  close->setObjectName("BFermer");
  auto* cancel = buttons->addButton(QString::fromUtf8("A&nnuler"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("BAnnuler");
  close->setAutoDefault(false);
  cancel->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &TFftp::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFftp::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(version_);
  layout->addWidget(pages_, 1);
  layout->addLayout(barRow);
  layout->addWidget(status_);
  layout->addWidget(buttons);

  connect(stop_, &QPushButton::clicked, this, [this] { p_.Stop(); });
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] {
    if (onHelp) onHelp();
  });
  // File counts win when OnFileStored has reported a total. Otherwise the byte position is scaled
  // to thousandths: Position 300 of Max 1200 gives 300*1000/1200 = 250, a quarter of the bar, and
  // std::min caps an overshoot at 1000. With neither, the bar shows as busy.
  connect(barTimer_, &QTimer::timeout, this, [this] {
    if (filesTotal_ > 0) {
      bar_->setRange(0, static_cast<int>(filesTotal_));
      bar_->setValue(static_cast<int>(filesDone_));
    } else if (p_.Bar.Max > 0) {
      bar_->setRange(0, 1000);
      bar_->setValue(static_cast<int>(std::min<int64_t>(1000, p_.Bar.Position * 1000 / p_.Bar.Max)));
    } else {
      bar_->setRange(0, 0);  // busy, size unknown
    }
  });
  // activated fires only on a user's choice, so the setCurrentIndex call in FillConfigurations
  // does not re-enter ChangeConfiguration.
  connect(configurations_, qOverload<int>(&QComboBox::activated), this, [this](int i) { ChangeConfiguration(i); });

  // What the publisher reports while it works.
  p_.OnStatus = [this](const std::string& text) { ShowStatus(text); };
  // The connection and the remote listing report through the same status line as the publisher
  // itself.
  p_.Comm.OnStatus = [this](const std::string& text) { ShowStatus(text); };
  p_.Remote.OnStatus = [this](const std::string& text) { ShowStatus(text); };
  // These counts are read by the bar timer; they are zeroed before each transfer command and again
  // after RunCommand.
  p_.OnFileStored = [this](size_t done, size_t total, const std::string&) {
    filesDone_ = done;
    filesTotal_ = total;
  };
  // Both remote views show the same p_.Remote rows, so a reload refills both.
  p_.Remote.OnReload = [this] {
    FillRemote(remoteList_, folders_);
    FillRemote(remoteList2_, folders2_);
  };
  // Whatever handler was installed before is kept and run first, then the lists are refreshed; the
  // destructor replaces this chain with a direct FolderListed call.
  auto listed = p_.Remote.OnDirectoryChange;
  p_.Remote.OnDirectoryChange = [this, listed] {
    if (listed) listed();
    Refresh();
  };

  // Configuration names first, so that the combo box has its entries before the fields and lists
  // are shown.
  FillConfigurations();
  ShowFields();
  Refresh();
  resize(900, 600);
}

// Every callback that captures this is cleared or replaced, so later reports from the publisher
// never reach a destroyed dialog. OnExportProgress is not touched here because ExportAgain
// restores it itself.
TFftp::~TFftp() {
  p_.OnStatus = nullptr;
  p_.Comm.OnStatus = nullptr;
  p_.Remote.OnStatus = nullptr;
  p_.Remote.OnReload = nullptr;
  p_.OnFileStored = nullptr;
  // Rather than restoring the saved handler, this installs one that only calls FolderListed and
  // captures the publisher, not the dialog.
  p_.Remote.OnDirectoryChange = [p = &p_] { p->FolderListed(); };
}

// ---- building the pages

QWidget* TFftp::BuildPublishPage() {
  // Created without a parent; addTab in the constructor reparents it to the tab widget.
  auto* page = new QWidget;
  page->setObjectName("TabPublier");

  exportList_ = new QTreeWidget(page);
  exportList_->setObjectName("ListaHtml");
  QStringList columns;
  for (const char* c : TYKAListHtmlToTx::kColumns) columns << Ansi(std::string(c));
  exportList_->setHeaderLabels(columns);
  exportList_->setRootIsDecorated(false);
  exportList_->setAllColumnsShowFocus(true);
  // Clickable headers drive sorting through the sectionClicked handler below.
  exportList_->header()->setSectionsClickable(true);
  auto* filesLabel = new QLabel(QString::fromUtf8("Fichiers e&xportés :"), page);
  filesLabel->setBuddy(exportList_);

  tickAll_ = Button("BTutti", "&Tout", page);
  tickChanged_ = Button("BModificati", "&Modifié", page);
  browse_ = Button("BSfoglia", "Pa&rcourir...", page);
  options_ = Button("BOpzioni", "&Options...", page);
  auto* tickRow = new QHBoxLayout;
  for (QPushButton* b : {tickAll_, tickChanged_, browse_, options_}) tickRow->addWidget(b);
  tickRow->addStretch();
  autoChoose_ = new QCheckBox(QString::fromUtf8("Sélectionne a&utomatiquement les éléments modifiés"), page);
  autoChoose_->setObjectName("CheckAutoChoose");
  // The box starts from the stored setting and is shown only when publishing a whole site;
  // toggling it writes autoChooseMod in the "ftpnet" section right away.
  autoChoose_->setChecked(AutoChooseChanged(store_));
  autoChoose_->setVisible(mode_ == PublishMode::site);

  auto* left = new QWidget(page);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(filesLabel);
  leftLayout->addWidget(exportList_, 1);
  leftLayout->addLayout(tickRow);
  leftLayout->addWidget(autoChoose_);

  folders_ = new QComboBox(page);
  folders_->setObjectName("ComboDir");
  remoteList_ = RemoteView("ListaFtp", page);
  publicAddress_ = new QLabel(page);
  publicAddress_->setObjectName("LabelWww");
  publicAddress_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  connect_ = Button("BConnetti", "Se &connecter", page);
  publish_ = Button("BPubblica", "&Publier", page);
  auto* remoteLabel = new QLabel(QString::fromUtf8("Dossier du ser&veur :"), page);
  remoteLabel->setBuddy(folders_);
  auto* right = new QWidget(page);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(remoteLabel);
  rightLayout->addWidget(folders_);
  rightLayout->addWidget(remoteList_, 1);
  rightLayout->addWidget(publicAddress_);
  auto* remoteButtons = new QHBoxLayout;
  remoteButtons->addWidget(connect_);
  remoteButtons->addStretch();
  remoteButtons->addWidget(publish_);
  rightLayout->addLayout(remoteButtons);

  auto* split = new QSplitter(page);
  split->addWidget(left);
  split->addWidget(right);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(split);

  // A check box click is written back to the publisher's row found through the index in UserRole.
  // filling_ ignores the itemChanged signals raised by FillExportList's own setCheckState calls,
  // and only column 0 holds the box.
  connect(exportList_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (filling_ || column != 0) return;
    const size_t i = item->data(0, Qt::UserRole).toULongLong();
    auto& rows = p_.List().Rows();
    if (i < rows.size()) rows[i].checked = item->checkState(0) == Qt::Checked;
  });
  // Sorting is refused while a command runs, and the list is rebuilt afterwards because the stored
  // row indexes follow the new order.
  connect(exportList_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (running_) return;
    p_.List().SortByColumn(column);
    FillExportList();
  });
  connect(tickAll_, &QPushButton::clicked, this, [this] {
    p_.TickAll();
    FillExportList();
  });
  connect(tickChanged_, &QPushButton::clicked, this, [this] {
    p_.TickChanged();
    FillExportList();
  });
  connect(browse_, &QPushButton::clicked, this, [this] { ChoosePages(); });
  connect(options_, &QPushButton::clicked, this, [this] { ExportAgain(); });
  connect(autoChoose_, &QCheckBox::toggled, this,
          [this](bool on) { store_.WriteSetting("ftpnet", "autoChooseMod", on ? "1" : "0"); });
  connect(connect_, &QPushButton::clicked, this, [this] { Connect(); });
  // Fields are read first so the command uses what is typed. row is the single selected remote
  // row, or -1 when zero or several rows are selected.
  connect(publish_, &QPushButton::clicked, this, [this] {
    ReadFields();
    const int row = SelectedRemoteRow(remoteList_);
    filesDone_ = filesTotal_ = 0;
    RunCommand([this, row] { p_.PublishOrOpen(row); });
  });
  // The combo box index is passed straight to Folders.Choose; this works because FillRemote adds
  // Folders.Items() in their own order.
  connect(folders_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    RunCommand([this, i] { p_.Folders.Choose(static_cast<size_t>(i)); });
  });
  // Activation (a double-click or Enter) goes through OpenRemoteRow, which only acts on folders
  // and links.
  connect(remoteList_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { OpenRemoteRow(remoteList_, item->data(0, Qt::UserRole).toInt()); });
  return page;
}

QWidget* TFftp::BuildTransferPage() {
  auto* page = new QWidget;
  page->setObjectName("TabTrasferisci");
  // The local folder path is committed to localFolder_ only when editing finishes, and the list is
  // refilled then.
  localPath_ = new QLineEdit(page);
  localPath_->setObjectName("EditLocale");
  auto* chooseFolder = Button("BCartella", "...", page);
  onlyHypertexts_ = new QCheckBox(QString::fromUtf8("Seulement les &hypertextes (*.yka)"), page);
  onlyHypertexts_->setObjectName("CheckSoloYka");
  onlyHypertexts_->setChecked(true);
  localList_ = new QListWidget(page);
  localList_->setObjectName("ListaLocale");
  localList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* localLabel = new QLabel(QString::fromUtf8("Dossier &local :"), page);
  localLabel->setBuddy(localPath_);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(localPath_, 1);
  pathRow->addWidget(chooseFolder);
  auto* left = new QVBoxLayout;
  left->addWidget(localLabel);
  left->addLayout(pathRow);
  left->addWidget(localList_, 1);
  left->addWidget(onlyHypertexts_);

  upload_ = Button("BPubblicaFile", "p&ublier >", page);
  download_ = Button("BPrendi", "< p&rendre", page);
  publishDocument_ = Button("BPubblicaYka", "&Publier", page);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(upload_);
  middle->addWidget(download_);
  middle->addSpacing(12);
  middle->addWidget(publishDocument_);
  middle->addStretch();

  folders2_ = new QComboBox(page);
  folders2_->setObjectName("ComboDir2");
  remoteList2_ = RemoteView("ListaFtp2", page);
  auto* remoteLabel = new QLabel(QString::fromUtf8("Dossier du ser&veur :"), page);
  remoteLabel->setBuddy(folders2_);
  auto* right = new QVBoxLayout;
  right->addWidget(remoteLabel);
  right->addWidget(folders2_);
  right->addWidget(remoteList2_, 1);

  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(middle);
  layout->addLayout(right, 1);

  connect(localPath_, &QLineEdit::editingFinished, this, [this] {
    localFolder_ = Utf8(localPath_->text());
    FillLocal();
  });
  connect(chooseFolder, &QPushButton::clicked, this, [this] {
    // An empty result means the chooser was cancelled, and then the folder is left as it was.
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), localPath_->text());
    if (!folder.isEmpty()) SetLocalFolder(Utf8(folder));
  });
  connect(onlyHypertexts_, &QCheckBox::toggled, this, [this] { FillLocal(); });
  // Upload names are the local list's texts converted to UTF-8; nothing happens when no file is
  // selected.
  connect(upload_, &QPushButton::clicked, this, [this] {
    std::vector<std::string> names;
    for (const QListWidgetItem* item : localList_->selectedItems()) names.push_back(Utf8(item->text()));
    if (names.empty()) return;
    filesDone_ = filesTotal_ = 0;
    RunCommand([this, names] { p_.Upload(localFolder_, names); });
  });
  // Download needs both a selection and a local folder. The local list is refilled after
  // RunCommand returns, so the fetched files appear in it.
  connect(download_, &QPushButton::clicked, this, [this] {
    const std::vector<std::string> names = SelectedRemoteNames(remoteList2_);
    if (names.empty() || localFolder_.empty()) return;
    filesDone_ = filesTotal_ = 0;
    RunCommand([this, names] { p_.Download(names, localFolder_); });
    FillLocal();
  });
  connect(publishDocument_, &QPushButton::clicked, this, [this] {
    filesDone_ = filesTotal_ = 0;
    RunCommand([this] { p_.PublishDocument(); });
  });
  connect(folders2_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    RunCommand([this, i] { p_.Folders.Choose(static_cast<size_t>(i)); });
  });
  connect(remoteList2_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { OpenRemoteRow(remoteList2_, item->data(0, Qt::UserRole).toInt()); });
  return page;
}

QWidget* TFftp::BuildSettingsPage() {
  auto* page = new QWidget;
  page->setObjectName("TabParametri");
  auto* form = new QFormLayout;
  server_ = new QLineEdit(page);
  server_->setObjectName("EditServer");
  port_ = new QSpinBox(page);
  port_->setObjectName("SpinPort");
  // The port range is the full TCP range; the timeout, in seconds, runs up to one hour.
  port_->setRange(1, 65535);
  timeout_ = new QSpinBox(page);
  timeout_->setObjectName("SpinTimeout");
  timeout_->setRange(1, 3600);
  baseDir_ = new QLineEdit(page);
  baseDir_->setObjectName("EditBaseDir");
  user_ = new QLineEdit(page);
  user_->setObjectName("EditUser");
  savePassword_ = new QCheckBox(QString::fromUtf8("Enre&gistrer le mot de passe"), page);
  savePassword_->setObjectName("CheckSavePass");
  passive_ = new QCheckBox(QString::fromUtf8("Mode pass&if"), page);
  passive_->setObjectName("CheckPassive");
  www_ = new QLineEdit(page);
  www_->setObjectName("EditWww");
  script_ = new QLineEdit(page);
  script_->setObjectName("EditScript");
  scriptParameters_ = new QLineEdit(page);
  scriptParameters_->setObjectName("EditScriptParam");
  useScript_ = new QCheckBox(QString::fromUtf8("Appeler le script après chaque fichier"), page);
  useScript_->setObjectName("CheckUseScript");
  form->addRow(QString::fromUtf8("Ser&veur FTP :"), server_);
  form->addRow(QString::fromUtf8("P&ort :"), port_);
  form->addRow(QString::fromUtf8("Dé&lai (secondes) :"), timeout_);
  form->addRow(QString::fromUtf8("&Répertoire initial :"), baseDir_);
  form->addRow(QString::fromUtf8("&Utilisateur :"), user_);
  form->addRow(QString(), savePassword_);
  form->addRow(QString(), passive_);
  form->addRow(QString::fromUtf8("Adresse &web :"), www_);
  form->addRow(QString::fromUtf8("Scrip&t :"), script_);
  form->addRow(QString::fromUtf8("Paramètres du script :"), scriptParameters_);
  form->addRow(QString(), useScript_);

  auto* add = Button("BNuovo", "A&jouter nouveau...", page);
  auto* rename = Button("BRinomina", "Reno&mmer l'actuel...", page);
  apply_ = Button("BApplica", "A&ppliquer les paramètres...", page);
  auto* load = Button("BCarica", "&Charger...", page);
  auto* save = Button("BSalva", "&Enregistrer...", page);
  auto* side = new QVBoxLayout;
  for (QPushButton* b : {add, rename, apply_, load, save}) side->addWidget(b);
  side->addStretch();

  auto* layout = new QHBoxLayout(page);
  layout->addLayout(form, 1);
  layout->addLayout(side);

  connect(add, &QPushButton::clicked, this, [this] { AddConfiguration(); });
  connect(rename, &QPushButton::clicked, this, [this] { RenameConfiguration(); });
  // The fields are read first so ApplySettings works with what the form shows.
  connect(apply_, &QPushButton::clicked, this, [this] {
    ReadFields();
    RunCommand([this] { p_.ApplySettings(); });
  });
  connect(load, &QPushButton::clicked, this, [this] { LoadConfigurationFile(); });
  connect(save, &QPushButton::clicked, this, [this] { SaveConfigurationFile(); });
  return page;
}

// ---- the fields and the configuration

void TFftp::ShowFields() {
  // Fills every field from the publisher's current configuration, including the password box that
  // sits above the pages.
  const FtpServerConfig& c = p_.config;
  server_->setText(Ansi(c.server));
  port_->setValue(c.port);
  timeout_->setValue(c.timeout);
  baseDir_->setText(Ansi(c.baseDir));
  user_->setText(Ansi(c.user));
  password_->setText(Ansi(c.password));
  savePassword_->setChecked(c.savePassword);
  passive_->setChecked(c.passive);
  www_->setText(Ansi(c.www));
  script_->setText(Ansi(c.script));
  scriptParameters_->setText(Ansi(c.scriptParameters));
  useScript_->setChecked(c.useScript);
}

// Copies the form into the publisher's configuration. The server name and base folder are cleaned,
// the user name is trimmed, and the password is kept exactly as typed.
void TFftp::ReadFields() {
  FtpServerConfig& c = p_.config;
  c.server = CleanServerName(AnsiOf(server_->text()));
  c.port = port_->value();
  c.timeout = timeout_->value();
  c.baseDir = CleanBaseFolder(AnsiOf(baseDir_->text()));
  c.user = AnsiOf(user_->text().trimmed());
  c.password = AnsiOf(password_->text());
  c.savePassword = savePassword_->isChecked();
  c.passive = passive_->isChecked();
  c.www = AnsiOf(www_->text());
  c.script = AnsiOf(script_->text());
  c.scriptParameters = AnsiOf(scriptParameters_->text());
  c.useScript = useScript_->isChecked();
  // What the fields show is what was stored.
  server_->setText(Ansi(c.server));
  baseDir_->setText(Ansi(c.baseDir));
}

// Rebuilds the combo box from the names in the store and selects the publisher's current
// configuration index.
void TFftp::FillConfigurations() {
  configurations_->clear();
  for (const std::string& name : ConfigurationNames(store_)) configurations_->addItem(Ansi(name));
  configurations_->setCurrentIndex(p_.configIndex);
}

// Ignored while a command runs, and for -1, which an empty combo box gives. After the switch the
// connection is dropped and the remote rows are cleared, so the lists stay empty until the next
// Connect.
void TFftp::ChangeConfiguration(int index) {
  if (running_ || index < 0) return;
  p_.SelectConfiguration(index);
  ShowFields();
  FillConfigurations();
  // The lists showed the other server.
  if (p_.Comm.Connected()) p_.Comm.Disconnect();
  p_.Remote.Rows().clear();
  Refresh();
}

// A cancelled dialog or a blank name adds nothing. Otherwise AddServerConfig returns the new
// index, and the new configuration becomes the current one.
void TFftp::AddConfiguration() {
  bool ok = false;
  const QString name = QInputDialog::getText(this, Ansi(std::string(kPublishBoxTitle)),
                                             Ansi(std::string(kAskConfigurationName)), QLineEdit::Normal,
                                             QString(), &ok);
  if (!ok || name.trimmed().isEmpty()) return;
  const int index = AddServerConfig(store_, AnsiOf(name.trimmed()));
  FillConfigurations();
  ChangeConfiguration(index);
}

// The new name goes into the current configuration and into the store under p_.configIndex, then
// the combo box is rebuilt to show it.
void TFftp::RenameConfiguration() {
  bool ok = false;
  const QString name = QInputDialog::getText(this, Ansi(std::string(kPublishBoxTitle)),
                                             Ansi(RenamePrompt(p_.config.name)), QLineEdit::Normal,
                                             Ansi(p_.config.name), &ok);
  if (!ok || name.trimmed().isEmpty()) return;
  p_.config.name = AnsiOf(name.trimmed());
  RenameServerConfig(store_, p_.configIndex, p_.config.name);
  FillConfigurations();
}

// The loaded settings first go only into p_.config; they reach the store through
// StoreConfiguration, which accept calls. If the user cancels AddConfiguration, the loaded
// settings overwrite the current configuration but keep its name.
void TFftp::LoadConfigurationFile() {
  FileDialogRequest request;
  request.filter = kConfigFileFilter;
  request.defaultExtension = ".txt";
  const auto chosen = files_.AskOpenPath(request);
  if (!chosen) return;
  std::optional<FtpServerConfig> loaded = ReadServerConfigFile(chosen->path);
  if (!loaded) {
    messages_.ShowError("Fichier introuvable : " + chosen->path);
    return;
  }
  // The file goes into a new configuration when the user names one, else
  // into the current one.
  AddConfiguration();
  loaded->name = p_.config.name;
  p_.config = *loaded;
  ShowFields();
}

// Fields are read first so the file holds what the form shows; the suggested file name is the
// configuration name.
void TFftp::SaveConfigurationFile() {
  ReadFields();
  FileDialogRequest request;
  request.filter = kConfigFileFilter;
  request.defaultExtension = ".txt";
  request.fileName = AnsiToUtf8(p_.config.name);
  const auto chosen = files_.AskSavePath(request);
  if (chosen && !WriteServerConfigFile(chosen->path, p_.config))
    messages_.ShowError("Erreur " + chosen->path);
}

// ---- the lists

void TFftp::FillExportList() {
  // Raised for the whole fill so the itemChanged handler skips every check state set here.
  filling_ = true;
  exportList_->clear();
  const auto& rows = p_.List().Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const FileListRow& r = rows[i];
    auto* item = new QTreeWidgetItem(exportList_);
    item->setText(0, Ansi(r.title));
    item->setText(1, Ansi(r.size));
    item->setText(2, Ansi(r.type));
    item->setText(3, Ansi(r.file));
    item->setText(4, Ansi(r.frameSize));
    item->setText(5, Ansi(r.frameFile));
    item->setText(6, QString::number(r.version));
    // The index into Rows() at fill time lets a row be found again after the user checks its box.
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, r.checked ? Qt::Checked : Qt::Unchecked);
  }
  for (int c = 0; c < exportList_->columnCount(); ++c) exportList_->resizeColumnToContents(c);
  filling_ = false;
}

// Also refills the folder combo box, indenting each folder by two spaces per level (indent 2 gives
// four spaces), and selects the current folder through Folders.ItemIndex.
void TFftp::FillRemote(QTreeWidget* list, QComboBox* folders) {
  list->clear();
  const auto& rows = p_.Remote.Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const FtpListRow& r = rows[i];
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, Ansi(r.name));
    item->setText(1, Ansi(r.size));
    item->setText(2, Ansi(r.type));
    item->setText(3, Ansi(r.date));
    item->setData(0, Qt::UserRole, static_cast<int>(i));
  }
  for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
  folders->clear();
  for (const auto& folder : p_.Folders.Items())
    folders->addItem(QString(folder.indent * 2, QLatin1Char(' ')) + Ansi(folder.path));
  folders->setCurrentIndex(p_.Folders.ItemIndex);
}

// With no folder chosen the list stays empty; the onlyHypertexts_ box decides whether
// LocalTransferFiles keeps only *.yka files.
void TFftp::FillLocal() {
  localList_->clear();
  if (localFolder_.empty()) return;
  for (const std::string& name : LocalTransferFiles(localFolder_, onlyHypertexts_->isChecked()))
    localList_->addItem(Utf8(name));
}

void TFftp::SetLocalFolder(const std::string& folder) {
  localFolder_ = folder;
  localPath_->setText(Utf8(folder));
  FillLocal();
}

// Rebuilds all three lists and both labels from the publisher. RunCommand calls this after every
// command.
void TFftp::Refresh() {
  FillExportList();
  FillRemote(remoteList_, folders_);
  FillRemote(remoteList2_, folders2_);
  version_->setText(Utf8(p_.VersionLabel));
  publicAddress_->setText(Ansi(p_.PublicAddress));
}

void TFftp::ShowStatus(const std::string& text) { status_->setText(Utf8(text)); }

// Returns the stored row index when exactly one row is selected, and -1 otherwise.
int TFftp::SelectedRemoteRow(QTreeWidget* list) const {
  const auto selected = list->selectedItems();
  return selected.size() == 1 ? selected.front()->data(0, Qt::UserRole).toInt() : -1;
}

// Selected rows whose FileNameOf is empty are left out, so the result may be shorter than the
// selection.
std::vector<std::string> TFftp::SelectedRemoteNames(QTreeWidget* list) const {
  std::vector<std::string> names;
  for (const QTreeWidgetItem* item : list->selectedItems()) {
    const std::string name = p_.Remote.FileNameOf(static_cast<size_t>(item->data(0, Qt::UserRole).toInt()));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// Out-of-range rows are ignored, and only rows typed "Directory" or "Link" are opened; opening
// runs as a command so the lists refresh afterwards.
void TFftp::OpenRemoteRow(QTreeWidget*, int row) {
  if (row < 0 || static_cast<size_t>(row) >= p_.Remote.Rows().size()) return;
  const std::string type = p_.Remote.Rows()[static_cast<size_t>(row)].type;
  if (type != "Directory" && type != "Link") return;
  RunCommand([this, row] { p_.Remote.DoubleClick(static_cast<size_t>(row)); });
}

// ---- commands

void TFftp::SetButtonsEnabled(bool on) {
  // stop_ and the Close and Cancel buttons are not in this list, so while a command runs they stay
  // usable to stop it or to ask to close.
  for (QWidget* w : std::initializer_list<QWidget*>{publish_, tickAll_, tickChanged_, browse_, connect_, upload_,
                                                    download_, publishDocument_, apply_, configurations_, folders_,
                                                    folders2_, exportList_})
    w->setEnabled(on);
  // The export options button needs an onExportOptions callback as well as the enabled state.
  options_->setEnabled(on && onExportOptions != nullptr);
}

// A second command while one runs is dropped. The command runs inside this call, so the bar timer
// only ticks while the command lets the event loop run.
void TFftp::RunCommand(const std::function<void()>& command) {
  if (running_) return;
  running_ = true;
  SetButtonsEnabled(false);
  bar_->setRange(0, 0);
  bar_->show();
  stop_->show();
  barTimer_->start();
  // The command's own outcome is what the status line ends with.
  p_.Status.clear();
  command();
  barTimer_->stop();
  bar_->hide();
  stop_->hide();
  running_ = false;
  // The counts are zeroed so the next command's bar starts in the busy state until new counts
  // arrive.
  filesDone_ = filesTotal_ = 0;
  SetButtonsEnabled(true);
  Refresh();
  if (!p_.Status.empty()) ShowStatus(p_.Status);
  // A close asked for while the command ran.
  if (closeAsked_) {
    closeAsked_ = false;
    CloseSession();
    QDialog::reject();
  }
}

// Any open connection is dropped first, so the new session uses the fields just read.
void TFftp::Connect() {
  if (running_) return;
  ReadFields();
  RunCommand([this] {
    if (p_.Comm.Connected()) p_.Comm.Disconnect();
    p_.ConnectAndList();
  });
}

// Puts focus where the mode's work starts: the local list in transfer mode, the server field when
// editing a configuration, and the export list otherwise.
void TFftp::ComeForward() {
  raise();
  activateWindow();
  if (mode_ == PublishMode::transfer) {
    pages_->setCurrentIndex(kTransferPage);
    localList_->setFocus();
  } else if (mode_ == PublishMode::configuration) {
    server_->setFocus();
  } else {
    exportList_->setFocus();
  }
}

// Only the first show does anything. The delays let the window appear first, with focus set at 400
// ms and the connection started at 500 ms.
void TFftp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  SetButtonsEnabled(true);
  QTimer::singleShot(400, this, [this] { ComeForward(); });
  // The session opens by itself; editing a configuration that names no
  // server yet (or only the placeholder) waits for "Appliquer les paramètres...".
  if (mode_ != PublishMode::configuration || (!p_.config.server.empty() && p_.config.server != kDefaultFtpHost))
    QTimer::singleShot(500, this, [this] { Connect(); });
}

// Offers only rows typed "Page" that have a non-negative id, all unchecked at first. ids runs
// parallel to the list items, so item i maps to ids[i].
void TFftp::ChoosePages() {
  QDialog chooser(this);
  chooser.setWindowTitle(QString::fromUtf8("Pages"));
  auto* list = new QListWidget(&chooser);
  std::vector<int32_t> ids;
  for (const FileListRow& r : p_.List().Rows()) {
    if (r.id < 0 || r.type != "Page") continue;
    auto* item = new QListWidgetItem(Ansi(r.title) + "  (" + Ansi(r.file) + ")", list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    ids.push_back(r.id);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &chooser);
  connect(buttons, &QDialogButtonBox::accepted, &chooser, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &chooser, &QDialog::reject);
  auto* layout = new QVBoxLayout(&chooser);
  layout->addWidget(list);
  layout->addWidget(buttons);
  if (chooser.exec() != QDialog::Accepted) return;
  std::vector<int32_t> chosen;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) chosen.push_back(ids[static_cast<size_t>(i)]);
  p_.TickPages(chosen);
  FillExportList();
}

// Runs only when the options callback exists and returns true. OnExportProgress is swapped for the
// duration of the export and restored afterwards.
void TFftp::ExportAgain() {
  if (!onExportOptions || running_ || !onExportOptions()) return;
  auto before = p_.OnExportProgress;
  p_.OnExportProgress = [this](int pag, int tot, int phase) {
    // Page 4 of 10 gives (4+1)*100/10 = 50 percent; with no total it reports 100.
    ShowStatus(FtpPublisher::ExportProgressText(phase, tot > 0 ? (pag + 1) * 100 / tot : 100));
  };
  RunCommand([this] { p_.ExportSite(p_.Converter().ExportPath(), exportedPage); });
  p_.OnExportProgress = before;
  // A non-zero exportError names the failing phase; otherwise the folder is relisted.
  if (p_.exportError != 0)
    ShowStatus("Exportation, phase  " + std::to_string(p_.exportError) + " Erreur");
  else
    p_.FolderListed();
  FillExportList();
}

// ---- closing

void TFftp::CloseSession() {
  // The status line keeps what the last command said.
  p_.Comm.OnStatus = nullptr;
  if (p_.Comm.Connected()) p_.Comm.Disconnect();
}

// Escape and Cancel come here. While a command runs or the connection is busy, the dialog never
// closes directly: a Yes stops the publisher and leaves the close to RunCommand, and a No keeps
// the dialog open.
void TFftp::reject() {
  if (running_ || p_.Comm.Busy) {
    if (messages_.AskYesNo(publish_status::kAskStop) == Answer::Yes) {
      p_.Stop();
      closeAsked_ = true;
    }
    return;
  }
  CloseSession();
  QDialog::reject();
}

// During a command, Close behaves like Cancel; otherwise the form is saved into the configuration
// and stored before the session is closed.
void TFftp::accept() {
  if (running_ || p_.Comm.Busy) {
    reject();
    return;
  }
  ReadFields();
  p_.StoreConfiguration();
  CloseSession();
  QDialog::accept();
}

}  // namespace tolvane
