// Independent frames in a workspace: the page they name shown read-only in
// a nested workspace inside the page, stand-ins where that would loop or
// is not wanted, and links handed to the outer workspace or kept inside.
#include <gtest/gtest.h>

#include "richtext/text_box.h"

#include <deque>
#include <functional>

#include "../model/test_support.h"
#include "common/hex_id.h"
#include "frames/frame_set.h"
#include "frames/nested_workspace.h"
#include "model/form_records.h"
#include "objects/floating.h"
#include "objects/visual_factory.h"
#include "page/page.h"
#include "platform/fakes/fake_text_measurer.h"

namespace tolvane::testing {
namespace {

std::string Tag(int32_t id) { return "<$" + IdToHex(id) + ">"; }

struct NestedFixture {
  NestedFixture() {
    ws.SetSize(800, 600);
    // The event loop: posted work waits until the test runs it.
    ws.post = [this](std::function<void()> work) { loop.push_back(std::move(work)); };
    ProvideNestedWorkspaces(services, ws, factory, measurer);
  }
  TYKAset& d() { return *doc.doc; }
  void RunLoop() {
    while (!loop.empty()) {
      auto work = std::move(loop.front());
      loop.pop_front();
      work();
    }
  }
  TYKAtesto* Page(const std::string& title, const std::string& text = "texte") {
    TYKAtesto* p = d().CreatePage();
    p->SetCaption(title);
    p->SetContentText("<Z S0 >" + text + std::string(1, '\0'));
    return p;
  }
  // An independent frame of 300 x 200 pixels showing `shown`, placed freely.
  TYKAoggetto* Frame(const TYKAtesto* shown, uint8_t linkTarget = 0, uint8_t scrolling = 0) {
    TYKAoggetto* o = d().CreateObject(inputStat);
    IndependentFrameRecord rec(*o);
    rec.MarkAsFrame();
    rec.SetScrolling(scrolling);
    rec.SetShownPageId(shown->ObjectId());
    rec.SetSizeInPercent(false);
    rec.SetWidth(300);
    rec.SetHeight(200);
    rec.SetLinkTarget(linkTarget);
    return o;
  }
  void Hold(TYKAtesto* page, const TYKAoggetto* frame, const std::string& text = "") {
    page->SetContentText("<Z S0 f0 >" + Tag(frame->ObjectId()) + "<Z S0 >" + text + std::string(1, '\0'));
  }
  static TMyyFloating* FloatingOn(const TYKApage* page) {
    for (ObjectControl* c : page->EmbeddedObjects())
      if (auto* f = dynamic_cast<TMyyFloating*>(c)) return f;
    return nullptr;
  }
  static NestedWorkspace* NestedOf(const TMyyFloating* f) {
    return f ? dynamic_cast<NestedWorkspace*>(f->NestedWorkspace()) : nullptr;
  }

  DocFixture doc;
  FakeTextMeasurer measurer;
  ObjectServices services;
  VisualFactory factory{services};
  TYKACustomFrameSet ws{*doc.doc, factory, measurer, doc.fake.messages};
  std::deque<std::function<void()>> loop;
};

TEST(NestedWorkspace, ShowsTheNamedPageReadOnlyInsideTheFrame) {
  NestedFixture f;
  TYKAtesto* inner = f.Page("Les phares", "Le phare du cap");
  TYKAtesto* outer = f.Page("Accueil");
  f.Hold(outer, f.Frame(inner));
  ASSERT_TRUE(f.ws.SetMainPageNumber(outer->ObjectId()));
  TMyyFloating* frame = f.FloatingOn(f.ws.MainPage());
  NestedWorkspace* nested = f.NestedOf(frame);
  ASSERT_NE(nested, nullptr);
  TYKACustomFrameSet& in = nested->Workspace();
  EXPECT_TRUE(in.ReadOnly());
  EXPECT_FALSE(in.ActivePreview());
  EXPECT_FALSE(in.AutoJump);
  EXPECT_EQ(in.menuForAll, "PopupMenuFloating");
  EXPECT_EQ(in.MainPageNumber(), inner->ObjectId());
  TYKApage* shown = in.MainPage();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->ReadMode());
  EXPECT_EQ(shown->Parent(), nested);
  EXPECT_EQ(nested->Bounds(), (Rect{1, 1, 299, 199}));
  EXPECT_EQ(shown->Bounds(), Rect::Sized(0, 0, 298, 198));
  // Drawn with the outer page: the nested page is part of its tree.
  EXPECT_EQ(shown->Root(), f.ws.MainPage());

