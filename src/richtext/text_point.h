// A place in a text: before character `character` of paragraph `paragraph`
// (the paragraph's length: after its last character).
#pragma once

#include <compare>

namespace tolvane {

struct TextPoint {
  int paragraph = 0, character = 0;
  auto operator<=>(const TextPoint&) const = default;
};

}  // namespace tolvane
