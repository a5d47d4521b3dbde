// The main toolbar's icons, drawn here: no icon theme or picture plug-in has
// to load before the window first shows.
#pragma once

#include <QIcon>

#include <string_view>

namespace tolvane {

// The icon of a toolbar button; a null icon for buttons shown by their text.
QIcon ToolbarIcon(std::string_view button);

// The icon of the button that opens what does not fit in a toolbar or the
// menu bar: two chevrons pointing along the bar, or down it.
QIcon ToolbarExtensionIcon(bool vertical, bool rightToLeft);

}  // namespace tolvane
