// make_fuzz_seeds FOLDER: writes a starting corpus for fuzz_open. Most seeds
// are small documents built and saved through the model, so they follow the
// writer wherever it goes; a few are rewritten by hand into shapes the writer
// never makes (a version-1 file with short records, truncated files).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/hex_id.h"
#include "model/document.h"
#include "platform/pictures/pictures.h"
#include "platform/fakes/fake_platform.h"
#include "editing_script.h"
#include "markup_generator.h"
#include "page_script.h"

using namespace tolvane;

namespace {

// A 1x1 GIF: the model only stores the bytes, but a real picture keeps the seed honest.
const Bytes kTinyGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF,
                        0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
                        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

std::string Tag(const TYKAoggetto* o) { return "<$" + IdToHex(o->ObjectId()) + ">"; }

struct Parts {
  bool pages = false;
  bool links = false;
  bool pictures = false;
  bool legacyKinds = false;  // zipLink and mappaClic, which version-1 files still hold
};

struct Built {
  std::vector<TYKAtesto*> pages;
};

void AddPages(TYKAset& doc, Built& b) {
  // Four pages, the third deleted again: the file then has a free slot between pages in use.
  const char* const names[] = {"home", "news", "gone", "contact"};
  for (const char* name : names) {
    TYKAtesto* page = doc.CreatePage();
    page->SetCaption(std::string("Page ") + name);
    page->SetPageName(name);
    b.pages.push_back(page);
  }
  TYKAtesto* gone = b.pages[2];
  b.pages[0]->SetContentText("<Z S0 >Welcome.<Z S0 >Read the " + Tag(b.pages[1]) + "news or go " + Tag(gone) +
                             "nowhere.");
  b.pages[1]->SetContentText("<Z S0 >Nothing new<Z S0 >today.");
  b.pages[3]->SetContentText("<Z S0 >Write to us.");
  b.pages[0]->WriteAttribute("name", "home");
  b.pages[0]->WriteAttribute("description", "The first page\r\nof three");
  b.pages[1]->WriteAttribute("onclick", "!RefL:" + IdToHex(b.pages[3]->ObjectId()));
  b.pages[3]->WriteAttribute("name", "contact");
  b.pages[0]->SetI32(page_rec::kFooterPage, b.pages[3]->ObjectId());
  b.pages[1]->SetI32(page_rec::kNextScene, b.pages[3]->ObjectId());
  doc.DeleteObject(gone);
  b.pages.erase(b.pages.begin() + 2);
  doc.header().SetI32(hdr::kCoverPage, b.pages[0]->ObjectId());
  doc.header().SetI32(hdr::kHeaderPage, b.pages[2]->ObjectId());
}

void AddLinks(TYKAset& doc, Built& b) {
  const char* const addresses[] = {"http://example.org/", "mailto:webmaster@example.org", "tolvane:news"};
  std::string markup = "<Z S0 >Elsewhere:";
  for (const char* address : addresses) {
    TYKAoggetto* link = doc.CreateObject(internetLink);
    link->SetCaption(address);
    markup += "<Z S0 >" + Tag(link) + address;
  }
  TYKAoggetto* file = doc.CreateObject(genLink);
  file->SetCaption("notes.txt");
  file->SetContentText("plain notes\r\n");
  markup += "<Z S0 >" + Tag(file) + "notes";
  TYKAoggetto* word = doc.CreateObject(keyword);
  word->SetCaption("travel");
  if (!b.pages.empty()) {
    b.pages[1]->SetContentText(markup);
    b.pages[1]->SetI32(page_rec::kKeywords, word->ObjectId());
  }
}

void AddPictures(TYKAset& doc, Built& b) {
  TYKAoggetto* picture = doc.CreateObject(immagine);
  picture->SetCaption("dot");
  picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, "dot.gif");
  picture->SetI16(picture_rec::kWidth, 1);
  picture->SetI16(picture_rec::kHeight, 1);
  picture->SetContent(kTinyGif);

  const int32_t home = b.pages.empty() ? kNoObject : b.pages[0]->ObjectId();
  TYKAoggetto* jump = doc.CreateObject(speclink);
  jump->SetI32(speclink_rec::kTarget, home);

