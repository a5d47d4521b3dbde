// The characters the symbol dialog offers: every printable character of the
// document's single-byte character set (Windows-1252), in code order.
#pragma once

#include <vector>

namespace tolvane {

std::vector<unsigned char> SymbolCharacters();
// Printable in Windows-1252: not a control code, not one of the five unassigned codes.
bool IsSymbolCharacter(unsigned char c);

}  // namespace tolvane
