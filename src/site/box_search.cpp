/*
 * Searches, counts and replaces text in a page's text box and in the table cells nested in it.
 * Collect flattens the boxes into BoxParagraph stretches in reading order: a paragraph holding
 * tables is cut just after each table's object character, with the cells' paragraphs listed in
 * between. FindInBoxes, ReplaceAllInBoxes and CountPageOnScreen all walk that list, so a match
 * never spans a table. Replacements are grouped per box and applied by ReplaceInBox, which
 * rewrites paragraph markup. BoxPositionOf maps a paragraph of scanned markup back to a box
 * paragraph through Locate.
 */
#include "site/box_search.h"

#include <algorithm>
#include <map>

#include "model/object.h"
#include "objects/table.h"
#include "page/object_control.h"
#include "page/page.h"
#include "site/site_report.h"
#include "richtext/paragraph.h"
#include "richtext/text_box.h"
#include "richtext/text_box_host.h"

namespace tolvane {
namespace {

// Each in-range object position becomes kObjectCharacter, so objects search as one fixed character
// and positions stay those of the box.
AnsiString SearchText(const TYKAparag& p) {
  AnsiString text = p.text;
  for (const CellMark& m : p.objectMarks.List())
    if (static_cast<size_t>(m.at) < text.size()) text[static_cast<size_t>(m.at)] = kObjectCharacter;
  return text;
}

// For text "ab#cd" with a table at 2, this gives [0,3), then the table's cells row by row, then
// [3,5). Other objects do not split the text. Past depth 8 no table is entered, and the rest of
// the paragraph stays one stretch.
void Collect(TYKAbox& box, std::vector<BoxParagraph>& out, int depth) {
  for (int i = box.FirstOwn(); i < box.EndOwn(); ++i) {
    const TYKAparag& p = box.Paragraph(i);
    const AnsiString text = SearchText(p);
    int first = 0;
    for (const CellMark& m : p.objectMarks.List()) {
      const auto k = static_cast<size_t>(m.at);
      if (k >= text.size() || depth > 8) break;
      auto* table = dynamic_cast<TMyyTable*>(p.ObjectOf(k));
      if (!table) continue;
      out.push_back({&box, i, text, first, static_cast<int>(k) + 1});
      first = static_cast<int>(k) + 1;
      for (int r = 0; r < table->Rows(); ++r)
        for (int c = 0; c < table->Columns(); ++c)
          if (TYKAbox* cell = table->CellAt(r, c)) Collect(*cell, out, depth + 1);
    }
    out.push_back({&box, i, text, first, static_cast<int>(text.size())});
  }
}

// The first match in a stretch at or after `from`.
size_t FindIn(const BoxParagraph& p, std::string_view pattern, size_t from, const SearchOptions& options) {
  // Cutting the view at last keeps a match inside the stretch; the returned position counts from
  // the paragraph's start.
  const std::string_view upTo = std::string_view(p.text).substr(0, static_cast<size_t>(p.last));
  return FindInText(upTo, pattern, std::max(from, static_cast<size_t>(p.first)), options);
}

// A character range [first, last) in one of the box's own paragraphs.
struct Replacement {
  int first, last;
};

// The replacements of one box, one undo step: each changed paragraph is
// written out, edited as markup and read back.
int ReplaceInBox(TYKAbox& box, const std::map<int, std::vector<Replacement>>& byParagraph,
                 std::string_view replacement) {
  // Returns the number of matches replaced; any failed check returns 0 before the undo step,
  // leaving the box unchanged.
  if (byParagraph.empty() || !box.Editable()) return 0;
  // Check everything before the undo step is taken.
  std::vector<std::pair<int, std::string>> rewritten;
  int count = 0;
  for (const auto& [paragraph, list] : byParagraph) {
    if (paragraph < box.FirstOwn() || paragraph >= box.EndOwn()) return 0;
    std::string markup = box.TakeSnapshot(paragraph, paragraph).markup;
    const ScannedText scanned = ScanMarkup(markup);
    // The positions came from the paragraph's text, so the markup must read back as that one
    // paragraph with that same text.
    if (scanned.paragraphs.size() != 1 || scanned.paragraphs[0].text != SearchText(box.Paragraph(paragraph)))
      return 0;
    std::vector<TextEdit> edits;
    for (const Replacement& r : list) edits.push_back({0, r.first, r.last, AnsiString(replacement)});
    if (!ApplyTextEdits(markup, scanned, edits)) return 0;
    rewritten.emplace_back(paragraph, std::move(markup));
    count += static_cast<int>(list.size());
  }
  // The map is ordered by paragraph, so the undo step spans the lowest to the highest changed
  // paragraph.
  box.RecordUndo(rewritten.front().first, rewritten.back().first, "Remplacer par : " + AnsiToUtf8(replacement));
  // Painting stays locked until every paragraph is replaced.
  box.LockPaint();
  for (const auto& [paragraph, markup] : rewritten) box.ReplaceParagraphs(paragraph, 1, markup);
  box.UnlockPaint();
  if (TextBoxHost* host = box.TextHost()) host->TextChanged(box);
  return count;
}

struct Spot {
  TYKAbox* box = nullptr;
  int paragraph = 0;
  // offset: characters of the box paragraph before the scanned piece.
  int offset = 0;  // characters of the box's paragraph before the scanned one
};

bool Locate(TYKAbox& pageBox, const ScannedText& s, int index, Spot& out, int depth = 0) {
  if (index < 0 || static_cast<size_t>(index) >= s.paragraphs.size() || depth > 16) return false;
  const ScannedParagraph& p = s.paragraphs[static_cast<size_t>(index)];
  // Free and page objects have no paragraph in a box.
  if (p.freeObject || p.pageObjects) return false;
  // The rest of a paragraph after a table counts from the paragraph's start.
  int head = index, offset = 0;
  // For "ab[T]" then cells then "cd", the continuation "cd" steps back over the deeper cell
  // paragraphs to "ab[T]" and adds that piece's length to its offset.
  while (s.paragraphs[static_cast<size_t>(head)].continuation) {
    int k = head - 1;
    while (k >= 0 && s.paragraphs[static_cast<size_t>(k)].depth > p.depth) --k;
    if (k < 0) return false;
    head = k;
    offset += static_cast<int>(s.paragraphs[static_cast<size_t>(head)].text.size());
  }
  // A top-level paragraph is the box paragraph FirstOwn plus the count of earlier top-level heads,
  // not counting continuations or objects.
  if (p.depth == 0) {
    int ordinal = 0;
    for (int j = 0; j < head; ++j) {
      const ScannedParagraph& q = s.paragraphs[static_cast<size_t>(j)];
      if (q.depth == 0 && !q.continuation && !q.pageObjects && !q.freeObject) ++ordinal;
    }
    out = {&pageBox, pageBox.FirstOwn() + ordinal, offset};
  } else {
    Spot holder;
    // The holder paragraph is found first, recursively up to depth 16, and its object at
    // parentCharacter must be a table.
    if (!Locate(pageBox, s, p.parent, holder, depth + 1)) return false;
    if (holder.paragraph < 0 || holder.paragraph >= holder.box->ParagraphCount()) return false;
    const TYKAparag& para = holder.box->Paragraph(holder.paragraph);
    const auto at = static_cast<size_t>(holder.offset + p.parentCharacter);
    if (at >= para.CellCount()) return false;
    const auto* table = dynamic_cast<TMyyTable*>(para.ObjectOf(at));
    if (!table || table->Columns() == 0) return false;
    // Cells are numbered row by row: cell 5 of a 3-column table is row 1, column 2.
    TYKAbox* cell = table->CellAt(p.cell / table->Columns(), p.cell % table->Columns());
    if (!cell) return false;
    out = {cell, cell->FirstOwn() + p.cellParagraph, offset};
  }
  return out.paragraph < out.box->EndOwn();
}

}  // namespace

BoxMatch BoxPositionOf(TYKAbox& pageBox, const ScannedText& scanned, int paragraph, int first, int last) {
  Spot spot;
  if (!Locate(pageBox, scanned, paragraph, spot)) return {};
  const int length = static_cast<int>(spot.box->Paragraph(spot.paragraph).text.size());
  // A negative first counts as 0, and a last below first as first. With offset 3, first 1 and last
  // 4 this gives 4..7.
  const int a = spot.offset + std::max(first, 0), b = spot.offset + std::max(last, first);
  if (b > length) return {};
  return {spot.box, {spot.paragraph, a}, {spot.paragraph, b}};
}

std::vector<BoxParagraph> BoxParagraphs(TYKAbox& pageBox) {
  std::vector<BoxParagraph> out;
  Collect(pageBox, out, 0);
  return out;
}

TextCounts CountPageOnScreen(TYKApage& page, TYKAbox& pageBox) {
  TextCounts c;
  auto isPicture = [](const MarkupObject* o) {
    const auto* control = dynamic_cast<const ObjectControl*>(o);
    return control && control->BoundObject().Kind() == immagineNew;
  };
  std::vector<CharCell> cells;
  // A paragraph is counted once, at its first stretch. Links are counted where a cell's link
  // differs from the cell before it, with the character before the stretch used as the seed so a
  // link running across a table counts once. Pictures are the in-text objects bound to immagineNew
  // plus the page's embedded ones.
  for (const BoxParagraph& bp : BoxParagraphs(pageBox)) {
    const TYKAparag& p = bp.box->Paragraph(bp.paragraph);
    if (bp.first == 0) ++c.paragraphs;
    CountParagraphText(std::string_view(bp.text).substr(static_cast<size_t>(bp.first),
                                                        static_cast<size_t>(bp.last - bp.first)),
                       c);
    int32_t link = bp.first > 0 ? p.LinkAt(static_cast<size_t>(bp.first - 1)) : -1;
    p.ReadCells(static_cast<size_t>(bp.first), static_cast<size_t>(bp.last), cells);
    for (const CharCell& cell : cells) {
      if (cell.link != -1 && cell.link != link) ++c.links;
      link = cell.link;
      if (cell.object >= 0 && static_cast<size_t>(cell.object) < p.objects.size() &&
          isPicture(p.objects[static_cast<size_t>(cell.object)]))
        ++c.pictures;
    }
  }
  for (const ObjectControl* o : page.EmbeddedObjects())
    if (isPicture(o)) ++c.pictures;
  return c;
}

BoxMatch FindInBoxes(TYKAbox& pageBox, const TYKAbox* box, TextPoint from, std::string_view pattern,
                     const SearchOptions& options) {
  const std::vector<BoxParagraph> all = BoxParagraphs(pageBox);
  size_t i = 0;
  // The search starts in the first stretch of that box paragraph whose end is at or after the
  // start character. If there is none, it starts from the page's first stretch.
  if (box) {
    while (i < all.size() && !(all[i].box == box && all[i].paragraph == from.paragraph && from.character <= all[i].last))
      ++i;
    if (i == all.size()) i = 0, box = nullptr;
  }
  // Only the starting stretch begins at from.character; later ones are searched whole, and there
  // is no wrap-around.
  for (bool first = box != nullptr; i < all.size(); ++i, first = false) {
    const size_t start = first ? static_cast<size_t>(std::max(from.character, 0)) : 0;
    const size_t at = FindIn(all[i], pattern, start, options);
    if (at == std::string_view::npos) continue;
    const int a = static_cast<int>(at);
    // The end is the start plus the pattern's length.
    return {all[i].box, {all[i].paragraph, a}, {all[i].paragraph, a + static_cast<int>(pattern.size())}};
  }
  return {};
}

bool SelectionMatches(const TYKAbox& box, std::string_view pattern, const SearchOptions& options) {
  const TextPoint s = box.SelectionStart(), e = box.SelectionEnd();
  if (s.paragraph != e.paragraph || s.paragraph < 0 || s.paragraph >= box.ParagraphCount()) return false;
  // Only a selection within one paragraph, as long as the pattern and with a match exactly at its
  // start, counts.
  if (e.character - s.character != static_cast<int>(pattern.size())) return false;
  const AnsiString text = SearchText(box.Paragraph(s.paragraph));
  return FindInText(text, pattern, static_cast<size_t>(s.character), options) == static_cast<size_t>(s.character);
}

bool ReplaceMatch(const BoxMatch& match, std::string_view replacement) {
  if (!match || match.start.paragraph != match.end.paragraph) return false;
  std::map<int, std::vector<Replacement>> one{{match.start.paragraph, {{match.start.character, match.end.character}}}};
  if (ReplaceInBox(*match.box, one, replacement) != 1) return false;
  int end = match.start.character;
  // Bytes below 32 are not counted as characters, so a replacement "a\tb" selects two characters.
  for (const char c : replacement) end += static_cast<unsigned char>(c) >= 32 ? 1 : 0;
  match.box->SelectRange({match.start.paragraph, match.start.character}, {match.start.paragraph, end});
  return true;
}

int ReplaceAllInBoxes(TYKAbox& pageBox, std::string_view pattern, std::string_view replacement,
                      const SearchOptions& options) {
  std::map<TYKAbox*, std::map<int, std::vector<Replacement>>> work;
  std::vector<TYKAbox*> order;
  // Every match is collected before anything changes, so all positions refer to the original text.
  // A search resumes after each match, so "aaaa" with "aa" matches at 0 and 2.
  for (const BoxParagraph& p : BoxParagraphs(pageBox)) {
    for (size_t at = FindIn(p, pattern, 0, options); at != std::string_view::npos;
         at = FindIn(p, pattern, at + pattern.size(), options)) {
      if (!work.count(p.box)) order.push_back(p.box);
      work[p.box][p.paragraph].push_back({static_cast<int>(at), static_cast<int>(at + pattern.size())});
    }
  }
  int total = 0;
  // Boxes are replaced in the order their first match was found, each in its own undo step. The
  // total counts only the replacements that were made.
  for (TYKAbox* box : order) total += ReplaceInBox(*box, work[box], replacement);
  return total;
}

}  // namespace tolvane
