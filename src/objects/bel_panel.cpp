/*
 * Draws the placeholder of a page object that shows no body of its own, for some short objects,
 * input kinds and form starts. It is an icon chosen by the object's kind and sub-kind, with a
 * strip of hint text beside it when the panel is wide enough. Its size always comes from
 * PanelWidth and cannot be changed through handles. In preview most placeholders collapse to the
 * collapsed size and paint nothing; anchors stay visible when the host's anchorPreview says so,
 * and in read mode a left click on an anchor asks the host to follow it.
 */
#include "objects/bel_panel.h"

#include "model/object.h"
#include "model/short_records.h"
#include "objects/placeholder_icons.h"
#include "page/page.h"

namespace tolvane {
namespace {

constexpr int kAnchor = static_cast<int>(ShortObjectKind::Anchor);
// For this sub-kind the hint is asked of the host through onGetHint instead of taken from the
// object's caption.
constexpr int kFilePlaceholder = 28;  // its hint comes from the host
constexpr int kWideWidth = 90;
constexpr Colour kTopLine = 0xFF0000;  // blue
constexpr Colour kTextBackground = 0xFFFFFF;

}  // namespace

TMyyBelPanel::TMyyBelPanel(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : TMyyVisual(object, page, services) {
  Group().SetHandleMode(0);  // nothing to resize: the size follows the kind
  SetBounds(Rect::Sized(0, 0, PanelWidth(object.Kind(), object.State()), kPlaceholderIconSide));
}

// Sub-kinds 24 and 28 share an icon; every kind and sub-kind not listed gets an empty name.
std::string_view TMyyBelPanel::IconName(int kind, int sub) {
  switch (kind) {
    case shortObj:
      switch (sub) {
        case 10: return "notepad";
        case 11: return "html";
        case 12: return "binary";
        case 13: return "lancia";
        case kAnchor: return "ancora";
        case 21: return "imagelk";
        case 22: return "fogliolk";
        case 23: return "foglio";
        case 24: case 28: return "fond";
        case 25: return "xcoord";
        case 26: return "ycoord";
        case 27: return "par";
        default: return {};  // panels (5) and numbered links (15)
      }
    case inputStat: return sub == 5 ? "hidden" : std::string_view();
    case inputDin: return sub == 11 ? "dinlist" : sub == 12 ? "dinhtml" : std::string_view();
    case inizioForm: return "iniziof";
    default: return {};
  }
}

// Sub-kinds 21 to 26 get exactly kTextFromWidth, which SideText and Paint treat as too narrow for
// text, so only 27 and 28 may show it.
int TMyyBelPanel::PanelWidth(int kind, int sub) {
  if (kind == shortObj && sub >= 27 && sub <= 28) return kWideWidth;
  if (kind == shortObj && sub >= 21 && sub <= 26) return kTextFromWidth;
  return kPlaceholderIconSide;
}

bool TMyyBelPanel::IsAnchor() const { return BoundObject().Kind() == shortObj && BoundObject().State() == kAnchor; }

bool TMyyBelPanel::AnchorShownInPreview() const {
  return IsAnchor() && services_.anchorPreview && services_.anchorPreview();
}

bool TMyyBelPanel::Collapsed() const { return Preview() && !AnchorShownInPreview(); }

void TMyyBelPanel::Refresh() {
  TYKAoggetto& o = BoundObject();
  hint_ = o.Kind() == shortObj && o.State() == kFilePlaceholder && services_.onGetHint ? services_.onGetHint(o)
                                                                                        : o.ObjectCaption();
}

// Keeps what follows the first ': ', e.g. 'Image: logo.png' gives 'logo.png'; a hint without it is
// shown whole.
std::string TMyyBelPanel::SideText() const {
  if (Width() <= kTextFromWidth) return {};
  const size_t colon = hint_.find(": ");
  return colon == std::string::npos ? hint_ : hint_.substr(colon + 2);
}

// The base layout is kept only for the position; the size is then forced from the collapsed state
// or PanelWidth.
void TMyyBelPanel::Layout(int availableWidth) {
  TMyyVisual::Layout(availableWidth);
  const TYKAoggetto& o = BoundObject();
  const Rect b = Bounds();
  if (Collapsed()) SetBounds(Rect::Sized(b.left, b.top, kCollapsedWidth, kCollapsedHeight));
  else SetBounds(Rect::Sized(b.left, b.top, PanelWidth(o.Kind(), o.State()), kPlaceholderIconSide));
}

// SizeChanged is signalled only when the width or height actually changed.
void TMyyBelPanel::SetPreview(bool preview) {
  TMyyVisual::SetPreview(preview);
  const Rect before = Bounds();
  Layout(AvailableWidth());
  if (Bounds().Width() != before.Width() || Bounds().Height() != before.Height()) SizeChanged();
  InvalidateTransparent();
}

void TMyyBelPanel::FollowLink() {
  if (!IsAnchor() || !Page().ReadMode()) return;
  if (services_.onFollowObject) services_.onFollowObject(*this, BoundObject());
}

void TMyyBelPanel::MouseUp(const MouseEvent& e) {
  // A read-only page outside preview: its anchors still answer a click.
  const bool readOnlyClick = e.button == MouseButton::Left && !Preview() && !Inactive() && Page().ReadMode();
  TMyyVisual::MouseUp(e);
  // The button must also be released inside the panel for the link to be followed.
  if (readOnlyClick && ClientRect().Contains(e.pos)) FollowLink();
}

CursorShape TMyyBelPanel::CursorAt(Point local) const {
  if (Preview() && AnchorShownInPreview()) return CursorShape::Hand;
  return TMyyVisual::CursorAt(local);
}

// Dashed-frames mode draws only a dotted outline. Otherwise the text strip is filled and written
// first, the icon or a dotted square goes over its left part, and the top line is drawn last, over
// both.
void TMyyBelPanel::Paint(Canvas& canvas) {
  if (Collapsed()) return;
  const Rect r = ClientRect();
  if (services_.dashedFrames) {
    canvas.FrameRect(r, 0x000000, PenStyle::Dotted);
    return;
  }
  const TYKAoggetto& o = BoundObject();
  const bool withText = r.Width() > kTextFromWidth;
  if (withText) {
    canvas.FillRect(Rect{kPlaceholderIconSide, 0, r.right, r.bottom}, kTextBackground);
    FontSpec font;
    font.face = "Arial";
    font.size = 8;
    canvas.DrawText({kPlaceholderIconSide + 2, 13}, font, SideText());
  }
  if (const Bitmap* icon = PlaceholderIcon(IconName(o.Kind(), o.State())))
    canvas.DrawPicture(*icon, {0, 0});
  else if (!Preview())  // without an icon the place is still shown while editing
    canvas.FrameRect(Rect::Sized(0, 0, kPlaceholderIconSide, kPlaceholderIconSide), 0x808080, PenStyle::Dotted);
  if (withText) canvas.Line({0, 0}, {r.right - 1, 0}, kTopLine);
}

}  // namespace tolvane
