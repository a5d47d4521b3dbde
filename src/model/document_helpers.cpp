// Helpers that make the common objects: pictures, embedded files, address
// links, placed images, and prototypes brought in from other documents.
#include <cstring>
#include <filesystem>

#include "common/file_names.h"
#include "model/document.h"

namespace tolvane {
namespace {

void SetAddressState(TYKAoggetto& link) {
  AnsiString address = link.ObjectCaption();
  if (AnsiStartsWithText(address, "tolvane:")) link.SetState(6);
  else if (AnsiStartsWithText(address, "http:")) link.SetState(7);
  else if (AnsiStartsWithText(address, "mailto:")) link.SetState(8);
  else link.SetState(4);
}

}  // namespace

TYKAoggetto* TYKAset::AddPicture(const std::string& path, bool transparent, int height, int width) {
  // The whole file is read at once; a failed open and a failed read both end in the not-found
  // message.
  auto file = platform_.files.OpenRead(path);
  Bytes bytes;
  if (file) {
    bytes.resize(static_cast<size_t>(file->Size()));
    if (!file->ReadAt(0, bytes.data(), bytes.size())) file.reset();
  }
  if (!file) {
    messages().ShowError("Fichier introuvable : " + path);
    return nullptr;
  }
  auto picture = TYKAoggetto::Create(immagine, this);
  picture->Clear();
  picture->Activate();
  picture->SetContent(std::move(bytes));
  const std::string name = Utf8ToAnsi(ExtractFileName(path));
  // The picture is not in any list yet, so passing it as `self` excludes nothing: every stored
  // picture and link name counts as used.
  picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, UniqueFileName(name, picture.get()));
  // The caption is the name without its extension, cut to 71 characters.
  picture->SetCaption(ChangeFileExt(name, "").substr(0, 71));
  // A .gif name gives state 0 and any other extension gives 1.
  picture->SetState(AnsiSameText(ExtractFileExt(name), ".gif") ? 0 : 1);
  picture->SetI32(picture_rec::kTransparency, transparent ? -1 : -2);
  picture->SetI16(picture_rec::kWidth, static_cast<int16_t>(width));
  picture->SetI16(picture_rec::kHeight, static_cast<int16_t>(height));
  // The same bytes already in the document: that picture serves.
  if (TYKAoggetto* equal = FindEqual(*picture)) return equal;
  // When an equal picture was returned above, the new one was destroyed without taking a slot;
  // Register itself can still return null when the list is full.
  return Register(std::move(picture));
}

TYKAoggetto* TYKAset::AddEmbeddedFile(const std::string& path, TYKAoggetto* object) {
  if (!platform_.files.Exists(path)) {
    messages().ShowError("Fichier introuvable : " + path);
    return nullptr;
  }
  // The copy goes into the working folder under a name that no file there has yet.
  const std::string copy = UniqueWorkingFileName(path);
  if (!CopyFileContents(platform_.files, path, copy)) {
    messages().ShowError("Fichier introuvable : " + path);
    return nullptr;
  }
  if (!object || object->Kind() != genLink) {
    object = CreateObject(genLink);
    if (!object) return nullptr;
  } else if (!object->ExternalPath().empty() && object->ExternalPath() != copy) {
    platform_.files.Remove(object->ExternalPath());
  }
  // The link now points at the outside copy instead of holding content, and its generation is the
  // current save counter.
  object->DropContent();
  object->SetExternalPath(copy);
  object->SetCaption(Utf8ToAnsi(ExtractFileName(path)).substr(0, 78));
  object->SetState(4);
  object->SetGeneration(SaveCounter());
  modified_ = true;
  return object;
}

std::unique_ptr<TYKAoggetto> TYKAset::AddAddressLink(std::string_view address) {
  auto link = TYKAoggetto::Create(internetLink, this);
  link->Clear();
  link->Activate();
  // Not registered: the caller owns the link and must Register it; the caption keeps at most 127
  // characters.
  link->SetCaption(address.substr(0, 127));
  SetAddressState(*link);
  return link;
}

TYKAoggetto* TYKAset::AddImmagineNew(TYKAoggetto* picture) {
  if (picture && picture->Document() != this) {
    messages().ShowError("Different YKAset in AddImmagineNew!");
    return nullptr;
  }
  // Without a picture the first in-use image resource is used; with none at all the placed image
  // has no main picture and is 100 by 100.
  if (!picture)
    for (const auto& o : lists_[immagine])
      if (o && !o->IsFree()) {
        picture = o.get();
        break;
      }
  auto placed = TYKAoggetto::Create(immagineNew, this);
  placed->Clear();
  placed->Activate();
  int16_t width = 100, height = 100;
  if (picture) {
    // The picture's map data is copied byte for byte into the placed image's hot spots.
    std::memcpy(placed->Record() + placed_rec::kHotSpots, picture->Record() + picture_rec::kMapData,
                picture_rec::kMapDataSize);
    // The main picture is stored as the resource's slot, not as its object id.
    placed->SetI32(placed_rec::kMainPicture, picture->Slot());
    if (namePlacedImages) placed->SetCaption(picture->ObjectCaption());
    width = picture->I16(picture_rec::kWidth);
    height = picture->I16(picture_rec::kHeight);
  } else {
    placed->SetI32(placed_rec::kMainPicture, -1);
  }
  placed->SetI32(placed_rec::kSecondPicture, -1);
  placed->SetI32(placed_rec::kThirdPicture, -1);
  placed->SetU8(placed_rec::kMapMode, 4);
  placed->SetI16(placed_rec::kWidth, width);
  placed->SetI16(placed_rec::kHeight, height);
  placed->SetI16(placed_rec::kWidth2, width);
  placed->SetI16(placed_rec::kHeight2, height);
  return Register(std::move(placed));
}

