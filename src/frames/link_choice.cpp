/*
 * Validates what the link dialogs choose and turns it into link objects, and reads existing links
 * back into dialog values. Each Check function returns an empty string or the message to show, and
 * its Make or Write counterpart relies on that check having passed. A target is one of four
 * things: an existing page, a new titled page added to the page tree, an embedded file, or an
 * unregistered address link owned by the returned LinkTarget. Special links and short objects go
 * through Read and Write pairs that clamp values into the ranges their records hold. Texts are
 * converted between UTF-8 and ANSI wherever they enter or leave the document.
 */
#include "frames/link_choice.h"

#include <algorithm>
#include <functional>

#include "model/document.h"
#include "model/links.h"
#include "model/object.h"
#include "model/ordered_tree.h"
#include "model/record_fields.h"
#include "model/short_records.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace tolvane {
namespace {

// Both limits count ANSI bytes after conversion. A longer address is refused, while a longer title
// is cut short.
constexpr size_t kMaxAddress = 127;
constexpr size_t kMaxTitle = 71;

// Only space, tab, CR and LF are stripped, so an all-blank input yields an empty string; "  a b
// \n" gives "a b".
std::string Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

// Only the start of `s` is lowercased, so `prefix` must already be lowercase; "MAILTO:x" matches
// "mailto:".
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && AnsiLowerCase(s.substr(0, prefix.size())) == prefix;
}

// The id's kind is checked before any lookup, and a freed page counts as not in use.
bool IsPageInUse(const TYKAset& doc, int32_t id) {
  if (id < 0 || KindOfId(id) != testoHtml) return false;
  const TYKAoggetto* page = doc.FindObject(id);
  return page && !page->IsFree();
}

// Whether the page tree already holds a node for the object.
bool TreeHolds(const std::vector<std::unique_ptr<TreeNode>>& nodes, int32_t id) {
  // Searches the chapters depth-first and compares only object nodes, so a chapter with the same
  // id never matches.
  for (const auto& n : nodes)
    if ((n->type == TreeNode::Type::Object && n->id == id) || TreeHolds(n->children, id)) return true;
  return false;
}

}  // namespace

std::vector<PageEntry> PageEntries(const TYKAset& doc) {
  std::vector<PageEntry> out;
  // Freed slots are skipped, so the slots in the result can have gaps, and each entry keeps its
  // real slot number.
  for (int slot = 0; slot < doc.KindCount(testoHtml); ++slot)
    if (const TYKAoggetto* page = doc.ObjectAt(testoHtml, slot); page && !page->IsFree())
      out.push_back({page->ObjectId(), slot, AnsiToUtf8(page->ObjectCaption())});
  return out;
}

// A caption "Home" in slot 3 gives "Home (@3)".
std::string PageEntryText(const PageEntry& page) { return page.caption + " (@" + std::to_string(page.slot) + ")"; }

std::string CheckLinkChoice(const TYKAset& doc, const LinkChoice& c) {
  switch (c.kind) {
    case LinkTargetKind::Page:
      return IsPageInUse(doc, c.page) ? std::string() : "Choisissez une page.";
    case LinkTargetKind::NewPage:
      return Trimmed(c.title).empty() ? "Donnez un titre à la nouvelle page." : std::string();
    case LinkTargetKind::Address: {
      const std::string a = Trimmed(c.address);
      if (a.empty()) return "Tapez une adresse.";
      if (Utf8ToAnsi(ChoiceAddress(c)).size() > kMaxAddress) return "L'adresse est trop longue (127 caractères au plus).";
      return {};
    }
    case LinkTargetKind::File: {
      const std::string f = Trimmed(c.file);
      if (f.empty()) return "Choisissez un fichier.";
      // The file system is reached only through a non-const document. Both the check and the
      // message use the trimmed path.
      auto& files = const_cast<TYKAset&>(doc).platform().files;
      return files.Exists(f) ? std::string() : "Fichier introuvable : " + f;
    }
    case LinkTargetKind::Email: {
      const std::string m = Trimmed(c.email);
      const size_t at = m.find('@');
      // Only the first '@' is examined: "a@b" passes, while "@b", "a@" and "a b@c" fail.
      if (at == std::string::npos || at == 0 || at + 1 == m.size() || m.find(' ') != std::string::npos)
        return "Adresse E-Mail non valable.";
      // The measured length covers the whole "mailto:" address, subject included.
      if (Utf8ToAnsi(ChoiceAddress(c)).size() > kMaxAddress) return "L'adresse est trop longue (127 caractères au plus).";
      return {};
    }
  }
  return {};
}

