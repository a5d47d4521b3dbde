/*
 * Implements MediaPlayer on QMediaPlayer, sending sound to a QAudioOutput and pictures into a
 * QVideoSink. Each state, position or error signal calls onChanged, and the latest video frame is
 * converted to a Bitmap for onFrame. The Qt objects are created without a parent and released with
 * deleteLater. The plain member context_ is the receiver of every connection, so all reports end
 * with it. State() folds an availability flag, Qt's media status and its playback state into a
 * single MediaState.
 */
#include "platform/qt/qt_media_player.h"

#include "platform/qt/bitmap_image.h"

#include <QAudioOutput>
#include <QImage>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>

namespace tolvane {
namespace {

class QtMediaPlayer final : public MediaPlayer {
 public:
  QtMediaPlayer() : player_(new QMediaPlayer), audio_(new QAudioOutput), sink_(new QVideoSink) {
    player_->setAudioOutput(audio_);
    player_->setVideoOutput(sink_);
    // Every report goes through `context_`, a main-thread object: frames the
    // backend produces on its own threads arrive queued, and nothing arrives
    // once it is gone.
    auto report = [this] { Report(); };
    QObject::connect(player_, &QMediaPlayer::playbackStateChanged, &context_, report);
    QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, &context_, report);
    QObject::connect(player_, &QMediaPlayer::errorOccurred, &context_, report);
    QObject::connect(player_, &QMediaPlayer::positionChanged, &context_, report);
    QObject::connect(player_, &QMediaPlayer::durationChanged, &context_, report);
    QObject::connect(sink_, &QVideoSink::videoFrameChanged, &context_, [this](const QVideoFrame& frame) {
      // A newer picture is already waiting: only the latest is worth converting.
      if (frame != sink_->videoFrame() || !onFrame) return;
      const Bitmap picture = BitmapFromImage(frame.toImage());
      // A frame that converts to an empty image (width 0) is not passed on.
      if (picture.width > 0) onFrame(picture);
    });
  }

  ~QtMediaPlayer() override {
    // Disconnecting before stop keeps stop's own signals from calling onChanged while the player
    // is being destroyed.
    QObject::disconnect(player_, nullptr, &context_, nullptr);
    QObject::disconnect(sink_, nullptr, &context_, nullptr);
    player_->stop();
    // The player may be dropped from inside one of its own reports (a
    // message box's event loop, the end of preview): Qt frees it afterwards.
    player_->deleteLater();
    audio_->deleteLater();
    sink_->deleteLater();
  }

  bool Open(const std::string& path) override {
    // Without a backend, failed_ makes State() report Failed, and the immediate report lets the
    // listener see that at once; each successful Open clears it again.
    if (!player_->isAvailable()) {
      failed_ = true;
      Report();
      return false;
    }
    failed_ = false;
    player_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    return true;
  }
  void Play() override { player_->play(); }
  void Pause() override { player_->pause(); }
  void Stop() override { player_->stop(); }
  void SetLoopCount(int count) override {
    // kForever maps to Qt's endless looping; any other count below 1 plays once, so 0 or -3 both
    // become 1.
    player_->setLoops(count == kForever ? QMediaPlayer::Infinite : std::max(count, 1));
  }

  MediaState State() const override {
    // A failure flag or any player error outranks the media status.
    if (failed_ || player_->error() != QMediaPlayer::NoError) return MediaState::Failed;
    const QMediaPlayer::PlaybackState playback = player_->playbackState();
    switch (player_->mediaStatus()) {
      // A source that is set but not yet taken up by the player counts as Loading; Closed means no
      // source at all.
      case QMediaPlayer::NoMedia: return player_->source().isEmpty() ? MediaState::Closed : MediaState::Loading;
      case QMediaPlayer::InvalidMedia: return MediaState::Failed;
      case QMediaPlayer::LoadingMedia: return MediaState::Loading;
      case QMediaPlayer::EndOfMedia:
        // End of media while the playback state is not Stopped falls through to that playback
        // state.
        if (playback == QMediaPlayer::StoppedState) return MediaState::Ended;
        break;
      default: break;
    }
    switch (playback) {
      case QMediaPlayer::PlayingState: return MediaState::Playing;
      case QMediaPlayer::PausedState: return MediaState::Paused;
      default: return MediaState::Stopped;
    }
  }
  int64_t Position() const override { return player_->position(); }
  // Clamped at 0 so a duration that Qt does not know never reads as negative.
  int64_t Duration() const override { return std::max<int64_t>(player_->duration(), 0); }

 private:
  void Report() {
    if (onChanged) onChanged();
  }

  QObject context_;
  QMediaPlayer* player_;
  QAudioOutput* audio_;
  QVideoSink* sink_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<MediaPlayer> MakeQtMediaPlayer() { return std::make_unique<QtMediaPlayer>(); }

}  // namespace tolvane
