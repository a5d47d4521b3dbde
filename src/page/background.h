// The page's background: a colour, and a picture tiled over it (or drawn
// once), scrolling with the text or fixed in the window, as the page's
// background mode says. It lies behind everything else on the page.
#pragma once

#include <cstdint>

#include "platform/control.h"
#include "richtext/tiled_picture.h"

namespace tolvane {

// The same picture a table cell's box tiles, so that the two patterns meet.
using BackgroundPicture = TiledPicture;

class TYKAsfondo : public Control {
 public:
  TYKAsfondo(Colour colour, BackgroundPicture picture, int32_t mode)
      : colour_(colour), picture_(picture), mode_(mode < 0 ? 0 : mode) {}
  Colour BackgroundColour() const { return colour_; }
  int32_t Mode() const { return mode_; }
  // Where the window shows the page, in this control's coordinates: the
  // anchor of a fixed picture.
  void SetViewOrigin(Point origin);

 protected:
  void Paint(Canvas& canvas) override;

 private:
  Colour colour_;
  BackgroundPicture picture_;
  int32_t mode_;
  Point view_;
};

}  // namespace tolvane
