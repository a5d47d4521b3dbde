// What the example generators share: object tags in markup and paragraph
// styles made from a few values.
#pragma once

#include <cstdint>
#include <string>

#include "common/ansi.h"
#include "common/hex_id.h"
#include "model/document.h"
#include "richtext/style_values.h"

namespace tolvane::examples {

inline std::string Tag(const TYKAoggetto* o) {
  return "<$" + AnsiLowerCase(HexDigits(static_cast<uint32_t>(o->ObjectId()), 8)) + ">";
}

inline TYKAoggetto* Style(TYKAset& doc, const char* name, int size, uint8_t style, uint32_t colour, uint8_t align = 0,
                          uint8_t list = 0) {
  TYKAoggetto* s = doc.CreateObject(stileParagrafo);
  s->SetCaption(name);
  SetStyleValue(*s, FormatField::Size, size);
  SetStyleValue(*s, FormatField::Style, style);
  SetStyleValue(*s, FormatField::Colour, static_cast<int32_t>(colour));
  SetStyleValue(*s, FormatField::Alignment, align);
  SetStyleValue(*s, FormatField::ListMark, list);
  return s;
}

}  // namespace tolvane::examples
