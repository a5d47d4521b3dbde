/*
 * Exports a document's HTML pages as a site folder: a style sheet built from the paragraph styles,
 * a script file from a template and document properties, a search page with its word index built
 * in, the page files with their secondary pages and resources, and one page per keyword.
 * TYKAtoHtml drives the export, builds each page through HtmlPageWriter and takes every file name
 * from naming_. SetExportPath must succeed first, since WriteFile refuses any file while
 * exportPath_ is empty. Between BeginWriting and EndWriting, text files are queued to an
 * ExportFileWriter thread that writes them in order, and its failures are reported only at
 * EndWriting. Whole-site exports write pages before the resource and secondary lists that those
 * pages fill.
 */
#include "convert/site_export.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <set>

#include "common/ansi.h"
#include "common/file_names.h"
#include "convert/html_filters.h"
#include "convert/html_references.h"
#include "convert/html_text.h"
#include "model/document.h"
#include "model/object.h"
#include "platform/file_system.h"
#include "platform/messages.h"
#include "richtext/markup_reader.h"
#include "richtext/style_values.h"

namespace tolvane {
namespace {

constexpr const char* kPlaceholderMail = "mailto:renseignez-les-proprietes-de-l-hypertexte@example.invalid";
constexpr const char* kFallbackHost = "localhost";

// Returns the whole file, or an empty string with *ok false when it cannot be opened or read; a
// file of size zero still counts as read.
std::string ReadText(FileSystem& fs, const std::string& path, bool* ok) {
  *ok = false;
  auto file = fs.OpenRead(path);
  if (!file) return {};
  // The buffer is sized from the file and filled in one read from offset zero.
  std::string text(static_cast<size_t>(file->Size()), '\0');
  if (!text.empty() && !file->ReadAt(0, text.data(), text.size())) return {};
  *ok = true;
  return text;
}

}  // namespace

// A value inside a script string: written as stored, except what would end
// the string, the line or the script.
std::string ScriptText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Quotes and backslashes get a backslash and line breaks become spaces; "</" becomes "<\/", so
    // "a</b" comes out as "a<\/b".
    if (c == '\\' || c == '\'' || c == '"') out += '\\', out += c;
    else if (c == '\r' || c == '\n') out += ' ';
    else if (c == '<' && i + 1 < text.size() && text[i + 1] == '/') out += "<\\";
    else out += c;
  }
  return out;
}

namespace {

// Text for a comment of the style sheet: it cannot end the comment.
std::string CssCommentSafe(std::string text) {
  for (size_t p = text.find("*/"); p != std::string::npos; p = text.find("*/", p)) text.replace(p, 2, "* /");
  return text;
}

// Quote, backslash and newline are dropped rather than escaped, so the value stays one string in
// the sheet.
std::string CssStringSafe(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '"' || c == '\\' || c == '\n'; }),
             text.end());
  return text;
}

// Values outside 0..3 fall back to "left".
const char* AlignName(int a) {
  static constexpr const char* kNames[] = {"left", "right", "center", "justify"};
  return kNames[a >= 0 && a <= 3 ? a : 0];
}

// The words of a page's text: tags left out, entities decoded, lower case.
std::string PlainText(std::string_view markup) {
  std::string out;
  // Stops at the end of the view or at the first NUL character, whichever comes first.
  for (size_t i = 0; i < markup.size() && markup[i] != '\0';) {
    char c = markup[i];
    if (c == '<') {
      const char next = i + 1 < markup.size() ? markup[i + 1] : '\0';
      // A tag opening with D, F or R is skipped with everything up to its lower-case closing tag,
      // so "<D>x<d>y" yields "y"; with no closing tag, the rest of the text is dropped.
      if (next == 'D' || next == 'F' || next == 'R') {
        const char closing[3] = {'<', static_cast<char>(next - 'A' + 'a'), '>'};
        size_t end = markup.find(std::string_view(closing, 3), i + 2);
        i = end == std::string_view::npos ? markup.size() : end + 3;
      } else {
        // Tags starting with Z or T leave a space so that words on either side do not run
        // together.
        if (next == 'Z' || next == 'T') out += ' ';
        size_t end = markup.find('>', i);
        i = end == std::string_view::npos ? markup.size() : end + 1;
      }
      continue;
    }
    if (c == '&') {
      // The character the editor reads from the entity.
      const auto decoded = static_cast<unsigned char>(DecodeEntity(markup, i));
      // Decoded control characters, like raw ones below, become spaces.
      out += decoded < 32 ? ' ' : static_cast<char>(decoded);
      continue;
    }
    out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    ++i;
  }
  return out;
}

