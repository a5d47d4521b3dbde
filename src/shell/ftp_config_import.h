// FTP configuration files (".ftpc"): an INI file whose section
// "ftp settings" describes one server, added to the stored configurations.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

class MessageBoxes;
class SettingsStore;

// The values of one section of an INI text, names compared without case.
// Tolerant: comments (";", "#"), blanks around names and values, CR LF, a
// UTF-8 byte-order mark and lines without "=" are all accepted.
std::optional<std::map<std::string, std::string>> ReadIniSection(std::string_view text, std::string_view section);

// Stores the file as configuration n of "ftpnet" (n = "numConfTot", 0 when
// empty), selects it, tells the user its label and deletes the file. False
// when the file cannot be read (nothing is stored then).
bool ImportFtpConfiguration(const std::string& path, SettingsStore& settings, MessageBoxes& messages);

}  // namespace tolvane
