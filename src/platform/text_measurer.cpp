#include "platform/text_measurer.h"

#include <algorithm>

namespace tolvane {

int MeasuredFont::Fill(unsigned char previous, unsigned char ch) const {
  if (!cached_) return Measure(previous, ch);
  // Kept in 16 bits: a hostile font size cannot make them wrap.
  const int w = std::clamp(Measure(previous, ch), -32767, 32767);
  if (previous == 0) {
    single_[ch] = static_cast<int16_t>(w);
  } else {
    if (!pairs_) {
      pairs_ = std::make_unique<int16_t[]>(256 * 256);
      std::fill_n(pairs_.get(), 256 * 256, kUnknown);
    }
    pairs_[previous * 256 + ch] = static_cast<int16_t>(w);
  }
  return w;
}

}  // namespace tolvane
