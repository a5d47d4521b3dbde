// The ruler above the editing area (`TNyRuler`): a scale in the chosen display
// unit over the width of the text, and four markers for the caret paragraph's
// first-line indent, left margin (with the block marker that moves both) and
// right margin. Dragging a marker computes the new values in the ruler's unit;
// whoever shows the ruler reads them when a marker is dropped and applies them
// to the selected paragraphs.
//
// How the main window uses it:
//   - it keeps the text area over the current text box with SetWindowStartOfs
//     and SetWindowSize (pixels, in the ruler's coordinates);
//   - after every paragraph change it calls SetUnitOfMeasure, SetIndent,
//     SetMargLeft and SetMargRight with the caret paragraph's values;
//   - it hooks OnIndentChangedAfterMove (new `Indent`), OnIAndLChangedAfterMove
//     (left marker: new `MargLeft` and `Indent`), OnLeftChangedAfterMove (block
//     marker: new `MargLeft`, `Indent` kept) and OnRightChangedAfterMove (new
//     `MargRight`), reading the values from the ruler;
//   - OnGetTarget names the control the guide line is drawn across while a
//     marker is dragged; OnMoveStart and OnMoveStop bracket every drag; OnHint
//     shows and hides the small window with the values.
//
// Display units are the paragraph units by number: 0 centimetres,
// 1 millimetres, 2 inches, 3 points, 4 picas, 5 pixels. The ruler converts
// between pixels and units itself, with the same constants as the paragraph
// formats, so that this layer does not depend on the text engine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/bitmap.h"
#include "platform/control.h"

namespace tolvane {

namespace ruler_colour {
constexpr Colour kBlack = 0x000000;
constexpr Colour kWindow = 0xFFFFFF;
constexpr Colour kButtonFace = 0xF0F0F0;
constexpr Colour kButtonHighlight = 0xFFFFFF;
constexpr Colour kButtonShadow = 0x808080;
}  // namespace ruler_colour

namespace ruler_unit {
constexpr int kCentimetres = 0, kMillimetres = 1, kInches = 2, kPoints = 3, kPicas = 4, kPixels = 5;
}

// `value` in display unit `unit` as pixels (not rounded), and back; units
// outside 0-5 count as millimetres, a resolution of 0 or less as 96.
double RulerPixelsFromUnit(int unit, double value, int pixelsPerInch);
float RulerUnitFromPixels(int unit, double pixels, int pixelsPerInch);

// Where labels and ticks sit: labels at the top and ticks growing from the
// bottom (posA), or the other way round (posB).
enum TMarkKind : uint8_t { posA, posB };
enum TRulerKind : uint8_t { rbHorizontal, rbVertical };
enum TRulerBevel : uint8_t { bvNone, bvLowered, bvRaised };
enum TRulerAlign : uint8_t { alNone, alTop };

// One marker of the ruler. Its value is in pixels from the text area's start.
// Bounds are the marker's shape (11 pixels wide, 6 high), so that the stacked
// markers of a 20-pixel ruler never take each other's clicks.
class TNyMarker : public Control {
 public:
  static constexpr int kWidth = 11, kHeight = 6;
  // 0: a triangle pointing down, hanging from the top (first-line indent);
  // 1: a triangle pointing up, at the bottom (left and right margins);
  // 2: a small rectangle (moves the left margin and the indent together).
  enum Shape : uint8_t { kDown = 0, kUp = 1, kBlock = 2 };
  TNyMarker(uint8_t shape, bool mayGoBelow, bool mayGoAbove);

  uint8_t ShapeKind() const { return shape_; }
  // The value asked for, kept even when it lies beyond a limit the marker may
  // pass; else the value held at the limit.
  int Value() const { return value_; }
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  // Limits count for the values set from now on; the marker stays where it is.
  void SetMinimum(int v) { minimum_ = v; }
  void SetMaximum(int v) { maximum_ = v; }
  bool OutOfRange() const { return outOfRange_; }
  // A value below the minimum shows the marker at the minimum, and out of
  // range (filled black) when it may go below; likewise above the maximum.
  void SetValue(int requested);
  // Where the text area starts in the ruler.
  void SetOffset(int offset);
  int Offset() const { return offset_; }
  void SetTop(int top);
  // A disabled marker is drawn in button colours and ignores the mouse.
  void SetDisabled(bool disabled);
  bool Disabled() const { return disabled_; }
  // The position the marker shows, from the text area's start (its middle).
  int ShownPosition() const { return Bounds().left + kWidth / 2 - offset_; }
  // Copies value, limits and placement (the ruler's shadow markers).
  void CopyPlaceFrom(const TNyMarker& other);