TYKAoggetto* TYKAset::CopyPictureIn(const TYKAoggetto& picture) {
  if (picture.Kind() != immagine) return nullptr;
  Bytes stream;
  // A round trip through the transfer form gives an independent copy; a failed load returns null.
  picture.SaveToTransfer(stream);
  auto copy = TYKAoggetto::Create(immagine, this);
  ByteReader in(stream);
  if (!copy->LoadFromTransfer(in)) return nullptr;
  copy->SetDocument(this);
  // Slot -1 lets Register take the first free slot.
  copy->SetSlot(-1);
  // Checked before renaming, so an equal picture already here is reused under its own name.
  if (TYKAoggetto* equal = FindEqual(*copy)) return equal;
  copy->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize,
                       UniqueFileName(copy->ShortString(picture_rec::kFileName, picture_rec::kFileNameSize), copy.get()));
  copy->SetGeneration(SaveCounter());
  return Register(std::move(copy));
}

int TYKAset::ImportPrototype(const TYKAoggetto& prototype, bool replace) {
  TYKAset* source = prototype.Document();
  if (prototype.Kind() != custom || prototype.IsFree() || !source) return 0;
  TYKAoggetto* target = FindByCaption(prototype);
  // An existing prototype with that caption is left alone, returning 0, unless replace is set.
  if (target && !replace) return 0;
  Bytes content;
  if (!prototype.ReadContent(content)) return 0;

  // The object list at the front of the content names objects of the source
  // document: each is matched here by caption, or copied in.
  Bytes rewritten = content;
  int existed = 0, copied = 0;
  // The content starts with a 32-bit byte count for the object list, clamped to what follows; e.g.
  // 24 bytes of content claiming 100 give 20 bytes, five ids at offsets 4 to 20.
  const uint64_t listBytes = content.size() >= 4 ? std::min<uint64_t>(GetU32(content.data(), 0), content.size() - 4) : 0;
  for (size_t off = 4; off + 4 <= 4 + listBytes; off += 4) {
    TYKAoggetto* used = source->FindObject(GetI32(content.data(), off));
    int32_t id = kNoObject;
    if (used && !used->IsFree()) {
      // An object of the same kind and caption already here is used in place of the source's.
      if (TYKAoggetto* here = FindByCaption(*used)) {
        id = here->ObjectId();
        ++existed;
      } else if (used->Kind() == immagine) {
        if (TYKAoggetto* picture = CopyPictureIn(*used)) id = picture->ObjectId(), ++copied;
      } else if (used->Kind() == genLink) {
        Bytes stream;
        used->SaveToTransfer(stream);
        auto file = TYKAoggetto::Create(genLink, this);
        ByteReader in(stream);
        if (file->LoadFromTransfer(in)) {
          file->SetSlot(-1);
          // The link's caption serves as its file name and is made unique here.
          file->SetCaption(UniqueFileName(file->ObjectCaption(), file.get()));
          file->SetGeneration(SaveCounter());
          if (TYKAoggetto* registered = Register(std::move(file))) id = registered->ObjectId(), ++copied;
        }
      } else {
        // Any other kind comes in as an embedded file holding its content.
        Bytes data;
        // An object without content comes in as an empty file; one whose content cannot be read is
        // left out.
        if (!used->HasContent() || used->ReadContent(data)) {
          if (TYKAoggetto* file = CreateObject(genLink)) {
            file->SetCaption(UniqueFileName(used->ObjectCaption().substr(0, link_rec::kFileNameSize - 1), file));
            file->SetContent(std::move(data));
            file->SetGeneration(SaveCounter());
            id = file->ObjectId();
            ++copied;
          }
        }
      }
    }
    // Ids that could not be matched or copied are written as kNoObject.
    PutI32(rewritten.data(), off, id);
  }
  const int listed = static_cast<int>(listBytes / 4);

  // An existing target reaches this point only with replace set, and is overwritten in place.
  if (!target) {
    target = CreateObject(custom);
    if (!target) return 0;
  }
  std::memcpy(target->Record() + 5, prototype.Record() + 5, 75);  // the first 80 bytes, but not the blob field
  // The state byte is the prototype's look (an edit, a list, an icon...): it comes too.
  if (prototype.State() != 0) target->SetState(prototype.State());
  target->SetContent(std::move(rewritten));
  // The attributes are copied when the prototype has any and cleared when it has none.
  target->SetAttributes(prototype.Attributes() ? std::optional<Bytes>(*prototype.Attributes()) : std::nullopt);
  modified_ = true;
  // Code 3 wins whenever any match was found, even when others were copied; an empty list gives 1.
  if (existed > 0) return 3;
  if (listed > 0 && copied == listed) return 2;
  return 1;
}

void TYKAset::PrototypesUsing(const TYKAoggetto& object, std::vector<TYKAoggetto*>& list) const {
  const int32_t id = object.ObjectId();
  // Appends without clearing `list`: each in-use custom object whose FindReferences for the id
  // returns 13.
  for (const auto& o : lists_[custom])
    if (o && !o->IsFree() && o->FindReferences(id) == 13) list.push_back(o.get());
}

}  // namespace tolvane
