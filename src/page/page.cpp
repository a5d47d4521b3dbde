#include "page/page.h"

#include <algorithm>
#include <optional>
#include <set>

#include "common/ansi.h"
#include "common/file_names.h"
#include "common/hex_id.h"
#include "model/document.h"
#include "model/links.h"
#include "model/object.h"
#include "model/picture.h"
#include "page/page_box.h"
#include "page/page_undo.h"
#include "page/placeholder_control.h"
#include "page/selection_stream.h"
#include "platform/messages.h"
#include "richtext/markup_forms.h"
#include "richtext/markup_writer.h"
#include "richtext/text_editing.h"

namespace tolvane {
namespace {

constexpr std::string_view kPageObjectHead = "<Z S0 f0 >";
constexpr size_t kTagLength = 11;

bool IsEmbeddedKind(uint32_t k) { return k == 8 || k == 11 || k == 13 || k == 16 || (k >= 20 && k <= 24); }

std::unique_ptr<TYKAoggetto> Clone(const TYKAoggetto& o, TYKAset& doc) {
  auto copy = TYKAoggetto::Create(o.Kind(), &doc);
  Bytes stream;
  o.SaveToTransfer(stream);
  ByteReader in(stream);
  copy->LoadFromTransfer(in);
  return copy;
}

// Loads `from` into the registered `to` in place: its slot and its identity stay.
void LoadInto(const TYKAoggetto& from, TYKAoggetto& to) {
  Bytes stream;
  from.SaveToTransfer(stream);
  ByteReader in(stream);
  to.LoadFromTransfer(in);
}

void WriteObjectTag(std::string& out, int number) {
  out += "<$FF";
  AppendHex(out, static_cast<uint32_t>(number) & 0xFFFFFF, 6);
  out += '>';
}

// `count` hex digits at `pos`, a character that is not one counting as 0, as
// ids are read everywhere; nothing when the text ends first.
std::optional<uint32_t> ReadHex(std::string_view text, size_t pos, size_t count) {
  if (text.size() < pos + count) return std::nullopt;
  uint32_t v = 0;
  for (size_t i = 0; i < count; ++i) {
    const int d = HexDigitValue(text[pos + i]);
    v = v * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
  }
  return v;
}

bool IsWordBoundary(unsigned char c) {
  return (c >= ' ' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

}  // namespace

// The page as the markup conversions see it: copies made when a text is
// opened, and committed back when it is saved.
class TYKApage::WorkingForm : public WorkingFormHost, public StoredFormHost {
 public:
  WorkingForm(TYKApage& page, std::vector<TYKAoggetto*>* embedded) : page_(page), embedded_(embedded) {}

  bool IsLiveObject(uint32_t id) override {
    const TYKAoggetto* o = page_.doc_.FindObject(static_cast<int32_t>(id));
    return o && !o->IsFree();
  }
  uint32_t AddLinkCopy(uint32_t id) override {
    TYKAoggetto* copy = page_.AddCopy(*page_.doc_.FindObject(static_cast<int32_t>(id)));
    auto& links = page_.working_->workingLinks;
    auto it = std::find(links.begin(), links.end(), copy);
    if (it != links.end()) return static_cast<uint32_t>(it - links.begin());
    links.push_back(copy);
    return static_cast<uint32_t>(links.size() - 1);
  }
  uint32_t AddEmbeddedCopy(uint32_t id) override {
    embedded_->push_back(page_.AddCopy(*page_.doc_.FindObject(static_cast<int32_t>(id)), false));
    return static_cast<uint32_t>(embedded_->size() - 1);
  }
  std::optional<uint32_t> CommitLink(uint32_t position) override {
    const auto& links = page_.working_->workingLinks;
    if (position >= links.size() || !links[position] || links[position]->IsFree()) return std::nullopt;
    auto id = page_.CommitObject(*links[position]);
    return id ? std::optional<uint32_t>(static_cast<uint32_t>(*id)) : std::nullopt;
  }
  std::optional<uint32_t> CommitEmbedded(uint32_t number) override {
    auto* control = dynamic_cast<ObjectControl*>(page_.controls_.ControlAt(static_cast<int>(number)));
    if (!control || control->BoundObject().IsFree()) return std::nullopt;
    auto id = page_.CommitObject(control->BoundObject());
    return id ? std::optional<uint32_t>(static_cast<uint32_t>(*id)) : std::nullopt;
  }

 private:
  TYKApage& page_;
  std::vector<TYKAoggetto*>* embedded_;
};

TYKApage::TYKApage(TYKAset& doc, ControlFactory& factory, TextMeasurer& measurer, BoxMaker makeBox)
    : doc_(doc),
      factory_(factory),
      makeBox_(std::move(makeBox)),
      markupHost_(doc, measurer, doc.messages(), [this](int32_t n) -> MarkupObject* {
        return dynamic_cast<ObjectControl*>(controls_.ControlAt(n));
      }) {
  SetContentSize(0, 1024);
}

TYKApage::~TYKApage() { ClosePage(); }

TYKAoggetto* TYKApage::AddCopy(const TYKAoggetto& original, bool shared) {
  // A link named twice in the page is copied once. An object named twice
  // gets two copies: two controls on one record would each show only their
  // own changes (a table's rows), and the commit gives the second copy a
  // slot of its own.
  auto it = copiedFrom_.find(original.ObjectId());
  if (shared && original.IsRegistered() && it != copiedFrom_.end()) return copies_[it->second].object.get();
  copies_.push_back({Clone(original, doc_), original.IsRegistered() ? original.ObjectId() : -1,
                     original.IsRegistered() ? &original : nullptr});
  copies_.back().object->ownerText = working_;
  if (original.IsRegistered() && it == copiedFrom_.end()) copiedFrom_[original.ObjectId()] = copies_.size() - 1;
  return copies_.back().object.get();
}

std::unique_ptr<ObjectControl> TYKApage::CreateControl(TYKAoggetto& copy) {
  std::unique_ptr<ObjectControl> control = factory_.CreateVisual(copy, *this);
  if (!control) control = std::make_unique<PlaceholderControl>(copy, markupHost_);
  return control;
}

void TYKApage::Watch(ObjectControl& control) {
  // A control that goes (deleted by the box, replaced by undo) leaves every list.
  control.onDestroyed = [this](Control* gone) {
    ForgetObject(gone);
    controls_.Forget(gone);
    for (auto* list : {&embedded_, &headerFooter_, &objectControls_})
      list->erase(std::remove(list->begin(), list->end(), gone), list->end());
  };
}

ObjectControl* TYKApage::MakeControl(TYKAoggetto& copy) {
  auto* c = static_cast<ObjectControl*>(Adopt(CreateControl(copy)));
  c->SetVisible(false);  // until the page or its box places it
  c->SetIndexNumber(controls_.RegisterControl(c));
  objectControls_.push_back(c);
  Watch(*c);
  return c;
}

ObjectControl* TYKApage::RemakeControl(ObjectControl& old) {
  auto* c = static_cast<ObjectControl*>(Adopt(CreateControl(old.BoundObject())));
  const int index = old.IndexNumber();
  c->SetIndexNumber(index);
  for (auto* list : {&embedded_, &headerFooter_, &objectControls_})
    std::replace(list->begin(), list->end(), &old, c);
  controls_.PutControl(c, index);
  Watch(*c);
  // Its character in the text now stands for the new control.
  auto* box = dynamic_cast<TYKAbox*>(old.Parent());
  int paragraph = -1;
  if (box)
    for (int i = 0; i < box->ParagraphCount(); ++i) {
      auto& objects = box->Paragraph(i).objects;
      if (std::find(objects.begin(), objects.end(), &old) == objects.end()) continue;
      std::replace(objects.begin(), objects.end(), static_cast<MarkupObject*>(&old), static_cast<MarkupObject*>(c));
      paragraph = i;
    }
  c->SetParent(old.Parent());
  c->SetBounds(Rect::Sized(old.Bounds().left, old.Bounds().top, c->Width(), c->Height()));
  c->SetVisible(old.Visible());
  ForgetObject(&old);
  old.onDestroyed = nullptr;
  delete &old;
  if (box && paragraph >= 0) box->LayoutRange(paragraph, paragraph);
  else if (std::find(embedded_.begin(), embedded_.end(), c) != embedded_.end()) PlaceEmbedded();
  return c;
}

ObjectControl* TYKApage::ControlOf(const TYKAoggetto& copy) const {
  for (int i = 0; i < controls_.Count(); ++i)
    if (auto* c = dynamic_cast<ObjectControl*>(controls_.ControlAt(i)); c && &c->BoundObject() == &copy) return c;
  return nullptr;
}

// The text's markup in working form, with a control for each of its objects
// and the tags renumbered to the controls' places in the control index.
std::string TYKApage::TakeWorkingText(const TYKAtesto& text, std::vector<ObjectControl*>* into) {
  std::vector<TYKAoggetto*> embedded;
  std::vector<size_t> tags;
  WorkingForm host(*this, &embedded);
  std::string markup = ToWorkingForm(ContentText(text), host, &tags);
  for (size_t i = 0; i < embedded.size() && i < tags.size(); ++i) {
    ObjectControl* c = MakeControl(*embedded[i]);
    std::string digits = "FF";
    AppendHex(digits, static_cast<uint32_t>(c->IndexNumber()), 6);
    markup.replace(tags[i] + 2, 8, digits);
    if (into) into->push_back(c);
  }
  return markup;
}

// Takes the paragraphs of free objects off the front of the page's text;
// returns where the text itself starts.
size_t TYKApage::SplitPageObjects(const std::string& text) {
  size_t pos = 0;
  while (text.compare(pos, kPageObjectHead.size(), kPageObjectHead) == 0) {
    size_t tag = pos + kPageObjectHead.size();
    if (text.size() - tag < kTagLength) break;
    if (text.compare(tag, kTagLength, std::string(kTagLength, '!')) == 0) {  // its object is gone
      pos = tag + kTagLength;
      continue;
    }
    if (text.compare(tag, 4, "<$FF") != 0) break;
    const int number = static_cast<int>(ReadHex(text, tag + 4, 6).value_or(0xFFFFFF));
    pos = tag + kTagLength;
    if (auto* c = dynamic_cast<ObjectControl*>(controls_.ControlAt(number))) {
      AddEmbedded(c);
      c->SetVisible(true);
      if (c->IsTable()) {
        if (text.compare(pos, 3, "<@>") == 0) pos += 3;
        else pos = std::clamp(c->ReadCells(text, pos), pos, text.size());
      }
    }
  }
  return pos;
}

TYKAtesto* TYKApage::ShowPage(TYKAtesto* page) {
  if (page && page == working_) return working_;  // shown already
  ClosePage();
  ownWorking_ = std::make_unique<TYKAtesto>(&doc_);
  if (page) {
    LoadInto(*page, *ownWorking_);
    readOnly_ = page->ContentLocked();
    Bytes probe;
    if (page->HasContent() && !page->ReadContent(probe)) readOnly_ = true;
  } else {
    ownWorking_->Clear();
    ownWorking_->Activate();
  }
  working_ = ownWorking_.get();
  if (page && page->IsRegistered()) {
    pageObject_ = page;
    pageSlot_ = page->Slot();
    newPage_ = false;
  } else {
    newPage_ = true;
  }
  ShowWorkingCopy();
  return working_;
}

TYKAtesto* TYKApage::ShowPage(std::unique_ptr<TYKAtesto> page) {
  if (!page) return ShowPage(static_cast<TYKAtesto*>(nullptr));
  if (page->IsRegistered()) return ShowPage(page.release());  // the document holds it already
  ClosePage();
  ownWorking_ = std::move(page);
  ownWorking_->SetDocument(&doc_);
  working_ = ownWorking_.get();
  newPage_ = true;
  ShowWorkingCopy();
  return working_;
}

void TYKApage::ShowWorkingCopy() {
  done_ = sealed_ = false;
  modified = false;
  box_ = makeBox_ ? makeBox_(*this, markupHost_) : nullptr;
  if (!box_) box_ = std::make_unique<PageBox>(*this, markupHost_);
  Control& box = box_->AsControl();
  box.SetParent(this);
  box.SetBounds(ClientRect());
  if (auto* shown = dynamic_cast<TDragCustomControl*>(&box)) shown->SetPreview(preview_);
  box_->FitToPage(Width());
  controls_.RegisterControl(&box);  // the box first: its objects follow it
  if (auto* editable = dynamic_cast<TYKAbox*>(&box)) editable->SetTextHost(&textHost_);

  const std::string own = TakeWorkingText(*working_, nullptr);
  const size_t start = SplitPageObjects(own);
  working_->SetContentText(own);
  // The shared header and footer: the page's own, or the document's.
  auto shared = [&](size_t pageField, size_t docField) -> std::string {
    int32_t id = working_->I32(pageField);
    if (id == -1) id = doc_.header().I32(docField);
    const TYKAoggetto* o = id >= 0 ? doc_.FindObject(id) : nullptr;
    if (!o || o->Kind() != testoHtml || o->IsFree() || o == pageObject_) return {};
    auto* copy = static_cast<TYKAtesto*>(AddCopy(*o));
    return TakeWorkingText(*copy, &headerFooter_);
  };
  const std::string header = shared(page_rec::kHeaderPage, hdr::kHeaderPage);
  const std::string footer = shared(page_rec::kFooterPage, hdr::kFooterPage);
  box_->LoadText(header, std::string_view(own).substr(start), footer);
  for (ObjectControl* c : embedded_) c->BringToFront();  // free objects lie over the text
  PlaceEmbedded();
  ShowBackground(*working_);
}

void TYKApage::ShowBackground(const TYKAtesto& page) {
  if (background_) {
    delete background_;
    background_ = nullptr;
  }
  const BackgroundPicture picture = LoadBackgroundPicture(doc_, page.I32(page_rec::kBackgroundPicture));
  int32_t mode = page.I32(page_rec::kBackgroundMode);
  if (mode < 0 || mode > 3) mode = 0;
  auto painter = std::make_unique<TYKAsfondo>(static_cast<Colour>(page.I32(page_rec::kBackgroundColour)), picture, mode);
  background_ = static_cast<TYKAsfondo*>(Adopt(std::move(painter)));
  background_->SendToBack();
  PlaceBackground();
}

BackgroundPicture LoadBackgroundPicture(TYKAset& doc, int32_t slot) {
  BackgroundPicture picture;
  TYKAoggetto* image = doc.ObjectAt(immagine, slot);
  if (!image || image->IsFree()) return picture;
  // The stored size sets the tiles; read before loading, which may set it anew.
  const int width = image->I16(picture_rec::kWidth), height = image->I16(picture_rec::kHeight);
  if (TYKApicture* loaded = image->GetPicture()) {
    picture.bitmap = std::make_shared<const Bitmap>(loaded->bitmap);
    picture.width = width;
    picture.height = height;
    const std::string ext =
        AnsiLowerCase(ExtractFileExt(image->ShortString(picture_rec::kFileName, picture_rec::kFileNameSize)));
    picture.opaque = image->I32(picture_rec::kTransparency) != -1 && ext != ".wmf" && ext != ".emf";
  }
  return picture;
}

// The painter covers the whole content and knows where the window is on it.
void TYKApage::PlaceBackground() {
  if (!background_) return;
  background_->SetBounds(Rect::Sized(0, 0, std::max(Width(), ContentWidth()), std::max(Height(), ContentHeight())));
  background_->SetViewOrigin(ScrollOffset());
}

TYKAoggetto* TYKApage::Live(int32_t id, const TYKAoggetto* object) const {
  if (!object) return nullptr;
  TYKAoggetto* now = doc_.FindObject(id);
  return now == object && !now->IsFree() ? now : nullptr;
}

TYKAoggetto* TYKApage::LiveOriginal(const Copy& copy) const { return Live(copy.origin, copy.original); }

std::optional<int32_t> TYKApage::CommitObject(TYKAoggetto& copy) {
  if (auto it = committed_.find(&copy); it != committed_.end()) return it->second;
  const Copy* entry = nullptr;
  for (const auto& c : copies_)
    if (c.object.get() == &copy) entry = &c;
  std::set<int32_t> used;
  for (const auto& [c, i] : committed_) used.insert(i);
  // What an earlier commit of this showing made of it, else what it copies.
  TYKAoggetto* target = nullptr;
  if (auto w = written_.find(&copy); w != written_.end()) target = Live(w->second.id, w->second.object);
  if (!target && entry) target = LiveOriginal(*entry);
  if (target && (target->Kind() != copy.Kind() || used.count(target->ObjectId()))) target = nullptr;
  // An address link may be shared by other pages: a changed one becomes a
  // link of its own rather than changing theirs.
  if (target && copy.Kind() == internetLink) {
    Bytes a, b;
    copy.SaveToTransfer(a);
    target->SaveToTransfer(b);
    if (a != b) target = nullptr;
  }
  std::optional<int32_t> id;
  if (target) {
    LoadInto(copy, *target);  // back into its own slot
    id = target->ObjectId();
  } else {
    TYKAoggetto* same = nullptr;
    if (copy.Kind() == internetLink)
      for (int s = 0; s < doc_.KindCount(internetLink) && !same; ++s)
        if (TYKAoggetto* o = doc_.ObjectAt(internetLink, s); o && o->SameAs(copy)) same = o;
    if (!same) {
      auto fresh = Clone(copy, doc_);
      fresh->SetSlot(-1);
      same = doc_.Register(std::move(fresh));
    }
    if (same) id = same->ObjectId();
  }
  if (id) committed_[&copy] = *id;
  return id;
}

// What the page held before and no longer does goes: its embedded objects
// and special links. Address links may be shared and stay; objects the page
// did not copy, or that are no longer the ones it copied, are not its own.
void TYKApage::FreeOldObjects(std::string_view storedMarkup) {
  std::set<int32_t> kept;
  for (const auto& [c, id] : committed_) kept.insert(id);
  for (size_t pos = storedMarkup.find("<$"); pos != std::string_view::npos; pos = storedMarkup.find("<$", pos + 2)) {
    const std::optional<int32_t> value = HexToId(storedMarkup.substr(pos + 2, 8));
    if (!value) continue;
    const int32_t id = *value;
    const uint32_t kind = static_cast<uint32_t>(id) >> 24;
    if (!(IsEmbeddedKind(kind) || kind == speclink) || kept.count(id)) continue;
    TYKAoggetto* own = nullptr;
    if (auto it = copiedFrom_.find(id); it != copiedFrom_.end()) own = LiveOriginal(copies_[it->second]);
    for (const auto& [working, w] : written_)
      if (!own && w.id == id) own = Live(w.id, w.object);
    if (own) own->Reset();
  }
}

void TYKApage::AutoTitle(TYKAtesto& page) {
  if (!AnsiStartsWithText(page.ObjectCaption(), "SansTitre")) return;
  std::string title;
  if (!box_) return;
  for (const auto& p : box_->Paragraphs().paragraphs) {
    if (p->origin != kOwnText) continue;
    std::string_view t = p->text;
    if (title.empty()) t.remove_prefix(std::min(t.find_first_not_of(' '), t.size()));
    if (t.empty()) continue;
    if (!title.empty()) title += ' ';
    title += t;
    if (title.size() > 35 || (t.size() > 5 && t != "...continuer")) break;
  }
  if (size_t run = title.find("   "); run != std::string::npos) title.resize(run);
  if (title.size() > 71) title.resize(71);
  if (!title.empty()) page.SetCaption(title);
}

bool TYKApage::CommitPage() {
  // Committed and not changed since: nothing new to write.
  if (!working_ || sealed_ || (done_ && !modified && !(box_ && box_->Modified()))) return false;
  if (readOnly_) {  // a locked or unreadable page is never written over
    done_ = sealed_ = true;
    return false;
  }
  if (!box_) {
    doc_.messages().ShowError(
        "Erreur interne ! Utilisez \"Enregistrer sous...\" pour sauver votre travail, puis quittez le "
        "programme, et signalez-nous les circonstances de l'erreur.");
    return false;
  }
  // A slot that now holds another page: this copy has nowhere to go.
  if (pageObject_ && (doc_.ObjectAt(testoHtml, pageSlot_) != pageObject_ || pageObject_->IsFree())) {
    done_ = sealed_ = true;
    return false;
  }
  std::string markup;
  for (ObjectControl* c : embedded_) {
    markup += kPageObjectHead;
    WriteObjectTag(markup, c->IndexNumber());
    if (c->IsTable()) c->WriteCells(markup);
  }
  markup += box_->SaveText();
  committed_.clear();
  WorkingForm host(*this, nullptr);
  ToStoredForm(markup, host, &doc_.platform().ui);

  const bool changed = modified || box_->Modified();
  TYKAtesto& target = pageObject_ ? *pageObject_ : *working_;
  const std::string workingText = pageObject_ ? std::string() : ContentText(*working_);
  if (pageObject_) {
    const std::string old = ContentText(*pageObject_);
    // Fields of the stored page changed since this showing last wrote it (its
    // frame map stored, a title given from the page list) are not written over.
    constexpr auto kBytes = static_cast<size_t>(kRecordBytes);
    if (storedAfterCommit_.size() == kBytes) {
      const uint8_t* now = pageObject_->Record();
      uint8_t* mine = working_->Record();
      for (size_t i = 0; i < kBytes; ++i)
        if (now[i] != storedAfterCommit_[i]) mine[i] = now[i];
    }
    LoadInto(*working_, *pageObject_);
    FreeOldObjects(old);
  }
  target.SetContentText(markup);
  target.SetU8(page_rec::kMarkupVersion, 2);
  if (changed) target.SetGeneration(std::max(target.GetGeneration(), doc_.SaveCounter()));
  AutoTitle(target);
  if (!pageObject_ && ownWorking_) {
    pageObject_ = static_cast<TYKAtesto*>(doc_.Register(std::move(ownWorking_)));
    pageSlot_ = pageObject_ ? pageObject_->Slot() : -1;
    if (!pageObject_) {  // the document took it and could not keep it
      working_ = nullptr;
      doc_.messages().ShowError("La page n'a pas pu \xC3\xAAtre enregistr\xC3\xA9" "e dans l'hypertexte.");
      return false;
    }
    // Registered now, the page gets a working copy of its own like any
    // other, so that showing it again is not taken for "shown already" and
    // later edits are committed into it.
    ownWorking_ = std::make_unique<TYKAtesto>(&doc_);
    LoadInto(*pageObject_, *ownWorking_);
    ownWorking_->SetContentText(workingText);
    ownWorking_->workingLinks = std::move(pageObject_->workingLinks);
    pageObject_->workingLinks.clear();
    for (auto& c : copies_)
      if (c.object->ownerText == pageObject_) c.object->ownerText = ownWorking_.get();
    working_ = ownWorking_.get();
    newPage_ = false;
  }
  if (changed) doc_.SetModified(true);
  for (const auto& [working, id] : committed_) written_[working] = {id, doc_.FindObject(id)};
  storedAfterCommit_.assign(pageObject_->Record(), pageObject_->Record() + kRecordBytes);
  // The document holds the page now; what is edited next is committed again.
  modified = false;
  done_ = true;
  return true;
}

void TYKApage::ClosePage() {
  // Controls first: they point at the copies. The box is ours through box_,
  // the object controls and the background through Adopt.
  edited_ = current_ = nullptr;
  box_.reset();
  for (ObjectControl* c : std::vector<ObjectControl*>(objectControls_)) delete c;
  objectControls_.clear();
  embedded_.clear();
  headerFooter_.clear();
  delete background_;
  background_ = nullptr;
  controls_ = TYKAundoIndiciList();
  copies_.clear();
  copiedFrom_.clear();
  committed_.clear();
  written_.clear();
  storedAfterCommit_.clear();
  if (working_) working_->workingLinks.clear();
  ownWorking_.reset();
  working_ = nullptr;
  pageObject_ = nullptr;
  pageSlot_ = -1;
  readOnly_ = false;
  search_ = {};
  if (clearsUndoOnClose) doc_.UndoList().Clear();
}

void TYKApage::AddEmbedded(ObjectControl* control) {
  if (control && std::find(embedded_.begin(), embedded_.end(), control) == embedded_.end()) embedded_.push_back(control);
}

void TYKApage::BringEmbeddedToFront(ObjectControl* control) {
  auto it = std::find(embedded_.begin(), embedded_.end(), control);
  if (it == embedded_.end()) return;
  embedded_.erase(it);
  embedded_.push_back(control);
  control->BringToFront();
  modified = true;
}

void TYKApage::SendEmbeddedToBack(ObjectControl* control) {
  auto it = std::find(embedded_.begin(), embedded_.end(), control);
  if (it == embedded_.end()) return;
  embedded_.erase(it);
  embedded_.insert(embedded_.begin(), control);
  // Behind the other free objects, still over the text and the background.
  for (auto* c : embedded_)
    if (c != control) c->BringToFront();
  modified = true;
}

void TYKApage::SetEmbeddedOrder(const std::vector<int>& controlIndexes) {
  std::vector<ObjectControl*> order;
  for (int i : controlIndexes)
    if (auto* c = dynamic_cast<ObjectControl*>(controls_.ControlAt(i));
        c && std::find(embedded_.begin(), embedded_.end(), c) != embedded_.end())
      order.push_back(c);
  if (order.size() != embedded_.size()) return;
  embedded_ = order;
  for (auto* c : embedded_) c->BringToFront();
  modified = true;
}

bool TYKApage::FindText(std::string_view wanted, SearchOptions options) {
  if (!box_ || wanted.empty()) return false;
  auto& paragraphs = box_->Paragraphs().paragraphs;
  const std::string needle = options.matchCase ? std::string(wanted) : AnsiLowerCase(wanted);
  if (!search_.active) search_ = {0, 0, true};
  for (; search_.paragraph < static_cast<int>(paragraphs.size()); ++search_.paragraph, search_.from = 0) {
    const std::string& raw = paragraphs[static_cast<size_t>(search_.paragraph)]->text;
    const std::string hay = options.matchCase ? raw : AnsiLowerCase(raw);
    for (size_t at = hay.find(needle, static_cast<size_t>(search_.from)); at != std::string::npos;
         at = hay.find(needle, at + 1)) {
      const size_t end = at + needle.size();
      if (options.wholeWord && ((at > 0 && !IsWordBoundary(static_cast<unsigned char>(hay[at - 1]))) ||
                                (end < hay.size() && !IsWordBoundary(static_cast<unsigned char>(hay[end])))))
        continue;
      box_->Select(search_.paragraph, static_cast<int>(at), static_cast<int>(needle.size()));
      search_.from = static_cast<int>(at + 1);
      return true;
    }
  }
  search_ = {};
  return false;
}

bool TYKApage::GoToAnchor(int number, bool warn) {
  if (box_) {
    auto& paragraphs = box_->Paragraphs().paragraphs;
    for (size_t p = 0; p < paragraphs.size(); ++p) {
      const TYKAparag& para = *paragraphs[p];
      for (const CellMark& m : para.objectMarks.List()) {
        const auto i = static_cast<size_t>(m.at);
        const int32_t o = m.value;
        if (o < 0 || static_cast<size_t>(o) >= para.objects.size()) continue;
        auto* c = dynamic_cast<ObjectControl*>(para.objects[static_cast<size_t>(o)]);
        if (!c) continue;
        const TYKAoggetto& obj = c->BoundObject();
        if (obj.Kind() == shortObj && obj.State() == 14 && obj.I32(5) == number) {
          box_->Select(static_cast<int>(p), static_cast<int>(i), 0);
          return true;
        }
      }
    }
  }
  if (warn && !readMode_) doc_.messages().ShowWarning("Ancre introuvable: a" + std::to_string(number));
  return false;
}

void TYKApage::ObjectsOfKind(int kind, std::vector<std::string>& names, std::string_view frameName) const {
  for (int i = 0; i < controls_.Count(); ++i) {
    auto* c = dynamic_cast<ObjectControl*>(controls_.ControlAt(i));
    if (!c || c->BoundObject().Kind() != kind) continue;
    std::string name = c->BoundObject().HtmlName();
    if (!frameName.empty()) name = std::string(frameName) + "." + name;
    names.push_back(name);
  }
}

void TYKApage::ApplyScrollBars() {
  if (!readMode_) scrollBars_ = true;
  else if (scrollBarMode_ <= 1) scrollBars_ = false;
  else if (scrollBarMode_ <= 3) scrollBars_ = true;
}

void TYKApage::SetReadMode(bool on) {
  readMode_ = on;
  ApplyScrollBars();
}

void TYKApage::SetScrollBarMode(uint8_t mode) {
  scrollBarMode_ = mode;
  ApplyScrollBars();
}

void TYKApage::SetPreview(bool on) {
  preview_ = on;
  if (box_)
    if (auto* box = dynamic_cast<TDragCustomControl*>(&box_->AsControl())) box->SetPreview(on);
  for (ObjectControl* c : objectControls_) c->SetPreview(on);
  Invalidate();
  if (on) {
    SetContentSize(ContentWidth(), 0);
    SetReadMode(true);
  }
}

bool TYKApage::Wheel(int delta, Point) {
  if (delta == 0) return false;
  ScrollBy(0, delta < 0 ? kWheelStep : -kWheelStep);
  return true;
}

// ---- what the objects on the page work with

void TYKApage::PlaceEmbedded() {
  for (ObjectControl* c : embedded_) c->PlaceOnPage(Width(), Height());
}

void TYKApage::ForgetObject(const Control* control) {
  if (edited_ == control) edited_ = nullptr;
  if (current_ == control) current_ = nullptr;
  if (onForgetObject) onForgetObject(control);
}

std::vector<int> TYKApage::UndoPath() const {
  TYKAundoIndiciList& sets = doc_.FrameSets();
  for (int s = 0; s < sets.Count(); ++s)
    if (auto* frames = dynamic_cast<ControlIndexOwner*>(sets.ControlAt(s)))
      if (const int p = frames->ControlIndex().IndexOf(this); p >= 0) return {p, s};
  return {};
}

void TYKApage::ObjectsHost::RecordUndo(TDragCustomControl& subject, const std::string& caption) {
  // A part of an object (a picture's click zone) is recorded with its object.
  ObjectControl* control = nullptr;
  for (Control* c = &subject; c && !control; c = c->Parent()) control = dynamic_cast<ObjectControl*>(c);
  if (!control || control->IndexNumber() < 0) return;
  std::vector<int> path = page_.UndoPath();
  if (path.empty()) return;  // outside a frame set no step could find the page again
  path.insert(path.begin(), control->IndexNumber());
  std::unique_ptr<TYKAbackup> step = control->MakeBackup(page_.doc_, page_, path, caption);
  if (!step) step = std::make_unique<ObjectBackup>(page_.doc_, page_, *control, std::move(path), caption);
  page_.doc_.UndoList().AddUndo(std::move(step));
}

void TYKApage::ObjectsHost::EditStart(TDragCustomControl& control) {
  // Only the edited object: the current one changes through SetCurrentObject
  // alone, so that a deselection (which selects first) leaves it alone.
  page_.edited_ = &control;
  if (page_.onEditStart) page_.onEditStart(control);
}

void TYKApage::ObjectsHost::EditStop(TDragCustomControl& control) {
  if (page_.edited_ == &control) page_.edited_ = nullptr;
  if (page_.onEditStop) page_.onEditStop(control);
}

void TYKApage::ObjectsHost::SetCurrentObject(TDragCustomControl& control) {
  page_.current_ = &control;
  if (page_.onSelectionChange) page_.onSelectionChange(control);
}

void TYKApage::ObjectsHost::ObjectRestacked(TDragCustomControl& control, bool toFront) {
  auto& list = page_.embedded_;
  auto it = std::find(list.begin(), list.end(), &control);
  if (it == list.end()) return;
  ObjectControl* object = *it;
  list.erase(it);
  list.insert(toFront ? list.end() : list.begin(), object);
  page_.modified = true;
  // At the back of the objects, still over the text and the background.
  if (!toFront) {
    if (page_.box_) page_.box_->AsControl().SendToBack();
    if (page_.background_) page_.background_->SendToBack();
  }
}

}  // namespace tolvane

namespace tolvane {

// ---- what the text box's editing works with

void TYKApage::TextHost::RecordTextUndo(TYKAbox& box, TextSnapshot snapshot, const std::string& caption) {
  page_.modified = true;
  std::vector<int> path = page_.UndoPath();
  const int index = page_.controls_.IndexOf(&box);
  if (path.empty() || index < 0) return;  // outside a frame set no step could find the box again
  path.insert(path.begin(), index);
  page_.doc_.UndoList().AddUndo(std::make_unique<TextBackup>(page_.doc_, std::move(path), std::move(snapshot), caption));
}

void TYKApage::TextHost::ObjectsRemoved(TYKAbox&, const std::vector<MarkupObject*>& objects) {
  // Kept, hidden, while the page is shown: an undo step may bring them back,
  // and what the text no longer names is not written back on commit.
  for (MarkupObject* o : objects)
    if (auto* c = dynamic_cast<ObjectControl*>(o)) {
      page_.ForgetObject(c);
      c->Deselect();
      c->SetVisible(false);
    }
}

MarkupObject* TYKApage::TextHost::PlaceObject(TYKAbox& box, TYKAoggetto& object, bool takeFocus) {
  if (!page_.working_) return nullptr;
  // A new object always gets a copy of its own: the record it comes from is
  // let go after the insertion, and its id may be that of an object let go
  // before, whose copy this page still holds.
  ObjectControl* c = page_.MakeControl(*page_.AddCopy(object, false));
  c->SetParent(&box);
  c->SetVisible(true);
  if (takeFocus) c->SetFocus();
  return c;
}

int32_t TYKApage::TextHost::LinkValueOf(TYKAbox&, TYKAoggetto* link) {
  if (!link || !page_.working_) return -1;
  // Pages, files and other stored targets are named by their ids; only
  // address and special links are the page's own, worked on as copies that
  // the text names by their place.
  const bool ownLink = link->Kind() == internetLink || link->Kind() == speclink;
  if (!ownLink) return link->IsRegistered() ? link->ObjectId() : -1;
  TYKAoggetto* copy = page_.AddCopy(*link);
  auto& links = page_.working_->workingLinks;
  auto it = std::find(links.begin(), links.end(), copy);
  size_t index = static_cast<size_t>(it - links.begin());
  if (it == links.end()) links.push_back(copy);
  return static_cast<int32_t>((kWorkingLinkKind << 24) | (index & 0xFFFFFF));
}

std::string TYKApage::TextHost::LinkHint(TYKAbox&, int32_t link) {
  const TYKAoggetto* target = ResolveInPage(page_.working_, page_.doc_, link);
  if (!target) return {};
  // A page by its title; an address, a file or a special link by its caption.
  return target->ObjectCaption();
}

void TYKApage::TextHost::ContextMenu(TYKAbox& box, Point, Menu menu, int32_t link) {
  if (!page_.onContextMenu) return;
  std::string name;
  if (menu == Menu::Inactive) {
    name = "PopupHeader";  // shared header or footer text
  } else if (menu == Menu::Spelling) {
    name = "PopupMenuSpell";
  } else if (menu == Menu::Link || menu == Menu::SpecialLink) {
    const TYKAoggetto* target = ResolveInPage(page_.working_, page_.doc_, link);
    name = target && target->Kind() == speclink ? "PopupSpecLink" : "PopupGenLink";
  }
  page_.onContextMenu(box, name);
}

void TYKApage::TextHost::FollowLink(TYKAbox& box, int32_t link) {
  TYKAoggetto* target = ResolveInPage(page_.working_, page_.doc_, link);
  if (!target) return;
  // While editing, a web or mail address opens on the desktop at once; the
  // program's own addresses (other hypertexts, programs to run) and every
  // other target are the workspace's to follow.
  if (target->Kind() == internetLink && box.Editable()) {
    const std::string address = AnsiToUtf8(target->ObjectCaption());
    if (!AnsiStartsWithText(address, "tolvane:") && !AnsiStartsWithText(address, "prog:") &&
        !AnsiStartsWithText(address, "run:")) {
      if (page_.onOpenAddress) page_.onOpenAddress(address);
      return;
    }
  }
  if (page_.onFollowLink) page_.onFollowLink(box, target);
}

bool TYKApage::TextHost::DropText(TYKAbox& box, TextPoint at, bool copy) {
  TYKATextAttributes* edit = box.TextAttributes();
  if (!edit || !box.HasSelection() || !box.Editable()) return false;
  const TextPoint start = box.SelectionStart(), end = box.SelectionEnd();
  if (at >= start && at <= end) return false;  // onto itself
  // Within the same document: the objects travel as they are.
  const SelectionStream dragged = WriteSelectionStream(page_, box, false);
  if (!copy) {
    const int before = box.ParagraphCount();
    edit->DeleteSelection();
    // A drop after the selection moves up by what went.
    if (at > end) {
      const int gone = before - box.ParagraphCount();
      if (at.paragraph != end.paragraph) at.paragraph -= gone;
      else if (gone == end.paragraph - start.paragraph) at = {start.paragraph, start.character + at.character - end.character};
      else at = {end.paragraph - gone, at.character - end.character};  // kept apart by a table
    }
  }
  box.SetCaret(at);
  ByteReader in(dragged.stream);
  return PasteSelectionStream(page_, box, in, "Insértion Drag/Drop");
}

bool TYKApage::TextHost::DropTextInto(TYKAbox& source, TYKAbox& target, TextPoint at, bool copy) {
  TYKATextAttributes* from = source.TextAttributes();
  if (!from || !target.TextAttributes() || !source.HasSelection() || !source.Editable() || !target.Editable()) return false;
  // Never into a table that is itself part of what is dragged.
  const TextPoint start = source.SelectionStart(), end = source.SelectionEnd();
  for (Control* c = target.Parent(); c && c != &source; c = c->Parent()) {
    const auto* object = dynamic_cast<const MarkupObject*>(c);
    if (!object) continue;
    for (int i = start.paragraph; i <= end.paragraph; ++i) {
      const TYKAparag& p = source.Paragraph(i);
      for (const CellMark& m : p.objectMarks.List()) {
        const TextPoint here{i, m.at};
        const int32_t index = m.value;
        if (here >= start && here < end && index >= 0 && static_cast<size_t>(index) < p.objects.size() &&
            p.objects[static_cast<size_t>(index)] == object)
          return false;
      }
    }
  }
  const SelectionStream dragged = WriteSelectionStream(page_, source, false);
  if (!copy) from->DeleteSelection();
  target.SetCaret(at);
  target.SetFocus();
  ByteReader in(dragged.stream);
  return PasteSelectionStream(page_, target, in, "Ins\xC3\xA9rtion Drag/Drop");
}

TextBoxHost::DropChoice TYKApage::TextHost::AskDropChoice(TYKAbox&) {
  return page_.onAskDropChoice ? page_.onAskDropChoice() : DropChoice::Move;
}

bool TYKApage::TextHost::RetakeFocus(TYKAbox& box) { return page_.onRetakeFocus && page_.onRetakeFocus(box); }

void TYKApage::TextHost::TextChanged(TYKAbox& box) {
  page_.modified = true;
  if (page_.onTextChanged) page_.onTextChanged();
  Tell(box);
}

}  // namespace tolvane
