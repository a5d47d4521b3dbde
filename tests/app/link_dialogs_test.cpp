// The link commands of the main window run on the editor started on a small
// hypertext, their dialogs answered as they show: links on the selection and
// where they lead, quick and special links, self-referring and keyword
// links, anchors, and the pages made, chosen and pasted through the link dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "convert/html_options.h"
#include "editor_fixture.h"
#include "frames/forms/link_dialogs.h"
#include "model/form_records.h"
#include "model/links.h"
#include "model/record_fields.h"
#include "model/short_records.h"
#include "objects/form_button.h"
#include "objects/image.h"
#include "objects/zone.h"
#include "page/object_control.h"
#include "richtext/text_box.h"
#include "richtext/text_editing.h"

namespace tolvane::test {
namespace {

// The message every link command is expected to show when run with no selection; cases compare
// messages.Texts() with it verbatim, so a change to the shown wording must be made here too.
constexpr const char* kSelectFirst = "Sélectionnez un bloc de texte ou une image d'abord !";

// Looks up a named child of a dialog. A missing one is reported as a non-fatal failure naming the
// widget, and nullptr is still returned to the caller, which dereferences it directly.
template <class T>
T* Child(QDialog* d, const char* name) {
  T* w = d->findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Answers the next dialog, which must be of class D.
template <class D>
void Answer(std::function<void(D*)> act) {
  // Arms a handler for whatever dialog shows next and checks its dynamic type. A dialog of another
  // class fails with its object name, and act is not run. act is captured by value, so it outlives
  // this call.
  OnNextDialog<QDialog>([act](QDialog* shown) {
    auto* d = dynamic_cast<D*>(shown);
    ASSERT_NE(d, nullptr) << shown->objectName().toStdString();
    act(d);
  });
}

// Makes current the row whose UserRole data equals id. If no item matches, the current row stays
// as it was. If several match, the last one wins.
void PickPage(QDialog* d, int32_t id) {
  auto* list = Child<QListWidget>(d, "ListaPagine");
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toInt() == id) list->setCurrentRow(i);
}

// SetUp starts the editor on the test site, focuses the shown page's text box and records its
// first own paragraph. The helpers treat that paragraph as the one that starts with the word
// "Accueil".
struct LinkDialogsTest : EditorTest {
  void SetUp() override {
    Start({site.path});
    box = editor->CurrentTextBox();
    ASSERT_NE(box, nullptr);
    box->SetFocus();
    own = box->FirstOwn();
    // Cleared so that messages shown while starting do not count against each test's expectations.
    messages.Clear();
  }
  // The end point is exclusive: characters 0 to 6 are the seven letters, which is why the tests
  // expect LinkAt(6) to be linked and LinkAt(7) not.
  void SelectWord() { box->SelectRange({own, 0}, {own, 7}); }  // "Accueil"
  // What character k of the page's first paragraph links to.
  TYKAoggetto* LinkAt(int k) {
    // The cell's link value is resolved against the page's working copy as well as the document,
    // so links made during editing and not yet stored are found.
    const int32_t value = box->Paragraph(own).Cell(static_cast<size_t>(k)).link;
    TYKApage* page = editor->Workspace().MainPage();
    return ResolveInPage(page->WorkingCopy(), editor->Document(), value);
  }
  // Link objects of the page and of the document, made by the commands.
  size_t LinksMade() {
    // Sums the working copy's link list and the document's speclink and internetLink objects. A
    // command that must make no link can then be checked whichever of these stores it would have
    // used.
    TYKApage* page = editor->Workspace().MainPage();
    return page->WorkingCopy()->workingLinks.size() + editor->Document().KindCountInUse(speclink) +
           editor->Document().KindCountInUse(internetLink);
  }
  // Entries with an object name are skipped. Only an unnamed entry whose data equals index
  // matches, and nullptr is returned when none does.
  QAction* VisitedItem(const char* menu, int index) {
    for (QAction* a : editor->Form().Menu(menu)->actions())
      if (a->data().isValid() && a->data().toInt() == index && a->objectName().isEmpty()) return a;
    return nullptr;
  }
  TYKAbox* box = nullptr;
  int own = 0;
};

// Each command on the word "Accueil" of the cover page, or on no selection.
TEST_F(LinkDialogsTest, LinkCommandsSetWhatTheyMakeOnTheSelection) {
  // Read up front so the keyword case can build its expected address from the export's keyword
  // folder and page extension.
  const HtmlExportOptions options = LoadExportOptions(editor->Document(), editor->Settings());
  struct Case {
    const char* name;
    const char* component;
    bool selected;
    std::function<void()> answer;  // the dialog, when the command opens one
    std::vector<std::string> messages;
    // The link's kind and state, and its target page or its address; kind -1: no link.
    int kind;
    int state;
    int32_t page;
    std::string address;
  };
  // The cases run in order on the same word. Each case that makes a link removes it again at the
  // end, so the next case starts from unlinked text.
  const Case cases[] = {
      {"link without selection", "Collegamento1", false, nullptr, {kSelectFirst}, -1, 0, kNoObject, ""},
      {"link to a page",
       "Collegamento1",
       true,
       [&] { Answer<TFCollega>([&](TFCollega* d) { PickPage(d, site.ids[1]); d->accept(); }); },
       {},
       testoHtml,
       0,
       site.ids[1],
       ""},
      {"link to an address",
       "Collegamento1",
       true,
       [&] {
         Answer<TFCollega>([](TFCollega* d) {
           Child<QRadioButton>(d, "Tipo2")->click();
           Child<QLineEdit>(d, "Indirizzo")->setText("www.exemple.fr");
           d->accept();
         });
       },
       {},
       internetLink,
       7,
       kNoObject,
       "http://www.exemple.fr"},
      {"e-mail link",
       "Emaillink1",
       true,
       [&] {
         // Only the e-mail field is filled; the expected caption is that address with "mailto:" in
         // front.
         Answer<TFCollega>([](TFCollega* d) {
           Child<QLineEdit>(d, "Email")->setText("info@exemple.fr");
           d->accept();
         });
       },
       {},
       internetLink,
       8,
       kNoObject,
       "mailto:info@exemple.fr"},
      {"cancelled", "Collegamento1", true, [&] { Answer<TFCollega>([](TFCollega* d) { d->reject(); }); }, {}, -1, 0,
       kNoObject, ""},
      {"self-referring", "Collegamentoautoreferente1", true, nullptr, {}, internetLink, 4, kNoObject, "Accueil"},
      {"keyword", "Collegamentoautokey1", true, nullptr, {}, internetLink, 4, kNoObject,
       options.keywordFolder + "/Accueil" + options.PageExtension()},
      {"self-referring without selection", "Collegamentoautoreferente1", false, nullptr, {kSelectFirst}, -1, 0,
       kNoObject, ""},
      {"quick link to the cover", "Copertina2", true, nullptr, {}, speclink, 1, site.ids[0], ""},
      {"quick link without selection", "Copertina2", false, nullptr, {kSelectFirst}, -1, 0, kNoObject, ""},
      {"special link",
       "Collegamentospeciale1",
       true,
       [&] {
         // Checks that the dialog opens on index 0, then picks index 4; the case expects state 5,
         // one more than the index chosen.
         Answer<TFLinkSpec>([](TFLinkSpec* d) {
           EXPECT_EQ(Child<QComboBox>(d, "TipoLink")->currentIndex(), 0);
           Child<QComboBox>(d, "TipoLink")->setCurrentIndex(4);  // next page
           d->accept();
         });
       },
       {},
       speclink,
       5,
       kNoObject,
       ""},
      {"shopping cart",
       "Linktoshoppingcart1",
       true,
       [&] {
         Answer<TFLinkSpec>([](TFLinkSpec* d) {
           // This command opens the dialog already on index kShoppingCartLink - 1, and the link
           // made has state kShoppingCartLink: the same index-plus-one relation as the
           // special-link case.
           EXPECT_EQ(Child<QComboBox>(d, "TipoLink")->currentIndex(), kShoppingCartLink - 1);
           Child<QLineEdit>(d, "Contenuto")->setText("Article 7");
           d->accept();
         });
       },
       {},
       speclink,
       kShoppingCartLink,
       kNoObject,
       ""},
  };
  // Each case starts with the caret at character 2 and selects the word only if the case asks.
  // Messages are cleared and links counted before the handler is armed and the command run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box->SetCaret({own, 2});
    if (c.selected) SelectWord();
    messages.Clear();
    const size_t before = LinksMade();
    // The handler must be armed before Run, since the dialog is shown and answered inside the
    // command.
    if (c.answer) c.answer();
    Run(c.component);
    EXPECT_EQ(messages.Texts(), c.messages);
    // Character 3 lies inside the word, so it carries whatever link the command set.
    TYKAoggetto* link = LinkAt(3);
    if (c.kind < 0) {
      EXPECT_EQ(link, nullptr);
      EXPECT_EQ(LinksMade(), before);
      continue;
    }
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Kind(), c.kind);
    EXPECT_EQ(link->State(), c.state);
    // Among special links, only state 1 is checked for a target page; the others are checked by
    // kind and state alone.
    if (c.kind == speclink && c.state == 1) {
      EXPECT_EQ(link->I32(speclink_rec::kTarget), c.page);
    } else if (c.kind == testoHtml) {
      EXPECT_EQ(link->ObjectId(), c.page);
    } else if (c.kind == internetLink) {
      EXPECT_EQ(link->ObjectCaption(), c.address);
    }
    // The whole word carries it, nothing after it.
    EXPECT_EQ(LinkAt(0), link);
    EXPECT_EQ(LinkAt(6), link);
    EXPECT_EQ(LinkAt(7), nullptr);
    // Taken off again with the format menu's command.
    SelectWord();
    Run("Removelink4");
    EXPECT_EQ(LinkAt(3), nullptr);
  }
}

