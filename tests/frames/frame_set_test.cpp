/*
 * Tests that build a document on the frames fixture and drive the frame-set workspace through its
 * public calls. The calls cover showing a page with its stored frame map, splitting, deleting and
 * resizing frames, and writing or reading frame streams. They also cover following links with
 * history, timed page moves, tracking the current and edited object, and choosing popup menus.
 * Most tests make a fresh fixture, and often a fresh one per case, so no state passes between
 * them. A page must be shown with SetMainPageNumber before RootFrame, MainFrame or MainPage are
 * used.
 */
#include <gtest/gtest.h>

#include "frames_fixture.h"
#include "model/links.h"

namespace tolvane::testing {
namespace {

// Across the two bad loads below, this is the only message recorded.
constexpr const char* kFormatError = "Erreur de format de fichier!";

// A page with three frames: a banner on top (another page, 25%), below it the
// main page on the left (100 pixels) and a frame of its own on the right.
struct ThreeFrames : FramesFixture {
  // Pre-order ids run 100 to 104: the root split, the banner leaf at 25 percent, the inner split,
  // the main leaf at 100 pixels, and a leaf whose page id is -1 with a percent size of 0.
  ThreeFrames() {
    banner = NewPage("Banni\xE8re");
    main = NewPage("Accueil");
    // The map is attached to the main page, so it is read whenever that page is shown; the banner
    // leaf only names its page.
    AttachMap(main, Split(1, {Leaf(0, banner->ObjectId(), 0, 25, "haut"),
                              Split(3, {Leaf(1, main->ObjectId(), 1, 100, "gauche"), Leaf(5, -1, 2, 0, "droite")})}));
  }
  TYKAtesto* banner;
  TYKAtesto* main;
};

// Showing the page that carries a map expands it into a frame tree, which is checked for pages,
// ownership, directions and pixel bounds on an 800 by 600 workspace.
TEST(FrameSet, PageWithFrameMapShowsEveryFrameWithItsPageAndPlace) {
  ThreeFrames f;
  ASSERT_TRUE(f.ws.SetMainPageNumber(f.main->ObjectId()));
  EXPECT_TRUE(f.messages().Texts().empty());
  const auto leaves = f.Leaves();
  ASSERT_EQ(leaves.size(), 3u);
  EXPECT_EQ(leaves[0]->Name(), "haut");
  EXPECT_EQ(leaves[0]->Page()->PageObject(), f.banner);
  EXPECT_EQ(leaves[1]->Page()->PageObject(), f.main);
  // The main frame is the leaf that shows the page whose number was set, not the root.
  EXPECT_EQ(leaves[1], f.ws.MainFrame());
  EXPECT_EQ(f.ws.MainPage(), leaves[1]->Page());
  // A page id of -1 makes the frame create a new page that it owns, unlike the leaves that name
  // stored pages.
  EXPECT_TRUE(leaves[2]->Page()->IsNewPage());
  EXPECT_TRUE(leaves[2]->pageOwnedByFrame);
  EXPECT_FALSE(leaves[1]->pageOwnedByFrame);

  TYKAFrame* root = f.ws.RootFrame();
  EXPECT_EQ(root->SubFrameDirection(), TYKAFrame::kTop);
  EXPECT_EQ(root->children[1]->SubFrameDirection(), TYKAFrame::kLeft);
  // 600 high: 597 to share, 25% on top; 800 wide: 797, 100 on the left.
  EXPECT_EQ(leaves[0]->Bounds(), (Rect{0, 0, 800, 149}));
  // Each 3-pixel bar sits between parts: the banner ends at 149 and the lower row starts at 152,
  // and the left frame ends at 100 with the right one starting at 103.
  EXPECT_EQ(leaves[1]->Bounds(), (Rect{0, 152, 100, 600}));
  EXPECT_EQ(leaves[2]->Bounds(), (Rect{103, 152, 800, 600}));
  // The page inside the right frame is sized to the frame: 800 - 103 = 697 wide and 600 - 152 =
  // 448 high.
  EXPECT_EQ(leaves[2]->Page()->Bounds(), Rect::Sized(0, 0, 697, 448));
}

// Saving writes a header and then one fixed-size record per frame, and a load followed by a save
// must give the same bytes.
TEST(FrameSet, FramesSavedAndLoadedAreWrittenBackByteForByte) {
  ThreeFrames f;
  f.ws.SetMainPageNumber(f.main->ObjectId());
  Bytes first;
  ASSERT_TRUE(f.ws.SaveFrames(first, 0));
  // The 8-byte header is followed by five records, one for each frame including the two splits.
  ASSERT_EQ(first.size(), 8 + 5 * FrameRecord::kSize);
  EXPECT_EQ(GetU32(first.data(), 0), 4660u);
  EXPECT_EQ(GetU32(first.data(), 4), 58u);
  auto map = TNonVisCornice::ReadStream(first);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->children[0]->record.page, f.banner->ObjectId());
  EXPECT_EQ(map->children[1]->children[0]->record.page, f.main->ObjectId());
  EXPECT_EQ(map->children[1]->children[1]->record.page, -1);  // a page of its own is not written
  // Child records point to their parent by the parent's record id, not by position.
  EXPECT_EQ(map->children[1]->children[0]->record.parent, map->children[1]->record.id);

