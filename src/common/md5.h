// The MD5 digest of a byte string (RFC 1321). Used where a stored format
// names it (the letters a document password is kept as), not for security.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tolvane {

std::array<uint8_t, 16> Md5(std::string_view data);

}  // namespace tolvane
