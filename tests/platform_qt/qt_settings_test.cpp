#include <fcntl.h>
#include <poll.h>

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/fakes/scripted_messages.h"
#include "platform/qt/qt_settings.h"
#include "platform/settings_store.h"
#include "settings_backend_contract.h"

extern char** environ;

namespace tolvane {
namespace {

std::string In(const QTemporaryDir& dir, const char* name) { return dir.filePath(name).toStdString(); }

TEST(IniSettings, KeepsTheBackendContract) {
  QTemporaryDir dir;
  IniSettings s(In(dir, "conf/Tolvane.conf"));
  CheckSettingsBackendContract(s);
}

TEST(IniSettings, FileIsPrivateReadableByHandAndSeenAtOnce) {
  QTemporaryDir dir;
  const std::string file = In(dir, "Kelmori/Tolvane.conf");
  IniSettings a(file), b(file);
  ASSERT_TRUE(a.WriteValue("\\SOFTWARE\\Kelmori\\Tolvane3.0F\\ftpnet\\0", "password", "s3cret"));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // it holds passwords
  ASSERT_EQ(::stat(In(dir, "Kelmori").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Another store on the same file sees the value without any refresh.
  EXPECT_EQ(b.ReadValue("\\software\\kelmori\\tolvane3.0f\\FTPNET\\0", "Password"), "s3cret");
  ASSERT_TRUE(b.WriteValue("\\SOFTWARE\\Kelmori\\Tolvane3.0F\\ftpnet\\0", "PASSWORD", "other"));
  EXPECT_EQ(a.ReadValue("\\SOFTWARE\\Kelmori\\Tolvane3.0F\\ftpnet\\0", "password"), "other");
  // The key path is kept as written, so the file reads naturally.
  QSettings raw(QString::fromStdString(file), QSettings::IniFormat);
  EXPECT_EQ(raw.value("SOFTWARE/Kelmori/Tolvane3.0F/ftpnet/0/password").toString(), "other");
  EXPECT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // still private after a rewrite
}

// A folder or a FIFO given as the settings file is neither read, written nor
// made private: a shared folder keeps its mode, and a FIFO cannot hang a read.
TEST(IniSettings, OnlyARegularFileIsUsed) {
  QTemporaryDir dir;
  const std::string folder = In(dir, "shared"), fifo = In(dir, "pipe");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const char* key = "\\SOFTWARE\\Kelmori";
  ::alarm(60);  // a hang ends the test instead of the whole run
  for (const auto& [path, mode] : {std::pair{folder, 01777u}, std::pair{fifo, 0644u}}) {
    SCOPED_TRACE(path);
    IniSettings s(path);
    EXPECT_FALSE(s.IsUsable());
    EXPECT_FALSE(s.WriteValue(key, "x", "1"));
    EXPECT_FALSE(s.ReadValue(key, "x").has_value());
    EXPECT_FALSE(s.KeyExists(key));
    EXPECT_FALSE(s.DeleteKey(key));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
  // Nothing but a regular file is even opened for writing: a FIFO with a
  // reader would accept the open (its reader then sees a writer come and go,
  // POLLHUP), and opening a device may act on it. /dev/null is refused as well.
  const std::string watched = In(dir, "watched");
  ASSERT_EQ(::mkfifo(watched.c_str(), 0644), 0);
  const int reader = ::open(watched.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  for (const std::string& path : {watched, std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    IniSettings s(path);
    EXPECT_FALSE(s.IsUsable());
    EXPECT_FALSE(s.WriteValue(key, "x", "1"));
  }
  pollfd watch{reader, POLLIN, 0};
  EXPECT_EQ(::poll(&watch, 1, 0), 0) << "revents " << watch.revents;
  ::close(reader);
  ::alarm(0);
  EXPECT_TRUE(IniSettings(In(dir, "absent.conf")).IsUsable());
  // A settings file linked from elsewhere is used through its link, as is a
  // link to a file not made yet.
  const std::string real = In(dir, "real.conf"), linked = In(dir, "linked.conf");
  const std::string later = In(dir, "later.conf"), linkedLater = In(dir, "linked-later.conf");
  std::ofstream(real) << "";
  ASSERT_EQ(::symlink(real.c_str(), linked.c_str()), 0);
  ASSERT_EQ(::symlink(later.c_str(), linkedLater.c_str()), 0);
  for (const auto& [link, target] : {std::pair{linked, real}, std::pair{linkedLater, later}}) {
    SCOPED_TRACE(link);
    IniSettings s(link);
    EXPECT_TRUE(s.WriteValue(key, "x", "1"));
    EXPECT_EQ(IniSettings(target).ReadValue(key, "x"), "1");
  }
}

// QSettings drops comments and lines it cannot read when it rewrites the file:
// the write still counts, and says which lines went.
TEST(IniSettings, AWriteSaysWhichLinesItDropped) {
  QTemporaryDir dir;
  const std::string file = In(dir, "Tolvane.conf");
  {
    std::ofstream out(file);
    out << "[SOFTWARE]\nKelmori\\a=1\nnot a setting\n; a note\nKelmori\\b=long \\\nvalue\n";
  }
  IniSettings s(file);
  const char* key = "\\SOFTWARE\\Kelmori";
  ASSERT_TRUE(s.WriteValue(key, "c", "3"));
  EXPECT_EQ(s.DroppedLines(), (std::vector<std::string>{"3: not a setting", "4: ; a note"}));
  EXPECT_EQ(s.ReadValue(key, "a"), "1");
  EXPECT_EQ(s.ReadValue(key, "c"), "3");
  ASSERT_TRUE(s.WriteValue(key, "c", "4"));
  EXPECT_TRUE(s.DroppedLines().empty());
}

// Reads keep the file parsed while its bytes stay the same: a change by hand,
// even one that keeps the file's size, is seen by the next read; and writing
// the value already stored leaves the file as it was, comments and all.
TEST(IniSettings, ReadsFollowTheFileAndAnUnchangedValueIsNotRewritten) {
  QTemporaryDir dir;
  const std::string file = In(dir, "Tolvane.conf");
  auto writeByHand = [&](const char* text) {
    std::ofstream out(file, std::ios::trunc);
    out << text;
  };
  writeByHand("; kept\n[SOFTWARE]\nKelmori\\Options\\undo=1\nKelmori\\Options\\list=a, b\n");
  IniSettings s(file);
  const char* key = "\\software\\KELMORI\\options";
  EXPECT_EQ(s.ReadValue(key, "UNDO"), "1");
  EXPECT_EQ(s.ReadValue(key, "list"), "a,b");
  writeByHand("; kept\n[SOFTWARE]\nKelmori\\Options\\undo=2\nKelmori\\Options\\list=a, b\n");
  EXPECT_EQ(s.ReadValue(key, "undo"), "2");
  EXPECT_EQ(s.SubKeys("\\SOFTWARE\\Kelmori"), std::vector<std::string>{"Options"});

  struct stat before {}, after {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  ASSERT_TRUE(s.WriteValue(key, "Undo", "2"));
  ASSERT_TRUE(s.WriteValue(key, "list", "a,b"));
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_TRUE(s.DroppedLines().empty());
  ASSERT_TRUE(s.WriteValue(key, "undo", "3"));  // a real change is written
  EXPECT_EQ(IniSettings(file).ReadValue(key, "undo"), "3");
  EXPECT_EQ(s.DroppedLines(), std::vector<std::string>{"1: ; kept"});
  // A read-only tree writes nothing, not even an unchanged value.
  EXPECT_FALSE(IniSettings(file, true).WriteValue(key, "undo", "3"));
}

// Trusted at once (a margin below zero), the file's stamp must still show
// every kind of change: rewritten in place (another size, the same size),
// replaced, written by us, removed, turned into a folder.
TEST(IniSettings, ATrustedStampStillShowsEveryLaterChange) {
  QTemporaryDir dir;
  const std::string file = In(dir, "Tolvane.conf");
  auto write = [](const std::string& path, const char* text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
  };
  write(file, "[SOFTWARE]\nKelmori\\Options\\undo=1\n");
  IniSettings s(file);
  s.SetTrustMargin(-1);
  const char* key = "\\SOFTWARE\\Kelmori\\Options";
  EXPECT_EQ(s.ReadValue(key, "undo"), "1");
  EXPECT_EQ(s.ReadValue(key, "undo"), "1");
  write(file, "[SOFTWARE]\nKelmori\\Options\\undo=22\n");
  EXPECT_EQ(s.ReadValue(key, "undo"), "22");
  // The same size again, within the clock's tick maybe: the times given by
  // hand tell it apart.
  write(file, "[SOFTWARE]\nKelmori\\Options\\undo=77\n");
  const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(s.ReadValue(key, "undo"), "77");
  const std::string other = In(dir, "other.conf");
  write(other, "[SOFTWARE]\nKelmori\\Options\\undo=33\n");
  ASSERT_EQ(std::rename(other.c_str(), file.c_str()), 0);
  EXPECT_EQ(s.ReadValue(key, "undo"), "33");
  ASSERT_TRUE(s.WriteValue(key, "undo", "44"));
  EXPECT_EQ(s.ReadValue(key, "undo"), "44");
  ASSERT_EQ(std::remove(file.c_str()), 0);
  EXPECT_EQ(s.ReadValue(key, "undo"), std::nullopt);
  ASSERT_EQ(::mkdir(file.c_str(), 0700), 0);
  EXPECT_EQ(s.ReadValue(key, "undo"), std::nullopt);
  EXPECT_FALSE(s.WriteValue(key, "undo", "5"));
}

TEST(IniSettings, MachineTreeIsReadOnlyAndBacksTheUser) {
  QTemporaryDir dir;
  const std::string machineFile = In(dir, "etc/Tolvane.conf");
  {
    std::filesystem::create_directories(In(dir, "etc"));
    std::ofstream out(machineFile);
    out << "[SOFTWARE]\nKelmori\\tolvane\\PluginText\\path=/opt/plugin\n";
  }
  IniSettings user(In(dir, "home/Tolvane.conf"));
  IniSettings machine(machineFile, /*readOnly=*/true);
  EXPECT_FALSE(machine.WriteValue("\\SOFTWARE\\Kelmori", "x", "1"));
  EXPECT_FALSE(machine.DeleteKey("\\SOFTWARE\\Kelmori"));
  ScriptedMessages messages;
  SettingsStore store(user, &machine, messages);
  const char* key = "\\SOFTWARE\\Kelmori\\tolvane\\PluginText";
  EXPECT_EQ(store.ReadUserThenMachine(key, "path"), "/opt/plugin");
  user.WriteValue(key, "path", "/home/me/plugin");
  EXPECT_EQ(store.ReadUserThenMachine(key, "path"), "/home/me/plugin");
  // Options and first-run values through the store land in the user's file.
  store.WriteFirstRunValues("/opt/tolvane");
  EXPECT_FALSE(store.ReadSetting("ftpnet", "numConfTot").empty());
  store.WriteOption("TimeSave", "12");
  IniSettings again(In(dir, "home/Tolvane.conf"));
  EXPECT_EQ(again.ReadValue(kOptionsKey, "timesave"), "12");
}

TEST(IniSettings, DefaultFilesFollowTheXdgFolders) {
  setenv("XDG_CONFIG_HOME", "/home/me/.cfg", 1);
  setenv("XDG_CONFIG_DIRS", "/etc/site:/etc/xdg", 1);
  unsetenv("TOLVANE_SETTINGS");
  unsetenv("TOLVANE_MACHINE_SETTINGS");
  auto files = DefaultSettingsFiles();
  EXPECT_EQ(files.user, "/home/me/.cfg/Kelmori/Tolvane.conf");
  EXPECT_EQ(files.machine, "/etc/site/Kelmori/Tolvane.conf");
  setenv("TOLVANE_SETTINGS", "/tmp/env.conf", 1);
  EXPECT_EQ(DefaultSettingsFiles().user, "/tmp/env.conf");
  EXPECT_EQ(DefaultSettingsFiles("/tmp/option.conf").user, "/tmp/option.conf");  // the option wins
  unsetenv("TOLVANE_SETTINGS");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_CONFIG_DIRS");
  EXPECT_EQ(DefaultSettingsFiles().machine, "/etc/xdg/Kelmori/Tolvane.conf");
}

pid_t StartWriter(const std::string& file, const char* prefix, int count, const char* spelling) {
  std::string n = std::to_string(count);
  const char* argv[] = {SETTINGS_WRITER, file.c_str(), prefix, n.c_str(), spelling, nullptr};
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, SETTINGS_WRITER, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  return pid;
}

int ExitCode(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(IniSettings, TwoProcessesWritingAtOnceKeepEveryValue) {
  QTemporaryDir dir;
  const std::string file = In(dir, "Tolvane.conf");
  constexpr int kCount = 150;
  // They spell the one key and name they share differently.
  pid_t first = StartWriter(file, "first", kCount, "upper");
  pid_t second = StartWriter(file, "second", kCount, "lower");
  EXPECT_EQ(ExitCode(first), 0);
  EXPECT_EQ(ExitCode(second), 0);
  IniSettings s(file);
  int missing = 0;
  for (const char* prefix : {"first", "second"})
    for (int i = 0; i < kCount; ++i) {
      std::string n = std::to_string(i);
      missing += s.ReadValue(std::string("\\SOFTWARE\\Kelmori\\") + prefix, "v" + n) != n;
      missing += s.ReadValue("\\SOFTWARE\\Kelmori\\shared", prefix + n) != n;
    }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(s.ValueNames("\\SOFTWARE\\Kelmori\\shared").size(), 2u * kCount);
  // Each key and name has one spelling in the file, and the value is the last written.
  EXPECT_EQ(s.SubKeys("\\").size(), 1u);
  EXPECT_EQ(s.SubKeys("\\SOFTWARE\\Kelmori").size(), 4u);
  EXPECT_EQ(s.SubKeys("\\SOFTWARE\\Kelmori\\Tolvane3.0F").size(), 1u);
  EXPECT_EQ(s.SubKeys("\\SOFTWARE\\Kelmori\\Tolvane3.0F\\ext").size(), 1u);
  const char* pdf = "\\SOFTWARE\\Kelmori\\Tolvane3.0F\\ext\\.pdf";
  EXPECT_EQ(s.ValueNames(pdf).size(), 1u);
  const std::string last = std::to_string(kCount - 1);
  const auto shared = s.ReadValue(pdf, "NumSelectedConf");
  EXPECT_TRUE(shared == "first" + last || shared == "second" + last) << shared.value_or("(none)");
  // No temporary or lock file is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tolvane.conf"});
}

}  // namespace
}  // namespace tolvane
