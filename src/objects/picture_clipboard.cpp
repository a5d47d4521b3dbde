#include "objects/picture_clipboard.h"

namespace tolvane {
namespace {
constexpr uint32_t kZoneClipVersion = 2;
constexpr size_t kEntrySize = 16;
}  // namespace

Bytes ZoneClip(const PictureZone& zone) {
  Bytes out;
  ByteWriter w(out);
  w.U32(kZoneClipVersion);
  w.I32(zone.target);
  w.U32(0);  // reserved
  for (int16_t v : {zone.left, zone.top, zone.width, zone.height}) w.U16(static_cast<uint16_t>(v));
  return out;
}

std::optional<PictureZone> ReadZoneClip(const Bytes& block) {
  ByteReader r(block);
  uint32_t version = 0;
  Bytes entry;
  if (!r.U32(version) || version != kZoneClipVersion || !r.Take(entry, kEntrySize)) return std::nullopt;
  PictureZone z;
  z.target = GetI32(entry.data(), 0);
  z.left = GetI16(entry.data(), 8);
  z.top = GetI16(entry.data(), 10);
  z.width = GetI16(entry.data(), 12);
  z.height = GetI16(entry.data(), 14);
  return z;
}

}  // namespace tolvane
