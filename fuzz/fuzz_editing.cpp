// A page's markup read into an editable text box, then changed by a script of
// keys, clicks, character formats, paragraph commands, inserted objects, copy
// and paste, undo and redo (editing_script.h says how an input is laid out).
// After every operation the box must hold a consistent text with its caret
// inside its own text, and a change must belong to an undo step. At the end
// what the box saves must read back, in a fresh box, to the same markup, the
// edited layout must be the one a layout of the whole text gives, and undoing
// every step newest first must give back the page as it was first saved (each
// step the text as it was when the step was filed), redoing them the edit.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editing_script.h"
#include "markup_fuzz_host.h"
#include "platform/fakes/recording_canvas.h"
#include "richtext/markup_writer.h"
#include "richtext/para_attributes.h"
#include "richtext/text_attributes.h"
#include "richtext/text_box.h"
#include "richtext/text_box_host.h"
#include "richtext/text_editing.h"
#include "richtext/text_reader.h"

using namespace tolvane;
namespace es = tolvane::editing_script;

namespace {

// A finding stops the run where it was made and says which check failed.
[[noreturn]] void Fail(int line) {
  std::fprintf(stderr, "fuzz_editing: the check on line %d failed\n", line);
  __builtin_trap();
}
#define CHECK(ok)               \
  do {                          \
    if (!(ok)) Fail(__LINE__);  \
  } while (0)

using namespace std::string_view_literals;
constexpr std::string_view kLeading = "<Z S2 >Titre commun<Z S0 >avant\0"sv;
constexpr std::string_view kTrailing = "<Z S0 >apr\xE8s\0"sv;
constexpr int kCellPadding = 3;
constexpr char kPasteCaption[] = "Ins\xC3\xA9rtion de le presse-papier";
constexpr char kUnitCaption[] = "Unit\xC3\xA9";
// The steps that typing and deleting go on with.
constexpr std::string_view kTypingCaption = "Ins\xC3\xA9rtion du texte";
constexpr std::string_view kDeletingCaption = "Supprimer une s\xC3\xA9lection";

const Key kKeys[16] = {Key::Left,  Key::Right,     Key::Up,     Key::Down,  Key::Home, Key::End,
                       Key::PageUp, Key::PageDown, Key::Enter,  Key::Backspace, Key::Delete, Key::F2,
                       Key::Escape, Key::Tab,      Key::Insert, Key::Other};
const uint32_t kColours[8] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x123456, 0xFFFFFF + 1};
const char* const kFaces[6] = {"Arial", "Verdana", "Courier New", "", "Times New Roman",
                               "A face with a rather long name"};
const int32_t kSizes[8] = {10, 12, 8, 1, 36, 72, 0, -3};
const char* const kStyleNames[5] = {"Titre", "titre", "[pas de style]", "[pas de style tableau]", "Aucun"};
const float kMeasures[12] = {0, 1, 2.5f, 5, 10, 0.1f, -1, -5, 20, 100, 3, 1000};
const int32_t kLinkValues[4] = {0x6F000001, 0x6F000002, 3, 0};
const int32_t kLinkSizes[4] = {-1, 8, 12, 24};
const uint8_t kListMarks[4] = {0, 6, 10, 3};

// The script's bytes; zeros once they run out.
class ScriptReader {
 public:
  ScriptReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_, pos_ = 0;
};

std::string Saved(const TYKAbox& box) { return SaveText(box.Paragraphs()); }

// What the page does for its box: files the undo steps (and the undone ones,
// for redo), places stand-in objects with numbers of their own, and gives a
// link the value the script chose.
struct EditingHost : TextBoxHost {
  struct Step {
    TextSnapshot snapshot;
    std::string caption;
    std::string before;  // the text when the step was filed: what restoring it gives back
  };
  explicit EditingHost(MarkupFuzzHost& markup) : markup(markup) {
    // The objects page texts name: three pictures and a table of two cells.
    markup.objects.clear();
    for (int n = 0; n < 4; ++n) AddObject(n, 40, 20, n == 3 ? 2 : 0);
  }
  ~EditingHost() override { markup.objects.clear(); }

