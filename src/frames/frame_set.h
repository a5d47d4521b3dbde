// The workspace: the tree of frames that shows the document's pages, and the
// hub of editing around it: the current and the edited object, links
// followed, the history of main pages, the automatic next page, the context
// menu each object wants. The main window owns one; a widget mirrors its
// frame tree (frames/forms/workspace_widget.h).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "frames/frame.h"
#include "richtext/text_box_host.h"
#include "platform/control.h"

namespace tolvane {

class ControlFactory;
class MessageBoxes;
class TYKAbox;
class TNonVisCornice;
class TNy100Timer;
class TNySingleTimer;
class TYKAoggetto;
class TYKAset;
class TYKAtesto;
class TextMeasurer;

class TYKACustomFrameSet {
 public:
  // Texts the workspace shows.
  static constexpr const char* kUnknownError =
      "Erreur inconnue. Il est conseill\xC3\xA9 d'enregistrer le travail et fermer le logiciel. Le "
      "red\xC3\xA9marrage du systeme pourrait se rendre necessaire.";
  static constexpr const char* kMapProblem = "Map problem.";
  static constexpr const char* kMapFreed =
      "Free imprevisto di mappa cornici. Potrebbe essere possibile continuare normalmente.";

  // `timers` drives the automatic next page; without it there is none.
  TYKACustomFrameSet(TYKAset& doc, ControlFactory& factory, TextMeasurer& measurer, MessageBoxes& messages,
                     TNy100Timer* timers = nullptr);
  ~TYKACustomFrameSet();
  TYKACustomFrameSet(const TYKACustomFrameSet&) = delete;
  TYKACustomFrameSet& operator=(const TYKACustomFrameSet&) = delete;

  TYKAset& Document() const { return doc_; }
  MessageBoxes& Messages() const { return messages_; }

  // ---- properties
  // Reader mode: every shown page is read-only, no bar creates frames.
  void SetReadOnly(bool on);
  bool ReadOnly() const { return readOnly_; }
  // Objects behave as for a reader (pages in preview).
  void SetActivePreview(bool on);
  bool ActivePreview() const { return activePreview_; }
  bool ShowNested = true;      // a page's frame map is shown as frames
  bool ShowFramesOnly = false;  // frame editing: the layout without pages
  bool SaveOnExit = false;     // pages of other frames are stored when replaced
  bool ShowBoundaries = true;
  bool AutoJump = true;        // a link to a page shows it here
  bool AnchorPreview = false;
  bool Animated = false;
  bool AutoSpellCheck = false;
  bool AutoEngQuote = false;
  bool Wrapper = false;
  int BarWidth = 10;
  int LineStep = 10;
  // When set, every object and frame asks for this menu (a nested workspace
  // inside an independent frame).
  std::string menuForAll;

  // ---- pages
  // Shows a page in the main frame; its frame map as frames when ShowNested
  // is on. An id naming no page shows a fallback page; -1 shows nothing.
  // The same id again only refreshes the current object unless forced.
  // False when showing failed (the workspace is then Broken()).
  bool SetMainPageNumber(int32_t id, bool force = false);
  int32_t MainPageNumber() const { return mainPage_; }
  // The page of the main frame; null when no frame shows the main page.
  TYKApage* MainPage() const;
  TYKAFrame* MainFrame() const { return master_; }
  // The page editing commands work on: the frame last clicked or holding
  // the current object, else the main page, else the first page shown.
  TYKApage* ActivePage() const;
  TYKAFrame* RootFrame() const { return root_.get(); }
  // Shows a page of the document in one frame of the tree (a link aimed at
  // a frame); for the main frame it is SetMainPageNumber. False when the id
  // names no page, the frame is split, or the workspace is broken.
  bool ShowPageInFrame(TYKAFrame& frame, int32_t id);
  // Commits every shown page into the document (pages made for frames stay
  // out of the page list until StoreFramePages).
  void CommitPage();
  // Shows no page; clears the current and edited object and the history.
  void ClosePage();
  void Reset() { ClosePage(); }
  // Any shown page modified, or the frame layout changed.
  bool IsModified() const;
  void SetModified(bool modified);
  // A failure while showing frames: page changes by links, history and the
  // automatic jump are refused until SetMainPageNumber succeeds again.
  bool Broken() const { return broken_; }
  // The page the automatic next page goes to from the page shown (read-only
  // and in active preview); -1 when none.
  int32_t JumpTarget() const { return jumpTarget_; }
  // Registers the pages made for frames in the document's page list.
  void StoreFramePages();
  // Makes the frames shown the main page's frame map: its frame-map object
  // is written (made when it has none; emptied, and the page refers to none,
  // when no frames remain), the pages made for frames join the page list,
  // the page counts as changed for publishing, and it is shown again.
  bool StoreFrameMap();

  // ---- the frame map stream (magic 4660, record size, records in pre-order)
  // Mode 0: a page made only for its frame is written as -1; mode 1: every
  // page that has an id writes it.
  bool SaveFrames(Bytes& out, int mode);
  // An empty stream changes nothing.
  bool LoadFrames(const Bytes& stream, int mode);

  // ---- the current and the edited object
  // Null clears it without an event.
  void SetCurrentObject(Control* object);
  Control* CurrentObject() const { return current_; }
  Control* EditedObject() const { return edited_; }
  void Properties(TYKAoggetto* object) {
    if (OnProperties) OnProperties(object);
  }
  // A frame was clicked: it becomes the active one.
  void ClickFrame(TYKAFrame* frame);
  void DropFile(const std::string& path) {
    if (OnDropFile) OnDropFile(path);
  }
  // The main window's context menu for an object (or a page, or a text box).
  std::string PopupMenuFor(const Control* target) const;