// A JavaScript string literal of text in the document's character set:
// everything outside printable ASCII goes as \u escapes, so the page's own
// encoding does not matter and no "</script>" can appear.
std::string JsString(std::string_view ansi) {
  const std::string utf8 = AnsiToUtf8(ansi);
  std::string out = "\"";
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    size_t n = 1;
    // Decodes one UTF-8 sequence by its lead byte; when too few bytes follow, the lead byte is
    // taken as a code point of its own.
    if (c >= 0xF0 && i + 3 < utf8.size()) cp = ((c & 7u) << 18) | ((utf8[i + 1] & 63u) << 12) | ((utf8[i + 2] & 63u) << 6) | (utf8[i + 3] & 63u), n = 4;
    else if (c >= 0xE0 && i + 2 < utf8.size()) cp = ((c & 15u) << 12) | ((utf8[i + 1] & 63u) << 6) | (utf8[i + 2] & 63u), n = 3;
    else if (c >= 0xC0 && i + 1 < utf8.size()) cp = ((c & 31u) << 6) | (utf8[i + 1] & 63u), n = 2;
    i += n;
    // Printable ASCII is copied, except the characters that would end the literal or form a tag.
    if (cp >= 0x20 && cp < 0x7F && cp != '"' && cp != '\\' && cp != '<' && cp != '>') {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", cp);
      out += buf;
    }
  }
  return out + "\"";
}

}  // namespace

// Writes files on a thread of its own, in the order given, so that making the
// next page and creating the last one's file go side by side.
class ExportFileWriter {
 public:
  // thread_ is the last member declared, so the mutex, queue and flag exist before Run starts.
  explicit ExportFileWriter(FileSystem& fs) : fs_(fs), thread_([this] { Run(); }) {}
  ~ExportFileWriter() { Finish(); }
  struct Failure {
    std::string relative;
    FileFailure text;
  };
  // Jobs are appended under the lock and written in the order they were given.
  void Write(std::string path, std::string text, Failure failure) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back({std::move(path), std::move(text), std::move(failure)});
    }
    wake_.notify_one();
  }
  // Waits for every file; those that failed, with what to report.
  std::vector<Failure> Finish() {
    {
      // stop_ is set under the lock so the thread cannot miss it between its check and its wait.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    // After the first call the thread is no longer joinable, so a second call, as from the
    // destructor, only returns the list again.
    if (thread_.joinable()) thread_.join();
    return failed_;
  }

 private:
  struct Job {
    std::string path, text;
    Failure failure;
  };
  // Drains the queue before returning: a stop request ends the loop only once no job is left.
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Write errors are kept with their report text; nothing is shown from this thread.
      if (!WriteWholeFile(fs_, job.path, job.text.data(), job.text.size(), /*sync=*/false))
        failed_.push_back(std::move(job.failure));
    }
  }
  FileSystem& fs_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stop_ = false;
  std::vector<Failure> failed_;  // written by the thread, read after it ends
  // Started in the initializer list, after every other member.
  std::thread thread_;
};

// naming_ is built from doc_ and options_, which are declared and initialized before it.
TYKAtoHtml::TYKAtoHtml(TYKAset& doc, HtmlExportOptions options, std::string dataFolder)
    : doc_(doc), options_(std::move(options)), dataFolder_(std::move(dataFolder)), naming_(doc_, options_, doc_.ExpPrefix()) {}

TYKAtoHtml::~TYKAtoHtml() { EndWriting(); }

void TYKAtoHtml::BeginWriting() {
  // A second call keeps the running writer.
  if (!writer_) writer_ = std::make_unique<ExportFileWriter>(doc_.platform().files);
}

bool TYKAtoHtml::EndWriting() {
  if (!writer_) return true;
  // Waits for all queued files before their failures are known.
  const std::vector<ExportFileWriter::Failure> failed = writer_->Finish();
  writer_.reset();
  for (const auto& f : failed) {
    ReportFailure(f.relative, f.text);
    // Failed files leave both the set and the ordered list, so written_ names only files that
    // reached the disk.
    writtenSet_.erase(f.relative);
    written_.erase(std::remove(written_.begin(), written_.end(), f.relative), written_.end());
  }
  return failed.empty();
}

