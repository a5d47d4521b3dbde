#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "../model/test_support.h"
#include "convert/export_dialog_model.h"
#include "convert/export_settings.h"
#include "convert/site_export.h"
#include "model/object.h"
#include "platform/fakes/scripted_messages.h"
#include "platform/settings_store.h"

namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below `root`, by its relative path, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = Read(entry.path());
  return files;
}

// Three pages "Alpha", "Beta", "Gamma" holding "un", "deux", "trois"; the
// list sorts them by caption, so the list order is the slot order.
struct DialogFixture {
  DialogFixture() : messages(doc.fake.messages), settings(doc.fake.settings, nullptr, messages) {
    TYKAset& d = *doc.doc;
    d.SetExpPrefix("site");
    for (auto [caption, text] : {std::pair{"Gamma", "trois"}, std::pair{"Alpha", "un"}, std::pair{"Beta", "deux"}}) {
      TYKAtesto* p = d.CreatePage();
      p->SetCaption(caption);
      p->SetContentText(std::string("<Z S0 >") + text + '\0');
      pages[caption] = p->ObjectId();
    }
    d.SetCoverPage(pages["Alpha"]);
    options.extension = 0;
  }
  ExportDialogModel Model(const std::string& proposed = "/docs/voiles.htm") {
    return ExportDialogModel(*doc.doc, settings, options, data, doc.dir / "defaut", proposed);
  }
  size_t RowOf(const ExportDialogModel& m, int32_t id) {
    for (size_t i = 0; i < m.Rows().size(); ++i)
      if (m.Rows()[i].id == id) return i;
    ADD_FAILURE() << "no row " << id;
    return 0;
  }
  DocFixture doc;
  ScriptedMessages& messages;  // what the document reports through
  SettingsStore settings;
  HtmlExportOptions options;
  std::map<std::string, int32_t> pages;
  std::string data = std::string(TOLVANE_SOURCE_DIR) + "/data";
};

TEST(ExportDialog, FormatsProgressAndMargins) {
  struct PathCase {
    const char* path;
    int format;
  } paths[] = {{"/a/site.htm", kExportHtml},      {"/a/SITE.RTF", kExportRtfOneFile}, {"/a/notes.txt", kExportText},
               {"/a/notes.ASC", kExportText},     {"prog.c", kExportText},            {"unit.pas", kExportText},
               {"/a/sans extension", kExportHtml}, {"/a.rtf/x.yka", kExportHtml}};
  for (const auto& c : paths) EXPECT_EQ(ExportFormatOfPath(c.path), c.format) << c.path;

  EXPECT_EQ(ListTypeOf(kExportHtml), TNyListType::ltHtml);
  EXPECT_EQ(ListTypeOf(kExportRtfOneFile), TNyListType::ltOneFile);
  EXPECT_EQ(ListTypeOf(kExportRtfPerPage), TNyListType::ltManyFiles);
  EXPECT_EQ(ListTypeOf(kExportText), TNyListType::ltOneFile);
  EXPECT_TRUE(WritesOneFile(kExportText));
  EXPECT_FALSE(WritesOneFile(kExportHtml));
  // Four entries in the dialog's order; only HTML and text can run here.
  ASSERT_EQ(ExportFormatEntries().size(), 4u);
  std::vector<int> available;
  for (const auto& e : ExportFormatEntries())
    if (e.available) available.push_back(e.format);
  EXPECT_EQ(available, (std::vector<int>{kExportHtml, kExportText}));

  struct ProgressCase {
    int pag, tot, phase;
    const char* text;
  } progress[] = {{0, 4, 1, "Exportation, phase 1: 0%"},
                  {3, 4, 2, "Exportation, phase 2: 75%"},
                  {1, 3, 3, "Exportation, phase 3: 33%"},
                  {0, 0, 1, "Exportation, phase 1: 0%"}};  // an empty phase divides by nothing
  for (const auto& c : progress) EXPECT_EQ(ExportProgressText(c.pag, c.tot, c.phase), c.text);

  struct MarginCase {
    const char* text;
    int32_t margin;
  } margins[] = {{"12", 12}, {"0", 0}, {"", -1}, {"abc", -1}, {"7px", -1}, {"-1", -1}, {"-5", -1},
                 {"99999999999", -1}};
  for (const auto& c : margins) EXPECT_EQ(GlobalMarginOfText(c.text), c.margin) << c.text;
  EXPECT_EQ(GlobalMarginText(-1), "");
  EXPECT_EQ(GlobalMarginText(GlobalMarginOfText("25")), "25");
}

