/*
 * Turns a multimedia object's record into dialog values, lists the prototypes the custom page
 * offers, checks the values on OK and writes them back. Applying goes through the check first. Any
 * new file is embedded or any library prototype imported before the undo step is made, so a
 * failure there stores nothing. Once the record is written, the object is rebuilt from it.
 */
#include "objects/media_properties.h"

#include <algorithm>
#include <set>

#include "common/ansi.h"
#include "common/bytes.h"
#include "common/file_names.h"
#include "model/document.h"
#include "model/object.h"
#include "model/ordered_tree.h"
#include "objects/multimedia.h"
#include "page/page.h"
#include "platform/messages.h"

namespace tolvane {
namespace {

// The width and height records are 16-bit, so sizes are held to 0 to 32767 before the cast. For
// example, 40000 becomes 32767 and -5 becomes 0.
constexpr int kLargestSide = 32767;

const TYKAoggetto* PrototypeIn(const TYKAset& doc, int32_t id) {
  const TYKAoggetto* p = doc.FindObject(id);
  // A freed object or one of another kind counts as no prototype, so a stale id reads as none.
  return p && !p->IsFree() && p->Kind() == custom ? p : nullptr;
}

// The file name a media file plays, to compare objects by what they play.
AnsiString PlayedFileName(const TYKAset& doc, int32_t fileId) {
  const TYKAoggetto* file = doc.FindObject(fileId);
  // A missing or freed file gives an empty name, which the caller treats as no file to compare.
  return file && !file->IsFree() ? ExtractFileName(file->ObjectCaption()) : AnsiString();
}

AnsiString ChosenFileName(const TYKAset& doc, const MultimediaProperties& p) {
  // A path chosen on disk wins over the stored file id; its name is converted to ANSI to compare
  // with stored captions.
  if (!p.newFile.empty()) return Utf8ToAnsi(ExtractFileName(p.newFile));
  return PlayedFileName(doc, p.mediaFile);
}

// Another multimedia object of the page that plays a file of that name.
bool PlayedElsewhereOnPage(const TMyyMultimedia& self, const AnsiString& name) {
  TYKApage& page = self.Page();
  for (int i = 0; i < page.ControlIndex().Count(); ++i) {
    const auto* other = dynamic_cast<const TMyyMultimedia*>(page.ControlIndex().ControlAt(i));
    if (!other || other == &self || other->BoundObject().Kind() != multiMedia) continue;
    const MultimediaView view(other->BoundObject());
    // Prototype instances are skipped, and so are kinds that come after Embedded in the enum's
    // order; names are compared without regard to case.
    if (view.IsPrototypeInstance() || static_cast<int>(view.Kind()) > static_cast<int>(MediaKind::Embedded)) continue;
    if (AnsiSameText(PlayedFileName(self.Document(), view.MediaFileId()), name)) return true;
  }
  return false;
}

void AddTreeNode(const TreeNode& node, int level, TYKAset& library, std::vector<PrototypeEntry>& out,
                 std::set<const TYKAoggetto*>& seen) {
  if (node.type == TreeNode::Type::Object) {
    const TYKAoggetto* p = PrototypeIn(library, node.id);
    // `seen` is shared with the later loop over all slots, so a prototype the tree reaches more
    // than once is listed only once.
    if (!p || !seen.insert(p).second) return;
    out.push_back({AnsiToUtf8(PrototypeView(*p).Name()), level, p});
    return;
  }
  // Missing nodes are dropped along with their children. A folder line has no prototype, and its
  // children go one level deeper.
  if (node.type == TreeNode::Type::Missing) return;
  out.push_back({AnsiToUtf8(node.caption), level, nullptr});
  for (const auto& child : node.children) AddTreeNode(*child, level + 1, library, out, seen);
}

}  // namespace

MultimediaProperties ReadMultimediaProperties(const TMyyMultimedia& object) {
  const TYKAoggetto& o = object.BoundObject();
  const MultimediaView view(o);
  MultimediaProperties p;
  switch (view.Kind()) {
    case MediaKind::Video:
    case MediaKind::OtherVideo: p.video = true; break;
    case MediaKind::Embedded: p.page = MediaPage::Generic; break;
    case MediaKind::PrototypeInstance: p.page = MediaPage::Custom; break;
    default: break;
  }
  if (p.page == MediaPage::Custom) {
    p.prototype = PrototypeIn(object.Document(), view.PrototypeId());
    p.parameters = view.Parameters();
  } else {
    p.mediaFile = view.MediaFileId();
  }
  p.loop = view.PlaysInLoop();
  const int16_t count = view.LoopCount();
  p.endless = count == kEndlessLoop;
  // With an endless loop the count field shows 1.
  p.loopCount = p.endless ? 1 : count;
  p.sizeInPercent = view.SizeInPercent();
  p.width = view.Width();
  p.height = view.Height();
  p.alternativePicture = view.AlternativePictureId();
  p.attributes = o.AttributeText();
  return p;
}

std::vector<InstanceParameter> ParametersOf(const TYKAoggetto& prototype, const std::vector<InstanceParameter>& known) {
  std::vector<InstanceParameter> out;
  // The order follows the prototype's definitions. The first known value whose name matches is
  // taken, and known parameters the prototype no longer defines are dropped.
  for (const ParameterDefinition& d : PrototypeView(prototype).Content().parameters) {
    InstanceParameter p{d.name, d.type, {}};
    for (const InstanceParameter& k : known)
      if (AnsiSameText(k.name, d.name)) {
        p.value = k.value;
        break;
      }
    out.push_back(std::move(p));
  }
  return out;
}

bool PrototypeHasSize(const TYKAoggetto* prototype) { return prototype && PrototypeView(*prototype).HasUserSize(); }

std::vector<PrototypeEntry> PrototypeEntries(const TYKAset& doc, TYKAset* library) {
  std::vector<PrototypeEntry> out;
  // The document's own prototypes, by name.
  out.push_back({"Documento", 0, nullptr});
  std::vector<PrototypeEntry> own;
  for (int slot = 0; slot < doc.KindCount(custom); ++slot) {
    const TYKAoggetto* p = doc.ObjectAt(custom, slot);
    if (p && !p->IsFree()) own.push_back({AnsiToUtf8(PrototypeView(*p).Name()), 1, p});
  }
  // The sort is stable, so names that are equal ignoring case keep their slot order.
  std::stable_sort(own.begin(), own.end(), [](const PrototypeEntry& a, const PrototypeEntry& b) {
    return AnsiLowerCase(Utf8ToAnsi(a.caption)) < AnsiLowerCase(Utf8ToAnsi(b.caption));
  });
  out.insert(out.end(), own.begin(), own.end());
  if (!library) return out;

  // The library in its own tree; prototypes the tree leaves out come last.
  const std::string name = ExtractFileName(library->YKAFileName());
  // The library's header is its file name, or "Libreria" when the name is empty.
  out.push_back({name.empty() ? std::string("Libreria") : AnsiToUtf8(name), 0, nullptr});
  TYKAorderedTree tree(*library, custom);
  tree.editable = false;
  tree.Load();
  std::set<const TYKAoggetto*> seen;
  for (const auto& node : tree.Nodes()) {
    // A root node gets no line of its own; its children start at level 1.
    if (node->type == TreeNode::Type::Root) {
      for (const auto& child : node->children) AddTreeNode(*child, 1, *library, out, seen);
    } else {
      AddTreeNode(*node, 1, *library, out, seen);
    }
  }
  // Prototypes the tree does not reach are added at level 1, in slot order.
  for (int slot = 0; slot < library->KindCount(custom); ++slot) {
    const TYKAoggetto* p = library->ObjectAt(custom, slot);
    if (p && !p->IsFree() && seen.insert(p).second) out.push_back({AnsiToUtf8(PrototypeView(*p).Name()), 1, p});
  }
  return out;
}

bool CheckMultimediaProperties(const TMyyMultimedia& object, const MultimediaProperties& p) {
  MessageBoxes& messages = object.Document().messages();
  if (p.page == MediaPage::Custom) {
    if (p.prototype && !p.prototype->IsFree() && p.prototype->Kind() == custom) return true;
    messages.ShowWarning("Choisissez un prototype.");
    return false;
  }
  // Only a newly chosen file: an object keeps the file it already had.
  const bool changed = !p.newFile.empty() || p.mediaFile != MultimediaView(object.BoundObject()).MediaFileId();
  const AnsiString name = changed ? ChosenFileName(object.Document(), p) : AnsiString();
  if (!name.empty() && PlayedElsewhereOnPage(object, name)) {
    messages.ShowWarning(
        "Le fichier multimédia sélectionné est déjà utilisé dans cette page.\n"
        "Vous désirez sans doute sélectionner un autre fichier.");
    return false;
  }
  return true;
}

bool ApplyMultimediaProperties(TMyyMultimedia& object, const MultimediaProperties& p) {
  if (!CheckMultimediaProperties(object, p)) return false;
  TYKAset& doc = object.Document();
  int32_t file = p.mediaFile;
  if (p.page == MediaPage::Custom) {
    const TYKAoggetto* prototype = p.prototype;
    // A library prototype is imported and then found again by caption. If it is not found, the
    // call returns false before any undo step, so nothing is stored.
    if (prototype->Document() != &doc) {
      // From the library: the document's copy of the same name, made now if missing.
      doc.ImportPrototype(*prototype, false);
      prototype = doc.FindByCaption(*prototype);
      if (!prototype) return false;
    }
    file = prototype->ObjectId();
  } else if (!p.newFile.empty()) {
    TYKAoggetto* embedded = doc.AddEmbeddedFile(p.newFile);
    if (!embedded) return false;  // said why
    file = embedded->ObjectId();
  }

  // The undo step comes before the record is written, so undoing brings back the earlier values.
  object.MakeUndoStep();
  TYKAoggetto& o = object.BoundObject();
  MultimediaRecord rec(o);
  switch (p.page) {
    case MediaPage::Media: rec.SetKind(p.video ? MediaKind::Video : MediaKind::Sound); break;
    case MediaPage::Generic: rec.SetKind(MediaKind::Embedded); break;
    case MediaPage::Custom: rec.SetKind(MediaKind::PrototypeInstance); break;
  }
  rec.SetMediaFileId(file);
  rec.SetAlternativePictureId(p.alternativePicture);
  rec.SetPlaysInLoop(p.loop);
  if (p.endless) rec.SetLoopCount(kEndlessLoop);
  else rec.SetTypedLoopCount(p.loopCount);
  rec.SetWidth(static_cast<int16_t>(std::clamp(p.width, 0, kLargestSide)));
  rec.SetHeight(static_cast<int16_t>(std::clamp(p.height, 0, kLargestSide)));
  rec.SetSizeInPercent(p.sizeInPercent);
  // Parameter values are stored only for the custom page.
  if (p.page == MediaPage::Custom) rec.SetStoredValues(p.parameters);
  o.SetAttributeText(p.attributes);
  // Built again from the record and laid out at its new size, as after an undo.
  object.StoredObjectRestored(-1);
  return true;
}

}  // namespace tolvane
