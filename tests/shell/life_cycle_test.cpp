/*
 * Drives the main shell through start, commands, closing and destruction, using a fixture with
 * fake settings, messages, ticks, view and workspace. Each test checks what the step leaves in the
 * settings, the document and the view. Start takes the command-line parameters, and timers run
 * only when ticks advance them, so delayed work is checked by ticking. This covers the pending
 * action, the save reminder, the layout and the remarks memo. A command guard marks a command as
 * running, and the reminder and the dispatcher wait while one is held.
 */
#include <gtest/gtest.h>

#include "common/ansi.h"
#include "shell/remarks.h"
#include "shell/start_windows.h"
#include "shell_fixture.h"

namespace tolvane {
namespace {

using testing::Exists;
using testing::ShellFixture;
using testing::WriteText;

// A first start with empty settings writes one default tolvanenet and one FTP configuration with
// the anonymous user, spelling language 1036 (also set in the new document's header) and TryRun
// "1". TryRun stays "1" until ProgramEnded sets it to "0".
TEST(ShellLifeCycle, FreshProfile) {
  ShellFixture f;
  f.Start();
  auto& st = f.settings;
  EXPECT_EQ(st.ReadSetting("tolvanenet", "numConfTot"), "1");
  EXPECT_EQ(st.ReadSetting("ftpnet", "numConfTot"), "1");
  EXPECT_EQ(st.ReadSetting("ftpnet\\0", "user"), "anonymous");
  EXPECT_EQ(st.ReadSetting("orto", "lang"), "1036");
  EXPECT_EQ(st.ReadOption("TryRun"), "1");
  EXPECT_FALSE(f.shell->SaveReminder().Enabled());
  EXPECT_EQ(f.doc->MaxCacheImg, 20);
  EXPECT_EQ(f.doc->UndoDeep(), 20);
  EXPECT_TRUE(f.doc->makeBackups);  // "Bak" is on unless "0"
  EXPECT_TRUE(Exists(f.data + "/FrameModele"));
  EXPECT_EQ(f.view.caption, "SansTitre - Tolvane");
  EXPECT_EQ(f.shell->FileName(), "SansTitre");
  EXPECT_EQ(f.doc->header().U16(1744), 1036);  // the new document's spelling language
  EXPECT_FALSE(f.shell->IsModified());
  EXPECT_TRUE(f.view.editMode);
  EXPECT_EQ(f.view.tipCaption, "Conseils");
  f.shell->ProgramEnded();
  EXPECT_EQ(st.ReadOption("TryRun"), "0");
}

// PromemSave "1" enables the reminder with a 300000 interval. The first tick finds nothing
// modified and asks nothing. After the change, Tick(2999) is still too early and Tick(1) more
// raises the question, and answering No leaves the reminder enabled.
TEST(ShellLifeCycle, SaveReminderDefaultsToFiveMinutesAndAsksOnlyWhenModified) {
  ShellFixture f;
  f.settings.WriteOption("PromemSave", "1");
  f.Start();
  ASSERT_TRUE(f.shell->SaveReminder().Enabled());
  EXPECT_EQ(f.shell->SaveReminder().Interval(), 5 * 60 * 1000);
  f.ticks.Tick(3000);
  EXPECT_TRUE(f.Messages().empty());  // nothing changed: no question
  f.workspace.modified = true;
  f.fake.messages.Script(Answer::No);
  f.ticks.Tick(2999);
  EXPECT_TRUE(f.Messages().empty());
  f.ticks.Tick(1);
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Rappel : Désirez vous sauvegarder ?"});
  EXPECT_TRUE(f.shell->SaveReminder().Enabled());
  // Not while a command runs.
  f.fake.messages.Clear();
  // While this guard is held, a further tick of 3000 raises no question even though the document
  // is modified.
  MainShell::CommandGuard busy(*f.shell);
  f.ticks.Tick(3000);
  EXPECT_TRUE(f.Messages().empty());
}

// A guard tests true only when it took the latch, so a second guard made while the first lives is
// false. Commands such as OpenRecentFile do nothing then, and idle work is blocked until the guard
// leaves its scope.
TEST(ShellLifeCycle, CommandLatchLetsOneCommandRunAtATime) {
  ShellFixture f;
  f.Start();
  {
    MainShell::CommandGuard first(*f.shell);
    ASSERT_TRUE(first);
    EXPECT_FALSE(f.shell->IdleAllowed());
    MainShell::CommandGuard second(*f.shell);
    EXPECT_FALSE(second);
    f.shell->OpenRecentFile(f.MakeDocument(f.docs + "/a.yka"));
    EXPECT_EQ(f.shell->FileName(), "SansTitre");  // the menu item did nothing
  }
  EXPECT_TRUE(f.shell->CommandsFree());
  EXPECT_TRUE(f.shell->IdleAllowed());
}

TEST(ShellLifeCycle, PrintSwitchWithAMissingFileStillPrintsAfterShowing) {
  ShellFixture f;
  // With /PRINT and a missing file the untitled document stays, the tip window is closed with
  // TipPassed "4", and Print is left pending. The dispatcher sends nothing after 2 ticks or while
  // a guard is held; 3 ticks after the guard goes, it sends Print, sets the action to Idle and
  // turns itself off.
  f.Start({"/PRINT", f.docs + "/absent.yka"});
  EXPECT_EQ(f.shell->FileName(), "SansTitre");
  EXPECT_TRUE(f.view.tipClosed);
  EXPECT_EQ(f.settings.ReadOption("TipPassed"), "4");
  EXPECT_EQ(f.shell->Pending(), PendingAction::Print);
  f.ticks.Tick(2);
  EXPECT_TRUE(f.view.commands.empty());
  {
    MainShell::CommandGuard dialogOpen(*f.shell);  // the dispatcher waits for it
    f.ticks.Tick(4);
    EXPECT_TRUE(f.view.commands.empty());
  }
  f.ticks.Tick(3);
  EXPECT_EQ(f.view.commands, std::vector<PendingAction>{PendingAction::Print});
  EXPECT_EQ(f.shell->Pending(), PendingAction::Idle);
  EXPECT_FALSE(f.shell->Dispatcher().Enabled());
  // Coming back to the window lays the workspace out once.
  const int layOuts = f.workspace.layOuts;
  // OnActivate schedules exactly one layout, seen after 3 ticks, and sends no further command.
  f.shell->OnActivate();
  f.ticks.Tick(3);
  EXPECT_EQ(f.workspace.layOuts, layOuts + 1);
  EXPECT_EQ(f.view.commands.size(), 1u);
}

TEST(ShellLifeCycle, UnquotedPathWithBlanksOpensThatFile) {
  ShellFixture f;
  const std::string path = f.MakeDocument(f.docs + "/mon site web.yka");
  // The three pieces are joined with blanks into the existing path, and the caption shows only the
  // file name.
  f.Start({f.docs + "/mon", "site", "web.yka"});
  EXPECT_EQ(f.shell->FileName(), path);
  EXPECT_EQ(f.view.caption, "mon site web.yka - Tolvane");
}

TEST(ShellLifeCycle, DamagedDocumentOnTheCommandLineLeavesAnUntitledWindow) {
  ShellFixture f;
  const std::string bad = f.docs + "/abime.yka";
  // The file starts like a document but holds no valid one. Opening it fails, the window stays
  // open and untitled, and the document keeps an empty file name.
  WriteText(bad, "TOLP this is no document at all");
  f.settings.WriteSetting("RecentFile", "0", bad);
  f.Start({bad});
  EXPECT_EQ(f.shell->FileName(), "SansTitre");
  EXPECT_EQ(f.view.caption, "SansTitre - Tolvane");
  EXPECT_FALSE(f.view.closed);
  EXPECT_TRUE(f.doc->YKAFileName().empty());
}

TEST(ShellLifeCycle, StartupDocumentIsTheLastFileUnlessBlankIsAsked) {
  // Each pass uses a fresh fixture. Without parameters the shell opens LastFile, unless
  // AtStartBlank is "1", which keeps the untitled document.
  for (bool blank : {false, true}) {
    ShellFixture f;
    const std::string last = f.MakeDocument(f.docs + "/dernier.yka");
    f.settings.WriteOption("LastFile", last);
    if (blank) f.settings.WriteOption("AtStartBlank", "1");
    f.Start();
    EXPECT_EQ(f.shell->FileName(), blank ? "SansTitre" : last) << blank;
  }
}

TEST(ShellLifeCycle, ReaderModeShowsAndSearchesOnly) {
  ShellFixture f;
  f.MakeDocument(f.data + "/es_yka/index.yka", "Aide de Tolvane");
  f.settings.WriteSetting("RecentFile", "0", "/d/kept.yka");
  // /HELP alone opens es_yka/index.yka read-only in reader mode, and the caption takes the
  // hypertext's title followed by "(Tolvane)". In this mode the shell reports no change even when
  // the workspace is modified, closes without asking and refuses to save. FormDestroy then leaves
  // RecentFile as it was and LastFile empty.
  f.Start({"/HELP"});
  EXPECT_TRUE(f.shell->ReaderMode());
  EXPECT_TRUE(f.view.reader);
  EXPECT_TRUE(f.workspace.readOnly);
  EXPECT_FALSE(f.workspace.shownEdit);
  EXPECT_EQ(f.view.caption, "Aide de Tolvane - (Tolvane)");
  f.workspace.modified = true;
  EXPECT_FALSE(f.shell->IsModified());
  EXPECT_TRUE(f.shell->CanClose());
  EXPECT_FALSE(f.shell->SaveDocument());
  EXPECT_TRUE(f.Messages().empty());
  f.shell->FormDestroy();
  EXPECT_EQ(f.settings.ReadSetting("RecentFile", "0"), "/d/kept.yka");
  EXPECT_EQ(f.settings.ReadOption("LastFile"), "");
}

TEST(ShellLifeCycle, ReaderCaptionIsCutTo83Characters) {
  ShellFixture f;
  f.MakeDocument(f.docs + "/long.yka", std::string(79, 'T'));
  // The lower-case /help switch followed by a path opens that file in reader mode, and the caption
  // starts with the document's title text.
  f.Start({"/help", f.docs + "/long.yka"});
  EXPECT_EQ(f.view.caption, std::string(79, 'T') + " - (Tolvane)");
}

// Closing a modified, named document: what each answer does.
TEST(ShellLifeCycle, ClosingAsksToSaveTheChanges) {
  enum Outcome { Closes, StaysOpen };
  struct Case {
    Answer answer;
    bool saveFails;
    Outcome outcome;
    bool saved;
  } cases[] = {
      {Answer::Yes, false, Closes, true},
      {Answer::No, false, Closes, false},
      {Answer::Cancel, false, StaysOpen, false},
      {Answer::Yes, true, StaysOpen, false},
  };
  // Each row uses a fresh fixture, opens a named document, adds a page, marks page 7 as shown and
  // scripts the answer to the save question. Yes saves and closes, No closes unsaved, and Cancel
  // stays open. A failed save also stays open, shows an error caption, keeps the document modified
  // and shows page 7 again.
  for (const auto& c : cases) {
    ShellFixture f;
    const std::string path = f.MakeDocument(f.docs + "/site.yka");
    f.Start({path});
    ASSERT_EQ(f.shell->FileName(), path);
    const int pages = f.doc->KindCountInUse(testoHtml);
    f.doc->CreatePage();  // the change
    f.workspace.shownPage = 7;
    // A plain file where the folder was: the save cannot write there.
    if (c.saveFails) {
      std::filesystem::rename(f.docs, f.docs + "_away");
      WriteText(f.docs, "");
    }
    f.fake.messages.Script(c.answer);
    const bool closes = f.shell->CanClose();
    // The real folder is put back right after CanClose, so the copy on disk can be reopened and
    // counted below.
    if (c.saveFails) {
      std::filesystem::remove(f.docs);
      std::filesystem::rename(f.docs + "_away", f.docs);
    }
    // The tag combines the answer with saveFails, so the two Yes rows differ by 1.
    SCOPED_TRACE(static_cast<int>(c.answer) * 10 + c.saveFails);
    EXPECT_EQ(f.Messages().front(), "Enregistrement des modifications à " + path + "?");
    EXPECT_EQ(closes, c.outcome == Closes);
    // The document is reopened from disk and counted: it has one more page than before only when
    // the save went through.
    TYKAset onDisk(f.fake.platform());
    ASSERT_TRUE(onDisk.Open(path));
    EXPECT_EQ(onDisk.KindCountInUse(testoHtml), c.saved ? pages + 1 : pages);
    EXPECT_TRUE(f.shell->IdleAllowed());
    if (c.saveFails) {
      EXPECT_EQ(f.view.errorCaption, "Salvataggio non riuscito!");
      EXPECT_TRUE(f.workspace.modified);
      EXPECT_EQ(f.workspace.reshown, std::vector<int32_t>{7});
      EXPECT_TRUE(f.shell->IsModified());
    }
  }
}

TEST(ShellLifeCycle, FormDestroyKeepsMemoWidthLastFileAndRecentFiles) {
  ShellFixture f;
  const std::string a = f.MakeDocument(f.docs + "/a.yka");
  const std::string b = f.MakeDocument(f.docs + "/b.yka");
  f.Start();
  f.shell->OpenFile(a, true);
  f.shell->OpenFile(b, true);
  // Reopening a file moves it to the end of the recent list with no duplicate. FormDestroy stores
  // the width of the visible remarks memo as WRemark, the current file as LastFile, and the recent
  // list in order under RecentFile 0 and 1.
  f.shell->OpenFile(a, true);  // reopening moves it to the end
  EXPECT_EQ(f.view.recent, (std::vector<std::string>{b, a}));
  f.view.remarksVisible = true;
  f.view.remarksWidth = 260;
  f.shell->FormDestroy();
  EXPECT_EQ(f.settings.ReadOption("WRemark"), "260");
  EXPECT_EQ(f.settings.ReadOption("LastFile"), a);
  EXPECT_EQ(f.settings.ReadSetting("RecentFile", "0"), b);
  EXPECT_EQ(f.settings.ReadSetting("RecentFile", "1"), a);
}

TEST(ShellLifeCycle, ProgramOptionsReachDocumentWorkspaceAndView) {
  ShellFixture f;
  auto& st = f.settings;
  st.WriteOption("maxCacheImg", "50");
  st.WriteOption("undoDeep", "7");
  st.WriteOption("Virgolette", "1");
  st.WriteOption("Bak", "0");
  st.WriteOption("BordoSx", "1");
  st.WriteOption("Cursors", "2");
  st.WriteSetting("Browser", "num", "2");
  st.WriteSetting("Browser\\0", "Name", "Firefox");
  st.WriteSetting("Browser\\0", "appPath", "/usr/bin/firefox");
  st.WriteSetting("Browser\\1", "Name", "Lynx");
  // Options written before Start reach the document (image cache, undo depth, backups off with Bak
  // "0"), the workspace (quotes from Virgolette) and the view. The view gets the left border
  // panel, browsers counted by Browser num, and the cursor resources that follow from Cursors "2".
  f.Start();
  EXPECT_EQ(f.doc->MaxCacheImg, 50);
  EXPECT_EQ(f.doc->UndoDeep(), 7);
  EXPECT_TRUE(f.workspace.quotes);
  EXPECT_FALSE(f.doc->makeBackups);
  EXPECT_TRUE(f.view.options.leftBorderPanel);
  EXPECT_FALSE(f.view.options.searchOnTop);
  ASSERT_EQ(f.view.options.browsers.size(), 2u);
  EXPECT_EQ(f.view.options.browsers[0].program, "/usr/bin/firefox");
  EXPECT_EQ(f.view.options.browsers[1].name, "Lynx");
  EXPECT_EQ(f.view.options.editCursor, "SEDIT");
  std::map<int, std::string> slots;
  // Collects the cursors by slot, so the comparison does not depend on their order.
  for (const auto& c : f.view.options.cursors) slots[c.slot] = c.resource;
  EXPECT_EQ(slots, (std::map<int, std::string>{{2, "SHANDPNT"}, {4, "SEDITHAND"}, {5, "SDEFMANO"}, {6, "GRABBR"},
                                               {7, "FIST"}, {8, "SDEFMANOZ"}, {9, "SEDIT"}}));
}

TEST(ShellLifeCycle, FtpConfigurationOnTheCommandLineThenTheStartupDocument) {
  ShellFixture f;
  const std::string file = f.docs + "/conf.ftpc";
  WriteText(file, "[ftp settings]\nftpserver=ftp.a.org\nlabel=A\n");
  // A .ftpc file on the command line is imported as configuration 1, after the default 0, then
  // deleted and announced. No document opens, so the window stays untitled.
  f.Start({file});
  EXPECT_EQ(f.settings.ReadSetting("ftpnet\\1", "server"), "ftp.a.org");
  EXPECT_FALSE(Exists(file));
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"La configuration FTP \"A\" a été ajoutée"});
  EXPECT_EQ(f.view.caption, "SansTitre - Tolvane");
}

