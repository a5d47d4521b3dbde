// Draws a sample of what the canvas does into a PNG, for a person to look at,
// and prints what the measurer resolved: canvas_sample OUT.png
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_text_measurer.h"

using namespace tolvane;

namespace {

int Width(QtTextMeasurer& m, const std::string& s) {
  int w = 0;
  unsigned char prev = 0;
  for (char c : s) {
    w += m.CharWidth(prev, static_cast<unsigned char>(c));
    prev = static_cast<unsigned char>(c);
  }
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: canvas_sample OUT.png\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  QtTextMeasurer measurer;
  QImage image(640, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QtCanvas canvas(painter, Rect::Sized(0, 0, 640, 600));

  const char* faces[] = {"Arial", "Times New Roman", "Courier New", "Verdana", "Tahoma", "Comic Sans MS"};
  const std::string sample = "AVATAR Wo\xEBl caf\xE9 \x80 12 \x93quoted\x94 fi ff";
  int y = 10;
  for (const char* face : faces) {
    for (int size : {8, 10, 12, 18}) {
      FontSpec f{face, size, 0, 0x000000};
      measurer.SelectFont(f);
      y += measurer.Height();
      const int w = Width(measurer, sample);
      canvas.DrawText({10, y - measurer.Height() + measurer.Ascent()}, f, sample);
      // The width our pair sums give, under the text.
      canvas.Line({10, y}, {10 + w - 1, y}, 0x0000FF);
      std::printf("%-16s %2d pt -> %-18s height %2d ascent %2d width %3d\n", face, size,
                  measurer.ResolvedFamily().c_str(), measurer.Height(), measurer.Ascent(), w);
      y += 2;
    }
  }
  const char* styles[] = {"bold", "italic", "underline", "strike-out"};
  int x = 10;
  for (int bit = 0; bit < 4; ++bit) {
    FontSpec f{"Arial", 12, static_cast<uint8_t>(1 << bit), 0xC00000u >> (bit * 4)};
    canvas.DrawText({x, y + 20}, f, styles[bit]);
    measurer.SelectFont(f);
    x += Width(measurer, styles[bit]) + 12;
  }
  y += 30;
  canvas.FillRect(Rect::Sized(10, y, 60, 30), 0x80C0FF);
  canvas.FrameRect(Rect::Sized(80, y, 60, 30), 0x000000);
  canvas.FrameRect(Rect::Sized(150, y, 60, 30), 0x000000, PenStyle::Dotted);
  canvas.Line({220, y}, {280, y + 29}, 0x008000);
  Bitmap pic{16, 16, {}};
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) pic.pixels.push_back(((i / 4 + j / 4) % 2) ? 0xFFD02020 : 0x802020D0);
  canvas.DrawPicture(pic, {290, y});
  canvas.DrawPictureScaled(pic, Rect::Sized(320, y, 48, 30));

  // How fast a text is measured the first time and again.
  std::string prose;
  for (int i = 0; i < 20000; ++i) prose += "The quick brown fox jumps over the lazy dog; ";
  measurer.SelectFont(FontSpec{"Times New Roman", 10, 0, 0});
  QElapsedTimer clock;
  clock.start();
  const int first = Width(measurer, prose);
  const qint64 firstNs = clock.nsecsElapsed();
  clock.restart();
  const int again = Width(measurer, prose);
  const qint64 againNs = clock.nsecsElapsed();
  std::printf("%zu characters: first %.2f ms, again %.2f ms (%.2f ns a character), widths %d %d\n", prose.size(),
              firstNs / 1e6, againNs / 1e6, double(againNs) / prose.size(), first, again);
  painter.end();
  // The end of the largest sans line, four times as large, to see single
  // glyphs and the measured width under them.
  image.copy(300, 462, 160, 36).scaled(640, 144).save(QString(argv[1]).replace(".png", "-zoom.png"));
  if (!image.save(argv[1])) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
