/*
 * Holds the hypertext's objects in one vector of slots per kind: an id resolves to a kind and a
 * slot, and a slot counts as free when it is empty or holds a free object. New is the
 * constructor's last step. It runs Close, which clears every list through ResetContent and empties
 * the working folder, then rebuilds the two default styles and the settings. Settings live in a
 * dbloc object found through the header's properties id and created on first use, so any
 * ReadDocProperty or WriteDocProperty may register an object. Pictures are cached per object with
 * the oldest dropped first, and the working folder is a private temporary directory made on
 * demand.
 */
#include "model/document.h"
#include "model/undo_steps.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "common/file_names.h"
#include "common/hex_id.h"
#include "model/password.h"

namespace tolvane {
namespace {
// Shared by every document in the process; each working folder name takes the next value, so two
// documents of one process differ even when their random digits are equal.
std::atomic<uint32_t> documentCounter{0};
}  // namespace

// Starts at Ask for every run; being static, an answer stored here applies to every document
// alike.
TYKAset::OversizeRule TYKAset::oversizeRule = TYKAset::OversizeRule::Ask;

TYKAset::TYKAset(Platform platform) : platform_(platform) {
  pictureLoader = DefaultPictureLoader(platform_.files);
  // Replacing a picture's content records its undo step.
  OnRecordUndo = [this](const std::string& caption, TYKAoggetto& object) { RecordObjectUndo(*this, object, caption); };
  // OnBeforeNew and OnAfterNew are still empty here, so neither is called for the first document,
  // which still gets its default styles and settings object.
  New();
}

TYKAset::~TYKAset() {
  // Close creates the working folder anew, so it is removed once more here for good.
  Close();
  if (!workingFolder_.empty()) platform_.files.RemoveTree(workingFolder_);
}

void TYKAset::ResetContent() {
  // The steps name slots of the objects about to go.
  undo_ = TYKAundoList(undo_.Depth());
  // A sentinel that makes the next CharSet read the property again instead of returning the closed
  // document's value.
  charSetCache_ = "££";
  fontCharSetCache_ = 255;
  pictureCache_.clear();
  for (auto& list : lists_) list.clear();
  // Objects displaced by Register are destroyed only here, after the undo list that may name them
  // has been replaced.
  retired_.clear();
  remap_.clear();
  defaultStyles_ = {};
  // Drops this document's share of the open file; the file itself goes only when no other holder
  // remains.
  file_.reset();
  fileName_.clear();
  blobBase_ = 0;
}

void TYKAset::Close() {
  ResetContent();
  // The working folder is emptied, not removed: it is ours for the life of the document.
  if (!workingFolder_.empty()) {
    platform_.files.RemoveTree(workingFolder_);
    if (!platform_.files.CreatePrivateDirectory(workingFolder_)) workingFolder_.clear();  // made anew on next use
  }
}

void TYKAset::New() {
  // Called before Close, while the old content is still in place.
  if (OnBeforeNew) OnBeforeNew();
  Close();
  std::string user = Utf8ToAnsi(platform_.system.UserName());
  // The user name is cut to 79 characters before it goes into the header.
  header_.SetNewDocument(user.substr(0, 79), platform_.system.ScreenPixelsPerInch());
  // After Close every list is empty, so the two styles take slots 0 and 1 of the style list, which
  // LoadDefaultStyles reads back.
  CreateDefaultStyles();
  WriteDocProperty("index", "index.htm");
  WriteDocProperty("cart", "js.js");
  SetCharSet("iso-8859-1");
  if (OnAfterNew) OnAfterNew();
  // Cleared after OnAfterNew, so setup and that handler do not leave the document marked as
  // changed; the code-page step below comes after it.
  modified_ = false;
  int cp = platform_.system.AnsiCodePage();
  // Windows code pages 1250, 1251 and 1253 to 1258 replace iso-8859-1 with the matching windows-
  // name, e.g. 1251 gives windows-1251; 1252 and any other page keep iso-8859-1.
  if (cp == 1250 || cp == 1251 || (cp >= 1253 && cp <= 1258)) SetCharSet("windows-" + std::to_string(cp));
}

void TYKAset::CreateDefaultStyles() {
  static constexpr const char* kNames[2] = {"[pas de style]", "[pas de style tableau]"};
  for (int i = 0; i < 2; ++i) {
    TYKAoggetto* style = CreateObject(stileParagrafo);
    style->SetCaption(kNames[i]);
    if (i == 1) {
      style->SetI16(86, 0);
      style->SetI16(88, 0);
    }
    defaultStyles_[static_cast<size_t>(i)] = style;
  }
}

void TYKAset::LoadDefaultStyles() {
  auto& styles = lists_[stileParagrafo];
  // Takes slots 0 and 1 of the style list as the defaults, null for each slot the list doesn't
  // have.
  for (size_t i = 0; i < 2; ++i) defaultStyles_[i] = i < styles.size() ? styles[i].get() : nullptr;
}

// ---- objects

int TYKAset::KindCount(int kind) const {
  // Counts every slot, free ones included; kinds outside 0..kLastFileKind give 0.
  return kind >= 0 && kind <= kLastFileKind ? static_cast<int>(lists_[static_cast<size_t>(kind)].size()) : 0;
}

int TYKAset::KindCountInUse(int kind) const {
  if (kind < 0 || kind > kLastFileKind) return 0;
  int n = 0;
  // Empty slots and free objects are not counted.
  for (const auto& o : lists_[static_cast<size_t>(kind)]) n += o && !o->IsFree();
  return n;
}

TYKAoggetto* TYKAset::ObjectAt(int kind, int64_t slot) const {
  // Out-of-range kinds, negative slots and slots past 0xFFFFFF give null, as do slots past the
  // list's end or emptied by ReleaseSlot.
  if (kind < 0 || kind >= kKindLists || slot < 0 || slot > 0xFFFFFF) return nullptr;
  const auto& list = lists_[static_cast<size_t>(kind)];
  return static_cast<size_t>(slot) < list.size() ? list[static_cast<size_t>(slot)].get() : nullptr;
}

TYKAoggetto* TYKAset::FindObject(int32_t id) const {
  if (id == kNoObject) return nullptr;
  int kind = KindOfId(id);
  // Ids of these two kinds may have new ids: the first matching pair in remap_ redirects the
  // lookup, possibly to another kind.
  if (kind == zipLink || kind == mappaClic) {
    for (const auto& [oldId, newId] : remap_)
      if (oldId == id) {
        id = newId;
        kind = KindOfId(id);
        break;
      }
  }
  // none and every kind after it have no list.
  if (kind >= none) return nullptr;
  return ObjectAt(kind, SlotOfId(id));
}

TYKAtesto* TYKAset::Page(int32_t slot) const {
  return static_cast<TYKAtesto*>(ObjectAt(testoHtml, slot));
}

TYKAoggetto* TYKAset::Register(std::unique_ptr<TYKAoggetto> object, int32_t preferredSlot) {
  if (!object) return nullptr;
  const int kind = object->Kind();
  if (kind < 0 || kind >= kKindLists) return nullptr;
  auto& list = lists_[static_cast<size_t>(kind)];
  // An emptied entry, or one holding a free object, can be reused.
  auto slotFree = [&](size_t i) { return !list[i] || list[i]->IsFree(); };
  int64_t wanted = preferredSlot >= 0 ? preferredSlot : object->Slot();
  int64_t slot = -1;
  // Example: with slots 0..2 where only slot 1 is free, a preferred slot 5 is past the end and
  // slot 1 is taken; with none free, a new slot 3 is appended.
  if (wanted >= 0 && static_cast<uint64_t>(wanted) < list.size() && slotFree(static_cast<size_t>(wanted))) {
    slot = wanted;
  } else {
    for (size_t i = 0; i < list.size() && slot < 0; ++i)
      if (slotFree(i)) slot = static_cast<int64_t>(i);
  }
  if (slot < 0) {
    // Appending stops at kMaxSlots entries; the caller gets null and the object is destroyed with
    // its unique_ptr.
    if (list.size() >= static_cast<size_t>(kMaxSlots)) return nullptr;
    slot = static_cast<int64_t>(list.size());
    list.emplace_back();
  }
  auto& entry = list[static_cast<size_t>(slot)];
  // The free object that held the slot may still be pointed at (an undo step,
  // a view): it is kept aside until the document closes, not destroyed.
  if (entry) {
    // The displaced object keeps its kind and slot but is marked unregistered.
    entry->SetRegistration(entry->Kind(), entry->Slot(), false);
    retired_.push_back(std::move(entry));
  }
  object->SetDocument(this);
  object->SetRegistration(static_cast<TOggettiHel>(kind), static_cast<int32_t>(slot), true);
  entry = std::move(object);
  modified_ = true;
  return entry.get();
}

TYKAoggetto* TYKAset::CreateObject(TOggettiHel kind, int32_t preferredSlot) {
  auto object = TYKAoggetto::Create(kind, this);
  object->Clear();
  object->Activate();
  return Register(std::move(object), preferredSlot);
}

TYKAtesto* TYKAset::CreatePage() { return static_cast<TYKAtesto*>(CreateObject(testoHtml)); }

std::unique_ptr<TYKAoggetto> TYKAset::ReleaseSlot(int kind, int32_t slot) {
  if (kind < 0 || kind >= kKindLists || slot < 0) return nullptr;
  auto& list = lists_[static_cast<size_t>(kind)];
  if (static_cast<size_t>(slot) >= list.size()) return nullptr;
  // Leaves an empty entry, which Register treats as a free slot; the released object is not marked
  // unregistered.
  return std::move(list[static_cast<size_t>(slot)]);
}

void TYKAset::DeleteObject(TYKAoggetto* object) {
  if (!object || object->Document() != this) return;
  const int32_t id = object->ObjectId();
  for (auto& list : lists_)
    for (auto& o : list)
      if (o && o.get() != object) o->RemoveReferences(id);
  // The object stays in its slot as a free object, so a later Register may displace it into
  // retired_.
  object->Reset();
  modified_ = true;
}

// ---- settings

TYKAoggetto* TYKAset::PropertiesObject() {
  // The header holds the bag's id; an id that now names another kind or a free object leads to a
  // new bag.
  TYKAoggetto* bag = FindObject(header_.I32(hdr::kProperties));
  if (bag && bag->Kind() == dbloc && !bag->IsFree()) return bag;
  bag = CreateObject(dbloc);
  if (!bag) return nullptr;
  bag->SetU8(dbloc_rec::kRole, 1);
  // The new id goes back into the header so that later calls find this bag.
  header_.SetI32(hdr::kProperties, bag->ObjectId());
  return bag;
}

std::string TYKAset::ReadDocProperty(std::string_view key) {
  TYKAoggetto* bag = PropertiesObject();
  return bag ? bag->ReadProperty(key) : std::string();
}

bool TYKAset::WriteDocProperty(std::string_view key, std::string_view value) {
  TYKAoggetto* bag = PropertiesObject();
  return bag && bag->WriteProperty(key, value);
}

std::string TYKAset::CharSet() {
  // Read once per document and cached until ResetContent restores the sentinel; SetCharSet updates
  // the cache directly.
  if (charSetCache_ == "££") charSetCache_ = ReadDocProperty("charset");
  return charSetCache_;
}

void TYKAset::SetCharSet(std::string_view value) {
  charSetCache_ = std::string(value);
  WriteDocProperty("charset", value);
}

void TYKAset::SetPassword(std::string_view password) {
  // Clearing blanks the marker, the flag and the stored digest, so PasswordDigest then returns
  // empty.
  if (password.empty()) {
    header_.SetShort(hdr::kPasswordMarker, 12, "");
    header_.SetU8(hdr::kPasswordSet, 0);
    WriteDocProperty("newpha_h", "");
    return;
  }
  header_.SetShort(hdr::kPasswordMarker, 12, kPasswordMarkerText);
  header_.SetU8(hdr::kPasswordSet, 'a');
  // Only characters 2 to 15 of PasswordLetters are stored; PasswordMatches compares the same
  // slice.
  WriteDocProperty("newpha_h", PasswordLetters(password).substr(2, 14));
}

std::string TYKAset::PasswordDigest() {
  std::string marker = header_.Short(hdr::kPasswordMarker, 12);
  if (marker.empty()) return {};
  // With the fixed marker the digest is in a property; any other marker text is treated as the
  // password itself and its slice is computed here.
  if (marker == kPasswordMarkerText) return ReadDocProperty("newpha_h");
  return PasswordLetters(marker).substr(2, 14);
}

bool TYKAset::PasswordMatches(std::string_view password) {
  std::string digest = PasswordDigest();
  // An empty digest never matches, so with no password set every text is rejected.
  return !digest.empty() && PasswordLetters(password).substr(2, 14) == digest;
}

// ---- files

std::string ExportPrefixFromFileName(const std::string& path, size_t length) {
  // For "/docs/My Page.yka" the name is "My Page"; it is then made valid, lower-cased and cut, so
  // a length of 3 keeps at most three characters.
  std::string name = ChangeFileExt(ExtractFileName(path), "");
  name = AnsiLowerCase(Utf8ToAnsi(MakeValidFileName(name)));
  return name.substr(0, length);
}

std::string TYKAset::WorkingFolder() {
  if (workingFolder_.empty()) {
    // The temporary folder is shared with other users: the name cannot be
    // guessed and the folder is made new, for its owner only.
    static const uint32_t instance = static_cast<uint32_t>(::getpid());
    // Up to 16 names are tried; when every creation fails the folder stays unset, an empty name is
    // returned, and the next call tries again.
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::string candidate = JoinPath(platform_.system.TemporaryFolder(),
                                       HexDigits(instance, 8) + "_" + HexDigits(++documentCounter, 2) +
                                           HexDigits(platform_.random.Below(0x1000000), 6));
      if (platform_.files.CreatePrivateDirectory(candidate)) {
        workingFolder_ = candidate;
        break;
      }
    }
  }
  return workingFolder_;
}

