#include "app/editor.h"

namespace tolvane {

void WireUnavailableCommands(Editor& e) { (void)e; }

}  // namespace tolvane
