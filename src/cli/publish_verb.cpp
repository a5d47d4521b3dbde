// tolvane-cli publish: exports the site into a scratch folder and publishes
// the changed (or all) files over FTP, as the publishing window does.
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "cli/cli_context.h"
#include "cli/console_messages.h"
#include "common/ansi.h"
#include "convert/export_settings.h"
#include "model/document.h"
#include "model/object.h"
#include "platform/settings_store.h"
#include "platform/ui_hooks.h"
#include "publish/publisher.h"

using namespace tolvane;

// Printed for publish --help; main also shows its lines up to the first blank line after a usage
// error.
const char* const kPublishHelp =
    "usage: tolvane-cli publish FILE.yka (--config N | --server HOST) [--port P] [--user U] [--dir /remote]\n"
    "                           [--password-file F] [--changed | --all] [--ftps] [--active] [--timeout S]\n"
    "                           [--ca-file PEM] [--direct] [--export-dir DIR]\n\n"
    "Exports the hypertext as a web site and publishes it over FTP into the remote folder:\n"
    "with --changed (the default) the files changed since the version the server holds, with\n"
    "--all every file. --config N uses server configuration N of the settings; otherwise the\n"
    "server is given here. Port, user, folder and time-out given here win over the\n"
    "configuration. The password is read from the first line of F (or from the\n"
    "configuration when it saves it); it is never printed. Each file is stored under a\n"
    "temporary name and renamed once complete, unless --direct. --ftps secures the session\n"
    "with TLS; the server's certificate is checked against the system's authorities and,\n"
    "with --ca-file, the certificates in PEM. The export goes to a scratch folder, removed afterwards, or to DIR, kept.\n"
    "The document is saved afterwards when the published versions changed it.\n"
    "Exit code 0 only for \"Publication OK.\"; Ctrl+C stops the run.\n";

namespace {

// Shared between the SIGINT handler and the run, hence atomic.
std::atomic<bool> interrupted{false};
std::atomic<int> presses{0};

// The first Ctrl+C stops the run cleanly; a second one ends the program.
void OnInterrupt(int) {
  // A second press restores the default action and raises SIGINT again, which ends the process
  // without waiting for the run.
  if (++presses > 1) {
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
  }
  interrupted = true;
}

// Lets Ctrl+C reach the run between its waits.
class InterruptibleUi : public UiHooks {
 public:
  FtpPublisher* publisher = nullptr;
  // exchange clears the flag as it reads it, so each press leads to one Stop call, and only once
  // the publisher is linked.
  void ProcessPendingMessages(int) override {
    if (interrupted.exchange(false) && publisher) {
      std::cerr << "Stop\n";
      publisher->Stop();
    }
  }
};

class CliHost : public PublishHost {
 public:
  explicit CliHost(TYKAset& doc) : doc_(doc) {}
  // The publisher saves through this host, into the document's own file.
  bool SaveDocument() override { return Saved(doc_, doc_.YKAFileName()); }

 private:
  TYKAset& doc_;
};

// Accepts only a text that is entirely a number within lowest and highest: "8080" for a port sets
// 8080, while "80x", "" or "0" leave value unchanged and return false.
bool Whole(const std::string& text, int& value, long lowest, long highest) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || !end || *end || v < lowest || v > highest) return false;
  value = static_cast<int>(v);
  return true;
}

// The options that take a value.
bool TakesValue(const std::string& a) {
  // A value option given as the last argument is caught before its value is read.
  for (const char* o : {"--config", "--server", "--port", "--user", "--dir", "--password-file", "--timeout",
                        "--export-dir", "--ca-file"})
    if (a == o) return true;
  return false;
}

}  // namespace

