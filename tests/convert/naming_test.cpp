/*
 * Tests how the HTML export names its files and how it reads and stores its options. A FileNaming
 * built from a document, an HtmlExportOptions value and a prefix is asked for the file names of
 * pages, pictures and links in several modes. The options and the document header are then changed
 * under the same FileNaming, and the later results show that it sees those changes. ContainedPath
 * is checked on its own for reducing any path to one inside the export folder. LoadExportOptions
 * and StoreExportOptions move options between document properties and the settings store, and the
 * hypertext and dialog settings are stored and read back.
 */
#include <gtest/gtest.h>

#include "../model/test_support.h"
#include "common/hex_id.h"
#include "convert/export_settings.h"
#include "convert/file_naming.h"
#include "convert/html_filters.h"
#include "convert/html_options.h"
#include "platform/settings_store.h"

namespace tolvane::testing {
namespace {

// Three pages play three roles: the cover, an ordinary page, and a page whose own file name climbs
// out of the folder and holds a blank.
TEST(Naming, FileNamesOfPagesAndResources) {
  DocFixture f;
  TYKAset& d = *f.doc;
  TYKAtesto* cover = d.CreatePage();
  TYKAtesto* page = d.CreatePage();
  TYKAtesto* named = d.CreatePage();
  named->SetShortString(page_rec::kFileNameOverride, 41, "../../etc/mes pages.htm");
  d.SetCoverPage(cover->ObjectId());
  // The picture stores a full Windows path. With original names off, only its extension survives,
  // lowercased into the generated name; with them on, its last part is kept as it is.
  TYKAoggetto* picture = d.CreateObject(immagine);
  picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, "C:\\Photos\\Vue.JPG");
  // The placed object has no file of its own. It points to the picture by slot, so its name is the
  // picture's name.
  TYKAoggetto* placed = d.CreateObject(immagineNew);
  placed->SetI32(placed_rec::kMainPicture, picture->Slot());
  // The two links differ in outcome: "notes.PDF" gets a generated "g" name with a lowercased
  // extension, while "film.mov" keeps its caption as the name even with original names off.
  TYKAoggetto* file = d.CreateObject(genLink);
  file->SetShortString(link_rec::kCaption, link_rec::kFileNameSize, "notes.PDF");
  TYKAoggetto* movie = d.CreateObject(genLink);
  movie->SetShortString(link_rec::kCaption, link_rec::kFileNameSize, "film.mov");

  HtmlExportOptions o;
  // Extension 0 gives ".htm" in every case below; extension 1 later gives ".html".
  o.extension = 0;
  // "site" is the prefix. Mode 0 joins it with '_' and mode 1 with '-', followed by the slot as
  // six hex digits, e.g. "site_" + digits + ".htm".
  FileNaming n(d, o, "site");
  struct Case {
    const TYKAoggetto* object;
    int mode;
    std::string name;
  } plain[] = {
      {cover, 0, "index.htm"},  // the cover file name option of a new document
      {cover, 1, "site-index.htm"},
      {page, 0, "site_" + HexDigits(static_cast<uint32_t>(page->Slot()), 6) + ".htm"},
      {page, 1, "site-" + HexDigits(static_cast<uint32_t>(page->Slot()), 6) + ".htm"},
      {named, 0, "site_" + HexDigits(static_cast<uint32_t>(named->Slot()), 6) + ".htm"},  // own names are off
      {picture, 2, "site_i" + HexDigits(static_cast<uint32_t>(picture->Slot()), 6) + ".jpg"},
      {placed, 0, "site_i" + HexDigits(static_cast<uint32_t>(picture->Slot()), 6) + ".jpg"},
      {file, 2, "site_g" + HexDigits(static_cast<uint32_t>(file->Slot()), 6) + ".pdf"},
      {movie, 2, "film.mov"},
  };
  // The expected name is streamed as the failure message, so a failing row names itself.
  for (const auto& c : plain) EXPECT_EQ(n.FileNameOf(*c.object, c.mode), c.name) << c.name;

