// The visual objects of a page: the control that shows one stored object
// placed on a page, reads it, paints it, lets the user move, resize, copy and
// edit it, and writes its geometry back. Kinds derive from TMyyVisual.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "page/object_control.h"
#include "richtext/text_point.h"
#include "platform/clipboard.h"

namespace tolvane {

class FileChooser;
class MediaPlayer;
class ProcessRunner;
class TMyyVisual;
class TYKAbox;
class TYKApage;
class TYKAset;

// What the objects reach outside the page: the main window's dialogs and link
// following, the clipboard, and the application's display options.
struct ObjectServices {
  // A double-click: the main window opens the property dialog of the object's kind.
  std::function<void(TYKAoggetto&)> onProperties;
  // A click in preview on a picture or a click zone with a link target.
  std::function<void(int32_t target)> onFollowLink;
  // A click in a read-only page on an object that is itself a link end (an
  // anchor): the workspace follows it from `source`.
  std::function<void(TMyyVisual& source, TYKAoggetto& target)> onFollowObject;
  // The hint of an object whose text the host supplies (a prototype's file
  // placeholder); unset: the object's caption.
  std::function<std::string(TYKAoggetto&)> onGetHint;
  // Anchors stay visible in preview (the workspace's option).
  std::function<bool()> anchorPreview;
  // An independent frame's content: a read-only workspace showing the page
  // the frame names, sized with the control it is put in. Unset, or null
  // returned: the frame is drawn as a bordered area with the page's title.
  std::function<std::unique_ptr<Control>(TYKAoggetto& frameRecord, TYKApage& outerPage)> makeNestedWorkspace;
  Clipboard* clipboard = nullptr;
  bool rolloverAllowed = true;  // hover pictures in preview
  bool dashedFrames = false;    // objects drawn as dashed rectangles only

  // Where a form sent in preview goes. The desktop opens an address with
  // the data of a GET; a form saved into a file asks where.
  ProcessRunner* runner = nullptr;
  FileChooser* files = nullptr;
  // POSTs the data lines to the address in the background.
  std::function<void(const std::string& address, const std::string& data)> postForm;
  // Mails the data to `recipient` in the background; false when it cannot be sent.
  std::function<bool(const std::string& recipient, const std::string& subject, const std::string& body)> mailForm;
  // Plays sound and video in preview inside the page. Unset, or null
  // returned: the desktop's player opens the file instead.
  std::function<std::unique_ptr<MediaPlayer>()> makeMediaPlayer;
};

class TMyyVisual : public ObjectControl {
 public:
  static constexpr int kDefaultSize = 105;
  static constexpr int kParkedLeft = -20000;

  TMyyVisual(TYKAoggetto& object, TYKApage& page, ObjectServices& services);

  TYKApage& Page() const { return page_; }
  TYKAset& Document() const;
  TYKAoggetto* StoredObject() const { return stored_; }
  // Lies freely on the page, over its text, at absolute coordinates.
  virtual bool Free() const;

  // Binds the control to `object` and builds it from it.
  void SetStoredObject(TYKAoggetto& object);
  // Creates the kind's parts from the stored object, then refreshes.
  virtual void Build() { Refresh(); }
  // Re-reads the stored object (size, texts, hint).
  virtual void Refresh() {}
  // Writes geometry and kind data back into the stored object.
  virtual void StoreToObject() {}
  // Records the undo step of a property change.
  void MakeUndoStep() { RecordUndo(*this, UndoCaption()); }
  virtual std::string UndoCaption() const { return "Modifier un objet"; }
  // 0: the width of the parent's client area.
  virtual void Layout(int availableWidth);
  // An inline object leaves its place until the text places it again.
  void Unplace(bool reread);
  virtual void FollowLink() {}
  // The value a form field would submit (document bytes); empty for kinds
  // that submit nothing. A drop-down list's second value is the text shown.
  virtual std::string GetValue() const { return {}; }
  virtual std::string GetSecondValue() const { return {}; }
  virtual void SetValue(std::string_view /*value*/) {}
  // Clears the value (a form's reset).
  virtual void ResetValue() {}
  virtual bool CopyToClipboard() { return false; }
  virtual bool CanPaste(const std::string& /*format*/) const { return false; }
  virtual bool Paste() { return false; }

  // The hint shown over the object ("short|long" splits it).
  const std::string& Hint() const { return hint_; }
  // Its short part, shown when the pointer rests over the object.
  std::string HintAt(Point /*local*/) const override { return hint_.substr(0, hint_.find('|')); }
  int AvailableWidth() const { return availableWidth_; }

  void PlaceOnPage(int clientWidth, int clientHeight) override;
  void StoredObjectRestored(int selectedPart) override;
  bool ShowsKindOf(const TYKAoggetto& object) const override;

  // The object changed its own size (a mode change, a new look, new
  // properties): an inline object's line is laid out again around it.
  void SizeChanged();

  // An inline object of a text being edited: selects it in its text box as
  // one character and gives that box the focus, so that the text's commands
  // (cut, copy, delete) act on it. False for a free object, in preview, or
  // when the object is not in an editable text.
  bool SelectInBox();

  // Whether entering or leaving preview refreshes the object.
  bool refreshOnModeChange = false;

 protected:
  ObjectServices& services_;
  std::string hint_;
  Point lastPointer_{-1, -1};
  int availableWidth_ = 0, availableHeight_ = 0;
  // The page area's client size, for positions kept in percent.
  int pageWidth_ = 0, pageHeight_ = 0;

  // The page area's client height, for heights kept in percent; 0 while the
  // page has none yet.
  int PageAreaHeight() const;
  // A size the user gave the object, as the record keeps it in percent: of
  // the available width and of the page area's height (`fallback` where
  // there is nothing to measure against).
  Point SizeInPercent(int width, int height, Point fallback) const;

  BodyMove BodyMoveKind() const override { return BodyMove::Object; }
  bool PlacedInline() const override { return !Free(); }
  void BeginResize() override;
  void EndResize() override;
  void MouseDown(const MouseEvent& e) override;
  void MouseMove(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;
  void DoubleClick(const MouseEvent& e) override;
  bool KeyDown(const KeyEvent& key) override;
  bool KeyPress(unsigned char c) override;

  // The text box that holds an inline object and the paragraph it stands
  // in there; null and -1 when it lies freely or nowhere yet.
  TYKAbox* InlineBox() const;
  int FindInlineParagraph() const;
  // Lays the paragraph out again around the object's present size.
  void RelayInlineParagraph(int paragraph);
  // Where an inline object of an editable text stands in it: paragraph and
  // character; paragraph -1 when it is not such an object.
  TextPoint PlaceInEditableText() const;

 private:

  TYKApage& page_;
  TYKAoggetto* stored_ = nullptr;
  int shownClass_ = -1;  // the class of control its kind asked for when it was bound
  // Where an inline object stood when a resize began.
  int inlineParagraph_ = -1;
  bool ignoreNextRelease_ = false;
};

}  // namespace tolvane
