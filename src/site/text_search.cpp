/*
 * Finds text in scanned paragraphs and replaces it in stored page markup. FindInText matches
 * within one paragraph; FindAll runs it over every text paragraph of a scan; ReplaceAllInMarkup
 * turns the matches into TextEdits for ApplyTextEdits. The page-wide helpers walk PagesInOrder and
 * read each page through StoredMarkup, so locked pages have no text to find or replace.
 */
#include "site/text_search.h"

#include "model/document.h"
#include "model/object.h"
#include "model/table_records.h"

namespace tolvane {

bool IsWordCharacter(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  // Windows-1252 letters: Š Œ Ž š œ ž Ÿ, ª µ º, and À..ÿ but × and ÷.
  switch (c) {
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA:
      return true;
    default:
      return c >= 0xC0 && c != 0xD7 && c != 0xF7;
  }
}

size_t FindInText(std::string_view text, std::string_view pattern, size_t from, const SearchOptions& options) {
  // A pattern longer than the text cannot fit, so the loop is skipped.
  if (pattern.empty() || pattern.size() > text.size()) return std::string_view::npos;
  for (size_t at = from; at + pattern.size() <= text.size(); ++at) {
    bool same = true;
    for (size_t k = 0; k < pattern.size() && same; ++k)
      same = options.matchCase ? text[at + k] == pattern[k] : AnsiLower(text[at + k]) == AnsiLower(pattern[k]);
    if (!same) continue;
    if (options.wholeWord) {
      const size_t after = at + pattern.size();
      // A whole-word match is refused only when a word character touches a pattern edge that is
      // itself a word character. With "chat" in "chat-chaton", the first match is kept because '-'
      // follows, and the second is refused because 'o' follows. A pattern starting with '-' may
      // follow a letter.
      if (at > 0 && IsWordCharacter(text[at - 1]) && IsWordCharacter(pattern.front())) continue;
      if (after < text.size() && IsWordCharacter(text[after]) && IsWordCharacter(pattern.back())) continue;
    }
    return at;
  }
  return std::string_view::npos;
}

std::vector<TextMatch> FindAll(const ScannedText& scanned, std::string_view pattern, const SearchOptions& options) {
  std::vector<TextMatch> out;
  for (size_t p = 0; p < scanned.paragraphs.size(); ++p) {
    const ScannedParagraph& para = scanned.paragraphs[p];
    if (para.pageObjects) continue;
    for (size_t at = FindInText(para.text, pattern, 0, options); at != std::string_view::npos;
         at = FindInText(para.text, pattern, at + pattern.size(), options))
      out.push_back({static_cast<int>(p), static_cast<int>(at), static_cast<int>(at + pattern.size())});
  }
  return out;
}

int ReplaceAllInMarkup(std::string& markup, std::string_view pattern, std::string_view replacement,
                       const SearchOptions& options) {
  const ScannedText scanned = ScanMarkup(markup);
  const std::vector<TextMatch> matches = FindAll(scanned, pattern, options);
  if (matches.empty()) return 0;
  std::vector<TextEdit> edits;
  for (const TextMatch& m : matches) edits.push_back({m.paragraph, m.first, m.last, AnsiString(replacement)});
  // When ApplyTextEdits refuses the edits, the markup is left as it was and 0 is reported.
  return ApplyTextEdits(markup, scanned, std::move(edits)) ? static_cast<int>(matches.size()) : 0;
}

std::vector<int32_t> PagesInOrder(const TYKAset& doc) {
  std::vector<int32_t> out;
  // Free or empty slots are skipped, so the ids follow slot order with gaps.
  for (int slot = 0; slot < doc.KindCount(testoHtml); ++slot) {
    const TYKAoggetto* page = doc.ObjectAt(testoHtml, slot);
    if (page && !page->IsFree()) out.push_back(page->ObjectId());
  }
  return out;
}

std::vector<int32_t> PagesFrom(const TYKAset& doc, int32_t page) {
  std::vector<int32_t> all = PagesInOrder(doc);
  size_t at = 0;
  while (at < all.size() && all[at] != page) ++at;
  // With pages [a, b, c] and page b, the result is [c, a, b]; a page not in use gives all pages.
  if (at == all.size()) return all;
  std::vector<int32_t> out(all.begin() + static_cast<std::ptrdiff_t>(at) + 1, all.end());
  out.insert(out.end(), all.begin(), all.begin() + static_cast<std::ptrdiff_t>(at) + 1);
  return out;
}

std::string StoredMarkup(const TYKAtesto& page) {
  if (page.ContentLocked()) return {};
  return ContentText(page);
}

ScannedText ScanStoredPage(const TYKAset& doc, const TYKAtesto& page) {
  return ScanMarkup(StoredMarkup(page), [&doc](uint32_t tag) {
    // Tags of other kinds, and tables that are missing or free, report 0 cells.
    if (KindOfId(static_cast<int32_t>(tag)) != tabellaHtml) return 0;
    const TYKAoggetto* table = doc.FindObject(static_cast<int32_t>(tag));
    return table && !table->IsFree() ? TableView(*table).CellCount() : 0;
  });
}

int CountInStoredPages(const TYKAset& doc, std::string_view pattern, const SearchOptions& options, int32_t except) {
  int total = 0;
  // Each page is scanned the same way ReplaceAllInMarkup scans it, so the count is the number of
  // matches a replacement would find.
  for (const int32_t id : PagesInOrder(doc))
    if (const TYKAtesto* page = id != except ? doc.Page(SlotOfId(id)) : nullptr)
      total += static_cast<int>(FindAll(ScanMarkup(StoredMarkup(*page)), pattern, options).size());
  return total;
}

int ReplaceInStoredPages(TYKAset& doc, std::string_view pattern, std::string_view replacement,
                         const SearchOptions& options, int32_t except, std::vector<int32_t>* changed) {
  int total = 0;
  for (const int32_t id : PagesInOrder(doc)) {
    if (id == except) continue;
    TYKAtesto* page = doc.Page(SlotOfId(id));
    if (!page) continue;
    std::string markup = StoredMarkup(*page);
    const int n = ReplaceAllInMarkup(markup, pattern, replacement, options);
    // Pages without a match are not rewritten.
    if (n == 0) continue;
    page->SetContentText(markup);
    total += n;
    if (changed) changed->push_back(id);
  }
  // The document is marked modified only when something changed.
  if (total > 0) doc.SetModified(true);
  return total;
}

}  // namespace tolvane
