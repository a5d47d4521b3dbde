/*
 * Turns a paragraph's sparse marks into the metrics of each cell, and keeps those marks aligned as
 * cells are inserted or removed. MeasureLooks fills `looks` with interned measured fonts, and
 * LookOf indexes that table by font and link state. Cell reads one cell. ReadInto walks a whole
 * range in one pass, advancing a cursor in each of the font, object and link lists and measuring
 * runs that share a look. The insert, erase, truncate and clear methods change all three lists
 * together.
 */
#include "richtext/paragraph.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <type_traits>
#include <unordered_set>

#include "platform/text_measurer.h"
#include "richtext/markup_host.h"

namespace tolvane {

// Walks the font marks backward from the last one before index + 1 and skips any whose value names
// no font, so an out-of-range mark falls back to an earlier one; when no usable mark remains the
// result is null.
const TYKAFontStyle* TYKAparag::FontAt(size_t index) const {
  const auto& marks = fontMarks.List();
  for (size_t k = fontMarks.FirstFrom(index + 1); k-- > 0;) {
    const int32_t f = marks[k].value;
    if (f >= 0 && static_cast<size_t>(f) < fonts.size()) return &fonts[static_cast<size_t>(f)];
  }
  return nullptr;
}

bool TYKAparag::BeginsWithTable() const {
  const MarkupObject* o = ObjectOf(0);
  return o && o->IsTable();
}

// A negative mark value, meaning no object, or one past the end of `objects` gives null.
MarkupObject* TYKAparag::ObjectOf(size_t i) const {
  const int32_t o = ObjectAt(i);
  return o >= 0 && static_cast<size_t>(o) < objects.size() ? objects[static_cast<size_t>(o)] : nullptr;
}

// Two looks are equal when font pointer, height and ascent all match, and equal looks share one
// set element. Set nodes keep their addresses when the set rehashes, and the set is never deleted,
// so a returned pointer stays valid for the whole process. The mutex serialises inserts.
const CellLook* InternedLook(const CellLook& look) {
  struct Hash {
    size_t operator()(const CellLook& l) const {
      return std::hash<const void*>()(l.font) ^ (static_cast<size_t>(l.height) * 31 + static_cast<size_t>(l.ascent));
    }
  };
  static std::mutex lock;
  static std::unordered_set<CellLook, Hash>* const looks = new std::unordered_set<CellLook, Hash>;
  const std::lock_guard<std::mutex> hold(lock);
  return &*looks->insert(look).first;
}

// A null object gives a zero cell. A hidden object takes no width and a height of 10. The
// alignment picks the ascent: 3 hangs the whole cell below the baseline, 4 centres it (h = 21
// gives ascent 10), and any other value stands it on the baseline.
CharCell ObjectCell(const MarkupObject* o) {
  CharCell c;
  if (!o) return c;
  int w = o->Width(), h = o->Height() + o->ExtraHeight();
  if (o->HiddenInView()) {
    w = 0;
    h = 10;
  }
  c.width = c.advance = w;
  c.height = h;
  switch (o->VerticalAlignment()) {
    case 3: c.ascent = 0; break;
    case 4: c.ascent = h / 2; break;
    default: c.ascent = h; break;
  }
  return c;
}

namespace {

// An object's cell as its paragraph's lines were built with it.
CharCell PlacedCell(const MarkupObject* o) {
  // A negative placed width means layout has not placed the object yet, so its current metrics are
  // used instead.
  if (!o || o->placed.width < 0) return ObjectCell(o);
  CharCell c;
  c.width = c.advance = o->placed.width;
  c.height = o->placed.height;
  c.ascent = o->placed.ascent;
  return c;
}

}  // namespace

// `looks` holds the paragraph's own format at 0 and font k at k + 1, then the same again for
// links, offset by fonts.size() + 1. With 3 fonts, font 1 in a link reads looks[6]. Any
// out-of-range font, -1 included, reads slot 0. A missing link half falls back to the plain look,
// and an unmeasured paragraph gets kNone, which has no font and zero metrics.
const CellLook& TYKAparag::LookOf(int32_t font, bool inLink) const {
  static const CellLook kNone;
  const size_t plain = font >= 0 && static_cast<size_t>(font) < fonts.size() ? static_cast<size_t>(font) + 1 : 0;
  const size_t linked = plain + fonts.size() + 1;
  if (inLink && linked < looks.size()) return *looks[linked];
  return plain < looks.size() ? *looks[plain] : kNone;
}

// An object cell takes its placed metrics and ignores fonts. `font` is only the mark starting at
// this cell, -1 where none starts, while the look comes from the font in force. The end cell gets
// a height and an ascent but no width.
CharCell TYKAparag::Cell(size_t i) const {
  CharCell c;
  c.font = FontMark(i);
  c.link = LinkAt(i);
  c.object = ObjectAt(i);
  if (c.object >= 0) {
    const CharCell o = PlacedCell(ObjectOf(i));
    c.width = c.advance = o.width;
    c.height = o.height;
    c.ascent = o.ascent;
    return c;
  }
  const CellLook& look = LookOf(fontMarks.InForce(i), c.link != -1);
  c.height = look.height;
  c.ascent = look.ascent;
  if (i < text.size() && look.font) {
    // Each width is measured as a pair with the previous character; after an object, or at the
    // paragraph start, the partner is 0.
    const unsigned char previous = i > 0 && ObjectAt(i - 1) < 0 ? static_cast<unsigned char>(text[i - 1]) : 0;
    c.width = c.advance = look.font->Width(previous, static_cast<unsigned char>(text[i]));
  }
  return c;
}

namespace {

// The cells of `p` from `from` up to `to` into `cell` (indexed by cell): every
// field of every one written. Runs of cells that change nothing only look
// their widths up.
// `uniform`, when given, stays true only if every cell has the same height
// and ascent.
template <class Cell>
void ReadInto(const TYKAparag& p, size_t from, size_t to, Cell* cell, bool* uniform = nullptr) {
  // A CharCell target gets every field; a LayoutCell gets only width, height and ascent.
  constexpr bool kWhole = std::is_same_v<Cell, CharCell>;
  const auto& fm = p.fontMarks.List();
  const auto& om = p.objectMarks.List();
  const auto& lr = p.links.List();
  // There is one cursor per mark list. The link value at `from` comes from At, so lk only has to
  // track later run starts.
  size_t fk = p.fontMarks.FirstFrom(from), ok = p.objectMarks.FirstFrom(from), lk = p.links.FirstAfter(from);
  int32_t font = p.fontMarks.InForce(from), link = p.links.At(from);
  unsigned char previous = from > 0 && p.ObjectAt(from - 1) < 0 ? static_cast<unsigned char>(p.text[from - 1]) : 0;
  const auto* chars = reinterpret_cast<const unsigned char*>(p.text.data());
  const size_t n = p.text.size();
  for (size_t i = from; i < to;) {
    int32_t mark = -1;
    if (fk < fm.size() && static_cast<size_t>(fm[fk].at) == i) mark = font = fm[fk++].value;
    if (lk < lr.size() && static_cast<size_t>(lr[lk].at) == i) link = lr[lk++].value;
    if (ok < om.size() && static_cast<size_t>(om[ok].at) == i) {
      const int32_t object = om[ok++].value;
      const CharCell c =
          PlacedCell(object < static_cast<int32_t>(p.objects.size()) ? p.objects[static_cast<size_t>(object)] : nullptr);
      if constexpr (kWhole) {
        cell[i] = c;
        cell[i].font = mark;
        cell[i].object = object;
        cell[i].link = link;
      } else {
        cell[i] = Cell{c.width, c.height, c.ascent};
      }
      if (uniform && i > from && (c.height != cell[from].height || c.ascent != cell[from].ascent)) *uniform = false;
      // The next character is measured as if it followed nothing.
      previous = 0;
      ++i;
      continue;
    }
    const CellLook& look = p.LookOf(font, link != -1);
    if (uniform && i > from && (look.height != cell[from].height || look.ascent != cell[from].ascent)) *uniform = false;
    // A run ends at `to` or at the next cell any of the three lists marks, so every cell in it
    // shares one look and one link.
    const size_t stop = std::min({to, CellOfMark(fm, fk), CellOfMark(om, ok), CellOfMark(lr, lk)});
    const MeasuredFont* measured = look.font;
    const int32_t height = look.height, ascent = look.ascent;
    // Without a measured font, textStop is i and the whole run goes to the zero-width loop.
    // Otherwise text stops at n: reading "ab" from 0 to 3 measures cells 0 and 1 and gives end
    // cell 2 zero width.
    const size_t textStop = measured ? std::min(stop, n) : i;
    size_t k = i;
    for (; k < textStop; ++k) {
      const int32_t w = measured->Width(previous, chars[k]);
      previous = chars[k];
      if constexpr (kWhole) cell[k] = CharCell{w, w, height, ascent, -1, -1, link};
      else cell[k] = Cell{w, height, ascent};
    }
    for (; k < stop; ++k) {  // the end cell, or text without a font
      if constexpr (kWhole) cell[k] = CharCell{0, 0, height, ascent, -1, -1, link};
      else cell[k] = Cell{0, height, ascent};
    }
    // This is written after the loops because they set font to -1 on every cell.
    if constexpr (kWhole) cell[i].font = mark;
    i = stop;
  }
}

}  // namespace

void TYKAparag::ReadCells(size_t from, size_t to, std::vector<CharCell>& out, const TYKAline* line) const {
  to = std::min(to, CellCount());
  if (from >= to) {
    out.clear();
    return;
  }
  // Every field of every cell is written: a buffer used again keeps its old
  // cells instead of having them cleared first.
  out.resize(to - from);
  // The pointer is offset so that `cell` is indexed by paragraph position; cell[from] is out[0].
  CharCell* cell = out.data() - from;
  ReadInto(*this, from, to, cell);

  // The blanks a justified line widens: all but one ending it.
  if (line && (line->blankExtra != 0 || line->widerBlanks != 0) && line->count > 0) {
    // Blanks are counted from the line's start even when `from` lies later, so which blanks get
    // the extra pixel does not depend on the range read. With blankExtra 2 and widerBlanks 1, the
    // line's first blank advances 3 more and each later blank 2 more.
    const size_t blankFrom = static_cast<size_t>(std::max(line->first, 0));
    const size_t blankEnd = std::min(blankFrom + static_cast<size_t>(line->count) - 1, text.size());
    int32_t blanks = 0;
    for (size_t k = blankFrom; k < blankEnd; ++k) {
      if (text[k] != ' ') continue;
      if (k >= from && k < to) cell[k].advance += line->blankExtra + (blanks < line->widerBlanks ? 1 : 0);
      ++blanks;
    }
  }
}

bool TYKAparag::ReadLayoutCells(std::vector<LayoutCell>& out) const {
  out.resize(CellCount());
  bool uniform = true;
  ReadInto(*this, 0, CellCount(), out.data(), &uniform);
  return uniform;
}

// Each inserted cell gets its own font and object mark, and one link run covers all n cells.
void TYKAparag::InsertCells(size_t at, size_t n, const CharCell& cell) {
  if (n == 0) return;
  fontMarks.Insert(at, n);
  objectMarks.Insert(at, n);
  for (size_t k = 0; k < n; ++k) {
    if (cell.font >= 0) fontMarks.Set(at + k, cell.font);
    if (cell.object >= 0) objectMarks.Set(at + k, cell.object);
  }
  links.Insert(at, n, cell.link);
}

// All three lists move together; shifting one alone would leave marks on the wrong cells.
void TYKAparag::EraseCells(size_t from, size_t to) {
  fontMarks.Erase(from, to);
  objectMarks.Erase(from, to);
  links.Erase(from, to);
}

void TYKAparag::TruncateCells(size_t n) {
  fontMarks.Truncate(n);
  objectMarks.Truncate(n);
  links.Truncate(n);
}

void TYKAparag::ClearCells() {
  fontMarks.Clear();
  objectMarks.Clear();
  links.Clear();
}

// Font marks may sit on the end cell and link runs may start one past it, but object marks may sit
// only on characters. Positions must strictly increase. The null check on objects runs only after
// `names` has shown that every index is in range.
bool TYKAparag::CellsConsistent() const {
  const auto inOrder = [](const std::vector<CellMark>& v, size_t limit) {
    for (size_t k = 0; k < v.size(); ++k)
      if (v[k].at < 0 || static_cast<size_t>(v[k].at) >= limit || (k > 0 && v[k].at <= v[k - 1].at)) return false;
    return true;
  };
  const auto names = [](const std::vector<CellMark>& v, size_t count) {
    return std::all_of(v.begin(), v.end(), [&](const CellMark& m) { return m.value >= 0 && static_cast<size_t>(m.value) < count; });
  };
  const auto& om = objectMarks.List();
  return inOrder(fontMarks.List(), CellCount()) && names(fontMarks.List(), fonts.size()) && inOrder(om, text.size()) &&
         names(om, objects.size()) &&
         std::all_of(om.begin(), om.end(), [&](const CellMark& m) { return objects[static_cast<size_t>(m.value)] != nullptr; }) &&
         inOrder(links.List(), CellCount() + 1);
}

// `looks` gets a linked half only when the paragraph has link runs, and its storage is shrunk once
// capacity has grown well past its size. Position 1 raises the height by half, so 16 becomes 24;
// position 2 raises the ascent by half.
void TYKAparag::MeasureLooks(TextMeasurer& measurer, int charset) {
  const size_t count = fonts.size() + 1;
  looks.assign(links.Empty() ? count : count * 2, nullptr);
  if (looks.capacity() > looks.size() + 2) looks.shrink_to_fit();
  auto measure = [&](const TMyFont& f, const CellLook*& out) {
    measurer.SelectFont(FontSpec{f.face, f.size, f.style, f.colour, charset});
    CellLook look{&measurer.Selected(), measurer.Height(), measurer.Ascent()};
    if (f.position == 1) look.height += look.height / 2;
    else if (f.position == 2) look.ascent += look.height / 2;
    out = InternedLook(look);
  };
  for (size_t k = 0; k < count; ++k) {
    const TMyFont plain = k == 0 ? format.ToMyFont() : fonts[k - 1].ToMyFont();
    measure(plain, looks[k]);
    if (looks.size() == count) continue;
    // Inside a link: the link's colour, its style bits turned over, its size if it has one.
    TMyFont linked = plain;
    linked.colour = format.LinkColour();
    // XOR clears a style bit the text already has: underlined text inside an underlining link is
    // not underlined.
    linked.style = static_cast<uint8_t>(plain.style ^ format.LinkStyle());
    if (format.LinkSize() > 0) linked.size = format.LinkSize();
    measure(linked, looks[count + k]);
  }
}

}  // namespace tolvane
