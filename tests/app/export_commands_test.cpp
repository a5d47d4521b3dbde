// Export, the HTML and hypertext options and the browser preview, run from
// the window's actions on the real editor with scripted answers and a
// recording process runner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <map>

#include "common/file_names.h"
#include "convert/export_dialog_model.h"
#include "convert/forms/export_dialogs.h"
#include "convert/html_options.h"
#include "convert/site_export.h"
#include "editor_fixture.h"
#include "model/document.h"
#include "model/object.h"
#include "model/record_fields.h"
#include "platform/qt/colour_button.h"
#include "platform/fakes/fake_platform.h"
#include "platform/process_runner.h"
#include "platform/settings_store.h"

namespace tolvane::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = Read(entry.path());
  return files;
}

// The next modal dialog, which must be a D (our dialogs carry no meta-object).
template <class D>
void OnNext(std::function<void(D*)> act) {
  OnNextDialog<QDialog>([act](QDialog* dialog) {
    auto* d = dynamic_cast<D*>(dialog);
    ASSERT_NE(d, nullptr);
    act(d);
  });
}

constexpr const char* kSaveFirst = "J'ai besoin de sauvegarder le fichier en local. Puis-je le faire ?";

struct ExportCommandsTest : EditorTest {
  ExportCommandsTest() {
    // The templates beside the program, small.
    fs::create_directories(data.filePath("HtmlModele").toStdString());
    fs::create_directories(data.filePath("Utils").toStdString());
    std::ofstream(data.filePath("HtmlModele/js.js").toStdString()) << "function panier() {}\n";
    std::ofstream(data.filePath("Utils/search-tolvane.htm").toStdString()) << "<a href=\"!RefL\">!RefD</a>\n";
  }
  ~ExportCommandsTest() override { editor.reset(); }  // before the runner it holds
  Editor& Open() {
    editor = std::make_unique<Editor>(messages, files, settings, data.path().toStdString(),
                                      data.filePath("user").toStdString(), &runner);
    editor->Start({site.path});
    return *editor;
  }
  std::string Out(const char* name) const { return site.dir.filePath(name).toStdString(); }
  // Rejects a modal dialog that should not have opened, so that a wrong
  // command fails instead of waiting forever; true when one was open.
  void RejectStrayDialog() {
    QTimer::singleShot(0, [this] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        strayDialog = true;
        d->reject();
      }
    });
  }
  RecordingProcessRunner runner;
  bool strayDialog = false;
};

TEST_F(ExportCommandsTest, ExportWritesWhatTheSiteExportWritesAndOffersTheFolder) {
  Editor& e = Open();
  const std::string out = Out("export du site");
  messages.Script(Answer::Yes);  // see the folder
  OnNext<TFexp>([&](TFexp* d) {
    EXPECT_EQ(d->windowTitle(), "Exporter");
    EXPECT_EQ(d->focusWidget(), d->FolderEdit());  // typed into at once
    // Every page is checked: the site as a whole.
    EXPECT_EQ(d->FileList()->topLevelItemCount(), 3 + 3);
    d->FolderEdit()->setText(QString::fromStdString(out));
    d->findChild<QDialogButtonBox*>("Bottoni")->button(QDialogButtonBox::Ok)->click();
  });
  Run("Esporta1");

  // The same document exported by the engine alone.
  FakePlatform fake;
  TYKAset doc{fake.platform()};
  ASSERT_TRUE(doc.Open(site.path));
  ScriptedMessages quiet;
  SettingsStore store(settings, nullptr, quiet);
  TYKAtoHtml html(doc, LoadExportOptions(doc, store), data.path().toStdString());
  ASSERT_TRUE(html.SetExportPath(Out("moteur")));
  ASSERT_TRUE(html.ExportPages({site.ids[0], site.ids[1], site.ids[3]}));
  const auto written = Tree(out);
  EXPECT_EQ(written, Tree(Out("moteur")));
  EXPECT_TRUE(written.count(html.Naming().FileNameOf(*doc.FindObject(site.ids[3]), 0)));

  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Vos fichiers export\xC3\xA9s sont dans " + out +
                                                       ", voulez-vous voir le dossier maintenant?"});
  EXPECT_EQ(runner.started, (std::vector<std::vector<std::string>>{{"xdg-open", out}}));
  EXPECT_EQ(e.Settings().ReadSetting("exp\\0", "expPathInWindow"), out);
  EXPECT_FALSE(e.Shell().IsModified());
}

