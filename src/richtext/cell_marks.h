// What a paragraph's characters carry besides their bytes, held sparsely:
// a value where a cell has one (a format change, an embedded object), or a
// value that runs on from where it changes (a link). Cells are the
// characters plus the end cell; positions are cell indexes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace tolvane {

struct CellMark {
  int32_t at = 0;
  int32_t value = 0;
  bool operator==(const CellMark&) const = default;
};

// The cell of mark `k` of a list, or SIZE_MAX past its last: where a walk
// along the cells next meets a change.
inline size_t CellOfMark(const std::vector<CellMark>& marks, size_t k) {
  return k < marks.size() ? static_cast<size_t>(marks[k].at) : std::numeric_limits<size_t>::max();
}

// Values of single cells, sorted by cell; -1 where a cell has none.
class CellMarks {
 public:
  int32_t At(size_t i) const;
  // A negative value takes the cell's mark away.
  void Set(size_t i, int32_t value);
  // `n` unmarked cells made at `at`: the marks from there on move along.
  void Insert(size_t at, size_t n);
  // Cells [from, to) gone with their marks; the later marks move back.
  void Erase(size_t from, size_t to);
  // The marks of cells from `end` on dropped.
  void Truncate(size_t end);
  // The marks of cells [from, to), counted from `from`.
  CellMarks Slice(size_t from, size_t to) const;
  // The marks of `other` placed from cell `offset` on (all after this one's).
  void Append(const CellMarks& other, size_t offset);
  // For a reader filling cells in order: a mark after every one so far.
  void PushBack(size_t i, int32_t value) { marks_.push_back({static_cast<int32_t>(i), value}); }

  bool Empty() const { return marks_.empty(); }
  void Clear() { marks_.clear(); }
  const std::vector<CellMark>& List() const { return marks_; }
  std::vector<CellMark>& List() { return marks_; }
  // The value of the last mark at or before cell `i`, -1 when none.
  int32_t InForce(size_t i) const;
  // The index of the first mark at or after cell `i`.
  size_t FirstFrom(size_t i) const;

 private:
  std::vector<CellMark> marks_;
};

// A value every cell has, held where it changes; -1 before the first change.
// Kept minimal: no change repeats the value before it.
class CellRuns {
 public:
  int32_t At(size_t i) const;
  // Cells [from, to) take `value`.
  void Set(size_t from, size_t to, int32_t value);
  // `n` cells made at `at` with `value`: the cells from there on move along.
  void Insert(size_t at, size_t n, int32_t value);
  // Cells [from, to) gone; the later ones move back and keep their values.
  void Erase(size_t from, size_t to);
  // The cells from `end` on take -1.
  void Truncate(size_t end);
  CellRuns Slice(size_t from, size_t to) const;
  void Append(const CellRuns& other, size_t offset);
  // For a reader filling cells in order: the value from cell `i` on.
  void PushBack(size_t i, int32_t value) {
    if ((runs_.empty() ? -1 : runs_.back().value) == value) return;
    if (!runs_.empty() && runs_.back().at == static_cast<int32_t>(i)) {
      runs_.pop_back();
      PushBack(i, value);
      return;
    }
    runs_.push_back({static_cast<int32_t>(i), value});
  }

  // No cell with any value but -1.
  bool Empty() const { return runs_.empty(); }
  void Clear() { runs_.clear(); }
  const std::vector<CellMark>& List() const { return runs_; }
  size_t FirstAfter(size_t i) const;

 private:
  void Normalise();
  std::vector<CellMark> runs_;
};

}  // namespace tolvane
