// A multimedia object on a page (kinds multiMedia and dbloc): sound, video,
// an embedded object, an object made from a prototype, or a key/value
// object. The page shows each by its look. In preview a click on its play
// button, or on the object, plays its sound or video with the program's own
// player when there is one (the page draws the bar and the picture), and
// otherwise, or when that player fails, opens the file with the desktop.
#pragma once

#include <memory>
#include <string>

#include "objects/visual.h"
#include "platform/bitmap.h"
#include "platform/media_player.h"

namespace tolvane {

class TYKAset;

// How an object shows on the page.
enum class MediaLook {
  NoteIcon,      // a sound played in a loop
  PlayerBar,     // a sound with the player's buttons
  VideoWindow,   // a video played in a loop: the picture alone
  VideoPlayer,   // a video with the player's buttons below it
  Embedded,      // any other file, named in a placeholder
  Flash,         // a ".swf" animation
  PrototypeIcon,
  PrototypeArea,
  PrototypeEdit,
  PrototypeMemo,
  PrototypeRadio,
  PrototypeCheck,
  PrototypeList,
  PrototypeCombo,
  RoleIcon,      // a key/value object
  RolePicture,   // a key/value object shown as a picture
};

struct MediaShape {
  MediaLook look = MediaLook::Embedded;
  // The size in pixels for a look of its own size; for the looks that take
  // the stored size, what they add to it (the player bar below a video).
  int width = 0, height = 0;
  bool storedSize = false;  // the record's width and height (pixels or percent) give the size
  bool resizable = false;
};

// The look of `object` (multiMedia or dbloc) in `doc`.
MediaShape MediaShapeOf(const TYKAoggetto& object, const TYKAset& doc);

class TMyyMultimedia : public TMyyVisual {
 public:
  // The player's button bar: play, pause and stop, then the position.
  static constexpr int kBarWidth = 130, kBarHeight = 26;
  static constexpr int kBarButton = 24;
  // A size that cannot be read, or is not set.
  static constexpr int kUnknownSize = 100;
  static inline const std::string kHint =
      "F11 pour voir Multimedia.\r\n Touche droite de la souris pour modifier.";
  static inline const std::string kFlashHint =
      "F11 pour voir Macromedia Flash\x99.\r\n Touche droite de la souris pour modifier.";

  TMyyMultimedia(TYKAoggetto& object, TYKApage& page, ObjectServices& services);
  ~TMyyMultimedia() override;

  const MediaShape& Shape() const { return shape_; }
  // "Kind : name", as the placeholder writes it (document bytes).
  std::string Label() const;

  void Refresh() override;
  void Layout(int availableWidth) override;
  void FitToWidth(int available) override;
  void SetPreview(bool preview) override;
  std::string UndoCaption() const override { return "Modifier une zone multimédia"; }
  // In preview: the bar's buttons act on the player; a click on a video's
  // picture plays or pauses it; a click on an icon or a video window
  // without a bar starts or stops it. Without a player of the program's own
  // (and always for Flash and embedded objects) a click on the play button
  // or the object opens the file with the desktop.
  void FollowLink() override;
  // Extracts the media file when it is kept in the document and opens it
  // with the desktop; false (said) when there is none or it cannot be opened.
  bool OpenMediaFile();
  CursorShape CursorAt(Point local) const override;
  bool IsOpaque() const override;

  // The buttons of the player's bar (play, pause, stop), in the control's
  // coordinates; empty for the looks without a bar.
  enum class BarButton { Play, Pause, Stop };
  Rect BarButtonRect(BarButton button) const;
  Rect PlayButton() const { return BarButtonRect(BarButton::Play); }
  // Where a video's picture is drawn: above the bar, or the whole object.
  Rect PictureRect() const;
  // The player's state as the object shows it: Closed without a running player.
  MediaState PlayerState() const;
  // The position as a fraction of the duration, 0 while unknown.
  double PlayerProgress() const;
  // The video's latest picture; empty until one came.
  const Bitmap& Frame() const { return frame_; }
  // Whether a click there in preview plays the file: on the play button, on
  // a video's picture, anywhere on an icon or an embedded object; never on
  // prototypes and key/value objects.
  bool PlaysAt(Point local) const;

 protected:
  void Paint(Canvas& canvas) override;
  std::string ResizeUndoCaption() const override { return "Modifier la taille d'une zone multimédia"; }
  void EndResize() override;

 private:
  // The stored size in pixels: percent of the available width and of the
  // page area's height when so kept.
  int StoredWidth() const;
  int StoredHeight() const;
  bool InTableCell() const;
  TYKAoggetto* MediaFile() const;
  std::string ObjectName() const;
  const Bitmap* RolePicture() const;
  // The media file as a path on disk, extracted from the document when kept
  // in it; empty (said) when there is none.
  std::string MediaFilePath();
  // How many times the player runs through the file: the loop action's
  // count (MediaPlayer::kForever when endless), else once.
  int LoopCountToPlay() const;
  bool UsesOwnPlayer() const;
  // Creates and opens the player when there is none yet, then plays.
  void StartPlayer();
  void PlayerChanged();
  // The player failed: the desktop opens the file, once, with no word of the failure.
  void FallBackToDesktop();
  void ClosePlayer();

  MediaShape shape_;
  std::unique_ptr<MediaPlayer> player_;
  // The player failed: further clicks go to the desktop until preview ends.
  bool fellBack_ = false;
  Bitmap frame_;
};

}  // namespace tolvane
