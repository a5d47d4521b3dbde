// A page with tables and form objects, shown on a page surface and changed by
// a script of clicks, typing, rows and columns added and deleted, table
// properties, column drags, check boxes, undo and redo.
//
// An input is laid out as follows (bytes that run out read as zeros, so
// every prefix of an input is an input too; page_script.h has the numbers):
//
//   records   eight objects made in a fresh document, in this order:
//     table 0, table 1 (tabellaHtml)
//       rows 1 + b % 6, columns 1 + b % 6, flags (bit 0 width in percent,
//       bits 1-2 vertical alignment), width (a percent b, or 8 * b - 64
//       pixels), padding b % 12, spacing b % 12, border b % 5, the table's
//       background (one of kBackgrounds), then for each of six columns a kind
//       b % 4 (3 is no kind at all) and a width (signed byte) * 3;
//       then a list byte: 0 writes no background list, else (b - 1) %
//       (cells + 3) backgrounds follow, a byte each
//     field 0, field 1 (inputStat): type 1 + b % 9, size b % 40, rows
//       1 + b % 6 and columns 1 + (b >> 3) % 40 from one byte, flags
//       (checked, shows its value, multiple; bits 4-5 pick the name)
//     button (bottoneCGI): action 1 + b % 4, caption
//     form start (inizioForm): method 1 + b % 5
//     media (multiMedia): kind 1 + b % 6, width 2 * b, height b, flags
//       (plays in a loop, size in percent)
//     short object (shortObj): sub-kind (one of kShortKinds), value
//   markup    the page's text up to the first 0 byte; the short tags
//             "<$0>" .. "<$7>" become the tags of the eight objects (any
//             other tag stays as it is)
//   0         the separator
//   width     the page surface is 40 + 4 * b pixels wide
//   ops       up to kMaxOperations operations: an opcode byte (modulo
//             kOpCount) and its operand bytes (page_script.h)
//
// The page is shown and committed once, which gives the markup the program
// stores. Shown again from there, the script runs twice on it. After every
// operation each table has as many rows and columns as its record says, and
// its cells lie inside it without overlapping. The first time, every step is
// then undone (each must apply) and the commit must give back the stored
// markup. The second time the edited page is committed, shown on a fresh
// surface and committed again: the same markup.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/hex_id.h"
#include "model/document.h"
#include "model/form_records.h"
#include "model/media_records.h"
#include "model/object.h"
#include "model/short_records.h"
#include "model/table_records.h"
#include "objects/checked_control.h"
#include "objects/table.h"
#include "objects/table_header.h"
#include "objects/table_properties.h"
#include "objects/visual_factory.h"
#include "page/page.h"
#include "page_script.h"
#include "platform/clipboard.h"
#include "platform/fakes/fake_platform.h"
#include "platform/fakes/fake_text_measurer.h"
#include "platform/fakes/recording_canvas.h"
#include "richtext/text_box.h"

using namespace tolvane;
namespace ps = tolvane::page_script;

namespace {

// A finding stops the run where it was made and says which check failed.
[[noreturn]] void Fail(int line) {
  std::fprintf(stderr, "fuzz_page: the check on line %d failed\n", line);
  __builtin_trap();
}
#define CHECK(ok)              \
  do {                         \
    if (!(ok)) Fail(__LINE__); \
  } while (0)

bool Tracing() {
  static const bool on = std::getenv("TOLVANE_FUZZ_TRACE") != nullptr;
  return on;
}

// Backgrounds of tables and cells: none, colours, a picture slot the
// document does not hold, and codes that are neither.
const int32_t kBackgrounds[8] = {kNoBackground, 0x0000FF, 0x00FF00, 0xFFFFFF,
                                 0x01ABCDEF,    0x02000000, PictureBackground(0), -2};
const uint8_t kShortKinds[10] = {5, 10, 11, 13, 14, 15, 21, 25, 27, 1};
const char* const kFieldNames[4] = {"choix", "choix", "autre", ""};
const char* const kCaptions[3] = {"Envoyer", "", "Un bouton \xE0 la l\xE9gende longue"};
const char* const kAttributes[3] = {"", "summary=\"x\"", "class=t id=\"z\""};
const Key kKeys[12] = {Key::Left, Key::Right, Key::Up,        Key::Down,   Key::Home,   Key::End,
                       Key::Enter, Key::Tab,  Key::Backspace, Key::Delete, Key::Escape, Key::PageDown};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  size_t Position() const { return std::min(pos_, size_); }