int RunPublish(Context& c, const std::vector<std::string>& args) {
  std::string file, server, user, dir, passwordFile, exportDir, caFile;
  int configIndex = -1, port = -1, timeout = -1;
  bool all = false, changed = false, ftps = false, active = false, direct = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Checked first, so the ++i below never reads past args.
    if (TakesValue(a) && i + 1 >= args.size()) return UsageError(a + " needs a value");
    if (a == "--config") {
      // After ++i, args[i] is the rejected text itself.
      if (!Whole(args[++i], configIndex, 0, 1000000)) return NotAWholeNumber(a, args[i], 0, 1000000);
    } else if (a == "--server") server = args[++i];
    else if (a == "--port") {
      if (!Whole(args[++i], port, 1, 65535)) return NotAWholeNumber(a, args[i], 1, 65535);
    } else if (a == "--user") user = args[++i];
    else if (a == "--dir") dir = args[++i];
    else if (a == "--password-file") passwordFile = args[++i];
    else if (a == "--timeout") {
      if (!Whole(args[++i], timeout, 0, 1000000)) return NotAWholeNumber(a, args[i], 0, 1000000);
    } else if (a == "--export-dir") exportDir = args[++i];
    else if (a == "--changed") changed = true;
    else if (a == "--all") all = true;
    else if (a == "--ftps") ftps = true;
    else if (a == "--ca-file") caFile = args[++i];
    else if (a == "--active") active = true;
    else if (a == "--direct") direct = true;
    else if (a.starts_with("--")) return UsageError("unknown option \"" + a + "\"");
    else if (file.empty()) file = a;
    else return UsageError("unexpected argument \"" + a + "\"");
  }
  if (all && changed) return UsageError("--changed and --all exclude each other");
  if (file.empty()) return UsageError("no FILE.yka given");
  // Exactly one of --config and --server must be given: the test is true when both or neither are.
  if ((configIndex >= 0) == !server.empty())
    return UsageError(server.empty() ? "give --config N or --server HOST"
                                     : "give --config N or --server HOST, not both");
  if (!Opened(c.doc, file)) return 1;

  SettingsStore store(c.settings, nullptr, c.messages);
  InterruptibleUi ui;
  CliHost host(c.doc);
  FtpPublisher publisher(c.doc, store, c.messages, ui, host, PublishMode::site, LoadExportOptions(c.doc, store),
                         DataFolder());
  // The UI hook needs the publisher in order to stop it, and the publisher already holds the UI,
  // so the link is set once both exist.
  ui.publisher = &publisher;
  publisher.listRemote = false;
  // Status texts are UTF-8 already: printed as they are.
  if (configIndex >= 0) {
    // A count of zero still admits configuration 0.
    if (configIndex >= std::max(ConfigurationCount(store), 1)) {
      std::cerr << "tolvane-cli: there is no server configuration " << configIndex << "\n";
      return 1;
    }
    publisher.SelectConfiguration(configIndex);
  } else {
    // Without --config, a bare configuration is built: the cleaned host, with user anonymous until
    // --user overrides it.
    FtpServerConfig config;
    config.name = "tolvane-cli";
    config.server = CleanServerName(server);
    config.user = "anonymous";
    publisher.config = config;
  }
  // What the command line gives wins over the configuration.
  if (port > 0) publisher.config.port = port;
  if (timeout > 0) publisher.config.timeout = timeout;
  if (!user.empty()) publisher.config.user = user;
  if (!dir.empty()) publisher.config.baseDir = CleanBaseFolder(dir);
  if (ftps) publisher.config.ftps = true;
  if (!caFile.empty()) publisher.config.caFile = caFile;
  if (active) publisher.config.passive = false;
  publisher.renameProtection = !direct;
  if (!passwordFile.empty()) {
    std::ifstream in(passwordFile);
    std::string line;
    if (!in || !std::getline(in, line)) {
      std::cerr << "tolvane-cli: the password cannot be read from " << passwordFile << "\n";
      return 1;
    }
    // A CRLF line ending leaves a CR that getline keeps; it is stripped so the password matches.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    publisher.config.password = line;
  }
  // A configuration that saves its password satisfies this check without --password-file.
  if (publisher.config.password.empty()) return UsageError("no password: give --password-file F");

  // The export: a scratch folder unless one is named.
  std::string folder = exportDir;
  bool scratch = false;
  if (folder.empty()) {
    // mkdtemp replaces the six X's in place, so pattern becomes the new folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "TmpExpHtml-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::cerr << "tolvane-cli: no scratch folder for the export\n";
      return 1;
    }
    folder = pattern;
    scratch = true;
  }
  // Removes the scratch folder on every return from here on, ignoring errors; a folder named with
  // --export-dir gets an empty string and is kept.
  struct Cleanup {
    std::string folder;
    ~Cleanup() {
      std::error_code ec;
      if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
  } cleanup{scratch ? folder : std::string()};
  publisher.OnExportProgress = ExportProgressPrinter();
  // The handler is installed only now, so Ctrl+C during the argument checks still ends the program
  // at once.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigaction(SIGINT, &action, nullptr);
  if (!publisher.ExportSite(folder)) {
    std::cerr << "Exportation, phase  " << publisher.exportError << " Erreur\n";
    return 1;
  }
  // A press during the export ends the run here, before connecting.
  if (interrupted) {
    std::cout << publish_status::kInterrupted << "\n";
    return 1;
  }
  // Connects and reads the server's file list; a failing FTP reply code ends the run with the
  // publisher's status on standard output.
  const int connected = publisher.ConnectAndList();
  if (!ftp_reply::IsSuccess(connected)) {
    std::cout << publisher.Status << "\n";
    return 1;
  }
  if (interrupted || publisher.Stopped()) {
    std::cout << publish_status::kInterrupted << "\n";
    return 1;
  }
  std::cerr << publisher.VersionLabel << "\n";
  // --all ticks every row of the list; otherwise TickChanged picks the rows, which is the
  // --changed default.
  if (all) {
    for (auto& r : publisher.List().Rows()) r.checked = true;
  } else {
    publisher.TickChanged();
  }
  publisher.OnFileStored = [](size_t done, size_t total, const std::string& name) {
    std::cerr << "[" << done << "/" << total << "] " << AnsiToUtf8(name) << "\n";
  };
  const bool ok = publisher.Publish();
  // Status is the one result line on standard output; an empty status reads Erreur.
  std::cout << (publisher.Status.empty() ? std::string("Erreur") : publisher.Status) << "\n";
  publisher.Comm.Disconnect();
  // The published versions live in the document: keep them.
  if (c.doc.IsModified() && !Saved(c.doc, c.doc.YKAFileName())) return 1;
  return ok ? 0 : 1;
}
