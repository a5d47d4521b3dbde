// bench_document [--quick] [FOLDER]
// bench_document --build-only OUT.yka   (the large document alone)
//
// Builds a large document through the model, saves it into FOLDER, then times
// opening and saving it against the plain file work they cannot avoid:
//   open   in a fresh process, against one sequential read of the record area
//          and the page blobs (also in a fresh process), both cache-warm;
//   save   TYKAset::Save to a new path, against copying the file and syncing it;
//   memory what the open adds to a fresh process, against the page markup, the
//          attribute streams and one in-memory record per object.
//   older  a document of 40,000 pictures whose records have the size of an
//          older format (their file names are checked for uniqueness as they
//          load), against the same document in today's record size.
// Each measure runs several rounds, interleaved; the median is reported.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_site.h"
#include "model/document.h"

using namespace tolvane;

namespace {

// Each measure is taken this many times and reported by its median. With 5 rounds, Median picks
// the third-fastest value.
constexpr int kRounds = 5;
// Targets are the highest acceptable ratio of our figure to its floor, and a row is met when ratio
// <= target. For example, an open of 1.8 s against a 1.2 s floor gives 1.5x and just meets this
// one.
constexpr double kOpenTarget = 1.5;
constexpr double kSaveTarget = 2.0;
constexpr double kMemoryTarget = 1.3;
constexpr double kOlderTarget = 1.5;
// Picture count for the older-record comparison. Runs with fewer than 10,000 pages (--quick) use a
// tenth of it, 4,000.
constexpr int kOlderPictures = 40000;

// ---- measuring

using Clock = std::chrono::steady_clock;

// Uses steady_clock, so a change of the wall clock during a round cannot distort the interval.
double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The second field of /proc/self/statm is resident pages, so it is multiplied by the page size.
// Returns -1 if the file cannot be read or parsed.
int64_t ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  long long size = 0, resident = 0;
  int got = std::fscanf(f, "%lld %lld", &size, &resident);
  std::fclose(f);
  return got == 2 ? resident * ::sysconf(_SC_PAGESIZE) : -1;
}

int64_t PeakResidentBytes() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  // On Linux ru_maxrss is in kilobytes, hence the factor 1024.
  return static_cast<int64_t>(u.ru_maxrss) * 1024;
}

// Takes a copy so the caller's round order, printed later, is kept. Picks index size/2, which is
// the upper middle for even counts; an empty vector gives 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

bool ReadFully(int fd, uint64_t pos, void* buffer, size_t n) {
  auto* out = static_cast<char*>(buffer);
  while (n > 0) {
    // pread reads at an explicit offset without moving the file position. The loop covers short
    // reads, and a result of 0 (end of file before n bytes) or -1 ends it with false.
    ssize_t got = ::pread(fd, out, n, static_cast<off_t>(pos));
    if (got <= 0) return false;
    out += got;
    pos += static_cast<uint64_t>(got);
    n -= static_cast<size_t>(got);
  }
  return true;
}

// Reads a whole file once so that every timed run finds it in the page cache.
bool WarmCache(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<char> buffer(1 << 20);
  ssize_t got;
  while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
  }
  ::close(fd);
  // read returns 0 only at end of file, so a final -1 (an error) reports failure.
  return got == 0;
}

// ---- the document

// A small fast generator: the content only has to be varied, not good.
struct Random {
  uint64_t state;
  // Adds a fixed odd step to the state, then scrambles the sum with xor-shifts and multiplies. The
  // same seed always yields the same sequence.
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Returns 0..n-1 by remainder; n must not be 0.
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
};