  // The options change after n was built; the expectations below show that n sees the new values.
  o.ownPageNames = o.originalNames = o.separateImages = true;
  o.extension = 1;
  // With the cover file name option off, the cover gets the prefixed name "site_index.html"
  // instead of a fixed name.
  d.header().SetU8(hdr::kCoverFileName, 0);
  EXPECT_EQ(n.FileNameOf(*cover, 0), "site_index.html");
  // Own names stay in the export folder itself, whatever they hold.
  EXPECT_EQ(n.FileNameOf(*named, 0), "etc_mes_pages.htm");
  // Mode 1 ignores the page's own name and takes the generated hyphen name with the new extension.
  EXPECT_EQ(n.FileNameOf(*named, 1), "site-" + HexDigits(static_cast<uint32_t>(named->Slot()), 6) + ".html");
  EXPECT_EQ(n.FileNameOf(*picture, 2), "images/Vue.JPG");
  // The "index" property names the cover once the header byte is 1. Its path is reduced in the
  // same way: "/tmp/../../x.htm" becomes "tmp_x.htm".
  d.WriteDocProperty("index", "/tmp/../../x.htm");
  d.header().SetU8(hdr::kCoverFileName, 1);
  EXPECT_EQ(n.FileNameOf(*cover, 0), "tmp_x.htm");
  // A prefix holding ".." parts is cut to its last part, so "../../pre" yields "pre-" names.
  FileNaming hostile(d, o, "../../pre");
  EXPECT_EQ(hostile.FileNameOf(*page, 1), "pre-" + HexDigits(static_cast<uint32_t>(page->Slot()), 6) + ".html");
  // A keyword asked in the default mode gets an empty name.
  EXPECT_EQ(n.FileNameOf(*d.CreateObject(keyword)), "");
}

// The rows show roots, drive letters and UNC backslashes dropped, backslashes turned into '/', and
// "." and ".." parts removed without popping a parent: "a/./../b" gives "a/b", and a bare ".."
// gives "".
TEST(Naming, ContainedPaths) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a/b.htm", "a/b.htm"},       {"../a.htm", "a.htm"},     {"/etc/passwd", "etc/passwd"},
      {"C:\\x\\y.htm", "x/y.htm"}, {"a/./../b", "a/b"},       {"..", ""},
      {"\\\\server\\s\\f", "server/s/f"},
  };
  for (const auto& c : cases) EXPECT_EQ(ContainedPath(c.in), c.out) << c.in;
  // The explicit length keeps the 0 byte in the input. It is dropped rather than taken as the end,
  // so "a\0b" gives "ab".
  EXPECT_EQ(ContainedPath(std::string_view("a\0b", 3)), "ab");
}

TEST(Naming, ExportOptionsComeFromTheDocumentOrTheSettings) {
  DocFixture f;
  TYKAset& d = *f.doc;
  ScriptedMessages messages;
  SettingsStore settings(f.fake.settings, nullptr, messages);
  // With nothing stored anywhere, these are the defaults LoadExportOptions falls back on.
  HtmlExportOptions o = LoadExportOptions(d, settings);
  EXPECT_TRUE(o.metaTitle);
  EXPECT_FALSE(o.separateImages);
  EXPECT_EQ(o.extension, 0);
  EXPECT_EQ(o.pictureFolder, "images");
  EXPECT_EQ(o.keywordFolder, "util");
  EXPECT_EQ(o.domain, "tobeconfigured");
  settings.WriteSetting("htmlexp", "expSepImage", "1");
  settings.WriteSetting("htmlexp", "expMetaTitle", "0");
  // A stored "expTipoExt" of 4 maps to the ".php" page extension.
  settings.WriteSetting("htmlexp", "expTipoExt", "4");
  // The domain comes from the chosen transfer configuration: "NumSelectedConf0" = 2 selects the
  // section "ftpnet\2", whose "www" key is read.
  settings.WriteSetting("ftpnet", "NumSelectedConf0", "2");
  settings.WriteSetting("ftpnet\\2", "www", "www.example.org");
  o = LoadExportOptions(d, settings);
  EXPECT_TRUE(o.separateImages);
  EXPECT_FALSE(o.metaTitle);
  EXPECT_EQ(o.PageExtension(), ".php");
  EXPECT_EQ(o.domain, "www.example.org");
  // A document with its own options uses them, settings or not.
  d.WriteDocProperty("exporigname", "1");
  // 9 is outside the known extension codes. separateImages also returns to false, which shows that
  // the document's options replace the settings rather than merge with them.
  d.WriteDocProperty("exptipoext", "9");
  o = LoadExportOptions(d, settings);
  EXPECT_TRUE(o.originalNames);
  EXPECT_FALSE(o.separateImages);
  EXPECT_EQ(o.extension, 0);  // out of range: the default
}


