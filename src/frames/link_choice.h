// What the link dialogs choose and how it becomes a link: a page of this
// hypertext, a new page, an internet address, a file or an e-mail address;
// special links read from and written to their records; the links and
// objects the Insert menu makes without a dialog (self-referring and keyword
// links, anchors) and the texts of note objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/ansi.h"
#include "model/kinds.h"

namespace tolvane {

class TYKAoggetto;
class TYKAset;
class TYKAtesto;

// What the link dialog is opened for.
enum class LinkDialogMode {
  Link,            // a link on the selection: any target
  NewPage,         // a new page, shown afterwards
  PastePage,       // a page of another hypertext file, copied in
  PasteFromModel,  // the same, from a file of the models folder
  ChoosePage,      // a page of this hypertext to show
  Email,           // a link to an e-mail address
};

enum class LinkTargetKind { Page, NewPage, Address, File, Email };

// The dialog's values; texts in UTF-8.
struct LinkChoice {
  LinkTargetKind kind = LinkTargetKind::Page;
  int32_t page = kNoObject;  // Page: the page's id
  std::string title;         // NewPage: its title
  std::string address;       // Address: as typed
  std::string file;          // File: the path of the file to embed
  std::string email;         // Email: the address, without "mailto:"
  std::string subject;       // Email: optional subject
};

// A page as the page lists show it.
struct PageEntry {
  int32_t id = kNoObject;
  int32_t slot = -1;
  std::string caption;  // UTF-8
};
// Every page in use, in slot order.
std::vector<PageEntry> PageEntries(const TYKAset& doc);
// "caption (@slot)", as the visited-pages menus name pages.
std::string PageEntryText(const PageEntry& page);

// Empty when the choice can be carried out; otherwise the message to show.
std::string CheckLinkChoice(const TYKAset& doc, const LinkChoice& choice);

// The address an address or e-mail choice stands for (UTF-8): an address
// beginning "www." gets "http://"; an e-mail address gets "mailto:" and its
// subject as "?subject=".
std::string ChoiceAddress(const LinkChoice& choice);

// What a link leads to. Pages and embedded files are objects of the
// document; an address link is made unregistered (the page keeps its own
// copy of it) and is owned here.
struct LinkTarget {
  TYKAoggetto* object = nullptr;
  std::unique_ptr<TYKAoggetto> owned;
  explicit operator bool() const { return object != nullptr; }
};
// The target of a checked choice: the chosen page, a new page (made now and
// put in the page tree), an embedded copy of the file, or an address link.
LinkTarget MakeLinkTarget(TYKAset& doc, const LinkChoice& choice);

// A new page titled `title` (UTF-8, 71 characters at most), with one empty
// paragraph, at the end of the page tree.
TYKAtesto* NewTitledPage(TYKAset& doc, std::string_view title);

// The dialog's values for an existing link object (its properties).
LinkChoice ChoiceFromLink(const TYKAoggetto& link);

// ---- special links

struct SpecialLinkValues {
  int subKind = 1;            // 1 .. 10 (11: show the shopping cart)
  int32_t target = kNoObject; // sub-kind 1: the target's id
  int32_t anchor = -1;        // sub-kind 1: anchor number, -1 none
  int scope = 0;              // 0 this page, 1 the frame set
  int windowMode = 0;         // 0 .. 7
  std::string name;           // frame or window name (UTF-8)
  std::string content;        // page name (6), article (7), plug-in text (10)
  std::string attributes;     // free HTML attributes
};
constexpr int kShoppingCartLink = 7;

// The captions of the sub-kinds 1..10 and of the window modes 0..7, as the
// dialog lists them (UTF-8).
const std::vector<std::string>& SpecialLinkKindNames();
const std::vector<std::string>& WindowModeNames();

SpecialLinkValues ReadSpecialLink(const TYKAoggetto& link);
void WriteSpecialLink(TYKAoggetto& link, const SpecialLinkValues& values);
// An unregistered special link with the values.
std::unique_ptr<TYKAoggetto> MakeSpecialLink(TYKAset& doc, const SpecialLinkValues& values);
// Empty when the values make a usable link; otherwise the message.
std::string CheckSpecialLink(const TYKAset& doc, const SpecialLinkValues& values);
// The quick special link to a page: sub-kind 1, no anchor, this page, the
// current window, no frame name.
std::unique_ptr<TYKAoggetto> QuickPageLink(TYKAset& doc, int32_t pageId);

// ---- links the Insert menu makes from the selected text (document text)

// The text with every character outside 33-59, 64-126 and 128-255 made "_".
AnsiString KeywordFileName(std::string_view text);
// folder + "/" + KeywordFileName(text) + extension.
AnsiString KeywordLinkAddress(std::string_view folder, std::string_view text, std::string_view extension);

// ---- short objects

// A new anchor object with that number, not registered: a page placing it
// makes its own copy, which its commit registers.
std::unique_ptr<TYKAoggetto> NewAnchor(TYKAset& doc, int32_t number);

// The text a note (10), an HTML block (11, 12) or a window action (13)
// shows and keeps, in UTF-8.
struct ObjectComment {
  int subKind = 10;
  std::string text;        // the note's text or the block's HTML
  bool asComment = false;  // a note written into the page as an HTML comment
  std::string linkText;    // 13: what the referenced link is (read only)
};
ObjectComment ReadObjectComment(const TYKAoggetto& object);
// False when the object is not one of those short objects.
bool WriteObjectComment(TYKAoggetto& object, const ObjectComment& comment);

}  // namespace tolvane