// Appends sentences until the text reaches at least `target` bytes, so it can overshoot by one
// sentence; the reserve leaves 256 bytes for that. Each sentence starts with the "<Z S0 >" tag and
// has 8 to 31 words, the first capitalised and the last followed by '.'.
std::string PageMarkup(Random& rng, size_t target) {
  static const char* const kWords[] = {
      "the",     "site",   "editor",  "page",     "picture", "river",  "garden", "morning", "letter",
      "window",  "travel", "harbour", "lantern",  "market",  "winter", "summer", "bridge",  "quiet",
      "village", "across", "under",   "between",  "through", "bright", "narrow", "ancient", "wooden",
      "stone",   "silver", "green",   "evening",  "rain",    "road",   "houses", "music",   "people",
      "walked",  "opened", "carried", "remembered"};
  constexpr size_t kWordCount = sizeof kWords / sizeof kWords[0];
  std::string markup;
  markup.reserve(target + 256);
  while (markup.size() < target) {
    markup += "<Z S0 >";
    const uint32_t words = 8 + rng.Below(24);
    for (uint32_t w = 0; w < words; ++w) {
      std::string word = kWords[rng.Below(kWordCount)];
      // Works because every word in the table is lowercase ASCII.
      if (w == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
      markup += word;
      markup += w + 1 < words ? ' ' : '.';
    }
  }
  return markup;
}

struct Shape {
  int pages;
  int pictures;
};

// Byte totals gathered from the built document: the memory floor, the length FloorOnly reads, and
// the figures printed in the header line.
struct Needed {
  uint64_t markupBytes = 0;     // page content
  uint64_t attributeBytes = 0;  // every attribute stream
  uint64_t pageBlobBytes = 0;   // page content and attributes: the blobs a reader must load
  uint64_t pictureBytes = 0;
  uint64_t objects = 0;
  // The memory floor: markup plus attribute streams plus one kRecordBytes record per counted
  // object.
  uint64_t Total() const { return markupBytes + attributeBytes + objects * kRecordBytes; }
};

// Walks every slot of every kind. Slots that are null or free add no bytes.
Needed CountNeeded(const TYKAset& doc) {
  Needed n;
  for (int kind = 0; kind <= kLastFileKind; ++kind) {
    // Adds the whole slot count before the loop, so `objects` includes free slots.
    n.objects += static_cast<uint64_t>(doc.KindCount(kind));
    for (int slot = 0; slot < doc.KindCount(kind); ++slot) {
      const TYKAoggetto* o = doc.ObjectAt(kind, slot);
      if (!o || o->IsFree()) continue;
      const uint64_t attributes = o->Attributes() ? o->Attributes()->size() : 0;
      n.attributeBytes += attributes;
      if (kind == testoHtml) {
        n.markupBytes += o->ContentSize();
        n.pageBlobBytes += o->ContentSize() + attributes;
      }
      if (kind == immagine) n.pictureBytes += o->ContentSize();
    }
  }
  return n;
}

// Builds the document in memory, times that build, counts what it needs, then times its first save
// to `path`. `needed`, `buildMs` and `saveMs` are outputs. Returns false if a page or object
// cannot be created or the save fails.
bool BuildAndSave(const Shape& shape, const std::string& path, Needed& needed, double& buildMs, double& saveMs) {
  bench::BenchPlatform bp(7, Answer::Yes);
  TYKAset doc(bp.Get());
  doc.makeBackups = false;
  // A fixed seed makes every run build byte-identical content.
  Random rng{2024};
  const auto buildStart = Clock::now();
  for (int i = 0; i < shape.pages; ++i) {
    TYKAtesto* page = doc.CreatePage();
    if (!page) return false;
    const std::string name = "page" + std::to_string(i);
    page->SetCaption("Page " + std::to_string(i));
    page->SetPageName(name);
    // Each page gets a markup target of 1900 to 2199 bytes.
    page->SetContentText(PageMarkup(rng, 1900 + rng.Below(300)));
    page->WriteAttribute("name", name);
    page->WriteAttribute("description", "About " + name + ", one of many\r\npages of the benchmark");
  }
  for (int i = 0; i < shape.pictures; ++i) {
    TYKAoggetto* picture = doc.CreateObject(immagine);
    if (!picture) return false;
    char name[32];
    std::snprintf(name, sizeof name, "pic%05d.jpg", i);
    picture->SetCaption(name);
    picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, name);
    picture->SetState(0);
    // Each picture is 100,352 to 104,447 bytes, that is 100 KiB minus 2 KiB plus 0 to 4095.
    Bytes bytes(100 * 1024 - 2048 + rng.Below(4096));
    for (size_t p = 0; p < bytes.size(); p += 8) {
      const uint64_t v = rng.Next();
      // The last step may copy fewer than 8 bytes when the size is not a multiple of 8.
      std::memcpy(bytes.data() + p, &v, std::min<size_t>(8, bytes.size() - p));
    }
    picture->SetContent(std::move(bytes));
  }
  // Stopped before CountNeeded, so the build time covers only the model calls.
  buildMs = MillisecondsSince(buildStart);
  needed = CountNeeded(doc);
  // Removing first makes the timed save always write a path that does not exist.
  std::filesystem::remove(path);
  const auto saveStart = Clock::now();
  const bool saved = doc.Save(path);
  saveMs = MillisecondsSince(saveStart);
  // SaveErrors is printed only when Save returned false.
  if (!saved)
    for (const auto& e : doc.SaveErrors()) std::fprintf(stderr, "bench_document: %s\n", e.c_str());
  return saved;
}

