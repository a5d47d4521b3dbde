/*
 * Checks importing an FTP configuration file. Its FTP settings section becomes a new numbered
 * configuration under ftpnet, keys the file lacks get defaults, the configuration is selected and
 * announced by a message, and the file is deleted. A missing file imports nothing and leaves the
 * count unchanged.
 */
#include <gtest/gtest.h>

#include "platform/fakes/scripted_messages.h"
#include "platform/memory_settings.h"
#include "platform/settings_store.h"
#include "shell/ftp_config_import.h"
#include "shell_fixture.h"

namespace tolvane {
namespace {

using testing::Exists;
using testing::TempFolder;
using testing::WriteText;

// Members are initialised in declaration order, so the store is built after the backend and
// messages it is given.
struct Store {
  MemorySettings backend;
  ScriptedMessages messages;
  SettingsStore st{backend, nullptr, messages};
};

TEST(FtpConfigImport, WritesConfigurationNSelectsItAndDeletesTheFile) {
  TempFolder tmp;
  Store s;
  s.st.WriteSetting("ftpnet", "numConfTot", "2");
  const std::string file = tmp / "site.ftpc";
  // The file has a byte-order mark, a comment line, a decoy [other] section, blanks around a key
  // and value, CRLF endings and a line without '='. Only the trimmed values of the FTP section are
  // expected.
  WriteText(file,
            "\xEF\xBB\xBF; exported\r\n[other]\r\nftpserver=wrong\r\n[FTP Settings]\r\n ftpserver = ftp.site.org \r\n"
            "username=jean\r\npassword=secret\r\nlabel=Mon site\r\nport=2121\r\npassive=0\r\nbroken line\r\n");
  ASSERT_TRUE(ImportFtpConfiguration(file, s.st, s.messages));
  // numConfTot was 2, so the new configuration is number 2, it becomes the selected one, and the
  // count rises to 3.
  const std::string c = "ftpnet\\2";
  EXPECT_EQ(s.st.ReadSetting(c, "server"), "ftp.site.org");
  EXPECT_EQ(s.st.ReadSetting(c, "user"), "jean");
  EXPECT_EQ(s.st.ReadSetting(c, "pass"), "secret");
  EXPECT_EQ(s.st.ReadSetting(c, "port"), "2121");
  EXPECT_EQ(s.st.ReadSetting(c, "passive"), "0");
  EXPECT_EQ(s.st.ReadSetting(c, "timeout"), "60");
  EXPECT_EQ(s.st.ReadSetting(c, "BaseDir"), "/");
  EXPECT_EQ(s.st.ReadSetting(c, "savePass"), "1");
  EXPECT_EQ(s.st.ReadSetting(c, "www"), "http://");
  EXPECT_EQ(s.st.ReadSetting(c, "nomeConf"), "Mon site");
  EXPECT_EQ(s.st.ReadSetting("ftpnet", "NumSelectedConf"), "2");
  EXPECT_EQ(s.st.ReadSetting("ftpnet", "NumSelectedConf0"), "2");
  EXPECT_EQ(s.st.ReadSetting("ftpnet", "numConfTot"), "3");
  EXPECT_EQ(s.messages.Texts(), std::vector<std::string>{"La configuration FTP \"Mon site\" a été ajoutée"});
  EXPECT_FALSE(Exists(file));
}

TEST(FtpConfigImport, FirstConfigurationTakesTheDefaultLabel) {
  TempFolder tmp;
  Store s;
  const std::string file = tmp / "a.ftpc";
  // The section name matches without case. With no configurations yet, the new one is number 0 and
  // its label defaults to Default0.
  WriteText(file, "[ftp settings]\nftpserver=h\n");
  ASSERT_TRUE(ImportFtpConfiguration(file, s.st, s.messages));
  EXPECT_EQ(s.st.ReadSetting("ftpnet\\0", "nomeConf"), "Default0");
  EXPECT_EQ(s.st.ReadSetting("ftpnet", "numConfTot"), "1");
  EXPECT_FALSE(ImportFtpConfiguration(tmp / "missing.ftpc", s.st, s.messages));
  EXPECT_EQ(s.st.ReadSetting("ftpnet", "numConfTot"), "1");
}

}  // namespace
}  // namespace tolvane