bool TYKAtoHtml::SetExportPath(const std::string& folder) {
  if (folder.empty()) return false;
  // Trailing separators are trimmed while more than one character remains, so "out//" becomes
  // "out" and "/" stays "/".
  exportPath_ = folder;
  while (exportPath_.size() > 1 && (exportPath_.back() == '/' || exportPath_.back() == '\\')) exportPath_.pop_back();
  FileSystem& fs = doc_.platform().files;
  // An existing folder is accepted; otherwise the whole chain of folders is created.
  if (fs.IsDirectory(exportPath_) || fs.CreateDirectories(exportPath_)) return true;
  doc_.messages().ShowError("Erreur \xC3\xA0 la cr\xC3\xA9" "ation d'un r\xC3\xA9pertoire : \"" + exportPath_ +
                            "\" v\xC3\xA9rifiez le \"chemin\".");
  return false;
}

bool TYKAtoHtml::EnsureFolderOf(const std::string& path) {
  FileSystem& fs = doc_.platform().files;
  const std::string folder = ExtractFileDir(path);
  // A path with no folder part needs nothing created.
  if (folder.empty() || fs.IsDirectory(folder) || fs.CreateDirectories(folder)) return true;
  doc_.messages().ShowError("Erreur \xC3\xA0 la cr\xC3\xA9" "ation d'un r\xC3\xA9pertoire : \"" + folder +
                            "\" v\xC3\xA9rifiez le \"chemin\".");
  return false;
}

std::string TYKAtoHtml::LocalPath(const std::string& name) const {
  const std::string relative = ContainedPath(name);
  // Empty when the name leads out of the folder or no export path is set; the relative name is
  // converted to UTF-8 before it is joined.
  if (relative.empty() || exportPath_.empty()) return {};
  return JoinPath(exportPath_, AnsiToUtf8(relative));
}

std::string TYKAtoHtml::ShownPath(const std::string& name) const {
  const std::string local = LocalPath(name);
  // A name that leads out of the folder is shown as it is, in UTF-8.
  return local.empty() ? JoinPath(exportPath_, AnsiToUtf8(name)) : local;
}

void TYKAtoHtml::Report(const std::string& message, bool warning) {
  if (warning) doc_.messages().ShowWarning(message);
  else doc_.messages().ShowInformation(message);
}

void TYKAtoHtml::ReportFailure(const std::string& name, const FileFailure& failure) {
  // Made only when something failed: the path shown is the one on disk.
  if (!failure.warning.empty()) doc_.messages().ShowWarning(failure.warning);
  else Report("Erreur (" + ShownPath(name) + ")" + failure.suffix, false);
}

bool TYKAtoHtml::WriteFile(const std::string& name, std::string text, FileFailure failure) {
  const std::string relative = ContainedPath(name);
  // A name that leads out of the export folder, or a missing export path, is reported with the
  // given failure and nothing is written.
  if (relative.empty() || exportPath_.empty()) {
    ReportFailure(name, failure);
    return false;
  }
  FileSystem& fs = doc_.platform().files;
  const std::string path = LocalPath(relative);
  // The folder is made now, on this thread, before the file is queued.
  if (!EnsureFolderOf(path)) return false;
  // Exported files are made again at will: no sync for each of them.
  if (writer_) {
    // While a writer runs, true only means the file was queued; a write error is reported later by
    // EndWriting.
    writer_->Write(path, std::move(text), {relative, std::move(failure)});
  } else if (!WriteWholeFile(fs, path, text.data(), text.size(), /*sync=*/false)) {
    ReportFailure(name, failure);
    return false;
  }
  // Each relative name is recorded once, in the order first written.
  if (writtenSet_.insert(relative).second) written_.push_back(relative);
  return true;
}

std::string TYKAtoHtml::Expand(std::string_view text) {
  // No current page: nothing joins a resource list.
  HtmlExportContext context;
  // Expands references with the document and options alone.
  return ExpandReferences(text, ReferenceScope{doc_, options_, naming_, context, nullptr, {}});
}