 private:
  const uint8_t* data_;
  size_t size_, pos_ = 0;
};

// ---- the objects

TYKAoggetto* MakeTable(TYKAset& doc, Reader& in) {
  TYKAoggetto* t = doc.CreateObject(tabellaHtml);
  TableRecord r(*t);
  const int rows = 1 + in.Byte() % 6, columns = 1 + in.Byte() % 6;
  r.SetSize(static_cast<uint8_t>(rows), static_cast<uint8_t>(columns));
  const uint8_t flags = in.Byte(), width = in.Byte();
  if (flags & ps::kTablePercent) r.SetPercentWidth(width);
  else r.SetFixedWidth(static_cast<int16_t>(8 * width - 64));
  r.SetVerticalAlignment(static_cast<uint8_t>((flags >> ps::kTableAlignShift) & 3));
  r.SetPadding(in.Byte() % 12);
  r.SetSpacing(in.Byte() % 12);
  r.SetBorder(in.Byte() % 5);
  r.SetBackground(kBackgrounds[in.Byte() % 8]);
  for (int c = 0; c < ps::kTableColumns; ++c) {
    const auto kind = static_cast<ColumnWidthKind>(in.Byte() % 4);
    r.SetColumn(c, kind, static_cast<int16_t>(static_cast<int8_t>(in.Byte()) * 3));
  }
  if (const uint8_t list = in.Byte()) {
    std::vector<int32_t> backgrounds((list - 1) % (rows * columns + 3));
    for (int32_t& b : backgrounds) b = kBackgrounds[in.Byte() % 8];
    r.SetCellBackgrounds(backgrounds);
  }
  return t;
}

TYKAoggetto* MakeField(TYKAset& doc, Reader& in) {
  TYKAoggetto* o = doc.CreateObject(inputStat);
  FormFieldRecord rec(*o);
  rec.SetType(static_cast<FormFieldType>(1 + in.Byte() % 9));
  rec.SetSize(in.Byte() % 40);
  const uint8_t grid = in.Byte(), flags = in.Byte();
  rec.SetRows(static_cast<uint8_t>(1 + grid % 6));
  rec.SetColumns(static_cast<uint8_t>(1 + (grid >> 3) % 40));
  rec.SetCheckedByDefault(flags & ps::kFieldChecked);
  rec.SetShowsInitialValue(flags & ps::kFieldShowsValue);
  rec.SetMultipleSelection(flags & ps::kFieldMultiple);
  rec.SetName(kFieldNames[(flags >> 4) % 4]);
  rec.SetValue("oui");
  rec.SetOptions({{"un", "1", "X"}, {"deux", "2", ""}});
  return o;
}

TYKAoggetto* MakeButton(TYKAset& doc, Reader& in) {
  TYKAoggetto* o = doc.CreateObject(bottoneCGI);
  FormButtonRecord rec(*o);
  rec.SetAction(static_cast<ButtonAction>(1 + in.Byte() % 4));
  rec.SetName("envoi");
  rec.SetCaption(kCaptions[in.Byte() % 3]);
  rec.SetPictureId(kNoObject);
  rec.SetPageId(kNoObject);
  return o;
}

TYKAoggetto* MakeFormStart(TYKAset& doc, Reader& in) {
  TYKAoggetto* o = doc.CreateObject(inizioForm);
  FormStartRecord rec(*o);
  rec.SetMethod(static_cast<FormMethod>(1 + in.Byte() % 5));
  rec.SetAction("http://example.org/cgi-bin/form");
  return o;
}

