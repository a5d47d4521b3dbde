// Sound and video played in preview by the program's own player: the bar's
// buttons drive it, the bar and the picture show what it reports, the loop
// action sets its loop count, a failing player hands the file to the
// desktop once, and leaving preview frees it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "model/media_records.h"
#include "objects/multimedia.h"
#include "objects_fixture.h"
#include "platform/fakes/recording_canvas.h"
#include "platform/media_player.h"
#include "platform/process_runner.h"

namespace tolvane::testing {
namespace {

// What the page asked of its players, and the one alive now.
struct PlayerLog {
  std::vector<std::string> calls;
  int made = 0, alive = 0;
  bool openFails = false;
  MediaPlayer* current = nullptr;
};

class FakeMediaPlayer : public MediaPlayer {
 public:
  explicit FakeMediaPlayer(PlayerLog& log) : log_(log) {
    ++log_.made;
    ++log_.alive;
    log_.current = this;
  }
  ~FakeMediaPlayer() override {
    --log_.alive;
    if (log_.current == this) log_.current = nullptr;
  }
  bool Open(const std::string& path) override {
    log_.calls.push_back("open " + path);
    state_ = log_.openFails ? MediaState::Failed : MediaState::Loading;
    return !log_.openFails;
  }
  void Play() override { Set("play", MediaState::Playing); }
  void Pause() override { Set("pause", MediaState::Paused); }
  void Stop() override { Set("stop", MediaState::Stopped); }
  void SetLoopCount(int count) override { log_.calls.push_back("loops " + std::to_string(count)); }
  MediaState State() const override { return state_; }
  int64_t Position() const override { return position_; }
  int64_t Duration() const override { return duration_; }

  // What a backend would report on its own.
  void Report(MediaState state, int64_t position = 0, int64_t duration = 0) {
    state_ = state;
    position_ = position;
    duration_ = duration;
    if (onChanged) onChanged();
  }

 private:
  void Set(const char* call, MediaState state) {
    log_.calls.push_back(call);
    state_ = state;
  }
  PlayerLog& log_;
  MediaState state_ = MediaState::Closed;
  int64_t position_ = 0, duration_ = 0;
};

struct PlayerFixture : ObjectsFixture {
  PlayerFixture() {
    surface.SetBounds(Rect::Sized(0, 0, 600, 400));
    services.runner = &runner;
    services.makeMediaPlayer = [this]() -> std::unique_ptr<MediaPlayer> {
      return std::make_unique<FakeMediaPlayer>(log);
    };
  }
  // A media object playing a file kept in the document, shown alone, freely on the page.
  TMyyMultimedia* ShowMedia(MediaKind kind, bool loop, int loopCount = 1, const std::string& name = "son.wav") {
    TYKAoggetto* file = d().CreateObject(genLink);
    file->SetCaption(name);
    file->SetContentText("media bytes");
    TYKAoggetto* o = d().CreateObject(multiMedia);
    MultimediaRecord rec(*o);
    rec.SetKind(kind);
    rec.SetPlaysInLoop(loop);
    rec.SetLoopCount(static_cast<int16_t>(loopCount));
    rec.SetWidth(200);
    rec.SetHeight(150);
    rec.SetSizeInPercent(false);
    rec.SetMediaFileId(file->ObjectId());
    Show(FreeTag(o));
    for (int i = 0; i < surface.ControlIndex().Count(); ++i)
      if (auto* c = dynamic_cast<TMyyMultimedia*>(surface.ControlIndex().ControlAt(i))) return c;
    return nullptr;
  }
  void ClickOn(const TMyyMultimedia& c, Point local) { Click(Root(c, local)); }
  void ClickOn(const TMyyMultimedia& c, TMyyMultimedia::BarButton b) {
    const Rect r = c.BarButtonRect(b);
    ClickOn(c, {r.left + 5, r.top + 5});
  }
  FakeMediaPlayer& Player() { return *static_cast<FakeMediaPlayer*>(log.current); }
  static std::string Drawn(TMyyMultimedia& c) {
    RecordingCanvas canvas;
    c.PaintTree(canvas, c.ClientRect());
    return canvas.Text();
  }
  // A bar button drawn pushed in starts with a dark top edge.
  static bool Pushed(const std::string& drawn, const Rect& button) {
    return drawn.find("fill " + Rect::Sized(button.left, button.top, button.Width(), 1).ToString() + " #404040") !=
           std::string::npos;
  }

