// The media player module's one entry: the editor finds it by name.
#include "platform/qt/media_module_loader.h"
#include "platform/qt/qt_media_player.h"

extern "C" __attribute__((visibility("default"))) tolvane::MediaPlayer* TOLVANE_MEDIA_ENTRY() {
  return tolvane::MakeQtMediaPlayer().release();
}
