// Document text (the document's 8-bit character set) to and from the
// widgets of the export and hypertext dialogs.
#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "common/ansi.h"

namespace tolvane {

inline QString FromDoc(std::string_view ansi) {
  const std::string utf8 = AnsiToUtf8(ansi);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline AnsiString ToDoc(const QString& text) { return Utf8ToAnsi(text.toStdString()); }

}  // namespace tolvane
