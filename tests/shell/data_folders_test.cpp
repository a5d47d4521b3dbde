/*
 * Checks where the shell's data folders resolve: templates beside the data folder, hypertext
 * templates three levels up, and a case-insensitive test for paths inside a folder. It also checks
 * that the prototype library comes from the DefaultLib option and is created at start when
 * missing.
 */
#include <gtest/gtest.h>

#include "shell/data_folders.h"
#include "shell_fixture.h"

namespace tolvane {
namespace {

using testing::Exists;
using testing::ShellFixture;
using testing::TempFolder;
using testing::WriteText;

// With data at a/b/c/data, the existing Templates folder is used in place, while the absent
// HypTemplates is expected at a/HypTemplates.
TEST(DataFolders, ModelsFolderBesideTheProgramElseThreeLevelsUp) {
  TempFolder tmp;
  const std::string data = tmp / "a/b/c/data";
  std::filesystem::create_directories(data + "/Templates");
  DataFolders folders(data);
  EXPECT_EQ(folders.Templates(), data + "/Templates");
  EXPECT_EQ(folders.HypTemplates(), tmp / "a/HypTemplates");
}

TEST(DataFolders, PathsInAFolderComparedWithoutCase) {
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {
      {"/opt/t/es_yka/a.yka", true},   {"/OPT/T/ES_YKA/sub/a.yka", true}, {"/opt/t/es_yka2/a.yka", false},
      {"/opt/t/a.yka", false},         {"/opt/t/x/../es_yka/a.yka", true},
  };
  // The folder argument ends with a slash, so "es_yka2" does not count as inside it. "x/.." is
  // resolved before the comparison.
  for (const auto& c : cases) EXPECT_EQ(InFolderIgnoringCase(c.path, "/opt/t/es_yka/"), c.inside) << c.path;
}

TEST(DataFolders, PrototypeLibraryIsCreatedWhenMissingAndOptionNamesOnlyCusFiles) {
  ShellFixture f;
  const DataFolders& folders = f.shell->Folders();
  const std::string standard = f.data + "/Custom/default.cus";
  // An empty option and a non-.cus file both fall back to Custom/default.cus, while a capitalised
  // .CUS name is kept as written.
  for (const char* option : {"", "/d/lib.txt"}) {
    f.settings.WriteOption("DefaultLib", option);
    EXPECT_EQ(folders.PrototypeLibrary(f.settings), standard) << option;
  }
  f.settings.WriteOption("DefaultLib", "/d/Mes.CUS");
  EXPECT_EQ(folders.PrototypeLibrary(f.settings), "/d/Mes.CUS");
  f.settings.WriteOption("DefaultLib", "");
  f.Start();
  EXPECT_TRUE(Exists(standard));
  EXPECT_EQ(f.library->YKAFileName(), standard);
}

}  // namespace
}  // namespace tolvane