TYKAoggetto* MakeMedia(TYKAset& doc, Reader& in) {
  TYKAoggetto* o = doc.CreateObject(multiMedia);
  MultimediaRecord rec(*o);
  rec.SetKind(static_cast<MediaKind>(1 + in.Byte() % 6));
  rec.SetWidth(static_cast<int16_t>(2 * in.Byte()));
  rec.SetHeight(static_cast<int16_t>(in.Byte()));
  const uint8_t flags = in.Byte();
  rec.SetPlaysInLoop(flags & ps::kMediaLoop);
  rec.SetSizeInPercent(flags & ps::kMediaPercent);
  rec.SetMediaFileId(kNoObject);
  return o;
}

TYKAoggetto* MakeShort(TYKAset& doc, Reader& in) {
  TYKAoggetto* o = doc.CreateObject(shortObj);
  ShortObjectRecord rec(*o);
  rec.SetSubKind(static_cast<ShortObjectKind>(kShortKinds[in.Byte() % 10]));
  rec.SetValue(in.Byte());
  return o;
}

// The markup with the short tags "<$0>" .. "<$7>" turned into the objects' tags.
std::string WithTags(std::string_view markup, const std::vector<TYKAoggetto*>& objects) {
  std::string out;
  for (size_t i = 0; i < markup.size(); ++i) {
    if (markup.compare(i, 2, "<$") == 0 && i + 3 < markup.size() && markup[i + 3] == '>' && markup[i + 2] >= '0' &&
        markup[i + 2] < '0' + ps::kObjectCount) {
      out += "<$" + IdToHex(objects[static_cast<size_t>(markup[i + 2] - '0')]->ObjectId()) + ">";
      i += 3;
      continue;
    }
    out += markup[i];
  }
  return out;
}

// ---- the page

// A frame set that holds the page, so that undo steps find it.
struct FrameSet : Control, ControlIndexOwner {
  TYKAundoIndiciList pages;
  TYKAundoIndiciList& ControlIndex() override { return pages; }
};

struct Session {
  explicit Session(FakePlatform& fake) : doc(fake.platform()) {
    services.clipboard = &clipboard;
    doc.UndoList().SetDepth(1000);  // every step of a script stays to be undone
    doc.FrameSets().RegisterControl(&frames);
  }
  std::unique_ptr<TYKApage> NewSurface(int width) {
    auto page = std::make_unique<TYKApage>(doc, factory, measurer);
    page->SetBounds(Rect::Sized(0, 0, width, 300));
    return page;
  }

  TYKAset doc;
  FakeTextMeasurer measurer;
  MemoryClipboard clipboard;
  ObjectServices services;
  VisualFactory factory{services};
  FrameSet frames;
};

// Whether a user can reach the control: it and every control around it shown.
bool Reachable(const Control& c, const Control& root) {
  const Control* at = &c;
  for (; at && at != &root; at = at->Parent())
    if (!at->Visible()) return false;
  return at == &root;
}

template <class T>
std::vector<T*> ControlsOf(TYKApage& page, bool reachableOnly) {
  std::vector<T*> out;
  TYKAundoIndiciList& index = page.ControlIndex();
  for (int i = 0; i < index.Count(); ++i)
    if (auto* c = dynamic_cast<T*>(index.ControlAt(i)); c && (!reachableOnly || Reachable(*c, page))) out.push_back(c);
  return out;
}

// Every table of the page, shown or not: its grid as its record says. Once
// it is laid out, so is every cell: given a width, each paragraph with its
// lines, placed inside the table and over no other cell.
void CheckTables(TYKApage& page) {
  for (TMyyTable* t : ControlsOf<TMyyTable>(page, false)) {
    const TableView view(t->BoundObject());
    CHECK(t->Rows() == view.Rows() && t->Columns() == view.Columns());
    const bool laidOut = t->Width() > 0;
    std::vector<Rect> placed;
    for (int r = 0; r < t->Rows(); ++r)
      for (int c = 0; c < t->Columns(); ++c) {
        TYKAbox* cell = t->CellAt(r, c);
        CHECK(cell && cell->Parent() == t);
        if (!laidOut) continue;
        CHECK(cell->LayoutWidth() > 0 && cell->ParagraphCount() > 0);
        for (int i = 0; i < cell->ParagraphCount(); ++i) CHECK(!cell->Paragraph(i).lines.empty());
        const Rect b = cell->Bounds();
        CHECK(!b.Empty());
        CHECK(b.left >= 0 && b.top >= 0 && b.right <= t->Width() && b.bottom <= t->Height());
        for (const Rect& other : placed) CHECK(!b.Intersects(other));
        placed.push_back(b);
      }
  }
}

