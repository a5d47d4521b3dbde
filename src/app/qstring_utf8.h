// Texts of the engine (UTF-8) as Qt strings.
#pragma once

#include <QString>

#include <string_view>

namespace tolvane {

inline QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace tolvane
