// The Insert commands and the object menus' items, driven through the
// window's actions with scripted dialogs: what lands at the caret, the form
// start offered to a page without one, the first-button notice, a cancelled
// multimedia object taken out again, and the commands of missing features.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

#include "editor_fixture.h"
#include "model/form_records.h"
#include "model/record_fields.h"
#include "model/picture_records.h"
#include "objects/forms/form_dialogs.h"
#include "objects/forms/insert_picture_dialog.h"
#include "objects/forms/media_dialogs.h"
#include "objects/image.h"
#include "objects/zone.h"
#include "page/object_control.h"
#include "page/page_text_box.h"
#include "richtext/text_box.h"
#include "richtext/text_editing.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

struct InsertTest : EditorTest {
  // The kinds of the objects in the page's own text, in text order.
  std::vector<int> KindsOnPage() {
    std::vector<int> kinds;
    TYKAbox* box = MainBox();
    for (int p = box->FirstOwn(); p < box->EndOwn(); ++p) {
      const TYKAparag& para = box->Paragraph(p);
      for (size_t i = 0; i < para.text.size(); ++i)
        if (const int32_t o = para.Cell(i).object; o >= 0)
          if (auto* c = dynamic_cast<ObjectControl*>(para.objects[static_cast<size_t>(o)]))
            kinds.push_back(c->BoundObject().Kind());
    }
    return kinds;
  }
  // A 40 x 20 picture file added to the document and inserted at the caret.
  TMyyImage* InsertGreenPicture(TYKAbox& box) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString path = pictures.filePath("z.png");
    if (!image.save(path) || !editor->Document().AddPictureFile(path.toStdString())) return nullptr;
    OnNextDialog<TFimmagini>([](TFimmagini* d) {
      auto* list = d->findChild<QListWidget*>("ListaImmagini");
      list->clearSelection();
      list->item(0)->setSelected(true);
      Accept(d);
    });
    Run("Immagine1");
    // Just before the caret, which the insertion left after it.
    const TextPoint caret = box.Caret();
    if (caret.character < 1) return nullptr;
    return dynamic_cast<TMyyImage*>(box.Paragraph(caret.paragraph).ObjectOf(static_cast<size_t>(caret.character - 1)));
  }
  static void Accept(QDialog* d) {
    auto* buttons = d->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
  }
  QTemporaryDir pictures;
};

TEST_F(InsertTest, PicturesChosenInTheDialogArePlacedAtTheCaret) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  // Two pictures of the document; both chosen, the second one floating.
  for (const char* name : {"a.png", "b.png"}) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(name[0] == 'a' ? Qt::red : Qt::blue);
    const QString path = pictures.filePath(name);
    ASSERT_TRUE(image.save(path));
    ASSERT_NE(editor->Document().AddPictureFile(path.toStdString()), nullptr);
  }
  OnNextDialog<TFimmagini>([](TFimmagini* d) {
    auto* list = d->findChild<QListWidget*>("ListaImmagini");
    ASSERT_EQ(list->count(), 2);
    list->selectAll();
    Accept(d);
  });
  Run("Immagine1");
  EXPECT_EQ(KindsOnPage(), (std::vector<int>{immagineNew, immagineNew}));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Ok"});  // more than one picture

  // The floating variant places the picture freely.
  OnNextDialog<TFimmagini>([](TFimmagini* d) {
    EXPECT_TRUE(d->findChild<QCheckBox*>("Flottante")->isChecked());
    d->findChild<QListWidget*>("ListaImmagini")->item(1)->setSelected(true);
    Accept(d);
  });
  Run("Imagemapfloating1");
  const std::vector<int> kinds = KindsOnPage();
  ASSERT_EQ(kinds.size(), 3u);
  // The free one stands among the objects placed freely on the page.
  int freePictures = 0;
  TYKApage* page = editor->Workspace().MainPage();
  for (int i = 0; i < page->ControlIndex().Count(); ++i)
    if (auto* image = dynamic_cast<TMyyImage*>(page->ControlIndex().ControlAt(i))) {
      freePictures += image->Free() ? 1 : 0;
    }
  EXPECT_EQ(freePictures, 1);
}