std::string TYKAtoHtml::StyleSheetText() {
  std::string out;
  // Text from the "css-add" property is expanded and placed before the generated rules.
  const std::string extra = Expand(doc_.ReadDocProperty("css-add"));
  if (!extra.empty()) out += extra + "\n";
  out += "/* Kelmori Tolvane CSS */\n\n";
  const int ppi = doc_.platform().system.ScreenPixelsPerInch();
  // Each used paragraph style slot N gives a "div.sN" rule for paragraphs and an "a.sN" rule for
  // their links; slot 3, for example, gives div.s3 and a.s3.
  for (int slot = 0; slot < doc_.KindCount(stileParagrafo); ++slot) {
    const TYKAoggetto* s = doc_.ObjectAt(stileParagrafo, slot);
    if (!s || s->IsFree()) continue;
    const std::string n = std::to_string(slot);
    const int unit = StyleValue(s, FormatField::Unit);
    // Style bits: 1 bold, 2 italic, 4 underline, 8 line-through; underline takes precedence when
    // both 4 and 8 are set.
    const auto style = static_cast<uint8_t>(StyleValue(s, FormatField::Style));
    // The caption is cut to 35 characters before it is made safe for the comment.
    out += "/* " + CssCommentSafe(s->ObjectCaption().substr(0, 35)) + " */\ndiv.s" + n + " {\n";
    out += "\tfont-family:\"" + CssStringSafe(StyleFace(s)) + "\";\n";
    out += "\tfont-size:" + std::to_string(StyleValue(s, FormatField::Size)) + "pt;\n";
    out += "\tcolor:#" + RgbHex(static_cast<uint32_t>(StyleValue(s, FormatField::Colour))) + ";\n";
    if (style & 2) out += "\tfont-style:italic;\n";
    if (style & 1) out += "\tfont-weight:bold;\n";
    if (style & 4) out += "\ttext-decoration:underline;\n";
    else if (style & 8) out += "\ttext-decoration:line-through;\n";
    const int32_t lineHeight = StyleValue(s, FormatField::LineHeight);
    // Line height is written only when it differs from -32000; every length goes through
    // CssMeasure with the style's unit and the screen's pixels per inch.
    if (lineHeight != -32000) out += "\tline-height:" + CssMeasure(lineHeight, unit, ppi) + ";\n";
    out += "\tmargin-left:" + CssMeasure(StyleValue(s, FormatField::Left), unit, ppi) + ";\n";
    out += "\tmargin-right:" + CssMeasure(StyleValue(s, FormatField::Right), unit, ppi) + ";\n";
    out += "\tmargin-top:" + CssMeasure(StyleValue(s, FormatField::Before), unit, ppi) + ";\n";
    out += "\tmargin-bottom:" + CssMeasure(StyleValue(s, FormatField::After), unit, ppi) + ";\n";
    out += "\ttext-indent:" + CssMeasure(StyleValue(s, FormatField::Indent), unit, ppi) + ";\n";
    out += std::string("\ttext-align:") + AlignName(StyleValue(s, FormatField::Alignment)) + ";\n";
    const int list = StyleValue(s, FormatField::ListMark);
    // Only list marks 6 and 10 get a list style; every other value gives none.
    out += list == 6 ? "\tlist-style-type:decimal;" : list == 10 ? "\tlist-style-type:disc;" : "\tlist-style-type:none;";
    out += "\t}\na.s" + n + " {\n";
    out += "\tcolor:#" + RgbHex(static_cast<uint32_t>(StyleValue(s, FormatField::LinkColour))) + ";\n";
    const int32_t linkSize = StyleValue(s, FormatField::LinkSize);
    // A link size of zero or below leaves the paragraph's size.
    if (linkSize > 0) out += "\tfont-size:" + std::to_string(linkSize) + "pt;\n";
    const auto link = static_cast<uint8_t>(StyleValue(s, FormatField::LinkStyle));
    if (link & 2) out += "\tfont-style:italic;\n";
    if (link & 1) out += "\tfont-weight:bold;\n";
    // Links lose decoration unless bit 4 is set; with 4 and 8 together they are struck through,
    // with 4 alone they keep the default underline.
    if (!(link & 4)) out += "\ttext-decoration:none;\n";
    else if (link & 8) out += "\ttext-decoration:line-through;\n";
    out += "\t}\n";
  }
  return out;
}

bool TYKAtoHtml::WriteStyleSheet() { return WriteFile(naming_.StyleSheetName(), StyleSheetText()); }

