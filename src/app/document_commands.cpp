#include "app/editor.h"

namespace tolvane {

void WireDocumentCommands(Editor& e) { (void)e; }

}  // namespace tolvane
