// The Tools menu's settings: the e-mail options and the skin picture.
#include <gtest/gtest.h>

#include "platform/fakes/scripted_messages.h"
#include "platform/memory_settings.h"
#include "platform/settings_store.h"
#include "shell/tool_options.h"
#include "test_support.h"

namespace tolvane {
namespace {

// The options write through a SettingsStore over an in-memory backend; dir holds skin pictures for
// tests that need a real file.
struct ToolOptionsTest : ::testing::Test {
  MemorySettings backend;
  ScriptedMessages messages;
  SettingsStore settings{backend, nullptr, messages};
  testing::TempDir dir;
};

TEST_F(ToolOptionsTest, EmailOptionsGoBackTrimmed) {
  EmailOptions o;
  o.address = "  moi@exemple.fr ";
  o.server = "\tsmtp.exemple.fr\n";
  // Store trims blanks, tabs and newlines from both ends before writing email1 and smtp1.
  o.Store(settings);
  EXPECT_EQ(settings.ReadOption("email1"), "moi@exemple.fr");
  EXPECT_EQ(settings.ReadOption("smtp1"), "smtp.exemple.fr");
  EmailOptions read;
  read.Load(settings);
  EXPECT_EQ(read.address, "moi@exemple.fr");
  EXPECT_EQ(read.server, "smtp.exemple.fr");
}

TEST_F(ToolOptionsTest, EmailOptionsThatCannotBeUsed) {
  struct Case {
    std::string address, server;
    bool usable;
  };
  // Both empty counts as usable. A usable address has exactly one '@', with text on both sides and
  // no blank inside. The server may not hold a blank either. Blanks around the values are allowed
  // because they are trimmed.
  const std::vector<Case> cases = {
      {"", "", true},
      {"moi@exemple.fr", "smtp.exemple.fr", true},
      {" moi@exemple.fr ", " smtp ", true},
      {"moi", "", false},
      {"@exemple.fr", "", false},
      {"moi@", "", false},
      {"moi@a@b", "", false},
      {"moi @exemple.fr", "", false},
      {"moi@exemple.fr", "smtp exemple", false},
  };
  for (const Case& c : cases) {
    EmailOptions o{c.address, c.server};
    // Problem gives no value when the options can be used.
    EXPECT_EQ(!o.Problem().has_value(), c.usable) << "'" << c.address << "' '" << c.server << "'";
  }
}

TEST_F(ToolOptionsTest, SkinChoiceAndWhereTheDialogStarts) {
  // The file only needs to exist; its content is never read as a picture here.
  testing::WriteAll(dir / "fond.gif", Bytes{'G', 'I', 'F'});
  // With no skin stored, the dialog starts in the program folder given.
  EXPECT_EQ(SkinDialogFolder(settings, "/opt/tolvane"), "/opt/tolvane");
  // An existing file is stored and returned, and the dialog then starts in that file's folder.
  EXPECT_EQ(StoreSkinChoice(settings, dir / "fond.gif"), dir / "fond.gif");
  EXPECT_EQ(settings.ReadOption("skinf"), dir / "fond.gif");
  EXPECT_EQ(SkinDialogFolder(settings, "/opt/tolvane"), dir.path().string());
  // A file that is not there, or cancelling, clears the skin.
  EXPECT_EQ(StoreSkinChoice(settings, dir / "absent.gif"), "");
  // Giving a missing file also empties the stored option.
  EXPECT_EQ(settings.ReadOption("skinf"), "");
  StoreSkinChoice(settings, dir / "fond.gif");
  // A cancelled choice, passed as nullopt, clears a skin stored just before.
  EXPECT_EQ(StoreSkinChoice(settings, std::nullopt), "");
  EXPECT_EQ(settings.ReadOption("skinf"), "");
  // The folder of a skin that has gone: the program's folder again.
  settings.WriteOption("skinf", dir / "gone/fond.gif");
  // The stored skin's folder does not exist, so the dialog falls back to the program folder.
  EXPECT_EQ(SkinDialogFolder(settings, "/opt/tolvane"), "/opt/tolvane");
}

}  // namespace
}  // namespace tolvane
