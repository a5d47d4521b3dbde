#include "richtext/text_layout.h"

#include <algorithm>
#include <climits>

#include "richtext/markup_host.h"

namespace tolvane {
namespace {

constexpr int32_t kMeasureLimit = 1 << 24;

class LineBuilder {
 public:
  LineBuilder(TYKAparag& p, const std::vector<LayoutCell>& cells, bool uniform, const LayoutSettings& s, int& needed)
      : p_(p), cells_(cells), uniform_(uniform), width_(s.width), needed_(needed), alignment_(p.format.Alignment()),
        fixedHeight_(MeasureOf(p, Measure::LineHeight)) {}

  // Adds characters from `i` while they fit; returns the first one that does
  // not (ready), or `n`. The bulk of any layout, kept in locals.
  size_t AddWhileFits(size_t i, size_t n) {
    const char* text = p_.text.data();
    const LayoutCell* cells = cells_.data();
    int available = available_, ascent = line_.ascent;
    int32_t count = line_.count;
    size_t breakAt = breakAt_;
    int breakAvailable = breakAvailable_;
    for (; i < n; ++i) {
      const LayoutCell& c = cells[i];
      if (int64_t{available} - c.width <= 0) break;
      // It fits, so what is left stays positive: nothing to clamp, no width demanded.
      available -= c.width;
      ascent = std::max(ascent, c.ascent);
      ++count;
      if (text[i] == ' ') {
        breakAt = i + 1;
        breakAvailable = available;
      }
    }
    available_ = available;
    line_.ascent = ascent;
    line_.count = count;
    breakAt_ = breakAt;
    breakAvailable_ = breakAvailable;
    return i;
  }

  void Start(size_t first, int startX, int available, int top) {
    line_ = TYKAline{};
    line_.first = static_cast<int32_t>(first);
    line_.startX = startX;
    line_.top = top;
    available_ = startAvailable_ = available;
    breakAt_ = kNone;
  }

  void Add(size_t i) {
    const LayoutCell& c = cells_[i];
    available_ = ClampedSum(int64_t{available_} - c.width);
    line_.ascent = std::max(line_.ascent, c.ascent);
    ++line_.count;
    Demand();
    if (p_.text[i] == ' ') {
      breakAt_ = i + 1;
      breakAvailable_ = available_;
    }
  }

  bool Fits(size_t i) const { return int64_t{available_} - cells_[i].width > 0; }
  bool Empty() const { return line_.count == 0; }
  bool HasBreak() const { return breakAt_ != kNone; }
  void BreakBefore(size_t i) {
    breakAt_ = i;
    breakAvailable_ = available_;
  }
  void LeaveNoRoom() { available_ = 0; }

  // Ends the line at its break point and carries the characters after it,
  // up to `i`, onto a new line that starts at the left margin.
  void WrapAt(size_t i, int left, int fullWidth) {
    const size_t from = breakAt_;
    line_.count = static_cast<int32_t>(from) - line_.first;
    Finish(breakAvailable_, false);
    const TYKAline& done = p_.lines.back();
    Start(from, left, fullWidth, ClampedSum(int64_t{done.top} + done.height));
    for (size_t k = from; k < i; ++k) {
      available_ = ClampedSum(int64_t{available_} - cells_[k].width);
      line_.ascent = std::max(line_.ascent, cells_[k].ascent);
      ++line_.count;
    }
    Demand();
  }

  void Finish(int remaining, bool last);
  void FinishLast() { Finish(available_, true); }
  void FinishFull() { Finish(available_, false); }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  void Demand() {
    if (available_ < 0) needed_ = std::max(needed_, ClampedSum(int64_t{width_} - available_));
  }

  TYKAparag& p_;
  const std::vector<LayoutCell>& cells_;
  bool uniform_;  // every cell of one height and ascent
  int width_;
  int& needed_;
  // The paragraph's, looked up once rather than for every line.
  uint8_t alignment_;
  int fixedHeight_;
  TYKAline line_;
  int available_ = 0, startAvailable_ = 0;
  size_t breakAt_ = kNone;
  int breakAvailable_ = 0;
};

void LineBuilder::Finish(int remaining, bool last) {
  TYKAline& l = line_;
  const size_t first = static_cast<size_t>(l.first), end = first + static_cast<size_t>(l.count);
  // The line keeps the running ascent, which counts the characters carried
  // on to the next line too; the height is that ascent plus the deepest drop
  // below it of the characters that stayed.
  int64_t drop = INT64_MIN;
  if (uniform_ && end > first) {
    drop = int64_t{cells_[first].height} - cells_[first].ascent;
  } else {
    for (size_t k = first; k < end; ++k) {
      const LayoutCell& c = cells_[k];
      drop = std::max(drop, int64_t{c.height} - c.ascent);
    }
  }
  int height = end > first ? std::max(0, ClampedSum(int64_t{l.ascent} + drop)) : 0;
  if (l.count == 0 && first < cells_.size()) l.ascent = cells_[first].ascent;  // where the caret stands
  if (height == 0) height = p_.fontLineHeight;
  l.ascent = std::min(l.ascent, std::max(height, 0));

  // A word wider than the line is not pushed left of the margin, where it could not be reached.
  const int free = std::max(remaining, 0);
  switch (alignment_) {
    case alignment::kRight: l.alignOffset = free; break;
    case alignment::kCentre: l.alignOffset = free / 2; break;
    case alignment::kJustified: {
      l.alignOffset = 0;
      if (last || free <= 0 || l.count < 2) break;
      int blanks = 0;
      for (size_t k = first; k + 1 < end; ++k) blanks += p_.text[k] == ' ';
      if (blanks == 0) break;
      l.blankExtra = free / blanks;
      l.widerBlanks = free % blanks;
      break;
    }
    default: l.alignOffset = 0; break;
  }
  l.usedWidth = ClampedSum(int64_t{startAvailable_} - remaining);
  l.height = fixedHeight_ > 0 ? fixedHeight_ : height;
  p_.lines.push_back(l);
}

}  // namespace

int ClampedSum(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 4, INT_MAX / 4)); }

