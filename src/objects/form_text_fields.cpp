/*
 * Shows and edits the form fields a reader types into: a one-line field and a text box of several
 * lines, both built on a shared base that owns a line editor. Refresh reloads the text stored in
 * the bound object into the editor. In preview, keys, characters and left clicks go to the editor;
 * then the subclass scrolls so the caret shows, and the control is repainted. Outside preview,
 * input goes to the form field base. The one-line field scrolls by pixels, the text box by whole
 * lines.
 */
#include "objects/form_text_fields.h"

#include <algorithm>

#include "model/form_records.h"
#include "model/object.h"
#include "objects/form_paint.h"

namespace tolvane {
namespace {

// Pixels the sunken border takes on each side; Inside removes it from all four edges.
constexpr int kBevel = 2;
constexpr int kTextInset = 2;  // between the bevel and the first character
// Characters shown by a one-line field whose stored size is 0.
constexpr uint8_t kDefaultEditSize = 20;

// A stored 0 means unset and gives `fallback`; any of 1..255 is used as it stands. For example,
// size 0 gives 20 characters.
int OrDefault(uint8_t stored, int fallback) { return stored > 0 ? stored : fallback; }

}  // namespace

// ---- what both share

TextFieldControl::TextFieldControl(TYKAoggetto& object, TYKApage& page, ObjectServices& services, bool multiLine)
    : FormFieldControl(object, page, services), editor_(multiLine) {}

// The base refreshes first; SetValue then replaces whatever was typed in preview with the stored
// text.
void TextFieldControl::Refresh() {
  FormFieldControl::Refresh();
  SetValue(StoredText());
}

void TextFieldControl::SetValue(std::string_view value) {
  editor_.SetText(value);
  // The caret goes back to the start, and KeepCaretInView then scrolls the field back to the start
  // too.
  editor_.SetCaret(0);
  KeepCaretInView();
  Invalidate();
}

Rect TextFieldControl::Inside() const {
  const Rect r = ClientRect();
  return {r.left + kBevel, r.top + kBevel, r.right - kBevel, r.bottom - kBevel};
}

// Each prefix is measured again, so the cost grows with the square of the line's length. For
// example, with character 0 over pixels 0..6 and character 1 over 6..14: x = 2 is below (0+6+1)/2
// = 3 and gives 0; x = 5 passes 3 but is below (6+14+1)/2 = 10 and gives 1; an x past every
// midpoint gives line.size().
size_t TextFieldControl::NearestBoundary(std::string_view line, int x) const {
  // Past the middle of a character, the caret goes after it.
  int before = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const int after = TextWidth(line.substr(0, i + 1));
    if (x < (before + after + 1) / 2) return i;
    before = after;
  }
  return line.size();
}

bool TextFieldControl::KeyDown(const KeyEvent& key) {
  // Outside preview the key is handled as it is while editing the page; in preview, Ctrl and Alt
  // combinations are left unhandled.
  if (!Preview()) return FormFieldControl::KeyDown(key);
  if (key.modifiers.ctrl || key.modifiers.alt) return false;
  // A key the editor does not take returns false without a repaint.
  if (!editor_.Key(key.key)) return false;
  KeepCaretInView();
  Invalidate();
  return true;
}

bool TextFieldControl::KeyPress(unsigned char c) {
  if (!Preview()) return FormFieldControl::KeyPress(c);
  if (!editor_.Char(c)) return false;
  KeepCaretInView();
  Invalidate();
  return true;
}

void TextFieldControl::MouseDown(const MouseEvent& e) {
  // The base handler runs on every click; only a left click in preview moves the caret.
  FormFieldControl::MouseDown(e);
  if (!Preview() || e.button != MouseButton::Left) return;
  editor_.SetCaret(CaretAt(e.pos));
  KeepCaretInView();
  Invalidate();
}

CursorShape TextFieldControl::CursorAt(Point local) const {
  return Preview() ? CursorShape::IBeam : FormFieldControl::CursorAt(local);
}

// ---- one line

