// Long engine work on the Qt event loop: pending events run between its
// steps, and the wait cursor shows while it lasts.
#pragma once

#include "platform/ui_hooks.h"

namespace tolvane {

class QtUiHooks : public UiHooks {
 public:
  ~QtUiHooks() override;
  void ProcessPendingMessages(int rounds) override;
  // Nested calls keep one wait cursor until the outermost ends.
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

 private:
  int waitDepth_ = 0;
};

}  // namespace tolvane
