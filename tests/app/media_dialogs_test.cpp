// The property dialogs of pictures, multimedia objects and independent
// frames opened as a double click opens them, answered while they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/editor.h"
#include "model/document.h"
#include "model/form_records.h"
#include "model/media_records.h"
#include "model/object.h"
#include "model/picture_records.h"
#include "objects/form_action.h"
#include "page/page.h"
#include "platform/dialogs.h"
#include "platform/fakes/fake_platform.h"
#include "platform/fakes/scripted_messages.h"
#include "platform/memory_settings.h"
#include "richtext/markup_writer.h"

using namespace tolvane;

namespace {

// Builds the marker that MediaSite writes into page text for each object: "<$", the id as eight
// hex digits, then ">", so id 1 gives "<$00000001>". The id is cast to unsigned first so its bits
// are written as they are.
std::string Tag(int32_t id) {
  std::string out = "<$";
  AppendHex(out, static_cast<uint32_t>(id), 8);
  return out + ">";
}

// A page holding a picture, a sound, an independent frame showing another
// page, and a key/value object.
struct MediaSite {
  // The document is built and saved inside this constructor, with its FakePlatform and TYKAset
  // both local, so only the saved file and its path outlive it. Each test's editor then opens that
  // file from disk.
  MediaSite() {
    FakePlatform fake;
    TYKAset doc{fake.platform()};
    doc.New();
    // The picture object carries the file name and size, but the object AddImmagineNew returns is
    // the one placed in the page text below.
    TYKAoggetto* picture = doc.CreateObject(immagine);
    picture->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, "logo.gif");
    picture->SetI16(picture_rec::kWidth, 40);
    picture->SetI16(picture_rec::kHeight, 30);
    TYKAoggetto* placed = doc.AddImmagineNew(picture);
    TYKAoggetto* file = doc.CreateObject(genLink);
    file->SetCaption("a.wav");
    TYKAoggetto* sound = doc.CreateObject(multiMedia);
    // The sound refers to its file by the id of the genLink object made above, not by file name;
    // it has no alternative picture and a loop count of 1.
    MultimediaRecord m(*sound);
    m.SetKind(MediaKind::Sound);
    m.SetMediaFileId(file->ObjectId());
    m.SetAlternativePictureId(kNoObject);
    m.SetLoopCount(1);
    TYKAtesto* shown = doc.CreatePage();
    shown->SetCaption("Les phares");
    // Content text is stored with a terminating zero byte appended, here and for the cover page
    // below.
    shown->SetContentText(std::string("<Z S0 >phares") + '\0');
    // The independent frame is an inputStat object whose record MarkAsFrame flags. It shows the
    // page "Les phares" at 200 by 100, not in percent.
    TYKAoggetto* frame = doc.CreateObject(inputStat);
    IndependentFrameRecord f(*frame);
    f.MarkAsFrame();
    f.SetShownPageId(shown->ObjectId());
    f.SetWidth(200);
    f.SetHeight(100);
    f.SetSizeInPercent(false);
    // State 7 is the value the last case of the first test checks is still there after its double
    // click.
    TYKAoggetto* keyValue = doc.CreateObject(dbloc);
    keyValue->SetState(7);
    keyValue->SetU8(dbloc_rec::kRole, 9);
    TYKAtesto* page = doc.CreatePage();
    page->SetCaption("Accueil");
    std::string text = "<Z S0 >";
    // The tags go into the text in the order picture, sound, frame, key/value. This is the order
    // Objects() returns, so the tests use indices 0 to 3 in that order.
    for (const TYKAoggetto* o : {placed, sound, frame, keyValue}) text += Tag(o->ObjectId()) + " ";
    page->SetContentText(text + '\0');
    doc.SetCoverPage(page->ObjectId());
    path = dir.filePath("media.yka").toStdString();
    // EXPECT rather than ASSERT, since a fatal assertion cannot stop a constructor; a failed save
    // is reported and construction goes on.
    EXPECT_TRUE(doc.Save(path));
  }
  QTemporaryDir dir;
  std::string path;
};

