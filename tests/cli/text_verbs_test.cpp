// tolvane-cli import-text and export-text: a text file into a new page of a
// saved document and back out, pages counted by their index.
#include <gtest/gtest.h>

#include <string>

#include "cli_run.h"
#include "model/object.h"
#include "model/ordered_tree.h"

namespace tolvane {
namespace {

using namespace std::string_literals;

std::string Read(const std::string& path) { return std::string(AsText(testing::ReadAll(path))); }

// A document with pages 0 and 1, page 1 freed: slots, not positions among
// the pages in use, name pages.
std::string TwoSlotDocument(const testing::TempDir& dir) {
  testing::DocFixture f;
  TYKAset& doc = *f.doc;
  TYKAtesto* cover = doc.CreatePage();
  cover->SetContentText("<Z S0 >Cover<Z S0 >page\0"s);
  doc.DeleteObject(doc.CreatePage());
  doc.SetCoverPage(cover->ObjectId());
  const std::string file = dir / "doc.yka";
  EXPECT_TRUE(doc.Save(file));
  return file;
}

TEST(CliText, ImportedTextComesBackOutOfItsPage) {
  testing::TempDir dir;
  const std::string doc = TwoSlotDocument(dir), in = dir / "in.txt", out = dir / "out.txt";
  testing::WriteAll(in, ToBytes("a<b & c\r\n\tcaf\xE9\nlast line\n"));

  CliRun imported = Cli("import-text " + doc + " " + in, dir);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "1\n");  // the free slot is taken again

  CliRun exported = Cli("export-text " + doc + " --page 1 " + out, dir);
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(Read(out), "a<b & c\r\n        caf\xE9\r\nlast line");

  // Without --page, the cover page.
  ASSERT_EQ(Cli("export-text " + doc + " " + out, dir).status, 0);
  EXPECT_EQ(Read(out), "Cover\r\npage");

  // The page is saved with its markup, and listed in the page tree.
  testing::DocFixture f;
  ASSERT_TRUE(f.doc->Open(doc));
  const TYKAtesto* page = f.doc->Page(1);
  ASSERT_TRUE(page && !page->IsFree());
  EXPECT_EQ(ContentText(*page), "<Z S0 >a&lt;b &#38; c<Z S0 >        caf\xE9<Z S0 >last line\0"s);
  TYKAorderedTree tree(*f.doc, testoHtml);
  tree.Load();
  ASSERT_TRUE(tree.Root());
  bool listed = false;
  for (const auto& node : tree.Root()->children) listed = listed || node->id == page->ObjectId();
  EXPECT_TRUE(listed);

  // A second import adds a page at the end.
  EXPECT_EQ(Cli("import-text " + doc + " " + in, dir).out, "2\n");
}

TEST(CliText, FailuresLeaveTheDocumentAsItWas) {
  testing::TempDir dir;
  const std::string doc = TwoSlotDocument(dir), out = dir / "out.txt";
  const Bytes before = testing::ReadAll(doc);
  struct Case {
    std::string args;
    int status;
    std::string err;
  } cases[] = {
      {"import-text " + doc + " " + (dir / "absent.txt"), 1, (dir / "absent.txt") + " cannot be read"},
      {"import-text " + doc + " " + dir.path().string(), 1, "cannot be read"},
      {"export-text " + doc + " --page 1 " + out, 1, "no page 1 in " + doc},
      {"export-text " + doc + " --page 7 " + out, 1, "no page 7 in " + doc},
      {"export-text " + doc + " --page 0 " + dir.path().string(), 1, dir.path().string() + " cannot be written"},
      {"export-text " + doc + " --page -1 " + out, 2, "--page needs a whole number from 0 up, not \"-1\""},
      {"export-text " + doc + " --page", 2, "--page needs a value"},
      {"export-text " + doc, 2, "no OUT.txt given"},
      {"import-text " + doc, 2, "no IN.txt given"},
      {"import-text " + doc + " a b", 2, "unexpected argument \"b\""},
      {"import-text --x " + doc, 2, "unknown option \"--x\""},
  };
  for (const auto& c : cases) {
    CliRun r = Cli(c.args, dir);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
  }
  EXPECT_EQ(testing::ReadAll(doc), before);
  EXPECT_EQ(Cli("export-text --help", dir).out.rfind("usage: tolvane-cli export-text", 0), 0u);
}

}  // namespace
}  // namespace tolvane
