#include "platform/qt/qt_canvas.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "platform/fakes/recording_canvas.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_text_measurer.h"

namespace tolvane {
namespace {

constexpr Colour kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

// Red in the low byte, as the canvas takes it.
Colour PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return static_cast<Colour>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QImage Draw(int w, int h, const std::function<void(Canvas&)>& draw) {
  QImage image = Blank(w, h);
  QPainter painter(&image);
  QtCanvas canvas(painter, Rect::Sized(0, 0, w, h));
  draw(canvas);
  return image;
}

// Where the image differs from white: the box around every such pixel.
Rect Ink(const QImage& image) {
  Rect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (PixelAt(image, x, y) != kWhite) box = box.Union(Rect::Sized(x, y, 1, 1));
  return box;
}

TEST(QtCanvas, ShapesLightExactlyTheirPixels) {
  struct Case {
    const char* what;
    std::function<void(Canvas&)> draw;
    std::function<bool(int x, int y)> lit;  // in red
  } cases[] = {
      {"fill",
       [](Canvas& c) {
         c.FillRect({5, 6, 15, 10}, kRed);
       },
       [](int x, int y) { return x >= 5 && x < 15 && y >= 6 && y < 10; }},
      {"solid frame inside its rectangle",
       [](Canvas& c) {
         c.FrameRect({3, 4, 13, 12}, kRed);
       },
       [](int x, int y) { return x >= 3 && x < 13 && y >= 4 && y < 12 && (x == 3 || x == 12 || y == 4 || y == 11); }},
      {"dotted frame alternating from its corner",
       [](Canvas& c) {
         c.FrameRect({3, 4, 13, 12}, kRed, PenStyle::Dotted);
       },
       [](int x, int y) {
         const bool edge = x >= 3 && x < 13 && y >= 4 && y < 12 && (x == 3 || x == 12 || y == 4 || y == 11);
         return edge && (x - 3 + y - 4) % 2 == 0;
       }},
      {"horizontal line, both ends, drawn backwards",
       [](Canvas& c) {
         c.Line({12, 5}, {2, 5}, kRed);
       },
       [](int x, int y) { return y == 5 && x >= 2 && x <= 12; }},
      {"dotted vertical line from its start",
       [](Canvas& c) {
         c.Line({4, 2}, {4, 11}, kRed, PenStyle::Dotted);
       },
       [](int x, int y) { return x == 4 && y >= 2 && y <= 11 && (y - 2) % 2 == 0; }},
      {"diagonal line",
       [](Canvas& c) {
         c.Line({1, 1}, {8, 8}, kRed);
       },
       [](int x, int y) { return x == y && x >= 1 && x <= 8; }},
      {"far-away ends cost only what shows",
       [](Canvas& c) {
         c.Line({-1000000000, 5}, {1000000000, 5}, kRed, PenStyle::Dotted);
         c.Line({-2000000000, -2000000000}, {2000000000, 2000000000}, kRed);
         c.FrameRect({11, 12, 2000000000, 2000000000}, kRed, PenStyle::Dotted);
       },
       [](int x, int y) {
         const bool frame = (y == 12 && x >= 11 && (x - 11) % 2 == 0) || (x == 11 && y >= 12 && (y - 12) % 2 == 0);
         return (y == 5 && x % 2 == 0) || x == y || frame;
       }},
      {"translated and clipped",
       [](Canvas& c) {
         c.Save();
         c.Translate(10, 10);
         c.Clip({0, 0, 5, 5});
         c.FillRect({-3, -3, 20, 20}, kRed);
         c.Restore();
       },
       [](int x, int y) { return x >= 10 && x < 15 && y >= 10 && y < 15; }},
      {"restore gives the whole clip back",
       [](Canvas& c) {
         c.Save();
         c.Clip({0, 0, 2, 2});
         c.FillRect({0, 0, 6, 6}, kRed);
         c.Restore();
         c.FillRect({4, 0, 6, 6}, kRed);
       },
       [](int x, int y) { return (x < 2 && y < 2) || (x >= 4 && x < 6 && y < 6); }},
      {"clip cuts frames and lines",
       [](Canvas& c) {
         c.Clip({0, 0, 8, 20});
         c.FrameRect({2, 2, 14, 14}, kRed);
         c.Line({0, 17}, {19, 17}, kRed);
       },
       [](int x, int y) {
         if (x >= 8) return false;
         return y == 17 || (x >= 2 && y >= 2 && y < 14 && (x == 2 || y == 2 || y == 13));
       }},
      {"nothing through an empty clip",
       [](Canvas& c) {
         c.Clip({5, 5, 5, 9});
         c.FillRect({0, 0, 20, 20}, kRed);
         c.Line({0, 6}, {19, 6}, kRed);
       },
       [](int, int) { return false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage image = Draw(20, 20, c.draw);
    int wrong = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const Colour want = c.lit(x, y) ? kRed : kWhite;
        if (PixelAt(image, x, y) != want && ++wrong <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << ColourText(PixelAt(image, x, y));
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(QtCanvas, ClipRectIsInTheTranslatedCoordinates) {
  QImage image = Blank(50, 40);
  QPainter painter(&image);
  QtCanvas canvas(painter, Rect::Sized(0, 0, 50, 40));
  canvas.Save();
  canvas.Translate(10, 5);
  canvas.Clip({-5, 0, 20, 100});
  EXPECT_EQ(canvas.ClipRect(), (Rect{-5, 0, 20, 35}));
  canvas.Restore();
  EXPECT_EQ(canvas.ClipRect(), (Rect{0, 0, 50, 40}));
}

// Ellipses are smoothed, so their edge pixels are mixtures: what counts is
// that ink stays inside the rectangle, the centre is filled or left, and the
// clip and the origin apply.
TEST(QtCanvas, EllipsesStayInsideTheirRectangle) {
  struct Case {
    const char* what;
    bool filled;
    Rect clip;
    Rect ink;  // where ink may show
    bool centreInked;
  } cases[] = {
      {"filled", true, {0, 0, 30, 30}, {4, 5, 17, 18}, true},
      {"outline leaves the middle", false, {0, 0, 30, 30}, {4, 5, 17, 18}, false},
      {"cut by the clip", true, {0, 0, 10, 30}, {4, 5, 10, 18}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage image = Draw(30, 30, [&](Canvas& canvas) {
      canvas.Clip(c.clip);
      canvas.Translate(2, 3);
      canvas.Ellipse({2, 2, 15, 15}, kRed, c.filled);
    });
    const Rect ink = Ink(image);
    EXPECT_FALSE(ink.Empty());
    EXPECT_EQ(ink.Union(c.ink), c.ink) << ink.ToString();
    EXPECT_EQ(PixelAt(image, 10, 11) != kWhite, c.centreInked);
  }
}

Bitmap Picture(int w, int h, std::vector<uint32_t> pixels) { return Bitmap{w, h, std::move(pixels)}; }

TEST(QtCanvas, PicturesLandAtTheirPlaceAndKeepTheirTransparency) {
  // 0xAARRGGBB; the middle of the bottom row is transparent.
  const Bitmap pic = Picture(3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0x00FF00FF, 0xFFFFFF00});
  const QImage image = Draw(12, 12, [&](Canvas& c) {
    c.Translate(1, 2);
    c.DrawPicture(pic, {4, 5});
  });
  const Colour want[2][3] = {{kRed, kGreen, kBlue}, {0x000000, kWhite, 0x00FFFF}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(image, 5 + x, 7 + y), want[y][x]) << x << "," << y;
  EXPECT_EQ(Ink(image), Rect::Sized(5, 7, 3, 2));

  // Stretched by nearest neighbour: each source pixel becomes a 3x2 block;
  // the clip keeps the right half out.
  const Bitmap quad = Picture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000});
  const QImage scaled = Draw(12, 12, [&](Canvas& c) {
    c.Clip({0, 0, 5, 12});
    c.DrawPictureScaled(quad, Rect::Sized(2, 3, 6, 4));
  });
  const Colour block[2][2] = {{kRed, kGreen}, {kBlue, 0x000000}};
  for (int y = 3; y < 7; ++y)
    for (int x = 2; x < 5; ++x) EXPECT_EQ(PixelAt(scaled, x, y), block[(y - 3) / 2][(x - 2) / 3]) << x << "," << y;
  EXPECT_EQ(Ink(scaled), (Rect{2, 3, 5, 7}));

  // A picture whose pixels do not match its size is not drawn.
  const QImage broken = Draw(12, 12, [&](Canvas& c) { c.DrawPicture(Picture(4, 4, {0xFF000000}), {0, 0}); });
  EXPECT_TRUE(Ink(broken).Empty());
}

TEST(QtCanvas, TextInksInsideItsBoxInItsColour) {
  const FontSpec font{"Arial", 20, 0, kBlue};
  const QFontMetricsF metrics(QtFontFor(font));
  const Point baseline{10, 40};
  const QImage image = Draw(200, 60, [&](Canvas& c) { c.DrawText(baseline, font, "Hello"); });
  const Rect ink = Ink(image);
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.left, baseline.x);
  EXPECT_LE(ink.right, baseline.x + static_cast<int>(metrics.horizontalAdvance("Hello")) + 1);
  EXPECT_GE(ink.top, baseline.y - static_cast<int>(metrics.ascent()) - 1);
  EXPECT_LE(ink.bottom, baseline.y + 1);  // no descender in "Hello"
  EXPECT_GE(ink.Height(), 13);            // an "H" of a 27-pixel font
  // The ink's darkest pixel is the font's colour itself.
  Colour darkest = kWhite;
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x)
      if ((PixelAt(image, x, y) & 0xFF) < (darkest & 0xFF)) darkest = PixelAt(image, x, y);
  EXPECT_EQ(ColourText(darkest), ColourText(kBlue));

  // Underlined: a line of ink below the baseline across the word.
  const QImage under = Draw(200, 60, [&](Canvas& c) { c.DrawText(baseline, FontSpec{"Arial", 20, 4, 0}, "Hello"); });
  int longest = 0;
  for (int y = baseline.y; y < 60; ++y) {
    int run = 0;
    for (int x = 0; x < 200; ++x) run += PixelAt(under, x, y) != kWhite;
    longest = std::max(longest, run);
  }
  EXPECT_GE(longest, ink.Width() - 2);

  // The clip holds text too: the same ink up to its edge, none after it.
  const QImage cut = Draw(200, 60, [&](Canvas& c) {
    c.Clip({0, 0, 30, 60});
    c.DrawText(baseline, font, "Hello");
  });
  EXPECT_TRUE(cut.copy(0, 0, 30, 60) == image.copy(0, 0, 30, 60));
  EXPECT_LE(Ink(cut).right, 30);
}

TEST(QtCanvas, DocumentBytesAreDrawnAsTheirCharacters) {
  const FontSpec font{"Arial", 16, 0, 0};
  struct Case {
    const char* bytes;
    const char16_t* text;
  } cases[] = {
      {"\x80 5", u"\u20AC 5"}, {"caf\xE9", u"caf\u00E9"}, {"\x93q\x94", u"\u201Cq\u201D"}, {"a\x01\tb", u"ab"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const QImage ours = Draw(120, 40, [&](Canvas& canvas) { canvas.DrawText({4, 30}, font, c.bytes); });
    QImage theirs = Blank(120, 40);
    {
      QPainter painter(&theirs);
      painter.setFont(QtFontFor(font));
      painter.setPen(Qt::black);
      painter.drawText(QPoint(4, 30), QString::fromUtf16(c.text));
    }
    EXPECT_FALSE(Ink(ours).Empty());
    EXPECT_TRUE(ours == theirs);
  }
}

// The canvas keeps the painter's font and pen between calls: whatever came
// before, a text comes out as it would alone.
TEST(QtCanvas, TextIsDrawnInItsOwnFontAndColourWhateverCameBefore) {
  const FontSpec plain{"Arial", 12, 0, kBlue}, bold{"Arial", 12, 1, kBlue}, red{"Arial", 12, 0, kRed},
      underlined{"Arial", 12, 4, kBlue}, serif{"Times New Roman", 12, 0, kBlue};
  const Point last{10, 80};
  struct Case {
    const char* what;
    std::function<void(Canvas&)> before;
    FontSpec font;
  } cases[] = {
      {"colour alone changes", [&](Canvas& c) { c.DrawText({10, 30}, plain, "Hello"); }, red},
      {"after a dotted line", [&](Canvas& c) {
         c.DrawText({10, 30}, plain, "Hello");
         c.Line({0, 40}, {199, 40}, kGreen, PenStyle::Dotted);
       }, plain},
      {"bold back to plain", [&](Canvas& c) { c.DrawText({10, 30}, bold, "Hello"); }, plain},
      {"underline off again", [&](Canvas& c) { c.DrawText({10, 30}, underlined, "Hello"); }, plain},
      {"a font made before", [&](Canvas& c) {
         c.DrawText({10, 30}, plain, "Hello");
         c.DrawText({10, 50}, serif, "Hello");
         c.DrawText({80, 50}, red, "Hello");
       }, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage alone = Draw(200, 100, [&](Canvas& canvas) { canvas.DrawText(last, c.font, "Hello"); });
    const QImage after = Draw(200, 100, [&](Canvas& canvas) {
      c.before(canvas);
      canvas.DrawText(last, c.font, "Hello");
    });
    EXPECT_FALSE(Ink(alone).Empty());
    EXPECT_TRUE(after.copy(0, 60, 200, 40) == alone.copy(0, 60, 200, 40));
  }
}

// A line painted as one run across its blanks lands on the same pixels as
// its words painted one by one where the measurer's advances put them, so
// a painter may join the words of one font: whenever no word kerns with the
// blank before it, which is what the painter checks.
TEST(QtCanvas, TextDrawnAcrossBlanksLandsWhereItsWordsWould) {
  const char* texts[] = {"Tolvane writes small web sites, quickly.", "caf\xE9 na\xEFve \x93quoted\x94 words  two blanks",
                         "ille pa ge del for ab ur st \xE8re", "Wave at Lava: few eyes, yet 7 of 11."};
  const FontSpec fonts[] = {{"Arial", 10, 0, 0}, {"Arial", 10, 1, kBlue}, {"Arial", 12, 2, 0},
                            {"Arial", 10, 4, kRed}, {"Times New Roman", 13, 0, 0}, {"Courier New", 10, 8, 0}};
  QtTextMeasurer measurer;
  int joined = 0;
  for (const FontSpec& font : fonts) {
    measurer.SelectFont(font);
    for (const std::string text : texts) {
      SCOPED_TRACE(font.face + "/" + std::to_string(font.size) + "/" + std::to_string(font.style) + ": " + text);
      // Each character's place, as the reader measures it: with the one before.
      std::vector<int> x{4};
      bool kerns = false;
      unsigned char previous = 0;
      for (size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        x.push_back(x.back() + measurer.CharWidth(previous, c));
        if (previous == ' ' && c != ' ') kerns = kerns || measurer.CharWidth(' ', c) != measurer.CharWidth(0, c);
        previous = c;
      }
      if (kerns) continue;  // the painter keeps such words apart
      ++joined;
      const QImage whole = Draw(400, 40, [&](Canvas& c) { c.DrawText({4, 28}, font, text); });
      const QImage words = Draw(400, 40, [&](Canvas& c) {
        for (size_t k = 0; k < text.size();) {
          size_t e = text.find(' ', k);
          if (e == std::string::npos) e = text.size();
          if (e > k) c.DrawText({x[k], 28}, font, std::string_view(text).substr(k, e - k));
          // An underlined or struck-out blank is drawn too, on its own.
          if (e < text.size() && (font.style & 12)) c.DrawText({x[e], 28}, font, " ");
          k = e + 1;
        }
      });
      EXPECT_FALSE(Ink(whole).Empty());
      // The first column whose pixels differ, if any.
      int differs = -1;
      for (int col = 0; col < 400 && differs < 0; ++col)
        for (int y = 0; y < 40 && differs < 0; ++y)
          if (PixelAt(whole, col, y) != PixelAt(words, col, y)) differs = col;
      EXPECT_EQ(differs, -1);
    }
  }
  // Most of these lines have no kerned blank, or the test says nothing.
  EXPECT_GE(joined, 12);
}

TEST(QtCanvas, AHatchLightsTheSamePixelsAsItsLines) {
  // The canvas's tiled hatch against the same hatch drawn line by line, on
  // a grey ground so that untouched pixels show.
  struct Case {
    const char* what;
    Point origin;        // the canvas's translation
    Rect clip, area;     // in translated coordinates
    QTransform painter;  // the painter's own transform
    int step;
    qreal ratio = 1;     // the image's device pixel ratio
    bool viewport = false;  // the painter's window mapped onto a larger viewport
  } cases[] = {
      {"plain", {0, 0}, {0, 0, 90, 60}, {3, 4, 80, 50}, {}, 8},
      {"moved canvas, clipped", {17, 9}, {-5, 2, 50, 31}, {-20, -7, 70, 40}, {}, 8},
      {"negative origin", {-13, -6}, {0, 0, 120, 90}, {-3, -2, 97, 61}, {}, 8},
      {"odd step", {5, 3}, {0, 0, 80, 60}, {1, 1, 77, 55}, {}, 5},
      {"painter moved", {2, 1}, {0, 0, 70, 50}, {0, 0, 70, 50}, QTransform::fromTranslate(7, -3), 8},
      {"painter moved by a part pixel", {0, 0}, {0, 0, 70, 50}, {4, 4, 60, 40}, QTransform::fromTranslate(2.5, 1), 8},
      {"painter scaled", {0, 0}, {0, 0, 40, 30}, {2, 2, 36, 26}, QTransform::fromScale(2, 2), 8},
      {"device at twice the scale", {3, 2}, {0, 0, 45, 35}, {1, 1, 44, 33}, {}, 8, 2},
      {"device at one and a half", {0, 0}, {0, 0, 60, 50}, {2, 3, 58, 47}, {}, 8, 1.5},
      {"window onto a larger viewport", {0, 0}, {0, 0, 50, 40}, {1, 2, 48, 38}, {}, 8, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto paint = [&](bool lines) {
      QImage image(100, 80, QImage::Format_RGB32);
      image.fill(QColor(128, 128, 128));
      image.setDevicePixelRatio(c.ratio);
      QPainter painter(&image);
      if (c.viewport) {
        painter.setWindow(0, 0, 50, 40);
        painter.setViewport(0, 0, 100, 80);
      }
      painter.setTransform(c.painter);
      QtCanvas canvas(painter, Rect::Sized(0, 0, 100, 80));
      canvas.Translate(c.origin.x, c.origin.y);
      canvas.Clip(c.clip);
      if (lines) canvas.Canvas::Hatch(c.area, c.step, kRed, kBlue);
      else canvas.Hatch(c.area, c.step, kRed, kBlue);
      painter.end();
      return image;
    };
    const QImage tiled = paint(false), lined = paint(true);
    EXPECT_FALSE(Ink(lined).Empty());
    int differing = 0;
    for (int y = 0; y < tiled.height(); ++y)
      for (int x = 0; x < tiled.width(); ++x) differing += tiled.pixel(x, y) != lined.pixel(x, y);
    EXPECT_EQ(differing, 0);
  }
}

TEST(QtCanvas, AHatchLeavesThePainterAsItWasAndTakesNewColours) {
  // Two hatches of other colours and steps on one canvas, then a brush the
  // caller set up with its own origin: each as if drawn alone.
  const auto hatchAlone = [](const Rect& area, int step, Colour rising, Colour falling) {
    return Draw(60, 40, [&](Canvas& c) { c.Canvas::Hatch(area, step, rising, falling); });
  };
  QImage image = Blank(60, 40), expected = hatchAlone({0, 0, 30, 40}, 8, kRed, kBlue);
  {
    QPainter painter(&expected);
    QtCanvas lines(painter, Rect::Sized(0, 0, 60, 40));
    lines.Canvas::Hatch({30, 0, 60, 20}, 6, kGreen, kRed);
    painter.setClipping(false);  // the canvas's clip stays with the painter
    painter.setBrushOrigin(3, 5);
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::black);
    tile.setPixel(0, 0, qRgb(255, 255, 0));
    painter.fillRect(QRect(30, 20, 30, 20), QBrush(tile));
  }
  {
    QPainter painter(&image);
    painter.setBrushOrigin(3, 5);
    QtCanvas canvas(painter, Rect::Sized(0, 0, 60, 40));
    canvas.Hatch({0, 0, 30, 40}, 8, kRed, kBlue);
    canvas.Hatch({30, 0, 60, 20}, 6, kGreen, kRed);
    painter.setClipping(false);
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::black);
    tile.setPixel(0, 0, qRgb(255, 255, 0));
    painter.fillRect(QRect(30, 20, 30, 20), QBrush(tile));
  }
  int differing = 0;
  Rect where;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != expected.pixel(x, y)) {
        ++differing;
        where = where.Union(Rect::Sized(x, y, 1, 1));
      }
  EXPECT_EQ(differing, 0) << where.left << "," << where.top << " " << where.right << "," << where.bottom;
}

}  // namespace
}  // namespace tolvane
