/*
 * Writes one paragraph back as markup: a "<Z" paragraph tag (or, in a join, a "<Y" tag holding
 * every character value of its format), then its cells, with "<Y" font changes, "<$…>" and "<%>"
 * link changes, "<$FF…>" object references and escaped characters. WriteParagraph walks the font,
 * object and link marks alongside the cells with three cursors that only move forward, so each
 * mark list must be in cell order. A font tag with nothing written after it is cut away when the
 * next one comes. Each parameter helper writes a letter, a value and a blank.
 */
#include "richtext/markup_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "model/object.h"
#include "richtext/markup_host.h"

namespace tolvane {
namespace {

void AppendFace(std::string& out, const AnsiString& face) {
  out += "F\"";
  out += face;
  out += "\" ";
}

// The five character values of a format: its own ones, or all of them.
template <class Format>
void AppendCharacterValues(std::string& out, const Format& f, bool all) {
  // Position keeps its low 7 bits: 0x85 is written as "p5 ".
  if (all || f.IsOwn(FormatField::Colour)) AppendColourParameter(out, 'c', f.Colour());
  if (all || f.IsOwn(FormatField::Face)) AppendFace(out, f.Face());
  if (all || f.IsOwn(FormatField::Size)) AppendIntegerParameter(out, 's', f.Size());
  if (all || f.IsOwn(FormatField::Style)) AppendIntegerParameter(out, 'y', f.Style());
  if (all || f.IsOwn(FormatField::Position)) AppendIntegerParameter(out, 'p', f.Position() & 0x7F);
}

void AppendFontValues(std::string& out, const TMyFont& f) {
  AppendColourParameter(out, 'c', f.colour);
  AppendFace(out, f.face);
  AppendIntegerParameter(out, 's', f.size);
  AppendIntegerParameter(out, 'y', f.style);
  AppendIntegerParameter(out, 'p', f.position & 0x7F);
}

void AppendParagraphTag(std::string& out, const TYKAParaStyle& f) {
  out += "<Z S";
  char buf[16];
  // A format without a base style is written as slot 0.
  auto r = std::to_chars(buf, buf + sizeof buf, f.Base() ? f.Base()->Slot() : 0);
  out.append(buf, r.ptr);
  out += ' ';
  AppendCharacterValues(out, f, false);
  struct Param {
    char letter;
    FormatField field;
    bool byte;
  };
  static constexpr Param kParams[] = {
      {'P', FormatField::Spare, true},      {'A', FormatField::Alignment, true}, {'N', FormatField::ListMark, true},
      {'M', FormatField::Unit, true},       {'L', FormatField::LineHeight, false}, {'I', FormatField::Indent, false},
      {'l', FormatField::Left, false},      {'r', FormatField::Right, false},    {'t', FormatField::Before, false},
      {'b', FormatField::After, false},     {'C', FormatField::LinkColour, false}, {'S', FormatField::LinkSize, false},
      {'Y', FormatField::LinkStyle, false},
  };
  // Only the paragraph's own values; the byte fields keep their low 7 bits, and the link colour
  // goes out as a colour, not an integer.
  for (const auto& p : kParams) {
    if (!f.IsOwn(p.field)) continue;
    int32_t v = f.Get(p.field);
    if (p.field == FormatField::LinkColour) AppendColourParameter(out, 'C', static_cast<uint32_t>(v));
    else AppendIntegerParameter(out, p.letter, p.byte ? (v & 0x7F) : v);
  }
  out += '>';
}

}  // namespace

// Lowercase, most significant digit first: value 0x1A with 4 digits gives "001a".
void AppendHex(std::string& out, uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int i = digits - 1; i >= 0; --i) out += kDigits[(value >> (4 * i)) & 0xF];
}

// The low byte goes first, in uppercase: letter 'c' with colour 0x123456 gives "c563412 ".
void AppendColourParameter(std::string& out, char letter, uint32_t colour) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += letter;
  for (int shift : {0, 8, 16}) {
    uint32_t byte = (colour >> shift) & 0xFF;
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
  }
  out += ' ';
}

// Decimal through to_chars, so 's' with -1 gives "s-1 ".
void AppendIntegerParameter(std::string& out, char letter, int64_t value) {
  out += letter;
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
  out += ' ';
}

