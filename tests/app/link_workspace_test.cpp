// Links followed in the editor, under the offscreen platform: clicks in
// preview, the "follow the link" command while editing, addresses and files
// handed to the desktop, and what the window does with frames and the
// functions a later version brings.
#include "app/link_workspace.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/editor.h"
#include "frames/forms/workspace_widget.h"
#include "frames/frame.h"
#include "model/document.h"
#include "model/object.h"
#include "model/record_fields.h"
#include "page/page.h"
#include "platform/dialogs.h"
#include "platform/fakes/fake_platform.h"
#include "platform/fakes/scripted_messages.h"
#include "platform/memory_settings.h"
#include "platform/process_runner.h"
#include "platform/settings_store.h"
#include "richtext/text_box.h"
#include "site/forms/search_window.h"

using namespace tolvane;

namespace {

// Builds the link mark the page text uses for an object: "<$", the id as eight lowercase hex
// digits, then ">", so id 26 gives "<$0000001a>" and -1 gives "<$ffffffff>"; twelve characters
// with the terminator, so the 16-byte buffer always holds them.
std::string Tag(int32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "<$%08x>", static_cast<unsigned>(id));
  return text;
}

// Appended to a feature's name to make the message the tests expect from special links to
// functions this version does not have.
constexpr const char* kNotYet = " : cette fonction n'est pas encore disponible dans cette version de Tolvane.";

// A hypertext of three pages. The first one's text is made by the test from
// the ids of the pages and of the objects `extra` adds to the document.
struct Site {
  using Extra = std::function<std::string(TYKAset& doc, const std::vector<int32_t>& pages)>;
  // The platform and document are locals: only the saved file in `dir` outlives the constructor,
  // and the editor later opens that file. The pages are made in title order, so `ids[0]`, `ids[1]`
  // and `ids[2]` are Accueil, Produits and Contact.
  explicit Site(const Extra& firstPageText) {
    FakePlatform fake;
    TYKAset doc{fake.platform()};
    doc.New();
    for (const char* title : {"Accueil", "Produits", "Contact"}) {
      TYKAtesto* page = doc.CreatePage();
      page->SetCaption(title);
      // A NUL byte is appended to every content text; the dump test checks that it does not come
      // back out.
      page->SetContentText(std::string("<Z S0 >") + title + '\0');
      ids.push_back(page->ObjectId());
    }
    doc.SetCoverPage(ids[0]);
    // The callback runs only once all three pages exist, so it can tag any of them, and any
    // objects it creates are saved with the document.
    doc.FindObject(ids[0])->SetContentText("<Z S0 >" + firstPageText(doc, ids) + '\0');
    path = dir.filePath("site.yka").toStdString();
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void and
    // a constructor is not one.
    EXPECT_TRUE(doc.Save(path));
  }
  QTemporaryDir dir;
  std::vector<int32_t> ids;
  std::string path;
};

// An address link of the document.
int32_t AddressLink(TYKAset& doc, const std::string& address) {
  // The caption of an internet link object holds its address; the returned id goes into `Tag`.
  TYKAoggetto* link = doc.CreateObject(internetLink);
  link->SetCaption(address);
  return link->ObjectId();
}

