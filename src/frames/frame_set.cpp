/*
 * Holds a workspace of nested frames for one main page of a TYKAset document: a TYKAFrame tree
 * under root_ whose leaves show pages made by MakePage. SetMainPageNumber and LoadFrames replace
 * the tree in a fixed order. They clear the current objects, announce the change, store the old
 * tree, drop the frame pointers, then build anew from a frame map through BuildFrom or as one root
 * frame showing the page. CommitPage, StoreTree and StoreFrameMap commit pages and write the map
 * when layoutChanged_ is set.
 */
#include "frames/frame_set.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "common/ansi.h"
#include "model/document.h"
#include "model/frame_map.h"
#include "model/object.h"
#include "model/record_fields.h"
#include "model/undo.h"
#include "page/page.h"
#include "richtext/text_box.h"
#include "platform/messages.h"
#include "platform/timer_service.h"

namespace tolvane {
namespace {

constexpr const char* kSaveFailed = "Errore in salvataggio frames.";
constexpr const char* kBadFormat = "Erreur de format de fichier!";
constexpr int kMaxNesting = 32;

TYKAtesto* InUsePage(const TYKAset& doc, int32_t id) {
  // The kind is checked from the id before any lookup; only a live object of the page kind is
  // returned, and null for negative ids.
  if (id < 0 || KindOfId(id) != testoHtml) return nullptr;
  TYKAoggetto* o = doc.FindObject(id);
  return o && !o->IsFree() && o->Kind() == testoHtml ? static_cast<TYKAtesto*>(o) : nullptr;
}

// The page shown when an id names none: the cover page, else the first page in use.
TYKAtesto* FallbackPage(const TYKAset& doc) {
  if (TYKAtesto* cover = InUsePage(doc, doc.CoverPage())) return cover;
  for (int s = 0; s < doc.KindCount(testoHtml); ++s)
    if (TYKAoggetto* o = doc.ObjectAt(testoHtml, s); o && !o->IsFree()) return static_cast<TYKAtesto*>(o);
  return nullptr;
}

bool PageModified(const TYKApage& page) { return page.modified || (page.TextBox() && page.TextBox()->Modified()); }

bool InPage(const Control* control, const TYKApage* page) {
  if (!control || !page) return false;
  while (control->Parent()) control = control->Parent();
  return control == page;
}

}  // namespace

// The pages of the workspace by index: undo steps find a page through it.
class TYKACustomFrameSet::Index : public Control, public ControlIndexOwner {
 public:
  // The index is registered with the document's frame sets for the workspace's lifetime; MakePage
  // adds each page to it and ForgetPage removes it.
  TYKAundoIndiciList pages;
  TYKAundoIndiciList& ControlIndex() override { return pages; }
};

TYKACustomFrameSet::TYKACustomFrameSet(TYKAset& doc, ControlFactory& factory, TextMeasurer& measurer,
                                       MessageBoxes& messages, TNy100Timer* timers)
    : doc_(doc), factory_(factory), measurer_(measurer), messages_(messages), timers_(timers),
      index_(std::make_unique<Index>()) {
  doc_.FrameSets().RegisterControl(index_.get());
  root_ = NewFrame(nullptr);
  if (timers_) {
    jumpTimer_ = &timers_->CreateTimer();
    jumpTimer_->SetEnabled(false);
    jumpTimer_->SetHandler([this] { JumpTimerFired(); });
  }
}

TYKACustomFrameSet::~TYKACustomFrameSet() {
  if (jumpTimer_) timers_->RemoveTimer(*jumpTimer_);
  // Pointers into the tree are cleared before it is freed, so none dangles while pages are torn
  // down; the index is forgotten after the pages registered in it are gone.
  master_ = active_ = nullptr;
  current_ = edited_ = nullptr;
  root_.reset();
  doc_.FrameSets().Forget(index_.get());
}

// ---- properties

void TYKACustomFrameSet::SetReadOnly(bool on) {
  // Whether the mode flipped is taken before assignment: only a real change notifies, though modes
  // are reapplied to every leaf page either way.
  const bool changed = readOnly_ != on;
  readOnly_ = on;
  if (root_) root_->ForEachLeaf([&](TYKAFrame& f) {
    if (f.Page()) ApplyModes(*f.Page());
  });
  ArmJumpTimer();
  // The frames' splitting bars are offered only while editing.
  if (changed) Changed();
}

void TYKACustomFrameSet::SetActivePreview(bool on) {
  activePreview_ = on;
  if (root_) root_->ForEachLeaf([&](TYKAFrame& f) {
    if (f.Page()) ApplyModes(*f.Page());
  });
  ArmJumpTimer();
}

void TYKACustomFrameSet::ApplyModes(TYKApage& page) const {
  page.SetPreview(activePreview_);
  page.SetReadMode(readOnly_ || activePreview_);
  page.autoQuotes = AutoEngQuote;
  page.wrapperMode = Wrapper;
  // A read-only workspace (an independent frame's) records no steps: its
  // pages leave the document's undo list alone when they close.
  page.clearsUndoOnClose = !readOnly_;
}

// ---- frames and pages

std::unique_ptr<TYKAFrame> TYKACustomFrameSet::NewFrame(TYKAFrame* parent, int32_t number) {
  // A number read from a map is kept while it is unique, so that a map
  // written back is the same; otherwise the next free one.
  bool taken = number <= 0 || number == INT32_MAX;
  // Without a parent, a number above 0 and below INT32_MAX is kept as is; INT32_MAX is excluded so
  // number + 1 cannot overflow.
  if (!taken && parent) {
    TYKAFrame* top = parent;
    while (top->parent) top = top->parent;
    // The whole tree is searched from its top. BuildFrom adds a sub-frame before making the next
    // one, so a map holding 5 twice gets 5 and then nextNumber_, already raised to at least 6.
    std::function<bool(const TYKAFrame&)> uses = [&](const TYKAFrame& f) {
      if (f.Number() == number) return true;
      for (const auto& c : f.children)
        if (uses(*c)) return true;
      return false;
    };
    taken = uses(*top);
  }
  if (taken) number = nextNumber_++;
  else nextNumber_ = std::max(nextNumber_, number + 1);
  if (nextNumber_ <= 0) nextNumber_ = 1;
  return std::make_unique<TYKAFrame>(*this, parent, number);
}

std::unique_ptr<TYKApage> TYKACustomFrameSet::MakePage() {
  auto page = std::make_unique<TYKApage>(doc_, factory_, measurer_);
  // The page's callbacks keep current_, edited_ and active_ up to date before passing events on to
  // the workspace's own hooks.
  page->onEditStart = [this](TDragCustomControl& c) {
    edited_ = &c;
    if (OnEditStart) OnEditStart(&c);
  };
  page->onEditStop = [this](TDragCustomControl& c) {
    if (edited_ == &c) edited_ = nullptr;
    if (OnEditStop) OnEditStop(&c);
  };
  page->onSelectionChange = [this](TDragCustomControl& c) {
    current_ = &c;
    if (TYKAFrame* f = root_ ? root_->FrameHolding(&c) : nullptr) active_ = f;
    if (OnSelectionChange) OnSelectionChange(&c);
  };
  page->onTextState = [this](TYKAbox& box) {
    if (OnTextState) OnTextState(box);
  };
  page->onFollowLink = [this](TYKAbox& box, TYKAoggetto* target) { FollowLink(&box, target); };
  page->onOpenAddress = [this](const std::string& address) {
    if (OnOpenAddress) OnOpenAddress(address);
  };
  // Without a hook, a drop moves rather than asks; without OnRetakeFocus, the answer is false.
  page->onAskDropChoice = [this] { return OnAskDropChoice ? OnAskDropChoice() : TextBoxHost::DropChoice::Move; };
  page->onRetakeFocus = [this](TYKAbox& box) { return OnRetakeFocus && OnRetakeFocus(box); };
  // A menu by name, or else the one of the control's place.
  auto openMenu = [this](const Control& target, const std::string& menu) {
    const std::string name = menu.empty() ? PopupMenuFor(&target) : menu;
    if (OnContextMenu && !name.empty()) OnContextMenu(name);
  };
  page->onContextMenu = [openMenu](TYKAbox& box, const std::string& menu) { openMenu(box, menu); };
  page->onObjectMenu = [openMenu](TDragCustomControl& object) { openMenu(object, {}); };
  // Clears the workspace's pointers when a page drops an object, so neither keeps naming it.
  page->onForgetObject = [this](const Control* c) {
    if (current_ == c) current_ = nullptr;
    if (edited_ == c) edited_ = nullptr;
  };
  // Registered so undo steps can find the page by index; ApplyModes gives it the workspace's
  // current modes before it is returned.
  index_->pages.RegisterControl(page.get());
  ApplyModes(*page);
  return page;
}

void TYKACustomFrameSet::ForgetPage(TYKApage* page) { index_->pages.Forget(page); }

void TYKACustomFrameSet::ShowInFrame(TYKAFrame& frame, TYKAtesto* page) {
  auto surface = MakePage();
  surface->SetScrollBarMode(frame.record.scrolling ? 3 : 0);
  surface->ShowPage(page);
  // With no document page, the surface's page belongs to the frame alone; WriteTree writes it as
  // -1 outside mode 1, and StoreFramePages may later turn it into a document page.
  frame.pageOwnedByFrame = page == nullptr;
  frame.page_ = std::move(surface);
}

void TYKACustomFrameSet::BuildFrom(TYKAFrame& frame, const TNonVisCornice& node, int depth) {
  frame.record = node.record;
  // The record's id and parent are rewritten with the numbers actually given, which NewFrame may
  // have changed.
  frame.record.id = frame.number_;
  frame.record.parent = frame.parent ? frame.parent->number_ : -1;
  // Below kMaxNesting levels children are built; at depth 32 a node's children are ignored and it
  // is shown as a leaf.
  if (!node.children.empty() && depth < kMaxNesting) {
    for (const auto& child : node.children) {
      auto sub = NewFrame(&frame, child->record.id);
      TYKAFrame& made = *sub;
      frame.children.push_back(std::move(sub));
      BuildFrom(made, *child, depth + 1);
    }
    frame.record.hasChildren = true;
    return;
  }
  frame.record.hasChildren = false;
  TYKAtesto* page = nullptr;
  // Only the first leaf naming the main page becomes master_; a later one shows the same page like
  // any other frame.
  if (node.record.page == mainPage_ && !master_) {
    page = InUsePage(doc_, mainPage_);
    if (page) master_ = &frame;
  } else {
    page = InUsePage(doc_, node.record.page);
  }
  ShowInFrame(frame, page);
}

void TYKACustomFrameSet::StoreTree() {
  if (readOnly_ || !root_) return;
  root_->ForEachLeaf([&](TYKAFrame& f) {
    if (!f.Page()) return;
    // master_'s page is always committed; other pages only with SaveOnExit, and only when they
    // have a document object and are not owned by their frame.
    if (&f == master_ || (SaveOnExit && !f.pageOwnedByFrame && f.Page()->PageObject())) f.Page()->CommitPage();
  });
  StoreChangedLayout();
}

void TYKACustomFrameSet::ForgetFrame(TYKAFrame& frame) {
  // The subtree is walked so that no workspace pointer is left on a frame or page about to be
  // removed.
  std::function<void(TYKAFrame&)> forget = [&](TYKAFrame& f) {
    if (master_ == &f) master_ = nullptr;
    if (active_ == &f) active_ = nullptr;
    if (InPage(current_, f.Page())) current_ = nullptr;
    if (InPage(edited_, f.Page())) edited_ = nullptr;
    for (auto& c : f.children) forget(*c);
  };
  forget(frame);
}

void TYKACustomFrameSet::ClearObjects() {
  // Taken first: forgetting them in one page clears them here too.
  Control* const current = current_;
  Control* const edited = edited_;
  if (root_) root_->ForEachLeaf([&](TYKAFrame& f) {
    if (!f.Page()) return;
    if (current) f.Page()->ForgetObject(current);
    if (edited) f.Page()->ForgetObject(edited);
  });
  current_ = edited_ = nullptr;
}

void TYKACustomFrameSet::Changing() {
  if (viewChanging) viewChanging();
}

void TYKACustomFrameSet::Changed() {
  if (viewChanged) viewChanged();
  if (OnFrameSetChanged) OnFrameSetChanged();
}

void TYKACustomFrameSet::SetSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  LayOut();
}

