// bench_layout [--quick] [--tables] [--images FOLDER]   (--tables: only the page of tables)
//
// Lays out pages of generated prose in a text box with the Qt measurer and
// compares, in one run, with a QTextDocument holding the same paragraphs in
// the same fonts and width, and with a floor that only looks every
// character's advance up in a table and breaks lines greedily at blanks:
//   layout    read + measure + lay out the markup, against QTextDocument's
//             documentSize() after building it in one edit block;
//   relayout  laying the box out again at another width, against the floor
//             at that width;
//   paint     an 800x600 view from the middle into a QImage, median and p99
//             of rounds interleaved between the two;
//   hit-test  1,000 random points;
//   memory    what each holds once built (heap bytes in use, from mallinfo2).
//   tables    a page of 200 tables of 10 x 10 cells shown (read, measured,
//             laid out) and one view painted, against the same tables in a
//             QTextDocument.
// Each timing runs several rounds after a warm-up round; the median is reported.
#include <malloc.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/object.h"
#include "model/table_records.h"
#include "objects/visual_factory.h"
#include "page/page.h"
#include "platform/fakes/fake_platform.h"
#include "platform/fakes/silent_messages.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_text_measurer.h"
#include "richtext/document_markup_host.h"
#include "richtext/markup_writer.h"
#include "richtext/style_values.h"
#include "richtext/text_box.h"

#include "prose_page.h"

using namespace tolvane;
using namespace tolvane::bench;

namespace {

constexpr int kWidth = 760, kOtherWidth = 600;
constexpr int kViewWidth = 800, kViewHeight = 600;
constexpr int kHits = 1000;

constexpr double kLayoutTarget = 0.1, kRelayoutTarget = 3.0, kPaintTarget = 0.75, kHitTarget = 2.0,
                 kMemoryTarget = 0.5;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// `prepare` runs untimed before each round; the first round warms up.
template <class F, class P>
std::vector<double> Rounds(int rounds, F&& f, P&& prepare) {
  prepare();
  f();
  std::vector<double> t;
  for (int i = 0; i < rounds; ++i) {
    prepare();
    const auto start = Clock::now();
    f();
    t.push_back(Since(start));
  }
  std::sort(t.begin(), t.end());
  return t;
}
double Median(const std::vector<double>& sorted) { return sorted[sorted.size() / 2]; }
double P99(const std::vector<double>& sorted) {
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(sorted.size())))];
}

// Each painter timed `rounds` times, interleaved so that whatever else the
// machine does weighs on both alike; the times come back sorted.
template <class A, class B>
void PaintRounds(int rounds, A&& ours, B&& reference, std::vector<double>& oursTimes, std::vector<double>& referenceTimes) {
  for (int i = 0; i < rounds; ++i) {
    auto start = Clock::now();
    ours();
    oursTimes.push_back(Since(start));
    start = Clock::now();
    reference();
    referenceTimes.push_back(Since(start));
  }
  std::sort(oursTimes.begin(), oursTimes.end());
  std::sort(referenceTimes.begin(), referenceTimes.end());
}

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// ---- the floor: a table look-up per character, greedy breaks at blanks

struct FlatText {
  std::string chars;
  std::vector<uint8_t> font;      // 0 regular, 1 bold, per character
  std::vector<uint32_t> ends;     // where each paragraph ends in `chars`
};

FlatText Flatten(const std::vector<Paragraph>& paragraphs) {
  FlatText t;
  for (const Paragraph& p : paragraphs) {
    for (const Run& r : p) {
      t.chars += r.text;
      t.font.insert(t.font.end(), r.text.size(), (r.kind & kBold) ? 1 : 0);
    }
    t.ends.push_back(static_cast<uint32_t>(t.chars.size()));
  }
  return t;
}

struct Advances {
  int table[2][256];
};

// Line starts into `starts` (its capacity kept between rounds).
void FloorLayout(const FlatText& t, const Advances& a, int width, std::vector<uint32_t>& starts) {
  starts.clear();
  const auto* chars = reinterpret_cast<const unsigned char*>(t.chars.data());
  const uint8_t* font = t.font.data();
  uint32_t begin = 0;
  for (uint32_t end : t.ends) {
    starts.push_back(begin);
    int x = 0, tail = 0;
    uint32_t breakAt = UINT32_MAX;
    for (uint32_t i = begin; i < end; ++i) {
      const int w = a.table[font[i]][chars[i]];
      if (x + w > width && breakAt != UINT32_MAX) {
        starts.push_back(breakAt);
        x = tail;
        breakAt = UINT32_MAX;
      }
      x += w;
      tail += w;
      if (chars[i] == ' ') {
        breakAt = i + 1;
        tail = 0;
      }
    }
    begin = end;
  }
}