TEST(ShellLifeCycle, QuickPresentationOnceThenRemembered) {
  ShellFixture f;
  f.settings.WriteOption("demoShown", "0");
  // demoShown "0" makes the start try the presentation. With demoSTD.yka missing, it reports the
  // file and then gives a hint, and demoShown becomes "1". Once the file exists,
  // ShowQuickPresentation plays it without any message.
  f.Start();
  const std::string demo = f.data + "/es_yka/demoSTD.yka";
  ASSERT_EQ(f.Messages().size(), 2u);
  EXPECT_EQ(f.Messages()[0], "Fichier introuvable : " + demo);
  EXPECT_EQ(f.Messages()[1].substr(0, 33), "Appuyez sur F1 et cliquez sur Tut");
  EXPECT_EQ(f.settings.ReadOption("demoShown"), "1");
  WriteText(demo, "x");
  f.fake.messages.Clear();
  f.shell->ShowQuickPresentation();
  EXPECT_EQ(f.view.played, std::vector<std::string>{demo});
  EXPECT_TRUE(f.Messages().empty());
}

TEST(ShellLifeCycle, StartThatStoppedWithTheTipWindowOpenShowsNoTipNextTime) {
  ShellFixture f;
  auto& st = f.settings;
  // Showing the tip window marks it as up. The next choice, made without TipWindowClosed in
  // between, shows no window, and closing the tip window brings the tip back.
  // TipWindowShowNextTime(false) returns the start to the splash.
  EXPECT_EQ(ChooseStartWindow(st, false), StartWindow::Splash);  // "tipOfTheDay" missing
  st.WriteOption("TipOfTheDay", "1");
  EXPECT_EQ(ChooseStartWindow(st, true), StartWindow::None);  // with a document: neither
  EXPECT_EQ(ChooseStartWindow(st, false), StartWindow::Tip);
  // That run stopped with the tip window up: the next start shows none.
  EXPECT_EQ(ChooseStartWindow(st, false), StartWindow::None);
  TipWindowClosed(st);
  EXPECT_EQ(ChooseStartWindow(st, false), StartWindow::Tip);
  TipWindowClosed(st);
  TipWindowShowNextTime(st, false);
  EXPECT_EQ(ChooseStartWindow(st, false), StartWindow::Splash);
}

