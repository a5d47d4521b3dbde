// The Qt media player on the system's backend, with a sound the test writes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/qt/media_module_loader.h"
#include "platform/qt/qt_media_player.h"

namespace tolvane {
namespace {

void RunEventsFor(int ms, const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms && !done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// `ms` of a 440 Hz sine, 8 kHz mono 16-bit PCM.
std::string SineWav(int ms) {
  const uint32_t rate = 8000, samples = rate * static_cast<uint32_t>(ms) / 1000, data = samples * 2;
  std::string out = "RIFF";
  PutLE(out, 36 + data, 4);
  out += "WAVEfmt ";
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, 1, 2);  // mono
  PutLE(out, rate, 4);
  PutLE(out, rate * 2, 4);
  PutLE(out, 2, 2);
  PutLE(out, 16, 2);
  out += "data";
  PutLE(out, data, 4);
  for (uint32_t i = 0; i < samples; ++i)
    PutLE(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * 3.14159265358979 * 440 * i / rate))), 2);
  return out;
}

struct TempFile {
  explicit TempFile(const std::string& name, const std::string& bytes)
      : path((std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)).string()) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~TempFile() { std::remove(path.c_str()); }
  std::string path;
};

void FreeDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Waits for the end or a failure; records each state reported.
struct Playback {
  explicit Playback(MediaPlayer& p) : player(p) {
    player.onChanged = [this] {
      if (states.empty() || states.back() != player.State()) states.push_back(player.State());
    };
  }
  void Wait(int ms = 5000) {
    RunEventsFor(ms, [this] { return player.State() == MediaState::Ended || player.State() == MediaState::Failed; });
  }
  bool Saw(MediaState state) const { return std::find(states.begin(), states.end(), state) != states.end(); }
  MediaPlayer& player;
  std::vector<MediaState> states;
};

}  // namespace

// A 300 ms sound plays through to its end as many times as asked. The
// container has no sound server: the backend then plays into nothing, in
// real time, so the loops still take their time.
TEST(QtMediaPlayer, PlaysAWaveFileToItsEndAsManyTimesAsAsked) {
  TempFile wav("sine.wav", SineWav(300));
  for (const int loops : {1, 2}) {
    SCOPED_TRACE(loops);
    auto player = MakeQtMediaPlayer();
    Playback run(*player);
    EXPECT_EQ(player->State(), MediaState::Closed);
    player->SetLoopCount(loops);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(player->Open(wav.path));
    player->Play();
    run.Wait();
    EXPECT_EQ(player->State(), MediaState::Ended);
    EXPECT_TRUE(run.Saw(MediaState::Playing));
    EXPECT_NEAR(player->Duration(), 300, 30);
    EXPECT_GE(clock.elapsed(), loops * 300 * 8 / 10);
    player.reset();
    FreeDeferred();
  }
}

TEST(QtMediaPlayer, AFileItCannotDecodeFails) {
  TempFile junk("junk.wav", std::string(5000, 'x'));
  auto player = MakeQtMediaPlayer();
  Playback run(*player);
  player->Open(junk.path);
  player->Play();
  run.Wait();
  EXPECT_EQ(player->State(), MediaState::Failed);
  EXPECT_TRUE(run.Saw(MediaState::Failed));  // reported, not only found when asked
  EXPECT_FALSE(run.Saw(MediaState::Playing));
  player.reset();
  FreeDeferred();
}

// The page drops its player while it plays (leaving preview): nothing is
// reported afterwards, even while Qt finishes freeing it.
TEST(QtMediaPlayer, NothingIsReportedOnceThePlayerIsDropped) {
  TempFile wav("long.wav", SineWav(2000));
  auto player = MakeQtMediaPlayer();
  int reports = 0;
  player->onChanged = [&] { ++reports; };
  ASSERT_TRUE(player->Open(wav.path));
  player->Play();
  RunEventsFor(5000, [&] { return player->State() == MediaState::Playing && player->Position() > 0; });
  ASSERT_EQ(player->State(), MediaState::Playing);
  player.reset();
  const int before = reports;
  RunEventsFor(300, [] { return false; });
  FreeDeferred();
  EXPECT_EQ(reports, before);
}

// The editor gets its players from the module, loaded once from the first
// folder that holds it; without the module there are no players (media then
// open on the desktop), and asking again does not look again.
TEST(QtMediaPlayer, TheModuleIsLoadedFromTheFirstFolderHoldingIt) {
  const MediaPlayerFactory missing = MediaModuleFactory({"/nonexistent"});
  EXPECT_EQ(missing(), nullptr);
  EXPECT_EQ(missing(), nullptr);
  const MediaPlayerFactory found = MediaModuleFactory({"/nonexistent", MEDIA_MODULE_DIR});
  TempFile wav("module.wav", SineWav(200));
  auto player = found();
  ASSERT_NE(player, nullptr);
  Playback run(*player);
  ASSERT_TRUE(player->Open(wav.path));
  player->Play();
  run.Wait();
  EXPECT_EQ(player->State(), MediaState::Ended);
  player.reset();
  FreeDeferred();
}

}  // namespace tolvane
