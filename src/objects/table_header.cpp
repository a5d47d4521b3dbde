/*
 * TableHeader draws one bevelled grey section per column width, each clipped to its text, and lets
 * the left button drag a section's right edge. MouseDown picks the edge with EdgeAt, keeps the
 * start x and calls the table's BeginColumnDrag; MouseMove moves a dotted overlay line on the root
 * control; MouseUp hides it and passes the old and new widths to EndColumnDrag. A lineX_ below -99
 * means no line is shown.
 */
#include "objects/table_header.h"

#include <algorithm>
#include <numeric>

#include "objects/table.h"
#include "platform/canvas.h"
#include "richtext/text_paint.h"

namespace tolvane {
namespace {

// How many pixels either side of a section's right edge still count as that edge.
constexpr int kGrip = 3;

}  // namespace

TableHeader::~TableHeader() { Root()->RemoveOverlay(this); }

void TableHeader::SetSections(std::vector<int> widths, std::vector<std::string> texts) {
  widths_ = std::move(widths);
  texts_ = std::move(texts);
  Invalidate();
}

// Sums widths into each right edge; the first match wins. With widths {50, 80} the edges are 50
// and 130, so x=52 gives 0, x=127 gives 1 and x=90 gives -1.
int TableHeader::EdgeAt(int x) const {
  int right = 0;
  for (size_t i = 0; i < widths_.size(); ++i) {
    right += widths_[i];
    if (std::abs(x - right) <= kGrip) return static_cast<int>(i);
  }
  return -1;
}

void TableHeader::Paint(Canvas& canvas) {
  canvas.FillRect(ClientRect(), 0xC0C0C0);
  FontSpec font;
  font.face = "Small Fonts";
  font.size = 6;
  int left = 0;
  for (size_t i = 0; i < widths_.size(); ++i) {
    const Rect section = Rect::Sized(left, 0, widths_[i], Height());
    PaintBevel(canvas, section, 1, true);
    canvas.Save();
    canvas.Clip(section);
    // A section without a text gets an empty one.
    canvas.DrawText({left + 3, Height() - 3}, font, i < texts_.size() ? texts_[i] : std::string());
    canvas.Restore();
    left += widths_[i];
  }
}

CursorShape TableHeader::CursorAt(Point local) const {
  return dragged_ >= 0 || EdgeAt(local.x) >= 0 ? CursorShape::SizeWE : CursorShape::Arrow;
}

void TableHeader::MouseDown(const MouseEvent& e) {
  // Any other button clears a drag.
  dragged_ = e.button == MouseButton::Left ? EdgeAt(e.pos.x) : -1;
  if (dragged_ < 0) return;
  startX_ = e.pos.x;
  table_.BeginColumnDrag();
  ShowLine(ToRoot(e.pos).x);
}

void TableHeader::MouseMove(const MouseEvent& e) {
  if (dragged_ < 0) return;
  // The dragged section's left edge, the sum of the widths before it; the line never goes nearer
  // to it than kMinSection.
  const int left = std::accumulate(widths_.begin(), widths_.begin() + dragged_, 0);
  const int x = std::max(e.pos.x, left + kMinSection);
  ShowLine(ToRoot({x, 0}).x);
}

void TableHeader::MouseUp(const MouseEvent& e) {
  if (dragged_ < 0) return;
  const int section = dragged_;
  dragged_ = -1;
  // Any value below -99 hides the line and drops the overlay.
  ShowLine(-100);
  const int old = widths_[static_cast<size_t>(section)];
  // Old width 60, drag begun at x=100: a release at 70 gives 30, one at 40 gives 0 and so the
  // minimum of 10.
  const int now = std::max(old + e.pos.x - startX_, kMinSection);
  table_.EndColumnDrag(section, old, now);
}

// A dotted line down the whole surface at the dragged edge.
void TableHeader::ShowLine(int x) {
  Control* root = Root();
  const int height = root->Height();
  // The previous line's 3-pixel strip is repainted before the line moves.
  if (lineX_ >= -99) root->Invalidate(Rect::Sized(lineX_ - 1, 0, 3, height));
  lineX_ = x;
  if (x < -99) {
    root->RemoveOverlay(this);
    return;
  }
  root->AddOverlay(this, [x, height](Canvas& canvas) { canvas.Line({x, 0}, {x, height}, 0x000000, PenStyle::Dotted); });
  root->Invalidate(Rect::Sized(x - 1, 0, 3, height));
}

}  // namespace tolvane
