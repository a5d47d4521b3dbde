// Clears a permission flag for a scope and puts it back as it was, on every
// way out of the scope.
#pragma once

namespace tolvane {

class IdleHold {
 public:
  explicit IdleHold(bool& flag) : flag_(flag), before_(flag) { flag_ = false; }
  ~IdleHold() { flag_ = before_; }
  IdleHold(const IdleHold&) = delete;
  IdleHold& operator=(const IdleHold&) = delete;

 private:
  bool& flag_;
  bool before_;
};

}  // namespace tolvane
