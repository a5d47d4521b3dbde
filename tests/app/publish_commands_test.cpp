// The Publish menu's FTP commands in the editor: what they ask before the
// publishing window opens, the set-up wizard, and what lands on a local FTP
// server when the window's "Publier" runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "editor_fixture.h"
#include "ftp_test_support.h"
#include "convert/forms/export_dialogs.h"
#include "convert/html_options.h"
#include "convert/site_export.h"
#include "platform/settings_store.h"
#include "publish/forms/ftp_form.h"
#include "publish/forms/wizard_form.h"
#include "publish/server_config.h"
#include "publish/version_page.h"

namespace tolvane {
namespace {

using namespace test;
const auto* const kNoProxy = ::testing::AddGlobalTestEnvironment(new NoProxy);

constexpr const char* kAskSave = "J'ai besoin de sauvegarder le fichier en local. Puis-je le faire ?";
constexpr const char* kNewDocument = "J'ai besoin de sauvegarder le fichier en local (.YKA).";

// Runs `act` once on the first modal dialog of type D to show; the command
// may let events run (export progress) before its dialog comes. `seen`
// counts the dialogs of that type acted on.
template <class D>
void WhenDialog(std::function<void(D*)> act, int* seen = nullptr) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, act, seen] {
    auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    if (seen) ++*seen;
    act(dialog);
  });
  poll->start();
}

// The modal dialogs that show (those named `only`, when given) are closed and counted.
struct DialogCounter {
  explicit DialogCounter(std::string only = {}) {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this, only] {
      QWidget* w = QApplication::activeModalWidget();
      if (w && (only.empty() || w->objectName().toStdString() == only)) {
        ++count;
        names.push_back(w->objectName().toStdString());
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      }
    });
    timer.start();
  }
  QTimer timer;
  int count = 0;
  std::vector<std::string> names;
};

struct PublishCommandsTest : EditorTest {
  // The files the export takes from beside the program.
  PublishCommandsTest() {
    const auto source = std::filesystem::path(TOLVANE_TEST_SERVERS).parent_path().parent_path().parent_path() / "data";
    for (const char* folder : {"HtmlModele", "Utils"})
      std::filesystem::copy(source / folder, data.filePath(folder).toStdString(),
                            std::filesystem::copy_options::recursive);
  }
  // Configuration 0 on the local server, the wizard done.
  void ConfigureServer(bool wizardDone = true) {
    SettingsStore store(settings, nullptr, messages);
    FtpServerConfig c;
    c.name = "Local";
    c.server = "127.0.0.1";
    c.port = server.port();
    c.user = "alice";
    c.password = "secret";
    c.savePassword = true;
    c.timeout = 5;
    StoreServerConfig(store, 0, c);
    store.WriteSetting("ftpnet", "numConfTot", "1");
    if (wizardDone) store.WriteOption("wizOk", "1");
  }
  std::string ExportFolder() { return editor->Document().WorkingFolder() + "/TmpExpHtml"; }
  // The exported file of a page, as the export names it.
  std::string PageFile(int32_t id) {
    TYKAtoHtml converter(editor->Document(), LoadExportOptions(editor->Document(), editor->Settings()),
                         editor->Shell().Folders().Root());
    return converter.Naming().FileNameOf(*editor->Document().FindObject(id), 0);
  }
  std::string VersionPage() {
    TYKAtoHtml converter(editor->Document(), LoadExportOptions(editor->Document(), editor->Settings()),
                         editor->Shell().Folders().Root());
    return VersionPageName(converter.Naming().Prefix());
  }
  // In the window: connect, press "Publier", keep the status and the export.
  void PublishInWindow(TFftp* d) {
    d->Connect();
    d->findChild<QPushButton*>("BPubblica")->click();
    status = d->StatusLine()->text().toStdString();
    for (int i = 0; i < d->ExportList()->topLevelItemCount(); ++i)
      rowTypes.push_back(d->ExportList()->topLevelItem(i)->text(2).toStdString());
    exported = FilesUnder(ExportFolder());
    d->accept();
  }

  FtpServer server;
  std::string status;
  std::vector<std::string> rowTypes;
  std::map<std::string, std::string> exported;
};

