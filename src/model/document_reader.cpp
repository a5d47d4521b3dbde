// Reading a document file.
//
//   OFFSET          SIZE        MEANING
//   0               1978        header (N, the largest kind index, at 1620)
//   1978            12 (N + 1)  per kind: record offset, record size, record count
//   1990 + 12N      4           E, the size of the record area
//   D = 1994 + 12N  E           records; record i of kind k at D + offset[k] + i * size[k]
//   D + E           rest        blobs; record blob positions count from D + E
//
// Every offset, size and count is checked against the end of the file before
// it is used; a file that fails a check is reported as unreadable. A file
// shorter than its own tables say is damaged: a normal open refuses it, a
// salvaging open keeps what is there and names every object lost or cut.
#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "common/file_names.h"
#include "common/hex_id.h"
#include "common/short_string.h"
#include "model/document.h"
#include "model/document_prefetch.h"

namespace tolvane {

namespace {

constexpr uint64_t kTableStart = hdr::kSize;
constexpr uint32_t kMinRecordSize = 28;

struct KindEntry {
  uint32_t offset = 0, size = 0, count = 0;
};

// A file that cannot be read as a document, with where it was found.
struct Corrupt : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Refusal { None, Unrecognized, TooOld, Unsupported };

std::string ObjectName(int kind, int64_t slot) { return std::string(KindName(kind)) + " " + std::to_string(slot); }

// The generation of objects older than their file's format: the save before
// this one (a hostile counter at its lowest stays there).
int32_t PreviousSave(int32_t counter) { return counter > INT32_MIN ? counter - 1 : counter; }

}  // namespace

// Reads byte ranges through one reusable buffer, so that many small
// neighbouring records and blobs cost a few large reads.
class Window {
 public:
  Window(const ReadableFile& file, size_t capacity)
      : file_(file), capacity_(capacity), buffer_(new uint8_t[capacity]) {}
  size_t capacity() const { return capacity_; }
  // n bytes at pos, valid until the next call; nothing past the end or on a read error.
  const uint8_t* Get(uint64_t pos, size_t n) {
    if (n > capacity_) return nullptr;
    if (pos >= start_ && pos + n <= start_ + length_) return buffer_.get() + (pos - start_);
    const uint64_t size = file_.Size();
    if (pos > size || size - pos < n) return nullptr;
    const size_t length = static_cast<size_t>(std::min<uint64_t>(capacity_, size - pos));
    if (!file_.ReadAt(pos, buffer_.get(), length)) {
      length_ = 0;
      return nullptr;
    }
    start_ = pos;
    length_ = length;
    return buffer_.get();
  }

 private:
  const ReadableFile& file_;
  size_t capacity_;
  std::unique_ptr<uint8_t[]> buffer_;
  uint64_t start_ = 0;
  size_t length_ = 0;
};

// Small enough that its pages stay few, large enough that reads stay few.
constexpr size_t kWindowBytes = 256 << 10;
// Below this many bytes of blobs to copy, a second thread costs more than it saves.
constexpr uint64_t kSharedCopyBytes = 4 << 20;

class DocumentReader {
 public:
  // With `losses`, a file cut short is salvaged: what lies past its end is
  // dropped and named there, instead of failing the open.
  DocumentReader(TYKAset& doc, std::shared_ptr<ReadableFile> file, const std::string& path,
                 std::vector<std::string>* losses)
      : doc_(doc), file_(std::move(file)), path_(path), size_(file_->Size()), window_(*file_, kWindowBytes),
        losses_(losses) {}

  Refusal Read();

 private:
  // An object whose blobs are still to be read, and what its stored record size was.
  struct Loaded {
    TYKAoggetto* object;
    uint32_t storedSize;
    bool discard;
    bool rename;  // an older record whose file name is made unique
  };
  // One blob an object claims, at its absolute position in the file.
  enum class Blob : uint8_t { Content, Attributes, Lazy };
  struct BlobRead {
    uint64_t position;
    uint32_t size;
    TYKAoggetto* object;
    Blob what;
  };

