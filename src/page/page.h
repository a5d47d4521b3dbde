// The page surface. It never edits the stored page: showing a page takes a
// working copy of it and of every object it uses, shows the copy's text in a
// box with the objects as controls, and committing writes the copy back into
// the document under the ids the objects then have.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "controls/drag_host.h"
#include "model/undo.h"
#include "page/background.h"
#include "page/object_control.h"
#include "page/page_text_box.h"
#include "platform/control.h"
#include "richtext/document_markup_host.h"
#include "richtext/text_box_host.h"

namespace tolvane {

class TYKAset;
class TYKAtesto;
class TYKAoggetto;
class TextMeasurer;

// The picture stored in `slot` as a background to tile; empty when there is none.
BackgroundPicture LoadBackgroundPicture(TYKAset& doc, int32_t slot);

struct SearchOptions {
  bool matchCase = false;
  bool wholeWord = false;
};

class TYKApage : public ScrollBox, public ControlIndexOwner, public DragHostProvider {
 public:
  using BoxMaker = std::function<std::unique_ptr<PageTextBox>(TYKApage&, MarkupHost&)>;
  // `makeBox` gives the box that shows the text; by default a PageBox.
  TYKApage(TYKAset& doc, ControlFactory& factory, TextMeasurer& measurer, BoxMaker makeBox = {});
  ~TYKApage() override;

  // ---- showing and committing
  // A registered page gets a working copy; none gives a new page. An
  // unregistered page object is copied too and becomes a new page. Returns
  // the working copy.
  TYKAtesto* ShowPage(TYKAtesto* page);
  // A page object of the caller's, edited itself and registered on commit.
  TYKAtesto* ShowPage(std::unique_ptr<TYKAtesto> page);
  // Writes the working copy back, once per shown page; false when nothing was written.
  bool CommitPage();
  // Drops the working copy and every control of the page.
  void ClosePage();
  void ShowBackground(const TYKAtesto& page);

  TYKAset& Document() const { return doc_; }
  TYKAtesto* WorkingCopy() const { return working_; }
  TYKAtesto* PageObject() const { return pageObject_; }
  int32_t PageSlot() const { return pageSlot_; }
  bool IsNewPage() const { return newPage_; }
  PageTextBox* TextBox() const { return box_.get(); }
  TYKAsfondo* Background() const { return background_; }
  TYKAundoIndiciList& ControlIndex() override { return controls_; }
  // What the page's boxes read their markup with, and what their editing reports to:
  // the cells of tables are boxes of the page too.
  MarkupHost& Markup() { return markupHost_; }
  TextBoxHost& BoxHost() { return textHost_; }
  // The controls of one object of the working copy; null for none.
  ObjectControl* ControlOf(const TYKAoggetto& copy) const;
  // A new control for the object `old` shows (whose kind changed), in its
  // place: the same index, the same character of the text, the same lists.
  // `old` is gone afterwards.
  ObjectControl* RemakeControl(ObjectControl& old);

  // ---- the objects placed freely on the page, back to front
  const std::vector<ObjectControl*>& EmbeddedObjects() const { return embedded_; }
  void AddEmbedded(ObjectControl* control);
  void BringEmbeddedToFront(ObjectControl* control);
  void SendEmbeddedToBack(ObjectControl* control);
  // Puts the free objects in this order (undo of a stacking change).
  void SetEmbeddedOrder(const std::vector<int>& controlIndexes);
  const std::vector<ObjectControl*>& HeaderFooterObjects() const { return headerFooter_; }

  // ---- what the objects on the page work with (the workspace's part of it
  // until a workspace of frames hosts the page)
  DragHost* HostForObjects() override { return &objectsHost_; }
  TDragCustomControl* EditedObject() const { return edited_; }
  TDragCustomControl* CurrentObject() const { return current_; }
  // A control that goes stops being the edited or the current object.
  void ForgetObject(const Control* control);
  std::function<void(TDragCustomControl&)> onEditStart, onEditStop, onSelectionChange;
  // Where undo steps find the page: its index in its frame set, then the
  // frame set's index in the document's list; empty outside any frame set.
  std::vector<int> UndoPath() const;

