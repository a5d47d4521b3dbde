/*
 * Backs the export dialogs with logic that uses no widgets. It maps file extensions to export
 * formats and keeps the folder and watermark settings of each format. It also builds a file list
 * from an HTML converter, whose rows the user checks. Changing the format saves the old format's
 * settings before reading the new ones. The list is rebuilt after each change of format or options
 * and after each run, and the user's unchecked ids carry across rebuilds. The file also decides
 * where HTML options are stored, parses margin text, and finds the file and command for a browser
 * preview.
 */
#include "convert/export_dialog_model.h"

#include <algorithm>
#include <cstdint>

#include "common/ansi.h"
#include "common/decimal.h"
#include "common/file_names.h"
#include "convert/export_settings.h"
#include "convert/plain_text.h"
#include "convert/site_export.h"
#include "model/document.h"
#include "model/object.h"
#include "platform/file_system.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace tolvane {
namespace {

// The option keys, as the settings name them; the document keeps them in lower case.
constexpr const char* kOptionKeys[] = {"expOrigName", "expOrigHtml",     "expSepImage", "expSepKeys", "expMetaTitle",
                                       "expMetaKey",  "expCompatibleOB", "expAlt",      "expTipoExt", "expImages",
                                       "expKeys",     "expKMain",        "expDomain"};

// The comparison is exact, so callers lower-case the extension first.
bool IsTextExtension(const std::string& ext) { return ext == ".txt" || ext == ".asc" || ext == ".c" || ext == ".pas"; }

}  // namespace

const std::vector<ExportFormatEntry>& ExportFormatEntries() {
  static const std::vector<ExportFormatEntry> entries = {
      {kExportHtml, "HTML", true},
      {kExportRtfOneFile, "RTF (Word, Word Perfect, Publisher, ...): un fichier seulement", false},
      {kExportRtfPerPage, "RTF (Word, Word Perfect, Publisher, ...): un fichier par page", false},
      {kExportText, "ASCII (Notes,...)", true},
  };
  return entries;
}

// Any other extension, or none, falls back to HTML, and per-page RTF is never picked from a path;
// for example "Site.TXT" lowers to ".txt" and gives kExportText.
int ExportFormatOfPath(std::string_view path) {
  const std::string ext = AnsiLowerCase(ExtractFileExt(path));
  if (ext == ".rtf") return kExportRtfOneFile;
  if (IsTextExtension(ext)) return kExportText;
  return kExportHtml;
}

// Text, one-file RTF and any unknown format share the one-file list.
TNyListType ListTypeOf(int format) {
  switch (format) {
    case kExportHtml: return TNyListType::ltHtml;
    case kExportRtfPerPage: return TNyListType::ltManyFiles;
    default: return TNyListType::ltOneFile;
  }
}

bool WritesOneFile(int format) { return format == kExportRtfOneFile || format == kExportText; }

// The percent is truncated and is 0 when there are no items, which avoids dividing by zero; for
// example pag 3 of tot 8 gives 300/8 = 37.
int ExportPercent(int pag, int tot) { return tot > 0 ? pag * 100 / tot : 0; }

std::string ExportProgressText(int pag, int tot, int phase) {
  return "Exportation, phase " + std::to_string(phase) + ": " + std::to_string(ExportPercent(pag, tot)) + "%";
}

// ---- the export dialog

ExportDialogModel::ExportDialogModel(TYKAset& doc, SettingsStore& settings, HtmlExportOptions options,
                                     std::string dataFolder, std::string defaultFolder,
                                     const std::string& proposedPath)
    : doc_(doc),
      settings_(settings),
      options_(std::move(options)),
      dataFolder_(std::move(dataFolder)),
      defaultFolder_(std::move(defaultFolder)) {
  // The format is taken from the proposed path before the settings are read, because folder and
  // watermark are stored per format.
  format_ = ExportFormatOfPath(proposedPath);
  mainFileName = ExtractFileName(proposedPath);
  ReadFormatSettings();
  Refill();
}

ExportDialogModel::~ExportDialogModel() = default;

void ExportDialogModel::ReadFormatSettings() {
  const ExportDialogSettings s = ReadExportDialogSettings(settings_, format_);
  folder = s.folder;
  // The folder falls back in this order: the format's own setting, then the shared ExpDir option,
  // then the default folder.
  if (folder.empty()) folder = settings_.ReadOption("ExpDir");
  if (folder.empty()) folder = defaultFolder_;
  watermark = s.watermark;
}

