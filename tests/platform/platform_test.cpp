/*
 * Checks the platform layer's fakes and its POSIX file system. The in-memory settings are run
 * against the shared backend contract, and the scripted message box is checked for what it records
 * and answers. The fault-injecting file system must fail exactly the operation it is told to.
 * Opening for reading must accept only regular files. The fault test counts the operations of one
 * whole save, then fails each one in turn.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "platform/fakes/fake_platform.h"
#include "settings_backend_contract.h"

namespace tolvane {
namespace {

TEST(MemorySettings, KeepsTheBackendContract) {
  MemorySettings s;
  CheckSettingsBackendContract(s);
}

TEST(ScriptedMessages, RecordsAndAnswersFromItsScript) {
  ScriptedMessages m;
  // The scripted No answers the first question; once the script is spent, the default Cancel
  // answers the next one.
  m.Script(Answer::No);
  m.SetDefaultAnswer(Answer::Cancel);
  m.ShowError("e");
  EXPECT_EQ(m.AskYesNo("q1"), Answer::No);
  EXPECT_EQ(m.AskYesNoCancel("q2"), Answer::Cancel);
  EXPECT_EQ(m.Texts(), (std::vector<std::string>{"e", "q1", "q2"}));
  EXPECT_EQ(m.shown()[0].kind, ScriptedMessages::Kind::Error);
}

TEST(FaultFileSystem, FailsExactlyTheChosenOperation) {
  auto dir = std::filesystem::temp_directory_path() / "tolvane_fault_fs_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string a = (dir / "a").string(), b = (dir / "b").string();
  FaultFileSystem fs(MakePosixFileSystem());
  const char data[] = "0123456789";

  // Clears both names so CreateNew starts fresh, and closes the file even after a failed write or
  // sync, so no attempt leaves it open.
  auto attempt = [&] {
    std::filesystem::remove(a);
    std::filesystem::remove(b);
    auto f = fs.CreateNew(a);
    bool ok = f && f->WriteAt(0, data, 10) && f->Sync();
    ok = f && f->Close() && ok;
    return ok && fs.Rename(a, b);
  };
  // Failing operation 0 fails none, so this attempt succeeds and count() then gives the operations
  // of a whole save.
  fs.FailAt(0);
  ASSERT_TRUE(attempt());
  const int operations = fs.count();
  ASSERT_EQ(operations, 5);  // create, write, sync, close, rename
  // Operations are counted from 1; failing any single one of the five must make the whole save
  // report failure.
  for (int n = 1; n <= operations; ++n) {
    fs.FailAt(n);
    EXPECT_FALSE(attempt()) << "operation " << n;
  }
  // A failed write leaves part of the data behind, as a full disk does.
  fs.FailAt(2);
  attempt();
  // Of the 10 bytes asked for, 5 reach the file, and the rename never runs, so the file is still
  // named a.
  EXPECT_EQ(std::filesystem::file_size(a), 5u);
  std::filesystem::remove_all(dir);
}

TEST(PosixFileSystem, ReadsNothingButRegularFiles) {
  auto dir = std::filesystem::temp_directory_path() / ("tolvane_posix_fs_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "pipe").string(), plain = (dir / "plain").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(plain) << "abc";
  auto fs = MakePosixFileSystem();
  struct Case {
    std::string path;
    bool readable;
  } cases[] = {{plain, true}, {fifo, false}, {dir.string(), false}, {"/dev/zero", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Opened on another thread because opening a FIFO for reading can block until a writer
    // appears; this bounds the wait at three seconds.
    auto opening = std::async(std::launch::async, [&] { return fs->OpenRead(c.path) != nullptr; });
    if (opening.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
      // Blocked waiting for a writer: give it one so that the test can end.
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      opening.wait();
      if (writer >= 0) ::close(writer);
      ADD_FAILURE() << "the open blocked";
    }
    EXPECT_EQ(opening.get(), c.readable);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tolvane
