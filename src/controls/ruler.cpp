/*
 * Draws a ruler: a scale of ticks and labels over a window band, and four paragraph markers
 * (indent, left, both, right) that the user drags to change the indent and margins. Values are
 * kept in the ruler's unit and turned into marker pixels through RulerPixelsFromUnit and
 * RulerUnitFromPixels. Each marker reports press, move, release and double-click back to the ruler
 * through callbacks set in the constructor. During a drag the ruler keeps one dragged marker,
 * shows a disabled shadow copy of every marker at its starting place, publishes a hint text and
 * draws a dotted guide line as an overlay on a target control. The change events fire on release.
 */
#include "controls/ruler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace tolvane {
namespace {

using namespace ruler_colour;
using namespace ruler_unit;

// 1/25.4, the factor through which millimetres become inches.
constexpr double kInchPerMm = 0.039370078740157480314;
// Marker positions stay far inside the int range whatever a paragraph holds.
constexpr double kPixelLimit = 1e9;

// A unit below or above the known range also counts as metric, so RulerPixelsFromUnit converts it
// as millimetres.
bool IsMetric(int unit) { return unit == kCentimetres || unit == kMillimetres || unit < 0 || unit > kPixels; }

// Metric units go through millimetres, the others through points, as the
// paragraph formats convert, so that a value and its pixels agree with them.
double PointsOf(int unit, double v) {
  // Only inches and picas are scaled; any other unit reaching here is taken as points already,
  // e.g. 2 inches give 144 points.
  switch (unit) {
    case kInches: return v * 72;
    case kPicas: return v * 6;
    default: return v;  // points
  }
}

// Saturates rather than wraps, so the 64-bit sums that callers build land at the int limits.
int ClampToInt(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Rounded to a whole number, halves away from zero; large values in
// exponent form with four digits, as the hint has room for.
std::string HintNumber(float value) {
  char buf[32];
  // The form is chosen from the rounded value, and halves go away from zero (-3.5 gives -4); the
  // exponent form prints the unrounded value, e.g. 12345.6 gives 1.235E+04.
  const double rounded = std::round(static_cast<double>(value));
  if (std::fabs(rounded) < 10000)
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(rounded));
  else
    std::snprintf(buf, sizeof buf, "%.3E", static_cast<double>(value));
  return buf;
}

// The labelled value at every long tick, per unit: tenths of a centimetre
// are labelled in millimetres, an inch in points as 72, and so on.
int LabelFactor(int unit) {
  // PaintScale labels a long tick with its count of whole units times this, e.g. the second long
  // tick in points reads 144.
  switch (unit) {
    case kCentimetres: return 1;
    case kInches: return 1;
    case kPoints: return 72;
    case kPicas: return 12;
    case kPixels: return 100;
    default: return 10;  // millimetres
  }
}

}  // namespace

// Example at 96 pixels per inch: 1 cm is 10 mm times 0.03937 times 96, about 37.8 pixels; 36
// points are 36 / 72 times 96, i.e. 48 pixels.
double RulerPixelsFromUnit(int unit, double value, int pixelsPerInch) {
  // A resolution of zero or below falls back to 96.
  if (pixelsPerInch <= 0) pixelsPerInch = 96;
  if (value == 0 || unit == kPixels) return value;
  if (IsMetric(unit)) return (unit == kCentimetres ? value * 10 : value) * kInchPerMm * pixelsPerInch;
  return PointsOf(unit, value) / 72 * pixelsPerInch;
}

// Every unit goes through points first. Example at 96 pixels per inch: 48 pixels are 36 points,
// 0.5 in, 6 picas, 12.7 mm or 1.27 cm.
float RulerUnitFromPixels(int unit, double pixels, int pixelsPerInch) {
  if (pixelsPerInch <= 0) pixelsPerInch = 96;
  if (pixels == 0 || unit == kPixels) return static_cast<float>(pixels);
  const double points = pixels / pixelsPerInch * 72;
  switch (unit) {
    case kCentimetres: return static_cast<float>(points / 72 * 25.4 * 0.1);
    case kInches: return static_cast<float>(points / 72);
    case kPoints: return static_cast<float>(points);
    case kPicas: return static_cast<float>(points / 6);
    // Millimetres, and any unit outside the cases above.
    default: return static_cast<float>(points / 72 * 25.4);
  }
}