void ExportDialogModel::SetFormat(int format) {
  if (format == format_) return;
  // Store runs while format_ still holds the old format, so the current folder and watermark are
  // saved under the format they belong to.
  Store();
  format_ = format;
  ReadFormatSettings();
  // Only the two single-file formats force an extension; HTML and per-page RTF keep the name as
  // typed.
  if (format == kExportRtfOneFile && AnsiLowerCase(ExtractFileExt(mainFileName)) != ".rtf")
    mainFileName = ChangeFileExt(mainFileName, ".rtf");
  if (format == kExportText && !IsTextExtension(AnsiLowerCase(ExtractFileExt(mainFileName))))
    mainFileName = ChangeFileExt(mainFileName, ".txt");
  Refill();
}

void ExportDialogModel::SetOptions(const HtmlExportOptions& options) {
  options_ = options;
  Refill();
}

void ExportDialogModel::Refill() {
  // The list's converter only names files; it writes nothing.
  list_.reset();
  // The old list is released before this replaces the converter it was built on.
  converter_ = std::make_unique<TYKAtoHtml>(doc_, options_, dataFolder_);
  // Sizes of files already there; the folder is not made for that.
  if (!folder.empty() && doc_.platform().files.IsDirectory(folder)) converter_->SetExportPath(folder);
  list_ = std::make_unique<TYKAListHtmlToTx>(*converter_);
  list_->listType = ListTypeOf(format_);
  list_->Refill();
  // Each row's check comes from unchecked_, keyed by id, so a rebuild keeps the user's unchecks
  // and new rows start checked.
  for (FileListRow& row : list_->Rows()) row.checked = !unchecked_.count(row.id);
}

const std::vector<FileListRow>& ExportDialogModel::Rows() const { return list_->Rows(); }

void ExportDialogModel::SetChecked(size_t row, bool checked) {
  auto& rows = list_->Rows();
  // Out-of-range rows are ignored. The id is recorded as well as the flag, so the choice survives
  // Refill.
  if (row >= rows.size()) return;
  rows[row].checked = checked;
  if (checked) unchecked_.erase(rows[row].id);
  else unchecked_.insert(rows[row].id);
}

void ExportDialogModel::CheckAll() {
  unchecked_.clear();
  for (FileListRow& row : list_->Rows()) row.checked = true;
}

void ExportDialogModel::SortByColumn(int column) { list_->SortByColumn(column); }

std::vector<int32_t> ExportDialogModel::CheckedPages() const {
  std::vector<int32_t> pages;
  for (const FileListRow& row : list_->Rows()) {
    // Negative ids are skipped, as are ids that no longer name a live HTML page.
    if (!row.checked || row.id < 0) continue;
    const TYKAoggetto* o = doc_.FindObject(row.id);
    if (o && o->Kind() == testoHtml && !o->IsFree()) pages.push_back(row.id);
  }
  return pages;
}

bool ExportDialogModel::CheckFolder() {
  FileSystem& fs = doc_.platform().files;
  // This succeeds when the folder exists or can be created; an empty folder name always fails and
  // shows the error.
  if (!folder.empty() && (fs.IsDirectory(folder) || fs.CreateDirectories(folder))) return true;
  doc_.messages().ShowError(
      "Erreur du r\xC3\xA9pertoire de destination: il n'existe pas ou votre utilisateur MS Windows a des droits "
      "insuffisants. Cela doit \xC3\xAAtre corrig\xC3\xA9.");
  return false;
}

bool ExportDialogModel::Run(const Progress& progress) {
  // Turns the converter's (pag, tot, phase) reports into the caller's text and percent; with no
  // callback it does nothing.
  auto report = [&](int pag, int tot, int phase) {
    if (progress) progress(ExportProgressText(pag, tot, phase), ExportPercent(pag, tot));
  };
  const std::vector<int32_t> pages = CheckedPages();
  bool ok = false;
  if (format_ == kExportHtml) {
    // A converter of its own, so that the run is the same as any other export of the site.
    TYKAtoHtml html(doc_, options_, dataFolder_);
    // When the path cannot be set, Run returns at once, before any settings are stored.
    if (!html.SetExportPath(folder)) return false;
    html.watermark = Utf8ToAnsi(watermark);
    html.OnExpProgress = report;
    ok = html.ExportPages(pages);
    exported_ = html.ExportPath();
  } else if (format_ == kExportText) {
    FileSystem& fs = doc_.platform().files;
    const std::string name = ExtractFileName(mainFileName);
    // Only the file-name part of mainFileName is used; an empty name, ".", or ".." would not name
    // a file.
    if (name.empty() || name == "." || name == "..") {
      doc_.messages().ShowError("Le nom du fichier est vide.");
      return false;
    }
    // The text branch creates the folder itself when it is missing.
    if (!fs.IsDirectory(folder) && !fs.CreateDirectories(folder)) {
      doc_.messages().ShowError("Erreur \xC3\xA0 la cr\xC3\xA9" "ation d'un r\xC3\xA9pertoire : \"" + folder +
                                "\" v\xC3\xA9rifiez le \"chemin\".");
      return false;
    }
    TYKAtoTxt text(doc_);
    text.ExportFileName = JoinPath(folder, name);
    text.OnExpProgress = report;
    ok = text.ExportPages(pages);
    if (!ok) doc_.messages().ShowError("Erreur (" + text.ExportFileName + ")");
    // For text exports, exported_ holds the folder, not the written file.
    exported_ = folder;
  } else {
    return false;  // no RTF writer yet: the dialog does not offer it
  }
  // Settings are stored and the list rebuilt even when the export failed; ok is returned after
  // that.
  Store();
  Refill();  // the sizes of the files just written
  return ok;
}

