// What the album shows and does: the pages of the hypertext, and its
// pictures and attached files with how often each is used. Deleting pages
// keeps the cover page; deleting resources keeps those still in use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ansi.h"
#include "common/bytes.h"

namespace tolvane {

class TYKAoggetto;
class TYKAset;

struct AlbumPage {
  int32_t id = 0;
  int index = 0;        // the page's place in the page list
  AnsiString caption;   // the page's title, in the document's character set
  bool cover = false;   // the cover page: never deleted here
  bool summary = false;
};

// The pages in use, in page-list order.
std::vector<AlbumPage> AlbumPages(const TYKAset& doc);

// The question asked before `count` pages go (UTF-8).
std::string DeletePagesQuestion(int count);
inline constexpr const char* kCoverPageKept = "La page de couverture ne peut pas être supprimée.";

// Deletes the pages named by `ids`, except the cover page and ids that name
// no page in use; their nodes leave the page tree. The number deleted.
int DeleteAlbumPages(TYKAset& doc, const std::vector<int32_t>& ids);

struct AlbumResource {
  int32_t id = 0;
  bool picture = false;  // a picture; otherwise an attached file
  AnsiString caption;
  AnsiString fileName;
  uint64_t size = 0;     // bytes of the picture or of the file
  int width = 0, height = 0;  // pictures only
  int uses = 0;          // objects (and the document's background) that use it
};

// The pictures, then the attached files, each in slot order.
std::vector<AlbumResource> AlbumResources(TYKAset& doc);
// How many objects in use refer to `id`. A picture counts its placed images
// (not the pages showing them), page and document backgrounds, buttons and
// the other objects that name it; a placed image left on no page still counts.
int UseCount(TYKAset& doc, int32_t id);

inline constexpr const char* kResourceInUse = "Cet élément est utilisé et ne peut pas être supprimé : ";
// The question asked before `count` pictures or files go (UTF-8).
std::string DeleteResourcesQuestion(int count);
// Deletes the pictures and files of `ids` that nothing uses; the number deleted.
int DeleteUnusedResources(TYKAset& doc, const std::vector<int32_t>& ids);

// Gives the picture `id` the picture of the file at `path` (its bytes, size
// and transparency), keeping its slot, so every use shows the new one. False,
// with a message, when the file cannot be read or is no picture we know.
bool ReplacePictureFromFile(TYKAset& doc, int32_t id, const std::string& path);

// The stored bytes of a picture (for a preview); empty when there are none.
Bytes PictureBytes(const TYKAset& doc, int32_t id);

}  // namespace tolvane
