// The control that shows one formatted text: a page's body text (a page box,
// whose height follows its text and which the page scrolls) or a table cell
// (a cell box, whose height is set to its text). It holds the paragraphs,
// lays them out to its layout width, paints what the clip asks for and maps
// between character positions and pixels. The host window only forwards
// events to it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "controls/drag_control.h"
#include "richtext/text_layout.h"
#include "richtext/text_paint.h"
#include "richtext/text_positions.h"
#include "richtext/text_reader.h"
#include "richtext/tiled_picture.h"

namespace tolvane {

class TYKAbox : public TDragCustomControl {
 public:
  explicit TYKAbox(MarkupHost& host) : host_(host) {}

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
  TextParagraphs& Paragraphs() { return text_; }
  const TextParagraphs& Paragraphs() const { return text_; }

  // ---- what sort of box
  void SetCellBox(bool cell) { cellBox_ = cell; }
  bool IsCellBox() const { return cellBox_; }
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
  bool showBoundaries = false;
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
  // unlock repaints and tells.
  void LockPaint() { ++paintLock_; }
  void UnlockPaint();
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
  void ClearSelection();
  const TextSelection& Selection() const { return selection_; }

 protected:
  void Paint(Canvas& canvas) override;

 private:
  int FirstTop() const;
  void PaintFrames(Canvas& canvas);
  // Moves the controls of the objects in paragraphs first..last to where their characters stand.
  void PlaceObjects(int first, int last);
  // Down to `oldBottom` too, where the text ended before it got shorter.
  void InvalidateBands(int first, int last, int oldBottom);
  void PaintBackground(Canvas& canvas, const Rect& clip);
  // Where this box lies in the page box that holds it (its own corner when none does).
  Point OffsetInPage() const;
  // The framework's objects inside the selection show their handles greyed.
  void GrayObjectsInSelection();
  void ExtentChanged();
  bool PageBoxEditable() const { return !cellBox_ && !Preview(); }

  MarkupHost& host_;
  TextParagraphs text_;
  int layoutWidth_ = 0;
  int neededWidth_ = -1;
  int paintLock_ = 0;
  bool cellBox_ = false;
  int cellPadding_ = 0;
  int32_t globalMargin_ = -1;
  TextSelection selection_;
  // How far any paragraph laid out since the last full layout paints above
  // and below its top: painting searches the tops (kept in order) that far.
  int rise_ = 0, reach_ = 0;
};

}  // namespace tolvane
