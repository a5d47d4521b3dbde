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
constexpr int kCheckSide = 13;
constexpr int kLargestSide = 32767;

bool IsKeyValue(const TYKAoggetto& o) { return o.Kind() == dbloc || o.U8(multimedia_rec::kKind) == kKeyValueKind; }

const TYKApicture* RolePictureOf(const TYKAoggetto& o, const TYKAset& doc) {
  TYKAoggetto* picture = doc.FindObject(o.I32(dbloc_rec::kPicture));
  if (!picture || picture->IsFree() || picture->Kind() != immagine) return nullptr;
  const TYKApicture* p = picture->GetPicture();
  return p && p->width > 0 && p->height > 0 ? p : nullptr;
}

// `percent` of `base`; the size of nothing to measure against without either.
int PercentOf(int base, int percent) {
  if (base <= 0 || percent <= 0) return TMyyMultimedia::kUnknownSize;
  return static_cast<int>(std::min<int64_t>(int64_t{base} * percent / 100, kLargestSide));
}

MediaShape Fixed(MediaLook look, int width, int height) { return {look, width, height, false, false}; }
MediaShape Stored(MediaLook look, int extraHeight = 0) { return {look, 0, extraHeight, true, true}; }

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

MediaShape MediaShapeOf(const TYKAoggetto& o, const TYKAset& doc) {
  if (IsKeyValue(o)) {
    const int role = o.U8(dbloc_rec::kRole);
    if (role == kPictureRole)
      if (const TYKApicture* p = RolePictureOf(o, doc))
        return Fixed(MediaLook::RolePicture, std::min(p->width, kLargestSide), std::min(p->height, kLargestSide));
    return Fixed(MediaLook::RoleIcon, KeyValueRoleIconWidth(role), kPlaceholderIconSide);
  }
  const MultimediaView view(o);
  const bool loop = view.PlaysInLoop();
  if (view.IsSound())
    return loop ? Fixed(MediaLook::NoteIcon, kPlaceholderIconSide, kPlaceholderIconSide)
                : Fixed(MediaLook::PlayerBar, TMyyMultimedia::kBarWidth, TMyyMultimedia::kBarHeight);
  if (view.IsVideo())
    return loop ? Stored(MediaLook::VideoWindow) : Stored(MediaLook::VideoPlayer, TMyyMultimedia::kBarHeight);
  if (view.IsPrototypeInstance()) {
    const TYKAoggetto* prototype = doc.FindObject(view.PrototypeId());
    if (!prototype || prototype->IsFree() || prototype->Kind() != custom) return Stored(MediaLook::PrototypeArea);
    return PrototypeShape(PrototypeView(*prototype).Look());
  }
  return Stored(view.IsFlashAnimation() ? MediaLook::Flash : MediaLook::Embedded);
}