void TYKACustomFrameSet::LayOut() {
  if (root_) root_->LayOut(Rect::Sized(0, 0, width_, height_));
}

// Something went wrong while frames were built or shown: said once, and
// the workspace stays usable with at least an empty root frame.
bool TYKACustomFrameSet::ShowingFailed() {
  messages_.ShowError(kUnknownError);
  broken_ = true;
  if (!root_) root_ = NewFrame(nullptr);
  return false;
}

bool TYKACustomFrameSet::SetMainPageNumber(int32_t id, bool force) {
  // Reselecting the shown page while it is valid and the workspace is not broken only repeats the
  // selection notice; force or a broken workspace rebuilds.
  if (id == mainPage_ && !force && id >= 0 && !broken_) {
    if (current_ && OnSelectionChange) OnSelectionChange(current_);
    return true;
  }
  if (OnPageChanging) OnPageChanging();
  bool ok = true;
  try {
    ClearObjects();
    Changing();
    // The old tree is stored before it is dropped, so its pages and changed layout reach the
    // document.
    StoreTree();
    master_ = active_ = nullptr;
    root_.reset();  // the old pages go before the new ones are made
    root_ = NewFrame(nullptr);
    TYKAtesto* page = nullptr;
    // A negative id leaves the root frame empty; an id not in use falls back to the cover page or
    // the first page in use.
    if (id >= 0) {
      page = InUsePage(doc_, id);
      if (!page) page = FallbackPage(doc_);
    }
    mainPage_ = page ? page->ObjectId() : -1;
    std::unique_ptr<TNonVisCornice> map;
    // A map is read only with ShowNested. Slot -1 means the page has none; a freed slot or an
    // unreadable map gives a warning, and the page is shown alone.
    if (page && ShowNested) {
      const int32_t slot = page->I32(page_rec::kFrameSet);
      if (slot >= 0) {
        TYKAoggetto* stored = doc_.ObjectAt(mappaFrame, slot);
        if (stored && stored->IsFree()) {
          messages_.ShowWarning(kMapFreed);
        } else {
          if (stored) map = TNonVisCornice::ReadMapObject(*stored);
          if (!map) messages_.ShowWarning(kMapProblem);
        }
      }
    }
    if (map) {
      BuildFrom(*root_, *map, 0);
    } else if (page) {
      ShowInFrame(*root_, page);
      master_ = root_.get();
    }
    // A root without a map, or without a name, is named from the page id: page 12 gives "Pag12",
    // cut to 19 characters.
    if (root_->record.name.empty() || !map) {
      root_->record.name = "Pag" + std::to_string(mainPage_);
      if (root_->record.name.size() > 19) root_->record.name.resize(19);
    }
    layoutChanged_ = false;
    LayOut();
    broken_ = false;
  } catch (...) {
    // On failure the change notices below still fire, and ok becomes false.
    ok = ShowingFailed();
  }
  ArmJumpTimer();
  Changed();
  if (OnPageChanged) OnPageChanged();
  return ok;
}

