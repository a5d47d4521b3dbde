// bench_typing [--quick]
//
// Edits the 20,000-paragraph page of bench_layout (the same generated prose,
// the Qt measurer, Arial 10 pt at 760 pixels) one operation at a time, timing
// each, and does the same edits in the same run to a QTextDocument holding the
// same paragraphs in the same font and width, through a QTextCursor:
//   keystroke  300 characters typed into paragraph 10,000, one at a time
//              (and into paragraphs 100 and 19,900: the worst is checked);
//   Enter      100 splits at the caret;
//   Backspace  100 more, each joining the caret's paragraph to the one before;
//   paste      200 paragraphs put in before the caret's paragraph;
//   undo       every recorded step put back, newest first.
// What is timed, per operation:
//   ours           the command (it records its undo step and lays out again
//                  what it changed) and taking the rectangle to repaint from
//                  the box;
//   QTextDocument  the cursor edit, then its layout's documentSize(). Its
//                  layout reacts to the change inside the edit (it lays out
//                  the blocks that changed and moves the rest);
//                  documentSize() finishes whatever it left for later, so the
//                  figure is the edit with all the layout it causes. The
//                  rectangles its layout asks to repaint are collected too.
// The paste is the text box's paste of paragraphs at the caret, which the
// clipboard's selection stream ends in.
#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/object.h"
#include "platform/fakes/fake_platform.h"
#include "platform/fakes/silent_messages.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_text_measurer.h"
#include "richtext/document_markup_host.h"
#include "richtext/markup_writer.h"
#include "richtext/style_values.h"
#include "richtext/text_box.h"
#include "richtext/text_box_host.h"
#include "richtext/text_editing.h"
#include "richtext/text_reader.h"

#include "prose_page.h"

using namespace tolvane;
using namespace tolvane::bench;

namespace {

constexpr int kWidth = 760;
constexpr int kTyped = 300, kEnters = 100, kBackspaces = 100, kPasted = 200;

constexpr double kKeystrokeTargetUs = 1000, kKeystrokeRatioTarget = 0.05, kPasteTargetMs = 16;

using Clock = std::chrono::steady_clock;
double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// What is typed: prose with blanks, so that lines break as the paragraph grows.
std::string TypedText() {
  const std::string phrase =
      "Le vent du soir passe sur la lande et les arbres du bois voisin plient un peu, puis la pluie arrive "
      "\xE0 travers les champs d\xE9j\xE0 sombres. ";
  std::string out;
  while (out.size() < static_cast<size_t>(kTyped)) out += phrase;
  out.resize(kTyped);
  return out;
}

// ---- the two sides behind one interface, so that one script drives both.
// Every call returns the height of what is to be repainted (kEverything: the whole text).

constexpr int kEverything = std::numeric_limits<int>::max();

class Editor {
 public:
  virtual ~Editor() = default;
  virtual void PlaceCaret(int paragraph, int character) = 0;
  virtual int Type(unsigned char c) = 0;
  virtual int Enter() = 0;
  virtual int Backspace() = 0;
  virtual int Paste() = 0;
  virtual int UndoSteps() const = 0;
  virtual int Undo() = 0;
  // How high the laid-out text is, read untimed.
  virtual double Height() const = 0;
  // The whole text, to check that undoing every step gave it back.
  virtual std::string Text() const = 0;
};

// Files the box's undo steps as the document's undo list would.
struct RecordingHost : TextBoxHost {
  std::vector<TextSnapshot> steps;
  void RecordTextUndo(TYKAbox&, TextSnapshot snapshot, const std::string&) override {
    steps.push_back(std::move(snapshot));
  }
};

class OurEditor : public Editor {
 public:
  OurEditor(TYKAbox& box, std::string pasteMarkup) : box_(box), paste_(std::move(pasteMarkup)) {
    box_.SetTextHost(&host_);
  }
  ~OurEditor() override { box_.SetTextHost(nullptr); }

