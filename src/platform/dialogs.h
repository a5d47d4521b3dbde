// The file and folder dialogs the engine asks the user through.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class FolderChooser {
 public:
  virtual ~FolderChooser() = default;
  // A folder, or nothing when the user cancels.
  virtual std::optional<std::string> ChooseFolder(std::string_view statusText) = 0;
};

// What a file dialog is opened with, and what the user chose in it. The
// filter is written "description|patterns|description|patterns"; filter
// indexes count from 1, in that order.
struct FileDialogRequest {
  std::string filter;
  std::string defaultExtension;  // with its dot, or empty
  std::string folder;            // where the dialog starts; empty: where it last was
  std::string fileName;          // the name proposed
  int filterIndex = 1;
  std::string title;             // UTF-8; empty: the dialog's own
};
struct ChosenFile {
  std::string path;
  int filterIndex = 1;
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The full dialogs: where they start and which filter the user picked.
  // By default they call the short forms below (filter index 1).
  virtual std::optional<ChosenFile> AskSavePath(const FileDialogRequest& r) {
    auto path = SaveFile(r.filter, r.defaultExtension, r.fileName);
    if (!path) return std::nullopt;
    return ChosenFile{*path, r.filterIndex};
  }
  virtual std::optional<ChosenFile> AskOpenPath(const FileDialogRequest& r) {
    auto path = OpenFile(r.filter);
    if (!path) return std::nullopt;
    return ChosenFile{*path, r.filterIndex};
  }
  // A path to save to, or nothing when the user cancels. The filter is written
  // "description|patterns|description|patterns".
  virtual std::optional<std::string> SaveFile(std::string_view filter, std::string_view defaultExtension,
                                              std::string_view fileName) = 0;
  virtual std::optional<std::string> OpenFile(std::string_view filter) = 0;
};

class ScriptedFileChooser : public FileChooser {
 public:
  std::optional<std::string> SaveFile(std::string_view filter, std::string_view, std::string_view fileName) override {
    asked.push_back(std::string(filter) + " " + std::string(fileName));
    return Next();
  }
  std::optional<std::string> OpenFile(std::string_view filter) override {
    asked.emplace_back(filter);
    return Next();
  }
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> asked;
  // Answers of the full dialogs, taken before `answers`; every request is kept.
  std::deque<std::optional<ChosenFile>> chosen;
  std::vector<FileDialogRequest> requests;
  std::optional<ChosenFile> AskSavePath(const FileDialogRequest& r) override { return Full(r, true); }
  std::optional<ChosenFile> AskOpenPath(const FileDialogRequest& r) override { return Full(r, false); }

 private:
  std::optional<ChosenFile> Full(const FileDialogRequest& r, bool save) {
    requests.push_back(r);
    if (!chosen.empty()) {
      auto c = chosen.front();
      chosen.pop_front();
      return c;
    }
    return save ? FileChooser::AskSavePath(r) : FileChooser::AskOpenPath(r);
  }
  std::optional<std::string> Next() {
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
};

// For tests: answers from a script and records what was asked.
class ScriptedFolderChooser : public FolderChooser {
 public:
  std::optional<std::string> ChooseFolder(std::string_view statusText) override {
    asked.emplace_back(statusText);
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> asked;
};

}  // namespace tolvane
