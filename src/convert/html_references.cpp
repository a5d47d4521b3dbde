/*
 * Expands the reference markers that author text may carry into URLs, inserted page bodies, media
 * sizes, file names and keyword links. ExpandReferences scans for "!Ref" followed by a letter and
 * ':', and for most letters eight characters holding an object id; anything that does not match is
 * copied as it stands. Page insertion goes through PageBody, which keeps a per-thread stack of the
 * pages being inserted, so nested insertions stay bounded.
 */
#include "convert/html_references.h"

#include <algorithm>
#include <vector>

#include "common/file_names.h"
#include "convert/html_filters.h"
#include "convert/html_objects.h"
#include "convert/html_objects_internal.h"
#include "model/document.h"
#include "model/media_records.h"
#include "model/object.h"

namespace tolvane {


namespace {

// A full marker head is "!Ref", one letter and ':', six characters in all; letters that take an id
// add kIdSize characters after it.
constexpr std::string_view kMarker = "!Ref";
constexpr size_t kHeadSize = 6;  // "!RefI:"
constexpr size_t kIdSize = 8;

// Returns null for a missing or deleted object.
const TYKAoggetto* InUse(const TYKAset& doc, int32_t id) {
  const TYKAoggetto* o = doc.FindObject(id);
  return o && !o->IsFree() ? o : nullptr;
}

// The pages whose bodies are being inserted: a page that inserts itself,
// directly or through others, would never end.
thread_local std::vector<const TYKAtesto*> insertedPages;
// Insertion stops at this depth even when no page repeats.
constexpr size_t kMaxInsertDepth = 8;

// Returns empty for the page being written, at the depth limit, or for a page already on the
// stack; if A inserts B and B inserts A, the inner A comes out empty. The page stays on the stack
// while its body is written, so markers nested inside it see it there.
std::string PageBody(const TYKAtesto& page, const ReferenceScope& scope) {
  if (&page == scope.context.page || insertedPages.size() >= kMaxInsertDepth ||
      std::find(insertedPages.begin(), insertedPages.end(), &page) != insertedPages.end())
    return {};
  insertedPages.push_back(&page);
  // A pageBody callback in the scope replaces the default WritePageContent.
  std::string body = scope.pageBody ? scope.pageBody(page)
                                    : WritePageContent(page, scope.doc, scope.options, scope.naming, scope.context);
  insertedPages.pop_back();
  return body;
}

// Writes one link for each live keyword of the current page, separated by ", ". Each link points
// to "/" plus the keyword folder (used only with separateKeywords), the file-safe keyword name and
// the page extension. With no current page, the result is empty.
std::string Keywords(uint32_t styleClass, const ReferenceScope& scope) {
  const TYKAtesto* page = scope.context.page;
  if (!page) return {};
  const std::string folder =
      scope.options.separateKeywords ? ContainedPath(scope.options.keywordFolder) + "/" : std::string();
  std::string out;
  for (int k = 0; k < page_rec::kKeywordCount; ++k) {
    const TYKAoggetto* word = InUse(scope.doc, page->I32(page_rec::kKeywords + 4 * static_cast<size_t>(k)));
    if (!word || word->Kind() != keyword) continue;
    const std::string name = word->ObjectCaption();
    if (!out.empty()) out += ", ";
    out += "<a class=s" + std::to_string(styleClass) + " href=\"/" +
           UrlFileName(folder + ContainedPath(FileNameSafe(name)) + scope.options.PageExtension()) + "\">" + HtmlText(name) +
           "</a>";
  }
  return out;
}

}  // namespace

// 50 with percent gives "50%"; 640 without it gives "640".
std::string SizeWithUnit(int value, bool percent) { return std::to_string(value) + (percent ? "%" : ""); }

std::string ExpandReferences(std::string_view text, const ReferenceScope& scope) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t at = text.find(kMarker, pos);
    if (at == std::string_view::npos) break;
    out.append(text.substr(pos, at - pos));
    pos = at + kMarker.size();
    // At least six characters must remain from the marker for its letter and ':' to be read.
    const bool headed = text.size() - at >= kHeadSize && text[at + 5] == ':';
    const char letter = headed ? text[at + 4] : '\0';
    const bool withId = letter == 'I' || letter == 'L' || letter == 'F' || letter == 'P' || letter == 'X' ||
                        letter == 'Y' || letter == 'K';
    // A missing colon, an unknown letter, or an id cut short by the end of the text makes the four
    // marker characters be copied. Scanning then resumes right after them, so the rest goes out
    // unchanged.
    if (!headed || (withId && text.size() - at < kHeadSize + kIdSize) || (!withId && letter != 'N')) {
      out += kMarker;  // not one of ours: copied, and the scan goes on after it
      continue;
    }
    const std::string_view digits = withId ? text.substr(at + kHeadSize, kIdSize) : std::string_view();
    pos = at + kHeadSize + digits.size();
    // An id that does not parse is read as 0.
    const int32_t id = HexToId(digits).value_or(0);
    switch (letter) {
      case 'I':
      case 'L':
      case 'F':
        if (const TYKAoggetto* o = InUse(scope.doc, id)) {
          out += scope.naming.UrlOf(*o, 0);
          // Pages give only their URL; any other target is also added to the context as a
          // resource.
          if (o->Kind() != testoHtml) scope.context.AddResource(o);
        }
        break;
      case 'P':
        if (const TYKAoggetto* o = InUse(scope.doc, id); o && o->Kind() == testoHtml)
          out += PageBody(static_cast<const TYKAtesto&>(*o), scope);
        break;
      case 'X':
      case 'Y':
        // X and Y write something only when the scope carries a multimedia object; its size goes
        // out with "%" when it is given in percent.
        if (scope.sized && scope.sized->Kind() == multiMedia) {
          const MultimediaView m(*scope.sized);
          out += SizeWithUnit(letter == 'X' ? m.Width() : m.Height(), m.SizeInPercent());
        }
        break;
      // N gives the current page's file name for its writer mode, without the extension.
      case 'N':
        if (scope.context.page)
          out += UrlFileName(ChangeFileExt(scope.naming.FileNameOf(*scope.context.page, scope.context.writerMode), ""));
        break;
      // For K, the eight id characters are read as a style class number, not as an object id.
      case 'K': out += Keywords(static_cast<uint32_t>(id), scope); break;
      default: break;
    }
  }
  if (pos < text.size()) out.append(text.substr(pos));
  return out;
}

}  // namespace tolvane
