// What the export dialogs do without their widgets: the formats the export
// dialog offers, the folder, main file name and watermark it remembers per
// format, its file list with the check boxes, and the run over the checked
// pages; the HTML options dialog's two places; the hypertext options' margin
// box; the preview of a page or of the site in a browser.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "convert/export_file_list.h"
#include "convert/html_options.h"

namespace tolvane {

class SettingsStore;
class TYKAset;
class TYKAtoHtml;

// The formats by the number their settings are kept under.
enum ExportFormat : int { kExportHtml = 0, kExportRtfOneFile = 2, kExportRtfPerPage = 3, kExportText = 5 };

struct ExportFormatEntry {
  int format;
  const char* caption;  // UTF-8
  bool available;       // the RTF writers are not in this program yet
};
// In the order the dialog lists them.
const std::vector<ExportFormatEntry>& ExportFormatEntries();
// The format a proposed file asks for by its extension: ".rtf" RTF in one
// file, ".txt", ".asc", ".c" and ".pas" text, anything else HTML.
int ExportFormatOfPath(std::string_view path);
TNyListType ListTypeOf(int format);
// RTF in one file and text write one file named in the dialog.
bool WritesOneFile(int format);
// pag: 0-based item of the phase, tot: its items.
int ExportPercent(int pag, int tot);
// "Exportation, phase 1: 50%".
std::string ExportProgressText(int pag, int tot, int phase);

class ExportDialogModel {
 public:
  // `proposedPath`: the file the shell proposes (its extension selects the
  // format, its name the main file name). `defaultFolder`: the target when
  // the settings remember none.
  ExportDialogModel(TYKAset& doc, SettingsStore& settings, HtmlExportOptions options, std::string dataFolder,
                    std::string defaultFolder, const std::string& proposedPath);
  ~ExportDialogModel();
  ExportDialogModel(const ExportDialogModel&) = delete;
  ExportDialogModel& operator=(const ExportDialogModel&) = delete;

  // All in UTF-8, as the user sees them.
  std::string folder;
  std::string mainFileName;
  std::string watermark;

  int Format() const { return format_; }
  // Another format: the folder and watermark of the one left are kept, the
  // new one's are read, the main file gets the new extension, the list is
  // filled again (checks kept).
  void SetFormat(int format);
  const HtmlExportOptions& Options() const { return options_; }
  // New options (the HTML options dialog): the list names files by them.
  void SetOptions(const HtmlExportOptions& options);

  // ---- the file list
  const std::vector<FileListRow>& Rows() const;
  void SetChecked(size_t row, bool checked);
  void CheckAll();
  // A click on a column header.
  void SortByColumn(int column);
  // The checked pages in list order.
  std::vector<int32_t> CheckedPages() const;

  // The target folder made when missing; false with the error of a folder
  // that cannot be.
  bool CheckFolder();
  // Runs the export of the checked pages; `progress` gets the dialog's text
  // and the percentage. False when nothing could be written, or not all.
  using Progress = std::function<void(const std::string& text, int percent)>;
  bool Run(const Progress& progress);
  // The folder the last run wrote to (UTF-8).
  const std::string& ExportedFolder() const { return exported_; }
  // What the dialog keeps when it closes: folder and watermark of the format.
  void Store();

 private:
  void Refill();
  void ReadFormatSettings();

  TYKAset& doc_;
  SettingsStore& settings_;
  HtmlExportOptions options_;
  std::string dataFolder_;
  std::string defaultFolder_;
  int format_ = kExportHtml;
  std::unique_ptr<TYKAtoHtml> converter_;  // names the list's files
  std::unique_ptr<TYKAListHtmlToTx> list_;
  std::set<int32_t> unchecked_;
  std::string exported_;
};

// ---- the HTML options dialog
// The radio buttons "global" / "fichier YKA courant" switched: "expGlobal"
// written at once, and the options kept in the chosen place.
HtmlExportOptions SwitchExportOptionsPlace(TYKAset& doc, SettingsStore& settings, bool global);
// OK: the options stored in the chosen place. Global options take over from
// a document that had its own.
void AcceptExportOptions(TYKAset& doc, SettingsStore& settings, const HtmlExportOptions& options, bool global);

// ---- the hypertext options' margin box: -1 when it holds no number.
int32_t GlobalMarginOfText(std::string_view text);
std::string GlobalMarginText(int32_t margin);

// ---- the preview in a browser
// Exports one page (or every page when `pageId` is negative) into `folder`
// and gives the file to open: that page's, or the cover page's for the
// whole hypertext; "" when it was not written.
std::string ExportForPreview(TYKAset& doc, const HtmlExportOptions& options, const std::string& dataFolder,
                             const std::string& folder, int32_t pageId,
                             const std::function<void(int pag, int tot, int phase)>& progress);
// The command line of a preview browser: its program and the file's address.
std::vector<std::string> BrowserCommand(const std::string& appPath, const std::string& file);

}  // namespace tolvane