TYKApage* TYKACustomFrameSet::MainPage() const { return master_ ? master_->Page() : nullptr; }

TYKApage* TYKACustomFrameSet::ActivePage() const {
  // Falls back in turn to the frame holding current_, the main page, then the first leaf that has
  // a page.
  if (active_ && active_->Page()) return active_->Page();
  if (TYKAFrame* f = root_ ? root_->FrameHolding(current_) : nullptr) return f->Page();
  if (TYKApage* main = MainPage()) return main;
  TYKApage* first = nullptr;
  if (root_) root_->ForEachLeaf([&](TYKAFrame& f) {
    if (!first) first = f.Page();
  });
  return first;
}

void TYKACustomFrameSet::CommitPage() {
  if (readOnly_ || !root_) return;
  root_->ForEachLeaf([](TYKAFrame& f) {
    // Only pages with a document object are committed here; frame-owned pages are left to
    // StoreFramePages.
    if (f.Page() && !f.pageOwnedByFrame) f.Page()->CommitPage();
  });
  StoreChangedLayout();
}

void TYKACustomFrameSet::StoreFramePages() {
  if (!root_) return;
  root_->ForEachLeaf([](TYKAFrame& f) {
    if (!f.Page() || !f.pageOwnedByFrame) return;
    f.Page()->CommitPage();
    // A page that got a document object through the commit belongs to the document from now on, so
    // WriteTree records its id.
    if (f.Page()->PageObject()) f.pageOwnedByFrame = false;
  });
}