TEST_F(InsertTest, AFormFieldOffersAFormStartAtTheTopOnlyWhenThePageHasNone) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  struct Case {
    Answer answer;
    std::vector<int> after;
  };
  // Refused first: the field alone; then accepted; then no longer asked.
  const Case cases[] = {
      {Answer::No, {inputStat}},
      {Answer::Yes, {inizioForm, inputStat, inputStat}},
      {Answer::Yes, {inizioForm, inputStat, inputStat, inputStat}},
  };
  int asked = 0;
  for (const Case& c : cases) {
    messages.Clear();
    messages.Script(c.answer);
    OnNextDialog<TFmoduli>([](TFmoduli* d) {
      EXPECT_EQ(d->windowTitle().toStdString(), kNewFieldTitle);
      Accept(d);
    });
    Run("Elementodimodulo1");
    asked += static_cast<int>(messages.shown().size());
    EXPECT_EQ(KindsOnPage(), c.after);
  }
  EXPECT_EQ(asked, 2);
  // The caret stayed in its text: after the start at the top and the fields.
  EXPECT_EQ(box->Caret().character, 2 + 4);
}

TEST_F(InsertTest, BelowASharedHeaderTheFormStartIsKeptAndSelectAllTakesTheOwnText) {
  {
    // Every page shows the last page's text as its header.
    FakePlatform fake;
    TYKAset doc{fake.platform()};
    ASSERT_TRUE(doc.Open(site.path));
    doc.header().SetI32(hdr::kHeaderPage, site.ids[3]);
    ASSERT_TRUE(doc.Save(site.path));
  }
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->FirstOwn(), 1);
  messages.Script(Answer::Yes);
  OnNextDialog<TFmoduli>([](TFmoduli* d) { Accept(d); });
  Run("Elementodimodulo1");
  EXPECT_EQ(KindsOnPage(), (std::vector<int>{inizioForm, inputStat}));
  EXPECT_GE(box->Paragraph(1).ObjectAt(0), 0);  // at the top of the page's own text
  EXPECT_EQ(box->Caret(), (TextPoint{1, 2 + 2}));

  // Kept when the page is stored and shown again: a second field is not offered one.
  editor->SwitchEditMode(false);
  editor->SwitchEditMode(true);
  box = MainBox();
  EXPECT_EQ(KindsOnPage(), (std::vector<int>{inizioForm, inputStat}));
  messages.Clear();
  box->SetFocus();
  OnNextDialog<TFmoduli>([](TFmoduli* d) { Accept(d); });
  Run("Elementodimodulo1");
  EXPECT_TRUE(messages.shown().empty());

  // Select all takes the page's own text, so that it can be deleted.
  Run("Selezionabrano1");
  EXPECT_EQ(box->SelectionStart(), (TextPoint{1, 0}));
  ASSERT_TRUE(box->TextAttributes()->DeleteSelection());
  EXPECT_TRUE(KindsOnPage().empty());
  EXPECT_EQ(box->Paragraph(0).text, "Contact");
}

TEST_F(InsertTest, TheFirstFormButtonShowsItsNoticeOnce) {
  ASSERT_NE(StartEditing(), nullptr);
  messages.SetDefaultAnswer(Answer::No);  // no form start
  for (int i = 0; i < 2; ++i) {
    OnNextDialog<TFbottoni>([](TFbottoni* d) { Accept(d); });
    Run("Bottone1");
  }
  EXPECT_EQ(KindsOnPage(), (std::vector<int>{bottoneCGI, bottoneCGI}));
  int notices = 0;
  for (const auto& shown : messages.shown())
    notices += shown.kind == ScriptedMessages::Kind::Information ? 1 : 0;
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(editor->Settings().ReadOption("firsttimebutton"), "no");
}

