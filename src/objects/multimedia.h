// A multimedia object on a page (kinds multiMedia and dbloc): sound, video,
// an embedded object, an object made from a prototype, or a key/value
// object. The page shows each by its look; in preview a click on its play
// button, or on the object, opens its media file with the desktop.
#pragma once

#include <string>

#include "objects/visual.h"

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

  const MediaShape& Shape() const { return shape_; }
  // "Kind : name", as the placeholder writes it (document bytes).
  std::string Label() const;

  void Refresh() override;
  void Layout(int availableWidth) override;
  void FitToWidth(int available) override;
  void SetPreview(bool preview) override;
  std::string UndoCaption() const override { return "Modifier une zone multimédia"; }
  // In preview: the media file, when the click was on the play button or,
  // for looks without one, on the object.
  void FollowLink() override;
  // Extracts the media file when it is kept in the document and opens it
  // with the desktop; false (said) when there is none or it cannot be opened.
  bool OpenMediaFile();
  CursorShape CursorAt(Point local) const override;
  bool IsOpaque() const override;

  // The play button of the looks that have one, in the control's
  // coordinates; empty for the others.
  Rect PlayButton() const;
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

  MediaShape shape_;
};

}  // namespace tolvane