// ---------------------------------------------------------------- TNyMarker

TNyMarker::TNyMarker(uint8_t shape, bool mayGoBelow, bool mayGoAbove)
    : shape_(shape), mayGoBelow_(mayGoBelow), mayGoAbove_(mayGoAbove) {
  // The marker starts placed at its default value so that it has bounds before any SetValue.
  SetCursor(CursorShape::SizeWE);
  PlaceBounds();
}

// Below the minimum, a marker allowed to go below keeps the request and turns out of range, while
// one that is not is held at the minimum; both are drawn at the minimum's place. Example, minimum
// 10, request 4: the first keeps 4, the second 10.
void TNyMarker::SetValue(int requested) {
  const bool wasOut = outOfRange_;
  if (requested < minimum_) {
    outOfRange_ = mayGoBelow_;
    value_ = mayGoBelow_ ? requested : minimum_;
    place_ = Place::AtMinimum;
  } else if (requested > maximum_) {
    outOfRange_ = mayGoAbove_;
    value_ = mayGoAbove_ ? requested : maximum_;
    place_ = Place::AtMaximum;
  } else {
    outOfRange_ = false;
    value_ = requested;
    place_ = Place::Inside;
  }
  PlaceBounds();
  // Only a change of the out-of-range state changes the fill, so only that asks for a repaint
  // here.
  if (wasOut != outOfRange_) Invalidate();
}

void TNyMarker::SetOffset(int offset) {
  offset_ = offset;
  PlaceBounds();
}

void TNyMarker::SetTop(int top) {
  top_ = top;
  PlaceBounds();
}

void TNyMarker::SetDisabled(bool disabled) {
  if (disabled == disabled_) return;
  disabled_ = disabled;
  SetEnabled(!disabled);
  // A drag in progress ends silently: no release callback fires.
  dragging_ = false;
  Invalidate();
}

// Shape, top and the disabled state stay this marker's own; only the value, the limits and the
// place are copied, so a shadow lands where the marker is drawn.
void TNyMarker::CopyPlaceFrom(const TNyMarker& other) {
  value_ = other.value_;
  minimum_ = other.minimum_;
  maximum_ = other.maximum_;
  outOfRange_ = other.outOfRange_;
  place_ = other.place_;
  offset_ = other.offset_;
  PlaceBounds();
  Invalidate();
}

void TNyMarker::PlaceBounds() {
  // The marker's middle is on its value; held at a limit it sits two pixels
  // further out, so that it shows on which side it was stopped.
  int64_t at = 0;
  switch (place_) {
    // Example with offset 20: value 100 puts the left edge at 115; held at a minimum of 50 it goes
    // to 63 rather than 65.
    case Place::Inside: at = int64_t{value_} + offset_ - 5; break;
    case Place::AtMinimum: at = int64_t{minimum_} + offset_ - 7; break;
    case Place::AtMaximum: at = int64_t{maximum_} + offset_ - 3; break;
  }
  // The 64-bit sum is clamped so a huge value or offset cannot wrap the position.
  SetBounds(Rect::Sized(ClampToInt(at), top_, kWidth, kHeight));
}

void TNyMarker::Paint(Canvas& canvas) {
  // Black marks a marker that holds a value beyond its limits; a disabled marker stays
  // face-coloured with a shadow-coloured light edge, so it looks flat.
  const Colour fill = disabled_ ? kButtonFace : outOfRange_ ? kBlack : kButtonFace;
  const Colour light = disabled_ ? kButtonShadow : kButtonHighlight;
  const Colour dark = kButtonShadow;
  const int last = kWidth - 1, mid = kWidth / 2, bottom = kHeight - 1;
  switch (shape_) {
    case kDown:
      // Each row of the downward triangle is one pixel narrower on each side than the row above.
      for (int r = 1; r < kHeight; ++r) canvas.Line({r, r}, {last - r, r}, fill);
      canvas.Line({0, 0}, {last, 0}, light);
      canvas.Line({0, 0}, {mid, bottom}, light);
      canvas.Line({last, 0}, {mid, bottom}, dark);
      break;
    case kUp:
      // Each row of the upward triangle is one pixel wider on each side than the row above.
      for (int r = 0; r < bottom; ++r) canvas.Line({mid - r, r}, {mid + r, r}, fill);
      canvas.Line({mid, 0}, {0, bottom}, light);
      canvas.Line({mid, 0}, {last, bottom}, dark);
      canvas.Line({0, bottom}, {last, bottom}, dark);
      break;
    default:
      canvas.FillRect(ClientRect(), fill);
      canvas.Line({0, 0}, {last, 0}, light);
      canvas.Line({0, 0}, {0, bottom}, light);
      canvas.Line({0, bottom}, {last, bottom}, dark);
      canvas.Line({last, 0}, {last, bottom}, dark);
      break;
  }
}