  PlayerLog log;
  RecordingProcessRunner runner;
};

using Button = TMyyMultimedia::BarButton;

TEST(MediaPlayerInPreview, TheBarsButtonsDriveOnePlayer) {
  PlayerFixture f;
  TMyyMultimedia* c = f.ShowMedia(MediaKind::Sound, false);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->Shape().look, MediaLook::PlayerBar);
  f.ClickOn(*c, Button::Play);  // editing plays nothing
  f.surface.SetPreview(true);
  f.ClickOn(*c, Button::Pause);  // nothing to pause yet
  EXPECT_EQ(f.log.made, 0);
  EXPECT_EQ(c->CursorAt({c->BarButtonRect(Button::Stop).left + 3, 10}), CursorShape::Hand);

  f.ClickOn(*c, Button::Play);
  ASSERT_EQ(f.log.made, 1);
  ASSERT_EQ(f.log.calls.size(), 3u);
  EXPECT_EQ(f.log.calls[0], "loops 1");
  const std::string path = f.log.calls[1].substr(5);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "media bytes") << path;
  EXPECT_EQ(f.log.calls[2], "play");

  f.ClickOn(*c, Button::Pause);
  f.ClickOn(*c, Button::Play);  // resumes: the same player, not opened again
  f.ClickOn(*c, Button::Stop);
  f.ClickOn(*c, {110, 13});     // the position groove
  EXPECT_EQ(std::vector<std::string>(f.log.calls.begin() + 3, f.log.calls.end()),
            (std::vector<std::string>{"pause", "play", "stop"}));
  EXPECT_EQ(f.log.made, 1);
  EXPECT_TRUE(f.runner.started.empty());
  EXPECT_TRUE(f.doc.fake.messages.Texts().empty());
}

// The button of the player's state stays pushed in, and the knob stands at
// the position: the groove runs from 80 to 124, less the 8-pixel knob.
TEST(MediaPlayerInPreview, TheBarShowsTheStateAndThePosition) {
  PlayerFixture f;
  TMyyMultimedia* c = f.ShowMedia(MediaKind::Sound, false);
  f.surface.SetPreview(true);
  f.ClickOn(*c, Button::Play);
  const Rect play = c->BarButtonRect(Button::Play), pause = c->BarButtonRect(Button::Pause);
  struct Case {
    MediaState state;
    int64_t position, duration;
    bool playPushed, pausePushed;
    int knob;
  } cases[] = {
      {MediaState::Loading, 0, 0, false, false, 80},
      {MediaState::Playing, 500, 1000, true, false, 98},
      {MediaState::Paused, 250, 1000, false, true, 89},
      {MediaState::Ended, 1000, 1000, false, false, 116},
      {MediaState::Playing, 900, 0, true, false, 80},  // no duration known yet
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.state));
    f.Player().Report(k.state, k.position, k.duration);
    EXPECT_EQ(c->PlayerState(), k.state);
    const std::string drawn = f.Drawn(*c);
    EXPECT_EQ(f.Pushed(drawn, play), k.playPushed) << drawn;
    EXPECT_EQ(f.Pushed(drawn, pause), k.pausePushed) << drawn;
    EXPECT_NE(drawn.find("fill " + std::to_string(k.knob) + ",6 8x1 #FFFFFF"), std::string::npos) << drawn;
  }
}

// The loop action hands its count to the player (endless as forever) and
// starts with a click on the icon or the window; a second click stops it.
TEST(MediaPlayerInPreview, TheLoopActionPlaysItsCountOrForever) {
  struct Case {
    const char* what;
    MediaKind kind;
    bool loop;
    int count;
    const char* loops;
  } cases[] = {
      {"sound, three times", MediaKind::Sound, true, 3, "loops 3"},
      {"sound, endless", MediaKind::Sound, true, kEndlessLoop, "loops 0"},
      {"video window, no count", MediaKind::Video, true, 0, "loops 1"},
      {"video with buttons", MediaKind::Video, false, 5, "loops 1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PlayerFixture f;
    TMyyMultimedia* c = f.ShowMedia(k.kind, k.loop, k.count);
    f.surface.SetPreview(true);
    f.ClickOn(*c, {9, 9});
    ASSERT_EQ(f.log.calls.size(), 3u);
    EXPECT_EQ(f.log.calls[0], k.loops);
    EXPECT_EQ(f.log.calls[2], "play");
    f.Player().Report(MediaState::Playing);
    f.ClickOn(*c, {9, 9});
    // The picture above a bar pauses; an icon or a bare window stops.
    EXPECT_EQ(f.log.calls.back(), k.loop ? "stop" : "pause");
  }
}

// A video's pictures fill its picture area, their proportions kept, centred
// on black; the bar stays below. Outside preview the stand-in is back.
TEST(MediaPlayerInPreview, VideoPicturesArePaintedLetterboxed) {
  PlayerFixture f;
  TMyyMultimedia* c = f.ShowMedia(MediaKind::Video, false, 1, "film.avi");
  ASSERT_EQ(c->ClientRect(), Rect::Sized(0, 0, 200, 176));
  f.surface.SetPreview(true);
  f.ClickOn(*c, {100, 70});
  ASSERT_EQ(f.log.made, 1);
  EXPECT_EQ(f.Drawn(*c).find("scaled"), std::string::npos);  // nothing to show yet

  struct Case {
    int width, height;
    const char* where;
  } cases[] = {
      {100, 50, "scaled 0,25 200x100 (100x50)"},     // wide: bars above and below
      {60, 90, "scaled 50,0 100x150 (60x90)"},       // tall: bars left and right
      {400, 300, "scaled 0,0 200x150 (400x300)"},    // the same shape, larger
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.where);
    f.Player().onFrame(Bitmap{k.width, k.height, std::vector<uint32_t>(size_t(k.width) * k.height, 0xFF00FF00u)});
    const std::string drawn = f.Drawn(*c);
    EXPECT_NE(drawn.find(std::string("fill 0,0 200x150 #000000")), std::string::npos) << drawn;
    EXPECT_NE(drawn.find(k.where), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("fill 0,150 200x26"), std::string::npos) << drawn;  // the bar
  }
  f.surface.SetPreview(false);
  EXPECT_EQ(f.log.alive, 0);
  EXPECT_EQ(f.Drawn(*c).find("scaled"), std::string::npos);
}

