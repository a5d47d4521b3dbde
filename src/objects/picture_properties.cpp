/*
 * Moves the picture dialog's values between a placed picture's record and a PictureProperties.
 * ReadPictureProperties fills the values from the record. ApplyPictureProperties writes them back
 * as one undo step and lays the picture out again. ResampleToDialogSize remakes the picture file
 * at the dialog's size and points the values at the new resource and its new natural size, which
 * ApplyPictureProperties then stores. TargetSize is shared by applying and resampling, so both
 * turn the dialog's width and height into the same pixel size.
 */
#include "objects/picture_properties.h"

#include <algorithm>
#include <cstring>

#include "common/file_names.h"
#include "model/document.h"
#include "model/object.h"
#include "model/picture.h"
#include "model/picture_records.h"
#include "objects/image.h"
#include "objects/resample.h"
#include "platform/pictures/pictures.h"

namespace tolvane {
namespace {

// The JPEG quality for a resampled JPEG; the source file's own quality is not read here.
constexpr int kUnknownJpegQuality = 80;

// A negative value becomes 0 before it is narrowed to 16 bits, so -5 is stored as 0.
int16_t To16(int v) { return ClampToI16(std::max<int64_t>(v, 0)); }

// The display size the dialog asks for, in pixels.
void TargetSize(const PictureProperties& p, bool hasPicture, int& width, int& height) {
  if (!p.sizeInPercent) {
    width = p.width;
    height = p.height;
  } else if (hasPicture) {
    // Percents scale the natural size with truncating division: 50 of a 640-wide picture gives
    // 320, and 33 of 100 gives 33.
    width = p.width * p.naturalWidth / 100;
    height = p.height * p.naturalHeight / 100;
  } else {
    // Without a picture there is no natural size to take a percent of, so both sides take the
    // fixed size.
    width = height = TMyyImage::kSizeWithoutPicture;
  }
}

}  // namespace

PictureProperties ReadPictureProperties(const TMyyImage& image) {
  const PlacedPictureView v(image.BoundObject());
  PictureProperties p;
  p.free = v.IsFree();
  p.caption = std::string("Propriet\xC3\xA0 immagine") + (p.free ? " (flottante)" : "");
  p.altText = v.AltText();
  p.border = v.Border();
  p.naturalWidth = v.NaturalWidth();
  p.naturalHeight = v.NaturalHeight();
  p.sizeInPercent = v.SizeInPercent();
  p.width = v.DisplayWidth();
  p.height = v.DisplayHeight();
  // The record holds pixels even in percent mode, so they are turned back into percents for the
  // dialog: 320 shown of 640 natural reads as 50. The guard keeps a zero natural size out of the
  // division.
  if (p.sizeInPercent && p.naturalWidth > 0 && p.naturalHeight > 0) {
    p.width = p.width * 100 / p.naturalWidth;
    p.height = p.height * 100 / p.naturalHeight;
  }
  // A free picture has no alignment of its own, so the dialog shows 4.
  p.alignment = p.free ? 4 : v.Alignment();
  p.left = v.Left();
  p.top = v.Top();
  p.leftInPercent = v.LeftInPercent();
  p.topInPercent = v.TopInPercent();
  p.pictureSlot = v.PictureSlot();
  p.lowResolutionSlot = v.LowResolutionSlot();
  p.rolloverSlot = v.RolloverSlot();
  return p;
}

void ApplyPictureProperties(TMyyImage& image, const PictureProperties& p) {
  // The undo step is taken before any field of the record is written, so undoing brings back every
  // old value.
  image.MakeUndoStep();
  PlacedPictureRecord rec(image.BoundObject());
  // The cut counts bytes, not characters.
  rec.SetAltText(std::string_view(p.altText).substr(0, kAltTextMax));
  rec.SetBorder(static_cast<uint8_t>(std::clamp(p.border, 0, kBorderMax)));
  rec.SetPictureSlot(p.pictureSlot);
  rec.SetLowResolutionSlot(p.lowResolutionSlot);
  rec.SetRolloverSlot(p.rolloverSlot);
  const bool hasPicture = image.BoundObject().GetPicture() != nullptr;
  int width = 0, height = 0;
  // With no picture bound, a percent size falls back to the fixed size and does not multiply a
  // stale natural size.
  TargetSize(p, hasPicture, width, height);
  rec.SetNaturalSize(To16(p.naturalWidth), To16(p.naturalHeight));  // new after a resample
  rec.SetDisplaySize(To16(width), To16(height));
  rec.SetSizeInPercent(p.sizeInPercent);
  if (image.Free()) {
    rec.SetPosition(p.left, p.leftInPercent, p.top, p.topInPercent);
  } else {
    // Only 3, 4 and 5 are stored; any other value becomes 4.
    rec.SetAlignment(p.alignment >= 3 && p.alignment <= 5 ? p.alignment : 4);
  }
  image.BoundObject().ReleasePicture();
  image.Refresh();
  image.Layout(image.AvailableWidth());
}

bool ResampleToDialogSize(TMyyImage& image, PictureProperties& p) {
  TYKAset& doc = image.Document();
  // A negative slot names no resource, and a resource that is free carries no picture to resample.
  TYKAoggetto* resource = p.pictureSlot >= 0 ? doc.ObjectAt(immagine, p.pictureSlot) : nullptr;
  TYKApicture* picture = resource && !resource->IsFree() ? resource->GetPicture() : nullptr;
  if (!picture) return false;
  int width = 0, height = 0;
  TargetSize(p, true, width, height);
  // A target of 0 or less in either direction is refused, and so is the picture's current pixel
  // size, because there would be nothing to remake.
  if (width <= 0 || height <= 0 || (width == picture->width && height == picture->height)) return false;
  // The format comes from the stored file name's extension, lowercased, so ".JPG" and ".Jpeg"
  // count as JPEG.
  const std::string ext =
      AnsiLowerCase(ExtractFileExt(resource->ShortString(picture_rec::kFileName, picture_rec::kFileNameSize)));
  const bool gif = ext == ".gif";
  if (!gif && ext != ".jpg" && ext != ".jpeg") return false;

  std::optional<Bitmap> out = ResamplePicture(picture->bitmap, width, height);
  if (!out) return false;
  // A transparency field of -1 marks the source as transparent; only then is the filtered alpha
  // kept.
  const bool transparent = resource->I32(picture_rec::kTransparency) == -1;
  if (!transparent)  // an opaque source stays opaque whatever the filter did at its edges
    for (uint32_t& px : out->pixels) px |= 0xFF000000u;
  FileSystem& files = doc.platform().files;
  // The temporary file is removed right after AddPicture, whether or not a resource was made.
  const std::string path = doc.UniqueWorkingFileName(gif ? "tmpresample.gif" : "tmpresample.jpg");
  if (!(gif ? WriteGif(*out, path, files) : WriteJpeg(*out, path, files, kUnknownJpegQuality))) return false;
  // Only a GIF keeps the transparency flag. The height is passed before the width.
  TYKAoggetto* made = doc.AddPicture(path, transparent && gif, height, width);
  files.Remove(path);
  if (!made) return false;
  // The clickable map drawn on the old picture belongs to the new one too.
  if (made != resource)
    std::memcpy(made->Record() + picture_rec::kMapData, resource->Record() + picture_rec::kMapData,
                picture_rec::kMapDataSize);
  // Percents go back to 100 because the new natural size is now the target size itself.
  p.pictureSlot = made->Slot();
  p.naturalWidth = width;
  p.naturalHeight = height;
  if (p.sizeInPercent) {
    p.width = p.height = 100;
  } else {
    p.width = width;
    p.height = height;
  }
  return true;
}

}  // namespace tolvane
