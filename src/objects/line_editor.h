// The typing of a form field in preview: the text and its caret, moved and
// changed by the few keys a browser's field takes. A multi-line field breaks
// lines with CR LF and moves over such a pair as over one character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/control.h"

namespace tolvane {

class FieldTextEditor {
 public:
  explicit FieldTextEditor(bool multiLine) : multiLine_(multiLine) {}

  const std::string& Text() const { return text_; }
  // The caret goes to the end.
  void SetText(std::string_view text);
  size_t Caret() const { return caret_; }
  void SetCaret(size_t caret);

  // Left, Right, Home, End, Backspace, Delete, and Enter in a multi-line
  // field; false for a key it leaves to others.
  bool Key(Key key);
  // A character typed: false for control characters.
  bool Char(unsigned char c);

  // Where the caret stands: its line (split at line feeds) and the bytes
  // before it on that line.
  struct Place {
    size_t line = 0, column = 0;
  };
  Place CaretPlace() const;

 private:
  bool BreakBefore(size_t at) const;  // a CR LF pair ends at `at`
  bool BreakAt(size_t at) const;      // a CR LF pair starts at `at`
  size_t LineStart(size_t at) const;
  size_t LineEnd(size_t at) const;

  bool multiLine_;
  std::string text_;
  size_t caret_ = 0;
};

}  // namespace tolvane
