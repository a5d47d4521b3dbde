// Plain text: pages and copied selections written as text (CR LF line ends,
// table cells separated by tabs, the document's 8-bit characters as they
// are), text files read into new pages, the dot-command hypertext format,
// and pasted text made into a selection stream for a text box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/converter.h"

namespace tolvane {

// The modes of ImportStream: plain paragraphs in the caret's style, or code
// in the "Code" style with its reference markers kept as objects.
enum TxtPasteMode : int { kPasteText = 0, kPasteCode = 1 };

// The reference marker a short object stands for: "!RefI:" for sub-kind
// 21 ... "!ReCF:" for 28; empty for other sub-kinds.
std::string_view ReferenceMarkerHead(int subKind);

class TYKAtoTxt : public TYKAconv {
 public:
  using TYKAconv::TYKAconv;

  // The text of the markup followed by one 0 byte.
  void ConvertStream(std::string_view markup, std::string& target) override;
  // ExportFileName made anew with the text of each page in turn, nothing
  // between them. False when the file cannot be written.
  bool ExportPages(const std::vector<int32_t>& pageIds) override;
  bool ExportPage(int32_t pageId) override;
  // One page per readable text file, each line a paragraph of style 0. The
  // id of the first page created, 0 when none (CreatedPages tells the two
  // apart in a document without pages). `option` is not used.
  int32_t ImportFiles(const std::vector<std::string>& fileNames, int option = 0) override;
  // Files of the dot-command format (".N " title, ".O " drop, ".P " page
  // name); "~name~" becomes a link to the page of that name. The id of the
  // first page created, 0 when none.
  int32_t ImportXText(const std::vector<std::string>& fileNames);
  // Pasted text as a selection stream; `mode` is a TxtPasteMode.
  void ImportStream(std::string_view text, Bytes& target, int mode, int styleIndex) override;

  // The pages the last import created, in order.
  const std::vector<int32_t>& CreatedPages() const { return created_; }
  // True when the last ImportStream had to create the "Code" style.
  bool AddedStyle() const { return addedStyle_; }

  // Finds the objects of working-form tags ("<$FF" + number) while
  // converting a text box's selection; stored markup needs none.
  std::function<const TYKAoggetto*(uint32_t number)> workingObject;

 private:
  std::string PageText(int32_t pageId);
  bool WriteExport(const std::string& text);
  // Turns "~name~" into page links in every page created.
  void MakeLinks();
  std::string LinkedMarkup(std::string_view markup);
  TYKAtesto* PageNamed(std::string_view name) const;

  std::vector<int32_t> created_;
  bool addedStyle_ = false;
};

// A line of text as a paragraph's characters: tabs as eight blanks, "&",
// "<" and ">" as entities, control bytes dropped.
std::string MarkupSafe(std::string_view line);
// The lines of a text; CR LF, LF and CR end a line, and a break at the very
// end starts no further line.
std::vector<std::string_view> TextLines(std::string_view text);

}  // namespace tolvane