// ---- reporting

bool allMet = true;

void Row(const char* what, double ours, const char* unit, double reference, const char* referenceName, double target) {
  const double ratio = ours / reference;
  const bool met = ratio <= target;
  allMet = allMet && met;
  std::printf("  %-26s %10.2f %-3s %-22s %10.2f %-3s %7.3fx  target <= %.2fx  %s\n", what, ours, unit, referenceName,
              reference, unit, ratio, target, met ? "met" : "NOT met");
}

void Info(const char* what, double ours, const char* unit, double reference, const char* referenceName) {
  std::printf("  %-26s %10.2f %-3s %-22s %10.2f %-3s %7.3fx  (information)\n", what, ours, unit, referenceName,
              reference, unit, ours / reference);
}

int LinesOf(const TYKAbox& box) {
  int n = 0;
  for (const auto& p : box.Paragraphs().paragraphs) n += static_cast<int>(p->lines.size());
  return n;
}

void RunSize(Setup& setup, int paragraphCount, bool quick, const char* imageFolder) {
  ProseGenerator generator(static_cast<uint32_t>(paragraphCount));
  std::vector<Paragraph> paragraphs;
  paragraphs.reserve(static_cast<size_t>(paragraphCount));
  for (int i = 0; i < paragraphCount; ++i) paragraphs.push_back(generator.Next());
  const std::string markup = Markup(paragraphs);
  const FlatText flat = Flatten(paragraphs);
  const bool big = paragraphCount > 10000;
  const int slowRounds = quick ? 2 : big ? 3 : 5, fastRounds = quick ? 3 : 7;

  // ---- ours: read + measure + lay out, with a fresh measurer each round (its caches fill as it reads)
  std::unique_ptr<QtTextMeasurer> measurer;
  std::unique_ptr<DocumentMarkupHost> host;
  std::unique_ptr<TYKAbox> box;
  auto fresh = [&] {
    box.reset();
    host.reset();
    measurer = std::make_unique<QtTextMeasurer>();
    host = std::make_unique<DocumentMarkupHost>(setup.doc, *measurer, setup.messages);
    box = std::make_unique<TYKAbox>(*host);
    box->SetGlobalTopMargin(0);
    box->SetLayoutWidth(kWidth);
  };
  const double oursLayout = Median(Rounds(slowRounds, [&] { box->LoadText("", markup, ""); }, fresh));
  // The box that stays, measured for the memory it holds.
  fresh();
  const size_t heapBeforeOurs = HeapInUse();
  box->LoadText("", markup, "");
  const size_t oursMemory = HeapInUse() - heapBeforeOurs;
  const int oursLines = LinesOf(*box);
  const int oursHeight = box->TextHeight();
  box->SetBounds(Rect::Sized(0, 0, kViewWidth, oursHeight));

  // ---- the floor at both widths, its advances from the same measurer
  Advances advances{};
  for (int bold = 0; bold < 2; ++bold) {
    FontSpec spec{"Arial", 10, static_cast<uint8_t>(bold), 0, 1};
    measurer->SelectFont(spec);
    for (int c = 0; c < 256; ++c) advances.table[bold][c] = measurer->CharWidth(0, static_cast<unsigned char>(c));
  }
  std::vector<uint32_t> starts;
  starts.reserve(flat.chars.size() / 40);
  const double floorLayout = Median(Rounds(fastRounds, [&] { FloorLayout(flat, advances, kWidth, starts); }, [] {}));
  const size_t floorLines = starts.size();
  const double floorOther = Median(Rounds(fastRounds, [&] { FloorLayout(flat, advances, kOtherWidth, starts); }, [] {}));
  const size_t floorOtherLines = starts.size();

  // ---- ours laid out again at another width
  const double oursRelayout =
      Median(Rounds(fastRounds, [&] { box->SetLayoutWidth(kOtherWidth); }, [&] { box->SetLayoutWidth(kWidth); }));
  const int oursOtherLines = LinesOf(*box);
  box->SetLayoutWidth(kWidth);

  // ---- the reference: build, then the whole layout
  std::unique_ptr<QTextDocument> reference;
  double build = 0, layout = 0;
  {
    std::vector<double> builds, layouts;
    for (int round = 0; round <= slowRounds; ++round) {
      reference.reset();
      auto start = Clock::now();
      reference = BuildReference(paragraphs, kWidth);
      const double b = Since(start);
      start = Clock::now();
      volatile double h = reference->documentLayout()->documentSize().height();
      (void)h;
      const double l = Since(start);
      if (round == 0) continue;  // warm-up
      builds.push_back(b);
      layouts.push_back(l);
    }
    std::sort(builds.begin(), builds.end());
    std::sort(layouts.begin(), layouts.end());
    build = Median(builds);
    layout = Median(layouts);
  }
  reference.reset();
  const size_t heapBeforeReference = HeapInUse();
  reference = BuildReference(paragraphs, kWidth);
  const double referenceHeight = reference->documentLayout()->documentSize().height();
  const size_t referenceMemory = HeapInUse() - heapBeforeReference;
  int referenceLines = 0;
  for (QTextBlock b = reference->begin(); b.isValid(); b = b.next()) referenceLines += b.layout()->lineCount();

  // ---- one view from the middle, painted by each
  QImage image(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
  const int oursTop = oursHeight / 2 - kViewHeight / 2;
  auto paintOurs = [&] {
    QPainter painter(&image);
    QtCanvas canvas(painter, Rect{0, 0, kViewWidth, kViewHeight});
    canvas.Translate(0, -oursTop);
    box->PaintTree(canvas, Rect{0, oursTop, kViewWidth, oursTop + kViewHeight});
  };
  const double referenceTop = std::floor(referenceHeight / 2) - kViewHeight / 2;
  auto paintReference = [&] {
    QPainter painter(&image);
    // The box fills its background as it paints: the reference gets the same fill.
    painter.fillRect(QRect(0, 0, kViewWidth, kViewHeight), Qt::white);
    painter.translate(0, -referenceTop);
    reference->drawContents(&painter, QRectF(0, referenceTop, kViewWidth, kViewHeight));
  };
  const auto save = [&](const char* who) {
    if (imageFolder)
      image.save(QString::fromStdString(std::string(imageFolder) + "/" + who + "_" + std::to_string(paragraphCount) + ".png"));
  };
  paintOurs();
  save("ours");
  paintReference();
  save("reference");
  std::vector<double> oursPaint, referencePaint;
  PaintRounds(quick ? 30 : 200, paintOurs, paintReference, oursPaint, referencePaint);

  // ---- 1,000 hit-tests at random points of the whole text
  std::mt19937 rng(7);
  std::vector<Point> points(kHits);
  for (Point& p : points)
    p = {std::uniform_int_distribution<int>(0, kViewWidth - 1)(rng), std::uniform_int_distribution<int>(0, oursHeight - 1)(rng)};
  volatile long sink = 0;
  const double oursHits = Median(Rounds(fastRounds, [&] {
    long s = 0;
    for (const Point& p : points) s += box->HitTest(p).character;
    sink = s;
  }, [] {}));
  QAbstractTextDocumentLayout* referenceLayout = reference->documentLayout();
  const double scale = referenceHeight / std::max(oursHeight, 1);
  const double referenceHits = Median(Rounds(fastRounds, [&] {
    long s = 0;
    for (const Point& p : points) s += referenceLayout->hitTest(QPointF(p.x, p.y * scale), Qt::FuzzyHit);
    sink = s;
  }, [] {}));
  (void)sink;

  std::printf("\n%d paragraphs: %.2f M characters, markup %.2f MB; lines: ours %d, QTextDocument %d, floor %zu "
              "(at %d px: ours %d, floor %zu); heights: ours %d px, QTextDocument %.0f px\n",
              paragraphCount, static_cast<double>(flat.chars.size()) / 1e6, static_cast<double>(markup.size()) / 1e6,
              oursLines, referenceLines, floorLines, kOtherWidth, oursOtherLines, floorOtherLines, oursHeight,
              referenceHeight);
  std::printf("  %-26s %14s %-22s %14s %8s\n", "measure", "ours", "reference", "", "ratio");
  Row("read+measure+layout", oursLayout * 1e3, "ms", layout * 1e3, "QTextDocument layout", kLayoutTarget);
  Info("read+measure+layout", oursLayout * 1e3, "ms", (build + layout) * 1e3, "QTextDocument build+lay");
  Info("read+measure+layout", oursLayout * 1e3, "ms", floorLayout * 1e3, "floor at 760 px");
  Row("relayout at 600 px", oursRelayout * 1e3, "ms", floorOther * 1e3, "floor at 600 px", kRelayoutTarget);
  Row("paint 800x600 median", Median(oursPaint) * 1e3, "ms", Median(referencePaint) * 1e3, "QTextDocument median",
      kPaintTarget);
  Info("paint 800x600 p99", P99(oursPaint) * 1e3, "ms", P99(referencePaint) * 1e3, "QTextDocument p99");
  const double oursHit = oursHits / kHits * 1e6, referenceHit = referenceHits / kHits * 1e6;
  const bool hitMet = oursHit <= kHitTarget;
  allMet = allMet && hitMet;
  std::printf("  %-26s %10.3f %-3s %-22s %10.3f %-3s %7.3fx  target <= %.1f us  %s\n", "hit-test", oursHit, "us",
              "QTextDocument", referenceHit, "us", oursHit / referenceHit, kHitTarget, hitMet ? "met" : "NOT met");
  Row("memory held", static_cast<double>(oursMemory) / 1e6, "MB", static_cast<double>(referenceMemory) / 1e6,
      "QTextDocument", kMemoryTarget);
}

// ---- a page of tables: 200 tables of 10 x 10 cells, a line of prose between them

void RunTables(Setup& setup, bool quick, const char* imageFolder) {
  constexpr int kTables = 200, kSide = 10, kPadding = 2, kSpacing = 2;
  ProseGenerator generator(kTables);
  // Each cell a few words of the generated prose, as plain text.
  auto cellText = [&] {
    std::string text;
    for (const Run& r : generator.Next()) text += r.text;
    const size_t cut = text.find(' ', std::min<size_t>(text.size(), 12 + text.size() % 17));
    return cut == std::string::npos ? text : text.substr(0, cut);
  };
  std::vector<std::vector<std::string>> cells(kTables);
  std::vector<std::string> lines(kTables);
  std::string markup;
  for (int t = 0; t < kTables; ++t) {
    TYKAoggetto* table = setup.doc.CreateObject(tabellaHtml);
    TableRecord r(*table);
    r.SetSize(kSide, kSide);
    r.SetPercentWidth(100);
    r.SetPadding(kPadding);
    r.SetSpacing(kSpacing);
    r.SetBorder(1);
    for (int c = 0; c < kSide; ++c) r.SetColumn(c, ColumnWidthKind::Percent, 10);
    lines[static_cast<size_t>(t)] = cellText();
    markup += "<Z S0 >" + lines[static_cast<size_t>(t)] + "<Z S0 ><$";
    AppendHex(markup, static_cast<uint32_t>(table->ObjectId()), 8);
    markup += '>';
    for (int k = 0; k < kSide * kSide; ++k) {
      cells[static_cast<size_t>(t)].push_back(cellText());
      markup += "<Z S0 >" + cells[static_cast<size_t>(t)].back() + "<T>";
    }
  }
  markup += '\0';
  TYKAtesto* stored = setup.doc.CreatePage();
  stored->SetCaption("Tableaux");
  stored->SetContentText(markup);
  const int slowRounds = quick ? 2 : 3;

  // ---- ours: the page shown (read, measured, laid out with its tables), a fresh measurer each round
  ObjectServices services;
  VisualFactory factory(services);
  std::unique_ptr<QtTextMeasurer> measurer;
  std::unique_ptr<TYKApage> page;
  auto fresh = [&] {
    page.reset();
    measurer = std::make_unique<QtTextMeasurer>();
    page = std::make_unique<TYKApage>(setup.doc, factory, *measurer);
    page->SetBounds(Rect::Sized(0, 0, kViewWidth, kViewHeight));
  };
  const double oursLayout = Median(Rounds(slowRounds, [&] { page->ShowPage(stored); }, fresh));
  fresh();
  page->ShowPage(stored);
  const int oursHeight = page->TextBox()->AsControl().Height();

  // ---- the reference: the same tables as QTextTables, built then laid out
  auto buildReference = [&] {
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(ReferenceFont());
    doc->setDocumentMargin(0);
    doc->setTextWidth(kViewWidth);
    QTextTableFormat format;
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setCellPadding(kPadding);
    format.setCellSpacing(kSpacing);
    format.setBorder(1);
    QTextCursor cursor(doc.get());
    cursor.beginEditBlock();
    for (int t = 0; t < kTables; ++t) {
      cursor.insertText(QString::fromLatin1(lines[static_cast<size_t>(t)].c_str()));
      QTextTable* table = cursor.insertTable(kSide, kSide, format);
      for (int k = 0; k < kSide * kSide; ++k)
        table->cellAt(k / kSide, k % kSide).firstCursorPosition().insertText(
            QString::fromLatin1(cells[static_cast<size_t>(t)][static_cast<size_t>(k)].c_str()));
      cursor.movePosition(QTextCursor::End);
    }
    cursor.endEditBlock();
    return doc;
  };
  std::unique_ptr<QTextDocument> reference;
  std::vector<double> layouts;
  for (int round = 0; round <= slowRounds; ++round) {
    reference = buildReference();
    const auto start = Clock::now();
    volatile double h = reference->documentLayout()->documentSize().height();
    (void)h;
    if (round > 0) layouts.push_back(Since(start));
  }
  std::sort(layouts.begin(), layouts.end());
  const double referenceHeight = reference->documentLayout()->documentSize().height();

  // ---- one view from the middle
  QImage image(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
  page->ScrollTo({0, std::max(oursHeight / 2 - kViewHeight / 2, 0)});
  auto paintOurs = [&] {
    QPainter painter(&image);
    QtCanvas canvas(painter, Rect{0, 0, kViewWidth, kViewHeight});
    page->PaintTree(canvas, page->ClientRect());
  };
  const double referenceTop = std::floor(referenceHeight / 2) - kViewHeight / 2;
  auto paintReference = [&] {
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, kViewWidth, kViewHeight), Qt::white);
    painter.translate(0, -referenceTop);
    reference->drawContents(&painter, QRectF(0, referenceTop, kViewWidth, kViewHeight));
  };
  const auto save = [&](const char* who) {
    if (imageFolder) image.save(QString::fromStdString(std::string(imageFolder) + "/" + who + "_tables.png"));
  };
  paintOurs();
  save("ours");
  paintReference();
  save("reference");
  std::vector<double> oursPaint, referencePaint;
  PaintRounds(quick ? 20 : 100, paintOurs, paintReference, oursPaint, referencePaint);

  std::printf("\n%d tables of %d x %d cells: heights ours %d px, QTextDocument %.0f px\n", kTables, kSide, kSide,
              oursHeight, referenceHeight);
  std::printf("  %-26s %14s %-22s %14s %8s\n", "measure", "ours", "reference", "", "ratio");
  Row("read+measure+layout", oursLayout * 1e3, "ms", Median(layouts) * 1e3, "QTextDocument layout", kLayoutTarget);
  Row("paint 800x600 median", Median(oursPaint) * 1e3, "ms", Median(referencePaint) * 1e3, "QTextDocument median",
      kPaintTarget);
  Info("paint 800x600 p99", P99(oursPaint) * 1e3, "ms", P99(referencePaint) * 1e3, "QTextDocument p99");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Freed memory stays with the allocator, so that rounds reuse pages the
  // warm-up touched instead of taking fresh ones from the system.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, -1);
  bool quick = false, tablesOnly = false;
  const char* images = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) quick = true;
    else if (std::strcmp(argv[i], "--tables") == 0) tablesOnly = true;
    else if (std::strcmp(argv[i], "--images") == 0 && i + 1 < argc) images = argv[++i];
  }
  QGuiApplication app(argc, argv);
  Setup setup;
  {
    QtTextMeasurer m;
    m.SelectFont(FontSpec{"Arial", 10, 0, 0, 1});
    std::printf("fonts: ours %s %d px (height %d, ascent %d), QTextDocument %s %d px\n", m.ResolvedFamily().c_str(),
                FontPixelSize(10), m.Height(), m.Ascent(), QFontInfo(ReferenceFont()).family().toStdString().c_str(),
                QFontInfo(ReferenceFont()).pixelSize());
  }
  std::printf("memory: heap bytes in use (mallinfo2 uordblks + hblkhd) after building minus before; "
              "font files and glyph caches shared by both are not counted\n");
  if (!tablesOnly)
    for (int n : quick ? std::vector<int>{500, 2000} : std::vector<int>{5000, 20000}) RunSize(setup, n, quick, images);
  RunTables(setup, quick, images);
  std::printf("\nall targets: %s\n", allMet ? "met" : "NOT met");
  return 0;
}
