// The selection stream: a selected part of a page's text with everything it
// needs to stand in another text — the link objects its characters and
// objects use, the shared resources (paragraph styles, pictures) and the
// embedded objects — as copy, drag and drop and the template commands move
// it; and pasting such a stream (or an object clip) at a box's caret.
//
// Stream layout, every integer 32-bit little-endian:
//   1                                        the version
//   n, n x (kind, link value, transfer record)   link objects
//   n, n x (kind, transfer record)               shared resources (kinds 5, 6, 17)
//   n, n x (kind, object number, transfer record) embedded objects
//   n, the paragraphs' markup (write mode 0), one 0 byte
//
// A link value is the one the source page's text (or an object's link field)
// holds: 0x6F + a place in the page's working link list, or a document id.
// Object numbers are the places of the objects' controls in the page's
// control index, as the "<$FF......>" tags of the markup name them.
#pragma once

#include <string>

#include "common/bytes.h"

namespace tolvane {

class TYKAbox;
class TYKAoggetto;
class TYKApage;

struct SelectionStream {
  Bytes stream;
  // The first picture resource a copied object uses (in the order the
  // objects are listed), for the clipboard's picture; null when none does.
  const TYKAoggetto* picture = nullptr;
};

// The selection of `box` (a box of `page`) as a stream. `transfer`: for
// another document (clipboard, templates, cell blocks): styles and pictures
// travel, and so do the pages and embedded files that links name. Otherwise
// for the same document (drag and drop, the link dialog, printing a
// previewed page): no resources, document ids stay as they are.
SelectionStream WriteSelectionStream(TYKApage& page, TYKAbox& box, bool transfer);

// Pastes a stream whose first value is 1 (a selection stream) or 3 (an
// object clip) at the caret of `box`; any other first value pastes nothing.
// The selection is replaced; `caption` names the undo step (empty: none).
// A damaged stream shows its message and changes neither the text nor the
// document. False when nothing was pasted.
bool PasteSelectionStream(TYKApage& page, TYKAbox& box, ByteReader& in, const std::string& caption);

// The selected paragraphs as markup in write mode 0 (the first from the
// selection start, the last up to its end, tables with their cells inline),
// without the closing 0 byte: what the RTF and plain-text converters take.
std::string SelectionMarkup(const TYKAbox& box);

}  // namespace tolvane
