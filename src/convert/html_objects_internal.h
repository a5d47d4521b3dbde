// Small pieces the object writers share; not for use outside them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/hex_id.h"
#include "convert/html_filters.h"

namespace tolvane::html_objects {

// The six low hexadecimal digits of an index, lower case: names of maps and images.
inline std::string Hex6(int32_t value) { return HexDigits(static_cast<uint32_t>(value) & 0xFFFFFFu, 6); }

inline std::string Number(long long v) { return std::to_string(v); }

// The value of the first attribute `head` (its name and '="') in attributes
// the link writer composed; empty when there is none.
inline std::string AttributeValue(std::string_view attributes, std::string_view head) {
  const size_t at = attributes.find(head);
  if (at == std::string_view::npos) return {};
  const size_t start = at + head.size();
  const size_t end = attributes.find('"', start);
  return std::string(attributes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace tolvane::html_objects