  void RecordTextUndo(TYKAbox& box, TextSnapshot snapshot, const std::string& caption) override {
    ++filed;
    undo.push_back({std::move(snapshot), caption, Saved(box)});
    redo.clear();
  }
  // Removed objects stay in the index: an undo step may bring them back.
  void ObjectsRemoved(TYKAbox&, const std::vector<MarkupObject*>&) override {}
  MarkupObject* PlaceObject(TYKAbox&, TYKAoggetto&, bool) override {
    if (placeWidth <= 0) return nullptr;
    return AddObject(nextNumber++, placeWidth, placeHeight, placeCells);
  }
  int32_t LinkValueOf(TYKAbox&, TYKAoggetto* link) override { return link ? linkValue : -1; }
  bool AutoQuotes() const override { return quotes; }

  testing::StandInObject* AddObject(int number, int width, int height, int cells) {
    auto o = std::make_unique<testing::StandInObject>(number, width, height, cells);
    for (int i = 0; i < cells; ++i) o->cells.push_back("<Z S1 >" + std::to_string(i));
    tableCells[number] = cells;
    testing::StandInObject* raw = o.get();
    markup.objects[number] = std::move(o);
    return raw;
  }
  // A table read from markup whose cells ran out short keeps as many as it
  // has: a real table always writes every cell, and one that wrote fewer
  // would swallow the text after it when read again.
  void CompleteTables() {
    for (auto& [number, object] : markup.objects)
      while (object->cells.size() < static_cast<size_t>(tableCells[number])) object->cells.emplace_back();
  }

  // The newest step of `from` restored, as the window's Undo and Redo do;
  // what it replaced goes to `to`. The text must be what it was when the
  // step was filed: a step that holds less than what changed since loses
  // text, or leaves some of it behind.
  static bool Restore(TYKAbox& box, std::vector<Step>& from, std::vector<Step>& to) {
    if (from.empty()) return false;
    if (TYKATextAttributes* edit = box.TextAttributes()) edit->EndSequences();
    Step step = std::move(from.back());
    from.pop_back();
    std::string now = Saved(box);
    to.push_back({box.RestoreSnapshot(step.snapshot), step.caption, std::move(now)});
    CHECK(Saved(box) == step.before);
    return true;
  }

  MarkupFuzzHost& markup;
  std::vector<Step> undo, redo;
  std::map<int, int> tableCells;
  int filed = 0;  // steps filed since the start
  int nextNumber = 16;
  int placeWidth = 0, placeHeight = 0, placeCells = 0;
  int32_t linkValue = -1;
  bool quotes = false;
};

// What Copy keeps: the selection's markup and what a paste must copy.
struct Clipboard {
  bool full = false;
  std::string markup;
  struct Object {
    int number, width, height, cells;
  };
  std::vector<Object> objects;
  std::vector<uint32_t> links;
};

struct Setup {
  bool leading = false, trailing = false, cellBox = false;
  int width = 20;
};

void Prepare(TYKAbox& box, const Setup& s, EditingHost* host) {
  box.SetCellBox(s.cellBox);
  if (s.cellBox) box.SetCellPadding(kCellPadding);
  box.SetLayoutWidth(s.width);
  box.SetBounds(Rect::Sized(0, 0, s.width, 400));
  box.SetTextHost(host);
}

void Load(TYKAbox& box, const Setup& s, std::string_view own) {
  box.LoadText(s.leading ? kLeading : std::string_view{}, own, s.trailing ? kTrailing : std::string_view{});
}

// The box as any operation must leave it: shared paragraphs where they were,
// an own text of at least one paragraph, every paragraph with its end cell,
// valid indexes and lines that hold its characters in order, tops in order,
// and both selection ends on a character of the own text.
void CheckConsistent(const TYKAbox& box, int leading, int trailing) {
  const int count = box.ParagraphCount();
  CHECK(box.FirstOwn() == leading && count - box.EndOwn() == trailing);
  CHECK(box.EndOwn() > box.FirstOwn());
  int lastTop = std::numeric_limits<int>::min();
  for (int i = 0; i < count; ++i) {
    const TYKAparag& p = box.Paragraph(i);
    const uint8_t origin = i < leading ? kLeadingShared : i >= count - trailing ? kTrailingShared : kOwnText;
    CHECK(p.origin == origin);
    CHECK(p.CellsConsistent());
    CHECK(!p.lines.empty());
    int32_t next = 0;
    for (const TYKAline& l : p.lines) {
      CHECK(l.first == next);
      CHECK(l.count > 0 || p.text.empty());
      next += l.count;
    }
    CHECK(next == static_cast<int32_t>(p.text.size()));
    CHECK(p.top >= lastTop);
    lastTop = p.top;
  }
  for (TextPoint at : {box.Anchor(), box.Caret()}) {
    CHECK(box.Clamp(at) == at);
    CHECK(at.paragraph >= box.FirstOwn() && at.paragraph < box.EndOwn());
  }
}

