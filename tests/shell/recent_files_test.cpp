/*
 * Tests RecentFiles, which lists at most five paths given to Add after EnableUpdates has been
 * called and tracks the last path added in LastFile. Comparisons ignore case. Files in the
 * examples folder named to the constructor, and files of other types, become LastFile but are not
 * listed. Load and Store move the list through the "RecentFile" settings section, keyed by
 * position.
 */
#include <gtest/gtest.h>

#include "platform/fakes/scripted_messages.h"
#include "platform/memory_settings.h"
#include "platform/settings_store.h"
#include "shell/recent_files.h"

namespace tolvane {
namespace {

using Paths = std::vector<std::string>;

TEST(RecentFiles, KeepsFiveMovesReopenedToTheEndIgnoringCase) {
  RecentFiles r("/opt/t/es_yka");
  // Before EnableUpdates, Add returns false and does not even record LastFile.
  EXPECT_FALSE(r.Add("/d/early.yka"));  // updates not enabled yet
  EXPECT_TRUE(r.LastFile().empty());
  r.EnableUpdates();
  for (const char* p : {"/d/1.yka", "/d/2.aer", "/d/3.ykar", "/d/4.YKA", "/d/5.yka"}) EXPECT_TRUE(r.Add(p));
  // A sixth entry pushes out the oldest one, "/d/1.yka".
  EXPECT_TRUE(r.Add("/d/6.yka"));
  EXPECT_EQ(r.Paths(), (Paths{"/d/2.aer", "/d/3.ykar", "/d/4.YKA", "/d/5.yka", "/d/6.yka"}));
  // A case-insensitive match moves the existing entry to the end and keeps its stored spelling,
  // while LastFile takes the spelling just given.
  EXPECT_TRUE(r.Add("/D/3.YKAR"));
  EXPECT_EQ(r.Paths(), (Paths{"/d/2.aer", "/d/4.YKA", "/d/5.yka", "/d/6.yka", "/d/3.ykar"}));
  EXPECT_EQ(r.LastFile(), "/D/3.YKAR");
}

TEST(RecentFiles, ExamplesAndOtherFilesAreNotListedButAreTheLastFile) {
  RecentFiles r("/opt/t/es_yka");
  r.EnableUpdates();
  // The examples folder matches despite the different case; .txt and .htm files are not listed.
  for (const char* p : {"/opt/t/ES_YKA/index.yka", "/d/notes.txt", "/d/page.htm"}) {
    EXPECT_FALSE(r.Add(p)) << p;
    EXPECT_EQ(r.LastFile(), p);
  }
  EXPECT_TRUE(r.Paths().empty());
}

TEST(RecentFiles, RemoveIsExactAndTheListRoundTripsThroughSettings) {
  MemorySettings backend;
  ScriptedMessages messages;
  SettingsStore st(backend, nullptr, messages);
  st.WriteSetting("RecentFile", "0", "/d/a.yka");
  st.WriteSetting("RecentFile", "2", "/d/c.yka");  // a gap is skipped
  st.WriteSetting("RecentFile", "3", "/d/d.yka");
  RecentFiles r("/x/es_yka");
  r.Load(st);
  EXPECT_EQ(r.Paths(), (Paths{"/d/a.yka", "/d/c.yka", "/d/d.yka"}));
  // Unlike Add, Remove compares exactly, so a case-only difference finds nothing.
  EXPECT_FALSE(r.Remove("/D/C.YKA"));
  EXPECT_TRUE(r.Remove("/d/c.yka"));
  // Store renumbers from 0 with no gaps and clears keys left over from the longer list.
  r.Store(st);
  EXPECT_EQ(st.ReadSetting("RecentFile", "0"), "/d/a.yka");
  EXPECT_EQ(st.ReadSetting("RecentFile", "1"), "/d/d.yka");
  EXPECT_EQ(st.ReadSetting("RecentFile", "2"), "");
  EXPECT_EQ(st.ReadSetting("RecentFile", "3"), "");
}

}  // namespace
}  // namespace tolvane
