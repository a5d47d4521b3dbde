/*
 * Holds a box's paragraphs and keeps their layout, embedded controls, selection and painting in
 * step. Loading or rereading text ends in LayoutAll or LayoutRange. LayoutRange lays out a span,
 * shifts the paragraphs after it, places their controls and reports the new extent. Undo snapshots
 * are paragraphs written out as markup and later read back through ReplaceParagraphs. While
 * paintLock_ is above 0, extent changes and repaints are collected, and the outermost UnlockPaint
 * applies them once.
 */
#include "richtext/text_box.h"

#include <algorithm>
#include <climits>
#include <string>

#include "richtext/markup_writer.h"
#include "richtext/para_attributes.h"
#include "richtext/text_box_host.h"
#include "richtext/text_editing.h"

namespace tolvane {
namespace {

// The top margin of a box that is not a cell, used when globalMargin_ is -1.
constexpr int kDefaultTopMargin = 8;

}  // namespace

TYKAbox::TYKAbox(MarkupHost& host)
    : host_(host),
      textAttributes_(std::make_unique<TYKATextAttributes>(*this)),
      paraAttributes_(std::make_unique<TYKAParaAttributes>(*this)) {}

TYKAbox::~TYKAbox() { ForgetBlinkOwner(this); }

// Both return null while the paint lock is held.
TYKATextAttributes* TYKAbox::TextAttributes() { return paintLock_ > 0 ? nullptr : textAttributes_.get(); }
TYKAParaAttributes* TYKAbox::ParaAttributes() { return paintLock_ > 0 ? nullptr : paraAttributes_.get(); }

void TYKAbox::LoadText(std::string_view leading, std::string_view own, std::string_view trailing) {
  // Pending typing sequences end before the old text goes, and layout runs before the caret is
  // set. The caret starts at the first paragraph of the box's own text, after any leading shared
  // ones.
  selection_ = {};
  textAttributes_->EndSequences();
  textAttributes_->ClearPending();
  text_ = ReadText(leading, own, trailing, host_);
  LayoutAll();
  anchor_ = caret_ = {FirstOwn(), 0};
  GrayObjectsInSelection(true);
}

void TYKAbox::LoadParagraphs(ParagraphList own) {
  selection_ = {};
  textAttributes_->EndSequences();
  textAttributes_->ClearPending();
  text_ = {};
  text_.paragraphs = std::move(own);
  if (text_.paragraphs.empty()) ReadParagraphs(text_.paragraphs, kEmptyCellText, kOwnText, host_);
  // A cell not given a width yet is laid out when its table gives it one.
  if (layoutWidth_ > 0 || !cellBox_) LayoutAll();
  anchor_ = caret_ = {0, 0};
  GrayObjectsInSelection(true);
}

void TYKAbox::SetPreview(bool preview) {
  TDragCustomControl::SetPreview(preview);
  GrayObjectsInSelection(true);
}

void TYKAbox::SetLayoutWidth(int width) {
  if (width == layoutWidth_) return;
  layoutWidth_ = width;
  LayoutAll();
}

int TYKAbox::FirstTop() const {
  // A cell adds its padding to the first paragraph's space before. Otherwise a nonzero space
  // before replaces the margin and the text starts at 0; with none, the margin is globalMargin_,
  // or 8 when that is -1.
  if (text_.paragraphs.empty()) return 0;
  const int before = MeasureOf(*text_.paragraphs.front(), Measure::Before);
  if (cellBox_) return before + cellPadding_;
  if (before != 0) return 0;
  return globalMargin_ == -1 ? kDefaultTopMargin : globalMargin_;
}

int TYKAbox::TextHeight() const {
  if (text_.paragraphs.empty()) return 0;
  const TYKAparag& last = *text_.paragraphs.back();
  return ClampedSum(int64_t{last.bottom} + 1 - MeasureOf(last, Measure::After));
}

void TYKAbox::LayoutAll() {
  // LayoutRange only ever raises neededWidth_, rise_ and reach_, so a whole layout is where they
  // start again.
  neededWidth_ = -1;
  rise_ = reach_ = 0;
  if (!text_.paragraphs.empty()) {
    text_.paragraphs.front()->top = FirstTop();
    LayoutRange(0, static_cast<int>(text_.paragraphs.size()) - 1);
  } else {
    ExtentChanged();
  }
  Invalidate();
}

void TYKAbox::LayoutRange(int first, int last) {
  auto& ps = text_.paragraphs;
  const int count = static_cast<int>(ps.size());
  if (count == 0) return;
  first = std::clamp(first, 0, count - 1);
  last = std::clamp(last, first, count - 1);
  const bool following = last + 1 < count;
  // The old ends are taken before layout so the code can tell how far the following paragraphs
  // must move.
  const int oldEnd = PaintedBottom(*ps[static_cast<size_t>(last)]);
  const int oldNext = following ? ps[static_cast<size_t>(last) + 1]->top : 0;
  const int oldTextEnd = PaintedBottom(*ps.back());
  const LayoutSettings settings{layoutWidth_, cellBox_ ? cellPadding_ : 0};
  int y = first == 0 ? FirstTop() : ps[static_cast<size_t>(first)]->top;
  for (int i = first; i <= last; ++i) {
    TYKAparag& p = *ps[static_cast<size_t>(i)];
    y = LayoutParagraph(p, y, settings, neededWidth_);
    // rise_ is how far any paragraph paints above its top and reach_ how far below it; Paint
    // widens its search by both.
    rise_ = std::max(rise_, ClampedSum(int64_t{p.top} - PaintedTop(p)));
    reach_ = std::max(reach_, ClampedSum(int64_t{PaintedBottom(p)} - p.top));
  }
  // The following paragraphs keep their layout and start where the range now ends.
  const int delta = following ? y - oldNext : PaintedBottom(*ps[static_cast<size_t>(last)]) - oldEnd;
  if (following && delta != 0)
    for (int i = last + 1; i < count; ++i) ShiftParagraph(*ps[static_cast<size_t>(i)], delta);
  const int end = delta != 0 ? count - 1 : last;
  PlaceObjects(first, end);
  ExtentChanged();
  InvalidateBands(first, end, delta != 0 ? oldTextEnd : oldEnd);
}

void TYKAbox::RereadRange(int first, int last) {
  auto& ps = text_.paragraphs;
  const int count = static_cast<int>(ps.size());
  if (count == 0) return;
  first = std::clamp(first, 0, count - 1);
  last = std::clamp(last, first, count - 1);
  std::string markup;
  for (int i = first; i <= last; ++i) WriteWholeParagraph(*ps[static_cast<size_t>(i)], markup, kWriteSnapshot);
  markup += '\0';
  std::vector<uint8_t> origins;
  for (int i = first; i <= last; ++i) origins.push_back(ps[static_cast<size_t>(i)]->origin);
  const int top = ps[static_cast<size_t>(first)]->top, bottom = ps[static_cast<size_t>(last)]->bottom;
  ParagraphList again;
  ReadParagraphs(again, markup, kOwnText, host_, true);
  if (again.empty()) return;  // nothing readable came back: keep what was there
  // Origins go back by position, with any extra paragraphs taking the last one's origin. The old
  // top and bottom carry over, so layout starts where the range began.
  for (size_t k = 0; k < again.size(); ++k) again[k]->origin = origins[std::min(k, origins.size() - 1)];
  again.front()->top = top;
  again.back()->bottom = bottom;
  const int read = static_cast<int>(again.size());
  if (read == last - first + 1) {
    // As many as before: in place, without moving the paragraphs after them.
    std::move(again.begin(), again.end(), ps.begin() + first);
  } else {
    // Otherwise the old range is swapped out, and LayoutRange shifts what follows by the
    // difference.
    ps.erase(ps.begin() + first, ps.begin() + last + 1);
    ps.insert(ps.begin() + first, std::make_move_iterator(again.begin()), std::make_move_iterator(again.end()));
  }
  LayoutRange(first, first + read - 1);
}

void TYKAbox::UnlockPaint(bool wholeBox) {
  // Locks nest: wholeBox requests add up, and only the outermost unlock acts. The stored state is
  // cleared before ExtentChanged and Invalidate run, and a whole repaint also reports the extent.
  if (paintLock_ == 0) return;
  lockedWhole_ = lockedWhole_ || wholeBox;
  if (--paintLock_ > 0) return;
  const bool whole = lockedWhole_, extent = extentPending_ || whole;
  const Rect dirty = lockedDirty_;
  lockedWhole_ = extentPending_ = false;
  lockedDirty_ = {};
  if (extent) ExtentChanged();
  if (whole) Invalidate();
  else if (!dirty.Empty()) Invalidate(dirty);
}

void TYKAbox::InvalidateText(const Rect& r) {
  if (paintLock_ > 0) lockedDirty_ = lockedDirty_.Union(r);
  else Invalidate(r);
}

void TYKAbox::ExtentChanged() {
  if (paintLock_ > 0) {
    extentPending_ = true;
    return;
  }
  // A cell that follows its text takes the text height, never below 0, before the callback sees
  // the change.
  if (cellBox_ && followTextHeight_) {
    const Rect b = Bounds();
    const int height = std::max(TextHeight(), 0);
    if (b.Height() != height) SetBounds(Rect::Sized(b.left, b.top, b.Width(), height));
  }
  if (onExtentChanged) onExtentChanged();
}

void TYKAbox::InvalidateBands(int first, int last, int oldBottom) {
  // The band runs from the highest painted top to the lowest of the new painted bottoms and
  // oldBottom, so rows the old layout covered are repainted too.
  if (first > last) return;
  const auto& ps = text_.paragraphs;
  int top = PaintedTop(*ps[static_cast<size_t>(first)]), bottom = oldBottom;
  for (int i = first; i <= last; ++i) {
    top = std::min(top, PaintedTop(*ps[static_cast<size_t>(i)]));
    bottom = std::max(bottom, PaintedBottom(*ps[static_cast<size_t>(i)]));
  }
  // The hatch over shared text reaches two pixels past a paragraph's band.
  InvalidateText(Rect{0, top - 2, Width(), ClampedSum(int64_t{bottom} + 2)});
}

void TYKAbox::PlaceObjects(int first, int last) {
  auto& ps = text_.paragraphs;
  for (int i = first; i <= last; ++i) {
    TYKAparag& p = *ps[static_cast<size_t>(i)];
    if (p.objects.empty()) continue;
    const int top = ContentTop(p);
    // A buffer of its own: placing a control may lay out boxes inside it,
    // which place their objects in turn.
    std::vector<CharCell> cells;
    for (const TYKAline& l : p.lines) {
      // x follows the painter: the line's start plus its alignment offset, then each cell's
      // advance, justified blanks included. The end cell is left out.
      int64_t x = int64_t{l.startX} + l.alignOffset;
      const size_t end = std::min(static_cast<size_t>(l.first + l.count), p.text.size());
      p.ReadCells(static_cast<size_t>(l.first), end, cells, &l);
      for (const CharCell& c : cells) {
        if (c.object >= 0 && static_cast<size_t>(c.object) < p.objects.size()) {
          MarkupObject* object = p.objects[static_cast<size_t>(c.object)];
          if (auto* control = dynamic_cast<Control*>(object)) {
            if (control->Parent() != this) control->SetParent(this);
            const Rect b = control->Bounds();
            // The control's ascent is set on the line's baseline, and its size stays as it was.
            control->SetBounds(Rect::Sized(ClampedSum(x), ClampedSum(int64_t{top} + l.top + l.ascent - c.ascent), b.Width(), b.Height()));
            control->SetVisible(!object->HiddenInView());
          }
        }
        x += c.advance;
      }
    }
  }
}

void TYKAbox::SetSelection(int fromParagraph, int fromCharacter, int toParagraph, int toCharacter) {
  if (text_.paragraphs.empty()) return ClearSelection();
  SelectRange({fromParagraph, fromCharacter}, {toParagraph, toCharacter});
}

// The anchor joins the caret, which leaves an empty selection.
void TYKAbox::ClearSelection() { SetCaret(caret_); }

TextPoint TYKAbox::Clamp(TextPoint at) const {
  if (text_.paragraphs.empty()) return {};
  at.paragraph = std::clamp(at.paragraph, 0, ParagraphCount() - 1);
  // The character may equal the text length, which is the place after the last character.
  at.character = std::clamp(at.character, 0, static_cast<int>(Paragraph(at.paragraph).text.size()));
  return at;
}

void TYKAbox::SetCaret(TextPoint caret, bool extend) {
  caret_ = Clamp(caret);
  if (!extend) anchor_ = caret_;
  SelectionChanged();
}

void TYKAbox::SelectRange(TextPoint anchor, TextPoint caret) {
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
  SelectionChanged();
}

void TYKAbox::SelectionChanged() {
  TextSelection now;
  if (anchor_ != caret_) {
    const TextPoint a = SelectionStart(), b = SelectionEnd();
    now = {a.paragraph, a.character, b.paragraph, b.character};
  }
  const bool was = !selection_.Empty(), is = !now.Empty();
  const bool same = now.startParagraph == selection_.startParagraph && now.startCharacter == selection_.startCharacter &&
                    now.endParagraph == selection_.endParagraph && now.endCharacter == selection_.endCharacter;
  // An unchanged selection repaints nothing. Otherwise both the old and the new band are
  // repainted, each as whole rows from its first paragraph's painted top to its last paragraph's
  // painted bottom.
  if (same) return;
  // Only the rows between the old and the new selection change.
  auto band = [&](const TextSelection& s) {
    if (s.Empty() || text_.paragraphs.empty()) return Rect{};
    const TYKAparag& a = Paragraph(std::clamp(s.startParagraph, 0, ParagraphCount() - 1));
    const TYKAparag& b = Paragraph(std::clamp(s.endParagraph, 0, ParagraphCount() - 1));
    return Rect{0, PaintedTop(a), Width(), PaintedBottom(b) + 1};
  };
  const Rect before = was ? band(selection_) : Rect{}, after = is ? band(now) : Rect{};
  selection_ = now;
  GrayObjectsInSelection();
  if (was) Invalidate(before);
  if (is) Invalidate(after);
}

// ---- undo

TextSnapshot TYKAbox::TakeSnapshot(int first, int last, bool deletion) const {
  // The snapshot holds the caret, the paragraph count at that moment and paragraphs first to last
  // as NUL-ended markup. For an empty box it keeps only the caret and the count.
  TextSnapshot s;
  s.anchor = anchor_;
  s.caret = caret_;
  s.total = ParagraphCount();
  s.deletion = deletion;
  if (s.total == 0) return s;
  first = std::clamp(first, 0, s.total - 1);
  last = std::clamp(last, first, s.total - 1);
  s.first = first;
  s.saved = last - first + 1;
  for (int i = first; i <= last; ++i) WriteWholeParagraph(Paragraph(i), s.markup, deletion ? kWriteDeletion : kWriteSnapshot);
  s.markup += '\0';
  return s;
}

void TYKAbox::RecordUndo(int first, int last, const std::string& caption, bool deletion) {
  // A step of its own: what was being typed or deleted ends here.
  textAttributes_->EndSequences();
  // Without a text host nothing is recorded, but the typing sequences still end.
  if (textHost_) textHost_->RecordTextUndo(*this, TakeSnapshot(first, last, deletion), caption);
}

TextSnapshot TYKAbox::RestoreSnapshot(const TextSnapshot& snapshot) {
  // The paragraphs the edit left in the snapshot's place.
  const int now = std::max(snapshot.saved + ParagraphCount() - snapshot.total, 0);
  TextSnapshot forward = TakeSnapshot(snapshot.first, snapshot.first + now - 1, snapshot.deletion);
  forward.first = snapshot.first;
  forward.saved = now;
  if (now == 0) forward.markup = std::string(1, '\0');
  // Objects of the replaced paragraphs that the saved ones do not hold go.
  auto objectsIn = [this](int first, int count) {
    std::vector<MarkupObject*> out;
    for (int i = first; i < first + count && i < ParagraphCount(); ++i)
      for (MarkupObject* o : Paragraph(i).objects)
        if (o) out.push_back(o);
    return out;
  };
  std::vector<MarkupObject*> before = objectsIn(snapshot.first, now);
  // The replacement runs under the paint lock, so its layout and repaints are applied only once.
  LockPaint();
  const int read = ReplaceParagraphs(snapshot.first, now, snapshot.markup, snapshot.deletion);
  UnlockPaint();
  const std::vector<MarkupObject*> after = objectsIn(snapshot.first, read);
  // Objects still held after the restore stay; only the others are reported to the host as
  // removed.
  std::erase_if(before, [&](MarkupObject* o) { return std::find(after.begin(), after.end(), o) != after.end(); });
  if (!before.empty() && textHost_) textHost_->ObjectsRemoved(*this, before);
  SelectRange(snapshot.anchor, snapshot.caret);
  EndPointerGesture();
  return forward;
}

int TYKAbox::ReplaceParagraphs(int first, int count, std::string_view markup, bool tablesInline) {
  ParagraphList read;
  // Empty markup removes the band without reading anything.
  if (!markup.empty()) ReadParagraphs(read, markup, kOwnText, host_, !tablesInline);
  return ReplaceParagraphs(first, count, std::move(read));
}

int TYKAbox::ReplaceParagraphs(int first, int count, ParagraphList read) {
  auto& ps = text_.paragraphs;
  const int total = ParagraphCount();
  first = std::clamp(first, 0, total);
  count = std::clamp(count, 0, total - first);
  // Where the replaced band was, to be painted again whatever comes.
  int top = first < total ? ps[static_cast<size_t>(first)]->top : 0;
  // When appending at the end, the band starts just under the last paragraph, or at that
  // paragraph's top if the top lies lower.
  if (first == total && first > 0) top = std::max(ps.back()->bottom + 1, ps.back()->top);
  const int oldBottom = total > 0 ? PaintedBottom(*ps.back()) : 0;
  const int n = static_cast<int>(read.size());
  ps.erase(ps.begin() + first, ps.begin() + first + count);
  ps.insert(ps.begin() + first, std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  // With no paragraphs left, the whole client area is repainted.
  if (ps.empty()) {
    ExtentChanged();
    InvalidateText(ClientRect());
    return 0;
  }
  // If the band was at the end and nothing replaced it, layout starts from the new last paragraph,
  // which keeps its top. Otherwise the paragraph now at `first` takes the band's top. With n = 0
  // only that paragraph is laid out, and LayoutRange shifts the rest.
  const int from = std::min(first, ParagraphCount() - 1);
  if (from == first) ps[static_cast<size_t>(from)]->top = top;
  LayoutRange(from, std::max(from, first + n - 1));
  InvalidateText(Rect{0, std::min(top, PaintedTop(*ps[static_cast<size_t>(from)])) - 2, Width(),
                      std::max(oldBottom, PaintedBottom(*ps.back())) + 3});
  return n;
}

// Done when the selection changes rather than while painting: greying makes
// or destroys handles, and the tree must not change under its own paint.
void TYKAbox::GrayObjectsInSelection(bool everywhere) {
  // Nothing is greyed in preview or when there is no selection.
  const bool shown = !selection_.Empty() && !Preview();
  const std::pair<int, int> from{selection_.startParagraph, selection_.startCharacter},
      to{selection_.endParagraph, selection_.endCharacter};
  auto& ps = text_.paragraphs;
  // Only the paragraphs of the old and the new selection can change.
  size_t first = 0, end = ps.size();
  if (!everywhere) {
    // The scan covers the paragraphs of the last greyed selection and of the new one. With
    // neither, lo stays INT32_MAX and the range is empty.
    int lo = shown ? from.first : INT32_MAX, hi = shown ? to.first : -1;
    if (grayedFirst_ >= 0) lo = std::min(lo, grayedFirst_), hi = std::max(hi, grayedLast_);
    first = static_cast<size_t>(std::clamp(lo, 0, static_cast<int>(ps.size())));
    end = static_cast<size_t>(std::clamp(hi + 1, 0, static_cast<int>(ps.size())));
  }
  grayedFirst_ = shown ? from.first : -1;
  grayedLast_ = shown ? to.first : -1;
  for (size_t i = first; i < end; ++i) {
    const TYKAparag& p = *ps[i];
    if (p.objects.empty()) continue;
    for (const CellMark& m : p.objectMarks.List()) {
      const auto k = static_cast<size_t>(m.at);
      const int32_t object = m.value;
      if (object < 0 || static_cast<size_t>(object) >= p.objects.size()) continue;
      auto* control = dynamic_cast<TDragCustomControl*>(p.objects[static_cast<size_t>(object)]);
      if (!control) continue;
      const std::pair<int, int> at{static_cast<int>(i), static_cast<int>(k)};
      // Positions compare as (paragraph, character) pairs and the end is exclusive, so an object
      // at the selection end is not greyed.
      control->Group().SetGrayed(shown && at >= from && at < to);
    }
  }
}

void TYKAbox::PaintFrames(Canvas& canvas) {
  const bool table = IsTableBox();
  // Frames show only when showBoundaries is set, and only around a table or a cell.
  if (!showBoundaries || (!table && !cellBox_)) return;
  const Rect r = ClientRect();
  if (borderWidth > 0) {
    PaintBevel(canvas, r, borderWidth, table);
  } else if (cellBox_ && !readOnlyWorkspace) {
    canvas.FrameRect(r, 0x000000, PenStyle::Dotted);
  }
}

Point TYKAbox::OffsetInPage() const {
  Point at{0, 0};
  // Sums offsets up the parent chain and stops at the first TYKAbox that is not a cell, without
  // adding that box's own offset. A box that is not a cell therefore gets (0, 0).
  for (const Control* c = this; c; c = c->Parent()) {
    if (const auto* box = dynamic_cast<const TYKAbox*>(c); box && !box->cellBox_) break;
    at = at + Point{c->Bounds().left, c->Bounds().top};
  }
  return at;
}

void TYKAbox::PaintBackground(Canvas& canvas, const Rect& clip) {
  const TiledPicture& picture = backgroundPicture;
  if (!picture.bitmap) {
    if (!noBackground) canvas.FillRect(clip, backgroundColour);
    return;
  }
  // A negative mode counts as 0.
  const int32_t mode = backgroundMode < 0 ? 0 : backgroundMode;
  const bool fixed = mode & background_mode::kFixed, once = mode & background_mode::kDrawnOnce;
  // A cell lets what is behind it show where its picture does not cover it.
  if (once || (!cellBox_ && !picture.opaque)) canvas.FillRect(clip, backgroundColour);
  if (!picture.HasTiles()) return;
  const int w = picture.width, h = picture.height;
  Point origin{TileStart(clip.left, 0, w), TileStart(clip.top, 0, h)};
  if (cellBox_) {
    // Tiles continue the page's pattern, so that a table shows no seam.
    const Point at = OffsetInPage();
    // Otherwise the page offset is reduced modulo the tile size and kept non-negative: x = -5 with
    // tiles 32 wide gives 27.
    if (fixedCellBackground) origin = {0, 0};
    else origin = origin - Point{static_cast<int>((int64_t{at.x} % w + w) % w), static_cast<int>((int64_t{at.y} % h + h) % h)};
  } else if (fixed) {
    origin = viewOrigin;
  }
  // A picture drawn once and not fixed starts at the box's corner.
  DrawTiles(canvas, picture, clip, once && !fixed ? Point{0, 0} : origin, once);
}

void TYKAbox::Paint(Canvas& canvas) {
  // Nothing is painted while the paint lock is held; the final unlock repaints.
  if (paintLock_ > 0) return;
  const Rect clip = canvas.ClipRect();
  PaintBackground(canvas, clip);
  if (locked && !Preview()) CrossHatch(canvas, ClientRect());
  if (!locked) PaintFrames(canvas);
  auto& ps = text_.paragraphs;
  ParagraphPainter painter{canvas, host_.Measurer(), host_.FontCharSet(), cellBox_ ? cellPadding_ : 0,
                           selection_.Empty() || Preview() ? nullptr : &selection_, PageBoxEditable(), Width()};
  // The hatch over shared text reaches two rows above a band and one below it.
  auto meets = [&](const TYKAparag& p) {
    const bool hatched = PageBoxEditable() && p.origin != kOwnText;
    return PaintedTop(p) - (hatched ? 2 : 0) < clip.bottom && PaintedBottom(p) + (hatched ? 1 : 0) >= clip.top;
  };
  // Tops never go back up, but a negative space before or after lets a
  // paragraph paint above its top or below the next one's: look as far as any does.
  auto topAtLeast = [&](int64_t y) {
    return std::lower_bound(ps.begin(), ps.end(), ClampedSum(y), [](const auto& p, int v) { return p->top < v; });
  };
  // Tops are sorted, so a binary search finds the candidates, widened by reach_ and rise_ plus the
  // hatch's two rows. The range is then trimmed from both ends to paragraphs that meet the clip.
  auto from = topAtLeast(int64_t{clip.top} - reach_ - 2), to = topAtLeast(int64_t{clip.bottom} + rise_ + 2);
  while (from != to && !meets(**from)) ++from;
  while (to != from && !meets(**(to - 1))) --to;
  if (from != to) {
    const size_t first = static_cast<size_t>(from - ps.begin()), end = static_cast<size_t>(to - ps.begin());
    // List numbers are set over the painted range before any paragraph is drawn.
    NumberLists(ps, first, end);
    for (size_t i = first; i < end; ++i)
      if (meets(*ps[i])) painter.Paint(*ps[i], static_cast<int>(i));
  }
  // The caret is drawn only while caretOn_ is set, with no selection, in an editable box.
  if (caretOn_ && !HasSelection() && Editable()) {
    const Rect caret = CaretRect().Intersect(clip);
    if (!caret.Empty()) canvas.FillRect(caret, 0x000000);
  }
  if (dropMark_) {
    const Rect drop = DropRect().Intersect(clip);
    if (!drop.Empty()) canvas.FillRect(drop, 0x808080);
  }
}

}  // namespace tolvane