// Many small pictures, saved in today's format to `current`, and rewritten with
// the older picture record size (666 bytes instead of 667) to `older`.
bool BuildPictureFiles(int pictures, const std::string& current, const std::string& older) {
  {
    // Scoped so the document is destroyed before its saved file is read back below.
    bench::BenchPlatform bp(7, Answer::Yes);
    TYKAset doc(bp.Get());
    doc.makeBackups = false;
    for (int i = 0; i < pictures; ++i) {
      TYKAoggetto* picture = doc.CreateObject(immagine);
      if (!picture) return false;
      char name[32];
      std::snprintf(name, sizeof name, "pic%05d.gif", i);
      picture->SetCaption(name);
      picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, name);
      picture->SetState(0);
      // Each picture holds 16 bytes of its index cast to uint8_t; the content only needs to be
      // small.
      picture->SetContent(Bytes(16, static_cast<uint8_t>(i)));
    }
    std::filesystem::remove(current);
    if (!doc.Save(current)) return false;
  }
  int fd = ::open(current.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  Bytes file(std::filesystem::file_size(current));
  const bool read = ReadFully(fd, 0, file.data(), file.size());
  ::close(fd);
  if (!read) return false;
  // Each picture record loses its last byte; the kinds after it move down.
  const int kinds = file[hdr::kLastKind] + 1;
  // The file starts with a hdr::kSize header and then a kind table of 12 bytes per kind
  // (record-area offset, record size, record count). A 4-byte total of record bytes follows, and
  // records start at `area`.
  const size_t table = hdr::kSize, area = table + 12 * static_cast<size_t>(kinds) + 4;
  const uint32_t start = GetU32(file.data(), table + 12 * immagine);
  const uint32_t size = GetU32(file.data(), table + 12 * immagine + 4);
  const uint32_t count = GetU32(file.data(), table + 12 * immagine + 8);
  // Copies everything up to the first picture record unchanged.
  Bytes out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(area + start));
  for (uint32_t i = 0; i < count; ++i) {
    const auto* record = file.data() + area + start + static_cast<size_t>(i) * size;
    // Keeps all but the last byte of each picture record. For example, 4,000 records of 667 bytes
    // become 666 bytes each, 4,000 bytes less in all.
    out.insert(out.end(), record, record + size - 1);
  }
  out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(area + start + static_cast<size_t>(size) * count),
             file.end());
  // The picture kind now declares one byte less per record.
  PutU32(out.data(), table + 12 * immagine + 4, size - 1);
  // Any other kind whose records start after the pictures moves down by one byte per picture.
  for (int k = 0; k < kinds; ++k) {
    const uint32_t offset = GetU32(out.data(), table + 12 * static_cast<size_t>(k));
    if (k != immagine && offset > start) PutU32(out.data(), table + 12 * static_cast<size_t>(k), offset - count);
  }
  // The 4-byte record-area total that ends the table shrinks by the same count.
  PutU32(out.data(), area - 4, GetU32(out.data(), area - 4) - count);
  std::FILE* f = std::fopen(older.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // Success needs both a full write and a successful fclose, which flushes the stdio buffer.
  return std::fclose(f) == 0 && written;
}

