/*
 * Reads a page's markup into the visible text that search and counting work on, and writes edits
 * back into that markup by position. Scanner walks the markup once and puts the text between tags
 * into paragraphs. Each character keeps the byte range it came from, the link open at that point
 * and any object id. Link tags become runs of contiguous linked characters that remember their
 * opening and closing tags. With a cell-count callback, table objects are followed into their
 * cells. ApplyTextEdits and RemoveLinkTags use the stored byte ranges, so the markup they change
 * must be the one that was scanned.
 */
#include "site/markup_text.h"

#include <algorithm>

#include "richtext/markup_reader.h"

namespace tolvane {
namespace {

constexpr std::string_view kPageObjectsTag = "<Z S0 f0 >";

// Reads exactly eight hex digits; bytes past the end count as '0' and non-hex bytes as 0. So
// "0000001F" gives 31, and data cut off after "00001F" reads as 0x00001F00, which is 7936.
uint32_t HexValue(std::string_view data, size_t pos) {
  uint32_t value = 0;
  for (size_t i = 0; i < 8; ++i) {
    const char c = pos + i < data.size() ? data[pos + i] : '0';
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
    value = value << 4 | digit;
  }
  return value;
}

// Without a '>', the rest of the data counts as the tag.
size_t PastTag(std::string_view data, size_t pos) {
  const size_t close = data.find('>', pos);
  return close == std::string_view::npos ? data.size() : close + 1;
}

class Scanner {
 public:
  Scanner(std::string_view data, const std::function<int(uint32_t)>* cellCount)
      : data_(data), cellCount_(cellCount) {}

  ScannedText Run() {
    size_t pos = 0;
    // A NUL byte ends the scan just like the end of the data.
    while (pos < data_.size() && data_[pos] != '\0') {
      const char c = data_[pos];
      if (c == '<' && pos + 1 < data_.size()) {
        pos = Tag(pos);
      } else if (c == '&') {
        const size_t start = pos;
        // DecodeEntity moves pos past the entity, so the character's source range spans the whole
        // entity. Decoded control characters are dropped.
        const unsigned char decoded = DecodeEntity(data_, pos);
        if (decoded >= 32) Add(static_cast<char>(decoded), start, pos, -1);
      } else {
        if (static_cast<unsigned char>(c) >= 32) Add(c, pos, pos + 1, -1);
        ++pos;
      }
    }
    CloseLink();
    return std::move(out_);
  }

 private:
  size_t Tag(size_t pos) {
    const char letter = data_[pos + 1];
    switch (letter) {
      case 'Z': {
        // A paragraph tag ends any link run and drops a link tag no run owns yet, so links never
        // run across paragraphs.
        CloseLink();
        tagBegin_ = tagEnd_ = std::string_view::npos;
        ScannedParagraph p;
        p.tagBegin = pos;
        p.pageObjects = data_.substr(pos, kPageObjectsTag.size()) == kPageObjectsTag;
        if (tables_.empty()) {
          freeObject_ = p.pageObjects;
        } else {
          Table& t = tables_.back();
          // Inside a table, paragraphs are numbered from 0 within the current cell.
          p.cellParagraph = t.paragraphsInCell++;
        }
        Place(p);
        out_.paragraphs.push_back(std::move(p));
        afterCell_ = false;
        link_ = -1;
        return PastTag(data_, pos);
      }
      case '$': {
        const uint32_t value = HexValue(data_, pos + 2);
        const size_t next = PastTag(data_, pos);
        if (IsObjectTag(value)) {
          Add(kObjectCharacter, pos, next, static_cast<int32_t>(value));
          // An object tag followed by "<@>" is never followed as a table, and the "<@>" is
          // skipped.
          if (data_.substr(next, 3) == "<@>") return next + 3;
          const int cells = cellCount_ && *cellCount_ ? (*cellCount_)(value) : 0;
          if (cells > 0) {
            const auto& paragraphs = out_.paragraphs;
            // The table keeps the position of the object character just added: the last paragraph
            // and its last character.
            tables_.push_back({cells, 0, 0, static_cast<int>(paragraphs.size()) - 1,
                               static_cast<int>(paragraphs.back().text.size()) - 1});
          }
        } else if (IsLinkTag(value)) {
          CloseLink();
          // The tag's byte range waits in tagBegin_ and tagEnd_ until the first linked character
          // claims it.
          link_ = static_cast<int32_t>(value);
          tagBegin_ = pos;
          tagEnd_ = next;
        }
        return next;
      }
      case '%': {
        const size_t next = PastTag(data_, pos);
        // The closing tag is recorded only on a run that is still open.
        if (open_) {
          open_->closeBegin = pos;
          open_->closeEnd = next;
        }
        CloseLink();
        link_ = -1;
        return next;
      }
      case 'T':
        if (data_.substr(pos, 3) == "<T>") {
          CloseLink();
          link_ = -1;
          afterCell_ = true;
          if (!tables_.empty()) {
            Table& t = tables_.back();
            t.paragraphsInCell = 0;
            // After the last cell's "<T>", the next characters form a continuation paragraph
            // placed like the paragraph holding the table.
            if (++t.cell == t.cells) {
              // Back in the text that holds the table: what follows continues its paragraph.
              continuing_ = t.paragraph;
              tables_.pop_back();
            }
          }
          return pos + 3;
        }
        return PastTag(data_, pos);
      case 'D':
      case 'F':
      case 'R': {
        // Skips up to the matching lower-case closing tag, so "<D...>" ends at "<d>". Without one,
        // the rest of the data is skipped.
        const char closing[] = {'<', static_cast<char>(letter - 'A' + 'a'), '>', '\0'};
        const size_t end = data_.find(closing, pos + 2);
        return end == std::string_view::npos ? data_.size() : end + 3;
      }
      default:
        return PastTag(data_, pos);
    }
  }