void Trace(const char* what, const std::string& text) {
  if (!Tracing()) return;
  std::string shown = text;
  for (char& ch : shown)
    if (ch == '\0') ch = '|';
  std::fprintf(stderr, "%s: %s\n", what, shown.c_str());
}

void TraceTables(TYKApage& page) {
  if (!Tracing()) return;
  for (TMyyTable* t : ControlsOf<TMyyTable>(page, false)) {
    const Rect b = t->Bounds();
    std::fprintf(stderr, "  table %d: %dx%d %s%s at %s\n", t->IndexNumber(), t->Rows(), t->Columns(),
                 t->Visible() ? "shown" : "hidden", Reachable(*t, page) ? "" : " (out of reach)", b.ToString().c_str());
    for (int r = 0; r < t->Rows(); ++r) {
      std::fprintf(stderr, "   ");
      for (int c = 0; c < t->Columns(); ++c) std::fprintf(stderr, " %s", t->CellAt(r, c)->Bounds().ToString().c_str());
      std::fprintf(stderr, "\n");
    }
  }
}

// ---- the script

TMyyTable* PickTable(TYKApage& page, uint8_t b) {
  const std::vector<TMyyTable*> tables = ControlsOf<TMyyTable>(page, true);
  return tables.empty() ? nullptr : tables[b % tables.size()];
}

TYKAbox* PickCell(TMyyTable* t, uint8_t r, uint8_t c) {
  if (!t || t->Rows() == 0 || t->Columns() == 0) return nullptr;
  return t->CellAt(r % t->Rows(), c % t->Columns());
}

TYKAbox* PageBox(TYKApage& page) {
  return page.TextBox() ? dynamic_cast<TYKAbox*>(&page.TextBox()->AsControl()) : nullptr;
}

TextPoint OwnPoint(const TYKAbox& box, uint8_t paragraph, uint8_t character) {
  const int own = std::max(box.EndOwn() - box.FirstOwn(), 1);
  const int p = std::min(box.FirstOwn() + paragraph % own, box.ParagraphCount() - 1);
  const int length = static_cast<int>(box.Paragraph(p).text.size());
  return {p, character % (length + 1)};
}

void Click(TYKApage& page, Point root) {
  page.SendMouseDown(root);
  page.SendMouseUp(root);
}

void Properties(TMyyTable* t, Reader& in) {
  const uint8_t r = in.Byte(), c = in.Byte(), which = in.Byte();
  uint8_t v[6];
  for (uint8_t& b : v) b = in.Byte();
  if (!t || t->Rows() == 0 || t->Columns() == 0) return;
  const int row = r % t->Rows(), column = c % t->Columns();
  TableProperties p = ReadTableProperties(*t, row, column);
  if (which & 1) {
    p.padding = v[0] % 12;
    p.spacing = v[1] % 12;
  }
  if (which & 2) p.border = v[2] % 5;
  if (which & 4) {
    p.percent = v[3] & 1;
    p.width = p.percent ? v[3] >> 1 : 4 * v[3] - 20;
  }
  if (which & 8) {
    p.columnKind = static_cast<ColumnWidthKind>(v[4] % 4);
    p.columnWidth = static_cast<int8_t>(v[5]) * 3;
  }
  if (which & 16) {
    p.applyTo = v[4] % 8;
    p.cellBackground = kBackgrounds[v[5] % 8];
  }
  if (which & 32) p.tableBackground = kBackgrounds[v[0] % 8];
  if (which & 64) p.attributes = kAttributes[v[1] % 3];
  ApplyTableProperties(*t, row, column, p);
}

