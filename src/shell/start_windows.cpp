/*
 * Picks the start window from saved options and keeps the "TipPassed" mark: it is set to "KO" just
 * before the tip window is chosen and cleared once it closes.
 */
#include "shell/start_windows.h"

#include "platform/settings_store.h"

namespace tolvane {

StartWindow ChooseStartWindow(SettingsStore& settings, bool withParameters) {
  if (withParameters) return StartWindow::None;
  if (settings.ReadOption("tipOfTheDay") != "1") return StartWindow::Splash;
  // A mark still at "KO" means the last start stopped with the tip window up, so no window is
  // shown this time.
  if (settings.ReadOption("TipPassed") == "KO") return StartWindow::None;
  settings.WriteOption("TipPassed", "KO");
  return StartWindow::Tip;
}

void TipWindowClosed(SettingsStore& settings) { settings.WriteOption("TipPassed", "44"); }

void TipWindowShowNextTime(SettingsStore& settings, bool show) { settings.WriteOptionFlag("TipOfTheDay", show); }

}  // namespace tolvane
