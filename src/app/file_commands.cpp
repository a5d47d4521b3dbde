// The File menu: new, open, save, save as, quit. Each takes the command
// latch, so a shortcut pressed while one of them has a dialog open does nothing.
#include <QAction>

#include "app/editor.h"
#include "platform/dialogs.h"

namespace tolvane {
namespace {

constexpr const char* kOpenFilter =
    "Charge un document Tolvane (*.yka)|*.yka|Charge un document de Backup Tolvane (*.bak)|*.bak|"
    "Importer sous un autre format|*.htm;*.rtf;*.txt;*.asc;*.c;*.pas;*.doc;*.wri;*.mcw;*.wpd;*.wps;|";

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

void WireFileCommands(Editor& e) {
  TMainForm& form = e.Form();
  MainShell& shell = e.Shell();

  form.Wire("FileNew", [&shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard) return;
    if (Proceeds(shell.AskSaveChanges())) shell.NewDocument();
  });

  form.Wire("FileOpen", [&e, &shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard) return;
    if (shell.AskSaveChanges() == AskResult::Cancelled) return;
    FileDialogRequest request;
    request.filter = kOpenFilter;
    if (shell.FileName() != kUntitled) request.folder = FolderOf(shell.FileName());
    if (auto chosen = e.Files().AskOpenPath(request)) shell.OpenFile(chosen->path, false);
  });

  form.Wire("FileSave", [&form, &shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard) return;
    // The item and the button stay off while the save runs.
    form.SetCommandEnabled("FileSave", false);
    shell.SaveDocument();
    form.SetCommandEnabled("FileSave", true);
  });

  form.Wire("FileSaveAs", [&shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard) return;
    shell.SaveDocumentAs();
  });

  form.Wire("FileExit", [&form] { form.close(); });
}

}  // namespace tolvane