std::string ChoiceAddress(const LinkChoice& c) {
  if (c.kind == LinkTargetKind::Email) {
    std::string m = Trimmed(c.email);
    // A leading "mailto:" in any case is removed so that it is not doubled; "MAILTO:a@b" with
    // subject "Hi" becomes "mailto:a@b?subject=Hi".
    if (StartsWithNoCase(m, "mailto:")) m = m.substr(7);
    std::string address = "mailto:" + m;
    const std::string subject = Trimmed(c.subject);
    if (!subject.empty()) address += "?subject=" + subject;
    return address;
  }
  std::string a = Trimmed(c.address);
  if (StartsWithNoCase(a, "www.")) a = "http://" + a;
  return a;
}

TYKAtesto* NewTitledPage(TYKAset& doc, std::string_view title) {
  TYKAtesto* page = doc.CreatePage();
  // When the document makes no page, nothing is changed and nothing is marked modified.
  if (!page) return nullptr;
  AnsiString caption = Utf8ToAnsi(Trimmed(title));
  if (caption.size() > kMaxTitle) caption.resize(kMaxTitle);
  page->SetCaption(caption);
  // The appended '\0' stores a terminating NUL inside the content text itself.
  page->SetContentText(std::string("<Z S0 >") + '\0');
  doc.SetModified(true);
  // Listed in the page tree, at the end of its root.
  TYKAorderedTree tree(doc, testoHtml);
  tree.Load();
  // Nothing is added when the tree already lists the page or has no root.
  if (!TreeHolds(tree.Nodes(), page->ObjectId()) && tree.Root()) {
    TreeNode* last = tree.Root()->children.empty() ? tree.Root() : tree.Root()->children.back().get();
    // The node passed on is the root when the root is empty or its last child is a chapter;
    // otherwise it is that last child. The tree is stored only when the node was made.
    if (last->type == TreeNode::Type::Chapter) last = tree.Root();
    if (tree.NewObjectNode(last, page->ObjectId())) tree.Store();
  }
  return page;
}

LinkTarget MakeLinkTarget(TYKAset& doc, const LinkChoice& c) {
  LinkTarget t;
  switch (c.kind) {
    case LinkTargetKind::Page:
      // An id naming no page in use leaves the object null, so the LinkTarget tests false.
      if (IsPageInUse(doc, c.page)) t.object = doc.FindObject(c.page);
      break;
    case LinkTargetKind::NewPage: t.object = NewTitledPage(doc, c.title); break;
    case LinkTargetKind::File: t.object = doc.AddEmbeddedFile(Trimmed(c.file)); break;
    case LinkTargetKind::Address:
    case LinkTargetKind::Email:
      // `object` points at the heap object held by `owned`, so moving the LinkTarget keeps the
      // pointer valid.
      t.owned = doc.AddAddressLink(Utf8ToAnsi(ChoiceAddress(c)));
      t.object = t.owned.get();
      break;
  }
  return t;
}

// Any other kind returns the default choice: Page, with kNoObject.
LinkChoice ChoiceFromLink(const TYKAoggetto& link) {
  LinkChoice c;
  switch (link.Kind()) {
    case testoHtml:
      c.kind = LinkTargetKind::Page;
      c.page = link.ObjectId();
      break;
    case genLink:
      c.kind = LinkTargetKind::File;
      c.file = link.ExternalPath();
      break;
    case internetLink: {
      const std::string a = AnsiToUtf8(link.ObjectCaption());
      if (StartsWithNoCase(a, "mailto:")) {
        c.kind = LinkTargetKind::Email;
        // The reverse of ChoiceAddress: "mailto:a@b?subject=Hi" gives email "a@b" and subject
        // "Hi". The 7 and the 9 are the lengths of the markers.
        std::string rest = a.substr(7);
        const size_t q = rest.find("?subject=");
        if (q != std::string::npos) {
          c.subject = rest.substr(q + 9);
          rest.resize(q);
        }
        c.email = rest;
      } else {
        c.kind = LinkTargetKind::Address;
        c.address = a;
      }
      break;
    }
    default: break;
  }
  return c;
}

