// What a missing or unreadable option means: one row per option, its default
// beside its name, so every reader of an option agrees on it.
#pragma once

#include <span>
#include <string_view>

namespace tolvane {

enum class OptionKind {
  Number,        // decimal text; a bad value reads as the default
  Flag,          // on only for "1"
  FlagUnlessZero,  // on for anything but "0"
  Text,
};

struct OptionDefault {
  std::string_view name;
  OptionKind kind;
  std::string_view text;  // the default as the option would hold it ("" when none)
};

std::span<const OptionDefault> OptionDefaults();
// The row of an option, names compared without case; null for an unknown name.
const OptionDefault* FindOptionDefault(std::string_view name);

}  // namespace tolvane