TEST(ExportDialog, RemembersFolderAndWatermarkPerFormat) {
  DialogFixture f;
  {
    // Nothing remembered: the default folder; the proposed file's extension picks HTML.
    ExportDialogModel m = f.Model();
    EXPECT_EQ(m.Format(), kExportHtml);
    EXPECT_EQ(m.folder, f.doc.dir / "defaut");
    EXPECT_EQ(m.mainFileName, "voiles.htm");
    m.folder = f.doc.dir / "html";
    m.watermark = "fait main";
    m.SetFormat(kExportText);  // the HTML values are kept on the way
    EXPECT_EQ(m.mainFileName, "voiles.txt");
    EXPECT_EQ(m.folder, f.doc.dir / "html");  // the last folder used ("ExpDir")
    EXPECT_EQ(m.watermark, "");
    m.folder = f.doc.dir / "texte";
    m.Store();
    m.SetFormat(kExportHtml);
    EXPECT_EQ(m.folder, f.doc.dir / "html");
    EXPECT_EQ(m.watermark, "fait main");
    EXPECT_EQ(m.mainFileName, "voiles.txt");  // HTML names no main file
  }
  EXPECT_EQ(f.settings.ReadSetting("exp\\5", "expPathInWindow"), f.doc.dir / "texte");
  // A text file proposed opens on the text format and its remembered folder.
  ExportDialogModel m = f.Model("/docs/notes.asc");
  EXPECT_EQ(m.Format(), kExportText);
  EXPECT_EQ(m.folder, f.doc.dir / "texte");
  EXPECT_EQ(m.mainFileName, "notes.asc");
  // The text list has the pages only, all checked, sorted by caption.
  std::vector<std::string> titles;
  for (const auto& row : m.Rows()) {
    EXPECT_TRUE(row.checked);
    titles.push_back(row.title);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
}

TEST(ExportDialog, HtmlRunWritesTheCheckedPagesAsTheSiteExportDoes) {
  DialogFixture f;
  ExportDialogModel m = f.Model();
  // The three shared files and one row per page.
  ASSERT_EQ(m.Rows().size(), 6u);
  m.SetChecked(f.RowOf(m, f.pages["Beta"]), false);
  m.SetChecked(f.RowOf(m, file_row::kStyleSheet), false);  // shared files are written all the same
  EXPECT_EQ(m.CheckedPages(), (std::vector<int32_t>{f.pages["Alpha"], f.pages["Gamma"]}));
  m.folder = f.doc.dir / "sortie/site";  // made when missing
  std::vector<std::string> progress;
  ASSERT_TRUE(m.Run([&](const std::string& text, int) { progress.push_back(text); }));
  EXPECT_EQ(m.ExportedFolder(), f.doc.dir / "sortie/site");
  EXPECT_EQ(progress.front(), "Exportation, phase 1: 0%");
  EXPECT_NE(std::find(progress.begin(), progress.end(), "Exportation, phase 1: 50%"), progress.end());

  // The same pages exported directly give the same files, byte for byte.
  TYKAtoHtml html(*f.doc.doc, f.options, f.data);
  ASSERT_TRUE(html.SetExportPath(f.doc.dir / "direct"));
  ASSERT_TRUE(html.ExportPages({f.pages["Alpha"], f.pages["Gamma"]}));
  const auto written = Tree(f.doc.dir / "sortie/site");
  EXPECT_EQ(written, Tree(f.doc.dir / "direct"));
  const FileNaming& n = html.Naming();
  EXPECT_TRUE(written.count(n.FileNameOf(*f.doc.doc->FindObject(f.pages["Gamma"]), 0)));
  EXPECT_FALSE(written.count(n.FileNameOf(*f.doc.doc->FindObject(f.pages["Beta"]), 0)));
  EXPECT_TRUE(written.count("site_style.css"));
  // The folder is remembered, and the list shows the sizes of what was written.
  EXPECT_EQ(f.settings.ReadSetting("exp\\0", "expPathInWindow"), f.doc.dir / "sortie/site");
  EXPECT_FALSE(m.Rows()[f.RowOf(m, f.pages["Gamma"])].size.empty());
  EXPECT_TRUE(m.Rows()[f.RowOf(m, f.pages["Beta"])].size.empty());
  EXPECT_FALSE(m.Rows()[f.RowOf(m, f.pages["Beta"])].checked);  // checks survive the refill
}

TEST(ExportDialog, TextRunWritesOneFileOfTheCheckedPagesInListOrder) {
  DialogFixture f;
  ExportDialogModel m = f.Model("/docs/voiles.txt");
  m.folder = f.doc.dir / "texte";
  m.SetChecked(f.RowOf(m, f.pages["Beta"]), false);
  ASSERT_TRUE(m.Run(nullptr));
  EXPECT_EQ(Read(f.doc.dir / "texte/voiles.txt"), "untrois");
  m.CheckAll();
  m.mainFileName = "../../dehors/tout.txt";  // a name, never a path out of the folder
  ASSERT_TRUE(m.Run(nullptr));
  EXPECT_EQ(Read(f.doc.dir / "texte/tout.txt"), "undeuxtrois");
  EXPECT_FALSE(fs::exists(f.doc.dir / "dehors"));
  EXPECT_TRUE(f.messages.Texts().empty());
  m.mainFileName = "";
  EXPECT_FALSE(m.Run(nullptr));
  EXPECT_EQ(f.messages.Texts().size(), 1u);
}

TEST(ExportDialog, FolderErrors) {
  DialogFixture f;
  std::ofstream(f.doc.dir / "fichier") << "x";
  ExportDialogModel m = f.Model();
  m.folder = f.doc.dir / "fichier/sous";  // below a file: it cannot be made
  EXPECT_FALSE(m.CheckFolder());
  ASSERT_EQ(f.messages.Texts().size(), 1u);
  EXPECT_EQ(f.messages.Texts()[0],
            "Erreur du r\xC3\xA9pertoire de destination: il n'existe pas ou votre utilisateur MS Windows a des "
            "droits insuffisants. Cela doit \xC3\xAAtre corrig\xC3\xA9.");
  EXPECT_FALSE(m.Run(nullptr));
  EXPECT_EQ(f.messages.Texts().size(), 2u);  // the export's own message
  m.folder = f.doc.dir / "neuf/dossier";
  EXPECT_TRUE(m.CheckFolder());
  EXPECT_TRUE(fs::is_directory(f.doc.dir / "neuf/dossier"));
}

TEST(ExportDialog, HtmlOptionsGlobalOrDocument) {
  DialogFixture f;
  TYKAset& d = *f.doc.doc;
  d.SetModified(false);
  HtmlExportOptions global;
  global.extension = 1;
  global.pictureFolder = "photos";
  AcceptExportOptions(d, f.settings, global, true);
  EXPECT_FALSE(d.IsModified());
  EXPECT_EQ(LoadExportOptions(d, f.settings).pictureFolder, "photos");

  HtmlExportOptions own = global;
  own.extension = 4;
  own.pictureFolder = "images-doc";
  AcceptExportOptions(d, f.settings, own, false);
  EXPECT_TRUE(d.IsModified());
  EXPECT_EQ(LoadExportOptions(d, f.settings).PageExtension(), ".php");
  // Switching the radio buttons shows what each place holds.
  EXPECT_EQ(SwitchExportOptionsPlace(d, f.settings, true).pictureFolder, "photos");
  EXPECT_EQ(f.settings.ReadSetting("htmlexp", "expGlobal"), "1");
  EXPECT_EQ(SwitchExportOptionsPlace(d, f.settings, false).pictureFolder, "images-doc");
  EXPECT_EQ(f.settings.ReadSetting("htmlexp", "expGlobal"), "0");
  // Back to global for good: the document lets go of its own options.
  d.SetModified(false);
  global.pictureFolder = "partout";
  AcceptExportOptions(d, f.settings, global, true);
  EXPECT_TRUE(d.IsModified());
  EXPECT_TRUE(ExportOptionsAreGlobal(d, f.settings));
  EXPECT_EQ(d.ReadDocProperty("expimages"), "");
  EXPECT_EQ(LoadExportOptions(d, f.settings).pictureFolder, "partout");
}

TEST(ExportDialog, PreviewExportsThePageOrTheSite) {
  DialogFixture f;
  TYKAset& d = *f.doc.doc;
  std::vector<std::string> phases;
  auto progress = [&](int, int, int phase) { phases.push_back(std::to_string(phase)); };
  const std::string folder = f.doc.dir / "TmpHP";
  TYKAtoHtml naming(d, f.options, f.data);
  auto fileOf = [&](const std::string& caption) {
    return folder + "/" + naming.Naming().FileNameOf(*d.FindObject(f.pages[caption]), 0);
  };
  EXPECT_EQ(ExportForPreview(d, f.options, f.data, folder, f.pages["Beta"], progress), fileOf("Beta"));
  EXPECT_TRUE(fs::exists(fileOf("Beta")));
  EXPECT_FALSE(fs::exists(fileOf("Gamma")));  // one page only
  EXPECT_EQ(phases, std::vector<std::string>{"1"});
  // The whole hypertext opens on its cover page.
  EXPECT_EQ(ExportForPreview(d, f.options, f.data, folder, -1, nullptr), fileOf("Alpha"));
  EXPECT_TRUE(fs::exists(fileOf("Gamma")));
  // A page that is gone gives nothing to open.
  const int32_t beta = f.pages["Beta"];
  d.DeleteObject(d.FindObject(beta));
  EXPECT_EQ(ExportForPreview(d, f.options, f.data, folder, beta, nullptr), "");

  EXPECT_EQ(BrowserCommand("/usr/bin/navigateur", "/tmp/TmpHP/index.htm"),
            (std::vector<std::string>{"/usr/bin/navigateur", "file:///tmp/TmpHP/index.htm"}));
}

}  // namespace
}  // namespace tolvane::testing
