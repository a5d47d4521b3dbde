#include "frames/nested_workspace.h"

#include "frames/frame_set.h"
#include "model/document.h"
#include "model/form_records.h"
#include "model/object.h"
#include "objects/visual.h"
#include "page/page.h"

namespace tolvane {
namespace {

constexpr Colour kBetweenFrames = 0x808080;
constexpr uint8_t kTargetSelf = 1;  // links to pages are shown inside the frame

}  // namespace

NestedWorkspace::NestedWorkspace(TYKACustomFrameSet& outer, ControlFactory& factory, TextMeasurer& measurer,
                                 const TYKAoggetto& frameRecord)
    : ws_(std::make_unique<TYKACustomFrameSet>(outer.Document(), factory, measurer, outer.Messages())) {
  const IndependentFrameView view(frameRecord);
  TYKACustomFrameSet& ws = *ws_;
  ws.SetReadOnly(true);
  ws.SetActivePreview(outer.ActivePreview() && outer.ReadOnly());
  ws.ShowNested = view.ShowFrames();
  ws.AutoJump = view.LinkTarget() == kTargetSelf;
  ws.SaveOnExit = false;
  ws.AnchorPreview = outer.AnchorPreview;
  ws.menuForAll = "PopupMenuFloating";
  // The outer workspace's event loop runs what this one posts, unless this
  // one has gone by then.
  ws.post = [alive = std::weak_ptr<bool>(alive_), &outer](std::function<void()> work) {
    auto guarded = [alive, work = std::move(work)] {
      if (!alive.expired()) work();
    };
    if (outer.post) outer.post(std::move(guarded));
    else guarded();
  };
  ws.OnAskDropChoice = [&outer] {
    return outer.OnAskDropChoice ? outer.OnAskDropChoice() : TextBoxHost::DropChoice::Move;
  };
  ws.OnContextMenu = [&outer](const std::string& menu) {
    if (outer.OnContextMenu) outer.OnContextMenu(menu);
  };
  // A page link this workspace showed itself stays here; everything else
  // (pages of other frames, addresses, files) is the outer workspace's. The
  // outer one may replace the page that holds this frame, so it must follow
  // the link later, from its event loop: without one the link stops here.
  ws.OnDoLink = [this, &outer](Control*, TYKAoggetto* target) {
    if (!target || (ws_->AutoJump && target->Kind() == testoHtml) || !outer.post) return;
    outer.FollowLink(this, target);
  };
  ws.viewChanged = [this] { AttachPages(); };
  ws.SetSize(0, 0);
  ws.SetMainPageNumber(view.ShownPageId());
}

NestedWorkspace::~NestedWorkspace() {
  ws_->viewChanged = nullptr;
  ws_->OnDoLink = nullptr;
  ws_.reset();  // its pages leave this control as they go
}

void NestedWorkspace::AttachPages() {
  if (!ws_ || !ws_->RootFrame()) return;
  ws_->RootFrame()->ForEachLeaf([this](TYKAFrame& frame) {
    if (TYKApage* page = frame.Page()) {
      page->SetParent(this);
      page->SetBounds(frame.Bounds());
    }
  });
  Invalidate();
}

void NestedWorkspace::BoundsChanged() {
  ws_->SetSize(Width(), Height());
  AttachPages();
}

void NestedWorkspace::Paint(Canvas& canvas) {
  // Only the splitters' lines between the frames show: the pages cover the rest.
  canvas.FillRect(ClientRect(), kBetweenFrames);
}

void ProvideNestedWorkspaces(ObjectServices& services, TYKACustomFrameSet& outer, ControlFactory& factory,
                             TextMeasurer& measurer) {
  // Frames inside frames are made while the outer one is made: the depth
  // is how many are being made at once.
  auto depth = std::make_shared<int>(0);
  services.makeNestedWorkspace = [&outer, &factory, &measurer, depth](
                                     TYKAoggetto& frameRecord, TYKApage& outerPage) -> std::unique_ptr<Control> {
    if (!outer.ShowNested || *depth >= NestedWorkspace::kMaxDepth) return nullptr;
    const int32_t shown = IndependentFrameView(frameRecord).ShownPageId();
    const TYKAoggetto* page = outer.Document().FindObject(shown);
    if (!page || page->IsFree() || page->Kind() != testoHtml) return nullptr;
    if (page == outerPage.PageObject()) return nullptr;  // a page inside itself
    ++*depth;
    std::unique_ptr<Control> made;
    try {
      made = std::make_unique<NestedWorkspace>(outer, factory, measurer, frameRecord);
    } catch (...) {
      made.reset();  // the frame shows its stand-in
    }
    --*depth;
    return made;
  };
}

}  // namespace tolvane