  // The outer workspace in reading preview: so is the nested one, made again.
  f.ws.SetReadOnly(true);
  f.ws.SetActivePreview(true);
  nested = f.NestedOf(f.FloatingOn(f.ws.MainPage()));
  ASSERT_NE(nested, nullptr);
  EXPECT_TRUE(nested->Workspace().ActivePreview());
  EXPECT_TRUE(nested->Workspace().MainPage()->Preview());
}

TEST(NestedWorkspace, ItsPagesClosingLeaveTheDocumentsUndoAlone) {
  NestedFixture f;
  TYKAtesto* inner = f.Page("Les phares");
  TYKAtesto* outer = f.Page("Accueil");
  f.Hold(outer, f.Frame(inner), "texte");
  ASSERT_TRUE(f.ws.SetMainPageNumber(outer->ObjectId()));
  // An edit of the outer page, then the frame made again (its page closes).
  auto* box = dynamic_cast<TYKAbox*>(&f.ws.MainPage()->TextBox()->AsControl());
  ASSERT_NE(box, nullptr);
  box->SetFocus();
  box->KeyPress('x');
  ASSERT_EQ(f.d().UndoList().UndoCaptions().size(), 1u);
  f.ws.SetActivePreview(true);
  f.ws.SetActivePreview(false);
  EXPECT_EQ(f.d().UndoList().UndoCaptions().size(), 1u);
}

// A frame shows its stand-in where the outer workspace shows no nested
// frames, where it would show the page that holds it, and past a few levels
// of pages showing each other.
TEST(NestedWorkspace, StandInsWhereShowingWouldLoopOrIsOff) {
  NestedFixture f;
  TYKAtesto* self = f.Page("Moi-meme");
  f.Hold(self, f.Frame(self));
  ASSERT_TRUE(f.ws.SetMainPageNumber(self->ObjectId()));
  TMyyFloating* frame = f.FloatingOn(f.ws.MainPage());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->NestedWorkspace(), nullptr);

  TYKAtesto* a = f.Page("A");
  TYKAtesto* b = f.Page("B");
  f.Hold(a, f.Frame(b));
  f.Hold(b, f.Frame(a));
  ASSERT_TRUE(f.ws.SetMainPageNumber(a->ObjectId()));
  int levels = 0;
  for (TMyyFloating* at = f.FloatingOn(f.ws.MainPage()); NestedWorkspace* n = f.NestedOf(at);
       at = f.FloatingOn(n->Workspace().MainPage()))
    ++levels;
  EXPECT_EQ(levels, NestedWorkspace::kMaxDepth);

  f.ws.ShowNested = false;
  ASSERT_TRUE(f.ws.SetMainPageNumber(b->ObjectId()));
  frame = f.FloatingOn(f.ws.MainPage());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->NestedWorkspace(), nullptr);
}

// A frame whose links target itself shows the pages they lead to; any other
// frame hands them to the outer workspace.
TEST(NestedWorkspace, LinksStayInsideOrGoToTheOuterWorkspace) {
  struct Case {
    uint8_t linkTarget;
    bool keptInside;
  } cases[] = {{1, true}, {0, false}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.linkTarget});
    NestedFixture f;
    TYKAtesto* inner = f.Page("Menu");
    TYKAtesto* next = f.Page("Suite");
    TYKAtesto* outer = f.Page("Accueil");
    f.Hold(outer, f.Frame(inner, c.linkTarget));
    ASSERT_TRUE(f.ws.SetMainPageNumber(outer->ObjectId()));
    NestedWorkspace* nested = f.NestedOf(f.FloatingOn(f.ws.MainPage()));
    ASSERT_NE(nested, nullptr);
    TYKACustomFrameSet& in = nested->Workspace();
    in.FollowLink(in.MainPage(), next);
    f.RunLoop();
    if (c.keptInside) {
      EXPECT_EQ(in.MainPageNumber(), next->ObjectId());
      EXPECT_EQ(f.ws.MainPageNumber(), outer->ObjectId());
    } else {
      EXPECT_EQ(f.ws.MainPageNumber(), next->ObjectId());
    }
  }
}

}  // namespace
}  // namespace tolvane::testing
