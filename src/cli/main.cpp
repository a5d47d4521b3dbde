// tolvane-cli: document files from the command line.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/console_messages.h"
#include "cli/describe.h"
#include "common/file_names.h"
#include "convert/site_export.h"
#include "platform/data_folder.h"
#include "platform/settings_store.h"
#include "model/document.h"
#include "platform/qt/qt_settings.h"

using namespace tolvane;

// The files beside the program, else the source tree's.
std::string DataFolder() { return ProgramDataFolder(TOLVANE_DATA_DIR); }

// Prints each of the document's save errors, converted for the terminal, before a one-line summary
// naming the path; returns false, which callers turn into exit code 1.
bool Saved(TYKAset& doc, const std::string& path) {
  if (doc.Save(path)) return true;
  for (const auto& e : doc.SaveErrors()) std::cerr << "Erreur!: " << TerminalText(e) << '\n';
  std::cerr << "tolvane-cli: " << path << " was not saved\n";
  return false;
}

// Each returned printer keeps its own lastShown, so two exports do not share their throttling.
std::function<void(int, int, int)> ExportProgressPrinter() {
  return [lastShown = -1](int pag, int tot, int phase) mutable {
    // A total of zero counts as complete, which avoids a division by zero.
    const int percent = tot > 0 ? pag * 100 / tot : 100;
    // The key joins the phase and the 20-percent step: phase 2 at 43 percent gives 2002, and later
    // calls below 60 percent give the same key and print nothing; a new phase changes the key, so
    // its first step prints.
    const int key = phase * 1000 + percent / 20;
    if (key == lastShown) return;
    lastShown = key;
    std::cerr << "Exportation, phase " << phase << ": " << percent << "%\n";
  };
}

// Exit code 2 marks a bad command line; main follows it with the verb's synopsis.
int UsageError(const std::string& what) {
  std::cerr << "tolvane-cli: " << what << '\n';
  return 2;
}

// Example: "--port", "x", 1 and 65535 give: --port needs a whole number from 1 to 65535, not "x";
// without a highest, the range reads "from 0 up".
int NotAWholeNumber(const std::string& option, const std::string& text, long lowest, std::optional<long> highest) {
  return UsageError(option + " needs a whole number from " + std::to_string(lowest) +
                    (highest ? " to " + std::to_string(*highest) : std::string(" up")) + ", not \"" + text + "\"");
}

// When the document gives a reason, it goes in parentheses on the same line as the path.
bool Opened(TYKAset& doc, const std::string& path) {
  if (doc.Open(path)) return true;
  std::cerr << "tolvane-cli: " << path << " cannot be read";
  if (!doc.OpenProblem().empty()) std::cerr << " (" << TerminalText(doc.OpenProblem()) << ")";
  std::cerr << '\n';
  return false;
}