// ---- the hidden child modes: one measurement in a fresh process, one line out

int OpenOnly(const std::string& path) {
  bench::BenchPlatform bp(7, Answer::Yes);
  TYKAset doc(bp.Get());
  // Resident size is sampled just around Open, so the platform and empty document set up above are
  // not counted as added memory.
  const int64_t before = ResidentBytes();
  const auto start = Clock::now();
  const bool ok = doc.Open(path);
  const double ms = MillisecondsSince(start);
  const int64_t after = ResidentBytes();
  if (!ok) {
    std::fprintf(stderr, "bench_document: cannot open %s: %s\n", path.c_str(), doc.OpenProblem().c_str());
    return 1;
  }
  // This line is parsed by RunChild with sscanf and must keep this exact format. `pages` is the
  // slot count of pages plus pictures, checked by the parent.
  std::printf("ms=%.3f before=%" PRId64 " after=%" PRId64 " peak=%" PRId64 " pages=%d\n", ms, before, after,
              PeakResidentBytes(), doc.KindCount(testoHtml) + doc.KindCount(immagine));
  return 0;
}

// The least any reader can do: find the record area from the kind table, then
// read it and the page blobs after it into memory with no parsing.
int FloorOnly(const std::string& path, uint64_t pageBlobBytes) {
  // Run with --floor-only in its own process. Reads the header and kind table, then reads the
  // record bytes named at the table's end plus `pageBlobBytes` from the start of the record area
  // in 1 MiB chunks. Prints the same line format as OpenOnly, with pages=0.
  const int64_t before = ResidentBytes();
  const auto start = Clock::now();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  uint8_t header[hdr::kSize];
  bool ok = ReadFully(fd, 0, header, sizeof header);
  // Table length is 12 bytes per kind plus the 4-byte record total, the same layout
  // BuildPictureFiles edits.
  const size_t tableSize = 12 * (static_cast<size_t>(header[hdr::kLastKind]) + 1) + 4;
  std::vector<uint8_t> table(tableSize);
  ok = ok && ReadFully(fd, hdr::kSize, table.data(), table.size());
  const uint64_t recordArea = hdr::kSize + tableSize;
  // If the header or table read failed, recordBytes is 0, and the chunk loop does not run because
  // `ok` is false.
  const uint64_t recordBytes = ok ? GetU32(table.data(), tableSize - 4) : 0;
  const uint64_t total = recordBytes + pageBlobBytes;
  // The buffer is filled by the reads, so its pages count in the resident size after.
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[total]);
  constexpr size_t kChunk = 1 << 20;
  for (uint64_t done = 0; ok && done < total;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, total - done));
    ok = ReadFully(fd, recordArea + done, buffer.get() + done, n);
    done += n;
  }
  ::close(fd);
  const double ms = MillisecondsSince(start);
  const int64_t after = ResidentBytes();
  if (!ok) return 1;
  std::printf("ms=%.3f before=%" PRId64 " after=%" PRId64 " peak=%" PRId64 " pages=0\n", ms, before, after,
              PeakResidentBytes());
  return 0;
}

struct ChildResult {
  double ms = 0;
  int64_t before = 0, after = 0, peak = 0;
  int pages = 0;
};

