#include "model/document_prefetch.h"

#include <system_error>
#include <utility>

#include "model/document.h"
#include "platform/file_stamp.h"
#include "platform/file_system.h"
#include "platform/memory_settings.h"
#include "platform/messages.h"
#include "platform/random.h"
#include "platform/system_info.h"
#include "platform/ui_hooks.h"

namespace tolvane {
namespace {

// Notes that something was said, shows nothing; every question is declined.
class QuietMessages : public MessageBoxes {
 public:
  void ShowInformation(std::string_view) override { spoke = true; }
  void ShowWarning(std::string_view) override { spoke = true; }
  void ShowError(std::string_view) override { spoke = true; }
  Answer AskYesNo(std::string_view) override { return Asked(); }
  Answer AskYesNoCancel(std::string_view) override { return Asked(); }
  Answer AskYesNoAll(std::string_view) override { return Asked(); }
  bool spoke = false;

 private:
  Answer Asked() {
    spoke = true;
    return Answer::Cancel;
  }
};

// What the read may ask of the system, answered without the password database
// or the environment, which the other thread may be using meanwhile. The new
// document a read starts from gets its header from the file anyway.
class NeutralSystem : public SystemInfo {
 public:
  std::string UserName() const override { return {}; }
  int ScreenPixelsPerInch() const override { return 96; }
  int AnsiCodePage() const override { return 1252; }
  std::string DocumentsFolder() const override { return "/tmp"; }
  std::string TemporaryFolder() const override { return "/tmp"; }
  bool HasNetworkAddress() const override { return false; }
};

}  // namespace

// Everything the read touches is its own: nothing is shared with the thread
// that makes the window until the read is handed over.
struct DocumentPrefetch::Read {
  QuietMessages messages;
  UiHooks ui;
  NeutralSystem system;
  std::unique_ptr<FileSystem> files = MakePosixFileSystem();
  std::unique_ptr<RandomSource> random = MakeSystemRandom();
  MemorySettings settings;
  std::unique_ptr<TYKAset> doc;
  bool opened = false;
  std::optional<FileStamp> stamp;  // the file as it was when the read began

  void Run(const std::string& path) {
    stamp = StampOfFile(path);
    try {
      doc = std::make_unique<TYKAset>(Platform{messages, ui, system, *files, *random, settings});
      doc->readShared = false;  // the other core is making the window
      // An empty file opens as a new document made for this user: not here.
      opened = doc->Open(path) && doc->OpenFile() && doc->OpenFile()->Size() > 0;
    } catch (...) {
      opened = false;
    }
  }
};

DocumentPrefetch::DocumentPrefetch(std::string path) : path_(std::move(path)), read_(std::make_unique<Read>()) {
  try {
    thread_ = std::thread([read = read_.get(), path = path_] { read->Run(path); });
  } catch (const std::system_error&) {
    read_.reset();  // no thread to be had: the open reads the file itself
  }
}

DocumentPrefetch::~DocumentPrefetch() {
  if (thread_.joinable()) thread_.join();
}

bool DocumentPrefetch::HandTo(TYKAset& doc) {
  if (thread_.joinable()) thread_.join();
  // A file changed since the read began (saved by another copy of the
  // program, say) is read again.
  if (!read_ || !read_->doc || !read_->opened || read_->messages.spoke || StampOfFile(path_) != read_->stamp) {
    read_.reset();
    return false;
  }
  doc.TakeOver(*read_->doc);
  read_.reset();
  return true;
}

}  // namespace tolvane