struct LinkTest : ::testing::Test {
  LinkTest() {
    // The option is written before any editor reads the settings; any message box without a
    // scripted answer is then answered Cancel.
    SettingsStore(settings, nullptr, messages).WriteOption("demoShown", "1");
    messages.SetDefaultAnswer(Answer::Cancel);
  }
  Editor& Start(const Site& site) {
    // The previous editor is destroyed before the next is built, so a test that starts twice never
    // has two editors on the same settings and folders.
    editor.reset();
    editor = std::make_unique<Editor>(messages, files, settings, data.path().toStdString(),
                                      data.filePath("user").toStdString(), &runner);
    editor->Start({site.path});
    // What startup said is dropped, so each test sees only the messages its links cause.
    messages.Clear();
    return *editor;
  }
  int32_t Shown() const {
    const TYKApage* page = editor->Workspace().MainPage();
    // -1 when there is no main page or it shows no page object.
    return page && page->PageObject() ? page->PageObject()->ObjectId() : -1;
  }
  TYKAbox& Box() {
    TYKApage* page = editor->Workspace().MainPage();
    EXPECT_NE(page, nullptr);
    // EXPECT, since this returns a reference; the reference cast throws std::bad_cast if the
    // control is not a TYKAbox.
    return dynamic_cast<TYKAbox&>(page->TextBox()->AsControl());
  }
  // Where the words `text` stand in the box: the paragraph and the character
  // after their first one.
  TextPoint Inside(TYKAbox& box, const std::string& text) {
    // Scans only the box's own paragraphs, FirstOwn up to EndOwn; the first paragraph holding the
    // words wins.
    for (int p = box.FirstOwn(); p < box.EndOwn(); ++p) {
      const size_t at = box.Paragraph(p).text.find(text);
      if (at != std::string::npos) return {p, static_cast<int>(at) + 1};
    }
    ADD_FAILURE() << text << " is not in the page";
    // A default point after the failure, so the test goes on and reports its later checks.
    return {};
  }
  // A point over the middle of that character.
  Point PointOver(TYKAbox& box, const std::string& text) {
    const TextPoint at = Inside(box, text);
    const CharPosition c = box.PositionOf(at.paragraph, at.character);
    const CharPosition next = box.PositionOf(at.paragraph, at.character + 1);
    // Halfway between this character's x and the next one's, half a line below the top: c at (40,
    // 10), next at x 48, line height 16 gives (44, 18).
    return {(c.x + next.x) / 2, c.y + c.lineHeight / 2};
  }
  void Click(const std::string& text) {
    TYKAbox& box = Box();
    const Point p = PointOver(box, text);
    // Checks that a link lies under the point before clicking, so a layout problem fails here and
    // not as a wrong page.
    ASSERT_GE(box.LinkAtPoint(p), 0) << "no link over " << text;
    box.MouseDown(MouseEvent{p, MouseButton::Left, {}});
    box.MouseUp(MouseEvent{p, MouseButton::Left, {}});
    Settle();
  }
  // The workspace handles a link once the event loop gets to it.
  static void Settle() {
    // Three rounds, since following a link may post further events of its own.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  void Preview() {
    // This action switches the editor to preview, where clicks follow links.
    editor->Form().Action("Sololettura1")->trigger();
    ASSERT_FALSE(editor->Shell().EditMode());
  }

  // Members are destroyed in reverse order: the editor, declared last, goes first, while the
  // messages, chooser, settings and runner it was handed still live; `data` goes last.
  QTemporaryDir data;
  ScriptedMessages messages;
  ScriptedFileChooser files;
  MemorySettings settings;
  RecordingProcessRunner runner;
  std::unique_ptr<Editor> editor;
};

Site TwoPages() {
  return Site([](TYKAset&, const std::vector<int32_t>& pages) {
    // Only "nos produits" lies inside the link; "suite" is plain text after its end.
    return "Voir " + Tag(pages[1]) + "nos produits<%> ou la suite";
  });
}

TEST_F(LinkTest, AClickOnAPageLinkInPreviewShowsThePage) {
  Site site = TwoPages();
  Editor& e = Start(site);
  ASSERT_EQ(Shown(), site.ids[0]);
  // Taken before preview so that exactly one new history entry can be told apart.
  const size_t visited = e.History().Entries().size();
  Preview();
  // Beside the link nothing happens.
  TYKAbox& box = Box();
  const Point off = PointOver(box, "suite");
  box.MouseDown(MouseEvent{off, MouseButton::Left, {}});
  box.MouseUp(MouseEvent{off, MouseButton::Left, {}});
  Settle();
  EXPECT_EQ(Shown(), site.ids[0]);

  Click("produits");
  EXPECT_EQ(Shown(), site.ids[1]);
  // The workspace history holds the page that was left, not the one shown.
  EXPECT_EQ(e.Workspace().History(), std::vector<int32_t>{site.ids[0]});
  EXPECT_EQ(e.History().Entries().size(), visited + 1);
  // The page-number box reads 1 once the second page shows.
  EXPECT_EQ(e.Form().PageNumber()->value(), 1);
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_TRUE(runner.started.empty());
  EXPECT_TRUE(e.WorkspaceView().isEnabled());
}

TEST_F(LinkTest, TheFollowCommandTakesTheLinkAtTheCaret) {
  Site site = TwoPages();
  Editor& e = Start(site);
  QAction* follow = e.Form().Action("Seguicollegamentodoppioclic1");
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->shortcut(), QKeySequence(Qt::Key_F9));
  ASSERT_TRUE(follow->isEnabled());

  // A caret outside the link: nothing.
  TYKAbox& box = Box();
  // A caret outside the link: the command must leave the page as it is.
  box.SetCaret(Inside(box, "suite"));
  follow->trigger();
  Settle();
  EXPECT_EQ(Shown(), site.ids[0]);

  box.SetCaret(Inside(box, "produits"));
  follow->trigger();
  Settle();
  EXPECT_EQ(Shown(), site.ids[1]);
  EXPECT_EQ(e.Workspace().History(), std::vector<int32_t>{site.ids[0]});
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(LinkTest, AddressesClickedInPreviewOpenOnTheDesktop) {
  // Each round builds its own site and restarts the editor; the runner's record is cleared so it
  // holds only this round's launch.
  for (const std::string address : {"https://example.org/", "mailto:anne@example.org"}) {
    SCOPED_TRACE(address);
    Site site([&](TYKAset& doc, const std::vector<int32_t>&) {
      return "Ecrire " + Tag(AddressLink(doc, address)) + "ici<%> merci";
    });
    runner.started.clear();
    Start(site);
    Preview();
    Click("ici");
    ASSERT_EQ(runner.started.size(), 1u);
    // The address goes to the desktop opener as its only argument, and the page stays.
    EXPECT_EQ(runner.started[0], (std::vector<std::string>{"xdg-open", address}));
    EXPECT_EQ(Shown(), site.ids[0]);
    EXPECT_TRUE(messages.Texts().empty());
  }
}