void TNyMarker::MouseDown(const MouseEvent& e) {
  if (disabled_ || e.button != MouseButton::Left) return;
  dragging_ = true;
  // Kept in the parent's coordinates, because the marker itself moves under the pointer during the
  // drag.
  pressX_ = e.pos.x + Bounds().left;
  valueAtPress_ = value_;
  if (onPress) onPress(*this);
}

void TNyMarker::MouseMove(const MouseEvent& e) {
  if (!dragging_) return;
  // New value is the value at the press plus the pointer's travel; e.g. a press at parent x 105
  // with value 100, then the pointer at 130, gives 125.
  SetValue(ClampToInt(int64_t{e.pos.x} + Bounds().left + valueAtPress_ - pressX_));
  if (onMove) onMove(*this);
}

void TNyMarker::MouseUp(const MouseEvent& e) {
  if (!dragging_ || e.button != MouseButton::Left) return;
  // Where the button went up counts, even without a move to that place before.
  const int at = ClampToInt(int64_t{e.pos.x} + Bounds().left + valueAtPress_ - pressX_);
  if (at != value_) {
    SetValue(at);
    if (onMove) onMove(*this);
  }
  dragging_ = false;
  if (onRelease) onRelease(*this);
}

void TNyMarker::DoubleClick(const MouseEvent&) {
  // Only an out-of-range marker reacts: it returns to the limit it was drawn at and reports that
  // through onBackInRange.
  if (disabled_ || !outOfRange_) return;
  value_ = place_ == Place::AtMinimum ? minimum_ : maximum_;
  outOfRange_ = false;
  place_ = Place::Inside;
  PlaceBounds();
  Invalidate();
  if (onBackInRange) onBackInRange(*this);
}

// ---------------------------------------------------------------- TNyRuler

TNyRuler::TNyRuler() {
  font_.face = "Small Fonts";
  font_.size = 6;
  SetBounds(Rect::Sized(0, 0, 200, 20));
  struct Kind {
    uint8_t shape;
    bool below, above;
  };
  // Index by Which; the indent marker goes in front, then the left one, so
  // that where stacked shapes touch the upper one takes the click.
  const Kind kinds[4] = {{TNyMarker::kDown, true, false},
                         {TNyMarker::kUp, true, false},
                         {TNyMarker::kBlock, true, false},
                         {TNyMarker::kUp, false, true}};
  // Adoption order sets the stacking: shadows, adopted first, lie behind every marker.
  const Which order[4] = {kRight, kBoth, kLeft, kIndent};
  for (Which w : order) {  // shadows behind every active marker
    // Shadows are disabled and may go neither below nor above their limits, so they cannot be
    // dragged and show a held place.
    auto* s = static_cast<TNyMarker*>(Adopt(std::make_unique<TNyMarker>(kinds[w].shape, false, false)));
    s->SetDisabled(true);
    s->SetVisible(false);
    shadows_[w] = s;
  }
  for (Which w : order) {
    auto* m = static_cast<TNyMarker*>(Adopt(std::make_unique<TNyMarker>(kinds[w].shape, kinds[w].below, kinds[w].above)));
    m->onPress = [this](TNyMarker& mk) { MarkerPressed(mk); };
    m->onMove = [this](TNyMarker& mk) { MarkerMoved(mk); };
    m->onRelease = [this](TNyMarker& mk) { MarkerReleased(mk); };
    m->onBackInRange = [this](TNyMarker& mk) { MarkerBackInRange(mk); };
    // Every maximum is the window size before the right marker is given its first value.
    m->SetMaximum(windowSize_);
    markers_[w] = m;
  }
  RightMarker().SetValue(windowSize_ - 2);
  UpdateLimits();
  PlaceMarkerRows();
  UpdateHint();
}