TEST_F(LinkDialogsTest, ALinkToAPageIsFollowedAndTheLinkButtonTakesItOff) {
  SelectWord();
  Answer<TFCollega>([&](TFCollega* d) { PickPage(d, site.ids[3]); d->accept(); });
  Run("Collegamento1");
  ASSERT_NE(LinkAt(0), nullptr);
  // Down on the linked selection: the button takes the link off.
  editor->UpdateFormatToolbars();
  // UpdateFormatToolbars makes the button reflect the linked selection. Triggering the checked
  // button removes the link and shows no message.
  EXPECT_TRUE(editor->Form().Action("LinkButton")->isChecked());
  Run("LinkButton");
  EXPECT_EQ(LinkAt(0), nullptr);
  EXPECT_TRUE(messages.Texts().empty());

  // Set again; F9 with the caret in the word shows the page.
  SelectWord();
  editor->UpdateFormatToolbars();
  Answer<TFCollega>([&](TFCollega* d) { PickPage(d, site.ids[3]); d->accept(); });
  Run("Collegamento1");
  box->SetCaret({own, 3});
  // Only the caret is placed, at character 3 inside the linked word, with no selection, before
  // following the link.
  Run("Seguicollegamentodoppioclic1");
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();  // links are followed posted
  EXPECT_EQ(Shown(), site.ids[3]);
}