TEST_F(ExportCommandsTest, ExportDialogTakesHtmlOptionsAndWritesText) {
  Editor& e = Open();
  const std::string out = Out("texte");
  messages.Script(Answer::No);  // the folder is not shown
  OnNext<TFexp>([&](TFexp* d) {
    // RTF is listed, and cannot be chosen.
    auto* formats = qobject_cast<QStandardItemModel*>(d->FormatBox()->model());
    ASSERT_NE(formats, nullptr);
    ASSERT_EQ(d->FormatBox()->count(), 4);
    for (int i = 0; i < 4; ++i) {
      const int format = d->FormatBox()->itemData(i).toInt();
      EXPECT_EQ(formats->item(i)->isEnabled(), format == kExportHtml || format == kExportText) << i;
    }
    // "Html..." keeps options in the document: the list names the pages anew.
    OnNext<TFopzExp>([](TFopzExp* o) {
      o->findChild<QRadioButton*>("RadioFile")->setChecked(true);
      for (QRadioButton* r : o->findChildren<QRadioButton*>())
        if (r->text() == ".html") r->setChecked(true);
      o->accept();
    });
    d->findChild<QPushButton*>("BHtml")->click();
    int html = 0;
    for (int i = 0; i < d->FileList()->topLevelItemCount(); ++i)
      if (d->FileList()->topLevelItem(i)->text(3).endsWith(".html")) ++html;
    EXPECT_EQ(html, 2);  // the pages but the cover, which keeps the name "index.htm"

    d->FormatBox()->setCurrentIndex(3);
    ASSERT_EQ(d->FormatBox()->currentData().toInt(), kExportText);
    EXPECT_EQ(d->FileList()->topLevelItemCount(), 3);  // pages only
    d->FolderEdit()->setText(QString::fromStdString(out));
    d->findChild<QLineEdit*>("EditNomeFile")->setText("notes.txt");
    d->findChild<QDialogButtonBox*>("Bottoni")->button(QDialogButtonBox::Ok)->click();
  });
  Run("Esportapagine1");
  // The pages' texts one after the other, in the list's order (by title).
  EXPECT_EQ(Read(out + "/notes.txt"), "AccueilContactProduits");
  EXPECT_EQ(e.Settings().ReadSetting("exp\\5", "expPathInWindow"), out);
  EXPECT_EQ(e.Document().ReadDocProperty("exptipoext"), "1");
  EXPECT_TRUE(e.Shell().IsModified());  // the dialog changed the document
  EXPECT_TRUE(runner.started.empty());
}

TEST_F(ExportCommandsTest, ExportOfAModifiedDocumentAsksToSaveFirst) {
  Editor& e = Open();
  struct Case {
    const char* what;
    Answer answer;
    bool dialog;  // the export dialog opened
  } cases[] = {{"No cancels the export", Answer::No, false}, {"Yes saves, then exports", Answer::Yes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.Clear();
    strayDialog = false;
    e.Workspace().SetModified(true);
    const auto before = fs::last_write_time(site.path);
    messages.Script(c.answer);
    RejectStrayDialog();
    Run("BFileExport");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kSaveFirst});
    EXPECT_EQ(strayDialog, c.dialog);
    EXPECT_EQ(e.Shell().IsModified(), !c.dialog);
    EXPECT_EQ(fs::last_write_time(site.path) != before, c.dialog);
  }
  // Nothing is asked or opened while another command holds the latch, nor in
  // a document without changes when the dialog is cancelled.
  {
    MainShell::CommandGuard busy(e.Shell());
    messages.Clear();
    strayDialog = false;
    RejectStrayDialog();
    Run("Esportapagine1");
    QApplication::processEvents();
    EXPECT_FALSE(strayDialog);
  }
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_TRUE(runner.started.empty());
}

