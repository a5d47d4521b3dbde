// A document file read on a thread of its own while the program starts, so
// that opening it a moment later only takes over what was read. The read says
// nothing and asks nothing: when it fails, or has anything to tell, the
// document is opened again the usual way, which tells it.
#pragma once

#include <memory>
#include <string>
#include <thread>

namespace tolvane {

class TYKAset;

class DocumentPrefetch {
 public:
  // Starts reading `path` at once.
  explicit DocumentPrefetch(std::string path);
  // Waits for the read, if it is still going, and drops it.
  ~DocumentPrefetch();
  DocumentPrefetch(const DocumentPrefetch&) = delete;
  DocumentPrefetch& operator=(const DocumentPrefetch&) = delete;

  const std::string& Path() const { return path_; }
  // Waits for the read and hands what it read to `doc`, just closed; false
  // (and `doc` untouched) when the read failed or spoke. Once only.
  bool HandTo(TYKAset& doc);

 private:
  struct Read;
  std::string path_;
  std::unique_ptr<Read> read_;
  std::thread thread_;
};

}  // namespace tolvane
