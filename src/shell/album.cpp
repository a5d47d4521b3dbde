/*
 * Serves the album: it lists the document's pages, pictures and attached files, counts how often
 * each resource is referenced, and deletes or replaces them. Objects are reached by kind and slot
 * or by id, and an object counts only when InUse accepts it. Page deletion removes the page-tree
 * nodes before the objects. Resource deletion first checks UseCount, which scans every object of
 * every kind.
 */
#include "shell/album.h"

#include <algorithm>
#include <set>

#include "common/file_names.h"
#include "model/document.h"
#include "model/object.h"
#include "model/ordered_tree.h"
#include "model/record_fields.h"
#include "platform/file_system.h"
#include "platform/messages.h"
#include "platform/pictures/pictures.h"

namespace tolvane {
namespace {

// Every kind of object a document lists.
constexpr int kKinds = 27;

// False for null, for a freed slot and for an object of another kind, so a lookup's result can be
// passed in unchecked.
bool InUse(const TYKAoggetto* o, int kind) { return o && !o->IsFree() && o->Kind() == kind; }

// Searches depth first through every subtree. Only object nodes whose id is in `ids` are
// collected, but the children of every node are still searched.
void CollectTreeNodes(TreeNode& node, const std::set<int32_t>& ids, std::vector<TreeNode*>& found) {
  if (node.type == TreeNode::Type::Object && ids.count(node.id)) found.push_back(&node);
  for (auto& child : node.children) CollectTreeNodes(*child, ids, found);
}

// The nodes of deleted pages leave the page tree (a node's own children go with it).
void DropTreeNodes(TYKAset& doc, const std::set<int32_t>& ids) {
  TYKAorderedTree tree(doc, testoHtml);
  tree.Load();
  std::vector<TreeNode*> found;
  for (auto& top : tree.Nodes()) CollectTreeNodes(*top, ids, found);
  // Deepest first, so no node is deleted after its parent took it along.
  std::sort(found.begin(), found.end(), [](TreeNode* a, TreeNode* b) { return a->Level() > b->Level(); });
  for (TreeNode* node : found) tree.Delete(node);
}

// The singular text is used only for exactly one. Any other count, 0 included, fills the first
// "%d" of `many`, so a count of 3 gives "Supprimer les 3 pages sélectionnées ?".
std::string CountedQuestion(const char* one, const char* many, int count) {
  if (count == 1) return one;
  return std::string(many).replace(std::string(many).find("%d"), 2, std::to_string(count));
}

}  // namespace

// Freed slots are skipped but still counted, so `index` is the slot and can jump. With slot 2
// freed, the pages come back with indices 0, 1, 3.
std::vector<AlbumPage> AlbumPages(const TYKAset& doc) {
  std::vector<AlbumPage> pages;
  for (int slot = 0; slot < doc.KindCount(testoHtml); ++slot) {
    const TYKAoggetto* page = doc.ObjectAt(testoHtml, slot);
    if (!InUse(page, testoHtml)) continue;
    AlbumPage p;
    p.id = page->ObjectId();
    p.index = slot;
    p.caption = page->ObjectCaption();
    p.cover = p.id == doc.CoverPage();
    p.summary = p.id == doc.SummaryPage();
    pages.push_back(std::move(p));
  }
  return pages;
}

std::string DeletePagesQuestion(int count) {
  return CountedQuestion("Supprimer la page sélectionnée ?", "Supprimer les %d pages sélectionnées ?", count);
}

// An id is kept only when it is not the cover, its id is of the page kind, and that page is in
// use. The set drops duplicates, so the count is of distinct pages, and the summary page may be
// among them.
int DeleteAlbumPages(TYKAset& doc, const std::vector<int32_t>& ids) {
  std::set<int32_t> deleted;
  for (int32_t id : ids)
    if (id != doc.CoverPage() && KindOfId(id) == testoHtml && InUse(doc.FindObject(id), testoHtml)) deleted.insert(id);
  // The tree's nodes first: once a page is deleted its node no longer says which page it was.
  if (!deleted.empty()) DropTreeNodes(doc, deleted);
  for (int32_t id : deleted) doc.DeleteObject(doc.FindObject(id));
  return static_cast<int>(deleted.size());
}

// Each object adds at most one use, however many references it holds. The object with this id is
// skipped, so a resource never counts itself.
int UseCount(TYKAset& doc, int32_t id) {
  int uses = 0;
  // The header stores the document background as a slot, not an id, so only a picture's slot is
  // compared with it. A match adds one use on top of the objects.
  if (KindOfId(id) == immagine && doc.header().I32(hdr::kBackgroundPicture) == SlotOfId(id)) ++uses;
  for (int kind = 0; kind < kKinds; ++kind)
    for (int slot = 0; slot < doc.KindCount(kind); ++slot) {
      const TYKAoggetto* o = doc.ObjectAt(kind, slot);
      // A locked page cannot be read without asking; it is not counted.
      if (!o || o->IsFree() || o->ObjectId() == id || o->ContentLocked()) continue;
      const int found = o->FindReferences(id);
      // A page shows its pictures through placed images, which are counted
      // themselves: one picture placed once is used once. Its background counts.
      if (found != 0 && !(kind == testoHtml && KindOfId(id) == immagine && found != 2)) ++uses;
    }
  return uses;
}

// Pictures come before attached files because the picture kind is visited first. Each resource
// runs a full UseCount scan, so the work grows with resources times objects.
std::vector<AlbumResource> AlbumResources(TYKAset& doc) {
  std::vector<AlbumResource> list;
  for (int kind : {static_cast<int>(immagine), static_cast<int>(genLink)})
    for (int slot = 0; slot < doc.KindCount(kind); ++slot) {
      TYKAoggetto* o = doc.ObjectAt(kind, slot);
      if (!InUse(o, kind)) continue;
      AlbumResource r;
      r.id = o->ObjectId();
      r.picture = kind == immagine;
      r.caption = o->ObjectCaption();
      if (r.picture) {
        r.fileName = o->ShortString(picture_rec::kFileName, picture_rec::kFileNameSize);
        r.width = o->I16(picture_rec::kWidth);
        r.height = o->I16(picture_rec::kHeight);
      } else {
        // An attached file with no external path shows its caption as its file name.
        r.fileName = o->ExternalPath().empty() ? r.caption : ExtractFileName(o->ExternalPath());
      }
      r.size = o->DataSize();
      r.uses = UseCount(doc, r.id);
      list.push_back(std::move(r));
    }
  return list;
}

std::string DeleteResourcesQuestion(int count) {
  return CountedQuestion("Supprimer l'élément sélectionné ?", "Supprimer les %d éléments sélectionnés ?", count);
}

// Ids of other kinds, ids naming no object in use, and ids still used by anything are skipped
// without a message. Only the returned number tells the caller how many went.
int DeleteUnusedResources(TYKAset& doc, const std::vector<int32_t>& ids) {
  int deleted = 0;
  for (int32_t id : ids) {
    const int kind = KindOfId(id);
    if (kind != immagine && kind != genLink) continue;
    TYKAoggetto* o = doc.FindObject(id);
    if (!InUse(o, kind) || UseCount(doc, id) > 0) continue;
    if (kind == immagine) doc.ReleasePicture(o);
    // The working copy of an attached file goes with it.
    if (kind == genLink && !o->ExternalPath().empty()) doc.platform().files.Remove(o->ExternalPath());
    doc.DeleteObject(o);
    ++deleted;
  }
  return deleted;
}

bool ReplacePictureFromFile(TYKAset& doc, int32_t id, const std::string& path) {
  TYKAoggetto* target = doc.FindObject(id);
  if (!InUse(target, immagine)) return false;
  FileSystem& fs = doc.platform().files;
  std::string source = path, converted;
  if (AnsiLowerCase(ExtractFileExt(path)) == ".bmp") {
    // Web pages cannot show BMP: it comes in as GIF, or as JPEG when GIF fails.
    const std::string stem = ChangeFileExt(ExtractFileName(path), "");
    // Each conversion writes to a fresh working name. If both GIF and JPEG fail, `converted` is
    // emptied and the BMP itself is read.
    converted = doc.UniqueWorkingFileName(stem + ".gif");
    if (!ConvertBmpToGif(path, converted, fs)) {
      converted = doc.UniqueWorkingFileName(stem + ".jpg");
      if (!ConvertBmpToJpeg(path, converted, fs)) converted.clear();
    }
    if (!converted.empty()) source = converted;
  }
  const auto info = ReadPictureInfo(source, fs);
  Bytes bytes;
  bool read = false;
  if (auto file = fs.OpenRead(source)) {
    bytes.resize(static_cast<size_t>(file->Size()));
    read = file->ReadAt(0, bytes.data(), bytes.size());
  }
  // The converted working file is removed before either error return, once its bytes are in
  // memory.
  if (!converted.empty()) fs.Remove(converted);
  // An unreadable file is reported before an unknown format. Both messages name the caller's path,
  // not the converted file.
  if (!read) {
    doc.messages().ShowError("Fichier introuvable : " + path);
    return false;
  }
  if (!info) {
    doc.messages().ShowError("Ce fichier n'est pas une image reconnue : " + path);
    return false;
  }
  // An unregistered picture made like a new one, whose picture the target takes.
  auto picture = TYKAoggetto::Create(immagine, &doc);
  picture->Clear();
  picture->Activate();
  picture->SetContent(std::move(bytes));
  const AnsiString name = Utf8ToAnsi(ExtractFileName(source));
  picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, doc.UniqueFileName(name, target));
  picture->SetCaption(target->ObjectCaption());
  picture->SetState(info->format == PictureFormat::Gif ? 0 : 1);
  // A transparent picture stores -1 here; any other stores -2.
  picture->SetI32(picture_rec::kTransparency, info->transparent ? -1 : -2);
  picture->SetI16(picture_rec::kWidth, static_cast<int16_t>(info->width));
  picture->SetI16(picture_rec::kHeight, static_cast<int16_t>(info->height));
  // Only the content moves over: the target keeps its id and slot, so nothing that refers to it
  // needs changing.
  target->ReplaceContent(*picture);
  doc.SetModified(true);
  return true;
}

Bytes PictureBytes(const TYKAset& doc, int32_t id) {
  Bytes bytes;
  const TYKAoggetto* o = doc.FindObject(id);
  if (InUse(o, immagine)) o->ReadContent(bytes);
  return bytes;
}

}  // namespace tolvane
