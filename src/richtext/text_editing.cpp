/*
 * Carries out the editing commands of one text box on its paragraph list. Each command holds an
 * Operation guard, which counts nesting and locks painting. It records one undo step through the
 * box, then edits the text bytes together with their parallel cell marks (font changes, objects,
 * links) and lays out again only the paragraphs it touched. Changed tells the host of the edit,
 * but only once the outermost Operation ends. Typed characters and deletions keep sequence state
 * (typing_, deleting_, the recorded range, typedAt_) so that consecutive keystrokes share one undo
 * step. A format command given with no selection becomes a pending value that the next typed
 * character takes.
 */
#include "richtext/text_editing.h"

#include <algorithm>
#include <utility>

#include "platform/messages.h"
#include "richtext/markup_host.h"
#include "richtext/markup_writer.h"
#include "richtext/text_attributes.h"
#include "richtext/text_box_host.h"

namespace tolvane {
namespace {

namespace pending {
// Bit flags kept in pendingFlags_, one per character value. A set flag means the matching pending
// field overrides the format in force; for example, a size command and then a colour command with
// no selection leave the flags at 2|1 = 3.
constexpr uint8_t kColour = 1, kSize = 2, kFace = 4, kPosition = 8, kStyle = 16;
}

// Only the space counts as blank for choosing a quote's direction, so after a tab or any other
// byte a quote comes out closing.
bool IsBlank(unsigned char c) { return c == ' '; }

}  // namespace

// One format command: which value, and what it does to a value.
struct TYKATextAttributes::Applied {
  // `which` picks the one field the command uses; Holds, To and Caption read no other field.
  explicit Applied(CharValue value) : which(value) {}
  CharValue which;
  uint32_t colour = 0;
  int32_t size = 0;
  AnsiString face;
  // `style` replaces the whole style, while `add` and `remove` are used only when `change` is
  // true.
  uint8_t style = 0, add = 0, remove = 0;
  bool change = false;  // style bits added and removed rather than set
  uint8_t position = 0;

