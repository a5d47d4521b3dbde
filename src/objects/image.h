// A picture placed on a page (kind immagineNew), inline in the text or freely
// on the page, with the click zones that lie over it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/picture_records.h"
#include "objects/visual.h"

namespace tolvane {

class TMyyZona;
struct TYKApicture;

// The picture and zone records hold 16-bit values: beyond them, their limit.
inline int16_t ClampToI16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

class TMyyImage : public TMyyVisual {
 public:
  static constexpr int kMaxZones = placed_picture_rec::kZoneCount;
  static constexpr int kSizeWithoutPicture = 100;

  TMyyImage(TYKAoggetto& object, TYKApage& page, ObjectServices& services);
  ~TMyyImage() override;

  bool Free() const override;
  void Build() override;
  void Refresh() override;
  // Takes the display size (the picture's own when its file changed size)
  // and, freely placed, its stored place on the page.
  void Layout(int availableWidth) override;
  void StoreToObject() override;
  std::string UndoCaption() const override { return "Modifier une image"; }
  void FollowLink() override;
  bool CopyToClipboard() override;
  bool CanPaste(const std::string& format) const override;
  bool Paste() override;

  // Whether the picture covers its whole rectangle.
  bool IsOpaque() const override;
  void SetSelected(bool selected) override;
  void SetPreview(bool preview) override;
  int SelectedPart() const override;
  void StoredObjectRestored(int selectedPart) override;

  // The link a click in preview follows (the text's link around the
  // picture); -1 for none.
  int32_t LinkTarget() const { return linkTarget_; }
  void SetLinkTarget(int32_t target);

  // ---- click zones, in the order of the zone list
  const std::vector<TMyyZona*>& Zones() const { return zones_; }
  TMyyZona* SelectedZone() const;
  // A 30 x 30 zone at the last pointer position; null when the picture has
  // no room for another.
  TMyyZona* AddZone();
  void DeleteZone(TMyyZona& zone);
  // The zone to the end (front) or the start (back) of the zone list.
  void RestackZone(TMyyZona& zone, bool toFront);
  // A zone moved or changed size: into the zone table.
  void ZoneChanged() { StoreToObject(); }

  // Display size as a percent of the natural size, as the dialog sets it.
  void SetSizePercent(int percent);
  // What is drawn now: the roll-over picture while the pointer is over the
  // picture in preview, otherwise the main one; null without a picture.
  const Bitmap* ShownPicture() const;

 protected:
  void Paint(Canvas& canvas) override;
  std::string ResizeUndoCaption() const override { return kSizeCaption; }
  std::string MoveUndoCaption() const override { return kSizeCaption; }
  bool Stackable() const override { return Free(); }
  void EndResize() override;
  void MoveEnded() override;
  void MouseMove(const MouseEvent& e) override;
  // Forgets the pointer: the main picture shows again.
  void MouseLeave() override;
  CursorShape CursorAt(Point local) const override;

 private:
  static inline const std::string kSizeCaption = "Modifier la taille d'une image";
  TYKAoggetto* Resource(int32_t slot) const;
  TYKApicture* MainPicture() const;
  TMyyZona* MakeZone(const PictureZone& entry);
  // Whether another zone fits; if not, says so.
  bool RoomForZone();
  // A new zone at the start of the zone list, in front and current, stored.
  TMyyZona* InsertZone(const PictureZone& entry, bool framed = false);
  void ClearZones();
  void PasteZone(const PictureZone& entry);
  bool PastePicture(const Bytes& block);
  bool PasteBitmap(const Bitmap& bitmap);

  std::vector<TMyyZona*> zones_;
  int32_t linkTarget_ = -1;
};

}  // namespace tolvane