bool Tracing() {
  static const bool on = std::getenv("TOLVANE_FUZZ_TRACE") != nullptr;
  return on;
}

void DumpLayout(const char* name, const TYKAbox& box) {
  for (int i = 0; i < box.ParagraphCount(); ++i) {
    const TYKAparag& p = box.Paragraph(i);
    std::fprintf(stderr, "%s %d: top %d bottom %d lines", name, i, p.top, p.bottom);
    for (const TYKAline& l : p.lines)
      std::fprintf(stderr, " [%d+%d top %d height %d ascent %d x %d+%d]", l.first, l.count, l.top, l.height, l.ascent,
                   l.startX, l.alignOffset);
    std::fprintf(stderr, "\n  cells");
    std::vector<CharCell> cells;
    p.ReadCells(0, p.CellCount(), cells);
    for (const CharCell& c : cells) std::fprintf(stderr, " %d/%d/%d", c.width, c.height, c.ascent);
    std::fprintf(stderr, "\n");
  }
}

// Where every paragraph and line stands.
struct Layout {
  struct Paragraph {
    int top, bottom;
    std::vector<TYKAline> lines;
  };
  std::vector<Paragraph> paragraphs;
  explicit Layout(const TYKAbox& box) {
    for (int i = 0; i < box.ParagraphCount(); ++i)
      paragraphs.push_back({box.Paragraph(i).top, box.Paragraph(i).bottom, box.Paragraph(i).lines});
  }
  bool operator==(const Layout& o) const {
    if (paragraphs.size() != o.paragraphs.size()) return false;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
      const Paragraph &a = paragraphs[i], &b = o.paragraphs[i];
      if (a.top != b.top || a.bottom != b.bottom || a.lines.size() != b.lines.size()) return false;
      for (size_t k = 0; k < a.lines.size(); ++k) {
        const TYKAline &x = a.lines[k], &y = b.lines[k];
        if (x.first != y.first || x.count != y.count || x.top != y.top || x.height != y.height ||
            x.ascent != y.ascent ||
            x.startX != y.startX || x.alignOffset != y.alignOffset)
          return false;
      }
    }
    return true;
  }
};

TextPoint OwnPoint(const TYKAbox& box, uint8_t paragraph, uint8_t character) {
  const int own = box.EndOwn() - box.FirstOwn();
  const int p = box.FirstOwn() + paragraph % own;
  const int length = static_cast<int>(box.Paragraph(p).text.size());
  return {p, character % (length + 1)};
}

// A point over the box and a little around it, scaled to the text's extent.
Point PointFrom(const TYKAbox& box, uint8_t x, uint8_t y) {
  const int w = box.LayoutWidth() + 40, h = std::min(box.TextHeight(), 1 << 20) + 40;
  return {x * w / 255 - 20, y * h / 255 - 20};
}

MouseEvent MouseFrom(const TYKAbox& box, ScriptReader& in, bool withFlags) {
  MouseEvent e;
  const uint8_t x = in.Byte(), y = in.Byte();
  e.pos = PointFrom(box, x, y);
  const uint8_t flags = withFlags ? in.Byte() : 0;
  e.button = flags & es::kMouseRight ? MouseButton::Right : MouseButton::Left;
  e.modifiers.shift = flags & es::kMouseShift;
  return e;
}

// A byte as a typed character: control bytes move up to blanks, digits and punctuation.
unsigned char Typed(uint8_t b) { return static_cast<unsigned char>(b < 32 ? b + 32 : b); }