struct MediaDialogsTest : ::testing::Test {
  MediaDialogsTest() {
    // The option is stored before the editor is built, so it is already set when the editor
    // starts. Any message box not scripted answers Cancel.
    SettingsStore(settings, nullptr, messages).WriteOption("demoShown", "1");
    messages.SetDefaultAnswer(Answer::Cancel);
    editor = std::make_unique<Editor>(messages, files, settings, data.path().toStdString(),
                                      data.filePath("user").toStdString());
    // Start opens the file MediaSite saved. site is built first because members are built in
    // declaration order, so the file exists before this body runs.
    editor->Start({site.path});
  }
  // Controls in the order their tags appear in the main page's text. When no main page is shown
  // the result is empty, so the size checks fail instead of dereferencing a null page.
  std::vector<ObjectControl*> Objects() {
    TYKApage* page = editor->Workspace().MainPage();
    return page ? ObjectsInTextOrder(*page) : std::vector<ObjectControl*>{};
  }
  // Opens the object's dialog as a double click does and answers it once it
  // shows; the dialog's name, empty when none showed.
  std::string Open(ObjectControl& object, std::function<bool(QDialog&)> answer) {
    std::string shown;
    // The timer is queued before Properties, whose dialog runs a modal loop that fires it. The
    // callback finds that dialog as the active modal widget, runs answer, then accepts or rejects
    // it.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      shown = dialog->objectName().toStdString();
      if (answer(*dialog)) dialog->accept();
      else dialog->reject();
    });
    editor->Workspace().Properties(&object.BoundObject());
    // When no dialog opened, the timer has not fired yet. Processing events here fires it: it
    // finds no modal widget and returns, so it cannot run later, after shown and answer are gone.
    QApplication::processEvents();
    return shown;
  }

  MediaSite site;
  QTemporaryDir data;
  ScriptedMessages messages;
  ScriptedFileChooser files;
  MemorySettings settings;
  std::unique_ptr<Editor> editor;
};

template <class T>
T* Child(QDialog& d, const char* name) {
  // A missing widget is a non-fatal failure carrying its name; the pointer is returned as found.
  T* w = d.findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

TEST_F(MediaDialogsTest, EachKindOpensItsDialogAndOkAppliesIt) {
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 4u);
  struct Case {
    size_t object;
    const char* dialog;  // empty: the kind has no dialog
    std::function<void(QDialog&)> edit;
    std::function<void(const TYKAoggetto&)> check;
  } cases[] = {
      {0, "FPropImm", [](QDialog& d) { Child<QSpinBox>(d, "SpinBordo")->setValue(3); },
       [](const TYKAoggetto& o) { EXPECT_EQ(PlacedPictureView(o).Border(), 3); }},
      {1, "Fmultimedia", [](QDialog& d) { Child<QRadioButton>(d, "RadioVideo")->setChecked(true); },
       [](const TYKAoggetto& o) { EXPECT_EQ(MultimediaView(o).Kind(), MediaKind::Video); }},
      {2, "FFloat", [](QDialog& d) { Child<QSpinBox>(d, "SpinMargineAltezza")->setValue(9); },
       [](const TYKAoggetto& o) { EXPECT_EQ(IndependentFrameView(o).MarginHeight(), 9); }},
      // Its record is not a multimedia one: the multimedia dialog would spoil it.
      {3, "", [](QDialog&) {}, [](const TYKAoggetto& o) { EXPECT_EQ(o.State(), 7); }},
  };
  // Counts undo captions expected so far: one for each accepted dialog and none for the kind
  // without a dialog, so 3 after all four cases.
  size_t steps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    ObjectControl& object = *objects[c.object];
    EXPECT_EQ(Open(object, [&](QDialog& d) {
                c.edit(d);
                return true;
              }),
              c.dialog);
    c.check(object.BoundObject());
    // *c.dialog is the name's first character, which is zero only for the empty name.
    if (*c.dialog) ++steps;
    EXPECT_EQ(editor->Document().UndoList().UndoCaptions().size(), steps);
  }
  // No message box was shown in any case.
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(MediaDialogsTest, TheFrameCannotShowThePageThatHoldsIt) {
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 4u);
  ObjectControl& frame = *objects[2];
  // Before the dialog the frame shows "Les phares". Picking "Accueil", the page whose text holds
  // the frame, must be refused.
  const int32_t shownBefore = IndependentFrameView(frame.BoundObject()).ShownPageId();
  EXPECT_EQ(Open(frame,
                 [](QDialog& d) {
                   auto* pages = Child<QListWidget>(d, "ListPagine");
                   const auto holding = pages->findItems("Accueil", Qt::MatchExactly);
                   EXPECT_EQ(holding.size(), 1);
                   if (!holding.empty()) pages->setCurrentItem(holding[0]);
                   return true;
                 }),
            "FFloat");
  // Accepting with that page gives exactly one message and leaves the frame's shown page as it
  // was.
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Impossible d'insérer une page dans elle-même."});
  EXPECT_EQ(IndependentFrameView(frame.BoundObject()).ShownPageId(), shownBefore);
}

}  // namespace
