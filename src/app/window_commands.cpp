// The window's own commands: the about window and the program options.
#include "app/editor.h"
#include "frames/frame_set.h"
#include "shell/forms/program_options_dialog.h"
#include "shell/program_options.h"

namespace tolvane {

void WireWindowCommands(Editor& e) {
  TMainForm& form = e.Form();
  form.Wire("HelpAbout", [&form] { form.ShowAbout(); });

  const auto options = [&e] {
    MainShell::CommandGuard guard(e.Shell());
    if (!guard) return;
    // The page is put aside while the options change what shows it.
    TYKACustomFrameSet& ws = e.Workspace();
    const int32_t shown = ws.MainPageNumber();
    ws.CommitPage();
    ws.SetMainPageNumber(-1);
    ProgramOptions values(e.Settings(), e.Messages());
    values.Load();
    TFopzProg dialog(values, &e.Form());
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok) e.Shell().ApplyProgramOptions();
    if (shown >= 0) ws.SetMainPageNumber(shown, true);
  };
  form.Wire("Opzionidelprogramma1Click", options);
  form.Wire("Opzioni2Click", options);
}

}  // namespace tolvane
