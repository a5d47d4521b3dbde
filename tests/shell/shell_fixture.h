// A main-window engine on fakes: a recording workspace and view, scripted
// messages and file dialogs, an in-memory settings store, a hand-driven timer
// service, and a real temporary folder for documents and the data folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/document.h"
#include "platform/dialogs.h"
#include "platform/fakes/fake_platform.h"
#include "platform/settings_store.h"
#include "platform/timer_service.h"
#include "shell/main_shell.h"
#include "test_support.h"

namespace tolvane::testing {

using TempFolder = TempDir;

// Reads the whole file as raw bytes; a missing file gives an empty string.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
inline void WriteText(const std::string& path, const std::string& text) {
  // Creates the parent folders first, so tests can write into folders that do not exist yet.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Records each call in a counter or field that tests read afterwards. The plain fields tests set
// (broken, modified, pageIndex) decide what the shell reads back.
class FakeWorkspace : public ShellWorkspace {
 public:
  void CommitPage() override { ++commits; }
  void Reset() override { ++resets; }
  void ShowFirstPage(bool edit) override {
    // The first page always gets id 1, whatever the document holds.
    shownPage = 1;
    shownEdit = edit;
  }
  int32_t ShownPage() const override { return shownPage; }
  // Each id is logged in reshown and becomes the shown page.
  void ShowPage(int32_t id) override { reshown.push_back(id); shownPage = id; }
  // Gives pageIndex only once some page is shown. For example, after ShowFirstPage shownPage is 1,
  // so pageIndex is returned; before that the answer is -1.
  int ShownPageIndex() const override { return shownPage >= 0 ? pageIndex : -1; }
  bool IsModified() const override { return modified; }
  void SetModified(bool m) override { modified = m; }
  void SetReadOnly(bool r) override { readOnly = r; }
  bool Broken() const override { return broken; }
  void LayOut() override { ++layOuts; }
  void SetEnabled(bool e) override { enabled = e; }
  void RememberPositions() override { ++remembered; }
  void RestorePositions() override { ++restored; }
  void SetTypographicQuotes(bool on) override { quotes = on; }

  int commits = 0, resets = 0, layOuts = 0, remembered = 0, restored = 0;
  // -1 means no page has been shown yet.
  int32_t shownPage = -1;
  int pageIndex = 0;
  bool shownEdit = false, modified = false, readOnly = false, broken = false, enabled = true, quotes = false;
  std::vector<int32_t> reshown;
};

// Stores what the shell sends it in public fields. Remarks, remarksChanged, remarksWidth and
// exportWrites are set by tests to script the answers.
class FakeView : public ShellView {
 public:
  void SetCaption(const std::string& c) override { caption = c; }
  void RecentFilesChanged(const std::vector<std::string>& paths) override { recent = paths; }
  void ShowErrorList(const std::string& c, const std::vector<std::string>& lines) override {
    errorCaption = c;
    errorLines = lines;
  }
  void DocumentReplaced() override { ++replaced; }
  void ApplyEditMode(bool edit) override { editMode = edit; }
  void EnterReaderMode() override { reader = true; }
  // Tests mimic typing in the remarks box by setting remarks and remarksChanged together.
  std::string RemarksText() const override { return remarks; }
  void SetRemarksText(const std::string& t) override { remarks = t; }
  bool RemarksChanged() const override { return remarksChanged; }
  void SetRemarksChanged(bool c) override { remarksChanged = c; }
  bool RemarksVisible() const override { return remarksVisible; }
  int RemarksWidth() const override { return remarksWidth; }
  void ShowRemarks() override { remarksVisible = true; }
  void PlayPresentation(const std::string& path) override { played.push_back(path); }
  void CloseTipWindow() override { tipClosed = true; }
  void SetTipCaption(const std::string& c) override { tipCaption = c; }
  void RunPendingCommand(PendingAction a) override { commands.push_back(a); }
  void ShowSelectedTreePage() override {}
  void Close() override { closed = true; }
  // Creating from a model always fails here.
  bool RunNewFromModel() override { return false; }
  void ImportIntoNewDocument(const std::string& path) override { imported.push_back(path); }
  void InsertDroppedPicture(const std::string& path) override { pictures.push_back(path); }
  void ImportDroppedFiles(const std::vector<std::string>& paths) override { importDialog = paths; }
  void OpenWithDesktop(const std::string& path) override { desktop.push_back(path); }
  // The path is logged, and the result is whatever a test put in exportWrites (true by default).
  bool OpenExportDialog(const std::string& path) override {
    exported.push_back(path);
    return exportWrites;
  }
  // Always reports success and writes nothing.
  bool WriteCurrentPage(int, const std::string&) override { return true; }
  void ApplyViewOptions(const ViewOptions& o) override { options = o; }

  std::string caption, errorCaption, remarks, tipCaption;
  std::vector<std::string> recent, errorLines, played, imported, desktop, exported, pictures, importDialog;
  std::vector<PendingAction> commands;
  int replaced = 0, remarksWidth = 200;
  bool editMode = false, reader = false, remarksChanged = false, remarksVisible = false, tipClosed = false,
       closed = false, exportWrites = true;
  ViewOptions options;
};

struct ShellFixture {
  // The clock always returns now, captured by value, so times and numbers derived from it are
  // fixed. The default 45000.5 is the value the backup test depends on.
  explicit ShellFixture(double now = 45000.5) {
    // Points the fake system's temporary folder into this test's folder, with a trailing
    // separator.
    fake.system.temporary = tmp / "";
    data = tmp / "data";
    docs = tmp / "docs";
    // The examples folder must exist under the data folder for the examples-folder tests.
    std::filesystem::create_directories(data + "/es_yka");
    std::filesystem::create_directories(docs);
    // Both documents are made before the shell, which keeps a reference to *doc and a pointer to
    // the library.
    doc = std::make_unique<TYKAset>(fake.platform());
    library = std::make_unique<TYKAset>(fake.platform());
    // Written before the shell exists, so that starting it plays no presentation.
    settings.WriteOption("demoShown", "1");  // no presentation unless a test asks
    // The shell holds references to many fixture members. It is declared last, so it is destroyed
    // before any of them.
    shell = std::make_unique<MainShell>(ShellServices{.document = *doc,
                                                      .settings = settings,
                                                      .messages = fake.messages,
                                                      .files = chooser,
                                                      .timers = timers,
                                                      .workspace = workspace,
                                                      .view = view,
                                                      .dataFolder = data,
                                                      .library = library.get(),
                                                      .clock = [now] { return now; }});
  }
  // A real hypertext file with one page and the given title.
  std::string MakeDocument(const std::string& path, const std::string& title = "Essai") {
    // A separate document, so the fixture's own doc is left as it was.
    TYKAset other(fake.platform());
    other.New();
    other.CreatePage();
    other.header().SetTitle(title);
    EXPECT_TRUE(other.Save(path)) << path;
    return path;
  }
  // Started as the program starts: created, then shown with these parameters.
  void Start(const std::vector<std::string>& params = {}) {
    // Creation must come before showing, as at program start; params play the part of the paths
    // the program was started with.
    shell->FormCreate();
    shell->FormShow(params);
  }
  std::vector<std::string> Messages() const { return fake.messages.Texts(); }

  // Declared first, so the folder exists before the paths below are set and outlives every object
  // that writes into it.
  TempFolder tmp;
  std::string data, docs;
  FakePlatform fake;
  // Declared after fake, whose settings backend and messages it wraps.
  SettingsStore settings{fake.settings, nullptr, fake.messages};
  ScriptedFileChooser chooser;
  ManualTickSource ticks;
  // The timer service runs only on ticks, which tests advance by hand; ticks must be declared
  // first.
  TNy100Timer timers{ticks};
  FakeWorkspace workspace;
  FakeView view;
  // Held by pointer so they can be built in the constructor with fake's platform.
  std::unique_ptr<TYKAset> doc, library;
  std::unique_ptr<MainShell> shell;
};

}  // namespace tolvane::testing
