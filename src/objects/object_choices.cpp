/*
 * Lists a document's objects of one kind for a dialog, and builds what a dialog previews of one
 * object, converting names from the document's encoding to UTF-8.
 */
#include "objects/object_choices.h"

#include "common/ansi.h"
#include "model/document.h"
#include "model/object.h"
#include "model/picture.h"
#include "model/picture_records.h"

namespace tolvane {
namespace {

AnsiString NameOf(const TYKAoggetto& o) {
  // Pictures are named by the file name stored in their record; all other objects by their
  // caption.
  if (o.Kind() == immagine) return o.ShortString(picture_rec::kFileName, picture_rec::kFileNameSize);
  return o.ObjectCaption();
}

}  // namespace

std::vector<ObjectChoice> ObjectChoices(const TYKAset& doc, TOggettiHel kind) {
  std::vector<ObjectChoice> out;
  // Slots are walked in order and empty or freed ones are skipped, so the list keeps slot order
  // with no gaps.
  for (int slot = 0; slot < doc.KindCount(kind); ++slot) {
    const TYKAoggetto* o = doc.ObjectAt(kind, slot);
    if (!o || o->IsFree()) continue;
    out.push_back({o->ObjectId(), AnsiToUtf8(NameOf(*o))});
  }
  return out;
}

ObjectPreview PreviewOf(const TYKAset& doc, int32_t id) {
  ObjectPreview p;
  // kNoObject is never looked up; it, and any unknown or freed id, gives an empty preview.
  TYKAoggetto* o = id == kNoObject ? nullptr : doc.FindObject(id);
  if (!o || o->IsFree()) return p;
  p.text = AnsiToUtf8(NameOf(*o));
  switch (o->Kind()) {
    case immagine:
      // A picture whose bitmap has no width still counts as a file but shows no picture.
      if (const TYKApicture* picture = o->GetPicture(); picture && picture->bitmap.width > 0)
        p.picture = &picture->bitmap;
      p.isFile = true;
      break;
    case genLink: p.isFile = true; break;
    default: break;
  }
  return p;
}

}  // namespace tolvane