void ColumnDrag(TYKApage& page, TMyyTable* t, uint8_t c, uint8_t d) {
  if (!t || t->Columns() == 0) return;
  t->Select();
  TableHeader* header = t->Header();
  if (!header || !header->Visible() || header->Widths().empty()) return;
  const size_t column = c % header->Widths().size();
  int x = 0;
  for (size_t k = 0; k <= column; ++k) x += header->Widths()[k];
  const Point from = header->ToRoot({x, TableHeader::kHeight / 2});
  const Point to = from + Point{d - 128, 0};
  page.SendMouseDown(from);
  page.SendMouseMove(to);
  page.SendMouseUp(to);
}

bool UndoOne(TYKAset& doc) {
  if (!doc.UndoList().CanUndo()) return false;
  CHECK(doc.UndoList().Undo().applied);
  return true;
}

int RunOne(Session& s, TYKApage& page, Reader& in) {
  const uint8_t op = in.Byte() % ps::kOpCount;
  switch (op) {
    case ps::kResize: page.SetBounds(Rect::Sized(0, 0, 40 + 4 * in.Byte(), 300)); break;
    case ps::kPaint: {
      RecordingCanvas canvas;
      page.PaintTree(canvas, page.ClientRect());
      break;
    }
    case ps::kClickCell: {
      TMyyTable* t = PickTable(page, in.Byte());
      const uint8_t r = in.Byte(), c = in.Byte(), x = in.Byte(), y = in.Byte();
      if (TYKAbox* cell = PickCell(t, r, c))
        Click(page, cell->ToRoot({x * cell->Width() / 256, y * cell->Height() / 256}));
      break;
    }
    case ps::kFocusCell: {
      TMyyTable* t = PickTable(page, in.Byte());
      const uint8_t r = in.Byte(), c = in.Byte();
      if (TYKAbox* cell = PickCell(t, r, c); cell && cell->ParagraphCount() > 0) {
        const int last = cell->ParagraphCount() - 1;
        cell->SetCaret({last, static_cast<int>(cell->Paragraph(last).text.size())});
        cell->SetFocus();
      }
      break;
    }
    case ps::kType: {
      const int n = 1 + in.Byte() % 6;
      for (int i = 0; i < n; ++i) {
        const uint8_t b = in.Byte();
        page.SendChar(static_cast<unsigned char>(b < 32 ? b + 32 : b));
      }
      break;
    }
    case ps::kKey: {
      const uint8_t k = in.Byte();
      KeyEvent key;
      key.key = kKeys[(k & 0x0F) % 12];
      key.modifiers.shift = k & ps::kKeyShift;
      key.modifiers.ctrl = k & ps::kKeyCtrl;
      page.SendKey(key);
      break;
    }
    case ps::kAddRows:
    case ps::kAddColumns: {
      TMyyTable* t = PickTable(page, in.Byte());
      const uint8_t pos = in.Byte(), count = 1 + in.Byte() % 2;
      if (!t) break;
      const bool rows = op == ps::kAddRows;
      const int now = rows ? t->Rows() : t->Columns();
      if (now + count > ps::kMaxGrid) break;
      if (rows) t->AddRows(pos % (now + 1), count);
      else t->AddColumns(pos % (now + 1), count);
      break;
    }
    case ps::kDeleteRows:
    case ps::kDeleteColumns: {
      TMyyTable* t = PickTable(page, in.Byte());
      const uint8_t first = in.Byte(), span = in.Byte() % 3;
      if (!t) break;
      const bool rows = op == ps::kDeleteRows;
      const int now = rows ? t->Rows() : t->Columns();
      if (now == 0) break;
      const int from = first % now;
      if (rows) t->DeleteRows(from, from + span);
      else t->DeleteColumns(from, from + span);
      break;
    }
    case ps::kUndo: UndoOne(s.doc); break;
    case ps::kRedo:
      if (s.doc.UndoList().CanRedo()) CHECK(s.doc.UndoList().Redo().applied);
      break;
    case ps::kToggleCheck: {
      const uint8_t n = in.Byte();
      const std::vector<TMyyCheckedControl*> boxes = ControlsOf<TMyyCheckedControl>(page, true);
      if (boxes.empty()) break;
      TMyyCheckedControl* box = boxes[n % boxes.size()];
      const bool after = box->StateAfterClick();
      const Point at = box->ToRoot({box->Width() / 2, box->Height() / 2});
      const Control* pressed = page.SendMouseDown(at);
      page.SendMouseUp(at);
      // A click that reached it toggles a check box and checks a radio button.
      if (pressed == box) CHECK(box->Checked() == after);
      break;
    }
    case ps::kProperties: Properties(PickTable(page, in.Byte()), in); break;
    case ps::kColumnDrag: {
      TMyyTable* t = PickTable(page, in.Byte());
      const uint8_t c = in.Byte(), d = in.Byte();
      ColumnDrag(page, t, c, d);
      break;
    }
    case ps::kSelectText: {
      const uint8_t ap = in.Byte(), ac = in.Byte(), cp = in.Byte(), cc = in.Byte();
      TYKAbox* box = PageBox(page);
      if (!box || box->ParagraphCount() == 0) break;
      box->SelectRange(OwnPoint(*box, ap, ac), OwnPoint(*box, cp, cc));
      box->SetFocus();
      break;
    }
  }
  return op;
}