std::string TYKAtoHtml::ScriptFileText() {
  FileSystem& fs = doc_.platform().files;
  MessageBoxes& messages = doc_.messages();
  std::string templatePath = doc_.ReadDocProperty("cart");
  // The template comes from the "cart" property; a bare file name is looked up in the data
  // folder's HtmlModele folder.
  if (templatePath.empty()) templatePath = "js.js";
  if (ExtractFileDir(templatePath).empty()) templatePath = JoinPath(JoinPath(dataFolder_, "HtmlModele"), templatePath);
  bool ok = false;
  std::string text = ReadText(fs, templatePath, &ok);
  // When the template cannot be read, the default js.js from HtmlModele is offered in its place.
  if (!ok) {
    const std::string fallback = JoinPath(JoinPath(dataFolder_, "HtmlModele"), "js.js");
    bool fallbackOk = false;
    std::string fallbackText = ReadText(fs, fallback, &fallbackOk);
    if (!fallbackOk) {
      messages.ShowError("Fichier introuvable : " + templatePath + "\nFichier introuvable : " + fallback);
      return {};
    }
    // Declining still gives the file a text, "{}\n", rather than an empty one.
    if (messages.AskYesNo("Fichier introuvable : " + templatePath + " Remplace avec: " + fallback + "?") != Answer::Yes)
      return "{}\n";
    // Accepting stores the default path, so later exports read it without asking.
    doc_.WriteDocProperty("cart", fallback);
    text = std::move(fallbackText);
  }
  text = Expand(text);
  std::string sendTo = doc_.ReadDocProperty("cartemail");
  // Without a "cartemail" property a placeholder mail address is used, which also makes ismail
  // true.
  if (sendTo.empty()) sendTo = kPlaceholderMail;
  // A colour property must be a whole non-negative decimal number: "16777215" gives FFFFFF, while
  // "12ab" or an empty value gives the default.
  auto colour = [&](const char* key, uint32_t byDefault) {
    const std::string v = doc_.ReadDocProperty(key);
    char* end = nullptr;
    const long n = v.empty() ? -1 : std::strtol(v.c_str(), &end, 10);
    return RgbHex(n >= 0 && end && *end == '\0' ? static_cast<uint32_t>(n) : byDefault);
  };
  // The variables are placed before the expanded template, and every property value goes through
  // ScriptText.
  std::string out = "var sendto='" + ScriptText(sendTo) + "';\n" + "var faxto=';" +
                    ScriptText(doc_.ReadDocProperty("cartfax")) + "';\n" + "var colpari='#" +
                    colour("cartcolp", 0xFFF080) + "';\n" + "var coldisp='#" + colour("cartcold", 0xFFE080) + "';\n" +
                    "var ismail=" + (AnsiStartsWithText(sendTo, "mailto:") ? "true;\n" : "false;\n") + "var rmk='" +
                    ScriptText(doc_.ReadDocProperty("cartRemark")) + "';\n" + text;
  const std::string marker = "//###custom###";
  // Only the first marker is replaced, by one write() line for each line of the "cartCustom"
  // property.
  if (size_t at = out.find(marker); at != std::string::npos) {
    std::string lines;
    std::string custom = doc_.ReadDocProperty("cartCustom");
    size_t start = 0;
    while (start < custom.size()) {
      size_t end = custom.find('\n', start);
      if (end == std::string::npos) end = custom.size();
      std::string line = custom.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string id = line;
      // The field id keeps ASCII letters and digits and turns the rest into '_', so "Nom client"
      // gives idcustom_Nom_client.
      for (auto& c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 127) c = '_';
      lines += "    write(\"" + ScriptText(line) + " <input name=idcustom_" + id + " ><br>\")\n";
      // A final newline ends the loop without adding an empty line.
      start = end + 1;
    }
    out.replace(at, marker.size(), lines);
  }
  return out;
}

bool TYKAtoHtml::WriteScriptFile() {
  const std::string text = ScriptFileText();
  return WriteFile(naming_.ScriptFileName(), text);
}

std::vector<const TYKAoggetto*> TYKAtoHtml::AllPages() const {
  std::vector<const TYKAoggetto*> pages;
  for (int s = 0; s < doc_.KindCount(testoHtml); ++s)
    if (const TYKAoggetto* p = doc_.ObjectAt(testoHtml, s); p && !p->IsFree()) pages.push_back(p);
  return pages;
}

std::vector<const TYKAoggetto*> TYKAtoHtml::SitePages(const std::vector<int32_t>& exported) {
  std::vector<const TYKAoggetto*> pages;
  const std::unordered_set<int32_t> exportedNow(exported.begin(), exported.end());
  for (const TYKAoggetto* p : AllPages()) {
    // Pages in this export count at once; the others only when their file is found.
    bool inSite = exportedNow.count(p->ObjectId()) > 0;
    if (!inSite) {
      // A page an earlier export of this document left in the folder.
      bool read = false;
      const std::string path = LocalPath(naming_.FileNameOf(*p, 0));
      const std::string text = path.empty() ? std::string() : ReadText(doc_.platform().files, path, &read);
      // A page counts as left by an earlier export only if its file in the folder carries this
      // page's origin mark as an HTML comment.
      inSite = read && text.find("<!-- " + PageOriginMark(doc_, p->ObjectId()) + " -->") != std::string::npos;
    }
    if (inSite) pages.push_back(p);
  }
  return pages;
}

