// Export, the HTML options, the hypertext's own export settings, and the
// page or the whole hypertext shown in a browser.
#include <QApplication>
#include <QDialog>

#include <memory>
#include <string>

#include "app/editor.h"
#include "common/file_names.h"
#include "convert/export_dialog_model.h"
#include "convert/export_settings.h"
#include "convert/forms/export_dialogs.h"
#include "convert/html_options.h"
#include "model/document.h"
#include "platform/messages.h"
#include "platform/process_runner.h"

namespace tolvane {
namespace {

// The options of the HTML export as the window keeps them: loaded when the
// window is made and whenever a document is opened, changed by the options dialog.
using ExportOptionsHolder = std::shared_ptr<HtmlExportOptions>;

// The document changed by a dialog: the hypertext shows as modified.
void MarkIfChanged(Editor& e, bool wasModified) {
  if (!wasModified && e.Document().IsModified()) e.Workspace().SetModified(true);
}

// The HTML options dialog; true when OK stored new options.
bool RunHtmlOptions(Editor& e, HtmlExportOptions& options) {
  TYKAset& doc = e.Document();
  SettingsStore& settings = e.Settings();
  const bool wasModified = doc.IsModified();
  TFopzExp dialog(options, ExportOptionsAreGlobal(doc, settings),
                  [&doc, &settings](bool global) { return SwitchExportOptionsPlace(doc, settings, global); }, &e.Form());
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (accepted) AcceptExportOptions(doc, settings, dialog.Values(), dialog.Global());
  // The radio buttons may have moved the options even without OK.
  options = LoadExportOptions(doc, settings);
  MarkIfChanged(e, wasModified);
  return accepted;
}

std::string WithFolder(std::string text, const std::string& folder) {
  if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, folder);
  return text;
}

// The export dialog proposing `path`; true when it exported. The export
// command saves first; "save as" in another format goes straight to it.
bool Export(Editor& e, HtmlExportOptions& options, const std::string& path, bool saveFirst) {
  MainShell& shell = e.Shell();
  TYKAset& doc = e.Document();
  e.Workspace().CommitPage();
  if (saveFirst && shell.IsModified()) {
    if (e.Messages().AskYesNo("J'ai besoin de sauvegarder le fichier en local. Puis-je le faire ?") != Answer::Yes)
      return false;
    if (!shell.SaveDocument()) return false;
  }
  const bool wasModified = doc.IsModified();
  ExportDialogModel model(doc, e.Settings(), options, shell.Folders().Root(),
                          JoinPath(shell.Folders().UserRoot(), "_tmp_export"), path);
  model.CheckFolder();  // a folder that cannot be made is said now; another can be chosen
  TFexp dialog(model, &e.Form());
  dialog.onHtmlOptions = [&e, &options, &model] {
    if (!RunHtmlOptions(e, options)) return false;
    model.SetOptions(options);
    return true;
  };
  dialog.exec();
  MarkIfChanged(e, wasModified);
  e.Workspace().LayOut();
  if (!dialog.Exported()) return false;
  const std::string folder = model.ExportedFolder();
  if (e.Messages().AskYesNo(WithFolder(
          "Vos fichiers export\xC3\xA9s sont dans %s, voulez-vous voir le dossier maintenant?", folder)) == Answer::Yes &&
      !e.Runner().OpenDocument(folder))
    e.Messages().ShowError("Erreur lors de l'ouverture du fichier : " + folder);
  return true;
}

// The page shown (or the whole hypertext) exported into the working folder's
// "TmpHP" and handed to the desktop's browser (`browser` < 0) or to the
// preview browser of that number.
void Preview(Editor& e, const HtmlExportOptions& options, int browser, bool whole) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || e.Shell().ReaderMode()) return;
  TYKAset& doc = e.Document();
  TMainForm& form = e.Form();
  e.Workspace().CommitPage();
  const int32_t page = whole ? -1 : e.Workspace().MainPageNumber();
  if (!whole && page < 0) return;
  const std::string folder = JoinPath(doc.WorkingFolder(), "TmpHP");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  form.SetStatusSimple(true);
  const std::string file = ExportForPreview(doc, options, e.Shell().Folders().Root(), folder, page,
                                            [&form](int pag, int tot, int phase) {
                                              form.SetStatusSimple(true, ExportProgressText(pag, tot, phase));
                                            });
  form.SetStatusSimple(!e.Shell().EditMode());
  QApplication::restoreOverrideCursor();
  e.Workspace().LayOut();
  if (file.empty()) {
    e.Messages().ShowError("err!");
    return;
  }
  const std::string appPath =
      browser < 0 ? std::string() : e.Settings().ReadSetting("Browser\\" + std::to_string(browser), "appPath");
  const bool started = appPath.empty() ? e.Runner().OpenDocument(file) : e.Runner().Start(BrowserCommand(appPath, file));
  if (!started) e.Messages().ShowError("Erreur lors de l'ouverture du fichier : " + file);
}

}  // namespace

void WireExportCommands(Editor& e) {
  TMainForm& form = e.Form();
  MainShell& shell = e.Shell();
  auto options = std::make_shared<HtmlExportOptions>(LoadExportOptions(e.Document(), e.Settings()));
  // A document opened or made new brings its own options, maybe.
  auto replaced = e.View().onDocumentReplaced;
  e.View().onDocumentReplaced = [replaced, options, &e] {
    if (replaced) replaced();
    *options = LoadExportOptions(e.Document(), e.Settings());
  };

  form.Wire("BFileExportClick", [&e, &shell, options] {
    MainShell::CommandGuard guard(shell);
    if (!guard || shell.ReaderMode()) return;
    Export(e, *options, ChangeFileExt(shell.FileName(), ".htm"), true);
  });
  // "Save as" in another format: the dialog on the name chosen.
  e.View().onExportDialog = [&e, options](const std::string& path) { return Export(e, *options, path, false); };

  auto htmlOptions = [&e, &shell, options] {
    MainShell::CommandGuard guard(shell);
    if (!guard || shell.ReaderMode()) return;
    RunHtmlOptions(e, *options);
  };
  form.Wire("HTMLoptions1Click", htmlOptions);
  form.Wire("Html3Click", htmlOptions);

  form.Wire("Proprietatolvanetesto1Click", [&e, &shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard || shell.ReaderMode()) return;
    TYKAset& doc = e.Document();
    TFopzHyp dialog(ReadHypertextExportSettings(doc), &e.Form());
    if (dialog.exec() != QDialog::Accepted) return;
    StoreHypertextExportSettings(doc, dialog.Values(), e.Messages());
    doc.SetModified(true);
    e.Workspace().SetModified(true);
    e.Workspace().LayOut();
  });

  form.Wire("Correntepagina1Click", [&e, options] { Preview(e, *options, -1, false); });
  form.Wire("Tuttoltolvanetesto1Click", [&e, options] { Preview(e, *options, -1, true); });
  // The preview browsers listed after "N28".
  e.View().onBrowserChosen = [&e, options](int browser, bool whole) { Preview(e, *options, browser, whole); };
}

}  // namespace tolvane