  // Map mode 254 carries 20 more record bytes in the attribute stream.
  TYKAoggetto* placed = doc.CreateObject(immagineNew);
  placed->SetI32(placed_rec::kMainPicture, picture->Slot());
  placed->SetI32(placed_rec::kSecondPicture, -1);
  placed->SetI32(placed_rec::kThirdPicture, -1);
  placed->SetU8(placed_rec::kMapMode, 254);
  placed->SetI16(placed_rec::kWidth, 1);
  placed->SetI16(placed_rec::kHeight, 1);
  placed->SetShortString(placed_rec::kName, placed_rec::kNameSize, "photo");
  placed->SetI32(placed_rec::kHotSpots, home);
  placed->SetI32(placed_rec::kHotSpots + placed_rec::kHotSpotSize, jump->ObjectId());
  placed->SetI32(placed_rec::kExtraLink, home);
  for (size_t i = 0; i < placed_rec::kExtendedSize; ++i)
    placed->SetU8(placed_rec::kExtendedStart + i, static_cast<uint8_t>(0xA0 + i));
  placed->WriteAttribute("name", "photo");
  placed->WriteAttribute("alt", "a dot");

  TYKAoggetto* bag = doc.CreateObject(dbloc);
  bag->SetCaption("contact");
  bag->WriteProperty("email", "webmaster@example.org");
  bag->WriteProperty("note", "two\r\nlines");
  bag->SetI32(dbloc_rec::kPicture, picture->ObjectId());
  bag->SetI32(dbloc_rec::kLinks[0], home);
  doc.WriteDocProperty("author", "seed");

  if (!b.pages.empty()) {
    b.pages[0]->SetContentText(std::string(b.pages[0]->Markup()) + "<Z S0 >" + Tag(placed));
    b.pages[2]->SetI32(page_rec::kBackgroundPicture, picture->Slot());
  }
  doc.header().SetI32(hdr::kBackgroundPicture, picture->Slot());
}

void AddLegacyKinds(TYKAset& doc, Built& b) {
  TYKAoggetto* archive = doc.CreateObject(zipLink);
  archive->SetCaption("old.zip");
  archive->SetContentText("PK not really");
  TYKAoggetto* map = doc.CreateObject(mappaClic);
  map->SetCaption("old map");
  map->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, "map.gif");
  map->SetContent(kTinyGif);
  if (!b.pages.empty())
    b.pages[0]->SetContentText(std::string(b.pages[0]->Markup()) + "<Z S0 >" + Tag(archive) + Tag(map));
}

bool SaveDocument(FakePlatform& fake, const Parts& parts, const std::string& path) {
  TYKAset doc(fake.platform());
  doc.makeBackups = false;
  Built b;
  if (parts.pages) AddPages(doc, b);
  if (parts.links) AddLinks(doc, b);
  if (parts.pictures) AddPictures(doc, b);
  if (parts.legacyKinds) AddLegacyKinds(doc, b);
  std::filesystem::remove(path);
  if (doc.Save(path)) return true;
  std::fprintf(stderr, "make_fuzz_seeds: %s was not saved\n", path.c_str());
  for (const auto& e : doc.SaveErrors()) std::fprintf(stderr, "  %s\n", e.c_str());
  return false;
}

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

struct Layout {
  int lastKind = 0;
  size_t recordArea = 0;  // D
  uint32_t recordBytes = 0;  // E
  uint32_t Entry(const Bytes& f, int kind, int field) const {
    return GetU32(f.data(), hdr::kSize + 12 * static_cast<size_t>(kind) + 4 * static_cast<size_t>(field));
  }
};

Layout LayoutOf(const Bytes& f) {
  Layout l;
  l.lastKind = f[hdr::kLastKind];
  const size_t table = hdr::kSize + 12 * static_cast<size_t>(l.lastKind + 1);
  l.recordBytes = GetU32(f.data(), table);
  l.recordArea = table + 4;
  return l;
}

