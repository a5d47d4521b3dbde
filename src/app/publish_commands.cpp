#include "app/editor.h"

namespace tolvane {

void WirePublishCommands(Editor& e) { (void)e; }

}  // namespace tolvane
