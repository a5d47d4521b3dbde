/*
 * Tests the site export end to end on a fixture of three pages. The cover links to the second
 * page, the second has accented text and a file name of its own, and the cover carries one
 * keyword. Each test builds a TYKAtoHtml from the document, options and data folder, calls
 * SetExportPath and then ExportPages, after which WrittenFiles, LocalPath, Naming and the
 * TYKAListHtmlToTx file list read the run's results. Other tests call StyleSheetText,
 * ScriptFileText or SearchPageText directly. Further cases cover links into another saved
 * hypertext, reading it once per run, failed writes reported as messages, nested keyword folders,
 * and search across earlier runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "../model/test_support.h"
#include "common/ansi.h"
#include "common/hex_id.h"
#include "convert/export_file_list.h"
#include "convert/site_export.h"
#include "model/links.h"
#include "model/object.h"

namespace tolvane::testing {
namespace {

// Reads a whole file as bytes; a missing file gives an empty string.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct SiteFixture {
  SiteFixture() {
    TYKAset& d = *doc.doc;
    d.SetExpPrefix("site");
    d.header().SetShort(hdr::kAuthors, 80, "");
    for (int i = 0; i < 3; ++i) pages.push_back(d.CreatePage());
    d.SetCoverPage(pages[0]->ObjectId());
    pages[0]->SetCaption("Accueil");
    // The cover's text links to page 1 through an eight-hex-digit tag of its id.
    pages[0]->SetContentText("<Z S0 >Bienvenue sur le site des voiles <$" +
                             HexDigits(static_cast<uint32_t>(pages[1]->ObjectId()), 8) + ">suite<%>" + '\0');
    pages[1]->SetCaption("Suite");
    pages[1]->SetContentText(std::string("<Z S0 >Caf\xE9 et th\xE9") + '\0');
    pages[1]->SetShortString(page_rec::kFileNameOverride, 41, "../suite.htm");
    pages[2]->SetCaption("Contact");
    pages[2]->SetContentText(std::string("<Z S0 >Ecrivez-nous") + '\0');
    TYKAoggetto* word = d.CreateObject(keyword);
    word->SetCaption("voile");
    pages[0]->SetI32(page_rec::kKeywords, word->ObjectId());
    // The scheme and trailing slash are stripped where the search page titles the host.
    options.domain = "ftp://www.example.org/";
  }
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (auto* p : pages) ids.push_back(p->ObjectId());
    return ids;
  }
  DocFixture doc;
  std::vector<TYKAtesto*> pages;
  // Extension 0, so pages end in ".htm".
  HtmlExportOptions options = [] {
    HtmlExportOptions o;
    o.extension = 0;
    return o;
  }();
  std::string data = std::string(TOLVANE_SOURCE_DIR) + "/data";
};

TEST(SiteExport, WritesEveryFileInThreePhases) {
  SiteFixture f;
  TYKAtoHtml html(*f.doc.doc, f.options, f.data);
  const std::filesystem::path out = f.doc.dir.path() / "site";
  ASSERT_TRUE(html.SetExportPath(out.string()));
  std::vector<std::tuple<int, int, int>> progress;
  html.OnExpProgress = [&](int pag, int tot, int phase) { progress.emplace_back(pag, tot, phase); };
  EXPECT_TRUE(html.ExportPages(f.Ids()));
  // Only phase 1 is reported, once per page.
  EXPECT_EQ(progress, (std::vector<std::tuple<int, int, int>>{{0, 3, 1}, {1, 3, 1}, {2, 3, 1}}));
  // Generated names are the prefix, '_', and the slot as six lowercased hex digits.
  const std::string p1 = "site_" + AnsiLowerCase(HexDigits(static_cast<uint32_t>(f.pages[1]->Slot()), 6)) + ".htm";
  for (const std::string& name : {std::string("index.htm"), p1, std::string("site_style.css"), std::string("site_js.js"),
                                  std::string("search-tolvane.htm"), std::string("voile.htm"), std::string("suite.htm")})
    EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
  // The redirect of a page with a name of its own stays in the folder.
  EXPECT_NE(Read(out / "suite.htm").find("CONTENT=\"0;URL=" + p1 + "\""), std::string::npos);
  // The "../" of the page's own name is dropped, so nothing lands in the parent folder.
  EXPECT_FALSE(std::filesystem::exists(f.doc.dir.path() / "suite.htm"));
  // Links between pages name the files written.
  EXPECT_NE(Read(out / "index.htm").find("href=\"" + p1 + "\""), std::string::npos);
  // The keyword page lists the pages that carry the keyword.
  EXPECT_NE(Read(out / "voile.htm").find("<li><a href=\"index.htm\">Accueil</a></li>"), std::string::npos);
  // WrittenFiles order is not checked, so both lists are sorted first.
  std::vector<std::string> files = html.WrittenFiles();
  std::sort(files.begin(), files.end());
  const std::string p2 = "site_" + AnsiLowerCase(HexDigits(static_cast<uint32_t>(f.pages[2]->Slot()), 6)) + ".htm";
  std::vector<std::string> expected = {"index.htm", p1, p2, "search-tolvane.htm", "site_index.htm", "site_js.js",
                                       "site_style.css", "suite.htm", "voile.htm"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);
}

// A name from the document's text keeps its accents on disk, spelt in UTF-8
// as the file system and browsers expect.
TEST(SiteExport, NamesFromTextAreUtf8OnDisk) {
  SiteFixture f;
  TYKAoggetto* word = f.doc.doc->CreateObject(keyword);
  word->SetCaption("\xE9t\xE9");
  f.pages[2]->SetI32(page_rec::kKeywords, word->ObjectId());
  TYKAtoHtml html(*f.doc.doc, f.options, f.data);
  const std::filesystem::path out = f.doc.dir.path() / "site";
  ASSERT_TRUE(html.SetExportPath(out.string()));
  ASSERT_TRUE(html.ExportPages(f.Ids()));
  // The keyword caption is in document characters; on disk the name is its UTF-8 spelling.
  EXPECT_TRUE(std::filesystem::exists(out / "\xC3\xA9t\xC3\xA9.htm"));
  EXPECT_FALSE(std::filesystem::exists(out / "\xE9t\xE9.htm"));
  EXPECT_EQ(html.LocalPath("\xE9t\xE9.htm"), (out / "\xC3\xA9t\xC3\xA9.htm").string());
  // LocalPath does the same conversion and drops "..", keeping the path inside the folder.
  EXPECT_EQ(html.LocalPath("../x.htm"), (out / "x.htm").string());
  // The file list finds it by that name.
  TYKAListHtmlToTx list(html);
  list.Refill();
  bool found = false;
  for (const auto& r : list.Rows())
    if (r.file == "\xE9t\xE9.htm") found = !r.size.empty();
  EXPECT_TRUE(found);
}

TEST(SiteExport, StyleSheetRules) {
  SiteFixture f;
  TYKAoggetto* titled = f.doc.doc->CreateObject(stileParagrafo);
  titled->SetCaption("Titre */ principal");
  titled->SetU8(78, 3);        // bold and italic
  titled->SetI16(94, 38);      // line height 10 mm
  titled->SetU8(100, 10);      // bullets
  titled->SetU8(85, 8 | 1);    // links struck out, bold, not underlined
  TYKAtoHtml html(*f.doc.doc, f.options, f.data);
  const std::string css = html.StyleSheetText();
  const std::string n = std::to_string(titled->Slot());
  // The sheet starts with its header comment and then the rule for style 0.
  EXPECT_EQ(css.rfind("/* Kelmori Tolvane CSS */\n\n/* [pas de style] */\ndiv.s0 {\n", 0), 0u) << css;
  EXPECT_NE(css.find("/* Titre * / principal */\ndiv.s" + n + " {\n\tfont-family:\"Arial\";\n\tfont-size:10pt;\n"
                     "\tcolor:#000000;\n\tfont-style:italic;\n\tfont-weight:bold;\n\tline-height:10mm;\n"
                     "\tmargin-left:3mm;\n\tmargin-right:3mm;\n\tmargin-top:0mm;\n\tmargin-bottom:0mm;\n"
                     "\ttext-indent:0mm;\n\ttext-align:left;\n\tlist-style-type:disc;\t}\n"
                     "a.s" + n + " {\n\tcolor:#0000FF;\n\tfont-weight:bold;\n\ttext-decoration:none;\n\t}\n"),
            std::string::npos)
      << css;
  // Style 0 has no line height, so its rule has no line-height line.
  EXPECT_EQ(css.find("div.s0 {\n\tfont-family:\"Arial\";\n\tfont-size:10pt;\n\tcolor:#000000;\n\tline-height"),
            std::string::npos);  // no line height set: no rule
}

