// Text into pages: plain text files, the dot-command hypertext format with
// its "~name~" links, and pasted text made into a selection stream.
#include <memory>
#include <string>

#include "common/hex_id.h"
#include "convert/plain_text.h"
#include "model/document.h"
#include "model/object.h"
#include "model/short_records.h"
#include "richtext/markup_reader.h"
#include "richtext/style_values.h"

namespace tolvane {

namespace {

// The paragraph tag of style 0 that begins each line read from a file, so every line becomes a
// paragraph of its own.
constexpr std::string_view kParagraph = "<Z S0 >";
// The ".N" command cuts the document title to this many characters and its description to the next
// constant's.
constexpr size_t kTitleLength = 79;
constexpr size_t kDescriptionLength = 1256;
constexpr int kMarkerDigits = 8;
constexpr size_t kMarkerHeadSize = 6;  // "!RefI:"
// Once this many objects exist, further reference markers of a pasted line stay text.
constexpr size_t kMaxBoxObjects = 0xFFFFFF;  // the numbers an object tag can hold

// Only blanks and tabs are stripped, at both ends; other control bytes stay.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The markup of a page made from the paragraphs read, which a page always begins with.
std::string PageMarkup(std::string text) {
  // Text with no lines (a ".P" page with nothing under it) becomes one empty paragraph, "<Z S0 >"
  // and the 0 byte.
  if (!text.starts_with(kParagraph)) text.insert(0, kParagraph);
  text += '\0';
  return text;
}

// The characters a markup run stands for.
std::string Decoded(std::string_view markup) {
  // DecodeEntity moves `pos` past the entity, so "A&#38;B" gives "A&B": a link name is looked up
  // as characters, not as markup.
  std::string out;
  for (size_t pos = 0; pos < markup.size();) {
    if (markup[pos] == '&') out += static_cast<char>(DecodeEntity(markup, pos));
    else out += markup[pos++];
  }
  return out;
}

// A reference marker at `pos` of a line: its sub-kind, value or parameter
// name, and its length; sub-kind 0 when there is none.
struct Marker {
  int subKind = 0;
  int32_t value = 0;
  std::string_view parameter;
  size_t length = 0;
};

// The caller keeps `pos` below the line's size, so the subtraction cannot wrap. Example:
// "!RefI:0000001A" gives sub-kind 21, value 26 and length 14; "!ReCP:abc!" gives sub-kind 27,
// parameter "abc" and length 10, the closing "!" included.
Marker MarkerAt(std::string_view line, size_t pos) {
  if (line.size() - pos < kMarkerHeadSize || line[pos] != '!') return {};
  const std::string_view head = line.substr(pos, kMarkerHeadSize);
  // The six-character head is compared with each sub-kind's head in turn; the first match decides.
  for (int subKind = 21; subKind <= 28; ++subKind) {
    if (head != ReferenceMarkerHead(subKind)) continue;
    const size_t start = pos + kMarkerHeadSize;
    if (subKind == 27) {
      const size_t bang = line.find('!', start);
      if (bang == std::string_view::npos) return {};
      return {subKind, 0, line.substr(start, bang - start), bang + 1 - pos};
    }
    // Exactly eight hexadecimal digits must follow; any other character leaves the whole marker as
    // text.
    if (line.size() - start < kMarkerDigits) return {};
    uint32_t v = 0;
    for (size_t i = start; i < start + kMarkerDigits; ++i) {
      const int d = HexDigitValue(line[i]);
      if (d < 0) return {};  // not one the program wrote: it stays text
      v = (v << 4) | static_cast<uint32_t>(d);
    }
    return {subKind, static_cast<int32_t>(v), {}, kMarkerHeadSize + kMarkerDigits};
  }
  return {};
}

}  // namespace

// Example: "a\r\nb\n" gives "a" and "b"; "a\n\nb" gives "a", "" and "b"; an empty text gives no
// lines.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // A CR directly followed by LF is one break; a lone CR or lone LF is one break each.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::string MarkupSafe(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (const char c : line) {
    switch (c) {
      // A tab is always eight blanks, whatever its column.
      case '\t': out.append(8, ' '); break;
      case '&': out += "&#38;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        // The editor drops control bytes, and a 0 byte would end the text.
        if (static_cast<unsigned char>(c) >= 32) out += c;
        break;
    }
  }
  return out;
}

// ---- text files

int32_t TYKAtoTxt::ImportFiles(const std::vector<std::string>& fileNames, int /*option*/) {
  // Cleared first, so CreatedPages tells only of this call's pages.
  created_.clear();
  TYKAset& doc = LinkedYKAset();
  WaitCursor wait(doc.platform().ui);
  const int total = static_cast<int>(fileNames.size());
  for (int i = 0; i < total; ++i) {
    Progress(i, total, 1);
    std::string data;
    // An unreadable file makes no page but still counts in the progress.
    if (!ReadWholeFile(doc, fileNames[static_cast<size_t>(i)], data)) continue;  // skipped
    std::string text;
    // An empty file gives no lines, and PageMarkup then makes its page a single empty paragraph.
    for (const std::string_view line : TextLines(data)) {
      text += kParagraph;
      text += MarkupSafe(line);
    }
    TYKAtesto* page = NewImportPage();
    // Pages already made are kept and returned.
    if (!page) break;  // the document holds no more pages
    page->SetContentText(PageMarkup(std::move(text)));
    created_.push_back(page->ObjectId());
  }
  return created_.empty() ? 0 : created_.front();
}