TEST_F(InsertTest, AMultimediaObjectCancelledInItsDialogIsTakenOutAgain) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  const std::string before = SaveText(box->Paragraphs());
  OnNextDialog<TFmultimedia>([](TFmultimedia* d) { d->reject(); });
  Run("Animazione1");
  EXPECT_TRUE(KindsOnPage().empty());
  EXPECT_EQ(SaveText(box->Paragraphs()), before);

  // The embedded-object entry opens the dialog on its generic page and keeps the object.
  OnNextDialog<TFmultimedia>([](TFmultimedia* d) {
    EXPECT_EQ(d->findChild<QTabWidget*>()->currentIndex(), 1);
    Accept(d);
  });
  Run("EmbedpluginactiveX1");
  EXPECT_EQ(KindsOnPage(), std::vector<int>{multiMedia});
}

TEST_F(InsertTest, AnIndependentFrameShowsTheChosenPage) {
  ASSERT_NE(StartEditing(), nullptr);
  OnNextDialog<TFFloat>([](TFFloat* d) {
    auto* pages = d->findChild<QListWidget*>();
    ASSERT_NE(pages, nullptr);
    pages->setCurrentRow(1);  // "Produits"
    pages->item(1)->setSelected(true);
    Accept(d);
  });
  Run("Corniceindipendente1");
  ASSERT_EQ(KindsOnPage(), std::vector<int>{inputStat});
}

TEST_F(InsertTest, ZonesAndPictureSizeFromThePictureMenu) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  TMyyImage* picture = InsertGreenPicture(*box);
  ASSERT_NE(picture, nullptr);
  picture->SetFocus();
  editor->Workspace().SetCurrentObject(picture);

  Run("Img50perc");
  EXPECT_EQ(picture->Width(), 20);
  EXPECT_EQ(picture->Height(), 10);
  Run("Img100perc");
  EXPECT_EQ(picture->Width(), 40);

  // Zones up to the picture's table, then the refusal.
  for (int i = 0; i < TMyyImage::kMaxZones; ++i) {
    editor->Workspace().SetCurrentObject(picture);
    Run("AddClickZone1");
  }
  EXPECT_EQ(picture->Zones().size(), static_cast<size_t>(TMyyImage::kMaxZones));
  EXPECT_TRUE(messages.Texts().empty());
  editor->Workspace().SetCurrentObject(picture);
  Run("AddClickZone1");
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Plus d'espaces disponible pour cette image."});
}

// A right click on an object opens that object's menu and makes it the
// object the menu's commands act on: a picture's, then one of its zones'.
TEST_F(InsertTest, ARightClickOpensTheMenuOfTheObjectUnderIt) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  TMyyImage* picture = InsertGreenPicture(*box);
  ASSERT_NE(picture, nullptr);
  editor->Workspace().SetCurrentObject(box);

  // Sent to the page as the window does, at a point inside the object.
  auto rightClick = [this](Control& c) {
    const Point at = c.ToRoot({2, 2});
    TYKApage* page = editor->Workspace().MainPage();
    page->SendMouseDown(at, MouseButton::Right);
    page->SendMouseUp(at, MouseButton::Right);
  };
  QMenu* pictureMenu = editor->Form().Menu("PopupMenuImmagine");
  ASSERT_NE(pictureMenu, nullptr);
  rightClick(*picture);
  EXPECT_EQ(editor->Workspace().CurrentObject(), picture);
  EXPECT_TRUE(pictureMenu->isVisible());
  pictureMenu->hide();

  Run("AddClickZone1");
  ASSERT_EQ(picture->Zones().size(), 1u);
  QMenu* zoneMenu = editor->Form().Menu("PopupMenuZona");
  ASSERT_NE(zoneMenu, nullptr);
  rightClick(*picture->Zones()[0]);
  EXPECT_EQ(editor->Workspace().CurrentObject(), picture->Zones()[0]);
  EXPECT_TRUE(zoneMenu->isVisible());
  EXPECT_FALSE(pictureMenu->isVisible());
  zoneMenu->hide();
}