  // One kind's records in the file and the entries of loaded_ they fill.
  struct RecordRun {
    int kind;
    uint32_t size, count;
    uint64_t first;
    size_t start;
  };
  void PlanRecords(int kind, const KindEntry& e, uint64_t recordArea);
  // Makes the objects of every run and plans their blobs; true when some file
  // name is to be made unique.
  bool LoadRecords();
  // Runs work(window, 0, split) here and work(its own window, split, end) on
  // a second thread when there is a second core; else all of it here.
  template <typename Work>
  void Share(size_t split, size_t end, Work work);
  // Returns true when the object's file name is to be made unique.
  bool Upgrade(TYKAoggetto& o, uint32_t storedSize);
  void MakeFileNamesUnique();
  void PlanBlobs(Loaded& l);
  void PlanBlob(TYKAoggetto& o, int64_t pos, int64_t size, Blob what);
  void ReadPlannedBlobs();
  // Copies blobs_[from, to) into their objects through the given window.
  void CopyBlobs(Window& window, size_t from, size_t to);
  void Finish(Loaded& l);
  void ConvertVersion1();
  void Lost(const std::string& what) { losses_->push_back(what); }

  TYKAset& doc_;
  std::shared_ptr<ReadableFile> file_;
  std::string path_;
  uint64_t size_;
  Window window_;
  uint64_t blobBase_ = 0;
  int version_ = 2;
  int32_t counter_ = 2;
  std::vector<Loaded> loaded_;
  std::vector<BlobRead> blobs_;
  std::vector<std::string>* losses_;
  std::vector<RecordRun> runs_;
};

Refusal DocumentReader::Read() {
  DocumentHeader& h = doc_.header_;
  if (!file_->ReadAt(0, h.bytes, hdr::kSize)) throw Corrupt("header: cannot be read");
  if (AnsiUpperCase(std::string_view(reinterpret_cast<const char*>(h.bytes), 4)) != "TOLP")
    return Refusal::Unrecognized;
  version_ = h.Version();
  const int n = h.LastKind();
  if (version_ >= 3 || n >= 27) return Refusal::Unsupported;
  if (version_ == 1) {
    if (n <= 7) return Refusal::TooOld;
    h.SetVersion1Defaults();
    h.SetShort(hdr::kExportPrefix, 17, ExportPrefixFromFileName(path_, 8));
  }
  counter_ = h.SaveCounter();

  const uint64_t tableSize = 12ull * static_cast<uint64_t>(n + 1);
  const uint64_t recordArea = kTableStart + tableSize + 4;
  if (recordArea > size_) throw Corrupt("kind table: runs past the end of the file");
  Bytes table(static_cast<size_t>(tableSize + 4));
  if (!file_->ReadAt(kTableStart, table.data(), table.size())) throw Corrupt("kind table: cannot be read");
  const uint64_t e = GetU32(table.data(), static_cast<size_t>(tableSize));
  if (recordArea + e > size_) {
    if (!losses_)
      throw Corrupt("record area: " + std::to_string(recordArea + e - size_) + " bytes missing at the end of the file");
    // The records lost are named kind by kind as they are read.
    Lost("record area: cut to " + std::to_string(size_ - recordArea) + " of " + std::to_string(e) + " bytes");
  }
  blobBase_ = recordArea + e;

  std::vector<KindEntry> entries(static_cast<size_t>(n + 1));
  std::vector<std::pair<uint64_t, uint64_t>> regions;
  for (int k = 0; k <= n; ++k) {
    KindEntry& entry = entries[static_cast<size_t>(k)];
    entry.offset = GetU32(table.data(), static_cast<size_t>(12 * k));
    entry.size = GetU32(table.data(), static_cast<size_t>(12 * k + 4));
    entry.count = GetU32(table.data(), static_cast<size_t>(12 * k + 8));
    const std::string where = "kind " + std::to_string(k) + ": ";
    // Kinds without records (the unused ones) are not read at all.
    if (entry.count == 0 || RecordSize(k) == 0) continue;
    if (entry.count > static_cast<uint32_t>(kMaxSlots)) throw Corrupt(where + "more slots than an id can name");
    // No kind's record, today's or an older one, is shorter than this; the
    // floor keeps the objects a file can ask for in proportion to its size.
    if (entry.size < kMinRecordSize) throw Corrupt(where + "records shorter than any kind's record");
    const uint64_t end = static_cast<uint64_t>(entry.offset) + static_cast<uint64_t>(entry.size) * entry.count;
    if (end > e) throw Corrupt(where + "records run past the record area");
    regions.emplace_back(entry.offset, end);
  }
  std::sort(regions.begin(), regions.end());
  for (size_t i = 1; i < regions.size(); ++i)
    if (regions[i].first < regions[i - 1].second) throw Corrupt("kind table: record regions overlap");

  for (int k = 0; k <= std::min(n, 26); ++k)
    if (RecordSize(k) > 0 && entries[static_cast<size_t>(k)].count > 0)
      PlanRecords(k, entries[static_cast<size_t>(k)], recordArea);
  loaded_.resize(runs_.empty() ? 0 : runs_.back().start + runs_.back().count);
  blobs_.reserve(2 * loaded_.size());
  if (LoadRecords()) MakeFileNamesUnique();
  ReadPlannedBlobs();
  for (Loaded& l : loaded_) Finish(l);

  if (doc_.lists_[stileParagrafo].empty()) doc_.CreateDefaultStyles();
  if (version_ == 1) ConvertVersion1();
  doc_.LoadDefaultStyles();

  const int32_t pages = doc_.KindCount(testoHtml);
  for (size_t field : {hdr::kSummaryPage, hdr::kCoverPage}) {
    int32_t id = h.I32(field);
    if (id < 0 || id >= pages) h.SetI32(field, 0);
  }
  doc_.blobBase_ = blobBase_;
  return Refusal::None;
}

void DocumentReader::PlanRecords(int kind, const KindEntry& e, uint64_t recordArea) {
  const size_t take = std::min<size_t>(e.size, kRecordBytes);
  uint32_t count = e.count;
  const uint64_t first = recordArea + e.offset;
  // Only a salvage gets here with records past the end: a file is cut in one
  // place, so they are the last slots of the kind.
  if (first + static_cast<uint64_t>(count - 1) * e.size + take > size_) {
    if (!losses_) throw Corrupt("kind " + std::to_string(kind) + ": records run past the end of the file");
    count = first + take > size_ ? 0 : static_cast<uint32_t>((size_ - first - take) / e.size + 1);
    Lost(ObjectName(kind, count) + (count + 1 < e.count ? " to " + std::to_string(e.count - 1) : "") +
         ": record lost");
  }
  doc_.lists_[static_cast<size_t>(kind)].resize(count);
  const size_t start = runs_.empty() ? 0 : runs_.back().start + runs_.back().count;
  runs_.push_back({kind, e.size, count, first, start});
}

bool DocumentReader::LoadRecords() {
  bool renames = false;
  for (const RecordRun& run : runs_) {
    auto& list = doc_.lists_[static_cast<size_t>(run.kind)];
    const size_t take = std::min<size_t>(run.size, kRecordBytes);
    for (size_t index = run.start; index < run.start + run.count; ++index) {
      const auto slot = static_cast<uint32_t>(index - run.start);
      const uint8_t* stored = window_.Get(run.first + static_cast<uint64_t>(slot) * run.size, take);
      if (!stored) throw Corrupt("kind " + std::to_string(run.kind) + ": records cannot be read");
      auto o = TYKAoggetto::Create(run.kind, &doc_);
      o->SetRegistration(static_cast<TOggettiHel>(run.kind), static_cast<int32_t>(slot), true);
      std::memcpy(o->Record(), stored, take);
      const bool rename = Upgrade(*o, run.size);
      renames = renames || rename;
      loaded_[index] = {o.get(), run.size, false, rename};
      list[slot] = std::move(o);
      // While the record is in the cache. Making names unique never empties
      // one, so nothing read here changes before the blobs are read.
      PlanBlobs(loaded_[index]);
    }
  }
  return renames;
}

template <typename Work>
void DocumentReader::Share(size_t split, size_t end, Work work) {
  // The helper takes [split, end) through a window of its own; each side
  // writes only the entries of its own range.
  std::exception_ptr failure;
  std::thread helper;
  if (split > 0 && split < end && doc_.readShared && std::thread::hardware_concurrency() > 1) {
    try {
      helper = std::thread([this, split, end, &work, &failure] {
        try {
          Window window(*file_, kWindowBytes);
          work(window, split, end);
        } catch (...) {
          failure = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had: all of it here.
    }
  }
  struct Join {
    std::thread& thread;
    ~Join() {
      if (thread.joinable()) thread.join();
    }
  } join{helper};
  if (helper.joinable()) {
    work(window_, 0, split);
    helper.join();
  } else {
    work(window_, 0, end);
  }
  if (failure) std::rethrow_exception(failure);
}

namespace {

// File names compared without case, as a flat table of hashes: a lookup is a
// probe or two in one array, where a set of strings chases a pointer per step.
class FileNameSet {
 public:
  explicit FileNameSet(size_t expected) {
    size_t capacity = 64;
    while (capacity < 2 * expected) capacity <<= 1;
    slots_.resize(capacity);
    names_.reserve(expected);
  }
  bool Contains(std::string_view name) const { return Find(AnsiUpperCase(name)).second; }
  // False when the name was there already.
  bool Insert(std::string_view name) {
    AnsiString upper = AnsiUpperCase(name);
    const auto [slot, found] = Find(upper);
    if (found) return false;
    const uint64_t hash = Hash(upper);
    names_.push_back(std::move(upper));
    if (2 * names_.size() > slots_.size()) Grow();
    else slots_[slot] = {static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(names_.size())};
    return true;
  }

 private:
  // Eight bytes a slot, so that the table of a large document stays in the cache.
  struct Slot {
    uint32_t tag = 0;   // the hash's high half
    uint32_t name = 0;  // 1 + index into names_; 0: empty
  };
  std::pair<size_t, bool> Find(const AnsiString& upper) const {
    const uint64_t hash = Hash(upper);
    const auto tag = static_cast<uint32_t>(hash >> 32);
    for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.name == 0) return {i, false};
      if (slot.tag == tag && names_[slot.name - 1] == upper) return {i, true};
    }
  }
  static uint64_t Hash(std::string_view upper) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (char c : upper) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    // The multiplications only carry bits upwards: mix the high ones down,
    // since the slot comes from the low ones.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 33);
  }
  void Place(uint64_t hash, uint32_t name) {
    size_t i = hash & (slots_.size() - 1);
    while (slots_[i].name != 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = {static_cast<uint32_t>(hash >> 32), name};
  }
  // Places every name again, the last one added included.
  void Grow() {
    slots_.assign(slots_.size() * 2, Slot{});
    for (size_t i = 0; i < names_.size(); ++i) Place(Hash(names_[i]), static_cast<uint32_t>(i + 1));
  }
  std::vector<Slot> slots_;
  std::vector<AnsiString> names_;
};

}  // namespace

void DocumentReader::MakeFileNamesUnique() {
  // In load order, a name already used by an object in use loaded before is
  // replaced. This runs once all records are in, so that the names stay in the
  // cache instead of being pushed out by every record loaded in between.
  size_t named = 0;
  for (int kind : {zipLink, genLink, immagine, mappaClic}) named += doc_.lists_[static_cast<size_t>(kind)].size();
  FileNameSet used(named);
  for (size_t i = 0; i < loaded_.size(); ++i) {
    const Loaded& l = loaded_[i];
    // The records were loaded long ago and have left the cache: ask ahead.
    if (i + 8 < loaded_.size()) {
      const uint8_t* ahead = loaded_[i + 8].object->Record();
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + picture_rec::kFileName);
    }
    TYKAoggetto& o = *l.object;
    const int kind = o.Kind();
    const bool link = kind == zipLink || kind == genLink;
    if (!link && kind != immagine && kind != mappaClic) continue;
    const size_t field = link ? link_rec::kCaption : picture_rec::kFileName;
    const size_t size = link ? link_rec::kFileNameSize : picture_rec::kFileNameSize;
    const AnsiString stored = o.ShortString(field, size);
    AnsiString name = ExtractFileName(stored);
    const bool inUse = !o.IsFree();
    if (!l.rename) {
      if (inUse) used.Insert(name);
      continue;
    }
    // A free object's name is made unique too, but does not count as used.
    std::optional<AnsiString> ext;  // worked out at the first clash only
    while (inUse ? !used.Insert(name) : used.Contains(name)) {
      if (!ext) ext = ExtractFileExt(name);
      name = "ed" + HexDigits(doc_.platform_.random.Below(0x1000000), 6) + *ext;
    }
    if (name != stored) o.SetShortString(field, size, name);
  }
}

bool DocumentReader::Upgrade(TYKAoggetto& o, uint32_t s) {
  bool rename = false;
  switch (o.Kind()) {
    case testoHtml:
      if (s <= 242) {
        o.SetU16(page_rec::kLanguage, 1036);
        o.SetU8(page_rec::kMarkupVersion, 1);
        o.SetI32(page_rec::kGeneration, PreviousSave(counter_));
        o.SetU8(200, 0);
        o.SetI16(221, 5);
        o.SetI32(page_rec::kNextScene, -1);
        o.SetI32(page_rec::kHeaderPage, -1);
        o.SetI32(page_rec::kFooterPage, -1);
        o.SetI32(223, -1);
        o.SetU8(page_rec::kPassword, 0);
      }
      break;
    case internetLink:
      if (o.State() < 5 || o.State() > 8) {
        AnsiString address = o.ObjectCaption();
        if (AnsiStartsWithText(address, "tolvane:")) o.SetState(6);
        else if (AnsiStartsWithText(address, "http:")) o.SetState(7);
        else if (AnsiStartsWithText(address, "mailto:")) o.SetState(8);
      }
      break;
    case zipLink:
    case genLink:
      if (s <= 92) {
        o.SetI32(link_rec::kGeneration, PreviousSave(counter_));
        rename = true;
      }
      break;
    case immagine:
      if (s <= 666) {
        o.SetI32(picture_rec::kPreviousSlot, -1);
        o.SetU8(picture_rec::kLastByte, 0);
        o.SetI32(picture_rec::kGeneration, PreviousSave(counter_));
      }
      [[fallthrough]];
    case mappaClic:
      if (o.Kind() == mappaClic || s <= 666)
        rename = !o.ShortString(picture_rec::kFileName, picture_rec::kFileNameSize).empty();
      break;
    case tabellaHtml:
      if (s <= 219) {
        o.SetU8(219, 1);
        o.SetI16(56, 300);
        std::memset(o.Record() + 5, 0, 50);
        o.SetU8(55, 1);
      }
      break;
    case bottoneCGI:
      if (s < 195) o.SetI32(186, -1);
      break;
    case multiMedia:
      if (o.State() != 5 && o.State() != 6) {
        int32_t linked = o.I32(media_rec::kLink);
        if (linked != -1) o.SetI32(media_rec::kLink, MakeObjectId(3, SlotOfId(linked)));
      }
      break;
    default: break;
  }
  return rename;
}

void DocumentReader::PlanBlobs(Loaded& l) {
  TYKAoggetto& o = *l.object;
  const int kind = o.Kind();
  if (kind == immagine && l.storedSize <= 666 &&
      o.ShortString(picture_rec::kFileName, picture_rec::kFileNameSize).empty()) {
    l.discard = true;
    return;
  }
  // Free slots hold no blobs: the writer never writes them.
  if (o.IsFree()) return;
  const BlobFields f = BlobFieldsOf(kind);
  if (f.contentPos >= 0) {
    int64_t pos = o.I32(static_cast<size_t>(f.contentPos));
    int64_t size = f.contentSize16 ? o.U16(static_cast<size_t>(f.contentSize))
                                   : o.I32(static_cast<size_t>(f.contentSize));
    if (f.contentSize16 && o.I32(table_rec::kHasContent) == 0) size = 0;
    // Embedded files and pictures stay in the file until they are needed.
    PlanBlob(o, pos, size, HasLazyContent(kind) ? Blob::Lazy : Blob::Content);
  }
  if (f.attrPos >= 0)
    PlanBlob(o, o.I32(static_cast<size_t>(f.attrPos)), o.I32(static_cast<size_t>(f.attrSize)), Blob::Attributes);
}

void DocumentReader::PlanBlob(TYKAoggetto& o, int64_t pos, int64_t size, Blob what) {
  // A negative position or an empty blob is no blob.
  if (pos < 0 || size <= 0) return;
  const uint64_t at = blobBase_ + static_cast<uint64_t>(pos);
  uint64_t length = static_cast<uint64_t>(size);
  if (at > size_ || size_ - at < length) {
    const std::string name = ObjectName(o.Kind(), o.Slot()) + (what == Blob::Attributes ? ": attributes" : ": content");
    if (!losses_) throw Corrupt(name + " runs past the end of the file");
    if (at >= size_) {
      Lost(name + " lost");
      return;
    }
    Lost(name + " cut to " + std::to_string(size_ - at) + " of " + std::to_string(length) + " bytes");
    length = size_ - at;
  }
  blobs_.push_back({at, static_cast<uint32_t>(length), &o, what});
}

void DocumentReader::ReadPlannedBlobs() {
  // In file order the blobs of neighbouring objects share window reads. The
  // writer puts them in object order, so a file of ours needs no sorting.
  auto before = [](const BlobRead& a, const BlobRead& b) { return a.position < b.position; };
  if (!std::is_sorted(blobs_.begin(), blobs_.end(), before)) std::stable_sort(blobs_.begin(), blobs_.end(), before);
  // The writer never shares bytes between blobs: a file whose objects claim the
  // same bytes would make each of them copy those bytes again on every save.
  uint64_t claimed = 0;
  const BlobRead* previous = nullptr;
  for (BlobRead& b : blobs_) {
    if (previous && b.position < claimed) {
      const std::string name = ObjectName(b.object->Kind(), b.object->Slot()) +
                               (b.what == Blob::Attributes ? ": attributes" : ": content");
      const std::string other = ObjectName(previous->object->Kind(), previous->object->Slot());
      if (!losses_) throw Corrupt(name + " overlaps the blob of " + other);
      Lost(name + " lost: it overlaps the blob of " + other);
      b.object = nullptr;
      continue;
    }
    claimed = b.position + b.size;
    previous = &b;
  }
  uint64_t copied = 0;
  for (BlobRead& b : blobs_) {
    if (b.object && b.what == Blob::Lazy) {
      b.object->SetLazyContent({file_, b.position, b.size});
      b.object = nullptr;
    }
    if (b.object) copied += b.size;
  }

  // Copying blobs out is bound by the first touch of the memory they go to. A
  // large document shares that with a second core: each thread takes half of
  // the bytes and, where an object's two blobs fall on both sides, sets only
  // its content or only its attributes, so no two threads write one member.
  size_t split = blobs_.size();
  if (copied >= kSharedCopyBytes) {
    uint64_t first = 0;
    for (split = 0; split < blobs_.size() && first < copied / 2; ++split)
      if (blobs_[split].object) first += blobs_[split].size;
  }
  Share(split, blobs_.size(), [this](Window& window, size_t from, size_t to) { CopyBlobs(window, from, to); });
  blobs_ = {};
}

void DocumentReader::CopyBlobs(Window& window, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    const BlobRead& b = blobs_[i];
    if (!b.object) continue;
    Bytes bytes;
    if (const uint8_t* p = window.Get(b.position, b.size)) {
      bytes.assign(p, p + b.size);
    } else {
      bytes.resize(b.size);
      if (!file_->ReadAt(b.position, bytes.data(), bytes.size())) continue;  // a read error leaves no blob
    }
    if (b.what == Blob::Attributes) b.object->SetAttributes(std::move(bytes));
    else b.object->SetContent(std::move(bytes));
  }
}

