// The main toolbar's icons, drawn here: no icon theme or picture plug-in has
// to load before the window first shows.
#pragma once

#include <QIcon>

#include <string_view>

namespace tolvane {

// The icon of a toolbar button; a null icon for buttons shown by their text.
QIcon ToolbarIcon(std::string_view button);

}  // namespace tolvane
