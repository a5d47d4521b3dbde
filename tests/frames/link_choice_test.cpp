/*
 * Checks the link dialog's helpers against a real document on a fake platform: listing pages,
 * refusing choices that cannot be carried out, turning typed addresses into stored ones, making
 * link targets and new pages, and reading and writing special links, anchors, notes and comments.
 * Tests on the TwoPages fixture start from a fresh document with two captioned pages; the others
 * need no document. Most tests run a table of cases through one helper and tag each failure with
 * the case's name or typed text, so a broken case can be found in the output.
 */
#include "frames/link_choice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "model/document.h"
#include "model/links.h"
#include "model/object.h"
#include "model/ordered_tree.h"
#include "model/record_fields.h"
#include "model/short_records.h"
#include "platform/fakes/fake_platform.h"

namespace tolvane {
namespace {

// Builds a LinkChoice with only its kind set, so every other field keeps its default and each case
// changes just what it tests.
LinkChoice Choice(LinkTargetKind kind) {
  LinkChoice c;
  c.kind = kind;
  return c;
}

// A document of two pages, the second titled with an accented letter.
struct TwoPages : ::testing::Test {
  // New() must come first, since the pages are created in the document it sets up.
  TwoPages() {
    doc.New();
    first = doc.CreatePage();
    first->SetCaption("Accueil");
    second = doc.CreatePage();
    second->SetCaption("Pr\xE9sentation");
  }
  FakePlatform fake;
  TYKAset doc{fake.platform()};
  TYKAtesto* first = nullptr;
  TYKAtesto* second = nullptr;
};

// With the first page deleted, only pages still in use are listed. Each entry carries the page's
// id and slot, and its text is the caption followed by "(@slot)".
TEST_F(TwoPages, PageEntriesListPagesInUseWithCaptionAndIndex) {
  doc.DeleteObject(first);
  const auto pages = PageEntries(doc);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].id, second->ObjectId());
  EXPECT_EQ(pages[0].slot, second->Slot());
  EXPECT_EQ(PageEntryText(pages[0]), "Présentation (@" + std::to_string(second->Slot()) + ")");
}

TEST_F(TwoPages, CheckRefusesChoicesThatCannotBeCarriedOut) {
  const std::string missing = (std::filesystem::temp_directory_path() / "tolvane-no-such-file.gif").string();
  struct Case {
    const char* name;
    LinkChoice choice;
    // An empty message means the choice is accepted.
    std::string message;  // empty: accepted
  };
  LinkChoice page;
  page.page = second->ObjectId();
  LinkChoice noPage;
  LinkChoice picture;  // an id of another kind is no page
  picture.page = MakeObjectId(immagine, 0);
  LinkChoice title = Choice(LinkTargetKind::NewPage);
  title.title = "  Nouvelle  ";
  LinkChoice blankTitle = Choice(LinkTargetKind::NewPage);
  blankTitle.title = "   ";
  LinkChoice address = Choice(LinkTargetKind::Address);
  address.address = "www.exemple.fr";
  LinkChoice noAddress = Choice(LinkTargetKind::Address);
  LinkChoice longAddress = Choice(LinkTargetKind::Address);
  longAddress.address = "http://" + std::string(121, 'a');
  LinkChoice noFile = Choice(LinkTargetKind::File);
  noFile.file = missing;
  LinkChoice mail = Choice(LinkTargetKind::Email);
  mail.email = "info@exemple.fr";
  LinkChoice badMail = Choice(LinkTargetKind::Email);
  badMail.email = "info@";
  const Case cases[] = {
      {"page", page, ""},
      {"no page", noPage, "Choisissez une page."},
      {"not a page", picture, "Choisissez une page."},
      {"new page", title, ""},
      {"blank title", blankTitle, "Donnez un titre à la nouvelle page."},
      {"address", address, ""},
      {"empty address", noAddress, "Tapez une adresse."},
      {"address too long", longAddress, "L'adresse est trop longue (127 caractères au plus)."},
      {"missing file", noFile, "Fichier introuvable : " + missing},
      {"e-mail", mail, ""},
      {"e-mail without domain", badMail, "Adresse E-Mail non valable."},
  };
  // The case name streamed after EXPECT_EQ shows which row failed.
  for (const Case& c : cases) EXPECT_EQ(CheckLinkChoice(doc, c.choice), c.message) << c.name;
  doc.DeleteObject(second);
  // The same page choice that passed above is refused once its page is deleted, so the check looks
  // the id up in the document each time.
  EXPECT_EQ(CheckLinkChoice(doc, page), "Choisissez une page.") << "a deleted page";
}