  void PlaceCaret(int paragraph, int character) override {
    box_.TextAttributes()->EndSequences();
    box_.SetCaret({paragraph, character});
    box_.TakeDirtyRect();
  }
  int Type(unsigned char c) override {
    box_.TextAttributes()->InsertCharacter(c);
    return Repaint();
  }
  int Enter() override {
    box_.TextAttributes()->SplitParagraph();
    return Repaint();
  }
  int Backspace() override {
    box_.TextAttributes()->DeleteBackward();
    return Repaint();
  }
  int Paste() override {
    box_.TextAttributes()->PasteParagraphs(paste_, nullptr, "Insértion de le presse-papier");
    return Repaint();
  }
  int UndoSteps() const override { return static_cast<int>(host_.steps.size()); }
  int Undo() override {
    box_.TextAttributes()->EndSequences();
    box_.RestoreSnapshot(host_.steps.back());
    host_.steps.pop_back();
    return Repaint();
  }
  double Height() const override { return box_.TextHeight(); }
  std::string Text() const override { return SaveText(box_.Paragraphs()); }

 private:
  int Repaint() {
    const Rect r = box_.TakeDirtyRect();
    return r == box_.ClientRect() ? kEverything : r.Height();
  }
  TYKAbox& box_;
  RecordingHost host_;
  std::string paste_;
};

class ReferenceEditor : public Editor {
 public:
  ReferenceEditor(QTextDocument& doc, const std::vector<Paragraph>& pasted) : doc_(doc), cursor_(&doc) {
    // The paste: a fragment of a document holding the same 200 paragraphs, made untimed.
    std::unique_ptr<QTextDocument> source = BuildReference(pasted, kWidth);
    paste_ = QTextDocumentFragment(source.get());
    connection_ = QObject::connect(doc_.documentLayout(), &QAbstractTextDocumentLayout::update,
                                   [this](const QRectF& r) { updated_ = updated_.united(r); });
  }
  // The document outlives this editor: its layout must not call back into it.
  ~ReferenceEditor() override { QObject::disconnect(connection_); }

  void PlaceCaret(int paragraph, int character) override {
    cursor_.setPosition(doc_.findBlockByNumber(paragraph).position() + character);
    Settle();
  }
  int Type(unsigned char c) override {
    cursor_.insertText(QString(QChar::fromLatin1(static_cast<char>(c))));
    return Settle();
  }
  int Enter() override {
    cursor_.insertBlock();
    return Settle();
  }
  int Backspace() override {
    cursor_.deletePreviousChar();
    return Settle();
  }
  // The same edit as ours: 200 whole paragraphs before the caret's, the caret
  // at the start of that paragraph after them; one undo step.
  int Paste() override {
    cursor_.movePosition(QTextCursor::StartOfBlock);
    cursor_.beginEditBlock();
    cursor_.insertFragment(paste_);
    cursor_.insertBlock();
    cursor_.endEditBlock();
    return Settle();
  }
  int UndoSteps() const override { return doc_.availableUndoSteps(); }
  int Undo() override {
    doc_.undo(&cursor_);
    return Settle();
  }
  double Height() const override { return doc_.documentLayout()->documentSize().height(); }
  std::string Text() const override { return doc_.toPlainText().toStdString(); }