namespace {

// Printed to standard output for --help, and to standard error with exit code 2 when no verb is
// given.
constexpr const char* kUsage =
    "usage: tolvane-cli [--settings FILE] <verb> [arguments]\n"
    "       tolvane-cli --version\n"
    "\n"
    "verbs:\n"
    "  new OUT.yka [--force]     save a new, empty document to OUT.yka\n"
    "  info FILE.yka [--json]    describe the header, the kinds and every object\n"
    "  resave IN.yka OUT.yka     open IN.yka and save it to OUT.yka; --salvage keeps\n"
    "                            what a damaged IN.yka still holds\n"
    "  export FILE.yka OUTDIR    export the hypertext as a web site into OUTDIR\n"
    "  publish FILE.yka ...      export the site and publish it over FTP\n"
    "  render FILE.yka OUT.png   draw a page as the editor shows it into a PNG\n"
    "  export-text FILE.yka [--page N] OUT.txt  write a page as plain text; N is the\n"
    "                            page's index (its slot), as render and export --pages count\n"
    "  import-text FILE.yka IN.txt  add a page holding the text of IN.txt and save\n"
    "  settings get|set|list ...  read and write the settings\n"
    "\n"
    "options:\n"
    "  --settings FILE           the settings file to use (default: $TOLVANE_SETTINGS,\n"
    "                            else ~/.config/Kelmori/Tolvane.conf); before or after the verb\n"
    "  --version                 print the program's version\n"
    "\n"
    "tolvane-cli <verb> --help describes one verb.\n";


// A verb's name as typed, its full help for --help, and the function main calls with the arguments
// that follow the verb.
struct Verb {
  const char* name;
  const char* help;
  int (*run)(Context& c, const std::vector<std::string>& args);
};

// Arguments may come in any order: the first non-option is the path, and a second one is an error.
int RunNew(Context& c, const std::vector<std::string>& args) {
  TYKAset& doc = c.doc;
  bool force = false;
  std::string path;
  for (const auto& a : args) {
    if (a == "--force") force = true;
    else if (a.starts_with("--")) return UsageError("unknown option \"" + a + "\"");
    else if (path.empty()) path = a;
    else return UsageError("unexpected argument \"" + a + "\"");
  }
  if (path.empty()) return UsageError("no OUT.yka given");
  // symlink_status does not follow links, so a dangling link also counts as existing; with the
  // error code it does not throw, and any failure other than not-found yields file_type::none,
  // which is refused as existing.
  std::error_code ec;
  // An existing document is someone's work: replace it only when asked to.
  if (!force && std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) {
    std::cerr << "tolvane-cli: " << path << " already exists (give --force to replace it)\n";
    return 1;
  }
  doc.New();
  return Saved(doc, path) ? 0 : 1;
}

int RunInfo(Context& c, const std::vector<std::string>& args) {
  TYKAset& doc = c.doc;
  bool json = false;
  std::string path;
  for (const auto& a : args) {
    if (a == "--json") json = true;
    else if (a.starts_with("--")) return UsageError("unknown option \"" + a + "\"");
    else if (path.empty()) path = a;
    else return UsageError("unexpected argument \"" + a + "\"");
  }
  if (path.empty()) return UsageError("no FILE.yka given");
  // The description goes to standard output and errors go to standard error, so a failed open adds
  // no text to the --json output.
  if (!Opened(doc, path)) return 1;
  std::cout << (json ? DescribeJson(doc) : DescribeText(doc));
  return 0;
}

// Without --salvage, Opened refuses a damaged input; with it, OpenSalvaging reports what it lost
// and the rest is saved all the same.
int RunResave(Context& c, const std::vector<std::string>& args) {
  TYKAset& doc = c.doc;
  std::vector<std::string> files;
  bool salvage = false;
  for (const auto& a : args) {
    if (a == "--salvage") salvage = true;
    else if (a.starts_with("--")) return UsageError("unknown option \"" + a + "\"");
    else if (files.size() < 2) files.push_back(a);
    else return UsageError("unexpected argument \"" + a + "\"");
  }
  if (files.size() < 2) return UsageError(files.empty() ? "no IN.yka given" : "no OUT.yka given");
  if (!salvage) {
    if (!Opened(doc, files[0])) return 1;
  } else {
    std::vector<std::string> losses;
    if (!doc.OpenSalvaging(files[0], losses)) {
      std::cerr << "tolvane-cli: " << files[0] << " cannot be salvaged (" << TerminalText(doc.OpenProblem())
                << ")\n";
      return 1;
    }
    // One line for each lost or cut object, each prefixed with the input path; these losses do not
    // stop the save.
    for (const auto& loss : losses) std::cerr << "tolvane-cli: " << files[0] << ": " << loss << '\n';
  }
  return Saved(doc, files[1]) ? 0 : 1;
}

// Keys are full paths ("\\SOFTWARE\\Kelmori\\Tolvane3.0F\\options"); names and
// parts compare without case.
int RunSettings(Context& c, const std::vector<std::string>& args) {
  // Each action needs an exact count of arguments, the action included: get 3, set 4, list 2. Any
  // other count falls through to the wrong-number error below.
  if (args.empty()) return UsageError("settings needs get, set or list");
  const std::string& what = args[0];
  if (what == "get" && args.size() == 3) {
    auto value = c.settings.ReadValue(args[1], args[2]);
    if (!value) {
      std::cerr << "tolvane-cli: no value \"" << args[2] << "\" under " << args[1] << '\n';
      return 1;
    }
    std::cout << *value << '\n';
    return 0;
  }
  if (what == "set" && args.size() == 4) {
    if (!c.settings.WriteValue(args[1], args[2], args[3])) {
      std::cerr << "tolvane-cli: the settings file cannot be written\n";
      return 1;
    }
    // The value is written; say what the rewrite could not keep.
    if (c.settingsFile)
      for (const auto& line : c.settingsFile->DroppedLines())
        std::cerr << "tolvane-cli: dropped from " << c.settingsFile->file() << ", line " << line << '\n';
    return 0;
  }
  if (what == "list" && args.size() == 2) {
    // Subkeys come first, each ending in a backslash, then NAME=VALUE lines; a name whose value
    // cannot be read prints with an empty value.
    for (const auto& k : c.settings.SubKeys(args[1])) std::cout << k << "\\\n";
    for (const auto& n : c.settings.ValueNames(args[1]))
      std::cout << n << '=' << c.settings.ReadValue(args[1], n).value_or("") << '\n';
    return 0;
  }
  if (what == "get" || what == "set" || what == "list")
    return UsageError("wrong number of arguments for settings " + what);
  return UsageError("unknown settings action \"" + what + "\" (get, set or list)");
}

// Opens the document, takes the export options saved for it, applies any --ext, turns pages into
// object ids and exports them, then prints the start page's path on standard output.
int RunExport(Context& c, const std::vector<std::string>& args) {
  std::string file, folder, ext, pages;
  for (size_t i = 0; i < args.size(); ++i) {
    // An option at the end with no value falls to the needs-a-value branch instead of reading past
    // args.
    if (args[i] == "--ext" && i + 1 < args.size()) ext = args[++i];
    else if (args[i] == "--pages" && i + 1 < args.size()) pages = args[++i];
    else if (args[i] == "--ext" || args[i] == "--pages") return UsageError(args[i] + " needs a value");
    else if (args[i].starts_with("--")) return UsageError("unknown option \"" + args[i] + "\"");
    else if (file.empty()) file = args[i];
    else if (folder.empty()) folder = args[i];
    else return UsageError("unexpected argument \"" + args[i] + "\"");
  }
  if (file.empty() || folder.empty()) return UsageError(file.empty() ? "no FILE.yka given" : "no OUTDIR given");
  if (!Opened(c.doc, file)) return 1;
  SettingsStore store(c.settings, nullptr, c.messages);
  HtmlExportOptions options = LoadExportOptions(c.doc, store);
  if (!ext.empty()) {
    // The index of the match is what options.extension stores, so this order carries meaning:
    // "html" and ".html" both give 1.
    static constexpr const char* kExtensions[] = {"htm", "html", "asp", "shtml", "php", "cfm"};
    int found = -1;
    for (int i = 0; i < 6; ++i)
      if (ext == kExtensions[i] || ext == std::string(".") + kExtensions[i]) found = i;
    if (found < 0) {
      std::cerr << "tolvane-cli: unknown page extension \"" << ext << "\" (htm, html, asp, shtml, php or cfm)\n";
      return 2;
    }
    options.extension = found;
  }
  std::vector<int32_t> ids;
  // Without --pages, every slot of the page kind that holds an object in use is exported, in slot
  // order.
  if (pages.empty()) {
    for (int s = 0; s < c.doc.KindCount(testoHtml); ++s)
      if (const TYKAoggetto* p = c.doc.ObjectAt(testoHtml, s); p && !p->IsFree()) ids.push_back(p->ObjectId());
  } else {
    size_t start = 0;
    // The <= lets a final empty item through, so "3," or "3,,5" reports no page. Example "3,7":
    // the items are "3" and "7", then start passes the end and the loop stops.
    while (start <= pages.size()) {
      size_t end = pages.find(',', start);
      if (end == std::string::npos) end = pages.size();
      const std::string item = pages.substr(start, end - start);
      char* stop = nullptr;
      const long slot = std::strtol(item.c_str(), &stop, 10);
      // The slot is used only when the whole item is a number; "4a" or "" gives no object and the
      // error below.
      const TYKAoggetto* p = !item.empty() && stop && *stop == '\0' ? c.doc.ObjectAt(testoHtml, slot) : nullptr;
      if (!p || p->IsFree()) {
        std::cerr << "tolvane-cli: no page " << item << " in " << file << "\n";
        return 1;
      }
      ids.push_back(p->ObjectId());
      start = end + 1;
    }
  }
  TYKAtoHtml html(c.doc, options, DataFolder());
  // A refused export folder ends the run with code 1; nothing is printed here.
  if (!html.SetExportPath(folder)) return 1;
  html.OnExpProgress = ExportProgressPrinter();
  const bool ok = html.ExportPages(ids);
  std::cerr << html.WrittenFiles().size() << " files written in " << folder << "\n";
  // The start page: the cover, else the first page asked for; named only
  // when this export wrote its file.
  const TYKAoggetto* cover = c.doc.FindObject(c.doc.CoverPage());
  // The cover counts only when it exists, is in use and is a page; otherwise the first page
  // exported is used, if there is one.
  if (!cover || cover->IsFree() || cover->Kind() != testoHtml) cover = ids.empty() ? nullptr : c.doc.FindObject(ids[0]);
  if (cover) {
    const std::string name = html.Naming().FileNameOf(*cover, 0);
    const auto& written = html.WrittenFiles();
    const std::string path = html.LocalPath(name);
    std::error_code ec;
    // Names are compared through LocalPath, so the start page is printed only if this run wrote
    // that same file and it is now a regular file.
    const bool wrote =
        std::any_of(written.begin(), written.end(), [&](const std::string& w) { return html.LocalPath(w) == path; });
    if (!path.empty() && wrote && std::filesystem::is_regular_file(path, ec))
      std::cout << path << "\n";
  }
  if (!ok) {
    std::cerr << "tolvane-cli: some files could not be written in " << folder << "\n";
    return 1;
  }
  return 0;
}

// main looks verbs up by exact name; four of them keep their help and run function in their own
// files.
const Verb kVerbs[] = {
    {"new",
     "usage: tolvane-cli new OUT.yka [--force]\n\n"
     "Saves a new, empty document to OUT.yka. An existing file is replaced only with --force.\n",
     RunNew},
    {"info",
     "usage: tolvane-cli info FILE.yka [--json]\n\n"
     "Describes the document: its header fields, one row per kind (record size, slots,\n"
     "slots in use) and one row per object (id, kind, slot, state, free, caption,\n"
     "content size, attribute size). --json prints the same as one JSON document:\n"
     "{\"header\": {...}, \"kinds\": [...], \"objects\": [...]}.\n",
     RunInfo},
    {"resave",
     "usage: tolvane-cli resave IN.yka OUT.yka [--salvage]\n\n"
     "Opens IN.yka and saves it to OUT.yka. A damaged IN.yka (shorter than its own tables\n"
     "say) is refused, unless --salvage is given: then what can still be read is saved, and\n"
     "every object that was lost or cut is named on standard error.\n",
     RunResave},
    {"export",
     "usage: tolvane-cli export FILE.yka OUTDIR [--ext htm|html|asp|shtml|php|cfm] [--pages LIST]\n\n"
     "Exports the hypertext as a web site into OUTDIR: one file per page, the pictures and\n"
     "files they use, the style sheet, the script file and the search page. LIST names pages\n"
     "by their index, separated by commas (default: every page). Progress goes to standard\n"
     "error; the path of the start page is printed when the export wrote it.\n",
     RunExport},
    {"publish", kPublishHelp, RunPublish},
    {"render", kRenderHelp, RunRender},
    {"export-text", kExportTextHelp, RunExportText},
    {"import-text", kImportTextHelp, RunImportText},
    {"settings",
     "usage: tolvane-cli settings get KEY NAME\n"
     "       tolvane-cli settings set KEY NAME VALUE\n"
     "       tolvane-cli settings list KEY\n\n"
     "Reads or writes one value of the settings, or lists a key's subkeys (ending in \"\\\")\n"
     "and values. KEY is a full path such as \"\\SOFTWARE\\Kelmori\\Tolvane3.0F\\options\".\n",
     RunSettings},
};

}  // namespace

