// Page markup of the versions before the current one, brought up to date.
#pragma once

namespace tolvane {

class TYKAoggetto;

constexpr int kCurrentMarkupVersion = 2;

// A page whose markup is of version 1 names objects of the kinds an old file
// converted on opening (kind 2 and 6 ids, kept only in the open document's
// remap table): those tags get the ids the objects have now, and the page
// becomes version 2. Other pages, locked ones and unreadable ones are left
// as they are. True when the page was converted.
bool ConvertPageMarkup(TYKAoggetto& page);

}  // namespace tolvane
