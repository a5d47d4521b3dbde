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
    auto& row = pairs_[previous];
    if (!row) {
      row.reset(new int16_t[256]);
      std::fill_n(row.get(), 256, kUnknown);
    }
    row[ch] = static_cast<int16_t>(w);
  }
  return w;
}

}  // namespace tolvane