  // Loading the stream just written and saving again gives the same bytes, and the main page is
  // kept.
  ASSERT_TRUE(f.ws.LoadFrames(first, 0));
  Bytes second;
  f.ws.SaveFrames(second, 0);
  EXPECT_EQ(second, first);
  EXPECT_EQ(f.ws.MainPage()->PageObject(), f.main);

  // A stream that is not a frame set leaves the frames as they are.
  Bytes wrong = first;
  // Changing the first header byte is enough to make the load return false.
  wrong[0] = 0x35;
  EXPECT_FALSE(f.ws.LoadFrames(wrong, 0));
  // An empty stream is accepted without error, and neither this load nor the bad one changes the
  // tree.
  EXPECT_TRUE(f.ws.LoadFrames({}, 0));
  EXPECT_EQ(f.messages().Texts(), std::vector<std::string>{kFormatError});
  EXPECT_EQ(f.Leaves().size(), 3u);
}

// Splitting replaces a leaf with two children. The new frame gets a page of its own, and the old
// page moves into the remaining part.
TEST(FrameSet, SplittingAlternatesDirectionsDownTheTree) {
  FramesFixture f;
  TYKAtesto* page = f.NewPage("Accueil");
  f.ws.SetMainPageNumber(page->ObjectId());
  TYKAFrame* root = f.ws.RootFrame();
  TYKApage* surface = f.ws.MainPage();
  // An unsplit root offers both bars, so either direction can be cut first.
  EXPECT_TRUE(root->OffersTopBar() && root->OffersLeftBar());

  TYKAFrame* top = root->Split(TYKAFrame::kTop, 100);
  ASSERT_TRUE(top);
  ASSERT_EQ(root->children.size(), 2u);
  TYKAFrame* rest = root->children[1].get();
  EXPECT_EQ(root->record.splitKind, 1);
  EXPECT_EQ(top->record.splitKind, 0);
  EXPECT_EQ(rest->record.splitKind, 3);
  EXPECT_EQ(rest->record.sizeKind, 2);
  EXPECT_EQ(top->record.pixels, 100);
  // The 100 pixels become a percent of the 597 left after one bar: 10000 / 597 truncates to 16.
  EXPECT_EQ(top->record.percent, 100 * 100 / 597);
  EXPECT_TRUE(top->pageOwnedByFrame);
  EXPECT_EQ(rest->Page(), surface);  // the frame's own page moved into the rest
  EXPECT_EQ(f.ws.MainFrame(), rest);
  EXPECT_EQ(root->Page(), nullptr);
  // After a top/bottom cut the root offers only the top bar and the rest only the left bar, so
  // directions alternate down the tree.
  EXPECT_TRUE(root->OffersTopBar());
  EXPECT_FALSE(root->OffersLeftBar());
  EXPECT_TRUE(rest->OffersLeftBar());
  EXPECT_FALSE(rest->OffersTopBar());

  // The other direction is not the rest frame's.
  EXPECT_EQ(rest->Split(TYKAFrame::kTop, 50), nullptr);
  // The refused split returns null and records a single "?" message.
  EXPECT_EQ(f.messages().Texts(), std::vector<std::string>{"?"});
  TYKAFrame* left = rest->Split(TYKAFrame::kLeft, 50);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->record.splitKind, 1);
  // The part left after a side-by-side split takes kind 5, while the top/bottom rest took 3.
  EXPECT_EQ(rest->children[1]->record.splitKind, 5);
  EXPECT_TRUE(left->OffersTopBar());
  EXPECT_FALSE(left->OffersLeftBar());

  // One more on top of a split frame goes first; the former first gives up its room.
  TYKAFrame* second = root->Split(TYKAFrame::kTop, 60);
  ASSERT_EQ(root->children.size(), 3u);
  // The new frame is inserted at index 0, ahead of the earlier children.
  EXPECT_EQ(root->children[0].get(), second);
  EXPECT_EQ(second->record.splitKind, 0);
  EXPECT_EQ(top->record.splitKind, 2);
  // The former first child pays for the new 60-pixel frame and its 3-pixel bar: 100 - 60 - 3 = 37.
  EXPECT_EQ(top->record.pixels, 100 - 60 - 3);
  EXPECT_TRUE(f.ws.IsModified());

  // Read-only turns off every bar offer and puts every leaf's page into read mode.
  f.ws.SetReadOnly(true);
  EXPECT_FALSE(root->OffersTopBar() || left->OffersTopBar() || rest->OffersLeftBar());
  for (TYKAFrame* leaf : f.Leaves()) EXPECT_TRUE(leaf->Page()->ReadMode());
}

// The root split top/bottom into N1 and R, R split side by side into N2 and R2.
struct NestedSplit : FramesFixture {
  // Builds the nested tree from the page's own frame. N1 is 100 high, N2 is 120 wide, and R2 keeps
  // the shown page.
  NestedSplit() {
    page = NewPage("Accueil");
    ws.SetMainPageNumber(page->ObjectId());
    root = ws.RootFrame();
    n1 = root->Split(TYKAFrame::kTop, 100);
    r = root->children[1].get();
    n2 = r->Split(TYKAFrame::kLeft, 120);
    r2 = r->children[1].get();
    // Messages from building the tree are cleared, so each test sees only its own.
    messages().Clear();
  }
  TYKAtesto* page;
  TYKAFrame *root, *n1, *r, *n2, *r2;
};

