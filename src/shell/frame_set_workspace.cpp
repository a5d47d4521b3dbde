/*
 * Adapts a TYKACustomFrameSet to the ShellWorkspace interface. Most calls forward unchanged, a few
 * convert values so that any missing page is reported as -1, and two keep the active page's caret
 * across a save. RememberPositions must come before RestorePositions. The restore uses up the
 * stored position, so a second restore does nothing.
 */
#include "shell/frame_set_workspace.h"

#include "frames/frame_set.h"
#include "model/object.h"
#include "model/ordered_tree.h"
#include "page/page.h"
#include "page/page_box.h"

namespace tolvane {

void FrameSetWorkspace::CommitPage() { ws_.CommitPage(); }

void FrameSetWorkspace::Reset() { ws_.Reset(); }

void FrameSetWorkspace::ShowFirstPage(bool edit) {
  // Preview shows the page as a reader sees it: nothing on it is edited.
  ws_.SetReadOnly(!edit);
  // When there is no page to show, -1 is passed on as the page number.
  TYKAtesto* first = FirstPageToShow(ws_.Document());
  ws_.SetMainPageNumber(first ? first->ObjectId() : -1, true);
}

int32_t FrameSetWorkspace::ShownPage() const {
  // Any negative id becomes exactly -1, so callers test a single value.
  const int32_t id = ws_.MainPageNumber();
  return id >= 0 ? id : -1;
}

void FrameSetWorkspace::ShowPage(int32_t id) { ws_.SetMainPageNumber(id, true); }

int FrameSetWorkspace::ShownPageIndex() const {
  const TYKApage* page = ws_.MainPage();
  return page && page->PageSlot() >= 0 ? page->PageSlot() : -1;
}

bool FrameSetWorkspace::IsModified() const { return ws_.IsModified(); }

void FrameSetWorkspace::SetModified(bool modified) { ws_.SetModified(modified); }

void FrameSetWorkspace::SetReadOnly(bool readOnly) { ws_.SetReadOnly(readOnly); }

bool FrameSetWorkspace::Broken() const { return ws_.Broken(); }

void FrameSetWorkspace::LayOut() { ws_.LayOut(); }

void FrameSetWorkspace::RememberPositions() {
  // Cleared first, so a page without a PageBox, or a caret with negative lineHeight, leaves
  // nothing to restore. For example, a caret in paragraph 3 at character 12 is stored as {3, 12}.
  remembered_[0] = -1;
  const TYKApage* page = ws_.ActivePage();
  if (const auto* box = page ? dynamic_cast<const PageBox*>(page->TextBox()) : nullptr; box && box->caret.lineHeight >= 0) {
    remembered_[0] = box->caret.paragraphIndex;
    remembered_[1] = box->caret.character;
  }
}

void FrameSetWorkspace::RestorePositions() {
  // Nothing is stored: the caret is left where it is.
  if (remembered_[0] < 0) return;
  if (TYKApage* page = ws_.ActivePage(); page && page->TextBox())
    page->TextBox()->Select(remembered_[0], remembered_[1], 0);
  // Cleared even when there was no active page, so one remembered position is used at most once.
  remembered_[0] = -1;
}

void FrameSetWorkspace::SetTypographicQuotes(bool on) { ws_.AutoEngQuote = on; }

}  // namespace tolvane
