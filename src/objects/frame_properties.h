// What the independent-frame dialog shows and edits, as plain values: the
// engine fills them from a frame (or gives those of a new one), refuses the
// page that holds the frame, and stores them in the frame's record.
#pragma once

#include <cstdint>
#include <string>

#include "model/kinds.h"

namespace tolvane {

class TMyyFloating;
class TYKAoggetto;
class TYKAset;

struct FrameProperties {
  int32_t shownPage = kNoObject;
  bool sizeInPercent = true;
  int width = 100, height = 50;  // pixels, or percent of the available width and of the page area's height
  int marginHeight = 2, marginWidth = 2;  // 0..100
  uint32_t borderColour = 0x808080;       // 0x00BBGGRR
  std::string name;                       // the document's character set, at most 79 characters
  bool showFrames = false;                // "mostra frames"
  bool scrolling = true;
};

constexpr int kFrameMarginMax = 100;

// A new frame: sized in percent, margins of 2.
inline FrameProperties NewFrameProperties() { return {}; }
FrameProperties ReadFrameProperties(const TMyyFloating& frame);
// The id of the page that holds the frame; kNoObject while its page is new.
int32_t HoldingPageOf(const TMyyFloating& frame);

// False, with "Impossible d'insérer une page dans elle-même.", when the page
// to show is the one that holds the frame.
bool AcceptShownPage(TYKAset& doc, int32_t holdingPage, int32_t shownPage);

// Writes the values into a frame's record: type 18, the holding page, link
// target 0 and the reserved bytes cleared; other bytes stay as they were.
void StoreFrameProperties(TYKAoggetto& record, const FrameProperties& p, int32_t holdingPage);

// OK in the dialog: refuses the holding page; else records "Modifier un cadre
// indépendante", stores the values and shows the frame anew (its nested
// workspace made again only when it shows another page or other frames).
bool ApplyFrameProperties(TMyyFloating& frame, const FrameProperties& p);

}  // namespace tolvane