void ExportDialogModel::Store() { StoreExportDialogSettings(settings_, format_, {folder, watermark}); }

// ---- the HTML options dialog

HtmlExportOptions SwitchExportOptionsPlace(TYKAset& doc, SettingsStore& settings, bool global) {
  // The choice is saved under expGlobal as "1" or "0" before the options are read back and
  // returned.
  settings.WriteSetting("htmlexp", "expGlobal", global ? "1" : "0");
  return ReadExportOptions(doc, settings, !global);
}

void AcceptExportOptions(TYKAset& doc, SettingsStore& settings, const HtmlExportOptions& options, bool global) {
  // A document's own options would win over the global ones: the user chose
  // these, so the document lets go of its copy.
  if (global && !ExportOptionsAreGlobal(doc, settings)) {
    // Each key is cleared in its lower-case form, the form the document keeps.
    for (const char* key : kOptionKeys) doc.WriteDocProperty(AnsiLowerCase(key), "");
    doc.SetModified(true);
  }
  StoreExportOptions(doc, settings, options, global);
  // Storing the options in the document marks it modified; storing them globally does so only when
  // the document's copy was dropped above.
  if (!global) doc.SetModified(true);
}

// ---- the hypertext options

int32_t GlobalMarginOfText(std::string_view text) {
  // Values from -1 to INT32_MAX are accepted; unparsable or out-of-range text gives -1, for
  // example "12" gives 12 and "-5" gives -1.
  const auto v = ParseDecimal(text);
  return v && *v >= -1 && *v <= INT32_MAX ? static_cast<int32_t>(*v) : -1;
}

// Any negative margin shows as empty text.
std::string GlobalMarginText(int32_t margin) { return margin < 0 ? std::string() : std::to_string(margin); }

// ---- the preview in a browser

std::string ExportForPreview(TYKAset& doc, const HtmlExportOptions& options, const std::string& dataFolder,
                             const std::string& folder, int32_t pageId,
                             const std::function<void(int pag, int tot, int phase)>& progress) {
  std::vector<int32_t> pages;
  // A non-negative pageId previews that one page, which must be a live HTML page; a negative
  // pageId exports every live HTML page.
  if (pageId >= 0) {
    const TYKAoggetto* p = doc.FindObject(pageId);
    if (!p || p->Kind() != testoHtml || p->IsFree()) return {};
    pages.push_back(pageId);
  } else {
    for (int s = 0; s < doc.KindCount(testoHtml); ++s)
      if (const TYKAoggetto* p = doc.ObjectAt(testoHtml, s); p && !p->IsFree()) pages.push_back(p->ObjectId());
    if (pages.empty()) return {};
  }
  TYKAtoHtml html(doc, options, dataFolder);
  if (!html.SetExportPath(folder)) return {};
  html.OnExpProgress = progress;
  // The export's result is not checked; the existence test on the start file below decides what is
  // returned.
  html.ExportPages(pages);
  // The page asked for, or the cover page of the site (the first page when
  // the cover names none).
  const TYKAoggetto* start = doc.FindObject(pageId >= 0 ? pageId : doc.CoverPage());
  // If the start page is missing, of another kind, or freed, the first exported page is used;
  // pages is non-empty on both paths that reach here.
  if (!start || start->Kind() != testoHtml || start->IsFree()) start = doc.FindObject(pages.front());
  const std::string path = html.LocalPath(html.Naming().FileNameOf(*start, 0));
  // An empty string means there is no file to open.
  return !path.empty() && doc.platform().files.Exists(path) ? path : std::string();
}

std::vector<std::string> BrowserCommand(const std::string& appPath, const std::string& file) {
  std::string url = file;
  std::replace(url.begin(), url.end(), '\\', '/');
  if (!url.starts_with("/")) url.insert(url.begin(), '/');
  return {appPath, "file://" + url};
}

}  // namespace tolvane
