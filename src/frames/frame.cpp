/*
 * Keeps the workspace's frame tree: each frame either shows a page or owns sub-frames whose
 * records carry a split kind and a size kind (percent, pixels or the rest). Split and DeleteFrame
 * change the tree between the workspace's Changing and Changed calls, set layoutChanged_ and call
 * the workspace's LayOut. LayOut then places sub-frames by SubFrameSizes. Resized takes back the
 * sizes the view reports and stores them as pixels and percent. It posts a deletion for a part
 * dragged below the bar width. The workspace's master_ and active_ pointers follow a page whenever
 * it moves from one frame to another.
 */
#include "frames/frame.h"

#include <algorithm>
#include <cstdint>

#include "common/hex_id.h"
#include "frames/frame_set.h"
#include "model/object.h"
#include "page/page.h"
#include "platform/messages.h"

namespace tolvane {
namespace {

constexpr const char* kDeleteSubFramesFirst = "Vous devriez d'abord supprimer les cadres secondaires !";
constexpr const char* kChangeOthersFirst = "Impossible de supprimer. Vous devez d'abord modifier les autres cadres.";
constexpr const char* kKeepDeletedPage =
    "Sauvegarder le cadre supprim\xC3\xA9 dans la liste de pages?\nSi vous sauvez, vous pourrez r\xC3\xA9utiliser la "
    "page dans un autre cadre, un ensemble de cadres ou comme une page simple.  Sinon le cadre sera perdu.";
constexpr const char* kNoPageForFrame = "Errore in creazione cornice, non c'\xC3\xA8 YKApage.";

// Kinds 3 and 5 are the parts that take the rest, one above the other and side by side.
bool IsRestKind(uint8_t kind) { return kind == 3 || kind == 5; }

// Saturates into the record's 16-bit range: negatives become 0 and 40000 becomes 32767.
int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, 0, INT16_MAX)); }

// Percent of the room the sub-frames share: the extent less the splitters.
int16_t PercentOf(int size, int extent, size_t count) {
  // With an extent of 300 and 3 sub-frames, room is 300 - 2*3 = 294, so a size of 147 gives 50;
  // with no room left the answer is 100.
  const int64_t room = int64_t{extent} - int64_t(count - 1) * TYKAFrame::kSplitter;
  return room > 0 ? Clamp16(int64_t{size} * 100 / room) : int16_t{100};
}

// Used only to decide whether deleting a frame should offer to keep its page.
bool PageModified(const TYKApage& page) { return page.modified || (page.TextBox() && page.TextBox()->Modified()); }

}  // namespace

// The number becomes the record's id, and the parent's number becomes the parent id (-1 at the
// root).
TYKAFrame::TYKAFrame(TYKACustomFrameSet& workspace, TYKAFrame* parentFrame, int32_t number)
    : parent(parentFrame), ws_(workspace), number_(number) {
  record.id = number;
  record.parent = parentFrame ? parentFrame->number_ : -1;
  record.name = "Frame" + HexDigits(static_cast<uint32_t>(number), 6);
  // Names are kept to 19 characters at most.
  if (record.name.size() > 19) record.name.resize(19);
}

// The children go first, so every page below is forgotten by the workspace before this one. The
// page is unregistered here, while page_ is still alive, because page_ itself is destroyed only
// after the body runs.
TYKAFrame::~TYKAFrame() {
  children.clear();
  if (page_) ws_.ForgetPage(page_.get());
}

int TYKAFrame::SubFrameDirection() const {
  // Otherwise, kinds 1, 4 and 5 give kTop and everything else gives kLeft, so a side-by-side part
  // splits one above the other. This is how directions alternate down the tree.
  if (IsRoot() && children.empty()) return -1;
  const uint8_t k = record.splitKind;
  return k == 1 || k == 4 || k == 5 ? kTop : kLeft;
}

bool TYKAFrame::OffersTopBar() const {
  if (ws_.ReadOnly() || !ws_.ShowNested) return false;
  const int d = SubFrameDirection();
  return d == -1 || d == kTop;
}

bool TYKAFrame::OffersLeftBar() const {
  if (ws_.ReadOnly() || !ws_.ShowNested) return false;
  const int d = SubFrameDirection();
  return d == -1 || d == kLeft;
}

int TYKAFrame::Depth() const { return parent ? parent->Depth() + 1 : 0; }