TEST_F(ExportCommandsTest, HtmlOptionsAreKeptGloballyOrInTheDocument) {
  Editor& e = Open();
  TYKAset& doc = e.Document();
  auto choose = [](QDialog* d, const char* place, const char* extension, const char* pictures) {
    d->findChild<QRadioButton*>(place)->setChecked(true);
    for (QRadioButton* r : d->findChildren<QRadioButton*>())
      if (r->text() == extension) r->setChecked(true);
    d->findChild<QLineEdit*>("EditImages")->setText(pictures);
    d->accept();
  };
  OnNext<TFopzExp>([&](TFopzExp* d) { choose(d, "RadioFile", ".php", "photos"); });
  Run("HTMLoptions1");
  EXPECT_EQ(doc.ReadDocProperty("exptipoext"), "4");
  EXPECT_EQ(doc.ReadDocProperty("expimages"), "photos");
  EXPECT_EQ(e.Settings().ReadSetting("htmlexp", "expGlobal"), "0");
  EXPECT_TRUE(e.Shell().IsModified());
  EXPECT_EQ(LoadExportOptions(doc, e.Settings()).PageExtension(), ".php");

  // Back to global: the settings hold them, the document lets go of its own.
  OnNext<TFopzExp>([&](TFopzExp* d) {
    EXPECT_FALSE(d->Global());
    choose(d, "RadioGlobal", ".html", "img");
  });
  Run("Html3");
  EXPECT_EQ(e.Settings().ReadSetting("htmlexp", "expTipoExt"), "1");
  EXPECT_EQ(e.Settings().ReadSetting("htmlexp", "expGlobal"), "1");
  EXPECT_EQ(doc.ReadDocProperty("exptipoext"), "");
  EXPECT_EQ(LoadExportOptions(doc, e.Settings()).pictureFolder, "img");

  // Cancel stores nothing.
  OnNext<TFopzExp>([&](TFopzExp* d) {
    d->findChild<QLineEdit*>("EditImages")->setText("jamais");
    d->reject();
  });
  Run("HTMLoptions1");
  EXPECT_EQ(LoadExportOptions(doc, e.Settings()).pictureFolder, "img");
}

TEST_F(ExportCommandsTest, HypertextOptionsStoreTheExportSettings) {
  Editor& e = Open();
  TYKAset& doc = e.Document();
  doc.WriteDocProperty("css-add", "body { margin: 0 }");
  doc.SetModified(false);
  auto fill = [](QDialog* d, bool accept) {
    d->findChild<QLineEdit*>("EditPrefisso")->setText("mon site");
    d->findChild<QLineEdit*>("EditCopertina")->setText("accueil.php");
    d->findChild<QLineEdit*>("EditCartEmail")->setText("l'ami@example.org");
    d->findChild<QLineEdit*>("EditMargine")->setText("douze");
    accept ? d->accept() : d->reject();
  };
  OnNext<TFopzHyp>([&](TFopzHyp* d) { fill(d, false); });
  Run("Proprietatolvanetesto1");
  EXPECT_FALSE(e.Shell().IsModified());
  EXPECT_EQ(doc.ReadDocProperty("cartemail"), "");
  EXPECT_TRUE(messages.Texts().empty());

  OnNext<TFopzHyp>([&](TFopzHyp* d) { fill(d, true); });
  Run("Proprietatolvanetesto1");
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Le nom indiqu\xC3\xA9 doit terminer avec .htm ou .html"});
  EXPECT_EQ(doc.ExpPrefix(), "mon_site");
  EXPECT_EQ(doc.ReadDocProperty("index"), "accueil.php");
  EXPECT_EQ(doc.ReadDocProperty("cartemail"), "l&#180;ami@example.org");
  EXPECT_EQ(doc.GlobalMargin(), -1);
  EXPECT_EQ(doc.ReadDocProperty("css-add"), "body { margin: 0 }");  // not edited: kept
  EXPECT_TRUE(e.Shell().IsModified());
}

