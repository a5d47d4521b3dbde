// Document-wide settings kept in the header and in the properties object.
#include "model/document_settings.h"

#include <algorithm>

#include "common/decimal.h"
#include "model/document.h"
#include "model/object.h"

namespace tolvane {

// The result depends on the file version and the read-only byte. In version 1 a read-only document
// yields an empty string and any other yields ".". From later versions a document that is not
// read-only yields ".", and a read-only one yields the password digest.
std::string TYKAset::PasswordState() {
  const bool readOnly = header_.U8(hdr::kReadOnly) != 0;
  if (Version() == 1) return readOnly ? "" : ".";
  if (!readOnly) return ".";
  return PasswordDigest();
}

// A cache of 255 means the property has not been read yet. An empty, unparsable or out-of-range
// value gives 1: "300" gives 1 and "0" gives 0. A stored 255 leaves the cache looking unread, so
// each call parses the property again, but the result is still 255.
uint8_t TYKAset::FontCharSet() {
  if (fontCharSetCache_ == 255) {
    std::string text = ReadDocProperty("fcharset");
    auto v = ParseDecimal(text);
    fontCharSetCache_ = text.empty() || !v || *v < 0 || *v > 255 ? 1 : static_cast<int>(*v);
  }
  return static_cast<uint8_t>(fontCharSetCache_);
}

// The cache is set first, so later reads return the value without parsing the property.
void TYKAset::SetFontCharSet(uint8_t value) {
  fontCharSetCache_ = value;
  WriteDocProperty("fcharset", std::to_string(value));
}

// A non-empty extended property wins over the 17-byte header field; either source comes back
// lowercased.
std::string TYKAset::ExpPrefix() {
  std::string extended = ReadDocProperty("extendedprefix");
  return AnsiLowerCase(extended.empty() ? header_.Short(hdr::kExportPrefix, 17) : extended);
}

// The header always takes at most 16 characters. The property is written when the value is longer
// than 16, or when one already exists, so a later short value replaces an old long one instead of
// staying hidden behind it. Example: an 18-character value puts its first 16 in the header and all
// 18 in the property.
void TYKAset::SetExpPrefix(std::string_view value) {
  header_.SetShort(hdr::kExportPrefix, 17, value.substr(0, 16));
  if (value.size() > 16 || !ReadDocProperty("extendedprefix").empty()) WriteDocProperty("extendedprefix", value);
}

// Returns -1 when the property is missing or unparsable, or lies outside the int32 range.
int32_t TYKAset::GlobalMargin() {
  auto v = ParseDecimal(ReadDocProperty("globalmargin"));
  return v && *v >= INT32_MIN && *v <= INT32_MAX ? static_cast<int32_t>(*v) : -1;
}

void TYKAset::SetGlobalMargin(int32_t value) { WriteDocProperty("globalmargin", std::to_string(value)); }

// The object named by the header field is reused only when the stored id is nonzero, the object
// exists, is of kind shortObj and is not free. Otherwise a new one is created with state 10 and
// its id stored. If creation fails, nullptr is returned and the header field is left as it was.
TYKAoggetto* TYKAset::TreeObject(size_t headerField) {
  TYKAoggetto* tree = FindObject(header_.I32(headerField));
  if (header_.I32(headerField) != 0 && tree && tree->Kind() == shortObj && !tree->IsFree()) return tree;
  tree = CreateObject(shortObj);
  if (!tree) return nullptr;
  tree->SetState(10);
  header_.SetI32(headerField, tree->ObjectId());
  return tree;
}

// ---- the settings of the hypertext options dialog

namespace {

// Negative ids such as kNoChoice skip the lookup. Only a testoHtml object that is not free counts
// as a page in use.
bool IsPageInUse(const TYKAset& doc, int32_t id) {
  const TYKAoggetto* o = id >= 0 ? doc.FindObject(id) : nullptr;
  return o && o->Kind() == testoHtml && !o->IsFree();
}

// Pictures are looked up by slot within the immagine kind, not by object id.
bool IsPictureInUse(const TYKAset& doc, int32_t slot) {
  const TYKAoggetto* o = slot >= 0 ? doc.ObjectAt(immagine, slot) : nullptr;
  return o && !o->IsFree();
}

int32_t PageOrNone(const TYKAset& doc, int32_t id) { return IsPageInUse(doc, id) ? id : kNoChoice; }

// Only a changed text is written, so that a field's bytes after its text stay as read.
void StoreShort(DocumentHeader& h, size_t offset, size_t fieldSize, const AnsiString& text) {
  // The text is cut to fieldSize - 1 bytes: for an 80-byte field that is 79, which matches
  // kDocumentNameMax.
  const std::string_view cut = std::string_view(text).substr(0, fieldSize - 1);
  if (h.Short(offset, fieldSize) != cut) h.SetShort(offset, fieldSize, cut);
}

// Any nonzero byte reads as set; SetFlag always writes 1 or 0.
bool Flag(const DocumentHeader& h, size_t offset) { return h.U8(offset) != 0; }
void SetFlag(DocumentHeader& h, size_t offset, bool on) { h.SetU8(offset, on ? 1 : 0); }

}  // namespace

HypertextDocumentSettings ReadHypertextDocumentSettings(TYKAset& doc) {
  const DocumentHeader& h = doc.header();
  HypertextDocumentSettings s;
  s.title = h.Title();
  s.description = h.Description();
  s.authors = h.Short(hdr::kAuthors, 80);
  s.company = h.Short(hdr::kCompany, 80);
  s.rights = h.Short(hdr::kRights, 80);
  // A stale page id reads as kNoChoice. A stored 0 for the cover or summary reads as page 0 when
  // that page is in use.
  s.coverPage = PageOrNone(doc, doc.CoverPage());
  s.summaryPage = PageOrNone(doc, doc.SummaryPage());
  s.headerPage = PageOrNone(doc, h.I32(hdr::kHeaderPage));
  s.footerPage = PageOrNone(doc, h.I32(hdr::kFooterPage));
  s.backgroundColour = static_cast<uint32_t>(h.I32(hdr::kBackgroundColour));
  const int32_t picture = h.I32(hdr::kBackgroundPicture);
  s.backgroundPicture = IsPictureInUse(doc, picture) ? picture : kNoChoice;
  s.textColour = static_cast<uint32_t>(h.I32(hdr::kTextColour));
  s.linkColour = static_cast<uint32_t>(h.I32(hdr::kLinkColour));
  s.followedColour = static_cast<uint32_t>(h.I32(hdr::kFollowedColour));
  s.language = h.U16(hdr::kLanguage);
  s.summaryButton = Flag(h, hdr::kButtonSummary);
  s.searchButton = Flag(h, hdr::kButtonSearch);
  s.helpButton = Flag(h, hdr::kButtonHelp);
  // The header stores the opposite flag, so the value is inverted on both read and store.
  s.coverButton = !Flag(h, hdr::kNoCoverButton);
  s.noButtons = Flag(h, hdr::kNoButtons);
  s.fixedFont = h.Short(hdr::kFixedFont, 40);
  s.proportionalFont = h.Short(hdr::kProportionalFont, 40);
  s.readOnly = Flag(h, hdr::kReadOnly);
  s.showToc = Flag(h, hdr::kShowToc);
  s.picturesInCellsAtOrigin = Flag(h, hdr::kPicturesInCells);
  s.forceFullScreen = Flag(h, hdr::kForceFullScreen);
  // A stored mode outside 0..3 reads as 0; for example, 7 reads as 0.
  const int mode = h.U8(hdr::kReaderWindow);
  s.readerWindowMode = mode <= 3 ? mode : 0;
  s.saveCounter = h.SaveCounter();
  s.hasPassword = !doc.PasswordDigest().empty();
  return s;
}

void StoreHypertextDocumentSettings(TYKAset& doc, const HypertextDocumentSettings& s) {
  DocumentHeader& h = doc.header();
  StoreShort(h, hdr::kTitle, 80, s.title);
  // The description is cut to kDocumentDescriptionMax and written only when it differs, like the
  // short texts.
  const std::string_view description = std::string_view(s.description).substr(0, kDocumentDescriptionMax);
  if (h.Description() != description) h.SetDescription(description);
  StoreShort(h, hdr::kAuthors, 80, s.authors);
  StoreShort(h, hdr::kCompany, 80, s.company);
  StoreShort(h, hdr::kRights, 80, s.rights);
  // The cover and the summary keep 0 for none, as opening a file makes it.
  doc.SetCoverPage(IsPageInUse(doc, s.coverPage) ? s.coverPage : 0);
  doc.SetSummaryPage(IsPageInUse(doc, s.summaryPage) ? s.summaryPage : 0);
  // The header and footer fields store kNoChoice for none, unlike the cover and summary, which
  // store 0.
  h.SetI32(hdr::kHeaderPage, IsPageInUse(doc, s.headerPage) ? s.headerPage : kNoChoice);
  h.SetI32(hdr::kFooterPage, IsPageInUse(doc, s.footerPage) ? s.footerPage : kNoChoice);
  h.SetI32(hdr::kBackgroundColour, static_cast<int32_t>(s.backgroundColour));
  h.SetI32(hdr::kBackgroundPicture, IsPictureInUse(doc, s.backgroundPicture) ? s.backgroundPicture : kNoChoice);
  h.SetI32(hdr::kTextColour, static_cast<int32_t>(s.textColour));
  h.SetI32(hdr::kLinkColour, static_cast<int32_t>(s.linkColour));
  h.SetI32(hdr::kFollowedColour, static_cast<int32_t>(s.followedColour));
  h.SetU16(hdr::kLanguage, s.language);
  SetFlag(h, hdr::kButtonSummary, s.summaryButton);
  SetFlag(h, hdr::kButtonSearch, s.searchButton);
  SetFlag(h, hdr::kButtonHelp, s.helpButton);
  SetFlag(h, hdr::kNoCoverButton, !s.coverButton);
  SetFlag(h, hdr::kNoButtons, s.noButtons);
  StoreShort(h, hdr::kFixedFont, 40, s.fixedFont);
  StoreShort(h, hdr::kProportionalFont, 40, s.proportionalFont);
  SetFlag(h, hdr::kReadOnly, s.readOnly);
  SetFlag(h, hdr::kShowToc, s.showToc);
  SetFlag(h, hdr::kPicturesInCells, s.picturesInCellsAtOrigin);
  SetFlag(h, hdr::kForceFullScreen, s.forceFullScreen);
  // Any mode outside 0..3 is stored as 0, whatever the struct held.
  h.SetU8(hdr::kReaderWindow, static_cast<uint8_t>(s.readerWindowMode >= 0 && s.readerWindowMode <= 3 ? s.readerWindowMode : 0));
  // A typed password wins over removePassword; with neither, the stored password is left
  // untouched.
  if (!s.newPassword.empty()) doc.SetPassword(s.newPassword);
  else if (s.removePassword) doc.SetPassword("");
}

// Pages are offered by object id and pictures by slot, which matches how
// StoreHypertextDocumentSettings checks each of them.
DocumentSettingsChoices ReadDocumentSettingsChoices(const TYKAset& doc) {
  DocumentSettingsChoices c;
  for (int slot = 0; slot < doc.KindCount(testoHtml); ++slot)
    if (const TYKAoggetto* page = doc.ObjectAt(testoHtml, slot); page && !page->IsFree())
      c.pages.push_back({page->ObjectId(), page->ObjectCaption()});
  for (int slot = 0; slot < doc.KindCount(immagine); ++slot) {
    const TYKAoggetto* picture = doc.ObjectAt(immagine, slot);
    if (!picture || picture->IsFree()) continue;
    AnsiString caption = picture->ObjectCaption();
    const AnsiString file = picture->ShortString(picture_rec::kFileName, picture_rec::kFileNameSize);
    // With caption "Logo" and file "logo.png" the caption becomes "Logo (logo.png)". An empty
    // caption takes the file name alone, and a file equal to the caption is not repeated.
    if (caption.empty()) caption = file;
    else if (!file.empty() && file != caption) caption += " (" + file + ")";
    c.pictures.push_back({slot, caption});
  }
  static const DocumentSettingsChoice kLanguages[] = {
      {1036, "Fran\xE7" "ais (France)"}, {1033, "Anglais (\xC9tats-Unis)"}, {2057, "Anglais (Royaume-Uni)"},
      {1031, "Allemand"},                {1040, "Italien"},                 {3082, "Espagnol"},
      {2070, "Portugais"},               {1043, "N\xE9" "erlandais"},
  };
  c.languages.assign(std::begin(kLanguages), std::end(kLanguages));
  // When the header's language is not in the fixed list, it is appended as "Langue N", so the
  // dialog still has an entry that matches the stored value.
  const int32_t own = doc.header().U16(hdr::kLanguage);
  if (std::none_of(c.languages.begin(), c.languages.end(), [own](const auto& l) { return l.value == own; }))
    c.languages.push_back({own, "Langue " + std::to_string(own)});
  return c;
}

DocumentSettingsSnapshot TakeDocumentSettingsSnapshot(TYKAset& doc) {
  DocumentSettingsSnapshot snap;
  // The whole header (hdr::kSize bytes) is copied. Without a properties object, the properties
  // list stays empty.
  snap.header.assign(doc.header().bytes, doc.header().bytes + hdr::kSize);
  if (TYKAoggetto* bag = doc.PropertiesObject()) snap.properties = bag->PropertyPairs();
  return snap;
}

}  // namespace tolvane