  // ---- reading
  bool FindText(std::string_view text, SearchOptions options = {});
  void ResetSearch() { search_ = {}; }
  // The anchor with `number` in the page's text: the caret goes before it.
  // A missing one is reported (outside read mode) when `warn` says so.
  bool GoToAnchor(int number, bool warn = true);
  // The names of the page's objects of a kind, after "frame" + separator
  // when the page is inside a named frame.
  void ObjectsOfKind(int kind, std::vector<std::string>& names, std::string_view frameName = {}) const;

  // ---- modes
  void SetReadMode(bool on);
  bool ReadMode() const { return readMode_; }
  void SetPreview(bool on);
  bool Preview() const { return preview_; }
  void SetScrollBarMode(uint8_t mode);
  bool ScrollBarsShown() const { return scrollBars_; }
  void SetDisplayFlag(bool on) { display_ = on; }

  bool modified = false;
  // Closing the page empties the document's undo list (its steps find pages
  // by their places, which another page takes next).
  bool clearsUndoOnClose = true;
  static constexpr int kWheelStep = 100;
  // Typing options of the workspace.
  bool autoQuotes = false, wrapperMode = false;
  // The text changed by an edit (the window marks the page modified).
  std::function<void()> onTextChanged;
  // A paste added paragraph styles to the document (the style list follows).
  std::function<void()> onStylesChanged;
  // The caret, the selection or the format of a box of the page changed:
  // the window's format toolbars follow.
  std::function<void(TYKAbox&)> onTextState;
  // A context menu asked for over a box: by name, or empty for the menu of
  // the box's place (its frame's or its object's).
  std::function<void(TYKAbox&, const std::string& menu)> onContextMenu;
  // The same, over one of the page's objects (a picture, a field, a zone).
  std::function<void(TDragCustomControl&)> onObjectMenu;
  // A control is no longer current or edited here (it is taken out or goes).
  std::function<void(const Control*)> onForgetObject;
  // Text dropped with the right button: moved, copied or left, as the user chooses.
  std::function<TextBoxHost::DropChoice()> onAskDropChoice;
  // A caret tick of a box that lost the focus: true when the window gave it back.
  std::function<bool(TYKAbox&)> onRetakeFocus;
  // A link of a box followed (F2, a double click, a click in preview): the
  // workspace follows it from the box to the object the link names.
  std::function<void(TYKAbox&, TYKAoggetto* target)> onFollowLink;
  // A web or mail address followed in an editable box: the desktop opens it.
  std::function<void(const std::string& address)> onOpenAddress;

 protected:
  bool Wheel(int delta, Point local) override;
  void ScrollChanged() override { PlaceBackground(); }
  void BoundsChanged() override {
    if (box_) box_->FitToPage(Width());
    PlaceBackground();
    PlaceEmbedded();
  }

 private:
  struct Copy {
    std::unique_ptr<TYKAoggetto> object;
    int32_t origin;                  // the document object it copies, or -1
    const TYKAoggetto* original;     // that object itself: its slot may go to another
  };
  class WorkingForm;  // the markup conversions' view of this page
  class ObjectsHost : public DragHost {
   public:
    explicit ObjectsHost(TYKApage& page) : page_(page) {}
    void RecordUndo(TDragCustomControl& subject, const std::string& caption) override;
    void EditStart(TDragCustomControl& control) override;
    void EditStop(TDragCustomControl& control) override;
    void SetCurrentObject(TDragCustomControl& control) override;
    TDragCustomControl* CurrentObject() const override { return page_.current_; }
    void ObjectRestacked(TDragCustomControl& control, bool toFront) override;
    void ContextMenu(TDragCustomControl& target) override {
      if (page_.onObjectMenu) page_.onObjectMenu(target);
    }

