/*
 * Reads a ".ftpc" INI text and adds it to the settings store as a new numbered FTP configuration.
 * ReadIniSection scans the text line by line and returns the named section's keys in lower case.
 * ImportFtpConfiguration reads the whole file and looks values up through a lambda that falls back
 * to defaults. It writes them under "ftpnet\" plus the number, selects that number, raises the
 * count and deletes the file.
 */
#include "shell/ftp_config_import.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ansi.h"
#include "common/decimal.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace tolvane {

namespace {

// Removes spaces and tabs at both ends and a trailing CR, so CR LF lines lose their CR; a CR at
// the start of a line is kept.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) { return AnsiLowerCase(s); }

}  // namespace

std::optional<std::map<std::string, std::string>> ReadIniSection(std::string_view text, std::string_view section) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::map<std::string, std::string> values;
  bool found = false, inside = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // With no newline left, the rest is the last line and text becomes empty, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      // The name between '[' and the first ']' (or the end of the line) is trimmed and compared
      // without case, so "[ FTP Settings ]" matches. Each header resets inside, so only lines up
      // to the next header count. A repeated matching section adds its new keys, and found stays
      // true after leaving.
      inside = AnsiSameText(Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)), section);
      found = found || inside;
      continue;
    }
    const size_t eq = line.find('=');
    // Lines outside the section, or without '=', are dropped. Only the first '=' splits, so "a = b
    // = c" gives key "a" and value "b = c".
    if (!inside || eq == std::string_view::npos) continue;
    // The first occurrence of a name wins, as the system's INI reader does.
    values.emplace(Lower(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))));
  }
  // nullopt only when no header matched; a matching header with no keys gives an empty map.
  if (!found) return std::nullopt;
  return values;
}

bool ImportFtpConfiguration(const std::string& path, SettingsStore& settings, MessageBoxes& messages) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  // A file without the section still imports: every value takes its default.
  const auto section = ReadIniSection(content.str(), "ftp settings").value_or(std::map<std::string, std::string>{});
  auto value = [&](const char* name, const std::string& byDefault) {
    auto it = section.find(Lower(name));
    // An empty value counts as missing, so "port=" still yields "21".
    return it == section.end() || it->second.empty() ? byDefault : it->second;
  };
  const auto total = ParseDecimal(settings.ReadSetting("ftpnet", "numConfTot"));
  // A missing, unreadable or out-of-range count gives 0. For example, numConfTot "3" writes the
  // configuration under ftpnet\3, selects "3" and stores 4 as the new total.
  const int n = total && *total >= 0 && *total < 100000 ? static_cast<int>(*total) : 0;
  const std::string number = std::to_string(n);
  const std::string conf = "ftpnet\\" + number;
  // With no label and n = 3 this gives "Default3".
  const std::string label = value("label", "Default" + number);
  settings.WriteSetting(conf, "server", value("ftpserver", ""));
  settings.WriteSetting(conf, "timeout", value("timeout", "60"));
  settings.WriteSetting(conf, "port", value("port", "21"));
  settings.WriteSetting(conf, "BaseDir", value("initial-remote-folder", "/"));
  settings.WriteSetting(conf, "user", value("username", ""));
  settings.WriteSetting(conf, "www", value("www-url-label", "http://"));
  settings.WriteSetting(conf, "savePass", value("passwords", "1"));
  settings.WriteSetting(conf, "passive", value("passive", "1"));
  settings.WriteSetting(conf, "pass", value("password", ""));
  settings.WriteSetting(conf, "nomeConf", label);
  settings.WriteSetting("ftpnet", "NumSelectedConf0", number);
  settings.WriteSetting("ftpnet", "NumSelectedConf", number);
  settings.WriteSetting("ftpnet", "numConfTot", std::to_string(n + 1));
  // If the label bytes are not valid UTF-8, they are converted from ANSI for the message.
  messages.ShowInformation("La configuration FTP \"" + (IsUtf8(label) ? label : AnsiToUtf8(label)) + "\" a été ajoutée");
  // The stream is closed before removal so the file is no longer open. A failed removal is only
  // recorded in ec, and the import still returns true.
  in.close();
  std::filesystem::remove(path, ec);
  return true;
}

}  // namespace tolvane
