/*
 * Drives SettingsStore over two in-memory backends, one for the user and one for the machine, with
 * scripted messages catching what it reports. It covers options with table defaults, case-blind
 * names, and parsing of numbers and flags. It also covers sections and their subkeys, raw key
 * paths, the user-then-machine fallback, the per-extension table, and first-run values that leave
 * existing settings alone.
 */
#include <gtest/gtest.h>

#include "platform/fakes/scripted_messages.h"
#include "platform/memory_settings.h"
#include "platform/settings_store.h"

namespace tolvane {
namespace {

// Members are built in declaration order, so both backends and the messages exist before store is
// given them.
struct Store {
  MemorySettings user, machine;
  ScriptedMessages messages;
  SettingsStore store{user, &machine, messages};
};

TEST(SettingsStore, OptionsWithTheirDefaults) {
  Store s;
  SettingsStore& st = s.store;
  EXPECT_EQ(st.ReadOption("LastFile"), "");
  // Nothing is stored yet, so each read returns the default it is passed.
  EXPECT_EQ(st.OptionNumber("maxCacheImg", 20), 20);
  EXPECT_EQ(st.OptionNumber("TimeSave", 5), 5);
  EXPECT_FALSE(st.OptionFlag("PromemSave"));
  EXPECT_TRUE(st.OptionFlag("Bak", true));  // on unless "0"
  st.WriteOption("TimeSave", "dix");
  EXPECT_EQ(st.OptionNumber("TimeSave", 5), 5);  // not a number: the default
  st.WriteOption("TimeSave", "12");
  EXPECT_EQ(st.OptionNumber("TimeSave", 5), 12);
  st.WriteOptionFlag("Bak", false);
  EXPECT_FALSE(st.OptionFlag("Bak", true));
  st.WriteOptionFlag("PromemSave", true);
  EXPECT_TRUE(st.OptionFlag("PromemSave"));
  // Names are the same value whatever their case.
  st.WriteOption("tipOfTheDay", "1");
  EXPECT_EQ(st.ReadOption("TipOfTheDay"), "1");
  // The value lands in the user backend under the options key, with its name upper-cased.
  EXPECT_EQ(s.user.ReadValue("\\SOFTWARE\\Kelmori\\Tolvane3.0F\\options", "TIPOFTHEDAY"), "1");
}

TEST(SettingsStore, OptionsReadTheirDefaultsFromOneTable) {
  Store s;
  SettingsStore& st = s.store;
  struct Case {
    const char* name;
    int number;  // a fresh profile
    bool flag;
  } cases[] = {
      {"maxCacheImg", 20, false}, {"undoDeep", 20, false},   {"TimeSave", 5, false},
      {"WRemark", 200, false},    {"propCornH", 64, false},  {"Cursors", 0, false},
      {"Bak", 1, true},           {"NotSaveTool", 1, true},  {"SuppressDrive", 1, true},
      {"FolderMonitor", 0, false}, {"PromemSave", 0, false}, {"UNDODEEP", 20, false},
      {"NotAnOption", 0, false},
  };
  // Without a default argument, the table's value is used. A name not in the table reads as 0 and
  // false, and a name in another case, such as UNDODEEP, still finds its entry.
  for (const auto& c : cases) {
    EXPECT_EQ(st.OptionNumber(c.name), c.number) << c.name;
    EXPECT_EQ(st.OptionFlag(c.name), c.flag) << c.name;
  }
  // Stored values override the table: undoDeep 35 replaces 20, and Bak "0" turns its flag off.
  st.WriteOption("undoDeep", "35");
  st.WriteOption("Bak", "0");
  st.WriteOption("SuppressDrive", "non");  // on unless "0"
  st.WriteOption("PromemSave", "oui");     // on only for "1"
  EXPECT_EQ(st.OptionNumber("undoDeep"), 35);
  EXPECT_FALSE(st.OptionFlag("Bak"));
  EXPECT_TRUE(st.OptionFlag("SuppressDrive"));
  EXPECT_FALSE(st.OptionFlag("PromemSave"));
}

TEST(SettingsStore, SectionsKeysAndPaths) {
  Store s;
  SettingsStore& st = s.store;
  st.WriteSetting("Browser\\0", "Name", "Chromium");
  st.WriteSetting("Browser\\1", "Name", "Autre");
  st.WriteSetting("Browser", "Num", "2");
  // SectionKeys lists only the subsections 0 and 1, not the value Num written in Browser itself.
  EXPECT_EQ(st.SectionKeys("Browser"), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(st.ReadSetting("browser", "num"), "2");
  // Deleting Browser also removes its subsections, as the read of Browser\0 shows.
  st.DeleteSection("Browser");
  EXPECT_TRUE(st.SectionKeys("Browser").empty());
  EXPECT_EQ(st.ReadSetting("Browser\\0", "Name"), "");

  // An absent key reads as "notfound"; once the key exists, an absent value in it reads as empty.
  EXPECT_EQ(st.ReadKeyValue("\\SOFTWARE\\Autre", "x"), "notfound");
  st.WriteKeyValue("\\SOFTWARE\\Autre", "y", "1");
  EXPECT_EQ(st.ReadKeyValue("\\SOFTWARE\\Autre", "x"), "");
  // The path's last segment is the value name; true reads it, and false writes the given value.
  EXPECT_EQ(st.AccessPathValue("\\SOFTWARE\\Autre\\y", "", true), "1");
  st.AccessPathValue("\\SOFTWARE\\Autre\\z", "2", false);
  EXPECT_EQ(st.ReadKeyValue("\\SOFTWARE\\Autre", "z"), "2");
  // Reading through an absent key gives an empty string and shows a message naming the key and the
  // value.
  EXPECT_EQ(st.AccessPathValue("\\SOFTWARE\\Absent\\v", "", true), "");
  EXPECT_EQ(s.messages.Texts().back(), "Key not found in registry:\\SOFTWARE\\Absent, (string \"v\")");

  s.machine.WriteValue("\\SOFTWARE\\Kelmori\\tolvane\\PluginText", "path", "/opt/plugin");
  // The machine value serves while the user has none; once the user writes one, the user's value
  // wins.
  EXPECT_EQ(st.ReadUserThenMachine("\\SOFTWARE\\Kelmori\\tolvane\\PluginText", "path"), "/opt/plugin");
  s.user.WriteValue("\\SOFTWARE\\Kelmori\\tolvane\\PluginText", "path", "/home/me/plugin");
  EXPECT_EQ(st.ReadUserThenMachine("\\SOFTWARE\\Kelmori\\tolvane\\PluginText", "path"), "/home/me/plugin");
}

TEST(SettingsStore, ExtensionTable) {
  Store s;
  SettingsStore& st = s.store;
  st.WriteSetting("ext\\.pdf", "comp", "3");
  st.WriteSetting("ext\\.pdf", "appPath", "/usr/bin/evince");
  st.WriteSetting("ext\\.zip", "comp", "");
  st.WriteSetting("ext\\.doc", "comp", "9");
  struct Case {
    const char* ext;
    int behaviour;
  } cases[] = {{".pdf", 3}, {".PDF", 3}, {".zip", 0}, {".doc", 0}, {".txt", 2}};
  // A stored comp comes back whatever the extension's case. An empty comp and the stored 9 both
  // give 0, and an extension without an entry gives the default 2.
  for (const auto& c : cases) EXPECT_EQ(st.ExtensionBehaviour(c.ext, 2), c.behaviour) << c.ext;
  EXPECT_EQ(st.ExtensionProgram(".pdf"), "/usr/bin/evince");
  EXPECT_EQ(st.ExtensionProgram(".txt"), "");
}

TEST(SettingsStore, FirstRunValuesAreWrittenOnce) {
  Store s;
  SettingsStore& st = s.store;
  st.WriteFirstRunValues("/opt/tolvane");
  EXPECT_EQ(st.ReadSetting("ftpnet", "numConfTot"), "1");
  EXPECT_EQ(st.ReadSetting("ftpnet\\0", "user"), "anonymous");
  EXPECT_EQ(st.ReadSetting("ftpnet\\0", "port"), "21");
  EXPECT_EQ(st.ReadSetting("ftpnet", "numSelectedConf2"), "0");
  // directoryGet is built from the install directory passed in, with _tmp_get/ appended.
  EXPECT_EQ(st.ReadSetting("tolvanenet\\0", "directoryGet"), "/opt/tolvane/_tmp_get/");
  EXPECT_EQ(st.ReadSetting("tolvanenet\\0", "tolvaneBaseDir2"), "/scripts/cgi-tolvane/");
  EXPECT_EQ(st.ReadSetting("orto", "lang"), "1036");
  st.WriteSetting("ftpnet\\0", "user", "moi");
  st.WriteSetting("orto", "lang", "1033");
  // A second call leaves the values changed since the first one untouched.
  st.WriteFirstRunValues("/opt/tolvane");
  EXPECT_EQ(st.ReadSetting("ftpnet\\0", "user"), "moi");
  EXPECT_EQ(st.ReadSetting("orto", "lang"), "1033");
}

}  // namespace
}  // namespace tolvane
