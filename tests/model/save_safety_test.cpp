// A save must never destroy the last good copy: whichever file operation
// fails, and wherever the process dies, the target is the complete old file
// or the complete new one, and the backup is the old one or the one before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "common/file_names.h"
#include "test_support.h"

namespace tolvane {
namespace {

using testing::DocFixture;
using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

// Produces deterministic bytes, so a reopened picture can be compared with a freshly computed
// copy. The i>>8 term makes each 256-byte block differ: byte 0 is 0, while byte 256 is (7936 &
// 255) ^ 1 = 1.
Bytes PictureBytes(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 31) ^ (i >> 8));
  return b;
}

// Each page's markup starts with "<Z S0 >v=0 " and is padded with whole sentences until it reaches
// at least markupBytes, so it can overshoot by up to one sentence.
void Build(TYKAset& doc, int pages, size_t markupBytes, size_t pictureBytes) {
  for (int i = 0; i < pages; ++i) {
    TYKAtesto* page = doc.CreatePage();
    std::string markup = "<Z S0 >v=0 ";
    while (markup.size() < markupBytes) markup += "<Z S0 >texte de la page " + std::to_string(i) + ". ";
    page->SetContentText(markup);
    page->WriteAttribute("title", "page " + std::to_string(i));
  }
  TYKAoggetto* picture = doc.CreateObject(immagine);
  picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, "photo.jpg");
  picture->SetContent(PictureBytes(pictureBytes));
}

// The version number written at the front of page 0.
int VersionOf(const TYKAset& doc) {
  const auto* page = static_cast<const TYKAtesto*>(doc.ObjectAt(testoHtml, 0));
  if (!page) return -1;
  std::string_view m = page->Markup();
  if (m.substr(0, 9) != "<Z S0 >v=") return -1;
  // atoi reads the digits after "v=" and stops at the following space. For example, "<Z S0 >v=17
  // <Z..." gives 17.
  return std::atoi(std::string(m.substr(9, 12)).c_str());
}

// Writes version v at the front of page 0 and marks the document modified, so that VersionOf can
// read the value back after a reopen.
void SetVersion(TYKAset& doc, int v) {
  auto* page = static_cast<TYKAtesto*>(doc.ObjectAt(testoHtml, 0));
  std::string markup(page->Markup());
  markup = "<Z S0 >v=" + std::to_string(v) + " " + markup.substr(markup.find(' ') + 1);
  page->SetContentText(markup);
  doc.SetModified(true);
}

// Opens a file on its own fake platform and checks that it is whole: every
// page, and the picture's bytes. Returns its version, or -1.
int CompleteVersion(const std::string& path, int pages, size_t pictureBytes) {
  // The check runs on a separate fixture, so it reads only what is on disk. A wrong page count, an
  // unreadable picture or different picture bytes all give -1.
  DocFixture f;
  if (!f.doc->Open(path)) return -1;
  if (f.doc->KindCountInUse(testoHtml) != pages) return -1;
  Bytes picture;
  if (!f.doc->ObjectAt(immagine, 0)->ReadContent(picture) || picture != PictureBytes(pictureBytes)) return -1;
  return VersionOf(*f.doc);
}

// Counts .tmp files and deletes them, so that each later check starts with none.
int LeftoverTemporaries(const std::filesystem::path& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".tmp") {
      ++n;
      std::filesystem::remove(e.path());
    }
  return n;
}

