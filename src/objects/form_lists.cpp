/*
 * Option-list fields keep the field's options in options_ and the selected indices in selected_.
 * Refresh reloads both from the record, or empties them for a dynamic field. Every later change to
 * the selection goes through SelectOptions, which keeps selected_ ascending and free of
 * duplicates, so Current() is always the lowest selected index. The list box adds a scroll
 * position (topRow_) and a key row (focusRow_), and ShowRow scrolls to keep a row visible after
 * clicks and keys. The drop-down list shows the text of its first selected option and steps
 * through the options. Outside preview, both hand keys to FormFieldControl.
 */
#include "objects/form_lists.h"

#include <algorithm>

#include "model/object.h"
#include "objects/form_paint.h"

namespace tolvane {
namespace {

// Width of the sunken border that PaintSunkenField draws (two one-pixel rings), so rows and clicks
// are measured from inside it.
constexpr int kBevel = 2;
// Gap between the left edge of a row and its text.
constexpr int kTextInset = 2;

}  // namespace

// ---- what both share

void OptionListControl::Refresh() {
  // The base refresh runs first, so the hint and size are up to date before the options are
  // reloaded.
  FormFieldControl::Refresh();
  if (Dynamic()) {
    options_.clear();
    selected_.clear();
  } else {
    // The initial selection comes from the loaded options through SelectedOptions, which also gets
    // the multiple-selection flag.
    const FormFieldView field(BoundObject());
    options_ = field.Options();
    selected_ = SelectedOptions(options_, MultipleSelection());
  }
  Invalidate();
}

bool OptionListControl::IsSelected(size_t option) const {
  return std::find(selected_.begin(), selected_.end(), option) != selected_.end();
}

std::string OptionListControl::GetValue() const {
  // Empty also when the first index is past the end of options_, which a stale selection can be
  // after the options shrink.
  if (MultipleSelection() || selected_.empty() || selected_.front() >= options_.size()) return {};
  return options_[selected_.front()].value;
}

void OptionListControl::SetValue(std::string_view value) {
  // Goes through SelectOptions so that the result is sorted and has no duplicates, like any other
  // selection.
  SelectOptions(SelectedOptions(options_, MultipleSelection(), std::string(value)));
}

void OptionListControl::SelectOptions(std::vector<size_t> options) {
  // Sorted and made unique, {3, 1, 3} becomes {1, 3}. Current(), GetValue and GetSecondValue read
  // front() as the lowest selected index.
  std::sort(options.begin(), options.end());
  options.erase(std::unique(options.begin(), options.end()), options.end());
  selected_ = std::move(options);
  Invalidate();
}

// ---- list box

TMyyListBox::TMyyListBox(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : OptionListControl(object, page, services) {}

void TMyyListBox::Refresh() {
  OptionListControl::Refresh();
  // Shown from the top, the keys starting at the first selected option.
  topRow_ = 0;
  // With nothing selected, Current() is -1 and the key row becomes 0. ShowRow then scrolls from
  // the top so that this row is visible.
  focusRow_ = std::max(Current(), 0);
  ShowRow(focusRow_);
}

bool TMyyListBox::MultipleSelection() const {
  // Any nonzero byte means several options may be selected.
  return BoundObject().U8(form_field_rec::kMultiple) != 0;  // at the same place in both records
}

Rect TMyyListBox::FieldSize() const {
  const int stored = BoundObject().U8(form_field_rec::kSize);  // the visible rows, in both records
  // A stored 0 falls back to the default row count. The extra 4 pixels are the two-pixel bevel at
  // top and bottom: 4 rows of 16 pixels give 68.
  const int rows = stored > 0 ? stored : kDefaultVisibleRows;
  return Rect::Sized(0, 0, Metrics().listWidth, rows * Metrics().itemHeight + 4);
}

int TMyyListBox::RowsShown() const {
  // Whole rows only, and at least one, with the divisor kept at 1 or more. A height of 68 with
  // 16-pixel items gives (68 - 4) / 16 = 4.
  return std::max(1, (Height() - 2 * kBevel) / std::max(1, Metrics().itemHeight));
}

void TMyyListBox::ShowRow(int row) {
  // Scrolls up when the row is above the view and down when it is below. With topRow_ 0, 4 rows
  // shown and row 6, topRow_ becomes 3, which shows rows 3 to 6.
  if (row < topRow_) topRow_ = row;
  if (row >= topRow_ + RowsShown()) topRow_ = row - RowsShown() + 1;
  topRow_ = std::max(0, topRow_);
}

bool TMyyListBox::Scrolls() const { return static_cast<int>(options_.size()) > RowsShown(); }

Rect TMyyListBox::Rows() const {
  const Rect r = ClientRect();
  // The scroll bar's width comes off the right side only while there are more options than rows.
  return {r.left + kBevel, r.top + kBevel, r.right - kBevel - (Scrolls() ? kScrollBarWidth : 0), r.bottom - kBevel};
}

void TMyyListBox::Paint(Canvas& canvas) {
  PaintSunkenField(canvas, ClientRect());
  const Rect inside = Rows();
  // The scroll bar sits just right of the rows and has the same height.
  if (Scrolls())
    PaintScrollBar(canvas, {inside.right, inside.top, inside.right + kScrollBarWidth, inside.bottom}, topRow_,
                   RowsShown(), static_cast<int>(options_.size()));
  // Clipping to the rows keeps a partly visible last row from drawing over the bevel or the scroll
  // bar.
  canvas.Save();
  canvas.Clip(inside);
  const int rowHeight = Metrics().itemHeight;
  for (size_t i = static_cast<size_t>(topRow_); i < options_.size(); ++i) {
    const Rect row = Rect::Sized(inside.left, inside.top + (static_cast<int>(i) - topRow_) * rowHeight,
                                 inside.Width(), rowHeight);
    // Stops at the first row that starts below the rows area. A row that starts inside it is drawn
    // even if it runs past the bottom, and the clip cuts it off.
    if (row.top >= inside.bottom) break;
    const bool selected = IsSelected(i);
    if (selected) canvas.FillRect(row, form_colours::kHighlight);
    canvas.DrawText({row.left + kTextInset, Baseline(row.top, rowHeight)},
                    Font(selected ? form_colours::kHighlightText : form_colours::kText), options_[i].text);
    // The key row is framed only in preview while the field has the focus.
    if (Preview() && Focused() && static_cast<int>(i) == focusRow_) canvas.FrameRect(row, 0x000000, PenStyle::Dotted);
  }
  canvas.Restore();
}

void TMyyListBox::MouseDown(const MouseEvent& e) {
  OptionListControl::MouseDown(e);
  if (!Preview() || e.button != MouseButton::Left) return;
  // Anything at or right of the rows' right edge counts as the scroll bar.
  if (e.pos.x >= Rows().right) {
    // The scroll bar: a row up above its middle, a row down below it.
    const int last = std::max(0, static_cast<int>(options_.size()) - RowsShown());
    // Kept within 0 to options minus shown rows. With 10 options and 4 rows shown, topRow_ stays
    // between 0 and 6.
    topRow_ = std::clamp(topRow_ + (e.pos.y < Height() / 2 ? -1 : 1), 0, last);
    Invalidate();
    return;
  }
  // The row under the pointer, counted from the top of the inside of the bevel and offset by the
  // scroll position.
  const int row = topRow_ + (e.pos.y - kBevel) / std::max(1, Metrics().itemHeight);
  // Clicks on the top bevel, or below the last option, change nothing.
  if (e.pos.y < kBevel || row < 0 || row >= static_cast<int>(options_.size())) return;
  focusRow_ = row;
  const auto option = static_cast<size_t>(row);
  // A single-choice list replaces the selection with the clicked option. A multiple-choice list
  // toggles only the clicked option.
  if (!MultipleSelection()) {
    SelectOptions({option});
  } else {
    std::vector<size_t> now = selected_;
    if (IsSelected(option)) now.erase(std::find(now.begin(), now.end(), option));
    else now.push_back(option);
    SelectOptions(std::move(now));
  }
  ShowRow(row);
}

bool TMyyListBox::KeyDown(const KeyEvent& key) {
  if (!Preview()) return FormFieldControl::KeyDown(key);
  if (key.key != Key::Up && key.key != Key::Down) return false;
  // An empty list still takes Up and Down, and does nothing with them.
  if (options_.empty()) return true;
  // A multiple-choice list moves from the framed row. A single-choice list moves from the current
  // selection, or from 0 when nothing is selected.
  const int from = MultipleSelection() ? focusRow_ : std::max(Current(), 0);
  const int last = static_cast<int>(options_.size()) - 1;
  // With nothing selected, the first key selects the first row.
  const int row = Current() < 0 ? 0 : std::clamp(from + (key.key == Key::Up ? -1 : 1), 0, last);
  focusRow_ = row;
  // Even in a multiple-choice list, a key leaves only the one row selected.
  SelectOptions({static_cast<size_t>(row)});
  ShowRow(row);
  Invalidate();
  return true;
}

// ---- drop-down list

TMyyComboBox::TMyyComboBox(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : OptionListControl(object, page, services) {}

Rect TMyyComboBox::FieldSize() const {
  // A dynamic field ignores the stored size. Otherwise the size counts characters: 20 characters
  // give 20 * charWidth. A size of 0 gives listWidth.
  const int size = Dynamic() ? 0 : BoundObject().U8(form_field_rec::kSize);
  return Rect::Sized(0, 0, size > 0 ? size * Metrics().charWidth : Metrics().listWidth, Metrics().editHeight);
}

std::string TMyyComboBox::GetSecondValue() const {
  // The option's text rather than its value. Empty when nothing is selected or the index is stale.
  return selected_.empty() || selected_.front() >= options_.size() ? std::string() : options_[selected_.front()].text;
}

void TMyyComboBox::Paint(Canvas& canvas) {
  const Rect inside = PaintSunkenField(canvas, ClientRect());
  // The arrow button takes kScrollBarWidth on the right, but never starts left of the inside. The
  // text gets the rest.
  const Rect button{std::max(inside.left, inside.right - kScrollBarWidth), inside.top, inside.right, inside.bottom};
  const Rect text{inside.left, inside.top, button.left, inside.bottom};
  canvas.Save();
  canvas.Clip(text);
  // Focused in preview, the shown option is highlighted as the desktop does.
  const bool highlighted = Preview() && Focused();
  // Inset by one pixel so the highlight does not touch the bevel.
  if (highlighted) canvas.FillRect({text.left + 1, text.top + 1, text.right - 1, text.bottom - 1}, form_colours::kHighlight);
  canvas.DrawText({text.left + kTextInset, Baseline(text.top, text.Height())},
                  Font(highlighted ? form_colours::kHighlightText : form_colours::kText), GetSecondValue());
  canvas.Restore();
  // The arrow is centred on the face that the raised button returns.
  const Rect face = PaintRaisedButton(canvas, button);
  PaintArrow(canvas, face);
}

void TMyyComboBox::Step(int by, bool wrap) {
  if (options_.empty()) return;
  const int count = static_cast<int>(options_.size());
  // With nothing selected, any step lands on the first option.
  int next = Current() < 0 ? 0 : Current() + by;
  // A wrap that also handles negatives, since % keeps the sign. With 3 options, 2 + 1 gives 0 and
  // 0 - 1 gives 2. Without wrapping, the clamp holds Up at 0 and Down at the last option.
  if (wrap) next = (next % count + count) % count;
  SelectOptions({static_cast<size_t>(std::clamp(next, 0, count - 1))});
}

void TMyyComboBox::MouseUp(const MouseEvent& e) {
  OptionListControl::MouseUp(e);
  // No list drops down: each click shows the next option.
  if (Preview() && e.button == MouseButton::Left && ClientRect().Contains(e.pos)) Step(1, true);
}

bool TMyyComboBox::KeyDown(const KeyEvent& key) {
  // In editing, OptionListControl leaves keys to the base control.
  if (!Preview()) return FormFieldControl::KeyDown(key);
  if (key.key != Key::Up && key.key != Key::Down) return false;
  Step(key.key == Key::Up ? -1 : 1, false);
  return true;
}

}  // namespace tolvane
