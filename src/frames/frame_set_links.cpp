// Links followed in the workspace, the history of main pages and the
// automatic jump to a page's next page.
#include <algorithm>

#include "common/ansi.h"
#include "frames/frame_set.h"
#include "model/document.h"
#include "model/links.h"
#include "model/object.h"
#include "model/record_fields.h"
#include "page/page.h"
#include "platform/timer_service.h"

namespace tolvane {
namespace {

constexpr int32_t kFirstNonPageId = 0x1000000;

// The nearest page up the tree: a page shown in an independent frame lies
// inside the page that holds the frame.
TYKApage* PageOf(Control* control) {
  for (; control; control = control->Parent())
    if (auto* page = dynamic_cast<TYKApage*>(control)) return page;
  return nullptr;
}

bool IsShowablePage(const TYKAset& doc, int32_t id) {
  if (id < 0 || id >= kFirstNonPageId) return false;
  const TYKAoggetto* o = doc.FindObject(id);
  return o && !o->IsFree() && o->Kind() == testoHtml;
}

}  // namespace

void TYKACustomFrameSet::FollowLink(Control* source, TYKAoggetto* target) {
  // Posted: the control that was clicked may go with the page the link
  // shows. By the time it runs its page, and a link object of that page's
  // working copy, may be gone: a stored target is found again by its id.
  TYKApage* page = PageOf(source);
  const bool stored = target && target->IsRegistered() && doc_.FindObject(target->ObjectId()) == target;
  const int32_t id = stored ? target->ObjectId() : -1;
  posted_.push_back([this, source, page, target, stored, id] {
    const bool pageShown = page && ShowsPage(page);
    TYKAoggetto* now = stored ? doc_.FindObject(id) : (page && !pageShown ? nullptr : target);
    if (page && !pageShown) {
      if (!now) return;
      FollowLinkNow(nullptr, nullptr, false, now);
      return;
    }
    FollowLinkNow(source, page, source == nullptr, now);
  });
  if (post) post([this] { RunPosted(); });
  else RunPosted();
}

bool TYKACustomFrameSet::ShowsPage(const TYKApage* page) const {
  bool shown = false;
  if (root_) root_->ForEachLeaf([&](TYKAFrame& f) { shown = shown || f.Page() == page; });
  return shown;
}

void TYKACustomFrameSet::FollowLinkNow(Control* source, TYKApage* sourcePage, bool fromWorkspace,
                                       TYKAoggetto* target) {
  if (!target || target->Document() != &doc_) return;
  ClearObjects();
  // The page may go while the link is followed: what is needed of the source comes first.
  int32_t show = -1;
  if (target->Kind() == testoHtml) {
    if (!fromWorkspace && AutoJump) show = target->ObjectId();
  } else if (target->Kind() == speclink && AutoJump && !fromWorkspace) {
    show = SpecialLinkPage(sourcePage, *target);
  }
  // A link object of a page's working copy goes with that page.
  const bool stored = target->IsRegistered() && doc_.FindObject(target->ObjectId()) == target;
  bool print = false;
  if (auto onclick = target->ReadAttribute("onclick")) {
    const std::string lower = AnsiLowerCase(*onclick);
    print = lower.find("print(1)") != std::string::npos || lower.find("window.print()") != std::string::npos;
  }
  if (show >= 0 && IsShowablePage(doc_, show) && show != mainPage_ && !broken_) {
    PushHistory();
    SetMainPageNumber(show);
    source = nullptr;  // its page is gone
    if (!stored) target = nullptr;
  }
  if (print && OnPrint) OnPrint();
  if (OnDoLink && target) {
    try {
      OnDoLink(source, target);
    } catch (...) {
      // What the main window does with a link is its own business.
    }
  }
}

bool TYKACustomFrameSet::ShowPageInFrame(TYKAFrame& frame, int32_t id) {
  if (&frame == master_) return SetMainPageNumber(id);
  if (!root_ || !frame.IsLeaf() || broken_ || !IsShowablePage(doc_, id)) return false;
  auto* page = static_cast<TYKAtesto*>(doc_.FindObject(id));
  if (frame.Page() && frame.Page()->PageObject() == page) return true;
  ClearObjects();
  Changing();
  if (TYKApage* old = frame.Page()) {
    // Kept as when the whole tree is replaced: only with SaveOnExit, and
    // never a page that exists for this frame alone.
    if (!readOnly_ && SaveOnExit && !frame.pageOwnedByFrame && old->PageObject()) old->CommitPage();
    ForgetPage(old);
  }
  ShowInFrame(frame, page);
  LayOut();
  Changed();
  return true;
}

int32_t TYKACustomFrameSet::SpecialLinkPage(TYKApage* page, TYKAoggetto& link) {
  if (!page) page = MainPage();
  switch (link.State()) {
    case 1: {
      TYKAoggetto* target =
          ResolveInPage(page ? page->WorkingCopy() : nullptr, doc_, link.I32(speclink_rec::kTarget));
      return target && target->Kind() == testoHtml && target->IsRegistered() ? target->ObjectId() : -1;
    }
    case 4:
    case 5: {
      int32_t slot = page && page->PageObject() ? page->PageObject()->Slot() : mainPage_;
      if (slot < 0) return -1;
      return link.State() == 4 ? PreviousPage(doc_, slot) : NextPage(doc_, slot);
    }
    default: return -1;
  }
}

void TYKACustomFrameSet::PushHistory() {
  if (goingBack_ || mainPage_ < 0) return;
  history_.push_back(mainPage_);
}

bool TYKACustomFrameSet::GoBack() {
  if (history_.empty() || broken_) return false;
  const int32_t id = history_.back();
  history_.pop_back();
  goingBack_ = true;
  const bool shown = SetMainPageNumber(id);
  goingBack_ = false;
  return shown;
}

void TYKACustomFrameSet::ArmJumpTimer() {
  jumpTarget_ = -1;
  if (!jumpTimer_) return;
  jumpTimer_->SetEnabled(false);
  if (!readOnly_ || !activePreview_ || mainPage_ < 0) return;
  const TYKAoggetto* page = doc_.FindObject(mainPage_);
  if (!page || page->Kind() != testoHtml) return;
  const int32_t next = page->I32(page_rec::kNextScene);
  const int delay = page->U16(page_rec::kNextSceneDelay);
  if (!IsShowablePage(doc_, next) || delay == 0) return;
  jumpTarget_ = next;
  jumpTimer_->SetInterval(std::max(delay * 1000, 100));
  jumpTimer_->SetEnabled(true);
}

void TYKACustomFrameSet::JumpTimerFired() {
  jumpTimer_->SetEnabled(false);
  const int32_t next = jumpTarget_;
  if (!IsShowablePage(doc_, next) || broken_) return;
  if (AutoJump) PushHistory();
  if (!activePreview_) return;
  SetMainPageNumber(next);
  FollowLink(nullptr, doc_.FindObject(next));
}

}  // namespace tolvane
