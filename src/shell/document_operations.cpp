// Making a document new and opening files, for the main window.
#include <array>
#include <cmath>
#include <span>
#include <filesystem>

#include "common/ansi.h"
#include "common/decimal.h"
#include "common/file_names.h"
#include "frames/link_choice.h"
#include "model/document.h"
#include "model/record_fields.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "shell/command_line.h"
#include "shell/idle_hold.h"
#include "shell/main_shell.h"

namespace tolvane {

namespace fs = std::filesystem;

namespace {

// Texts, RTF and word-processor files: opened through the import dialog.
constexpr std::array<const char*, 9> kImportedExtensions = {".txt", ".ini", ".asc", ".rtf", ".pas",
                                                              ".c",   ".cpp", ".doc", ".wri"};

bool ExtensionIn(const std::string& ext, std::span<const char* const> list) {
  for (const char* e : list)
    if (AnsiSameText(ext, e)) return true;
  return false;
}

}  // namespace

void MainShell::OpenStartupDocument() {
  s_.document.New();
  if (s_.settings.OptionFlag("NuovoDa") && s_.view.RunNewFromModel()) return;
  if (const std::string last = StartupLastFile(s_.settings); !last.empty())
    OpenFile(last, false);
  else
    NewDocument();
}

void MainShell::NewDocument() {
  UpdateCaption(kUntitled);
  s_.workspace.CommitPage();
  s_.document.New();
  // A new hypertext has a page to type in from the start; it takes its title
  // from its first words when it is stored.
  if (!reader_) NewTitledPage(s_.document, kUntitled);
  s_.workspace.Reset();
  s_.view.DocumentReplaced();
  if (reader_) {
    s_.workspace.ShowFirstPage(false);
  } else {
    const auto lang = ParseDecimal(s_.settings.ReadSetting("orto", "lang"));
    s_.document.header().SetU16(hdr::kLanguage,
                                static_cast<uint16_t>(lang && *lang > 0 && *lang <= 0xFFFF ? *lang : 1036));
    s_.workspace.ShowFirstPage(true);
    MarkUnmodified();
    SetEditMode(true);
  }
  LoadRemarks();
}

std::string MainShell::RestoredBackupPath(const std::string& bak) const {
  // Named after the moment (in units of 24 seconds); a name already taken by
  // an earlier copy moves on to the next number, so no copy is overwritten.
  auto n = static_cast<long long>(std::llround(Now() * 3600.0));
  std::error_code ec;
  for (int tries = 0; tries < 10000; ++tries, ++n) {
    const std::string copy = ChangeFileExt(bak, "-restored-backup" + std::to_string(n) + ".yka");
    if (!fs::exists(copy, ec)) return copy;
  }
  return {};
}

void MainShell::OpenFile(const std::string& path, bool askFirst) {
  const std::string ext = ExtractFileExt(path);
  if (AnsiSameText(ext, ".yka")) {
    if (askFirst && !Proceeds(AskSaveChanges())) return;
    LoadDocument(path, false);
  } else if (AnsiSameText(ext, ".bak")) {
    // Asked before copying, so that Cancel leaves no stray copy behind.
    if (askFirst && !Proceeds(AskSaveChanges())) return;
    const std::string copy = RestoredBackupPath(path);
    std::error_code ec;
    if (copy.empty() || !fs::copy_file(path, copy, fs::copy_options::none, ec)) {
      s_.messages.ShowError("Fichier introuvable : " + path);
      return;
    }
    LoadDocument(copy, false);
  } else if (ExtensionIn(ext, std::array{".wzz", ".cus", ".ftpc"})) {
    if (AnsiSameText(ext, ".ftpc")) ImportFtpConfiguration(path);
  } else if (ExtensionIn(ext, std::array{".gif", ".jpg", ".wmf", ".jpeg", ".bmp"})) {
    s_.workspace.LayOut();
  } else if (ExtensionIn(ext, kImportedExtensions)) {
    if (askFirst && !Proceeds(AskSaveChanges())) return;
    s_.workspace.CommitPage();
    s_.document.New();
    s_.workspace.Reset();
    s_.view.DocumentReplaced();
    UpdateCaption(path);
    AddRecentFile(path);  // the last file; only hypertexts are listed
    s_.workspace.ShowFirstPage(true);
    MarkUnmodified();
    SetEditMode(true);
    s_.view.ImportIntoNewDocument(path);
  } else if (ExtensionIn(ext, std::array{".htm", ".html"})) {
    // Web pages are not opened here: they are imported from the import dialog.
  } else {
    s_.view.OpenWithDesktop(path);
  }
}

void MainShell::FilesDropped(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  const std::string& first = paths[0];
  const std::string ext = ExtractFileExt(first);
  if (AnsiSameText(ext, ".yka")) {
    CommandGuard guard(*this);
    if (!guard || !Proceeds(AskSaveChanges())) return;
    LoadDocument(first, false);
    return;
  }
  if (reader_) return;
  if (ExtensionIn(ext, std::array{".wzz", ".cus", ".ftpc"})) {
    if (AnsiSameText(ext, ".ftpc")) ImportFtpConfiguration(first);
  } else if (ExtensionIn(ext, std::array{".gif", ".jpg", ".wmf", ".jpeg", ".bmp"})) {
    s_.view.InsertDroppedPicture(first);
  } else if (ExtensionIn(ext, kImportedExtensions)) {
    std::vector<std::string> importable;
    for (const auto& p : paths)
      if (ExtensionIn(ExtractFileExt(p), kImportedExtensions)) importable.push_back(p);
    s_.view.ImportDroppedFiles(importable);
  }
}

void MainShell::LoadDocument(const std::string& path, bool asTemplate) {
  IdleHold hold(idle_);
  s_.workspace.CommitPage();
  s_.document.New();
  s_.workspace.Reset();
  s_.document.SetYKAFileName(path);
  s_.view.DocumentReplaced();
  if (!AnsiSameText(s_.document.YKAFileName(), path)) {
    // The open failed: the document is new, with a page to type in.
    if (!reader_ && s_.document.KindCountInUse(testoHtml) == 0) {
      NewTitledPage(s_.document, kUntitled);
      s_.view.DocumentReplaced();
    }
    RemoveRecentFile(path);
    if (s_.document.YKAFileName().empty()) UpdateCaption(kUntitled);
  } else if (asTemplate) {
    // A model: its first save asks for a name.
    UpdateCaption(kUntitled);
  } else {
    UpdateCaption(path);
    AddRecentFile(path);
  }
  const bool edit = s_.document.PasswordState() == "." && !reader_;
  MarkUnmodified();
  editMode_ = edit;
  s_.view.ApplyEditMode(edit);
  s_.workspace.ShowFirstPage(edit);
  LoadRemarks();
}

}  // namespace tolvane