std::string TYKAtoHtml::SearchPageText(const std::vector<const TYKAoggetto*>& pages) {
  const std::string path = JoinPath(JoinPath(dataFolder_, "Utils"), "search-tolvane.htm");
  bool ok = false;
  std::string text = ReadText(doc_.platform().files, path, &ok);
  if (!ok) return "Fichier introuvable : " + path;
  std::string host;
  const std::string& domain = options_.domain;
  if (size_t www = domain.find("www."); www != std::string::npos) host = domain.substr(www);
  else if (size_t p = domain.find("p://"); p != std::string::npos) host = domain.substr(p + 4);
  // One trailing slash is removed, and an empty result falls back to kFallbackHost.
  if (!host.empty() && host.back() == '/') host.pop_back();
  if (host.empty()) host = kFallbackHost;
  // The domain is the user's text: it goes into the page as plain text.
  host = HtmlText(host);
  // The index of the site's words, written into the page itself so that it
  // works from a server and from files alike.
  std::string index = "[";
  std::vector<std::string_view> words;
  for (const TYKAoggetto* page : pages) {
    // Each page's words come from its plain text and its caption, in lower case; the trailing
    // space ends the last word.
    const std::string plain = AnsiLowerCase(PlainText(ContentText(*page)) + " " + page->ObjectCaption() + " ");
    words.clear();
    size_t start = std::string::npos;
    for (size_t i = 0; i < plain.size(); ++i) {
      const auto u = static_cast<unsigned char>(plain[i]);
      // Letters, digits, bytes from 0xC0 up and '-' make up words; words of one character are left
      // out.
      const bool inWord = std::isalnum(u) || u >= 0xC0 || u == '-';
      if (inWord && start == std::string::npos) start = i;
      if (!inWord && start != std::string::npos) {
        // The views point into plain, which stays alive until the page's list is joined.
        if (i - start > 1) words.push_back(std::string_view(plain).substr(start, i - start));
        start = std::string::npos;
      }
    }
    // Sorted and made unique, so "le chat, le chat" with caption "Chat" gives "chat le".
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::string all;
    for (const auto& w : words) {
      if (!all.empty()) all += ' ';
      all += w;
    }
    // Entries are {f: page URL, t: caption, w: words}, separated by commas once the array holds
    // more than its opening bracket.
    index += std::string(index.size() > 1 ? ",\n" : "\n") + "{f:" + JsString(naming_.UrlOf(*page, 0)) +
             ",t:" + JsString(page->ObjectCaption()) + ",w:" + JsString(all) + "}";
  }
  index += "\n]";
  std::string out;
  // The template's markers are replaced: !RefD by the host, !RefL by the style sheet URL and !RefW
  // by the index; other text is copied as it is.
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 5, "!RefD") == 0) out += host, i += 5;
    else if (text.compare(i, 5, "!RefL") == 0) out += naming_.StyleSheetUrl(), i += 5;
    else if (text.compare(i, 5, "!RefW") == 0) out += index, i += 5;
    else out += text[i++];
  }
  return out;
}

bool TYKAtoHtml::WriteSearchPage() { return WriteFile("search-tolvane.htm", SearchPageText(AllPages())); }

std::string TYKAtoHtml::KeywordPageName(const TYKAoggetto& word) const {
  // The caption is made safe as a file name and must stay inside the folder, or no page is made.
  const std::string name = ContainedPath(FileNameSafe(word.ObjectCaption()));
  if (name.empty()) return {};
  return (options_.separateKeywords ? ContainedPath(options_.keywordFolder) + "/" : std::string()) + name +
         options_.PageExtension();
}