bool TYKACustomFrameSet::StoreFrameMap() {
  if (!InUsePage(doc_, mainPage_) || readOnly_) return false;
  // Committed first: committing writes the working copy's record over the page's.
  CommitPage();
  StoreFramePages();
  if (!WriteFrameMap()) return false;
  return SetMainPageNumber(mainPage_, true);
}

bool TYKACustomFrameSet::WriteFrameMap() {
  TYKAtesto* page = InUsePage(doc_, mainPage_);
  if (!page || !root_) return false;
  const int32_t slot = page->I32(page_rec::kFrameSet);
  TYKAoggetto* map = slot >= 0 ? doc_.ObjectAt(mappaFrame, slot) : nullptr;
  // A freed map slot is treated as no map, so a fresh one is created for a split layout.
  if (map && map->IsFree()) map = nullptr;
  // A single frame needs no map: the old one is emptied and the page unlinked with -1.
  if (root_->IsLeaf()) {
    if (map) map->SetContent({});
    page->SetI32(page_rec::kFrameSet, -1);
  } else {
    Bytes records;
    // Mode 1 records every page that has a document object, frame-owned ones included.
    WriteTree(*root_, 1, records);
    if (!map) map = doc_.CreateObject(mappaFrame);
    if (!map) return false;
    map->SetContent(std::move(records));
    map->SetI32(frame_map_rec::kRecordSize, static_cast<int32_t>(FrameRecord::kSize));
    page->SetI32(page_rec::kFrameSet, map->Slot());
  }
  page->SetGeneration(doc_.SaveCounter());
  doc_.SetModified(true);
  layoutChanged_ = false;
  return true;
}