TEST_F(PublishCommandsTest, CommandsDoNothingWhileAnotherRuns) {
  ConfigureServer();
  Editor& e = Start({site.path});
  for (const char* component :
       {"Pubblicatolvanetestoinrete2", "Pubblicapaginacorrenteinrete1", "FTPgenerico1", "Configurazioni1"}) {
    DialogCounter dialogs;
    {
      MainShell::CommandGuard running(e.Shell());
      Run(component);
    }
    QApplication::processEvents();
    EXPECT_EQ(dialogs.count, 0) << component;
    EXPECT_TRUE(messages.shown().empty()) << component;
  }
  // The toolbar button runs the same command as the menu item.
  EXPECT_EQ(e.Form().Action("BInternet")->isEnabled(), e.Form().Action("Pubblicatolvanetestoinrete2")->isEnabled());
}

TEST_F(PublishCommandsTest, SavingComesFirst) {
  struct Case {
    const char* name;
    bool newDocument;
    Answer answer;
    std::vector<std::string> shown;
    bool windowOpens;
    bool saved;  // the document file written again
  };
  const Case cases[] = {
      // A new document is saved as a file first; cancelling ends the command.
      // It runs first: nothing it leaves behind may answer the next case.
      {"new, cancelled", true, Answer::Cancel, {kNewDocument}, false, false},
      {"modified, yes", false, Answer::Yes, {kAskSave}, true, true},
      // No: the page is committed and the saved file published as it is.
      {"modified, no", false, Answer::No, {kAskSave}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigureServer();
    Editor& e = c.newDocument ? Start({}) : Start({site.path});
    e.Workspace().SetModified(true);
    messages.Clear();
    messages.Script(c.answer);
    const auto stamp = std::filesystem::last_write_time(site.path);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    DialogCounter dialogs;
    Run("Pubblicatolvanetestoinrete2");
    QApplication::processEvents();
    EXPECT_EQ(messages.Texts(), c.shown);
    EXPECT_EQ(dialogs.count, c.windowOpens ? 1 : 0);
    if (c.windowOpens) {
      EXPECT_EQ(dialogs.names, (std::vector<std::string>{"Fftp"}));
    }
    EXPECT_EQ(std::filesystem::last_write_time(site.path) != stamp, c.saved);
    EXPECT_FALSE(std::filesystem::exists(ExportFolder()));
    editor.reset();
  }
}

TEST_F(PublishCommandsTest, AnExportThatCannotStartEndsTheCommand) {
  ConfigureServer();
  Start({site.path});
  // A file where the export folder goes.
  WriteAll(ExportFolder(), "not a folder");
  messages.Clear();
  DialogCounter dialogs;
  Run("Pubblicatolvanetestoinrete2");
  QApplication::processEvents();
  // The export says which folder it could not make; the command, where it stopped.
  ASSERT_EQ(messages.Texts().size(), 2u);
  EXPECT_NE(messages.Texts()[0].find(ExportFolder()), std::string::npos);
  EXPECT_EQ(messages.Texts()[1], "Exportation, phase  -2 Erreur");
  EXPECT_EQ(dialogs.count, 0);
  // The page shown before is shown again.
  EXPECT_EQ(Shown(), site.ids[0]);
}

TEST_F(PublishCommandsTest, TheWizardRunsUntilItIsDone) {
  ConfigureServer(/*wizardDone=*/false);
  Editor& e = Start({site.path});
  // Cancelled: the command ends, nothing exported, the wizard still pending.
  int wizards = 0;
  WhenDialog<TFwizCollF>([](TFwizCollF* w) { w->reject(); }, &wizards);
  DialogCounter others("Fftp");
  Run("Pubblicatolvanetestoinrete2");
  EXPECT_EQ(wizards, 1);
  QApplication::processEvents();
  EXPECT_EQ(others.count, 0);
  EXPECT_NE(e.Settings().ReadOption("wizOk"), "1");

  // An empty user keeps the wizard open; filled in, it stores configuration 0
  // and the publishing window follows.
  others.timer.stop();
  bool stayedOpen = false;
  WhenDialog<TFwizCollF>([&stayedOpen](TFwizCollF* w) {
    w->findChild<QLineEdit*>("EditUser")->clear();
    w->findChild<QLineEdit*>("EditServer")->setText("FTP://127.0.0.1 ");
    w->accept();
    stayedOpen = w->isVisible();
    w->findChild<QLineEdit*>("EditUser")->setText("bob");
    w->findChild<QLineEdit*>("EditPass")->setText("pw");
    w->findChild<QLineEdit*>("EditBaseDir")->setText("site");
    w->accept();
  });
  int windows = 0;
  WhenDialog<TFftp>([](TFftp* d) { d->reject(); }, &windows);
  Run("Pubblicatolvanetestoinrete2");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(e.Settings().ReadOption("wizOk"), "1");
  const FtpServerConfig c = LoadServerConfig(e.Settings(), 0);
  EXPECT_EQ(c.user, "bob");
  EXPECT_EQ(c.server, "127.0.0.1");
  EXPECT_EQ(c.baseDir, "/site");
  EXPECT_EQ(c.name, "Internet-default");
}

TEST_F(PublishCommandsTest, TheWizardLoadsAConfigurationFile) {
  ConfigureServer(/*wizardDone=*/false);
  Editor& e = Start({site.path});
  const std::string file = site.dir.filePath("serveur.ftpc").toStdString();
  WriteAll(file, "[ftp settings]\r\nlabel=Chez moi\r\nftpserver=ftp.exemple.org\r\nusername=carol\r\n"
                 "password=pw\r\ninitial-remote-folder=/www\r\n");
  files.chosen.push_back(ChosenFile{file, 1});
  std::string shownServer;
  WhenDialog<TFwizCollF>([&](TFwizCollF* w) {
    w->findChild<QPushButton*>("BCarica")->click();
    shownServer = w->findChild<QLineEdit*>("EditServer")->text().toStdString();
    w->accept();
  });
  WhenDialog<TFftp>([](TFftp* d) { d->reject(); });
  Run("Pubblicatolvanetestoinrete2");
  EXPECT_EQ(shownServer, "ftp.exemple.org");
  const FtpServerConfig c = LoadServerConfig(e.Settings(), 0);
  EXPECT_EQ(c.server, "ftp.exemple.org");
  EXPECT_EQ(c.user, "carol");
  EXPECT_EQ(c.password, "pw");
  EXPECT_EQ(c.baseDir, "/www");
  // What the file does not say takes the file's defaults.
  EXPECT_EQ(c.timeout, 60);
  EXPECT_EQ(c.port, 21);
}

TEST_F(PublishCommandsTest, PublishingTheSitePutsTheExportOnTheServer) {
  ConfigureServer();
  Editor& e = Start({site.path});
  e.ShowPageIndex(1);
  const int32_t before = Shown();
  WhenDialog<TFftp>([this](TFftp* d) { PublishInWindow(d); });
  Run("Pubblicatolvanetestoinrete2");

  EXPECT_EQ(status, "Publication OK.");
  EXPECT_TRUE(messages.shown().empty()) << messages.Texts().front();
  std::map<std::string, std::string> onServer = FilesUnder(server.root());
  ASSERT_EQ(onServer.count(VersionPage()), 1u) << VersionPage();
  EXPECT_NE(onServer[VersionPage()].find("<!--VER="), std::string::npos);
  onServer.erase(VersionPage());
  EXPECT_FALSE(exported.empty());
  EXPECT_EQ(onServer, exported);
  // Three pages in the list (the freed slot has none).
  EXPECT_EQ(std::count(rowTypes.begin(), rowTypes.end(), "Page"), 3);
  // The export is gone and the page shown before is back.
  EXPECT_FALSE(std::filesystem::exists(ExportFolder()));
  EXPECT_EQ(Shown(), before);
  // The published pages carry the version now: the document changed.
  EXPECT_TRUE(e.Shell().IsModified());
}

// "Options...": the export options dialog, and with OK the site exported
// again under the new options; the window's other commands get them too.
TEST_F(PublishCommandsTest, OptionsExportTheSiteAgain) {
  ConfigureServer();
  Editor& e = Start({site.path});
  const std::string before = PageFile(site.ids[1]);
  std::vector<std::string> listed;
  std::map<std::string, std::string> exportedAfter;
  WhenDialog<TFftp>([&](TFftp* d) {
    WhenDialog<TFopzExp>([](TFopzExp* o) {
      for (auto* b : o->findChildren<QRadioButton*>())
        if (b->text() == ".html") b->setChecked(true);
      o->accept();
    });
    d->findChild<QPushButton*>("BOpzioni")->click();
    for (int i = 0; i < d->ExportList()->topLevelItemCount(); ++i)
      listed.push_back(d->ExportList()->topLevelItem(i)->text(3).toStdString());
    exportedAfter = FilesUnder(ExportFolder());
    d->accept();
  });
  Run("Pubblicatolvanetestoinrete2");

  ASSERT_EQ(before.substr(before.size() - 4), ".htm");
  const std::string after = PageFile(site.ids[1]);
  EXPECT_EQ(after, before + "l");
  EXPECT_EQ(e.ExportOptions().extension, 1);
  EXPECT_EQ(exportedAfter.count(after), 1u);
  EXPECT_NE(std::find(listed.begin(), listed.end(), after), listed.end());
}

TEST_F(PublishCommandsTest, PublishingThePageSendsOnlyThatPage) {
  ConfigureServer();
  Editor& e = Start({site.path});
  e.ShowPageIndex(3);
  WhenDialog<TFftp>([this](TFftp* d) { PublishInWindow(d); });
  Run("Pubblicapaginacorrenteinrete1");

  EXPECT_EQ(status, "Publication OK.");
  EXPECT_EQ(std::count(rowTypes.begin(), rowTypes.end(), "Page"), 1);
  std::map<std::string, std::string> onServer = FilesUnder(server.root());
  EXPECT_EQ(onServer.erase(VersionPage()), 1u);
  // Everything sent was exported; of the pages, only the one shown.
  for (const auto& [name, bytes] : onServer) EXPECT_EQ(exported[name], bytes) << name;
  EXPECT_EQ(onServer.count(PageFile(site.ids[3])), 1u) << PageFile(site.ids[3]);
  for (const int32_t other : {site.ids[0], site.ids[1]}) EXPECT_EQ(onServer.count(PageFile(other)), 0u);
  EXPECT_EQ(Shown(), site.ids[3]);
}

TEST_F(PublishCommandsTest, ClosingDuringAPublicationAsksAndStopsIt) {
  ConfigureServer();
  ASSERT_TRUE(server.Fault("FAULT slow .htm 2"));
  Start({site.path});
  messages.Clear();
  messages.Script(Answer::Yes);
  bool visibleAfter = true;
  WhenDialog<TFftp>([&](TFftp* d) {
    d->Connect();
    // Closed while the first page is on its way.
    QTimer::singleShot(300, d, [d] { d->reject(); });
    d->findChild<QPushButton*>("BPubblica")->click();
    status = d->StatusLine()->text().toStdString();
    visibleAfter = d->isVisible();
  });
  Run("Pubblicatolvanetestoinrete2");
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Opération sur le réseau, en cours. Arrêter ?"}));
  EXPECT_EQ(status, "Interruption par l'utilisateur");
  EXPECT_FALSE(visibleAfter);
  // An interrupted run leaves the server without a version page.
  EXPECT_EQ(FilesUnder(server.root()).count(VersionPage()), 0u);
  EXPECT_FALSE(std::filesystem::exists(ExportFolder()));
}

TEST_F(PublishCommandsTest, TransferAndConfigurationWindows) {
  ConfigureServer();
  struct Case {
    const char* component;
    const char* caption;
    const char* page;
  };
  const Case cases[] = {
      {"FTPgenerico1", "FTP", "TabTrasferisci"},
      {"Configurazioni1", "Publier par FTP", "TabParametri"},
  };
  Start({site.path});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    std::string caption, page;
    std::vector<std::string> localFiles;
    WhenDialog<TFftp>([&](TFftp* d) {
      caption = d->windowTitle().toStdString();
      page = d->Pages()->currentWidget()->objectName().toStdString();
      auto* local = d->findChild<QListWidget*>("ListaLocale");
      for (int i = 0; i < local->count(); ++i) localFiles.push_back(local->item(i)->text().toStdString());
      d->reject();
    });
    Run(c.component);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(page, c.page);
    // The transfer page starts in the document's folder.
    if (std::string(c.page) == "TabTrasferisci") {
      EXPECT_EQ(localFiles, (std::vector<std::string>{"site.yka"}));
    }
  }
}

