#include "app/editor.h"

namespace tolvane {

void WireInsertCommands(Editor& e) { (void)e; }

}  // namespace tolvane