TEST(SiteExport, ScriptFileAndSearchPage) {
  SiteFixture f;
  TYKAset& d = *f.doc.doc;
  // faxto gets ';' before the number. Each custom line becomes an input named idcustom_ plus the
  // label with blanks and the apostrophe made '_'. The apostrophe is escaped in the JS string, and
  // the remark is copied as it stands.
  d.WriteDocProperty("cartemail", "mailto:shop@example.org");
  d.WriteDocProperty("cartfax", "0123");
  d.WriteDocProperty("cartCustom", "Taille\nCouleur d'ici");
  d.WriteDocProperty("cartRemark", "Livraison l&#180;apr\xE8s-midi, 5$ & plus");
  TYKAtoHtml html(d, f.options, f.data);
  const std::string js = html.ScriptFileText();
  EXPECT_EQ(js.rfind("var sendto='mailto:shop@example.org';\nvar faxto=';0123';\nvar colpari='#80F0FF';\n"
                     "var coldisp='#80E0FF';\nvar ismail=true;\nvar rmk='Livraison l&#180;apr\xE8s-midi, 5$ & plus';\n",
                     0),
            0u)
      << js.substr(0, 200);
  for (const char* fn : {"function TolvaneF_open(", "function TolvaneF_openB(", "function TolvaneF_close(",
                         "function TolvaneF_over(", "function MyAddAndShowCart("})
    EXPECT_NE(js.find(fn), std::string::npos) << fn;
  EXPECT_NE(js.find("    write(\"Taille <input name=idcustom_Taille ><br>\")\n"
                    "    write(\"Couleur d\\'ici <input name=idcustom_Couleur_d_ici ><br>\")\n"),
            std::string::npos);

  struct HostCase {
    const char* domain;
    const char* host;
  } hosts[] = {{"ftp://www.example.org/", "www.example.org"}, {"http://example.org/", "example.org"},
               {"example.org", "localhost"},
               // The domain is the user's text: it cannot end the title or start a script.
               {"www.x</title><script>alert(1)</script>",
                "www.x&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;"}};
  for (const auto& h : hosts) {
    HtmlExportOptions o = f.options;
    o.domain = h.domain;
    TYKAtoHtml exporter(d, o, f.data);
    const std::string page = exporter.SearchPageText({f.pages[0], f.pages[1]});
    EXPECT_NE(page.find(std::string("<title>Rechercher - ") + h.host + "</title>"), std::string::npos) << h.domain;
    EXPECT_EQ(page.find("<script>alert"), std::string::npos) << h.domain;
    EXPECT_NE(page.find("<link href=\"site_style.css\""), std::string::npos);
    // The words of the pages, written into the page: accents as escapes.
    EXPECT_NE(page.find("{f:\"index.htm\",t:\"Accueil\",w:\"accueil bienvenue des le site suite sur voiles\"}"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("caf\\u00e9"), std::string::npos);
  }
  // Entities give the words the editor shows.
  f.pages[2]->SetContentText(std::string("<Z S0 >Un go&ucirc;ter &amp;&#233;t&eacute;") + '\0');
  // html was built before the text changed, yet it reads the new text.
  const std::string words = html.SearchPageText({f.pages[2]});
  EXPECT_NE(words.find("w:\"contact go\\u00fbter un \\u00e9t\\u00e9\""), std::string::npos) << words;
}


// A page and a picture whose files cannot be made (a folder holds their
// names): each is reported with its path, the page with its index, and the
// run goes on with the other files. The path is UTF-8 however the folder and
// the document's names are spelt, as every message is.
TEST(SiteExport, FailedWritesAreReportedEachWithItsPath) {
  struct Case {
    std::string prefix;  // document characters
    std::string folder;  // UTF-8
  };
  for (const Case& c : {Case{"site", "site"}, Case{"\xE9t\xE9", "s\xC3\xAFte"}}) {
    SiteFixture f;
    TYKAset& d = *f.doc.doc;
    d.SetExpPrefix(c.prefix);
    TYKAoggetto* picture = d.CreateObject(immagine);
    picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, "fond.gif");
    // The bytes form a GIF header, so the picture has content to write out.
    picture->SetContent(Bytes{'G', 'I', 'F', '8', '9', 'a'});
    f.pages[2]->SetI32(page_rec::kBackgroundPicture, picture->Slot());
    const std::filesystem::path out = f.doc.dir.path() / c.folder;
    TYKAtoHtml html(d, f.options, f.data);
    const std::string page = html.Naming().FileNameOf(*f.pages[2], 0);
    const std::string image = html.Naming().FileNameOf(*picture, 2);
    // A non-empty folder at each name makes writing that file fail.
    for (const std::string& blocked : {page, image}) {
      std::filesystem::create_directories(out / AnsiToUtf8(blocked));
      std::ofstream(out / AnsiToUtf8(blocked) / "keep") << "x";
    }
    ASSERT_TRUE(html.SetExportPath(out.string()));
    // ExportPages reports failure but still writes the other files, index.htm among them.
    EXPECT_FALSE(html.ExportPages(f.Ids()));
    const std::vector<std::string> shown = f.doc.fake.messages.Texts();
    // A page's message adds " - Pag." and its slot; a picture's message gives only the path.
    for (const std::string& expected :
         {"Erreur (" + (out / AnsiToUtf8(page)).string() + ") - Pag." + std::to_string(f.pages[2]->Slot()),
          "Erreur (" + (out / AnsiToUtf8(image)).string() + ")"})
      EXPECT_EQ(std::count(shown.begin(), shown.end(), expected), 1) << c.folder << ": " << expected;
    EXPECT_EQ(shown.size(), 2u) << c.folder;
    EXPECT_TRUE(std::filesystem::exists(out / "index.htm")) << c.folder;
    const std::vector<std::string>& written = html.WrittenFiles();
    // The failed page is not listed as written.
    EXPECT_EQ(std::count(written.begin(), written.end(), page), 0) << c.folder;
  }
}

