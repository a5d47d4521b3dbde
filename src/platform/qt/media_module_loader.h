// Finds and loads the media player module on first use: beside the program
// (a build), else in the program's library folder (an installation). When it
// cannot be loaded there is no player, and media open on the desktop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media_player.h"

#define TOLVANE_MEDIA_ENTRY tolvane_make_media_player

namespace tolvane {

using MediaPlayerFactory = std::function<std::unique_ptr<MediaPlayer>()>;

// The module's file name, and the folders it is looked for in, in order.
inline constexpr char kMediaModuleName[] = "tolvane-media.so";
std::vector<std::string> MediaModuleFolders();

// A factory that loads the module from the first of `folders` holding it the
// first time it is called; it then gives null players if none could be loaded.
MediaPlayerFactory MediaModuleFactory(std::vector<std::string> folders);

}  // namespace tolvane