TEST_F(LinkDialogsTest, QuickLinkMenusLinkToTheVisitedPages) {
  // Page 1 is shown and then the cover again, so the cover is the page being edited and the
  // quick-link item with data 1 is expected to target site.ids[1].
  ASSERT_TRUE(editor->ShowPageIndex(1));  // visited: listed in the quick-link menus
  ASSERT_TRUE(editor->ShowPageIndex(0));
  // The box and own are read again after pages were shown, so the later checks look at the box now
  // displayed.
  box = editor->CurrentTextBox();
  ASSERT_NE(box, nullptr);
  own = box->FirstOwn();
  QAction* item = VisitedItem("Collegamentospecialevelocea1", 1);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());

  // Without a selection: the message, and no link is made.
  box->SetCaret({own, 1});
  const size_t before = LinksMade();
  item->trigger();
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{kSelectFirst});
  EXPECT_EQ(LinksMade(), before);

  SelectWord();
  item->trigger();
  TYKAoggetto* link = LinkAt(0);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Kind(), speclink);
  // A quick link to a visited page is a speclink of sub-kind 1 with anchor -1, scope 0, window
  // mode 0 and an empty name; only its target is taken from the item.
  const SpecialLinkValues v = ReadSpecialLink(*link);
  EXPECT_EQ(v.subKind, 1);
  EXPECT_EQ(v.target, site.ids[1]);
  EXPECT_EQ(v.anchor, -1);
  EXPECT_EQ(v.scope, 0);
  EXPECT_EQ(v.windowMode, 0);
  EXPECT_EQ(v.name, "");

  // Its properties at the caret: the special-link dialog, on its values.
  box->SetCaret({own, 2});
  // The properties dialog must preselect the current target by its data; the new page is chosen
  // through findData, not by row position.
  Answer<TFLinkSpec>([&](TFLinkSpec* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "Liens spéciaux :");
    EXPECT_EQ(Child<QComboBox>(d, "ComboPagina")->currentData().toInt(), site.ids[1]);
    Child<QComboBox>(d, "ComboPagina")->setCurrentIndex(Child<QComboBox>(d, "ComboPagina")->findData(site.ids[3]));
    d->accept();
  });
  Run("Proprietcollegamento2");
  ASSERT_NE(LinkAt(0), nullptr);
  EXPECT_EQ(ReadSpecialLink(*LinkAt(0)).target, site.ids[3]);
  // After the change, the same link object still covers exactly characters 0 to 6.
  EXPECT_EQ(LinkAt(6), LinkAt(0));
  EXPECT_EQ(LinkAt(7), nullptr);

  // The link command with the caret on a special link opens its properties too.
  messages.Clear();
  box->SetCaret({own, 6});
  editor->UpdateFormatToolbars();
  // With the caret on a special link, Collegamento1 opens TFLinkSpec rather than the page dialog.
  // Choosing index 2 gives state 3, and the link keeps the word's extent.
  Answer<TFLinkSpec>([&](TFLinkSpec* d) {
    EXPECT_EQ(Child<QComboBox>(d, "ComboPagina")->currentData().toInt(), site.ids[3]);
    Child<QComboBox>(d, "TipoLink")->setCurrentIndex(2);  // the keywords window
    d->accept();
  });
  Run("Collegamento1");
  ASSERT_NE(LinkAt(0), nullptr);
  EXPECT_EQ(LinkAt(0)->State(), 3);
  EXPECT_EQ(LinkAt(6), LinkAt(0));
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(LinkDialogsTest, AddressLinkPropertiesShowTheAddressAndReplaceIt) {
  SelectWord();
  Answer<TFCollega>([](TFCollega* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "Lier à.../Nouvelle.../Afficher.../Coller...:");
    Child<QRadioButton>(d, "Tipo2")->click();
    Child<QLineEdit>(d, "Indirizzo")->setText("http://a.fr");
    d->accept();
  });
  Run("Collegamento1");
  box->SetCaret({own, 0});
  // Reopened through the properties item with the caret at character 0, the dialog must show the
  // stored address on the second type. Replacing the address changes the caption at both ends of
  // the word.
  Answer<TFCollega>([](TFCollega* d) {
    EXPECT_TRUE(Child<QRadioButton>(d, "Tipo2")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(d, "Indirizzo")->text().toStdString(), "http://a.fr");
    Child<QLineEdit>(d, "Indirizzo")->setText("http://b.fr");
    d->accept();
  });
  Run("Proprietcollegamento2");
  for (int k : {0, 6}) {
    ASSERT_NE(LinkAt(k), nullptr);
    EXPECT_EQ(LinkAt(k)->ObjectCaption(), "http://b.fr");
  }
  EXPECT_EQ(LinkAt(7), nullptr);
  // The link menu's "Supprimer le lien" with only the caret on the link:
  // the whole link goes, nothing asks for a selection first.
  box->SetCaret({own, 3});
  Run("Removelink4");
  for (int k : {0, 3, 6}) EXPECT_EQ(LinkAt(k), nullptr) << k;
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(LinkDialogsTest, FormButtonLinkIsFollowedFromItsMenu) {
  // A submit button is built by hand, with the target page as its page id and no picture. It is
  // inserted at character 7, just after the word, and found again by type before it is made
  // current.
  auto button = TYKAoggetto::Create(bottoneCGI, &editor->Document());
  button->Clear();
  button->Activate();
  FormButtonRecord b(*button);
  b.SetAction(ButtonAction::Submit);
  b.SetName("");
  b.SetCaption("Aller");
  b.SetPictureId(kNoObject);
  b.SetPageId(site.ids[3]);
  box->SetCaret({own, 7});
  ASSERT_TRUE(box->TextAttributes()->InsertObject(*button, false));
  TMyyButton* placed = nullptr;
  for (MarkupObject* o : box->Paragraph(own).objects)
    if (auto* p = dynamic_cast<TMyyButton*>(o)) placed = p;
  ASSERT_NE(placed, nullptr);
  editor->Workspace().SetCurrentObject(placed);
  Run("SeguicollegamentoBtn1");
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(Shown(), site.ids[3]);
}

