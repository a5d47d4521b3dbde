/*
 * Tests ProgramOptions, which copies settings from a SettingsStore into public fields on Load and
 * writes them back on Save. The fixture wraps an in-memory backend and scripted messages in a
 * SettingsStore and hands both to the options object. The tests cover defaults on a fresh profile,
 * limits applied when saving, and a round trip read back by a second instance. They also show that
 * RemoveExtension and ResetWindowPlacement change the store at once, with no Save.
 */
#include "shell/program_options.h"

#include <gtest/gtest.h>

#include "platform/fakes/scripted_messages.h"
#include "platform/memory_settings.h"
#include "platform/settings_store.h"

namespace tolvane {
namespace {

// Members are built in declaration order, and each one takes references to those above it, so this
// order must be kept.
struct ProgramOptionsTest : ::testing::Test {
  MemorySettings backend;
  ScriptedMessages messages;
  SettingsStore settings{backend, nullptr, messages};
  ProgramOptions options{settings, messages};
};

TEST_F(ProgramOptionsTest, AFreshProfileShowsTheDefaultsAndOkStoresThem) {
  // The backend is empty here, so every field below holds its default.
  options.Load();
  EXPECT_EQ(options.maxCacheImg, 20);
  EXPECT_EQ(options.undoDeep, 20);
  EXPECT_EQ(options.saveReminderMinutes, 5);
  EXPECT_FALSE(options.saveReminder);
  EXPECT_TRUE(options.tipOfTheDay);  // checked when missing
  EXPECT_TRUE(options.backupCopy);
  EXPECT_TRUE(options.defaultToolbars);
  EXPECT_TRUE(options.suppressDrive);
  EXPECT_FALSE(options.folderMonitor);
  EXPECT_FALSE(options.spellAuto);  // the dialog checks it only for "1"
  EXPECT_TRUE(options.matchFileLanguage);
  EXPECT_TRUE(options.browsers.empty());

  // The stored value shows that Save clamps: 500 is written as "100".
  options.undoDeep = 500;  // beyond the dialog's range: stored at its end
  options.tipOfTheDay = false;
  // The stored "0" shows that this flag is written as off whenever tipOfTheDay is off, whatever
  // its own value.
  options.autoHideTip = true;  // not offered without the tip window
  options.Save();
  EXPECT_EQ(settings.ReadOption("undoDeep"), "100");
  EXPECT_EQ(settings.ReadOption("TipOfTheDay"), "0");
  EXPECT_EQ(settings.ReadOption("AutoHideTip"), "0");
  EXPECT_EQ(settings.ReadOption("maxCacheImg"), "20");
  EXPECT_EQ(settings.ReadOption("TimeSave"), "5");
  EXPECT_EQ(settings.ReadOption("Bak"), "1");
  // With no browsers added, the count key is still written, as "0".
  EXPECT_EQ(settings.ReadSetting("Browser", "num"), "0");
  EXPECT_EQ(settings.ReadSetting("orto", "matchfilelang"), "1");
}

TEST_F(ProgramOptionsTest, ValuesSurviveARoundTrip) {
  options.Load();
  options.saveReminder = true;
  options.saveReminderMinutes = 12;
  options.cursors = 3;
  options.backupCopy = false;
  options.spellAuto = true;
  options.AddBrowser("/usr/bin/firefox");
  options.browsers[0].name = "Firefox";
  // Only the first browser is renamed; the check at the end shows that a browser added without a
  // name reads back as "new".
  options.AddBrowser("/usr/bin/chromium");
  options.Save();

  // A fresh instance over the same store proves that the values come from the settings and not
  // from the first object's memory.
  ProgramOptions again(settings, messages);
  again.Load();
  EXPECT_TRUE(again.saveReminder);
  EXPECT_EQ(again.saveReminderMinutes, 12);
  EXPECT_EQ(again.cursors, 3);
  EXPECT_FALSE(again.backupCopy);
  EXPECT_TRUE(again.spellAuto);
  ASSERT_EQ(again.browsers.size(), 2u);
  EXPECT_EQ(again.browsers[0].name, "Firefox");
  EXPECT_EQ(again.browsers[1].name, "new");
  EXPECT_EQ(again.browsers[1].path, "/usr/bin/chromium");
}

TEST_F(ProgramOptionsTest, RemovingAnExtensionDeletesOnlyItsKeyEvenWhenCancelled) {
  // The backslash in the section name nests it, so each extension appears as a key under "ext", as
  // the SectionKeys check below shows.
  settings.WriteSetting("ext\\.PDF", "appPath", "/usr/bin/evince");
  settings.WriteSetting("ext\\.PDF", "comp", "3");
  settings.WriteSetting("ext\\.zip", "comp", "1");
  options.Load();
  ASSERT_EQ(options.extensions.size(), 2u);
  // The test does not rely on the order in which extensions are loaded.
  const size_t pdf = options.extensions[0].extension == ".PDF" ? 0 : 1;
  EXPECT_EQ(options.extensions[pdf].behaviour, 3);
  EXPECT_EQ(options.extensions[pdf].program, "/usr/bin/evince");
  // The key is deleted from the store right away; the other extension's key and behaviour stay.
  options.RemoveExtension(pdf);
  // No Save: the dialog was cancelled.
  EXPECT_EQ(settings.SectionKeys("ext"), std::vector<std::string>{".zip"});
  EXPECT_EQ(settings.ExtensionBehaviour(".zip", 0), 1);

  // An empty extension is given the name ".new", and the call returns the entry's index.
  const size_t added = options.AddExtension({"", "/bin/prog", "Texte", 2});
  EXPECT_EQ(options.extensions[added].extension, ".new");
  options.Save();
  EXPECT_EQ(settings.ExtensionBehaviour(".new", 0), 2);
  EXPECT_EQ(settings.ExtensionProgram(".new"), "/bin/prog");
}

TEST_F(ProgramOptionsTest, ForgettingWindowPlacementAsksFirst) {
  settings.WriteSetting("forms\\TMainForm", "Left", "10");
  // The scripted answer No keeps the "forms" keys; Yes removes them. Each call asks once, hence
  // two message texts.
  messages.Script(Answer::No);
  EXPECT_FALSE(options.ResetWindowPlacement());
  EXPECT_FALSE(settings.SectionKeys("forms").empty());
  messages.Script(Answer::Yes);
  EXPECT_TRUE(options.ResetWindowPlacement());
  EXPECT_TRUE(settings.SectionKeys("forms").empty());
  EXPECT_EQ(messages.Texts().size(), 2u);
}

}  // namespace
}  // namespace tolvane