  ScannedParagraph& Current(size_t at) {
    // Characters with no paragraph tag before them, or after a cell's end, start a new paragraph.
    // It is a continuation unless it is the first paragraph.
    if (out_.paragraphs.empty() || afterCell_) {
      ScannedParagraph p;
      p.tagBegin = at;
      p.continuation = !out_.paragraphs.empty();
      if (continuing_ >= 0) {
        // The rest of the paragraph that held the table: the same place as it.
        const ScannedParagraph& head = out_.paragraphs[static_cast<size_t>(continuing_)];
        p.depth = head.depth;
        p.parent = head.parent;
        p.parentCharacter = head.parentCharacter;
        p.cell = head.cell;
        p.cellParagraph = head.cellParagraph;
      } else {
        Place(p);
      }
      p.freeObject = freeObject_;
      out_.paragraphs.push_back(std::move(p));
      afterCell_ = false;
      continuing_ = -1;
    }
    return out_.paragraphs.back();
  }

  void Add(char c, size_t begin, size_t end, int32_t object) {
    ScannedParagraph& p = Current(begin);
    const int index = static_cast<int>(p.text.size());
    p.text += c;
    p.begin.push_back(begin);
    p.end.push_back(end);
    p.links.push_back(link_);
    p.objects.push_back(object);
    const int paragraph = static_cast<int>(out_.paragraphs.size()) - 1;
    if (link_ == -1) return;
    // A run grows only for the next character of the same paragraph under the same link value;
    // anything else starts a new run.
    if (!open_ || open_->paragraph != paragraph || open_->value != link_ || open_->last != index) {
      CloseLink();
      ScannedLink run{link_, paragraph, index, index + 1};
      // Only the first run after a tag owns it.
      std::swap(run.openBegin, tagBegin_);
      std::swap(run.openEnd, tagEnd_);
      out_.links.push_back(run);
      open_ = &out_.links.back();
    } else {
      ++open_->last;
    }
  }

  void CloseLink() { open_ = nullptr; }

  // Depth and cell of a paragraph starting now.
  void Place(ScannedParagraph& p) {
    continuing_ = -1;
    p.freeObject = freeObject_;
    // Depth counts the enclosing tables. At top level, parent and cell are left unset.
    p.depth = static_cast<int>(tables_.size());
    if (tables_.empty()) return;
    const Table& t = tables_.back();
    p.parent = t.paragraph;
    p.parentCharacter = t.character;
    p.cell = t.cell;
  }

  struct Table {
    int cells = 0;             // how many it has
    int cell = 0;              // the one being read
    int paragraphsInCell = 0;  // paragraphs of it read so far
    int paragraph = 0, character = 0;  // where its tag stands
  };

