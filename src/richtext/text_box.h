// The control that shows one formatted text: a page's body text (a page box,
// whose height follows its text and which the page scrolls) or a table cell
// (a cell box, whose height is set to its text). It holds the paragraphs,
// lays them out to its layout width, paints what the clip asks for and maps
// between character positions and pixels. The host window only forwards
// events to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <string_view>

#include "controls/drag_control.h"
#include "richtext/text_layout.h"
#include "richtext/text_paint.h"
#include "richtext/text_point.h"
#include "richtext/text_positions.h"
#include "richtext/text_reader.h"
#include "richtext/tiled_picture.h"

namespace tolvane {

class TextBoxHost;
class TNy100Timer;
class TNySingleTimer;
class TYKAParaAttributes;
class TYKATextAttributes;

// Paragraphs as they were before an edit, for undo to put back.
struct TextSnapshot {
  TextPoint anchor, caret;  // the selection's two ends
  int first = 0;            // the first paragraph saved
  int saved = 0;            // how many
  int total = 0;            // how many the box had then
  std::string markup;       // the saved paragraphs, ended by a 0 byte
  bool deletion = false;    // taken before a deletion (its objects come back with it)
};

class TYKAbox : public TDragCustomControl {
 public:
  explicit TYKAbox(MarkupHost& host);
  ~TYKAbox() override;

  // A page box fills its page: the focus gives it the caret, never the
  // handles of an object that can be resized.
  void Select() override {
    if (cellBox_) TDragCustomControl::Select();
  }
  void Deselect() override {
    if (cellBox_) TDragCustomControl::Deselect();
  }

  // ---- the text
  // Reads the shared header, the box's own text and the shared footer, and lays them out.
  void LoadText(std::string_view leading, std::string_view own, std::string_view trailing);
  // The box's own text from paragraphs read already (a table's cell); none
  // gives the cell's empty text.
  void LoadParagraphs(ParagraphList own);
  TextParagraphs& Paragraphs() { return text_; }
  const TextParagraphs& Paragraphs() const { return text_; }

  // ---- what sort of box
  void SetCellBox(bool cell) { cellBox_ = cell; }
  bool IsCellBox() const { return cellBox_; }
  // A cell whose height its table sets (to its row's) instead of its text.
  void SetFollowTextHeight(bool follow) { followTextHeight_ = follow; }
  // Added to both margins and to the first paragraph's space before (cells only).
  void SetCellPadding(int pixels) { cellPadding_ = pixels; }
  // The document's global top margin; -1 when it has none (8 pixels then).
  void SetGlobalTopMargin(int32_t margin) { globalMargin_ = margin; }
  Colour backgroundColour = 0xF0F0F0;
  // Nothing is filled behind the text: what lies under the box shows.
  bool noBackground = false;
  // The background picture of the object the box shows, tiled behind the text.
  TiledPicture backgroundPicture;
  // Masks of background_mode: fixed in the window, drawn once. -1 counts as none.
  int32_t backgroundMode = 0;
  // The document's option for cells: their tiles start at their own corner
  // instead of continuing the page's pattern.
  bool fixedCellBackground = false;
  // Where the window shows the page box (its scroll position): the anchor of a fixed picture.
  Point viewOrigin;
  // Covered with a cross-hatch and shown without frames, outside preview.
  bool locked = false;
  void SetPreview(bool preview) override;

  // ---- frames of tables and cells, shown while the workspace shows boundaries
  // A table draws itself raised, a cell sunken, as many pixels deep as the
  // border is wide; a cell without a border gets a dotted outline unless the
  // workspace is read-only.
  virtual bool IsTableBox() const { return false; }
  int borderWidth = 0;
  bool showBoundaries = true;
  bool readOnlyWorkspace = false;

  // ---- layout
  // Lays everything out again when the width changes.
  void SetLayoutWidth(int width);
  int LayoutWidth() const { return layoutWidth_; }
  // The widest line that text which could not be broken asks for; -1 before any.
  int NeededWidth() const { return neededWidth_; }
  // Where the text ends, without the last paragraph's space after.
  int TextHeight() const;
  void LayoutAll();
  // Lays out paragraphs first..last from the first one's top and moves the
  // ones after them by how much the range grew or shrank.
  void LayoutRange(int first, int last);
  // Reads paragraphs first..last again from their markup, so that every
  // character is measured again (after a change of fonts), and lays them out.
  void RereadRange(int first, int last);
  // While locked the box neither paints nor tells its extent; the last
  // unlock tells the extent and repaints: the whole box, or with
  // `wholeBox` false only what the changes made meanwhile laid out again.
  void LockPaint() { ++paintLock_; }
  void UnlockPaint(bool wholeBox = true);
  int PaintLockCount() const { return paintLock_; }
  // The needed width or the text height may have changed (a page box: the
  // page sets its scroll ranges).
  std::function<void()> onExtentChanged;