// Links into another hypertext name the files its own export writes: its
// long prefix, and its path read as link following reads it.
TEST(SiteExport, LinksIntoAnotherHypertext) {
  SiteFixture f;
  TYKAset& d = *f.doc.doc;
  const std::filesystem::path folder = f.doc.dir.path();
  // The document is saved first, so relative addresses resolve against its folder.
  ASSERT_TRUE(d.Save((folder / "ici.yka").string()));
  int32_t target = -1, slot = -1;
  {
    DocFixture other;
    TYKAset& o = *other.doc;
    o.SetExpPrefix("un-prefixe-bien-long");
    o.SetCoverPage(o.CreatePage()->ObjectId());
    TYKAtesto* page = o.CreatePage();
    target = page->ObjectId(), slot = page->Slot();
    std::filesystem::create_directories(folder / "mes docs");
    ASSERT_TRUE(o.Save((folder / "autre.yka").string()));
    // The other document is saved beside this one and again in a subfolder whose name has a blank.
    ASSERT_TRUE(o.Save((folder / "mes docs" / "autre.yka").string()));
  }
  // The other document's long prefix is used in full.
  const std::string file = "un-prefixe-bien-long_" + AnsiLowerCase(HexDigits(static_cast<uint32_t>(slot), 6)) + ".htm";
  const std::string page = "|" + std::to_string(target);
  struct Case {
    std::string address, href;
  } cases[] = {
      {"tolvane:autre.yka" + page, file},
      {"tolvane:mes docs\\autre.yka" + page, "mes%20docs/" + file},
      // Written on a system with drive letters: the file beside the document.
      {"tolvane:C:\\Travail\\autre.yka" + page, file},
  };
  TYKAtoHtml html(d, f.options, f.data);
  for (const auto& c : cases) {
    // Register returns the created link object, or null when the address gives none.
    TYKAoggetto* link = d.Register(d.AddAddressLink(c.address));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(html.Naming().FileNameOf(*link), c.href) << c.address;
  }
}

