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
#include "model/document_settings.h"
#include "platform/messages.h"
#include "platform/process_runner.h"

namespace tolvane {
namespace {

// The document changed by a dialog: the hypertext shows as modified.
void MarkIfChanged(Editor& e, bool wasModified) {
  if (!wasModified && e.Document().IsModified()) e.Workspace().SetModified(true);
}

std::string WithFolder(std::string text, const std::string& folder) {
  if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, folder);
  return text;
}

// The export dialog proposing `path`; true when it exported. The export
// command saves first; "save as" in another format goes straight to it.
bool Export(Editor& e, const std::string& path, bool saveFirst) {
  const HtmlExportOptions& options = e.ExportOptions();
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
    if (!RunHtmlOptions(e)) return false;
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
void Preview(Editor& e, int browser, bool whole) {
  const HtmlExportOptions& options = e.ExportOptions();
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || e.Shell().ReaderMode()) return;
  TYKAset& doc = e.Document();
  TMainForm& form = e.Form();
  TYKACustomFrameSet& ws = e.Workspace();
  ws.CommitPage();
  const int32_t shown = ws.MainPageNumber();
  const int32_t page = whole ? -1 : shown;
  if (!whole && page < 0) return;
  const std::string folder = JoinPath(doc.WorkingFolder(), "TmpHP");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  form.SetStatusSimple(true);
  // The workspace lets go of its page while the export reads the document.
  ws.SetMainPageNumber(-1);
  const std::string file = ExportForPreview(doc, options, e.Shell().Folders().Root(), folder, page,
                                            [&form](int pag, int tot, int phase) {
                                              form.SetStatusSimple(true, ExportProgressText(pag, tot, phase));
                                            });
  if (shown >= 0) ws.SetMainPageNumber(shown);
  form.SetStatusSimple(!e.Shell().EditMode());
  QApplication::restoreOverrideCursor();
  ws.LayOut();
  if (file.empty()) {
    e.Messages().ShowError("err!");
    return;
  }
  const std::string appPath =
      browser < 0 ? std::string() : e.Settings().ReadSetting("Browser\\" + std::to_string(browser), "appPath");
  const bool started = appPath.empty() ? e.Runner().OpenDocument(file) : e.Runner().Start(BrowserCommand(appPath, file));
  if (!started) e.Messages().ShowError("Erreur lors de l'ouverture du fichier : " + file);
}

// The hypertext's own settings: its export fields and its header's.
void HypertextProperties(Editor& e, MainShell& shell) {
  MainShell::CommandGuard guard(shell);
  if (!guard || shell.ReaderMode()) return;
  TYKAset& doc = e.Document();
  TYKACustomFrameSet& ws = e.Workspace();
  ws.CommitPage();  // the shown page's text goes in before a page is chosen
  const HypertextDocumentSettings before = ReadHypertextDocumentSettings(doc);
  TFopzHyp dialog(ReadHypertextExportSettings(doc), before, ReadDocumentSettingsChoices(doc), &e.Form());
  const DocumentSettingsSnapshot snapshot = TakeDocumentSettingsSnapshot(doc);
  if (dialog.exec() != QDialog::Accepted) return;
  StoreHypertextExportSettings(doc, dialog.Values(), e.Messages());
  StoreHypertextDocumentSettings(doc, dialog.DocumentValues());
  if (TakeDocumentSettingsSnapshot(doc) == snapshot) return;
  doc.SetModified(true);
  ws.SetModified(true);
  // Pages that leave their header or footer to the document show the new
  // ones: the main page is made again (its edits were committed above).
  const HypertextDocumentSettings stored = ReadHypertextDocumentSettings(doc);
  if ((stored.headerPage != before.headerPage || stored.footerPage != before.footerPage) &&
      ws.MainPageNumber() >= 0)
    ws.SetMainPageNumber(ws.MainPageNumber(), true);
  ws.LayOut();
  e.UpdateModifiedMarks();
}

}  // namespace

bool RunHtmlOptions(Editor& e) {
  HtmlExportOptions& options = e.ExportOptions();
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

void WireExportCommands(Editor& e) {
  TMainForm& form = e.Form();
  MainShell& shell = e.Shell();
  e.ExportOptions() = LoadExportOptions(e.Document(), e.Settings());
  // A document opened or made new brings its own options, maybe.
  auto replaced = e.View().onDocumentReplaced;
  e.View().onDocumentReplaced = [replaced, &e] {
    if (replaced) replaced();
    e.ExportOptions() = LoadExportOptions(e.Document(), e.Settings());
  };

  form.Wire("BFileExportClick", [&e, &shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard || shell.ReaderMode()) return;
    Export(e, ChangeFileExt(shell.FileName(), ".htm"), true);
  });
  // "Save as" in another format: the dialog on the name chosen.
  e.View().onExportDialog = [&e](const std::string& path) { return Export(e, path, false); };

  auto htmlOptions = [&e, &shell] {
    MainShell::CommandGuard guard(shell);
    if (!guard || shell.ReaderMode()) return;
    RunHtmlOptions(e);
  };
  form.Wire("HTMLoptions1Click", htmlOptions);
  form.Wire("Html3Click", htmlOptions);

  form.Wire("Proprietatolvanetesto1Click", [&e, &shell] { HypertextProperties(e, shell); });

  form.Wire("Correntepagina1Click", [&e] { Preview(e, -1, false); });
  form.Wire("Tuttoltolvanetesto1Click", [&e] { Preview(e, -1, true); });
  // The preview browsers listed after "N28".
  e.View().onBrowserChosen = [&e](int browser, bool whole) { Preview(e, browser, whole); };
}

}  // namespace tolvane
