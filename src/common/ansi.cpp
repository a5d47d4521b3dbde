/*
 * Converts between the document's Windows-1252 bytes and UTF-8, checks UTF-8 for well-formedness,
 * and changes case and compares text byte by byte in that single-byte set. One table of code
 * points for bytes 0x80..0x9F serves both directions: CodePointOf reads it forward and ByteOf
 * searches it backward, while every other byte equals its own code point. The case helpers all go
 * through AnsiUpper and AnsiLower, so comparison and search ignore case in the same way.
 */
#include "common/ansi.h"

#include <cstdint>

namespace tolvane {
namespace {

// Unicode code points of bytes 0x80..0x9F. The five bytes Windows-1252 leaves
// undefined map to the C1 control of the same value, so every byte survives a
// round trip.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Byte 0xE9, for example, lies outside the table's range and comes out as code point 0xE9
// unchanged.
uint32_t CodePointOf(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
  return c;
}

// Code points 0x80..0x9F are found only through the table search; anything unmatched, such as
// U+4E2D, gives -1.
int ByteOf(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

// Three bytes at most are enough because CodePointOf never yields more than 0xFFFF; 0xE9, for
// example, becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

bool IsUtf8(std::string_view text) {
  size_t i = 0;
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < text.size()) {
    const unsigned char c = at(i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Lead bytes C0, C1 and F5..FF get length 0 and fail, as do stray continuation bytes 80..BF.
    const size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((at(i + k) & 0xC0) != 0x80) return false;
    // The second byte's range rules out overlong forms, surrogates and code
    // points past U+10FFFF.
    const unsigned char second = at(i + 1);
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
        (c == 0xF4 && second > 0x8F))
      return false;
    i += length;
  }
  return true;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size() + ansi.size() / 8);
  for (char ch : ansi) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(ch)));
  return out;
}

AnsiString Utf8ToAnsi(std::string_view utf8) {
  AnsiString out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = 0;
    size_t len = 0;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    }
    bool good = len > 0 && i + len <= utf8.size();
    for (size_t k = 1; good && k < len; ++k) {
      auto cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) good = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so each following byte is tried again on its own, and each
    // lone continuation byte becomes its own '?'.
    if (!good) {
      out += '?';
      ++i;
      continue;
    }
    int b = ByteOf(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
    i += len;
  }
  return out;
}

// ASCII letters and bytes 0xE0..0xFE shift down by 32, except 0xF7, which has no case partner;
// four letters sit apart from those ranges and are paired by the switch. Other bytes come back
// unchanged.
char AnsiUpper(char ch) {
  auto c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
  switch (c) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return ch;
  }
}

char AnsiLower(char ch) {
  auto c = static_cast<unsigned char>(ch);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
  switch (c) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return ch;
  }
}

AnsiString AnsiUpperCase(std::string_view s) {
  AnsiString out(s);
  for (char& c : out) c = AnsiUpper(c);
  return out;
}

AnsiString AnsiLowerCase(std::string_view s) {
  AnsiString out(s);
  for (char& c : out) c = AnsiLower(c);
  return out;
}

// Equal only at equal length, since case mapping keeps one byte per character; bytes 0xE9 and
// 0xC9, for example, match.
bool AnsiSameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AnsiUpper(a[i]) != AnsiUpper(b[i])) return false;
  return true;
}

bool AnsiStartsWithText(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && AnsiSameText(s.substr(0, prefix.size()), prefix);
}

size_t AnsiFindText(std::string_view haystack, std::string_view needle, size_t from) {
  // An empty needle matches at from itself while from lies within the haystack; otherwise each
  // start is tried in turn, and a from past the end gives npos.
  if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
  for (size_t i = from; i + needle.size() <= haystack.size(); ++i)
    if (AnsiSameText(haystack.substr(i, needle.size()), needle)) return i;
  return std::string_view::npos;
}

}  // namespace tolvane