// Counts the files opened for reading, by path.
class CountingFiles : public FaultFileSystem {
 public:
  // Wraps the POSIX file system and counts each OpenRead by path before passing it on.
  CountingFiles() : FaultFileSystem(MakePosixFileSystem()) {}
  std::shared_ptr<ReadableFile> OpenRead(const std::string& path) override {
    ++opened[path];
    return FaultFileSystem::OpenRead(path);
  }
  std::map<std::string, int> opened;
};

// Another hypertext is read once per export run however many links lead
// into it (reading it opens it whole), and its prefix, whatever it holds,
// names files inside the folder as its own export does.
TEST(SiteExport, AnotherHypertextIsReadOncePerRun) {
  DocFixture fx;
  CountingFiles files;
  FakePlatform& fake = fx.fake;
  // The document runs on the fixture's platform with CountingFiles in place of its file system, so
  // its reads are counted.
  TYKAset d(Platform{fake.messages, fake.ui, fake.system, files, *fake.random, fake.settings});
  const std::filesystem::path folder = fx.dir.path();
  const std::string other = (folder / "autre.yka").string();
  int32_t target = -1, slot = -1;
  {
    DocFixture o;
    // The prefix climbs out of the folder; names use only its last part.
    o.doc->SetExpPrefix("../../../un-prefixe-dehors");
    o.doc->SetCoverPage(o.doc->CreatePage()->ObjectId());
    TYKAtesto* page = o.doc->CreatePage();
    target = page->ObjectId(), slot = page->Slot();
    ASSERT_TRUE(o.doc->Save(other));
  }
  d.SetExpPrefix("ici");
  TYKAtesto* page = d.CreatePage();
  d.SetCoverPage(page->ObjectId());
  std::string text = "<Z S0 >";
  std::vector<TYKAoggetto*> links;
  for (int i = 0; i < 2; ++i) {
    links.push_back(d.Register(d.AddAddressLink("tolvane:autre.yka|" + std::to_string(target))));
    ASSERT_NE(links.back(), nullptr);
    text += "<$" + HexDigits(static_cast<uint32_t>(links.back()->ObjectId()), 8) + ">lien<%>";
  }
  page->SetContentText(text + '\0');
  ASSERT_TRUE(d.Save((folder / "ici.yka").string()));

  // The baseline: how many opens one read of the other document takes.
  files.opened.clear();
  ReadForeignDocument(d, other);
  const int once = files.opened[other];
  ASSERT_GT(once, 0);

  HtmlExportOptions options;
  options.extension = 0;
  TYKAtoHtml html(d, options, std::string(TOLVANE_SOURCE_DIR) + "/data");
  ASSERT_TRUE(html.SetExportPath((folder / "site").string()));
  // Two links lead there, yet each run opens it only as often as one read does.
  for (int run = 1; run <= 2; ++run) {
    files.opened.clear();
    ASSERT_TRUE(html.ExportPages({page->ObjectId()}));
    EXPECT_EQ(files.opened[other], once) << "run " << run;
  }
  const std::string href = "un-prefixe-dehors_" + AnsiLowerCase(HexDigits(static_cast<uint32_t>(slot), 6)) + ".htm";
  for (const TYKAoggetto* link : links) EXPECT_EQ(html.Naming().FileNameOf(*link), href);
  // Naming the links after the run opens nothing more.
  EXPECT_EQ(files.opened[other], once);  // still the run's reading
  EXPECT_NE(Read(folder / "site" / AnsiToUtf8(html.Naming().FileNameOf(*page, 0))).find("href=\"" + href + "\""),
            std::string::npos);
}