void TYKACustomFrameSet::StoreChangedLayout() {
  // Frames made, resized or loaded here belong to the main page from now on:
  // their pages join the page list and the page's frame map is written.
  if (!layoutChanged_ || readOnly_ || ShowFramesOnly || !root_) return;
  StoreFramePages();
  WriteFrameMap();
}

void TYKACustomFrameSet::ClosePage() {
  if (OnPageChanging) OnPageChanging();
  // Unlike SetMainPageNumber, the old tree is dropped without StoreTree, and the history is
  // emptied.
  ClearObjects();
  Changing();
  master_ = active_ = nullptr;
  root_.reset();
  root_ = NewFrame(nullptr);
  mainPage_ = -1;
  history_.clear();
  layoutChanged_ = false;
  broken_ = false;
  LayOut();
  ArmJumpTimer();
  Changed();
  if (OnPageChanged) OnPageChanged();
}

bool TYKACustomFrameSet::IsModified() const {
  if (layoutChanged_) return true;
  bool modified = false;
  if (root_) root_->ForEachLeaf([&](TYKAFrame& f) {
    if (f.Page() && PageModified(*f.Page())) modified = true;
  });
  return modified;
}

void TYKACustomFrameSet::SetModified(bool modified) {
  layoutChanged_ = modified;
  if (!modified && root_) root_->ForEachLeaf([](TYKAFrame& f) {
    if (f.Page()) f.Page()->modified = false;
  });
}

// ---- the frame map stream