// The verb's usage lines: its help up to the first blank line.
std::string Synopsis(const Verb& verb) {
  const std::string help = verb.help;
  // The +1 keeps the newline that ends the last usage line, so main can append its hint directly.
  return help.substr(0, help.find("\n\n") + 1);
}

// Works in two passes: the arguments first pick the verb and its arguments, and only then are
// messages, platform services, settings and the document built and the verb run.
int main(int argc, char** argv) {
  std::string settingsFile;
  const Verb* verb = nullptr;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // --settings belongs to the whole program: before the verb or after it.
    if (a == "--settings") {
      if (i + 1 >= argc) return UsageError("--settings needs a file");
      settingsFile = argv[++i];
      continue;
    }
    // Once a verb is chosen, every argument except --settings, --help and -h goes to it unchecked,
    // including the verb's own options.
    if (verb) {
      if (a == "--help" || a == "-h") {
        std::cout << verb->help;
        return 0;
      }
      args.push_back(a);
      continue;
    }
    // Before a verb, --help and --version answer at once and end the run with 0.
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--version") {
      std::cout << "tolvane-cli " << TOLVANE_VERSION << '\n';
      return 0;
    }
    // An argument that names no verb is reported as an unknown option when it starts with a dash,
    // and as an unknown verb otherwise.
    for (const auto& v : kVerbs)
      if (a == v.name) verb = &v;
    if (!verb) {
      UsageError((a.starts_with("-") ? "unknown option \"" : "unknown verb \"") + a + "\"");
      std::cerr << "tolvane-cli --help lists the verbs.\n";
      return 2;
    }
  }
  // A command line holding only --settings, or nothing at all, prints the usage as an error.
  if (!verb) {
    std::cerr << kUsage;
    return 2;
  }

  ConsoleMessages messages;
  UiHooks ui;
  auto system = MakeHostSystemInfo();
  auto files = MakePosixFileSystem();
  auto random = MakeSystemRandom();
  // An empty settingsFile leaves the choice to DefaultSettingsFiles; a folder or a special file
  // stops the run before any verb runs.
  IniSettings settings(DefaultSettingsFiles(settingsFile).user);
  if (!settings.IsUsable()) {
    std::cerr << "tolvane-cli: " << settings.file() << " is not a settings file (a folder or a special file)\n";
    return 1;
  }
  TYKAset doc(Platform{messages, ui, *system, *files, *random, settings});
  // The same IniSettings serves as the backend and as settingsFile, so settings set can report the
  // lines that the rewrite dropped.
  Context context{doc, settings, messages, &settings};
  int rc = verb->run(context, args);
  // A return of 2 adds the verb's synopsis and a pointer to its help.
  if (rc == 2) std::cerr << Synopsis(*verb) << "tolvane-cli " << verb->name << " --help says more.\n";
  return rc;
}
