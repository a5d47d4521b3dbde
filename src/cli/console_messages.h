// Message boxes for the command line: every message goes to standard error.
// Questions get the answer that loses nothing: large objects are kept, and a
// save that would need a retry or would drop protected pages is not made.
#pragma once

#include <string>
#include <string_view>

#include "platform/messages.h"

namespace tolvane {

// An engine text for the terminal, in UTF-8. Engine texts are Windows-1252;
// a text that is already valid UTF-8 is taken as such (a Windows-1252 text
// with accented letters practically never is).
std::string TerminalText(std::string_view text);

class ConsoleMessages : public MessageBoxes {
 public:
  void ShowInformation(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  void ShowError(std::string_view text) override;
  Answer AskYesNo(std::string_view text) override;
  Answer AskYesNoCancel(std::string_view text) override;
  Answer AskYesNoAll(std::string_view text) override;
};

}  // namespace tolvane
