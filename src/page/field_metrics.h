// The sizes form fields are drawn with: the main window's average character
// width, the height of its drop-down lists, the rows and width of its list
// boxes, and the face its controls write in. The program measures them once
// at start-up; until then (and in tools without a window) they keep the
// values of a plain 8-point face, so a page looks as it will.
#pragma once

#include <string>

namespace tolvane {

struct FieldMetrics {
  int charWidth = 7;     // the letter "h" of the window's font
  int editHeight = 21;   // a one-line field and a drop-down list
  int itemHeight = 16;   // one row of a list box or a text box
  int listWidth = 121;   // a list box, and a drop-down list of no given size
  std::string fontFace = "Arial";  // bytes of the document's character set
  int fontSize = 8;                // points
};

// The metrics every page shares, with printing.
inline FieldMetrics& SharedFieldMetrics() {
  static FieldMetrics metrics;
  return metrics;
}

}  // namespace tolvane
