// Saving the document for the main window: ask, save, save as, and the
// checks around a hypertext save.
#include <filesystem>

#include "common/ansi.h"
#include "common/file_names.h"
#include "model/document.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/timer_service.h"
#include "shell/idle_hold.h"
#include "shell/main_shell.h"

namespace tolvane {

namespace {

// The save type a file's extension fixes, whatever the caller asked.
int TypeOfExtension(const std::string& path, int given) {
  const std::string ext = ExtractFileExt(path);
  for (const char* e : {".txt", ".c", ".pas", ".asc", ".ini"})
    if (AnsiSameText(ext, e)) return kSavePageText;
  if (AnsiSameText(ext, ".yka")) return kSaveHypertext;
  return given;
}

std::string Utf8Text(const std::string& text) { return IsUtf8(text) ? text : AnsiToUtf8(text); }

std::string EmergencyMessage(const std::string& path) {
  return "Erreur inconnue. Fichier enregistré sous " + path + ". S'il vous plait, quittez le programme !";
}

}  // namespace

std::string CleanFileName(std::string_view name) {
  std::string out(name);
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    if (!((c >= 33 && c <= 59) || (c >= 64 && c <= 126) || c >= 128)) ch = '_';
  }
  return out;
}

std::string ExportPrefixFromChosenName(const std::string& path) {
  // The extension goes first, so a long name never keeps a piece of it.
  const std::string name = ChangeFileExt(Utf8ToAnsi(ExtractFileName(path)), "");
  return AnsiLowerCase(CleanFileName(name).substr(0, 16));
}

std::string EmergencySavePath(const std::string& path) {
  const std::string ext = ExtractFileExt(path);
  return ChangeFileExt(path, "") + "-(EmergencySaving)" + ext;
}

AskResult MainShell::AskSaveChanges() {
  if (reader_) return AskResult::Proceed;
  StoreRemarks();  // remarks typed since the last page change count as changes
  if (!IsModified()) return AskResult::Proceed;
  std::string question = "Enregistrement des modifications à %s?";
  question.replace(question.find("%s"), 2, fileName_);
  switch (s_.messages.AskYesNoCancel(question)) {
    case Answer::Cancel: return AskResult::Cancelled;
    case Answer::Yes: return SaveDocument() ? AskResult::Proceed : AskResult::SaveFailed;
    default: return AskResult::Proceed;
  }
}

bool MainShell::SaveDocument() {
  if (fileName_ == kUntitled) return SaveDocumentAs();
  if (s_.workspace.Broken()) {
    const std::string emergency = EmergencySavePath(fileName_);
    const bool ok = SaveToFile(emergency, kSaveHypertext, false);
    s_.messages.ShowError(EmergencyMessage(emergency));
    return ok;
  }
  StoreRemarks();
  s_.workspace.RememberPositions();
  // A page or text file opened as a document is saved back in its own format.
  // Any other file that is not a hypertext (a word processor's, a program's
  // source) is never overwritten with one: its name is asked for instead.
  const std::string ext = ExtractFileExt(fileName_);
  int byExtension = kSaveHypertext;
  if (AnsiSameText(ext, ".rtf")) byExtension = kSavePageRtf;
  else if (AnsiSameText(ext, ".htm") || AnsiSameText(ext, ".html")) byExtension = kSavePageHtml;
  else if (TypeOfExtension(fileName_, 0) == kSavePageText) byExtension = kSavePageText;
  else if (!AnsiSameText(ext, ".yka") && !AnsiSameText(ext, ".ykar") && !AnsiSameText(ext, ".aer")) {
    s_.workspace.RestorePositions();
    return SaveDocumentAs();
  }
  const bool ok = SaveToFile(fileName_, byExtension, true);
  s_.workspace.RestorePositions();
  LoadRemarks();
  return ok;
}