TEST_F(LinkDialogsTest, AnchorsTakeTheNextNumberOfThePage) {
  // Gathers the anchor numbers of controls bound to shortObj objects in state 14, in control-index
  // order.
  auto anchors = [&] {
    std::vector<int32_t> numbers;
    TYKApage* page = editor->Workspace().MainPage();
    for (int i = 0; i < page->ControlIndex().Count(); ++i)
      if (auto* c = dynamic_cast<ObjectControl*>(page->ControlIndex().ControlAt(i));
          c && c->BoundObject().Kind() == shortObj && c->BoundObject().State() == 14)
        numbers.push_back(ShortObjectView(c->BoundObject()).AnchorNumber());
    return numbers;
  };
  box->SetCaret({own, 0});
  Run("Ancora1");
  box->SetCaret({own, 4});
  Run("Ancora1");
  // The first two anchors on a page get 0 and 1, in the order they were inserted.
  EXPECT_EQ(anchors(), (std::vector<int32_t>{0, 1}));
  // Stored with the page and counted from there after showing it again.
  editor->Workspace().CommitPage();
  ASSERT_TRUE(editor->ShowPageIndex(1));
  ASSERT_TRUE(editor->ShowPageIndex(0));
  box = editor->CurrentTextBox();
  box->SetFocus();
  box->SetCaret({box->FirstOwn(), 1});
  Run("Ancora1");
  std::vector<int32_t> now = anchors();
  std::sort(now.begin(), now.end());
  EXPECT_EQ(now, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(LinkDialogsTest, NewPageIsMadeAndShownOrNotMadeWhenCancelled) {
  const int pages = editor->Document().KindCountInUse(testoHtml);
  // A rejected dialog must leave the number of page objects unchanged.
  Answer<TFCollega>([](TFCollega* d) { d->reject(); });
  Run("Nuovapagina1");
  EXPECT_EQ(editor->Document().KindCountInUse(testoHtml), pages);

  // An empty title is refused with a message, the dialog stays.
  Answer<TFCollega>([this](TFCollega* d) {
    // The first accept, with an empty title, must keep the dialog open and show the message. The
    // handler then fills in the title and accepts again, all within the one dialog run.
    d->accept();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Donnez un titre à la nouvelle page."});
    Child<QLineEdit>(d, "TitoloPagina")->setText("Tarifs");
    d->accept();
  });
  Run("Nuovapagina2");
  EXPECT_EQ(editor->Document().KindCountInUse(testoHtml), pages + 1);
  // The new page becomes the shown one, so Shown() gives its id, which differs from the cover's.
  const TYKAoggetto* shown = editor->Document().FindObject(Shown());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->ObjectCaption(), "Tarifs");
  EXPECT_NE(Shown(), site.ids[0]);
}

TEST_F(LinkDialogsTest, ChoosePageStartsOnTheShownPageAndShowsTheChosenOne) {
  box->SetCaret({own, 0});
  // A character is typed before the dialog opens, so the check inside it can see that the previews
  // use the shown page's edited text.
  box->KeyPress('Q');
  Answer<TFCollega>([&](TFCollega* d) {
    // The previews draw the shown page as it is being edited.
    EXPECT_NE(ContentText(*editor->Document().FindObject(site.ids[0])).find(">QAccueil"), std::string::npos);
    auto* list = Child<QListWidget>(d, "ListaPagine");
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toInt(), site.ids[0]);
    EXPECT_EQ(list->count(), 3);  // the freed slot is no page
    // The page drawn small beside the list, from the start and as another is chosen.
    auto* preview = Child<QLabel>(d, "Anteprima");
    EXPECT_FALSE(preview->pixmap().isNull());
    // The first preview is kept to check that picking another page draws a different image.
    const QImage first = preview->pixmap().toImage();
    PickPage(d, site.ids[3]);
    EXPECT_FALSE(preview->pixmap().isNull());
    EXPECT_NE(preview->pixmap().toImage(), first);
    d->accept();
  });
  Run("Sceglidaanteprima1");
  EXPECT_EQ(Shown(), site.ids[3]);
}