// Re-runs this program in a fresh process with `args`, which main routes to OpenOnly or FloorOnly.
// Collects the child's stdout through a pipe and parses its one result line. Returns nullopt if
// pipe or fork fails, the child exits abnormally or nonzero, or fewer than 5 fields parse.
std::optional<ChildResult> RunChild(const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) return std::nullopt;
  // In the child, stdout becomes the pipe's write end. Both original descriptors are closed so
  // only stdout holds the pipe, and the parent's read sees end of file when the child exits.
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> argv;
    // argv[0] is a fixed name; the executable comes from /proc/self/exe, the same binary as the
    // parent.
    static char self[] = "bench_document";
    argv.push_back(self);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // Reads to end of file before waitpid, so a child with more output than the pipe holds cannot
  // block while the parent waits for it.
  std::string out;
  char buffer[512];
  ssize_t got;
  while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(got));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ChildResult r;
  long long before = 0, after = 0, peak = 0;
  // The exit status is checked before parsing. An exec failure (_exit 127) or a child's return 1
  // gives nullopt.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(out.c_str(), "ms=%lf before=%lld after=%lld peak=%lld pages=%d", &r.ms, &before, &after, &peak,
                  &r.pages) != 5)
    return std::nullopt;
  r.before = before;
  r.after = after;
  r.peak = peak;
  return r;
}

// Copies a file and syncs the copy: what any save of the same bytes must at least do.
bool FlushedCopy(const std::string& from, const std::string& to) {
  // The floor for save: an unbuffered 1 MiB-chunk copy plus fsync.
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // O_EXCL makes the open fail if `to` exists, so callers remove it first.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  std::vector<char> buffer(1 << 20);
  bool ok = true;
  ssize_t got;
  while (ok && (got = ::read(in, buffer.data(), buffer.size())) > 0) {
    // Loops until each chunk is fully written, since write may write only part of it.
    for (ssize_t put = 0; ok && put < got;) {
      ssize_t n = ::write(out, buffer.data() + put, static_cast<size_t>(got - put));
      ok = n > 0;
      put += n;
    }
  }
  // fsync runs only if the copy succeeded, and close is always attempted; either failing makes the
  // result false.
  ok = ok && ::fsync(out) == 0;
  ok = ::close(out) == 0 && ok;
  ::close(in);
  return ok;
}

// ---- the report

std::string Millis(double ms) {
  char b[32];
  // Below 100 ms the value shows one decimal (e.g. "42.3 ms"), otherwise none ("1234 ms").
  std::snprintf(b, sizeof b, ms < 100 ? "%.1f ms" : "%.0f ms", ms);
  return b;
}

std::string Megabytes(double bytes) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f MB", bytes / 1e6);
  return b;
}

// Joins the values in round order, each scaled (e.g. 1e-6 turns bytes into MB) and
// space-separated, then appends the unit.
std::string Rounds(const std::vector<double>& v, double scale, const char* unit) {
  std::string s;
  for (double x : v) {
    char b[32];
    std::snprintf(b, sizeof b, "%s%.1f", s.empty() ? "" : " ", x * scale);
    s += b;
  }
  return s + " " + unit;
}

int Usage() {
  std::fprintf(stderr, "usage: bench_document [--quick] [FOLDER]\n");
  return 2;
}

}  // namespace