TYKAFrame* TYKAFrame::AddSubFrame(size_t at, uint8_t kind) {
  // The frame comes from the workspace's NewFrame, which gives it its number.
  auto frame = ws_.NewFrame(this);
  frame->record.splitKind = kind;
  TYKAFrame* made = frame.get();
  // An `at` past the end appends.
  children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(at, children.size())), std::move(frame));
  return made;
}

TYKAFrame* TYKAFrame::Split(int direction, int sizePixels) {
  if (direction != kTop && direction != kLeft) return nullptr;
  const int current = SubFrameDirection();
  // A direction that conflicts with existing sub-frames is refused and nothing changes.
  if (current != -1 && current != direction) {
    ws_.messages_.ShowInformation("?");
    return nullptr;
  }
  // The page first: when none can be made the tree stays as it was.
  std::unique_ptr<TYKApage> page;
  // Any exception from MakePage or ShowPage leaves `page` null, which is handled just below.
  try {
    page = ws_.MakePage();
    page->ShowPage(static_cast<TYKAtesto*>(nullptr));
  } catch (...) {
    page.reset();
  }
  if (!page) {
    ws_.messages_.ShowError(kNoPageForFrame);
    return nullptr;
  }
  // Changing is called only once a page exists, so a refusal never leaves a change open.
  ws_.Changing();
  const bool top = direction == kTop;
  const int size = std::max(sizePixels, 0);
  const int extent = top ? bounds_.Height() : bounds_.Width();
  TYKAFrame* made;
  if (!children.empty()) {
    // An already split frame gets the new part at index 0, which makes the former first part
    // children[1].
    made = AddSubFrame(0, top ? 0 : 1);
    // The former first part gives up the room the new one takes.
    FrameRecord& previous = children[1]->record;
    if (previous.sizeKind != 2) {
      // For example, 200 pixels less a new size of 80 and one splitter leaves 117.
      previous.pixels = Clamp16(int64_t{previous.pixels} - size - kSplitter);
      if (extent > 0) previous.percent = PercentOf(previous.pixels, extent, children.size());
    }
    // The new part becomes the first kind and the former first a later kind.
    RenumberKinds();
  } else {
    // Only the root's own kind names its direction (1 one above the other, 0 side by side).
    if (IsRoot()) record.splitKind = top ? 1 : 0;
    made = AddSubFrame(0, top ? 0 : 1);
    // A leaf becomes two parts: the new one, and a rest part that takes over this frame's page,
    // its ownership, its scrolling and any master_ or active_ pointer.
    TYKAFrame* rest = AddSubFrame(1, top ? 3 : 5);
    rest->record.sizeKind = 2;
    rest->record.scrolling = record.scrolling;
    rest->page_ = std::move(page_);
    rest->pageOwnedByFrame = pageOwnedByFrame;
    pageOwnedByFrame = false;
    if (ws_.master_ == this) ws_.master_ = rest;
    if (ws_.active_ == this) ws_.active_ = rest;
  }
  made->record.pixels = Clamp16(size);
  if (extent > 0) {
    // For example, an extent of 300 with two parts gives a room of 297, so 100 pixels becomes 33
    // percent.
    made->record.percent = PercentOf(size, extent, children.size());
  } else {
    made->record.sizeKind = 1;  // no extent known yet: the size stays in pixels
  }
  page->SetScrollBarMode(made->record.scrolling ? 3 : 0);
  made->page_ = std::move(page);
  made->pageOwnedByFrame = true;
  record.hasChildren = true;
  ws_.layoutChanged_ = true;
  ws_.LayOut();
  ws_.Changed();
  return made;
}

void TYKAFrame::RenumberKinds() {
  // For example, side by side with parts [new, old first, rest], the kinds become 1, 4 and 5. A
  // rest part keeps its role but takes the kind of the current direction.
  const bool side = SideBySide();
  bool first = true;
  for (auto& c : children) {
    uint8_t& k = c->record.splitKind;
    if (IsRestKind(k)) {
      k = side ? 5 : 3;
    } else {
      k = first ? (side ? 1 : 0) : (side ? 4 : 2);
      first = false;
    }
  }
}

// Called where a deletion is refused: the frame is set to a fixed 60 pixels and laid out again.
void TYKAFrame::Shrink() {
  record.pixels = 60;
  record.sizeKind = 1;
  ws_.LayOut();
  ws_.Changed();
}

