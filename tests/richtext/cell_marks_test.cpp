/*
 * Drives a CellMarks and a CellRuns through 50 rounds of 200 random edits with a fixed seed, and
 * mirrors each edit on a plain vector per structure that starts with 30 cells. Marks keep a value
 * per cell with -1 for none, while runs fill a whole range with one value. After every step each
 * cell is compared with the models, and InForce must equal the last non-negative mark at or before
 * the cell.
 */
#include "richtext/cell_marks.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tolvane {
namespace {

// Both kinds of sparse values against a plain value per cell, through a long
// run of random edits: every cell must read the same.
TEST(CellMarks, SparseValuesFollowEditsAsOneValuePerCellWould) {
  std::mt19937 rng(11);
  // pick(n) yields a value in [0, n); every call passes at least 1, because from never exceeds
  // size.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 50; ++round) {
    CellMarks marks;
    CellRuns runs;
    std::vector<int32_t> markModel(30, -1), runModel(30, -1);
    for (int step = 0; step < 200; ++step) {
      const int size = static_cast<int>(markModel.size());
      // value falls in -1..2 and to in [from, size], so with size 30 and from 30 the range is
      // empty.
      const int from = pick(size + 1), to = from + pick(size - from + 1), value = pick(4) - 1;
      switch (pick(5)) {
        case 0:  // one cell's mark, or a range's value
          // from may equal size, one past the last cell, where no mark can be set; runs still
          // receive the empty range.
          if (from < size) {
            marks.Set(static_cast<size_t>(from), value);
            markModel[static_cast<size_t>(from)] = value < 0 ? -1 : value;
          }
          runs.Set(static_cast<size_t>(from), static_cast<size_t>(to), value);
          std::fill(runModel.begin() + from, runModel.begin() + to, value);
          break;
        case 1: {  // cells made
          const int n = pick(4);
          marks.Insert(static_cast<size_t>(from), static_cast<size_t>(n));
          // New cells carry no mark, while new run cells take the given value.
          markModel.insert(markModel.begin() + from, static_cast<size_t>(n), -1);
          runs.Insert(static_cast<size_t>(from), static_cast<size_t>(n), value);
          runModel.insert(runModel.begin() + from, static_cast<size_t>(n), value);
          break;
        }
        case 2:  // cells gone
          marks.Erase(static_cast<size_t>(from), static_cast<size_t>(to));
          markModel.erase(markModel.begin() + from, markModel.begin() + to);
          runs.Erase(static_cast<size_t>(from), static_cast<size_t>(to));
          runModel.erase(runModel.begin() + from, runModel.begin() + to);
          break;
        case 3: {  // split at `from` and joined back
          // The tail is sliced before truncating, checked against the unchanged models, then
          // appended at from, so the content must come back exactly as it was.
          CellMarks tailMarks = marks.Slice(static_cast<size_t>(from), static_cast<size_t>(size));
          CellRuns tailRuns = runs.Slice(static_cast<size_t>(from), static_cast<size_t>(size));
          marks.Truncate(static_cast<size_t>(from));
          runs.Truncate(static_cast<size_t>(from));
          for (size_t i = static_cast<size_t>(from); i < static_cast<size_t>(size); ++i) {
            ASSERT_EQ(tailMarks.At(i - static_cast<size_t>(from)), markModel[i]);
            ASSERT_EQ(tailRuns.At(i - static_cast<size_t>(from)), runModel[i]);
          }
          marks.Append(tailMarks, static_cast<size_t>(from));
          runs.Append(tailRuns, static_cast<size_t>(from));
          break;
        }
        default:  // cut short
          marks.Truncate(static_cast<size_t>(from));
          markModel.resize(static_cast<size_t>(from));
          runs.Truncate(static_cast<size_t>(from));
          runModel.resize(static_cast<size_t>(from));
          break;
      }
      // Truncating at 0 or erasing every cell empties the models; both restart as one cell holding
      // -1, and Clear must bring the structures to the same state.
      if (markModel.empty()) {
        markModel.assign(1, -1), runModel.assign(1, -1);
        marks.Clear(), runs.Clear();
      }
      for (size_t i = 0; i < markModel.size(); ++i) {
        ASSERT_EQ(marks.At(i), markModel[i]) << "round " << round << " step " << step << " cell " << i;
        ASSERT_EQ(runs.At(i), runModel[i]) << "round " << round << " step " << step << " cell " << i;
        int32_t inForce = -1;
        for (size_t k = 0; k <= i; ++k)
          if (markModel[k] >= 0) inForce = markModel[k];
        ASSERT_EQ(marks.InForce(i), inForce);
      }
      // Runs stay minimal: no change repeats the value before it.
      int32_t before = -1;
      for (const CellMark& m : runs.List()) {
        ASSERT_NE(m.value, before);
        before = m.value;
      }
    }
  }
}

}  // namespace
}  // namespace tolvane