void CharFormat(TYKAbox& box, EditingHost& host, TYKAoggetto& anyObject, ScriptReader& in) {
  TYKATextAttributes* edit = box.TextAttributes();
  if (!edit) return;
  const uint8_t which = in.Byte() % 7, v = in.Byte();
  switch (which) {
    case 0: edit->ApplyColour(kColours[v % 8]); break;
    case 1: edit->ApplyFace(kFaces[v % 6]); break;
    case 2: edit->ApplySize(kSizes[v % 8]); break;
    case 3: edit->ApplyStyle(v); break;
    case 4: edit->ChangeStyle(v, in.Byte()); break;
    case 5: edit->ApplyPosition(v % 3); break;
    case 6:
      // Null takes links away; any other object gets a value from the host.
      host.linkValue = kLinkValues[v % 4];
      edit->ApplyLink(v < 128 ? nullptr : &anyObject);
      break;
  }
}

void ParaCommand(TYKAbox& box, ScriptReader& in) {
  TYKAParaAttributes* para = box.ParaAttributes();
  if (!para) return;
  const uint8_t which = in.Byte() % 10, v = in.Byte();
  switch (which) {
    case 0: para->SetAlignment(v % 5); break;
    case 1: para->SetListMark(kListMarks[v % 4]); break;
    case 2: para->SetStyle(kStyleNames[v % 5]); break;
    case 3:
      // The unit records no step of its own, yet it is saved: the window
      // would lose it to undo, so the script files one for it.
      if (v % 7 <= umPixel) box.RecordUndo(box.SelectionStart().paragraph, box.SelectionEnd().paragraph, kUnitCaption);
      para->SetUnit(v % 7);
      break;
    case 4: para->SetMeasure(static_cast<Measure>(v % 6), kMeasures[in.Byte() % 12]); break;
    case 5: para->SetLineHeight(kMeasures[v % 12]); break;
    case 6: para->SetFirstIndent(kMeasures[v % 12]); break;
    case 7: para->SetLinkColour(kColours[v % 8]); break;
    case 8: para->SetLinkSize(kLinkSizes[v % 4]); break;
    case 9: para->SetLinkStyle(v); break;
  }
}

void Copy(const TYKAbox& box, const EditingHost& host, Clipboard& clip) {
  if (!box.HasSelection()) return;
  clip = {};
  clip.full = true;
  const TextPoint a = box.SelectionStart(), b = box.SelectionEnd();
  for (int i = a.paragraph; i <= b.paragraph; ++i) {
    const TYKAparag& p = box.Paragraph(i);
    const int from = i == a.paragraph ? a.character : 0;
    const int to = i == b.paragraph ? b.character : static_cast<int>(p.text.size());
    WriteParagraph(p, clip.markup, kWriteFull, from, i == b.paragraph ? b.character : -1);
    for (int k = from; k < to; ++k) {
      const CharCell c = p.Cell(static_cast<size_t>(k));
      if (c.link >= 0 && (static_cast<uint32_t>(c.link) >> 24) == 0x6F)
        clip.links.push_back(static_cast<uint32_t>(c.link));
      if (c.object < 0) continue;
      const MarkupObject& o = *p.objects[static_cast<size_t>(c.object)];
      const auto cells = host.tableCells.find(o.IndexNumber());
      const int tableCells = cells == host.tableCells.end() ? 0 : cells->second;
      clip.objects.push_back({o.IndexNumber(), o.Width(), o.Height(), tableCells});
    }
  }
  clip.markup += '\0';
}

// Pasted objects are copies, as the page makes them: the markup names the
// originals, and the remap the copies.
void Paste(TYKAbox& box, EditingHost& host, const Clipboard& clip) {
  TYKATextAttributes* edit = box.TextAttributes();
  if (!edit || !clip.full) return;
  PasteRemap remap;
  for (const Clipboard::Object& o : clip.objects) {
    const int copy = host.nextNumber++;
    host.AddObject(copy, o.width, o.height, o.cells);
    remap.oldObjects.push_back(static_cast<uint32_t>(o.number));
    remap.newObjects.push_back(static_cast<uint32_t>(copy));
  }
  remap.oldLinks = remap.newLinks = clip.links;
  edit->PasteParagraphs(clip.markup, &remap, kPasteCaption);
}

