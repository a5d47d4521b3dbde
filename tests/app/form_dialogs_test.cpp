// The property dialogs of form objects opened as a double click opens them
// (the workspace's properties event), answered while they are shown, and
// what OK and Cancel leave in the page's objects.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/editor.h"
#include "frames/forms/workspace_widget.h"
#include "platform/qt/control_host_widget.h"
#include "shell/forms/tool_dialogs.h"
#include "model/document.h"
#include "model/form_records.h"
#include "model/object.h"
#include "objects/form_action.h"
#include "objects/forms/form_dialogs.h"
#include "page/page.h"
#include "platform/dialogs.h"
#include "platform/fakes/fake_platform.h"
#include "platform/fakes/scripted_messages.h"
#include "platform/memory_settings.h"
#include "richtext/markup_writer.h"

using namespace tolvane;

namespace {

// Builds the marker that places an object in a page's text: "<$", then the id written by AppendHex
// with a width of 8, then ">". The id is cast to uint32_t so that the value is written from its
// unsigned bits.
std::string Tag(int32_t id) {
  std::string out = "<$";
  AppendHex(out, static_cast<uint32_t>(id), 8);
  return out + ">";
}

// A page with a form start, a text field, a dynamic list and a button.
struct FormSite {
  // Builds the document with a scratch platform and saves it, so the fixture keeps only the file
  // at path. The four form objects are created first, and the page text then places them by their
  // markers in the order start, field, dynamic list, button, which is the order Objects() returns.
  FormSite() {
    FakePlatform fake;
    TYKAset doc{fake.platform()};
    doc.New();
    TYKAoggetto* start = doc.CreateObject(inizioForm);
    FormStartRecord(*start).SetMethod(FormMethod::Post);
    FormStartRecord(*start).SetAction("/cgi-bin/f");
    TYKAoggetto* field = doc.CreateObject(inputStat);
    FormFieldRecord f(*field);
    f.SetType(FormFieldType::Text);
    f.SetName("nom");
    f.SetValue("");
    TYKAoggetto* dynamic = doc.CreateObject(inputDin);
    DynamicFieldRecord dyn(*dynamic);
    dyn.SetType(DynamicFieldType::List);
    dyn.SetName("liste");
    dyn.SetServerFileName("");
    // A non-zero reserved byte lets the dynamic list case check that OK resets it to 0.
    dynamic->SetU8(dynamic_field_rec::kReserved, 5);
    TYKAoggetto* button = doc.CreateObject(bottoneCGI);
    FormButtonRecord b(*button);
    b.SetAction(ButtonAction::Submit);
    b.SetName("");
    b.SetCaption("Envoyer");
    b.SetPictureId(kNoObject);
    b.SetPageId(kNoObject);
    TYKAtesto* page = doc.CreatePage();
    page->SetCaption("Formulaire");
    std::string text = "<Z S0 >";
    for (const TYKAoggetto* o : {start, field, dynamic, button}) text += Tag(o->ObjectId()) + " ";
    // The content is passed with an explicit NUL character appended after the last marker.
    page->SetContentText(text + '\0');
    doc.SetCoverPage(page->ObjectId());
    path = dir.filePath("formulaire.yka").toStdString();
    EXPECT_TRUE(doc.Save(path));
  }
  // Constructed before the constructor body runs, so dir.filePath is usable there; removing it
  // deletes the saved file.
  QTemporaryDir dir;
  std::string path;
};

struct FormDialogsTest : ::testing::Test {
  FormDialogsTest() {
    // Writes the demo option before the editor starts. Unscripted questions answer Cancel, so an
    // unexpected message box closes instead of waiting.
    SettingsStore(settings, nullptr, messages).WriteOption("demoShown", "1");
    messages.SetDefaultAnswer(Answer::Cancel);
    editor = std::make_unique<Editor>(messages, files, settings, data.path().toStdString(),
                                      data.filePath("user").toStdString());
    editor->Start({site.path});
  }
  // The page's objects in text order: form start, field, dynamic list, button.
  std::vector<ObjectControl*> Objects() {
    // An empty list when no page is shown lets the callers' size assertions fail instead of
    // dereferencing null.
    TYKApage* page = editor->Workspace().MainPage();
    return page ? ObjectsInTextOrder(*page) : std::vector<ObjectControl*>{};
  }
  // Opens the object's dialog as a double click does and answers it with
  // `answer` (which says whether to accept) once it shows; the dialog's class
  // name, empty when none showed.
  std::string Open(ObjectControl& object, std::function<bool(QDialog&)> answer) {
    std::string shown;
    // Queued before Properties opens the modal dialog, so it runs inside that dialog's event loop.
    // If no modal dialog is active, it leaves shown empty and closes nothing.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      shown = dialog->objectName().toStdString();
      if (answer(*dialog)) dialog->accept();
      else dialog->reject();
    });
    editor->Workspace().Properties(&object.BoundObject());
    return shown;
  }

  // Declared before editor, so it is destroyed after it; the editor is released before the
  // temporary folders and their files go.
  FormSite site;
  QTemporaryDir data;
  ScriptedMessages messages;
  ScriptedFileChooser files;
  MemorySettings settings;
  std::unique_ptr<Editor> editor;
};