// Removes any guide overlay still on the target.
TNyRuler::~TNyRuler() { HideGuide(); }

// Finds the shadow for a marker or for a shadow itself; an unknown marker gets the indent's
// shadow.
TNyMarker& TNyRuler::ShadowOf(const TNyMarker& marker) {
  for (int i = 0; i < 4; ++i)
    if (markers_[i] == &marker || shadows_[i] == &marker) return *shadows_[i];
  return *shadows_[kIndent];
}

// ---- properties

void TNyRuler::SetAlignRuler(TRulerAlign align) {
  align_ = align;
  Realign();
}

void TNyRuler::Realign() {
  // Only top alignment acts, and only with a parent: the ruler spans the parent's width and keeps
  // its height.
  if (align_ == alTop && Parent()) SetBounds(Rect::Sized(0, 0, Parent()->Width(), Height()));
}

void TNyRuler::SetDivisions(int divisions) {
  divisions_ = divisions;
  Invalidate();
}

void TNyRuler::SetMarkSize(int size) {
  // Negative sizes are taken as zero.
  markSize_ = std::max(0, size);
  Invalidate();
}

void TNyRuler::SetMark2Size(int size) {
  mark2Size_ = std::max(0, size);
  PlaceMarkerRows();
}

void TNyRuler::SetMarkKind(TMarkKind kind) {
  markKind_ = kind;
  Invalidate();
}

void TNyRuler::SetRulerKind(TRulerKind kind) {
  rulerKind_ = kind;
  ApplyMarkerVisibility();
  Invalidate();
}

void TNyRuler::SetBackground(const Bitmap& picture) {
  background_ = picture;
  Invalidate();
}

void TNyRuler::SetBackgroundTransparent(bool transparent) {
  backgroundTransparent_ = transparent;
  Invalidate();
}

void TNyRuler::SetBackgroundTrick(bool trick) { backgroundTrick_ = trick; }

void TNyRuler::SetColor(Colour colour) {
  colour_ = colour;
  Invalidate();
}

void TNyRuler::SetShowControls(bool show) {
  showControls_ = show;
  ApplyMarkerVisibility();
  Invalidate();
}

void TNyRuler::SetWindowStartOfs(int pixels) {
  windowStart_ = pixels;
  for (int i = 0; i < 4; ++i) {
    // Shadows shift too, so they stay under their markers.
    markers_[i]->SetOffset(pixels);
    shadows_[i]->SetOffset(pixels);
  }
  Invalidate();
}

void TNyRuler::SetWindowSize(int pixels) {
  // Clamped to 0 through 1e9 so marker sums stay far from the int limits.
  windowSize_ = std::clamp(pixels, 0, static_cast<int>(kPixelLimit));
  PlaceMarkers();
  Invalidate();
}

void TNyRuler::SetWindowColor(Colour colour) {
  windowColour_ = colour;
  Invalidate();
}

void TNyRuler::SetWindowTransparent(bool transparent) {
  windowTransparent_ = transparent;
  Invalidate();
}

void TNyRuler::SetBevel(TRulerBevel bevel) {
  bevel_ = bevel;
  Invalidate();
}

void TNyRuler::SetPixelsPerInch(int ppi) {
  // A resolution of zero or below, or an unchanged one, is ignored.
  if (ppi <= 0 || ppi == pixelsPerInch_) return;
  pixelsPerInch_ = ppi;
  PlaceMarkers();
  Invalidate();
}

void TNyRuler::SetUnitOfMeasure(int unit) {
  // Stored values are converted through pixels while unit_ still names the old unit; e.g. 1 inch
  // becomes 2.54 cm at any resolution.
  if (unit < kCentimetres || unit > kPixels || unit == unit_) return;
  auto convert = [&](float v) {
    return RulerUnitFromPixels(unit, RulerPixelsFromUnit(unit_, v, pixelsPerInch_), pixelsPerInch_);
  };
  indent_ = convert(indent_);
  margLeft_ = convert(margLeft_);
  margRight_ = convert(margRight_);
  unit_ = unit;
  UpdateHint();
  Invalidate();
}