std::string TYKAset::UniqueWorkingFileName(const std::string& path) {
  std::string folder = WorkingFolder();
  std::string candidate = JoinPath(folder, ExtractFileName(path));
  std::string ext = ExtractFileExt(path);
  // A name already present is replaced by "re", six random hexadecimal digits and the original
  // extension, e.g. "re0a31f7.png", until a free one is found.
  while (platform_.files.Exists(candidate))
    candidate = JoinPath(folder, "re" + HexDigits(platform_.random.Below(4096), 3) +
                                     HexDigits(platform_.random.Below(4096), 3) + ext);
  return candidate;
}

std::string TYKAset::UniqueFileName(const std::string& name, const TYKAoggetto* self) {
  auto used = [&](const std::string& candidate) {
    // Link kinds are compared by caption and picture kinds by their file-name field, using only
    // the name part and ignoring case; `self` and free objects don't count.
    for (int kind : {zipLink, genLink, immagine, mappaClic}) {
      for (const auto& o : lists_[static_cast<size_t>(kind)]) {
        if (!o || o.get() == self || o->IsFree()) continue;
        std::string other = kind == genLink || kind == zipLink
                                ? o->ShortString(link_rec::kCaption, link_rec::kFileNameSize)
                                : o->ShortString(picture_rec::kFileName, picture_rec::kFileNameSize);
        if (AnsiSameText(ExtractFileName(other), candidate)) return true;
      }
    }
    return false;
  };
  std::string result = ExtractFileName(name);
  std::string ext = ExtractFileExt(result);
  while (used(result)) result = "ed" + HexDigits(platform_.random.Below(0x1000000), 6) + ext;
  return result;
}

// ---- pictures

TYKApicture* TYKAset::CachedPicture(const TYKAoggetto* object) const {
  for (const auto& e : pictureCache_)
    if (e.object == object) return e.picture.get();
  return nullptr;
}

void TYKAset::CachePicture(const TYKAoggetto* object, std::unique_ptr<TYKApicture> picture) {
  if (!object || object->Kind() != immagine) {
    messages().ShowError("What happens? Image cache bug?");
    return;
  }
  // An object already cached keeps its first picture; the one passed in is destroyed here.
  if (CachedPicture(object)) return;
  pictureCache_.push_back({object, std::move(picture)});
  // Oldest entries go first, and a MaxCacheImg below 1 still keeps one entry; e.g. with 20, the
  // 21st insertion drops the first.
  while (static_cast<int>(pictureCache_.size()) > std::max(MaxCacheImg, 1))
    pictureCache_.erase(pictureCache_.begin());
}

void TYKAset::ReleasePicture(const TYKAoggetto* object) {
  // Removes the object's entry and destroys its picture; nothing happens when none is cached.
  std::erase_if(pictureCache_, [&](const CacheEntry& e) { return e.object == object; });
}

}  // namespace tolvane