template <class T>
T* Child(QDialog& d, const char* name) {
  // The check is non-fatal: a missing child is reported by name and nullptr is returned.
  T* w = d.findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

void ShowPage(QDialog& d, const char* tabs, const char* page) {
  // The checks that follow show that the tab left current chooses the kind stored, for example
  // TabMail gives FormMethod::Mail and TabCheck gives a check box.
  if (auto* t = Child<QTabWidget>(d, tabs)) t->setCurrentWidget(Child<QWidget>(d, page));
}

TEST_F(FormDialogsTest, EachFormKindOpensItsDialogAndOkAppliesIt) {
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 4u);
  struct Case {
    size_t object;
    const char* dialog;
    std::function<void(QDialog&)> edit;
    std::function<void(const TYKAoggetto&)> check;
  } cases[] = {
      {0, "FinizioForm",
       [](QDialog& d) {
         ShowPage(d, "SchedeMetodi", "TabMail");
         Child<QLineEdit>(d, "EditMail")->setText("moi@exemple.fr");
       },
       [](const TYKAoggetto& o) {
         EXPECT_EQ(FormStartView(o).Method(), FormMethod::Mail);
         EXPECT_EQ(FormStartView(o).Action(), "moi@exemple.fr");
       }},
      {1, "Fmoduli",
       [](QDialog& d) {
         EXPECT_EQ(d.windowTitle().toStdString(), kFieldPropertiesTitle);
         ShowPage(d, "SchedeTipi", "TabCheck");
         Child<QLineEdit>(d, "EditValore7")->setText("oui");
         Child<QCheckBox>(d, "CheckSelezionato7")->setChecked(true);
       },
       [](const TYKAoggetto& o) {
         EXPECT_EQ(FormFieldView(o).Type(), FormFieldType::CheckBox);
         EXPECT_EQ(FormFieldView(o).Value(), "oui");
         EXPECT_TRUE(FormFieldView(o).CheckedByDefault());
       }},
      {2, "Fdin", [](QDialog& d) { Child<QLineEdit>(d, "EditFile")->setText("donnees.txt"); },
       [](const TYKAoggetto& o) {
         EXPECT_EQ(DynamicFieldView(o).Type(), DynamicFieldType::List);
         EXPECT_EQ(DynamicFieldView(o).ServerFileName(), "donnees.txt");
         EXPECT_EQ(o.U8(dynamic_field_rec::kReserved), 0);
       }},
      {3, "Fbottoni",
       [](QDialog& d) {
         auto* kind = Child<QComboBox>(d, "ComboTipo");
         kind->setCurrentIndex(kind->findData(static_cast<int>(ButtonAction::ClearFields)));
       },
       [](const TYKAoggetto& o) { EXPECT_EQ(FormButtonView(o).Action(), ButtonAction::ClearFields); }},
  };
  // Counts the dialogs accepted so far; each OK must add one undo caption and no more.
  size_t steps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    ObjectControl& object = *objects[c.object];
    // The page's copy of the object outlives its control, which a change of
    // type replaces.
    const TYKAoggetto& stored = object.BoundObject();
    // The answer edits the dialog and returns true, so the dialog is accepted; the returned object
    // name must match the expected form class.
    EXPECT_EQ(Open(object, [&](QDialog& d) {
                c.edit(d);
                return true;
              }),
              c.dialog);
    c.check(stored);
    EXPECT_EQ(editor->Document().UndoList().UndoCaptions().size(), ++steps);
  }
}