// Returns the number of bytes appended. An end below zero or past the text means the text's end. A
// deletion writes the whole paragraph, but the requested range still decides which tables get
// their cells.
size_t WriteParagraph(const TYKAparag& p, std::string& out, int mode, int start, int end) {
  const size_t before = out.size();
  const int length = static_cast<int>(p.text.size());
  if (end < 0 || end > length) end = length;
  start = std::clamp(start, 0, length);
  const int requestedStart = start, requestedEnd = end;
  if (mode == kWriteDeletion) {
    start = 0;
    end = length;
  }

  // The last font tag written, so that a tag with nothing after it can give
  // way to the next one.
  size_t fontTagStart = std::string::npos, fontTagEnd = std::string::npos;
  // A join writes no paragraph tag, unless the paragraph begins with a table.
  if (mode == kWriteJoin && !p.BeginsWithTable()) {
    fontTagStart = out.size();
    out += "<Y ";
    AppendCharacterValues(out, p.format, true);
    out += '>';
    fontTagEnd = out.size();
  } else {
    AppendParagraphTag(out, p.format);
  }

  const TYKAFontStyle* running = nullptr;  // null: the paragraph's default format
  int32_t lastLink = -1;
  const size_t cellCount = p.CellCount();
  // About one byte per cell plus slack; doubling keeps repeated appends cheap.
  const size_t needed = out.size() + static_cast<size_t>(end - start) + 64;
  if (out.capacity() < needed) out.reserve(std::max(needed, out.capacity() * 2));
  // The marks walked along with the cells.
  const auto& fm = p.fontMarks.List();
  const auto& om = p.objectMarks.List();
  const auto& lr = p.links.List();
  size_t fk = 0, ok = 0, lk = 0;
  int32_t runLink = -1;
  // Cells before start are walked but not written, so the running font and link are known when
  // start is reached.
  for (int i = 0; i < end; ++i) {
    const auto at = static_cast<size_t>(i);
    int32_t fontIndex = -1, objectIndex = -1;
    // Every mark up to this cell is passed, but only one exactly at it counts.
    for (; fk < fm.size() && static_cast<size_t>(fm[fk].at) <= at; ++fk)
      if (static_cast<size_t>(fm[fk].at) == at) fontIndex = fm[fk].value;
    for (; ok < om.size() && static_cast<size_t>(om[ok].at) <= at; ++ok)
      if (static_cast<size_t>(om[ok].at) == at) objectIndex = om[ok].value;
    while (lk < lr.size() && static_cast<size_t>(lr[lk].at) <= at) runLink = lr[lk++].value;
    const bool inRange = i >= start;
    if (fontIndex >= 0 && static_cast<size_t>(fontIndex) < p.fonts.size()) {
      const TYKAFontStyle& font = p.fonts[static_cast<size_t>(fontIndex)];
      if (inRange) {
        // A font tag with nothing written after it is replaced, not followed.
        if (fontTagEnd == out.size()) out.resize(fontTagStart);
        fontTagStart = out.size();
        out += "<Y ";
        // In a join every change is spelt out whole: what it leaves out
        // would otherwise come from the other paragraph's style.
        AppendCharacterValues(out, font, mode == kWriteJoin);
        out += '>';
        fontTagEnd = out.size();
      }
      running = &font;
    } else if (i == start && start > 0) {
      if (fontTagEnd == out.size()) out.resize(fontTagStart);
      fontTagStart = out.size();
      out += "<Y ";
      AppendFontValues(out, running ? running->ToMyFont() : p.format.ToMyFont());
      out += '>';
      fontTagEnd = out.size();
    }
    if (!inRange) continue;
    // The end cell past the text never carries a link.
    const int32_t link = at < cellCount ? runLink : -1;
    if (link != lastLink) {
      if (link == -1) {
        out += "<%>";
      } else {
        out += "<$";
        AppendHex(out, static_cast<uint32_t>(link), 8);
        out += '>';
      }
      lastLink = link;
    }
    if (objectIndex >= 0 && static_cast<size_t>(objectIndex) < p.objects.size() &&
        p.objects[static_cast<size_t>(objectIndex)]) {
      const MarkupObject& object = *p.objects[static_cast<size_t>(objectIndex)];
      out += "<$FF";
      AppendHex(out, static_cast<uint32_t>(object.IndexNumber()) & 0xFFFFFF, 6);
      out += '>';
      if (object.IsTable()) {
        const bool requested = i >= requestedStart && i < requestedEnd;
        // A deletion writes cells only for tables inside the requested range; others get "<@>",
        // which the reader takes as a table without cells.
        if (mode == kWriteFull || (mode == kWriteDeletion && requested)) object.WriteCells(out);
        else if (mode == kWriteDeletion) out += "<@>";
      }
      continue;
    }
    const char c = p.text[static_cast<size_t>(i)];
    if (c == '&') out += "&#38;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
    // The plain characters after it, the bulk of a text, go in one piece.
    const size_t stop =
        std::min({CellOfMark(fm, fk), CellOfMark(om, ok), CellOfMark(lr, lk), static_cast<size_t>(end), cellCount});
    int j = i + 1;
    while (static_cast<size_t>(j) < stop) {
      const char nc = p.text[static_cast<size_t>(j)];
      if (nc == '&' || nc == '<' || nc == '>') break;
      ++j;
    }
    out.append(p.text, static_cast<size_t>(i + 1), static_cast<size_t>(j - i - 1));
    // The loop's increment then moves i onto j, the first cell not yet written.
    i = j - 1;
  }
  // A link still open at the end is closed.
  if (lastLink != -1) out += "<%>";
  return out.size() - before;
}

}  // namespace tolvane
