// tolvane-cli export-text and import-text: one page as a plain-text file,
// and a plain-text file as a new page of the document.
#include <charconv>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "convert/plain_text.h"
#include "model/document.h"
#include "model/object.h"
#include "model/ordered_tree.h"

using namespace tolvane;

const char* const kExportTextHelp =
    "usage: tolvane-cli export-text FILE.yka [--page N] OUT.txt\n\n"
    "Writes the text of one page into OUT.txt: paragraphs end with CR LF (none after the\n"
    "last one), table cells are separated by tabs and their rows end with CR LF, and the\n"
    "characters are the document's own 8-bit ones. N is the page's index (its slot, as\n"
    "\"info\" lists it, as for render and export --pages); by default the cover page, else\n"
    "the first page of the page tree.\n";

const char* const kImportTextHelp =
    "usage: tolvane-cli import-text FILE.yka IN.txt\n\n"
    "Adds a new page holding the text of IN.txt to the document, one paragraph per line\n"
    "(tabs become eight blanks), puts it at the end of the page tree and saves the document\n"
    "back to FILE.yka. Prints the new page's index (its slot, which is also its id).\n";

namespace {

// Accepts only a string made wholly of decimal digits: an empty string, a sign, trailing
// characters as in "3x", or a value past int's range all give nothing, and a leading minus fails
// the value check.
std::optional<int> PageIndex(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

// Searches depth-first through the node and its descendants; only object nodes are matched by id,
// and other nodes are just walked through.
bool InTree(const TreeNode& node, int32_t id) {
  if (node.type == TreeNode::Type::Object && node.id == id) return true;
  for (const auto& child : node.children)
    if (InTree(*child, id)) return true;
  return false;
}

// The editor lists pages through the page tree: a page outside it could
// only be reached by its number.
void AddToPageTree(TYKAset& doc, int32_t id) {
  TYKAorderedTree tree(doc, testoHtml);
  tree.Load();
  // Checks every top-level node with its whole subtree, so a page that is already anywhere in the
  // tree is never added a second time.
  for (const auto& node : tree.Nodes())
    if (InTree(*node, id)) return;
  tree.NewObjectNode(tree.Root(), id);  // stored with the node
}

}  // namespace

// The first plain argument is the document and the second is the output file; --page may stand
// anywhere among them.
int RunExportText(Context& c, const std::vector<std::string>& args) {
  std::string file, out;
  std::optional<int> pageIndex;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--page") {
      if (i + 1 >= args.size()) return UsageError(a + " needs a value");
      pageIndex = PageIndex(args[++i]);
      if (!pageIndex) return NotAWholeNumber(a, args[i], 0, std::nullopt);
    } else if (a.starts_with("--")) {
      return UsageError("unknown option \"" + a + "\"");
    } else if (file.empty()) {
      file = a;
    } else if (out.empty()) {
      out = a;
    } else {
      return UsageError("unexpected argument \"" + a + "\"");
    }
  }
  if (file.empty() || out.empty()) return UsageError(file.empty() ? "no FILE.yka given" : "no OUT.txt given");
  if (!Opened(c.doc, file)) return 1;
  const TYKAoggetto* page = nullptr;
  if (pageIndex) {
    page = c.doc.ObjectAt(testoHtml, *pageIndex);
    // A free object can be found at that index but is not a page, so it is refused like an empty
    // slot.
    if (!page || page->IsFree()) {
      std::cerr << "tolvane-cli: no page " << *pageIndex << " in " << file << '\n';
      return 1;
    }
  } else if (!(page = FirstPageToShow(c.doc))) {
    std::cerr << "tolvane-cli: " << file << " has no page\n";
    return 1;
  }
  TYKAtoTxt txt(c.doc);
  // The output name is set on the converter before ExportPage, which writes to it.
  txt.ExportFileName = out;
  if (!txt.ExportPage(page->ObjectId())) {
    std::cerr << "tolvane-cli: " << out << " cannot be written\n";
    return 1;
  }
  return 0;
}

int RunImportText(Context& c, const std::vector<std::string>& args) {
  std::vector<std::string> files;
  for (const auto& a : args) {
    // Takes no options at all and exactly two plain arguments: the document, then the text file.
    if (a.starts_with("--")) return UsageError("unknown option \"" + a + "\"");
    if (files.size() == 2) return UsageError("unexpected argument \"" + a + "\"");
    files.push_back(a);
  }
  // With one argument the missing one is IN.txt; with none it is FILE.yka.
  if (files.size() < 2) return UsageError(files.empty() ? "no FILE.yka given" : "no IN.txt given");
  if (!Opened(c.doc, files[0])) return 1;
  TYKAtoTxt txt(c.doc);
  txt.ImportFiles({files[1]});
  if (txt.CreatedPages().empty()) {
    // Nothing was added: the document stays as it was.
    std::cerr << "tolvane-cli: " << files[1] << " cannot be read\n";
    return 1;
  }
  // Only one file was imported, so only the first created page is used.
  const int32_t id = txt.CreatedPages().front();
  // The page is entered into the page tree before saving, so the entry is written with the
  // document.
  AddToPageTree(c.doc, id);
  if (!Saved(c.doc, files[0])) return 1;
  std::cout << SlotOfId(id) << '\n';
  return 0;
}
