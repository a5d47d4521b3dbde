// The small pictures that stand on a page for objects that have no face of
// their own there: notes, blocks, anchors, hidden fields, form starts, the
// placeholders inside prototypes, looping sounds, and key/value objects.
#pragma once

#include <string_view>

#include "platform/bitmap.h"

namespace tolvane {

constexpr int kPlaceholderIconSide = 18;

// The 18 x 18 icon of that name ("notepad", "html", "binary", "lancia",
// "ancora", "imagelk", "fogliolk", "foglio", "fond", "xcoord", "ycoord",
// "par", "hidden", "dinlist", "dinhtml", "iniziof", "nota", "flashlo",
// "proto"); null for a name it does not know.
const Bitmap* PlaceholderIcon(std::string_view name);

// The icon of a key/value object's role: a key and the role's number, 18
// pixels high; roles 9 and 21 are 36 pixels wide, role 19 is 27, the others
// 18. Roles without an icon of their own get the key alone.
const Bitmap& KeyValueRoleIcon(int role);
// The width of that icon.
int KeyValueRoleIconWidth(int role);

}  // namespace tolvane
