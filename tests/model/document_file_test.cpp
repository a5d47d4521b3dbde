/*
 * Exercises the document's file round trip: New builds a default header, Save writes the header,
 * the kind table, the records and the blobs, and Open or OpenSalvaging read them back. A
 * DocumentPrefetch can also hand a read-ahead of a path to the next Open of that same path. Each
 * test gets a DocFixture and builds its input in one of two ways: it populates objects and saves
 * them, or it assembles raw bytes with RawDocument so that damaged, foreign and older layouts
 * reach Open. Results are checked through the header accessors, ObjectAt and KindCount, the
 * fixture's scripted message box, and byte comparisons of saved files. A rejected open is expected
 * to leave a new, empty document with no file name.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <climits>
#include <set>

#include "common/file_names.h"
#include "common/hex_id.h"
#include "model/document_prefetch.h"
#include "model/links.h"
#include "test_support.h"

namespace tolvane {
namespace {

using testing::DocFixture;
using testing::RawDocument;
using testing::ReadAll;
using testing::WriteAll;
using testing::ExpectSameObjects;

// Read failures are expected to show this text followed by the path. The damaged-file table uses
// the bare constant as a marker meaning "this text plus the case's path".
const std::string kReadError = "Erreur à la lecture du fichier : ";

// A document that uses every blob a record can have.
void Populate(TYKAset& doc) {
  // Five pages, each with a caption, markup, a page name and an attribute, so every page blob gets
  // written and read back.
  for (int i = 0; i < 5; ++i) {
    TYKAtesto* page = doc.CreatePage();
    page->SetCaption("Page " + std::to_string(i));
    // The \xE9 bytes put single-byte non-ASCII text into the markup blob, so the round trip covers
    // bytes above 0x7F.
    page->SetContentText("<Z S0 >Texte de la page " + std::to_string(i) + " \xE9t\xE9");
    page->SetPageName("p" + std::to_string(i));
    page->WriteAttribute("bgsound", "son" + std::to_string(i) + ".wav");
  }
  // Deleting page 3 leaves a free slot between used ones. The round-trip test expects slot 3 to
  // stay free and page 4 to keep slot 4.
  doc.DeleteObject(doc.ObjectAt(testoHtml, 3));
  TYKAoggetto* file = doc.CreateObject(genLink);
  file->SetCaption("notes.txt");
  file->SetContentText("embedded file bytes");
  TYKAoggetto* picture = doc.CreateObject(immagine);
  picture->SetCaption("logo");
  picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, "logo.gif");
  // The bytes follow i * 7 truncated to uint8_t; for example i = 40 gives 280, stored as 24. With
  // a varying pattern, a shifted or cut read does not compare equal.
  Bytes gif(3000);
  for (size_t i = 0; i < gif.size(); ++i) gif[i] = static_cast<uint8_t>(i * 7);
  picture->SetContent(gif);
  TYKAoggetto* placed = doc.CreateObject(immagineNew);
  // The placed image refers to the picture by its slot number.
  placed->SetI32(placed_rec::kMainPicture, picture->Slot());
  placed->SetU8(placed_rec::kMapMode, 254);
  // The extended bytes get 0xA0, 0xA1 and so on. After the round trip, byte 19 must read back as
  // 0xA0 + 19, and the attribute binary must be empty.
  for (size_t i = 0; i < placed_rec::kExtendedSize; ++i)
    placed->SetU8(placed_rec::kExtendedStart + i, static_cast<uint8_t>(0xA0 + i));
  placed->WriteAttribute("name", "carte");
  TYKAoggetto* table = doc.CreateObject(tabellaHtml);
  // 4 * 6 = 24 bytes, all 0xFF, as table content.
  table->SetContent(Bytes(4 * 6, 0xFF));
  TYKAoggetto* link = doc.CreateObject(internetLink);
  link->SetCaption("http://www.example.org/");
  link->SetState(7);  // an "http:" address
  TYKAoggetto* special = doc.CreateObject(speclink);
  special->SetI32(speclink_rec::kTarget, 2);
  // A document property, read back by name after the open.
  doc.WriteDocProperty("remark4", "une remarque");
}

// New() alone must fill the header with its defaults and leave the document unmodified.
TEST(DocumentFile, NewDocumentHeader) {
  DocFixture f;
  // The name is longer than the 80-byte authors field, which is expected to yield 79 characters.
  // An over-long name is cut to fit the field.
  f.fake.system.userName = std::string(100, 'u');
  f.doc->New();
  const DocumentHeader& h = f.doc->header();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.bytes), 4), "TOLP");
  EXPECT_EQ(h.Title(), "SansTitre");
  EXPECT_EQ(h.Short(hdr::kAuthors, 80), std::string(79, 'u'));
  // A new document reports last kind 26 and save counter 2. After the first save, the next test
  // expects 25 and 3.
  EXPECT_EQ(h.LastKind(), 26);
  EXPECT_EQ(h.SaveCounter(), 2);
  EXPECT_EQ(h.Short(hdr::kFixedFont, 40), "Courier New");
  EXPECT_EQ(h.I32(hdr::kHeaderPage), -1);
  EXPECT_EQ(h.U16(hdr::kLanguage), 1033);
  EXPECT_EQ(f.doc->DefaultStyle(0)->ObjectCaption(), "[pas de style]");
  EXPECT_EQ(f.doc->DefaultStyle(1)->I16(86), 0);
  EXPECT_EQ(f.doc->ReadDocProperty("index"), "index.htm");
  EXPECT_EQ(f.doc->CharSet(), "iso-8859-1");
  EXPECT_FALSE(f.doc->IsModified());

  // CharSet follows the system code page at the time of New: the default gives iso-8859-1, and
  // code page 1250 gives windows-1250.
  f.fake.system.codePage = 1250;
  f.doc->New();
  EXPECT_EQ(f.doc->CharSet(), "windows-1250");
}

// A save records the path, clears the modified flag and updates the header, and a second document
// opened from the file must hold the same objects.
TEST(DocumentFile, SaveUpdatesTheHeaderAndRoundTrips) {
  DocFixture f;
  Populate(*f.doc);
  const std::string first = f.dir / "Mon Site.yka", second = f.dir / "again.yka";
  // When the save fails, the collected save errors are printed with the assertion.
  ASSERT_TRUE(f.doc->Save(first)) << ::testing::PrintToString(f.doc->SaveErrors());
  EXPECT_FALSE(f.doc->IsModified());
  EXPECT_EQ(f.doc->YKAFileName(), first);
  const DocumentHeader& h = f.doc->header();
  EXPECT_EQ(h.LastKind(), 25);
  EXPECT_EQ(h.SaveCounter(), 3);
  // From the file name "Mon Site.yka", the title becomes "Mon Site." and the export prefix, cut to
  // a 17-byte field, becomes "mon site".
  EXPECT_EQ(h.Title(), "Mon Site.");
  EXPECT_EQ(h.Short(hdr::kExportPrefix, 17), "mon site");

  DocFixture g;
  ASSERT_TRUE(g.doc->Open(first));
  ExpectSameObjects(*f.doc, *g.doc);
  EXPECT_EQ(g.doc->ReadDocProperty("remark4"), "une remarque");
  EXPECT_EQ(static_cast<TYKAtesto*>(g.doc->ObjectAt(testoHtml, 2))->PageName(), "p2");
  EXPECT_TRUE(g.doc->ObjectAt(testoHtml, 3)->IsFree());  // the deleted page keeps its slot
  EXPECT_EQ(g.doc->ObjectAt(testoHtml, 4)->ObjectCaption(), "Page 4");
  TYKAoggetto* placed = g.doc->ObjectAt(immagineNew, 0);
  EXPECT_EQ(placed->U8(placed_rec::kExtendedStart + 19), 0xA0 + 19);
  EXPECT_EQ(placed->AttributeBinary().size(), 0u);  // the 20 bytes went back into the record

  // Resaving the opened copy under another name must reproduce every byte after the header. Only
  // header fields such as the save counter (3 + 1 = 4) may differ.
  ASSERT_TRUE(g.doc->Save(second));
  Bytes a = ReadAll(first), b = ReadAll(second);
  ASSERT_EQ(a.size(), b.size());
  // The comparison starts at hdr::kSize because the header carries the title and counter that
  // change per save.
  EXPECT_TRUE(std::equal(a.begin() + hdr::kSize, a.end(), b.begin() + hdr::kSize));
  EXPECT_EQ(GetI32(b.data(), hdr::kSaveCounter), 4);
}

TEST(DocumentFile, LargeDocumentRoundTrips) {
  // Enough page text that the open copies it on two threads where it can.
  DocFixture f;
  // 700 pages of 6000 + i characters each come to about 4.4 MB of markup.
  for (int i = 0; i < 700; ++i) {
    TYKAtesto* page = f.doc->CreatePage();
    page->SetContentText("<Z S0 >" + std::string(6000 + static_cast<size_t>(i), static_cast<char>('a' + i % 26)));
    page->WriteAttribute("title", "page " + std::to_string(i));
  }
  const std::string path = f.dir / "large.yka";
  ASSERT_TRUE(f.doc->Save(path));
  DocFixture g;
  ASSERT_TRUE(g.doc->Open(path));
  ExpectSameObjects(*f.doc, *g.doc);
}

// The file read ahead on another thread is taken over by the next open of that
// very path: the same objects, now the document's own, their lazy content read
// through the file it keeps; a save then writes what a plain open would.
TEST(DocumentFile, AReadAheadIsTakenOverByTheOpenOfItsPath) {
  // The same file is opened once plainly, as the reference, and once through a prefetch, and the
  // two documents are then compared.
  DocFixture f;
  Populate(*f.doc);
  const std::string path = f.dir / "site.yka";
  ASSERT_TRUE(f.doc->Save(path));
  DocFixture plain;
  ASSERT_TRUE(plain.doc->Open(path));

  DocFixture g;
  int afterNew = 0;
  // The prefetched open must still run the new-document step exactly once.
  g.doc->OnAfterNew = [&] { ++afterNew; };
  // Marked modified beforehand, so the later check shows that the open itself clears the flag.
  g.doc->SetModified(true);
  {
    // The prefetch object ends with this block, so every check below shows that the document no
    // longer depends on it.
    DocumentPrefetch ahead(path);
    g.doc->SetPrefetch(&ahead);
    ASSERT_TRUE(g.doc->Open(path));
  }
  EXPECT_EQ(afterNew, 1);
  EXPECT_FALSE(g.doc->IsModified());
  EXPECT_EQ(g.doc->YKAFileName(), path);
  // A taken-over read must show no messages.
  EXPECT_TRUE(g.fake.messages.shown().empty());
  ExpectSameObjects(*plain.doc, *g.doc);
  // Every object, in every kind up to kLastFileKind, must report g's document as its owner, not
  // the prefetch's.
  for (int k = 0; k <= kLastFileKind; ++k)
    for (int s = 0; s < g.doc->KindCount(k); ++s) EXPECT_EQ(g.doc->ObjectAt(k, s)->Document(), g.doc.get());
  // Default style 0 must be the very object in stileParagrafo slot 0, not a separate copy.
  EXPECT_EQ(g.doc->DefaultStyle(0), g.doc->ObjectAt(stileParagrafo, 0));
  const std::string a = f.dir / "a.yka", b = f.dir / "b.yka";
  ASSERT_TRUE(plain.doc->Save(a));
  ASSERT_TRUE(g.doc->Save(b));
  // Saves of the plain and the prefetched document must be byte for byte equal, which includes
  // lazy content read through the taken-over file.
  EXPECT_EQ(ReadAll(a), ReadAll(b));
  // Used once: the prefetch is gone and the next open reads the file itself.
  ASSERT_TRUE(g.doc->Open(b));
  ExpectSameObjects(*plain.doc, *g.doc);
}

// A read ahead that failed, or of another path, or an open that salvages,
// leaves the open to do its own reading, messages and all.
TEST(DocumentFile, AReadAheadThatCannotServeLeavesTheOpenToItsOwnRead) {
  // One saved file is copied to a second path, and a third copy is cut to half its length.
  DocFixture f;
  Populate(*f.doc);
  const std::string good = f.dir / "good.yka", other = f.dir / "other.yka", damaged = f.dir / "damaged.yka";
  ASSERT_TRUE(f.doc->Save(good));
  ASSERT_TRUE(f.doc->Save(other));
  Bytes cut = ReadAll(good);
  cut.resize(cut.size() / 2);
  WriteAll(damaged, cut);

  {
    DocFixture g;
    DocumentPrefetch ahead(damaged);
    g.doc->SetPrefetch(&ahead);
    // The failed read through a damaged prefetch must show exactly one message, the open's own
    // read error, and leave no pages.
    EXPECT_FALSE(g.doc->Open(damaged));
    ASSERT_EQ(g.fake.messages.shown().size(), 1u);
    EXPECT_EQ(g.fake.messages.Texts().back(), kReadError + damaged);
    EXPECT_EQ(g.doc->KindCount(testoHtml), 0);
  }
  {
    DocFixture g;
    DocumentPrefetch ahead(good);
    g.doc->SetPrefetch(&ahead);
    // A prefetch of one path does not serve an open of another, which reads its own file.
    ASSERT_TRUE(g.doc->Open(other));
    EXPECT_EQ(g.doc->YKAFileName(), other);
    ASSERT_TRUE(g.doc->Open(good));  // the prefetch went with the first open
    ExpectSameObjects(*f.doc, *g.doc);
  }
  {
    // Replaced while (or after) it was read ahead: the open gets the new file.
    DocFixture g;
    const std::string site = f.dir / "site.yka", fresh = f.dir / "fresh.yka";
    ASSERT_TRUE(f.doc->Save(site));
    DocFixture other;
    other.doc->CreatePage()->SetCaption("Autre");
    ASSERT_TRUE(other.doc->Save(fresh));
    // The prefetch is made before the rename, so it holds the replaced file. The open must notice
    // this and return the new file's single page instead.
    DocumentPrefetch ahead(site);
    std::filesystem::rename(fresh, site);
    g.doc->SetPrefetch(&ahead);
    ASSERT_TRUE(g.doc->Open(site));
    ExpectSameObjects(*other.doc, *g.doc);
  }
  {
    DocFixture g;
    // A salvaging open ignores the prefetch and still returns true with a non-empty list of
    // losses.
    DocumentPrefetch ahead(damaged);
    g.doc->SetPrefetch(&ahead);
    std::vector<std::string> losses;
    EXPECT_TRUE(g.doc->OpenSalvaging(damaged, losses));
    EXPECT_FALSE(losses.empty());
  }
}

// Content that stays on disk must survive saving over the very file it is read from.
TEST(DocumentFile, LazyContentSurvivesASaveOntoTheOpenFile) {
  DocFixture f;
  Populate(*f.doc);
  const std::string path = f.dir / "site.yka";
  ASSERT_TRUE(f.doc->Save(path));
  // After the save the picture and the file live in the new file, not in memory.
  TYKAoggetto* picture = f.doc->ObjectAt(immagine, 0);
  EXPECT_TRUE(picture->HasLazyContent());

  DocFixture g;
  ASSERT_TRUE(g.doc->Open(path));
  TYKAoggetto* lazy = g.doc->ObjectAt(immagine, 0);
  ASSERT_TRUE(lazy->HasLazyContent());
  // The content is not in memory, yet its size of 3000 is already known from the record.
  EXPECT_EQ(lazy->ContentInMemory(), nullptr);
  EXPECT_EQ(lazy->ContentSize(), 3000u);
  // The page is changed so that the saves below really write the page again.
  g.doc->ObjectAt(testoHtml, 0)->SetContentText("<Z S0 >changed");
  ASSERT_TRUE(g.doc->Save(path));
  ASSERT_TRUE(g.doc->Save(path));  // twice: the second save reads from the first one's file
  // The .bak of the second save is the file the first save wrote, so it already holds "changed".
  EXPECT_EQ(AsText(ReadAll(ChangeFileExt(path, ".bak"))).find("changed") != std::string::npos, true);

  DocFixture h;
  ASSERT_TRUE(h.doc->Open(path));
  ExpectSameObjects(*g.doc, *h.doc);
  Bytes original, reread;
  // The lazily read picture must equal the bytes the first document wrote.
  f.doc->ObjectAt(immagine, 0)->ReadContent(original);
  h.doc->ObjectAt(immagine, 0)->ReadContent(reread);
  EXPECT_EQ(original, reread);
}

// Saving a copy with the two extra arguments writes the edited content to the copy. The document
// must still be on its old path, still modified, and still at save counter 3.
TEST(DocumentFile, SavingACopyKeepsTheDocumentOnItsFile) {
  DocFixture f;
  Populate(*f.doc);
  const std::string path = f.dir / "site.yka", copy = f.dir / "copy.yka";
  ASSERT_TRUE(f.doc->Save(path));
  f.doc->ObjectAt(testoHtml, 0)->SetContentText("<Z S0 >edited");
  f.doc->SetModified(true);
  ASSERT_TRUE(f.doc->Save(copy, 2, 1));
  EXPECT_EQ(f.doc->YKAFileName(), path);
  EXPECT_TRUE(f.doc->IsModified());
  EXPECT_EQ(f.doc->SaveCounter(), 3);
  DocFixture g;
  ASSERT_TRUE(g.doc->Open(copy));
  EXPECT_EQ(static_cast<TYKAtesto*>(g.doc->ObjectAt(testoHtml, 0))->Markup(), "<Z S0 >edited");
}

// An empty file opens as a new document that takes the file's name. The export prefix "vide" comes
// from "Vide.yka", and the two default styles are present.
TEST(DocumentFile, EmptyAndMissingFiles) {
  DocFixture f;
  const std::string empty = f.dir / "Vide.yka";
  WriteAll(empty, {});
  EXPECT_TRUE(f.doc->Open(empty));
  EXPECT_EQ(f.doc->YKAFileName(), empty);
  EXPECT_EQ(f.doc->header().Short(hdr::kExportPrefix, 17), "vide");
  EXPECT_EQ(f.doc->KindCount(stileParagrafo), 2);

  const std::string missing = f.dir / "absent.yka";
  // A missing file fails the open with a warning naming the path.
  EXPECT_FALSE(f.doc->Open(missing));
  EXPECT_EQ(f.fake.messages.shown().back().kind, ScriptedMessages::Kind::Warning);
  EXPECT_EQ(f.fake.messages.Texts().back(), missing + " n'existe pas");
}

// A minimal valid file: two pages with markup, the second one with attributes.
RawDocument TwoPages() {
  RawDocument raw;
  int32_t m0 = raw.AddBlob("<Z S0 >un");
  int32_t m1 = raw.AddBlob("<Z S0 >deux");
  int32_t a1 = raw.AddBlob(std::string("\0\0\0\0x=\"1\"", 10));
  raw.AddRecords(testoHtml, 292, 2, [&](uint8_t* r, uint32_t i) {
    r[4] = 0;
    r[5] = 0;
    PutI32(r, 0, i == 0 ? m0 : m1);
    PutI32(r, 185, i == 0 ? 9 : 11);
    PutI32(r, 239, i == 0 ? -1 : a1);
    PutI32(r, 243, i == 0 ? 0 : 10);
  });
  return raw;
}

TEST(DocumentFile, DamagedAndForeignFiles) {
  // The two fixed texts expected for files of a newer version and for files older than the
  // supported range.
  const std::string unsupported =
      "Fichier non supporté.\rVeuillez vous procurer une version plus récente du programme sur le site web "
      "de Kelmori.";
  const std::string tooOld =
      "Attenzione: file salvato con una versione del programma\ranteriore alla 0.98. Non più supportato. "
      "UNSUPPORTED\r";
  // Each case builds bytes from the two-page file. An empty message means the file must open with
  // two pages; any other message must be the last one shown. Kind entries are written as {offset,
  // size, count}. For example, 0x10000 × 0x10001 = 0x100010000, which does not fit in 32 bits and
  // must fail the read rather than wrap around to a small size.
  struct Case {
    const char* what;
    std::function<Bytes()> make;
    std::string message;  // empty: the file opens
  } cases[] = {
      {"valid", [] { return TwoPages().Build(); }, ""},
      {"magic in lower case", [] { auto r = TwoPages(); std::memcpy(r.header.data(), "tolp", 4); return r.Build(); }, ""},
      {"shorter than a header", [] { return Bytes(100, 'T'); }, kReadError},
      {"wrong magic", [] { auto r = TwoPages(); r.header[0] = 'X'; return r.Build(); }, "Format non reconnu."},
      {"version 3", [] { auto r = TwoPages(); PutU16(r.header.data(), 1621, 3); return r.Build(); }, unsupported},
      {"N = 27", [] { auto r = TwoPages(); r.SetLastKind(27); return r.Build(); }, unsupported},
      {"version 1 with N = 7", [] { auto r = TwoPages(); PutU16(r.header.data(), 1621, 1); r.SetLastKind(7); return r.Build(); }, tooOld},
      {"kind table cut off", [] { Bytes b = TwoPages().Build(); b.resize(1978 + 40); return b; }, kReadError},
      {"record area past the end", [] { auto r = TwoPages(); r.recordAreaSize = 1 << 30; return r.Build(); }, kReadError},
      {"records past the record area", [] { auto r = TwoPages(); r.kinds[0].count = 3; return r.Build(); }, kReadError},
      {"count times size overflows 32 bits",
       [] { auto r = TwoPages(); r.kinds[5] = {0, 0x10000, 0x10001}; return r.Build(); }, kReadError},
      {"more slots than ids", [] { auto r = TwoPages(); r.kinds[4] = {0, 80, 0x2000000}; return r.Build(); }, kReadError},
      {"overlapping kinds", [] { auto r = TwoPages(); r.kinds[1] = {100, 133, 1}; r.recordAreaSize = 700; return r.Build(); }, kReadError},
      {"records without a state byte", [] { auto r = TwoPages(); r.kinds[0].size = 2; return r.Build(); }, kReadError},
      {"records shorter than any kind's", [] { auto r = TwoPages(); r.kinds[0] = {0, 20, 2}; return r.Build(); }, kReadError},
      {"pages sharing one large blob",
       [] {
         // Both page records point at one 5000-byte blob; a plain open treats the shared bytes as
         // damage.
         auto r = TwoPages();
         int32_t big = r.AddBlob(std::string(5000, 'x'));
         for (int i = 0; i < 2; ++i) {
           PutI32(r.records.data(), static_cast<size_t>(292 * i), big);
           PutI32(r.records.data(), static_cast<size_t>(292 * i + 185), 5000);
         }
         return r.Build();
       },
       kReadError},
      // A file shorter than its own records say has lost data: it is damaged.
      {"blob beyond the end", [] { auto r = TwoPages(); PutI32(r.records.data(), 292 + 239, 1 << 30); return r.Build(); }, kReadError},
      {"blob of gigabytes", [] { auto r = TwoPages(); PutI32(r.records.data(), 292 + 243, 0x7FFFFFFF); return r.Build(); }, kReadError},
      {"last byte cut off", [] { Bytes b = TwoPages().Build(); b.pop_back(); return b; }, kReadError},
      {"cut inside the records", [] { Bytes b = TwoPages().Build(); b.resize(1978 + 12 * 26 + 4 + 400); return b; }, kReadError},
      {"pictures sharing one blob",
       [] {
         // Two 4000-byte picture blobs start one byte apart and so overlap almost entirely; this
         // is rejected.
         auto r = TwoPages();
         int32_t big = r.AddBlob(std::string(5000, 'x'));
         r.AddRecords(immagine, 667, 2, [&](uint8_t* p, uint32_t i) {
           p[4] = 1;
           WriteShortString(p, 94, 76, i == 0 ? "a.jpg" : "b.jpg");
           PutI32(p, 0, big + static_cast<int32_t>(i));
           PutI32(p, 174, 4000);
         });
         return r.Build();
       },
       kReadError},
      {"picture claiming page markup",
       [] {
         // Position 2 with length 10 points the picture into bytes that page markup already
         // occupies, which a plain open must refuse.
         auto r = TwoPages();
         r.AddRecords(immagine, 667, 1, [&](uint8_t* p, uint32_t) {
           p[4] = 1;
           WriteShortString(p, 94, 76, "a.jpg");
           PutI32(p, 0, 2);
           PutI32(p, 174, 10);
         });
         return r.Build();
       },
       kReadError},
      {"negative blob position", [] { auto r = TwoPages(); PutI32(r.records.data(), 0, -5); return r.Build(); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DocFixture f;
    const std::string path = f.dir / "case.yka";
    WriteAll(path, c.make());
    bool opened = f.doc->Open(path);
    EXPECT_EQ(opened, c.message.empty());
    // Accepted cases include lower-case magic and a negative blob position. Both must give the two
    // pages and show no message.
    if (opened) {
      EXPECT_EQ(f.doc->KindCount(testoHtml), 2);
      EXPECT_TRUE(f.fake.messages.shown().empty());
      continue;
    }
    ASSERT_FALSE(f.fake.messages.shown().empty());
    EXPECT_EQ(f.fake.messages.shown().back().kind, ScriptedMessages::Kind::Information);
    // For read errors, the expected text is the read-error prefix followed by the case's path.
    EXPECT_EQ(f.fake.messages.Texts().back(), c.message == kReadError ? kReadError + path : c.message);
    if (c.message == kReadError) {
      // A read error must also leave a description retrievable through OpenProblem.
      EXPECT_FALSE(f.doc->OpenProblem().empty());
    }
    // A failed open leaves a new, empty document.
    EXPECT_EQ(f.doc->KindCount(testoHtml), 0);
    // The empty document still has its two default paragraph styles.
    EXPECT_EQ(f.doc->KindCount(stileParagrafo), 2);
    EXPECT_EQ(f.doc->YKAFileName(), "");
  }
}

TEST(DocumentFile, TruncatedFilesNameWhatIsMissing) {
  DocFixture f;
  Populate(*f.doc);
  const std::string path = f.dir / "whole.yka", cut = f.dir / "cut.yka";
  ASSERT_TRUE(f.doc->Save(path));
  Bytes bytes = ReadAll(path);
  // Dropping only the final byte is enough to fail the plain open.
  bytes.pop_back();
  WriteAll(cut, bytes);
  DocFixture g;
  EXPECT_FALSE(g.doc->Open(cut));
  EXPECT_EQ(g.fake.messages.Texts().back(), kReadError + cut);
  // The last blob in the file is the placed image's attribute stream.
  EXPECT_EQ(g.doc->OpenProblem(), "immagineNew 0: attributes runs past the end of the file");
}

TEST(DocumentFile, SalvagingKeepsWhatTheFileHolds) {
  // Each case lists the losses in the order OpenSalvaging reports them, and what page 1 keeps. For
  // example, cutting 100 bytes into the second 292-byte record gives "cut to 392 of 584 bytes".
  struct Case {
    const char* what;
    std::function<Bytes()> make;
    std::vector<std::string> losses;
    std::string markup1;  // what page 1 keeps; "-" when its record is lost
    std::string attributes1;
  } cases[] = {
      {"whole", [] { return TwoPages().Build(); }, {}, "<Z S0 >deux", std::string("\0\0\0\0x=\"1\"", 10)},
      {"last byte cut off", [] { Bytes b = TwoPages().Build(); b.pop_back(); return b; },
       {"testoHtml 1: attributes cut to 9 of 10 bytes"}, "<Z S0 >deux", std::string("\0\0\0\0x=\"1\"", 9)},
      {"markup beyond the end",
       [] { auto r = TwoPages(); PutI32(r.records.data(), 292, 1 << 30); return r.Build(); },
       {"testoHtml 1: content lost"}, "", std::string("\0\0\0\0x=\"1\"", 10)},
      {"cut inside the second record",
       [] { Bytes b = TwoPages().Build(); b.resize(1978 + 12 * 26 + 4 + 292 + 100); return b; },
       {"record area: cut to 392 of 584 bytes", "testoHtml 1: record lost",
        "testoHtml 0: content lost"},
       "-", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DocFixture f;
    const std::string path = f.dir / "case.yka";
    WriteAll(path, c.make());
    std::vector<std::string> losses;
    ASSERT_TRUE(f.doc->OpenSalvaging(path, losses));
    EXPECT_EQ(losses, c.losses);
    // "-" means the second record was lost, so only one page slot remains.
    if (std::string(c.markup1) == "-") {
      EXPECT_EQ(f.doc->KindCount(testoHtml), 1);
      continue;
    }
    ASSERT_EQ(f.doc->KindCount(testoHtml), 2);
    EXPECT_EQ(static_cast<TYKAtesto*>(f.doc->ObjectAt(testoHtml, 0))->Markup(), "<Z S0 >un");
    const auto* page = static_cast<TYKAtesto*>(f.doc->ObjectAt(testoHtml, 1));
    EXPECT_EQ(page->Markup(), c.markup1);
    // Salvaged pages must keep an attributes stream; in the cut case it holds only 9 of its 10
    // bytes.
    ASSERT_TRUE(page->Attributes());
    EXPECT_EQ(AsText(*page->Attributes()), c.attributes1);
    // What was salvaged saves to a file that opens normally.
    ASSERT_TRUE(f.doc->Save(f.dir / "saved.yka"));
    DocFixture g;
    EXPECT_TRUE(g.doc->Open(f.dir / "saved.yka"));
  }
}

TEST(DocumentFile, SalvagingCutsLazyContentAndDropsSharedBytes) {
  DocFixture f;
  auto raw = TwoPages();
  // Three pictures are read from the ten bytes "0123456789".
  int32_t one = raw.AddBlob("0123456789");
  raw.AddRecords(immagine, 667, 3, [&](uint8_t* p, uint32_t i) {
    p[4] = 1;
    WriteShortString(p, 94, 76, "p" + std::to_string(i) + ".jpg");
    // Picture 0 takes bytes 0 to 5 ("012345"). Picture 1 starts at byte 5, inside picture 0's
    // bytes. Picture 2 starts at byte 8 and claims 50 bytes, but only "89" remain in the file.
    PutI32(p, 0, i == 0 ? one : i == 1 ? one + 5 : one + 8);
    PutI32(p, 174, i == 0 ? 6 : i == 1 ? 3 : 50);
  });
  WriteAll(f.dir / "x.yka", raw.Build());
  std::vector<std::string> losses;
  ASSERT_TRUE(f.doc->OpenSalvaging(f.dir / "x.yka", losses));
  // Salvaging cuts picture 2 to its 2 remaining bytes and drops picture 1 for the overlap, instead
  // of failing as a plain open does.
  EXPECT_EQ(losses, (std::vector<std::string>{"immagine 2: content cut to 2 of 50 bytes",
                                              "immagine 1: content lost: it overlaps the blob of immagine 0"}));
  Bytes content;
  ASSERT_TRUE(f.doc->ObjectAt(immagine, 0)->ReadContent(content));
  EXPECT_EQ(AsText(content), "012345");
  EXPECT_FALSE(f.doc->ObjectAt(immagine, 1)->HasContent());
  ASSERT_TRUE(f.doc->ObjectAt(immagine, 2)->ReadContent(content));
  EXPECT_EQ(AsText(content), "89");
}

// Records shorter than the current sizes are widened on open, and the new fields get values rather
// than being left unset.
TEST(DocumentFile, OlderRecordSizesAreUpgraded) {
  DocFixture f;
  RawDocument raw;
  PutI32(raw.header.data(), 1632, 9);  // save counter
  int32_t markup = raw.AddBlob("<Z S0 >vieux");
  // Page records of 200 bytes where the current size is 292.
  raw.AddRecords(testoHtml, 200, 2, [&](uint8_t* r, uint32_t i) {
    r[4] = 0;
    r[5] = 0;
    PutI32(r, 0, i == 0 ? markup : -1);  // page 1 has no markup: discarded
    PutI32(r, 185, i == 0 ? 12 : 0);
  });
  raw.AddRecords(internetLink, 133, 1, [](uint8_t* r, uint32_t) {
    r[4] = 0;
    WriteShortString(r, 5, 128, "http://old.example/");
  });
  int32_t fileBlob = raw.AddBlob("abcabc");
  raw.AddRecords(genLink, 92, 2, [&](uint8_t* r, uint32_t i) {
    r[4] = 4;
    WriteShortString(r, 5, 79, "same.txt");
    PutI32(r, 0, fileBlob + 3 * static_cast<int32_t>(i));
    PutI32(r, 85, 3);
  });
  raw.AddRecords(immagine, 600, 1, [](uint8_t* r, uint32_t) { r[4] = 0; r[94] = 0; });
  raw.AddRecords(tabellaHtml, 200, 1, [](uint8_t* r, uint32_t) { r[4] = 2; });
  raw.AddRecords(multiMedia, 46, 1, [](uint8_t* r, uint32_t) { r[4] = 1; PutI32(r, 17, MakeObjectId(genLink, 1)); });
  WriteAll(f.dir / "old.yka", raw.Build());
  ASSERT_TRUE(f.doc->Open(f.dir / "old.yka"));
  TYKAset& d = *f.doc;

  TYKAoggetto* page = d.ObjectAt(testoHtml, 0);
  // Upgraded pages get language 1036, markup version 1 and generation 8, which is one below the
  // stored save counter of 9.
  EXPECT_EQ(page->U16(page_rec::kLanguage), 1036);
  EXPECT_EQ(page->U8(page_rec::kMarkupVersion), 1);
  EXPECT_EQ(page->GetGeneration(), 8);
  EXPECT_EQ(page->I32(page_rec::kNextScene), -1);
  EXPECT_EQ(page->U8(page_rec::kPassword), 0);
  // Bytes past the stored length are filled with 0xFF.
  EXPECT_EQ(page->U8(250), 0xFF);  // beyond the stored 200 bytes
  EXPECT_TRUE(d.ObjectAt(testoHtml, 1)->IsFree());
  EXPECT_EQ(d.ObjectAt(internetLink, 0)->State(), 7);
  // Two older file objects named "same.txt". The first keeps its name; the second is renamed to 12
  // characters that begin with "ed" and keep ".txt".
  EXPECT_EQ(d.ObjectAt(genLink, 0)->ObjectCaption(), "same.txt");
  AnsiString renamed = d.ObjectAt(genLink, 1)->ObjectCaption();
  EXPECT_EQ(renamed.size(), 12u);
  EXPECT_EQ(renamed.substr(0, 2), "ed");
  EXPECT_EQ(renamed.substr(8), ".txt");
  EXPECT_EQ(d.ObjectAt(genLink, 1)->GetGeneration(), 8);
  EXPECT_TRUE(d.ObjectAt(immagine, 0)->IsFree());  // a picture without a file name is dropped
  // The 200-byte table record comes back with byte 219 set to 1 and I16 at 56 set to 300.
  EXPECT_EQ(d.ObjectAt(tabellaHtml, 0)->U8(219), 1);
  EXPECT_EQ(d.ObjectAt(tabellaHtml, 0)->I16(56), 300);
  // The media link id made from genLink slot 1 is expected to come back as MakeObjectId(3, 1).
  EXPECT_EQ(d.ObjectAt(multiMedia, 0)->I32(media_rec::kLink), MakeObjectId(3, 1));
  // No styles in the file: the two default styles are made.
  EXPECT_EQ(d.DefaultStyle(1)->ObjectCaption(), "[pas de style tableau]");
}

// A save adds one to the stored counter unless it is already INT32_MAX, which stays INT32_MAX
// rather than wrapping. INT32_MIN becomes INT32_MIN + 1.
TEST(DocumentFile, SaveCounterAtTheEndsOfItsRange) {
  struct Case {
    int32_t stored, saved;
  } cases[] = {{41, 42}, {INT32_MAX - 1, INT32_MAX}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN + 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    DocFixture f;
    RawDocument raw;
    PutI32(raw.header.data(), hdr::kSaveCounter, c.stored);
    int32_t markup = raw.AddBlob("<Z S0 >vieux");
    raw.AddRecords(testoHtml, 200, 1, [&](uint8_t* r, uint32_t) {
      r[4] = 0;
      r[5] = 0;
      PutI32(r, 0, markup);
      PutI32(r, 185, 12);
    });
    const std::string path = f.dir / "c.yka";
    WriteAll(path, raw.Build());
    ASSERT_TRUE(f.doc->Open(path));
    // An older page counts as written by the save before; never by a later one.
    EXPECT_LE(f.doc->ObjectAt(testoHtml, 0)->GetGeneration(), c.stored);
    ASSERT_TRUE(f.doc->Save(path));
    EXPECT_EQ(GetI32(ReadAll(path).data(), hdr::kSaveCounter), c.saved);
  }
}

TEST(DocumentFile, ManyOlderPicturesOpenInLinearTime) {
  // Older records have their file names made unique while loading; half of
  // these share a name with the one before.
  constexpr uint32_t kPictures = 20000;
  DocFixture f;
  RawDocument raw;
  // 20000 one-byte blobs: picture i reads byte i.
  Bytes blob(kPictures, 'x');
  int32_t first = raw.AddBlob(std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
  raw.AddRecords(immagine, 600, kPictures, [&](uint8_t* r, uint32_t i) {
    r[4] = 1;
    // i / 2 gives pairs of equal names, pic0.jpg for pictures 0 and 1 and so on, so exactly one of
    // each pair must be renamed.
    WriteShortString(r, 94, 76, "pic" + std::to_string(i / 2) + ".jpg");
    PutI32(r, 0, first + static_cast<int32_t>(i));
    PutI32(r, 174, 1);
  });
  const std::string path = f.dir / "many.yka";
  WriteAll(path, raw.Build());
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(f.doc->Open(path));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A scan of every picture for each one took seconds here; a set takes milliseconds.
  EXPECT_LT(seconds, 2.0);
  std::set<std::string> names;
  int renamed = 0;
  for (uint32_t i = 0; i < kPictures; ++i) {
    // The names are upper-cased before they go into the set, so they must differ regardless of
    // case. The "ED" prefix counts the renamed ones.
    const AnsiString name = AnsiUpperCase(f.doc->ObjectAt(immagine, i)->ShortString(94, 76));
    renamed += name.rfind("ED", 0) == 0;
    EXPECT_TRUE(names.insert(name).second) << name;
  }
  EXPECT_EQ(renamed, static_cast<int>(kPictures / 2));
}

TEST(DocumentFile, Version1FilesAreConverted) {
  DocFixture f;
  RawDocument raw;
  // Version 1 at offset 1621, with last kind 8, selects the version-1 conversion. 8 is accepted
  // here, while 7 with version 1 was refused as too old.
  PutU16(raw.header.data(), 1621, 1);
  raw.SetLastKind(8);
  // A stored value at 1736. After the conversion the background and link colours are expected to
  // be 0xF0F0F0 and 0xFF0000.
  PutI32(raw.header.data(), 1736, 0x111111);
  PutI32(raw.header.data(), 1628, 40);  // a cover page that does not exist
  // Each object has its own copy of the bytes: a file never shares them.
  int32_t bytes = raw.AddBlob("GIF89aGIF89aGIF89a");
  raw.AddRecords(zipLink, 93, 1, [&](uint8_t* r, uint32_t) {
    r[4] = 4;
    WriteShortString(r, 5, 79, "a.zip");
    PutI32(r, 0, bytes);
    PutI32(r, 85, 6);
  });
  raw.AddRecords(mappaClic, 667, 2, [&](uint8_t* r, uint32_t i) {
    r[4] = 0;
    WriteShortString(r, 94, 76, "carte.gif");
    PutI32(r, 0, bytes + 6 + 6 * static_cast<int32_t>(i));
    PutI32(r, 174, 6);
  });
  WriteAll(f.dir / "v1.yka", raw.Build());
  ASSERT_TRUE(f.doc->Open(f.dir / "v1.yka"));
  TYKAset& d = *f.doc;
  // The conversion empties the mappaClic and zipLink kinds. Click maps become pictures and the zip
  // link becomes a genLink.
  EXPECT_EQ(d.KindCount(mappaClic), 0);
  EXPECT_EQ(d.KindCount(zipLink), 0);
  ASSERT_EQ(d.KindCount(immagine), 2);
  // Objects stay reachable by their old ids. Click map 1 is found as a picture that records 1 as
  // its previous slot.
  TYKAoggetto* second = d.FindObject(MakeObjectId(mappaClic, 1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Kind(), immagine);
  EXPECT_EQ(second->I32(picture_rec::kPreviousSlot), 1);
  EXPECT_NE(second->ShortString(picture_rec::kFileName, 76), "carte.gif");  // made unique
  Bytes content;
  ASSERT_TRUE(second->ReadContent(content));
  EXPECT_EQ(AsText(content), "GIF89a");
  EXPECT_EQ(d.FindObject(MakeObjectId(zipLink, 0))->Kind(), genLink);
  EXPECT_EQ(d.header().I32(hdr::kBackgroundColour), 0xF0F0F0);
  EXPECT_EQ(d.header().I32(hdr::kLinkColour), 0xFF0000);
  EXPECT_EQ(d.header().Short(hdr::kExportPrefix, 17), "v1");
  // The cover page 40, which does not exist, is reset to 0.
  EXPECT_EQ(d.header().I32(hdr::kCoverPage), 0);
}

TEST(DocumentFile, SaveRefusals) {
  DocFixture f;
  Populate(*f.doc);
  // An empty name is refused with its own message.
  EXPECT_FALSE(f.doc->Save(""));
  EXPECT_EQ(f.fake.messages.Texts().back(), "Nom de fichier invalide !");

  // A folder that cannot exist (its parent is a file): the probe messages, nothing else.
  WriteAll(f.dir / "plain", ToBytes("x"));
  // A path below a plain file cannot be created as a folder. Only the two probe messages must be
  // shown, and the document stays modified.
  const std::string impossible = f.dir / "plain/site.yka";
  f.fake.messages.Clear();
  EXPECT_FALSE(f.doc->Save(impossible));
  EXPECT_EQ(f.fake.messages.Texts(),
            (std::vector<std::string>{
                "Le programme ne peut pas créer (ou Windows ne vous autorise pas à toucher): " + impossible,
                "Peut-être que vous devriez mettre dans le dossier Documents, ou: /home/tester/Documents"}));
  EXPECT_TRUE(f.doc->IsModified());

  // Password-protected pages: No cancels, Yes saves.
  f.doc->ObjectAt(testoHtml, 0)->SetU8(page_rec::kPassword, 3);
  const std::string path = f.dir / "locked.yka";
  f.fake.messages.Script(Answer::No);
  EXPECT_FALSE(f.doc->Save(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  f.fake.messages.Script(Answer::Yes);
  EXPECT_TRUE(f.doc->Save(path));
  EXPECT_EQ(f.fake.messages.Texts().back(),
            "Etes-vous sûr? Les pages protégées par un mot de passe pourraient être perdues si vous enregistrez.");
  // Nothing but the target (and no scratch file) is left in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(f.dir.path()))
    EXPECT_EQ(entry.path().extension() == ".tmp", false) << entry.path();
}

// An external file that cannot be opened fails the whole save, names the path in SaveErrors and
// leaves the existing file byte for byte as it was.
TEST(DocumentFile, UnreadableExternalFileFailsTheSave) {
  DocFixture f;
  f.doc->CreatePage();
  const std::string path = f.dir / "site.yka";
  ASSERT_TRUE(f.doc->Save(path));
  const Bytes before = ReadAll(path);
  TYKAoggetto* file = f.doc->CreateObject(genLink);
  file->SetExternalPath(f.dir / "gone.pdf");
  EXPECT_FALSE(f.doc->Save(path));
  EXPECT_EQ(f.doc->SaveErrors(), std::vector<std::string>{"Erreur lors de l'ouverture du fichier : " + (f.dir / "gone.pdf")});
  EXPECT_EQ(ReadAll(path), before);

  // Once the external file exists, its bytes are stored in the document file and afterwards read
  // lazily from it.
  WriteAll(f.dir / "here.pdf", ToBytes("%PDF-1.4"));
  file->SetExternalPath(f.dir / "here.pdf");
  ASSERT_TRUE(f.doc->Save(path));
  Bytes content;
  ASSERT_TRUE(file->ReadContent(content));
  EXPECT_EQ(AsText(content), "%PDF-1.4");
  EXPECT_TRUE(file->HasLazyContent());
}

// An object over 50,000,000 bytes triggers a Yes/No/All question listing its number, size and
// name.
TEST(DocumentFile, OversizedObjectsAskFirst) {
  DocFixture f;
  TYKAoggetto* big = f.doc->CreateObject(genLink);
  big->SetCaption("huge.bin");
  big->SetContent(Bytes(50000001, 1));
  TYKAoggetto* small = f.doc->CreateObject(genLink);
  small->SetContentText("ok");
  const std::string path = f.dir / "big.yka";

  f.fake.messages.Script(Answer::Yes);
  ASSERT_TRUE(f.doc->Save(path));
  EXPECT_EQ(f.fake.messages.shown().back().kind, ScriptedMessages::Kind::YesNoAll);
  EXPECT_NE(f.fake.messages.Texts().back().find("(n°_objet,taille,nom):(0 , 50000001 , huge.bin)"), std::string::npos);
  EXPECT_GT(ReadAll(path).size(), 50000000u);

  // Answering No frees the big object before writing, so the file stays small and slot 0 opens as
  // free while slot 1 keeps its 2 bytes.
  f.fake.messages.Script(Answer::No);
  ASSERT_TRUE(f.doc->Save(path));
  EXPECT_TRUE(big->IsFree());
  EXPECT_LT(ReadAll(path).size(), 10000u);
  DocFixture g;
  ASSERT_TRUE(g.doc->Open(path));
  EXPECT_TRUE(g.doc->ObjectAt(genLink, 0)->IsFree());
  EXPECT_EQ(g.doc->ObjectAt(genLink, 1)->ContentSize(), 2u);
}

// SetKind returns the replaced object and leaves an empty entry behind. Such entries must be
// written as free slots, so counts and slot numbers are kept.
TEST(DocumentFile, EmptiedSlotsAreWrittenFree) {
  DocFixture f;
  f.doc->CreatePage();
  TYKAoggetto* moved = f.doc->CreatePage();
  f.doc->CreateObject(speclink);
  std::unique_ptr<TYKAoggetto> keep = moved->SetKind(genLink);  // leaves an empty entry in slot 1
  std::unique_ptr<TYKAoggetto> keepLink = f.doc->ObjectAt(speclink, 0)->SetKind(shortObj);
  ASSERT_TRUE(f.doc->Save(f.dir / "holes.yka"));
  DocFixture g;
  ASSERT_TRUE(g.doc->Open(f.dir / "holes.yka"));
  EXPECT_EQ(g.doc->KindCount(testoHtml), 2);
  EXPECT_TRUE(g.doc->ObjectAt(testoHtml, 1)->IsFree());
  EXPECT_TRUE(g.doc->ObjectAt(speclink, 0)->IsFree());
  // Two page slots are counted, but only one is in use.
  EXPECT_EQ(g.doc->KindCountInUse(testoHtml), 1);
}

TEST(DocumentFile, PasswordDigest) {
  DocFixture f;
  // Without a password, the digest is empty.
  EXPECT_EQ(f.doc->PasswordDigest(), "");
  f.doc->SetPassword("secret");
  // Setting a password puts 'a' in the header marker and stores the digest as the "newpha_h"
  // property. Matching is case-sensitive.
  EXPECT_EQ(f.doc->header().U8(hdr::kPasswordSet), 'a');
  EXPECT_EQ(f.doc->ReadDocProperty("newpha_h"), "OLCCEJMOANAOAP");  // letters 3..16 of MD5("secret")
  EXPECT_TRUE(f.doc->PasswordMatches("secret"));
  EXPECT_FALSE(f.doc->PasswordMatches("Secret"));
  // Older files keep a plain text there, which is digested the same way.
  f.doc->header().SetShort(hdr::kPasswordMarker, 12, "abc");
  // A plain text in the marker field is digested the same way as a set password.
  EXPECT_EQ(f.doc->PasswordDigest(), "BAAFIJMDCNPEAL");
  // An empty password clears both the digest and the property.
  f.doc->SetPassword("");
  EXPECT_EQ(f.doc->PasswordDigest(), "");
  EXPECT_EQ(f.doc->ReadDocProperty("newpha_h"), "");
}

// Runs `call` on a thread of its own. When it is still blocked after a while,
// a writer opens the pipe so that it comes back, and the answer is false.
bool ReturnsWithoutAWriter(const std::string& fifo, std::function<void()> call) {
  auto done = std::async(std::launch::async, std::move(call));
  // Three seconds is the limit; a call that returns by then never waited for a writer.
  if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready) return true;
  // With O_NONBLOCK, opening a FIFO for writing succeeds only when a reader has it open. A reader
  // blocked in its own open is then released.
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  // The wait is needed even after a timeout, because `call` refers to the caller's locals and must
  // finish before they go away.
  done.wait();
  if (writer >= 0) ::close(writer);
  return false;
}

// A FIFO named like a document must be refused without blocking: Open reports a read error, and
// the foreign-page lookups return empty strings.
TEST(DocumentFile, NamedPipesAreNeverRead) {
  DocFixture f;
  const std::string fifo = f.dir / "pipe.yka";
  // mkfifo creates the pipe with read and write permission for the owner only.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::function<std::string()> call;
  } cases[] = {
      {"open", [&] { return f.doc->Open(fifo) ? "opened" : f.fake.messages.Texts().back(); }},
      {"foreign page title", [&] { return f.doc->ReadForeignPageTitle(fifo, 0); }},
      {"foreign page file name", [&] { return ForeignPageFileName(*f.doc, fifo, 0, ".htm"); }},
  };
  const std::string expected[] = {kReadError + fifo, "", ""};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    std::string result = "blocked";
    // Each call must return within the wait; otherwise the helper frees it and the case fails.
    EXPECT_TRUE(ReturnsWithoutAWriter(fifo, [&] { result = cases[i].call(); }));
    EXPECT_EQ(result, expected[i]);
  }
}

// ReadForeignPageTitle reads one page's caption from another file by object id, leaving the
// calling document alone.
TEST(DocumentFile, ForeignPageTitle) {
  DocFixture f;
  f.doc->CreatePage()->SetCaption("Accueil");
  f.doc->CreatePage()->SetCaption("Plan du site");
  const std::string path = f.dir / "other.yka";
  ASSERT_TRUE(f.doc->Save(path));
  DocFixture g;
  EXPECT_EQ(g.doc->ReadForeignPageTitle(path, 1), "Plan du site");
  // Slot 2 is past the two saved pages, an id of another kind is not a page, and a missing file
  // gives nothing; all three give an empty string.
  EXPECT_EQ(g.doc->ReadForeignPageTitle(path, 2), "");
  EXPECT_EQ(g.doc->ReadForeignPageTitle(path, MakeObjectId(immagine, 0)), "");
  EXPECT_EQ(g.doc->ReadForeignPageTitle(f.dir / "none.yka", 0), "");
  Bytes newer = ReadAll(path);
  // With the version field changed to 3, the file counts as unsupported and the title lookup
  // returns empty.
  PutU16(newer.data(), hdr::kVersion, 3);
  WriteAll(path, newer);
  EXPECT_EQ(g.doc->ReadForeignPageTitle(path, 1), "");
}

}  // namespace
}  // namespace tolvane