// Keyword pages in a folder of any depth link back to the site's files.
TEST(SiteExport, KeywordPagesInNestedFolders) {
  struct Case {
    const char* folder;
    const char* word;
    std::string page, up;
  } cases[] = {{"util", "voile", "util/voile.htm", "../"},
               {"a/b", "voile", "a/b/voile.htm", "../../"},
               {"", "mer/vent", "mer/vent.htm", "../"}};
  for (const auto& c : cases) {
    SiteFixture f;
    f.doc.doc->ObjectAt(keyword, 0)->SetCaption(c.word);
    // Keyword pages go to their own folder only when one is named.
    f.options.separateKeywords = *c.folder != '\0';
    f.options.keywordFolder = c.folder;
    TYKAtoHtml html(*f.doc.doc, f.options, f.data);
    const std::filesystem::path out = f.doc.dir.path() / "site";
    ASSERT_TRUE(html.SetExportPath(out.string()));
    ASSERT_TRUE(html.ExportPages(f.Ids()));
    const std::string text = Read(out / c.page);
    EXPECT_NE(text.find("<link href=\"" + c.up + "site_style.css\""), std::string::npos) << c.page;
    EXPECT_NE(text.find("<li><a href=\"" + c.up + "index.htm\">"), std::string::npos) << c.page << text;
  }
}

