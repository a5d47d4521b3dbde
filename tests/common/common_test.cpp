/*
 * Checks the small shared helpers with tables of inputs and literal results: conversion between
 * Windows-1252 bytes and UTF-8 both ways, a UTF-8 well-formedness test, case folding and
 * case-blind search in the code page, eight-digit hexadecimal object ids, length-prefixed strings
 * kept inside a fixed field, a byte reader that fails at the end of its input, file path pieces,
 * and MD5 digests. Each test calls free functions only, so no test depends on state left by
 * another.
 */
#include <gtest/gtest.h>

#include "common/ansi.h"
#include "common/bytes.h"
#include "common/file_names.h"
#include "common/hex_id.h"
#include "common/md5.h"
#include "common/short_string.h"

namespace tolvane {
namespace {

TEST(Ansi, ConvertsBothWays) {
  struct Case {
    std::string ansi, utf8;
  } cases[] = {
      {"abc", "abc"},
      {"\xE9t\xE9", "été"},
      {"\x80", "€"},
      {"\x9C\x8A", "œŠ"},
      {"\xFF", "ÿ"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
  }
}

// All 256 byte values go to UTF-8 and back unchanged, which can only hold if every byte, including
// those the code page leaves unassigned, gets a character of its own.
TEST(Ansi, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

// Each character with no byte in the code page, each cut or broken sequence and a four-byte
// character become one '?' apiece; the byte after a bad lead, here '(', is kept.
TEST(Ansi, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToAnsi("日本"), "??");
  EXPECT_EQ(Utf8ToAnsi("a\xC3"), "a?");          // cut sequence
  EXPECT_EQ(Utf8ToAnsi("\xC3\x28"), "?(");       // bad continuation
  EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x98\x80"), "?");  // outside the BMP
}

// Strict UTF-8 is required: overlong forms, surrogates, values past U+10FFFF, cut sequences and
// stray continuation bytes are all refused, while the empty string counts as well-formed.
TEST(Ansi, TellsWellFormedUtf8) {
  struct Case {
    std::string_view text;
    bool utf8;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {"d\xE9j\xE0", false},         // Windows-1252
      {"\xC3", false},                 // cut short
      {"\xC0\xAF", false},            // overlong
      {"\xE0\x80\xAF", false},       // overlong, three bytes
      {"\xED\xA0\x80", false},       // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\x80", false},                 // a stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
}

// Case pairs include accented letters of the code page, such as 0xE9 and 0xC9, and 0xFF uppercases
// to 0x9F, while 0xF7 and 0xD7 keep their byte; AnsiFindText ignores case and returns an offset, 6
// for "WORLD" in "Hello World".
TEST(Ansi, CaseFoldsAccentedLetters) {
  EXPECT_EQ(AnsiUpperCase("\xE9t\xE9 \x9C \xFF \xF7"), "\xC9T\xC9 \x8C \x9F \xF7");
  EXPECT_EQ(AnsiLowerCase("\xC9T\xC9 \xD7"), "\xE9t\xE9 \xD7");
  EXPECT_TRUE(AnsiSameText("\xC9T\xC9", "\xE9t\xE9"));
  EXPECT_FALSE(AnsiSameText("abc", "abd"));
  EXPECT_EQ(AnsiFindText("Hello World", "WORLD"), 6u);
  EXPECT_EQ(AnsiFindText("Hello", "xyz"), std::string_view::npos);
}

// Ids print as exactly eight lowercase digits, negatives in two's complement (-1 is ffffffff);
// reading takes either case but exactly eight characters, so empty, seven and nine all give no
// value.
TEST(HexId, WritesLowerReadsEither) {
  EXPECT_EQ(IdToHex(0x05000003), "05000003");
  EXPECT_EQ(IdToHex(-1), "ffffffff");
  EXPECT_EQ(IdToHex(0x0A0000BC), "0a0000bc");
  EXPECT_EQ(HexToId("0A0000BC"), 0x0A0000BC);
  EXPECT_EQ(HexToId("ffffffff"), -1);
  for (const char* bad : {"", "1234567", "123456789"}) EXPECT_FALSE(HexToId(bad).has_value()) << bad;
  // Characters that are not hexadecimal digits count as 0.
  EXPECT_EQ(HexToId("0000000g"), 0);
  EXPECT_EQ(HexToId(" 0000001"), 1);
  EXPECT_EQ(HexToId("0500000O"), 0x05000000);
  // Each position is read on its own: "FFzzzz0a" keeps FF and 0a in place and zeroes the rest,
  // giving 0xFF00000A.
  EXPECT_EQ(HexToId("FFzzzz0a"), static_cast<int32_t>(0xFF00000Au));
}

// A field of 5 bytes holds a length byte and at most 4 characters: writing eight stores length 4
// and leaves byte 5 untouched, and reading trusts the length byte only up to the field's room.
TEST(ShortString, ClampsToItsField) {
  uint8_t field[8];
  std::memset(field, 0xAA, sizeof field);
  WriteShortString(field, 0, 5, "abcdefgh");
  EXPECT_EQ(field[0], 4);
  EXPECT_EQ(field[5], 0xAA);  // nothing written past the field
  EXPECT_EQ(ReadShortString(field, 0, 5), "abcd");
  field[0] = 200;  // a length byte that lies
  EXPECT_EQ(ReadShortString(field, 0, 5), "abcd");
}

// Five bytes yield one 32-bit value, read little-endian as 1, and leave one; the failed read then
// keeps the reader failed, so even a single-byte read fails.
TEST(Bytes, ReaderStopsAtTheEnd) {
  Bytes b = {1, 0, 0, 0, 2};
  ByteReader r(b);
  uint32_t v = 0;
  uint8_t u = 0;
  EXPECT_TRUE(r.U32(v));
  EXPECT_EQ(v, 1u);
  EXPECT_FALSE(r.U32(v));  // only one byte left
  EXPECT_FALSE(r.U8(u));   // and the reader stays failed
  Bytes huge;
  ByteReader r2(b);
  // Asking for 0xFFFFFFFF bytes from a 5-byte buffer fails instead of trying to fill that much.
  EXPECT_FALSE(r2.Take(huge, 0xFFFFFFFFu));
}

// Extensions are looked for only in the last name, so a dot in a folder gives none and
// ChangeFileExt appends. IsPathInside resolves ".." before comparing and needs a whole folder to
// match, so /tmp/wx is not inside /tmp/w.
TEST(FileNames, Pieces) {
  EXPECT_EQ(ExtractFileName("/a/b/c.yka"), "c.yka");
  EXPECT_EQ(ExtractFileDir("/a/b/c.yka"), "/a/b");
  EXPECT_EQ(ExtractFileDir("c.yka"), "");
  EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
  EXPECT_EQ(ExtractFileExt("c.tar.gz"), ".gz");
  EXPECT_EQ(ChangeFileExt("/a/site.yka", ".bak"), "/a/site.bak");
  EXPECT_EQ(ChangeFileExt("/a.d/site", ".bak"), "/a.d/site.bak");
  // Each of / : * ? " < > | and the control byte becomes one underscore, keeping the length at 12.
  EXPECT_EQ(MakeValidFileName("a/b:c*?\"<>|\x01"), "a_b_c_______");
  EXPECT_TRUE(IsPathInside("/tmp/w/x/../y.yka", "/tmp/w"));
  EXPECT_FALSE(IsPathInside("/tmp/wx/y.yka", "/tmp/w"));
  EXPECT_FALSE(IsPathInside("/tmp/w/../y.yka", "/tmp/w/"));
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// Writes the 16-byte digest high nibble first in lowercase, the form the expected strings use.
std::string Hex(const std::array<uint8_t, 16>& digest) {
  static const char* const kDigits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : digest) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// The suite of the digest's definition, and lengths at the padding's edges
// (55 bytes leave room for the length in the last block, 56 do not).
TEST(Md5, DigestsOfTheDefinitionsSuiteAndPaddingEdges) {
  const struct {
    std::string data;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
      {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
      {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  // The failure message shows the input's size, not the input, which in the last case is a million
  // bytes.
  for (const auto& c : cases) EXPECT_EQ(Hex(Md5(c.data)), c.digest) << c.data.size();
}

}  // namespace
}  // namespace tolvane
