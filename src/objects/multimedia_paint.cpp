// How multimedia objects look on a page: each is drawn as what it stands for,
// a player's button bar, a video's picture (dark until its player hands one
// over), a named placeholder, a prototype's field, or an icon.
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

// Play, pause and stop, then the position groove with its knob at
// `progress` (0 to 1) of it. The button of the state the player is in stays
// pushed in: play while playing, pause while paused.
void PaintPlayerBar(Canvas& canvas, const Rect& bar, MediaState state, double progress) {
  using namespace form_colours;
  canvas.FillRect(bar, kFace);
  const int button = TMyyMultimedia::kBarButton, top = bar.top + 2, height = bar.Height() - 4;
  for (int i = 0; i < 3; ++i) {
    const bool pushed = (i == 0 && state == MediaState::Playing) || (i == 1 && state == MediaState::Paused);
    const Rect face = PaintRaisedButton(canvas, Rect::Sized(bar.left + 2 + i * button, top, button, height), pushed);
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
  constexpr int kKnob = 8;
  const int knob = grooveLeft + static_cast<int>(progress * (grooveRight - grooveLeft - kKnob) + 0.5);
  PaintRaisedButton(canvas, Rect{knob, cy - 7, knob + kKnob, cy + 7});
}

// `frame` as large as fits in `r`, its proportions kept, on black bars.
void PaintFrame(Canvas& canvas, const Rect& r, const Bitmap& frame) {
  canvas.FillRect(r, 0x000000);
  if (r.Empty() || frame.width <= 0 || frame.height <= 0) return;
  int width = r.Width(), height = static_cast<int>(int64_t{frame.height} * width / frame.width);
  if (height > r.Height()) {
    height = r.Height();
    width = static_cast<int>(int64_t{frame.width} * height / frame.height);
  }
  if (width <= 0 || height <= 0) return;
  canvas.DrawPictureScaled(frame, Rect::Sized(r.left + (r.Width() - width) / 2, r.top + (r.Height() - height) / 2,
                                              width, height));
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
    case MediaLook::PlayerBar: PaintPlayerBar(canvas, r, PlayerState(), PlayerProgress()); break;
    case MediaLook::VideoWindow:
    case MediaLook::VideoPlayer:
      // The latest picture while a player runs; the stand-in otherwise.
      if (PlayerState() != MediaState::Closed && frame_.width > 0) PaintFrame(canvas, PictureRect(), frame_);
      else PaintVideo(canvas, PictureRect(), Label());
      if (shape_.look == MediaLook::VideoPlayer)
        PaintPlayerBar(canvas, Rect{0, std::max(0, r.bottom - kBarHeight), r.right, r.bottom}, PlayerState(),
                       PlayerProgress());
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