// ---- special links

const std::vector<std::string>& SpecialLinkKindNames() {
  static const std::vector<std::string> names = {
      "Aller à une page ou un objet",
      "Fermer une fenêtre",
      "Ouvrir la fenêtre de mots clés",
      "Page précédente",
      "Page suivante",
      "Importation automatique d'une page",
      "Ajouter au panier",
      "Imprimer cadre / fenêtre courante",
      "Imprimer un cadre / une fenêtre",
      "Lien plug-in",
  };
  return names;
}

const std::vector<std::string>& WindowModeNames() {
  static const std::vector<std::string> names = {
      "remplace la fenêtre actuelle",
      "remplace la frame nommée",
      "créer dans une fenêtre indépendante",
      "lancer un nouveau navigateur",
      "créer dans un popup",
      "sauter en",
      "aller à une ancre de la page courante",
      "créer dans un mouseover popup",
  };
  return names;
}

SpecialLinkValues ReadSpecialLink(const TYKAoggetto& link) {
  SpecialLinkValues v;
  if (link.Kind() != speclink) return v;
  // A state of 0 reads as sub-kind 1; a scope other than 1 reads as 0, and the window mode is
  // capped at 7.
  v.subKind = link.State() == 0 ? 1 : link.State();
  v.target = link.I32(speclink_rec::kTarget);
  v.anchor = link.I32(speclink_rec::kAnchor);
  v.scope = link.U8(speclink_rec::kScope) == 1 ? 1 : 0;
  v.windowMode = std::min<int>(link.U8(speclink_rec::kWindowMode), 7);
  // The frame name fills the record from its field to the record's end.
  v.name = AnsiToUtf8(link.ShortString(speclink_rec::kFrameName, RecordSize(speclink) - speclink_rec::kFrameName));
  std::string content = ContentText(link);
  while (!content.empty() && content.back() == '\0') content.pop_back();
  v.content = AnsiToUtf8(content);
  v.attributes = AnsiToUtf8(link.AttributeText());
  return v;
}

void WriteSpecialLink(TYKAoggetto& link, const SpecialLinkValues& v) {
  // Target and anchor are kept only for sub-kind 1; other sub-kinds store kNoObject and -1.
  link.SetState(static_cast<uint8_t>(std::clamp(v.subKind, 1, 11)));
  link.SetI32(speclink_rec::kTarget, v.subKind == 1 ? v.target : kNoObject);
  link.SetI32(speclink_rec::kAnchor, v.subKind == 1 ? v.anchor : -1);
  link.SetU8(speclink_rec::kScope, static_cast<uint8_t>(v.scope == 1 ? 1 : 0));
  link.SetU8(speclink_rec::kWindowMode, static_cast<uint8_t>(std::clamp(v.windowMode, 0, 7)));
  link.SetShortString(speclink_rec::kFrameName, RecordSize(speclink) - speclink_rec::kFrameName, Utf8ToAnsi(v.name));
  // Content is kept only for sub-kinds 6, 7 and 10; every other sub-kind stores it empty.
  const bool hasContent = v.subKind == 6 || v.subKind == 7 || v.subKind == 10;
  link.SetContentText(hasContent ? Utf8ToAnsi(v.content) : std::string());
  link.SetAttributeText(Utf8ToAnsi(v.attributes));
}

std::unique_ptr<TYKAoggetto> MakeSpecialLink(TYKAset& doc, const SpecialLinkValues& v) {
  auto link = TYKAoggetto::Create(speclink, &doc);
  // The record is cleared and activated before the values go in; the link stays unregistered.
  link->Clear();
  link->Activate();
  WriteSpecialLink(*link, v);
  return link;
}