TEST(LinkChoiceAddress, AddressesAreCompletedAsTheyAreStored) {
  struct Case {
    LinkTargetKind kind;
    const char* typed;
    const char* subject;
    const char* address;
  };
  const Case cases[] = {
      {LinkTargetKind::Address, "  www.exemple.fr ", "", "http://www.exemple.fr"},
      {LinkTargetKind::Address, "WWW.exemple.fr", "", "http://WWW.exemple.fr"},
      {LinkTargetKind::Address, "http://a.fr/b", "", "http://a.fr/b"},
      {LinkTargetKind::Address, "tolvane:autre.yka|3", "", "tolvane:autre.yka|3"},
      {LinkTargetKind::Email, "info@a.fr", "", "mailto:info@a.fr"},
      {LinkTargetKind::Email, "MAILTO:info@a.fr", " Devis ", "mailto:info@a.fr?subject=Devis"},
  };
  for (const Case& c : cases) {
    LinkChoice choice = Choice(c.kind);
    (c.kind == LinkTargetKind::Email ? choice.email : choice.address) = c.typed;
    choice.subject = c.subject;
    EXPECT_EQ(ChoiceAddress(choice), c.address) << c.typed;
  }
}

TEST_F(TwoPages, TargetsArePagesOfTheDocumentOrOwnedAddressLinks) {
  LinkChoice page;
  page.page = first->ObjectId();
  // A page choice resolves to the existing page object and owns nothing.
  LinkTarget t = MakeLinkTarget(doc, page);
  EXPECT_EQ(t.object, first);
  EXPECT_FALSE(t.owned);

  LinkChoice web = Choice(LinkTargetKind::Address);
  web.address = "www.exemple.fr";
  // Web and e-mail choices make a new, unregistered link object that the target owns. Its caption
  // is the completed address, and its state (7 for a web address, 8 for e-mail) tells the two
  // apart.
  t = MakeLinkTarget(doc, web);
  ASSERT_TRUE(t);
  EXPECT_EQ(t.object, t.owned.get());
  EXPECT_FALSE(t.object->IsRegistered());
  EXPECT_EQ(t.object->Kind(), internetLink);
  EXPECT_EQ(t.object->ObjectCaption(), "http://www.exemple.fr");
  EXPECT_EQ(t.object->State(), 7);

  LinkChoice mail = Choice(LinkTargetKind::Email);
  mail.email = "info@exemple.fr";
  mail.subject = "Devis";
  t = MakeLinkTarget(doc, mail);
  ASSERT_TRUE(t);
  EXPECT_EQ(t.object->State(), 8);
  // The dialog shows an existing link as it was made.
  const LinkChoice back = ChoiceFromLink(*t.object);
  EXPECT_EQ(back.kind, LinkTargetKind::Email);
  EXPECT_EQ(back.email, "info@exemple.fr");
  EXPECT_EQ(back.subject, "Devis");
  // For a page object, ChoiceFromLink gives back a choice naming that page.
  EXPECT_EQ(ChoiceFromLink(*first).page, first->ObjectId());
}

TEST_F(TwoPages, NewPageIsTitledEmptyAndListedInThePageTree) {
  TYKAorderedTree before(doc, testoHtml);
  // The tree is loaded here so that the new page must be added to a tree the document already has.
  before.Load();  // the tree is stored before the page comes
  // Clearing the flag lets the check below show that creating the page marks the document
  // modified.
  doc.SetModified(false);
  LinkChoice c = Choice(LinkTargetKind::NewPage);
  // The caption drops the two leading spaces, the two bytes after "Caf" become one, and of the 5 +
  // 80 characters that remain only 71 are kept.
  c.title = "  Caf\xC3\xA9 " + std::string(80, 'x');
  LinkTarget t = MakeLinkTarget(doc, c);
  ASSERT_TRUE(t);
  EXPECT_FALSE(t.owned);
  ASSERT_EQ(t.object->Kind(), testoHtml);
  EXPECT_TRUE(t.object->IsRegistered());
  EXPECT_TRUE(doc.IsModified());
  const AnsiString caption = t.object->ObjectCaption();
  EXPECT_EQ(caption.size(), 71u);
  EXPECT_EQ(caption.substr(0, 5), "Caf\xE9 ");
  // A new page's content is one empty paragraph followed by the NUL terminator.
  EXPECT_EQ(ContentText(*t.object), std::string("<Z S0 >") + '\0');

  TYKAorderedTree tree(doc, testoHtml);
  tree.Load();
  const TreeNode* root = tree.Root();
  ASSERT_NE(root, nullptr);
  // The two fixture pages plus the new one, which is appended last.
  ASSERT_EQ(root->children.size(), 3u);
  EXPECT_EQ(root->children.back()->id, t.object->ObjectId());
}

