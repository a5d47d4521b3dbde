/*
 * Routes the message boxes to standard error, under one label for each kind of message, or into
 * the caller's `held` list, and answers every question at once with a fixed choice. All six
 * methods go through Say, so one pointer switches them all between printing and holding.
 */
#include "cli/console_messages.h"

#include <iostream>
#include <string>

#include "common/ansi.h"

namespace tolvane {

// Valid UTF-8 is copied unchanged; only other text is converted.
std::string TerminalText(std::string_view text) { return IsUtf8(text) ? std::string(text) : AnsiToUtf8(text); }

namespace {

// Message texts use CR as a line break, as the dialogs do.
void Print(std::string_view label, std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r') c = '\n';
  std::cerr << label << ": " << line << '\n';
}

}  // namespace

void ConsoleMessages::Say(std::string_view label, std::string_view text) {
  if (held) held->emplace_back(text);
  else Print(label, text);
}

void ConsoleMessages::ShowInformation(std::string_view text) { Say("Information", text); }
void ConsoleMessages::ShowWarning(std::string_view text) { Say("Attention!", text); }
void ConsoleMessages::ShowError(std::string_view text) { Say("Erreur!", text); }

Answer ConsoleMessages::AskYesNo(std::string_view text) {
  Say("Question (answered No)", text);
  return Answer::No;
}
Answer ConsoleMessages::AskYesNoCancel(std::string_view text) {
  Say("Question (answered Cancel)", text);
  return Answer::Cancel;
}
Answer ConsoleMessages::AskYesNoAll(std::string_view text) {
  Say("Question (answered Yes)", text);
  return Answer::Yes;
}

}  // namespace tolvane
