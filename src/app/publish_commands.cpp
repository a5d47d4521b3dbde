// The Publish menu's FTP items: the whole hypertext or the current page put
// on the server, the file transfer window and the server configurations.
// The site is exported into the document's working folder first and the
// publishing window runs on that export; the folder goes afterwards.
#include <filesystem>

#include "app/editor.h"
#include "common/ansi.h"
#include "common/file_names.h"
#include "convert/html_options.h"
#include "platform/messages.h"
#include "platform/qt/qt_ui_hooks.h"
#include "publish/forms/ftp_form.h"
#include "publish/forms/wizard_form.h"
#include "publish/publisher.h"
#include "richtext/text_box.h"

namespace tolvane {
namespace {

constexpr const char* kPublishHandler = "Pubblicatolvanetestoinrete2Click";
constexpr const char* kNewDocumentSave = "J'ai besoin de sauvegarder le fichier en local (.YKA).";

// The run's view of the editor: saving through the shell, the workspace
// without a page while the files go out.
class EditorPublishHost : public PublishHost {
 public:
  explicit EditorPublishHost(Editor& e) : e_(e) {}
  bool SaveDocument() override { return e_.Shell().SaveDocument(); }
  void HideWorkspacePage() override {
    e_.Workspace().CommitPage();
    shown_ = e_.Workspace().MainPageNumber();
    e_.Workspace().SetMainPageNumber(-1);
  }
  void ShowMainPage() override {
    if (shown_ >= 0) e_.Workspace().SetMainPageNumber(shown_);
  }

 private:
  Editor& e_;
  int32_t shown_ = -1;
};

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && path != kUntitled && std::filesystem::is_regular_file(path, ec);
}

// The document on disk, saved as the user agrees; false when there is no file.
bool DocumentSaved(Editor& e) {
  MainShell& shell = e.Shell();
  if (shell.IsModified() || shell.FileName() == kUntitled) {
    if (shell.FileName() != kUntitled) {
      if (e.Messages().AskYesNo(publish_status::kAskSave) == Answer::Yes)
        shell.SaveDocument();
      else
        e.Workspace().CommitPage();
    } else {
      e.Messages().ShowInformation(kNewDocumentSave);
      shell.SaveDocumentAs();
    }
  }
  return FileExists(shell.FileName());
}

// The set-up wizard, when it has not been completed yet; false when cancelled.
bool ServerConfigured(Editor& e) {
  if (e.Settings().ReadOption("wizOk") == "1") return true;
  TFwizCollF wizard(e.Settings(), e.Messages(), e.Files(), &e.Form());
  return wizard.exec() == QDialog::Accepted;
}

// Publishes the site (mode site) or the page shown (mode page).
void PublishOverFtp(Editor& e, PublishMode mode) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || e.Shell().ReaderMode()) return;
  if (TYKAbox* box = e.CurrentTextBox(true)) box->HideCaret();
  TMainForm& form = e.Form();
  form.SetCommandEnabled(kPublishHandler, false);
  struct Reenable {
    TMainForm& form;
    ~Reenable() { form.SetCommandEnabled(kPublishHandler, true); }
  } reenable{form};

  if (!DocumentSaved(e) || !ServerConfigured(e)) return;

  TYKAset& doc = e.Document();
  TYKACustomFrameSet& ws = e.Workspace();
  ws.CommitPage();
  const int32_t shown = ws.MainPageNumber();
  QtUiHooks ui;
  EditorPublishHost host(e);
  FtpPublisher publisher(doc, e.Settings(), e.Messages(), ui, host, mode, e.ExportOptions(),
                         e.Shell().Folders().Root());
  const std::string folder = JoinPath(doc.WorkingFolder(), "TmpExpHtml");
  struct RemoveExport {
    std::string folder;
    ~RemoveExport() {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  } removeExport{folder};

  publisher.OnExportProgress = [&form, &ui](int pag, int tot, int phase) {
    const int percent = tot > 0 ? pag * 100 / tot : 100;
    form.SetStatusSimple(true, "Exportation, phase " + std::to_string(phase) + ": " + std::to_string(percent));
    ui.ProcessPendingMessages(1);
  };
  // The workspace shows no page while the export reads the document.
  ws.SetMainPageNumber(-1);
  const int32_t page = mode == PublishMode::page ? shown : -1;
  const bool exported = publisher.ExportSite(folder, page);
  form.SetStatusSimple(false);
  publisher.OnExportProgress = nullptr;
  if (!exported) e.Messages().ShowError("Exportation, phase  " + std::to_string(publisher.exportError) + " Erreur");
  // Without the folder there is nothing to publish; a file that failed
  // leaves the others to publish.
  if (exported || publisher.exportError != -2) {
    TFftp dialog(publisher, e.Settings(), mode, e.Messages(), e.Files(), &form);
    dialog.exportedPage = page;
    dialog.onHelp = [&e] { e.Form().Action("Help1")->trigger(); };
    // "Options...": new options are the window's, and the site is exported with them again.
    dialog.onExportOptions = [&e, &publisher] {
      if (!RunHtmlOptions(e)) return false;
      publisher.Converter().SetOptions(e.ExportOptions());
      return true;
    };
    dialog.exec();
  }
  if (shown >= 0) ws.SetMainPageNumber(shown);
  ws.LayOut();
  // Publishing marks the pages it sent with the document's version.
  e.UpdateModifiedMarks();
}

// The window without an export: file transfer or the configurations.
void OpenFtpWindow(Editor& e, PublishMode mode) {
  MainShell::CommandGuard guard(e.Shell());
  if (!guard || e.Shell().ReaderMode()) return;
  QtUiHooks ui;
  EditorPublishHost host(e);
  TYKAset& doc = e.Document();
  FtpPublisher publisher(doc, e.Settings(), e.Messages(), ui, host, mode, e.ExportOptions(),
                         e.Shell().Folders().Root());
  TFftp dialog(publisher, e.Settings(), mode, e.Messages(), e.Files(), &e.Form());
  dialog.onHelp = [&e] { e.Form().Action("Help1")->trigger(); };
  if (mode == PublishMode::transfer && FileExists(e.Shell().FileName()))
    dialog.SetLocalFolder(ExtractFileDir(e.Shell().FileName()));
  dialog.exec();
  e.UpdateModifiedMarks();
}

}  // namespace

void WirePublishCommands(Editor& e) {
  TMainForm& form = e.Form();
  form.Wire(kPublishHandler, [&e] { PublishOverFtp(e, PublishMode::site); });
  form.Wire("Pubblicapaginacorrenteinrete1Click", [&e] { PublishOverFtp(e, PublishMode::page); });
  form.Wire("PubblicaYKAtramiteFTP1Click", [&e] { OpenFtpWindow(e, PublishMode::transfer); });
  form.Wire("Configurazioni1Click", [&e] { OpenFtpWindow(e, PublishMode::configuration); });
}

}  // namespace tolvane
