// How multimedia objects look on a page: no player runs inside the page, so
// each is drawn as what it stands for, a player's button bar, a dark video
// picture, a named placeholder, a prototype's field, or an icon.
#include <algorithm>

#include "model/record_fields.h"
#include "model/object.h"
#include "objects/form_paint.h"
#include "objects/multimedia.h"
#include "objects/placeholder_icons.h"

namespace tolvane {
namespace {

constexpr Colour kVideoBlack = 0x202020, kVideoText = 0xC0C0C0, kVideoMark = 0x606060;
constexpr Colour kPlaceholderFill = 0xF0F0F0, kPlaceholderEdge = 0x808080, kPlaceholderText = 0x404040;

FontSpec SmallFont(Colour colour) {
  FontSpec font;
  font.face = "Arial";
  font.size = 8;
  font.colour = colour;
  return font;
}

// A triangle pointing right, `size` pixels high, its left edge at x.
void PlayMark(Canvas& canvas, int x, int top, int size, Colour colour) {
  for (int i = 0; i <= size / 2; ++i) canvas.Line({x + i, top + i}, {x + i, top + size - i}, colour);
}

// Play, pause and stop, then the position groove with its knob at the start.
void PaintPlayerBar(Canvas& canvas, const Rect& bar) {
  using namespace form_colours;
  canvas.FillRect(bar, kFace);
  const int button = TMyyMultimedia::kBarButton, top = bar.top + 2, height = bar.Height() - 4;
  for (int i = 0; i < 3; ++i) {
    const Rect face = PaintRaisedButton(canvas, Rect::Sized(bar.left + 2 + i * button, top, button, height));
    const int cx = (face.left + face.right) / 2, cy = (face.top + face.bottom) / 2;
    switch (i) {
      case 0: PlayMark(canvas, cx - 3, cy - 5, 10, kText); break;
      case 1:
        canvas.FillRect(Rect{cx - 4, cy - 5, cx - 1, cy + 5}, kText);
        canvas.FillRect(Rect{cx + 1, cy - 5, cx + 4, cy + 5}, kText);
        break;
      default: canvas.FillRect(Rect{cx - 4, cy - 4, cx + 4, cy + 4}, kText); break;
    }
  }
  const int grooveLeft = bar.left + 2 + 3 * button + 6, grooveRight = bar.right - 6;
  if (grooveRight - grooveLeft < 10) return;
  const int cy = (bar.top + bar.bottom) / 2;
  PaintSunkenField(canvas, Rect{grooveLeft, cy - 2, grooveRight, cy + 2}, kShadow);
  PaintRaisedButton(canvas, Rect{grooveLeft, cy - 7, grooveLeft + 8, cy + 7});
}

// The dark picture of a video that is not playing, with a play mark in the
// middle and its name at the top.
void PaintVideo(Canvas& canvas, const Rect& r, const std::string& label) {
  if (r.Empty()) return;
  canvas.FillRect(r, kVideoBlack);
  const int side = std::min({r.Width() / 3, r.Height() / 3, 32});
  if (side >= 6)
    PlayMark(canvas, (r.left + r.right) / 2 - side / 4, (r.top + r.bottom) / 2 - side / 2, side, kVideoMark);
  canvas.DrawText({r.left + 4, r.top + 13}, SmallFont(kVideoText), label);
}

void PaintPlaceholder(Canvas& canvas, const Rect& r, const std::string& label, const Bitmap* icon) {
  canvas.FillRect(r, kPlaceholderFill);
  canvas.FrameRect(r, kPlaceholderEdge, PenStyle::Dotted);
  int x = 4;
  if (icon) {
    canvas.DrawPicture(*icon, {2, 2});
    x = 2 + icon->width + 4;
  }
  canvas.DrawText({x, 14}, SmallFont(kPlaceholderText), label);
}

}  // namespace

void TMyyMultimedia::Paint(Canvas& canvas) {
  using namespace form_colours;
  const Rect r = ClientRect();
  if (services_.dashedFrames) {
    canvas.FrameRect(r, 0x000000, PenStyle::Dotted);
    return;
  }
  switch (shape_.look) {
    case MediaLook::NoteIcon:
      if (const Bitmap* icon = PlaceholderIcon("nota")) canvas.DrawPicture(*icon, {0, 0});
      break;
    case MediaLook::PlayerBar: PaintPlayerBar(canvas, r); break;
    case MediaLook::VideoWindow: PaintVideo(canvas, r, Label()); break;
    case MediaLook::VideoPlayer:
      PaintVideo(canvas, Rect{0, 0, r.right, r.bottom - kBarHeight}, Label());
      PaintPlayerBar(canvas, Rect{0, std::max(0, r.bottom - kBarHeight), r.right, r.bottom});
      break;
    case MediaLook::Embedded:
    case MediaLook::PrototypeArea: PaintPlaceholder(canvas, r, Label(), nullptr); break;
    case MediaLook::Flash: PaintPlaceholder(canvas, r, Label(), PlaceholderIcon("flashlo")); break;
    case MediaLook::PrototypeIcon:
      if (const Bitmap* icon = PlaceholderIcon("proto")) canvas.DrawPicture(*icon, {0, 0});
      break;
    case MediaLook::PrototypeEdit:
    case MediaLook::PrototypeMemo:
    case MediaLook::PrototypeList:
    case MediaLook::PrototypeCheck: PaintSunkenField(canvas, r); break;
    case MediaLook::PrototypeRadio:
      canvas.Ellipse(r, kWindow, true);
      canvas.Ellipse(r, kShadow, false);
      break;
    case MediaLook::PrototypeCombo: {
      const Rect inside = PaintSunkenField(canvas, r);
      const Rect button{std::max(inside.left, inside.right - inside.Height()), inside.top, inside.right, inside.bottom};
      PaintArrow(canvas, PaintRaisedButton(canvas, button));
      break;
    }
    case MediaLook::RoleIcon: canvas.DrawPicture(KeyValueRoleIcon(BoundObject().U8(dbloc_rec::kRole)), {0, 0}); break;
    case MediaLook::RolePicture:
      if (const Bitmap* picture = RolePicture()) canvas.DrawPictureScaled(*picture, r);
      break;
  }
}

}  // namespace tolvane
