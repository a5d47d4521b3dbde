// tolvane-cli as a user runs it: exit codes, messages on standard error, the
// table and the JSON description.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "cli_run.h"

namespace tolvane {
namespace {

// The new verb writes a fresh document, and info describes it twice: as a text table and, with
// --json, as one JSON text. Both are matched as exact substrings, so any change in padding, field
// order or spacing in either output fails here.
TEST(Cli, NewInfoResave) {
  testing::TempDir dir;
  const std::string a = dir / "a.yka", b = dir / "b.yka";
  ASSERT_EQ(Cli("new " + a, dir).status, 0);
  CliRun info = Cli("info " + a, dir);
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("proportional_font      Arial"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("[pas de style tableau]"), std::string::npos);

  CliRun json = Cli("info --json " + a, dir);
  ASSERT_EQ(json.status, 0);
  // Using rfind with position 0 checks that the JSON output starts with this header text, not
  // merely that it contains it somewhere.
  EXPECT_EQ(json.out.rfind("{\"header\":{\"title\":\"a.\",", 0), 0u) << json.out;
  EXPECT_NE(json.out.find("\"kinds\":[{\"kind\":0,\"name\":\"testoHtml\",\"record_size\":292,\"slots\":0,\"in_use\":0}"),
            std::string::npos);
  EXPECT_NE(json.out.find("{\"id\":\"11000001\",\"kind\":17,\"slot\":1,\"state\":1,\"free\":false,"
                          "\"caption\":\"[pas de style tableau]\",\"content_size\":0,\"attribute_size\":0}"),
            std::string::npos);

  // Resaving to another path writes that file. Resaving onto the input's own path is expected to
  // succeed and leave a .bak copy beside it, named after the document with its extension replaced.
  ASSERT_EQ(Cli("resave " + a + " " + b, dir).status, 0);
  EXPECT_TRUE(std::filesystem::exists(b));
  EXPECT_EQ(Cli("resave " + a + " " + a, dir).status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "a.bak"));
}

TEST(Cli, CaptionsArePrintedInUtf8) {
  testing::TempDir dir;
  testing::DocFixture f;
  // The caption is stored as the raw single-byte text, and info --json is expected to give it back
  // converted to UTF-8.
  f.doc->CreatePage()->SetCaption("\xC9t\xE9 \x80");  // Windows-1252
  ASSERT_TRUE(f.doc->Save(dir / "p.yka"));
  CliRun json = Cli("info --json " + (dir / "p.yka"), dir);
  EXPECT_NE(json.out.find("\"caption\":\"Été €\""), std::string::npos) << json.out;
}

TEST(Cli, ShowsThePageTreeAndTheProperties) {
  testing::TempDir dir;
  testing::DocFixture f;
  f.doc->CreatePage()->SetCaption("Accueil");
  f.doc->CreatePage()->SetCaption("Produits");
  // In the expected text below, the four rows nest two spaces per level. The two rows ending in x
  // are printed with the captions set on the pages themselves, followed by their page ids.
  f.doc->PageTreeObject()->SetContentText("a0,-2,Site\r\na1,0,x\r\na1,-3,Catalogue\r\na2,1,x\r\n");
  // The property is stored converted to ANSI, and both outputs are expected to show it in UTF-8
  // again.
  f.doc->WriteDocProperty("remark0", Utf8ToAnsi("à revoir"));
  ASSERT_TRUE(f.doc->Save(dir / "t.yka"));
  CliRun text = Cli("info " + (dir / "t.yka"), dir);
  EXPECT_NE(text.out.find("Page tree\n  Site\n    Accueil  (page 00000000)\n    Catalogue  (chapter)\n"
                          "      Produits  (page 00000001)\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("remark0                à revoir"), std::string::npos);
  CliRun json = Cli("info --json " + (dir / "t.yka"), dir);
  EXPECT_NE(json.out.find("{\"level\":2,\"type\":\"page\",\"id\":\"00000001\",\"caption\":\"Produits\"}"),
            std::string::npos);
  EXPECT_NE(json.out.find("\"remark0\":\"à revoir\""), std::string::npos);
}

TEST(Cli, SettingsVerbAndSettingsFile) {
  testing::TempDir dir;
  const std::string key = "'\\SOFTWARE\\Kelmori\\Tolvane3.0F\\options' ";
  ASSERT_EQ(Cli("settings set " + key + "TimeSave 12", dir).status, 0);
  // The key path and the value name are read back in a different letter case from how they were
  // written, so lookups are expected to ignore case.
  EXPECT_EQ(Cli("settings get '\\software\\kelmori\\tolvane3.0f\\Options' TIMESAVE", dir).out, "12\n");
  // --settings points at another file, which the environment's does not see.
  const std::string other = " --settings " + (dir / "other.conf");
  ASSERT_EQ(Cli("settings set " + key + "TimeSave 30" + other, dir).status, 0);
  EXPECT_EQ(Cli("settings get " + key + "TimeSave" + other, dir).out, "30\n");
  // Without --settings the environment's file still holds 12, which shows the two files keep
  // separate values.
  EXPECT_EQ(Cli("settings get " + key + "TimeSave", dir).out, "12\n");
  // list prints each subkey below the given key on its own line, ending in a backslash.
  EXPECT_EQ(Cli("settings list '\\SOFTWARE\\Kelmori\\Tolvane3.0F'", dir).out, "options\\\n");
  // A value that is missing is a failure (exit 1) with a message that names it. A get with no
  // value name at all is a usage error and exits 2.
  CliRun missing = Cli("settings get " + key + "Absent", dir);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no value \"Absent\""), std::string::npos) << missing.err;
  EXPECT_EQ(Cli("settings get " + key, dir).status, 2);
}

// Run-time failures (a missing file, an unknown format, a path below a regular file) exit 1, while
// command-line mistakes exit 2. Each case only needs its text to appear somewhere on standard
// error.
TEST(Cli, FailuresSayWhyAndExitNonZero) {
  testing::TempDir dir;
  // 3000 'x' bytes make a file that exists but is in no known format.
  testing::WriteAll(dir / "junk.yka", Bytes(3000, 'x'));
  struct Case {
    std::string args;
    int status;
    std::string err;
  } cases[] = {
      {"info " + (dir / "absent.yka"), 1, dir / "absent.yka n'existe pas"},
      {"info " + (dir / "junk.yka"), 1, "Format non reconnu."},
      {"resave " + (dir / "junk.yka") + " " + (dir / "x.yka"), 1, "cannot be read"},
      {"new " + (dir / "junk.yka/x.yka"), 1, "Le programme ne peut pas créer"},
      {"frobnicate", 2, "unknown verb"},
      {"info", 2, "usage: tolvane-cli info"},
      {"", 2, "usage:"},
  };
  for (const auto& c : cases) {
    CliRun r = Cli(c.args, dir);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
  }
  // A verb's --help is not an error: it goes to standard output with status 0 and starts with that
  // verb's usage line.
  for (const char* verb : {"new", "info", "resave"}) {
    CliRun help = Cli(std::string(verb) + " --help", dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(std::string("usage: tolvane-cli ") + verb, 0), 0u);
  }
}

// A bad command line gets one line naming what is wrong, the verb's usage
// lines and a pointer to its help, never the whole help.
TEST(Cli, UsageErrorsNameTheBadArgument) {
  testing::TempDir dir;
  // The publish prefix already carries a document and a server, so each publish case fails only on
  // the options that follow it.
  const std::string doc = dir / "d.yka", publish = "publish " + doc + " --server 127.0.0.1 ";
  struct Case {
    std::string args, line;
  } cases[] = {
      {"info --jsn " + doc, "unknown option \"--jsn\""},
      {"info " + doc + " " + doc, "unexpected argument \"" + doc + "\""},
      {"new", "no OUT.yka given"},
      {"export " + doc, "no OUTDIR given"},
      {"settings frob", "unknown settings action \"frob\" (get, set or list)"},
      {publish + "--port x", "--port needs a whole number from 1 to 65535, not \"x\""},
      {publish + "--port 0", "--port needs a whole number from 1 to 65535, not \"0\""},
      {publish + "--port 65536", "--port needs a whole number from 1 to 65535, not \"65536\""},
      {publish + "--changed --all", "--changed and --all exclude each other"},
      {publish + "--user", "--user needs a value"},
      {"--jsn info", "unknown option \"--jsn\""},
      {"resave --salvge " + doc + " " + doc, "unknown option \"--salvge\""},
      {"resave " + doc + " " + doc + " " + doc, "unexpected argument \"" + doc + "\""},
      {"resave " + doc + " --salvage", "no OUT.yka given"},
      {"resave", "no IN.yka given"},
  };
  for (const auto& c : cases) {
    CliRun r = Cli(c.args, dir);
    EXPECT_EQ(r.status, 2) << c.args;
    // Only the first line is compared exactly, and it must carry the tolvane-cli: prefix. The rest
    // only has to point to --help.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tolvane-cli: " + c.line) << c.args;
    EXPECT_EQ(r.err.find("\n\n"), std::string::npos) << r.err;  // no whole help
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
  }
}

// The global options work before the verb as well as after it. The --version output is built from
// the same TOLVANE_VERSION the test is compiled with.
TEST(Cli, VersionAndSettingsBeforeTheVerb) {
  testing::TempDir dir;
  CliRun version = Cli("--version", dir);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("tolvane-cli ") + TOLVANE_VERSION + "\n");
  const std::string key = " '\\SOFTWARE\\Kelmori\\Tolvane3.0F\\options' TimeSave";
  const std::string other = "--settings " + (dir / "other.conf") + " ";
  ASSERT_EQ(Cli(other + "settings set" + key + " 30", dir).status, 0);
  EXPECT_EQ(Cli("settings get" + key + " " + other, dir).out, "30\n");
  EXPECT_EQ(Cli(other + "settings get" + key, dir).out, "30\n");
  // This get exits 1 because the value was written only to other.conf.
  EXPECT_EQ(Cli("settings get" + key, dir).status, 1);  // not in the environment's file
}

