/*
 * Checks how start-up parameters are read. It covers which switches the first parameter sets, how
 * path pieces split at blanks are joined back into one document path with an optional pending
 * action, which document is read ahead before the window opens, and which help hypertext is
 * picked. Each test runs the function under test over a table of cases and tags every failure with
 * the first parameter.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fakes/silent_messages.h"
#include "platform/memory_settings.h"
#include "platform/settings_store.h"
#include "shell/command_line.h"
#include "shell_fixture.h"

namespace tolvane {
namespace {

using testing::TempFolder;
using testing::WriteText;

// Only the first parameter is examined as a switch: "/HELP" after a path sets nothing. Both
// "/init" and "/INITIALISE" set setUp and "/deinst" sets removal, while "/DEINSTALL" expects no
// flag at all. "/INIT/site.yka" is treated as a path because the name goes on past the switch.
TEST(StartupSwitches, FirstParameterUpperCased) {
  struct Case {
    std::vector<std::string> params;
    bool setUp, removal, reader;
  } cases[] = {
      {{}, false, false, false},
      {{"/init"}, true, false, false},
      {{"/INITIALISE"}, true, false, false},  // the first five characters
      {{"/deinst"}, false, true, false},
      {{"/DEINSTALL"}, false, false, false},
      {{"/Help", "x.yka"}, false, false, true},
      {{"x.yka", "/HELP"}, false, false, false},
      {{"/INIT/site.yka"}, false, false, false},  // a path, not a switch
  };
  for (const auto& c : cases) {
    const auto s = ParseStartupSwitches(c.params);
    // An empty parameter list has no params[0], so the failure tag falls back to an empty string
    // instead of indexing.
    const std::string p = c.params.empty() ? "" : c.params[0];
    EXPECT_EQ(s.setUp, c.setUp) << p;
    EXPECT_EQ(s.removal, c.removal) << p;
    EXPECT_EQ(s.reader, c.reader) << p;
  }
}

// Leftover parameters are joined with single blanks into documentPath, so a path split at its
// blanks comes back whole. A leading /print, /PTOLVANE or /pFtp switch, matched without case,
// becomes the action and leaves the path. /HELP alone falls back to index.yka in the examples
// folder, an unknown switch such as "/autre" is dropped, and "/help.yka" stays a path.
TEST(StartupRequest, CommandLineForms) {
  TempFolder tmp;
  // The examples folder is never created, so no help file exists and /HELP alone gets
  // HelpHypertext's last candidate, index.yka.
  const std::string examples = tmp / "es_yka";
  struct Case {
    std::vector<std::string> params;
    std::string path;
    PendingAction action;
    bool presentation, reader;
  } cases[] = {
      {{}, "", PendingAction::None, false, false},
      {{"/home/a/Mes", "documents/site", "web.yka"}, "/home/a/Mes documents/site web.yka", PendingAction::None,
       false, false},
      {{"/print", "/d/a", "b.yka"}, "/d/a b.yka", PendingAction::Print, false, false},
      {{"/PTOLVANE", "s.yka"}, "s.yka", PendingAction::PublishServer, false, false},
      {{"/pFtp", "s.yka"}, "s.yka", PendingAction::PublishFtp, false, false},
      {{"/INIT"}, "", PendingAction::None, true, false},
      {{"/HELP", "aide.yka"}, "aide.yka", PendingAction::None, false, true},
      {{"/HELP"}, examples + "/index.yka", PendingAction::None, false, true},
      {{"/autre", "x", "y.yka"}, "x y.yka", PendingAction::None, false, false},
      {{"/help.yka"}, "/help.yka", PendingAction::None, false, false},
  };
  for (const auto& c : cases) {
    const auto r = ParseStartupRequest(c.params, examples);
    const std::string p = c.params.empty() ? "(none)" : c.params[0];
    EXPECT_EQ(r.documentPath, c.path) << p;
    EXPECT_EQ(r.action, c.action) << p;
    EXPECT_EQ(r.quickPresentation, c.presentation) << p;
    EXPECT_EQ(r.reader, c.reader) << p;
  }
}

// What is read ahead is what the window will open: the hypertext the
// parameters name or else the last file, by its extension in any case, and
// only a regular file.
TEST(StartupRequest, DocumentToReadAhead) {
  TempFolder tmp;
  WriteText(tmp / "Mon site.YKA", "x");
  WriteText(tmp / "dernier.yka", "x");
  WriteText(tmp / "copie.bak", "x");
  // This is a folder with the hypertext extension, to check that a matching name alone is not
  // enough to read it ahead.
  std::filesystem::create_directories(tmp / "dossier.yka");
  const std::string site = tmp / "Mon site.YKA", last = tmp / "dernier.yka";
  // Cuts the site path at its blank, e.g. ".../Mon" from ".../Mon site.YKA", so {space,
  // "site.YKA"} imitates the two pieces of an unquoted path.
  const std::string space = site.substr(0, site.find(' '));
  MemorySettings memory;
  SilentMessages quiet;
  // Settings live in memory and messages go to a fake that shows nothing. The LastFile written
  // next is the fallback for every case that names no hypertext.
  SettingsStore settings(memory, nullptr, quiet);
  settings.WriteOption("LastFile", last);
  struct Case {
    std::vector<std::string> params;
    std::string ahead;
  } cases[] = {
      {{}, last},
      {{space, "site.YKA"}, site},
      {{"/PRINT", space, "site.YKA"}, site},
      {{tmp / "copie.bak"}, ""},
      {{tmp / "dossier.yka"}, last},  // no file: the start-up document
      {{"/INIT"}, last},
      {{"/HELP"}, ""},                // the help hypertext, not the last file
      {{"-style", "fusion", site}, ""},  // the window sees other parameters
  };
  for (const auto& c : cases) EXPECT_EQ(DocumentToReadAhead(c.params, settings), c.ahead) << ::testing::PrintToString(c.params);
  // AtStartBlank and NuovoDa set to "1" each suppress the last-file fallback, and each is reset to
  // "0" before the next check so only one is on at a time. The last step gives LastFile a
  // non-hypertext extension, which also yields an empty result.
  settings.WriteOption("AtStartBlank", "1");
  EXPECT_EQ(DocumentToReadAhead({}, settings), "");
  settings.WriteOption("AtStartBlank", "0");
  settings.WriteOption("NuovoDa", "1");
  EXPECT_EQ(DocumentToReadAhead({}, settings), "");
  settings.WriteOption("NuovoDa", "0");
  settings.WriteOption("LastFile", tmp / "copie.bak");
  EXPECT_EQ(DocumentToReadAhead({}, settings), "");
}

// indexTLV.yka is preferred to quick_indexTLV.yka, and index.yka comes last; when none exists,
// that last name is returned anyway. The files are written lowest priority first, so each write
// shows the next candidate taking over.
TEST(StartupRequest, HelpHypertextIsTheFirstThatExists) {
  TempFolder tmp;
  const std::string ex = tmp / "es_yka";
  EXPECT_EQ(HelpHypertext(ex), ex + "/index.yka");  // none: the last name
  WriteText(ex + "/quick_indexTLV.yka", "x");
  EXPECT_EQ(HelpHypertext(ex), ex + "/quick_indexTLV.yka");
  WriteText(ex + "/indexTLV.yka", "x");
  EXPECT_EQ(HelpHypertext(ex), ex + "/indexTLV.yka");
}

}  // namespace
}  // namespace tolvane
