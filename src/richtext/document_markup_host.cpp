/*
 * Answers the markup's style and charset questions from the document. A style slot that is missing
 * or free falls back to the style in slot 0.
 */
#include "richtext/document_markup_host.h"

#include "model/document.h"

namespace tolvane {

const TYKAoggetto* DocumentMarkupHost::StyleBySlot(int32_t slot) {
  const TYKAoggetto* style = doc_.ObjectAt(stileParagrafo, slot);
  if (!style || style->IsFree()) style = doc_.ObjectAt(stileParagrafo, 0);
  return style;
}

const TYKAoggetto* DocumentMarkupHost::StyleByName(std::string_view name) { return doc_.FindStyleByName(name); }

int DocumentMarkupHost::FontCharSet() { return doc_.FontCharSet(); }

}  // namespace tolvane
