#include "platform/qt/qt_fonts.h"

#include <algorithm>
#include <array>

#include "common/ansi.h"

namespace tolvane {
namespace {

const std::array<char16_t, 256>& AnsiTable() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (int b = 32; b < 256; ++b) {
      const std::string one(1, static_cast<char>(b));
      const QString s = QString::fromStdString(AnsiToUtf8(one));
      t[b] = s.isEmpty() ? u'?' : s.at(0).unicode();
    }
    return t;
  }();
  return table;
}

}  // namespace

int FontPixelSize(int points) {
  const long long scaled = static_cast<long long>(points) * 96;
  const long long px = scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72;
  return static_cast<int>(std::clamp<long long>(px, 1, 2048));
}

QFont QtFontFor(const FontSpec& spec) {
  QFont font;
  font.setFamilies(QStringList{QStringFromAnsi(spec.face)});
  font.setPixelSize(FontPixelSize(spec.size));
  font.setWeight((spec.style & 1) ? QFont::Bold : QFont::Normal);
  font.setItalic(spec.style & 2);
  font.setUnderline(spec.style & 4);
  font.setStrikeOut(spec.style & 8);
  // Whole-pixel advances whatever the platform plugin prefers, so the
  // offscreen renderer and the window measure the same widths, and text is
  // not shaped: no ligatures (a caret must stand between any two
  // characters), no contextual kerning, each character drawn at the sum of
  // the advances before it, as the pages were laid out where they were
  // written. A font's plain kerning table still counts, through the pairs.
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setKerning(true);
  return font;
}

char16_t AnsiCharOf(unsigned char byte) { return AnsiTable()[byte]; }

int AnsiByteOf(char32_t typed) {
  if (typed < 32 || typed == 127 || (typed >= 0x80 && typed < 0xA0)) return -1;
  const auto& table = AnsiTable();
  for (int b = 32; b < 256; ++b)
    if (table[b] == typed) return b;
  return -1;
}

QString QStringFromAnsi(std::string_view bytes) {
  const auto& table = AnsiTable();
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (char c : bytes) {
    const char16_t u = table[static_cast<unsigned char>(c)];
    if (u != 0) out.append(QChar(u));
  }
  return out;
}

}  // namespace tolvane
