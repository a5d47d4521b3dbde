/*
 * Loads, checks and stores the Tools menu's e-mail and skin settings through the settings store.
 * E-mail values are loaded as stored. Only their trimmed forms are written back or checked by
 * Problem. The skin folder and file are tested against the file system, and an error from it
 * counts as a missing folder or file.
 */
#include "shell/tool_options.h"

#include <filesystem>

#include "common/file_names.h"
#include "platform/settings_store.h"

namespace tolvane {
namespace {

// Strips spaces, tabs, CR and LF from both ends; an empty or all-blank string gives an empty one.
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool HasBlank(const std::string& s) { return s.find_first_of(" \t\r\n") != std::string::npos; }

}  // namespace

void EmailOptions::Load(const SettingsStore& settings) {
  address = settings.ReadOption("email1");
  server = settings.ReadOption("smtp1");
}

void EmailOptions::Store(SettingsStore& settings) const {
  settings.WriteOption("email1", Trimmed(address));
  settings.WriteOption("smtp1", Trimmed(server));
}

std::optional<std::string> EmailOptions::Problem() const {
  const std::string a = Trimmed(address), s = Trimmed(server);
  // An empty address is accepted. Otherwise "a@b" passes, while "@b", "a@", "a@b@c" and "a b@c"
  // each fail.
  if (!a.empty()) {
    const auto at = a.find('@');
    if (at == 0 || at == std::string::npos || at + 1 == a.size() || a.find('@', at + 1) != std::string::npos ||
        HasBlank(a))
      return "L'adresse e-mail n'est pas valide : " + a;
  }
  // Blanks inside the server name fail here; an empty server passes.
  if (HasBlank(s)) return "Le nom du serveur SMTP ne peut pas contenir d'espace : " + s;
  return std::nullopt;
}

std::string SkinDialogFolder(const SettingsStore& settings, const std::string& programFolder) {
  const std::string current = settings.ReadOption("skinf");
  // No stored file, or a stored folder that no longer exists, falls back to the program folder.
  const std::string folder = current.empty() ? std::string() : ExtractFileDir(current);
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(folder, ec) ? folder : programFolder;
}

std::string StoreSkinChoice(SettingsStore& settings, const std::optional<std::string>& chosen) {
  std::error_code ec;
  // A cancelled dialog or a path that is not an existing regular file stores an empty "skinf".
  const std::string value = chosen && std::filesystem::is_regular_file(*chosen, ec) ? *chosen : std::string();
  settings.WriteOption("skinf", value);
  return value;
}

}  // namespace tolvane
