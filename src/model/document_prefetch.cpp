#include "model/document_prefetch.h"

#include <utility>

#include "model/document.h"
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
};

DocumentPrefetch::DocumentPrefetch(std::string path) : path_(std::move(path)), read_(std::make_unique<Read>()) {
  thread_ = std::thread([read = read_.get(), path = path_] {
    try {
      read->doc = std::make_unique<TYKAset>(
          Platform{read->messages, read->ui, read->system, *read->files, *read->random, read->settings});
      // An empty file opens as a new document made for this user: not here.
      read->doc->readShared = false;  // the other core is making the window
      read->opened = read->doc->Open(path) && read->doc->OpenFile() && read->doc->OpenFile()->Size() > 0;
    } catch (...) {
      read->opened = false;
    }
  });
}

DocumentPrefetch::~DocumentPrefetch() {
  if (thread_.joinable()) thread_.join();
}

bool DocumentPrefetch::HandTo(TYKAset& doc) {
  if (thread_.joinable()) thread_.join();
  if (!read_ || !read_->doc || !read_->opened || read_->messages.spoke) {
    read_.reset();
    return false;
  }
  doc.TakeOver(*read_->doc);
  read_.reset();
  return true;
}

}  // namespace tolvane