  // Told to the ruler: the press, each move while the button is down (the
  // marker has already followed the mouse), the release, and a double click
  // that brought an out-of-range marker back to its nearest limit.
  std::function<void(TNyMarker&)> onPress, onMove, onRelease, onBackInRange;

 protected:
  void Paint(Canvas& canvas) override;
  void MouseDown(const MouseEvent& e) override;
  void MouseMove(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;
  void DoubleClick(const MouseEvent& e) override;

 private:
  enum class Place : uint8_t { Inside, AtMinimum, AtMaximum };
  void PlaceBounds();

  uint8_t shape_;
  bool mayGoBelow_, mayGoAbove_;
  int value_ = 0, minimum_ = 0, maximum_ = 0;
  bool outOfRange_ = false, disabled_ = false, dragging_ = false;
  Place place_ = Place::Inside;
  int offset_ = 0, top_ = 0;
  int pressX_ = 0, valueAtPress_ = 0;  // the pointer in the ruler's coordinates
};

// The control a guide line is drawn across while a marker is dragged, and the
// x, in that control's client coordinates, under the ruler's text-area start.
// The control must outlive the drag.
struct RulerGuide {
  Control* target = nullptr;
  int textStartX = 0;
};

// The small window with the values while a marker is dragged: shown `at`
// (ruler coordinates: 10 pixels below the ruler, at the text area's start)
// with `text`; told again whenever the text changes, and once hidden.
struct RulerHint {
  bool shown = false;
  Point at;
  std::string text;
};

class TNyRuler : public Control {
 public:
  TNyRuler();
  ~TNyRuler() override;

  // ---- appearance
  TRulerAlign AlignRuler() const { return align_; }
  // alTop spans the parent's width at its top (Realign again when the parent resizes).
  void SetAlignRuler(TRulerAlign align);
  void Realign();
  int Divisions() const { return divisions_; }
  void SetDivisions(int divisions);  // painted as at least 2
  int MarkSize() const { return markSize_; }
  void SetMarkSize(int size);
  int Mark2Size() const { return mark2Size_; }
  void SetMark2Size(int size);
  TMarkKind MarkKind() const { return markKind_; }
  void SetMarkKind(TMarkKind kind);
  TRulerKind RulerKind() const { return rulerKind_; }
  // The vertical ruler draws the scale along its height, without markers.
  void SetRulerKind(TRulerKind kind);
  const Bitmap& Background() const { return background_; }
  void SetBackground(const Bitmap& picture);  // tiled behind the scale
  // Without a bitmap the ruler fills its colour, unless transparent: then the
  // parent shows through. The trick (copying the parent's surface) needs
  // nothing here, since a parent always paints before its children; it is
  // kept as a setting only.
  bool BackgroundTransparent() const { return backgroundTransparent_; }
  void SetBackgroundTransparent(bool transparent);
  bool BackgroundTrick() const { return backgroundTrick_; }
  void SetBackgroundTrick(bool trick);
  Colour Color() const { return colour_; }
  void SetColor(Colour colour);
  // False hides the scale and the markers; the background and the text area stay.
  bool ShowControls() const { return showControls_; }
  void SetShowControls(bool show);
  int WindowStartOfs() const { return windowStart_; }
  void SetWindowStartOfs(int pixels);
  int WindowSize() const { return windowSize_; }
  void SetWindowSize(int pixels);
  Colour WindowColor() const { return windowColour_; }
  void SetWindowColor(Colour colour);
  bool WindowTransparent() const { return windowTransparent_; }
  void SetWindowTransparent(bool transparent);
  TRulerBevel Bevel() const { return bevel_; }
  void SetBevel(TRulerBevel bevel);
  const FontSpec& Font() const { return font_; }
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int ppi);

