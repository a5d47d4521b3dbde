// What the publishing window lists: the stored configurations' names and the
// files of a local folder on the transfer page.
#include <gtest/gtest.h>

#include <vector>

#include "ftp_test_support.h"
#include "platform/fakes/fake_platform.h"
#include "platform/settings_store.h"
#include "publish/publish_window.h"
#include "publish/server_config.h"

namespace tolvane {
namespace {

using namespace test;
using Names = std::vector<std::string>;

TEST(PublishWindowLists, ConfigurationNamesFollowTheStoredCount) {
  FakePlatform fake;
  SettingsStore store(fake.settings, nullptr, fake.messages);
  // Nothing stored yet: configuration 0 is still offered, by its number.
  EXPECT_EQ(ConfigurationNames(store), (Names{"#0"}));

  FtpServerConfig first;
  first.name = "Internet-default";
  StoreServerConfig(store, 0, first);
  const int added = AddServerConfig(store, "H\xE9" "bergeur");
  const int unnamed = AddServerConfig(store, "");
  EXPECT_EQ(added, 1);
  EXPECT_EQ(unnamed, 2);
  EXPECT_EQ(ConfigurationNames(store), (Names{"Internet-default", "H\xE9" "bergeur", "#2"}));

  RenameServerConfig(store, 2, "Secours");
  EXPECT_EQ(ConfigurationNames(store), (Names{"Internet-default", "H\xE9" "bergeur", "Secours"}));
}

TEST(PublishWindowLists, LocalFilesOfTheTransferPage) {
  ScratchFolder folder;
  for (const char* name : {"site.yka", "ANCIEN.YKA", "notes.txt", "\xC3\xA9t\xC3\xA9.yka"})
    WriteAll(folder / name, "x");
  // A folder named like a document is not a file to send.
  fs::create_directories(folder / "copie.yka");

  struct Case {
    bool onlyHypertexts;
    Names expected;
  };
  const Case cases[] = {
      {true, {"ANCIEN.YKA", "site.yka", "\xC3\xA9t\xC3\xA9.yka"}},
      {false, {"ANCIEN.YKA", "notes.txt", "site.yka", "\xC3\xA9t\xC3\xA9.yka"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocalTransferFiles(folder.path(), c.onlyHypertexts), c.expected) << c.onlyHypertexts;
  EXPECT_TRUE(LocalTransferFiles(folder / "absent", false).empty());
}

}  // namespace
}  // namespace tolvane