// ---- the dot-command format

int32_t TYKAtoTxt::ImportXText(const std::vector<std::string>& fileNames) {
  created_.clear();
  TYKAset& doc = LinkedYKAset();
  WaitCursor wait(doc.platform().ui);
  // Set when a page cannot be created; from then on no page is written and no further file is
  // read.
  bool full = false;
  // The text read since the last command, as paragraphs and as its lines.
  std::string text;
  // These views point into the current file's `data`, so they must be cleared before it is freed;
  // the writePage call at the end of each file does this.
  std::vector<std::string_view> lines;
  std::string name;
  bool named = false;
  // The pending text as a page named by the last ".P" line. Text before the
  // first ".P" becomes a page only when it holds something.
  auto writePage = [&] {
    if (!full && (named || !text.empty())) {
      if (TYKAtesto* page = NewImportPage()) {
        page->SetContentText(PageMarkup(text));
        if (named) {
          page->SetPageName(name);
          page->SetCaption(name);
        }
        created_.push_back(page->ObjectId());
      } else {
        full = true;
      }
    }
    text.clear();
    lines.clear();
  };
  const int total = static_cast<int>(fileNames.size());
  for (int i = 0; i < total && !full; ++i) {
    Progress(i, total, 1);
    std::string data;
    if (!ReadWholeFile(doc, fileNames[static_cast<size_t>(i)], data)) continue;  // skipped
    // The name is reset per file, so text in front of a file's first ".P" is an unnamed page of
    // its own.
    name.clear();
    named = false;
    for (const std::string_view line : TextLines(data)) {
      // A command needs a dot, a letter, a blank and at least one more character; ".P " alone is
      // an ordinary text line.
      if (line.size() > 3 && line[0] == '.' && line[2] == ' ') {
        const std::string_view argument = Trimmed(line.substr(3));
        switch (line[1]) {
          // The title comes from the argument, the description from the lines since the last
          // command, joined with CR LF; those lines then go into no page.
          case 'N': {
            doc.header().SetTitle(argument.substr(0, kTitleLength));
            std::string description;
            for (const std::string_view l : lines) {
              if (!description.empty()) description += "\r\n";
              description += l;
            }
            std::erase(description, '\0');
            doc.header().SetDescription(std::string_view(description).substr(0, kDescriptionLength));
            doc.SetModified(true);
            text.clear();
            lines.clear();
            break;
          }
          // ".O" drops the text read since the last command.
          case 'O':
            text.clear();
            lines.clear();
            break;
          case 'P':
            // The pending text goes out under the previous ".P" name before the new name takes
            // over.
            writePage();
            name = argument;
            named = true;
            break;
          default: break;  // an unknown command is left out
        }
        continue;
      }
      text += kParagraph;
      text += MarkupSafe(line);
      lines.push_back(line);
    }
    // Closes the file's last page, so a page never spans two files.
    writePage();
  }
  // Links are made only after every page exists, so "~name~" can point to a page created later.
  MakeLinks();
  return created_.empty() ? 0 : created_.front();
}

// This import's pages come first, compared with AnsiSameText; only then is the whole document
// searched by name.
TYKAtesto* TYKAtoTxt::PageNamed(std::string_view name) const {
  TYKAset& doc = LinkedYKAset();
  for (const int32_t id : created_) {
    auto* page = static_cast<TYKAtesto*>(doc.FindObject(id));
    if (page && !page->IsFree() && AnsiSameText(page->PageName(), name)) return page;
  }
  return doc.FindPageByName(name);
}