std::string CheckSpecialLink(const TYKAset& doc, const SpecialLinkValues& v) {
  if (v.subKind < 1 || v.subKind > 11) return "Choisissez un type de lien.";
  switch (v.subKind) {
    case 1:
      // Window mode 6 needs only an anchor number, not a target page.
      if (v.windowMode == 6) return v.anchor >= 0 ? std::string() : "Indiquez le numéro de l'ancre.";
      if (v.target < 0 || !doc.FindObject(v.target) || doc.FindObject(v.target)->IsFree()) return "Choisissez une page.";
      // Window mode 1 also needs a frame name.
      if (v.windowMode == 1 && Trimmed(v.name).empty()) return "Indiquez le nom du cadre.";
      return {};
    case 2:
    // Sub-kinds 2 and 9 need a window name.
    case 9: return Trimmed(v.name).empty() ? "Indiquez le nom de la fenêtre." : std::string();
    case 6: return Trimmed(v.content).empty() ? "Indiquez le nom de la page." : std::string();
    default: return {};
  }
}

std::unique_ptr<TYKAoggetto> QuickPageLink(TYKAset& doc, int32_t pageId) {
  SpecialLinkValues v;
  v.subKind = 1;
  v.target = pageId;
  v.anchor = -1;
  v.scope = 0;
  v.windowMode = 0;
  return MakeSpecialLink(doc, v);
}

// ---- links from the selected text

AnsiString KeywordFileName(std::string_view text) {
  AnsiString out(text);
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    // Space, control characters and 60-63 are replaced; "a b?" gives "a_b_".
    const bool kept = (c >= 33 && c <= 59) || (c >= 64 && c <= 126) || c >= 128;
    if (!kept) ch = '_';
  }
  return out;
}

AnsiString KeywordLinkAddress(std::string_view folder, std::string_view text, std::string_view extension) {
  // Folder "kw", text "x y" and extension ".htm" give "kw/x_y.htm".
  return std::string(folder) + "/" + KeywordFileName(text) + std::string(extension);
}

// ---- short objects

std::unique_ptr<TYKAoggetto> NewAnchor(TYKAset& doc, int32_t number) {
  auto anchor = TYKAoggetto::Create(shortObj, &doc);
  anchor->Clear();
  anchor->Activate();
  ShortObjectRecord rec(*anchor);
  // The sub-kind and the number are written into the new object's record; the object is not
  // registered.
  rec.SetSubKind(ShortObjectKind::Anchor);
  rec.SetValue(number);
  return anchor;
}

ObjectComment ReadObjectComment(const TYKAoggetto& o) {
  ObjectComment c;
  if (o.Kind() != shortObj) return c;
  ShortObjectView view(o);
  // `subKind` comes from the object's state, while the case below is chosen by the record's own
  // sub-kind.
  c.subKind = o.State();
  switch (view.SubKind()) {
    case ShortObjectKind::Note:
      c.text = AnsiToUtf8(view.StoredText());
      c.asComment = view.WrittenAsComment();
      break;
    case ShortObjectKind::HtmlBlock:
    case ShortObjectKind::BinaryBlock: c.text = AnsiToUtf8(o.AttributeText()); break;
    case ShortObjectKind::WindowAction:
      if (const TYKAset* doc = o.Document())
        if (const TYKAoggetto* link = doc->FindObject(view.LinkId()); link && !link->IsFree())
          c.linkText = AnsiToUtf8(LinkDescription(*link));
      // A missing or freed link shows as "Erreur".
      if (c.linkText.empty()) c.linkText = "Erreur";
      break;
    default: break;
  }
  return c;
}

bool WriteObjectComment(TYKAoggetto& o, const ObjectComment& c) {
  if (o.Kind() != shortObj) return false;
  ShortObjectRecord rec(o);
  switch (rec.SubKind()) {
    case ShortObjectKind::Note:
      rec.SetStoredText(Utf8ToAnsi(c.text));
      rec.SetWrittenAsComment(c.asComment);
      return true;
    case ShortObjectKind::HtmlBlock:
    case ShortObjectKind::BinaryBlock: o.SetAttributeText(Utf8ToAnsi(c.text)); return true;
    // True although nothing is written; sub-kinds other than these four return false.
    case ShortObjectKind::WindowAction: return true;  // the link is chosen where it was made
    default: return false;
  }
}

}  // namespace tolvane