bool TYKAFrame::DeleteFrame(TYKAFrame* child) {
  auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
  // A frame that is not a direct child is refused without any message.
  if (it == children.end()) return false;
  if (!child->children.empty()) {
    ws_.messages_.ShowWarning(kDeleteSubFramesFirst);
    child->Shrink();
    return false;
  }
  if (child->page_) {
    // Clears the workspace's current object if it lies on the page about to be destroyed.
    if (ws_.current_ && child->FrameHolding(ws_.current_) == child) ws_.SetCurrentObject(nullptr);
  }
  TYKAFrame* other = nullptr;
  // Deleting one of two parts would make this frame a leaf again, which is refused if the other
  // part is split itself.
  if (children.size() == 2) {
    other = children[0].get() == child ? children[1].get() : children[0].get();
    if (!other->children.empty()) {
      ws_.messages_.ShowWarning(kChangeOthersFirst);
      child->Shrink();
      return false;
    }
  }
  // Only a page owned by the frame and modified prompts the question. On Yes it is committed;
  // otherwise it is destroyed with the frame.
  if (child->pageOwnedByFrame && child->page_ && PageModified(*child->page_) &&
      ws_.messages_.AskYesNo(kKeepDeletedPage) == Answer::Yes)
    child->page_->CommitPage();  // a page of its own: it joins the document's page list

  ws_.Changing();
  ws_.ForgetFrame(*child);
  bool mainChanged = false;
  // `children.clear()` below destroys both the deleted child and `other`, so the page and the
  // pointers are moved off `other` first.
  if (other) {
    // The frame is whole again and shows what the other part showed.
    FrameRecord& r = record;
    const FrameRecord& o = other->record;
    r.scrolling = o.scrolling;
    r.resizable = o.resizable;
    r.colour = o.colour;
    r.frameBorder = o.frameBorder;
    r.borderWidth = o.borderWidth;
    r.hasChildren = false;
    page_ = std::move(other->page_);
    pageOwnedByFrame = other->pageOwnedByFrame;
    if (ws_.master_ == other) ws_.master_ = this;
    if (ws_.active_ == other) ws_.active_ = this;
    children.clear();
    // A root that becomes a leaf again makes its page the workspace's main page when it differs.
    // OnPageChanged is called only after Changed.
    if (IsRoot() && page_ && page_->PageObject() && page_->PageObject()->ObjectId() != ws_.mainPage_) {
      ws_.mainPage_ = page_->PageObject()->ObjectId();
      ws_.master_ = this;
      mainChanged = true;
    }
  } else {
    const bool wasRest = IsRestKind(child->record.splitKind);
    children.erase(it);
    // If the deleted part was the rest part, the new last part takes the rest so that the parts
    // still fill the frame.
    if (wasRest && !children.empty()) {
      // Something must take up what is left.
      children.back()->record.splitKind = SideBySide() ? 5 : 3;
      children.back()->record.sizeKind = 2;
    }
    RenumberKinds();
  }
  ws_.layoutChanged_ = true;
  ws_.LayOut();
  ws_.Changed();
  if (mainChanged && ws_.OnPageChanged) ws_.OnPageChanged();
  return true;
}

// Percents are taken of the whole room, not of what is left, and each size is clamped to what is
// left, so earlier parts win. For example, with an extent of 303, splitters of 3 and parts [50
// percent, 100 pixels, rest], the room is 300 and the sizes are 150, 100 and 50.
std::vector<int> SubFrameSizesOf(const std::vector<const FrameRecord*>& parts, int extent, int splitter) {
  const size_t n = parts.size();
  std::vector<int> sizes(n, 0);
  if (n == 0) return sizes;
  const int64_t room = std::max<int64_t>(0, int64_t{extent} - int64_t(n - 1) * splitter);
  int64_t left = room;
  std::vector<size_t> rests;
  for (size_t i = 0; i < n; ++i) {
    const FrameRecord& r = *parts[i];
    int64_t want;
    if (r.sizeKind == 2) {
      rests.push_back(i);
      continue;
    }
    // A negative percent counts as 0.
    want = r.sizeKind == 1 ? r.pixels : room * std::max<int16_t>(r.percent, 0) / 100;
    want = std::clamp<int64_t>(want, 0, left);
    sizes[i] = static_cast<int>(want);
    left -= want;
  }
  if (rests.empty()) {
    // With no rest part, the last part takes whatever remains.
    sizes.back() += static_cast<int>(left);
  } else {
    // Rest parts share equally and the remainder goes to the last one: 10 pixels over 3 rest parts
    // gives 3, 3 and 4.
    const int64_t share = left / static_cast<int64_t>(rests.size());
    for (size_t i : rests) sizes[i] = static_cast<int>(share);
    sizes[rests.back()] += static_cast<int>(left - share * static_cast<int64_t>(rests.size()));
  }
  return sizes;
}