std::string TYKAtoTxt::LinkedMarkup(std::string_view markup) {
  TYKAset& doc = LinkedYKAset();
  std::string out;
  out.reserve(markup.size());
  size_t pos = 0;
  while (pos < markup.size()) {
    const char c = markup[pos];
    // Tags are copied whole, so a "~" inside a tag never starts a name.
    if (c == '<') {
      const size_t end = markup.find('>', pos);
      const size_t after = end == std::string_view::npos ? markup.size() : end + 1;
      out.append(markup.substr(pos, after - pos));
      pos = after;
      continue;
    }
    // A name runs to the next "~" of the same paragraph.
    const size_t close = c == '~' ? markup.find_first_of("~<", pos + 1) : std::string_view::npos;
    // A "<" before the closing "~" means the name would cross a tag, so the "~" stays a plain
    // character; so does a name holding a 0 byte.
    if (close == std::string_view::npos || markup[close] != '~' ||
        markup.substr(pos + 1, close - pos - 1).find('\0') != std::string_view::npos) {
      out += c;
      ++pos;
      continue;
    }
    if (close == pos + 1) {  // "~~" names nothing and stays as it is
      out += "~~";
      pos += 2;
      continue;
    }
    const std::string_view shown = markup.substr(pos + 1, close - pos - 1);
    TYKAoggetto* link = nullptr;
    // Example: "~Intro~" with a page of that name becomes "<$" + the link's id + ">Intro<%>"; with
    // no such page, or when no link object can be created, it becomes "(link)Intro(link)".
    if (const TYKAtesto* target = PageNamed(Decoded(shown)); target && (link = doc.CreateObject(speclink))) {
      // Goes to the whole page, in the same window.
      link->SetI32(speclink_rec::kAnchor, -1);
      link->SetI32(speclink_rec::kTarget, target->ObjectId());
      link->SetU8(speclink_rec::kScope, 0);
      link->SetU8(speclink_rec::kWindowMode, 0);
      out += "<$" + IdToHex(link->ObjectId()) + ">";
      // The shown text is kept as markup, so its entities stay encoded.
      out += shown;
      out += "<%>";
    } else {
      out += "(link)";
      out += shown;
      out += "(link)";
    }
    pos = close + 1;
  }
  return out;
}

void TYKAtoTxt::MakeLinks() {
  TYKAset& doc = LinkedYKAset();
  for (const int32_t id : created_) {
    TYKAoggetto* page = doc.FindObject(id);
    if (!page || page->IsFree()) continue;
    const std::string markup = ContentText(*page);
    // Pages with no "~" are left untouched.
    if (markup.find('~') == std::string::npos) continue;
    page->SetContentText(LinkedMarkup(markup));
  }
}

// ---- pasted text

void TYKAtoTxt::ImportStream(std::string_view text, Bytes& target, int mode, int styleIndex) {
  TYKAset& doc = LinkedYKAset();
  addedStyle_ = false;
  const bool code = mode == kPasteCode;
  // A negative style index falls back to style 0.
  int style = styleIndex < 0 ? 0 : styleIndex;
  if (code) {
    // Code mode uses the document's "Code" style, or creates one in Courier New at size 10; if
    // creation fails, the style given stays.
    if (const TYKAoggetto* existing = doc.FindStyleByName("Code")) {
      style = existing->Slot();
    } else if (TYKAoggetto* created = doc.CreateObject(stileParagrafo)) {
      created->SetCaption("Code");
      SetStyleFace(*created, "Courier New");
      SetStyleValue(*created, FormatField::Size, 10);
      style = created->Slot();
      addedStyle_ = true;
    }
  }
  // Example: style 3 gives "<Z S3 >".
  const std::string paragraphTag = "<Z S" + std::to_string(style) + " >";
  std::vector<std::unique_ptr<TYKAoggetto>> objects;
  std::string markup;
  uint32_t paragraphs = 0;
  for (const std::string_view line : TextLines(text)) {
    markup += paragraphTag;
    ++paragraphs;
    if (!code) {
      markup += MarkupSafe(line);
      continue;
    }
    size_t plain = 0;  // start of the text not written yet
    for (size_t pos = 0; pos < line.size();) {
      // A position that starts no marker is only stepped over; the plain text before a marker is
      // written in one piece when the marker is found.
      const Marker marker = objects.size() < kMaxBoxObjects ? MarkerAt(line, pos) : Marker{};
      if (!marker.subKind) {
        ++pos;
        continue;
      }
      markup += MarkupSafe(line.substr(plain, pos - plain));
      auto object = TYKAoggetto::Create(shortObj, &doc);
      object->Clear();
      object->Activate();
      ShortObjectRecord record(*object);
      record.SetSubKind(static_cast<ShortObjectKind>(marker.subKind));
      if (marker.subKind == 27) record.SetStoredText(marker.parameter);
      else record.SetValue(marker.value);
      // Objects are numbered by their order in the paste, so the second marker becomes
      // "<$FF000001>", the working-form tag that ConvertStream resolves through workingObject.
      markup += "<$FF" + HexDigits(static_cast<uint32_t>(objects.size()), 6) + ">";
      objects.push_back(std::move(object));
      pos += marker.length;
      plain = pos;
    }
    markup += MarkupSafe(line.substr(plain));
  }
  markup += '\0';

  target.clear();
  ByteWriter w(target);
  // The stream holds the kind flag, empty link and resource counts, the object count, each object
  // as kind, number and saved data, then the paragraph count and the markup.
  w.U32(1);  // a selection stream
  w.U32(0);  // no link objects
  w.U32(0);  // no shared resources
  w.U32(static_cast<uint32_t>(objects.size()));
  for (size_t i = 0; i < objects.size(); ++i) {
    w.U32(shortObj);
    w.U32(static_cast<uint32_t>(i));
    objects[i]->SaveToTransfer(target);
  }
  // This equals the number of lines; an empty text gives 0 paragraphs and markup that is only the
  // 0 byte.
  w.U32(paragraphs);
  w.Text(markup);
}

}  // namespace tolvane
