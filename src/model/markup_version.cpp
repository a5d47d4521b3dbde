/*
 * Brings a version-1 page up to date. Each "<$…>" tag naming a link or click-map id that the
 * document now maps to a different live object is rewritten to the new id. The page is then
 * stamped with the current markup version, even when no tag changed.
 */
#include "model/markup_version.h"

#include "common/hex_id.h"
#include "model/document.h"
#include "model/object.h"

namespace tolvane {

bool ConvertPageMarkup(TYKAoggetto& page) {
  if (page.Kind() != testoHtml || page.IsFree() || page.U8(page_rec::kMarkupVersion) != 1) return false;
  TYKAset* doc = page.Document();
  Bytes bytes;
  if (!doc || page.ContentLocked() || (page.HasContent() && !page.ReadContent(bytes))) return false;
  std::string markup(AsText(bytes));
  bool changed = false;
  for (size_t p = markup.find("<$"); p != std::string::npos; p = markup.find("<$", p + 2)) {
    // A tag is "<$", eight hex digits and ">": eleven characters. A match at p=0 needs a size of
    // at least 11 and '>' at index 10.
    if (p + 11 > markup.size() || markup[p + 10] != '>') continue;
    // Always 8 characters here, so always an id.
    const int32_t id = *HexToId(std::string_view(markup).substr(p + 2, 8));
    const int kind = KindOfId(id);
    if (kind != zipLink && kind != mappaClic) continue;
    const TYKAoggetto* now = doc->FindObject(id);  // through the remap table
    if (!now || now->IsFree() || now->ObjectId() == id) continue;
    markup.replace(p + 2, 8, IdToHex(now->ObjectId()));
    changed = true;
  }
  if (changed) page.SetContentText(markup);
  page.SetU8(page_rec::kMarkupVersion, kCurrentMarkupVersion);
  return true;
}

}  // namespace tolvane