TEST(Cli, NewKeepsAnExistingFileUnlessForced) {
  testing::TempDir dir;
  const std::string path = dir / "work.yka";
  // Four known bytes stand for an existing file. Reading them back after the refusal shows that
  // new left the file untouched.
  testing::WriteAll(path, Bytes{'k', 'e', 'e', 'p'});
  CliRun refused = Cli("new " + path, dir);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("already exists"), std::string::npos) << refused.err;
  EXPECT_EQ(testing::ReadAll(path), (Bytes{'k', 'e', 'e', 'p'}));
  // With --force the same path is overwritten with a document that info can read.
  ASSERT_EQ(Cli("new --force " + path, dir).status, 0);
  EXPECT_EQ(Cli("info " + path, dir).status, 0);
}

// A folder given as the settings file is refused before anything is done, and
// keeps its mode; a file with lines that are not settings is still written,
// and the lines it lost are named.
TEST(Cli, SettingsFileChecksAndDroppedLines) {
  testing::TempDir dir;
  const std::string folder = dir / "shared";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  // The folder gets mode 01777, so that any change the program made to the path's permissions
  // while refusing it would show in the mode check below.
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  const std::string key = " '\\SOFTWARE\\Kelmori\\Tolvane3.0F\\options' TimeSave";
  // A settings write and an info run are both given the folder as their settings file. Each must
  // stop with status 1.
  for (const std::string& args : {"--settings " + folder + " settings set" + key + " 1",
                                  "info " + std::string(TOLVANE_DEMO) + " --settings " + folder}) {
    CliRun r = Cli(args, dir);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find("is not a settings file"), std::string::npos) << r.err;
  }
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 01777u);

  const std::string conf = dir / "settings.conf";
  // Without --settings, the runs below use this file in dir. It holds a section line, a line that
  // is no key=value pair, and one value under a nested key.
  testing::WriteAll(conf, ToBytes("[SOFTWARE]\nstray words\nKelmori\\x=1\n"));
  CliRun set = Cli("settings set" + key + " 12", dir);
  EXPECT_EQ(set.status, 0) << set.err;
  // The set still succeeds. The one unusable line is reported on standard error by file and line
  // number and left out of the rewritten file.
  EXPECT_EQ(set.err, "tolvane-cli: dropped from " + conf + ", line 2: stray words\n");
  EXPECT_EQ(Cli("settings get" + key, dir).out, "12\n");
  // The value that was already there survives the rewrite and is read back under the section's key
  // path.
  EXPECT_EQ(Cli("settings get '\\SOFTWARE\\Kelmori' x", dir).out, "1\n");
}

}  // namespace
}  // namespace tolvane
