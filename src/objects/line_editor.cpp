/*
 * Keeps a field's text and a caret byte offset, and moves or edits them one key or character at a
 * time. CR LF pairs are handled through BreakBefore and BreakAt, so Left, Right, Backspace and
 * Delete each step over a pair as one character. Home and End look only at line feeds, and only
 * when the field is multi-line; a single-line field treats its whole text as one line.
 */
#include "objects/line_editor.h"

#include <algorithm>

namespace tolvane {

void FieldTextEditor::SetText(std::string_view text) {
  text_ = std::string(text);
  caret_ = text_.size();
}

void FieldTextEditor::SetCaret(size_t caret) {
  caret_ = std::min(caret, text_.size());
  // BreakBefore(caret_ + 1) holds when a CR sits just before the caret and an LF just after it, so
  // the caret steps back before the CR. For example, in "a\r\nb" caret 2 becomes 1. A caret at the
  // end fails the `at <= size` test.
  if (BreakBefore(caret_ + 1) && text_[caret_] == '\n') --caret_;  // never between CR and LF
}

bool FieldTextEditor::BreakBefore(size_t at) const {
  return at >= 2 && at <= text_.size() && text_[at - 2] == '\r' && text_[at - 1] == '\n';
}

bool FieldTextEditor::BreakAt(size_t at) const {
  return at + 2 <= text_.size() && text_[at] == '\r' && text_[at + 1] == '\n';
}

size_t FieldTextEditor::LineStart(size_t at) const {
  if (!multiLine_) return 0;
  // The search starts at at - 1, so an LF exactly at `at` is not counted. The at == 0 test keeps
  // at - 1 from wrapping. For example, in "ab\r\ncd" at 4 finds the LF at 3, so the line starts at
  // 4.
  const size_t lf = at == 0 ? std::string::npos : text_.rfind('\n', at - 1);
  return lf == std::string::npos ? 0 : lf + 1;
}

size_t FieldTextEditor::LineEnd(size_t at) const {
  if (!multiLine_) return text_.size();
  size_t end = text_.find('\n', at);
  if (end == std::string::npos) return text_.size();
  // End stops before the CR of a pair, not between the CR and the LF. For example, in "ab\r\ncd"
  // at 0 finds the LF at 3 and returns 2.
  if (end > 0 && text_[end - 1] == '\r') --end;
  return end;
}

bool FieldTextEditor::Key(tolvane::Key key) {
  switch (key) {
    case Key::Left:
      if (caret_ > 0) caret_ -= BreakBefore(caret_) ? 2 : 1;
      return true;
    case Key::Right:
      if (caret_ < text_.size()) caret_ += BreakAt(caret_) ? 2 : 1;
      return true;
    case Key::Home: caret_ = LineStart(caret_); return true;
    case Key::End: caret_ = LineEnd(caret_); return true;
    case Key::Backspace:
      if (caret_ > 0) {
        const size_t n = BreakBefore(caret_) ? 2 : 1;
        text_.erase(caret_ - n, n);
        caret_ -= n;
      }
      return true;
    case Key::Delete:
      if (caret_ < text_.size()) text_.erase(caret_, BreakAt(caret_) ? 2 : 1);
      return true;
    case Key::Enter:
      if (!multiLine_) return false;
      text_.insert(caret_, "\r\n");
      caret_ += 2;
      return true;
    default: return false;
  }
}

bool FieldTextEditor::Char(unsigned char c) {
  // Bytes of 0x80 and above are taken one at a time, so a multi-byte character arrives in several
  // calls.
  if (c < 0x20 || c == 0x7F) return false;
  text_.insert(caret_, 1, static_cast<char>(c));
  ++caret_;
  return true;
}

FieldTextEditor::Place FieldTextEditor::CaretPlace() const {
  const size_t start = LineStart(caret_);
  return {static_cast<size_t>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(start), '\n')),
          caret_ - start};
}

}  // namespace tolvane
