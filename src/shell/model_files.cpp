/*
 * Finds hypertext files on disk. ListModels lists one folder. FindHypertexts walks a folder tree
 * depth first with a stack of folders and filters by name part and by FileContainsText, which
 * streams each file in overlapping blocks. The two name helpers turn a document path into a
 * proposed file name. Filesystem errors never throw; they end the listing of a folder.
 */
#include "shell/model_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/ansi.h"
#include "common/file_names.h"
#include "shell/main_shell.h"

namespace tolvane {

namespace fs = std::filesystem;

namespace {

bool IsHypertext(const fs::path& p) { return AnsiSameText(p.extension().string(), ".yka"); }

}  // namespace

std::vector<ModelFile> ListModels(const std::string& folder) {
  std::vector<ModelFile> models;
  std::error_code ec;
  // An error opening or reading the folder ends the loop and keeps the entries found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || !IsHypertext(it->path())) continue;
    models.push_back({it->path().string(), it->path().stem().string()});
  }
  // Names are compared after conversion to the single-byte set and to lower case, so "b" and "B"
  // sort before "c".
  std::sort(models.begin(), models.end(), [](const ModelFile& a, const ModelFile& b) {
    return AnsiLowerCase(Utf8ToAnsi(a.name)) < AnsiLowerCase(Utf8ToAnsi(b.name));
  });
  return models;
}

std::string ModelFileName(const std::string& documentFile) {
  if (documentFile.empty() || documentFile == kUntitled) return "SansTitre1.yka";
  return ExtractFileName(documentFile);
}

std::string TemplateFileName(const std::string& documentFile) {
  if (documentFile.empty() || documentFile == kUntitled) return "SansTitre_1.yka";
  return "Template_" + ExtractFileName(documentFile);
}

bool FileContainsText(const std::string& path, const std::string& ansiText) {
  // An empty text matches any file, even one that cannot be opened. It also returns before keep
  // would be computed from a zero size.
  if (ansiText.empty()) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Read in blocks that overlap by the text's length, so a match across two
  // blocks is found too.
  constexpr size_t kBlock = 1 << 16;
  // Only the last size-1 bytes can begin a match that ends in the next block: for a 5-byte text, 4
  // bytes are kept.
  const size_t keep = ansiText.size() - 1;
  std::string window;
  std::string block(kBlock, '\0');
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(kBlock));
    const auto got = static_cast<size_t>(in.gcount());
    if (got == 0) break;
    window.append(block.data(), got);
    if (AnsiFindText(window, ansiText) != std::string::npos) return true;
    if (window.size() > keep) window.erase(0, window.size() - keep);
  }
  return false;
}

std::vector<std::string> FindHypertexts(const FileSearch& search, const std::function<bool()>& keepGoing,
                                        size_t limit) {
  std::vector<std::string> found;
  std::error_code ec;
  if (search.folder.empty() || !fs::is_directory(search.folder, ec)) return found;
  const std::string namePart = Utf8ToAnsi(search.namePart);
  const std::string text = Utf8ToAnsi(search.text);
  std::vector<fs::path> folders{fs::path(search.folder)};
  while (!folders.empty() && found.size() < limit) {
    if (keepGoing && !keepGoing()) break;
    const fs::path folder = folders.back();
    folders.pop_back();
    std::vector<fs::path> files, below;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      // Links to folders are not followed: a loop of them must not hang the search.
      if (it->is_directory(typeError) && !it->is_symlink(typeError)) below.push_back(it->path());
      else if (it->is_regular_file(typeError) && IsHypertext(it->path())) files.push_back(it->path());
    }
    // The shared error code would otherwise fail the next folder's loop test at once, so one
    // unreadable folder would hide all the rest.
    ec.clear();
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      if (found.size() >= limit) break;
      if (!namePart.empty() && AnsiFindText(Utf8ToAnsi(f.filename().string()), namePart) == std::string::npos)
        continue;
      if (!FileContainsText(f.string(), text)) continue;
      found.push_back(f.string());
    }
    // Without subfolders, only the starting folder is read.
    if (!search.subfolders) break;
    // Visited in name order: the stack takes them in reverse.
    std::sort(below.rbegin(), below.rend());
    folders.insert(folders.end(), below.begin(), below.end());
  }
  return found;
}

}  // namespace tolvane