TEST(Naming, WhatTheExportDialogsStore) {
  DocFixture f;
  TYKAset& d = *f.doc;
  ScriptedMessages messages;
  SettingsStore settings(f.fake.settings, nullptr, messages);
  HtmlExportOptions o;
  o.separateImages = true;
  o.extension = 3;
  o.pictureFolder = "img";
  // Global options go to the settings; the document's own options win once stored.
  StoreExportOptions(d, settings, o, true);
  EXPECT_TRUE(ExportOptionsAreGlobal(d, settings));
  EXPECT_EQ(LoadExportOptions(d, settings).PageExtension(), ".shtml");
  EXPECT_EQ(LoadExportOptions(d, settings).pictureFolder, "img");
  o.extension = 1;
  // Storing with false keeps the options in the document and writes expGlobal = "0" to the
  // settings.
  StoreExportOptions(d, settings, o, false);
  EXPECT_FALSE(ExportOptionsAreGlobal(d, settings));
  EXPECT_EQ(settings.ReadSetting("htmlexp", "expGlobal"), "0");
  EXPECT_EQ(LoadExportOptions(d, settings).PageExtension(), ".html");

  // A new document reads with the cover name option on and the name "index.htm".
  HypertextExportSettings h = ReadHypertextExportSettings(d);
  EXPECT_TRUE(h.coverFileNameOn);
  EXPECT_EQ(h.coverFileName, "index.htm");
  h.exportPrefix = "mon site <web> trop long pour le champ";
  h.coverFileName = "accueil.php";
  h.cartEmail = "l'achat@example.org";
  h.titlePrefix = std::string(100, 't');
  // One store both checks and rewrites each field. The message about the extension is only a
  // warning, as the stored name below shows.
  StoreHypertextExportSettings(d, h, messages);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Le nom indiqu\xC3\xA9 doit terminer avec .htm ou .html"});
  EXPECT_EQ(d.ExpPrefix(), "mon_site__web__t");  // 16 characters, file-name safe
  EXPECT_EQ(d.ReadDocProperty("index"), "accueil.php");  // stored all the same
  EXPECT_EQ(d.ReadDocProperty("cartemail"), "l&#180;achat@example.org");
  EXPECT_EQ(d.ReadDocProperty("titleprefix").size(), 79u);
  h.coverFileName.clear();  // an empty name switches the option off
  StoreHypertextExportSettings(d, h, messages);
  // After the empty name, the header byte for the option is 0.
  EXPECT_EQ(d.header().U8(hdr::kCoverFileName), 0);

  // Dialog settings are kept per index, and the folder also goes to the "ExpDir" option. An index
  // never stored reads an empty folder.
  StoreExportDialogSettings(settings, 0, {"/home/moi/site", "fait avec soin"});
  EXPECT_EQ(ReadExportDialogSettings(settings, 0).watermark, "fait avec soin");
  EXPECT_EQ(ReadExportDialogSettings(settings, 5).folder, "");
  EXPECT_EQ(settings.ReadOption("ExpDir"), "/home/moi/site");
}

}  // namespace
}  // namespace tolvane::testing
