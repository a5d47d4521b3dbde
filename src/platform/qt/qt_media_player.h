// The program's own media player on Qt Multimedia: the system's media
// backend decodes the file, sound goes to the default output, and each new
// video picture is handed over as a Bitmap for the page to draw.
#pragma once

#include <memory>

#include "platform/media_player.h"

namespace tolvane {

// Never null; a player without a working backend reports Failed when opening.
std::unique_ptr<MediaPlayer> MakeQtMediaPlayer();

}  // namespace tolvane
