/*
 * Maps the program's options and named sections onto key paths under kBaseKey in the user's
 * settings tree. An optional machine tree is consulted only by ReadUserThenMachine. Reads return
 * an empty string for a missing value, so missing and empty look alike. Numbers and flags are
 * parsed from that text, falling back to given defaults or to the option defaults table.
 * WriteFirstRunValues seeds the default connection profiles and the language only where they are
 * missing.
 */
#include "platform/settings_store.h"

#include "common/ansi.h"
#include "common/decimal.h"
#include "platform/option_defaults.h"

namespace tolvane {

std::string SettingsStore::SectionKey(std::string_view section) {
  // Sections may nest: section "ext\txt" gives kBaseKey followed by "\ext\txt".
  return std::string(kBaseKey) + "\\" + std::string(section);
}

std::string SettingsStore::ReadOption(std::string_view name) const {
  return user_.ReadValue(kOptionsKey, name).value_or("");
}

void SettingsStore::WriteOption(std::string_view name, std::string_view text) {
  user_.WriteValue(kOptionsKey, name, text);
}

std::string SettingsStore::ReadSetting(std::string_view section, std::string_view name) const {
  return user_.ReadValue(SectionKey(section), name).value_or("");
}

void SettingsStore::WriteSetting(std::string_view section, std::string_view name, std::string_view text) {
  user_.WriteValue(SectionKey(section), name, text);
}

void SettingsStore::DeleteSection(std::string_view section) { user_.DeleteKey(SectionKey(section)); }

std::vector<std::string> SettingsStore::SectionKeys(std::string_view section) const {
  return user_.SubKeys(SectionKey(section));
}

std::string SettingsStore::ReadKeyValue(std::string_view key, std::string_view name) const {
  // The "notfound" text lets callers tell a missing key apart from a missing or empty value, which
  // both give "".
  if (!user_.KeyExists(key)) return "notfound";
  return user_.ReadValue(key, name).value_or("");
}

void SettingsStore::WriteKeyValue(std::string_view key, std::string_view name, std::string_view text) {
  user_.WriteValue(key, name, text);
}

std::string SettingsStore::AccessPathValue(std::string_view path, std::string_view text, bool read) {
  // The path splits at its last backslash: "A\B\name" gives key "A\B" and name "name". A path with
  // no backslash gives an empty key and uses the whole path as the name.
  const size_t last = path.find_last_of('\\');
  const std::string key(last == std::string_view::npos ? std::string_view() : path.substr(0, last));
  const std::string name(last == std::string_view::npos ? path : path.substr(last + 1));
  // For a missing key both reads and writes show the error and return empty, so a write never
  // creates a key here.
  if (!user_.KeyExists(key)) {
    messages_.ShowError("Key not found in registry:" + key + ", (string \"" + name + "\")");
    return {};
  }
  if (read) return user_.ReadValue(key, name).value_or("");
  user_.WriteValue(key, name, text);
  return {};
}

std::string SettingsStore::ReadUserThenMachine(std::string_view key, std::string_view name) const {
  std::string value = user_.ReadValue(key, name).value_or("");
  // The machine value is used whenever the user value is absent or empty, so an empty user value
  // cannot hide a machine value.
  if (value.empty() && machine_) value = machine_->ReadValue(key, name).value_or("");
  return value;
}

int SettingsStore::ExtensionBehaviour(std::string_view extension, int byDefault) const {
  // Extensions are matched without regard to case against the stored subkey names, and the first
  // match wins.
  for (const auto& key : SectionKeys("ext")) {
    if (!AnsiSameText(key, extension)) continue;
    auto v = ParseDecimal(ReadSetting("ext\\" + key, "comp"));
    // A matched extension whose comp is unparsable or outside 0..3 gives 0, not byDefault: "7"
    // yields 0.
    return v && *v >= 0 && *v <= 3 ? static_cast<int>(*v) : 0;
  }
  return byDefault;
}

std::string SettingsStore::ExtensionProgram(std::string_view extension) const {
  return ReadSetting("ext\\" + std::string(extension), "appPath");
}

int SettingsStore::OptionNumber(std::string_view name, int byDefault) const {
  auto v = ParseDecimal(ReadOption(name));
  // Unparsable text, missing text, or a number outside the int range gives byDefault.
  return v && *v >= INT32_MIN && *v <= INT32_MAX ? static_cast<int>(*v) : byDefault;
}

bool SettingsStore::OptionFlag(std::string_view name, bool onUnlessZero) const {
  const std::string text = ReadOption(name);
  // With onUnlessZero, anything but "0" is on, including a missing value. Otherwise only exactly
  // "1" is on.
  return onUnlessZero ? text != "0" : text == "1";
}

int SettingsStore::OptionNumber(std::string_view name) const {
  const OptionDefault* row = FindOptionDefault(name);
  // The default comes from the table row's text; no row, or text that does not parse, gives 0.
  auto byDefault = row ? ParseDecimal(row->text) : std::nullopt;
  return OptionNumber(name, byDefault ? static_cast<int>(*byDefault) : 0);
}

bool SettingsStore::OptionFlag(std::string_view name) const {
  const OptionDefault* row = FindOptionDefault(name);
  // Only options of kind FlagUnlessZero count as on when the value is missing.
  return OptionFlag(name, row && row->kind == OptionKind::FlagUnlessZero);
}

void SettingsStore::WriteFirstRunValues(std::string_view programFolder) {
  // Each group is seeded only when its numConfTot is empty, so existing profiles are left
  // untouched and calling this again changes nothing.
  if (ReadSetting("tolvanenet", "numConfTot").empty()) {
    WriteSetting("tolvanenet", "numConfTot", "1");
    WriteSetting("tolvanenet", "numSelectedConf", "0");
    const std::string c = "tolvanenet\\0";
    std::string folder(programFolder);
    // The slash makes "_tmp_get/" a subfolder of the program folder. An empty folder leaves the
    // relative path "_tmp_get/".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    WriteSetting(c, "directoryGet", folder + "_tmp_get/");
    WriteSetting(c, "tolvaneBaseDir", "/scripts/cgi-tolvane/");
    WriteSetting(c, "tolvaneBaseDir2", "/scripts/cgi-tolvane/");
    WriteSetting(c, "tolvaneCGI", "tolvaned.dll");
    WriteSetting(c, "tolvaneUpCGI", "tolvaneupd.dll");
    WriteSetting(c, "nomeConf", "DefaultNT");
    WriteSetting(c, "port", "80");
    WriteSetting(c, "server", "www.example.com");
    WriteSetting(c, "sezione", "0");
    WriteSetting(c, "timeout", "30");
    WriteSetting(c, "user", "default");
  }
  if (ReadSetting("ftpnet", "numConfTot").empty()) {
    WriteSetting("ftpnet", "numConfTot", "1");
    // Every selection index starts at 0, pointing at the single profile written below.
    for (const char* n : {"numSelectedConf", "numSelectedConf0", "numSelectedConf1", "numSelectedConf2"})
      WriteSetting("ftpnet", n, "0");
    const std::string c = "ftpnet\\0";
    WriteSetting(c, "BaseDir", "/");
    WriteSetting(c, "nomeConf", "Default");
    WriteSetting(c, "port", "21");
    WriteSetting(c, "savePass", "0");
    WriteSetting(c, "server", "ftp.example.com");
    WriteSetting(c, "timeout", "30");
    WriteSetting(c, "user", "anonymous");
    WriteSetting(c, "useScript", "0");
  }
  // The language is written only when no value is stored.
  if (ReadSetting("orto", "lang").empty()) WriteSetting("orto", "lang", "1036");
}

}  // namespace tolvane
