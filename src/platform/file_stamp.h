// What tells one state of a file from another without reading it: device,
// inode, size, and the modification and change times (a write moves the
// change time on, and no program can set it back).
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace tolvane {

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};

  static FileStamp Of(const struct stat& st) {
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  }
  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

// The stamp of the file `path` names (links followed); nothing when there is
// none to be had.
inline std::optional<FileStamp> StampOfFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp::Of(st);
}

}  // namespace tolvane