TEST_F(TwoPages, SpecialLinkValuesRoundTripThroughTheRecord) {
  SpecialLinkValues v;
  v.subKind = 1;
  v.target = second->ObjectId();
  v.anchor = 3;
  v.scope = 1;
  v.windowMode = 2;
  v.name = "fenêtre";
  v.attributes = "class=x";
  // Each field written by MakeSpecialLink comes back unchanged from the record.
  auto link = MakeSpecialLink(doc, v);
  const SpecialLinkValues back = ReadSpecialLink(*link);
  EXPECT_EQ(back.subKind, 1);
  EXPECT_EQ(back.target, v.target);
  EXPECT_EQ(back.anchor, 3);
  EXPECT_EQ(back.scope, 1);
  EXPECT_EQ(back.windowMode, 2);
  EXPECT_EQ(back.name, "fenêtre");
  EXPECT_EQ(back.attributes, "class=x");

  // Another kind drops what only going to a target uses and keeps its content.
  v.subKind = kShoppingCartLink;
  v.content = "Article 12";
  // Switching to the shopping-cart kind resets the target to kNoObject and the anchor to -1, keeps
  // the content, and rewrites the caption to match the kind.
  WriteSpecialLink(*link, v);
  const SpecialLinkValues cart = ReadSpecialLink(*link);
  EXPECT_EQ(cart.subKind, kShoppingCartLink);
  EXPECT_EQ(cart.target, kNoObject);
  EXPECT_EQ(cart.anchor, -1);
  EXPECT_EQ(cart.content, "Article 12");
  EXPECT_EQ(link->ObjectCaption(), "Add in shopping cart: ");
}

TEST_F(TwoPages, QuickLinkGoesToThePageInTheCurrentWindow) {
  // A quick link is an unregistered special link of sub-kind 1 with no anchor, scope 0 and window
  // mode 0. It takes the page's caption.
  auto link = QuickPageLink(doc, second->ObjectId());
  EXPECT_FALSE(link->IsRegistered());
  EXPECT_EQ(link->Kind(), speclink);
  EXPECT_EQ(link->State(), 1);
  EXPECT_EQ(link->I32(speclink_rec::kTarget), second->ObjectId());
  EXPECT_EQ(link->I32(speclink_rec::kAnchor), -1);
  EXPECT_EQ(link->U8(speclink_rec::kScope), 0);
  EXPECT_EQ(link->U8(speclink_rec::kWindowMode), 0);
  // A fresh record names its frame "Ny"; the quick link has none.
  EXPECT_EQ(ReadSpecialLink(*link).name, "");
  EXPECT_EQ(link->ObjectCaption(), second->ObjectCaption());
}

TEST_F(TwoPages, CheckSpecialLinkAsksForWhatTheKindNeeds) {
  struct Case {
    int subKind, windowMode;
    int32_t target, anchor;
    const char* name;
    const char* content;
    const char* message;
  };
  const int32_t page = second->ObjectId();
  // Sub-kind 1 needs a page, except in window mode 6, which instead needs an anchor of 0 or more.
  // Window mode 1 needs a frame name, and a lone space counts as none. Sub-kinds 2, 6 and 9 need a
  // name. Sub-kind 5 needs nothing, and 12 is refused whatever else is set.
  const Case cases[] = {
      {1, 0, page, -1, "", "", ""},
      {1, 0, kNoObject, -1, "", "", "Choisissez une page."},
      {1, 1, page, -1, " ", "", "Indiquez le nom du cadre."},
      {1, 1, page, -1, "haut", "", ""},
      {1, 6, kNoObject, 2, "", "", ""},
      {1, 6, kNoObject, -1, "", "", "Indiquez le numéro de l'ancre."},
      {2, 0, kNoObject, -1, "", "", "Indiquez le nom de la fenêtre."},
      {2, 0, kNoObject, -1, "aide", "", ""},
      {5, 0, kNoObject, -1, "", "", ""},
      {6, 0, kNoObject, -1, "", "", "Indiquez le nom de la page."},
      {9, 0, kNoObject, -1, "", "", "Indiquez le nom de la fenêtre."},
      {12, 0, page, -1, "", "", "Choisissez un type de lien."},
  };
  for (const Case& c : cases) {
    SpecialLinkValues v;
    v.subKind = c.subKind;
    v.windowMode = c.windowMode;
    v.target = c.target;
    v.anchor = c.anchor;
    v.name = c.name;
    v.content = c.content;
    EXPECT_EQ(CheckSpecialLink(doc, v), c.message) << c.subKind << "/" << c.windowMode;
  }
}

