#include "shell/command_line.h"

#include <filesystem>

#include "common/ansi.h"
#include "common/file_names.h"
#include "platform/settings_store.h"

namespace tolvane {

namespace {

// Unquoted paths with blanks arrive as several parameters: join them back.
std::string JoinFrom(const std::vector<std::string>& params, size_t first) {
  std::string joined;
  for (size_t i = first; i < params.size(); ++i) {
    if (i > first) joined += ' ';
    joined += params[i];
  }
  return joined;
}

// Here paths begin with "/" too: a switch is "/" and letters only
// ("/PRINT", "/help"), never a path such as "/home/x.yka".
bool IsSwitch(const std::string& p) {
  if (p.size() < 2 || p[0] != '/') return false;
  for (size_t i = 1; i < p.size(); ++i)
    if (!((p[i] >= 'A' && p[i] <= 'Z') || (p[i] >= 'a' && p[i] <= 'z'))) return false;
  return true;
}

}  // namespace

StartupSwitches ParseStartupSwitches(const std::vector<std::string>& params) {
  StartupSwitches s;
  if (params.empty()) return s;
  if (!IsSwitch(params[0])) return s;
  const std::string p1 = AnsiUpperCase(params[0]);
  s.setUp = p1.substr(0, 5) == "/INIT";
  s.removal = p1 == "/DEINST";
  s.reader = p1 == "/HELP";
  return s;
}

std::string HelpHypertext(const std::string& examplesFolder) {
  const char* names[] = {"indexTLV.yka", "quick_indexTLV.yka", "index.yka"};
  std::error_code ec;
  for (const char* name : names) {
    const std::string path = JoinPath(examplesFolder, name);
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return JoinPath(examplesFolder, "index.yka");
}

StartupRequest ParseStartupRequest(const std::vector<std::string>& params, const std::string& examplesFolder) {
  StartupRequest r;
  if (params.empty()) return r;
  const std::string& p1 = params[0];
  if (!IsSwitch(p1)) {
    r.documentPath = JoinFrom(params, 0);
    return r;
  }
  const std::string sw = AnsiUpperCase(p1.substr(1));
  r.documentPath = JoinFrom(params, 1);
  if (sw == "PRINT") r.action = PendingAction::Print;
  else if (sw == "PTOLVANE") r.action = PendingAction::PublishServer;
  else if (sw == "PFTP") r.action = PendingAction::PublishFtp;
  else if (sw.substr(0, 4) == "INIT") r.quickPresentation = true;  // as the set-up flag reads it
  else if (sw == "HELP") {
    r.reader = true;
    if (r.documentPath.empty()) r.documentPath = HelpHypertext(examplesFolder);
  }
  return r;
}

std::string StartupLastFile(const SettingsStore& settings) {
  const std::string last = settings.ReadOption("LastFile");
  std::error_code ec;
  if (last.empty() || !std::filesystem::is_regular_file(last, ec) || settings.OptionFlag("AtStartBlank")) return {};
  return last;
}

std::string DocumentToReadAhead(const std::vector<std::string>& params, const SettingsStore& settings) {
  // Options of the toolkit ("-style", "-platform") leave the parameters
  // before the window reads them; the help window finds its hypertext itself.
  for (const std::string& p : params)
    if (!p.empty() && p[0] == '-') return {};
  // As the window decides: a path that is no file opens the start-up document.
  const StartupRequest request = ParseStartupRequest(params, {});
  if (request.reader && params.size() == 1) return {};
  std::string path = request.documentPath;
  std::error_code ec;
  if (!request.reader && (params.empty() || !std::filesystem::is_regular_file(path, ec)))
    path = settings.OptionFlag("NuovoDa") ? "" : StartupLastFile(settings);
  if (path.empty() || !AnsiSameText(ExtractFileExt(path), ".yka") || !std::filesystem::is_regular_file(path, ec))
    return {};
  return path;
}

}  // namespace tolvane
