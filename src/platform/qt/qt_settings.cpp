#include "platform/qt/qt_settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryFile>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "common/ansi.h"
#include "platform/file_stamp.h"

namespace tolvane {
namespace {

// QSettings takes "/" and "\" as separators and has no empty names: a part
// keeps "%" and "/" as escapes, and the empty value name is a lone "%".
QString EncodePart(std::string_view part) {
  if (part.empty()) return QStringLiteral("%");
  std::string out;
  for (char c : part) {
    if (c == '%') out += "%25";
    else if (c == '/') out += "%2F";
    else if (c == '\\') out += "%5C";
    else out += c;
  }
  return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

std::string DecodePart(const QString& part) {
  std::string in = part.toUtf8().toStdString();
  if (in == "%") return {};
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%' && in.compare(i, 3, "%25") == 0) out += '%', i += 2;
    else if (in[i] == '%' && in.compare(i, 3, "%2F") == 0) out += '/', i += 2;
    else if (in[i] == '%' && in.compare(i, 3, "%5C") == 0) out += '\\', i += 2;
    else out += in[i];
  }
  return out;
}

std::vector<QString> KeyParts(std::string_view key) {
  std::vector<QString> parts;
  size_t start = 0;
  while (start <= key.size()) {
    size_t end = key.find('\\', start);
    if (end == std::string_view::npos) end = key.size();
    if (end > start) parts.push_back(EncodePart(key.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

std::optional<QString> FindIgnoringCase(const QStringList& names, const QString& wanted) {
  for (const auto& n : names)
    if (n.compare(wanted, Qt::CaseInsensitive) == 0) return n;
  return std::nullopt;
}

// The group path of `key` as the file spells it. Leaves `settings` at the top
// level. A missing part gives nothing, or, with `create`, the rest as given.
std::optional<QString> ResolveGroup(QSettings& settings, std::string_view key, bool create) {
  QString path;
  int depth = 0;
  bool found = true;
  for (const auto& part : KeyParts(key)) {
    std::optional<QString> actual;
    if (found) actual = FindIgnoringCase(settings.childGroups(), part);
    if (!actual) {
      if (!create) {
        while (depth-- > 0) settings.endGroup();
        return std::nullopt;
      }
      found = false;
      actual = part;
    }
    path += (path.isEmpty() ? "" : "/") + *actual;
    settings.beginGroup(*actual);
    ++depth;
  }
  while (depth-- > 0) settings.endGroup();
  return path;
}

std::optional<QString> ResolveValue(QSettings& settings, const QString& group, std::string_view name) {
  settings.beginGroup(group);
  auto actual = FindIgnoringCase(settings.childKeys(), EncodePart(name));
  settings.endGroup();
  if (!actual) return std::nullopt;
  return group.isEmpty() ? *actual : group + "/" + *actual;
}

// A file with lines QSettings cannot read keeps FormatError set even when the
// write worked; the write replaces the file, so a new inode says it did.
bool Synced(QSettings& settings, const std::string& file) {
  struct stat before {};
  const bool existed = ::stat(file.c_str(), &before) == 0;
  settings.sync();
  if (settings.status() == QSettings::NoError) return true;
  if (settings.status() != QSettings::FormatError) return false;
  struct stat after {};
  return ::stat(file.c_str(), &after) == 0 && (!existed || after.st_ino != before.st_ino);
}

// Lines that a rewrite through QSettings does not keep: comments and lines it
// cannot read (no "=", not a "[section]"), as "number: text".
std::vector<std::string> LinesLostByRewrite(const std::string& file) {
  std::vector<std::string> lost;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  bool continued = false;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool wasContinued = continued;
    continued = !line.empty() && line.back() == '\\';
    if (wasContinued) continue;
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    const bool section = line[start] == '[' && line.find(']', start) != std::string::npos;
    if (section || (line[start] != ';' && line.find('=') != std::string::npos)) continue;
    lost.push_back(std::to_string(number) + ": " + line);
  }
  return lost;
}

// Our writers take turns on a file: QSettings merges by exact name, so the
// spelling a name already has in the file must be looked up and written
// without another writer in between. The lock is on the folder, so nothing is
// left beside the file.
class WriterTurn {
 public:
  explicit WriterTurn(const std::string& file) {
    const auto folder = std::filesystem::path(file).parent_path();
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~WriterTurn() {
    if (fd_ >= 0) ::close(fd_);
  }
  WriterTurn(const WriterTurn&) = delete;
  WriterTurn& operator=(const WriterTurn&) = delete;

 private:
  int fd_ = -1;
};

// The whole file as QSettings reads it: groups and values as spelt in the
// file, each level in the order QSettings lists it (sorted), so that the first
// spelling matching without regard to case is the one QSettings would find.
struct Group {
  std::map<QString, Group> groups;
  std::map<QString, std::string> values;

  const Group* FindGroup(const QString& part) const {
    for (const auto& [name, group] : groups)
      if (name.compare(part, Qt::CaseInsensitive) == 0) return &group;
    return nullptr;
  }
  const std::string* FindValue(const QString& name) const {
    for (const auto& [actual, value] : values)
      if (actual.compare(name, Qt::CaseInsensitive) == 0) return &value;
    return nullptr;
  }
};

// The text of a value as the program stores it.
std::string ValueText(const QVariant& v) {
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().toStdString();
  // A value written by hand with commas comes back as a list.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(',').toUtf8().toStdString();
  return v.toString().toUtf8().toStdString();
}

// Whether the file system keeps the times of a file as its last writer left
// them and answers stat from the disk: a local one. A network file system
// may answer from a cache for a minute (an open asks the server again), and
// what a FUSE file system does is its own affair.
bool LocalFileSystem(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // XFS
    case 0x9123683E:  // Btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // F2FS
    case 0x2FC12FC1:  // ZFS
    case 0x794C7630:  // overlay
      return true;
    default:
      return false;
  }
}

// The bytes of the settings file; false when the path names something other
// than a regular file, which is never opened. A missing or unreadable file
// reads as empty, as QSettings reads it. `stamp` is the state read, when the
// file could be read from a local file system.
bool ReadFileBytes(const std::string& file, std::string& bytes, std::optional<FileStamp>& stamp) {
  bytes.clear();
  stamp.reset();
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) return false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    bool failed = false;
    for (;;) {
      if (done == bytes.size()) bytes.resize(done + 4096);  // grown meanwhile: read on
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      failed = n < 0;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    // Taken after the read: a write during it shows in the stamp.
    if (!failed && LocalFileSystem(fd) && ::fstat(fd, &st) == 0) stamp = FileStamp::Of(st);
  }
  ::close(fd);
  return ok;
}

// The settings in `bytes`, parsed by QSettings from a file of their own: its
// cache of parsed files trusts a file's size and time, which a rewrite within
// the same moment keeps.
template <typename Each>
void ParseSettings(const std::string& bytes, Each each) {
  QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/tolvane-settings-XXXXXX.ini"));
  if (!copy.open()) return;
  copy.write(bytes.data(), static_cast<qint64>(bytes.size()));
  copy.flush();
  QSettings settings(copy.fileName(), QSettings::IniFormat);
  for (const QString& path : settings.allKeys()) each(path, settings.value(path));
}

}  // namespace

struct IniSettings::Snapshot {
  std::string bytes;
  Group root;
  // The file's stamp when the bytes were read, if it is enough to know the
  // file is still the same, and when they were read.
  std::optional<FileStamp> trusted;
  timespec readAt{};

  // The group `key` names, found part by part without regard to case.
  const Group* Resolve(std::string_view key) const {
    const Group* group = &root;
    for (const auto& part : KeyParts(key))
      if (!(group = group->FindGroup(part))) return nullptr;
    return group;
  }
};

IniSettings::IniSettings(std::string file, bool readOnly) : file_(std::move(file)), readOnly_(readOnly) {}

IniSettings::~IniSettings() = default;

const IniSettings::Snapshot* IniSettings::Current() const {
  // A file whose stamp is as it was when it was read, long after its last
  // change, is read no more: a start reads some sixty settings.
  timespec readAt{};
  clock_gettime(CLOCK_REALTIME, &readAt);
  if (snapshot_ && snapshot_->trusted && readAt.tv_sec >= snapshot_->readAt.tv_sec) {
    struct stat st {};
    if (::stat(file_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && FileStamp::Of(st) == *snapshot_->trusted)
      return snapshot_.get();
  }
  std::string bytes;
  std::optional<FileStamp> stamp;
  if (!ReadFileBytes(file_, bytes, stamp)) {
    snapshot_.reset();
    return nullptr;
  }
  // A later write gives later times, unless the clock's tick or the file
  // system's has not moved on since the last one: both times must be older
  // than the read by a margin. (A clock set back since is caught above.)
  if (stamp && !(std::max(stamp->changed.tv_sec, stamp->modified.tv_sec) + trustMarginSeconds_ < readAt.tv_sec))
    stamp.reset();
  if (snapshot_ && snapshot_->bytes == bytes) {
    snapshot_->trusted = stamp;
    snapshot_->readAt = readAt;
    return snapshot_.get();
  }
  auto fresh = std::make_unique<Snapshot>();
  fresh->trusted = stamp;
  fresh->readAt = readAt;
  fresh->bytes = std::move(bytes);
  if (!fresh->bytes.empty())
    ParseSettings(fresh->bytes, [&](const QString& path, const QVariant& value) {
      const QStringList parts = path.split(QLatin1Char('/'));
      Group* group = &fresh->root;
      for (qsizetype i = 0; i + 1 < parts.size(); ++i) group = &group->groups[parts[i]];
      group->values[parts.back()] = ValueText(value);
    });
  snapshot_ = std::move(fresh);
  return snapshot_.get();
}

bool IniSettings::PrepareForWriting() const {
  if (readOnly_) return false;
  std::error_code ec;
  auto folder = std::filesystem::path(file_).parent_path();
  if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return false;
    ::chmod(folder.c_str(), 0700);
  }
  // Only a regular file is ours to open, write and make private: a folder,
  // FIFO or device given by mistake is refused before anything opens it
  // (opening a device for writing may already do something). stat follows
  // links, as a configuration file linked from elsewhere is normal (a link to
  // a file not made yet too). The open stays non-blocking and the kind is
  // checked again on what it opened, should the name change meanwhile.
  struct stat st {};
  int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (::stat(file_.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
  } else if (errno == ENOENT) {
    flags |= O_CREAT;
  } else {
    return false;
  }
  int fd = ::open(file_.c_str(), flags, 0600);
  if (fd < 0) return false;
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // A file made readable by others before holds passwords too: owner only.
  if (regular && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
  ::close(fd);
  return regular;
}

bool IniSettings::IsUsable() const {
  struct stat st {};
  return ::stat(file_.c_str(), &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
}

std::optional<std::string> IniSettings::ReadValue(std::string_view key, std::string_view name) const {
  const Snapshot* now = Current();
  const Group* group = now ? now->Resolve(key) : nullptr;
  const std::string* value = group ? group->FindValue(EncodePart(name)) : nullptr;
  if (!value) return std::nullopt;
  return *value;
}

bool IniSettings::WriteValue(std::string_view key, std::string_view name, std::string_view value) {
  droppedLines_.clear();
  if (!PrepareForWriting()) return false;
  if (ReadValue(key, name) == value) return true;  // already so: the file stays as it is
  WriterTurn turn(file_);
  std::vector<std::string> lost = LinesLostByRewrite(file_);
  QSettings settings(QString::fromStdString(file_), QSettings::IniFormat);
  auto group = ResolveGroup(settings, key, true);
  auto path = ResolveValue(settings, *group, name);
  if (!path) path = (group->isEmpty() ? QString() : *group + "/") + EncodePart(name);
  // Text that is not UTF-8 is kept as bytes so that it reads back exactly.
  if (IsUtf8(value))
    settings.setValue(*path, QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
  else
    settings.setValue(*path, QByteArray(value.data(), static_cast<qsizetype>(value.size())));
  if (!Synced(settings, file_)) return false;
  droppedLines_ = std::move(lost);
  return true;
}

bool IniSettings::DeleteValue(std::string_view key, std::string_view name) {
  droppedLines_.clear();
  if (readOnly_ || !IsUsable()) return false;
  WriterTurn turn(file_);
  std::vector<std::string> lost = LinesLostByRewrite(file_);
  QSettings settings(QString::fromStdString(file_), QSettings::IniFormat);
  auto group = ResolveGroup(settings, key, false);
  if (!group) return false;
  auto path = ResolveValue(settings, *group, name);
  if (!path) return false;
  settings.remove(*path);
  if (!Synced(settings, file_)) return false;
  droppedLines_ = std::move(lost);
  return true;
}

bool IniSettings::DeleteKey(std::string_view key) {
  droppedLines_.clear();
  if (readOnly_ || !IsUsable()) return false;
  WriterTurn turn(file_);
  std::vector<std::string> lost = LinesLostByRewrite(file_);
  QSettings settings(QString::fromStdString(file_), QSettings::IniFormat);
  auto group = ResolveGroup(settings, key, false);
  if (!group || group->isEmpty()) return false;
  settings.remove(*group);
  if (!Synced(settings, file_)) return false;
  droppedLines_ = std::move(lost);
  return true;
}

bool IniSettings::KeyExists(std::string_view key) const {
  const Snapshot* now = Current();
  return now && now->Resolve(key);
}

std::vector<std::string> IniSettings::ValueNames(std::string_view key) const {
  std::vector<std::string> names;
  const Snapshot* now = Current();
  if (const Group* group = now ? now->Resolve(key) : nullptr)
    for (const auto& entry : group->values) names.push_back(DecodePart(entry.first));
  return names;
}

std::vector<std::string> IniSettings::SubKeys(std::string_view key) const {
  std::vector<std::string> names;
  const Snapshot* now = Current();
  if (const Group* group = now ? now->Resolve(key) : nullptr)
    for (const auto& entry : group->groups) names.push_back(DecodePart(entry.first));
  return names;
}

SettingsFiles DefaultSettingsFiles(const std::string& userOverride) {
  constexpr const char* kFileName = "Kelmori/Tolvane.conf";
  SettingsFiles files;
  const char* env = std::getenv("TOLVANE_SETTINGS");
  if (!userOverride.empty()) {
    files.user = userOverride;
  } else if (env && *env) {
    files.user = env;
  } else {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string base = (config && *config) ? config : std::string(home ? home : ".") + "/.config";
    files.user = base + "/" + kFileName;
  }
  const char* machine = std::getenv("TOLVANE_MACHINE_SETTINGS");
  if (machine && *machine) {
    files.machine = machine;
  } else {
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string first = (dirs && *dirs) ? std::string(dirs).substr(0, std::string(dirs).find(':')) : "";
    files.machine = (first.empty() ? std::string("/etc/xdg") : first) + "/" + kFileName;
  }
  return files;
}

}  // namespace tolvane