TEST(KeywordLink, CharactersOutsideTheKeptRangesBecomeUnderscores) {
  struct Case {
    std::string text, file;
  };
  const Case cases[] = {
      {"Mon mot", "Mon_mot"},
      {"a<b=c>d?e", "a_b_c_d_e"},           // 60 to 63 are not kept
      {"a/b:c;@", "a/b:c;@"},               // 33 to 59 and 64 are
      {"caf\xE9\x80", "caf\xE9\x80"},       // 128 and above are
      {std::string("t\tu\x7Fv"), "t_u_v"},  // control characters and 127 are not
      {"", ""},
  };
  // Empty text gives an empty name, and each character maps to one character, so names keep their
  // length.
  for (const Case& c : cases) EXPECT_EQ(KeywordFileName(c.text), c.file) << c.text;
  // The address joins the folder, a slash, the converted text and the extension as given.
  EXPECT_EQ(KeywordLinkAddress("util", "Prix nets", ".htm"), "util/Prix_nets.htm");
}

TEST_F(TwoPages, AnchorsAndNotesKeepTheirValues) {
  // A new anchor is an unregistered short object numbered 4, described as "a4". Writing a comment
  // to it is refused.
  const auto anchor = NewAnchor(doc, 4);
  ASSERT_NE(anchor, nullptr);
  EXPECT_FALSE(anchor->IsRegistered());
  EXPECT_EQ(anchor->Kind(), shortObj);
  EXPECT_EQ(ShortObjectView(*anchor).SubKind(), ShortObjectKind::Anchor);
  EXPECT_EQ(ShortObjectView(*anchor).AnchorNumber(), 4);
  EXPECT_EQ(AnsiToUtf8(LinkDescription(*anchor)), "Ancre : a4");
  EXPECT_FALSE(WriteObjectComment(*anchor, {}));

  TYKAoggetto* note = doc.CreateObject(shortObj);
  ShortObjectRecord(*note).SetSubKind(ShortObjectKind::Note);
  ObjectComment c;
  c.text = "À relire";
  c.asComment = true;
  // A note keeps both the text and the asComment flag.
  ASSERT_TRUE(WriteObjectComment(*note, c));
  ObjectComment back = ReadObjectComment(*note);
  EXPECT_EQ(back.text, "À relire");
  EXPECT_TRUE(back.asComment);

  TYKAoggetto* block = doc.CreateObject(shortObj);
  ShortObjectRecord(*block).SetSubKind(ShortObjectKind::HtmlBlock);
  c.text = "<b>gras</b>";
  // An HTML block stores its text as the object's attribute text and reads it back from there.
  ASSERT_TRUE(WriteObjectComment(*block, c));
  EXPECT_EQ(block->AttributeText(), "<b>gras</b>");
  EXPECT_EQ(ReadObjectComment(*block).text, "<b>gras</b>");

  // A window action says what its link is, or that it has none.
  TYKAoggetto* action = doc.CreateObject(shortObj);
  ShortObjectRecord(*action).SetSubKind(ShortObjectKind::WindowAction);
  ShortObjectRecord(*action).SetValue(first->ObjectId());
  // The link text is the target's caption, a bar, then "Lien vers :" with the caption and slot.
  EXPECT_EQ(ReadObjectComment(*action).linkText, "Accueil|Lien vers : Accueil (" + std::to_string(first->Slot()) + ")");
  // An id for a page slot that holds nothing gives "Erreur" instead of a description.
  ShortObjectRecord(*action).SetValue(MakeObjectId(testoHtml, 99));
  EXPECT_EQ(ReadObjectComment(*action).linkText, "Erreur");
}

}  // namespace
}  // namespace tolvane
