/*
 * Drives the Qt property dialogs through their named child widgets. SetValues fills a dialog from
 * a properties struct; the test then switches tab pages or edits widgets, and Values reads a
 * struct back. The current page of a tab widget picks the field type or form method. Each page has
 * its own editors, so what is typed on one page doesn't reach another. Text moves between the
 * document's single-byte character set and UTF-8 QStrings. LocaliseForm sets captions, keyed by
 * lower-cased widget names, from a text of key and value lines.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include "objects/forms/form_dialogs.h"
#include "platform/qt/qt_localisation.h"

namespace tolvane::testing {
namespace {

// Records a failure when no child has this object name but still returns null, so a caller that
// goes on to use the pointer needs an ASSERT first.
template <class T>
T* Child(QWidget& dialog, const char* name) {
  T* w = dialog.findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// A List field must open on the TabLista page, with its options in grid 8.
TEST(FormDialogForms, TheFieldPageShownGivesTheTypeAndItsValues) {
  FormFieldProperties p;
  p.title = kFieldPropertiesTitle;
  p.type = FormFieldType::List;
  p.name = "choix";
  p.value = "param";
  p.size = "4";
  p.multiple = true;
  p.options = {{"Caf\xE9", "1", "X"}, {"Th\xE9", "2", ""}};
  p.attributes = "id=\"c\"";
  TFmoduli dialog;
  dialog.SetValues(p);
  EXPECT_EQ(dialog.windowTitle().toStdString(), kFieldPropertiesTitle);
  auto* types = Child<QTabWidget>(dialog, "SchedeTipi");
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->currentWidget()->objectName(), "TabLista");
  // The expected QString is built from UTF-8 bytes, so the grid holds converted text rather than
  // the raw single-byte option.
  EXPECT_EQ(Child<QTableWidget>(dialog, "GrigliaVoci8")->item(0, 0)->text(), QString::fromUtf8("Caf\xC3\xA9"));

  // Reading back without any edit must give every property as set, with the options converted back
  // and an empty flag cell still empty.
  FormFieldProperties back = dialog.Values();
  EXPECT_EQ(back.type, FormFieldType::List);
  EXPECT_EQ(back.name, "choix");
  EXPECT_EQ(back.value, "param");
  EXPECT_EQ(back.size, "4");
  EXPECT_TRUE(back.multiple);
  ASSERT_EQ(back.options.size(), 2u);
  EXPECT_EQ(back.options[0].text, "Caf\xE9");  // back in the document's character set
  EXPECT_EQ(back.options[1].flag, "");
  EXPECT_EQ(back.attributes, "id=\"c\"");

  // Another page: its own editors, which start as a new field of its type would.
  types->setCurrentWidget(Child<QWidget>(dialog, "TabCasella"));
  // Only the Text page's value editor is typed into. The size comes back as 20, the start value of
  // a new text field, not the list's 4, while the name is shared by all pages and stays "choix".
  Child<QLineEdit>(dialog, "EditValore1")->setText("Bonjour");
  back = dialog.Values();
  EXPECT_EQ(back.type, FormFieldType::Text);
  EXPECT_EQ(back.value, "Bonjour");
  EXPECT_EQ(back.size, "20");
  EXPECT_EQ(back.name, "choix");

  // The grid's rows are the options, rows added and taken away included.
  types->setCurrentWidget(Child<QWidget>(dialog, "TabCombo"));
  // The drop-down page has its own grid, 9. Two rows are added and the second is filled in;
  // deleting the current row, 0, then leaves a single option, "Deux".
  auto* grid = Child<QTableWidget>(dialog, "GrigliaVoci9");
  Child<QPushButton>(dialog, "BottoneAggiungi9")->click();
  Child<QPushButton>(dialog, "BottoneAggiungi9")->click();
  grid->setItem(1, 0, new QTableWidgetItem("Deux"));
  grid->setCurrentCell(0, 0);
  Child<QPushButton>(dialog, "BottoneElimina9")->click();
  back = dialog.Values();
  EXPECT_EQ(back.type, FormFieldType::DropDown);
  ASSERT_EQ(back.options.size(), 1u);
  EXPECT_EQ(back.options[0].text, "Deux");
}

// The memo shows CR LF line ends as plain LF. Since p.title is left at its default, the window
// shows kNewFieldTitle.
TEST(FormDialogForms, TheTextBoxPageEditsLines) {
  FormFieldProperties p;
  p.type = FormFieldType::TextBox;
  p.initialText = "un\r\ndeux";
  p.columns = "30";
  p.rows = "4";
  p.showsInitialValue = true;
  TFmoduli dialog;
  dialog.SetValues(p);
  EXPECT_EQ(dialog.windowTitle().toStdString(), kNewFieldTitle);
  EXPECT_EQ(Child<QPlainTextEdit>(dialog, "MemoTesto4")->toPlainText(), "un\ndeux");
  const FormFieldProperties back = dialog.Values();
  EXPECT_EQ(back.type, FormFieldType::TextBox);
  EXPECT_EQ(back.columns, "30");
  EXPECT_EQ(back.rows, "4");
  EXPECT_TRUE(back.showsInitialValue);
}

// Each method must open its own page. Reading back drops what that page has no editor for:
// CallPage loses the action, and only Get and Post keep the encoding flag and its type.
TEST(FormDialogForms, TheFormStartPageShownGivesTheMethod) {
  struct Case {
    FormMethod method;
    const char* page;
  } cases[] = {{FormMethod::Mail, "TabMail"},     {FormMethod::Post, "TabPost"},
               {FormMethod::Get, "TabGet"},       {FormMethod::CallPage, "TabPagina"},
               {FormMethod::SaveToFile, "TabFile"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    FormStartProperties p;
    p.method = c.method;
    p.action = "adresse";
    p.writesEncoding = true;
    p.encoding = "text/plain";
    // A new dialog for each case, so no page keeps editors filled in by an earlier case.
    TFinizioForm dialog;
    dialog.SetValues(p);
    auto* methods = Child<QTabWidget>(dialog, "SchedeMetodi");
    ASSERT_NE(methods, nullptr);
    EXPECT_EQ(methods->currentWidget()->objectName(), c.page);
    const FormStartProperties back = dialog.Values();
    EXPECT_EQ(back.method, c.method);
    EXPECT_EQ(back.action, c.method == FormMethod::CallPage ? "" : "adresse");
    const bool script = c.method == FormMethod::Get || c.method == FormMethod::Post;
    EXPECT_EQ(back.writesEncoding, script);
    EXPECT_EQ(back.encoding, script ? "text/plain" : "");
  }
  // From a POST to a GET, the script address stays.
  FormStartProperties post;
  // On a switch from the Post page to the Get page, the action carries over. The Get encoding
  // combo stays disabled because writesEncoding was left false.
  post.method = FormMethod::Post;
  post.action = "/cgi-bin/f";
  TFinizioForm dialog;
  dialog.SetValues(post);
  Child<QTabWidget>(dialog, "SchedeMetodi")->setCurrentWidget(Child<QWidget>(dialog, "TabGet"));
  EXPECT_EQ(dialog.Values().method, FormMethod::Get);
  EXPECT_EQ(dialog.Values().action, "/cgi-bin/f");
  EXPECT_FALSE(Child<QComboBox>(dialog, "ComboCodificaGet")->isEnabled()) << "no encoding type written";
}

// A LiveList opens on TabListaViva and gives back its server file, comment rows and spacing. The
// pages with no dynamic type of their own read back kKeepDynamicType, so applying them leaves the
// stored type alone. The combo page maps to DropDown.
TEST(FormDialogForms, TheDynamicFieldPagesWithoutATypeKeepTheStoredOne) {
  DynamicFieldProperties p;
  p.type = static_cast<uint8_t>(DynamicFieldType::LiveList);
  p.name = "dyn";
  p.serverFile = "f.txt";
  p.commentRows = "2";
  p.rowSpacing = "1";
  TFdin dialog;
  dialog.SetValues(p);
  auto* types = Child<QTabWidget>(dialog, "SchedeTipi");
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->currentWidget()->objectName(), "TabListaViva");
  DynamicFieldProperties back = dialog.Values();
  EXPECT_EQ(back.type, p.type);
  EXPECT_EQ(back.serverFile, "f.txt");
  EXPECT_EQ(back.commentRows, "2");
  EXPECT_EQ(back.rowSpacing, "1");
  for (const char* page : {"TabCasella", "TabInvisibile", "TabRadio", "TabCheck"}) {
    types->setCurrentWidget(Child<QWidget>(dialog, page));
    EXPECT_EQ(dialog.Values().type, kKeepDynamicType) << page;
  }
  types->setCurrentWidget(Child<QWidget>(dialog, "TabCombo"));
  EXPECT_EQ(dialog.Values().type, static_cast<uint8_t>(DynamicFieldType::DropDown));
}

// The button dialog receives its pictures and pages as id and name pairs. Its naturalSize callback
// supplies a picture's own size, which the label shows as "W x H".
TEST(FormDialogForms, TheButtonDialogShowsThePictureSizeAndThePage) {
  ButtonProperties p;
  p.caption = "Envoyer";
  p.action = ButtonAction::ClearFields;
  p.pictureId = 12;
  p.naturalWidth = 24;
  p.naturalHeight = 16;
  p.width = 50;
  p.height = 50;
  p.sizeInPercent = true;
  p.pageId = 31;
  TFbottoni dialog({{12, "b.gif"}, {13, "c.gif"}}, {{30, "Accueil"}, {31, "Suite"}});
  // The stub answers 80 x 60 for picture 13 and 24 x 16 for any other, and never fails.
  dialog.naturalSize = [](int32_t picture, int& w, int& h) {
    w = picture == 13 ? 80 : 24;
    h = picture == 13 ? 60 : 16;
    return true;
  };
  dialog.SetValues(p);
  EXPECT_EQ(Child<QLabel>(dialog, "LabelNaturale")->text(), "24 x 16");
  // With a page id set, the page radio is the one checked.
  EXPECT_TRUE(Child<QRadioButton>(dialog, "RadioPagina")->isChecked());
  ButtonProperties back = dialog.Values();
  EXPECT_EQ(back.action, ButtonAction::ClearFields);
  EXPECT_EQ(back.pictureId, 12);
  EXPECT_TRUE(back.sizeInPercent);
  EXPECT_EQ(back.width, 50);
  EXPECT_EQ(back.pageId, 31);

  // Another picture: its natural size is shown; none: no size to give.
  auto* pictures = Child<QComboBox>(dialog, "ComboImmagine");
  // Choosing picture 13 shows its size and resets the width to 100, a percent here since
  // sizeInPercent is set.
  pictures->setCurrentIndex(pictures->findData(13));
  EXPECT_EQ(Child<QLabel>(dialog, "LabelNaturale")->text(), "80 x 60");
  EXPECT_EQ(dialog.Values().naturalWidth, 80);
  EXPECT_EQ(dialog.Values().width, 100) << "another picture comes at its own size";
  // With kNoObject chosen the width spin is disabled. Checking RadioInvio then gives kNoObject for
  // the page as well as the picture.
  pictures->setCurrentIndex(pictures->findData(kNoObject));
  EXPECT_FALSE(Child<QSpinBox>(dialog, "SpinLarghezza")->isEnabled());
  Child<QRadioButton>(dialog, "RadioInvio")->setChecked(true);
  back = dialog.Values();
  EXPECT_EQ(back.pictureId, kNoObject);
  EXPECT_EQ(back.pageId, kNoObject);
}

// The localisation text is CR LF lines in pairs. The key is "*_*", then the lower-cased object
// name, then "_caption". The next line is the caption after one leading space, in UTF-8. The
// dialog's own name sets the window title, and a tab page's name sets its tab text.
TEST(FormDialogForms, ALocalisationTextReachesTheFormsByTheirNames) {
  TFbottoni buttons({}, {});
  LocaliseForm(buttons,
               "*_*fbottoni_caption\r\n Boutons de formulaire\r\n*_*labelnome_caption\r\n Nom (facultatif) :\r\n"
               "*_*tabavanzate_caption\r\n Avanc\xC3\xA9\r\n");
  EXPECT_EQ(buttons.windowTitle(), "Boutons de formulaire");
  EXPECT_EQ(Child<QLabel>(buttons, "LabelNome")->text(), "Nom (facultatif) :");
  auto* tabs = Child<QTabWidget>(buttons, "Schede");
  EXPECT_EQ(tabs->tabText(tabs->indexOf(Child<QWidget>(buttons, "TabAvanzate"))), QString::fromUtf8("Avanc\xC3\xA9"));

  TFmoduli field;
  // For the field dialog, TabCasella is tab 0 of SchedeTipi, and LabelParametro8 takes the second
  // caption.
  LocaliseForm(field, "*_*tabcasella_caption\r\n Champ\r\n*_*labelparametro8_caption\r\n Param\xC3\xA8tre :\r\n");
  auto* types = Child<QTabWidget>(field, "SchedeTipi");
  EXPECT_EQ(types->tabText(0), "Champ");
  EXPECT_EQ(Child<QLabel>(field, "LabelParametro8")->text(), QString::fromUtf8("Param\xC3\xA8tre :"));
}

}  // namespace
}  // namespace tolvane::testing