// The record sizes of the oldest files still read: each is cut just below
// the size that makes the reader upgrade it.
uint32_t Version1RecordSize(int kind, uint32_t size) {
  switch (kind) {
    case testoHtml: return std::min<uint32_t>(size, 242);
    case zipLink:
    case genLink: return std::min<uint32_t>(size, 92);
    case immagine:
    case mappaClic: return std::min<uint32_t>(size, 666);
    default: return size;
  }
}

// Rewrites a saved file as version 1 with kinds 0..8 only; the blob area is
// kept byte for byte, so the blob positions in the records stay right.
Bytes ToVersion1(const Bytes& f) {
  constexpr int kVersion1LastKind = 8;
  const Layout l = LayoutOf(f);
  Bytes head(f.begin(), f.begin() + hdr::kSize);
  PutU16(head.data(), hdr::kVersion, 1);
  head[hdr::kLastKind] = kVersion1LastKind;
  Bytes table, records;
  ByteWriter t(table);
  for (int k = 0; k <= kVersion1LastKind; ++k) {
    const uint32_t offset = l.Entry(f, k, 0), size = l.Entry(f, k, 1), count = l.Entry(f, k, 2);
    const uint32_t cut = Version1RecordSize(k, size);
    t.U32(static_cast<uint32_t>(records.size()));
    t.U32(cut);
    t.U32(count);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* r = f.data() + l.recordArea + offset + static_cast<size_t>(i) * size;
      records.insert(records.end(), r, r + cut);
    }
  }
  t.U32(static_cast<uint32_t>(records.size()));
  Bytes out = head;
  out.insert(out.end(), table.begin(), table.end());
  out.insert(out.end(), records.begin(), records.end());
  out.insert(out.end(), f.begin() + static_cast<std::ptrdiff_t>(l.recordArea + l.recordBytes), f.end());
  return out;
}

Bytes Prefix(const Bytes& f, size_t n) { return Bytes(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(std::min(n, f.size()))); }

}  // namespace

// Small pictures of every format the codecs read, for the picture fuzzer.
int WritePictureSeeds(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  Bitmap b{5, 3, {}};
  for (int i = 0; i < 15; ++i) b.pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x111111));
  b.pixels[2] = 0;  // a transparent pixel
  bool ok = WriteGif(b, (folder / "small.gif").string()) && WriteJpeg(b, (folder / "small.jpg").string());
  Bytes bmp;
  ByteWriter w(bmp);
  w.Text("BM");
  w.U32(14 + 40 + 8), w.U32(0), w.U32(54), w.U32(40), w.I32(2), w.I32(-1), w.U16(1), w.U16(24);
  w.U32(0), w.U32(8), w.I32(0), w.I32(0), w.U32(0), w.U32(0);
  w.Raw("\x01\x02\x03\x04\x05\x06\x00\x00", 8);
  Bytes wmf;
  ByteWriter m(wmf);
  m.U32(0x9AC6CDD7u), m.U16(0), m.U16(0), m.U16(0), m.U16(1440), m.U16(720), m.U16(1440), m.U32(0), m.U16(0);
  m.U16(1), m.U16(9), m.U16(0x300), m.U32(9), m.U16(0), m.U32(0), m.U16(0);
  for (auto& [name, bytes] : {std::pair<const char*, Bytes*>{"small.bmp", &bmp}, {"small.wmf", &wmf}}) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  }
  return ok ? 0 : 1;
}

// Page texts of every tag and parameter, from the generator the tests use,
// and a few hand-made damaged ones, for the markup fuzzer.
int WriteMarkupSeeds(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  FakePlatform fake;
  TYKAset doc(fake.platform());
  doc.New();
  std::vector<const TYKAoggetto*> styles = {doc.ObjectAt(stileParagrafo, 0), doc.ObjectAt(stileParagrafo, 1)};
  std::vector<std::pair<std::string, std::string>> seeds;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    testing::MarkupGenerator gen(seed, styles, {0, 1, 2});
    seeds.emplace_back("generated-" + std::to_string(seed), gen.Text(200 + 300 * seed));
  }
  seeds.emplace_back("table", std::string("<Z S0 >a<$FF000003>x<T>y<T>b<$FF000003><@>c") + '\0');
  seeds.emplace_back("entities", "<Z S0 >&#1234;&copy;&xyz;&&amp;&notin;&#;&lt;&GT");
  seeds.emplace_back("truncated", "<Z S0 l1234567890123 F\"Arial s<Y c12345 >x<$0100");
  seeds.emplace_back("blocks", "<Z S1 >a<D>skip<$00000001><d>b<F>c<R>d<r>e");
  seeds.emplace_back("stored", "<Z S0 ><$01000003>x<%><$08000001><$0b000002><Y y1 >a<Y y1 >b");
  for (const auto& [name, text] : seeds) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  return 0;
}

