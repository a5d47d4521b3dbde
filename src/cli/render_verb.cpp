// tolvane-cli render: one page drawn as the editor draws it (the page's
// control tree on the Qt canvas, measured by the Qt measurer) into a PNG. The
// only verb that needs QtGui; it picks Qt's offscreen platform itself, so it
// runs without a display (file managers call it as a thumbnailer).
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <charconv>
#include <climits>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/console_messages.h"
#include "model/document.h"
#include "model/object.h"
#include "model/ordered_tree.h"
#include "objects/visual_factory.h"
#include "page/page.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_text_measurer.h"
#include "richtext/text_box.h"

using namespace tolvane;

const char* const kRenderHelp =
    "usage: tolvane-cli render FILE.yka OUT.png [--page N] [--width W] [--size S] [--preview]\n\n"
    "Draws one page as the editor shows it into the PNG file OUT.png: its background, its\n"
    "text laid out to a client width of W pixels (default 800), its pictures and objects,\n"
    "as tall as the text and the objects placed on the page need. N is the page's index\n"
    "(its slot, as \"info\" lists it); by default the cover page, else the first page of\n"
    "the page tree.\n"
    "--size S makes a thumbnail: the top of the page, at most as tall as it is wide,\n"
    "scaled down to fit S x S pixels. --preview draws the page as the preview shows it,\n"
    "without the editing marks (hatched shared header and footer, outlines of objects).\n"
    "No display is needed.\n";

namespace {

// Taller pictures would only exhaust memory; what is below is cut off.
constexpr int kMaxHeight = 32000;

std::optional<int> WholeNumber(const std::string& text, int lowest, int highest) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || stop != end || value < lowest || value > highest) return std::nullopt;
  return value;
}

// How tall the page must be to show everything: its text, and the free
// objects where the page places them for this height.
int NeededHeight(TYKApage& page) {
  int height = page.ContentHeight();
  if (auto* box = dynamic_cast<TYKAbox*>(&page.TextBox()->AsControl())) height = box->TextHeight();
  for (const ObjectControl* c : page.EmbeddedObjects())
    if (c->Visible() && c->Bounds().right > 0) height = std::max(height, c->Bounds().bottom + page.ScrollOffset().y);
  return std::max(height, 1);
}

bool WritePng(const QImage& image, const std::string& path) {
  // Written beside the target and renamed once complete: a failed run leaves
  // an older picture as it was.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
    std::cerr << "tolvane-cli: " << path << " cannot be written";
    if (!file.errorString().isEmpty()) std::cerr << " (" << file.errorString().toStdString() << ")";
    std::cerr << '\n';
    return false;
  }
  return true;
}

}  // namespace

int RunRender(Context& c, const std::vector<std::string>& args) {
  std::string file, out;
  std::optional<int> pageIndex;
  int width = 800, size = 0;
  bool preview = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--page" || a == "--width" || a == "--size") {
      if (i + 1 >= args.size()) return UsageError(a + " needs a value");
      const std::string& v = args[++i];
      const int highest = a == "--page" ? INT32_MAX : a == "--width" ? 8000 : 4096;
      const int lowest = a == "--page" ? 0 : 16;
      const std::optional<int> n = WholeNumber(v, lowest, highest);
      if (!n) return NotAWholeNumber(a, v, lowest, a == "--page" ? std::nullopt : std::optional<long>(highest));
      if (a == "--page") pageIndex = *n;
      else if (a == "--width") width = *n;
      else size = *n;
    } else if (a == "--preview") {
      preview = true;
    } else if (a.starts_with("--")) {
      return UsageError("unknown option \"" + a + "\"");
    } else if (file.empty()) {
      file = a;
    } else if (out.empty()) {
      out = a;
    } else {
      return UsageError("unexpected argument \"" + a + "\"");
    }
  }
  if (file.empty() || out.empty()) return UsageError(file.empty() ? "no FILE.yka given" : "no OUT.png given");

  // What opening says goes into the one line of a failure.
  std::vector<std::string> said;
  auto* console = dynamic_cast<ConsoleMessages*>(&c.messages);
  if (console) console->held = &said;
  const bool opened = c.doc.Open(file);
  if (console) console->held = nullptr;
  if (!opened) {
    std::string why = said.empty() ? TerminalText(c.doc.OpenProblem()) : said.front();
    std::replace(why.begin(), why.end(), '\n', ' ');
    std::replace(why.begin(), why.end(), '\r', ' ');
    std::cerr << "tolvane-cli: " << file << " cannot be read" << (why.empty() ? "" : " (" + why + ")") << '\n';
    return 1;
  }
  for (const auto& text : said) std::cerr << "tolvane-cli: " << file << ": " << text << '\n';
  TYKAtesto* shown = nullptr;
  if (pageIndex) {
    TYKAoggetto* o = c.doc.ObjectAt(testoHtml, *pageIndex);
    if (!o || o->IsFree()) {
      std::cerr << "tolvane-cli: no page " << *pageIndex << " in " << file << '\n';
      return 1;
    }
    shown = static_cast<TYKAtesto*>(o);
  } else if (!(shown = FirstPageToShow(c.doc))) {
    std::cerr << "tolvane-cli: " << file << " has no page\n";
    return 1;
  }

  // Fonts and pictures need a GUI application; the offscreen platform gives
  // one without a display, whatever the caller's environment says.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's own remarks (no runtime folder, font fallbacks) are no business of
  // the caller, who reads our one line on failure; only its errors are said.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << "tolvane-cli: " << text.toStdString() << '\n';
  });
  static int qtArgc = 1;
  static char qtName[] = "tolvane-cli";
  static char* qtArgv[] = {qtName, nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  QtTextMeasurer measurer;
  ObjectServices services;
  VisualFactory factory(services);
  TYKApage page(c.doc, factory, measurer);
  page.SetBounds(Rect::Sized(0, 0, width, 1));
  page.ShowPage(shown);
  if (preview) page.SetPreview(true);  // after showing: the objects' controls exist now
  // Objects kept in percent of the page's height move with it: settle twice.
  for (int pass = 0; pass < 2; ++pass)
    page.SetBounds(Rect::Sized(0, 0, width, std::min(NeededHeight(page), kMaxHeight)));
  if (const int needed = NeededHeight(page); needed > kMaxHeight)
    std::cerr << "tolvane-cli: the page is cut to " << kMaxHeight << " pixels of its " << needed << '\n';

  QImage image = PaintToImage(page);
  page.ClosePage();
  if (image.isNull()) {
    std::cerr << "tolvane-cli: the page cannot be drawn (not enough memory)\n";
    return 1;
  }
  if (size > 0) {
    image = image.copy(0, 0, image.width(), std::min(image.height(), image.width()));
    if (image.width() > size || image.height() > size)
      image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return WritePng(image.convertToFormat(QImage::Format_RGB32), out) ? 0 : 1;
}