TEST(SaveSafety, EveryFailingFileOperationLeavesTheOldFiles) {
  TempDir dir;
  const std::string path = dir / "site.yka", backup = ChangeFileExt(path, ".bak");
  constexpr int kPages = 30;
  // 3 << 20 is 3,145,728 bytes.
  constexpr size_t kPicture = 3 << 20;  // several buffer flushes
  {
    DocFixture f;
    Build(*f.doc, kPages, 4000, kPicture);
    ASSERT_TRUE(f.doc->Save(path));
    SetVersion(*f.doc, 1);
    // After these two saves, the target holds version 1 and a backup exists to compare against.
    ASSERT_TRUE(f.doc->Save(path));
  }
  const Bytes oldTarget = ReadAll(path), oldBackup = ReadAll(backup);

  // How many file operations one save onto the open file makes.
  int operations = 0;
  {
    DocFixture f;
    ASSERT_TRUE(f.doc->Open(path));
    SetVersion(*f.doc, 2);
    ASSERT_TRUE(f.doc->Save(path));
    // The fake's operation count after this Open and Save bounds the failure points tried below.
    // The target and backup are then restored, so every iteration starts from the same bytes.
    operations = f.fake.files.count();
    WriteAll(path, oldTarget);
    WriteAll(backup, oldBackup);
  }
  ASSERT_GE(operations, 10);

  int failedSaves = 0;
  for (int n = 1; n <= operations; ++n) {
    SCOPED_TRACE("failing operation " + std::to_string(n));
    DocFixture f;
    ASSERT_TRUE(f.doc->Open(path));
    SetVersion(*f.doc, 2);
    // FailAt(n) makes the nth file operation fail. The assertion below proves that the save
    // actually reached it, and FailAt(0) stops the failures before the retry.
    f.fake.files.FailAt(n);
    const bool saved = f.doc->Save(path);
    ASSERT_TRUE(f.fake.files.failed());
    f.fake.files.FailAt(0);
    // A save may still succeed despite the failure, so only failed saves check the old files. Both
    // paths must end with version 2 as the target and version 1 as the backup.
    if (!saved) {
      ++failedSaves;
      EXPECT_EQ(ReadAll(path), oldTarget);
      EXPECT_EQ(ReadAll(backup), oldBackup);
      EXPECT_TRUE(f.doc->IsModified());
      EXPECT_EQ(LeftoverTemporaries(dir.path()), 0);
      // The open document is still whole and can be saved.
      Bytes picture;
      ASSERT_TRUE(f.doc->ObjectAt(immagine, 0)->ReadContent(picture));
      EXPECT_EQ(picture, PictureBytes(kPicture));
      ASSERT_TRUE(f.doc->Save(path));
    }
    EXPECT_EQ(CompleteVersion(path, kPages, kPicture), 2);
    EXPECT_EQ(CompleteVersion(backup, kPages, kPicture), 1);
    EXPECT_FALSE(f.doc->IsModified());
    WriteAll(path, oldTarget);
    WriteAll(backup, oldBackup);
  }
  std::cout << "[ fault points ] " << operations << " file operations, " << failedSaves
            << " of them made the save fail; the old files survived every one\n";
  // More than half of the failure points must make the save fail; otherwise the loop proves
  // little.
  EXPECT_GT(failedSaves, operations / 2);
}

TEST(SaveSafety, RefusedRetryKeepsTheNewFileBesideTheTarget) {
  DocFixture f;
  Build(*f.doc, 3, 100, 1000);
  const std::string path = f.dir / "site.yka";
  ASSERT_TRUE(f.doc->Save(path));
  const Bytes old = ReadAll(path);
  SetVersion(*f.doc, 5);
  // Operations of this save: create, write blobs, header, records, sync, close,
  // link and rename the backup, then the rename that fails.
  f.fake.files.FailAt(9);
  f.fake.messages.Script(Answer::No);
  EXPECT_FALSE(f.doc->Save(path));
  EXPECT_EQ(f.doc->SaveErrors().back(), "Erreur de partage readonly ou dépassement de capacité du disque.");
  const std::string question = f.fake.messages.Texts().back();
  // The question ends with the kept path in double quotes. Searching back from size()-2 skips the
  // closing quote and finds the opening one, and the substring length drops the closing quote.
  const size_t quote = question.rfind("\"", question.size() - 2);
  const std::string kept = question.substr(quote + 1, question.size() - quote - 2);
  EXPECT_EQ(ExtractFileDir(kept), ExtractFileDir(path));
  // The refused retry leaves the new file whole in the target's directory, while the target, the
  // document's file name and its modified flag are unchanged.
  EXPECT_EQ(CompleteVersion(kept, 3, 1000), 5);
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(f.doc->YKAFileName(), path);
  EXPECT_TRUE(f.doc->IsModified());
}

// The disk of a memory stick or a share: no hard links, no room left for a copy
// of the old file; some also refuse to rename onto the backup's name.
class NoRoomForBackups : public FileSystem {
 public:
  explicit NoRoomForBackups(bool refuseBackupRenames) : refuse_(refuseBackupRenames) {}
  std::shared_ptr<ReadableFile> OpenRead(const std::string& p) override { return base_->OpenRead(p); }
  std::unique_ptr<WritableFile> CreateNew(const std::string& p) override {
    return p.find(".bak") == std::string::npos ? base_->CreateNew(p) : nullptr;
  }
  bool Exists(const std::string& p) override { return base_->Exists(p); }
  bool IsDirectory(const std::string& p) override { return base_->IsDirectory(p); }
  std::optional<uint64_t> FileSize(const std::string& p) override { return base_->FileSize(p); }
  bool CreateDirectories(const std::string& p) override { return base_->CreateDirectories(p); }
  bool CreatePrivateDirectory(const std::string& p) override { return base_->CreatePrivateDirectory(p); }
  bool Rename(const std::string& from, const std::string& to) override {
    return !(refuse_ && ExtractFileExt(to) == ".bak") && base_->Rename(from, to);
  }
  bool HardLink(const std::string&, const std::string&) override { return false; }
  bool Remove(const std::string& p) override { return base_->Remove(p); }
  bool RemoveTree(const std::string& p) override { return base_->RemoveTree(p); }
  bool SyncDirectory(const std::string& p) override { return base_->SyncDirectory(p); }