// The configurations window opens a session by itself when its configuration
// names a server; a configuration still empty waits for "Appliquer".
TEST_F(PublishCommandsTest, ConfigurationWindowConnectsWhenAServerIsNamed) {
  std::filesystem::create_directory(std::filesystem::path(server.root()) / "docs");
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named" : "empty");
    if (named) ConfigureServer();
    Start({site.path});
    std::vector<std::string> remote;
    WhenDialog<TFftp>([&](TFftp* d) {
      QTimer::singleShot(1500, d, [&, d] {
        auto* list = d->findChild<QTreeWidget*>("ListaFtp");
        for (int i = 0; i < list->topLevelItemCount(); ++i) remote.push_back(list->topLevelItem(i)->text(0).toStdString());
        d->reject();
      });
    });
    messages.Clear();
    Run("Configurazioni1");
    EXPECT_EQ(std::count(remote.begin(), remote.end(), "docs"), named ? 1 : 0);
    EXPECT_TRUE(messages.shown().empty()) << messages.Texts().front();
    editor.reset();
  }
}

TEST_F(PublishCommandsTest, SettingsPageStoresOnCloseOnly) {
  struct Case {
    const char* button;
    bool stored;
  };
  // Cancelled first: the cases share the settings.
  const Case cases[] = {{"BAnnuler", false}, {"BFermer", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ConfigureServer();
    Editor& e = Start({site.path});
    WhenDialog<TFftp>([&](TFftp* d) {
      d->findChild<QLineEdit*>("EditServer")->setText("FTP://Hote.exemple ");
      d->findChild<QLineEdit*>("EditBaseDir")->setText("site");
      d->findChild<QPushButton*>(c.button)->click();
    });
    Run("Configurazioni1");
    const FtpServerConfig stored = LoadServerConfig(e.Settings(), 0);
    EXPECT_EQ(stored.server, c.stored ? "Hote.exemple" : "127.0.0.1");
    EXPECT_EQ(stored.baseDir, c.stored ? "/site" : "/");
    EXPECT_EQ(e.Settings().ReadSetting("ftpnet", "NumSelectedConf3"), c.stored ? "0" : "");
    editor.reset();
  }
}

TEST_F(PublishCommandsTest, NewConfigurationIsAddedAndChosen) {
  ConfigureServer();
  Editor& e = Start({site.path});
  std::vector<std::string> names;
  std::string prompt;
  WhenDialog<TFftp>([&](TFftp* d) {
    WhenDialog<QInputDialog>([&](QInputDialog* ask) {
      prompt = ask->labelText().toStdString();
      ask->setTextValue("Secours");
      ask->accept();
    });
    d->findChild<QPushButton*>("BNuovo")->click();
    auto* combo = d->findChild<QComboBox*>("ComboConf");
    for (int i = 0; i < combo->count(); ++i) names.push_back(combo->itemText(i).toStdString());
    names.push_back("current: " + combo->currentText().toStdString());
    d->reject();
  });
  Run("Configurazioni1");
  EXPECT_EQ(prompt, "Insérer le nom de la configuration serveur");
  EXPECT_EQ(names, (std::vector<std::string>{"Local", "Secours", "current: Secours"}));
  EXPECT_EQ(e.Settings().ReadSetting("ftpnet", "numConfTot"), "2");
}

TEST_F(PublishCommandsTest, TransferPageSendsAndFetchesDocuments) {
  ConfigureServer();
  Start({site.path});
  std::string sentStatus, fetchedStatus;
  const std::string folder = std::filesystem::path(site.path).parent_path().string();
  WhenDialog<TFftp>([&](TFftp* d) {
    d->Connect();
    auto* local = d->findChild<QListWidget*>("ListaLocale");
    local->item(0)->setSelected(true);
    d->findChild<QPushButton*>("BPubblicaFile")->click();
    sentStatus = d->StatusLine()->text().toStdString();
    // Fetched back into the folder the local copy left.
    std::filesystem::remove(site.path);
    auto* remote = d->findChild<QTreeWidget*>("ListaFtp2");
    for (int i = 0; i < remote->topLevelItemCount(); ++i)
      remote->topLevelItem(i)->setSelected(remote->topLevelItem(i)->text(0) == "site.yka");
    d->findChild<QPushButton*>("BPrendi")->click();
    fetchedStatus = d->StatusLine()->text().toStdString();
    d->reject();
  });
  const std::string original = ReadAll(site.path);
  Run("FTPgenerico1");
  EXPECT_EQ(sentStatus, "Transfert OK");
  EXPECT_EQ(fetchedStatus, "Transfert OK");
  EXPECT_EQ(ReadAll(server.root() + "/site.yka"), original);
  EXPECT_EQ(ReadAll(site.path), original);
}

}  // namespace
}  // namespace tolvane
