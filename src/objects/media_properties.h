// What the multimedia dialog shows and edits, as plain values: the engine
// fills them from a multimedia object, checks them when the user confirms and
// applies them back; the form only shows them.
//
// The dialog's page decides what the object becomes: the media page makes a
// sound or a video, the generic page an embedded object (its HTML written as
// the object's attribute text), the custom page an object made from a
// prototype, with the prototype's parameters and their values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/kinds.h"
#include "model/media_records.h"

namespace tolvane {

class TMyyMultimedia;
class TYKAoggetto;
class TYKAset;

enum class MediaPage { Media, Generic, Custom };

struct MultimediaProperties {
  MediaPage page = MediaPage::Media;
  bool video = false;  // the media page: video, else sound
  int32_t mediaFile = kNoObject;  // an embedded file (genLink) of the document
  std::string newFile;            // a file chosen on disk, embedded on OK (UTF-8 path); wins over mediaFile
  bool loop = false;              // play in a loop, else show the player's buttons
  bool endless = true;            // with the loop: "Infiniti"
  int loopCount = 1;              // as typed; a negative count is stored as 0
  bool sizeInPercent = false;
  int width = 0, height = 0;
  int32_t alternativePicture = kNoObject;
  std::string attributes;  // the generic page's HTML (the document's character set)

  // The custom page: the chosen prototype, of the document or of the
  // prototype library, and its parameters with their values.
  const TYKAoggetto* prototype = nullptr;
  std::vector<InstanceParameter> parameters;
};

MultimediaProperties ReadMultimediaProperties(const TMyyMultimedia& object);

// The parameters `prototype` defines, in its order, with the values `known`
// has for them (matched by name without regard to case; empty otherwise).
std::vector<InstanceParameter> ParametersOf(const TYKAoggetto& prototype, const std::vector<InstanceParameter>& known);
// Only prototypes of look 2 have a size the user sets.
bool PrototypeHasSize(const TYKAoggetto* prototype);

// A line of the custom page's tree of prototypes: the document's own under
// one node, then the library's under its file name, in its tree's chapters.
struct PrototypeEntry {
  std::string caption;  // UTF-8
  int level = 0;        // depth in the tree
  const TYKAoggetto* prototype = nullptr;  // null for a folder
};
std::vector<PrototypeEntry> PrototypeEntries(const TYKAset& doc, TYKAset* library);

// Whether OK may close the dialog. Refused, with a message: the custom page
// without a prototype; a media file that another multimedia object of the
// same page already plays.
bool CheckMultimediaProperties(const TMyyMultimedia& object, const MultimediaProperties& p);

// OK in the dialog: checks, embeds a newly chosen file, imports a library
// prototype into the document, then records "Modifier une zone multimédia",
// stores the values and shows the object anew. False, with nothing stored,
// when the check refuses or the file cannot be embedded.
bool ApplyMultimediaProperties(TMyyMultimedia& object, const MultimediaProperties& p);

}  // namespace tolvane