 private:
  int Settle() {
    volatile double h = doc_.documentLayout()->documentSize().height();
    (void)h;
    // Its layout asks for everything with a rectangle a billion pixels high.
    const double height = updated_.height();
    updated_ = QRectF();
    return height >= 1e8 ? kEverything : static_cast<int>(height);
  }
  QTextDocument& doc_;
  QTextCursor cursor_;
  QTextDocumentFragment paste_;
  QRectF updated_;
  QMetaObject::Connection connection_;
};

// ---- the script and its figures

// The keystrokes that made the text higher (a line more) are shown apart too.
enum Kind { kKeystroke, kKeystrokeNewLine, kEnter, kBackspace, kPaste, kUndoTyping, kUndoEnter, kUndoBackspace, kUndoPaste, kKinds };
constexpr const char* kKindNames[kKinds] = {"keystroke",          " of which a new line", "Enter (split)",
                                            "Backspace (join)",   "paste 200 paragr.*",   "undo typing",
                                            "undo Enter",         "undo Backspace",       "undo paste"};

struct Samples {
  std::vector<double> us;
  std::vector<int> repaint;  // pixels high
  void Sort() {
    std::sort(us.begin(), us.end());
    std::sort(repaint.begin(), repaint.end());
  }
  bool Empty() const { return us.empty(); }
  double P50() const { return us[us.size() / 2]; }
  double P99() const { return us[std::min(us.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(us.size())))]; }
  double Max() const { return us.back(); }
  int RepaintP50() const { return repaint[repaint.size() / 2]; }
};

struct ScriptResult {
  Samples kinds[kKinds];
  bool restored = false;
};

// Typing at (paragraph, character); with `full`, the Enters, the Backspaces
// and the paste after it. Then every step those made is undone, newest first.
ScriptResult RunScript(Editor& editor, int paragraph, int character, const std::string& typed, bool full) {
  ScriptResult result;
  const std::string before = editor.Text();
  editor.PlaceCaret(paragraph, character);
  // Where each phase began on the undo list. QTextDocument counts the
  // commands inside its steps there, so the undo runs until the list is back
  // to that length rather than for a number of steps.
  struct Made {
    Kind undo;
    int stepsBefore;
  };
  std::vector<Made> made;
  auto phase = [&](Kind kind, Kind undo, int count, auto&& op) {
    const int stepsBefore = editor.UndoSteps();
    Samples& s = result.kinds[kind];
    for (int i = 0; i < count; ++i) {
      const double height = editor.Height();
      const auto start = Clock::now();
      const int repaint = op(i);
      s.us.push_back(MicrosecondsSince(start));
      s.repaint.push_back(repaint);
      if (kind == kKeystroke && editor.Height() != height) {
        result.kinds[kKeystrokeNewLine].us.push_back(s.us.back());
        result.kinds[kKeystrokeNewLine].repaint.push_back(repaint);
      }
    }
    made.push_back({undo, stepsBefore});
  };
  phase(kKeystroke, kUndoTyping, static_cast<int>(typed.size()),
        [&](int i) { return editor.Type(static_cast<unsigned char>(typed[static_cast<size_t>(i)])); });
  if (full) {
    phase(kEnter, kUndoEnter, kEnters, [&](int) { return editor.Enter(); });
    phase(kBackspace, kUndoBackspace, kBackspaces, [&](int) { return editor.Backspace(); });
    phase(kPaste, kUndoPaste, 1, [&](int) { return editor.Paste(); });
  }
  for (auto m = made.rbegin(); m != made.rend(); ++m) {
    Samples& s = result.kinds[m->undo];
    for (int left = editor.UndoSteps(); left > m->stepsBefore;) {
      const auto start = Clock::now();
      const int repaint = editor.Undo();
      s.us.push_back(MicrosecondsSince(start));
      s.repaint.push_back(repaint);
      const int now = editor.UndoSteps();
      if (now >= left) break;  // nothing was undone: stop rather than loop
      left = now;
    }
  }
  result.restored = editor.Text() == before;
  for (Samples& s : result.kinds) s.Sort();
  return result;
}

std::string Pixels(int h) { return h == kEverything ? std::string("all") : std::to_string(h); }