TEST_F(LinkTest, WhileEditingAWebAddressOpensAtOnceAndTheProgramsOwnAddressesAreFollowed) {
  Site site([](TYKAset& doc, const std::vector<int32_t>&) {
    return "Le " + Tag(AddressLink(doc, "https://example.org/")) + "site<%> puis " +
           Tag(AddressLink(doc, "TOLVANE:|2")) + "contact<%> fin";
  });
  Editor& e = Start(site);
  TYKAbox& box = Box();
  // F2 in the box, as the user follows a link while typing.
  box.SetCaret(Inside(box, "site"));
  // F2 goes straight to the box; the web address is launched before the event loop runs, as the
  // check comes with no Settle.
  EXPECT_TRUE(box.KeyDown(KeyEvent{Key::F2, {}}));
  ASSERT_EQ(runner.started.size(), 1u);
  EXPECT_EQ(runner.started[0], (std::vector<std::string>{"xdg-open", "https://example.org/"}));
  EXPECT_TRUE(e.Workspace().History().empty());

  // A link to a page of this very hypertext goes through the workspace.
  box.SetCaret(Inside(box, "contact"));
  EXPECT_TRUE(box.KeyDown(KeyEvent{Key::F2, {}}));
  Settle();
  // Still one launch: the program's own address never reaches the desktop and shows the third page
  // instead.
  EXPECT_EQ(runner.started.size(), 1u);
  EXPECT_EQ(Shown(), site.ids[2]);
  EXPECT_EQ(e.Workspace().History(), std::vector<int32_t>{site.ids[0]});
}