// Page texts with scripts of edits for the editing fuzzer: each seed is the
// markup, a 0 byte and a script (see editing_script.h). Together they reach
// every operation, shared text around the own text, a cell box, tables,
// pictures and links.
int WriteEditingSeeds(const std::filesystem::path& folder) {
  namespace es = editing_script;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  FakePlatform fake;
  TYKAset doc(fake.platform());
  doc.New();
  const std::vector<const TYKAoggetto*> styles = {doc.ObjectAt(stileParagrafo, 0), doc.ObjectAt(stileParagrafo, 1)};
  const std::string plain = "<Z S0 >Bonjour le monde, voici un texte<Z S0 >qui tient sur deux lignes<Z S0 >fin";
  const std::string objects = "<Z S0 >avant<$FF000003>x<T>y<T><Z S0 >une <$FF000001>image et <$6F000001>un lien<%> ici";
  struct Seed {
    std::string name, markup, script;
  };
  std::vector<Seed> seeds = {
      // Typing, Enter, the two deletions and their undo.
      {"typing", plain,
       es::Script(0, 60, {es::kClick, 60, 20, 0, es::kTypeRun, 5, 'a', 'b', 'c', ' ', 'd', 'e', es::kKey, es::kEnter,
                          es::kType, 'x', es::kKey, es::kBackspace, es::kKey, es::kDelete, es::kKey, es::kLeft,
                          es::kKey, es::kBackspace, es::kUndo, es::kRedo, es::kUndo})},
      // Moves with and without shift and ctrl, then what a selection does to typing.
      {"navigation", plain,
       es::Script(0, 30, {es::kKey, es::kEnd | es::kKeyCtrl, es::kKey, es::kUp | es::kKeyShift, es::kKey,
                          es::kLeft | es::kKeyShift | es::kKeyCtrl, es::kType, 'Q', es::kKey, es::kPageUp, es::kKey,
                          es::kPageDown | es::kKeyShift, es::kKey, es::kHome, es::kKey, es::kRight | es::kKeyCtrl,
                          es::kKey, es::kDown, es::kKey, es::kF2, es::kKey, es::kEscape, es::kKey, es::kDelete})},
      // Character formats on a selection and pending for typing, then paragraph commands.
      {"formats", plain,
       es::Script(0, 80, {es::kSelect, 0, 3, 1, 4, es::kCharFormat, 0, 1, es::kCharFormat, 4, 1, 2, es::kCharFormat,
                          1, 1, es::kCharFormat, 2, 4, es::kCharFormat, 5, 2, es::kKey, es::kRight, es::kCharFormat,
                          3, 2, es::kTypeRun, 2, 'g', 'h', 'i', es::kParaCommand, 0, 3, es::kParaCommand, 1, 1,
                          es::kParaCommand, 2, 0, es::kParaCommand, 3, 5, es::kParaCommand, 4, 2, 3, es::kParaCommand,
                          6, 7, es::kParaCommand, 7, 1, es::kParaCommand, 8, 2, es::kParaCommand, 9, 1, es::kUndo,
                          es::kUndo})},
      // A table and a picture inserted, copied and pasted, deleted and undone.
      {"objects", objects,
       es::Script(0, 70, {es::kSelect, 1, 2, 1, 2, es::kInsertObject, 1, 50, 20, es::kInsertObject, 0, 16, 16,
                          es::kSelect, 0, 0, 1, 9, es::kCopy, es::kKey, es::kEnd | es::kKeyCtrl, es::kPaste,
                          es::kSelect, 1, 3, 1, 5, es::kDeleteSelection, es::kUndo, es::kUndo, es::kRedo, es::kPaste})},
      // Links given and taken away, a spelling replacement, a drag and a double click.
      {"links", objects,
       es::Script(0, 50, {es::kSelect, 1, 0, 1, 4, es::kCharFormat, 6, 200, es::kSelect, 1, 9, 1, 12,
                          es::kCharFormat, 6, 0, es::kSelect, 0, 0, 0, 5, es::kReplace, 3, 'm', 'o', 't',
                          es::kMouseDown, 10, 30, 0, es::kMouseMove, 200, 200, es::kMouseUp, 200, 200, 0,
                          es::kDoubleClick, 100, 120, es::kClick, 90, 120, es::kMouseRight, es::kKey, es::kF2})},
      // Shared text around the own text in a cell box, typographic quotes, a narrow width.
      {"shared", plain,
       es::Script(es::kSetupLeadingShared | es::kSetupTrailingShared | es::kSetupCellBox | es::kSetupAutoQuotes, 15,
                  {es::kClick, 0, 0, 0, es::kKey, es::kHome | es::kKeyCtrl, es::kKey, es::kBackspace, es::kTypeRun, 3,
                   '"', 'o', '\'', '"', es::kKey, es::kEnd | es::kKeyCtrl, es::kKey, es::kDelete, es::kKey,
                   es::kUp | es::kKeyCtrl, es::kMouseDown, 250, 250, es::kMouseShift, es::kMouseMove, 0, 0,
                   es::kMouseUp, 0, 0, 0, es::kLayoutWidth, 200, es::kKey, es::kEnter})},
  };
  // Generated pages, each with a script that touches a bit of everything.
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    testing::MarkupGenerator gen(seed, styles, {0, 1, 2});
    std::string text = gen.Text(300 * seed);
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    seeds.push_back({"generated-" + std::to_string(seed), text,
                     es::Script(static_cast<uint8_t>(seed), static_cast<uint8_t>(40 * seed),
                                {es::kSelect, 1, 2, 3, 9, es::kCharFormat, 4, 8, 0, es::kKey, es::kDown | es::kKeyShift,
                                 es::kParaCommand, 4, 1, 1, es::kKey, es::kEnter, es::kCopy, es::kPaste,
                                 es::kDeleteSelection, es::kTypeRun, 3, 'x', 'y', 'z', es::kUndo, es::kUndo})});
  }
  for (const Seed& s : seeds) {
    std::ofstream out(folder / s.name, std::ios::binary);
    out.write(s.markup.data(), static_cast<std::streamsize>(s.markup.size()));
    out.put('\0');
    out.write(s.script.data(), static_cast<std::streamsize>(s.script.size()));
  }
  return 0;
}