// With TOLVANE_FUZZ_TRACE set, each operation and the text after it go to
// stderr: what a reproducer did, step by step.
void Trace(const TYKAbox& box, const EditingHost& host, int n, int op) {
  if (!Tracing()) return;
  std::string text = Saved(box);
  for (char& c : text)
    if (c == '\0') c = '|';
  std::fprintf(stderr, "%2d op %2d  anchor %d:%d caret %d:%d  steps %zu/%zu  %s\n", n, op, box.Anchor().paragraph,
               box.Anchor().character, box.Caret().paragraph, box.Caret().character, host.undo.size(), host.redo.size(),
               text.c_str());
}

int Run(TYKAbox& box, EditingHost& host, TYKAoggetto& anyObject, ScriptReader& in, Clipboard& clip) {
  const uint8_t op = in.Byte() % es::kOpCount;
  switch (op) {
    case es::kType: box.KeyPress(Typed(in.Byte())); break;
    case es::kTypeRun: {
      const int n = 1 + in.Byte() % 8;
      for (int i = 0; i < n; ++i) box.KeyPress(Typed(in.Byte()));
      break;
    }
    case es::kKey: {
      const uint8_t k = in.Byte();
      KeyEvent key;
      key.key = kKeys[k % 16];
      key.modifiers = {(k & es::kKeyShift) != 0, (k & es::kKeyCtrl) != 0, (k & es::kKeyAlt) != 0};
      box.KeyDown(key);
      break;
    }
    case es::kClick: {
      const MouseEvent e = MouseFrom(box, in, true);
      box.MouseDown(e);
      box.MouseUp(e);
      break;
    }
    case es::kMouseDown: box.MouseDown(MouseFrom(box, in, true)); break;
    case es::kMouseMove: box.MouseMove(MouseFrom(box, in, false)); break;
    case es::kMouseUp: box.MouseUp(MouseFrom(box, in, true)); break;
    case es::kDoubleClick: {
      const MouseEvent e = MouseFrom(box, in, false);
      box.MouseDown(e);
      box.MouseUp(e);
      box.DoubleClick(e);
      box.MouseUp(e);
      break;
    }
    case es::kSelect: {
      const uint8_t ap = in.Byte(), ac = in.Byte(), cp = in.Byte(), cc = in.Byte();
      box.SelectRange(OwnPoint(box, ap, ac), OwnPoint(box, cp, cc));
      break;
    }
    case es::kCharFormat: CharFormat(box, host, anyObject, in); break;
    case es::kParaCommand: ParaCommand(box, in); break;
    case es::kInsertObject: {
      const uint8_t kind = in.Byte(), w = in.Byte(), h = in.Byte();
      host.placeWidth = 1 + w % 120;
      host.placeHeight = 1 + h % 60;
      host.placeCells = kind & 1 ? 1 + (kind >> 1) % 3 : 0;
      if (TYKATextAttributes* edit = box.TextAttributes()) edit->InsertObject(anyObject, false);
      host.placeWidth = 0;
      break;
    }
    case es::kUndo: EditingHost::Restore(box, host.undo, host.redo); break;
    case es::kRedo: EditingHost::Restore(box, host.redo, host.undo); break;
    case es::kCopy: Copy(box, host, clip); break;
    case es::kPaste: Paste(box, host, clip); break;
    case es::kDeleteSelection:
      if (TYKATextAttributes* edit = box.TextAttributes()) edit->DeleteSelection();
      break;
    case es::kReplace: {
      std::string by(in.Byte() % 7, ' ');
      for (char& c : by) c = static_cast<char>(Typed(in.Byte()));
      if (TYKATextAttributes* edit = box.TextAttributes()) edit->ReplaceSelection(by);
      break;
    }
    case es::kLayoutWidth: box.SetLayoutWidth(20 + 4 * in.Byte()); break;
  }
  return op;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MarkupFuzzHost* const h = new MarkupFuzzHost;
  static TYKAoggetto* const anyObject = h->doc.ObjectAt(stileParagrafo, 0);

  const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t markupSize = zero ? static_cast<size_t>(zero - data) : size;
  const std::string markup = std::string(reinterpret_cast<const char*>(data), markupSize) + '\0';
  ScriptReader in(data + markupSize + (zero ? 1 : 0), size - markupSize - (zero ? 1 : 0));
  const uint8_t setupFlags = in.Byte();
  Setup setup;
  setup.leading = setupFlags & es::kSetupLeadingShared;
  setup.trailing = setupFlags & es::kSetupTrailingShared;
  setup.cellBox = setupFlags & es::kSetupCellBox;
  setup.width = 20 + 4 * in.Byte();

  EditingHost host(*h);
  host.quotes = setupFlags & es::kSetupAutoQuotes;
  TYKAbox box{h->host};
  Prepare(box, setup, &host);

  // The page as it is first saved is what undo must give back.
  Load(box, setup, markup);
  host.CompleteTables();
  const std::string normalised = Saved(box);
  Load(box, setup, normalised);
  const std::string start = Saved(box);
  const int leading = box.FirstOwn(), trailing = box.ParagraphCount() - box.EndOwn();
  {
    TYKAbox fresh{h->host};
    Prepare(fresh, setup, nullptr);
    Load(fresh, setup, start);
    CHECK(Saved(fresh) == start);
  }
  CheckConsistent(box, leading, trailing);

  Clipboard clip;
  Trace(box, host, -1, -1);
  // A change that files no step of its own goes on with the newest step,
  // which must then be a run of typing or deleting: a command that changed
  // the text or filed a step since ends that run, or undoing it would take
  // the later change away with it.
  bool sequenceOpen = false;
  for (int n = 0; n < es::kMaxOperations && !in.AtEnd(); ++n) {
    const std::string before = Saved(box);
    const int filed = host.filed;
    const size_t undone = host.undo.size() + 2 * host.redo.size();
    const int op = Run(box, host, *anyObject, in, clip);
    Trace(box, host, n, op);
    CheckConsistent(box, leading, trailing);
    const bool changed = Saved(box) != before;
    if (host.filed != filed) {
      sequenceOpen = host.undo.back().caption == kTypingCaption || host.undo.back().caption == kDeletingCaption;
    } else if (op == es::kUndo || op == es::kRedo) {
      if (host.undo.size() + 2 * host.redo.size() != undone) sequenceOpen = false;
    } else if (changed) {
      CHECK(sequenceOpen);
      const bool command = op == es::kCharFormat || op == es::kParaCommand || op == es::kInsertObject ||
                           op == es::kPaste || op == es::kReplace;
      if (command) sequenceOpen = false;
    }
  }

  // Saved, read into a fresh box, saved again: the same markup.
  const std::string edited = Saved(box);
  {
    TYKAbox fresh{h->host};
    setup.width = box.LayoutWidth();
    Prepare(fresh, setup, nullptr);
    Load(fresh, setup, edited);
    CHECK(Saved(fresh) == edited);
  }
  // The paragraphs each operation laid out, and those it moved, stand where
  // a layout of the whole text puts them. (Compared on the same cells: a
  // fresh box may measure a character differently, as a font tag inside a
  // link is read otherwise than one before it.)
  // Positions saturate a little below 2^29 (hostile margins add up that
  // far): there the two may differ by what each clamped, and only there.
  bool moderate = true;
  for (int i = 0; i < box.ParagraphCount(); ++i)
    moderate = moderate && std::abs(box.Paragraph(i).top) < (1 << 28) && std::abs(box.Paragraph(i).bottom) < (1 << 28);
  if (moderate) {
    const Layout incremental(box);
    if (Tracing()) DumpLayout("incremental", box);
    box.LayoutAll();
    if (Tracing()) DumpLayout("whole", box);
    CHECK(Layout(box) == incremental);
  }

  // Painted as it stands, selection and caret included.
  {
    RecordingCanvas canvas;
    box.ShowCaret();
    box.PaintTree(canvas, Rect::Sized(0, 0, box.LayoutWidth(), std::clamp(box.TextHeight(), 1, 4000)));
  }

  // Every step undone, newest first, gives back the page; done again, the edit.
  const size_t undoneByScript = host.redo.size();
  while (EditingHost::Restore(box, host.undo, host.redo)) CheckConsistent(box, leading, trailing);
  CHECK(Saved(box) == start);
  while (host.redo.size() > undoneByScript) {
    EditingHost::Restore(box, host.redo, host.undo);
    CheckConsistent(box, leading, trailing);
  }
  CHECK(Saved(box) == edited);
  return 0;
}