 private:
  std::unique_ptr<FileSystem> base_ = MakePosixFileSystem();
  bool refuse_;
};

TEST(SaveSafety, NoRoomForABackupNeverFailsTheSave) {
  for (bool refuseBackupRenames : {false, true}) {
    SCOPED_TRACE(refuseBackupRenames ? "no backup possible" : "the old file becomes the backup");
    TempDir dir;
    const std::string path = dir / "site.yka", backup = ChangeFileExt(path, ".bak");
    {
      DocFixture f;
      Build(*f.doc, 3, 100, 1000);
      ASSERT_TRUE(f.doc->Save(path));
      SetVersion(*f.doc, 1);
      ASSERT_TRUE(f.doc->Save(path));
    }
    const Bytes oldTarget = ReadAll(path), oldBackup = ReadAll(backup);
    DocFixture f;
    NoRoomForBackups files(refuseBackupRenames);
    {
      // The document uses the fixture's fake parts, except for this file system.
      TYKAset doc(Platform{f.fake.messages, f.fake.ui, f.fake.system, files, *f.fake.random, f.fake.settings});
      ASSERT_TRUE(doc.Open(path));
      SetVersion(doc, 2);
      EXPECT_TRUE(doc.Save(path));
      EXPECT_TRUE(doc.SaveErrors().empty());
      EXPECT_FALSE(doc.IsModified());
    }
    EXPECT_EQ(CompleteVersion(path, 3, 1000), 2);
    // When renames are allowed, the old target becomes the backup; when they are refused, the old
    // backup stays.
    EXPECT_EQ(ReadAll(backup), refuseBackupRenames ? oldBackup : oldTarget);
    // Saving without a backup is said, once.
    const auto& texts = f.fake.messages.Texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [&](const std::string& t) { return t.find(backup) != std::string::npos; }),
              refuseBackupRenames ? 1 : 0);
    EXPECT_EQ(LeftoverTemporaries(dir.path()), 0);
  }
}

TEST(SaveSafety, KilledWhileSavingLeavesACompleteFile) {
  TempDir dir;
  const std::string path = dir / "site.yka", backup = ChangeFileExt(path, ".bak");
  constexpr int kPages = 200;
  constexpr size_t kPicture = 2 << 20;
  {
    DocFixture f;
    Build(*f.doc, kPages, 5000, kPicture);
    ASSERT_TRUE(f.doc->Save(path));
    SetVersion(*f.doc, 1);
    ASSERT_TRUE(f.doc->Save(path));
  }
  // A fixed seed makes the sequence of kill delays repeat from run to run.
  std::mt19937 random(20261211);
  constexpr int kKills = 60;
  int midSave = 0, lastVersion = 1;
  for (int kill = 0; kill < kKills; ++kill) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Save new versions onto the open file until killed. Nothing the child
      // makes may need cleaning up by the child: it never gets to.
      FakePlatform fake(static_cast<uint64_t>(::getpid()));
      // Temporaries go into the test directory, where LeftoverTemporaries can find what a killed
      // child left behind.
      fake.system.temporary = dir.path().string();
      TYKAset doc(fake.platform());
      // The distinct exit codes show, through the assertion below, why a child stopped on its own.
      if (!doc.Open(path)) ::_exit(3);
      // Starting one above the version on disk keeps versions rising across kills, which the check
      // at the end relies on.
      for (int v = VersionOf(doc) + 1;; ++v) {
        SetVersion(doc, v);
        if (!doc.Save(path)) ::_exit(4);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(3000, 60000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself: " << WEXITSTATUS(status);

    const int target = CompleteVersion(path, kPages, kPicture);
    const int previous = CompleteVersion(backup, kPages, kPicture);
    // The target version must never go backwards. The backup may equal the target when the kill
    // came between the backup step and the final rename.
    ASSERT_GE(target, lastVersion) << "kill " << kill;
    EXPECT_TRUE(previous == target - 1 || previous == target)
        << "kill " << kill << ": target " << target << ", backup " << previous;
    lastVersion = target;
    // A leftover .tmp file shows that the kill came mid-write. It is removed before the next
    // round.
    midSave += LeftoverTemporaries(dir.path()) > 0;
  }
  std::cout << "[ kills ] " << kKills << " saving processes killed, " << midSave
            << " of them in the middle of writing; " << lastVersion - 1
            << " saves completed; every target and backup was whole\n";
  // At least one kill must land in the middle of writing, or the interruption was never exercised.
  EXPECT_GT(midSave, 0);
}

}  // namespace
}  // namespace tolvane