  // ---- positions
  CharPosition PositionOf(int paragraph, int character) const { return tolvane::PositionOf(text_.paragraphs, paragraph, character); }
  CharPosition HitTest(Point local) const { return tolvane::HitTest(text_.paragraphs, local); }
  CaretMove MoveLeft(const CharPosition& from) const { return tolvane::MoveLeft(text_, from); }
  CaretMove MoveRight(const CharPosition& from) const { return tolvane::MoveRight(text_, from); }
  CaretMove MoveUp(const CharPosition& from, int x) const { return tolvane::MoveUp(text_, from, x); }
  CaretMove MoveDown(const CharPosition& from, int x) const { return tolvane::MoveDown(text_, from, x); }

  // ---- selection: the ends in either order
  void SetSelection(int fromParagraph, int fromCharacter, int toParagraph, int toCharacter);
  // Both ends at the caret.
  void ClearSelection();
  // The selection as painted: start before end, empty without one.
  const TextSelection& Selection() const { return selection_; }

  // ---- editing: the anchor (where a selection started) and the caret
  TextPoint Anchor() const { return anchor_; }
  TextPoint Caret() const { return caret_; }
  TextPoint SelectionStart() const { return std::min(anchor_, caret_); }
  TextPoint SelectionEnd() const { return std::max(anchor_, caret_); }
  bool HasSelection() const { return anchor_ != caret_; }
  // The caret moves there; with `extend` the anchor stays (the selection
  // grows or shrinks), without it both ends go there.
  void SetCaret(TextPoint caret, bool extend = false);
  void SelectRange(TextPoint anchor, TextPoint caret);
  // Within the text: a paragraph that exists, a character of it or its end.
  TextPoint Clamp(TextPoint at) const;
  int ParagraphCount() const { return static_cast<int>(text_.paragraphs.size()); }
  TYKAparag& Paragraph(int index) { return *text_.paragraphs[static_cast<size_t>(index)]; }
  const TYKAparag& Paragraph(int index) const { return *text_.paragraphs[static_cast<size_t>(index)]; }
  // The first and one past the last paragraph of the box's own text.
  int FirstOwn() const { return text_.leadingShared; }
  int EndOwn() const { return ParagraphCount() - text_.trailingShared; }

  // The character and the paragraph commands; none while the paint lock is held.
  TYKATextAttributes* TextAttributes();
  TYKAParaAttributes* ParaAttributes();
  void SetTextHost(TextBoxHost* host) { textHost_ = host; }
  TextBoxHost* TextHost() const { return textHost_; }
  MarkupHost& Markup() { return host_; }

