/*
 * Reads, checks and writes the properties kept in a page's record, and keeps the keyword objects
 * those properties point to. ReadPageProperties fills a PageProperties from the record.
 * ApplyPageProperties runs CheckPageProperties first and writes only when it reports None.
 * Keywords live in the record as ids of keyword objects in a fixed run of 4-byte slots, and
 * writing them finds or creates one keyword object per cleaned entry. PagePropertiesBackup keeps a
 * page's undo path and values, and writes them back to whatever page that path resolves to.
 */
#include "page/page_properties.h"

#include <algorithm>

#include "model/document.h"
#include "model/kinds.h"
#include "model/object.h"
#include "model/record_fields.h"
#include "page/page.h"

namespace tolvane {
namespace {

// The field is one byte longer than the longest name allowed, which is why a stored length byte at
// or above this value marks a name never set.
constexpr size_t kFileNameField = kPageFileNameMax + 1;  // short string up to the background mode
constexpr size_t kKeywordField = 80;

// An id is a page only when it is of the page kind and its slot holds an object that is not free.
// An id of any other kind gives false before the lookup.
bool IsPageInUse(const TYKAset& doc, int32_t id) {
  if (KindOfId(id) != testoHtml) return false;
  const TYKAoggetto* o = doc.ObjectAt(testoHtml, SlotOfId(id));
  return o && !o->IsFree();
}

// Strips only spaces and tabs, at both ends: "  ab\t" gives a=2, b=3 and returns "ab". A string of
// blanks gives an empty string.
std::string Trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

// Blank entries dropped, the first of equal ones (ignoring case) kept.
std::vector<AnsiString> CleanKeywords(const std::vector<AnsiString>& in) {
  std::vector<AnsiString> out;
  for (const AnsiString& k : in) {
    AnsiString t = Trimmed(k);
    // A lone "-" counts as blank.
    if (t.empty() || t == "-") continue;
    // Each entry is compared with the entries already kept: {"Mer", " mer ", "-"} gives {"Mer"}.
    if (std::none_of(out.begin(), out.end(), [&](const AnsiString& o) { return AnsiSameText(o, t); }))
      out.push_back(std::move(t));
  }
  return out;
}

// Limits apply after cleaning, so blanks and repeats never count. Too many keywords is reported
// before one that is too long.
PagePropertiesError CheckKeywords(const std::vector<AnsiString>& keywords) {
  const std::vector<AnsiString> clean = CleanKeywords(keywords);
  if (clean.size() > static_cast<size_t>(kPageKeywordMax)) return PagePropertiesError::TooManyKeywords;
  for (const AnsiString& k : clean)
    if (k.size() > kKeywordMax) return PagePropertiesError::KeywordTooLong;
  return PagePropertiesError::None;
}

// Takes the first live keyword object whose caption matches ignoring case, so one object serves
// every page using that word. It creates a new one only when none matches. Null when creation
// fails.
TYKAoggetto* FindOrMakeKeyword(TYKAset& doc, const AnsiString& text) {
  for (int slot = 0; slot < doc.KindCount(keyword); ++slot) {
    TYKAoggetto* o = doc.ObjectAt(keyword, slot);
    if (o && !o->IsFree() && AnsiSameText(o->ObjectCaption(), text)) return o;
  }
  TYKAoggetto* made = doc.CreateObject(keyword);
  if (made) made->SetShortString(0, kKeywordField, text);
  return made;
}

// The page's own id wins unless it is -1; then the document header's field is used. The result is
// -1 when the chosen id is not a live page.
int32_t Effective(const TYKAset& doc, int32_t own, size_t headerField) {
  const int32_t id = own != -1 ? own : doc.header().I32(headerField);
  return IsPageInUse(doc, id) ? id : -1;
}

}  // namespace

PageProperties ReadPageProperties(const TYKAset& doc, const TYKAtesto& page) {
  PageProperties p;
  p.caption = page.ShortString(page_rec::kCaption, page_rec::kCaptionSize);
  // A length byte beyond the field: a name never set.
  if (page.U8(page_rec::kFileNameOverride) < kFileNameField)
    p.fileName = page.ShortString(page_rec::kFileNameOverride, kFileNameField);
  p.pageName = page.PageName();
  p.backgroundColour = static_cast<uint32_t>(page.I32(page_rec::kBackgroundColour));
  p.backgroundPicture = page.I32(page_rec::kBackgroundPicture);
  // A mode never set (the cleared record's -1) draws as 0.
  const int32_t mode = page.I32(page_rec::kBackgroundMode);
  // Only 0 to 3 pass; anything else, such as -1, reads as 0.
  p.backgroundMode = mode >= 0 && mode <= 3 ? mode : 0;
  p.textColour = static_cast<uint32_t>(page.I32(page_rec::kTextColour));
  p.linkColour = static_cast<uint32_t>(page.I32(page_rec::kLinkColour));
  p.followedColour = static_cast<uint32_t>(page.I32(page_rec::kFollowedColour));
  p.language = page.U16(page_rec::kLanguage);
  p.nextScene = page.I32(page_rec::kNextScene);
  p.nextSceneDelay = page.U16(page_rec::kNextSceneDelay);
  p.headerPage = page.I32(page_rec::kHeaderPage);
  p.footerPage = page.I32(page_rec::kFooterPage);
  p.headText = page.AttributeText();
  // Keyword ids are turned into captions, and dangling ids are left out.
  p.keywords = PageKeywords(doc, page);
  return p;
}

// The limits quoted are literal text and do not read the constants.
std::string PagePropertiesMessage(PagePropertiesError error) {
  switch (error) {
    case PagePropertiesError::None: return {};
    case PagePropertiesError::CaptionTooLong: return "Le titre de la page est trop long (71 caract\u00e8res au plus).";
    case PagePropertiesError::FileNameTooLong: return "Le nom de fichier est trop long (40 caract\u00e8res au plus).";
    case PagePropertiesError::FileNameNotPlain:
      return "Le nom de fichier ne doit contenir ni dossier ni caract\u00e8re interdit (\\ / : * ? \" < > |).";
    case PagePropertiesError::NotAPage: return "La page choisie n'existe pas.";
    case PagePropertiesError::SelfReference:
      return "Une page ne peut pas \u00eatre son propre en-t\u00eate, pied de page ou diapositive suivante.";
    case PagePropertiesError::TooManyKeywords: return "Une page a 20 mots cl\u00e9s au plus.";
    case PagePropertiesError::KeywordTooLong: return "Un mot cl\u00e9 a 79 caract\u00e8res au plus.";
  }
  return {};
}

PagePropertiesError CheckPageProperties(const TYKAset& doc, const TYKAtesto& page, const PageProperties& p,
                                        int32_t self) {
  // Checks run in order and the first failure is returned. An empty file name passes.
  if (p.caption.size() > kPageCaptionMax) return PagePropertiesError::CaptionTooLong;
  if (p.fileName.size() > kPageFileNameMax) return PagePropertiesError::FileNameTooLong;
  // Path separators, the reserved characters, "." and ".." are refused.
  if (p.fileName.find_first_of("\\/:*?\"<>|") != std::string::npos || p.fileName == "." || p.fileName == "..")
    return PagePropertiesError::FileNameNotPlain;
  for (char c : p.fileName)
    if (static_cast<unsigned char>(c) < 32) return PagePropertiesError::FileNameNotPlain;
  // A registered page's own id overrides the `self` the caller passed. A new page relies on the
  // caller's value.
  if (page.IsRegistered()) self = page.ObjectId();
  // -1 means none. Self-reference is checked before existence, so a page naming itself reports
  // SelfReference.
  for (int32_t id : {p.nextScene, p.headerPage, p.footerPage}) {
    if (id == -1) continue;
    if (id == self) return PagePropertiesError::SelfReference;
    if (!IsPageInUse(doc, id)) return PagePropertiesError::NotAPage;
  }
  return CheckKeywords(p.keywords);
}

namespace {

// Writes without checking; callers check first or pass values that were accepted earlier.
void WritePageProperties(TYKAset& doc, TYKAtesto& page, const PageProperties& p) {
  page.SetShortString(page_rec::kCaption, page_rec::kCaptionSize, p.caption);
  // The name is trimmed here although its length was checked untrimmed.
  page.SetShortString(page_rec::kFileNameOverride, kFileNameField, Trimmed(p.fileName));
  if (p.pageName != page.PageName()) page.SetPageName(p.pageName);
  page.SetI32(page_rec::kBackgroundColour, static_cast<int32_t>(p.backgroundColour));
  page.SetI32(page_rec::kBackgroundPicture, p.backgroundPicture);
  // The mask keeps the mode in 0..3.
  page.SetI32(page_rec::kBackgroundMode, p.backgroundMode & 3);
  page.SetI32(page_rec::kTextColour, static_cast<int32_t>(p.textColour));
  page.SetI32(page_rec::kLinkColour, static_cast<int32_t>(p.linkColour));
  page.SetI32(page_rec::kFollowedColour, static_cast<int32_t>(p.followedColour));
  page.SetU16(page_rec::kLanguage, static_cast<uint16_t>(p.language));
  page.SetI32(page_rec::kNextScene, p.nextScene);
  // The field is 16-bit: 70000 is stored as 65535 and -5 as 0.
  page.SetU16(page_rec::kNextSceneDelay, static_cast<uint16_t>(std::clamp(p.nextSceneDelay, 0, 65535)));
  page.SetI32(page_rec::kHeaderPage, p.headerPage);
  page.SetI32(page_rec::kFooterPage, p.footerPage);
  if (p.headText != page.AttributeText()) page.SetAttributeText(p.headText);
  // Keywords that fail their check leave the slots as they were, and the false result is not used
  // here.
  SetPageKeywords(doc, page, p.keywords);
  // The page counts as changed for publishing.
  if (page.GetGeneration() < doc.SaveCounter()) page.SetGeneration(doc.SaveCounter());
}

}  // namespace

// Nothing is written when a check fails.
PagePropertiesError ApplyPageProperties(TYKAset& doc, TYKAtesto& page, const PageProperties& p, int32_t self) {
  if (const PagePropertiesError e = CheckPageProperties(doc, page, p, self); e != PagePropertiesError::None) return e;
  WritePageProperties(doc, page, p);
  return PagePropertiesError::None;
}

PagePropertiesBackup::PagePropertiesBackup(TYKAset& doc, TYKApage& page, std::string caption)
    : TYKAbackup(std::move(caption)), doc_(doc) {
  // Without a working copy, the values stay at their defaults.
  path_ = page.UndoPath();
  if (page.WorkingCopy()) values_ = ReadPageProperties(doc, *page.WorkingCopy());
}

std::unique_ptr<TYKAbackup> PagePropertiesBackup::Restore(RestoreResult& result) {
  // The page is found again by its undo path, since the page object itself may have been replaced
  // since.
  auto* page = dynamic_cast<TYKApage*>(ResolveTarget(doc_.FrameSets(), doc_.messages()));
  TYKAtesto* working = page ? page->WorkingCopy() : nullptr;
  // No reverse step is returned when the path leads nowhere or the page shows nothing.
  if (!working) return nullptr;
  // The reverse step is built before writing, so it holds the values being replaced; undo and redo
  // alternate through it.
  auto reverse = std::make_unique<PagePropertiesBackup>(doc_, *page, Caption());
  // The values were accepted once; a page they name that went since is dropped by the export.
  WritePageProperties(doc_, *working, values_);
  page->ShowBackground(*working);
  page->modified = true;
  result.applied = true;
  result.keepFocus = true;
  return reverse;
}

PagePropertiesError CheckPageKeywords(const std::vector<AnsiString>& keywords) { return CheckKeywords(keywords); }

std::vector<AnsiString> PageKeywords(const TYKAset& doc, const TYKAtesto& page) {
  std::vector<AnsiString> out;
  for (int i = 0; i < page_rec::kKeywordCount; ++i) {
    // Each slot is a 4-byte id; -1, other kinds and freed objects are skipped.
    const int32_t id = page.I32(page_rec::kKeywords + 4 * static_cast<size_t>(i));
    if (id == -1 || KindOfId(id) != keyword) continue;
    const TYKAoggetto* k = doc.FindObject(id);
    if (k && !k->IsFree()) out.push_back(k->ObjectCaption());
  }
  return out;
}

std::vector<AnsiString> DocumentKeywords(const TYKAset& doc) {
  std::vector<AnsiString> out;
  for (int slot = 0; slot < doc.KindCount(keyword); ++slot)
    if (const TYKAoggetto* o = doc.ObjectAt(keyword, slot); o && !o->IsFree()) out.push_back(o->ObjectCaption());
  // Sorting compares lowercased copies, so case does not affect the order.
  std::sort(out.begin(), out.end(),
            [](const AnsiString& a, const AnsiString& b) { return AnsiLowerCase(a) < AnsiLowerCase(b); });
  return out;
}

// Nothing is written when the check fails.
bool SetPageKeywords(TYKAset& doc, TYKAtesto& page, const std::vector<AnsiString>& keywords) {
  if (CheckKeywords(keywords) != PagePropertiesError::None) return false;
  const std::vector<AnsiString> clean = CleanKeywords(keywords);
  std::vector<int32_t> ids;
  for (const AnsiString& k : clean)
    if (TYKAoggetto* o = FindOrMakeKeyword(doc, k)) ids.push_back(o->ObjectId());
  for (int i = 0; i < page_rec::kKeywordCount; ++i)
    page.SetI32(page_rec::kKeywords + 4 * static_cast<size_t>(i), i < static_cast<int>(ids.size()) ? ids[i] : -1);
  return true;
}

std::vector<PageChoice> PageChoices(const TYKAset& doc) {
  std::vector<PageChoice> out;
  // Live pages in slot order, each with its id and caption.
  for (int slot = 0; slot < doc.KindCount(testoHtml); ++slot)
    if (const TYKAoggetto* o = doc.ObjectAt(testoHtml, slot); o && !o->IsFree())
      out.push_back({o->ObjectId(), o->ObjectCaption()});
  return out;
}

int32_t EffectiveHeaderPage(const TYKAset& doc, const TYKAtesto& page) {
  return Effective(doc, page.I32(page_rec::kHeaderPage), hdr::kHeaderPage);
}
int32_t EffectiveFooterPage(const TYKAset& doc, const TYKAtesto& page) {
  return Effective(doc, page.I32(page_rec::kFooterPage), hdr::kFooterPage);
}

}  // namespace tolvane
