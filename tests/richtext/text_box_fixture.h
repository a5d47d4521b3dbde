// A text box over the markup fixture. With the fixed-metrics measurer and
// the plain style in 10 points without margins, a character is 10 pixels
// wide, a line 12 pixels high with an ascent of 10, so every expected
// position is arithmetic.
#pragma once

#include <string>
#include <vector>

#include "richtext/text_box.h"
#include "richtext_fixture.h"

namespace tolvane::testing {

// A paragraph of the plain style, with `params` added to its tag.
inline std::string Para(const std::string& text, const std::string& params = "") { return "<Z S0 " + params + ">" + text; }

struct BoxFixture : MarkupFixture {
  TYKAbox box{host};
  BoxFixture() {
    // The plain style in 10 points without margins.
    TYKAoggetto* plain = doc.doc->ObjectAt(stileParagrafo, 0);
    SetStyleValue(*plain, FormatField::Size, 10);
    SetStyleValue(*plain, FormatField::Left, 0);
    SetStyleValue(*plain, FormatField::Right, 0);
    box.SetGlobalTopMargin(0);
  }
  // Lays out `markup` (paragraphs of the box's own text) at `width`.
  TYKAbox& Load(const std::string& markup, int width) {
    box.SetLayoutWidth(width);
    box.LoadText("", markup + '\0', "");
    return box;
  }
  TYKAparag& P(size_t i) { return *box.Paragraphs().paragraphs.at(i); }
  std::vector<std::string> Lines(size_t i) {
    std::vector<std::string> out;
    for (const TYKAline& l : P(i).lines) out.push_back(P(i).text.substr(static_cast<size_t>(l.first), static_cast<size_t>(l.count)));
    return out;
  }
};

}  // namespace tolvane::testing