// A player that fails (no backend, a file it cannot read) hands the file to
// the desktop once, with no message; later clicks go to the desktop too,
// until preview ends. Without a player of its own the desktop plays it at once.
TEST(MediaPlayerInPreview, AFailingPlayerFallsBackToTheDesktopOnce) {
  enum class Failure { Reported, OnOpen, NoPlayer };
  for (const Failure failure : {Failure::Reported, Failure::OnOpen, Failure::NoPlayer}) {
    SCOPED_TRACE(static_cast<int>(failure));
    PlayerFixture f;
    f.log.openFails = failure == Failure::OnOpen;
    if (failure == Failure::NoPlayer) f.services.makeMediaPlayer = [] { return std::unique_ptr<MediaPlayer>(); };
    TMyyMultimedia* c = f.ShowMedia(MediaKind::Sound, false);
    f.surface.SetPreview(true);
    f.ClickOn(*c, Button::Play);
    if (failure == Failure::Reported) {
      EXPECT_TRUE(f.runner.started.empty());
      f.Player().Report(MediaState::Failed);
      f.Player().Report(MediaState::Failed);  // a backend may say it twice
    }
    ASSERT_EQ(f.runner.started.size(), 1u);
    EXPECT_EQ(f.runner.started[0][0], "xdg-open");
    EXPECT_EQ(c->PlayerState(), MediaState::Closed);
    EXPECT_TRUE(f.doc.fake.messages.Texts().empty());

    const int made = f.log.made;
    f.ClickOn(*c, Button::Play);
    EXPECT_EQ(f.runner.started.size(), 2u);
    EXPECT_EQ(f.log.made, made);
    EXPECT_EQ(f.log.alive, 0);  // the failed player is gone
    if (failure == Failure::NoPlayer) continue;

    f.surface.SetPreview(false);  // a new preview tries the player again
    f.surface.SetPreview(true);
    f.log.openFails = false;
    f.ClickOn(*c, Button::Play);
    EXPECT_EQ(f.log.made, made + 1);
    EXPECT_EQ(f.log.calls.back(), "play");
    EXPECT_EQ(f.runner.started.size(), 2u);
  }
}

// Leaving preview, or the page, frees the player; Flash and other embedded
// files never use it.
TEST(MediaPlayerInPreview, LeavingPreviewFreesThePlayerAndOtherFilesStayWithTheDesktop) {
  PlayerFixture f;
  TMyyMultimedia* c = f.ShowMedia(MediaKind::Video, true, kEndlessLoop, "film.avi");
  f.surface.SetPreview(true);
  f.ClickOn(*c, {9, 9});
  ASSERT_EQ(f.log.alive, 1);
  f.surface.SetPreview(false);
  EXPECT_EQ(f.log.alive, 0);
  EXPECT_EQ(c->PlayerState(), MediaState::Closed);

  f.surface.SetPreview(true);
  f.ClickOn(*c, {9, 9});
  EXPECT_EQ(f.log.made, 2);
  f.Show("<Z S0 >");  // another page: the object's control goes
  EXPECT_EQ(f.log.alive, 0);

  for (const char* name : {"intro.swf", "plan.pdf"}) {
    SCOPED_TRACE(name);
    PlayerFixture g;
    TMyyMultimedia* e = g.ShowMedia(MediaKind::Embedded, false, 1, name);
    g.surface.SetPreview(true);
    g.ClickOn(*e, {9, 9});
    EXPECT_EQ(g.log.made, 0);
    EXPECT_EQ(g.runner.started.size(), 1u);
  }
}

}  // namespace
}  // namespace tolvane::testing
