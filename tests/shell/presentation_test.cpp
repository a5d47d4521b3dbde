// The presentation player's buttons over a document of three slides: A goes
// to B after 1 s, B to C after 2 s, C is the last one.
#include <sstream>

#include <gtest/gtest.h>

#include "../model/test_support.h"
#include "model/object.h"
#include "model/record_fields.h"
#include "page/object_control.h"
#include "platform/fakes/fake_text_measurer.h"
#include "shell/presentation.h"

namespace tolvane::testing {
namespace {

struct NoControls : ControlFactory {
  std::unique_ptr<ObjectControl> CreateVisual(TYKAoggetto&, TYKApage&) override { return nullptr; }
};

struct Slides {
  DocFixture file;
  std::string path = file.dir / "slides.yka";
  std::map<int32_t, std::string> names;

  // `cover`: the slide the document names as its cover, empty for none.
  explicit Slides(const std::string& cover = "") {
    TYKAset& d = *file.doc;
    d.New();
    std::vector<TYKAtesto*> pages;
    for (const char* name : {"A", "B", "C"}) {
      TYKAtesto* p = d.CreatePage();
      p->SetCaption(name);
      p->SetContentText(std::string("<Z S0 >") + name + '\0');
      p->SetI32(page_rec::kNextScene, -1);
      p->SetU16(page_rec::kNextSceneDelay, 0);
      pages.push_back(p);
    }
    for (int i : {0, 1}) {
      pages[i]->SetI32(page_rec::kNextScene, pages[i + 1]->ObjectId());
      pages[i]->SetU16(page_rec::kNextSceneDelay, static_cast<uint16_t>(i + 1));
    }
    for (TYKAtesto* p : pages)
      if (cover == p->ObjectCaption()) d.SetCoverPage(p->ObjectId());
    EXPECT_TRUE(d.Save(path));
    for (TYKAtesto* p : pages) names[p->ObjectId()] = p->ObjectCaption();
  }
};

struct Player {
  FakePlatform fake;
  NoControls factory;
  FakeTextMeasurer measurer;
  ManualTickSource ticks;
  TPresentation show{fake.platform(), factory, measurer, fake.messages, ticks};
  int changes = 0;
  Player() { show.OnChanged = [this] { ++changes; }; }

  // Runs the words of `script`: start, play, pause, stop, back, or tN (N ticks of 100 ms).
  void Run(const std::string& script) {
    std::istringstream words(script);
    for (std::string w; words >> w;) {
      if (w == "start") show.Start();
      else if (w == "play") show.Play();
      else if (w == "pause") show.Pause();
      else if (w == "stop") show.Stop();
      else if (w == "back") show.Back();
      else if (w[0] == 't' && ticks.running()) ticks.Tick(std::stoi(w.substr(1)));
      else if (w[0] != 't') ADD_FAILURE() << "unknown word " << w;
    }
  }
};

TEST(Presentation, ButtonsSequenceTheSlides) {
  struct Case {
    const char* script;
    const char* shown;
    bool playing;
  } cases[] = {
      {"", "A", false},                                // opens paused on the first slide
      {"t50", "A", false},                             // nothing advances before play
      {"start t9", "A", true},                         // 1 s is ten ticks
      {"start t10", "B", true},
      {"start t30", "C", true},                        // B waits 2 s
      {"start t30 t100", "C", true},                   // the last slide stays
      {"start t5 pause t100", "A", false},             // pause holds the slide
      {"start t5 pause t100 play t5", "B", true},      // and play resumes the countdown
      {"start t10 stop", "A", false},                  // stop rewinds
      {"start t10 stop t50", "A", false},              // and stays there
      {"start t30 back", "B", true},                   // back: the slide shown before
      {"start t30 back back", "A", true},
      {"start t30 back t20", "C", true},               // and playing goes on from there
      {"start t10 pause back t50", "A", false},        // back keeps a pause
      {"back", "A", false},                            // nothing to go back to
      {"start t30 play", "A", true},                   // play on the last slide starts over
      {"start t30 play t10", "B", true},
      {"start t30 start", "A", true},
      {"play t10", "B", true},                         // play from the opening slide
  };
  Slides slides;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Player p;
    ASSERT_TRUE(p.show.Open(slides.path));
    p.Run(c.script);
    EXPECT_EQ(slides.names[p.show.ShownPage()], c.shown);
    EXPECT_EQ(p.show.Playing(), c.playing);
    EXPECT_EQ(p.show.AtEnd(), std::string(c.shown) == "C");
  }
}

TEST(Presentation, BeginsWithTheCoverAndRewindsToIt) {
  Slides slides("B");
  Player p;
  ASSERT_TRUE(p.show.Open(slides.path));
  EXPECT_EQ(slides.names[p.show.FirstPage()], "B");
  p.Run("start t20 stop");
  EXPECT_EQ(slides.names[p.show.ShownPage()], "B");
  EXPECT_FALSE(p.show.CanGoBack());
}

TEST(Presentation, ReportsEveryChangeOfSlideAndState) {
  Slides slides;
  Player p;
  ASSERT_TRUE(p.show.Open(slides.path));
  p.changes = 0;
  p.Run("start");
  const int afterStart = p.changes;
  EXPECT_GE(afterStart, 1);
  p.Run("t10");  // the slide the workspace moved to by itself
  EXPECT_GT(p.changes, afterStart);
  const int beforePause = p.changes;
  p.Run("pause");
  EXPECT_GT(p.changes, beforePause);
}

TEST(Presentation, AFileThatCannotBeReadShowsNothing) {
  TempDir dir;
  const std::string broken = dir / "broken.yka";
  WriteAll(broken, Bytes{'T', 'O', 'L', 'P', 0, 1});
  for (const std::string& path : {dir / "absent.yka", broken}) {
    SCOPED_TRACE(path);
    Player p;
    EXPECT_FALSE(p.show.Open(path));
    EXPECT_EQ(p.show.FirstPage(), -1);
    p.Run("start play t50");
    EXPECT_FALSE(p.show.Playing());
    EXPECT_EQ(p.show.Workspace().MainPage(), nullptr);
  }
}

}  // namespace
}  // namespace tolvane::testing
