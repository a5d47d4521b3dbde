/*
 * Holds the index lists through which undo steps find controls by number, and the bounded undo and
 * redo stacks. TYKAundoIndiciList pairs a vector of controls, where an index is a control's
 * position, with a reverse lookup. That lookup is a linear-probing table holding each control's
 * smallest index, plus a map of any further indices in ascending order. Every change to the vector
 * passes through AddPlace and RemovePlace so both views agree. TYKAundoList moves steps between
 * its two stacks, each step's Restore producing the reverse step for the other stack.
 */
#include "model/undo.h"

#include <algorithm>
#include <cstdint>

#include "platform/control.h"
#include "platform/messages.h"

namespace tolvane {

// ---- TYKAundoIndiciList

namespace {

// Mixes the pointer's high bits into the low ones, since Find and Insert keep only the low bits
// through the mask and aligned pointers share their lowest bits.
size_t HashOf(const Control* control) {
  uint64_t v = reinterpret_cast<uintptr_t>(control);
  v ^= v >> 33;
  v *= 0xff51afd7ed558ccdULL;
  v ^= v >> 33;
  return static_cast<size_t>(v);
}

}  // namespace

// Probing ends at the control or at an empty slot; the table is never more than half full, so an
// empty slot is always reached.
TYKAundoIndiciList::Slot* TYKAundoIndiciList::Find(const Control* control) {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t i = HashOf(control) & mask;; i = (i + 1) & mask) {
    if (slots_[i].control == control) return &slots_[i];
    if (!slots_[i].control) return nullptr;
  }
}

// Starts at 64 slots and doubles, keeping the size a power of two for the mask; used_ is reset
// because Insert counts every entry again.
void TYKAundoIndiciList::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
  used_ = 0;
  for (const Slot& s : old)
    if (s.control) Insert(s.control, s.first);
}

void TYKAundoIndiciList::Insert(const Control* control, int first) {
  // Example: with 64 slots the 32nd entry fits ((31+1)*2 = 64) and the 33rd grows the table to
  // 128; an empty table grows to 64 on its first insert. No duplicate check here; callers use Find
  // first.
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t i = HashOf(control) & mask;
  while (slots_[i].control) i = (i + 1) & mask;
  slots_[i] = {control, first};
  ++used_;
}

// Linear probing without tombstones: the entries after the gap that would
// not be found past it move back into it.
void TYKAundoIndiciList::Erase(Slot* slot) {
  const size_t mask = slots_.size() - 1;
  size_t gap = static_cast<size_t>(slot - slots_.data());
  slots_[gap] = {};
  --used_;
  for (size_t i = (gap + 1) & mask; slots_[i].control; i = (i + 1) & mask) {
    const size_t home = HashOf(slots_[i].control) & mask;
    // Movable when its home is not between the gap (exclusive) and it.
    const bool between = gap <= i ? (home > gap && home <= i) : (home > gap || home <= i);
    if (between) continue;
    slots_[gap] = slots_[i];
    slots_[i] = {};
    gap = i;
  }
}

// The slot keeps the smallest index: a smaller new index swaps into first, and the old first joins
// later_, kept sorted through upper_bound.
void TYKAundoIndiciList::AddPlace(const Control* control, int index) {
  Slot* slot = Find(control);
  if (!slot) {
    Insert(control, index);
    return;
  }
  std::vector<int>& later = later_[control];
  if (index < slot->first) std::swap(index, slot->first);
  later.insert(std::upper_bound(later.begin(), later.end(), index), index);
}

void TYKAundoIndiciList::RemovePlace(const Control* control, int index) {
  Slot* slot = Find(control);
  if (!slot) return;
  auto it = later_.find(control);
  // Removing the first index promotes the smallest later one; the slot is erased only when no
  // other index remains.
  if (slot->first == index) {
    if (it == later_.end() || it->second.empty()) {
      Erase(slot);
      return;
    }
    slot->first = it->second.front();
    it->second.erase(it->second.begin());
  } else if (it != later_.end()) {
    std::erase(it->second, index);
  }
  if (it != later_.end() && it->second.empty()) later_.erase(it);
}

// A null control still takes an index but is not tracked.
int TYKAundoIndiciList::RegisterControl(Control* control) {
  controls_.push_back(control);
  const int index = static_cast<int>(controls_.size()) - 1;
  if (control) AddPlace(control, index);
  return index;
}

Control* TYKAundoIndiciList::ControlAt(int index) const {
  return index >= 0 && index < Count() ? controls_[static_cast<size_t>(index)] : nullptr;
}

