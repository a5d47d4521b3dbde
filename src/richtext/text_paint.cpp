#include "richtext/text_paint.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/text_measurer.h"
#include "richtext/text_layout.h"

namespace tolvane {
namespace {

constexpr int kHatchStep = 8;
constexpr int kRedrawTolerance = 4;  // pixels a run may differ from its cells before it goes one by one

// As a text call draws it: the first character alone.
int64_t MeasureString(TextMeasurer& m, std::string_view s) {
  int64_t w = 0;
  unsigned char previous = 0;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    w += m.CharWidth(previous, c);
    previous = c;
  }
  return w;
}

// A bullet drawn as a small disc: a square with its corners taken off.
void DrawBullet(Canvas& canvas, int x, int baseline, int ascent, Colour colour) {
  const int d = std::max(4, ascent * 2 / 5);
  const int top = baseline - ascent / 2 - d / 2;
  canvas.FillRect(Rect::Sized(x + 1, top, d - 2, d), colour);
  canvas.FillRect(Rect::Sized(x, top + 1, d, d - 2), colour);
}

// The font of the characters from `index` on: the nearest change at or
// before it, else the paragraph's own character format.
struct RunningFont {
  FontSpec font;
  uint8_t position = 0;
  void From(const TYKAparag& p, size_t index, int charset) {
    if (const TYKAFontStyle* f = p.FontAt(index)) {
      font = f->ToFont();
      position = f->Position();
    } else {
      font = p.format.ToFont();
      position = p.format.Position();
    }
    font.charset = charset;
  }
};

// What a link does to the running font.
FontSpec Shown(const TYKAparag& p, const FontSpec& running, int32_t link) {
  if (link == -1) return running;
  FontSpec f = running;
  f.style = static_cast<uint8_t>(f.style ^ p.format.LinkStyle());
  f.colour = p.format.LinkColour();
  if (p.format.LinkSize() > 0) f.size = p.format.LinkSize();
  return f;
}

// The cells of the line being painted, from its first character.
struct LineCells {
  const std::vector<CharCell>& cells;
  size_t first;
  const CharCell& operator[](size_t k) const { return cells[k - first]; }
};

bool RunBreaksAt(const TYKAparag& p, const LineCells& cells, size_t k, int32_t link) {
  const CharCell& c = cells[k];
  return c.font >= 0 || c.link != link || c.object >= 0 || p.text[k] == ' ';
}

// The end of a run of words from `j` (just after a word) on: past the blanks
// that keep the width they were read with and the word after them, as long
// as the font, the link and the selection go on. Blanks at the end stay out,
// and so does a word that kerns with the blank before it: drawn in one run,
// it would not begin where that blank ends.
size_t AcrossBlanks(const TYKAparag& p, const LineCells& cells, TextMeasurer& m, size_t j, size_t end, int32_t link,
                    size_t selFrom, size_t selTo) {
  auto goesOn = [&](size_t k) { return k != selFrom && k != selTo; };
  for (;;) {
    size_t k = j;
    while (k < end && p.text[k] == ' ' && goesOn(k)) {
      const CharCell& c = cells[k];
      if (c.font >= 0 || c.link != link || c.object >= 0 || c.advance != c.width) return j;
      ++k;
    }
    if (k == j || k >= end || RunBreaksAt(p, cells, k, link) || !goesOn(k)) return j;
    const auto first = static_cast<unsigned char>(p.text[k]);
    if (m.CharWidth(' ', first) != m.CharWidth(0, first)) return j;
    for (++k; k < end && !RunBreaksAt(p, cells, k, link) && goesOn(k);) ++k;
    j = k;
  }
}

}  // namespace

void PaintBevel(Canvas& canvas, const Rect& r, int depth, bool raised) {
  using namespace system_colour;
  const Colour leftTop = raised ? kButtonHighlight : kButtonShadow, rightBottom = raised ? kButtonShadow : kButtonHighlight;
  for (int i = 0; i < depth && 2 * i < r.Width() && 2 * i < r.Height(); ++i) {
    const int left = r.left + i, top = r.top + i, right = r.right - 1 - i, bottom = r.bottom - 1 - i;
    canvas.Line({left, top}, {right, top}, leftTop);
    canvas.Line({left, top}, {left, bottom}, leftTop);
    canvas.Line({right, top}, {right, bottom}, rightBottom);
    canvas.Line({left, bottom}, {right, bottom}, rightBottom);
  }
}