// Keys and the clipboard commands on a picture placed in the text act on
// the picture where it stands, never where the text's caret or selection
// was left.
TEST_F(InsertTest, KeysAndCutOnAPictureActWhereThePictureStands) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  const int own = box->FirstOwn();
  TMyyImage* picture = InsertGreenPicture(*box);  // "Ac", the picture, "cueil"
  ASSERT_NE(picture, nullptr);
  TYKApage* page = editor->Workspace().MainPage();
  auto choose = [&] {
    box->SelectRange({own, 0}, {own, 1});  // left in the text before the picture was chosen
    picture->SetFocus();
    editor->Workspace().SetCurrentObject(picture);
  };
  const std::string text = box->Paragraph(own).text;

  // Delete selects the picture in its text; the next Delete takes it out.
  choose();
  ASSERT_TRUE(page->SendKey(KeyEvent{Key::Delete, {}}));
  EXPECT_EQ(box->Paragraph(own).text, text);
  EXPECT_EQ(box->SelectionStart(), (TextPoint{own, 2}));
  EXPECT_EQ(box->SelectionEnd(), (TextPoint{own, 3}));
  page->SendKey(KeyEvent{Key::Delete, {}});
  EXPECT_TRUE(KindsOnPage().empty());
  EXPECT_EQ(box->Paragraph(own).text, "Accueil");
  // The text goes on being edited, with its toolbars.
  EXPECT_TRUE(editor->Form().Toolbar("ToolbarFormato")->isEnabled());

  // Cut takes the picture, not the text selected before it.
  picture = InsertGreenPicture(*box);
  ASSERT_NE(picture, nullptr);
  choose();
  Run("EditCutItem");
  EXPECT_TRUE(KindsOnPage().empty());
  EXPECT_EQ(box->Paragraph(own).text, "Accueil");
  ASSERT_NE(QApplication::clipboard()->mimeData(), nullptr);
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("application/x-tolvane30-objects"));

  // A character typed on the picture goes in just after it.
  box->SetCaret({own, 2});
  picture = InsertGreenPicture(*box);
  ASSERT_NE(picture, nullptr);
  choose();
  ASSERT_TRUE(page->SendChar('x'));
  EXPECT_EQ(box->Paragraph(own).text.substr(3), "xcueil");
  EXPECT_EQ(box->Paragraph(own).text.substr(0, 2), "Ac");

  // A key a zone of the picture leaves unhandled selects nothing and reaches no text.
  editor->Workspace().SetCurrentObject(picture);
  Run("AddClickZone1");
  ASSERT_EQ(picture->Zones().size(), 1u);
  picture->Zones()[0]->SetFocus();
  const std::string before = box->Paragraph(own).text;
  box->SelectRange({own, 0}, {own, 1});
  page->SendKey(KeyEvent{Key::Backspace, {}});
  page->SendChar('y');
  EXPECT_EQ(box->Paragraph(own).text, before);
  EXPECT_EQ(box->SelectionStart(), (TextPoint{own, 0}));
  EXPECT_EQ(picture->Zones().size(), 1u);
}

TEST_F(InsertTest, APictureFileDroppedOnTheWindowIsPlacedAtTheCaret) {
  ASSERT_NE(StartEditing(), nullptr);
  QImage image(5, 5, QImage::Format_RGB32);
  image.fill(Qt::yellow);
  const QString path = pictures.filePath("drop.bmp");
  ASSERT_TRUE(image.save(path, "BMP"));
  const int before = editor->Document().KindCountInUse(immagine);
  editor->Shell().FilesDropped({path.toStdString()});
  EXPECT_EQ(KindsOnPage(), std::vector<int>{immagineNew});
  EXPECT_EQ(editor->Document().KindCountInUse(immagine), before + 1);
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(InsertTest, CommandsOfMissingFeaturesAreShownDisabledAndSaySo) {
  Start({site.path});
  for (const char* component : {"FilePrintItem", "Stampatutte1", "Importa1", "Controlloortografia1", "EditaImg1"}) {
    QAction* a = editor->Form().Action(component);
    ASSERT_NE(a, nullptr) << component;
    EXPECT_FALSE(a->isEnabled()) << component;
    EXPECT_NE(editor->Form().ToolTipOf(component).indexOf("pas encore disponible"), -1) << component;
  }
  EXPECT_FALSE(editor->Form().ToolTipOf("PluginText1").isEmpty());
}

}  // namespace