bool MainShell::SaveDocumentAs() {
  StoreRemarks();
  s_.workspace.RememberPositions();
  const int32_t page = s_.workspace.ShownPage();
  s_.workspace.CommitPage();
  FileDialogRequest request;
  request.filter = kSaveAsFilter;
  request.defaultExtension = ".yka";
  if (fileName_ != kUntitled) request.folder = ExtractFileDir(fileName_);
  request.fileName = ChangeFileExt(ExtractFileName(fileName_), "");
  const auto chosen = s_.files.AskSavePath(request);
  bool ok = false;
  if (chosen) {
    if (s_.document.ExpPrefix().empty()) s_.document.SetExpPrefix(ExportPrefixFromChosenName(chosen->path));
    ok = SaveToFile(chosen->path, chosen->filterIndex, false);
  }
  if (!closing_ && page >= 0) s_.workspace.ShowPage(page);
  s_.workspace.SetEnabled(true);
  s_.workspace.RestorePositions();
  if (ok && s_.workspace.Broken()) s_.messages.ShowError(EmergencyMessage(chosen->path));
  return ok;
}

bool MainShell::SaveToFile(const std::string& path, int type, bool commitFirst, bool asModel) {
  if (reader_) return false;
  IdleHold hold(idle_);
  lastSaveOk_ = true;
  bool ok = false;
  switch (TypeOfExtension(path, type)) {
    case kSaveHypertext: {
      // The page being edited goes into the document first, and is shown
      // again afterwards (a shown page is written back once). An emergency
      // save copies what the document holds and touches nothing else.
      const bool broken = s_.workspace.Broken();
      const int32_t shown = s_.workspace.ShownPage();
      const bool edited = !broken && s_.workspace.IsModified();
      if (edited) s_.workspace.CommitPage();
      ok = SaveHypertext(path, asModel);
      if (edited && shown >= 0 && !closing_) {
        s_.workspace.ShowPage(shown);
        if (!ok) s_.workspace.SetModified(true);
      }
      break;
    }
    case kSaveOtherFormats:
    case kSaveAnyFile: ok = s_.view.OpenExportDialog(path); break;
    case kSavePageHtml:
    case kSavePageRtf:
    case kSavePageText: {
      const int t = TypeOfExtension(path, type);
      if (commitFirst && s_.workspace.IsModified()) s_.workspace.CommitPage();
      ok = s_.view.WriteCurrentPage(t, path);
      if (ok && t != kSavePageHtml && s_.document.KindCountInUse(testoHtml) == 1) {
        UpdateCaption(path);
        AddRecentFile(path);
      }
      break;
    }
    default: break;
  }
  lastSaveOk_ = ok;
  s_.workspace.LayOut();
  return ok;
}

bool MainShell::SaveHypertext(const std::string& chosen, bool asModel) {
  const std::string dir = ExtractFileDir(chosen);
  const std::string name = CleanFileName(ExtractFileName(chosen));
  const std::string path = dir.empty() ? name : JoinPath(dir, name);
  const char* question = nullptr;
  if (InFolderIgnoringCase(path, folders_.Examples()))
    question =
        "Etes-vous certain de vouloir enregistrer ce fichier dans le répertoire exemple ? Choisissez Non pour "
        "modifier le répertoire cible.";
  else if (!asModel && (InFolderIgnoringCase(path, folders_.Templates()) ||
                        InFolderIgnoringCase(path, folders_.HypTemplates())))
    question =
        "Etes-vous certain de vouloir enregistrer ce fichier comme un modèle ? Choisissez Non pour modifier le "
        "répertoire cible.";
  if (question) {
    // Cancel saves nothing, and says so: a close waiting on this save must not go on.
    const Answer a = s_.messages.AskYesNoCancel(question);
    if (a == Answer::Cancel) return false;
    if (a == Answer::No) return SaveDocumentAs();
  }
  if (!s_.document.Save(path, 2, s_.workspace.Broken() ? 1 : 0)) {
    std::vector<std::string> lines;
    for (const auto& e : s_.document.SaveErrors()) lines.push_back(Utf8Text(e));
    s_.view.ShowErrorList("Salvataggio non riuscito!", lines);
    return false;
  }
  // An emergency save is a copy (mode 1): the document keeps its own name.
  if (s_.workspace.Broken()) return true;
  UpdateCaption(path);
  MarkUnmodified();
  AddRecentFile(path);
  if (saveTimer_->Enabled()) saveTimer_->SetEnabled(true);  // the reminder counts from this save
  return true;
}

}  // namespace tolvane