bool TYKAtoHtml::WriteKeywordPages() {
  bool ok = true;
  const std::vector<const TYKAoggetto*> pages = AllPages();
  for (int s = 0; s < doc_.KindCount(keyword); ++s) {
    const TYKAoggetto* word = doc_.ObjectAt(keyword, s);
    if (!word || word->IsFree()) continue;
    // Keyword pages written earlier are in keywordPages_, so each export may write them again.
    const std::string name = KeywordPageName(*word);
    // A keyword named like another file of the site must not replace it.
    if (name.empty() || (writtenSet_.count(name) && !keywordPages_.count(name)))
      continue;
    keywordPages_.insert(name);
    // Back to the export folder from however deep the page lies.
    std::string up;
    // One "../" per slash, so "mots/chat.htm" links through "../".
    for (char c : name)
      if (c == '/') up += "../";
    std::string html = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html><head>\n";
    const std::string charSet = doc_.CharSet();
    if (!charSet.empty())
      html += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + HtmlText(charSet) + "\"/>\n";
    html += "<title>" + HtmlText(word->ObjectCaption()) + "\n</title>\n<link href=\"" + up +
            naming_.StyleSheetUrl() + "\" rel=\"stylesheet\" type=\"text/css\"/>\n</head>\n<body>\n<h1>" +
            HtmlText(word->ObjectCaption()) + "</h1>\n<ul>\n";
    // A page lists at most once for a keyword, whichever of its keyword fields holds the id; those
    // fields are 32-bit ids four bytes apart.
    for (const TYKAoggetto* page : pages)
      for (int k = 0; k < page_rec::kKeywordCount; ++k)
        if (page->I32(page_rec::kKeywords + 4 * static_cast<size_t>(k)) == word->ObjectId()) {
          html += "<li><a href=\"" + up + naming_.UrlOf(*page, 0) + "\">" + HtmlText(page->ObjectCaption()) +
                  "</a></li>\n";
          break;
        }
    html += "</ul>\n</body></html>\r\n";
    // WriteFile comes first in each "&& ok", so one failure does not stop the files after it.
    ok = WriteFile(name, html) && ok;
  }
  return ok;
}

bool TYKAtoHtml::WritePageFile(const TYKAoggetto& page, int mode, HtmlExportContext& context, bool warnOnly) {
  HtmlPageWriter writer(doc_, options_, naming_, objectWriter);
  writer.watermark = watermark;
  // The mode also picks the file name: 0 for main pages, 1 for secondary ones.
  context.writerMode = mode;
  const std::string html = writer.WritePage(static_cast<const TYKAtesto&>(page), context);
  const std::string name = naming_.FileNameOf(page, mode);
  FileFailure failure;
  // With warnOnly a failure is shown as a warning naming the page and its file; otherwise as an
  // error with the page slot.
  if (warnOnly) failure.warning = "Warning: " + AnsiToUtf8(page.ObjectCaption()) + " (" + AnsiToUtf8(ExtractFileName(name)) + ")";
  else failure.suffix = " - Pag." + std::to_string(page.Slot());
  return WriteFile(name, html, std::move(failure));
}

bool TYKAtoHtml::WriteResource(const TYKAoggetto& object) {
  // Resources are named in mode 2; one whose name leads out of the folder is skipped and counts as
  // done.
  const std::string relative = ContainedPath(naming_.FileNameOf(object, 2));
  if (relative.empty() || exportPath_.empty()) return true;
  FileSystem& fs = doc_.platform().files;
  const std::string path = LocalPath(relative);
  if (!EnsureFolderOf(path)) return false;
  // Any old file is removed before the object is extracted.
  fs.Remove(path);
  if (!object.ExtractToFile(path, /*sync=*/false)) {
    Report("Erreur (" + path + ")", false);
    return false;
  }
  // Resources are extracted on this thread, not queued, but recorded like the other files.
  if (writtenSet_.insert(relative).second) written_.push_back(relative);
  return true;
}

std::string TYKAtoHtml::RedirectFileName(const TYKAoggetto& page) {
  // Gives an empty name for anything other than a used HTML page.
  if (page.Kind() != testoHtml || page.IsFree()) return {};
  HtmlPageWriter writer(doc_, options_, naming_, objectWriter);
  return writer.RedirectFileName(static_cast<const TYKAtesto&>(page));
}

bool TYKAtoHtml::WriteRedirectFile(const TYKAoggetto& page) {
  if (page.Kind() != testoHtml || page.IsFree()) return true;
  const auto& p = static_cast<const TYKAtesto&>(page);
  HtmlPageWriter writer(doc_, options_, naming_, objectWriter);
  const std::string name = writer.RedirectFileName(p);
  // A page with no redirect name needs no file and counts as done.
  return name.empty() || WriteFile(name, writer.WriteRedirectPage(p));
}

