#include "platform/qt/qt_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/control.h"
#include "platform/qt/qt_fonts.h"

namespace tolvane {

bool PaintsWholePixels(const QPainter& painter) {
  const QTransform& m = painter.deviceTransform();
  return painter.device() && painter.device()->devicePixelRatioF() == 1.0 && m.type() <= QTransform::TxTranslate &&
         m.dx() == std::round(m.dx()) && m.dy() == std::round(m.dy()) && painter.opacity() == 1.0 &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

QColor QtColour(Colour colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

namespace {

constexpr size_t kFontsKept = 8;

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// A picture's pixels seen as an image without a copy; null when the sizes
// and the pixel count disagree.
QImage ImageOf(const Bitmap& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
    return {};
  return QImage(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height, picture.width * 4,
                QImage::Format_ARGB32);
}

}  // namespace

QtCanvas::QtCanvas(QPainter& painter, const Rect& device) : painter_(painter) {
  state_.Reset(device);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

bool QtCanvas::ApplyClip() {
  const Rect clip = state_.DeviceClip();
  if (clip.Empty()) return false;
  if (!clipApplied_ || clip != appliedClip_) {
    painter_.setClipRect(ToQRect(clip));
    appliedClip_ = clip;
    clipApplied_ = true;
  }
  return true;
}

void QtCanvas::Fill(const Rect& device, Colour colour) {
  const Rect r = device.Intersect(state_.DeviceClip());
  if (!r.Empty()) painter_.fillRect(ToQRect(r), QtColour(colour));
}

void QtCanvas::FillRect(const Rect& r, Colour colour) {
  if (ApplyClip()) Fill(r.Offset(state_.Origin()), colour);
}

void QtCanvas::FrameRect(const Rect& r, Colour colour, PenStyle style) {
  if (r.Empty() || !ApplyClip()) return;
  const Rect d = r.Offset(state_.Origin());
  if (!d.Intersects(state_.DeviceClip())) return;
  if (style == PenStyle::Solid) {
    Fill({d.left, d.top, d.right, d.top + 1}, colour);
    Fill({d.left, d.bottom - 1, d.right, d.bottom}, colour);
    Fill({d.left, d.top, d.left + 1, d.bottom}, colour);
    Fill({d.right - 1, d.top, d.right, d.bottom}, colour);
    return;
  }
  // Every pixel of the outline whose distance from the top-left corner is
  // even: the pattern then meets itself at every corner. Each side is a
  // dotted line whose first pixel has the parity of its distance.
  const int odd = (d.right - 1 - d.left) & 1, oddDown = (d.bottom - 1 - d.top) & 1;
  Dots({d.left, d.top}, {d.right - 1, d.top}, colour, 0);
  Dots({d.left, d.top}, {d.left, d.bottom - 1}, colour, 0);
  Dots({d.left, d.bottom - 1}, {d.right - 1, d.bottom - 1}, colour, oddDown);
  Dots({d.right - 1, d.top}, {d.right - 1, d.bottom - 1}, colour, odd);
}

void QtCanvas::Line(Point from, Point to, Colour colour, PenStyle style) {
  if (!ApplyClip()) return;
  const Point o = state_.Origin();
  const Point a = from + o, b = to + o;
  const Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
  if (!box.Intersects(state_.DeviceClip())) return;
  if (style == PenStyle::Solid && (a.x == b.x || a.y == b.y)) {
    Fill(box, colour);
    return;
  }
  Dots(a, b, colour, style == PenStyle::Dotted ? 0 : -1);
}

void QtCanvas::Dots(Point a, Point b, Colour colour, int parity) {
  // One pixel per step along the longer axis, the other coordinate rounded
  // from the exact line; only the steps inside the clip are walked, so a
  // line with far-away ends costs no more than the clip is wide.
  const Rect clip = state_.DeviceClip();
  const bool xMajor = std::abs(int64_t{b.x} - a.x) >= std::abs(int64_t{b.y} - a.y);
  const int64_t a0 = xMajor ? a.x : a.y, a1 = xMajor ? b.x : b.y;  // along the major axis
  const int64_t m0 = xMajor ? a.y : a.x, m1 = xMajor ? b.y : b.x;  // the minor one
  const int64_t lo = xMajor ? clip.left : clip.top, hi = (xMajor ? clip.right : clip.bottom) - 1;
  const int64_t first = std::max(std::min(a0, a1), lo), last = std::min(std::max(a0, a1), hi);
  const int64_t span = a1 - a0, rise = m1 - m0;
  std::vector<QPoint> dots;
  for (int64_t k = first; k <= last; ++k) {
    const int64_t step = k - a0;  // signed, along the line from its start
    if (parity >= 0 && ((std::abs(step) + parity) & 1)) continue;
    int64_t minor = m0;
    if (span != 0) {
      // round(step * rise / span), halves away from zero
      const __int128 num = static_cast<__int128>(step) * rise, den = span;  // ends may be 2^32 apart
      const __int128 q = (2 * num + (((num < 0) != (den < 0)) ? -den : den)) / (2 * den);
      minor = m0 + static_cast<int64_t>(q);
    }
    const QPoint p = xMajor ? QPoint(int(k), int(minor)) : QPoint(int(minor), int(k));
    if (clip.Contains({p.x(), p.y()})) dots.push_back(p);
  }
  if (dots.empty()) return;
  Pen(colour);
  painter_.drawPoints(dots.data(), static_cast<int>(dots.size()));
}

void QtCanvas::DrawPicture(const Bitmap& picture, Point at) {
  if (!ApplyClip()) return;
  const Point p = at + state_.Origin();
  if (!Rect::Sized(p.x, p.y, picture.width, picture.height).Intersects(state_.DeviceClip())) return;
  const QImage image = ImageOf(picture);
  if (!image.isNull()) painter_.drawImage(QPoint(p.x, p.y), image);
}

void QtCanvas::DrawPictureScaled(const Bitmap& picture, const Rect& target) {
  if (!ApplyClip()) return;
  const Rect t = target.Offset(state_.Origin());
  if (t.Empty() || !t.Intersects(state_.DeviceClip())) return;
  const QImage image = ImageOf(picture);
  if (!image.isNull()) painter_.drawImage(ToQRect(t), image);
}

void QtCanvas::Hatch(const Rect& area, int step, Colour rising, Colour falling) {
  // Only where a tile lands on the same pixels as the lines would.
  if (!PaintsWholePixels(painter_) || step <= 0 || step > 256) {
    Canvas::Hatch(area, step, rising, falling);
    return;
  }
  if (area.Empty() || !ApplyClip()) return;
  const Point o = state_.Origin();
  const Rect r = area.Offset(o).Intersect(state_.DeviceClip());
  if (r.Empty()) return;
  if (hatch_.tile.isNull() || hatch_.step != step || hatch_.rising != rising || hatch_.falling != falling) {
    // Texel (i, j) is the pixel (i, j) of the hatch's own coordinates modulo
    // the step; the falling diagonals are drawn last and cover the crossings.
    QImage tile(step, step, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    for (int j = 0; j < step; ++j)
      for (int i = 0; i < step; ++i) {
        if (i == j) tile.setPixel(i, j, QtColour(falling).rgb());
        else if ((i + j) % step == step - 1) tile.setPixel(i, j, QtColour(rising).rgb());
      }
    hatch_ = {step, rising, falling, tile};
  }
  const QPoint oldOrigin = painter_.brushOrigin();
  painter_.setBrushOrigin(o.x, o.y);
  painter_.fillRect(ToQRect(r), QBrush(hatch_.tile));
  painter_.setBrushOrigin(oldOrigin);
}

void QtCanvas::Pen(Colour colour) {
  if (penSet_ && colour == pen_) return;
  painter_.setPen(QPen(QtColour(colour), 0));
  pen_ = colour;
  penSet_ = true;
}

void QtCanvas::DrawText(Point baseline, const FontSpec& font, std::string_view text) {
  if (text.empty() || !ApplyClip()) return;
  const Point p = baseline + state_.Origin();
  // Cheap vertical test before shaping: no glyph reaches two sizes above
  // its baseline or one below.
  const int px = FontPixelSize(font.size);
  const Rect clip = state_.DeviceClip();
  if (p.y + px < clip.top || p.y - 2 * px > clip.bottom) return;
  FontSpec wanted = font;
  wanted.colour = 0;
  if (!fontSet_ || !(wanted == font_)) {
    auto made = std::find_if(fonts_.begin(), fonts_.end(), [&](const Made& m) { return m.wanted == wanted; });
    if (made == fonts_.end()) {
      if (fonts_.size() >= kFontsKept) fonts_.erase(fonts_.begin());
      fonts_.push_back(Made{wanted, QtFontFor(wanted)});
      made = fonts_.end() - 1;
    }
    painter_.setFont(made->font);
    font_ = std::move(wanted);
    fontSet_ = true;
  }
  Pen(font.colour);
  painter_.drawText(QPoint(p.x, p.y), QStringFromAnsi(text));
}

void QtCanvas::Ellipse(const Rect& r, Colour colour, bool filled) {
  if (r.Empty() || !ApplyClip()) return;
  const Rect d = r.Offset(state_.Origin());
  if (!d.Intersects(state_.DeviceClip())) return;
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, true);
  if (filled) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(QtColour(colour));
    painter_.drawEllipse(QRectF(d.left, d.top, d.Width(), d.Height()));
  } else {
    // A one-pixel pen on the pixel centres stays inside the rectangle.
    painter_.setPen(QPen(QtColour(colour), 1));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(QRectF(d.left + 0.5, d.top + 0.5, d.Width() - 1, d.Height() - 1));
  }
  // Back to the pen, brush, clip and hints the canvas keeps track of.
  painter_.restore();
}

QImage PaintToImage(Control& root) {
  QImage image(std::max(1, root.Width()), std::max(1, root.Height()), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  QtCanvas canvas(painter, root.ClientRect());
  root.PaintTree(canvas, root.ClientRect());
  return image;
}

}  // namespace tolvane
