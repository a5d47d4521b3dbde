// Hypertext files on disk that the File menu works with: the models offered
// for a new hypertext, the names proposed when saving a model, and the
// search for hypertexts in a folder tree.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tolvane {

struct ModelFile {
  std::string path;
  std::string name;  // the file name without ".yka", as shown
};

// The ".yka" files of `folder` (not below it), sorted by name without case.
std::vector<ModelFile> ListModels(const std::string& folder);

// The name the save-as-model dialog proposes: the document's file name, or
// "SansTitre1.yka" for a document never saved.
std::string ModelFileName(const std::string& documentFile);
// The name the copy-to-model dialog proposes: "Template_" + the document's
// file name, or "SansTitre_1.yka" for a document never saved.
std::string TemplateFileName(const std::string& documentFile);

struct FileSearch {
  std::string folder;
  std::string namePart;    // UTF-8; empty: every name
  std::string text;        // UTF-8; empty: no look inside
  bool subfolders = true;
};

// The ".yka" files under the search's folder whose name contains the name
// part and whose stored text contains the text (both without case): a
// folder's files before its subfolders, each in name order. `keepGoing` is asked before each folder; false stops the search.
// At most `limit` files are given.
std::vector<std::string> FindHypertexts(const FileSearch& search, const std::function<bool()>& keepGoing = {},
                                        size_t limit = 1000);

// Whether the bytes of the file contain `ansiText` without case (texts are
// stored in the document's single-byte character set).
bool FileContainsText(const std::string& path, const std::string& ansiText);

}  // namespace tolvane
