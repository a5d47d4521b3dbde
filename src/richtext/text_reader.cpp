/*
 * Turns markup streams into owned paragraphs and writes them back. ReadParagraphs and
 * ReadCellParagraphs share one loop: parse a paragraph and keep it only if its tag was read. The
 * loop stops when the parser reports an end or the stream stops advancing, so a stream the parser
 * cannot move through does not loop forever. ReadText fills one list in the order leading, own,
 * trailing, and records the shared counts that the caret moves use to bound where they may go.
 * SaveText writes back only the own paragraphs.
 */
#include "richtext/text_reader.h"

#include <algorithm>

#include "richtext/markup_reader.h"
#include "richtext/markup_writer.h"

namespace tolvane {
namespace {

constexpr std::string_view kEmptyText{"<Z S0 >\0", 8};

}  // namespace

int ReadParagraphs(std::vector<std::unique_ptr<TYKAparag>>& out, std::string_view text, uint8_t origin,
                   MarkupHost& host, bool tablesNotInline, const PasteRemap* remap) {
  MarkupStream stream{text, 0};
  int read = 0;
  while (!stream.AtEnd()) {
    auto p = std::make_unique<TYKAparag>();
    p->origin = origin;
    const size_t before = stream.pos;
    bool ended = ParseParagraph(*p, stream, host, tablesNotInline, remap);
    if (!p->lines.empty()) {  // its tag was read
      out.push_back(std::move(p));
      ++read;
      // Progress is reported every 64 kept paragraphs, with the stream position and the text's
      // total size.
      if (host.onReading && read % 64 == 0) host.onReading(stream.pos, text.size());
    }
    if (ended || stream.pos <= before) break;
  }
  return read;
}

int ReadCellParagraphs(std::vector<std::unique_ptr<TYKAparag>>& out, std::string_view data, size_t& pos,
                       MarkupHost& host) {
  MarkupStream stream{data, std::min(pos, data.size())};
  int read = 0;
  while (!stream.AtEnd()) {
    auto p = std::make_unique<TYKAparag>();
    const size_t before = stream.pos;
    const bool ended = ParseParagraph(*p, stream, host);
    if (!p->lines.empty()) {  // its tag was read
      out.push_back(std::move(p));
      ++read;
    }
    if (ended || stream.pos <= before) break;
  }
  // pos never moves backward, even when the stream ends before it.
  pos = std::clamp(stream.pos, pos, data.size());
  return read;
}

TextParagraphs ReadText(std::string_view leading, std::string_view own, std::string_view trailing, MarkupHost& host) {
  TextParagraphs t;
  t.leadingShared = ReadParagraphs(t.paragraphs, leading, kLeadingShared, host);
  // A text always has a paragraph to edit: one with nothing usable (empty,
  // or only tags that name no style) reads as the empty text.
  if (ReadParagraphs(t.paragraphs, own, kOwnText, host) == 0) ReadParagraphs(t.paragraphs, kEmptyText, kOwnText, host);
  t.trailingShared = ReadParagraphs(t.paragraphs, trailing, kTrailingShared, host);
  return t;
}

std::string SaveText(const TextParagraphs& text, std::string_view pageObjectParagraphs) {
  std::string out(pageObjectParagraphs);
  for (const auto& p : text.paragraphs)
    if (p->origin == kOwnText) WriteWholeParagraph(*p, out, kWriteFull);
  out += '\0';
  return out;
}

}  // namespace tolvane
