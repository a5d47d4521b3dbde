// The common base of the converters that write pages to other formats and
// read other formats into pages: bound to one open document, reporting
// progress by phase, and making the pages an import creates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"

namespace tolvane {

class TYKAoggetto;
class TYKAset;
class TYKAtesto;

class TYKAconv {
 public:
  // pag: 0-based index of the item just started, tot: items of the phase,
  // phase 1 pages, 2 frame-content versions, 3 pictures and files.
  using TMyExpProgressEvent = std::function<void(int pag, int tot, int phase)>;

  // `programFolder` is the folder of single-file exports' default target
  // ("_tmp_export/temp" inside it); empty, the system's temporary folder.
  explicit TYKAconv(TYKAset& doc, std::string_view programFolder = {});
  virtual ~TYKAconv();
  TYKAconv(const TYKAconv&) = delete;
  TYKAconv& operator=(const TYKAconv&) = delete;

  TYKAset& LinkedYKAset() const { return doc_; }

  // The user-interface language of the converter; only kept.
  int Language = 0;
  TMyExpProgressEvent OnExpProgress;
  // Target file of single-file exports.
  std::string ExportFileName;

  // The look of every page an import creates.
  uint32_t ImportBackgroundColour = 0xFFFFFF;
  const TYKAoggetto* ImportBackgroundPicture = nullptr;  // a picture resource, or none

  // Markup in memory to the target format, appended to `target`.
  virtual void ConvertStream(std::string_view markup, std::string& target) = 0;
  // False when the target could not be written.
  virtual bool ExportPages(const std::vector<int32_t>& pageIds) = 0;
  virtual bool ExportPage(int32_t pageId) = 0;
  // New pages from files; the id of the first page created.
  virtual int32_t ImportFiles(const std::vector<std::string>& fileNames, int option) = 0;
  // Foreign data turned into a selection stream that a text box pastes;
  // `mode` is the workspace's editing mode, `styleIndex` the slot of the
  // paragraph style at the caret.
  virtual void ImportStream(std::string_view source, Bytes& target, int mode, int styleIndex) = 0;

  // A new page for an importer, registered in the document, with the import
  // page look; null when the document can hold no more pages.
  TYKAtesto* NewImportPage();

 protected:
  void Progress(int pag, int tot, int phase) const {
    if (OnExpProgress) OnExpProgress(pag, tot, phase);
  }

 private:
  TYKAset& doc_;
};

// A whole file's bytes through the document's file system; false when it
// cannot be opened or read.
bool ReadWholeFile(TYKAset& doc, const std::string& path, std::string& out);

}  // namespace tolvane
