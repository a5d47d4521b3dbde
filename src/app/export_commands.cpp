#include "app/editor.h"

namespace tolvane {

void WireExportCommands(Editor& e) { (void)e; }

}  // namespace tolvane
