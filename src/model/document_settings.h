// The document's own settings as the hypertext options dialog edits them:
// the fields of the header (names, pages, default look, reader, password),
// read into one struct and stored back, checked and cut to their fields.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/ansi.h"

namespace tolvane {

class TYKAset;

// Page and picture fields hold this when they name nothing.
inline constexpr int32_t kNoChoice = -1;

struct HypertextDocumentSettings {
  AnsiString title, description;
  AnsiString authors, company, rights;
  // Page ids; kNoChoice for none. The cover and summary fields keep 0 as
  // their "none" in the file, which is also the id of the first page slot.
  int32_t coverPage = kNoChoice, summaryPage = kNoChoice;
  int32_t headerPage = kNoChoice, footerPage = kNoChoice;
  // Colours as the document stores them (0x00BBGGRR).
  uint32_t backgroundColour = 0xF0F0F0;
  int32_t backgroundPicture = kNoChoice;  // slot of a picture resource
  uint32_t textColour = 0, linkColour = 0xFF0000, followedColour = 0xFF;
  uint16_t language = 1033;
  // The buttons of published pages.
  bool summaryButton = false, searchButton = false, helpButton = false, coverButton = false;
  bool noButtons = true;
  AnsiString fixedFont = "Courier New", proportionalFont = "Arial";
  bool readOnly = false;
  bool showToc = false, picturesInCellsAtOrigin = true, forceFullScreen = false;
  int readerWindowMode = 0;  // 0 normal, 1 full screen, 2 centred, 3 at X, Y
  int32_t saveCounter = 0;   // shown only; never stored

  // The password: read tells whether one is set; a new one typed replaces
  // it, `removePassword` with nothing typed clears it, else it stays.
  bool hasPassword = false;
  AnsiString newPassword;
  bool removePassword = false;

  bool operator==(const HypertextDocumentSettings&) const = default;
};

// Longest texts the header fields hold.
inline constexpr size_t kDocumentNameMax = 79;   // title, authors, company, rights
inline constexpr size_t kDocumentFontMax = 39;   // font names
inline constexpr size_t kDocumentDescriptionMax = 1257;

HypertextDocumentSettings ReadHypertextDocumentSettings(TYKAset& doc);
// Writes the fields back into the header. A page id that names no page in
// use stores the field's "none", so does a picture slot without a picture;
// texts longer than their fields are cut; the window mode outside 0..3 is 0.
void StoreHypertextDocumentSettings(TYKAset& doc, const HypertextDocumentSettings& s);

// What the dialog's lists offer: every page in use (id, caption) and every
// picture resource in use (slot, caption and file name), in slot order; the
// spelling languages by name, with the document's own when it is none of them.
struct DocumentSettingsChoice {
  int32_t value;
  AnsiString caption;
};
struct DocumentSettingsChoices {
  std::vector<DocumentSettingsChoice> pages;
  std::vector<DocumentSettingsChoice> pictures;
  std::vector<DocumentSettingsChoice> languages;
};
DocumentSettingsChoices ReadDocumentSettingsChoices(const TYKAset& doc);

// What a settings dialog may change in a document: the header's bytes and
// the properties' keys and values. Two snapshots differ when it changed.
struct DocumentSettingsSnapshot {
  std::vector<uint8_t> header;
  std::vector<std::pair<std::string, std::string>> properties;
  bool operator==(const DocumentSettingsSnapshot&) const = default;
};
DocumentSettingsSnapshot TakeDocumentSettingsSnapshot(TYKAset& doc);

}  // namespace tolvane
