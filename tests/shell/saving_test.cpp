/*
 * Tests MainShell's saving and opening on ShellFixture's fakes and real temporary folders. The
 * cases cover file-name cleaning, Save As through a scripted file dialog, the question before
 * saving into the examples folder, and restoring a backup as a new copy. They also cover the
 * emergency copy for a broken workspace, keeping remarks across a save or a close, and opening
 * files that are not hypertext documents. Each test builds its own fixture, so scripted answers,
 * settings and files do not carry over.
 */
#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace tolvane {
namespace {

using testing::Exists;
using testing::ReadText;
using testing::ShellFixture;
using testing::WriteText;

TEST(ShellSaving, CleanFileNameKeepsOnlyWebSafeCharacters) {
  struct Case {
    std::string name, clean;
  } cases[] = {
      {"mon site.yka", "mon_site.yka"},
      {"a<b=c>d?e.yka", "a_b_c_d_e.yka"},
      {"!09:;@AZ[`az{~", "!09:;@AZ[`az{~"},
      {std::string("t\x7F\x1F\xE9.yka"), std::string("t__\xE9.yka")},
  };
  // Blanks and the bytes <, =, > and ? become '_'. So do DEL and control bytes such as 0x1F, while
  // the printable range shown and bytes above 0x7F are kept.
  for (const auto& c : cases) EXPECT_EQ(CleanFileName(c.name), c.clean) << c.name;
  // The prefix is lower case, with blanks turned into '_', no extension, and a length of 16:
  // "mon_grand_site_w".
  EXPECT_EQ(ExportPrefixFromChosenName("/d/Mon Grand Site Web Perso.yka"), "mon_grand_site_w");
  // The marker goes before the extension, in the same folder.
  EXPECT_EQ(EmergencySavePath("/d/site.yka"), "/d/site-(EmergencySaving).yka");
}

TEST(ShellSaving, NewDocumentSavedUnderANameWithBlanks) {
  ShellFixture f;
  f.Start();
  f.doc->CreatePage();
  // Queued answer that the scripted file dialog gives to the next request.
  f.chooser.chosen.push_back(ChosenFile{f.docs + "/mon site.yka", 1});
  ASSERT_TRUE(f.shell->SaveDocument());
  const std::string saved = f.docs + "/mon_site.yka";
  EXPECT_TRUE(Exists(saved));
  // Only the cleaned name is written; the name with a blank never reaches the disk.
  EXPECT_FALSE(Exists(f.docs + "/mon site.yka"));
  EXPECT_EQ(f.shell->FileName(), saved);
  EXPECT_EQ(f.view.caption, "mon_site.yka - Tolvane");
  EXPECT_EQ(f.view.recent, std::vector<std::string>{saved});
  EXPECT_EQ(f.doc->ExpPrefix(), "mon_site");
  EXPECT_FALSE(f.shell->IsModified());
  ASSERT_EQ(f.chooser.requests.size(), 1u);
  const auto& r = f.chooser.requests[0];
  EXPECT_EQ(r.filter, kSaveAsFilter);
  EXPECT_EQ(r.defaultExtension, ".yka");
  // An untitled document opens the dialog with no folder and the default name "SansTitre".
  EXPECT_EQ(r.folder, "");
  EXPECT_EQ(r.fileName, "SansTitre");
  EXPECT_GE(f.workspace.restored, 1);
}

TEST(ShellSaving, SavingIntoTheExamplesFolderAsksFirst) {
  const std::string question =
      "Etes-vous certain de vouloir enregistrer ce fichier dans le répertoire exemple ? Choisissez Non pour "
      "modifier le répertoire cible.";
  struct Case {
    Answer answer;
    bool inExamples, elsewhere;
  } cases[] = {
      {Answer::Yes, true, false},
      {Answer::No, false, true},  // asked for another place
      {Answer::Cancel, false, false},
  };
  // Yes saves into the examples folder. No opens the dialog again, which gives the second queued
  // path. Cancel saves nowhere. In every case exactly one question is asked.
  for (const auto& c : cases) {
    ShellFixture f;
    f.Start();
    f.doc->CreatePage();
    const std::string example = f.data + "/es_yka/essai.yka";
    f.chooser.chosen.push_back(ChosenFile{example, 1});
    f.chooser.chosen.push_back(ChosenFile{f.docs + "/ailleurs.yka", 1});
    f.fake.messages.Script(c.answer);
    const bool ok = f.shell->SaveDocumentAs();
    SCOPED_TRACE(static_cast<int>(c.answer));
    EXPECT_EQ(f.Messages(), std::vector<std::string>{question});
    EXPECT_EQ(ok, c.inExamples || c.elsewhere);
    EXPECT_EQ(Exists(f.data + "/es_yka/essai.yka"), c.inExamples);
    EXPECT_EQ(Exists(f.docs + "/ailleurs.yka"), c.elsewhere);
    EXPECT_EQ(f.shell->LastSaveSucceeded(), ok);
    if (c.inExamples) {
      // The caption marks an example, and examples stay out of the recent list.
      EXPECT_EQ(f.view.caption, "essai.yka [exemple] - Tolvane");
      EXPECT_TRUE(f.view.recent.empty());  // examples are not listed
    }
  }
}

TEST(ShellSaving, SavingAsModelSkipsTheModelsQuestion) {
  for (bool asModel : {false, true}) {
    ShellFixture f;
    std::filesystem::create_directories(f.data + "/HypTemplates");
    f.Start();
    f.fake.messages.Script(Answer::Yes);
    // With asModel the models-folder question is skipped; without it, the scripted Yes answers it.
    // The file is written either way.
    EXPECT_TRUE(f.shell->SaveToFile(f.data + "/HypTemplates/modele.yka", 1, false, asModel));
    EXPECT_EQ(f.Messages().size(), asModel ? 0u : 1u);
    EXPECT_TRUE(Exists(f.data + "/HypTemplates/modele.yka"));
  }
}

TEST(ShellSaving, BackupOpensAsANewCopyNeverOverwritingAnEarlierOne) {
  // 45000.5 * 3600 = 162001800, the number that the earlier copy below already uses, so the shell
  // must pick 162001801.
  ShellFixture f(45000.5);  // N = 45000.5 * 3600
  const std::string bak = f.docs + "/site.bak";
  f.MakeDocument(bak, "Sauvegarde");
  const std::string earlier = f.docs + "/site-restored-backup162001800.yka";
  WriteText(earlier, "an earlier restored copy");
  f.Start();
  // Opening a .bak copies it to a new "-restored-backup" file and opens that copy instead of the
  // backup.
  f.shell->OpenFile(bak, true);
  const std::string copy = f.docs + "/site-restored-backup162001801.yka";
  EXPECT_EQ(ReadText(earlier), "an earlier restored copy");
  EXPECT_EQ(ReadText(copy), ReadText(bak));
  EXPECT_EQ(f.shell->FileName(), copy);
  EXPECT_EQ(f.doc->YKAFileName(), copy);
  EXPECT_EQ(f.view.recent, std::vector<std::string>{copy});
}

TEST(ShellSaving, BrokenWorkspaceSavesAnEmergencyCopy) {
  ShellFixture f;
  const std::string path = f.MakeDocument(f.docs + "/site.yka");
  f.Start({path});
  // The fake workspace then reports Broken(), which sends SaveDocument down the emergency path.
  f.workspace.broken = true;
  EXPECT_TRUE(f.shell->SaveDocument());
  const std::string emergency = f.docs + "/site-(EmergencySaving).yka";
  EXPECT_TRUE(Exists(emergency));
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Erreur inconnue. Fichier enregistré sous " + emergency +
                                                   ". S'il vous plait, quittez le programme !"});
  // The emergency copy does not replace the current file name.
  EXPECT_EQ(f.shell->FileName(), path);
  EXPECT_TRUE(f.shell->CanClose());  // no question in the broken state
}

