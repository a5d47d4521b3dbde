// The canvas on a QPainter, on a widget or on a QImage. It keeps its own
// origin and clip (so ClipRect answers exactly) and draws in device pixels:
// rectangles and lines are aliased and pixel-exact, text is antialiased.
//
// Pixel rules: FillRect covers left..right-1 x top..bottom-1; FrameRect draws
// the one-pixel outline inside that area; a Line covers both of its end
// points; dotted outlines and lines light every other pixel, starting with
// the first (the frame's top-left corner, the line's start). Pictures are
// stretched by nearest neighbour, as plain stretching shows them. Ellipses are
// the one exception to aliasing: a small circle drawn pixel by pixel looks
// broken.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <vector>

#include "platform/canvas.h"

namespace tolvane {

class Control;

class QtCanvas : public Canvas {
 public:
  // Draws on `painter` within `device`, the area of its device that may be
  // painted. The painter's transform stays the caller's; its clip is ours
  // from now on (a widget's paint region still applies beneath it).
  QtCanvas(QPainter& painter, const Rect& device);

  void Save() override { state_.Save(); }
  void Restore() override { state_.Restore(); }
  void Translate(int dx, int dy) override { state_.Translate(dx, dy); }
  void Clip(const Rect& r) override { state_.Clip(r); }
  Rect ClipRect() const override { return state_.LocalClip(); }

  void FillRect(const Rect& r, Colour colour) override;
  void FrameRect(const Rect& r, Colour colour, PenStyle style = PenStyle::Solid) override;
  void Line(Point from, Point to, Colour colour, PenStyle style = PenStyle::Solid) override;
  void DrawPicture(const Bitmap& picture, Point at) override;
  void DrawPictureScaled(const Bitmap& picture, const Rect& target) override;
  void DrawText(Point baseline, const FontSpec& font, std::string_view text) override;
  void Ellipse(const Rect& r, Colour colour, bool filled) override;
  // Filled with a repeated tile where the painter only moves whole pixels:
  // the same pixels as the lines, without walking them one by one.
  void Hatch(const Rect& area, int step, Colour rising, Colour falling) override;

 private:
  // Sets the painter's clip to ours when it changed; false when nothing shows.
  bool ApplyClip();
  void Fill(const Rect& device, Colour colour);
  // The pixels of a line in device coordinates; with parity 0 or 1 only
  // those whose distance from `from` has that parity, every one with -1.
  void Dots(Point from, Point to, Colour colour, int parity);

  // Sets the painter's pen to `colour` unless it is that already.
  void Pen(Colour colour);

  QPainter& painter_;
  CanvasState state_;
  Rect appliedClip_;
  bool clipApplied_ = false;
  // The painter's font and the font it was made for, colour aside: text
  // switches among a few fonts, and a colour alone changes only the pen.
  FontSpec font_;
  bool fontSet_ = false;
  struct Made {
    FontSpec wanted;  // colour 0
    QFont font;
  };
  std::vector<Made> fonts_;  // the fonts made so far, a few
  Colour pen_ = 0;
  bool penSet_ = false;
  // The last hatch's tile and what it was made for.
  struct HatchTile {
    int step = 0;
    Colour rising = 0, falling = 0;
    QImage tile;
  };
  HatchTile hatch_;
};

// Whether what `painter` paints lands on the device's pixels as drawn: moved
// by whole pixels only (its device transform holds a widget's place in its
// window too), at a device pixel ratio of one, opaque and over what is there.
// A picture made once can then stand for a drawing, pixel for pixel.
bool PaintsWholePixels(const QPainter& painter);

// Colours with red in the low byte as Qt colours (the high byte is ignored).
QColor QtColour(Colour colour);

// The whole client area of `root` painted into a new image of its size.
QImage PaintToImage(Control& root);

}  // namespace tolvane
