// The workspace of frames as the main window's engine sees it.
#pragma once

#include <functional>

#include "shell/shell_interfaces.h"

namespace tolvane {

class TYKACustomFrameSet;

class FrameSetWorkspace : public ShellWorkspace {
 public:
  explicit FrameSetWorkspace(TYKACustomFrameSet& workspace) : ws_(workspace) {}

  void CommitPage() override;
  void Reset() override;
  void ShowFirstPage(bool edit) override;
  int32_t ShownPage() const override;
  void ShowPage(int32_t id) override;
  int ShownPageIndex() const override;
  bool IsModified() const override;
  void SetModified(bool modified) override;
  void SetReadOnly(bool readOnly) override;
  bool Broken() const override;
  void LayOut() override;
  void SetEnabled(bool enabled) override {
    if (onEnabled) onEnabled(enabled);
  }
  void RememberPositions() override;
  void RestorePositions() override;
  void SetTypographicQuotes(bool on) override;

  // The widget showing the workspace takes input or not.
  std::function<void(bool)> onEnabled;

 private:
  TYKACustomFrameSet& ws_;
  // The caret of the active page's box while a save runs.
  int remembered_[2] = {-1, 0};
};

}  // namespace tolvane
