#include "objects/visual.h"

#include <algorithm>

#include "model/document.h"
#include "objects/visual_factory.h"
#include "page/page.h"
#include "page/page_box.h"
#include "platform/messages.h"
#include "richtext/text_box.h"

namespace tolvane {

TMyyVisual::TMyyVisual(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : ObjectControl(object), services_(services), page_(page) {
  SetBounds(Rect::Sized(0, 0, kDefaultSize, kDefaultSize));
}

TYKAset& TMyyVisual::Document() const { return page_.Document(); }

bool TMyyVisual::Free() const {
  const auto& free = page_.EmbeddedObjects();
  return std::find(free.begin(), free.end(), this) != free.end();
}

void TMyyVisual::SetStoredObject(TYKAoggetto& object) {
  if (&object == stored_) return;
  stored_ = &object;
  shownClass_ = static_cast<int>(VisualClassOf(object.Kind(), object.State()));
  Build();
}

void TMyyVisual::Layout(int availableWidth) {
  availableWidth_ = availableWidth > 0 ? availableWidth : (Parent() ? Parent()->Width() : 0);
}

void TMyyVisual::Unplace(bool /*reread*/) {
  if (Free()) {
    Document().messages().ShowWarning("Not implemented still...");
    return;
  }
  // Its line is laid out again at the object's present size; the object
  // then waits out of sight until the text places it again.
  RelayInlineParagraph(FindInlineParagraph());
  const Rect b = Bounds();
  SetBounds(Rect::Sized(kParkedLeft, b.top, b.Width(), b.Height()));
}

void TMyyVisual::PlaceOnPage(int clientWidth, int clientHeight) {
  pageWidth_ = clientWidth;
  pageHeight_ = clientHeight;
  Layout(0);
}

bool TMyyVisual::ShowsKindOf(const TYKAoggetto& object) const {
  return shownClass_ < 0 || static_cast<int>(VisualClassOf(object.Kind(), object.State())) == shownClass_;
}

void TMyyVisual::StoredObjectRestored(int) {
  Build();
  Layout(availableWidth_);
  // Back at its old size, an inline object gives its line its old height.
  if (!Free()) RelayInlineParagraph(FindInlineParagraph());
}

TYKAbox* TMyyVisual::InlineBox() const { return dynamic_cast<TYKAbox*>(Parent()); }

int TMyyVisual::FindInlineParagraph() const {
  const TYKAbox* box = InlineBox();
  if (!box) return -1;
  const auto& ps = box->Paragraphs().paragraphs;
  const MarkupObject* self = this;
  for (size_t i = 0; i < ps.size(); ++i)
    if (std::find(ps[i]->objects.begin(), ps[i]->objects.end(), self) != ps[i]->objects.end())
      return static_cast<int>(i);
  return -1;
}

TextPoint TMyyVisual::PlaceInEditableText() const {
  const TYKAbox* box = InlineBox();
  if (!box || Free() || Preview() || Inactive() || !box->Editable()) return {-1, 0};
  const int p = FindInlineParagraph();
  if (p < 0) return {-1, 0};
  const TYKAparag& para = box->Paragraph(p);
  const MarkupObject* self = this;
  for (size_t i = 0; i < para.text.size(); ++i)
    if (para.ObjectOf(i) == self) return {p, static_cast<int>(i)};
  return {-1, 0};
}

bool TMyyVisual::SelectInBox() {
  const TextPoint at = PlaceInEditableText();
  if (at.paragraph < 0) return false;
  TYKAbox* box = InlineBox();
  box->SetFocus();
  box->SelectRange(at, {at.paragraph, at.character + 1});
  return true;
}

// Keys on an inline object go on in its text, never to wherever the text's
// caret was left: arrows, Delete and Backspace select the object there as one
// character (the next keys act on that selection); the other editing keys
// do nothing; a typed character goes in just after the object.
bool TMyyVisual::KeyDown(const KeyEvent& key) {
  if (PlaceInEditableText().paragraph < 0) return false;
  switch (key.key) {
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
    case Key::Delete:
    case Key::Backspace:
      // A key a part of the object (a table's cell, a picture's zone) left
      // unhandled stops here: it neither selects the object nor reaches the text.
      if (key.modifiers.shift || !Focused()) return true;
      SelectInBox();
      return true;
    case Key::Enter:
    case Key::Home:
    case Key::End:
    case Key::PageUp:
    case Key::PageDown:
    case Key::Insert: return true;
    default: return false;
  }
}

bool TMyyVisual::KeyPress(unsigned char c) {
  const TextPoint at = PlaceInEditableText();
  if (at.paragraph < 0 || c < 32) return false;
  if (!Focused()) return true;  // left unhandled by a part of the object
  TYKAbox* box = InlineBox();
  box->SetFocus();
  box->SetCaret({at.paragraph, at.character + 1});
  return box->KeyPress(c);
}

void TMyyVisual::RelayInlineParagraph(int paragraph) {
  TYKAbox* box = InlineBox();
  if (!box || paragraph < 0) return;
  box->LayoutRange(paragraph, paragraph);
}

void TMyyVisual::SizeChanged() {
  if (!Free()) RelayInlineParagraph(FindInlineParagraph());
}

int TMyyVisual::PageAreaHeight() const {
  if (pageHeight_ > 0) return pageHeight_;
  // A page not sized yet is one pixel high at most: no height to measure against.
  return page_.Height() > 1 ? page_.Height() : 0;
}

Point TMyyVisual::SizeInPercent(int width, int height, Point fallback) const {
  const int available = AvailableWidth() > 0 ? AvailableWidth() : page_.Width();
  const int area = PageAreaHeight();
  return {available > 0 ? static_cast<int>(int64_t{width} * 100 / available) : fallback.x,
          area > 0 ? static_cast<int>(int64_t{height} * 100 / area) : fallback.y};
}

void TMyyVisual::BeginResize() { inlineParagraph_ = Free() ? -1 : FindInlineParagraph(); }

void TMyyVisual::EndResize() {
  if (inlineParagraph_ >= 0) {
    // The line takes the object's new size, and the text after it moves.
    RelayInlineParagraph(inlineParagraph_);
    if (auto* pageBox = dynamic_cast<PageBox*>(InlineBox())) pageBox->ScrollIntoView(Bounds());
    inlineParagraph_ = -1;
  }
  if (DragHost* host = GetWorkspace()) host->SetCurrentObject(*this);
}

void TMyyVisual::MouseDown(const MouseEvent& e) {
  lastPointer_ = e.pos;
  TDragCustomControl::MouseDown(e);
  // A click on an object that is edited here makes it the one the main
  // window's commands (stacking, properties) act on.
  if (!Preview() && !Inactive())
    if (DragHost* host = GetWorkspace()) host->SetCurrentObject(*this);
}

void TMyyVisual::MouseMove(const MouseEvent& e) {
  lastPointer_ = ClientRect().Contains(e.pos) ? e.pos : Point{-1, -1};
  TDragCustomControl::MouseMove(e);
}

void TMyyVisual::MouseUp(const MouseEvent& e) {
  if (ignoreNextRelease_) {  // the release that ends a double-click: no menu, no link
    ignoreNextRelease_ = false;
    TDragCustomControl::MouseUp(MouseEvent{e.pos, MouseButton::Left, e.modifiers});
    return;
  }
  TDragCustomControl::MouseUp(e);
  if (e.button == MouseButton::Left && (Preview() || Inactive())) FollowLink();
}

void TMyyVisual::DoubleClick(const MouseEvent& e) {
  // A drag begun by the first click ends here: the second one opens the dialog.
  TDragCustomControl::MouseUp(MouseEvent{e.pos, MouseButton::Left, e.modifiers});
  ignoreNextRelease_ = true;
  if (services_.onProperties && stored_) services_.onProperties(*stored_);
}

}  // namespace tolvane