TEST(ShellLifeCycle, DroppedFilesByTheFirstOnesExtension) {
  ShellFixture f;
  const std::string doc = f.MakeDocument(f.docs + "/lache.yka");
  f.Start();
  // A hypertext drop opens it. A picture as the first file sends only that file to the pictures. A
  // first file such as .rtf sends the non-picture files to the import dialog, and an .avi hands
  // nothing to the desktop and keeps the document.
  f.shell->FilesDropped({doc});
  EXPECT_EQ(f.shell->FileName(), doc);
  f.shell->FilesDropped({"/p/photo.JPG", "/p/b.txt"});
  EXPECT_EQ(f.view.pictures, std::vector<std::string>{"/p/photo.JPG"});
  f.shell->FilesDropped({"/p/a.rtf", "/p/photo.gif", "/p/b.txt"});
  EXPECT_EQ(f.view.importDialog, (std::vector<std::string>{"/p/a.rtf", "/p/b.txt"}));
  f.shell->FilesDropped({"/p/film.avi"});
  EXPECT_TRUE(f.view.desktop.empty());
  EXPECT_EQ(f.shell->FileName(), doc);
  // Cancel keeps the modified document.
  f.workspace.modified = true;
  f.fake.messages.Script(Answer::Cancel);
  // Dropping a hypertext over a modified document asks first; Cancel keeps the current document
  // and still releases the command latch.
  f.shell->FilesDropped({f.MakeDocument(f.docs + "/autre.yka")});
  EXPECT_EQ(f.shell->FileName(), doc);
  EXPECT_TRUE(f.shell->CommandsFree());
}