  // With `change`, bits are added first and then removed, so a bit in both ends cleared: v=0101,
  // add=0010, remove=0100 gives 0011. Without `change`, `v` is ignored and the fixed style is
  // returned.
  uint8_t NewStyle(uint8_t v) const { return change ? static_cast<uint8_t>((v | add) & ~remove) : style; }
  // Whether `f` already shows what the command gives.
  bool Holds(const TMyFont& f) const {
    switch (which) {
      case CharValue::Colour: return f.colour == colour;
      case CharValue::Face: return f.face == face;
      case CharValue::Size: return f.size == size;
      // For a style change this compares with what the command would make of f's own style, so
      // adding a bit that is already set counts as held.
      case CharValue::Style: return f.style == NewStyle(f.style);
      case CharValue::Position: return f.position == position;
    }
    // Reached only for a value outside the five enumerators; such a command never counts as held.
    return false;
  }
  // Writes the single chosen field; a style change is worked out from f's current style, so any
  // bits not named by the command stay as they are.
  void To(TMyFont& f) const {
    switch (which) {
      case CharValue::Colour: f.colour = colour; break;
      case CharValue::Face: f.face = face; break;
      case CharValue::Size: f.size = size; break;
      case CharValue::Style: f.style = NewStyle(f.style); break;
      case CharValue::Position: f.position = position; break;
    }
  }
  // The value of `from` put into `f` (the one this command changes).
  static void CopyValue(CharValue which, const TMyFont& from, TMyFont& f) {
    switch (which) {
      case CharValue::Colour: f.colour = from.colour; break;
      case CharValue::Face: f.face = from.face; break;
      case CharValue::Size: f.size = from.size; break;
      case CharValue::Style: f.style = from.style; break;
      case CharValue::Position: f.position = from.position; break;
    }
  }
  // Same as To, but through setters, for the paragraph format and the stored font styles that
  // ApplyFormat changes in place.
  template <class Format>
  void To(Format& f) const {
    switch (which) {
      case CharValue::Colour: f.SetColour(colour); break;
      case CharValue::Face: f.SetFace(face); break;
      case CharValue::Size: f.SetSize(size); break;
      case CharValue::Style: f.SetStyle(NewStyle(f.Style())); break;
      case CharValue::Position: f.SetPosition(position); break;
    }
  }
  // The undo caption names only the added bits for a change command, and the whole style for a set
  // command.
  std::string Caption() const {
    switch (which) {
      case CharValue::Colour: return "Appliquer la couleur " + ColourName(colour);
      case CharValue::Face: return "Appliquer la police " + AnsiToUtf8(face);
      case CharValue::Size: return "Appliquer la taille de police " + std::to_string(size);
      case CharValue::Style: return "Appliquer le style de police : " + StyleWords(change ? add : style);
      case CharValue::Position: return std::string("Appliquer la police ") + PositionName(position);
    }
    return {};
  }
};

// ---- the format in force

TMyFont TYKATextAttributes::FormatAt(TextPoint at) const {
  // An empty box gives a default-constructed TMyFont.
  if (box_.ParagraphCount() == 0) return {};
  at = box_.Clamp(at);
  const TYKAparag& p = box_.Paragraph(at.paragraph);
  // FontAt gives the font change in force at this cell; with none, the paragraph's own format
  // applies.
  if (const TYKAFontStyle* f = p.FontAt(static_cast<size_t>(at.character))) return f->ToMyFont();
  return p.format.ToMyFont();
}

// -1 means no link, both for an empty box and for a point at or past the paragraph's cell count.
int32_t TYKATextAttributes::LinkAt(TextPoint at) const {
  if (box_.ParagraphCount() == 0) return -1;
  at = box_.Clamp(at);
  const TYKAparag& p = box_.Paragraph(at.paragraph);
  return static_cast<size_t>(at.character) < p.CellCount() ? p.LinkAt(static_cast<size_t>(at.character)) : -1;
}

TMyFont TYKATextAttributes::FormatBefore(TextPoint at) const {
  if (box_.ParagraphCount() == 0) return {};
  at = box_.Clamp(at);
  // A character typed at the very start takes the paragraph's own format.
  if (at.character == 0) return box_.Paragraph(at.paragraph).format.ToMyFont();
  // For example, {2,5} reads the format of character 4, the one the new character would follow.
  return FormatAt({at.paragraph, at.character - 1});
}

// The result is recomputed on every call into current_. InsertCharacter also rewrites current_, so
// the returned reference shows the latest value.
const TMyFont& TYKATextAttributes::CurrentFont() {
  current_ = box_.HasSelection() ? FormatAt(box_.SelectionStart()) : FormatBefore(box_.Caret());
  // Pending values override field by field: a pending size leaves the colour as the text shows it.
  if (pendingFlags_ & pending::kColour) current_.colour = pendingColour_;
  if (pendingFlags_ & pending::kSize) current_.size = pendingSize_;
  if (pendingFlags_ & pending::kFace) current_.face = pendingFace_;
  if (pendingFlags_ & pending::kStyle) current_.style = pendingStyle_;
  if (pendingFlags_ & pending::kPosition) current_.position = pendingPosition_;
  return current_;
}

// ---- sequences

void TYKATextAttributes::EndSequences() {
  // Both sequences end together, so the next keystroke or deletion records a fresh undo step.
  typing_ = deleting_ = false;
  recordedFirst_ = recordedLast_ = -1;
}

void TYKATextAttributes::ClearPending() { pendingFlags_ = 0; }

// Also keeps first..last, so that DeleteSelectionNow can tell whether a further deletion stays
// inside the paragraphs this step saved.
void TYKATextAttributes::Record(int first, int last, const std::string& caption, bool deletion) {
  box_.RecordUndo(first, last, caption, deletion);
  recordedFirst_ = first;
  recordedLast_ = last;
}

void TYKATextAttributes::Changed() {
  // Any pointer gesture in progress on the box ends here, whether the host hears now or later.
  box_.EndPointerGesture();
  // Inside a nested command only the flag is set. For example, DeleteRange calling JoinParagraphs
  // runs at depth 2, yet the host is told once, when depth returns to 0.
  if (depth_ > 0) {
    changed_ = true;
    return;
  }
  if (TextBoxHost* host = box_.TextHost()) host->TextChanged(box_);
}

// Reverses the constructor. The flag is cleared before Changed is called again, so that at depth 0
// Changed reaches the host instead of deferring.
TYKATextAttributes::Operation::~Operation() {
  --t_.depth_;
  t_.box_.UnlockPaint(false);
  if (t_.depth_ == 0 && t_.changed_) {
    t_.changed_ = false;
    t_.Changed();
  }
}

// Wraps the box's RereadRange; used after edits that change formats, links or objects, where
// layout alone is not enough.
void TYKATextAttributes::Remeasure(int first, int last) { box_.RereadRange(first, last); }

// ---- typing

unsigned char TYKATextAttributes::Typographic(unsigned char c, TextPoint at) const {
  const TextBoxHost* host = box_.TextHost();
  // A host with automatic quotes turned on is required; straight double and single quotes are the
  // only bytes that change.
  if (!host || !host->AutoQuotes() || (c != '"' && c != '\'')) return c;
  const TYKAparag& p = box_.Paragraph(at.paragraph);
  const auto before = at.character > 0 ? static_cast<unsigned char>(p.text[static_cast<size_t>(at.character - 1)]) : 0;
  // A quote opens at the paragraph's start, after a space, or right after a closing quote this
  // method itself returns. So `"` typed after a word gives the closing byte, and typed at the
  // start gives the opening byte.
  const bool opening = at.character == 0 || IsBlank(before) || before == 0x92 || before == 0x94;
  if (c == '"') return opening ? 0x93 : 0x94;
  return opening ? 0x91 : 0x92;
}

void TYKATextAttributes::InsertCharacter(unsigned char c) {
  // The guard is taken first, so every early return below still unlocks painting.
  const Operation op(*this);
  // Control characters below 32, an empty box and a caret outside the own text are all ignored.
  if (box_.ParagraphCount() == 0 || c < 32 || !OwnText(box_.Caret(), box_.Caret())) return;
  // A selection or a caret moved by something else (a search, an anchor)
  // since the last typed character starts a new step.
  if (typing_ && (box_.HasSelection() || box_.Caret() != typedAt_)) EndSequences();
  // The first character of a sequence deletes any selection, which records its own step, and then
  // records the typing step. Undo therefore restores the typed text and the deleted selection
  // separately.
  if (!typing_) {
    if (box_.HasSelection()) DeleteSelectionNow();
    EndSequences();
    // The step covers only the caret's paragraph.
    Record(box_.Caret().paragraph, box_.Caret().paragraph, "Insértion du texte");
    typing_ = true;
  }
  TextPoint at = box_.Caret();
  // A table stands alone in its paragraph: the text goes before or after it.
  if (box_.Paragraph(at.paragraph).BeginsWithTable()) {
    // When the caret is inside the table's paragraph, the text goes to the start of the new
    // paragraph that the split made.
    SplitAt(at);
    if (at.character != 0) at = {at.paragraph + 1, 0};
    else at.character = 0;
  }
  TYKAparag& p = box_.Paragraph(at.paragraph);
  const auto index = static_cast<size_t>(at.character);
  // current_ is the inherited format; with pending values it ends as the typed format, so the
  // toolbars show what was typed.
  current_ = FormatBefore(at);
  CharCell cell;
  if (pendingFlags_) {
    // The pending values make a format change for the new character, and
    // the text after it keeps the format it had.
    TMyFont typed = current_;
    if (pendingFlags_ & pending::kColour) typed.colour = pendingColour_;
    if (pendingFlags_ & pending::kSize) typed.size = pendingSize_;
    if (pendingFlags_ & pending::kFace) typed.face = pendingFace_;
    if (pendingFlags_ & pending::kStyle) typed.style = pendingStyle_;
    if (pendingFlags_ & pending::kPosition) typed.position = pendingPosition_;
    cell.font = AddFont(p, typed);
    // The following cell, if it had no change of its own, gets one for the old format; without it,
    // the typed character's format would run on over the rest of the paragraph.
    if (index < p.CellCount() && p.FontMark(index) < 0) p.SetFontMark(index, AddFont(p, current_));
    current_ = typed;
    // Pending values are used by this one character only.
    pendingFlags_ = 0;
  }
  // Typing at the end of a link extends it.
  cell.link = p.LinkAt(index > 0 ? index - 1 : 0);
  const unsigned char ch = Typographic(c, at);
  // Text and cells grow at the same index, keeping each byte aligned with its cell.
  p.text.insert(index, 1, static_cast<char>(ch));
  p.InsertCells(index, 1, cell);
  // The paragraph's spelling results are dropped on every edit that changes its text.
  p.spelling.clear();
  // A plain character takes its width from the looks the paragraph has, as
  // reading would give it; anything else (a format change, a link) is read
  // again in full.
  if (TypedIsPlain(p, index)) box_.LayoutRange(at.paragraph, at.paragraph);
  else Remeasure(at.paragraph, at.paragraph);
  box_.SetCaret({at.paragraph, at.character + 1});
  // The next keystroke compares the caret with this; any difference ends the sequence.
  typedAt_ = box_.Caret();
  Changed();
}

bool TYKATextAttributes::TypedIsPlain(const TYKAparag& p, size_t index) {
  // The typed cell must have no font change, link or object. The next cell, if there is one, needs
  // only no link and no object; a font change there is allowed. Typing inside a link therefore
  // rereads the whole paragraph.
  const auto plain = [&](size_t k) { return k < p.text.size() && p.FontMark(k) < 0 && p.LinkAt(k) == -1 && p.ObjectAt(k) < 0; };
  if (!plain(index)) return false;
  const bool next = index + 1 < p.text.size();
  return !next || (p.LinkAt(index + 1) == -1 && p.ObjectAt(index + 1) < 0);
}

// Builds from the paragraph's base style and appends. Each call adds a new entry, even for a font
// already in the list.
int32_t TYKATextAttributes::AddFont(TYKAparag& p, const TMyFont& font) {
  TYKAFontStyle f(p.format.Base());
  f.AssignFrom(font);
  f.SetPosition(font.position);
  p.fonts.push_back(f);
  return static_cast<int32_t>(p.fonts.size() - 1);
}

// ---- splitting and joining

bool TYKATextAttributes::OwnText(TextPoint start, TextPoint end) const {
  // Checks only paragraphs: the start's against FirstOwn, and the end's against EndOwn, which is
  // exclusive. Character positions are not checked.
  return start.paragraph >= box_.FirstOwn() && end.paragraph < box_.EndOwn();
}

void TYKATextAttributes::SplitParagraph() {
  const Operation op(*this);
  if (box_.ParagraphCount() == 0 || !OwnText(box_.Caret(), box_.Caret())) return;
  // Pending formats are dropped, not carried onto the new line.
  ClearPending();
  if (box_.HasSelection()) DeleteSelectionNow();
  EndSequences();
  const TextPoint at = box_.Caret();
  // Recorded on the caret's paragraph before the split makes the next one.
  Record(at.paragraph, at.paragraph, "Insértion du paragraphe");
  SplitAt(at);
  box_.SetCaret({at.paragraph + 1, 0});
  Changed();
}

void TYKATextAttributes::SplitAt(TextPoint at) {
  auto& ps = box_.Paragraphs().paragraphs;
  at = box_.Clamp(at);
  TYKAparag& p = *ps[static_cast<size_t>(at.paragraph)];
  const auto c = static_cast<size_t>(at.character);
  // The new paragraph starts from p's format and then takes the format before the split. An empty
  // new line thus goes on in the caret's look.
  auto q = std::make_unique<TYKAparag>();
  q->format = p.format;
  // The new line goes on in the format before the caret.
  q->format.AssignFrom(FormatBefore(at));
  q->origin = p.origin;
  const size_t cells = p.CellCount();
  q->text = p.text.substr(c);
  q->fontMarks = p.fontMarks.Slice(c, cells);
  q->objectMarks = p.objectMarks.Slice(c, cells);
  q->links = p.links.Slice(c, cells);
  // The moved cells take their format changes and objects with them.
  for (CellMark& m : q->fontMarks.List()) {
    // Each mark's index into p.fonts is replaced by an index into q's own list; out-of-range marks
    // become -1 and are erased below. Two marks naming font 3 copy it twice, as 0 and 1.
    if (static_cast<size_t>(m.value) < p.fonts.size()) {
      q->fonts.push_back(p.fonts[static_cast<size_t>(m.value)]);
      m.value = static_cast<int32_t>(q->fonts.size() - 1);
    } else {
      m.value = -1;
    }
  }
  for (CellMark& m : q->objectMarks.List()) {
    if (static_cast<size_t>(m.value) < p.objects.size()) {
      q->objects.push_back(p.objects[static_cast<size_t>(m.value)]);
      m.value = static_cast<int32_t>(q->objects.size() - 1);
    } else {
      m.value = -1;
    }
  }
  std::erase_if(q->fontMarks.List(), [](const CellMark& m) { return m.value < 0; });
  std::erase_if(q->objectMarks.List(), [](const CellMark& m) { return m.value < 0; });
  p.text.resize(c);
  p.TruncateCells(c);  // a plain end cell
  p.spelling.clear();
  // The new paragraph starts just below p with no height of its own; the Remeasure over both
  // paragraphs sets the real positions.
  q->top = p.bottom + 1;
  q->bottom = p.bottom;
  ps.insert(ps.begin() + at.paragraph + 1, std::move(q));
  Remeasure(at.paragraph, at.paragraph + 1);
}

void TYKATextAttributes::JoinParagraphs(int p) {
  const Operation op(*this);
  // A negative index or the last paragraph joins nothing.
  if (p < 0 || p + 1 >= box_.ParagraphCount()) return;
  std::string markup;
  // The join goes through markup: both paragraphs are written out, the second in join mode, and
  // read back as one paragraph that replaces the two.
  WriteWholeParagraph(box_.Paragraph(p), markup, kWriteSnapshot);
  WriteWholeParagraph(box_.Paragraph(p + 1), markup, kWriteJoin);
  markup += '\0';
  // The first paragraph's length is the joined index of the second's first character: "abc" + "de"
  // puts 'd' at 3.
  const auto seam = box_.Paragraph(p).text.size();
  box_.ReplaceParagraphs(p, 2, markup);
  // Where both had the same look the change at the seam says nothing.
  TYKAparag& joined = box_.Paragraph(p);
  const int32_t atSeam = seam < joined.CellCount() ? joined.FontMark(seam) : -1;
  if (atSeam >= 0 && static_cast<size_t>(atSeam) < joined.fonts.size() &&
      joined.fonts[static_cast<size_t>(atSeam)].ToMyFont() == FormatBefore({p, static_cast<int>(seam)}))
    joined.SetFontMark(seam, -1);
}

// ---- deleting

bool TYKATextAttributes::DeleteSelection() {
  // The public entry also drops pending formats. DeleteSelectionNow is called directly by commands
  // that already hold an Operation.
  const Operation op(*this);
  ClearPending();
  return DeleteSelectionNow();
}

bool TYKATextAttributes::DeleteSelectionNow() {
  if (!box_.HasSelection()) {
    box_.Markup().Messages().ShowError("SelectionMustExists");
    return false;
  }
  const TextPoint start = box_.SelectionStart(), end = box_.SelectionEnd();
  // The shared header and footer are not this text's to change.
  if (!OwnText(start, end)) return false;
  const TYKAparag& first = box_.Paragraph(start.paragraph);
  // True when exactly one cell in one paragraph is selected and it holds an object. Such a
  // deletion is always its own undo step and ends the sequences afterwards.
  const bool oneObject = start.paragraph == end.paragraph && end.character == start.character + 1 &&
                         static_cast<size_t>(start.character) < first.CellCount() &&
                         first.ObjectAt(static_cast<size_t>(start.character)) >= 0;
  if (oneObject) {
    EndSequences();
    Record(start.paragraph, end.paragraph, "Supprimer l'objet", true);
  } else if (!deleting_ || start.paragraph < recordedFirst_ || end.paragraph > recordedLast_) {
    // A deletion that reaches outside what the running sequence recorded
    // starts a step of its own: undo could not put those paragraphs back.
    EndSequences();
    Record(start.paragraph, end.paragraph, "Supprimer une sélection", true);
    deleting_ = true;
  }
  // Typing ends, so a character typed next records a new step.
  typing_ = false;
  DeleteRange(start, end);
  // A deletion within one paragraph keeps deleting_, so the next Delete or Backspace joins this
  // step. Three Backspaces in paragraph 4 record one step for 4..4.
  if (start.paragraph != end.paragraph || oneObject) EndSequences();
  box_.SetCaret(start);
  Changed();
  return true;
}

void TYKATextAttributes::RemoveCells(TYKAparag& p, int from, int to, std::vector<MarkupObject*>& removed) {
  // Bounds are clamped: `from` into [0, size] and `to` into [from, size]. With from=-2 and to=99
  // on "abcd", all four bytes go.
  from = std::clamp(from, 0, static_cast<int>(p.text.size()));
  to = std::clamp(to, from, static_cast<int>(p.text.size()));
  // Objects whose marks fall in [from, to) are collected before their cells are erased.
  for (const CellMark& m : p.objectMarks.List()) {
    if (m.at < from || m.at >= to) continue;
    if (MarkupObject* o = p.ObjectOf(static_cast<size_t>(m.at))) removed.push_back(o);
  }
  p.text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  p.EraseCells(static_cast<size_t>(from), static_cast<size_t>(to));
  p.spelling.clear();
}

void TYKATextAttributes::KeepFormat(TYKAparag& p, int at, const TMyFont& format) {
  // The cell after a deleted part shows what it showed before.
  if (static_cast<size_t>(at) >= p.CellCount() || p.FontMark(static_cast<size_t>(at)) >= 0) return;
  const TYKAFontStyle* before = at > 0 ? p.FontAt(static_cast<size_t>(at - 1)) : nullptr;
  // Compares with what will be in force after the deletion: the previous cell's font, or else the
  // paragraph format. A mark is added only when that differs.
  const TMyFont inForce = before ? before->ToMyFont() : p.format.ToMyFont();
  if (!(inForce == format)) p.SetFontMark(static_cast<size_t>(at), AddFont(p, format));
}

void TYKATextAttributes::DeleteRange(TextPoint start, TextPoint end) {
  auto& ps = box_.Paragraphs().paragraphs;
  // Read before anything moves, so that the first surviving cell can keep this look.
  const TMyFont remembered = FormatAt(end);
  std::vector<MarkupObject*> removed;
  if (start.paragraph == end.paragraph) {
    TYKAparag& p = *ps[static_cast<size_t>(start.paragraph)];
    RemoveCells(p, start.character, end.character, removed);
    KeepFormat(p, start.character, remembered);
    Remeasure(start.paragraph, start.paragraph);
  } else {
    TYKAparag& first = *ps[static_cast<size_t>(start.paragraph)];
    TYKAparag& last = *ps[static_cast<size_t>(end.paragraph)];
    // The first paragraph loses its tail and the last loses its head. The last paragraph's new
    // first cell keeps the remembered format.
    RemoveCells(first, start.character, static_cast<int>(first.text.size()), removed);
    RemoveCells(last, 0, end.character, removed);
    KeepFormat(last, 0, remembered);
    for (int i = start.paragraph + 1; i < end.paragraph; ++i) {
      TYKAparag& middle = *ps[static_cast<size_t>(i)];
      RemoveCells(middle, 0, static_cast<int>(middle.text.size()), removed);
    }
    // The middle paragraphs are dropped after their objects were collected.
    ps.erase(ps.begin() + start.paragraph + 1, ps.begin() + end.paragraph);
    const int p = start.paragraph;
    TYKAparag& head = *ps[static_cast<size_t>(p)];
    TYKAparag& tail = *ps[static_cast<size_t>(p) + 1];
    // A table keeps a paragraph of its own on both sides.
    if ((tail.BeginsWithTable() && end.character == 0 && !head.text.empty()) || head.BeginsWithTable()) {
      Remeasure(p, p + 1);
    } else if (head.text.empty()) {
      // The last paragraph takes the first one's place, with its own format.
      tail.top = head.top;
      ps.erase(ps.begin() + p);
      Remeasure(p, p);
    } else {
      // Runs inside the caller's Operation, so the host still hears once.
      JoinParagraphs(p);
    }
  }
  // Removed objects go to the host in one list, after every paragraph has settled.
  if (!removed.empty())
    if (TextBoxHost* host = box_.TextHost()) host->ObjectsRemoved(box_, removed);
}

// The key becomes a selection of one character, or of one paragraph break, which
// DeleteSelectionNow removes, so undo grouping follows its rules.
void TYKATextAttributes::DeleteForward() {
  const Operation op(*this);
  ClearPending();
  if (box_.ParagraphCount() == 0) return;
  if (box_.HasSelection()) {
    DeleteSelectionNow();
    return;
  }
  const TextPoint at = box_.Caret();
  const int length = static_cast<int>(box_.Paragraph(at.paragraph).text.size());
  // A table's paragraph joins nothing.
  if (at.character >= length && at.paragraph + 1 < box_.EndOwn() &&
      (box_.Paragraph(at.paragraph).BeginsWithTable() || box_.Paragraph(at.paragraph + 1).BeginsWithTable()))
    return;
  // Inside a paragraph this selects the next character. At its end, it selects up to the next
  // paragraph's start (EndOwn is exclusive), which joins the two.
  if (at.character < length) box_.SelectRange(at, {at.paragraph, at.character + 1});
  else if (at.paragraph + 1 < box_.EndOwn()) box_.SelectRange(at, {at.paragraph + 1, 0});
  else return;  // the end of the own text
  DeleteSelectionNow();
}

void TYKATextAttributes::DeleteBackward() {
  const Operation op(*this);
  ClearPending();
  // One step left, then as Delete (which takes a selection as it is); at the
  // start of the own text there is no step, and the character after the
  // caret goes.
  if (box_.ParagraphCount() > 0 && !box_.HasSelection()) {
    const TextPoint at = box_.Caret();
    if (at.character > 0) {
      box_.SetCaret({at.paragraph, at.character - 1});
    } else if (at.paragraph > box_.FirstOwn()) {
      // The table before stays where it is: Backspace does not reach into it.
      if (box_.Paragraph(at.paragraph - 1).BeginsWithTable()) return;
      // For example, caret {3,0} with a paragraph 2 of 7 bytes moves to {2,7}, and DeleteForward
      // then joins paragraph 3 into 2.
      box_.SetCaret({at.paragraph - 1, static_cast<int>(box_.Paragraph(at.paragraph - 1).text.size())});
    }
  }
  // DeleteForward nests its own Operation and clears pending values again.
  DeleteForward();
}

// ---- objects

bool TYKATextAttributes::InsertObject(TYKAoggetto& object, bool takeFocus) {
  const Operation op(*this);
  TextBoxHost* host = box_.TextHost();
  if (!host || box_.ParagraphCount() == 0 || !OwnText(box_.Caret(), box_.Caret())) return false;
  ClearPending();
  if (box_.HasSelection()) DeleteSelectionNow();
  EndSequences();
  TextPoint at = box_.Caret();
  MarkupObject* placed = host->PlaceObject(box_, object, takeFocus);
  // Nothing is recorded when the host does not place the object.
  if (!placed) return false;
  Record(at.paragraph, at.paragraph, "Insértion du objet");
  // A table gets a paragraph of its own; anything put into a table's
  // paragraph splits it first.
  if (placed->IsTable()) {
    // For "abcdef" with the caret at 3: the split gives "abc" | "def" and moves to {p+1,0}. Since
    // "def" is not empty, a split at 0 gives "" | "def", and the table goes into the empty
    // paragraph.
    if (at.character != 0) {
      SplitAt(at);
      at = {at.paragraph + 1, 0};
    }
    if (!box_.Paragraph(at.paragraph).text.empty()) SplitAt(at);
  } else if (box_.Paragraph(at.paragraph).BeginsWithTable()) {
    SplitAt(at);
    if (at.character != 0) at = {at.paragraph + 1, 0};
  }
  TYKAparag& p = box_.Paragraph(at.paragraph);
  const auto index = static_cast<size_t>(at.character);
  CharCell cell;
  cell.link = p.LinkAt(index > 0 ? index - 1 : 0);
  // The object joins the paragraph's list, and the cell holds its index.
  p.objects.push_back(placed);
  cell.object = static_cast<int32_t>(p.objects.size() - 1);
  // The text gains one space so text and cells keep the same length.
  p.text.insert(index, 1, ' ');
  p.InsertCells(index, 1, cell);
  p.spelling.clear();
  Remeasure(at.paragraph, at.paragraph);
  box_.SetCaret({at.paragraph, at.character + 1});
  Changed();
  return true;
}

// ---- pasting

bool TYKATextAttributes::PasteParagraphs(std::string_view markup, const PasteRemap* remap, const std::string& caption) {
  const Operation op(*this);
  if (box_.ParagraphCount() == 0 || !OwnText(box_.SelectionStart(), box_.SelectionEnd())) return false;
  ClearPending();
  if (box_.HasSelection()) DeleteSelectionNow();
  EndSequences();
  const TextPoint at = box_.Caret();
  // An empty caption records no step.
  if (!caption.empty()) Record(at.paragraph, at.paragraph, caption);
  ParagraphList read;
  ReadParagraphs(read, markup, kOwnText, box_.Markup(), false, remap);
  if (read.empty()) return false;
  const int n = static_cast<int>(read.size());
  // After the split, the n read paragraphs sit between the head (at.paragraph) and the tail
  // (at.paragraph + n + 1).
  SplitAt(at);
  box_.ReplaceParagraphs(at.paragraph + 1, 0, std::move(read));
  // The seams: the last pasted paragraph and the tail first, so that the
  // caret's place is known, then the head and the first pasted one.
  const auto tableAt = [&](int p) { return box_.Paragraph(p).BeginsWithTable(); };
  const int last = at.paragraph + n;
  TextPoint caret{last, static_cast<int>(box_.Paragraph(last).text.size())};
  // The last pasted paragraph is joined with the tail first; this does not shift the head's index.
  if (!tableAt(last) && !tableAt(last + 1)) JoinParagraphs(last);
  if (!tableAt(at.paragraph) && !tableAt(at.paragraph + 1)) {
    // For a head "ab" with "XY" pasted, the caret {p+1,2} becomes {p+1,4} here and then {p,4}
    // after the join. With n > 1, only the paragraph index drops by one.
    if (n == 1) caret.character += static_cast<int>(box_.Paragraph(at.paragraph).text.size());
    JoinParagraphs(at.paragraph);
    --caret.paragraph;
  }
  box_.SetCaret(caret);
  Changed();
  return true;
}

// ---- replacing

bool TYKATextAttributes::ReplaceSelection(std::string_view text) {
  const Operation op(*this);
  const TextPoint start = box_.SelectionStart(), end = box_.SelectionEnd();
  // Only a selection within one paragraph is replaced; any other selection gets an information
  // message.
  if (start.paragraph != end.paragraph) {
    box_.Markup().Messages().ShowInformation(
        "Funzione non disponibile per parole non comprese interamente in un paragrafo.");
    return false;
  }
  ClearPending();
  EndSequences();
  Record(start.paragraph, start.paragraph, "Remplacer la sélection par : " + AnsiToUtf8(text));
  TYKAparag& p = box_.Paragraph(start.paragraph);
  const TMyFont remembered = FormatAt(end);
  // Cell counts are matched first, then the bytes are overwritten. Selecting 5 and giving "ab"
  // removes cells start+2..end; giving "abcdefg" inserts 2 cells at the end.
  const int selected = end.character - start.character, wanted = static_cast<int>(text.size());
  std::vector<MarkupObject*> removed;
  if (selected > wanted) {
    RemoveCells(p, start.character + wanted, end.character, removed);
    KeepFormat(p, start.character + wanted, remembered);
  } else if (wanted > selected) {
    CharCell plain;
    // The new cells take the link of the last selected character.
    plain.link = end.character > 0 ? p.LinkAt(static_cast<size_t>(end.character - 1)) : -1;
    p.InsertCells(static_cast<size_t>(end.character), static_cast<size_t>(wanted - selected), plain);
    p.text.insert(static_cast<size_t>(end.character), static_cast<size_t>(wanted - selected), ' ');
  }
  for (int k = 0; k < wanted; ++k) {
    const auto at = static_cast<size_t>(start.character + k);
    // An object in an overwritten cell is detached and reported, since its cell now holds text.
    if (p.ObjectAt(at) >= 0) {
      if (MarkupObject* o = p.ObjectOf(at)) removed.push_back(o);
      p.SetObject(at, -1);
    }
    p.text[static_cast<size_t>(start.character + k)] = text[static_cast<size_t>(k)];
  }
  p.spelling.clear();
  Remeasure(start.paragraph, start.paragraph);
  if (!removed.empty())
    if (TextBoxHost* host = box_.TextHost()) host->ObjectsRemoved(box_, removed);
  // The new text becomes the selection.
  box_.SelectRange(start, {start.paragraph, start.character + wanted});
  Changed();
  return true;
}

// ---- character formats

void TYKATextAttributes::ApplyColour(uint32_t colour) {
  Applied a(CharValue::Colour);
  // The colour is cut to its low 24 bits.
  a.colour = colour & 0xFFFFFF;
  ApplyFormat(a);
}

void TYKATextAttributes::ApplyFace(std::string_view face) {
  Applied a(CharValue::Face);
  a.face = AnsiString(face);
  ApplyFormat(a);
}

void TYKATextAttributes::ApplySize(int32_t size) {
  Applied a(CharValue::Size);
  a.size = size;
  ApplyFormat(a);
}

void TYKATextAttributes::ApplyStyle(uint8_t style) {
  Applied a(CharValue::Style);
  a.style = style & style_bits::kMask;
  ApplyFormat(a);
}

void TYKATextAttributes::ChangeStyle(uint8_t add, uint8_t remove) {
  Applied a(CharValue::Style);
  // Bits are changed relative to each cell's own style rather than set outright.
  a.change = true;
  a.add = add & style_bits::kMask;
  a.remove = remove & style_bits::kMask;
  ApplyFormat(a);
}

void TYKATextAttributes::ApplyPosition(uint8_t position) {
  Applied a(CharValue::Position);
  a.position = position;
  ApplyFormat(a);
}

void TYKATextAttributes::ApplyFormat(const Applied& a) {
  const Operation op(*this);
  if (box_.ParagraphCount() == 0) return;
  EndSequences();
  // With no selection, the command becomes a pending value for the next typed character.
  if (!box_.HasSelection()) {
    // Kept for the next typed character.
    const TMyFont now = CurrentFont();
    switch (a.which) {
      case CharValue::Colour: pendingColour_ = a.colour, pendingFlags_ |= pending::kColour; break;
      case CharValue::Size: pendingSize_ = a.size, pendingFlags_ |= pending::kSize; break;
      case CharValue::Face: pendingFace_ = a.face, pendingFlags_ |= pending::kFace; break;
      // The pending style is worked out from the current font, earlier pending style included, so
      // bold and then italic gives both.
      case CharValue::Style: pendingStyle_ = a.NewStyle(now.style), pendingFlags_ |= pending::kStyle; break;
      case CharValue::Position: pendingPosition_ = a.position, pendingFlags_ |= pending::kPosition; break;
    }
    // Refreshes current_ so it shows the new pending value.
    CurrentFont();
    return;
  }
  // With a selection, earlier pending values are dropped.
  ClearPending();
  const TextPoint start = box_.SelectionStart(), end = box_.SelectionEnd();
  if (!OwnText(start, end)) return;
  Record(start.paragraph, end.paragraph, a.Caption());
  const TMyFont remembered = FormatAt(end);
  auto& ps = box_.Paragraphs().paragraphs;
  // The format change of cell mark `m` takes the command: on a copy of its
  // format, which other changes may share.
  auto changeMark = [&](TYKAparag& p, CellMark& m) {
    if (m.value < 0 || static_cast<size_t>(m.value) >= p.fonts.size()) return;
    TYKAFontStyle changed = p.fonts[static_cast<size_t>(m.value)];
    a.To(changed);
    // The change goes onto an appended copy, so any other marks that share the old entry keep
    // their look.
    p.fonts.push_back(changed);
    m.value = static_cast<int32_t>(p.fonts.size() - 1);
  };
  // Every format change of cells [from, to) of `p`.
  auto changeCells = [&](TYKAparag& p, int from, int to) {
    for (CellMark& m : p.fontMarks.List())
      if (m.at >= std::max(from, 0) && m.at < to) changeMark(p, m);
  };
  {
    TYKAparag& p = *ps[static_cast<size_t>(start.paragraph)];
    const auto s = static_cast<size_t>(start.character);
    // The first cell gets the command either through its own mark or through a new mark, unless it
    // already shows the value.
    const TMyFont atStart = FormatAt(start);
    if (!a.Holds(atStart)) {
      TMyFont changed = atStart;
      a.To(changed);
      const int32_t f = s < p.CellCount() ? p.FontMark(s) : -1;
      if (f >= 0 && static_cast<size_t>(f) < p.fonts.size()) {
        changeCells(p, static_cast<int>(s), static_cast<int>(s) + 1);
      } else if (s < p.CellCount()) {
        p.SetFontMark(s, AddFont(p, changed));
      }
    }
    const int to = start.paragraph == end.paragraph ? end.character : static_cast<int>(p.text.size());
    // Then the first paragraph's later marks, up to the selection's end or the paragraph's end.
    // Unmarked cells follow the start cell's change.
    changeCells(p, start.character + 1, to);
  }
  // Paragraphs wholly inside the selection change their own format and every stored font in place.
  for (int i = start.paragraph + 1; i < end.paragraph; ++i) {
    TYKAparag& p = *ps[static_cast<size_t>(i)];
    a.To(p.format);
    for (TYKAFontStyle& f : p.fonts) a.To(f);
  }
  if (end.paragraph != start.paragraph) {
    TYKAparag& p = *ps[static_cast<size_t>(end.paragraph)];
    a.To(p.format);
    changeCells(p, 0, end.character);
  }
  // The text after the selection keeps its value.
  TMyFont given = remembered;
  a.To(given);
  if (!(given == remembered)) {
    TYKAparag& p = *ps[static_cast<size_t>(end.paragraph)];
    const auto e = static_cast<size_t>(end.character);
    // A cell after the selection with its own change is left alone. Otherwise it gets its current
    // look with only this command's value put back. Bold on "ab|cd" with no marks gives a plain
    // mark at 2.
    if (e < p.text.size() && p.FontMark(e) < 0) {
      TMyFont restored = FormatAt(end);
      Applied::CopyValue(a.which, remembered, restored);
      p.SetFontMark(e, AddFont(p, restored));
    }
  }
  Remeasure(start.paragraph, end.paragraph);
  // Refreshes current_ for the toolbars.
  CurrentFont();
  Changed();
}

bool TYKATextAttributes::ApplyLink(TYKAoggetto* link) {
  const Operation op(*this);
  if (!box_.HasSelection()) {
    box_.Markup().Messages().ShowInformation("Selection must exists!");
    return false;
  }
  ClearPending();
  EndSequences();
  const TextPoint start = box_.SelectionStart(), end = box_.SelectionEnd();
  if (!OwnText(start, end)) return false;
  Record(start.paragraph, end.paragraph, "Insérer le lien ");
  TextBoxHost* host = box_.TextHost();
  // -1 (no link) when the link or the host is missing.
  const int32_t value = link && host ? host->LinkValueOf(box_, link) : -1;
  for (int i = start.paragraph; i <= end.paragraph; ++i) {
    TYKAparag& p = box_.Paragraph(i);
    const int from = i == start.paragraph ? start.character : 0;
    // A paragraph covered to its end takes its end cell too.
    const int to = i == end.paragraph ? end.character : static_cast<int>(p.text.size()) + 1;
    // `to` is capped by CellCount. For "abc" covered to its end, `to` is 4, which also reaches the
    // end cell.
    if (from < to) p.SetLinks(static_cast<size_t>(from), std::min(static_cast<size_t>(to), p.CellCount()), value);
  }
  Remeasure(start.paragraph, end.paragraph);
  Changed();
  return true;
}

}  // namespace tolvane