std::vector<int> TYKAFrame::SubFrameSizes(int extent) const {
  std::vector<const FrameRecord*> parts;
  for (const auto& c : children) parts.push_back(&c->record);
  return SubFrameSizesOf(parts, extent, kSplitter);
}

bool TYKAFrame::Resized(std::vector<int> sizes, int extent) {
  const size_t n = children.size();
  if (n == 0 || sizes.size() != n) return false;
  // A read-only workspace deletes only when ShowFramesOnly is set.
  const bool mayDelete = !ws_.ReadOnly() || ws_.ShowFramesOnly;
  if (mayDelete)
    for (size_t i = 0; i < n; ++i)
      if (sizes[i] < ws_.BarWidth) {
        // Nothing is recorded when a deletion is posted.
        ws_.PostDelete(this, children[i].get());
        return false;
      }
  ws_.layoutChanged_ = true;
  bool adjusted = false;
  // With sizes [200, 60, 10], the part of 60 gives 30 to the last one, giving [200, 30, 40], and
  // true tells the caller to show the sizes again.
  if (n >= 2 && sizes.back() < 20) {
    // The last part would be lost from sight: the nearest wide one before it gives it room.
    for (size_t i = n - 1; i-- > 0;)
      if (sizes[i] > 50) {
        sizes[i] -= 30;
        sizes.back() += 30;
        adjusted = true;
        break;
      }
  }
  for (size_t i = 0; i < n; ++i) {
    // Both pixels and percent are stored whatever the size kind, so either reading gives the new
    // size.
    children[i]->record.pixels = Clamp16(sizes[i]);
    children[i]->record.percent = PercentOf(sizes[i], extent, n);
  }
  return adjusted;
}

bool TYKAFrame::Resized(TYKAFrame* child, int newPixelSize, int parentExtent) {
  auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children.end()) return false;
  // The neighbour absorbs the change, floored at 0: with sizes [100, 200], setting child 0 to 150
  // gives [150, 150]. The last part's neighbour is the one before it.
  std::vector<int> sizes = SubFrameSizes(parentExtent);
  const size_t i = static_cast<size_t>(it - children.begin());
  const int delta = newPixelSize - sizes[i];
  sizes[i] = newPixelSize;
  // The splitter moved between this frame and its neighbour: that one takes up the difference.
  const size_t j = i + 1 < sizes.size() ? i + 1 : i - 1;
  if (j < sizes.size() && j != i) sizes[j] = std::max(0, sizes[j] - delta);
  return Resized(std::move(sizes), parentExtent);
}

void TYKAFrame::LayOut(const Rect& area) {
  bounds_ = area;
  // The page is sized in its own coordinates at the origin, while sub-frames get workspace
  // coordinates.
  if (page_) page_->SetBounds(Rect::Sized(0, 0, area.Width(), area.Height()));
  if (children.empty()) return;
  const bool side = SideBySide();
  const std::vector<int> sizes = SubFrameSizes(side ? area.Width() : area.Height());
  int at = side ? area.left : area.top;
  for (size_t i = 0; i < children.size(); ++i) {
    const Rect part = side ? Rect{at, area.top, at + sizes[i], area.bottom} : Rect{area.left, at, area.right, at + sizes[i]};
    children[i]->LayOut(part);
    // Each step skips a splitter gap of kSplitter pixels.
    at += sizes[i] + kSplitter;
  }
}

void TYKAFrame::ForEachLeaf(const std::function<void(TYKAFrame&)>& f) {
  if (children.empty()) {
    f(*this);
    return;
  }
  for (auto& c : children) c->ForEachLeaf(f);
}

TYKAFrame* TYKAFrame::FrameHolding(const Control* control) {
  if (!control) return nullptr;
  const Control* top = control;
  while (top->Parent()) top = top->Parent();
  TYKAFrame* found = nullptr;
  ForEachLeaf([&](TYKAFrame& f) {
    if (!found && f.page_ && f.page_.get() == top) found = &f;
  });
  return found;
}

}  // namespace tolvane