TEST_F(FormDialogsTest, CancelLeavesTheObjectAsItWas) {
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 4u);
  // Every object must open a dialog (non-empty name). Where a name field exists it is changed
  // before the reject, and the transfer bytes taken before and after must be equal.
  for (ObjectControl* object : objects) {
    Bytes before;
    object->BoundObject().SaveToTransfer(before);
    EXPECT_FALSE(Open(*object, [](QDialog& d) {
                   if (auto* name = d.findChild<QLineEdit*>("EditNome")) name->setText("autre");
                   return false;
                 }).empty());
    Bytes after;
    object->BoundObject().SaveToTransfer(after);
    EXPECT_EQ(after, before);
  }
  // Four cancelled dialogs leave no undo step.
  EXPECT_TRUE(editor->Document().UndoList().UndoCaptions().empty());
}

// A form sent by e-mail in preview asks for the sender and the server
// first when they are not set; cancelled, nothing is sent and the user is told.
TEST_F(FormDialogsTest, MailingAFormAsksForTheMailSettingsFirst) {
  // The running editor is dropped while the file is rewritten with a separate document, then
  // created again so that it loads the mail method and address.
  editor.reset();
  {
    FakePlatform fake;
    TYKAset doc{fake.platform()};
    ASSERT_TRUE(doc.Open(site.path));
    // Walks every slot of the form start kind and skips free slots, so each form start in the file
    // is switched to mail.
    for (int slot = 0; slot < doc.KindCount(inizioForm); ++slot)
      if (TYKAoggetto* start = doc.ObjectAt(inizioForm, slot); start && !start->IsFree()) {
        FormStartRecord(*start).SetMethod(FormMethod::Mail);
        FormStartRecord(*start).SetAction("club@exemple.fr");
      }
    ASSERT_TRUE(doc.Save(site.path));
  }
  editor = std::make_unique<Editor>(messages, files, settings, data.path().toStdString(),
                                    data.filePath("user").toStdString());
  editor->Start({site.path});
  // Leaves edit mode, so a click on the button acts like the form instead of selecting the object.
  editor->SwitchEditMode(false);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 4u);
  Control& button = *objects[3];
  ControlHostWidget* host = editor->WorkspaceView().Hosts().front();
  // Converts the button's centre to root coordinates, the frame used for the click on the host
  // widget.
  const Point at = button.ToRoot({button.Width() / 2, button.Height() / 2});
  bool asked = false;
  // Rejects the mail settings dialog if it is the active modal window; asked records whether it
  // appeared.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<TFemail*>(QApplication::activeModalWidget());
    asked = dialog != nullptr;
    if (dialog) dialog->reject();
  });
  messages.Clear();
  QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, QPoint(at.x, at.y));
  EXPECT_TRUE(asked);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{kCannotSendForm});
  // The cancelled dialog stores no sender address.
  EXPECT_EQ(editor->Settings().ReadOption("email1"), "");
}

// The object being edited brings its own menu: a form button its own, other
// form objects the general one; none once nothing is edited.
TEST_F(FormDialogsTest, EditingAnObjectShowsItsMenu) {
  editor->SwitchEditMode(true);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 4u);
  struct Case {
    size_t object;
    const char* menu;
  };
  // The button case expects Bottone2 and the text field case expects Oggetto1; of the five menus
  // listed, only the expected one may be visible.
  for (const Case c : {Case{3, "Bottone2"}, Case{1, "Oggetto1"}}) {
    SCOPED_TRACE(c.menu);
    editor->Workspace().OnEditStart(objects[c.object]);
    for (const char* m : {"Cornicelibera1", "Bottone2", "Oggetto1", "Immagine2", "Tabella2"})
      EXPECT_EQ(editor->Form().Menu(m)->menuAction()->isVisible(), std::string(m) == c.menu) << m;
  }
  // Its editing stopped with nothing edited after it: its menu goes too.
  ASSERT_EQ(editor->Workspace().EditedObject(), nullptr);
  // Sent while no object is recorded as edited; afterwards all five object menus must be hidden.
  editor->Workspace().OnEditStop(objects[1]);
  for (const char* m : {"Cornicelibera1", "Bottone2", "Oggetto1", "Immagine2", "Tabella2"})
    EXPECT_FALSE(editor->Form().Menu(m)->menuAction()->isVisible()) << m;
}

}  // namespace