TEST(ShellSaving, RemarksAreStoredBeforeTheSaveAndReloadedAfter) {
  ShellFixture f;
  const std::string path = f.MakeDocument(f.docs + "/site.yka");
  f.Start({path});
  // The remark key follows the shown page index, hence "remark2".
  f.workspace.pageIndex = 2;
  f.view.remarks = "à relire\r\nl'intro";
  f.view.remarksChanged = true;
  // Storing a changed remark marks the document modified, so the save below writes it.
  f.shell->StoreRemarks();
  EXPECT_TRUE(f.shell->IsModified());
  ASSERT_TRUE(f.shell->SaveDocument());
  TYKAset onDisk(f.fake.platform());
  ASSERT_TRUE(onDisk.Open(path));
  // The file holds the escaped form, with CRLF as the 0xA7 pair and the apostrophe doubled; the
  // accented letter is one byte.
  EXPECT_EQ(onDisk.ReadDocProperty("remark2"), "\xE0 relire\xA7!l''intro");
  f.view.remarks.clear();
  // LoadRemarks reads the property for the same page and unescapes it into the view.
  f.shell->LoadRemarks();
  EXPECT_EQ(f.view.remarks, "à relire\r\nl'intro");
}

TEST(ShellSaving, RemarksTypedJustBeforeClosingAreNotLost) {
  ShellFixture f;
  const std::string path = f.MakeDocument(f.docs + "/site.yka");
  f.Start({path});
  f.view.remarks = "dernière idée";
  f.view.remarksChanged = true;
  // Yes answers the save question. The remark typed but never stored still reaches the file, under
  // "remark0" for the default page index.
  f.fake.messages.Script(Answer::Yes);
  EXPECT_TRUE(f.shell->CanClose());
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Enregistrement des modifications à " + path + "?"});
  TYKAset onDisk(f.fake.platform());
  ASSERT_TRUE(onDisk.Open(path));
  EXPECT_EQ(onDisk.ReadDocProperty("remark0"), "derni\xE8re id\xE9" "e");
}

TEST(ShellSaving, TextFilesOpenAsANewDocumentNamedAfterThem) {
  ShellFixture f;
  f.Start();
  const std::string txt = f.docs + "/notes.txt";
  WriteText(txt, "bonjour");
  // A text file is imported into a new document that takes its path, but it is not added to the
  // recent list.
  f.shell->OpenFile(txt, true);
  EXPECT_EQ(f.view.imported, std::vector<std::string>{txt});
  EXPECT_EQ(f.shell->FileName(), txt);
  EXPECT_TRUE(f.view.recent.empty());
  // A file that is neither a document nor text is handed to the desktop to open.
  f.shell->OpenFile(f.docs + "/son.mp3", true);
  EXPECT_EQ(f.view.desktop, std::vector<std::string>{f.docs + "/son.mp3"});
}

}  // namespace
}  // namespace tolvane
