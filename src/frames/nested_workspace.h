// The content of an independent frame: a read-only workspace of its own that
// shows one page of the document (with that page's frames when the frame
// asks for them) inside a page of the outer workspace. Its pages are shown
// as children of this control; links it does not follow itself go to the
// outer workspace.
#pragma once

#include <memory>

#include "platform/control.h"

namespace tolvane {

class ControlFactory;
class TYKACustomFrameSet;
class TYKAoggetto;
class TextMeasurer;
struct ObjectServices;

class NestedWorkspace : public Control {
 public:
  // How deep frames may show frames: a page that shows itself, directly or
  // through others, stops there.
  static constexpr int kMaxDepth = 3;

  NestedWorkspace(TYKACustomFrameSet& outer, ControlFactory& factory, TextMeasurer& measurer,
                  const TYKAoggetto& frameRecord);
  ~NestedWorkspace() override;

  TYKACustomFrameSet& Workspace() { return *ws_; }

 protected:
  void Paint(Canvas& canvas) override;
  void BoundsChanged() override;

 private:
  // The frames' pages under this control, each at its frame's place.
  void AttachPages();

  std::unique_ptr<TYKACustomFrameSet> ws_;
  // Work the nested workspace posted runs only while it is still here.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Lets the independent frames on the pages of `outer` show their page: fills
// services.makeNestedWorkspace. A frame shows nothing of its own (the
// objects draw a stand-in) when the outer workspace does not show nested
// frames, when it names no page or the page that holds it, or too deep down.
void ProvideNestedWorkspaces(ObjectServices& services, TYKACustomFrameSet& outer, ControlFactory& factory,
                             TextMeasurer& measurer);

}  // namespace tolvane