void PrintRow(const char* name, const Samples& ours, const Samples& reference) {
  std::printf("  %-20s", name);
  if (ours.Empty()) std::printf(" %5s %9s %9s %9s %8s", "-", "", "", "", "");
  else
    std::printf(" %5zu %9.1f %9.1f %9.1f %8s", ours.us.size(), ours.P50(), ours.P99(), ours.Max(),
                Pixels(ours.RepaintP50()).c_str());
  std::printf("  |");
  if (reference.Empty()) std::printf(" %5s %9s %9s %9s %8s", "-", "", "", "", "");
  else
    std::printf(" %5zu %9.1f %9.1f %9.1f %8s", reference.us.size(), reference.P50(), reference.P99(), reference.Max(),
                Pixels(reference.RepaintP50()).c_str());
  if (!ours.Empty() && !reference.Empty()) std::printf("  %7.3fx", ours.P99() / reference.P99());
  std::printf("\n");
}

void PrintHeader() {
  std::printf("  %-20s %5s %9s %9s %9s %8s  | %5s %9s %9s %9s %8s  %8s\n", "", "ours", "", "", "", "", "QTextDocument",
              "", "", "", "", "");
  std::printf("  %-20s %5s %9s %9s %9s %8s  | %5s %9s %9s %9s %8s  %8s\n", "operation", "n", "p50 us", "p99 us",
              "max us", "repaint", "n", "p50 us", "p99 us", "max us", "repaint", "p99 x");
}

bool allMet = true;
void Target(const char* what, double value, const char* unit, const char* target, bool met) {
  allMet = allMet && met;
  std::printf("  %-58s %10.3f %-3s %-14s %s\n", what, value, unit, target, met ? "met" : "NOT met");
}