namespace {
// Infinity and NaN become 0 so pixel conversion stays finite.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void TNyRuler::SetIndent(float value) {
  indent_ = Finite(value);
  PlaceMarkers();
}

void TNyRuler::SetMargLeft(float value) {
  margLeft_ = Finite(value);
  PlaceMarkers();
}

void TNyRuler::SetMargRight(float value) {
  margRight_ = Finite(value);
  PlaceMarkers();
}

// ---- markers

int TNyRuler::Pixels(float value) const {
  const double p = RulerPixelsFromUnit(unit_, value, pixelsPerInch_);
  if (!std::isfinite(p)) return 0;
  // Non-finite results give 0; others are clamped to plus or minus 1e9 and rounded to the nearest
  // pixel.
  return static_cast<int>(std::lround(std::clamp(p, -kPixelLimit, kPixelLimit)));
}

float TNyRuler::Units(int pixels) const { return RulerUnitFromPixels(unit_, pixels, pixelsPerInch_); }

void TNyRuler::PlaceMarkers() {
  TNyMarker &indent = IndentMarker(), &left = LeftMarker(), &both = BothMarker(), &right = RightMarker();
  const int leftPx = Pixels(margLeft_), indentPx = Pixels(indent_);
  // The right marker first, held by where the others are going, then the
  // others held by where it went; the indent hangs from the left marker.
  right.SetMinimum(std::max(leftPx, ClampToInt(int64_t{leftPx} + indentPx)));
  right.SetMaximum(windowSize_);
  // The right margin is measured back from the window's end: window 600 with a 48-pixel margin
  // puts the marker at 552.
  right.SetValue(ClampToInt(int64_t{windowSize_} - Pixels(margRight_)));
  for (TNyMarker* m : {&left, &both, &indent}) {
    m->SetMinimum(0);
    // Each of the other three is capped at where the right marker actually went, which may be its
    // held limit.
    m->SetMaximum(right.Value());
  }
  left.SetValue(leftPx);
  both.SetValue(leftPx);
  // The indent is relative to the left marker's held value: left at 96 and indent -24 pixels give
  // 72.
  indent.SetValue(ClampToInt(int64_t{left.Value()} + indentPx));
  UpdateLimits();
  UpdateHint();
}

void TNyRuler::UpdateLimits() {
  TNyMarker& right = RightMarker();
  // The right marker cannot pass whichever of the left and indent markers is further right.
  right.SetMinimum(std::max(LeftMarker().Value(), IndentMarker().Value()));
  right.SetMaximum(windowSize_);
  for (Which w : {kIndent, kLeft, kBoth}) {
    markers_[w]->SetMinimum(0);
    markers_[w]->SetMaximum(right.Value());
  }
}

void TNyRuler::PlaceMarkerRows() {
  // The block sits Mark2Size above the bottom edge with the left and right
  // triangles on it; the indent triangle keeps Mark2Size from the top edge
  // as far as the room above the left triangle allows.
  const int blockTop = Height() - mark2Size_ - TNyMarker::kHeight;
  const int upTop = blockTop - TNyMarker::kHeight;
  // Never above the top edge, never more than Mark2Size from it, and at least one marker height
  // above the upper row.
  const int downTop = std::max(0, std::min(mark2Size_, upTop - TNyMarker::kHeight));
  // Indexed by Which: indent, left, both, right; the left and right triangles share a row.
  const int tops[4] = {downTop, upTop, blockTop, upTop};
  for (int i = 0; i < 4; ++i) {
    markers_[i]->SetTop(tops[i]);
    shadows_[i]->SetTop(tops[i]);
  }
}

void TNyRuler::ApplyMarkerVisibility() {
  // Markers show only on a horizontal ruler with controls; shadows also need a drag in progress.
  const bool shown = showControls_ && rulerKind_ == rbHorizontal;
  for (int i = 0; i < 4; ++i) {
    markers_[i]->SetVisible(shown);
    shadows_[i]->SetVisible(shown && dragged_);
  }
}

