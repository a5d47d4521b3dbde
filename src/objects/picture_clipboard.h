// The clipboard blocks of pictures and click zones. A picture travels as the
// object clip stream (the placed picture with its pictures and links); a
// click zone as the 32-bit word 2 followed by one 16-byte zone entry, as the
// zone table holds it.
#pragma once

#include <optional>
#include <string>

#include "common/bytes.h"
#include "model/picture_records.h"

namespace tolvane {

inline const std::string kPictureClipFormat = "Tolvane30 picture";
inline const std::string kZoneClipFormat = "Tolvane30 zone";
// The toolkit's own pictures on the clipboard (Clipboard::ReadPicture).
inline const std::string kBitmapClipFormat = "bitmap";

Bytes ZoneClip(const PictureZone& zone);
// Nothing for a block of another version or one cut short.
std::optional<PictureZone> ReadZoneClip(const Bytes& block);

}  // namespace tolvane
