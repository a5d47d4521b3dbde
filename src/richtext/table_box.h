// What a text box needs of a table it holds or lies in: the caret enters the
// table's cells from the text around it, and moves on from a cell to its
// neighbours or out of the table again. Tables implement it.
#pragma once

namespace tolvane {

class TYKAbox;

class TableBox {
 public:
  virtual ~TableBox() = default;
  // The first cell, or the last one.
  virtual TYKAbox* EdgeCell(bool last) = 0;
  // A caret move in `cell` stopped at the edge of its text with `code` (1
  // left, 2 right, 3 up, 4 down): the neighbouring cell takes the caret, at
  // its start going right or down and at its end going left or up; without a
  // neighbour the caret leaves the table into the box that holds it.
  virtual bool MoveFromCell(TYKAbox& cell, int code) = 0;
  // Tab and Shift+Tab: the next or the previous cell, its whole text selected.
  virtual bool TabFromCell(TYKAbox& cell, bool back) = 0;
};

}  // namespace tolvane