// A frame that has sub-frames, or whose only sibling has them, is refused with a message, and
// nothing changes.
TEST(FrameSet, DeletingAFrameIsRefusedWhileFramesAroundItAreSplit) {
  NestedSplit f;
  EXPECT_FALSE(f.root->DeleteFrame(f.r));  // it has sub-frames itself
  // The refusal leaves the recorded sizes as they were.
  EXPECT_EQ(f.r->record.pixels, 60);
  EXPECT_FALSE(f.root->DeleteFrame(f.n1));  // its only sibling has sub-frames
  // One message per refused call, in call order.
  EXPECT_EQ(f.messages().Texts(),
            (std::vector<std::string>{"Vous devriez d'abord supprimer les cadres secondaires !",
                                      "Impossible de supprimer. Vous devez d'abord modifier les autres cadres."}));
  EXPECT_EQ(f.root->children.size(), 2u);
  EXPECT_EQ(f.n1->record.pixels, 60);
}

// Deleting one of two children makes the parent a leaf that shows the remaining child's page.
TEST(FrameSet, DeletingOneOfTwoFramesGivesTheParentTheOthersPage) {
  NestedSplit f;
  TYKApage* mainSurface = f.ws.MainPage();
  ASSERT_EQ(f.r2->Page(), mainSurface);
  // After the delete, R is a leaf showing R2's page, and the main frame moves up to R.
  ASSERT_TRUE(f.r->DeleteFrame(f.n2));
  EXPECT_TRUE(f.r->IsLeaf());
  EXPECT_EQ(f.r->Page(), mainSurface);
  EXPECT_EQ(f.ws.MainFrame(), f.r);
  EXPECT_TRUE(f.messages().Texts().empty());  // an unchanged page of its own goes silently

  // A changed page of its own: the answer says whether it joins the page list.
  struct Case {
    Answer answer;
    int pagesAdded;
  };
  // Each answer gets a fresh tree, so the page counts compare one deletion alone.
  for (Case c : {Case{Answer::Yes, 1}, Case{Answer::No, 0}}) {
    NestedSplit g;
    // R is collapsed first, so the root has two leaf children and deleting N1 is allowed.
    ASSERT_TRUE(g.r->DeleteFrame(g.n2));
    // Marking N1's own page as changed makes the delete ask a question before the page goes.
    g.n1->Page()->modified = true;
    g.messages().Script(c.answer);
    // The number of text pages in use before the delete shows whether the answer stored the page.
    const int before = g.d().KindCountInUse(testoHtml);
    ASSERT_TRUE(g.root->DeleteFrame(g.n1));
    ASSERT_EQ(g.messages().Texts().size(), 1u);
    // Only the start of the question is compared, as the rest of the text is not fixed here.
    EXPECT_EQ(g.messages().Texts()[0].substr(0, 25), "Sauvegarder le cadre supp");
    EXPECT_EQ(g.d().KindCountInUse(testoHtml), before + c.pagesAdded);
    EXPECT_TRUE(g.root->IsLeaf());
    // The root becomes a leaf showing the original page, with the same page number as before.
    EXPECT_EQ(g.ws.MainPage(), g.root->Page());
    EXPECT_EQ(g.ws.MainPageNumber(), g.page->ObjectId());
  }
}

// Kinds follow position in a side-by-side split: the middle child is 4, and after a delete the
// children are renumbered to 1 and 5.
TEST(FrameSet, DeletingOneOfThreeFramesRenumbersTheRest) {
  FramesFixture f;
  f.ws.SetMainPageNumber(f.NewPage("Accueil")->ObjectId());
  TYKAFrame* root = f.ws.RootFrame();
  // The second split of the already split root puts `first` at index 0, so `lower` moves to the
  // middle.
  TYKAFrame* lower = root->Split(TYKAFrame::kLeft, 100);
  TYKAFrame* first = root->Split(TYKAFrame::kLeft, 100);
  ASSERT_EQ(root->children.size(), 3u);
  ASSERT_EQ(lower->record.splitKind, 4);
  ASSERT_TRUE(root->DeleteFrame(first));
  ASSERT_EQ(root->children.size(), 2u);
  EXPECT_EQ(root->children[0].get(), lower);
  EXPECT_EQ(lower->record.splitKind, 1);
  EXPECT_EQ(root->children[1]->record.splitKind, 5);
}