// Just after the first blank past the middle of the paragraph, the same on both sides.
int CaretIn(const Paragraph& p) {
  std::string text;
  for (const Run& r : p) text += r.text;
  const size_t blank = text.find(' ', text.size() / 2);
  return blank == std::string::npos ? static_cast<int>(text.size()) : static_cast<int>(blank) + 1;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  bool quick = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--quick") == 0) quick = true;
  QGuiApplication app(argc, argv);
  Setup setup;

  const int count = quick ? 2000 : 20000;
  const std::vector<Paragraph> paragraphs = Generate(count);
  const std::vector<Paragraph> pasted = Generate(kPasted);
  const std::string markup = Markup(paragraphs);
  const std::string typed = TypedText();
  // The middle first, with the whole script; then near the start and the end, typing only.
  const int positions[] = {count / 2, 100, count - 100};

  // ---- ours: the page laid out in a box
  QtTextMeasurer measurer;
  DocumentMarkupHost markupHost(setup.doc, measurer, setup.messages);
  TYKAbox box(markupHost);
  box.SetGlobalTopMargin(0);
  box.SetLayoutWidth(kWidth);
  auto start = Clock::now();
  box.LoadText("", markup, "");
  const double oursLoad = MicrosecondsSince(start) / 1e3;
  // Tall enough that no repaint rectangle is cut by the box's edge, whatever the edits add.
  box.SetBounds(Rect::Sized(0, 0, kWidth, 2 * box.TextHeight() + 1000000));
  int oursLines = 0;
  for (const auto& p : box.Paragraphs().paragraphs) oursLines += static_cast<int>(p->lines.size());

  // ---- the reference: the same paragraphs, laid out before anything is timed
  start = Clock::now();
  std::unique_ptr<QTextDocument> reference = BuildReference(paragraphs, kWidth);
  const double referenceHeight = reference->documentLayout()->documentSize().height();
  const double referenceLoad = MicrosecondsSince(start) / 1e3;
  reference->setUndoRedoEnabled(true);
  int referenceLines = 0;
  for (QTextBlock b = reference->begin(); b.isValid(); b = b.next()) referenceLines += b.layout()->lineCount();

  {
    QtTextMeasurer m;
    m.SelectFont(FontSpec{"Arial", 10, 0, 0, 1});
    std::printf("fonts: ours %s %d px, QTextDocument %s %d px; width %d px\n", m.ResolvedFamily().c_str(),
                FontPixelSize(10), QFontInfo(ReferenceFont()).family().toStdString().c_str(),
                QFontInfo(ReferenceFont()).pixelSize(), kWidth);
  }
  std::printf("page: %d paragraphs, lines ours %d / QTextDocument %d, heights %d / %.0f px; "
              "read and laid out in %.0f ms / built and laid out in %.0f ms (not timed below)\n",
              count, oursLines, referenceLines, box.TextHeight(), referenceHeight, oursLoad, referenceLoad);
  std::printf("per operation, ours: the command with its undo step and relayout, then taking the dirty rectangle;\n"
              "QTextDocument: the QTextCursor edit, then documentLayout()->documentSize(). repaint: median height "
              "in px of the rectangle to repaint.\n");

  OurEditor ours(box, Markup(pasted));
  ReferenceEditor theirs(*reference, pasted);
  double worstP99 = 0, worstRatio = 0;
  int worstP99At = 0, worstRatioAt = 0;
  double pasteMs = 0, undoPasteMs = 0;
  bool restored = true;
  for (int k = 0; k < 3; ++k) {
    const int at = positions[k];
    const bool full = k == 0;
    const int character = CaretIn(paragraphs[static_cast<size_t>(at)]);
    ScriptResult o = RunScript(ours, at, character, typed, full);
    ScriptResult r = RunScript(theirs, at, character, typed, full);
    restored = restored && o.restored && r.restored;
    std::printf("\ncaret in paragraph %d at character %d: %s\n", at, character,
                full ? "300 keystrokes, 100 Enters, 100 Backspaces, the paste, then every step undone"
                     : "300 keystrokes, then every step undone");
    PrintHeader();
    for (int kind = 0; kind < kKinds; ++kind) {
      if (o.kinds[kind].Empty() && r.kinds[kind].Empty()) continue;
      PrintRow(kKindNames[kind], o.kinds[kind], r.kinds[kind]);
    }
    std::printf("  text after undoing every step as before: ours %s, QTextDocument %s\n", o.restored ? "yes" : "NO",
                r.restored ? "yes" : "NO");
    const double p99 = o.kinds[kKeystroke].P99(), ratio = p99 / r.kinds[kKeystroke].P99();
    if (p99 > worstP99) worstP99 = p99, worstP99At = at;
    if (ratio > worstRatio) worstRatio = ratio, worstRatioAt = at;
    if (full) {
      pasteMs = o.kinds[kPaste].Max() / 1e3;
      undoPasteMs = o.kinds[kUndoPaste].Max() / 1e3;
    }
  }
  std::printf("\n\"of which a new line\": the keystrokes after which the text stood higher, already counted in "
              "\"keystroke\"; shown apart because they move everything below the caret.\n");
  std::printf("* the paste is the text box's own paste of 200 paragraphs of markup at the caret (split, read, "
              "joined at both seams, one undo step); the clipboard's selection stream adds its objects around it.\n");

  std::printf("\ntargets\n");
  char what[128];
  std::snprintf(what, sizeof what, "keystroke p99, worst caret (paragraph %d)", worstP99At);
  Target(what, worstP99, "us", "< 1000 us", worstP99 < kKeystrokeTargetUs);
  std::snprintf(what, sizeof what, "keystroke p99 / QTextDocument's, worst caret (paragraph %d)", worstRatioAt);
  Target(what, worstRatio, "x", "<= 0.05x", worstRatio <= kKeystrokeRatioTarget);
  Target("paste of 200 paragraphs", pasteMs, "ms", "< 16 ms", pasteMs < kPasteTargetMs);
  Target("undo of the paste of 200 paragraphs", undoPasteMs, "ms", "< 16 ms", undoPasteMs < kPasteTargetMs);
  if (!restored) std::printf("  undo did not give the text back on one side: the figures above are suspect\n");
  std::printf("\nall targets: %s\n", allMet && restored ? "met" : "NOT met");
  return 0;
}