TMyyMultimedia::TMyyMultimedia(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : TMyyVisual(object, page, services) {}

// ---- reading

TYKAoggetto* TMyyMultimedia::MediaFile() const {
  const TYKAoggetto& o = BoundObject();
  if (IsKeyValue(o) || MultimediaView(o).IsPrototypeInstance()) return nullptr;  // they name no file
  TYKAoggetto* file = Document().FindObject(MultimediaView(o).MediaFileId());
  return file && !file->IsFree() ? file : nullptr;
}

std::string TMyyMultimedia::ObjectName() const {
  const TYKAoggetto& o = BoundObject();
  if (IsKeyValue(o)) return o.Kind() == dbloc ? o.ObjectCaption() : std::string();
  const MultimediaView view(o);
  if (view.IsPrototypeInstance()) {
    const TYKAoggetto* prototype = Document().FindObject(view.PrototypeId());
    return prototype && !prototype->IsFree() && prototype->Kind() == custom ? PrototypeView(*prototype).Name()
                                                                           : std::string();
  }
  const TYKAoggetto* file = MediaFile();
  return file ? ExtractFileName(file->ObjectCaption()) : std::string();
}

std::string TMyyMultimedia::Label() const {
  const TYKAoggetto& o = BoundObject();
  std::string kind = "Multim\xE9" "dia";
  if (IsKeyValue(o)) kind = "Objet cl\xE9/valeur";
  else if (MultimediaView(o).IsSound()) kind = "Son";
  else if (MultimediaView(o).IsVideo()) kind = "Vid\xE9o";
  else if (MultimediaView(o).IsPrototypeInstance()) kind = "Prototype";
  else if (shape_.look == MediaLook::Flash) kind = "Flash";
  else if (MultimediaView(o).Kind() == MediaKind::Embedded) kind = "Objet";
  const std::string name = ObjectName();
  return name.empty() ? kind : kind + " : " + name;
}

void TMyyMultimedia::Refresh() {
  shape_ = MediaShapeOf(BoundObject(), Document());
  Group().SetHandleMode(shape_.resizable ? 2 : 0);
  if (Preview()) hint_ = Label();
  else hint_ = shape_.look == MediaLook::Flash ? kFlashHint : kHint;
}

// ---- size

bool TMyyMultimedia::InTableCell() const {
  // Text boxes other than the page's own are the cells of tables.
  return InlineBox() && !dynamic_cast<const PageBox*>(InlineBox());
}

int TMyyMultimedia::StoredWidth() const {
  const MultimediaView view(BoundObject());
  const int stored = view.Width();
  if (!view.SizeInPercent()) return stored > 0 ? stored : kUnknownSize;
  return PercentOf(AvailableWidth() > 0 ? AvailableWidth() : Page().Width(), stored);
}

int TMyyMultimedia::StoredHeight() const {
  const MultimediaView view(BoundObject());
  const int stored = view.Height();
  if (!view.SizeInPercent()) return stored > 0 ? stored : kUnknownSize;
  int height = PercentOf(PageAreaHeight(), stored);
  // A cell's rows are as high as the object asked: the percent never makes it lower.
  if (InTableCell()) height = std::max(height, stored);
  return height;
}

void TMyyMultimedia::Layout(int availableWidth) {
  TMyyVisual::Layout(availableWidth);
  int width = shape_.width, height = shape_.height;
  if (shape_.storedSize) {
    width = StoredWidth();
    height = std::min(StoredHeight() + shape_.height, kLargestSide);
    // The bar below a video is never cut.
    if (shape_.look == MediaLook::VideoPlayer) width = std::max(width, kBarWidth);
  }
  const Rect b = Bounds();
  SetBounds(Rect::Sized(b.left, b.top, width, height));
}

void TMyyMultimedia::FitToWidth(int available) {
  if (shape_.storedSize && MultimediaView(BoundObject()).SizeInPercent()) Layout(available);
}

void TMyyMultimedia::EndResize() {
  if (shape_.resizable && shape_.storedSize) {
    MultimediaRecord rec(BoundObject());
    int width = Width(), height = std::max(Height() - shape_.height, 1);
    if (rec.SizeInPercent()) {
      const Point percent = SizeInPercent(width, height, {rec.Width(), rec.Height()});
      width = percent.x;
      height = percent.y;
    }
    rec.SetWidth(static_cast<int16_t>(std::clamp(width, 1, kLargestSide)));
    rec.SetHeight(static_cast<int16_t>(std::clamp(height, 1, kLargestSide)));
    Layout(AvailableWidth());
  }
  TMyyVisual::EndResize();
}

void TMyyMultimedia::SetPreview(bool preview) {
  TMyyVisual::SetPreview(preview);
  Refresh();
  InvalidateTransparent();
}

// ---- playing

Rect TMyyMultimedia::PlayButton() const {
  switch (shape_.look) {
    case MediaLook::PlayerBar: return Rect::Sized(2, 2, kBarButton, kBarHeight - 4);
    case MediaLook::VideoPlayer: return Rect::Sized(2, Height() - kBarHeight + 2, kBarButton, kBarHeight - 4);
    default: return {};
  }
}

bool TMyyMultimedia::PlaysAt(Point local) const {
  const Rect r = ClientRect();
  switch (shape_.look) {
    case MediaLook::PlayerBar: return PlayButton().Contains(local);
    case MediaLook::VideoPlayer:
      return PlayButton().Contains(local) || Rect{0, 0, r.right, r.bottom - kBarHeight}.Contains(local);
    case MediaLook::NoteIcon:
    case MediaLook::VideoWindow:
    case MediaLook::Embedded:
    case MediaLook::Flash: return r.Contains(local);
    default: return false;  // prototypes and key/value objects have no file to play
  }
}

bool TMyyMultimedia::OpenMediaFile() {
  MessageBoxes& messages = Document().messages();
  TYKAoggetto* file = MediaFile();
  if (!file) {
    messages.ShowError("Fichier introuvable : " + AnsiToUtf8(Label()));
    return false;
  }
  const bool inside = file->HasContent();
  // A file kept in the document is written to the working folder first.
  const std::string path = file->ExportedFileName();
  if (path.empty()) {
    if (!inside) messages.ShowError("Fichier introuvable : " + AnsiToUtf8(file->ObjectCaption()));
    return false;  // a failed extraction has said why
  }
  if (!Document().platform().files.Exists(path)) {
    messages.ShowError("Fichier introuvable : " + path);
    return false;
  }
  if (!services_.runner || !services_.runner->OpenDocument(path)) {
    messages.ShowError("Le lecteur MS-Windows de cet objet ne semble pas correctement fonctionner.\n");
    return false;
  }
  return true;
}

void TMyyMultimedia::FollowLink() {
  if (Preview() && PlaysAt(lastPointer_)) OpenMediaFile();
}

CursorShape TMyyMultimedia::CursorAt(Point local) const {
  if (Preview() && PlaysAt(local)) return CursorShape::Hand;
  return TMyyVisual::CursorAt(local);
}

bool TMyyMultimedia::IsOpaque() const {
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
  const TYKApicture* p = RolePictureOf(BoundObject(), Document());
  return p ? &p->bitmap : nullptr;
}

}  // namespace tolvane
