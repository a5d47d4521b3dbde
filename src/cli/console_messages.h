// Message boxes for the command line: every message goes to standard error.
// Questions get the answer that loses nothing: large objects are kept, and a
// save that would need a retry or would drop protected pages is not made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"

namespace tolvane {

// A text for the terminal, in UTF-8, from a source that states no character
// set: one that is valid UTF-8 is taken as such, anything else is read as
// Windows-1252 (which, with accented letters, practically never is valid
// UTF-8). Texts of a known source need no such guess: messages and status
// texts are UTF-8, document texts are converted with AnsiToUtf8.
std::string TerminalText(std::string_view text);

// Message texts are UTF-8 (see MessageBoxes) and are printed as they are.
class ConsoleMessages : public MessageBoxes {
 public:
  void ShowInformation(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  void ShowError(std::string_view text) override;
  Answer AskYesNo(std::string_view text) override;
  Answer AskYesNoCancel(std::string_view text) override;
  Answer AskYesNoAll(std::string_view text) override;

  // While set, the texts are kept here instead of printed (questions are
  // answered all the same), for a caller that reports in one line.
  std::vector<std::string>* held = nullptr;

 private:
  void Say(std::string_view label, std::string_view text);
};

}  // namespace tolvane
