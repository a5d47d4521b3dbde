// The page both layout and typing benchmarks work on: generated prose with
// bold, coloured and linked runs, as our markup and as a QTextDocument in the
// same font and width, so that each side gets exactly the same runs.
#pragma once

#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/object.h"
#include "platform/fakes/fake_platform.h"
#include "platform/fakes/silent_messages.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_fonts.h"
#include "richtext/markup_writer.h"
#include "richtext/style_values.h"

namespace tolvane::bench {

inline constexpr uint32_t kColoured = 0x0080C0;  // red in the low byte
inline constexpr uint32_t kLinkValue = 0x12;

enum RunKind : uint8_t { kBold = 1, kColour = 2, kLink = 4 };
struct Run {
  std::string text;  // Windows-1252
  uint8_t kind = 0;
};
using Paragraph = std::vector<Run>;

class ProseGenerator {
 public:
  explicit ProseGenerator(uint32_t seed) : rng_(seed) {
    static constexpr const char* kSyllables[] = {"ta", "ne", "ro", "li", "ven", "mar", "so", "qui", "del", "for",
                                                 "ab", "ur", "st", "\xE9", "pre", "con", "ment", "ion", "al", "er",
                                                 "in", "ca", "da", "\xE8re", "tre", "ou", "ille", "pa", "s", "ge"};
    vocabulary_.reserve(3000);
    for (int i = 0; i < 3000; ++i) {
      std::string w;
      const int n = 1 + static_cast<int>(Pick(3)) + (Pick(2) == 0);
      for (int k = 0; k < n; ++k) w += kSyllables[Pick(std::size(kSyllables))];
      vocabulary_.push_back(w);
    }
  }

  Paragraph Next() {
    Paragraph p;
    const size_t words = 60 + Pick(61);
    int linkLeft = 0;
    Run plain;
    auto flush = [&] {
      if (!plain.text.empty()) p.push_back(std::move(plain));
      plain = Run{};
    };
    for (size_t w = 0; w < words; ++w) {
      if (linkLeft == 0 && Pick(40) == 0) linkLeft = 1 + static_cast<int>(Pick(3));
      uint8_t kind = 0;
      if (w % 7 == 6) kind |= kBold;
      if (w % 13 == 12) kind |= kColour;
      if (linkLeft > 0) kind |= kLink;
      // Common words come up more often, as in real text.
      const size_t r = Pick(vocabulary_.size());
      std::string word = vocabulary_[r * r / vocabulary_.size()];
      if (w == 0) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
      if (w + 1 == words) word += '.';
      else if (Pick(12) == 0) word += ',';
      if (kind != plain.kind) flush();
      plain.kind = kind;
      plain.text += word;
      if (linkLeft > 0 && --linkLeft == 0) flush();
      if (w + 1 < words) {
        // The blank after a word takes the plain format again, unless a link goes on.
        const uint8_t blank = linkLeft > 0 ? kLink : 0;
        if (blank != plain.kind) flush();
        plain.kind = blank;
        plain.text += ' ';
      }
    }
    flush();
    return p;
  }

 private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  std::mt19937 rng_;
  std::vector<std::string> vocabulary_;
};

// In our markup: a font tag before a changed run, the link around its runs.
inline std::string Markup(const std::vector<Paragraph>& paragraphs) {
  std::string out;
  for (const Paragraph& p : paragraphs) {
    out += "<Z S0 >";
    uint8_t kind = 0;
    for (const Run& r : p) {
      const uint8_t font = r.kind & (kBold | kColour);
      if (font != (kind & (kBold | kColour))) {
        out += "<Y ";
        if (font & kColour) AppendColourParameter(out, 'c', kColoured);
        if (font & kBold) AppendIntegerParameter(out, 'y', 1);
        out += '>';
      }
      if ((r.kind & kLink) && !(kind & kLink)) {
        out += "<$";
        AppendHex(out, kLinkValue, 8);
        out += '>';
      } else if (!(r.kind & kLink) && (kind & kLink)) {
        out += "<%>";
      }
      for (char c : r.text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&#38;";
        else out += c;
      }
      kind = r.kind;
    }
    if (kind & kLink) out += "<%>";
  }
  out += '\0';
  return out;
}

inline QFont ReferenceFont() {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(FontPixelSize(10));
  return f;
}

// The reference: built inside one edit block, undo off; its layout's documentSize() lays it all out.
inline std::unique_ptr<QTextDocument> BuildReference(const std::vector<Paragraph>& paragraphs, int width) {
  auto doc = std::make_unique<QTextDocument>();
  doc->setUndoRedoEnabled(false);
  doc->setDefaultFont(ReferenceFont());
  doc->setDocumentMargin(0);
  doc->setTextWidth(width);
  QTextCharFormat formats[8];
  for (int k = 0; k < 8; ++k) {
    QTextCharFormat& f = formats[k];
    if (k & kBold) f.setFontWeight(QFont::Bold);
    if (k & kColour) f.setForeground(QtColour(kColoured));
    if (k & kLink) {
      f.setAnchor(true);
      f.setAnchorHref(QStringLiteral("#p18"));
      f.setFontUnderline(true);
      f.setForeground(QtColour(0xFF0000));
    }
  }
  QTextCursor cursor(doc.get());
  cursor.beginEditBlock();
  bool first = true;
  for (const Paragraph& p : paragraphs) {
    if (!first) cursor.insertBlock();
    first = false;
    for (const Run& r : p) cursor.insertText(QString::fromLatin1(r.text.data(), static_cast<qsizetype>(r.text.size())), formats[r.kind]);
  }
  cursor.endEditBlock();
  return doc;
}


// A document whose plain style is Arial 10 pt (13 px) without margins, so
// that both sides break lines to the same width.
struct Setup {
  FakePlatform fake;
  TYKAset doc{fake.platform()};
  SilentMessages messages{Answer::No};
  Setup() {
    doc.New();
    TYKAoggetto* plain = doc.ObjectAt(stileParagrafo, 0);
    SetStyleFace(*plain, "Arial");
    SetStyleValue(*plain, FormatField::Size, 10);
    SetStyleValue(*plain, FormatField::Left, 0);
    SetStyleValue(*plain, FormatField::Right, 0);
  }
};

// `count` paragraphs from the generator seeded with the count.
inline std::vector<Paragraph> Generate(int count) {
  ProseGenerator generator(static_cast<uint32_t>(count));
  std::vector<Paragraph> paragraphs;
  paragraphs.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) paragraphs.push_back(generator.Next());
  return paragraphs;
}

}  // namespace tolvane::bench
