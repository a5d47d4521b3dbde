// The window shown while the program starts: the tip window or the about
// window as a splash. The tip window leaves a mark ("TipPassed" = "KO") while
// it is up, so that a start that stopped with it open is not repeated.
#pragma once

namespace tolvane {

class SettingsStore;

enum class StartWindow { None, Splash, Tip };

// Without parameters: the tip window when "tipOfTheDay" is "1" and the last
// start did not stop while it was up (then the mark is set), else the splash.
// With parameters: none.
StartWindow ChooseStartWindow(SettingsStore& settings, bool withParameters);
// The tip window closed: the mark is cleared ("TipPassed" = "44") and, from its
// close button, whether it shows at the next start ("TipOfTheDay").
void TipWindowClosed(SettingsStore& settings);
void TipWindowShowNextTime(SettingsStore& settings, bool show);

}  // namespace tolvane
