// The file names of a page or a resource as the exported site links them.
// Writer modes: 0 the page, 1 its frame-content version, 2 resource files, 3
// ebook pages; each has its letter after the export prefix.
#pragma once

#include <map>
#include <string>

#include "convert/html_options.h"
#include "model/links.h"

namespace tolvane {

class TYKAoggetto;
class TYKAset;

class FileNaming {
 public:
  FileNaming(TYKAset& doc, const HtmlExportOptions& options, std::string exportPrefix)
      : doc_(doc), options_(options), prefix_(std::move(exportPrefix)) {}

  // Empty for kinds that have no file of their own. Never leads outside the
  // export folder.
  std::string FileNameOf(const TYKAoggetto& object, int mode = 0) const;
  // The same name as a relative address, fit for an attribute or a script
  // string: file names percent-encoded, web addresses as FileNameOf gives them.
  std::string UrlOf(const TYKAoggetto& object, int mode = 0) const;
  // A page's own file name, made safe, with any folder part flattened: the
  // page's links, style sheet and scripts are all relative to the export
  // folder. Empty when none is set.
  static std::string OwnPageName(const TYKAoggetto& page);
  const std::string& Prefix() const { return prefix_; }
  // The site's shared style sheet and script file, and their addresses.
  std::string StyleSheetName() const;
  std::string ScriptFileName() const;
  std::string StyleSheetUrl() const;
  std::string ScriptFileUrl() const;
  static char ModeLetter(int mode);
  // Links into other hypertexts read each one once; an export run starts
  // afresh, so that a document changed meanwhile is read again.
  void ForgetForeignDocuments() { foreign_.clear(); }

 private:
  std::string PageName(const TYKAoggetto& page, int mode) const;
  std::string ResourceFolder() const;
  TYKAset& doc_;
  const HtmlExportOptions& options_;
  std::string prefix_;
  mutable std::map<std::string, ForeignDocumentNames> foreign_;
};

}  // namespace tolvane
