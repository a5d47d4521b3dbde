// What the picture property dialog shows and edits, as plain values: the
// engine fills them from a placed picture and applies them back; the form
// only shows them.
#pragma once

#include <cstdint>
#include <string>

namespace tolvane {

class TMyyImage;

struct PictureProperties {
  std::string caption;  // the dialog's caption; a free picture's says so
  std::string altText;  // at most 32 characters (the document's character set)
  int border = 0;       // 0..254
  int naturalWidth = 0, naturalHeight = 0;  // shown, never edited
  bool sizeInPercent = false;
  int width = 0, height = 0;  // pixels, or percents of the natural size
  bool free = false;
  uint8_t alignment = 4;  // inline only: 3 bottom, 4 middle, 5 top
  int32_t left = 0, top = 0;  // free only
  bool leftInPercent = false, topInPercent = false;
  int32_t pictureSlot = -1, lowResolutionSlot = -1, rolloverSlot = -1;
};

constexpr size_t kAltTextMax = 32;
constexpr int kBorderMax = 254;

PictureProperties ReadPictureProperties(const TMyyImage& image);

// OK in the dialog: one undo step, the values stored, the picture shown anew.
// A free picture stays free whatever the alignment says.
void ApplyPictureProperties(TMyyImage& image, const PictureProperties& p);

// The dialog's resample button: the picture file remade at the dialog's
// size, as a new picture resource that `p` then names (its percents back to
// 100). False, with nothing changed, when the size is the picture's own or
// the picture is neither a GIF nor a JPEG.
bool ResampleToDialogSize(TMyyImage& image, PictureProperties& p);

}  // namespace tolvane
