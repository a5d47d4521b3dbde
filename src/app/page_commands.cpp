#include "app/editor.h"

namespace tolvane {

void WirePageCommands(Editor& e) { (void)e; }

}  // namespace tolvane