TEST_F(LinkDialogsTest, PastePageCopiesAPageOfAnotherHypertext) {
  std::string other;
  {
    // Writes a second hypertext with one page into the site folder. The trailing null is appended
    // as a separate char because std::string built from a literal stops at an embedded null.
    FakePlatform fake;
    TYKAset doc{fake.platform()};
    doc.New();
    TYKAtesto* page = doc.CreatePage();
    page->SetCaption("Externe");
    page->SetContentText(std::string("<Z S0 >Texte externe") + '\0');
    other = site.dir.filePath("autre.yka").toStdString();
    ASSERT_TRUE(doc.Save(other));
  }
  const int pages = editor->Document().KindCountInUse(testoHtml);
  // Scripts the file chooser's answer; its request log is then checked for the folder it opened
  // on.
  files.chosen.push_back(ChosenFile{other, 1});
  Answer<TFCollega>([](TFCollega* d) {
    auto* list = Child<QListWidget>(d, "ListaPagine");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), "Externe (@0)");
    d->accept();
  });
  Run("Incollapaginada1");
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests[0].folder, site.dir.filePath("mes sites").toStdString());
  EXPECT_EQ(editor->Document().KindCountInUse(testoHtml), pages + 1);
  const TYKAoggetto* shown = editor->Document().FindObject(Shown());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->ObjectCaption(), "Externe");
  EXPECT_NE(ContentText(*shown).find("Texte externe"), std::string::npos);

  // From a model: the dialog starts in the models folder; cancelled, nothing is made.
  files.chosen.push_back(std::nullopt);
  Run("Pastefromtemplate1");
  ASSERT_EQ(files.requests.size(), 2u);
  EXPECT_EQ(files.requests[1].folder, editor->Shell().Folders().Templates());
  EXPECT_EQ(editor->Document().KindCountInUse(testoHtml), pages + 1);
}