  std::string_view data_;
  ScannedText out_;
  int32_t link_ = -1;
  bool afterCell_ = false;
  size_t tagBegin_ = std::string_view::npos, tagEnd_ = std::string_view::npos;  // the last link tag, not yet owned
  ScannedLink* open_ = nullptr;  // the run the next linked character may extend
  const std::function<int(uint32_t)>* cellCount_;
  std::vector<Table> tables_;  // the tables whose cells are being read, innermost last
  int continuing_ = -1;        // the paragraph the next characters continue after a table
  bool freeObject_ = false;
};

}  // namespace

bool IsLinkTag(uint32_t value) {
  // The top byte of the tag value gives its kind.
  const uint32_t kind = value >> 24;
  return kind < 4 || kind == 10 || kind == 0x6F;
}

bool IsObjectTag(uint32_t value) {
  const uint32_t kind = value >> 24;
  return kind == 8 || kind == 11 || kind == 13 || kind == 16 || (kind >= 20 && kind <= 24) || kind == 0xFF;
}

// Without a cell count no table is followed, so every paragraph stays at depth 0.
ScannedText ScanMarkup(std::string_view markup) { return Scanner(markup, nullptr).Run(); }

ScannedText ScanMarkup(std::string_view markup, const std::function<int(uint32_t tag)>& cellCount) {
  return Scanner(markup, &cellCount).Run();
}

std::string MarkupCharacters(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Escapes the three markup characters and drops control characters, so "a<b" becomes "a&lt;b".
    if (c == '&') out += "&#38;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (static_cast<unsigned char>(c) >= 32) out += c;
  }
  return out;
}

bool ApplyTextEdits(std::string& markup, const ScannedText& scanned, std::vector<TextEdit> edits) {
  struct Cut {
    size_t begin, end;
    std::string with;
  };
  std::vector<Cut> cuts;
  // Every edit is checked before anything changes, and any failure returns false with the markup
  // untouched. An empty edit list returns true.
  for (const TextEdit& e : edits) {
    if (e.paragraph < 0 || static_cast<size_t>(e.paragraph) >= scanned.paragraphs.size()) return false;
    const ScannedParagraph& p = scanned.paragraphs[static_cast<size_t>(e.paragraph)];
    const int size = static_cast<int>(p.text.size());
    if (e.first < 0 || e.last > size || e.first >= e.last) return false;
    for (int i = e.first; i < e.last; ++i)
      if (p.objects[static_cast<size_t>(i)] != -1) return false;
    // Each character becomes one cut of its source bytes. The first cut takes the whole escaped
    // replacement and the rest become empty. An edit of characters 2–3 with "xy" writes "xy" over
    // character 2's bytes and deletes character 3's.
    for (int i = e.first; i < e.last; ++i) {
      const auto k = static_cast<size_t>(i);
      cuts.push_back({p.begin[k], p.end[k], i == e.first ? MarkupCharacters(e.text) : std::string()});
    }
  }
  // Cuts run from the end of the markup backwards so earlier offsets stay valid. After sorting, an
  // overlap can only occur between neighbours; two edits over the same character fail this check.
  std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.begin > b.begin; });
  for (size_t i = 0; i + 1 < cuts.size(); ++i)
    if (cuts[i + 1].end > cuts[i].begin) return false;  // overlapping edits
  for (const Cut& c : cuts) {
    // All bounds are checked before the first replace.
    if (c.end > markup.size()) return false;
  }
  for (const Cut& c : cuts) markup.replace(c.begin, c.end - c.begin, c.with);
  return true;
}

bool RemoveLinkTags(std::string& markup, const ScannedText& scanned, size_t index) {
  if (index >= scanned.links.size()) return false;
  // A run that owns no opening tag is refused.
  const ScannedLink& link = scanned.links[index];
  if (link.openBegin == std::string_view::npos || link.openEnd > markup.size() ||
      (link.closeBegin != std::string_view::npos && link.closeEnd > markup.size()))
    return false;
  // The closing tag first: it lies after the opening one.
  if (link.closeBegin != std::string_view::npos) markup.erase(link.closeBegin, link.closeEnd - link.closeBegin);
  // The opening tag may have closed another link; "<%>" does that too and
  // opens nothing.
  markup.replace(link.openBegin, link.openEnd - link.openBegin, "<%>");
  return true;
}

}  // namespace tolvane
