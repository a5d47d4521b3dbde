#include "app/editor.h"

namespace tolvane {

void WireLinkDialogs(Editor& e) { (void)e; }

}  // namespace tolvane
