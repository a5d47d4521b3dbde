// The fields that offer a list of options: a list box (several rows shown,
// one or several selected) and a drop-down list (one option shown). A field
// of the document gets its options from its option list; a dynamic one is
// filled on the server and shows none here. In preview a reader changes the
// selection: a click or Up and Down in a list box, a click (the next option)
// or Up and Down in a drop-down list.
#pragma once

#include <string>
#include <vector>

#include "model/form_records.h"
#include "objects/form_field.h"

namespace tolvane {

class OptionListControl : public FormFieldControl {
 public:
  using FormFieldControl::FormFieldControl;

  void Refresh() override;
  // The value of the selected option; nothing when several can be selected.
  std::string GetValue() const override;
  // Selects the options whose value is `value`, compared in lower case.
  void SetValue(std::string_view value) override;
  void ResetValue() override { SelectOptions({}); }

  const std::vector<FormOption>& Options() const { return options_; }
  // Ascending option indices.
  const std::vector<size_t>& Selection() const { return selected_; }
  bool IsSelected(size_t option) const;
  // Only a list box may select several options.
  virtual bool MultipleSelection() const { return false; }

 protected:
  void SelectOptions(std::vector<size_t> options);
  // The option a reader's keys act on: the first selected one, else -1.
  int Current() const { return selected_.empty() ? -1 : static_cast<int>(selected_.front()); }

  std::vector<FormOption> options_;
  std::vector<size_t> selected_;
};

// inputStat 8 and inputDin 6.
class TMyyListBox : public OptionListControl {
 public:
  TMyyListBox(TYKAoggetto& object, TYKApage& page, ObjectServices& services);
  std::string UndoCaption() const override { return "Modifier une liste"; }
  void Refresh() override;
  bool MultipleSelection() const override;
  int TopRow() const { return topRow_; }

 protected:
  Rect FieldSize() const override;
  void Paint(Canvas& canvas) override;
  void MouseDown(const MouseEvent& e) override;
  bool KeyDown(const KeyEvent& key) override;

 private:
  int RowsShown() const;
  // More options than rows: a scroll bar takes the right of the field.
  bool Scrolls() const;
  // Where the rows are drawn: inside the bevel, left of any scroll bar.
  Rect Rows() const;
  void ShowRow(int row);
  int topRow_ = 0;
  int focusRow_ = 0;  // where the keys move from, framed while focused in preview
};

// inputStat 9 and inputDin 7.
class TMyyComboBox : public OptionListControl {
 public:
  TMyyComboBox(TYKAoggetto& object, TYKApage& page, ObjectServices& services);
  std::string UndoCaption() const override { return "Modifier une liste combo"; }
  // The text shown.
  std::string GetSecondValue() const override;

 protected:
  Rect FieldSize() const override;
  void Paint(Canvas& canvas) override;
  void MouseUp(const MouseEvent& e) override;
  bool KeyDown(const KeyEvent& key) override;

 private:
  void Step(int by, bool wrap);
};

}  // namespace tolvane