TMyyEdit::TMyyEdit(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : TextFieldControl(object, page, services, false) {}

// The type is read from the bound object on each call, so a change to the record shows at the next
// paint.
bool TMyyEdit::Password() const { return FormFieldView(BoundObject()).Type() == FormFieldType::Password; }

std::string TMyyEdit::ShownText() const {
  // One '#' for each byte of the editor's text.
  return Password() ? std::string(editor_.Text().size(), '#') : editor_.Text();
}

Rect TMyyEdit::FieldSize() const {
  // The width is the stored size in characters times the character width; the height comes from
  // the metrics alone.
  return Rect::Sized(0, 0, OrDefault(FormFieldView(BoundObject()).Size(), kDefaultEditSize) * Metrics().charWidth,
                     Metrics().editHeight);
}

std::string TMyyEdit::StoredText() const {
  const FormFieldView field(BoundObject());
  // The stored value is shown only when the field is set to show its initial value; otherwise the
  // field starts empty.
  return field.ShowsInitialValue() ? field.Value() : std::string();
}

size_t TMyyEdit::CaretAt(Point local) const {
  // The click is turned into a position in the text: minus the bevel and the inset, plus the
  // scroll. The shown text is measured, so a password field maps clicks onto the '#' characters.
  return NearestBoundary(ShownText(), local.x - Inside().left - kTextInset + scroll_);
}

void TMyyEdit::KeepCaretInView() {
  // The room is never below 1 pixel, even in a very small field. Example: with 100 pixels of room,
  // scroll 0 and the caret at 130, scroll becomes 30; if the caret then moves back to 20, scroll
  // becomes 20.
  const int room = std::max(1, Inside().Width() - 2 * kTextInset);
  const int caretX = TextWidth(std::string_view(ShownText()).substr(0, editor_.Caret()));
  if (caretX - scroll_ > room) scroll_ = caretX - room;
  if (caretX < scroll_) scroll_ = caretX;
}

void TMyyEdit::Paint(Canvas& canvas) {
  // The clip keeps text scrolled off the left side inside the bevel; Save and Restore pair up
  // around it.
  const Rect inside = PaintSunkenField(canvas, ClientRect());
  canvas.Save();
  canvas.Clip(inside);
  const int x = inside.left + kTextInset - scroll_;
  const std::string shown = ShownText();
  canvas.DrawText({x, Baseline(inside.top, inside.Height())}, Font(form_colours::kText), shown);
  // The caret is drawn only in preview while the control has the focus.
  if (Preview() && Focused())
    PaintCaret(canvas, x + TextWidth(std::string_view(shown).substr(0, editor_.Caret())), inside.top, inside.Height());
  canvas.Restore();
}

// ---- several lines

TMyyMemo::TMyyMemo(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : TextFieldControl(object, page, services, true) {}

Rect TMyyMemo::FieldSize() const {
  // The dynamic field keeps its columns and rows at the same places.
  const TYKAoggetto& o = BoundObject();
  // Columns and rows are read at their record offsets; 0 gives the text box defaults. The height
  // adds 4 pixels to the rows.
  const int columns = OrDefault(o.U8(form_field_rec::kColumns), kDefaultTextBoxColumns);
  const int rows = OrDefault(o.U8(form_field_rec::kRows), kDefaultTextBoxRows);
  return Rect::Sized(0, 0, columns * Metrics().charWidth, rows * Metrics().itemHeight + 4);
}

std::string TMyyMemo::StoredText() const {
  // A dynamic text box is filled on the server: here it is empty.
  if (Dynamic()) return {};
  const FormFieldView field(BoundObject());
  return field.ShowsInitialValue() ? field.InitialText() : std::string();
}

// The text is split at LF, and a CR before the LF is dropped, so CR LF and LF texts give the same
// lines. There is always at least one line: "" gives one empty line, and "a\r\nb\n" gives "a", "b"
// and "".
std::vector<std::string> TMyyMemo::Lines() const {
  std::vector<std::string> lines;
  const std::string& text = editor_.Text();
  size_t from = 0;
  for (;;) {
    const size_t lf = text.find('\n', from);
    std::string line = text.substr(from, lf == std::string::npos ? std::string::npos : lf - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (lf == std::string::npos) break;
    from = lf + 1;
  }
  return lines;
}

// Both the divisor and the result are kept at 1 or more.
int TMyyMemo::RowsShown() const { return std::max(1, Inside().Height() / std::max(1, Metrics().itemHeight)); }

size_t TMyyMemo::CaretAt(Point local) const {
  const std::vector<std::string> lines = Lines();
  // A click above the first row counts as row 0, and a row past the text picks the last line;
  // Lines never returns an empty list, so lines.size() - 1 cannot wrap.
  const int row = std::max(0, (local.y - Inside().top) / std::max(1, Metrics().itemHeight));
  const size_t line = std::min(lines.size() - 1, static_cast<size_t>(topLine_ + row));
  size_t offset = 0;  // the line's first byte in the text
  const std::string& text = editor_.Text();
  // The line's start is found in the raw text, so a CR dropped by Lines is still counted in the
  // offset.
  for (size_t i = 0; i < line; ++i) offset = text.find('\n', offset) + 1;
  return offset + NearestBoundary(lines[line], local.x - Inside().left - kTextInset);
}

void TMyyMemo::KeepCaretInView() {
  const int line = static_cast<int>(editor_.CaretPlace().line);
  if (line < topLine_) topLine_ = line;
  if (line >= topLine_ + RowsShown()) topLine_ = line - RowsShown() + 1;
}

void TMyyMemo::Paint(Canvas& canvas) {
  const Rect inside = PaintSunkenField(canvas, ClientRect());
  canvas.Save();
  canvas.Clip(inside);
  const int rowHeight = Metrics().itemHeight;
  const std::vector<std::string> lines = Lines();
  const FontSpec font = Font(form_colours::kText);
  // Drawing stops at the first row whose top is past the inside; a row cut off at the bottom is
  // clipped.
  for (size_t i = static_cast<size_t>(topLine_); i < lines.size(); ++i) {
    const int top = inside.top + (static_cast<int>(i) - topLine_) * rowHeight;
    if (top >= inside.bottom) break;
    canvas.DrawText({inside.left + kTextInset, Baseline(top, rowHeight)}, font, lines[i]);
  }
  if (Preview() && Focused()) {
    const FieldTextEditor::Place at = editor_.CaretPlace();
    const int top = inside.top + (static_cast<int>(at.line) - topLine_) * rowHeight;
    // Only the line used to measure the caret is clamped; the caret's row still comes from its own
    // line number.
    const std::string& line = lines[std::min(at.line, lines.size() - 1)];
    PaintCaret(canvas, inside.left + kTextInset + TextWidth(std::string_view(line).substr(0, at.column)), top,
               rowHeight);
  }
  canvas.Restore();
}

}  // namespace tolvane
