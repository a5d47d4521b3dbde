/*
 * Writes object ids as eight lower-case hex digits and reads such text back, turning any non-hex
 * character into the digit 0 rather than refusing it.
 */
#include "common/hex_id.h"

namespace tolvane {

// Fills from the right and drops bits beyond digits: 0x1F with 4 digits gives 001f.
std::string HexDigits(uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i) {
    out[static_cast<size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return out;
}

std::string IdToHex(int32_t id) { return HexDigits(static_cast<uint32_t>(id), 8); }

std::optional<int32_t> HexToId(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  uint32_t v = 0;
  for (char c : text) {
    const int d = HexDigitValue(c);
    v = (v << 4) | static_cast<uint32_t>(d < 0 ? 0 : d);  // as the export reads it
  }
  return static_cast<int32_t>(v);
}

}  // namespace tolvane
