/*
 * A placed picture on a page, with child TMyyZona controls for its sensitive zones. Build turns
 * the record's zone entries into zones_, and StoreToObject writes zones_ back along with a free
 * picture's place. Layout sizes and places the control from the record, or from the picture file
 * when its size has changed. EndResize and MoveEnded write a user's resize and move back into the
 * record. Painting shows the main picture, or the roll-over picture while the pointer is over it
 * in preview. Copy and paste handle a single zone, a whole picture record, or a bitmap from
 * another program, each paste recording an undo step before it changes the record.
 */
#include "objects/image.h"

#include <algorithm>
#include <map>

#include "common/file_names.h"
#include "model/document.h"
#include "model/object.h"
#include "model/object_clipboard.h"
#include "model/picture.h"
#include "objects/picture_clipboard.h"
#include "objects/zone.h"
#include "page/page.h"
#include "platform/messages.h"
#include "platform/pictures/pictures.h"

namespace tolvane {
namespace {

// Zone scaling in EndResize works in thousandths, so the ratios stay integers.
constexpr int kPerMille = 1000;
// A pasted zone is moved 5 pixels right and down, off the zone it was copied from.
constexpr int kPasteOffset = 5;

// Decided from the extension of the resource's stored file name, ignoring case.
bool IsMetafile(const TYKAoggetto& resource) {
  const std::string ext =
      AnsiLowerCase(ExtractFileExt(resource.ShortString(picture_rec::kFileName, picture_rec::kFileNameSize)));
  return ext == ".wmf" || ext == ".emf";
}

// Far beyond any page, and small enough that a percent of a page or a size
// added to it stays inside an int.
constexpr int64_t kFarthestPlace = int64_t{1} << 24;
// Example: 2^30 is clamped to 16777216.
int ClampPlace(int64_t v) { return static_cast<int>(std::clamp(v, -kFarthestPlace, kFarthestPlace)); }

}  // namespace

TMyyImage::TMyyImage(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : TMyyVisual(object, page, services) {
  // The focus on one of its zones keeps the picture selected.
  selectOnFocusMessage = false;
  // With this set, SetPreview also rebuilds the hint text.
  refreshOnModeChange = true;
}

// Zones are deleted here; each one removes itself from zones_ through onDestroyed.
TMyyImage::~TMyyImage() { ClearZones(); }

bool TMyyImage::Free() const { return PlacedPictureView(BoundObject()).IsFree(); }

// Gives the picture object at a slot only when it is in use and of the picture kind; a negative
// slot gives nullptr.
TYKAoggetto* TMyyImage::Resource(int32_t slot) const {
  if (slot < 0) return nullptr;
  TYKAoggetto* r = Document().ObjectAt(immagine, slot);
  return r && !r->IsFree() && r->Kind() == immagine ? r : nullptr;
}

TYKApicture* TMyyImage::MainPicture() const { return BoundObject().GetPicture(); }

// ---- building

void TMyyImage::ClearZones() {
  // Iterates a copy, because deleting a zone runs onDestroyed, which erases it from zones_.
  for (TMyyZona* z : std::vector<TMyyZona*>(zones_)) delete z;
  zones_.clear();
}

TMyyZona* TMyyImage::MakeZone(const PictureZone& entry) {
  auto* zone = static_cast<TMyyZona*>(Adopt(std::make_unique<TMyyZona>(*this, services_)));
  zone->SetEntry(entry);
  zone->SetPreview(Preview());
  zone->SetFramed(Selected());
  TYKApage& page = Page();
  // When a zone is destroyed, it leaves the page's object records and zones_.
  zone->onDestroyed = [this, &page](Control* gone) {
    page.ForgetObject(gone);
    zones_.erase(std::remove(zones_.begin(), zones_.end(), gone), zones_.end());
  };
  return zone;
}

void TMyyImage::Build() {
  ClearZones();
  // From the last entry down, each in front of the one before: the zone list
  // is written back last zone first, so the entries come back in their order.
  const PlacedPictureView view(BoundObject());
  // Example: entries 0, 1 and 2 are pushed as 2, 1, 0; StoreToObject walks zones_ backwards, so
  // entry 0 returns to slot 0. Empty entries are skipped, so zones_ can be shorter than kMaxZones.
  for (int i = kMaxZones - 1; i >= 0; --i)
    if (const PictureZone entry = view.Zone(i); !entry.Empty()) zones_.push_back(MakeZone(entry));
  Refresh();
}

void TMyyImage::Refresh() {
  const TYKAoggetto& o = BoundObject();
  hint_ = o.ObjectCaption();
  // Attribute text is added to the hint only when it is longer than 5 characters.
  if (const std::string more = o.AttributeText(); more.size() > 5) hint_ += "\r\n----------\r\n" + more;
  // The link's caption is added only when its target is found in the document.
  if (const TYKAoggetto* link = linkTarget_ >= 0 ? Document().FindObject(linkTarget_) : nullptr)
    hint_ += " - " + link->ObjectCaption();
}

void TMyyImage::SetLinkTarget(int32_t target) {
  linkTarget_ = target;
  Refresh();
}

void TMyyImage::Layout(int availableWidth) {
  TMyyVisual::Layout(availableWidth);
  PlacedPictureRecord rec(BoundObject());
  // Starts from the stored display size.
  int width = rec.DisplayWidth(), height = rec.DisplayHeight();
  if (const TYKApicture* picture = MainPicture()) {
    // The file changed size since the picture was placed: its own size wins.
    if (picture->width != rec.NaturalWidth() || picture->height != rec.NaturalHeight()) {
      // Both the natural and the display size are reset to the file's size, so an earlier resize
      // is lost.
      rec.SetNaturalSize(ClampToI16(picture->width), ClampToI16(picture->height));
      rec.SetDisplaySize(ClampToI16(picture->width), ClampToI16(picture->height));
      width = picture->width;
      height = picture->height;
    }
  }
  // A missing or zero size falls back to kSizeWithoutPicture.
  if (width <= 0) width = kSizeWithoutPicture;
  if (height <= 0) height = kSizeWithoutPicture;
  // An inline picture keeps its current top-left corner; only its size changes.
  Rect b = Rect::Sized(Bounds().left, Bounds().top, width, height);
  if (Free()) {
    const int64_t left = ClampPlace(rec.Left()), top = ClampPlace(rec.Top());
    // Example: a left of 25 percent on a page 800 wide gives 200.
    b = Rect::Sized(ClampPlace(rec.LeftInPercent() ? left * pageWidth_ / 100 : left),
                    ClampPlace(rec.TopInPercent() ? top * pageHeight_ / 100 : top), width, height);
  }
  SetBounds(b);
}

void TMyyImage::SetSizePercent(int percent) {
  RecordUndo(*this, kSizeCaption);
  PlacedPictureRecord rec(BoundObject());
  int width = kSizeWithoutPicture, height = kSizeWithoutPicture;
  if (MainPicture()) {
    // Example: 50 percent of a natural 320 by 200 gives 160 by 100. Without a picture, both sides
    // are kSizeWithoutPicture whatever the percent.
    width = percent * rec.NaturalWidth() / 100;
    height = percent * rec.NaturalHeight() / 100;
  }
  rec.SetDisplaySize(ClampToI16(width), ClampToI16(height));
  Layout(AvailableWidth());
}

// ---- storing

void TMyyImage::StoreToObject() {
  PlacedPictureRecord rec(BoundObject());
  int entry = 0;
  // zones_ is walked from back to front, up to kMaxZones, so the last zone goes into entry 0;
  // unused entries are then cleared.
  for (auto it = zones_.rbegin(); it != zones_.rend() && entry < kMaxZones; ++it) rec.SetZone(entry++, (*it)->Entry());
  for (; entry < kMaxZones; ++entry) rec.SetZone(entry, {});
  if (Free()) {
    // A place kept in percent is computed when a move ends, from the page's size.
    const bool leftPercent = rec.LeftInPercent(), topPercent = rec.TopInPercent();
    rec.SetPosition(leftPercent ? rec.Left() : Bounds().left, leftPercent, topPercent ? rec.Top() : Bounds().top,
                    topPercent);
  }
}

void TMyyImage::EndResize() {
  PlacedPictureRecord rec(BoundObject());
  const int oldWidth = rec.DisplayWidth(), oldHeight = rec.DisplayHeight();
  const int width = Width(), height = Height();
  // A stored size of 0 skips the scaling, which would otherwise divide by zero.
  if ((width != oldWidth || height != oldHeight) && oldWidth > 0 && oldHeight > 0) {
    // The zones keep their places on the picture as it stretches.
    // A tiny stored size stretched far gives huge ratios: the zones stop at
    // what their 16-bit entries hold.
    const int64_t rx = int64_t{width} * kPerMille / oldWidth, ry = int64_t{height} * kPerMille / oldHeight;
    for (TMyyZona* z : zones_) {
      const Rect b = z->Bounds();
      z->SetBounds(Rect::Sized(ClampToI16(b.left * rx / kPerMille), ClampToI16(b.top * ry / kPerMille),
                               ClampToI16(b.Width() * rx / kPerMille), ClampToI16(b.Height() * ry / kPerMille)));
    }
  }
  // The new size is stored first; StoreToObject then writes the scaled zones.
  rec.SetDisplaySize(ClampToI16(width), ClampToI16(height));
  StoreToObject();
  TMyyVisual::EndResize();
}

void TMyyImage::MoveEnded() {
  // An inline picture has no stored place to update.
  if (!Free()) return;
  PlacedPictureRecord rec(BoundObject());
  const bool leftPercent = rec.LeftInPercent(), topPercent = rec.TopInPercent();
  int32_t left = Bounds().left, top = Bounds().top;
  // Without a page size to measure against, the percent stored stays.
  if (leftPercent) left = pageWidth_ > 0 ? ClampPlace(int64_t{left} * 100 / pageWidth_) : rec.Left();
  if (topPercent) top = pageHeight_ > 0 ? ClampPlace(int64_t{top} * 100 / pageHeight_) : rec.Top();
  rec.SetPosition(left, leftPercent, top, topPercent);
}

// ---- painting

const Bitmap* TMyyImage::ShownPicture() const {
  const PlacedPictureView view(BoundObject());
  // lastPointer_.x is -1 once MouseLeave has run.
  const bool over = lastPointer_.x >= 0 && ClientRect().Contains(lastPointer_);
  // The roll-over picture needs preview, the service's permission and a valid roll-over resource
  // with a picture; otherwise the main picture is shown.
  if (over && Preview() && services_.rolloverAllowed)
    if (TYKAoggetto* rollover = Resource(view.RolloverSlot()))
      if (const TYKApicture* p = rollover->GetPicture()) return &p->bitmap;
  const TYKApicture* main = MainPicture();
  return main ? &main->bitmap : nullptr;
}

void TMyyImage::Paint(Canvas& canvas) {
  const Rect r = ClientRect();
  // In dashed-frame mode only a dotted outline is drawn, with no picture and no border.
  if (services_.dashedFrames) {
    canvas.FrameRect(r, 0x000000, PenStyle::Dotted);
    return;
  }
  const Bitmap* picture = ShownPicture();
  if (picture && picture->width > 0 && picture->height > 0) {
    canvas.DrawPictureScaled(*picture, r);
  } else {
    // With no picture, or an empty one, a grey box with a darker outline is drawn.
    canvas.FillRect(r, 0xC0C0C0);
    canvas.FrameRect(r, 0x808080, PenStyle::Solid);
  }
  // The border lies over the picture's edge, as wide as stored.
  const int border = std::min<int>(PlacedPictureView(BoundObject()).Border(), std::min(r.Width(), r.Height()) / 2);
  for (int i = 0; i < border; ++i)
    canvas.FrameRect(Rect{r.left + i, r.top + i, r.right - i, r.bottom - i}, 0x000000, PenStyle::Solid);
}

bool TMyyImage::IsOpaque() const {
  if (services_.dashedFrames) return false;
  const TYKAoggetto* resource = Resource(PlacedPictureView(BoundObject()).PictureSlot());
  // With no resource or no picture, the grey box fills the control, so it counts as opaque.
  if (!resource || !MainPicture()) return true;
  if (IsMetafile(*resource)) return false;
  // Otherwise the resource's transparency field decides: -1 means not opaque.
  return resource->I32(picture_rec::kTransparency) != -1;
}

void TMyyImage::MouseMove(const MouseEvent& e) {
  // Entering or leaving the picture swaps the roll-over picture in preview.
  const bool wasOver = lastPointer_.x >= 0;
  TMyyVisual::MouseMove(e);
  // Repaints only when the pointer crosses into or out of the picture in preview, comparing with
  // the state after the base class's handling.
  if (wasOver != (lastPointer_.x >= 0) && Preview()) InvalidateTransparent();
}

void TMyyImage::MouseLeave() {
  lastPointer_ = {-1, -1};
  if (Preview()) InvalidateTransparent();
}

CursorShape TMyyImage::CursorAt(Point local) const {
  // While grayed or moving, the base class chooses the cursor.
  if (Group().Grayed() || Moving()) return TMyyVisual::CursorAt(local);
  // In preview or when inactive, the hand shows only when there is a link to follow.
  if (Preview() || Inactive()) return linkTarget_ >= 0 ? CursorShape::Hand : CursorShape::Arrow;
  return CursorShape::Move;
}

// ---- states

void TMyyImage::SetSelected(bool selected) {
  TMyyVisual::SetSelected(selected);
  // Zones are framed while their picture is selected.
  for (TMyyZona* z : zones_) z->SetFramed(Selected());
}

void TMyyImage::SetPreview(bool preview) {
  TMyyVisual::SetPreview(preview);
  for (TMyyZona* z : zones_) z->SetPreview(preview);
  if (refreshOnModeChange) Refresh();
  InvalidateTransparent();
}

void TMyyImage::FollowLink() {
  if (linkTarget_ >= 0 && services_.onFollowLink) services_.onFollowLink(linkTarget_);
}

// ---- zones

TMyyZona* TMyyImage::SelectedZone() const {
  for (TMyyZona* z : zones_)
    if (z->Selected()) return z;
  return nullptr;
}

// The zone's index in zones_; StoredObjectRestored takes it back to refocus the same zone after a
// restore.
int TMyyImage::SelectedPart() const {
  TMyyZona* z = SelectedZone();
  if (!z) return -1;
  return static_cast<int>(std::find(zones_.begin(), zones_.end(), z) - zones_.begin());
}

void TMyyImage::StoredObjectRestored(int selectedPart) {
  TMyyVisual::StoredObjectRestored(selectedPart);
  // An index out of range refocuses nothing.
  if (selectedPart >= 0 && selectedPart < static_cast<int>(zones_.size())) zones_[static_cast<size_t>(selectedPart)]->SetFocus();
}

bool TMyyImage::RoomForZone() {
  if (static_cast<int>(zones_.size()) < kMaxZones) return true;
  Document().messages().ShowWarning("Plus d'espaces disponible pour cette image.");
  return false;
}

TMyyZona* TMyyImage::InsertZone(const PictureZone& entry, bool framed) {
  TMyyZona* zone = MakeZone(entry);
  // Inserted at the start of zones_, so StoreToObject writes it after the existing entries.
  zones_.insert(zones_.begin(), zone);
  if (framed) zone->SetFramed(true);
  zone->BringToFront();
  zone->Group().BringToFront();
  // The new zone becomes the workspace's current object, then the zone table is stored at once.
  if (DragHost* host = GetWorkspace()) host->SetCurrentObject(*zone);
  StoreToObject();
  return zone;
}

TMyyZona* TMyyImage::AddZone() {
  if (!RoomForZone()) return nullptr;
  RecordUndo(*this, "Ajout d'une zone sensible");
  // Placed at the last pointer position, or at the origin; a point beyond the right or bottom edge
  // is pulled in to 10 pixels from that edge.
  Point at = lastPointer_.x >= 0 ? lastPointer_ : Point{0, 0};
  if (at.x >= Width()) at.x = Width() - 10;
  if (at.y >= Height()) at.y = Height() - 10;
  PictureZone entry;
  entry.left = ClampToI16(at.x);
  entry.top = ClampToI16(at.y);
  // The new zone is a square with TMyyZona::kSide per side.
  entry.width = entry.height = TMyyZona::kSide;
  return InsertZone(entry, true);
}

void TMyyImage::DeleteZone(TMyyZona& zone) {
  // A zone that is not one of this picture's zones is ignored.
  if (std::find(zones_.begin(), zones_.end(), &zone) == zones_.end()) return;
  RecordUndo(*this, "Suppression d'une zone sensible");
  zone.SetFramed(false);
  zone.Deselect();
  delete &zone;  // leaves the zone list and the page's current object
  SetFocus();
  // One tracking cycle at the picture's place: its hooks store the zone table.
  Group().SetTracking(true);
  Group().SetTracking(false);
}

void TMyyImage::RestackZone(TMyyZona& zone, bool toFront) {
  auto it = std::find(zones_.begin(), zones_.end(), &zone);
  if (it == zones_.end()) return;
  RecordUndo(*this, toFront ? "Mise en premier plan d'une zone sensible" : "Mise en arrière plan d'une zone sensible");
  zones_.erase(it);
  // Moving to the end of zones_ stores the zone as entry 0; moving to the start stores it last.
  zones_.insert(toFront ? zones_.end() : zones_.begin(), &zone);
  StoreToObject();
}

// ---- clipboard

bool TMyyImage::CopyToClipboard() {
  if (!services_.clipboard) return false;
  // With a zone selected, only its entry is copied; otherwise the whole record is copied, after
  // the zones are stored in it.
  if (TMyyZona* zone = SelectedZone()) {
    services_.clipboard->Write(kZoneClipFormat, ZoneClip(zone->Entry()));
    return true;
  }
  StoreToObject();
  Bytes clip;
  if (!SaveObjectClip(BoundObject(), clip)) return false;
  services_.clipboard->Write(kPictureClipFormat, clip);
  return true;
}

bool TMyyImage::CanPaste(const std::string& format) const {
  return format == kPictureClipFormat || format == kZoneClipFormat || format == kBitmapClipFormat;
}

bool TMyyImage::Paste() {
  Clipboard* clipboard = services_.clipboard;
  if (!clipboard) return false;
  // Tried in order: a zone, then a picture record, then a plain bitmap.
  if (auto block = clipboard->Read(kZoneClipFormat)) {
    auto entry = ReadZoneClip(*block);
    if (!entry) return false;
    // Room is checked before any undo step is recorded.
    if (!RoomForZone()) return false;
    RecordUndo(*this, "Insértion de le presse-papier");
    PasteZone(*entry);
    return true;
  }
  if (auto block = clipboard->Read(kPictureClipFormat)) return PastePicture(*block);
  if (auto bitmap = clipboard->ReadPicture()) return PasteBitmap(*bitmap);
  return false;
}

void TMyyImage::PasteZone(const PictureZone& entry) {
  PictureZone moved = entry;
  moved.left = ClampToI16(entry.left + kPasteOffset);
  moved.top = ClampToI16(entry.top + kPasteOffset);
  InsertZone(moved);
}

// The copied picture takes this one's place: its pictures (copied into this
// document when they come from another), sizes, border, text and zones. Where
// it lies (inline or free, and its place) stays this picture's.
bool TMyyImage::PastePicture(const Bytes& block) {
  TYKAset& doc = Document();
  auto clip = ReadObjectClip(block, &doc);
  // The clip must hold at least one placed picture; the first one is used.
  if (!clip || clip->placed.empty()) return false;
  RecordUndo(*this, "Insértion de le presse-papier");
  std::map<int32_t, int32_t> slots;  // the source's picture slots -> ours
  for (const auto& p : clip->pictures)
    if (TYKAoggetto* here = doc.CopyPictureIn(*p)) slots[p->Slot()] = here->Slot();
  const TYKAoggetto& source = *clip->placed.front();
  const PlacedPictureView from(source);
  PlacedPictureRecord to(BoundObject());
  auto slot = [&](int32_t s) {
    auto it = slots.find(s);
    return it == slots.end() ? -1 : it->second;
  };
  to.SetPictureSlot(slot(from.PictureSlot()));
  to.SetLowResolutionSlot(slot(from.LowResolutionSlot()));
  to.SetRolloverSlot(slot(from.RolloverSlot()));
  to.SetBorder(from.Border());
  to.SetNaturalSize(from.NaturalWidth(), from.NaturalHeight());
  to.SetDisplaySize(from.DisplayWidth(), from.DisplayHeight());
  to.SetSizeInPercent(from.SizeInPercent());
  to.SetAltText(from.AltText());
  // A zone keeps its link when the link lives in this document.
  for (int i = 0; i < kMaxZones; ++i) {
    PictureZone z = from.Zone(i);
    const TYKAoggetto* link = z.Empty() ? nullptr : doc.FindObject(z.target);
    if (!z.Empty() && (!link || link->IsFree())) z.target = kNoObject;
    to.SetZone(i, z);
  }
  BoundObject().ReleasePicture();
  Build();
  Layout(AvailableWidth());
  return true;
}

// A picture from another program replaces this one's picture: it becomes a
// picture of the document (a GIF when it has transparent pixels, else a
// JPEG) shown at its own size.
bool TMyyImage::PasteBitmap(const Bitmap& bitmap) {
  // The pixel buffer must hold exactly width times height entries.
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * bitmap.height)
    return false;
  TYKAoggetto* made = AddPictureFromBitmap(Document(), bitmap);
  if (!made) return false;
  // The undo step comes only after the picture resource exists, so a failed conversion records
  // none.
  RecordUndo(*this, "Insértion de le presse-papier");
  PlacedPictureRecord rec(BoundObject());
  rec.SetPictureSlot(made->Slot());
  rec.SetNaturalSize(ClampToI16(bitmap.width), ClampToI16(bitmap.height));
  rec.SetDisplaySize(ClampToI16(bitmap.width), ClampToI16(bitmap.height));
  BoundObject().ReleasePicture();
  Layout(AvailableWidth());
  InvalidateTransparent();
  return true;
}

}  // namespace tolvane