  // ---- links and history
  // Queues the link (`source` null: the workspace itself) and posts its
  // handling; it runs from RunPosted(). Then: the current and edited object
  // are cleared; a page, or the page a special link names (previous, next,
  // target), is shown with AutoJump; an "onclick" asking to print raises
  // OnPrint; OnDoLink is raised (with a null source when the source's page
  // went). A target of another document is ignored.
  void FollowLink(Control* source, TYKAoggetto* target);
  void RunPosted();
  // How posted work reaches the event loop; by default it runs at once.
  std::function<void(std::function<void()>)> post;
  const std::vector<int32_t>& History() const { return history_; }
  // The main page goes on the history (not while going back).
  void PushHistory();
  bool GoBack();
  void ClearHistory() { history_.clear(); }

  // ---- events
  std::function<void(Control*)> OnEditStart, OnEditStop, OnSelectionChange;
  std::function<void(Control* source, TYKAoggetto* target)> OnDoLink;
  // A web or mail address followed in a page being edited: the desktop opens it.
  std::function<void(const std::string& address)> OnOpenAddress;
  std::function<void()> OnPageChanging;  // before the shown page changes
  std::function<void()> OnPageChanged;
  // The frame layout changed (a page shown builds its frames anew, so it is
  // raised then too).
  std::function<void()> OnFrameSetChanged;
  std::function<void(TYKAFrame*)> OnClickFrame;
  std::function<void(TYKAoggetto*)> OnProperties;
  std::function<void(const std::string&)> OnDropFile;
  std::function<void()> OnPrint;  // a link asked to print the page
  // A text box's caret, selection or format changed (the toolbars follow).
  std::function<void(TYKAbox&)> OnTextState;
  // A context menu to show at the pointer, by name.
  std::function<void(const std::string& menu)> OnContextMenu;
  // Text dropped with the right button: the user chooses to move or copy it.
  std::function<TextBoxHost::DropChoice()> OnAskDropChoice;
  // A text box that lost the focus offers to take it back: true when it may
  // and the window gave the keyboard to the box's page.
  std::function<bool(TYKAbox&)> OnRetakeFocus;
  // For the widget that mirrors the tree: told before frames or pages go
  // (let go of them) and after the tree was rebuilt or a page shown.
  std::function<void()> viewChanging, viewChanged;

  // ---- layout
  // The workspace's size; every frame and page is laid out in it.
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  void LayOut();

 private:
  friend class TYKAFrame;
  class Index;
  std::unique_ptr<TYKApage> MakePage();
  // A new page for a frame: `page` shown, or a new page made for the frame.
  void ShowInFrame(TYKAFrame& frame, TYKAtesto* page);
  std::unique_ptr<TYKAFrame> NewFrame(TYKAFrame* parent, int32_t number = -1);
  void BuildFrom(TYKAFrame& frame, const TNonVisCornice& node, int depth);
  // Writes what must be kept of the shown pages before they go.
  void StoreTree();
  void ClearObjects();
  // Reports a failure while showing frames and sets the broken state; false.
  bool ShowingFailed();
  // Writes the frame tree as the main page's frame map (none for a single frame).
  bool WriteFrameMap();
  // The layout changed here: its pages and map go into the document.
  void StoreChangedLayout();
  // `fromWorkspace`: the workspace itself follows it (no jump here).
  void FollowLinkNow(Control* source, TYKApage* sourcePage, bool fromWorkspace, TYKAoggetto* target);
  int32_t SpecialLinkPage(TYKApage* sourcePage, TYKAoggetto& link);
  bool ShowsPage(const TYKApage* page) const;
  void ArmJumpTimer();
  void JumpTimerFired();
  void Changing();
  void Changed();
  void WriteTree(TYKAFrame& frame, int mode, Bytes& out);
  void ApplyModes(TYKApage& page) const;
  TYKAFrame* FindMaster();
  // The frame's page leaves with the frame: forget what pointed into it.
  void ForgetFrame(TYKAFrame& frame);
  void PostDelete(TYKAFrame* parent, TYKAFrame* child);
  // A page going away leaves the index undo steps search.
  void ForgetPage(TYKApage* page);

  TYKAset& doc_;
  ControlFactory& factory_;
  TextMeasurer& measurer_;
  MessageBoxes& messages_;
  TNy100Timer* timers_;
  TNySingleTimer* jumpTimer_ = nullptr;
  std::unique_ptr<Index> index_;  // the pages by index, for undo steps
  std::unique_ptr<TYKAFrame> root_;
  TYKAFrame* master_ = nullptr;
  TYKAFrame* active_ = nullptr;
  Control* current_ = nullptr;
  Control* edited_ = nullptr;
  int32_t mainPage_ = -2;
  int32_t nextNumber_ = 1;
  bool readOnly_ = false, activePreview_ = false;
  bool layoutChanged_ = false;
  bool broken_ = false;
  bool goingBack_ = false;
  int32_t jumpTarget_ = -1;
  std::vector<int32_t> history_;
  std::deque<std::function<void()>> posted_;
  int width_ = 2000, height_ = 2000;  // until the widget says otherwise
};

}  // namespace tolvane