// Resizing three side-by-side frames stores pixels and truncated percents of the extent less two
// 3-pixel bars. It returns true only when sizes had to be moved.
TEST(FrameSet, ResizingRecordsPixelAndPercentSizes) {
  struct Case {
    std::vector<int> sizes;
    int extent;
    std::vector<int> pixels;
    std::vector<int> percents;
    bool adjusted;
  };
  const Case cases[] = {
      // 594 to share after two splitters.
      {{100, 200, 291}, 600, {100, 200, 291}, {16, 33, 48}, false},
      // The last part is too narrow: the nearest wide one gives it 30.
      {{300, 279, 15}, 600, {300, 249, 45}, {50, 41, 7}, true},
      {{300, 40, 12}, 358, {270, 40, 42}, {76, 11, 11}, true},
      // Too narrow but nothing wide enough before it: left as it is.
      {{40, 45, 10}, 101, {40, 45, 10}, {42, 47, 10}, false},
  };
  // Each case starts from a root split into three side-by-side frames on a fresh fixture.
  for (const Case& c : cases) {
    FramesFixture f;
    f.ws.SetMainPageNumber(f.NewPage("Accueil")->ObjectId());
    TYKAFrame* root = f.ws.RootFrame();
    root->Split(TYKAFrame::kLeft, 100);
    root->Split(TYKAFrame::kLeft, 100);
    ASSERT_EQ(root->children.size(), 3u);
    // First case: 594 to share gives 10000/594=16, 20000/594=33 and 29100/594=48. Second: the 15
    // is raised to 45 from the 279, giving 249, 24900/594=41 and 4500/594=7. Third: the extent of
    // 358 leaves 352; the 40 gives nothing and the 300 gives 30, so 42 gets 4200/352=11. Fourth:
    // 95 to share, so 40, 45 and 10 give 42, 47 and 10.
    EXPECT_EQ(root->Resized(c.sizes, c.extent), c.adjusted);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(root->children[i]->record.pixels, c.pixels[i]) << c.sizes[i];
      EXPECT_EQ(root->children[i]->record.percent, c.percents[i]) << c.sizes[i];
    }
  }
}

// A resize small enough to remove a frame posts the deletion instead of doing it inside the resize
// call.
TEST(FrameSet, ResizingAFrameBelowTheBarWidthDeletesIt) {
  FramesFixture f;
  f.ws.SetMainPageNumber(f.NewPage("Accueil")->ObjectId());
  TYKAFrame* root = f.ws.RootFrame();
  TYKAFrame* made = root->Split(TYKAFrame::kTop, 100);
  // Posted: nothing happens until the workspace runs its posted work.
  std::vector<std::function<void()>> posted;
  // Posted work is captured here rather than run, so the test decides when it happens.
  f.ws.post = [&](std::function<void()> work) { posted.push_back(std::move(work)); };
  // Setting the new frame to 9 of 600 pixels queues the deletion.
  root->Resized(made, 9, 600);
  EXPECT_EQ(root->children.size(), 2u);
  ASSERT_EQ(posted.size(), 1u);
  // Running the posted work deletes the frame, and the root becomes a leaf again.
  posted[0]();
  EXPECT_TRUE(root->IsLeaf());

  // A reader cannot delete frames by resizing them.
  root->Split(TYKAFrame::kTop, 100);
  f.ws.SetReadOnly(true);
  // The sizes 5 and 592 add up to 597. When read-only, the tiny frame is kept at 5, no deletion is
  // posted, and the call returns false.
  EXPECT_FALSE(root->Resized({5, 592}, 600));
  EXPECT_EQ(root->children.size(), 2u);
  EXPECT_EQ(root->children[0]->record.pixels, 5);
}

// Leaving the main page always stores that page. The other frames' changed pages are stored only
// when SaveOnExit is set.
TEST(FrameSet, OtherFramesPagesAreStoredOnLeavingOnlyWithSaveOnExit) {
  for (bool saveOnExit : {false, true}) {
    ThreeFrames f;
    // The save counter is 7 while the pages' generations start at 1, so a stored page shows up as
    // generation 7.
    f.d().header().SetI32(hdr::kSaveCounter, 7);
    f.banner->SetGeneration(1);
    f.main->SetGeneration(1);
    f.ws.SaveOnExit = saveOnExit;
    // Before any page is shown, the main page number reads -2.
    EXPECT_EQ(f.ws.MainPageNumber(), -2);
    f.ws.SetMainPageNumber(f.main->ObjectId());
    // Every leaf page is marked changed, so each one is a candidate for storing when the page is
    // left.
    for (TYKAFrame* leaf : f.Leaves()) leaf->Page()->modified = true;
    EXPECT_TRUE(f.ws.IsModified());
    // Showing another page is what leaves the main page and triggers the store.
    f.ws.SetMainPageNumber(f.banner->ObjectId());
    EXPECT_EQ(f.main->GetGeneration(), 7) << saveOnExit;  // the main page always is
    EXPECT_EQ(f.banner->GetGeneration(), saveOnExit ? 7 : 1) << saveOnExit;
  }
}

// With ShowNested off, the stored map is ignored and the page is shown alone, without bars or
// messages.
TEST(FrameSet, ShowNestedOffShowsThePageAlone) {
  ThreeFrames f;
  f.ws.ShowNested = false;
  ASSERT_TRUE(f.ws.SetMainPageNumber(f.main->ObjectId()));
  EXPECT_TRUE(f.ws.RootFrame()->IsLeaf());
  EXPECT_EQ(f.ws.MainPage()->PageObject(), f.main);
  EXPECT_FALSE(f.ws.RootFrame()->OffersTopBar());
  EXPECT_TRUE(f.messages().Texts().empty());
}

