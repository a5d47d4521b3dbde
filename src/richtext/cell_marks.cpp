/*
 * CellMarks and CellRuns both keep a vector sorted by cell, so every lookup is a binary search
 * through LowerBound or UpperBound. Edits that add or remove cells move the later positions with
 * Shift. CellMarks holds values of single cells. CellRuns holds change points, and after each edit
 * Normalise collapses the list back to its minimal form. Slice and Append convert between absolute
 * cells and cells counted from a slice's start.
 */
#include "richtext/cell_marks.h"

#include <algorithm>

namespace tolvane {
namespace {

// Finds the first mark at cell `i` or later.
template <class V>
auto LowerBound(V& v, size_t i) {
  return std::lower_bound(v.begin(), v.end(), i, [](const CellMark& m, size_t at) { return static_cast<size_t>(m.at) < at; });
}
// Finds the first mark strictly after cell `i`.
template <class V>
auto UpperBound(V& v, size_t i) {
  return std::upper_bound(v.begin(), v.end(), i, [](size_t at, const CellMark& m) { return at < static_cast<size_t>(m.at); });
}

// Positions from `from` on move by `delta`.
void Shift(std::vector<CellMark>& v, size_t from, std::ptrdiff_t delta) {
  // Every mark at or after `from` moves, including one exactly at `from`; positions are int32_t,
  // so the sum is narrowed back.
  for (auto it = LowerBound(v, from); it != v.end(); ++it) it->at = static_cast<int32_t>(it->at + delta);
}

}  // namespace

// ---- single cells

int32_t CellMarks::At(size_t i) const {
  auto it = LowerBound(marks_, i);
  // Only a mark exactly at `i` counts; a later mark found by the search gives -1.
  return it != marks_.end() && static_cast<size_t>(it->at) == i ? it->value : -1;
}

// Takes the mark just before the first one past `i`. Example: with marks at 2 and 5, i=4 finds the
// mark at 5 and returns the value of the mark at 2.
int32_t CellMarks::InForce(size_t i) const {
  auto it = UpperBound(marks_, i);
  return it == marks_.begin() ? -1 : std::prev(it)->value;
}

size_t CellMarks::FirstFrom(size_t i) const { return static_cast<size_t>(LowerBound(marks_, i) - marks_.begin()); }

void CellMarks::Set(size_t i, int32_t value) {
  // Inserting at the lower bound keeps the list sorted, and `there` makes each cell hold at most
  // one mark.
  auto it = LowerBound(marks_, i);
  const bool there = it != marks_.end() && static_cast<size_t>(it->at) == i;
  if (value < 0) {
    if (there) marks_.erase(it);
  } else if (there) {
    it->value = value;
  } else {
    marks_.insert(it, {static_cast<int32_t>(i), value});
  }
}

void CellMarks::Insert(size_t at, size_t n) { Shift(marks_, at, static_cast<std::ptrdiff_t>(n)); }

void CellMarks::Erase(size_t from, size_t to) {
  if (to <= from) return;
  // Marks inside [from, to) go first. Shift then moves back the marks that were at `to` or later,
  // which now start at `from`. Example: marks 1, 4, 7 with Erase(3,5) become 1, 5.
  marks_.erase(LowerBound(marks_, from), LowerBound(marks_, to));
  Shift(marks_, from, -static_cast<std::ptrdiff_t>(to - from));
}

void CellMarks::Truncate(size_t end) { marks_.erase(LowerBound(marks_, end), marks_.end()); }

CellMarks CellMarks::Slice(size_t from, size_t to) const {
  CellMarks out;
  // Positions are rebased to `from`, so the slice's first cell is 0.
  for (auto it = LowerBound(marks_, from); it != marks_.end() && static_cast<size_t>(it->at) < to; ++it)
    out.marks_.push_back({static_cast<int32_t>(it->at - static_cast<int32_t>(from)), it->value});
  return out;
}

void CellMarks::Append(const CellMarks& other, size_t offset) {
  // Pushed without sorting, so `other` must land after every mark already held.
  for (const CellMark& m : other.marks_) marks_.push_back({static_cast<int32_t>(m.at + static_cast<int32_t>(offset)), m.value});
}

// ---- runs

int32_t CellRuns::At(size_t i) const {
  // The value of the last change at or before `i`; cells before the first change read -1.
  auto it = UpperBound(runs_, i);
  return it == runs_.begin() ? -1 : std::prev(it)->value;
}

size_t CellRuns::FirstAfter(size_t i) const { return static_cast<size_t>(UpperBound(runs_, i) - runs_.begin()); }

// Example: (0,3),(2,5),(2,3),(4,3) becomes (0,3). The first change at cell 2 is overridden by the
// second, which repeats 3, and so does the change at 4. A leading change to -1 is also dropped,
// since `before` starts at -1.
void CellRuns::Normalise() {
  int32_t before = -1;
  size_t out = 0;
  for (size_t k = 0; k < runs_.size(); ++k) {
    // Of changes at one cell the last holds.
    if (k + 1 < runs_.size() && runs_[k + 1].at == runs_[k].at) continue;
    if (runs_[k].value == before) continue;
    before = runs_[k].value;
    runs_[out++] = runs_[k];
  }
  runs_.resize(out);
}

void CellRuns::Set(size_t from, size_t to, int32_t value) {
  if (to <= from) return;
  // The value at `to` is read before the erase, so the cells after the range keep it.
  const int32_t after = At(to);
  // UpperBound also removes a change exactly at `to`; the change re-added there carries its value.
  // Example: (0,1),(5,2) with Set(2,4,7) gives (0,1),(2,7),(4,1),(5,2).
  auto first = LowerBound(runs_, from), last = UpperBound(runs_, to);
  first = runs_.erase(first, last);
  first = runs_.insert(first, {static_cast<int32_t>(from), value});
  runs_.insert(first + 1, {static_cast<int32_t>(to), after});
  Normalise();
}

void CellRuns::Insert(size_t at, size_t n, int32_t value) {
  if (n == 0) return;
  // The cells from `at` on move along with their values; Set puts the value
  // they had back where they now start.
  Shift(runs_, at, static_cast<std::ptrdiff_t>(n));
  Set(at, at + n, value);
}

void CellRuns::Erase(size_t from, size_t to) {
  if (to <= from) return;
  // Example: (0,1),(3,2),(6,3) with Erase(2,4) keeps (4,2) for old cell 4, then shifts it back,
  // giving (0,1),(2,2),(4,3).
  const int32_t after = At(to);
  auto first = LowerBound(runs_, from), last = UpperBound(runs_, to);
  first = runs_.erase(first, last);
  runs_.insert(first, {static_cast<int32_t>(to), after});
  Shift(runs_, to, -static_cast<std::ptrdiff_t>(to - from));
  Normalise();
}

void CellRuns::Truncate(size_t end) {
  runs_.erase(LowerBound(runs_, end), runs_.end());
  // A change to -1 at `end`; Normalise drops it when the value there was already -1.
  runs_.push_back({static_cast<int32_t>(end), -1});
  Normalise();
}

CellRuns CellRuns::Slice(size_t from, size_t to) const {
  CellRuns out;
  if (to <= from) return out;
  // The slice's cell 0 carries the value in force at `from`, even when no change is exactly there.
  out.runs_.push_back({0, At(from)});
  for (auto it = UpperBound(runs_, from); it != runs_.end() && static_cast<size_t>(it->at) < to; ++it)
    out.runs_.push_back({static_cast<int32_t>(it->at - static_cast<int32_t>(from)), it->value});
  out.Normalise();
  return out;
}

void CellRuns::Append(const CellRuns& other, size_t offset) {
  // The appended cells start with their own first value.
  runs_.erase(LowerBound(runs_, offset), runs_.end());
  // Without this change, cell `offset` would inherit this list's last value; `other.At(0)` is -1
  // when `other` has no change at 0.
  runs_.push_back({static_cast<int32_t>(offset), other.At(0)});
  for (const CellMark& m : other.runs_) runs_.push_back({static_cast<int32_t>(m.at + static_cast<int32_t>(offset)), m.value});
  // When `other` also changes at 0, two changes share cell `offset`, and Normalise keeps the later
  // one.
  Normalise();
}

}  // namespace tolvane