  // ---- values, in the display unit
  int UnitOfMeasure() const { return unit_; }
  // The margins keep their place: the values are converted into the new unit.
  void SetUnitOfMeasure(int unit);
  // First-line indent, relative to the left margin.
  float Indent() const { return indent_; }
  void SetIndent(float value);
  // Left margin, from the text area's start.
  float MargLeft() const { return margLeft_; }
  void SetMargLeft(float value);
  // Right margin, from the text area's end.
  float MargRight() const { return margRight_; }
  void SetMargRight(float value);
  // "indent  [left:right]", each value rounded to a whole number.
  const std::string& HintText() const { return hintText_; }

  // ---- markers
  TNyMarker& IndentMarker() { return *markers_[kIndent]; }
  TNyMarker& LeftMarker() { return *markers_[kLeft]; }
  TNyMarker& BothMarker() { return *markers_[kBoth]; }
  TNyMarker& RightMarker() { return *markers_[kRight]; }
  // The disabled copies left at the old places while a marker is dragged.
  TNyMarker& ShadowOf(const TNyMarker& marker);
  // The marker being dragged, or null.
  const TNyMarker* Dragged() const { return dragged_; }

  // Pixels between two ticks of the scale for a unit and a number of divisions.
  static double TickSpacing(int unit, int divisions, int pixelsPerInch);

  // ---- events (sender first)
  std::function<void(TNyRuler&)> OnIndentChangedAfterMove, OnLeftChangedAfterMove, OnIAndLChangedAfterMove,
      OnRightChangedAfterMove;
  std::function<void(TNyRuler&, RulerGuide&)> OnGetTarget;
  std::function<void(TNyRuler&)> OnMoveStart, OnMoveStop;
  std::function<void(TNyRuler&, const RulerHint&)> OnHint;

 protected:
  void Paint(Canvas& canvas) override;
  void BoundsChanged() override;

 private:
  enum Which { kIndent, kLeft, kBoth, kRight };
  int Pixels(float value) const;  // rounded, held inside a sane range
  float Units(int pixels) const;
  // Places every marker from the three values and sets the limits.
  void PlaceMarkers();
  // The right marker cannot pass the left or indent marker, nor they the right one.
  void UpdateLimits();
  void PlaceMarkerRows();
  void ApplyMarkerVisibility();
  void UpdateHint();
  void NotifyHint();

  void MarkerPressed(TNyMarker& m);
  void MarkerMoved(TNyMarker& m);
  void MarkerReleased(TNyMarker& m);
  void MarkerBackInRange(TNyMarker& m);
  void ValuesFromMarker(TNyMarker& m);
  void FireChanged(TNyMarker& m);
  void ShowGuide();
  void HideGuide();

  void PaintScale(Canvas& canvas, const Rect& clip);

  TRulerAlign align_ = alNone;
  int divisions_ = 10, markSize_ = 3, mark2Size_ = 3;
  TMarkKind markKind_ = posA;
  TRulerKind rulerKind_ = rbHorizontal;
  Bitmap background_;
  bool backgroundTransparent_ = false, backgroundTrick_ = true;
  Colour colour_ = ruler_colour::kButtonFace;
  bool showControls_ = true;
  int windowStart_ = 0, windowSize_ = 200;
  Colour windowColour_ = ruler_colour::kWindow;
  bool windowTransparent_ = false;
  TRulerBevel bevel_ = bvLowered;
  FontSpec font_;
  int pixelsPerInch_ = 96;
  int unit_ = ruler_unit::kMillimetres;
  float indent_ = 0, margLeft_ = 0, margRight_ = 0;
  std::string hintText_;
  bool hintShown_ = false;

  std::array<TNyMarker*, 4> markers_{};
  std::array<TNyMarker*, 4> shadows_{};
  TNyMarker* dragged_ = nullptr;
  RulerGuide guide_;
  int guideX_ = 0;
  bool guideShown_ = false;
};

// A plain panel filled with its colour.
class TNyPanel : public Control {
 public:
  Colour Color() const { return colour_; }
  void SetColor(Colour colour) {
    colour_ = colour;
    Invalidate();
  }

 protected:
  void Paint(Canvas& canvas) override { canvas.FillRect(ClientRect().Intersect(canvas.ClipRect()), colour_); }

 private:
  Colour colour_ = ruler_colour::kButtonFace;
};

}  // namespace tolvane
