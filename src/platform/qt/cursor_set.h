// The pointer shapes the pages show, in the set the user chose: the desktop's
// own, an evident one (coloured, easy to find), a large one, or large and
// evident. The set is the program's, for every page widget.
#pragma once

#include <QCursor>

#include "platform/control.h"

namespace tolvane {

enum class CursorSetKind { Normal = 0, Evident = 1, Large = 2, LargeEvident = 3 };

void SetCursorSet(CursorSetKind set);
CursorSetKind CurrentCursorSet();
// The pointer for a shape in the current set. The arrow, the text beam and the
// hand are drawn for the chosen set; the other shapes stay the desktop's.
QCursor CursorOf(CursorShape shape);

}  // namespace tolvane
