/*
 * Writes a frame tree as nested FRAMESET and FRAME markup, recursing from a node into its
 * children. A leaf becomes one FRAME pointing at its page. An inner node becomes a FRAMESET whose
 * ROWS or COLS list holds one size per child, followed by the children themselves.
 */
#include "convert/html_frameset.h"

#include "common/ansi.h"
#include "common/hex_id.h"
#include "convert/html_filters.h"
#include "model/document.h"
#include "model/object.h"

namespace tolvane {

void WriteFrameset(const TNonVisCornice& node, std::string& out, TYKAset& doc, const FileNaming& naming,
                   HtmlExportContext& context) {
  const FrameRecord& r = node.record;
  if (node.children.empty()) {
    std::string file;
    const TYKAoggetto* page = doc.FindObject(r.page);
    if (page && page->Kind() == testoHtml && !page->IsFree()) {
      file = naming.UrlOf(*page, 1);
      context.AddSecondaryPage(page);
    } else {
      // A missing, freed or non-HTML page is written as "$" and eight hex digits of its id.
      file = "$" + HexDigits(static_cast<uint32_t>(r.page), 8);
    }
    out += "<FRAME NAME=\"" + HtmlText(r.name.substr(0, 32)) + "\" SRC=\"" + file + "\" SCROLLING=" +
           (r.scrolling ? "auto " : "no ") + (r.frameBorder ? "" : "FRAMEBORDER=no ") +
           (r.resizable ? ">\r\n" : "NORESIZE>\r\n");
    return;
  }
  out += "<FRAMESET ";
  if (r.parent != -1) out += "NAME=\"" + HtmlText(r.name) + "\" ";
  // Split kinds 1, 4 and 5 are rows; 0, 2 and 3 are columns.
  if (r.splitKind == 1 || r.splitKind == 4 || r.splitKind == 5) out += "ROWS=";
  else if (r.splitKind <= 3) out += "COLS=";
  bool first = true;
  for (const auto& c : node.children) {
    if (!first) out += ",";
    first = false;
    const FrameRecord& k = c->record;
    // Size kind 0 is a percentage, 1 a pixel count and anything else "*". For example, three
    // children give "30%,200,*".
    if (k.sizeKind == 0) out += std::to_string(k.percent) + "%";
    else if (k.sizeKind == 1) out += std::to_string(k.pixels);
    else out += "*";
  }
  out += " BORDER=" + std::to_string(r.borderWidth) + " FRAMESPACING=" + std::to_string(r.borderWidth) + " >\r\n";
  for (const auto& c : node.children) WriteFrameset(*c, out, doc, naming, context);
  out += "</FRAMESET>\r\n";
}

}  // namespace tolvane
