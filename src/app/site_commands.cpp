#include "app/editor.h"

namespace tolvane {

void WireSiteCommands(Editor& e) { (void)e; }

}  // namespace tolvane