void CrossHatch(Canvas& canvas, const Rect& area) {
  canvas.Hatch(area, kHatchStep, system_colour::kButtonHighlight, system_colour::kButtonShadow);
}

void NumberLists(ParagraphList& paragraphs, size_t first, size_t end) {
  end = std::min(end, paragraphs.size());
  auto numbered = [&](size_t i) { return paragraphs[i]->format.ListMark() == list_mark::kNumbered; };
  while (first > 0 && first < end && numbered(first) && numbered(first - 1)) --first;
  int next = 1;
  for (size_t i = first; i < end; ++i) {
    if (numbered(i)) {
      paragraphs[i]->listNumber = next++;
    } else {
      next = 1;
    }
  }
}

void ParagraphPainter::Paint(TYKAparag& p, int index) {
  try {
    if (hatchShared && p.origin != kOwnText) CrossHatch(canvas, Rect{0, p.top - 2, boxWidth, p.bottom + 2});
    if (p.lines.empty()) return;
    PaintListMark(p);
    const Rect clip = canvas.ClipRect();
    const int top = ContentTop(p);
    for (size_t l = 0; l < p.lines.size(); ++l) {
      const TYKAline& line = p.lines[l];
      if (top + line.top >= clip.bottom) break;
      if (top + line.top + line.height <= clip.top) continue;
      PaintLine(p, index, static_cast<int>(l));
    }
  } catch (...) {
    // A paragraph that cannot be drawn is left as it is.
  }
}

void ParagraphPainter::PaintListMark(const TYKAparag& p) {
  const uint8_t mark = p.format.ListMark();
  if (mark != list_mark::kNumbered && mark != list_mark::kBullet) return;
  const TYKAline& first = p.lines.front();
  const int baseline = ContentTop(p) + first.top + first.ascent;
  const int left = ClampedSum(int64_t{MeasureOf(p, Measure::Left)} + cellPadding);
  const int indent = MeasureOf(p, Measure::Indent);
  FontSpec font = p.format.ToFont();
  font.charset = charset;
  if (mark == list_mark::kNumbered) {
    const std::string number = std::to_string(p.listNumber) + ". ";
    measurer.SelectFont(font);
    const int w = ClampedSum(MeasureString(measurer, number));
    const int x = indent < 0 ? left + indent : indent >= w ? left : left - w;
    canvas.DrawText({x, baseline}, font, number);
  } else {
    const int x = indent < 0 ? left + indent : indent > 9 ? left : left - 10;
    measurer.SelectFont(font);
    DrawBullet(canvas, x, baseline, measurer.Ascent(), font.colour);
  }
}

