// The fields a reader types into: a one-line field (text, password, file)
// and a text box of several lines. In preview they take the keys of a plain
// line editor; what is typed is the value the form sends.
#pragma once

#include <string>
#include <vector>

#include "objects/form_field.h"
#include "objects/line_editor.h"

namespace tolvane {

class TextFieldControl : public FormFieldControl {
 public:
  TextFieldControl(TYKAoggetto& object, TYKApage& page, ObjectServices& services, bool multiLine);

  void Refresh() override;
  std::string GetValue() const override { return editor_.Text(); }
  void SetValue(std::string_view value) override;
  void ResetValue() override { SetValue({}); }
  // The caret's place in the text (a reader's typing).
  size_t Caret() const { return editor_.Caret(); }

 protected:
  // What the field shows when the page is shown.
  virtual std::string StoredText() const = 0;
  // The caret's place for a click at `local`.
  virtual size_t CaretAt(Point local) const = 0;
  // Scrolls the field so that the caret shows.
  virtual void KeepCaretInView() = 0;

  // Where the text goes: inside the bevel.
  Rect Inside() const;
  // The byte of `line` nearest to x pixels from its start.
  size_t NearestBoundary(std::string_view line, int x) const;

  bool KeyDown(const KeyEvent& key) override;
  bool KeyPress(unsigned char c) override;
  void MouseDown(const MouseEvent& e) override;
  CursorShape CursorAt(Point local) const override;

  FieldTextEditor editor_;
};

// inputStat 1, 2 and 3.
class TMyyEdit : public TextFieldControl {
 public:
  TMyyEdit(TYKAoggetto& object, TYKApage& page, ObjectServices& services);
  std::string UndoCaption() const override { return "Modifier une zone d'édition"; }
  bool Password() const;
  // What the field shows: the text, or one "#" for each of its characters.
  std::string ShownText() const;
  std::optional<std::string> ShownFieldText() const override { return ShownText(); }

 protected:
  Rect FieldSize() const override;
  std::string StoredText() const override;
  size_t CaretAt(Point local) const override;
  void KeepCaretInView() override;
  void Paint(Canvas& canvas) override;

 private:
  int scroll_ = 0;  // pixels of text left of the field
};

// inputStat 4 and inputDin 2.
class TMyyMemo : public TextFieldControl {
 public:
  TMyyMemo(TYKAoggetto& object, TYKApage& page, ObjectServices& services);
  std::string UndoCaption() const override { return "Modifier une zone de texte"; }
  // The text's lines, without their line breaks.
  std::vector<std::string> Lines() const;

 protected:
  Rect FieldSize() const override;
  std::string StoredText() const override;
  size_t CaretAt(Point local) const override;
  void KeepCaretInView() override;
  void Paint(Canvas& canvas) override;

 private:
  int RowsShown() const;
  int topLine_ = 0;
};

}  // namespace tolvane
