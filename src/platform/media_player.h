// Plays a sound or video file for the page in preview. The page draws the
// player itself (its button bar, the current picture), so the player only
// decodes: it reports its state and hands over each new picture of a video.
// Every report arrives on the thread that runs the user interface, and none
// once the player is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/bitmap.h"

namespace tolvane {

enum class MediaState {
  Closed,   // nothing opened yet
  Loading,  // opened, not yet ready to play
  Stopped,  // ready, at the start
  Playing,
  Paused,
  Ended,    // played to the end as many times as asked
  Failed,   // no backend, a missing or unsupported file: nothing will play
};

class MediaPlayer {
 public:
  // Plays forever, as a loop count.
  static constexpr int kForever = 0;

  virtual ~MediaPlayer() = default;
  // Starts opening `path` (UTF-8); the outcome is reported later. False when
  // it cannot even start (the state is then Failed).
  virtual bool Open(const std::string& path) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Back to the start, not playing.
  virtual void Stop() = 0;
  // How many times Play runs through the file; kForever repeats it until stopped.
  virtual void SetLoopCount(int count) = 0;

  virtual MediaState State() const = 0;
  // In milliseconds; the duration is 0 while unknown.
  virtual int64_t Position() const = 0;
  virtual int64_t Duration() const = 0;

  // The state, the position or the duration changed.
  std::function<void()> onChanged;
  // A new picture of a video, to be drawn until the next one.
  std::function<void(const Bitmap& frame)> onFrame;
};

}  // namespace tolvane