void RunScript(Session& s, TYKApage& page, Reader in) {
  CheckTables(page);
  for (int n = 0; n < ps::kMaxOperations && !in.AtEnd(); ++n) {
    const int op = RunOne(s, page, in);
    if (Tracing()) std::fprintf(stderr, "%2d op %2d  steps %zu\n", n, op, s.doc.UndoList().UndoCaptions().size());
    TraceTables(page);
    CheckTables(page);
  }
}

std::string Committed(TYKApage& page, TYKAtesto& stored) {
  page.modified = true;
  CHECK(page.CommitPage());
  return ContentText(stored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakePlatform* const fake = new FakePlatform;
  fake->messages.Clear();
  Session s(*fake);

  Reader records(data, size);
  std::vector<TYKAoggetto*> objects;
  objects.push_back(MakeTable(s.doc, records));
  objects.push_back(MakeTable(s.doc, records));
  objects.push_back(MakeField(s.doc, records));
  objects.push_back(MakeField(s.doc, records));
  objects.push_back(MakeButton(s.doc, records));
  objects.push_back(MakeFormStart(s.doc, records));
  objects.push_back(MakeMedia(s.doc, records));
  objects.push_back(MakeShort(s.doc, records));

  const size_t start = records.Position();
  const auto* text = reinterpret_cast<const char*>(data + start);
  const auto* zero = static_cast<const char*>(std::memchr(text, 0, size - start));
  const size_t length = zero ? static_cast<size_t>(zero - text) : size - start;
  const size_t scriptAt = start + length + (zero ? 1 : 0);
  Reader script(data + scriptAt, size - scriptAt);
  const int width = 40 + 4 * script.Byte();

  TYKAtesto* stored = s.doc.CreatePage();
  stored->SetCaption("Accueil");  // an untitled page would take its first words
  stored->SetContentText(WithTags(std::string_view(text, length), objects) + '\0');

  std::unique_ptr<TYKApage> surface = s.NewSurface(width);
  s.frames.pages.RegisterControl(surface.get());
  // Shown and committed once: the markup as the program keeps it.
  surface->ShowPage(stored);
  const std::string first = Committed(*surface, *stored);
  Trace("stored", first);

  // Every step of the script undone: the page as stored.
  surface->ShowPage(stored);
  RunScript(s, *surface, script);
  while (UndoOne(s.doc)) CheckTables(*surface);
  const std::string undone = Committed(*surface, *stored);
  Trace("undone", undone);
  CHECK(undone == first);

  // The script again, committed, shown on a fresh surface and committed: the same markup.
  surface->SetBounds(Rect::Sized(0, 0, width, 300));
  surface->ShowPage(stored);
  RunScript(s, *surface, script);
  const int lastWidth = surface->Width();
  const std::string edited = Committed(*surface, *stored);
  Trace("edited", edited);
  surface->ClosePage();
  std::unique_ptr<TYKApage> fresh = s.NewSurface(lastWidth);
  fresh->ShowPage(stored);
  const std::string again = Committed(*fresh, *stored);
  Trace("again", again);
  CHECK(again == edited);
  return 0;
}