void DocumentReader::Finish(Loaded& l) {
  TYKAoggetto& o = *l.object;
  if (o.Kind() == testoHtml && l.storedSize < 243 && !o.IsFree() && !o.HasContent()) l.discard = true;
  // Placed images keep 20 more record bytes in the binary part of their attributes.
  if (o.Kind() == immagineNew && placed_rec::HasExtendedData(o.U8(placed_rec::kMapMode))) {
    Bytes binary = o.AttributeBinary();
    if (binary.size() == placed_rec::kExtendedSize) {
      std::memcpy(o.Record() + placed_rec::kExtendedStart, binary.data(), binary.size());
      o.SetAttributeBinary({});
    }
  }
  if (l.discard) {
    o.Clear();
    o.DropContent();
    o.SetAttributes(std::nullopt);
  }
}

void DocumentReader::ConvertVersion1() {
  auto convert = [&](int from, TOggettiHel to) {
    auto& list = doc_.lists_[static_cast<size_t>(from)];
    for (auto& old : list) {
      if (!old || old->IsFree()) continue;
      const int32_t oldId = old->ObjectId();
      auto fresh = TYKAoggetto::Create(to, &doc_);
      fresh->CopyCoreFrom(*old);
      fresh->SetRegistration(to, -1, false);
      if (to == immagine) {
        fresh->SetI32(picture_rec::kPreviousSlot, old->Slot());
        fresh->SetU8(picture_rec::kLastByte, 0);
        fresh->SetI32(picture_rec::kGeneration, PreviousSave(counter_));
      }
      TYKAoggetto* placed = doc_.Register(std::move(fresh), doc_.KindCount(to));
      if (placed) doc_.remap_.emplace_back(oldId, placed->ObjectId());
    }
    list.clear();
  };
  convert(mappaClic, immagine);
  convert(zipLink, genLink);
}

