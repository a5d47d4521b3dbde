/*
 * Checks that a localisation text lands on Qt widgets found by object name, in any letter case.
 * Keys take the form "*_*name_property" for single values and "*_.name_list*count" or
 * "*_.name_list*itemN" for lists, each followed by a value line. A Dialog fixture builds a form of
 * named widgets with Italian texts, LocaliseForm applies a French text, and the tests read the
 * widgets back. The tests also cover the property list a TNyLanguager offers over a
 * QtLocalisableTree, widgets deleted after the tree is built, other destroyed-signal connections,
 * and installing Qt's own French translations.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>
#include <QTreeWidget>
#include <algorithm>

#include "platform/qt/qt_localisation.h"

namespace tolvane {
namespace {

// The parent owns the new widget and deletes it with itself; the object name is what the keys
// match on.
template <class T>
T* Named(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(name);
  return w;
}

// Members are initialised in declaration order, so form exists before each Named child takes it as
// parent. general has no parent until addTab in the constructor, and open belongs to menu.
struct Dialog {
  QDialog form;
  QPushButton* ok = Named<QPushButton>(&form, "BOk");
  QLabel* label = Named<QLabel>(&form, "LServer");
  QGroupBox* group = Named<QGroupBox>(&form, "GMode");
  QComboBox* combo = Named<QComboBox>(&form, "CMode");
  QListWidget* list = Named<QListWidget>(&form, "LFiles");
  QTreeWidget* tree = Named<QTreeWidget>(&form, "TRows");
  QLineEdit* edit = Named<QLineEdit>(&form, "EHost");
  QPlainTextEdit* memo = Named<QPlainTextEdit>(&form, "MNotes");
  QTabWidget* tabs = Named<QTabWidget>(&form, "Pages");
  QWidget* general = new QWidget;
  QMenu* menu = Named<QMenu>(&form, "File1");
  QAction* open = new QAction(menu);

  Dialog() {
    form.setObjectName("Fftp");
    form.setWindowTitle("Trasferimento");
    ok->setText("Avanti");
    ok->setToolTip("Vai");
    label->setText("Server");
    group->setTitle("Modo");
    combo->addItems({"Passivo", "Attivo", "Sicuro"});
    // A non-zero choice, so the test can show that replacing the item texts keeps it.
    combo->setCurrentIndex(1);
    list->addItems({"uno", "due"});
    tree->setHeaderLabels({"Nome", "Data", "Misura"});
    edit->setPlaceholderText("nome del server");
    memo->setPlainText("riga uno\nriga due");
    general->setObjectName("TabGen");
    tabs->addTab(general, "Generale");
    tabs->addTab(new QWidget, "Altro");
    open->setObjectName("Apri1");
    open->setText("Apri");
    menu->setTitle("File");
    menu->addAction(open);
  }
};

TEST(QtLocalisation, MapsTheDescribedPropertiesOntoWidgets) {
  Dialog d;
  // The UTF-8 bytes of the section sign; the Apri1 caption puts it before "!", and the action's
  // text is then expected to carry a CR-LF pair in their place.
  const std::string para = "\xC2\xA7";
  // Keys in any case apply, and the one space that opens each value line is dropped.
  LocaliseForm(d.form,
               "*_*fftp_caption\r\n Transfert\r\n"
               "*_*BOK_CAPTION\r\n D''accord\r\n"
               "*_*bok_hint\r\n Aller\r\n"
               "*_*lserver_caption\r\n Serveur\r\n"
               "*_*gmode_caption\r\n Mode\r\n"
               "*_.cmode_items*count\r\n 3\r\n*_.cmode_items*item0\r\n Passif\r\n*_.cmode_items*item1\r\n Actif\r\n"
               "*_.lfiles_items*count\r\n 1\r\n*_.lfiles_items*item0\r\n un\r\n"
               "*_.trows_columns*count\r\n 3\r\n*_.trows_columns*item0\r\n Nom\r\n*_.trows_columns*item2\r\n Taille\r\n"
               "*_*ehost_placeholdertext\r\n nom du serveur\r\n"
               "*_.mnotes_lines*count\r\n 2\r\n*_.mnotes_lines*item1\r\n ligne deux\r\n"
               "*_*tabgen_caption\r\n G\xC3\xA9n\xC3\xA9ral\r\n"
               "*_*file1_caption\r\n Fichier\r\n"
               "*_*apri1_caption\r\n Ouvrir" + para + "!...\r\n"
               "*_*apri1_hint\r\n Ouvre un hypertexte\r\n");
  EXPECT_EQ(d.form.windowTitle(), "Transfert");
  // The doubled apostrophe in the value comes out as one.
  EXPECT_EQ(d.ok->text(), "D'accord");
  EXPECT_EQ(d.ok->toolTip(), "Aller");
  EXPECT_EQ(d.label->text(), "Serveur");
  EXPECT_EQ(d.group->title(), "Mode");
  ASSERT_EQ(d.combo->count(), 3);
  EXPECT_EQ(d.combo->itemText(0), "Passif");
  // The count key keeps three items, but item2 has no line of its own.
  EXPECT_EQ(d.combo->itemText(2), "Sicuro");  // no line: the base text stays
  EXPECT_EQ(d.combo->currentIndex(), 1);      // the choice survives
  // A count of 1 cuts the list from two items to one.
  ASSERT_EQ(d.list->count(), 1);
  EXPECT_EQ(d.list->item(0)->text(), "un");
  EXPECT_EQ(d.tree->headerItem()->text(0), "Nom");
  EXPECT_EQ(d.tree->headerItem()->text(1), "Data");
  EXPECT_EQ(d.tree->headerItem()->text(2), "Taille");
  EXPECT_EQ(d.edit->placeholderText(), "nom du serveur");
  EXPECT_EQ(d.memo->toPlainText(), "riga uno\nligne deux");
  EXPECT_EQ(d.tabs->tabText(0), QString::fromUtf8("G\xC3\xA9n\xC3\xA9ral"));
  EXPECT_EQ(d.tabs->tabText(1), "Altro");
  EXPECT_EQ(d.menu->title(), "Fichier");
  EXPECT_EQ(d.open->text(), "Ouvrir\r\n...");
  EXPECT_EQ(d.open->toolTip(), "Ouvre un hypertexte");
}

TEST(QtLocalisation, PropertyListAndDestroyedWidgets) {
  Dialog d;
  // The languager is built over the tree and the tree is then told of it; both links are set
  // before the property list is taken.
  QtLocalisableTree tree(d.form);
  TNyLanguager languager(tree);
  tree.SetLanguager(&languager);
  // Held by reference, so later checks see the same list after widgets go away.
  const auto& paths = languager.PropertiesList();
  for (const char* p : {"fftp.caption", "bok.caption", "bok.hint", "cmode.items", "trows.columns",
                        "ehost.placeholdertext", "mnotes.lines", "apri1.caption"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), p), paths.end()) << p;
  // A menu item offers caption, text and hint only.
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "apri1.statustip"), paths.end());
  // Deleting the button drops its properties from that same list.
  delete d.ok;
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "bok.caption"), paths.end());
  // The bok line now names no widget and is passed over while the label's line still applies.
  languager.SetLocalizationString("*_*bok_caption\r\n OK\r\n*_*lserver_caption\r\n Serveur\r\n");
  EXPECT_EQ(d.label->text(), "Serveur");
}

// Localising watches the children's destruction for a while; afterwards every
// other watcher of theirs, Qt's own included, still hears of it.
TEST(QtLocalisation, LeavesOtherDestroyedConnectionsInPlace) {
  Dialog d;
  auto* box = Named<QToolBox>(&d.form, "Sections");
  // Created without a parent; addItem makes the tool box take it.
  QWidget* page = Named<QWidget>(nullptr, "PageOne");
  box->addItem(page, "Uno");
  bool labelGone = false;
  // A connection of the test's own, which must still fire once localising has finished.
  QObject::connect(d.label, &QObject::destroyed, [&labelGone] { labelGone = true; });
  LocaliseForm(d.form, "*_*pageone_caption\r\n Un\r\n*_*lserver_caption\r\n Serveur\r\n");
  EXPECT_EQ(d.label->text(), "Serveur");
  delete d.label;
  EXPECT_TRUE(labelGone);
  delete page;
  // The count falls to zero only if the tool box's own reaction to its page's destruction still
  // runs.
  EXPECT_EQ(box->count(), 0);  // the tool box let go of its page
}

}  // namespace
// Qt's own texts come in French: a dialog's standard buttons say "Annuler".
TEST(QtLocalisation, QtsOwnTextsAreFrench) {
  // Asserted because the button texts below depend on the translations; calling it again must
  // still report success.
  ASSERT_TRUE(InstallQtTranslations());
  EXPECT_TRUE(InstallQtTranslations());  // once is enough; again changes nothing
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
  // The ampersand marking the shortcut letter is removed before comparing.
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&').toStdString(), "Annuler");
  EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text().remove('&').toStdString(), "Oui");
  EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text().remove('&').toStdString(), "Non");
}

}  // namespace tolvane
