/*
 * Moves the options dialog's values between ProgramOptions and the settings store. Load rebuilds
 * the browser and extension lists from numbered and per-extension sections and clamps numbers into
 * range; Save writes them back the same way. The list helpers edit only the vectors, except
 * RemoveExtension and ResetWindowPlacement, which delete settings at once.
 */
#include "shell/program_options.h"

#include <algorithm>

#include "common/ansi.h"
#include "common/decimal.h"
#include "platform/settings_store.h"

namespace tolvane {
namespace {

int Clamp(int value, const int (&range)[2]) { return std::clamp(value, range[0], range[1]); }

std::string Flag(bool on) { return on ? "1" : "0"; }

}  // namespace

void ProgramOptions::Load() {
  browsers.clear();
  const auto count = ParseDecimal(settings_.ReadSetting("Browser", "num"));
  // A count that is missing or is not a number gives no browsers; a larger count is read as 1000
  // at most.
  for (int64_t i = 0; count && i < std::min<int64_t>(*count, 1000); ++i) {
    const std::string key = "Browser\\" + std::to_string(i);
    browsers.push_back({settings_.ReadSetting(key, "Name"), settings_.ReadSetting(key, "appPath")});
  }
  extensions.clear();
  for (const std::string& ext : settings_.SectionKeys("ext")) {
    const std::string key = "ext\\" + ext;
    const auto comp = ParseDecimal(settings_.ReadSetting(key, "comp"));
    // A "comp" that is missing or outside 0 to 3 becomes 0.
    extensions.push_back({ext, settings_.ReadSetting(key, "appPath"), settings_.ReadSetting(key, "nam"),
                          comp && *comp >= 0 && *comp <= 3 ? static_cast<int>(*comp) : 0});
  }

  atStartBlank = settings_.OptionFlag("AtStartBlank");
  // Out-of-range numbers are pulled to the nearest end: 500 images gives 200, and 2 undo steps
  // give 5.
  maxCacheImg = Clamp(settings_.OptionNumber("maxCacheImg"), kCacheRange);
  undoDeep = Clamp(settings_.OptionNumber("undoDeep"), kUndoRange);
  // Checked when "1" or missing.
  const std::string tip = settings_.ReadOption("TipOfTheDay");
  tipOfTheDay = tip.empty() || tip == "1";
  autoHideTip = settings_.OptionFlag("AutoHideTip");
  typographicQuotes = settings_.OptionFlag("Virgolette");
  automaticAlt = settings_.OptionFlag("Alt");
  saveReminder = settings_.OptionFlag("PromemSave");
  // A reminder time is never below one minute.
  saveReminderMinutes = std::max(1, settings_.OptionNumber("TimeSave"));
  leftBorder = settings_.OptionFlag("BordoSx");
  backupCopy = settings_.OptionFlag("Bak");
  defaultToolbars = settings_.OptionFlag("NotSaveTool");
  searchOnTop = settings_.OptionFlag("CercaTop");
  // FolderMonitor is on only for exactly 1, while SuppressDrive is on for any non-zero value.
  folderMonitor = settings_.OptionNumber("FolderMonitor") == 1;
  suppressDrive = settings_.OptionNumber("SuppressDrive") != 0;
  cursors = std::clamp(settings_.OptionNumber("Cursors"), 0, 3);
  spellDisable = settings_.OptionFlag("SpellDisable");
  // The dialog checks background checking only for "1", and the language
  // match unless "0".
  spellAuto = settings_.ReadSetting("orto", "auto") == "1";
  matchFileLanguage = settings_.ReadSetting("orto", "matchfilelang") != "0";
}

void ProgramOptions::Save() {
  // Each browser goes to its own numbered section. Sections of browsers removed since loading are
  // not deleted here.
  for (size_t i = 0; i < browsers.size(); ++i) {
    const std::string key = "Browser\\" + std::to_string(i);
    settings_.WriteSetting(key, "Name", browsers[i].name);
    settings_.WriteSetting(key, "appPath", browsers[i].path);
  }
  settings_.WriteSetting("Browser", "Num", std::to_string(browsers.size()));
  for (const Extension& e : extensions) {
    const std::string key = "ext\\" + e.extension;
    settings_.WriteSetting(key, "appPath", e.program);
    settings_.WriteSetting(key, "nam", e.description);
    settings_.WriteSetting(key, "comp", std::to_string(std::clamp(e.behaviour, 0, 3)));
  }
  settings_.WriteOption("AtStartBlank", Flag(atStartBlank));
  settings_.WriteOption("maxCacheImg", std::to_string(Clamp(maxCacheImg, kCacheRange)));
  settings_.WriteOption("undoDeep", std::to_string(Clamp(undoDeep, kUndoRange)));
  settings_.WriteOption("TipOfTheDay", Flag(tipOfTheDay));
  settings_.WriteOption("Virgolette", Flag(typographicQuotes));
  settings_.WriteSetting("orto", "matchfilelang", Flag(matchFileLanguage));
  settings_.WriteOption("Alt", Flag(automaticAlt));
  // Auto-hide is stored as on only while the tip of the day is on.
  settings_.WriteOption("AutoHideTip", Flag(tipOfTheDay && autoHideTip));
  settings_.WriteOption("BordoSx", Flag(leftBorder));
  settings_.WriteOption("Bak", Flag(backupCopy));
  settings_.WriteOption("NotSaveTool", Flag(defaultToolbars));
  settings_.WriteOption("CercaTop", Flag(searchOnTop));
  settings_.WriteOption("Cursors", std::to_string(std::clamp(cursors, 0, 3)));
  settings_.WriteOption("PromemSave", Flag(saveReminder));
  settings_.WriteOption("TimeSave", std::to_string(std::max(1, saveReminderMinutes)));
  settings_.WriteOption("SpellDisable", Flag(spellDisable));
  // With spell checking disabled, the stored background-checking value is left as it was.
  if (!spellDisable) settings_.WriteSetting("orto", "auto", Flag(spellAuto));
  settings_.WriteOption("FolderMonitor", Flag(folderMonitor));
  settings_.WriteOption("SuppressDrive", Flag(suppressDrive));
}

size_t ProgramOptions::AddExtension(const Extension& edited) {
  Extension e = edited;
  // The copy takes the edited program, description and behaviour, but its extension is always
  // ".new".
  e.extension = ".new";
  extensions.push_back(std::move(e));
  return extensions.size() - 1;
}

void ProgramOptions::RemoveExtension(size_t index) {
  if (index >= extensions.size()) return;
  // Only this extension's key goes; the sub-key's name may differ in case.
  for (const std::string& key : settings_.SectionKeys("ext"))
    if (AnsiSameText(key, extensions[index].extension)) settings_.DeleteSection("ext\\" + key);
  extensions.erase(extensions.begin() + static_cast<std::ptrdiff_t>(index));
}

size_t ProgramOptions::AddBrowser(const std::string& path) {
  browsers.push_back({"new", path});
  return browsers.size() - 1;
}

void ProgramOptions::RemoveBrowser(size_t index) {
  if (index < browsers.size()) browsers.erase(browsers.begin() + static_cast<std::ptrdiff_t>(index));
}

bool ProgramOptions::ResetWindowPlacement() {
  // Only a Yes answer deletes the "forms" section; any other answer leaves it as it is.
  if (messages_.AskYesNo("Vous devez quitter le logiciel immédiatement pour que les modifications prennent effet. "
                         "Activer les modifications ?") != Answer::Yes)
    return false;
  settings_.DeleteSection("forms");
  return true;
}

}  // namespace tolvane
