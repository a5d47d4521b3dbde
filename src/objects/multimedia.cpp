/*
 * Works out how a multimedia or key/value object shows on a page, then sizes, labels and plays it.
 * MediaShapeOf picks a look and a size from the object's record, its linked picture or its
 * prototype. Refresh keeps that result in shape_, and shape_ is then read by layout, hit testing,
 * the cursor, opacity and painting until the next Refresh. In preview, FollowLink sends each click
 * either to a player of the program's own, which StartPlayer makes on first use, or to the desktop
 * through OpenMediaFile. A failing player sets fellBack_, which sends later clicks to the desktop
 * until ClosePlayer clears it when preview ends.
 */
#include "objects/multimedia.h"

#include <algorithm>

#include "common/ansi.h"
#include "common/file_names.h"
#include "model/document.h"
#include "model/media_records.h"
#include "model/object.h"
#include "model/picture.h"
#include "model/record_fields.h"
#include "objects/placeholder_icons.h"
#include "page/field_metrics.h"
#include "page/page.h"
#include "page/page_box.h"
#include "platform/messages.h"
#include "platform/process_runner.h"

namespace tolvane {
namespace {

constexpr int kKeyValueKind = 7;   // the media kind a key/value object is shown as
constexpr int kPictureRole = 18;   // a key/value object shown as its picture
// Side in pixels of the radio and check prototype looks.
constexpr int kCheckSide = 13;
// Largest side kept: computed sizes are capped by it, and sizes are clamped to it before they are
// stored as int16_t.
constexpr int kLargestSide = 32767;

// Either a dbloc object or a multimedia record whose kind byte is kKeyValueKind; both take the
// role looks in MediaShapeOf.
bool IsKeyValue(const TYKAoggetto& o) { return o.Kind() == dbloc || o.U8(multimedia_rec::kKind) == kKeyValueKind; }

// Null when the id names no object, a freed one, one that is not an immagine, or a picture without
// a positive width and height, so a picture returned here always has a usable size.
const TYKApicture* RolePictureOf(const TYKAoggetto& o, const TYKAset& doc) {
  TYKAoggetto* picture = doc.FindObject(o.I32(dbloc_rec::kPicture));
  if (!picture || picture->IsFree() || picture->Kind() != immagine) return nullptr;
  const TYKApicture* p = picture->GetPicture();
  return p && p->width > 0 && p->height > 0 ? p : nullptr;
}

// `percent` of `base`; the size of nothing to measure against without either.
int PercentOf(int base, int percent) {
  // Example: base 800 and percent 25 give 200. The product is taken in 64 bits so that base times
  // percent cannot overflow before the cap at kLargestSide.
  if (base <= 0 || percent <= 0) return TMyyMultimedia::kUnknownSize;
  return static_cast<int>(std::min<int64_t>(int64_t{base} * percent / 100, kLargestSide));
}

// A look with a size of its own, neither taken from the record nor resizable.
MediaShape Fixed(MediaLook look, int width, int height) { return {look, width, height, false, false}; }
MediaShape Stored(MediaLook look, int extraHeight = 0) { return {look, 0, extraHeight, true, true}; }

// Maps a prototype's look number to a field-like look sized from the shared field metrics. Memos
// and lists are ten item rows plus 4 pixels high; for example, itemHeight 16 gives 164. Edits and
// combos are one edit height.
MediaShape PrototypeShape(int look) {
  const FieldMetrics& m = SharedFieldMetrics();
  const int rows = 10 * m.itemHeight + 4;
  switch (look) {
    case 1: case 9: return Fixed(MediaLook::PrototypeIcon, kPlaceholderIconSide, kPlaceholderIconSide);
    case 3: return Fixed(MediaLook::PrototypeEdit, 20 * m.charWidth, m.editHeight);
    case 4: return Fixed(MediaLook::PrototypeMemo, 40 * m.charWidth, rows);
    case 5: return Fixed(MediaLook::PrototypeRadio, kCheckSide, kCheckSide);
    case 6: return Fixed(MediaLook::PrototypeCheck, kCheckSide, kCheckSide);
    case 7: return Fixed(MediaLook::PrototypeList, m.listWidth, rows);
    case 8: return Fixed(MediaLook::PrototypeCombo, m.listWidth, m.editHeight);
    default: return Stored(MediaLook::PrototypeArea);  // 2, and a prototype of a look this program does not know
  }
}

}  // namespace

// The order of the tests decides the look: key/value first, then sound, video and prototype
// instance, and last Flash or embedded.
MediaShape MediaShapeOf(const TYKAoggetto& o, const TYKAset& doc) {
  if (IsKeyValue(o)) {
    const int role = o.U8(dbloc_rec::kRole);
    // Only the picture role with a usable linked picture shows that picture at its own size,
    // capped at kLargestSide. Any other role, or a missing picture, falls back to the role icon.
    if (role == kPictureRole)
      if (const TYKApicture* p = RolePictureOf(o, doc))
        return Fixed(MediaLook::RolePicture, std::min(p->width, kLargestSide), std::min(p->height, kLargestSide));
    return Fixed(MediaLook::RoleIcon, KeyValueRoleIconWidth(role), kPlaceholderIconSide);
  }
  const MultimediaView view(o);
  // Looping media shows without player buttons: a looping sound as a note icon, a looping video as
  // the picture alone.
  const bool loop = view.PlaysInLoop();
  if (view.IsSound())
    return loop ? Fixed(MediaLook::NoteIcon, kPlaceholderIconSide, kPlaceholderIconSide)
                : Fixed(MediaLook::PlayerBar, TMyyMultimedia::kBarWidth, TMyyMultimedia::kBarHeight);
  // Videos take the stored size; with buttons, the bar's height is added below it.
  if (view.IsVideo())
    return loop ? Stored(MediaLook::VideoWindow) : Stored(MediaLook::VideoPlayer, TMyyMultimedia::kBarHeight);
  if (view.IsPrototypeInstance()) {
    const TYKAoggetto* prototype = doc.FindObject(view.PrototypeId());
    // A prototype that is missing, freed or not a custom object still gets a resizable placeholder
    // area.
    if (!prototype || prototype->IsFree() || prototype->Kind() != custom) return Stored(MediaLook::PrototypeArea);
    return PrototypeShape(PrototypeView(*prototype).Look());
  }
  return Stored(view.IsFlashAnimation() ? MediaLook::Flash : MediaLook::Embedded);
}

TMyyMultimedia::TMyyMultimedia(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : TMyyVisual(object, page, services) {}

TMyyMultimedia::~TMyyMultimedia() = default;

// ---- reading

TYKAoggetto* TMyyMultimedia::MediaFile() const {
  const TYKAoggetto& o = BoundObject();
  if (IsKeyValue(o) || MultimediaView(o).IsPrototypeInstance()) return nullptr;  // they name no file
  // The file id is looked up on every call, so a freed file reads as none.
  TYKAoggetto* file = Document().FindObject(MultimediaView(o).MediaFileId());
  return file && !file->IsFree() ? file : nullptr;
}

std::string TMyyMultimedia::ObjectName() const {
  const TYKAoggetto& o = BoundObject();
  // A dbloc is named by its caption; a multimedia record of the key/value kind has no name.
  if (IsKeyValue(o)) return o.Kind() == dbloc ? o.ObjectCaption() : std::string();
  const MultimediaView view(o);
  if (view.IsPrototypeInstance()) {
    const TYKAoggetto* prototype = Document().FindObject(view.PrototypeId());
    return prototype && !prototype->IsFree() && prototype->Kind() == custom ? PrototypeView(*prototype).Name()
                                                                           : std::string();
  }
  const TYKAoggetto* file = MediaFile();
  // Only the file-name part of the file object's caption is shown.
  return file ? ExtractFileName(file->ObjectCaption()) : std::string();
}

std::string TMyyMultimedia::Label() const {
  const TYKAoggetto& o = BoundObject();
  // The kind words stay in the document's byte encoding; MediaFilePath converts the label with
  // AnsiToUtf8 before showing it in a message.
  std::string kind = "Multim\xE9" "dia";
  // The tests follow MediaShapeOf's order so the word matches the look. Flash is read from shape_,
  // so it is current only after Refresh.
  if (IsKeyValue(o)) kind = "Objet cl\xE9/valeur";
  else if (MultimediaView(o).IsSound()) kind = "Son";
  else if (MultimediaView(o).IsVideo()) kind = "Vid\xE9o";
  else if (MultimediaView(o).IsPrototypeInstance()) kind = "Prototype";
  else if (shape_.look == MediaLook::Flash) kind = "Flash";
  else if (MultimediaView(o).Kind() == MediaKind::Embedded) kind = "Objet";
  const std::string name = ObjectName();
  // Without a name, the label is the kind word alone.
  return name.empty() ? kind : kind + " : " + name;
}

void TMyyMultimedia::Refresh() {
  // Recomputed from the record and the document each time, so a changed link, prototype or picture
  // shows after the next refresh.
  shape_ = MediaShapeOf(BoundObject(), Document());
  // Only the stored-size looks are resizable; all other looks get handle mode 0.
  Group().SetHandleMode(shape_.resizable ? 2 : 0);
  // In preview the hint is the object's label; while editing, it is the fixed hint, with a
  // separate one for Flash.
  if (Preview()) hint_ = Label();
  else hint_ = shape_.look == MediaLook::Flash ? kFlashHint : kHint;
}

// ---- size

bool TMyyMultimedia::InTableCell() const {
  // Text boxes other than the page's own are the cells of tables.
  return InlineBox() && !dynamic_cast<const PageBox*>(InlineBox());
}

// Pixels are returned as stored. A percent is taken of the available width, or of the page's width
// when none was given; for example, 50 percent of 600 gives 300. A stored value of zero or less
// gives kUnknownSize.
int TMyyMultimedia::StoredWidth() const {
  const MultimediaView view(BoundObject());
  const int stored = view.Width();
  if (!view.SizeInPercent()) return stored > 0 ? stored : kUnknownSize;
  return PercentOf(AvailableWidth() > 0 ? AvailableWidth() : Page().Width(), stored);
}

// Percent heights are taken of the page area's height, not of the width.
int TMyyMultimedia::StoredHeight() const {
  const MultimediaView view(BoundObject());
  const int stored = view.Height();
  if (!view.SizeInPercent()) return stored > 0 ? stored : kUnknownSize;
  int height = PercentOf(PageAreaHeight(), stored);
  // A cell's rows are as high as the object asked: the percent never makes it lower.
  if (InTableCell()) height = std::max(height, stored);
  return height;
}

// The base class lays out first. The size then comes from shape_: a fixed look's own size, or the
// stored size plus the look's extra height. Example: a video player stored at 320 by 240 becomes
// 320 by 266 with the 26-pixel bar.
void TMyyMultimedia::Layout(int availableWidth) {
  TMyyVisual::Layout(availableWidth);
  int width = shape_.width, height = shape_.height;
  if (shape_.storedSize) {
    width = StoredWidth();
    // Capped so that the bar added under a large stored height still stays within the largest
    // side.
    height = std::min(StoredHeight() + shape_.height, kLargestSide);
    // The bar below a video is never cut.
    if (shape_.look == MediaLook::VideoPlayer) width = std::max(width, kBarWidth);
  }
  // Only the size changes; the top-left corner stays where the base layout put it.
  const Rect b = Bounds();
  SetBounds(Rect::Sized(b.left, b.top, width, height));
}

void TMyyMultimedia::FitToWidth(int available) {
  // Only percent sizes depend on the width, so only they are laid out again.
  if (shape_.storedSize && MultimediaView(BoundObject()).SizeInPercent()) Layout(available);
}

// Writes the new size back into the record. The look's extra height is taken off first, leaving at
// least 1. In percent mode the size is then converted by SizeInPercent, given the old stored
// values.
void TMyyMultimedia::EndResize() {
  if (shape_.resizable && shape_.storedSize) {
    MultimediaRecord rec(BoundObject());
    int width = Width(), height = std::max(Height() - shape_.height, 1);
    if (rec.SizeInPercent()) {
      const Point percent = SizeInPercent(width, height, {rec.Width(), rec.Height()});
      width = percent.x;
      height = percent.y;
    }
    // Clamped to 1 through kLargestSide so the int16_t cast never wraps and never stores zero.
    rec.SetWidth(static_cast<int16_t>(std::clamp(width, 1, kLargestSide)));
    rec.SetHeight(static_cast<int16_t>(std::clamp(height, 1, kLargestSide)));
    // Laid out again at once so the control takes the size the record now gives, which may differ
    // after clamping or percent rounding.
    Layout(AvailableWidth());
  }
  // The base class finishes the resize in every case, including looks that store nothing.
  TMyyVisual::EndResize();
}

void TMyyMultimedia::SetPreview(bool preview) {
  // Nothing plays on a page being edited.
  if (!preview) ClosePlayer();
  TMyyVisual::SetPreview(preview);
  // Runs after the base class has switched modes, so the hint is chosen for the new mode.
  Refresh();
  InvalidateTransparent();
}

// ---- playing

Rect TMyyMultimedia::BarButtonRect(BarButton button) const {
  // Buttons sit side by side from x 2, each kBarButton wide: play at 2 to 26, pause at 26 to 50,
  // stop at 50 to 74. A player bar puts them at the top; a video player puts them in the bar at
  // the control's bottom.
  const int left = 2 + static_cast<int>(button) * kBarButton;
  switch (shape_.look) {
    case MediaLook::PlayerBar: return Rect::Sized(left, 2, kBarButton, kBarHeight - 4);
    case MediaLook::VideoPlayer: return Rect::Sized(left, Height() - kBarHeight + 2, kBarButton, kBarHeight - 4);
    default: return {};
  }
}

Rect TMyyMultimedia::PictureRect() const {
  const Rect r = ClientRect();
  switch (shape_.look) {
    case MediaLook::VideoWindow: return r;
    // The control less the bar, with the height never below zero.
    case MediaLook::VideoPlayer: return Rect{0, 0, r.right, std::max(0, r.bottom - kBarHeight)};
    default: return {};
  }
}

// Only the play button is tested here; FollowLink and CursorAt test pause and stop themselves.
bool TMyyMultimedia::PlaysAt(Point local) const {
  const Rect r = ClientRect();
  switch (shape_.look) {
    case MediaLook::PlayerBar: return PlayButton().Contains(local);
    case MediaLook::VideoPlayer: return PlayButton().Contains(local) || PictureRect().Contains(local);
    case MediaLook::NoteIcon:
    case MediaLook::VideoWindow:
    case MediaLook::Embedded:
    case MediaLook::Flash: return r.Contains(local);
    default: return false;  // prototypes and key/value objects have no file to play
  }
}

// Each failure is reported here before the empty path is returned, so callers only need to stop on
// empty.
std::string TMyyMultimedia::MediaFilePath() {
  MessageBoxes& messages = Document().messages();
  TYKAoggetto* file = MediaFile();
  if (!file) {
    messages.ShowError("Fichier introuvable : " + AnsiToUtf8(Label()));
    return {};
  }
  // Whether the file's content is kept in the document.
  const bool inside = file->HasContent();
  // A file kept in the document is written to the working folder first.
  const std::string path = file->ExportedFileName();
  if (path.empty()) {
    if (!inside) messages.ShowError("Fichier introuvable : " + AnsiToUtf8(file->ObjectCaption()));
    return {};  // a failed extraction has said why
  }
  // Files found through their path are checked on disk as well.
  if (!Document().platform().files.Exists(path)) {
    messages.ShowError("Fichier introuvable : " + path);
    return {};
  }
  return path;
}

bool TMyyMultimedia::OpenMediaFile() {
  const std::string path = MediaFilePath();
  if (path.empty()) return false;
  // No runner at all is treated the same as a runner that cannot open the path.
  if (!services_.runner || !services_.runner->OpenDocument(path)) {
    Document().messages().ShowError("Le lecteur MS-Windows de cet objet ne semble pas correctement fonctionner.\n");
    return false;
  }
  return true;
}

int TMyyMultimedia::LoopCountToPlay() const {
  const MultimediaView view(BoundObject());
  if (!view.PlaysInLoop()) return 1;
  // Under a loop, a stored count of 0 still plays once.
  const int count = view.LoopCount();
  if (count < 0) return MediaPlayer::kForever;  // "Infiniti"
  return std::max(count, 1);  // a loop plays at least once
}

// The own player is used only for sound and video looks, only while a maker is given, and only
// while no failure has sent this object to the desktop.
bool TMyyMultimedia::UsesOwnPlayer() const {
  if (fellBack_ || !services_.makeMediaPlayer) return false;
  switch (shape_.look) {
    case MediaLook::NoteIcon:
    case MediaLook::PlayerBar:
    case MediaLook::VideoWindow:
    case MediaLook::VideoPlayer: return true;
    default: return false;  // Flash and other embedded files stay with the desktop
  }
}

MediaState TMyyMultimedia::PlayerState() const {
  // After a fallback the object shows as closed, even while player_ still exists.
  return player_ && !fellBack_ ? player_->State() : MediaState::Closed;
}

double TMyyMultimedia::PlayerProgress() const {
  // Progress is 0 while closed, or while the duration is unknown or zero, which also avoids a
  // division by zero.
  if (PlayerState() == MediaState::Closed) return 0;
  const int64_t duration = player_->Duration();
  if (duration <= 0) return 0;
  // Clamped so that a position past the duration leaves the knob at the end.
  return std::clamp(static_cast<double>(player_->Position()) / static_cast<double>(duration), 0.0, 1.0);
}

void TMyyMultimedia::StartPlayer() {
  if (!player_) {
    // The player is made before the path is read; if none can be made, the desktop opens the file.
    std::unique_ptr<MediaPlayer> player = services_.makeMediaPlayer();
    if (!player) {  // none to be had here: the desktop plays it
      OpenMediaFile();
      return;
    }
    const std::string path = MediaFilePath();
    // With no path, the new player is dropped and nothing plays; MediaFilePath has already shown
    // the error.
    if (path.empty()) return;
    player_ = std::move(player);
    // Each report repaints the whole control, and each new frame repaints only the picture area.
    player_->onChanged = [this] { PlayerChanged(); };
    player_->onFrame = [this](const Bitmap& frame) {
      frame_ = frame;
      InvalidateTransparent(PictureRect());
    };
    player_->SetLoopCount(LoopCountToPlay());
    // A file the player cannot open goes to the desktop; fellBack_ then keeps Play from being
    // called below.
    if (!player_->Open(path)) {
      FallBackToDesktop();
      return;
    }
  }
  // An existing player just resumes; after a fallback nothing plays from here.
  if (!fellBack_) player_->Play();
}

// Called on each report from the player: a failure switches to the desktop, and any other change
// repaints the control.
void TMyyMultimedia::PlayerChanged() {
  if (!player_ || fellBack_) return;
  if (player_->State() == MediaState::Failed) {
    FallBackToDesktop();
    return;
  }
  InvalidateTransparent();
}

void TMyyMultimedia::FallBackToDesktop() {
  // Guarded so that a player reporting failure more than once opens the file only once.
  if (fellBack_) return;
  // The player stays until the next click or the end of preview: this may
  // run inside one of its own reports.
  fellBack_ = true;
  frame_ = {};
  InvalidateTransparent();
  OpenMediaFile();
}

// Destroying the player ends playback; clearing fellBack_ lets the next preview try the own player
// again.
void TMyyMultimedia::ClosePlayer() {
  player_.reset();
  fellBack_ = false;
  frame_ = {};
}

void TMyyMultimedia::FollowLink() {
  if (!Preview()) return;
  // The pointer position stored last is used, since this method receives no position.
  const Point at = lastPointer_;
  // The failed player is destroyed here, inside a click rather than inside one of its own reports.
  // fellBack_ stays set, so UsesOwnPlayer still answers no.
  if (fellBack_) player_.reset();  // a failed player is of no more use
  if (!UsesOwnPlayer()) {
    if (PlaysAt(at)) OpenMediaFile();
    return;
  }
  const MediaState state = PlayerState();
  // Loading counts as running, so a click while a file loads stops or pauses it rather than
  // starting it again.
  const bool running = state == MediaState::Playing || state == MediaState::Loading;
  // Bar buttons are tested before the picture; for looks without a bar, their rectangles are
  // empty.
  if (BarButtonRect(BarButton::Play).Contains(at)) {
    StartPlayer();
  } else if (BarButtonRect(BarButton::Pause).Contains(at)) {
    // Pause and stop do nothing before any player exists.
    if (player_) player_->Pause();
  } else if (BarButtonRect(BarButton::Stop).Contains(at)) {
    if (player_) player_->Stop();
  } else if (PlaysAt(at)) {
    // A video's picture pauses and resumes; an icon or a bare video window starts and stops.
    if (!running) StartPlayer();
    else if (shape_.look == MediaLook::VideoPlayer) player_->Pause();
    else player_->Stop();
  }
}

// In preview, the hand shows over anything that plays, and over pause and stop only when the own
// player handles them.
CursorShape TMyyMultimedia::CursorAt(Point local) const {
  if (Preview() && (PlaysAt(local) || (UsesOwnPlayer() && (BarButtonRect(BarButton::Pause).Contains(local) ||
                                                            BarButtonRect(BarButton::Stop).Contains(local)))))
    return CursorShape::Hand;
  return TMyyVisual::CursorAt(local);
}

bool TMyyMultimedia::IsOpaque() const {
  // With dashed frames only a dotted frame is painted, so no look is opaque.
  if (services_.dashedFrames) return false;
  switch (shape_.look) {
    case MediaLook::PlayerBar:
    case MediaLook::VideoWindow:
    case MediaLook::VideoPlayer:
    case MediaLook::Embedded:
    case MediaLook::Flash:
    case MediaLook::PrototypeArea:
    case MediaLook::PrototypeEdit:
    case MediaLook::PrototypeMemo:
    case MediaLook::PrototypeList:
    case MediaLook::PrototypeCombo:
    case MediaLook::RolePicture: return true;
    default: return false;  // icons and round faces let the page show around them
  }
}

const Bitmap* TMyyMultimedia::RolePicture() const {
  // Looked up again on every call rather than kept.
  const TYKApicture* p = RolePictureOf(BoundObject(), Document());
  return p ? &p->bitmap : nullptr;
}

}  // namespace tolvane