// A map object that is cut short, or freed, is reported once, and the page is still shown alone in
// an unsplit root.
TEST(FrameSet, AnUnreadableFrameMapIsReportedAndThePageShown) {
  struct Case {
    const char* what;
    std::function<void(TYKAoggetto&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"cut short", [](TYKAoggetto& m) { m.SetContent(Bytes(20, 1)); }, TYKACustomFrameSet::kMapProblem},
      {"freed", [](TYKAoggetto& m) { m.Reset(); }, TYKACustomFrameSet::kMapFreed},
  };
  for (const Case& c : cases) {
    ThreeFrames f;
    // The damage goes to the frame-map object in the slot the main page refers to.
    c.damage(*f.d().ObjectAt(mappaFrame, f.main->I32(page_rec::kFrameSet)));
    // The call still returns true: only the frames are dropped, not the page.
    EXPECT_TRUE(f.ws.SetMainPageNumber(f.main->ObjectId())) << c.what;
    EXPECT_EQ(f.messages().Texts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_TRUE(f.ws.RootFrame()->IsLeaf()) << c.what;
    ASSERT_TRUE(f.ws.MainPage()) << c.what;
    EXPECT_EQ(f.ws.MainPage()->PageObject(), f.main) << c.what;
  }
}

// An id that names no page falls back to the document's cover page, and the main page number
// becomes the cover's id.
TEST(FrameSet, AnIdNamingNoPageShowsTheCoverPage) {
  FramesFixture f;
  f.NewPage("Un");
  TYKAtesto* cover = f.NewPage("Couverture");
  f.d().SetCoverPage(cover->ObjectId());
  ASSERT_TRUE(f.ws.SetMainPageNumber(4000));
  EXPECT_EQ(f.ws.MainPageNumber(), cover->ObjectId());
  EXPECT_EQ(f.ws.MainPage()->PageObject(), cover);
}

// Each followed link raises OnDoLink and pushes the page being left onto the history. GoBack pops
// it, and the current page is never in the history.
TEST(FrameSet, LinksToPagesJumpAndGoBackThroughTheHistory) {
  FramesFixture f;
  TYKAtesto* a = f.NewPage("A");
  TYKAtesto* b = f.NewPage("B");
  TYKAtesto* c = f.NewPage("C");
  std::vector<TYKAoggetto*> linked;
  f.ws.OnDoLink = [&](Control*, TYKAoggetto* target) { linked.push_back(target); };
  f.ws.SetMainPageNumber(a->ObjectId());
  f.ws.FollowLink(f.ws.MainPage(), b);
  f.ws.FollowLink(f.ws.MainPage(), c);
  EXPECT_EQ(f.ws.MainPageNumber(), c->ObjectId());
  EXPECT_EQ(f.ws.History(), (std::vector<int32_t>{a->ObjectId(), b->ObjectId()}));
  EXPECT_EQ(linked, (std::vector<TYKAoggetto*>{b, c}));

  // Each GoBack shows the last page pushed and removes it, so two calls empty the history.
  EXPECT_TRUE(f.ws.GoBack());
  EXPECT_EQ(f.ws.MainPageNumber(), b->ObjectId());
  EXPECT_TRUE(f.ws.GoBack());
  EXPECT_EQ(f.ws.MainPageNumber(), a->ObjectId());
  EXPECT_TRUE(f.ws.History().empty());
  // With an empty history, GoBack returns false and stays put.
  EXPECT_FALSE(f.ws.GoBack());

  // The workspace as source, or no automatic jump: only the event.
  f.ws.FollowLink(nullptr, b);
  f.ws.AutoJump = false;
  f.ws.FollowLink(f.ws.MainPage(), c);
  EXPECT_EQ(f.ws.MainPageNumber(), a->ObjectId());
  // Four events in all: b and c from the jumps, then b and c again without a jump.
  EXPECT_EQ(linked.size(), 4u);

  // A page of another document is nobody's business here.
  DocFixture other;
  f.ws.AutoJump = true;
  f.ws.FollowLink(f.ws.MainPage(), other.doc->CreatePage());
  // A page of another document raises no event and leaves the page unchanged.
  EXPECT_EQ(linked.size(), 4u);
  EXPECT_EQ(f.ws.MainPageNumber(), a->ObjectId());
}

// A link jump is posted rather than done during FollowLink.
TEST(FrameSet, FollowingALinkWaitsForThePostedMessage) {
  FramesFixture f;
  TYKAtesto* a = f.NewPage("A");
  TYKAtesto* b = f.NewPage("B");
  f.ws.SetMainPageNumber(a->ObjectId());
  int posts = 0;
  // The posted work is dropped here, yet RunPosted still makes the jump. The pending target is
  // held by the workspace, not only by the posted closure.
  f.ws.post = [&](std::function<void()>) { ++posts; };
  f.ws.FollowLink(f.ws.MainPage(), b);
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(f.ws.MainPageNumber(), a->ObjectId());
  f.ws.RunPosted();
  EXPECT_EQ(f.ws.MainPageNumber(), b->ObjectId());

  // The page of the link went before the message came: a stored target is still followed.
  TYKAtesto* c = f.NewPage("C");
  // The link comes from a control on the page that is about to be replaced.
  f.ws.FollowLink(&f.ws.MainPage()->TextBox()->AsControl(), a);
  // The page is changed before the posted jump runs, so the link's source page is gone.
  f.ws.SetMainPageNumber(c->ObjectId());
  f.ws.RunPosted();
  EXPECT_EQ(f.ws.MainPageNumber(), a->ObjectId());
  // The jump leaves C, so C is the page pushed last onto the history.
  EXPECT_EQ(f.ws.History().back(), c->ObjectId());
}

// Special links pick their page by sub-kind: a stored target, or the next or previous page by
// order in the same group.
TEST(FrameSet, SpecialLinksShowTheTargetTheNextAndThePreviousPage) {
  FramesFixture f;
  std::vector<TYKAtesto*> pages;
  for (int i = 1; i <= 3; ++i) {
    TYKAtesto* p = f.NewPage("P" + std::to_string(i));
    // All three pages share group 1, and their order values are 1 to 3.
    p->SetI16(page_rec::kGroup, 1);
    p->SetI16(page_rec::kOrder, static_cast<int16_t>(i));
    pages.push_back(p);
  }
  // Each call makes a new special-link object whose state holds the sub-kind and whose field holds
  // the target id, or -1.
  auto link = [&](uint8_t subKind, int32_t target = -1) {
    TYKAoggetto* l = f.d().CreateObject(speclink);
    l->SetState(subKind);
    l->SetI32(speclink_rec::kTarget, target);
    return l;
  };
  struct Case {
    int from;
    uint8_t subKind;
    int target;  // index in pages
    int shown;
  };
  const Case cases[] = {
      {1, 5, -1, 2},  // next
      {1, 4, -1, 0},  // previous
      {2, 5, -1, 2},  // no next: stays
      {0, 1, 2, 2},   // a target page
  };
  for (const Case& c : cases) {
    f.ws.SetMainPageNumber(pages[c.from]->ObjectId());
    // The history is cleared per case, so its size shows whether this one link moved the page.
    f.ws.ClearHistory();
    f.ws.FollowLink(f.ws.MainPage(), link(c.subKind, c.target >= 0 ? pages[c.target]->ObjectId() : -1));
    EXPECT_EQ(f.ws.MainPageNumber(), pages[c.shown]->ObjectId()) << int(c.subKind) << " from " << c.from;
    // A link that leaves the page where it was adds nothing to the history.
    EXPECT_EQ(f.ws.History().size(), c.from == c.shown ? 0u : 1u);
  }
}

// A page whose control creation throws leaves the workspace broken. Links are ignored until a page
// is shown directly.
TEST(FrameSet, AFailureWhileShowingBlocksJumpsUntilAPageShows) {
  FramesFixture f;
  TYKAtesto* good = f.NewPage("Bonne");
  TYKAoggetto* table = f.d().CreateObject(tabellaHtml);
  TYKAtesto* bad = f.NewPage("Mauvaise");
  // The bad page embeds the table object, and the factory is set to throw for that kind.
  bad->SetContentText("<Z S0 f0 >" + Tag(table->ObjectId()) + "<Z S0 >texte" + std::string(1, '\0'));
  f.factory.failingKind = tabellaHtml;
  // The failure is caught, the call returns false, and one unknown-error message is recorded.
  EXPECT_FALSE(f.ws.SetMainPageNumber(bad->ObjectId()));
  EXPECT_TRUE(f.ws.Broken());
  EXPECT_EQ(f.messages().Texts(), std::vector<std::string>{TYKACustomFrameSet::kUnknownError});

  // While broken, following a link does not move to the good page.
  f.ws.FollowLink(f.ws.MainPage(), good);
  EXPECT_NE(f.ws.MainPageNumber(), good->ObjectId());
  // Showing a page directly succeeds and clears the broken state.
  EXPECT_TRUE(f.ws.SetMainPageNumber(good->ObjectId()));
  EXPECT_FALSE(f.ws.Broken());
  EXPECT_EQ(f.ws.MainPage()->PageObject(), good);
}

// A page with a next page moves on by timer only in active preview, and that move is pushed onto
// the history like a link.
TEST(FrameSet, InActivePreviewThePageMovesOnToItsNextPage) {
  for (bool preview : {true, false}) {
    FramesFixture f;
    TYKAtesto* a = f.NewPage("A");
    TYKAtesto* b = f.NewPage("B");
    a->SetI32(page_rec::kNextScene, b->ObjectId());
    // With a delay of 2, the move happens on the twentieth tick and not on the nineteenth.
    a->SetU16(page_rec::kNextSceneDelay, 2);
    f.ws.SetReadOnly(true);
    f.ws.SetActivePreview(preview);
    f.ws.SetMainPageNumber(a->ObjectId());
    for (int i = 0; i < 19; ++i) f.timers.Tick();
    EXPECT_EQ(f.ws.MainPageNumber(), a->ObjectId());
    f.timers.Tick();
    EXPECT_EQ(f.ws.MainPageNumber(), preview ? b->ObjectId() : a->ObjectId()) << preview;
    EXPECT_EQ(f.ws.History().size(), preview ? 1u : 0u) << preview;
  }
}

// The workspace mirrors the current and edited object reported by the page's object host, and
// forgets them when the page changes.
TEST(FrameSet, TheCurrentAndEditedObjectFollowThePages) {
  FramesFixture f;
  TYKAoggetto* picture = f.d().CreateObject(immagineNew);
  TYKAtesto* a = f.NewPage("A");
  a->SetContentText("<Z S0 f0 >" + Tag(picture->ObjectId()) + "<Z S0 >texte" + std::string(1, '\0'));
  TYKAtesto* b = f.NewPage("B");
  std::vector<std::string> events;
  f.ws.OnSelectionChange = [&](Control*) { events.push_back("selection"); };
  f.ws.OnEditStart = [&](Control*) { events.push_back("start"); };
  f.ws.OnEditStop = [&](Control*) { events.push_back("stop"); };
  f.ws.SetMainPageNumber(a->ObjectId());
  ASSERT_EQ(f.ws.MainPage()->EmbeddedObjects().size(), 1u);
  ObjectControl* object = f.ws.MainPage()->EmbeddedObjects()[0];
  DragHost* host = f.ws.MainPage()->HostForObjects();
  // These calls go to the page's object host, and the workspace answers from what the host
  // reported.
  host->SetCurrentObject(*object);
  host->EditStart(*object);
  EXPECT_EQ(f.ws.CurrentObject(), object);
  EXPECT_EQ(f.ws.EditedObject(), object);
  host->EditStop(*object);
  EXPECT_EQ(f.ws.EditedObject(), nullptr);
  f.ws.SetCurrentObject(nullptr);
  EXPECT_EQ(f.ws.CurrentObject(), nullptr);
  // Only one selection event is raised, and it comes before "start", so clearing the current
  // object through the workspace raised none.
  EXPECT_EQ(events, (std::vector<std::string>{"selection", "start", "stop"}));

  host->SetCurrentObject(*object);
  f.ws.SetMainPageNumber(b->ObjectId());
  // Showing another page drops the object of the page that was left.
  EXPECT_EQ(f.ws.CurrentObject(), nullptr);
}

// Each embedded object asks for a menu chosen by its kind, and for some kinds by its state. Text
// and pages ask for a frame menu.
TEST(FrameSet, ObjectsAskForTheMenuOfTheirKind) {
  FramesFixture f;
  struct Case {
    int kind;
    int subKind;  // -1: as made
    const char* menu;
  };
  const Case cases[] = {
      {immagineNew, -1, "PopupMenuImmagine"}, {tabellaHtml, -1, "PopupMenuTabella"},
      {inputStat, 1, "PopupMenuInput"},      {inputStat, 18, "PopupMenuFloating"},
      {bottoneCGI, 1, "PopupMenuButton"},    {shortObj, 14, "PopupMenuSemplice"},
  };
  // One tag per created object, so the page embeds every case's object.
  std::string markup = "<Z S0 >texte ";
  for (const Case& c : cases) {
    TYKAoggetto* o = f.d().CreateObject(static_cast<TOggettiHel>(c.kind));
    // When a sub-kind is given it is stored as the object's state, and the lookup below must then
    // match that state.
    if (c.subKind >= 0) o->SetState(static_cast<uint8_t>(c.subKind));
    markup += Tag(o->ObjectId());
  }
  TYKAtesto* page = f.NewPage("Objets");
  page->SetContentText(markup + std::string(1, '\0'));
  f.ws.SetMainPageNumber(page->ObjectId());
  TYKAundoIndiciList& controls = f.ws.MainPage()->ControlIndex();
  for (const Case& c : cases) {
    const ObjectControl* found = nullptr;
    // The control is found by the kind and state of its bound object, since controls are not kept
    // in case order.
    for (int i = 0; i < controls.Count() && !found; ++i)
      if (auto* o = dynamic_cast<ObjectControl*>(controls.ControlAt(i));
          o && o->BoundObject().Kind() == c.kind && (c.subKind < 0 || o->BoundObject().State() == c.subKind))
        found = o;
    ASSERT_TRUE(found) << c.menu;
    EXPECT_EQ(f.ws.PopupMenuFor(found), c.menu);
  }

  Control& text = f.ws.MainPage()->TextBox()->AsControl();
  // On an unsplit page the text box gets the single-frame menu, and once the root is split it gets
  // the child-frame menu.
  EXPECT_EQ(f.ws.PopupMenuFor(&text), "PopupMenuCorniceUnica");
  f.ws.RootFrame()->Split(TYKAFrame::kLeft, 100);
  EXPECT_EQ(f.ws.PopupMenuFor(&text), "PopupMenuCorniceFiglia");
  EXPECT_EQ(f.ws.PopupMenuFor(f.ws.MainPage()), "PopupMenuCorniceFiglia");
}

// A frame's own page is not counted as a page in use. StoreFramePages adds it to the list and
// hands ownership back.
TEST(FrameSet, PagesMadeForFramesJoinThePageListOnlyWhenStored) {
  FramesFixture f;
  TYKAtesto* page = f.NewPage("Accueil");
  f.ws.SetMainPageNumber(page->ObjectId());
  TYKAFrame* made = f.ws.RootFrame()->Split(TYKAFrame::kTop, 100);
  const int before = f.d().KindCountInUse(testoHtml);
  EXPECT_TRUE(made->pageOwnedByFrame);
  // Until it is stored, the frame's own page does not count as a text page in use.
  EXPECT_EQ(f.d().KindCountInUse(testoHtml), before);
  f.ws.StoreFramePages();
  EXPECT_EQ(f.d().KindCountInUse(testoHtml), before + 1);
  EXPECT_FALSE(made->pageOwnedByFrame);
  Bytes stream;
  f.ws.SaveFrames(stream, 0);
  auto map = TNonVisCornice::ReadStream(stream);
  ASSERT_TRUE(map);
  // After storing, the saved map names the page's id, instead of the -1 written for a page the
  // frame owns.
  EXPECT_EQ(map->children[0]->record.page, made->Page()->PageObject()->ObjectId());

  EXPECT_TRUE(f.ws.IsModified());
  f.ws.SetModified(false);
  EXPECT_FALSE(f.ws.IsModified());
  // Closing leaves no main page, and the number reads -1 rather than the -2 seen before any page
  // is shown.
  f.ws.ClosePage();
  EXPECT_EQ(f.ws.MainPage(), nullptr);
  EXPECT_EQ(f.ws.MainPageNumber(), -1);
}

// StoreFrameMap writes the frames as the page's map, lists their pages and stamps the page with
// the save counter. With no frames left, it empties the map and unlinks it.
TEST(FrameSet, FramesStoredAsThePagesMapShowAgainFromIt) {
  FramesFixture f;
  TYKAtesto* page = f.NewPage("Accueil");
  f.ws.SetMainPageNumber(page->ObjectId());
  f.ws.RootFrame()->Split(TYKAFrame::kLeft, 200);
  f.ws.MainPage()->modified = true;
  // The page's map slot, generation and modified flag are all set by this one call.
  ASSERT_TRUE(f.ws.StoreFrameMap());
  const int32_t slot = page->I32(page_rec::kFrameSet);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(page->GetGeneration(), f.d().SaveCounter());
  auto leaves = f.Leaves();
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_FALSE(leaves[0]->pageOwnedByFrame);
  ASSERT_TRUE(leaves[0]->Page()->PageObject());  // the frame's page is in the page list now
  EXPECT_EQ(leaves[1], f.ws.MainFrame());
  EXPECT_EQ(leaves[1]->Page()->PageObject(), page);
  EXPECT_FALSE(f.ws.IsModified());

  // No frames left: the map is emptied and the page refers to none.
  ASSERT_TRUE(f.ws.RootFrame()->DeleteFrame(leaves[0]));
  ASSERT_TRUE(f.ws.StoreFrameMap());
  EXPECT_EQ(page->I32(page_rec::kFrameSet), -1);
  // The map object stays in its slot but is emptied.
  EXPECT_EQ(f.d().ObjectAt(mappaFrame, slot)->ContentSize(), 0u);
  EXPECT_TRUE(f.ws.RootFrame()->IsLeaf());
  EXPECT_TRUE(f.messages().Texts().empty());
}

// Committing the page, or leaving it for another, stores frames made here as its map and adds
// their pages to the list.
TEST(FrameSet, AFrameLayoutMadeHereIsStoredWithThePageOnCommit) {
  // Splitting by the bars and then saving or leaving the page keeps the
  // frames: committing writes them as the page's map, their pages listed.
  for (bool byPageChange : {false, true}) {
    SCOPED_TRACE(byPageChange ? "page change" : "commit");
    FramesFixture f;
    TYKAtesto* page = f.NewPage("Accueil");
    TYKAtesto* other = f.NewPage("Autre");
    f.ws.SetMainPageNumber(page->ObjectId());
    TYKAFrame* made = f.ws.RootFrame()->Split(TYKAFrame::kLeft, 150);
    const int before = f.d().KindCountInUse(testoHtml);
    // Either path must store the map: showing another page, or committing while the page stays.
    if (byPageChange) f.ws.SetMainPageNumber(other->ObjectId());
    else f.ws.CommitPage();
    EXPECT_EQ(f.d().KindCountInUse(testoHtml), before + 1);
    ASSERT_GE(page->I32(page_rec::kFrameSet), 0);
    // Ownership is checked only on the commit path, where `made` is still the frame in the shown
    // tree.
    if (!byPageChange) {
      EXPECT_FALSE(made->pageOwnedByFrame);
    }
    // Showing the page again rebuilds both frames from the stored map, and the page stays in the
    // second leaf.
    f.ws.SetMainPageNumber(page->ObjectId(), true);
    ASSERT_EQ(f.Leaves().size(), 2u);
    EXPECT_EQ(f.Leaves()[1]->Page()->PageObject(), page);
    EXPECT_TRUE(f.messages().Texts().empty());
  }
}

}  // namespace
}  // namespace tolvane::testing