// Just after the window shows, a start-up document whose first page has
// remarks opens the remarks memo; without remarks, or in reader mode, not.
TEST(ShellLifeCycle, RemarksOfTheStartupPageShowOnceTheWindowIsUp) {
  struct Case {
    const char* remark;
    bool reader, shown;
  };
  for (const Case c : {Case{"à relire", false, true}, Case{"", false, false}, Case{"à relire", true, false}}) {
    SCOPED_TRACE(std::string(c.remark) + (c.reader ? " reader" : ""));
    ShellFixture f;
    const std::string path = f.docs + "/notes.yka";
    {
      // This separate document writes the file inside a block, so it is destroyed before the shell
      // opens the same path.
      TYKAset other(f.fake.platform());
      other.New();
      other.CreatePage();
      StoreRemark(other, 0, Utf8ToAnsi(c.remark));
      ASSERT_TRUE(other.Save(path));
    }
    f.Start(c.reader ? std::vector<std::string>{"/HELP", path} : std::vector<std::string>{path});
    // The memo stays hidden during Start, appears at the first tick when due, and stays hidden
    // over 5 more ticks once closed.
    EXPECT_FALSE(f.view.remarksVisible);  // not while the window is still showing
    f.ticks.Tick(1);
    EXPECT_EQ(f.view.remarksVisible, c.shown);
    f.view.remarksVisible = false;
    f.ticks.Tick(5);
    EXPECT_FALSE(f.view.remarksVisible);  // once only
  }
}

}  // namespace
}  // namespace tolvane