void TYKAundoIndiciList::PutControl(Control* control, int index) {
  if (index < 0) return;
  // Pads with null entries, so every index up to the new one becomes valid.
  if (index >= Count()) controls_.resize(static_cast<size_t>(index) + 1, nullptr);
  Control*& entry = controls_[static_cast<size_t>(index)];
  if (entry == control) return;
  // The old occupant loses only this index; its other places stay.
  if (entry) RemovePlace(entry, index);
  entry = control;
  if (control) AddPlace(control, index);
}

int TYKAundoIndiciList::IndexOf(const Control* control) const {
  if (!control) return -1;
  // Find does not change the table, so the const_cast lets this const method reuse it; the result
  // is the control's smallest index.
  const Slot* slot = const_cast<TYKAundoIndiciList*>(this)->Find(control);
  return slot ? slot->first : -1;
}

// Entries are set to null rather than removed, so every other index keeps pointing where it did.
void TYKAundoIndiciList::Forget(const Control* control) {
  Slot* slot = control ? Find(control) : nullptr;
  if (!slot) return;
  controls_[static_cast<size_t>(slot->first)] = nullptr;
  if (auto it = later_.find(control); it != later_.end()) {
    for (int index : it->second) controls_[static_cast<size_t>(index)] = nullptr;
    later_.erase(it);
  }
  Erase(slot);
}

// ---- TYKAbackup

Control* TYKAbackup::ResolveTarget(TYKAundoIndiciList& frameSets, MessageBoxes& messages) const {
  // path_ is read from the back: {7, 2, 0} means frame set 0 in the document, page 2 of that frame
  // set, control 7 on that page. Shorter paths stop at the frame set or the page.
  if (path_.empty()) return nullptr;
  Control* frameSet = frameSets.ControlAt(path_.back());
  if (path_.size() < 2) return frameSet;
  auto* frames = dynamic_cast<ControlIndexOwner*>(frameSet);
  if (!frames) {
    messages.ShowError("Errore nella catena undo list!");
    return nullptr;
  }
  Control* page = frames->ControlIndex().ControlAt(path_[path_.size() - 2]);
  if (path_.size() < 3) return page;
  auto* controls = dynamic_cast<ControlIndexOwner*>(page);
  if (!controls) {
    messages.ShowError("Error in undo list chain!");
    return nullptr;
  }
  return controls->ControlIndex().ControlAt(path_[path_.size() - 3]);
}

// ---- TYKAundoList

void TYKAundoList::AddUndo(std::unique_ptr<TYKAbackup> step) {
  if (!step) return;
  // Any new edit makes the pending redo steps invalid.
  redo_.clear();
  undo_.push_back(std::move(step));
  Trim();
}

void TYKAundoList::Trim() {
  // The depth is never below 2: the list is always bounded.
  if (static_cast<int>(undo_.size()) > depth_)
    undo_.erase(undo_.begin(), undo_.begin() + (static_cast<int>(undo_.size()) - depth_));
}

// The step leaves its list before it is applied; when Restore yields no reverse step, it is gone
// from both lists. Only pushes onto the undo list are trimmed to the depth.
RestoreResult TYKAundoList::Apply(std::vector<std::unique_ptr<TYKAbackup>>& from,
                                  std::vector<std::unique_ptr<TYKAbackup>>& to) {
  RestoreResult result;
  if (from.empty()) return result;
  std::unique_ptr<TYKAbackup> step = std::move(from.back());
  from.pop_back();
  std::unique_ptr<TYKAbackup> reverse = step->Restore(result);
  if (reverse) {
    to.push_back(std::move(reverse));
    if (&to == &undo_) Trim();
  }
  return result;
}

RestoreResult TYKAundoList::Undo() { return Apply(undo_, redo_); }
RestoreResult TYKAundoList::Redo() { return Apply(redo_, undo_); }

RestoreResult TYKAundoList::Undo(int n) {
  RestoreResult last;
  // Stops early when the list runs out; if nothing was applied, the default result comes back.
  for (int i = 0; i < n && CanUndo(); ++i) last = Undo();
  return last;
}

RestoreResult TYKAundoList::Redo(int n) {
  RestoreResult last;
  for (int i = 0; i < n && CanRedo(); ++i) last = Redo();
  return last;
}

void TYKAundoList::Clear() {
  undo_.clear();
  redo_.clear();
}

// Lowering the depth drops the oldest undo steps at once.
void TYKAundoList::SetDepth(int depth) {
  if (depth < 2) return;
  depth_ = depth;
  Trim();
}

std::vector<std::string> TYKAundoList::UndoCaptions() const {
  std::vector<std::string> out;
  // undo_ is oldest first, so it is read backwards.
  for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) out.push_back((*it)->Caption());
  return out;
}

std::vector<std::string> TYKAundoList::RedoCaptions() const {
  std::vector<std::string> out;
  for (auto it = redo_.rbegin(); it != redo_.rend(); ++it) out.push_back((*it)->Caption());
  return out;
}

}  // namespace tolvane
