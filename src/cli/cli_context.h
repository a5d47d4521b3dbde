// What the verbs of tolvane-cli share.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {
class IniSettings;
class MessageBoxes;
class SettingsBackend;
class TYKAset;
class UiHooks;
}  // namespace tolvane

struct Context {
  tolvane::TYKAset& doc;
  tolvane::SettingsBackend& settings;
  tolvane::MessageBoxes& messages;
  // The settings file behind `settings`, when it is one.
  const tolvane::IniSettings* settingsFile = nullptr;
};

// A bad command line: says what is wrong in one line on standard error and
// gives the exit code 2; main then points to the verb's help.
int UsageError(const std::string& what);
// The usage error for an option whose value is not a whole number in its
// range: "from lowest to highest", or "from lowest up" without a highest.
int NotAWholeNumber(const std::string& option, const std::string& text, long lowest, std::optional<long> highest);

// The files beside the program: $TOLVANE_DATA, data/ next to the program or
// in the share folder above it, else the source tree's.
std::string DataFolder();
// Open and save, saying on standard error what went wrong.
bool Opened(tolvane::TYKAset& doc, const std::string& path);
bool Saved(tolvane::TYKAset& doc, const std::string& path);
// Export progress on standard error, each phase in steps of 20 percent.
std::function<void(int pag, int tot, int phase)> ExportProgressPrinter();

extern const char* const kPublishHelp;
int RunPublish(Context& c, const std::vector<std::string>& args);
extern const char* const kRenderHelp;
int RunRender(Context& c, const std::vector<std::string>& args);
extern const char* const kExportTextHelp;
int RunExportText(Context& c, const std::vector<std::string>& args);
extern const char* const kImportTextHelp;
int RunImportText(Context& c, const std::vector<std::string>& args);