void TYKACustomFrameSet::WriteTree(TYKAFrame& frame, int mode, Bytes& out) {
  FrameRecord& r = frame.record;
  // The live record is refreshed first, so a written map always carries the current numbers and
  // child flag.
  r.id = frame.number_;
  r.parent = frame.parent ? frame.parent->number_ : -1;
  r.hasChildren = !frame.children.empty();
  // With ShowFramesOnly, the page field is written as it stands. Otherwise it is -1 unless the
  // page has a document object, and in mode 0 a frame-owned page also gives -1.
  if (!ShowFramesOnly) {
    r.page = -1;
    if (TYKApage* page = frame.Page(); page && page->PageObject() && (mode == 1 || !frame.pageOwnedByFrame))
      r.page = page->PageObject()->ObjectId();
  }
  r.Write(out);
  for (auto& c : frame.children) WriteTree(*c, mode, out);
}

bool TYKACustomFrameSet::SaveFrames(Bytes& out, int mode) {
  if (!root_) {
    messages_.ShowError(kSaveFailed);
    return false;
  }
  ByteWriter w(out);
  // The stream holds the magic, the record size, then one record per frame in pre-order.
  w.U32(TNonVisCornice::kMagic);
  w.U32(FrameRecord::kSize);
  WriteTree(*root_, mode, out);
  return true;
}

bool TYKACustomFrameSet::LoadFrames(const Bytes& stream, int /*mode*/) {
  if (stream.empty()) return true;
  std::unique_ptr<TNonVisCornice> map;
  // An empty stream was accepted above with nothing done; fewer than four bytes or a wrong magic
  // fail here before parsing, and ReadStream may still reject the rest.
  if (stream.size() >= 4 && GetU32(stream.data(), 0) == TNonVisCornice::kMagic) map = TNonVisCornice::ReadStream(stream);
  if (!map) {
    messages_.ShowError(kBadFormat);
    return false;
  }
  bool ok = true;
  try {
    ClearObjects();
    Changing();
    StoreTree();
    master_ = active_ = nullptr;
    root_.reset();
    root_ = NewFrame(nullptr, map->record.id);
    BuildFrom(*root_, *map, 0);
    // A loaded layout differs from what the main page stores, so CommitPage or StoreTree can write
    // it there through StoreChangedLayout.
    layoutChanged_ = true;
    LayOut();
  } catch (...) {
    ok = ShowingFailed();
  }
  Changed();
  return ok;
}

// ---- the current object

void TYKACustomFrameSet::SetCurrentObject(Control* object) {
  if (!object) {
    ClearObjects();
    return;
  }
  current_ = object;
  if (TYKAFrame* f = root_ ? root_->FrameHolding(object) : nullptr) active_ = f;
  if (OnSelectionChange) OnSelectionChange(object);
}

void TYKACustomFrameSet::ClickFrame(TYKAFrame* frame) {
  active_ = frame;
  if (OnClickFrame) OnClickFrame(frame);
}

void TYKACustomFrameSet::PostDelete(TYKAFrame* parent, TYKAFrame* child) {
  const int32_t parentNumber = parent->Number(), childNumber = child->Number();
  posted_.push_back([this, parentNumber, childNumber] {
    // The tree may have changed since: find both again by their numbers.
    TYKAFrame* p = nullptr;
    std::function<void(TYKAFrame&)> find = [&](TYKAFrame& f) {
      if (f.Number() == parentNumber) p = &f;
      for (auto& c : f.children) find(*c);
    };
    if (root_) find(*root_);
    if (!p) return;
    for (auto& c : p->children)
      if (c->Number() == childNumber) {
        p->DeleteFrame(c.get());
        return;
      }
  });
  if (post) post([this] { RunPosted(); });
  else RunPosted();
}

void TYKACustomFrameSet::RunPosted() {
  // Each item is moved out before it runs, and items posted while running are run in the same
  // loop, in order.
  while (!posted_.empty()) {
    auto work = std::move(posted_.front());
    posted_.pop_front();
    work();
  }
}

}  // namespace tolvane
