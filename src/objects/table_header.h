// The column header a selected table shows 12 pixels above its top: one
// section per column, saying how the column's width is kept, whose right
// edge the user drags to make the column wider or narrower.
#pragma once

#include <string>
#include <vector>

#include "platform/control.h"

namespace tolvane {

class TMyyTable;

class TableHeader : public Control {
 public:
  static constexpr int kHeight = 12;
  static constexpr int kMinSection = 10;

  explicit TableHeader(TMyyTable& table) : table_(table) {}
  ~TableHeader() override;
  void SetSections(std::vector<int> widths, std::vector<std::string> texts);
  const std::vector<int>& Widths() const { return widths_; }
  const std::vector<std::string>& Texts() const { return texts_; }
  // The section whose right edge lies within a few pixels of `x`; -1 for none.
  int EdgeAt(int x) const;

 protected:
  void Paint(Canvas& canvas) override;
  void MouseDown(const MouseEvent& e) override;
  void MouseMove(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;
  CursorShape CursorAt(Point local) const override;

 private:
  void ShowLine(int x);

  TMyyTable& table_;
  std::vector<int> widths_;
  std::vector<std::string> texts_;
  int dragged_ = -1, startX_ = 0;
  int lineX_ = -100;  // where the drag line stands, in root coordinates
};

}  // namespace tolvane