// The hidden child modes are matched first and only with their exact argument counts. Otherwise
// the arguments go to the option loop, where any other dash argument is a usage error.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--open-only") return OpenOnly(args[1]);
  if (args.size() == 3 && args[0] == "--floor-only") return FloorOnly(args[1], std::strtoull(args[2].c_str(), nullptr, 10));
  // Only the 10,000-page document, for other benchmarks to open.
  if (args.size() == 2 && args[0] == "--build-only") {
    Needed needed;
    double buildMs = 0, saveMs = 0;
    // Always the full 10,000-page, 2,000-picture shape, whatever else was given.
    return BuildAndSave(Shape{10000, 2000}, args[1], needed, buildMs, saveMs) ? 0 : 1;
  }

  Shape shape{10000, 2000};
  std::string folder = (std::filesystem::temp_directory_path() / "tolvane-bench").string();
  bool folderGiven = false;
  // Accepts --quick and at most one folder. A second folder or any other option returns Usage
  // (exit 2).
  for (const auto& a : args) {
    if (a == "--quick") shape = {1000, 200};
    else if (!a.empty() && a[0] == '-') return Usage();
    else if (folderGiven) return Usage();
    else {
      folder = a;
      folderGiven = true;
    }
  }
  std::error_code ec;
  // The error_code keeps an existing or failing folder from throwing; is_directory then decides.
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "bench_document: cannot create %s\n", folder.c_str());
    return 1;
  }
  const std::string path = (std::filesystem::path(folder) / "bench.yka").string();

  Needed needed;
  double buildMs = 0, firstSaveMs = 0;
  if (!BuildAndSave(shape, path, needed, buildMs, firstSaveMs)) {
    std::fprintf(stderr, "bench_document: the document was not saved\n");
    return 1;
  }
  const uint64_t fileSize = std::filesystem::file_size(path);
  std::printf("document: %d pages (%s markup, %s attributes), %d pictures (%s), %" PRIu64 " objects\n",
              shape.pages, Megabytes(static_cast<double>(needed.markupBytes)).c_str(),
              Megabytes(static_cast<double>(needed.attributeBytes)).c_str(), shape.pictures,
              Megabytes(static_cast<double>(needed.pictureBytes)).c_str(), needed.objects);
  std::printf("file:     %s (%s); built in %s, first save %s\n", path.c_str(),
              Megabytes(static_cast<double>(fileSize)).c_str(), Millis(buildMs).c_str(), Millis(firstSaveMs).c_str());
  // Warmed once so every timed child, open or floor, finds the file cached alike.
  if (!WarmCache(path)) {
    std::fprintf(stderr, "bench_document: cannot read %s\n", path.c_str());
    return 1;
  }

  // Open and its floor, each in a fresh process, interleaved.
  std::vector<double> openMs, floorMs, openMemory;
  // Open and floor run back to back each round, so load on the machine weighs on both.
  for (int round = 0; round < kRounds; ++round) {
    auto opened = RunChild({"--open-only", path});
    auto plain = RunChild({"--floor-only", path, std::to_string(needed.pageBlobBytes)});
    // A child that opened the file but found the wrong number of pages and pictures counts as a
    // failure.
    if (!opened || !plain || opened->pages != shape.pages + shape.pictures) {
      std::fprintf(stderr, "bench_document: a timing child failed\n");
      return 1;
    }
    openMs.push_back(opened->ms);
    floorMs.push_back(plain->ms);
    // Memory added is after minus before within the child, not its peak.
    openMemory.push_back(static_cast<double>(opened->after - opened->before));
  }

  // Save of the opened document and its floor, interleaved; every target is new.
  std::vector<double> saveMs, copyMs;
  {
    bench::BenchPlatform bp(7, Answer::Yes);
    TYKAset doc(bp.Get());
    doc.makeBackups = false;
    // The document is opened once here and saved repeatedly, so every save writes an opened
    // document, not a freshly built one.
    if (!doc.Open(path)) {
      std::fprintf(stderr, "bench_document: cannot open %s\n", path.c_str());
      return 1;
    }
    std::string previous;
    for (int round = 0; round < kRounds; ++round) {
      // Per-round names, removed first, so both the save and the O_EXCL copy always write new
      // files.
      const std::string target = (std::filesystem::path(folder) / ("saved-" + std::to_string(round) + ".yka")).string();
      const std::string copy = (std::filesystem::path(folder) / ("copy-" + std::to_string(round) + ".yka")).string();
      std::filesystem::remove(target);
      std::filesystem::remove(copy);
      // The order alternates: a sync right after another one runs slower.
      bool saved = false, copied = false;
      auto timeSave = [&] {
        const auto start = Clock::now();
        saved = doc.Save(target);
        saveMs.push_back(MillisecondsSince(start));
      };
      auto timeCopy = [&] {
        const auto start = Clock::now();
        copied = FlushedCopy(path, copy);
        copyMs.push_back(MillisecondsSince(start));
      };
      if (round % 2 == 0) {
        timeSave();
        timeCopy();
      } else {
        timeCopy();
        timeSave();
      }
      if (!saved || !copied) {
        std::fprintf(stderr, "bench_document: a save or a copy failed\n");
        return 1;
      }
      std::filesystem::remove(copy);
      // The document now reads its pictures from the new file; the one before can go.
      if (!previous.empty()) std::filesystem::remove(previous);
      // Remembered so the next round can remove it once the document reads from a newer save.
      previous = target;
    }
    // Closed before its last saved file is removed.
    doc.Close();
    std::filesystem::remove(previous);
  }

  // Older picture records against today's.
  const std::string current = (std::filesystem::path(folder) / "pictures.yka").string();
  const std::string older = (std::filesystem::path(folder) / "pictures-older.yka").string();
  // 4,000 pictures for --quick, 40,000 otherwise.
  const int olderPictures = shape.pages < 10000 ? kOlderPictures / 10 : kOlderPictures;
  if (!BuildPictureFiles(olderPictures, current, older) || !WarmCache(current) || !WarmCache(older)) {
    std::fprintf(stderr, "bench_document: the picture documents were not written\n");
    return 1;
  }
  std::vector<double> olderMs, currentMs;
  // Older and current files alternate within each round, each opened in a fresh child.
  for (int round = 0; round < kRounds; ++round) {
    auto a = RunChild({"--open-only", older});
    auto b = RunChild({"--open-only", current});
    if (!a || !b || a->pages != olderPictures || b->pages != olderPictures) {
      std::fprintf(stderr, "bench_document: a timing child failed\n");
      return 1;
    }
    olderMs.push_back(a->ms);
    currentMs.push_back(b->ms);
  }
  std::filesystem::remove(current);
  std::filesystem::remove(older);

  // Each median uses the round values as collected; Median sorts its own copy.
  const double openTime = Median(openMs), openFloor = Median(floorMs);
  const double olderTime = Median(olderMs), currentTime = Median(currentMs);
  const double save = Median(saveMs), copy = Median(copyMs);
  // `held` is the memory floor from Needed::Total.
  const double memory = Median(openMemory), held = static_cast<double>(needed.Total());
  struct Row {
    const char* what;
    std::string ours, reference;
    double ratio, target;
  };
  const Row rows[] = {
      {"open (fresh process)", Millis(openTime), Millis(openFloor), openTime / openFloor, kOpenTarget},
      {"save", Millis(save), Millis(copy), save / copy, kSaveTarget},
      {"memory added by open", Megabytes(memory), Megabytes(held), memory / held, kMemoryTarget},
      {"open, older pictures", Millis(olderTime), Millis(currentTime), olderTime / currentTime, kOlderTarget},
  };
  std::printf("\nmedian of %d rounds, cache warm\n", kRounds);
  std::printf("%-22s %12s %12s %8s %8s  %s\n", "measure", "tolvane", "floor", "ratio", "target", "met");
  int met = 0;
  for (const Row& r : rows) {
    // Met means at or under the target ratio; "NO" marks a miss. The program still exits 0.
    const bool ok = r.ratio <= r.target;
    met += ok;
    std::printf("%-22s %12s %12s %7.2fx %7.1fx  %s\n", r.what, r.ours.c_str(), r.reference.c_str(), r.ratio, r.target,
                ok ? "yes" : "NO");
  }
  std::printf("\nfloors: open = one read of the record area and the page blobs (%s);\n"
              "        save (of the opened document) = copy of the file with fsync;\n"
              "        memory = markup + attributes + %d bytes x %" PRIu64 " objects\n"
              "        older pictures = the same %d pictures in today's record size\n",
              Megabytes(static_cast<double>(needed.pageBlobBytes)).c_str(), kRecordBytes, needed.objects, olderPictures);
  std::printf("rounds: open %s | floor %s | save %s | copy %s | memory %s | older %s | current %s\n",
              Rounds(openMs, 1, "ms").c_str(), Rounds(floorMs, 1, "ms").c_str(), Rounds(saveMs, 1, "ms").c_str(),
              Rounds(copyMs, 1, "ms").c_str(), Rounds(openMemory, 1e-6, "MB").c_str(),
              Rounds(olderMs, 1, "ms").c_str(), Rounds(currentMs, 1, "ms").c_str());
  // std::size gives the number of rows, 4.
  std::printf("targets met: %d of %zu\n", met, std::size(rows));
  return 0;
}