bool TYKAset::Open(const std::string& path) { return OpenFile(path, nullptr); }

void TYKAset::TakeOver(TYKAset& read) {
  header_ = read.header_;
  lists_ = std::move(read.lists_);
  retired_ = std::move(read.retired_);
  remap_ = std::move(read.remap_);
  defaultStyles_ = read.defaultStyles_;
  fileName_ = read.fileName_;
  file_ = std::move(read.file_);
  blobBase_ = read.blobBase_;
  for (auto& list : lists_)
    for (auto& o : list)
      if (o) o->SetDocument(this);
  for (auto& o : retired_) o->SetDocument(this);
  read.ResetContent();
}

bool TYKAset::OpenSalvaging(const std::string& path, std::vector<std::string>& losses) {
  losses.clear();
  return OpenFile(path, &losses);
}

bool TYKAset::OpenFile(const std::string& path, std::vector<std::string>* losses) {
  FileSystem& fs = platform_.files;
  if (!fs.Exists(path)) {
    platform_.messages.ShowWarning(path + " n'existe pas");
    return false;
  }
  platform_.ui.ProcessPendingMessages(25);
  Close();
  platform_.ui.ProcessPendingMessages(25);
  WaitCursor wait(platform_.ui);
  openProblem_.clear();
  if (DocumentPrefetch* ahead = std::exchange(prefetch_, nullptr);
      ahead && !losses && ahead->Path() == path && ahead->HandTo(*this)) {
    if (OnAfterNew) OnAfterNew();
    modified_ = false;
    return true;
  }

  auto fail = [&](const std::string& message, const std::string& problem) {
    New();
    openProblem_ = problem;
    platform_.messages.ShowInformation(message);
    return false;
  };
  const std::string readError = "Erreur à la lecture du fichier : " + path;

  std::shared_ptr<ReadableFile> file = fs.OpenRead(path);
  if (!file) return fail(readError, "the file cannot be opened for reading");
  if (file->Size() == 0) {
    New();
    header_.SetShort(hdr::kExportPrefix, 17, ExportPrefixFromFileName(path, 16));
    fileName_ = path;
    file_ = std::move(file);
    modified_ = false;
    return true;
  }
  if (file->Size() < hdr::kSize) return fail(readError, "shorter than a document header");

  Refusal refusal = Refusal::None;
  try {
    DocumentReader reader(*this, file, path, losses);
    refusal = reader.Read();
  } catch (const Corrupt& c) {
    return fail(readError, c.what());
  } catch (const std::bad_alloc&) {
    return fail(readError, "not enough memory");
  }
  switch (refusal) {
    case Refusal::Unrecognized: return fail("Format non reconnu.", "not a document file");
    case Refusal::TooOld:
      return fail(
          "Attenzione: file salvato con una versione del programma\ranteriore alla 0.98. Non più "
          "supportato. UNSUPPORTED\r",
          "written by a version older than 0.98");
    case Refusal::Unsupported:
      return fail(
          "Fichier non supporté.\rVeuillez vous procurer une version plus récente du programme sur le "
          "site web de Kelmori.",
          "written by a newer version");
    case Refusal::None: break;
  }
  fileName_ = path;
  file_ = std::move(file);
  if (OnAfterNew) OnAfterNew();
  modified_ = false;
  return true;
}