void TNyRuler::BoundsChanged() {
  // The indent marker is made last, so its presence means every marker and shadow exists.
  if (markers_[kIndent]) PlaceMarkerRows();  // not while the ruler is being made
}

void TNyRuler::UpdateHint() {
  // Format: indent, two spaces, then the left and right margins in brackets, e.g. "12  [24:36]".
  std::string text = HintNumber(indent_) + "  [" + HintNumber(margLeft_) + ":" + HintNumber(margRight_) + "]";
  // An unchanged text notifies nobody.
  if (text == hintText_) return;
  hintText_ = std::move(text);
  if (hintShown_) NotifyHint();
}

void TNyRuler::NotifyHint() {
  // The hint sits at the window start, 10 pixels below the ruler.
  if (OnHint) OnHint(*this, RulerHint{hintShown_, {windowStart_, Height() + 10}, hintText_});
}

void TNyRuler::MarkerPressed(TNyMarker& m) {
  // Only one drag at a time: a press on another marker while one is dragged is ignored.
  if (dragged_) return;
  dragged_ = &m;
  guide_ = {};
  // The handler fills in the target and its text start for the guide; without one no guide shows.
  if (OnGetTarget) OnGetTarget(*this, guide_);
  hintShown_ = true;
  NotifyHint();
  if (OnMoveStart) OnMoveStart(*this);
  // Shadows take the markers' places before they are shown, so they mark where the drag started.
  for (int i = 0; i < 4; ++i) shadows_[i]->CopyPlaceFrom(*markers_[i]);
  ApplyMarkerVisibility();
  ShowGuide();
}

void TNyRuler::MarkerMoved(TNyMarker& m) {
  // Only the marker that started the drag updates the values.
  if (&m != dragged_) return;
  ValuesFromMarker(m);
  ShowGuide();
}

void TNyRuler::MarkerReleased(TNyMarker& m) {
  if (&m != dragged_) return;
  // Cleared first, so that ApplyMarkerVisibility hides the shadows; the guide goes before the
  // change event and the hint after it.
  dragged_ = nullptr;
  ApplyMarkerVisibility();
  HideGuide();
  FireChanged(m);
  hintShown_ = false;
  NotifyHint();
  if (OnMoveStop) OnMoveStop(*this);
}

void TNyRuler::MarkerBackInRange(TNyMarker& m) {
  // A double-click brings a marker back without a drag, so no move start or stop is reported.
  ValuesFromMarker(m);
  FireChanged(m);
}

void TNyRuler::ValuesFromMarker(TNyMarker& m) {
  TNyMarker &indent = IndentMarker(), &left = LeftMarker(), &both = BothMarker(), &right = RightMarker();
  if (&m == &indent) {
    // The indent is stored relative to the left margin.
    indent_ = Units(ClampToInt(int64_t{indent.Value()} - left.Value()));
  } else if (&m == &left) {
    // The first line stays where it was: the indent gives back what the margin took.
    both.SetValue(left.Value());
    // Example: the margin goes from 1.0 to 1.5 in and an indent of 0.5 becomes 0; the indent
    // marker does not move.
    const float newLeft = Units(left.Value());
    indent_ -= newLeft - margLeft_;
    margLeft_ = newLeft;
  } else if (&m == &both) {
    // Moving both drags the left marker along and keeps the indent's offset, so only the left
    // margin changes.
    left.SetValue(both.Value());
    margLeft_ = Units(both.Value());
    indent.SetValue(ClampToInt(int64_t{left.Value()} + Pixels(indent_)));
  } else if (&m == &right) {
    // The right margin is the distance from the window's end.
    margRight_ = Units(ClampToInt(int64_t{windowSize_} - right.Value()));
  }
  UpdateLimits();
  UpdateHint();
}

void TNyRuler::FireChanged(TNyMarker& m) {
  const std::function<void(TNyRuler&)>* event = nullptr;
  // Left changes both the indent and the left margin, hence its own event; both changes the left
  // margin only.
  if (&m == &IndentMarker()) event = &OnIndentChangedAfterMove;
  else if (&m == &LeftMarker()) event = &OnIAndLChangedAfterMove;
  else if (&m == &BothMarker()) event = &OnLeftChangedAfterMove;
  else if (&m == &RightMarker()) event = &OnRightChangedAfterMove;
  if (event && *event) (*event)(*this);
}

