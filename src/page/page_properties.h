// What the page properties dialog and the keywords window edit: the values
// a page keeps in its record and streams, read into one struct and written
// back after they were checked. Texts are in the document's character set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ansi.h"
#include "model/undo.h"

namespace tolvane {

class TYKApage;
class TYKAset;
class TYKAtesto;

struct PageProperties {
  AnsiString caption;
  AnsiString fileName;   // exported file name of its own; empty: the usual name
  std::string pageName;  // the name name-links use
  uint32_t backgroundColour = 0xF0F0F0;
  int32_t backgroundPicture = -1;  // slot of a picture, -1 none
  int32_t backgroundMode = 0;      // 1: fixed in the window, 2: drawn once
  uint32_t textColour = 0, linkColour = 0xFF0000, followedColour = 255;
  int language = 1036;
  int32_t nextScene = -1;  // page id shown after `nextSceneDelay` seconds, -1 none
  int nextSceneDelay = 5;
  int32_t headerPage = -1;  // page ids; -1: the document's default
  int32_t footerPage = -1;
  std::string headText;  // written into the head of the exported page
  std::vector<AnsiString> keywords;
  bool operator==(const PageProperties&) const = default;
};

// Limits of the record fields.
constexpr size_t kPageCaptionMax = 71;
constexpr size_t kPageFileNameMax = 40;
constexpr int kPageKeywordMax = 20;
constexpr size_t kKeywordMax = 79;

PageProperties ReadPageProperties(const TYKAset& doc, const TYKAtesto& page);

enum class PagePropertiesError {
  None,
  CaptionTooLong,
  FileNameTooLong,
  FileNameNotPlain,  // a folder separator or a character a file name cannot hold
  NotAPage,          // next-scene, header or footer id names no page in use
  SelfReference,     // the page as its own header, footer or next scene
  TooManyKeywords,
  KeywordTooLong,
};
// The message the dialog shows for an error (UTF-8); empty for None.
std::string PagePropertiesMessage(PagePropertiesError error);

// `self`: the id of the page a working copy stands for (a registered page knows its own).
PagePropertiesError CheckPageProperties(const TYKAset& doc, const TYKAtesto& page, const PageProperties& p,
                                        int32_t self = -1);

// Checks, then writes every value into the page; keywords find (or make)
// their keyword objects in the document. Nothing changes on an error.
PagePropertiesError ApplyPageProperties(TYKAset& doc, TYKAtesto& page, const PageProperties& p, int32_t self = -1);

// The properties of a page being shown, as they are now: undoing puts them
// back into its working copy and repaints its background.
class PagePropertiesBackup : public TYKAbackup {
 public:
  PagePropertiesBackup(TYKAset& doc, TYKApage& page, std::string caption);
  std::unique_ptr<TYKAbackup> Restore(RestoreResult& result) override;

 private:
  TYKAset& doc_;
  PageProperties values_;
};

// Whether a keyword list fits a page (after blanks and duplicates are dropped).
PagePropertiesError CheckPageKeywords(const std::vector<AnsiString>& keywords);

// The keywords of the page, in slot order.
std::vector<AnsiString> PageKeywords(const TYKAset& doc, const TYKAtesto& page);
// Every keyword of the document in use, sorted without regard to case.
std::vector<AnsiString> DocumentKeywords(const TYKAset& doc);
// Blank entries are dropped, duplicates (ignoring case) kept once; false when
// more than kPageKeywordMax remain or one is too long (nothing changes then).
bool SetPageKeywords(TYKAset& doc, TYKAtesto& page, const std::vector<AnsiString>& keywords);

// A page of the document for the dialogs' page choices.
struct PageChoice {
  int32_t id;
  AnsiString caption;
};
std::vector<PageChoice> PageChoices(const TYKAset& doc);

// The header or footer page the page shows: its own, else the document's; -1 none.
int32_t EffectiveHeaderPage(const TYKAset& doc, const TYKAtesto& page);
int32_t EffectiveFooterPage(const TYKAset& doc, const TYKAtesto& page);

}  // namespace tolvane