bool TYKAtoHtml::ExportPages(const std::vector<int32_t>& pageIds) {
  // All text files of this export are queued until EndWriting.
  BeginWriting();
  naming_.ForgetForeignDocuments();
  bool ok = WriteStyleSheet();
  ok = WriteScriptFile() && ok;
  // The search page indexes the pages exported now and those an earlier export left in the folder.
  ok = WriteFile("search-tolvane.htm", SearchPageText(SitePages(pageIds))) && ok;
  std::vector<const TYKAoggetto*> resources, secondary;
  const int total = static_cast<int>(pageIds.size());
  for (int i = 0; i < total; ++i) {
    // Ids that are unknown, free or not HTML pages are skipped but still count in the progress
    // total.
    const TYKAoggetto* page = doc_.FindObject(pageIds[static_cast<size_t>(i)]);
    if (!page || page->Kind() != testoHtml || page->IsFree()) continue;
    if (OnExpProgress) OnExpProgress(i, total, 1);
    HtmlExportContext context;
    context.resources = &resources;
    context.secondaryPages = &secondary;
    ok = WritePageFile(*page, 0, context) && ok;
    ok = WriteRedirectFile(*page) && ok;
  }
  // Secondary pages get no list of their own, so they add resources but no further pages.
  for (size_t i = 0; i < secondary.size(); ++i) {
    if (OnExpProgress) OnExpProgress(static_cast<int>(i), static_cast<int>(secondary.size()), 2);
    HtmlExportContext context;
    context.resources = &resources;
    ok = WritePageFile(*secondary[i], 1, context) && ok;
  }
  // Resources come last, once every page has added its own.
  for (size_t i = 0; i < resources.size(); ++i) {
    if (OnExpProgress) OnExpProgress(static_cast<int>(i), static_cast<int>(resources.size()), 3);
    ok = WriteResource(*resources[i]) && ok;
  }
  // Keyword pages come after the pages, so a name taken by another file is known.
  ok = WriteKeywordPages() && ok;
  return EndWriting() && ok;
}

bool TYKAtoHtml::ExportPage(int32_t pageId, std::vector<int32_t>& written, std::vector<const TYKAoggetto*>& resources) {
  // No writer is started here, so files are written at once unless a caller has already begun
  // writing.
  naming_.ForgetForeignDocuments();
  bool ok = WriteStyleSheet();
  ok = WriteSearchPage() && ok;
  const TYKAoggetto* page = doc_.FindObject(pageId);
  if (page && page->Kind() == testoHtml && !page->IsFree()) {
    std::vector<const TYKAoggetto*> secondary;
    HtmlExportContext context;
    context.resources = &resources;
    context.secondaryPages = &secondary;
    if (OnExpProgress) OnExpProgress(0, 1, 1);
    ok = WritePageFile(*page, 0, context) && ok;
    // The caller gets the ids of this page and its secondary pages, and must write the gathered
    // resources itself.
    written.push_back(pageId);
    for (size_t i = 0; i < secondary.size(); ++i) {
      if (OnExpProgress) OnExpProgress(static_cast<int>(i), static_cast<int>(secondary.size()), 2);
      HtmlExportContext inner;
      inner.resources = &resources;
      ok = WritePageFile(*secondary[i], 1, inner) && ok;
      written.push_back(secondary[i]->ObjectId());
    }
  }
  // The script file is written last, after the pages.
  return WriteScriptFile() && ok;
}

bool TYKAtoHtml::ExportAllPages(std::vector<const TYKAoggetto*>& resources) {
  BeginWriting();
  naming_.ForgetForeignDocuments();
  bool ok = WriteStyleSheet();
  ok = WriteScriptFile() && ok;
  // The search page indexes every used page of the document.
  ok = WriteSearchPage() && ok;
  std::vector<const TYKAoggetto*> secondary;
  const std::vector<const TYKAoggetto*> pages = AllPages();
  for (size_t i = 0; i < pages.size(); ++i) {
    if (OnExpProgress) OnExpProgress(static_cast<int>(i), static_cast<int>(pages.size()), 1);
    HtmlExportContext context;
    context.resources = &resources;
    context.secondaryPages = &secondary;
    ok = WritePageFile(*pages[i], 0, context) && ok;
  }
  for (size_t i = 0; i < secondary.size(); ++i) {
    if (OnExpProgress) OnExpProgress(static_cast<int>(i), static_cast<int>(secondary.size()), 2);
    HtmlExportContext context;
    context.resources = &resources;
    // Secondary page failures are reported as warnings; resources are left to the caller.
    ok = WritePageFile(*secondary[i], 1, context, /*warnOnly=*/true) && ok;
  }
  // EndWriting waits for queued files, so its result joins the others.
  ok = WriteKeywordPages() && ok;
  return EndWriting() && ok;
}

}  // namespace tolvane
