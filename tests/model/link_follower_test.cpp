/*
 * Tests how LinkFollower turns a link object or an address into requests to the main window, the
 * process runner and the file and folder choosers. A fake workspace records each request as a
 * short text line, and each test compares that list with the expected one; message boxes and
 * settings go through the fixture's fakes, whose scripted answers drive the branches. The
 * Following fixture saves a three-page document first, so addresses and relative paths resolve
 * against its folder, and makes page 1 the activating page. Follow clears the log before each
 * link, so every result holds one link's requests only.
 */
#include <gtest/gtest.h>

#include "common/file_names.h"
#include "model/link_follower.h"
#include "model/links.h"
#include "platform/dialogs.h"
#include "platform/process_runner.h"
#include "test_support.h"

namespace tolvane {
namespace {

using testing::DocFixture;

// Records what link following asks of the main window.
struct FakeWorkspace : LinkWorkspace {
  // Requests in the order made; tests compare the whole list.
  std::vector<std::string> calls;
  // Switches the follower reads: closing stops following, readOnly means preview, modified brings
  // the save question, and the last three are what the matching calls return.
  bool closing = false, readOnly = false, modified = false, anchorFound = true, namedFound = true, saves = true;
  const TYKAtesto* activating = nullptr;
  int32_t shown = 0;
  // Decides OpenDocument's result; a test swaps it to act during the open.
  std::function<bool(const std::string&)> open = [](const std::string&) { return true; };