// ---- the guide line, an overlay of the target drawn at the marker's place

namespace {
// A one-pixel column over the control's full height, in its client coordinates.
Rect Column(const Control& c, int x) { return {x, 0, x + 1, c.Height()}; }
}  // namespace

void TNyRuler::ShowGuide() {
  Control* target = guide_.target;
  if (!target || !dragged_) return;
  // The guide's x is the target's text start plus the dragged marker's ShownPosition.
  const int x = ClampToInt(int64_t{guide_.textStartX} + dragged_->ShownPosition());
  // An unchanged place does no work.
  if (guideShown_ && x == guideX_) return;
  if (guideShown_) target->Invalidate(Column(*target, guideX_));  // the previous line goes first
  guideX_ = x;
  guideShown_ = true;
  target->AddOverlay(this, [this, target](Canvas& canvas) {
    // Overlays paint in the coordinates of the target's content.
    const Point s = target->ScrollOffset();
    // guideX_ is read when the target paints, not when the overlay is added.
    canvas.Line({guideX_ + s.x, s.y}, {guideX_ + s.x, s.y + target->Height() - 1}, kBlack, PenStyle::Dotted);
  });
  target->Invalidate(Column(*target, x));
}

void TNyRuler::HideGuide() {
  // Clears the target even when no guide was shown, so a later drag asks for a new one.
  if (guideShown_ && guide_.target) {
    guide_.target->RemoveOverlay(this);
    guide_.target->Invalidate(Column(*guide_.target, guideX_));
  }
  guideShown_ = false;
  guide_ = {};
}

// ---- painting

double TNyRuler::TickSpacing(int unit, int divisions, int pixelsPerInch) {
  // Fewer than two divisions count as two.
  const int d = std::max(2, divisions);
  if (pixelsPerInch <= 0) pixelsPerInch = 96;
  switch (unit) {
    // Whole pixels per tick for these units, as the scale has always drawn them.
    case kInches:
    case kPoints:
    // Integer division, e.g. 96 pixels per inch in 8 divisions gives 12, and in 7 gives 13.
    case kPicas: return pixelsPerInch / d;
    case kPixels: return 100 / d;
    // E.g. 96 pixels per inch in 10 divisions gives about 3.78 pixels per tick.
    default: return pixelsPerInch / (d * 2.54);  // centimetres and millimetres
  }
}

void TNyRuler::Paint(Canvas& canvas) {
  const Rect clip = canvas.ClipRect().Intersect(ClientRect());
  if (clip.Empty()) return;

  // The picture is tiled only when its pixel buffer holds width times height pixels.
  if (background_.width > 0 && background_.height > 0 &&
      background_.pixels.size() >= static_cast<size_t>(background_.width) * background_.height) {
    const int w = background_.width, h = background_.height;
    // Tiles start at multiples of the tile size, so they line up the same whatever the clip is.
    for (int y = clip.top - clip.top % h; y < clip.bottom; y += h)
      for (int x = clip.left - clip.left % w; x < clip.right; x += w) canvas.DrawPicture(background_, {x, y});
  } else if (!backgroundTransparent_) {
    canvas.FillRect(clip, colour_);
  }

  const bool vertical = rulerKind_ == rbVertical;
  const int thick = vertical ? Width() : Height();
  const int64_t end = int64_t{windowStart_} + windowSize_;
  // The window band runs along from windowStart_ for windowSize_ pixels and leaves markSize_ on
  // both edges across.
  const Rect area = vertical ? Rect{markSize_, windowStart_, thick - markSize_, ClampToInt(end)}
                             : Rect{windowStart_, markSize_, ClampToInt(end), thick - markSize_};
  if (!windowTransparent_ && area.Intersects(clip)) canvas.FillRect(area.Intersect(clip), windowColour_);

  if (showControls_) PaintScale(canvas, clip);

  if (bevel_ != bvNone && !area.Empty()) {
    const Colour upperLeft = bevel_ == bvLowered ? kButtonShadow : kButtonHighlight;
    const Colour lowerRight = bevel_ == bvLowered ? kButtonHighlight : kButtonShadow;
    const int r = area.right - 1, b = area.bottom - 1;
    // Each edge is drawn only when its one-pixel box meets the clip.
    auto line = [&](Point a, Point z, Colour c) {
      const Rect box{std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x) + 1, std::max(a.y, z.y) + 1};
      if (box.Intersects(clip)) canvas.Line(a, z, c);
    };
    line({area.left, area.top}, {r, area.top}, upperLeft);
    line({area.left, area.top}, {area.left, b}, upperLeft);
    line({r, area.top}, {r, b}, lowerRight);
    line({area.left, b}, {r, b}, lowerRight);
  }
}