TEST_F(LinkTest, AnEmbeddedFileOpensFromTheWorkingFolder) {
  const std::string content = "Horaires d'ouverture";
  QTemporaryDir source;
  const std::string original = source.filePath("horaires.txt").toStdString();
  std::ofstream(original) << content;
  Site site([&](TYKAset& doc, const std::vector<int32_t>&) {
    TYKAoggetto* file = doc.AddEmbeddedFile(original);
    EXPECT_NE(file, nullptr);
    // A null file would tag -1; the EXPECT above has failed already.
    return "Lire " + Tag(file ? file->ObjectId() : -1) + "les horaires<%>";
  });
  // With the source file gone, whatever is opened must be the copy the document writes out.
  std::filesystem::remove(original);  // only the document holds it now
  Start(site);
  Preview();
  Click("horaires");
  ASSERT_EQ(runner.started.size(), 1u);
  ASSERT_EQ(runner.started[0].size(), 2u);
  EXPECT_EQ(runner.started[0][0], "xdg-open");
  const std::string opened = runner.started[0][1];
  EXPECT_EQ(std::filesystem::path(opened).filename(), "horaires.txt");
  std::ifstream in(opened);
  std::stringstream read;
  read << in.rdbuf();
  // The written copy must hold the embedded bytes unchanged.
  EXPECT_EQ(read.str(), content);
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(LinkTest, ALinkToAnUnsupportedKindSaysSo) {
  Site site = TwoPages();
  Editor& e = Start(site);
  Preview();
  // Text links name pages and link objects only; the link of a picture or a
  // zone reaches the workspace with whatever object it names.
  TYKAoggetto* word = e.Document().CreateObject(keyword);
  ASSERT_NE(word, nullptr);
  e.Workspace().FollowLink(e.Workspace().MainPage(), word);
  Settle();
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Indéfini ou non supporté."});
  EXPECT_EQ(Shown(), site.ids[0]);
  EXPECT_TRUE(runner.started.empty());
  EXPECT_TRUE(e.WorkspaceView().isEnabled());
}

TEST_F(LinkTest, AMissingAnchorIsReportedOnce) {
  Site site([](TYKAset& doc, const std::vector<int32_t>&) {
    TYKAoggetto* jump = doc.CreateObject(speclink);
    // Subkind 1 with anchor 3 and no target page; mode 6 points within the page shown.
    jump->SetState(1);
    jump->SetI32(speclink_rec::kAnchor, 3);
    jump->SetI32(speclink_rec::kTarget, -1);
    jump->SetU8(speclink_rec::kWindowMode, 6);  // an anchor of this page
    return "Aller " + Tag(jump->ObjectId()) + "plus bas<%>";
  });
  Editor& e = Start(site);
  TYKAbox& box = Box();
  box.SetCaret(Inside(box, "plus"));
  e.Form().Action("Seguicollegamentodoppioclic1")->trigger();
  Settle();
  // Exactly one message, naming the anchor as "a3"; the page stays.
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Ancre introuvable: a3"});
  EXPECT_EQ(Shown(), site.ids[0]);
}

// The window's side called directly, as the link follower calls it.
TEST_F(LinkTest, ANamedFrameShowsThePageElseTheMainWorkspaceDoes) {
  Site site = TwoPages();
  Editor& e = Start(site);
  EditorLinks links(e, &runner);
  TYKACustomFrameSet& ws = e.Workspace();
  // A frame split off the top, 100 high, then named so that a link can find it.
  TYKAFrame* made = ws.RootFrame()->Split(TYKAFrame::kTop, 100);
  ASSERT_NE(made, nullptr);
  made->record.name = "menu";

  // "MENU" finds the frame named "menu": the name lookup ignores case. The main page and its
  // history stay as they were.
  links.ShowInNamedFrame("MENU", site.ids[2]);
  ASSERT_NE(made->Page(), nullptr);
  ASSERT_NE(made->Page()->PageObject(), nullptr);
  EXPECT_EQ(made->Page()->PageObject()->ObjectId(), site.ids[2]);
  EXPECT_EQ(ws.MainPageNumber(), site.ids[0]);
  ASSERT_NE(ws.MainPage(), nullptr);
  EXPECT_EQ(ws.MainPage()->PageObject()->ObjectId(), site.ids[0]);
  EXPECT_TRUE(ws.History().empty());

  // A name no frame has would be a window of its own: the main page changes.
  links.ShowInNamedFrame("ailleurs", site.ids[1]);
  EXPECT_EQ(Shown(), site.ids[1]);
  EXPECT_EQ(ws.History(), std::vector<int32_t>{site.ids[0]});
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(LinkTest, SpecialLinksToWhatALaterVersionBringsSaySo) {
  Site site = TwoPages();
  Editor& e = Start(site);
  EditorLinks links(e, &runner);
  struct Case {
    uint8_t subKind;
    const char* name;
    std::string said;
  };
  const Case cases[] = {
      {7, "", std::string("Le panier") + kNotYet},
      {8, "", std::string("L'impression") + kNotYet},
      {9, "_SHOWPRINT", std::string("L'impression") + kNotYet},
      {9, "nulle part", "Error: nulle part"},
      {10, "", std::string("Le lien plug-in") + kNotYet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    // Cleared each round so that each case is checked alone.
    messages.Clear();
    TYKAoggetto* link = e.Document().CreateObject(speclink);
    link->SetState(c.subKind);
    // The frame name fills the rest of the record from its field's offset to the record's end.
    link->SetShortString(speclink_rec::kFrameName, static_cast<size_t>(RecordSize(speclink)) - speclink_rec::kFrameName,
                         c.name);
    links.Follower().FollowSpecLink(*link);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.said});
    EXPECT_EQ(Shown(), site.ids[0]);
  }
}

// A special link to the keyword search opens the search window in that mode.
TEST_F(LinkTest, KeywordSearchLinkOpensTheSearchWindow) {
  Site site = TwoPages();
  Editor& e = Start(site);
  EditorLinks links(e, &runner);
  TYKAoggetto* link = e.Document().CreateObject(speclink);
  // Subkind 3 is the keyword search.
  link->SetState(3);
  links.Follower().FollowSpecLink(*link);
  auto* search = e.Form().findChild<TFcerca*>("TFcerca");
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(search->isVisible());
  EXPECT_EQ(search->Mode(), SearchMode::Keyword);
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_EQ(Shown(), site.ids[0]);
}

TEST_F(LinkTest, TheShownPageIsDumpedAsItStandsWhileEdited) {
  Site site = TwoPages();
  Editor& e = Start(site);
  EditorLinks links(e, &runner);
  TYKAbox& box = Box();
  // The caret goes to the start of the first own paragraph, so the typed words come before "Voir".
  box.SetCaret({box.FirstOwn(), 0});
  for (char c : std::string("Oui. ")) box.KeyPress(static_cast<unsigned char>(c));
  const std::string markup = links.ShownPageMarkup();
  // The words typed and not saved show in the dump, so it reads the box as it stands and not the
  // saved text.
  EXPECT_NE(markup.find("Oui. Voir "), std::string::npos) << markup;
  EXPECT_NE(markup.find("nos produits"), std::string::npos) << markup;
  // The empty check comes first, since back() on an empty string is undefined.
  EXPECT_TRUE(markup.empty() || markup.back() != '\0');
}

}  // namespace