  void Call(std::string s) { calls.push_back(std::move(s)); }
  bool Closing() const override { return closing; }
  bool HasPage() const override { return true; }
  bool ReadOnly() const override { return readOnly; }
  bool PageModified() const override { return modified; }
  void CommitPage() override { Call("commit"); }
  void SetEnabled(bool) override {}
  void AfterLink() override {}
  const TYKAtesto* ActivatingPage() const override { return activating; }
  bool ActivatedInMainWorkspace() const override { return true; }
  int32_t ShownPage() const override { return shown; }
  void ShowPage(int32_t slot) override { Call("page " + std::to_string(slot)); }
  bool GoToAnchor(int32_t n) override {
    Call("anchor " + std::to_string(n));
    return anchorFound;
  }
  void ReplaceActivatingPage(int32_t slot) override { Call("replace " + std::to_string(slot)); }
  void ShowInNamedFrame(std::string_view name, int32_t slot) override {
    Call("frame " + std::string(name) + " " + std::to_string(slot));
  }
  void ShowInSeparateWindow(std::string_view name, int32_t slot) override {
    Call("window '" + std::string(name) + "' " + std::to_string(slot));
  }
  void ShowInPopup(int32_t slot, bool mouseOver) override {
    Call(std::string(mouseOver ? "mouseover " : "popup ") + std::to_string(slot));
  }
  bool CloseSeparateWindow(std::string_view name) override {
    Call("close " + std::string(name));
    return true;
  }
  void ShowKeywordSearch() override { Call("keywords"); }
  void PrintActivatingFrameSet() override { Call("print"); }
  bool PrintNamed(std::string_view name) override {
    Call("print " + std::string(name));
    return namedFound;
  }
  void RunPrintCommand() override { Call("print command"); }
  void ShowCart(std::string_view article, bool add) override { Call("cart " + std::string(article) + (add ? " +" : "")); }
  void RunPlugin(std::string_view text) override { Call("plugin " + std::string(text)); }
  void ShowEmbeddedFile(TYKAoggetto& file) override { Call("file " + file.ObjectCaption()); }
  void ImportPageFile(const std::string& path) override { Call("import " + path); }
  bool OpenDocument(const std::string& path) override {
    Call("open " + path);
    return open(path);
  }
  bool SaveDocument() override {
    Call("save");
    return saves;
  }
  // This markup is what a dump: link writes into the parameter file.
  std::string ShownPageMarkup() const override { return "<Z S0 >shown"; }
};

struct Following : DocFixture {
  Following() {
    // All three pages sit in group 1 with orders 0 to 2, so previous and next from page 1 reach
    // pages 0 and 2.
    for (const char* t : {"Accueil", "Suite", "Fin"}) doc->CreatePage()->SetCaption(t);
    for (int i = 0; i < 3; ++i) {
      doc->ObjectAt(testoHtml, i)->SetI16(page_rec::kGroup, 1);
      doc->ObjectAt(testoHtml, i)->SetI16(page_rec::kOrder, static_cast<int16_t>(i));
    }
    // Saved first so the document has a folder on disk for relative addresses.
    path = dir / "site.yka";
    EXPECT_TRUE(doc->Save(path));
    // The page whose link is followed, and the base for previous and next.
    ws.activating = doc->Page(1);
  }
  // The state byte picks the special action; window mode, target slot, anchor and frame name go
  // into the link's record.
  TYKAoggetto* Special(int sub, int mode = 0, int32_t target = -1, int32_t anchor = -1, const char* name = "") {
    TYKAoggetto* l = doc->CreateObject(speclink);
    l->SetState(static_cast<uint8_t>(sub));
    l->SetU8(speclink_rec::kWindowMode, static_cast<uint8_t>(mode));
    l->SetI32(speclink_rec::kTarget, target);
    l->SetI32(speclink_rec::kAnchor, anchor);
    l->SetShortString(speclink_rec::kFrameName, 28, name);
    return l;
  }
  std::vector<std::string> Follow(TYKAoggetto* target, LinkSource source = LinkSource::TextBox) {
    ws.calls.clear();
    follower.FollowLink(source, target);
    return ws.calls;
  }
  std::string path;
  FakeWorkspace ws;
  RecordingProcessRunner runner;
  ScriptedFolderChooser folders;
  ScriptedFileChooser files;
  // Declared last so the workspace, runner and choosers it refers to are built before it.
  LinkFollower follower{*doc, ws, runner, &folders, &files};
};

using Calls = std::vector<std::string>;

TEST(FollowLink, ObjectsInEditMode) {
  Following f;
  // In edit mode a page object just shows its slot.
  EXPECT_EQ(f.Follow(f.doc->Page(2)), Calls{"page 2"});
  // Only some sources follow links; LinkSource::Other makes no request.
  EXPECT_EQ(f.Follow(f.doc->Page(2), LinkSource::Other), Calls{});
  f.ws.closing = true;
  // Nothing is followed while the window is closing.
  EXPECT_EQ(f.Follow(f.doc->Page(2)), Calls{});
  f.ws.closing = false;

  TYKAoggetto* file = f.doc->CreateObject(genLink);
  file->SetCaption("plan.pdf");
  // A genLink object goes to the workspace as an embedded file.
  EXPECT_EQ(f.Follow(file), Calls{"file plan.pdf"});
  f.Follow(f.doc->Register(f.doc->AddAddressLink("http://www.example.org/")));
  // A web address is opened through the process runner, not the workspace.
  EXPECT_EQ(f.runner.started, (std::vector<std::vector<std::string>>{{"xdg-open", "http://www.example.org/"}}));
  f.Follow(f.doc->CreateObject(tabellaHtml));
  // An object type with no link action only shows a message.
  EXPECT_EQ(f.fake.messages.Texts().back(), "Indéfini ou non supporté.");

  EXPECT_EQ(f.Follow(f.Special(1, 2, 2, 4)), (Calls{"page 2", "anchor 4"}));  // edit mode jumps, whatever the window
  f.ws.anchorFound = false;
  // With target -1 only the anchor is sought; a miss in edit mode is reported as "a" plus its
  // number.
  EXPECT_EQ(f.Follow(f.Special(1, 6, -1, 3)), Calls{"anchor 3"});
  EXPECT_EQ(f.fake.messages.Texts().back(), "Ancre introuvable: a3");
}

// In preview the window mode decides where the target goes: replace, frame, named or unnamed
// window, popup, mouse-over, or a jump.
TEST(FollowLink, WindowModesInPreview) {
  Following f;
  f.ws.readOnly = true;
  struct Case {
    int mode;
    Calls calls;
  } cases[] = {
      {0, {"replace 2"}},       {1, {"frame droite 2"}}, {2, {"window 'droite' 2"}}, {3, {"window '' 2"}},
      {4, {"popup 2"}},         {7, {"mouseover 2"}},    {5, {"page 2", "anchor 1"}}, {6, {"anchor 1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(f.Follow(f.Special(1, c.mode, 2, 1, "droite")), c.calls) << c.mode;
  f.ws.anchorFound = false;
  f.Follow(f.Special(1, 6, -1, 9));
  EXPECT_TRUE(f.fake.messages.Texts().empty());  // read mode: a missing anchor is not reported
  // With the page modified, Yes commits it and the link is not followed; No follows without
  // committing.
  f.ws.modified = true;
  f.fake.messages.Script(Answer::Yes);
  EXPECT_EQ(f.Follow(f.Special(1, 0, 2)), Calls{"commit"});
  f.fake.messages.Script(Answer::No);
  EXPECT_EQ(f.Follow(f.Special(1, 0, 2)), Calls{"replace 2"});
}

TEST(FollowLink, SpecialActions) {
  Following f;
  // State 2 closes the window named in the link.
  EXPECT_EQ(f.Follow(f.Special(2, 0, -1, -1, "aide")), Calls{"close aide"});
  // "_ROOT" is not closed; a message is shown instead.
  EXPECT_EQ(f.Follow(f.Special(2, 0, -1, -1, "_ROOT")), Calls{});
  EXPECT_EQ(f.fake.messages.Texts().back(), "fenêtre de fermeture : Programme lecteur");
  EXPECT_EQ(f.Follow(f.Special(3)), Calls{"keywords"});
  EXPECT_EQ(f.Follow(f.Special(4)), Calls{"page 0"});  // the page before the activating page 1
  EXPECT_EQ(f.Follow(f.Special(5)), Calls{"page 2"});
  EXPECT_EQ(f.Follow(f.Special(8)), Calls{"print"});
  // "_ShowPrint" runs the print command instead of printing a named frame.
  EXPECT_EQ(f.Follow(f.Special(9, 0, -1, -1, "_ShowPrint")), Calls{"print command"});
  f.ws.namedFound = false;
  f.Follow(f.Special(9, 0, -1, -1, "cadre"));
  EXPECT_EQ(f.fake.messages.Texts().back(), "Error: cadre");
  TYKAoggetto* cart = f.Special(7);
  cart->SetContentText("Chaise");
  // The link's content names the article, and " +" records that it is added.
  EXPECT_EQ(f.Follow(cart), Calls{"cart Chaise +"});

  f.doc->Page(2)->SetPageName("fin");
  TYKAoggetto* byName = f.Special(6);
  byName->SetContentText("FIN");
  // The content "FIN" finds the page named "fin", so the match ignores case.
  EXPECT_EQ(f.Follow(byName), Calls{"page 2"});
  byName->SetContentText("ancien.htm");
  // When the named file is missing, Yes asks for another file, and the chosen one is imported.
  f.fake.messages.Script(Answer::Yes);
  f.files.answers.push_back("/data/nouveau.htm");
  EXPECT_EQ(f.Follow(byName), Calls{"import /data/nouveau.htm"});
  EXPECT_EQ(f.fake.messages.Texts().back(),
            "Le lien renvoie au fichier \"" + (f.dir / "ancien.htm") +
                "\", introuvable. Désirez-vous placer un autre nom de fichier ?");
  testing::WriteAll(f.dir / "ancien.htm", ToBytes("<html>"));
  // Once the file exists in the document's folder it is imported without asking.
  EXPECT_EQ(f.Follow(byName), Calls{"import " + (f.dir / "ancien.htm")});
}

TEST(FollowAddress, OtherDocumentsAndMissingFiles) {
  Following f;
  f.follower.FollowAddressLink("tolvane:site.yka|2");
  EXPECT_EQ(f.ws.calls, Calls{"page 2"});  // the same document: just the page

  DocFixture other;
  ASSERT_TRUE(other.doc->Save(f.dir / "autre.yka"));
  // Switching to a modified document's neighbour asks to save; Cancel stops before any request.
  f.doc->SetModified(true);
  f.ws.calls.clear();
  f.fake.messages.Script(Answer::Cancel);
  f.follower.FollowAddressLink("tolvane:autre.yka|1");
  EXPECT_EQ(f.ws.calls, Calls{});
  f.fake.messages.Script(Answer::Yes);
  f.follower.FollowAddressLink("tolvane:autre.yka|1");
  // Yes saves, opens the other file, then shows the page given after "|".
  EXPECT_EQ(f.ws.calls, (Calls{"save", "open " + (f.dir / "autre.yka"), "page 1"}));
  // A save that fails keeps the document open.
  f.ws.calls.clear();
  f.ws.saves = false;
  f.fake.messages.Script(Answer::Yes);
  f.follower.FollowAddressLink("tolvane:autre.yka|1");
  EXPECT_EQ(f.ws.calls, Calls{"save"});
  f.ws.saves = true;
  // Without a page number: the cover page of the document opened.
  f.ws.calls.clear();
  f.doc->SetModified(false);
  // The hook sets cover page 0 during the open, as if the new document had that cover.
  f.ws.open = [&](const std::string&) {
    f.doc->SetCoverPage(0);
    return true;
  };
  f.follower.FollowAddressLink("tolvane:autre.yka");
  EXPECT_EQ(f.ws.calls, (Calls{"open " + (f.dir / "autre.yka"), "page 0"}));

  // A file that is not where the address says: asked for, folder by folder.
  std::filesystem::create_directories(f.dir / "dvd");
  ASSERT_TRUE(other.doc->Save(f.dir / "dvd/cd.yka"));
  f.doc->SetModified(false);
  f.ws.calls.clear();
  // The first folder lacks the file, so the chooser is asked again; the second one holds it.
  f.folders.answers = {std::string("/nowhere"), f.dir / "dvd"};
  f.follower.FollowAddressLink("tolvane:/media/cdrom/cd.yka|0");
  EXPECT_EQ(f.ws.calls, (Calls{"open " + (f.dir / "dvd/cd.yka"), "page 0"}));
  EXPECT_EQ(f.folders.asked.back(), "Insérez d'abord CD/DVD: cd");
  // An absent file is reported with the path from the address.
  f.follower.FollowAddressLink("tolvane:/media/cdrom/absent.yka|0");
  EXPECT_EQ(f.fake.messages.Texts().back(), "Fichier introuvable : /media/cdrom/absent.yka");
}

TEST(RunProgramLink, RunSaveProgAndDump) {
  Following f;
  testing::WriteAll(f.dir / "setup.sh", ToBytes("echo"));
  // run: resolves the file against the document's folder and hands it to the opener.
  f.follower.RunProgramLink("run:setup.sh", nullptr);
  EXPECT_EQ(f.runner.started.back(), (std::vector<std::string>{"xdg-open", f.dir / "setup.sh"}));
  f.follower.RunProgramLink("runm:setup.sh", nullptr);
  EXPECT_EQ(f.fake.messages.Texts().back(), "Chargement en cours");
  // A missing file is reported with its full path.
  f.follower.RunProgramLink("run:absent.sh", nullptr);
  EXPECT_EQ(f.fake.messages.Texts().back(), "Erreur lors de l'ouverture du fichier : " + (f.dir / "absent.sh"));

  f.files.answers.push_back(f.dir / "copie.sh");
  // save: copies the named file to the path chosen in the file chooser, whose filter ends with the
  // file name.
  f.follower.RunProgramLink("save:setup.sh", nullptr);
  EXPECT_EQ(AsText(testing::ReadAll(f.dir / "copie.sh")), "echo");
  EXPECT_EQ(f.files.asked.back(), "(*.*)|*.*; setup.sh");

  // A program named by a setting, its arguments as a list, and the link's content as parameters.
  f.fake.settings.WriteValue("\\SOFTWARE\\Outils", "Editeur", "/usr/bin/editeur");
  // The text after "?" is split on spaces, each piece a separate argument, so "-a;" stays one
  // argument.
  TYKAoggetto* link = f.doc->Register(f.doc->AddAddressLink("prog:\\SOFTWARE\\Outils\\Editeur?-a; rm -rf x"));
  link->SetContentText("parametres");
  f.follower.RunProgramLink(AnsiToUtf8(link->ObjectCaption()), link);
  // The link's content is written to params.txt in the working folder and passed last.
  const std::string params = JoinPath(f.doc->WorkingFolder(), "params.txt");
  EXPECT_EQ(f.runner.started.back(), (std::vector<std::string>{"/usr/bin/editeur", "-a;", "rm", "-rf", "x", params}));
  EXPECT_EQ(AsText(testing::ReadAll(params)), "parametres");

  // An unknown key is reported, yet the parameter file is still written with the shown page's
  // markup and opened.
  f.follower.RunProgramLink("dump:\\SOFTWARE\\Outils\\Absent", nullptr);
  EXPECT_EQ(f.fake.messages.Texts().back(), "Clé indéfinie (\\SOFTWARE\\Outils\\Absent)");
  EXPECT_EQ(f.runner.started.back(), (std::vector<std::string>{"xdg-open", params}));
  EXPECT_EQ(AsText(testing::ReadAll(params)), "<Z S0 >shown");

  // Without a path the link's content is opened as a file of the address's type.
  struct Case {
    const char* address;
    const char* opened;  // in the working folder
  } cases[] = {{"calc.ini", "params.ini"}, {"prog:.csv", "params.csv"}, {"dump:liste.txt", "params.txt"}};
  link->SetContentText("a=1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    f.follower.RunProgramLink(c.address, link);
    const std::string opened = JoinPath(f.doc->WorkingFolder(), c.opened);
    EXPECT_EQ(f.runner.started.back(), (std::vector<std::string>{"xdg-open", opened}));
    EXPECT_EQ(AsText(testing::ReadAll(opened)), "a=1");
  }
  // A path with "/" names a program, relative to the document's folder.
  link->SetContentText("b=2");
  f.follower.RunProgramLink("prog:outils/conv?-x", link);
  EXPECT_EQ(f.runner.started.back(), (std::vector<std::string>{f.dir / "outils/conv", "-x", params}));
  EXPECT_EQ(AsText(testing::ReadAll(params)), "b=2");
}

}  // namespace
}  // namespace tolvane
