/*
 * Turns each drawing call into one text line in device coordinates, dropping calls whose area
 * misses the clip. Text joins the lines so a test can compare the whole display list at once.
 */
#include "platform/fakes/recording_canvas.h"

#include <cstdio>

namespace tolvane {

// Red sits in the low byte, green in the next and blue in the third, so 0x0000FF prints as
// "#FF0000". Eight bytes hold the hash, six digits and the terminator.
std::string ColourText(Colour colour) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return buf;
}

namespace {
const char* StyleText(PenStyle s) { return s == PenStyle::Dotted ? " dotted" : ""; }
}  // namespace

void RecordingCanvas::FillRect(const Rect& r, Colour colour) {
  Rect v = Visible(r);
  // A fill lists only its visible part, so 0,0 100x50 clipped to 0,0 40x40 is written "fill 0,0
  // 40x40".
  if (!v.Empty()) calls_.push_back("fill " + v.ToString() + " " + ColourText(colour));
}

void RecordingCanvas::FrameRect(const Rect& r, Colour colour, PenStyle style) {
  if (Visible(r).Empty()) return;
  // A frame records the whole shape in device coordinates; the clip only decides whether it is
  // listed.
  calls_.push_back("frame " + r.Offset(state_.Origin()).ToString() + " " + ColourText(colour) + StyleText(style));
}

void RecordingCanvas::Line(Point from, Point to, Colour colour, PenStyle style) {
  Point o = state_.Origin();
  // The box is one wider and taller so that a vertical, horizontal or single-point line still has
  // area: from 5,5 to 5,9 gives 5,5 1x5.
  Rect box{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1, std::max(from.y, to.y) + 1};
  if (Visible(box).Empty()) return;
  calls_.push_back("line " + std::to_string(from.x + o.x) + "," + std::to_string(from.y + o.y) + " " +
                   std::to_string(to.x + o.x) + "," + std::to_string(to.y + o.y) + " " + ColourText(colour) +
                   StyleText(style));
}

void RecordingCanvas::DrawPicture(const Bitmap& picture, Point at) {
  Rect whole = Rect::Sized(at.x, at.y, picture.width, picture.height);
  Rect v = Visible(whole);
  if (v.Empty()) return;
  // Both the full placement and the part that shows are written, so a test sees how a picture was
  // cut.
  calls_.push_back("picture " + whole.Offset(state_.Origin()).ToString() + " clip " + v.ToString());
}

void RecordingCanvas::DrawPictureScaled(const Bitmap& picture, const Rect& target) {
  Rect v = Visible(target);
  if (v.Empty()) return;
  calls_.push_back("scaled " + target.Offset(state_.Origin()).ToString() + " (" + std::to_string(picture.width) + "x" +
                   std::to_string(picture.height) + ") clip " + v.ToString());
}

void RecordingCanvas::DrawText(Point baseline, const FontSpec& font, std::string_view text) {
  Point o = state_.Origin();
  // Text is kept if the pixel just above its first baseline point is inside the clip, or else if a
  // very wide band from one font size above the baseline to one below touches it.
  if (!state_.DeviceClip().Contains({baseline.x + o.x, baseline.y + o.y - 1}) &&
      Visible(Rect::Sized(baseline.x, baseline.y - font.size, 1 << 20, font.size * 2)).Empty())
    return;
  calls_.push_back("text " + std::to_string(baseline.x + o.x) + "," + std::to_string(baseline.y + o.y) + " " +
                   font.face + "/" + std::to_string(font.size) + " \"" + std::string(text) + "\"");
}

void RecordingCanvas::Ellipse(const Rect& r, Colour colour, bool filled) {
  if (Visible(r).Empty()) return;
  calls_.push_back("ellipse " + r.Offset(state_.Origin()).ToString() + " " + ColourText(colour) +
                   (filled ? " filled" : ""));
}

std::string RecordingCanvas::Text() const {
  std::string out;
  for (const auto& c : calls_) out += c + "\n";
  return out;
}

}  // namespace tolvane
