// The main window's side of following links. LinkFollower decides what a
// link does; EditorLinks carries it out on the editor's workspace, shell and
// window: pages shown in the frame where the link was activated (the main
// page for a link in the main workspace), anchors, named frames, documents
// opened and saved, files and addresses handed to the desktop. The
// workspace's link events and the "follow the link" command arrive here.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/link_follower.h"

namespace tolvane {

class Control;
class Editor;
class FolderChooser;
class ProcessRunner;
class TYKAFrame;
class TYKApage;

class EditorLinks : public LinkWorkspace {
 public:
  // `runner` starts programs and opens files and addresses with the desktop;
  // null: the desktop's own. `folders` asks where the removable medium is;
  // null: it is never asked.
  explicit EditorLinks(Editor& editor, ProcessRunner* runner = nullptr,
                       std::unique_ptr<FolderChooser> folders = nullptr);
  ~EditorLinks() override;
  EditorLinks(const EditorLinks&) = delete;
  EditorLinks& operator=(const EditorLinks&) = delete;

  // The workspace's link event: a link activated in `source` (null: by the
  // workspace itself) leads to `target`.
  void Follow(Control* source, TYKAoggetto* target);
  // The link at the caret of the text box the commands work on, followed
  // from that box through the workspace.
  void FollowAtCaret();
  // A web or mail address followed while editing: the desktop opens it.
  void OpenAddress(const std::string& address);

  LinkFollower& Follower() { return follower_; }

  // ---- LinkWorkspace
  bool Closing() const override;
  bool HasPage() const override;
  bool ReadOnly() const override;
  bool PageModified() const override;
  void CommitPage() override;
  void SetEnabled(bool enabled) override;
  void AfterLink() override;
  const TYKAtesto* ActivatingPage() const override;
  bool ActivatedInMainWorkspace() const override { return inMainWorkspace_; }
  int32_t ShownPage() const override;
  void ShowPage(int32_t slot) override;
  bool GoToAnchor(int32_t number) override;
  void ReplaceActivatingPage(int32_t slot) override;
  void ShowInNamedFrame(std::string_view name, int32_t slot) override;
  void ShowInSeparateWindow(std::string_view name, int32_t slot) override;
  void ShowInPopup(int32_t slot, bool onMouseOver) override;
  bool CloseSeparateWindow(std::string_view name) override;
  void ShowKeywordSearch() override;
  void PrintActivatingFrameSet() override;
  bool PrintNamed(std::string_view name) override;
  void RunPrintCommand() override;
  void ShowCart(std::string_view article, bool add) override;
  void RunPlugin(std::string_view text) override;
  void ShowEmbeddedFile(TYKAoggetto& file) override;
  void ImportPageFile(const std::string& path) override;
  bool OpenDocument(const std::string& path) override;
  bool SaveDocument() override;
  std::string ShownPageMarkup() const override;

 private:
  // The leaf frame showing `page`; null when no frame shows it.
  TYKAFrame* FrameShowing(const TYKApage* page) const;
  // The leaf frame named `name` (compared as the document's text, ignoring case).
  TYKAFrame* FrameNamed(std::string_view name) const;
  // Shows a page in one frame; the activating page is forgotten when it goes.
  void ShowInFrame(TYKAFrame& frame, int32_t slot);
  // What a later version brings: said, never silently ignored.
  void NotYet(const std::string& what) const;
  friend std::unique_ptr<EditorLinks> WireLinkCommands(Editor& editor, ProcessRunner* runner);

  Editor& e_;
  std::unique_ptr<ProcessRunner> ownRunner_;
  ProcessRunner& runner_;
  std::unique_ptr<FolderChooser> folders_;
  LinkFollower follower_;
  // The page the link was activated in while it is shown; cleared as soon as
  // a page change may have taken it (a new page may reuse its address).
  TYKApage* source_ = nullptr;
  bool inMainWorkspace_ = true;
  bool wired_ = false;  // the workspace's events lead here
  QPointer<QWidget> focus_;  // what had the keyboard in the workspace before it was disabled
};

// Makes the editor's link handling and wires it: the workspace's link event,
// addresses opened from pages being edited, and "Suivre le lien (double clic)".
// `runner` as for EditorLinks. The result must live as long as the editor's
// workspace; it unhooks itself when it goes.
std::unique_ptr<EditorLinks> WireLinkCommands(Editor& editor, ProcessRunner* runner = nullptr);

}  // namespace tolvane