void ParagraphPainter::PaintLine(TYKAparag& p, int index, int lineIndex) {
  const TYKAline& l = p.lines[static_cast<size_t>(lineIndex)];
  const size_t first = static_cast<size_t>(std::max(l.first, 0));
  const size_t end = std::min(first + static_cast<size_t>(std::max(l.count, 0)), p.text.size());
  thread_local std::vector<CharCell> buffer;
  p.ReadCells(first, end, buffer, &l);
  const LineCells cells{buffer, first};
  const int lineTop = ClampedSum(int64_t{ContentTop(p)} + l.top);
  const int baseline = ClampedSum(int64_t{lineTop} + l.ascent);

  // The characters of this line that are selected: [selFrom, selTo).
  size_t selFrom = end, selTo = end;
  if (selection && !selection->Empty()) {
    const TextSelection& s = *selection;
    // The lines of the two ends as the text is laid out now, not as it was when they were chosen.
    const int startLine = index == s.startParagraph ? LineOf(p, s.startCharacter) : 0;
    const int endLine = index == s.endParagraph ? LineOf(p, s.endCharacter) : 0;
    const std::pair<int, int> at{index, lineIndex}, start{s.startParagraph, startLine}, stop{s.endParagraph, endLine};
    if (at >= start && at <= stop) {
      selFrom = at == start ? static_cast<size_t>(std::max(s.startCharacter, 0)) : first;
      selTo = at == stop ? static_cast<size_t>(std::max(s.endCharacter, 0)) : end;
      selFrom = std::clamp(selFrom, first, end);
      selTo = std::clamp(selTo, selFrom, end);
    }
  }

  RunningFont running;
  running.From(p, first, charset);
  int32_t link = p.LinkAt(first);
  FontSpec shown = Shown(p, running.font, link);
  measurer.SelectFont(shown);
  int fontHeight = measurer.Height(), fontAscent = measurer.Ascent();

  int64_t x = int64_t{l.startX} + l.alignOffset;
  for (size_t i = first; i < end;) {
    const CharCell& cell = cells[i];
    bool changed = false;
    if (cell.font >= 0 && static_cast<size_t>(cell.font) < p.fonts.size()) {
      const TYKAFontStyle& f = p.fonts[static_cast<size_t>(cell.font)];
      running.font = f.ToFont();
      running.font.charset = charset;
      running.position = f.Position();
      changed = true;
    }
    if (cell.link != link || changed) {
      link = cell.link;
      shown = Shown(p, running.font, link);
      measurer.SelectFont(shown);
      fontHeight = measurer.Height();
      fontAscent = measurer.Ascent();
    }
    const bool selected = i >= selFrom && i < selTo;
    size_t j = i + 1;
    if (cell.object < 0 && p.text[i] != ' ')
      while (j < end && !RunBreaksAt(p, cells, j, link) && j != selFrom && j != selTo) ++j;
    int64_t advance = 0;
    for (size_t k = i; k < j; ++k) advance += cells[k].advance;
    // The run's measured width once known, so it is not measured again below.
    bool measuredKnown = false;
    int64_t measured = 0;
    if (cell.object < 0 && p.text[i] != ' ') {
      // Words of one font go on across the blanks between them in one call
      // when measuring them as one run puts every character where its cells
      // do; a blank widened by justification, or a cell the measurer no
      // longer agrees with, leaves the words one by one.
      const size_t across = AcrossBlanks(p, cells, measurer, j, end, link, selFrom, selTo);
      if (across > j) {
        int64_t wider = advance;
        for (size_t k = j; k < across; ++k) wider += cells[k].advance;
        const int64_t joined = MeasureString(measurer, std::string_view(p.text.data() + i, across - i));
        if (joined == wider) {
          j = across;
          advance = wider;
          measured = joined;
          measuredKnown = true;
        }
      }
    }
    const int left = ClampedSum(x);
    if (selected) canvas.FillRect(Rect::Sized(left, lineTop, ClampedSum(advance), l.height), system_colour::kHighlight);
    FontSpec drawn = shown;
    if (selected) drawn.colour = system_colour::kHighlightText;
    const int offset = running.position == 1 ? fontHeight / 2 : 0;
    const int y = ClampedSum(int64_t{baseline} + offset - cell.ascent + fontAscent);

    if (cell.object >= 0) {
      // Its control draws itself, placed by the box.
    } else if (p.text[i] == ' ') {
      // Only an underlined or struck-out blank shows anything.
      if (shown.style & 12) canvas.DrawText({left, y}, drawn, " ");
    } else {
      const std::string_view run(p.text.data() + i, j - i);
      if (!measuredKnown) measured = MeasureString(measurer, run);
      if (std::abs(measured - advance) > kRedrawTolerance) {
        // The run would not stand where its cells say (its first character kerns with the
        // one before it, or the drawing font differs from the measured one): one at a time.
        int64_t cx = x;
        for (size_t k = i; k < j; ++k) {
          canvas.DrawText({ClampedSum(cx), y}, drawn, run.substr(k - i, 1));
          cx += cells[k].advance;
        }
      } else {
        canvas.DrawText({left, y}, drawn, run);
      }
    }
    x += advance;
    i = j;
  }
  if (!p.spelling.empty()) PaintSpelling(p, l, baseline);
}

void ParagraphPainter::PaintSpelling(const TYKAparag& p, const TYKAline& l, int baseline) {
  const size_t first = static_cast<size_t>(std::max(l.first, 0));
  const size_t end = std::min({first + static_cast<size_t>(std::max(l.count, 0)), p.CellCount(), p.spelling.size()});
  thread_local std::vector<CharCell> buffer;
  p.ReadCells(first, end, buffer, &l);
  const LineCells cells{buffer, first};
  int64_t x = int64_t{l.startX} + l.alignOffset;
  for (size_t i = first; i < end;) {
    if (p.spelling[i] != '!') {
      x += cells[i++].advance;
      continue;
    }
    const int start = ClampedSum(x);
    for (; i < end && p.spelling[i] == '!'; ++i) x += cells[i].advance;
    const int stop = ClampedSum(x);
    canvas.Line({start, baseline + 2}, {stop, baseline + 2}, system_colour::kMisspelled, PenStyle::Dotted);
    canvas.Line({start + 2, baseline + 1}, {stop, baseline + 1}, system_colour::kMisspelled, PenStyle::Dotted);
  }
}

}  // namespace tolvane