// Exporting some pages again keeps every page of the site in its search.
TEST(SiteExport, SearchCoversTheWholeSite) {
  SiteFixture f;
  TYKAset& d = *f.doc.doc;
  ASSERT_TRUE(d.Save((f.doc.dir.path() / "ici.yka").string()));
  const std::filesystem::path out = f.doc.dir.path() / "site";
  // Returns the captions of the fixture's pages that appear as titles in the search page on disk.
  auto indexed = [&] {
    const std::string page = Read(out / "search-tolvane.htm");
    std::vector<std::string> titles;
    for (auto* p : f.pages)
      if (page.find(",t:\"" + p->ObjectCaption() + "\"") != std::string::npos) titles.push_back(p->ObjectCaption());
    return titles;
  };
  {
    TYKAtoHtml html(d, f.options, f.data);
    ASSERT_TRUE(html.SetExportPath(out.string()));
    ASSERT_TRUE(html.ExportPages({f.pages[0]->ObjectId(), f.pages[1]->ObjectId()}));
  }
  EXPECT_EQ(indexed(), (std::vector<std::string>{"Accueil", "Suite"}));
  // A file of that name that another document wrote is not this site's page.
  const std::string p2 = "site_" + AnsiLowerCase(HexDigits(static_cast<uint32_t>(f.pages[2]->Slot()), 6)) + ".htm";
  // This file carries page 2's id but names another document, and the next run leaves Contact
  // unindexed.
  std::ofstream(out / p2) << "<!-- pagTolvane=\"" << f.pages[2]->ObjectId() << ";autre.yka\" -->";
  {
    TYKAtoHtml html(d, f.options, f.data);
    ASSERT_TRUE(html.SetExportPath(out.string()));
    ASSERT_TRUE(html.ExportPages({f.pages[1]->ObjectId()}));
  }
  // Only page 1 was exported, yet Accueil stays indexed from the earlier run's file.
  EXPECT_EQ(indexed(), (std::vector<std::string>{"Accueil", "Suite"}));
  {
    TYKAtoHtml html(d, f.options, f.data);
    ASSERT_TRUE(html.SetExportPath(out.string()));
    ASSERT_TRUE(html.ExportPages({f.pages[2]->ObjectId()}));
  }
  EXPECT_EQ(indexed(), (std::vector<std::string>{"Accueil", "Suite", "Contact"}));
}

TEST(SiteExport, FileListRowsVersionsAndChecks) {
  SiteFixture f;
  TYKAset& d = *f.doc.doc;
  TYKAtoHtml html(d, f.options, f.data);
  ASSERT_TRUE(html.SetExportPath((f.doc.dir.path() / "site").string()));
  ASSERT_TRUE(html.ExportPages(f.Ids()));
  // Page 2's generation is raised to 50 after the export.
  f.pages[2]->SetGeneration(50);
  TYKAListHtmlToTx list(html);
  int reloads = 0;
  list.OnReload = [&] { ++reloads; };
  // Refill calls OnReload once.
  list.Refill();
  EXPECT_EQ(reloads, 1);
  std::vector<std::string> titles;
  for (const auto& r : list.Rows()) titles.push_back(r.title);
  // Rows come in title order, the fixed script, search and style rows among the pages.
  EXPECT_EQ(titles, (std::vector<std::string>{"Accueil", "Contact", "Panier  / Scripts", "Rechercher", "Styles du texte",
                                              "Suite", "voile"}));
  const FileListRow& home = list.Rows()[0];
  EXPECT_EQ(home.file, "index.htm");
  EXPECT_EQ(home.type, "Page");
  EXPECT_FALSE(home.size.empty());  // the file exists
  EXPECT_EQ(list.FileNames(home), std::vector<std::string>{"index.htm"});
  const FileListRow& keywordRow = list.Rows()[6];
  EXPECT_EQ(keywordRow.file, "voile.htm");
  // The keyword row takes the version of page 0, the page that carries the keyword.
  EXPECT_EQ(keywordRow.version, f.pages[0]->GetGeneration());

  // Column 6 sorts by version, so Contact, at 50, ends up last.
  list.SortByColumn(6);
  EXPECT_EQ(list.Rows().back().title, "Contact");  // the newest version last
  // CheckByVersion(50) checks six of the seven rows.
  list.CheckByVersion(50);
  int checked = 0;
  for (const auto& r : list.Rows()) checked += r.checked;
  EXPECT_EQ(checked, 6);
  // MarkChanged(50) raises page 2 to 51 and leaves page 0 below 50.
  list.MarkChanged(50);
  EXPECT_EQ(f.pages[2]->GetGeneration(), 51);
  EXPECT_LT(f.pages[0]->GetGeneration(), 50);
  // The one-file list type shows pages only, with no file names.
  list.listType = TNyListType::ltOneFile;
  list.Refill();
  EXPECT_EQ(list.Rows().size(), 3u);  // pages only, without files
  EXPECT_TRUE(list.Rows()[0].file.empty());
}

}  // namespace
}  // namespace tolvane::testing
