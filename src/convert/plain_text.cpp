// Markup to plain text, and the export of pages as one text file.
#include "convert/plain_text.h"

#include <algorithm>
#include <optional>

#include "common/file_names.h"
#include "common/hex_id.h"
#include "model/document.h"
#include "model/object.h"
#include "model/short_records.h"
#include "model/table_records.h"
#include "richtext/markup_reader.h"

namespace tolvane {

namespace {

// The paragraph that carries one of a page's free-standing objects in front
// of its text; it is not text and writes nothing.
constexpr std::string_view kPageObjectParagraph = "<Z S0 f0 >";
constexpr std::string_view kLineEnd = "\r\n";

struct OpenTable {
  int cells;      // rows x columns
  int columns;
  int remaining;  // cells not ended yet
};

// The position after the tag that starts at `pos`, or the end of the markup.
size_t AfterTag(std::string_view markup, size_t pos) {
  const size_t end = markup.find('>', pos);
  return end == std::string_view::npos ? markup.size() : end + 1;
}

// "<$" + 8 hexadecimal digits: the value, a non-hexadecimal character
// counting as 0; nothing when the markup ends before the digits do.
std::optional<uint32_t> TagValue(std::string_view markup, size_t pos) {
  if (markup.size() - pos < 10) return std::nullopt;
  uint32_t v = 0;
  for (size_t i = pos + 2; i < pos + 10; ++i) v = v * 16 + static_cast<uint32_t>(std::max(HexDigitValue(markup[i]), 0));
  return v;
}

}  // namespace

std::string_view ReferenceMarkerHead(int subKind) {
  switch (subKind) {
    case 21: return "!RefI:";
    case 22: return "!RefL:";
    case 23: return "!RefP:";
    case 24: return "!RefF:";
    case 25: return "!RefX:";
    case 26: return "!RefY:";
    case 27: return "!ReCP:";
    case 28: return "!ReCF:";
    default: return {};
  }
}

void TYKAtoTxt::ConvertStream(std::string_view markup, std::string& target) {
  std::vector<OpenTable> tables;
  bool firstParagraph = true;
  bool leading = true;  // still among the page-object paragraphs at the front
  bool silent = false;  // inside one of them
  auto write = [&](std::string_view text) {
    if (!silent) target.append(text);
  };
  size_t pos = 0;
  while (pos < markup.size() && markup[pos] != '\0') {
    const char c = markup[pos];
    if (c == '&') {
      const unsigned char decoded = DecodeEntity(markup, pos);
      if (decoded >= 32 && !silent) target += static_cast<char>(decoded);
      continue;
    }
    if (c != '<') {
      // Line breaks between tags and the filler of merged font tags are no text.
      if (static_cast<unsigned char>(c) >= 32 && !silent) target += c;
      ++pos;
      continue;
    }
    const char next = pos + 1 < markup.size() ? markup[pos + 1] : '\0';
    switch (next) {
      case 'Z':
        if (tables.empty()) {
          if (leading && markup.substr(pos, kPageObjectParagraph.size()) == kPageObjectParagraph) {
            silent = true;
          } else {
            leading = silent = false;
            if (!firstParagraph) write(kLineEnd);
            firstParagraph = false;
          }
        }
        pos = AfterTag(markup, pos);
        break;
      case '$': {
        const std::optional<uint32_t> value = TagValue(markup, pos);
        pos = AfterTag(markup, pos);
        if (!value) break;
        const uint32_t kind = *value >> 24;
        const TYKAoggetto* object = nullptr;
        if (kind == 0xFF) {
          if (workingObject) object = workingObject(*value & 0xFFFFFFu);
        } else if (kind == tabellaHtml || kind == shortObj) {
          object = LinkedYKAset().FindObject(static_cast<int32_t>(*value));
        }
        if (!object || object->IsFree()) break;
        if (object->Kind() == tabellaHtml) {
          const TableView table(*object);
          // A table without cells has no cell ends in the markup.
          if (table.CellCount() > 0) tables.push_back({table.CellCount(), table.Columns(), table.CellCount()});
        } else if (object->Kind() == shortObj) {
          const ShortObjectView shortObject(*object);
          const int subKind = static_cast<int>(shortObject.SubKind());
          const std::string_view head = ReferenceMarkerHead(subKind);
          if (head.empty()) break;
          write(head);
          if (subKind == 27) {
            write(shortObject.StoredText());
            write("!");
          } else {
            write(IdToHex(shortObject.Value()));
          }
        }
        break;
      }
      case 'D':
      case 'F':
      case 'R': {
        const char closing[3] = {'<', static_cast<char>(next - 'A' + 'a'), '>'};
        const size_t end = markup.find(std::string_view(closing, 3), pos + 2);
        pos = end == std::string_view::npos ? markup.size() : end + 3;
        break;
      }
      case 'T':
        if (!tables.empty()) {
          OpenTable& table = tables.back();
          const int index = table.cells - table.remaining;
          write((index + 1) % table.columns == 0 ? kLineEnd : std::string_view("\t"));
          if (table.remaining <= 1) tables.pop_back();
          else --table.remaining;
        }
        pos = AfterTag(markup, pos);
        break;
      default:
        // Font tags, link ends and anything unknown write nothing.
        pos = AfterTag(markup, pos);
        break;
    }
  }
  target += '\0';
}

std::string TYKAtoTxt::PageText(int32_t pageId) {
  const TYKAoggetto* page = LinkedYKAset().FindObject(pageId);
  if (!page || page->Kind() != testoHtml || page->IsFree()) return {};
  std::string text;
  ConvertStream(ContentText(*page), text);
  text.pop_back();  // the 0 byte that ends a converted stream
  return text;
}

bool TYKAtoTxt::WriteExport(const std::string& text) {
  FileSystem& fs = LinkedYKAset().platform().files;
  if (ExportFileName.empty()) return false;
  // A folder of that name is no old export: it stays, and the write fails.
  if (fs.Exists(ExportFileName) && !fs.IsDirectory(ExportFileName)) fs.Remove(ExportFileName);
  const std::string folder = ExtractFileDir(ExportFileName);
  if (!folder.empty() && !fs.IsDirectory(folder)) fs.CreateDirectories(folder);
  return WriteWholeFile(fs, ExportFileName, text.data(), text.size());
}

bool TYKAtoTxt::ExportPages(const std::vector<int32_t>& pageIds) {
  std::string text;
  const int total = static_cast<int>(pageIds.size());
  for (int i = 0; i < total; ++i) {
    Progress(i, total, 1);
    text += PageText(pageIds[static_cast<size_t>(i)]);
  }
  return WriteExport(text);
}

bool TYKAtoTxt::ExportPage(int32_t pageId) { return ExportPages({pageId}); }

}  // namespace tolvane