int MeasureOf(const TYKAparag& p, Measure m) {
  return std::clamp(p.format.MeasurePixels(m), -kMeasureLimit, kMeasureLimit);
}

ParagraphMargins MarginsOf(const TYKAparag& p, int cellPadding) {
  ParagraphMargins m;
  const int padding = std::clamp(cellPadding, -kMeasureLimit, kMeasureLimit);
  m.left = MeasureOf(p, Measure::Left) + padding;
  m.right = MeasureOf(p, Measure::Right) + padding;
  m.firstIndent = MeasureOf(p, Measure::Indent);
  if (p.format.ListMark() != list_mark::kNone && m.firstIndent < 0) m.firstIndent = 0;
  return m;
}

int PaintedTop(const TYKAparag& p) { return std::min(p.top, ContentTop(p)); }

int PaintedBottom(const TYKAparag& p) {
  if (p.lines.empty()) return p.bottom;
  const TYKAline& last = p.lines.back();
  return std::max(p.bottom, ClampedSum(int64_t{ContentTop(p)} + last.top + last.height - 1));
}

int LayoutParagraph(TYKAparag& p, int top, const LayoutSettings& settings, int& neededWidth) {
  p.top = top;
  p.width = settings.width;
  p.lines.clear();
  const ParagraphMargins m = MarginsOf(p, settings.cellPadding);
  const int full = ClampedSum(int64_t{settings.width} - m.left - m.right);
  const size_t n = p.text.size();
  // The objects take the size their controls have at this width; then every
  // cell's width, from the tables of its font, into a buffer kept for the
  // next paragraph.
  for (const CellMark& m : p.objectMarks.List()) {
    MarkupObject* o = p.ObjectOf(static_cast<size_t>(m.at));
    if (!o) continue;
    o->FitToWidth(full);
    const CharCell c = ObjectCell(o);
    o->placed = {c.width, c.height, c.ascent};
  }
  thread_local std::vector<LayoutCell> cells;
  const bool uniform = p.ReadLayoutCells(cells);
  if (cells.capacity() > (size_t{1} << 20) && cells.size() < cells.capacity() / 8) cells.shrink_to_fit();

  LineBuilder b(p, cells, uniform, settings, neededWidth);
  b.Start(0, ClampedSum(int64_t{m.left} + m.firstIndent), ClampedSum(int64_t{full} - m.firstIndent), 0);
  for (size_t i = 0; i < n; ++i) {
    i = b.AddWhileFits(i, n);
    if (i == n) break;
    if (b.Fits(i)) {
      b.Add(i);
    } else if (!b.Empty()) {
      if (!b.HasBreak() && i > 0 && p.text[i - 1] == ' ') b.BreakBefore(i);
      if (b.HasBreak()) b.WrapAt(i, m.left, full);
      b.Add(i);
    } else {
      // Not even one character fits: it takes the line alone.
      b.Add(i);
      b.LeaveNoRoom();
      if (i + 1 < n) {
        b.FinishFull();
        const TYKAline& done = p.lines.back();
        b.Start(i + 1, m.left, full, ClampedSum(int64_t{done.top} + done.height));
      }
    }
  }
  b.FinishLast();
  // Paragraphs stay laid out as long as the text is open: no spare lines.
  if (p.lines.capacity() > p.lines.size() + p.lines.size() / 4 + 2) p.lines.shrink_to_fit();
  const TYKAline& last = p.lines.back();
  const int next = ClampedSum(int64_t{ContentTop(p)} + last.top + last.height + MeasureOf(p, Measure::After));
  p.bottom = next - 1;
  // A negative space after may lift the next paragraph, but never above this
  // one's top: tops stay in order, so painting and hit-testing can search them.
  return std::max(next, top);
}

}  // namespace tolvane