TEST_F(LinkDialogsTest, PictureAndZoneLinksAreSetFollowedAndRemoved) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::green);
  const QString path = data.filePath("z.png");
  ASSERT_TRUE(image.save(path));
  TYKAoggetto* resource = editor->Document().AddPictureFile(path.toStdString());
  ASSERT_NE(resource, nullptr);
  TYKAoggetto* placed = editor->Document().AddImmagineNew(resource);
  // The placed picture takes character 3 of the own paragraph, so LinkAt(3) reads the link of the
  // picture's own character.
  box->SetCaret({own, 3});
  ASSERT_TRUE(box->TextAttributes()->InsertObject(*placed, false));
  placed->Reset();
  TMyyImage* picture = nullptr;
  for (MarkupObject* o : box->Paragraph(own).objects)
    if (auto* p = dynamic_cast<TMyyImage*>(o)) picture = p;
  ASSERT_NE(picture, nullptr);
  auto pictureLink = [&] { return LinkAt(3); };  // the picture's character

  editor->Workspace().SetCurrentObject(picture);
  Answer<TFCollega>([&](TFCollega* d) { PickPage(d, site.ids[1]); d->accept(); });
  Run("LinkImmagine1");
  ASSERT_NE(pictureLink(), nullptr);
  EXPECT_EQ(pictureLink()->ObjectId(), site.ids[1]);
  // Linking the picture sets the link on its character only; the characters at 2 and 4 stay
  // unlinked.
  EXPECT_EQ(LinkAt(2), nullptr);  // the text around it keeps no link
  EXPECT_EQ(LinkAt(4), nullptr);
  editor->Workspace().SetCurrentObject(picture);
  Run("Removelink1");
  EXPECT_EQ(pictureLink(), nullptr);

  // A special link on it, shown again by its properties item.
  editor->Workspace().SetCurrentObject(picture);
  Answer<TFLinkSpec>([](TFLinkSpec* d) {
    Child<QComboBox>(d, "TipoLink")->setCurrentIndex(3);  // previous page
    d->accept();
  });
  Run("DefCollSpecImage1");
  ASSERT_NE(pictureLink(), nullptr);
  EXPECT_EQ(pictureLink()->Kind(), speclink);
  EXPECT_EQ(pictureLink()->State(), 4);
  editor->Workspace().SetCurrentObject(picture);
  // The properties item must reopen on index 3; rejecting the dialog leaves the link as it was.
  Answer<TFLinkSpec>([](TFLinkSpec* d) {
    EXPECT_EQ(Child<QComboBox>(d, "TipoLink")->currentIndex(), 3);
    d->reject();
  });
  Run("ProprietaLinkImage1");

  // Zones: linked to an address, then to the last anchor inserted.
  editor->Workspace().SetCurrentObject(picture);
  Run("AddClickZone1");
  ASSERT_EQ(picture->Zones().size(), 1u);
  TMyyZona* zone = picture->Zones()[0];
  editor->Workspace().SetCurrentObject(zone);
  Answer<TFCollega>([](TFCollega* d) {
    Child<QRadioButton>(d, "Tipo2")->click();
    Child<QLineEdit>(d, "Indirizzo")->setText("http://www.exemple.fr/plan");
    d->accept();
  });
  Run("LinkZona1");
  // The zone is read again from the picture after the command, not taken from the earlier pointer.
  zone = picture->Zones()[0];
  const TYKAoggetto* target = editor->Document().FindObject(zone->Target());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Kind(), internetLink);
  EXPECT_EQ(target->ObjectCaption(), "http://www.exemple.fr/plan");

  editor->Workspace().SetCurrentObject(zone);
  messages.Clear();
  // With no anchor inserted yet, the command only shows this message.
  Run("LinkUltimaAncora1");
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Aucune ancre n'a encore été insérée."});
  box->SetCaret({own, 0});
  Run("Ancora1");
  editor->Workspace().SetCurrentObject(picture->Zones()[0]);
  Run("LinkUltimaAncora1");
  const TYKAoggetto* jump = editor->Document().FindObject(picture->Zones()[0]->Target());
  ASSERT_NE(jump, nullptr);
  // Linking to the last anchor gives the zone a speclink of sub-kind 1 and window mode 6. Its
  // anchor is 0, the number of the only anchor inserted.
  const SpecialLinkValues v = ReadSpecialLink(*jump);
  EXPECT_EQ(v.subKind, 1);
  EXPECT_EQ(v.windowMode, 6);
  EXPECT_EQ(v.anchor, 0);

  // Linked again to a page and followed from the picture's menu.
  editor->Workspace().SetCurrentObject(picture);
  Answer<TFCollega>([&](TFCollega* d) { PickPage(d, site.ids[3]); d->accept(); });
  Run("LinkImmagine1");
  editor->Workspace().SetCurrentObject(picture);
  Run("Segui1");
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(Shown(), site.ids[3]);
}

