#include "page/page_box.h"

#include <algorithm>

#include "model/document.h"
#include "page/page.h"

namespace tolvane {

PageBox::PageBox(TYKApage& page, MarkupHost& host) : TYKAbox(host), page_(page) {
  // The page's background painter lies behind the box and draws the colour and the picture.
  noBackground = true;
  SetGlobalTopMargin(page.Document().GlobalMargin());
  onExtentChanged = [this] { UpdateExtent(); };
}

void PageBox::FitToPage(int width) {
  width = std::max(width, kSmallestWidth);
  if (width == LayoutWidth()) {
    UpdateExtent();  // only the height changed
    return;
  }
  // The view keeps its distance from the end of the text, which grows or shrinks with the width.
  const int fromEnd = page_.ContentHeight() - page_.ScrollOffset().y;
  SetLayoutWidth(width);
  page_.ScrollTo({page_.ScrollOffset().x, page_.ContentHeight() - fromEnd});
  caret = PositionOf(caret.paragraphIndex, caret.character);
}

// The box is as wide as the page or as its widest line, as tall as the page
// or as its text; the page scrolls over the whole of it, however tall.
void PageBox::UpdateExtent() {
  const int width = page_.Width(), height = page_.Height();
  const int needed = NeededWidth();
  const int text = TextHeight();
  SetBounds(Rect::Sized(0, 0, std::max(width, needed), std::max(height, text)));
  page_.SetContentSize(needed > LayoutWidth() ? needed : 0, text);
}

void PageBox::Select(int paragraph, int character, int length) {
  SetSelection(paragraph, character, paragraph, character + length);
  caret = PositionOf(paragraph, character);
  if (caret.Valid()) {
    const CharPosition end = PositionOf(paragraph, character + length);
    ScrollIntoView(Rect{caret.x, caret.y, std::max(end.x, caret.x + 1), end.y + end.lineHeight});
  }
  SetFocus();
}

void PageBox::ScrollIntoView(const Rect& r) {
  const Point at = page_.ScrollOffset();
  const int w = page_.Width(), h = page_.Height();
  Point to = at;
  if (r.left < at.x) to.x = r.left;
  else if (r.right > at.x + w) to.x = std::min(r.left, r.right - w);
  if (r.top < at.y) to.y = r.top;
  else if (r.bottom > at.y + h) to.y = std::min(r.top, r.bottom - h);
  if (to != at) page_.ScrollTo(to);
}

}  // namespace tolvane
