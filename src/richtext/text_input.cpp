// How a text box answers the keyboard and the mouse, and its caret: every
// gesture moves the selection ends or calls one of the character commands.
#include <algorithm>

#include "platform/timer_service.h"
#include "richtext/table_box.h"
#include "richtext/text_box.h"
#include "richtext/text_box_host.h"
#include "richtext/text_editing.h"

namespace tolvane {
namespace {

// PageUp and PageDown each make this many single-line moves through Moved. They stop early once a
// move no longer changes the point, at the first or last line the moves can reach.
constexpr int kPageLines = 11;
// A press becomes a selection or a drag only after the pointer goes more than this many pixels
// from the press point on either axis. For example, a move of (4, 3) is still a click, but (5, 0)
// starts a gesture.
constexpr int kDragThreshold = 4;
// The caret and the drop mark share this width. Both stand at the left edge of a character
// position and are as tall as its line.
constexpr int kCaretWidth = 2;

// Blanks and punctuation end words; every other character belongs to one.
bool IsSeparator(unsigned char c) {
  // Only these ranges and the two byte values on the next line end a word. Digits, letters, '#',
  // '$', '%', '&', '@', square brackets, '_' and control bytes all count as word characters.
  return (c >= ' ' && c <= '"') || (c >= '\'' && c <= '/') || (c >= ':' && c <= '?') || (c >= '{' && c <= '~') ||
         c == 0x93 || c == 0x94;
}

// The one blink timer every caret shares, and the box whose caret it toggles.
struct Blink {
  // Set only through SetBlinkService; while it is null no timer is made and the caret never
  // blinks.
  TNy100Timer* service = nullptr;
  // Made by the first ShowCaret once a service exists, then reused; SetBlinkService clears it.
  TNySingleTimer* timer = nullptr;
  // The box that gets each tick. ShowCaret sets it, and so does a focus loss with the caret shown;
  // HideCaret, ForgetBlinkOwner and SetBlinkService clear it.
  TYKAbox* owner = nullptr;
};
Blink& TheBlink() {
  // A function-local static, so every box in the program shares one instance, built on first use.
  static Blink blink;
  return blink;
}

}  // namespace

void TYKAbox::ForgetBlinkOwner(const TYKAbox* box) {
  // A box that owns the blink stops getting ticks; a blink owned by any other box is left as it
  // is.
  if (TheBlink().owner == box) TheBlink().owner = nullptr;
}

void TYKAbox::SetBlinkService(TNy100Timer* service) {
  Blink& b = TheBlink();
  // The old timer is removed from the old service before the swap. Timer and owner are then
  // cleared, so the next ShowCaret builds a new timer on the new service.
  if (b.service && b.timer) b.service->RemoveTimer(*b.timer);
  b = {service, nullptr, nullptr};
}

// ---- positions

TextPoint TYKAbox::PointAt(Point local) const {
  const CharPosition at = HitTest(local);
  // A point over no character leaves the caret where it was, so callers always get a usable point.
  if (!at.Valid() || !at.paragraph) return caret_;
  // The hit test gives the place after the character the point is over; a
  // click on that character's left half means the place before it.
  const TYKAparag& p = *at.paragraph;
  int c = at.character;
  // The step back is skipped at a line's first character, so a click at a line start never lands
  // on the end of the line above.
  if (c > 0 && at.line >= 0 && static_cast<size_t>(at.line) < p.lines.size() && c > p.lines[static_cast<size_t>(at.line)].first &&
      static_cast<size_t>(c - 1) < p.CellCount()) {
    const CharPosition before = PositionOf(at.paragraphIndex, c - 1);
    const int advance = at.x - before.x;  // the character's, as its line spreads it
    // The midpoint is rounded up. Example: before.x = 100, at.x = 107, advance 7, midpoint 104. A
    // click at x 103 gives c − 1, and one at 104 keeps c.
    if (before.Valid() && before.line == at.line && local.x < before.x + advance / 2 + (advance % 2)) --c;
  }
  return {at.paragraphIndex, c};
}

int32_t TYKAbox::LinkAtPoint(Point local) const {
  const CharPosition at = HitTest(local);
  if (!at.Valid() || !at.paragraph) return -1;
  const TYKAparag& p = *at.paragraph;
  // The character under the point: the one the position stands before,
  // unless the point lies left of it.
  int c = at.character;
  // Left of the position means the pointer is over the character before it.
  if (c > 0 && local.x < at.x) --c;
  // Past the last character, for example after the end of the final line, there is no link.
  if (c >= static_cast<int>(p.text.size())) return -1;
  return p.LinkAt(static_cast<size_t>(c));
}

TextPoint TYKAbox::WordStart(TextPoint at) const {
  const TYKAparag& p = Paragraph(at.paragraph);
  // The point is clamped to the text, then the scan goes back over word characters. A point right
  // after a separator stays where it is.
  int c = std::min(at.character, static_cast<int>(p.text.size()));
  while (c > 0 && !IsSeparator(static_cast<unsigned char>(p.text[static_cast<size_t>(c - 1)]))) --c;
  return {at.paragraph, c};
}

TextPoint TYKAbox::WordEnd(TextPoint at) const {
  const TYKAparag& p = Paragraph(at.paragraph);
  const int n = static_cast<int>(p.text.size());
  int c = at.character;
  while (c < n && !IsSeparator(static_cast<unsigned char>(p.text[static_cast<size_t>(c)]))) ++c;
  while (c < n && p.text[static_cast<size_t>(c)] == ' ') ++c;
  return {at.paragraph, c};
}

// ---- keys

TextPoint TYKAbox::Moved(TextPoint from, Key key, bool word, int* code) const {
  *code = boundary::kNone;
  // Returns the new point, and through code either kNone or the edge the move hit. At an edge the
  // point usually stays put.
  const TYKAparag& p = Paragraph(from.paragraph);
  const int length = static_cast<int>(p.text.size());
  const auto separator = [&](int c) { return IsSeparator(static_cast<unsigned char>(p.text[static_cast<size_t>(c)])); };
  if (word && key == Key::Left) {
    if (from.character == 0) {
      // Paragraphs before FirstOwn are not this box's own, so the move stops and reports which
      // edge it hit.
      if (from.paragraph <= FirstOwn()) *code = boundary::kBeforeText;
      else return {from.paragraph - 1, static_cast<int>(Paragraph(from.paragraph - 1).text.size())};
      return from;
    }
    // Separators are skipped first, then the word, so the caret lands on a word start. Example:
    // "one, two" from 8 goes back over "two" to 5, then over " ," to 3, then over "one" to 0.
    int c = from.character;
    while (c > 0 && separator(c - 1)) --c;
    while (c > 0 && !separator(c - 1)) --c;
    return {from.paragraph, c};
  }
  if (word && key == Key::Right) {
    if (from.character >= length) {
      if (from.paragraph + 1 >= EndOwn()) *code = boundary::kAfterText;
      else return {from.paragraph + 1, 0};
      return from;
    }
    // The word is passed, then the separators after it, so the caret lands on the next word's
    // start or the paragraph end.
    int c = from.character;
    while (c < length && !separator(c)) ++c;
    while (c < length && separator(c)) ++c;
    return {from.paragraph, c};
  }
  if (word && (key == Key::Up || key == Key::Down)) {
    // The start of the previous or the next paragraph.
    if (key == Key::Up) {
      if (from.paragraph <= FirstOwn()) *code = boundary::kAboveText;
      else return {from.paragraph - 1, 0};
      return from;
    }
    if (from.paragraph + 1 >= EndOwn()) {
      *code = boundary::kBelowText;
      return from;
    }
    return {from.paragraph + 1, 0};
  }
  // Plain moves follow the laid-out lines. Up and Down pass the current x so the caret keeps its
  // column.
  const CharPosition pos = PositionOf(from.paragraph, from.character);
  if (!pos.Valid()) return from;
  CaretMove m;
  switch (key) {
    case Key::Left: m = MoveLeft(pos); break;
    case Key::Right: m = MoveRight(pos); break;
    case Key::Up: m = MoveUp(pos, pos.x); break;
    case Key::Down: m = MoveDown(pos, pos.x); break;
    default: return from;
  }
  *code = m.boundary;
  // Kept for EnterOrLeaveTable, which Navigate calls with this move's code right after. Another
  // move in between would overwrite it.
  tableReached_ = m.tableParagraph;
  // The code still reports the table edge here, so an unshifted Navigate enters the table rather
  // than taking this point. The jump over the table's paragraph is used when Shift is held or the
  // table cannot be entered.
  if (m.boundary >= boundary::kTableLeft && m.tableParagraph >= 0) {
    // Over the table's paragraph to the text beyond it, when there is some.
    const bool forward = key == Key::Right || key == Key::Down;
    const int next = m.tableParagraph + (forward ? 1 : -1);
    if (next >= FirstOwn() && next < EndOwn())
      return {next, forward ? 0 : static_cast<int>(Paragraph(next).text.size())};
    return from;
  }
  // Any other edge keeps the point; the code tells Navigate which edge it was.
  if (m.boundary != boundary::kNone) return from;
  return {m.position.paragraphIndex, m.position.character};
}

bool TYKAbox::Navigate(Key key, Modifiers modifiers) {
  if (text_.paragraphs.empty()) return false;
  switch (key) {
    case Key::Left: case Key::Right: case Key::Up: case Key::Down:
    case Key::Home: case Key::End: case Key::PageUp: case Key::PageDown: break;
    default: return false;
  }
  const bool extend = modifiers.shift;
  // Without Shift, any key on a selection only collapses it and does not move further.
  if (!extend && HasSelection() && key != Key::Home && key != Key::End) {
    // A selection collapses first: back keys to its start, the others to its end.
    const bool back = key == Key::PageUp || key == Key::Left || key == Key::Up;
    SetCaret(back ? SelectionStart() : SelectionEnd());
    return true;
  }
  if (!extend && HasSelection()) {
    SetCaret(key == Key::Home ? SelectionStart() : SelectionEnd());
    return true;
  }
  TextPoint to = caret_;
  int code = 0;
  switch (key) {
    case Key::Left:
    case Key::Right:
    case Key::Up:
    // Ctrl turns the arrows into word and paragraph moves.
    case Key::Down: to = Moved(caret_, key, modifiers.ctrl, &code); break;
    case Key::Home:
    case Key::End: {
      if (modifiers.ctrl) {
        to = key == Key::Home ? TextPoint{FirstOwn(), 0}
                              : TextPoint{EndOwn() - 1, static_cast<int>(Paragraph(EndOwn() - 1).text.size())};
        break;
      }
      const TYKAparag& p = Paragraph(caret_.paragraph);
      // A paragraph with no lines has not been laid out, so Home and End leave the caret where it
      // is.
      if (p.lines.empty()) break;
      const TYKAline& l = p.lines[static_cast<size_t>(LineOf(p, caret_.character))];
      to.character = key == Key::Home ? l.first : l.first + l.count;
      // A line broken after a blank ends before it: the caret stays on the line.
      if (key == Key::End && to.character < static_cast<int>(p.text.size()) && to.character > l.first &&
          p.text[static_cast<size_t>(to.character - 1)] == ' ')
        --to.character;
      break;
    }
    case Key::PageUp:
    case Key::PageDown:
      for (int i = 0; i < kPageLines; ++i) {
        const TextPoint next = Moved(to, key == Key::PageUp ? Key::Up : Key::Down, false, &code);
        if (next == to) break;
        to = next;
      }
      break;
    default: return false;
  }
  // The table check comes before the own-text check, so a move off the edge can hand the caret to
  // a table or to the cell's table. With Shift held, the selection never leaves the box.
  if (!extend && EnterOrLeaveTable(code)) return true;
  // A point outside this box's own text is dropped, but the key still counts as handled.
  if (!InOwnText(to)) return true;
  SetCaret(to, extend);
  return true;
}

bool TYKAbox::EnterOrLeaveTable(int code) {
  if (code >= boundary::kBeforeText && code <= boundary::kBelowText) {
    // Only a box that is a cell hands edge moves to the table that holds it.
    auto* table = cellBox_ ? dynamic_cast<TableBox*>(Parent()) : nullptr;
    return table && table->MoveFromCell(*this, code);
  }
  if (code < boundary::kTableLeft || code > boundary::kTableBelow || tableReached_ < 0) return false;
  const TYKAparag& p = Paragraph(tableReached_);
  // The table must be the object at character 0 of the paragraph the move ran into.
  auto* table = dynamic_cast<TableBox*>(p.ObjectOf(0));
  // Going left or up the caret comes in at the end of the last cell.
  const bool fromEnd = code == boundary::kTableLeft || code == boundary::kTableAbove;
  TYKAbox* cell = table ? table->EdgeCell(fromEnd) : nullptr;
  // A cell with no paragraphs cannot hold a caret. Returning false lets Navigate go on with the
  // plain move.
  if (!cell || cell->text_.paragraphs.empty()) return false;
  // This caret is hidden first, so the shared blink moves to the cell when its ShowCaret runs.
  HideCaret();
  const int last = cell->ParagraphCount() - 1;
  cell->SetCaret(fromEnd ? TextPoint{last, static_cast<int>(cell->Paragraph(last).text.size())} : TextPoint{0, 0});
  cell->SetFocus();
  cell->ShowCaret();
  return true;
}

bool TYKAbox::KeyDown(const KeyEvent& key) {
  if (paintLock_ > 0 || text_.paragraphs.empty()) return false;
  if (!Editable()) {
    // A reader's box scrolls its page; the text does not change.
    int dy = 0;
    if (key.key == Key::PageUp || key.key == Key::PageDown) {
      const int h = Parent() ? Parent()->Height() : Height();
      // Example: a parent 400 high scrolls 380 per page. Anything under 30 high scrolls 10.
      dy = h < 30 ? 10 : h - 20;
      if (key.key == Key::PageUp) dy = -dy;
    } else if (key.key == Key::Up || key.key == Key::Down) {
      dy = key.key == Key::Up ? -10 : 10;
    }
    if (dy == 0) return false;
    if (auto* page = dynamic_cast<ScrollBox*>(Parent())) page->ScrollTo({page->ScrollOffset().x, page->ScrollOffset().y + dy});
    return true;
  }
  TYKATextAttributes& edit = *textAttributes_;
  const Modifiers m = key.modifiers;
  switch (key.key) {
    case Key::Enter:
      edit.SplitParagraph();
      break;
    case Key::Backspace:
      // Backspace with modifiers is left unhandled, so the window can act on it.
      if (m.shift || m.ctrl || m.alt) return false;
      edit.DeleteBackward();
      break;
    case Key::Delete:
      if (m.shift) return false;  // cut: the window's command
      edit.DeleteForward();
      break;
    case Key::F2:
      // FollowLinkAt ignores -1, so F2 with no link under the caret does nothing but still counts
      // as handled.
      FollowLinkAt(textAttributes_->LinkAt(caret_));
      return true;
    case Key::Tab: {
      auto* table = cellBox_ ? dynamic_cast<TableBox*>(Parent()) : nullptr;
      // Tab is handled only inside a table cell, and only without Ctrl or Alt.
      return table && !m.ctrl && !m.alt && table->TabFromCell(*this, m.shift);
    }
    default: {
      if (!Navigate(key.key, m)) return false;
      // Moving the caret ends any typing sequence and pending state before the host hears of the
      // new selection.
      edit.EndSequences();
      edit.ClearPending();
      if (textHost_) textHost_->SelectionChanged(*this);
      break;
    }
  }
  // ShowCaret also restarts the blink interval, so the caret stays lit after each key.
  ShowCaret();
  return true;
}

bool TYKAbox::KeyPress(unsigned char c) {
  // Control characters below 32 are refused; Enter and Backspace arrive through KeyDown instead.
  if (paintLock_ > 0 || !Editable() || text_.paragraphs.empty() || c < 32) return false;
  // Shared text is not this box's to change.
  if (!InOwnText(caret_)) return false;
  textAttributes_->InsertCharacter(c);
  ShowCaret();
  return true;
}

void TYKAbox::FollowLinkAt(int32_t link) {
  if (link < 0 || !textHost_) return;
  // The selection and caret are cleared before the host follows the link, since following it may
  // move focus elsewhere.
  ClearSelection();
  HideCaret();
  textHost_->FollowLink(*this, link);
}

// ---- the mouse

void TYKAbox::MouseDown(const MouseEvent& e) {
  if (paintLock_ > 0 || text_.paragraphs.empty()) return;
  // The press that follows a double-click is ignored; MouseUp then does the word selection.
  if (input_.doubleClick) return;
  const TextPoint at = PointAt(e.pos);
  if ((Editable() && !InOwnText(at)) || (locked && !Preview())) return;  // its menu opens on release
  input_.dragPending = false;
  if (HasSelection()) {
    // A press inside the selection arms a drag. Elsewhere, a left press clears the selection, but
    // a right press keeps it for the context menu.
    if (Editable() && InsideSelection(at)) input_.dragPending = true;
    else if (e.button != MouseButton::Right) ClearSelection();
  }
  input_.button = e.button;
  // A right press not on the selection records no press, so MouseMove ignores it until release.
  if (e.button == MouseButton::Right && !input_.dragPending) return;
  input_.pressPoint = e.pos;
  input_.pressAt = at;
  input_.pressed = true;
  if (!input_.dragPending) {
    // Shift extends the selection from its anchor instead of moving the caret.
    if (e.modifiers.shift && Editable()) {
      SetCaret(at, true);
    } else {
      SetCaret(at);
    }
    if (Preview()) {
      if (textHost_) textHost_->Clicked(*this);
    } else {
      SetFocus();
    }
  }
  // The caret stays hidden while the button is down; MouseUp shows it again.
  HideCaret();
}

void TYKAbox::MouseMove(const MouseEvent& e) {
  if (!input_.pressed || paintLock_ > 0) return;
  if (input_.dragging) {
    // A second caret shows where the text would go: here or in another box.
    TYKAbox* target = DropTargetAt(e.pos);
    // The point goes through root coordinates, because the target may be another box.
    const TextPoint to = target->PointAt(target->FromRoot(ToRoot(e.pos)));
    if (!target->InOwnText(to)) return;
    TYKAbox* was = input_.dropBox ? input_.dropBox : this;
    // The mark is cleared in the box that showed it before. A null dropBox means this box.
    if (was != target) was->ShowDropMark(std::nullopt);
    input_.dropBox = target == this ? nullptr : target;
    input_.dropAt = to;
    target->ShowDropMark(to);
    return;
  }
  if (!input_.selecting) {
    const Point d = e.pos - input_.pressPoint;
    if (std::abs(d.x) <= kDragThreshold && std::abs(d.y) <= kDragThreshold) return;
    // An armed drag becomes a real drag, and the drop point starts at the press point.
    if (input_.dragPending) {
      input_.dragPending = false;
      input_.dragging = true;
      input_.dropAt = input_.pressAt;
      ShowDropMark(input_.pressAt);
      return;
    }
    input_.selecting = true;
    // The selection is anchored at the press point, not where the threshold was crossed.
    SetCaret(input_.pressAt);
  }
  TextPoint to = PointAt(e.pos);
  // In an editable box the selection end is clamped to the start or end of its own text.
  if (Editable() && !InOwnText(to))
    to = to.paragraph < FirstOwn() ? TextPoint{FirstOwn(), 0}
                                   : TextPoint{EndOwn() - 1, static_cast<int>(Paragraph(EndOwn() - 1).text.size())};
  SetCaret(to, true);
  const CharPosition at = PositionOf(to.paragraph, to.character);
  // A one-pixel rect at the moving end lets the enclosing boxes scroll as the drag passes their
  // edge.
  if (at.Valid()) ShowRect(Rect{at.x, at.y, at.x + 1, at.y + at.lineHeight});
}

void TYKAbox::MouseUp(const MouseEvent& e) {
  if (paintLock_ > 0 || text_.paragraphs.empty()) return;
  const bool wasPressed = input_.pressed, selected = input_.selecting;
  const bool armed = input_.dragPending;
  // The gesture flags are cleared before any return below, so nothing stays pending after a
  // release.
  input_.pressed = input_.selecting = input_.dragPending = false;
  if (input_.dragging) {
    // Dropped: moved, or copied with Ctrl (with the right button, as the
    // user chooses); never into the selection itself.
    input_.dragging = false;
    TYKAbox* target = input_.dropBox ? input_.dropBox : this;
    input_.dropBox = nullptr;
    const TextPoint at = input_.dropAt;
    // Both selection ends count, so a drop at the selection's own edge does nothing.
    const bool ontoItself = target == this && at >= SelectionStart() && at <= SelectionEnd();
    bool copy = e.modifiers.ctrl;
    if (e.button == MouseButton::Right && textHost_ && Editable() && !ontoItself) {
      const TextBoxHost::DropChoice choice = textHost_->AskDropChoice(*this);
      target->ShowDropMark(std::nullopt);
      if (choice == TextBoxHost::DropChoice::Cancel) {
        if (!HasSelection()) ShowCaret();
        return;
      }
      copy = choice == TextBoxHost::DropChoice::Copy;
    }
    target->ShowDropMark(std::nullopt);
    if (target != this) {
      // For a drop into another box, this box's caret is not shown again.
      if (textHost_ && Editable()) textHost_->DropTextInto(*this, *target, at, copy);
      return;
    }
    if (textHost_ && Editable() && !ontoItself) textHost_->DropText(*this, at, copy);
    if (!HasSelection()) ShowCaret();
    return;
  }
  if (input_.doubleClick) {
    input_.doubleClick = false;
    const int32_t link = LinkAtPoint(e.pos);
    // A double-click on a link with no selection follows the link; otherwise it selects the word
    // under the pointer.
    if (link >= 0 && !HasSelection()) {
      FollowLinkAt(link);
    } else if (!locked) {
      const TextPoint at = PointAt(e.pos);
      if (!Editable() || InOwnText(at)) SelectRange(WordStart(at), WordEnd(at));
    }
    return;
  }
  if (!selected) {
    const int32_t link = LinkAtPoint(e.pos);
    if (!Editable() || e.button == MouseButton::Right) {
      if (link < 0 || HasSelection()) {
        const TextPoint at = PointAt(e.pos);
        // Inactive: outside preview, a locked box or text that is not this box's own.
        const bool inactive = !Preview() && (locked || !InOwnText(at));
        // A word marked as misspelled gets the spelling menu, for the whole word.
        const auto [wordStart, wordEnd] = inactive || !Editable() ? std::pair{at, at} : MarkedWordAt(at);
        if (e.button == MouseButton::Right && textHost_ && wordStart != wordEnd) {
          SelectRange(wordStart, wordEnd);
          textHost_->ContextMenu(*this, e.pos, TextBoxHost::Menu::Spelling, -1);
        } else if (e.button == MouseButton::Right && textHost_) {
          textHost_->ContextMenu(*this, e.pos, inactive ? TextBoxHost::Menu::Inactive : TextBoxHost::Menu::Text, -1);
        }
      } else if (Preview()) {
        FollowLinkAt(link);
        return;
      } else if (textHost_) {
        SetFocus();
        SetCaret(PointAt(e.pos));
        textHost_->ContextMenu(*this, e.pos, TextBoxHost::Menu::Link, link);
      }
    } else if (wasPressed && armed && e.button == MouseButton::Left) {
      // A click inside the selection, not dragged: the caret goes there,
      // unless the release is over text that is not this box's own.
      const TextPoint at = PointAt(e.pos);
      if (!Editable() || InOwnText(at)) SetCaret(at);
    }
  }
  // Every release that reaches here ends typing sequences and tells the host, even when nothing
  // moved.
  if (!Preview() && !locked && !HasSelection()) ShowCaret();
  textAttributes_->EndSequences();
  textAttributes_->ClearPending();
  if (textHost_) textHost_->SelectionChanged(*this);
}

// Only sets the flag; the next MouseDown is ignored, and MouseUp does the work.
void TYKAbox::DoubleClick(const MouseEvent&) { input_.doubleClick = true; }

std::pair<TextPoint, TextPoint> TYKAbox::MarkedWordAt(TextPoint at) const {
  if (at.paragraph < 0 || at.paragraph >= ParagraphCount()) return {at, at};
  const std::string& marks = Paragraph(at.paragraph).spelling;
  // The spelling string runs alongside the text, with '!' at each marked character; indices past
  // its end count as unmarked.
  const auto marked = [&](int k) { return k >= 0 && static_cast<size_t>(k) < marks.size() && marks[static_cast<size_t>(k)] == '!'; };
  // The character the pointer is over: the one after the place, or the one before it.
  int from = marked(at.character) ? at.character : marked(at.character - 1) ? at.character - 1 : -1;
  if (from < 0) return {at, at};
  // Example: marks "..!!!." with the point at 3 gives from 3, which widens to the range 2 to 5.
  int to = from;
  while (marked(from - 1)) --from;
  while (marked(to)) ++to;
  return {{at.paragraph, from}, {at.paragraph, to}};
}

std::string TYKAbox::HintAt(Point local) const {
  const int32_t link = LinkAtPoint(local);
  // An empty string means no hint, either because there is no link under the point or because
  // there is no host.
  return link == -1 || !textHost_ ? std::string() : textHost_->LinkHint(const_cast<TYKAbox&>(*this), link);
}

CursorShape TYKAbox::CursorAt(Point local) const {
  if (text_.paragraphs.empty()) return CursorShape::Arrow;
  if (input_.dragging) return CursorShape::Drag;
  const TextPoint at = PointAt(local);
  // Reader: a preview, a locked box, or text that is not this box's own. The caret and drag shapes
  // are withheld there.
  const bool reader = Preview() || !InOwnText(at) || locked;
  const bool overLink = LinkAtPoint(local) >= 0;
  // Over the selection of editable text, the drag cursor wins over the link hand.
  if (!reader && InsideSelection(at)) return CursorShape::Drag;
  if (overLink) return CursorShape::Hand;
  return reader ? CursorShape::Arrow : CursorShape::IBeam;
}

void TYKAbox::FocusChanged(bool focused) {
  TDragCustomControl::FocusChanged(focused);
  // A text box (a page's, a cell's) is what the window's format commands
  // work on once it has the focus.
  if (focused && !Preview())
    if (DragHost* host = GetWorkspace()) {
      host->EditStart(*this);
      host->SetCurrentObject(*this);
    }
  if (!focused) {
    // Any press, drag or double-click in progress is dropped when focus leaves.
    input_ = {};
    // Read before HideCaret, which clears it.
    const bool shown = caretWanted_;
    HideCaret();
    // The caret keeps the blink: its ticks offer the focus back (below).
    if (shown && Editable()) {
      focusLost_ = true;
      // Set after HideCaret, which cleared the owner, so ticks keep coming to this box while it
      // lacks the focus.
      TheBlink().owner = this;
    }
  } else {
    focusLost_ = false;
    // A selection shows no caret.
    if (Editable() && !HasSelection()) ShowCaret();
  }
}

// ---- the caret

Rect TYKAbox::CaretRect() const {
  const CharPosition at = PositionOf(caret_.paragraph, caret_.character);
  if (!at.Valid()) return {};
  // Empty when the caret's position is not laid out; Invalidate and ShowRect then get an empty
  // rect.
  return Rect::Sized(at.x, at.y, kCaretWidth, at.lineHeight);
}

Rect TYKAbox::DropRect() const {
  if (!dropMark_) return {};
  const CharPosition at = PositionOf(dropMark_->paragraph, dropMark_->character);
  if (!at.Valid()) return {};
  return Rect::Sized(at.x, at.y, kCaretWidth, at.lineHeight);
}

void TYKAbox::ShowDropMark(std::optional<TextPoint> at) {
  // The old mark's rect is invalidated before the change so it is erased. A null point only
  // erases.
  Invalidate(DropRect());
  dropMark_ = at;
  const Rect r = DropRect();
  if (r.Empty()) return;
  Invalidate(r);
  ShowRect(r);
}

TYKAbox* TYKAbox::DropTargetAt(Point local) {
  for (Control* c = Root()->ControlAt(ToRoot(local)); c; c = c->Parent())
    if (auto* box = dynamic_cast<TYKAbox*>(c)) return box->Editable() && box->textHost_ == textHost_ ? box : this;
  return this;
}

void TYKAbox::FilesDroppedAt(Point local) {
  if (!Editable() || text_.paragraphs.empty()) return;
  const TextPoint at = PointAt(local);
  if (!InOwnText(at)) return;
  // Any drag in progress is ended and its marks erased before the caret moves to the drop point.
  EndPointerGesture();
  SetCaret(at);
  SetFocus();
  ShowCaret();
}

void TYKAbox::EndPointerGesture() {
  if (input_.dropBox) input_.dropBox->ShowDropMark(std::nullopt);
  if (dropMark_) ShowDropMark(std::nullopt);
  input_ = {};
}

void TYKAbox::ShowRect(const Rect& r) {
  for (Control* c = Parent(); c; c = c->Parent())
    if (auto* box = dynamic_cast<TYKAbox*>(c)) {
      // The rect is passed to the nearest enclosing box, in that box's own coordinates, and that
      // box passes it further up. With no enclosing box, nothing happens.
      const Point from = box->FromRoot(ToRoot({r.left, r.top}));
      box->ShowRect(Rect::Sized(from.x, from.y, r.Width(), r.Height()));
      return;
    }
}

void TYKAbox::ShowCaret() {
  if (!Editable() || text_.paragraphs.empty()) return;
  caretWanted_ = true;
  const Rect r = CaretRect();
  // The rect is repainted only when the caret turns on. When it is already on, the call only
  // scrolls and takes the blink.
  if (!caretOn_) {
    caretOn_ = true;
    Invalidate(r);
  }
  ShowRect(r);
  Blink& b = TheBlink();
  b.owner = this;
  if (b.service && !b.timer) {
    b.timer = &b.service->CreateTimer();
    b.timer->SetInterval(500);
    // The handler looks up the owner on each tick, so one timer serves whichever box currently
    // holds the caret.
    b.timer->SetHandler([] {
      if (TYKAbox* owner = TheBlink().owner) owner->BlinkTick();
    });
    b.timer->SetEnabled(true);
  } else if (b.timer) {
    b.timer->SetInterval(500);  // a fresh interval: the caret stays on while typing
  }
}

void TYKAbox::HideCaret() {
  caretWanted_ = false;
  if (caretOn_) {
    caretOn_ = false;
    Invalidate(CaretRect());
  }
  // Another box that took the blink meanwhile keeps it.
  if (TheBlink().owner == this) TheBlink().owner = nullptr;
}

void TYKAbox::BlinkTick() {
  if (focusLost_) {
    // A tick gives the box the focus back when nothing else in the window
    // took the keyboard meanwhile; the host says so, and does it.
    if (!Visible() || !Editable() || !textHost_ || !textHost_->RetakeFocus(*this)) return;
    focusLost_ = false;
    if (!Focused()) SetFocus();
    return;
  }
  // A caret that is not wanted, or a selection or paint lock, turns a lit caret off and stops it
  // toggling.
  if (!caretWanted_ || HasSelection() || paintLock_ > 0) {
    if (caretOn_) HideCaret();
    return;
  }
  // Each tick flips the caret and repaints only its own rect.
  caretOn_ = !caretOn_;
  Invalidate(CaretRect());
}

}  // namespace tolvane