  // ---- input: keys, the mouse and the caret
  bool KeyDown(const KeyEvent& key) override;
  bool KeyPress(unsigned char c) override;
  void MouseDown(const MouseEvent& e) override;
  void MouseMove(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;
  void DoubleClick(const MouseEvent& e) override;
  CursorShape CursorAt(Point local) const override;
  // Over a link: where it leads.
  std::string HintAt(Point local) const override;
  void FocusChanged(bool focused) override;
  // Text can be changed here: not in preview, not locked.
  bool Editable() const { return !Preview() && !locked; }
  // Moves the selection ends as the key does; false when the key is no move.
  bool Navigate(Key key, Modifiers modifiers);
  // The link value under a point of the box, -1 for none.
  int32_t LinkAtPoint(Point local) const;
  // The misspelled word at `at` (its run of marks), empty when it has none.
  std::pair<TextPoint, TextPoint> MarkedWordAt(TextPoint at) const;
  // The first character of the word at `at`; the end of that word and the
  // blanks after it.
  TextPoint WordStart(TextPoint at) const;
  TextPoint WordEnd(TextPoint at) const;
  // Every caret blinks on one 500 ms timer of this service (none: no blinking).
  static void SetBlinkService(TNy100Timer* service);
  // Where the caret is drawn, and whether it is drawn now.
  Rect CaretRect() const;
  bool CaretOn() const { return caretOn_; }
  // Shows the caret at its position and brings it into view.
  void ShowCaret();
  void HideCaret();
  // The text changed under the pointer: a press, a selection or a drag in
  // progress ends (its places may be gone).
  void EndPointerGesture();
  // Brings a rectangle of the box into view: a page box scrolls its page, a
  // box inside another (a cell) asks the one that holds it.
  virtual void ShowRect(const Rect& r);
  // Files from the desktop dropped at a point of the box: an editable box
  // takes the focus with the caret there, where they will be inserted.
  void FilesDroppedAt(Point local);
  // Where dragged text would be dropped into this box; none hides the mark.
  void ShowDropMark(std::optional<TextPoint> at);

  // ---- undo
  // Paragraphs first..last as they are now, with the selection.
  TextSnapshot TakeSnapshot(int first, int last, bool deletion = false) const;
  // Takes a snapshot of first..last and hands it to the host as one step.
  void RecordUndo(int first, int last, const std::string& caption, bool deletion = false);
  // Puts the snapshot's paragraphs back in place of those that now stand
  // where it was taken (as many more or fewer as the text gained or lost
  // since), restores the selection and lays them out. Returns the snapshot
  // of what it replaced, which takes the text forward again.
  TextSnapshot RestoreSnapshot(const TextSnapshot& snapshot);
  // Paragraphs [first, first + count) replaced by those read from `markup`
  // (tables by their tags, or with their cells inline), as the box's own
  // text; returns how many were read. They are laid out, the rest shifted.
  int ReplaceParagraphs(int first, int count, std::string_view markup, bool tablesInline = false);
  // The same with paragraphs read already.
  int ReplaceParagraphs(int first, int count, ParagraphList read);

 protected:
  void Paint(Canvas& canvas) override;

 private:
  int FirstTop() const;
  void PaintFrames(Canvas& canvas);
  // Moves the controls of the objects in paragraphs first..last to where their characters stand.
  void PlaceObjects(int first, int last);
  // Down to `oldBottom` too, where the text ended before it got shorter.
  void InvalidateBands(int first, int last, int oldBottom);
  // Text laid out again there: painted again now, or once the paint lock goes.
  void InvalidateText(const Rect& r);
  void PaintBackground(Canvas& canvas, const Rect& clip);
  // Where this box lies in the page box that holds it (its own corner when none does).
  Point OffsetInPage() const;
  // The framework's objects inside the selection show their handles greyed.
  void GrayObjectsInSelection(bool everywhere = false);
  void ExtentChanged();
  bool PageBoxEditable() const { return !cellBox_ && !Preview(); }

  // The painted selection follows the two ends.
  void SelectionChanged();
  // ---- input
  TextPoint PointAt(Point local) const;
  bool InOwnText(TextPoint at) const { return at.paragraph >= FirstOwn() && at.paragraph < EndOwn(); }
  bool InsideSelection(TextPoint at) const { return HasSelection() && at >= SelectionStart() && at < SelectionEnd(); }
  // One caret move from `from` by `key`; codes of the moves that stop.
  TextPoint Moved(TextPoint from, Key key, bool word, int* code) const;
  void FollowLinkAt(int32_t link);
  // A caret move that stopped with `code`: a cell hands it to its table, a
  // table reached from the text takes the caret into its cells.
  bool EnterOrLeaveTable(int code);
  void BlinkTick();
  static void ForgetBlinkOwner(const TYKAbox* box);
  Rect DropRect() const;
  // The editable box under a point of this one (this box, a cell, the box
  // that holds this one) that dragged text can be dropped into.
  TYKAbox* DropTargetAt(Point local);
  std::optional<TextPoint> dropMark_;
  struct Input {
    bool selecting = false, pressed = false, dragPending = false, doubleClick = false;
    bool dragging = false;  // the selected text is being dragged
    TextPoint dropAt;
    TYKAbox* dropBox = nullptr;  // where it would go; null: this box
    Point pressPoint;
    TextPoint pressAt;
    MouseButton button = MouseButton::None;
  } input_;
  bool caretOn_ = false, caretWanted_ = false;
  // The focus went elsewhere while the caret was shown: ticks offer it back.
  bool focusLost_ = false;
  mutable int tableReached_ = -1;  // the table paragraph the last move stopped at

  MarkupHost& host_;
  TextBoxHost* textHost_ = nullptr;
  std::unique_ptr<TYKATextAttributes> textAttributes_;
  std::unique_ptr<TYKAParaAttributes> paraAttributes_;
  TextPoint anchor_, caret_;
  int grayedFirst_ = -1, grayedLast_ = -1;  // the paragraphs of the selection objects were greyed in
  TextParagraphs text_;
  int layoutWidth_ = 0;
  int neededWidth_ = -1;
  int paintLock_ = 0;
  // What the paint lock held back: text to paint again, the whole box, the extent.
  Rect lockedDirty_;
  bool lockedWhole_ = false, extentPending_ = false;
  bool cellBox_ = false;
  bool followTextHeight_ = true;
  int cellPadding_ = 0;
  int32_t globalMargin_ = -1;
  TextSelection selection_;
  // How far any paragraph laid out since the last full layout paints above
  // and below its top: painting searches the tops (kept in order) that far.
  int rise_ = 0, reach_ = 0;
};

}  // namespace tolvane