TEST_F(ExportCommandsTest, HypertextOptionsStoreTheDocumentSettings) {
  Editor& e = Open();
  TYKAset& doc = e.Document();
  ASSERT_EQ(Shown(), site.ids[0]);
  ASSERT_EQ(MainBox()->Paragraphs().leadingShared, 0);
  // The cover, the link colour, the authors and the default header page.
  auto fill = [&](TFopzHyp* d, bool accept) {
    EXPECT_EQ(d->Tabs()->count(), 5);
    auto* cover = d->findChild<QComboBox*>("ComboCopertina");
    EXPECT_EQ(cover->currentData().toInt(), site.ids[0]);
    cover->setCurrentIndex(cover->findData(site.ids[3]));
    auto* header = d->findChild<QComboBox*>("ComboHeader");
    EXPECT_EQ(header->currentText(), "(aucune)");
    header->setCurrentIndex(header->findData(site.ids[1]));
    d->findChild<ColourButton*>("ColoreLink")->SetColour(0x336699);
    d->findChild<QLineEdit*>("EditAutori")->setText("Ana\u00efs et L\u00e9o");
    accept ? d->accept() : d->reject();
  };
  const Bytes header(doc.header().bytes, doc.header().bytes + hdr::kSize);
  OnNext<TFopzHyp>([&](TFopzHyp* d) { fill(d, false); });
  Run("Proprietatolvanetesto1");
  EXPECT_EQ(Bytes(doc.header().bytes, doc.header().bytes + hdr::kSize), header);
  EXPECT_FALSE(e.Shell().IsModified());

  OnNext<TFopzHyp>([&](TFopzHyp* d) { fill(d, true); });
  Run("Proprietatolvanetesto1");
  EXPECT_TRUE(e.Shell().IsModified());
  EXPECT_EQ(doc.CoverPage(), site.ids[3]);
  EXPECT_EQ(doc.header().I32(hdr::kHeaderPage), site.ids[1]);
  EXPECT_EQ(doc.header().I32(hdr::kLinkColour), 0x336699);
  EXPECT_EQ(doc.header().Short(hdr::kAuthors, 80), "Ana\xEFs et L\xE9o");
  // The page shown takes the new default header.
  EXPECT_EQ(Shown(), site.ids[0]);
  EXPECT_EQ(MainBox()->Paragraphs().leadingShared, 1);
  EXPECT_TRUE(messages.Texts().empty());

  // Once saved, OK without a change leaves the hypertext unmodified.
  ASSERT_TRUE(e.Shell().SaveDocument());
  OnNext<TFopzHyp>([&](TFopzHyp* d) {
    EXPECT_EQ(d->findChild<QComboBox*>("ComboCopertina")->currentData().toInt(), site.ids[3]);
    EXPECT_EQ(d->findChild<ColourButton*>("ColoreLink")->Colour(), 0x336699u);
    d->accept();
  });
  Run("Proprietatolvanetesto1");
  EXPECT_FALSE(e.Shell().IsModified());
}

TEST_F(ExportCommandsTest, BrowserPreviewHandsTheExportedFileToTheBrowser) {
  // One preview browser of the program's options.
  SettingsStore store(settings, nullptr, messages);
  store.WriteSetting("Browser", "num", "1");
  store.WriteSetting("Browser\\0", "Name", "Nav");
  store.WriteSetting("Browser\\0", "appPath", "/opt/nav/navigateur");
  Editor& e = Open();
  TYKAset& doc = e.Document();
  ASSERT_TRUE(e.ShowPageIndex(3));
  const std::string folder = JoinPath(doc.WorkingFolder(), "TmpHP");
  TYKAtoHtml naming(doc, LoadExportOptions(doc, e.Settings()), data.path().toStdString());
  auto fileOf = [&](int32_t id) { return JoinPath(folder, naming.Naming().FileNameOf(*doc.FindObject(id), 0)); };

  Run("Correntepagina1");
  ASSERT_EQ(runner.started.size(), 1u);
  EXPECT_EQ(runner.started[0], (std::vector<std::string>{"xdg-open", fileOf(site.ids[3])}));
  EXPECT_TRUE(fs::exists(fileOf(site.ids[3])));
  EXPECT_FALSE(fs::exists(fileOf(site.ids[1])));  // the page alone

  // The whole hypertext opens on its cover page.
  Run("Tuttoltolvanetesto1");
  ASSERT_EQ(runner.started.size(), 2u);
  EXPECT_EQ(runner.started[1], (std::vector<std::string>{"xdg-open", fileOf(site.ids[0])}));
  EXPECT_TRUE(fs::exists(fileOf(site.ids[1])));

  // The browser item after "N28" starts that browser on the file's address.
  QAction* item = nullptr;
  for (QAction* a : e.Form().Menu("Internet1")->actions())
    if (a->text() == "Page courante dans Nav") item = a;
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_EQ(runner.started.size(), 3u);
  EXPECT_EQ(runner.started[2], (std::vector<std::string>{"/opt/nav/navigateur", "file://" + fileOf(site.ids[3])}));
  EXPECT_TRUE(messages.Texts().empty());

  // A browser that cannot start is said.
  runner.succeed = false;
  Run("Correntepagina1");
  EXPECT_EQ(messages.Texts(),
            std::vector<std::string>{"Erreur lors de l'ouverture du fichier : " + fileOf(site.ids[3])});
}

}  // namespace
}  // namespace tolvane::test