std::string TYKAset::ReadForeignPageTitle(const std::string& path, int32_t pageId) {
  auto file = platform_.files.OpenRead(path);
  if (!file || file->Size() < hdr::kSize) return {};
  uint8_t header[hdr::kSize];
  if (!file->ReadAt(0, header, sizeof header)) return {};
  if (AnsiUpperCase(std::string_view(reinterpret_cast<const char*>(header), 4)) != "TOLP") return {};
  if (GetU16(header, hdr::kVersion) > 2) return {};
  const int n = header[hdr::kLastKind];
  const int kind = KindOfId(pageId);
  const uint32_t slot = static_cast<uint32_t>(SlotOfId(pageId));
  if (kind > n) return {};
  uint8_t entry[12];
  if (!file->ReadAt(kTableStart + 12ull * static_cast<uint64_t>(kind), entry, sizeof entry)) return {};
  const uint32_t offset = GetU32(entry, 0), size = GetU32(entry, 4), count = GetU32(entry, 8);
  if (slot >= count || size == 0) return {};
  uint8_t record[kRecordBytes];
  std::memset(record, 0xFF, sizeof record);
  const uint64_t pos = kTableStart + 12ull * static_cast<uint64_t>(n + 1) + 4 + offset +
                       static_cast<uint64_t>(slot) * size;
  const size_t take = std::min<size_t>(size, kRecordBytes);
  if (!file->ReadAt(pos, record, take)) return {};
  if (kind != testoHtml || take < 6) return {};
  return ReadShortString(record, page_rec::kCaption, std::min<size_t>(page_rec::kCaptionSize, take - 5));
}

}  // namespace tolvane
