/*
 * Packs a picture zone into a clipboard block, reads one back, and turns a pasted bitmap into a
 * new picture object of the document. The block is a version word followed by a 16-byte entry: the
 * target id, a reserved word, then left, top, width and height as 16-bit values.
 */
#include "objects/picture_clipboard.h"

#include <algorithm>

#include "model/document.h"
#include "platform/pictures/pictures.h"

namespace tolvane {
namespace {
constexpr int kPastedJpegQuality = 90;
constexpr uint32_t kZoneClipVersion = 2;
constexpr size_t kEntrySize = 16;
}  // namespace

Bytes ZoneClip(const PictureZone& zone) {
  Bytes out;
  ByteWriter w(out);
  // ReadZoneClip rejects any other version.
  w.U32(kZoneClipVersion);
  w.I32(zone.target);
  w.U32(0);  // reserved
  // The entry offsets are target at 0, reserved at 4, left at 8, top at 10, width at 12 and height
  // at 14, which is where ReadZoneClip reads them.
  for (int16_t v : {zone.left, zone.top, zone.width, zone.height}) w.U16(static_cast<uint16_t>(v));
  return out;
}

std::optional<PictureZone> ReadZoneClip(const Bytes& block) {
  ByteReader r(block);
  uint32_t version = 0;
  Bytes entry;
  // A block of another version, or one too short for the version plus kEntrySize bytes, gives no
  // zone.
  if (!r.U32(version) || version != kZoneClipVersion || !r.Take(entry, kEntrySize)) return std::nullopt;
  PictureZone z;
  z.target = GetI32(entry.data(), 0);
  z.left = GetI16(entry.data(), 8);
  z.top = GetI16(entry.data(), 10);
  z.width = GetI16(entry.data(), 12);
  z.height = GetI16(entry.data(), 14);
  return z;
}

TYKAoggetto* AddPictureFromBitmap(TYKAset& doc, const Bitmap& bitmap) {
  // The pixel count must equal width times height.
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * bitmap.height)
    return nullptr;
  // A picture with see-through pixels keeps them as a GIF; others become a JPEG.
  const bool transparent =
      std::any_of(bitmap.pixels.begin(), bitmap.pixels.end(), [](uint32_t px) { return (px >> 24) < 0x80; });
  FileSystem& files = doc.platform().files;
  // A unique name in the working folder, so an earlier pasted file is never overwritten.
  const std::string path = doc.UniqueWorkingFileName(transparent ? "presse-papier.gif" : "presse-papier.jpg");
  if (!(transparent ? WriteGif(bitmap, path, files) : WriteJpeg(bitmap, path, files, kPastedJpegQuality))) return nullptr;
  TYKAoggetto* made = doc.AddPicture(path, transparent, bitmap.height, bitmap.width);
  // Removed whether or not AddPicture made an object; the temporary file is needed only while
  // AddPicture runs.
  files.Remove(path);
  return made;
}

}  // namespace tolvane