void TNyRuler::PaintScale(Canvas& canvas, const Rect& clip) {
  const double spacing = TickSpacing(unit_, divisions_, pixelsPerInch_);
  // The negated test also stops on NaN.
  if (!(spacing >= 1)) return;  // ticks closer than a pixel would only blacken the area
  const bool vertical = rulerKind_ == rbVertical;
  const int thick = vertical ? Width() : Height();
  const int d = std::max(2, divisions_);
  // With fewer than 10 divisions half equals d, so no tick is a half tick.
  const int half = d >= 10 ? d / 2 : d;
  const int64_t start = windowStart_;
  const int64_t last = start + windowSize_ - 1;  // ticks stop before the area's last pixel
  const int clipLo = vertical ? clip.top : clip.left, clipHi = vertical ? clip.bottom : clip.right;
  auto at = [&](int64_t i) { return start + std::llround(static_cast<double>(i) * spacing); };
  auto point = [&](int64_t along, int across) {
    const int a = ClampToInt(along);
    return vertical ? Point{across, a} : Point{a, across};
  };

  // Ticks grow from the edge away from the labels.
  const int m = markSize_, far = thick - markSize_ - 1, middle = thick / 2;
  // posA makes ticks grow from the far edge.
  const bool fromFar = markKind_ == posA;
  const int shortEnd = middle, halfEnd = fromFar ? middle - 2 : middle + 2;
  const int tickStart = fromFar ? far : m;
  // Font size in pixels, rounded, minus one: size 6 at 96 pixels per inch gives 8 - 1 = 7.
  const int ascent = (font_.size * pixelsPerInch_ + 36) / 72 - 1;
  const int factor = LabelFactor(unit_);

  // A label belongs to a long tick up to a unit before the clip, so start there.
  const double unit = spacing * d;
  // Example: start 0, spacing 12, 8 divisions, clip from x 200: a unit is 96, and (200 - 96) / 12
  // floored gives 8; index 0, at the window start, is never drawn.
  const double first = std::floor((clipLo - static_cast<double>(start) - unit) / spacing);
  int64_t i = first < 1 ? 1 : static_cast<int64_t>(std::min(first, 1e15));
  for (;; ++i) {
    const int64_t pos = at(i);
    // Stops at the last pixel of the window or the clip's end, whichever comes first.
    if (pos >= last || pos >= clipHi) break;
    // A long tick every d ticks; a half tick at every multiple of half between them.
    const bool isLong = i % d == 0, isHalf = !isLong && i % half == 0;
    if (pos >= clipLo) {
      if (isLong)
        canvas.Line(point(pos, m), point(pos, far), kBlack);
      else
        canvas.Line(point(pos, tickStart), point(pos, isHalf ? halfEnd : shortEnd), isHalf ? kBlack : kButtonShadow);
    }
    // Labels from the second unit on, where another whole unit follows.
    if (isLong && i > d && at(i + d) < last && pos + 2 < clipHi) {
      // Example: i = 16 with 8 divisions in points is the second whole unit, labelled 144.
      const std::string label = std::to_string((i / d) * factor);
      Point base;
      if (vertical)
        base = {fromFar ? m : middle + 1, ClampToInt(pos + 2 + ascent)};
      else
        base = {ClampToInt(pos + 2), fromFar ? m + ascent : thick - 2};
      // Labels are drawn just after their tick, 2 pixels along.
      canvas.DrawText(base, font_, label);
    }
  }
}

}  // namespace tolvane
