// The objects of a document a property dialog offers in its lists (pages,
// pictures, embedded files), and what a dialog shows of one of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/kinds.h"

namespace tolvane {

class TYKAset;
struct Bitmap;

struct ObjectChoice {
  int32_t id = kNoObject;
  std::string name;  // UTF-8
};

// Every object in use of `kind` (testoHtml, immagine or genLink), by its
// caption, in slot order. Pictures are named by their file name.
std::vector<ObjectChoice> ObjectChoices(const TYKAset& doc, TOggettiHel kind);

// What a dialog's preview shows of the object `id` names: a page's title, a
// picture's name and bitmap, a file's name. Nothing for an id that names
// nothing in use.
struct ObjectPreview {
  std::string text;                // UTF-8; empty when there is nothing to show
  const Bitmap* picture = nullptr;  // owned by the document's picture cache
  bool isFile = false;             // a file the desktop can open (a picture or an embedded file)
};
ObjectPreview PreviewOf(const TYKAset& doc, int32_t id);

}  // namespace tolvane