   private:
    TYKApage& page_;
  };
  // What the text box's editing works with: undo steps through the page's
  // place in its frame set, the page's objects and links.
  class TextHost : public TextBoxHost {
   public:
    explicit TextHost(TYKApage& page) : page_(page) {}
    void RecordTextUndo(TYKAbox& box, TextSnapshot snapshot, const std::string& caption) override;
    void ObjectsRemoved(TYKAbox& box, const std::vector<MarkupObject*>& objects) override;
    MarkupObject* PlaceObject(TYKAbox& box, TYKAoggetto& object, bool takeFocus) override;
    int32_t LinkValueOf(TYKAbox& box, TYKAoggetto* link) override;
    bool AutoQuotes() const override { return page_.autoQuotes; }
    bool WrapperMode() const override { return page_.wrapperMode; }
    void TextChanged(TYKAbox& box) override;
    void FormatChanged(TYKAbox& box) override { Tell(box); }
    void ContextMenu(TYKAbox& box, Point at, Menu menu, int32_t link) override;
    void SelectionChanged(TYKAbox& box) override { Tell(box); }
    void FollowLink(TYKAbox& box, int32_t link) override;
    std::string LinkHint(TYKAbox& box, int32_t link) override;
    bool DropText(TYKAbox& box, TextPoint at, bool copy) override;
    bool DropTextInto(TYKAbox& source, TYKAbox& target, TextPoint at, bool copy) override;
    DropChoice AskDropChoice(TYKAbox& box) override;
    bool RetakeFocus(TYKAbox& box) override;

   private:
    void Tell(TYKAbox& box) {
      if (page_.onTextState) page_.onTextState(box);
    }
    TYKApage& page_;
  };
  // Free objects at their places for the page's client size.
  void PlaceEmbedded();
  // A registered object named again shares its first copy unless `shared`
  // is false (an embedded object: each control needs a record of its own).
  TYKAoggetto* AddCopy(const TYKAoggetto& original, bool shared = true);
  std::string TakeWorkingText(const TYKAtesto& text, std::vector<ObjectControl*>* into);
  ObjectControl* MakeControl(TYKAoggetto& copy);
  std::unique_ptr<ObjectControl> CreateControl(TYKAoggetto& copy);
  // The control leaves every list of the page when it goes.
  void Watch(ObjectControl& control);
  size_t SplitPageObjects(const std::string& text);
  std::optional<int32_t> CommitObject(TYKAoggetto& copy);
  // The original of a copy while it is still the same object, in use.
  TYKAoggetto* LiveOriginal(const Copy& copy) const;
  TYKAoggetto* Live(int32_t id, const TYKAoggetto* object) const;
  void ShowWorkingCopy();
  void PlaceBackground();
  void AutoTitle(TYKAtesto& page);
  void FreeOldObjects(std::string_view storedMarkup);
  void ApplyScrollBars();

  TYKAset& doc_;
  ControlFactory& factory_;
  BoxMaker makeBox_;
  DocumentMarkupHost markupHost_;

  ObjectsHost objectsHost_{*this};
  TextHost textHost_{*this};
  TDragCustomControl* edited_ = nullptr;
  TDragCustomControl* current_ = nullptr;
  TYKAundoIndiciList controls_;
  std::vector<ObjectControl*> embedded_;
  std::vector<ObjectControl*> headerFooter_;
  std::vector<ObjectControl*> objectControls_;  // every control the page made, owned by it
  std::vector<Copy> copies_;
  std::map<const TYKAoggetto*, int32_t> committed_;  // copies written in this commit
  std::map<int32_t, size_t> copiedFrom_;            // document id -> index in copies_
  // Where earlier commits of this showing wrote each working object: a later
  // commit writes there again instead of registering it anew.
  struct Written {
    int32_t id;
    const TYKAoggetto* object;
  };
  std::map<const TYKAoggetto*, Written> written_;
  // The stored page's record as this showing's last commit left it: what
  // differs from it later was changed by others (the frame map, a title) and is kept.
  std::vector<uint8_t> storedAfterCommit_;
  std::unique_ptr<PageTextBox> box_;
  TYKAsfondo* background_ = nullptr;
  std::unique_ptr<TYKAtesto> ownWorking_;  // the working copy while it is ours
  TYKAtesto* working_ = nullptr;
  TYKAtesto* pageObject_ = nullptr;
  int32_t pageSlot_ = -1;
  bool newPage_ = false;
  bool done_ = false;      // committed, and unchanged since
  bool sealed_ = false;    // never to be written back in this showing
  bool readOnly_ = false;  // locked or unreadable: shown, never written back

  struct Search {
    int paragraph = 0;
    int from = 0;
    bool active = false;
  } search_;
  uint8_t scrollBarMode_ = 3;
  bool readMode_ = false, preview_ = false, display_ = true, scrollBars_ = true;
};

}  // namespace tolvane
