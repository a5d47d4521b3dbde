/*
 * Holds the shared parts of the converters. It picks the default target for single-file exports,
 * creates import pages with the chosen background look, and reads whole files for importers up to
 * a size cap.
 */
#include "convert/converter.h"

#include "common/file_names.h"
#include "model/document.h"
#include "model/object.h"

namespace tolvane {

namespace {
// Larger files are not text a page could hold; reading them would only
// exhaust memory.
constexpr uint64_t kMaxImportFile = 256u << 20;
}  // namespace

TYKAconv::TYKAconv(TYKAset& doc, std::string_view programFolder) : doc_(doc) {
  const std::string folder =
      programFolder.empty() ? doc.platform().system.TemporaryFolder() : std::string(programFolder);
  ExportFileName = JoinPath(JoinPath(folder, "_tmp_export"), "temp");
}

TYKAconv::~TYKAconv() = default;

TYKAtesto* TYKAconv::NewImportPage() {
  TYKAtesto* page = doc_.CreatePage();
  if (!page) return nullptr;
  // Only the low 24 bits of the colour are stored, so a high byte set by the caller is dropped.
  page->SetI32(page_rec::kBackgroundColour, static_cast<int32_t>(ImportBackgroundColour & 0xFFFFFFu));
  const TYKAoggetto* picture = ImportBackgroundPicture;
  page->SetI32(page_rec::kBackgroundPicture,
               picture && picture->IsRegistered() && !picture->IsFree() ? picture->Slot() : -1);
  doc_.SetModified(true);
  return page;
}

bool ReadWholeFile(TYKAset& doc, const std::string& path, std::string& out) {
  out.clear();
  const std::shared_ptr<ReadableFile> file = doc.platform().files.OpenRead(path);
  if (!file) return false;
  const uint64_t size = file->Size();
  // Files over 256 MiB fail before any buffer is allocated.
  if (size > kMaxImportFile) return false;
  out.resize(static_cast<size_t>(size));
  // An empty file succeeds without a read and leaves `out` empty.
  if (size > 0 && !file->ReadAt(0, out.data(), out.size())) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace tolvane