// Pages of tables and form objects with scripts for the page fuzzer: each
// seed is the objects' record bytes, the markup (short tags name the
// objects), a 0 byte, the surface's width and a script (page_script.h).
int WritePageSeeds(const std::filesystem::path& folder) {
  namespace ps = page_script;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Table records: rows - 1, columns - 1, flags, width, padding, spacing,
  // border, background, six column kinds and widths, the background list.
  const std::string grid = ps::Raw({1, 1, ps::kTablePercent, 100, 2, 2, 1, 0, 0, 10, 0, 10, 0, 10, 0, 10, 0, 10, 0,
                                    10, 5, 1, 2, 0, 3});
  const std::string fixed = ps::Raw({0, 2, 0, 40, 1, 3, 0, 1, 1, 20, 2, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0});
  const std::string hostile = ps::Raw({2, 3, 2 << ps::kTableAlignShift, 0, 11, 0, 4, 6, 3, 0x80, 0, 0, 2, 0xFF, 1,
                                       0x90, 0, 0, 0, 0, 13, 7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4});
  const std::string single = ps::Raw({0, 0, ps::kTablePercent, 50, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Fields: type - 1, size, rows and columns, flags; then the button, the
  // form start, the media object and the short object.
  const std::string checkBoxes = ps::Raw({6, 0, 0, ps::kFieldChecked | 0x10, 5, 0, 0, 0x10});
  const std::string textFields = ps::Raw({0, 12, 0, ps::kFieldShowsValue, 3, 10, 0x23, ps::kFieldShowsValue});
  const std::string lists = ps::Raw({7, 3, 2, ps::kFieldMultiple, 8, 0, 0, 0});
  const std::string others = ps::Raw({0, 0, 0, 2, 60, 40, 0, 4, 0});
  const std::string percentMedia = ps::Raw({2, 2, 0, 4, 50, 30, ps::kMediaPercent | ps::kMediaLoop, 6, 1});
  const std::string table0 = ps::ShortTag(ps::kTable0), table1 = ps::ShortTag(ps::kTable1);
  const std::string field0 = ps::ShortTag(ps::kField0), field1 = ps::ShortTag(ps::kField1);
  const std::string button = ps::ShortTag(ps::kButton), formStart = ps::ShortTag(ps::kFormStart);
  const std::string media = ps::ShortTag(ps::kMedia), note = ps::ShortTag(ps::kShort);
  auto cells = [](std::initializer_list<const char*> texts) {
    std::string out;
    for (const char* t : texts) out += std::string("<Z S0 >") + t + "<T>";
    return out;
  };
  struct Seed {
    std::string name, records, markup, script;
  };
  const std::vector<Seed> seeds = {
      // Typing in cells, moving between them, rows and columns added, deleted, undone and redone.
      {"cells", grid + fixed + textFields + others,
       "<Z S0 >avant" + table0 + cells({"a", "b", "c", "d"}) + "<Z S0 >entre " + table1 + "<@><Z S0 >apr\xE8s",
       ps::Raw({100, ps::kClickCell, 0, 0, 0, 128, 128, ps::kType, 2, 'x', 'y', 'z', ps::kKey, ps::kTab, ps::kType, 0,
                'w', ps::kKey, ps::kRight, ps::kKey, ps::kDown, ps::kKey, ps::kEnter, ps::kAddRows, 0, 1, 0,
                ps::kAddColumns, 1, 3, 1, ps::kPaint, ps::kDeleteRows, 0, 0, 0, ps::kUndo, ps::kRedo,
                ps::kDeleteColumns, 1, 1, 1, ps::kFocusCell, 0, 1, 1, ps::kKey, ps::kBackspace, ps::kUndo, ps::kUndo,
                ps::kResize, 40, ps::kPaint})},
      // Properties of a table and its cells, a column's edge dragged, a narrow page.
      {"properties", grid + hostile + textFields + others,
       "<Z S0 >" + table0 + cells({"un", "deux", "trois", "quatre"}) + table1 + "<@><Z S0 >fin",
       ps::Raw({80, ps::kProperties, 0, 1, 1, 0x7F, 3, 4, 2, 0x81, 1, 5, ps::kProperties, 1, 2, 2, 0x1C, 0, 0, 0, 40,
                2, 3, ps::kColumnDrag, 0, 0, 180, ps::kColumnDrag, 1, 2, 60, ps::kPaint, ps::kUndo, ps::kResize, 5,
                ps::kUndo, ps::kRedo, ps::kPaint})},
      // Check boxes and radio buttons of one name in a form, with a button, a media object and a note.
      {"forms", single + single + checkBoxes + others,
       "<Z S0 >" + formStart + "Choix " + field0 + " et " + field1 + " " + button + "<Z S0 >" + media + note + "fin",
       ps::Raw({120, ps::kToggleCheck, 0, ps::kToggleCheck, 1, ps::kToggleCheck, 0, ps::kUndo, ps::kRedo, ps::kPaint,
                ps::kResize, 10, ps::kToggleCheck, 1, ps::kPaint})},
      // A table inside a cell of another, edited from inside.
      {"nested", grid + single + lists + percentMedia,
       "<Z S0 >" + table0 + "<Z S0 >a<T><Z S0 >b<T><Z S0 >" + table1 + "<Z S0 >dedans<T><Z S0 >c<T><Z S0 >d<T>" +
           "<Z S0 >" + field0 + field1 + media,
       ps::Raw({90, ps::kFocusCell, 1, 0, 0, ps::kType, 3, 'n', 'i', 'd', 's', ps::kAddColumns, 1, 0, 0, ps::kAddRows,
                0, 2, 1, ps::kKey, ps::kTab | ps::kKeyShift, ps::kClickCell, 1, 0, 1, 10, 10, ps::kDeleteColumns, 1,
                0, 0, ps::kUndo, ps::kPaint, ps::kProperties, 0, 0, 0, 0x04, 0, 0, 0, 7, 0, 0, ps::kPaint})},
      // Tables deleted with the page's text, typed over, brought back by undo.
      {"text", grid + fixed + textFields + others,
       "<Z S0 >un " + table0 + cells({"a", "b", "c", "d"}) + "<Z S0 >deux " + table1 + cells({"e", "f", "g"}) +
           "<Z S0 >trois",
       ps::Raw({60, ps::kSelectText, 0, 0, 1, 2, ps::kKey, ps::kDelete, ps::kAddRows, 0, 0, 0, ps::kUndo,
                ps::kSelectText, 1, 3, 2, 1, ps::kType, 1, 'Q', 'R', ps::kUndo, ps::kRedo, ps::kKey, ps::kBackspace,
                ps::kPaint, ps::kUndo})},
      // The same table named twice, and free objects before the text.
      {"twice", grid + hostile + checkBoxes + others,
       "<Z S0 f0 >" + table0 + cells({"a", "b", "c", "d"}) + "<Z S0 >" + table0 + cells({"e", "f", "g", "h"}) +
           table1 + "<@>" + field0,
       ps::Raw({70, ps::kAddRows, 1, 0, 0, ps::kClickCell, 0, 1, 1, 0, 0, ps::kType, 0, 'k', ps::kDeleteColumns, 0, 0,
                0, ps::kPaint, ps::kUndo, ps::kUndo, ps::kToggleCheck, 0})},
  };
  for (const Seed& seed : seeds) {
    std::ofstream out(folder / seed.name, std::ios::binary);
    out.write(seed.records.data(), static_cast<std::streamsize>(seed.records.size()));
    out.write(seed.markup.data(), static_cast<std::streamsize>(seed.markup.size()));
    out.put('\0');
    out.write(seed.script.data(), static_cast<std::streamsize>(seed.script.size()));
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--pictures") return WritePictureSeeds(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--markup") return WriteMarkupSeeds(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--editing") return WriteEditingSeeds(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--page") return WritePageSeeds(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n       make_fuzz_seeds --pictures FOLDER\n"
                 "       make_fuzz_seeds --markup FOLDER\n       make_fuzz_seeds --editing FOLDER\n"
                 "       make_fuzz_seeds --page FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "make_fuzz_seeds: cannot create %s\n", folder.c_str());
    return 1;
  }
  auto at = [&](const char* name) { return (folder / name).string(); };

  FakePlatform fake;
  struct Seed {
    const char* name;
    Parts parts;
  };
  const Seed seeds[] = {
      {"new.yka", {}},
      {"pages.yka", {.pages = true}},
      {"links.yka", {.pages = true, .links = true}},
      {"pictures.yka", {.pages = true, .pictures = true}},
      {"full.yka", {.pages = true, .links = true, .pictures = true}},
      {"legacy-kinds.yka", {.pages = true, .legacyKinds = true}},
  };
  int written = 0;
  for (const Seed& s : seeds) {
    if (!SaveDocument(fake, s.parts, at(s.name))) return 1;
    ++written;
  }

  const Bytes full = ReadAll(at("full.yka"));
  const Bytes legacy = ReadAll(at("legacy-kinds.yka"));
  const Layout l = LayoutOf(full);
  const size_t blobBase = l.recordArea + l.recordBytes;
  struct Variant {
    const char* name;
    Bytes bytes;
  };
  const Variant variants[] = {
      {"version1.yka", ToVersion1(legacy)},
      {"truncated-records.yka", Prefix(full, l.recordArea + l.recordBytes / 2)},
      {"truncated-blobs.yka", Prefix(full, blobBase + (full.size() - blobBase) / 2)},
  };
  for (const Variant& v : variants) {
    if (!WriteAll(at(v.name), v.bytes)) {
      std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", at(v.name).c_str());
      return 1;
    }
    ++written;
  }
  std::printf("%d seeds in %s\n", written, folder.c_str());
  return 0;
}
