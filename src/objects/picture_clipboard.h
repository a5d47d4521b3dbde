// The clipboard blocks of pictures and click zones. A picture travels as the
// object clip stream (the placed picture with its pictures and links); a
// click zone as the 32-bit word 2 followed by one 16-byte zone entry, as the
// zone table holds it.
#pragma once

#include <optional>
#include <string>

#include "common/bytes.h"
#include "model/picture_records.h"
#include "platform/bitmap.h"

namespace tolvane {

class TYKAoggetto;
class TYKAset;

inline const std::string kPictureClipFormat = "Tolvane30 picture";
inline const std::string kZoneClipFormat = "Tolvane30 zone";
// The toolkit's own pictures on the clipboard (Clipboard::ReadPicture).
inline const std::string kBitmapClipFormat = "bitmap";

Bytes ZoneClip(const PictureZone& zone);

// A picture resource of the document made from a pasted bitmap; null when
// the bitmap is empty or cannot be written.
TYKAoggetto* AddPictureFromBitmap(TYKAset& doc, const Bitmap& bitmap);
// Nothing for a block of another version or one cut short.
std::optional<PictureZone> ReadZoneClip(const Bytes& block);

}  // namespace tolvane
