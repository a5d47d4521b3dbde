// What the program's parameters ask for: the start-up switches read before the
// main window exists, and the document and action the window starts with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane {

class SettingsStore;

// Set-up, removal and reader flags, from the first parameter (upper-cased).
struct StartupSwitches {
  bool setUp = false;    // "/INIT" (its first five characters)
  bool removal = false;  // "/DEINST"
  bool reader = false;   // "/HELP"
};
StartupSwitches ParseStartupSwitches(const std::vector<std::string>& params);

// The code run by the main window's post-show dispatcher.
enum class PendingAction : uint8_t {
  None = 0,
  Print = 1,
  PublishServer = 2,  // through the server extensions
  PublishFtp = 3,
  LayOut = 6,
  Idle = 7,  // the dispatcher has run
  Close = 8,
  ShowTreePage = 9,
};

struct StartupRequest {
  std::string documentPath;  // empty: the start-up document
  PendingAction action = PendingAction::None;
  bool quickPresentation = false;  // "/INIT"
  bool reader = false;             // "/HELP"
};
// `params` are the parameters after the program's name. A switch is "/" and
// letters only; anything else starts a document path. In reader mode with no
// path the help hypertext of `examplesFolder` is opened (see HelpHypertext).
StartupRequest ParseStartupRequest(const std::vector<std::string>& params, const std::string& examplesFolder);

// The last file, which the window opens at start-up unless a blank document is
// asked for: empty when it is not a file any more.
std::string StartupLastFile(const SettingsStore& settings);

// The hypertext the window will open, to be read while the window is made:
// the one the parameters name or, without parameters, the last file unless a
// blank document or a model is asked for at start-up; only a ".yka" path that
// names a regular file, else empty. Nothing when a parameter is an option of
// the toolkit ("-style"), which the window never sees.
std::string DocumentToReadAhead(const std::vector<std::string>& params, const SettingsStore& settings);

// The help hypertext: the first existing of "indexTLV.yka", "quick_indexTLV.yka"
// and "index.yka" in the examples folder, the last one when none exists.
std::string HelpHypertext(const std::string& examplesFolder);

}  // namespace tolvane
