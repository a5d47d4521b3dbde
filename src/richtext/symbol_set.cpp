/*
 * SymbolCharacters runs codes 0x20 to 0xFF through IsSymbolCharacter and keeps 218 of the 224, in
 * ascending order.
 */
#include "richtext/symbol_set.h"

namespace tolvane {

bool IsSymbolCharacter(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return false;
  return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

std::vector<unsigned char> SymbolCharacters() {
  std::vector<unsigned char> out;
  for (int c = 0x20; c <= 0xFF; ++c)
    if (IsSymbolCharacter(static_cast<unsigned char>(c))) out.push_back(static_cast<unsigned char>(c));
  return out;
}

}  // namespace tolvane