TEST_F(LinkDialogsTest, AnchorAndNotePropertiesChangeTheirObjects) {
  box->SetCaret({own, 0});
  Run("Ancora1");
  box->SetCaret({own, 3});
  Run("Ancora1");
  TYKApage* page = editor->Workspace().MainPage();
  std::vector<ObjectControl*> anchors;
  for (int i = 0; i < page->ControlIndex().Count(); ++i)
    if (auto* c = dynamic_cast<ObjectControl*>(page->ControlIndex().ControlAt(i)); c && c->BoundObject().State() == 14)
      anchors.push_back(c);
  ASSERT_EQ(anchors.size(), 2u);
  TYKAoggetto& second = anchors[1]->BoundObject();
  ASSERT_EQ(ShortObjectView(second).AnchorNumber(), 1);
  // The first anchor's number is refused; a free one is taken.
  Answer<TFancora>([this](TFancora* d) {
    // The dialog opens on the anchor's own number. Number 0 belongs to the other anchor, so the
    // first accept is refused with a message and the dialog stays open until the free number 5 is
    // accepted.
    EXPECT_EQ(d->Number(), 1);
    d->SetNumber(0);
    d->accept();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Une autre ancre de la page porte déjà ce numéro : a0"});
    d->SetNumber(5);
    d->accept();
  });
  // Properties opens the object's dialog directly, with no menu command involved.
  editor->Workspace().Properties(&second);
  EXPECT_EQ(ShortObjectView(second).AnchorNumber(), 5);

  // A note placed in the text, its text changed through its dialog.
  auto note = TYKAoggetto::Create(shortObj, &editor->Document());
  note->Clear();
  note->Activate();
  ShortObjectRecord(*note).SetSubKind(ShortObjectKind::Note);
  ShortObjectRecord(*note).SetStoredText("avant");
  box->SetCaret({own, 1});
  ASSERT_TRUE(box->TextAttributes()->InsertObject(*note, false));
  TYKAoggetto* placedNote = nullptr;
  for (int i = 0; i < page->ControlIndex().Count(); ++i)
    if (auto* c = dynamic_cast<ObjectControl*>(page->ControlIndex().ControlAt(i)); c && c->BoundObject().State() == 10)
      placedNote = &c->BoundObject();
  ASSERT_NE(placedNote, nullptr);
  // The dialog must show the stored text. The text typed in and the expected stored text are
  // written with different escape bytes, so the check covers how the dialog's text is converted
  // when stored; the checkbox sets WrittenAsComment.
  Answer<TFcommenti>([](TFcommenti* d) {
    EXPECT_EQ(Child<QPlainTextEdit>(d, "Testo")->toPlainText().toStdString(), "avant");
    Child<QPlainTextEdit>(d, "Testo")->setPlainText("apr\xC3\xA8s");
    Child<QCheckBox>(d, "ComeCommento")->setChecked(true);
    d->accept();
  });
  editor->Workspace().Properties(placedNote);
  EXPECT_EQ(ShortObjectView(*placedNote).StoredText(), "apr\xE8s");
  EXPECT_TRUE(ShortObjectView(*placedNote).WrittenAsComment());
}

}  // namespace
}  // namespace tolvane::test
