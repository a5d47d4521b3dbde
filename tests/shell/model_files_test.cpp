// Models offered for a new hypertext, the names proposed for models, and
// the search for hypertexts by name and by text.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/ansi.h"
#include "shell/model_files.h"
#include "test_support.h"

namespace tolvane {
namespace {

using testing::TempDir;

// Creates the parent folders first so nested paths like sub/deep.yka can be written, then writes
// the text as raw bytes.
void Write(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  testing::WriteAll(path, Bytes(bytes.begin(), bytes.end()));
}

// Only files directly in the folder with the hypertext extension in any case are expected, in name
// order and named without the extension. A missing folder gives an empty list.
TEST(ModelFilesTest, ListsTheHypertextsOfTheFolderByName) {
  TempDir dir;
  Write(dir / "zoo.yka", "z");
  Write(dir / "Agence.YKA", "a");
  Write(dir / "boutique.yka", "b");
  Write(dir / "notes.txt", "n");
  Write(dir / "sub/deep.yka", "d");
  std::vector<std::string> names, paths;
  for (const ModelFile& m : ListModels(dir.path().string())) {
    names.push_back(m.name);
    paths.push_back(m.path);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Agence", "boutique", "zoo"}));
  EXPECT_EQ(paths[1], dir / "boutique.yka");
  EXPECT_TRUE(ListModels(dir / "absent").empty());
}

TEST(ModelFilesTest, ProposedNames) {
  struct Case {
    std::string document, model, copy;
  };
  // An empty or SansTitre document proposes SansTitre1.yka as the model and SansTitre_1.yka as the
  // copy. A named document proposes its own file name, or Template_ followed by it, without the
  // folder.
  const std::vector<Case> cases = {
      {"SansTitre", "SansTitre1.yka", "SansTitre_1.yka"},
      {"", "SansTitre1.yka", "SansTitre_1.yka"},
      {"/home/u/mes sites/site.yka", "site.yka", "Template_site.yka"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModelFileName(c.document), c.model) << c.document;
    EXPECT_EQ(TemplateFileName(c.document), c.copy) << c.document;
  }
}

struct FinderTest : ::testing::Test {
  FinderTest() {
    Write(dir / "site.yka", "...<Z S0 >Bienvenue chez nous...");
    Write(dir / "a/Catalogue.yka", std::string("...") + Utf8ToAnsi("Été à prix réduits") + "...");
    Write(dir / "a/b/archive.yka", "...vieux catalogue...");
    Write(dir / "a/catalogue.txt", "Bienvenue");
  }
  // Fills a FileSearch from the arguments; only the folder is fixed, and subfolders defaults to
  // true.
  std::vector<std::string> Find(const std::string& name, const std::string& text, bool subfolders = true) {
    FileSearch s;
    s.folder = dir.path().string();
    s.namePart = name;
    s.text = text;
    s.subfolders = subfolders;
    return FindHypertexts(s);
  }
  TempDir dir;
};

TEST_F(FinderTest, FindsHypertextsByNameAndText) {
  struct Case {
    const char* name;
    std::string namePart, text;
    bool subfolders;
    std::vector<std::string> found;
  };
  // Files in the folder come before those in subfolders. When both a name part and a text are
  // given, both must match. Text matches without case, accented letters included once converted to
  // the document's character set.
  const std::vector<Case> cases = {
      {"everything, folder before subfolders", "", "", true, {"site.yka", "a/Catalogue.yka", "a/b/archive.yka"}},
      {"only the top folder", "", "", false, {"site.yka"}},
      {"name without case", "CATA", "", true, {"a/Catalogue.yka"}},
      {"text without case", "", "BIENVENUE", true, {"site.yka"}},
      {"accented text in the document's character set", "", "éTÉ À", true, {"a/Catalogue.yka"}},
      {"text in the file, not the name", "", "catalogue", true, {"a/b/archive.yka"}},
      {"name and text both needed", "site", "catalogue", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> expected;
    for (const std::string& f : c.found) expected.push_back(dir / f);
    EXPECT_EQ(Find(c.namePart, c.text, c.subfolders), expected);
  }
}

TEST_F(FinderTest, StopsWhenAskedAndAtTheLimit) {
  FileSearch s;
  s.folder = dir.path().string();
  // A stop callback that returns false yields no result, the third argument caps the results at 2,
  // and a missing folder returns nothing.
  EXPECT_TRUE(FindHypertexts(s, [] { return false; }).empty());
  EXPECT_EQ(FindHypertexts(s, {}, 2).size(), 2u);
  s.folder = dir / "absent";
  EXPECT_TRUE(FindHypertexts(s).empty());
}

TEST(FileContainsTextTest, FindsTextAcrossReadBlocks) {
  TempDir dir;
  // The word straddles the 64 KiB boundary the reader works in.
  std::string bytes(65536 - 3, 'x');
  bytes += "moulin";
  Write(dir / "big.yka", bytes);
  EXPECT_TRUE(FileContainsText(dir / "big.yka", "MOULIN"));
  EXPECT_FALSE(FileContainsText(dir / "big.yka", "moulins"));
  EXPECT_FALSE(FileContainsText(dir / "absent.yka", "x"));
}

}  // namespace
}  // namespace tolvane
