// The object dialogs as a French user sees them: every dialog is localised
// when it is made, no Italian base text is left anywhere a user can read, and
// every line of a form's text reaches a part of that form.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <set>

#include "../model/test_support.h"
#include "localisation/localisation_text.h"
#include "objects/forms/dialog_texts.h"
#include "objects/forms/form_dialogs.h"
#include "objects/forms/insert_picture_dialog.h"
#include "objects/forms/media_dialogs.h"
#include "objects/forms/picture_dialog.h"
#include "objects/forms/table_dialogs.h"

namespace tolvane::testing {
namespace {

// Words of the dialogs' base texts that French texts never hold (compared
// without regard to case, word by word).
const std::set<QString> kBaseWords = {
    "abilita",   "aggiunti",  "aggiungi",      "allineamento", "alternativa", "alternativo", "altezza",
    "altre",     "altro",     "alto",          "anteprima",    "applica",     "attributi",   "avanzate",
    "azione",    "bassa",     "basso",         "bordo",        "bottone",     "box",         "cambia",
    "campo",     "cancel",    "caratteri",     "casella",      "chiama",      "check",       "ciclica",
    "clear",     "codice",    "codifica",      "colore",       "combo",       "commento",    "con",
    "contenuto", "contemporanea", "cornice",   "dati",         "del",         "dell",        "della",
    "di",        "dimensione", "dimensioni",   "dinamico",     "edita",       "elemento",    "elimina",
    "facoltativo", "file",    "fissa",         "fra",          "generico",    "gli",         "identificatore",
    "immagine",  "immagini",  "immissione",    "indirizzo",    "infiniti",    "iniziale",    "inizio",
    "inserisci", "invio",     "invisibile",    "larghezza",    "libera",      "libero",      "libreria",
    "lista",     "margini",   "modulo",        "mostra",       "multimedia",  "naturali",    "nessuna",
    "nessuno",   "nome",      "nuovo",         "oggetto",      "output",      "pagina",      "parametro",
    "password",  "per",       "percentuale",   "personalizzato", "pixel",     "posizione",   "pulsante",
    "pulsanti",  "questo",    "resample",      "reset",        "resta",       "righe",       "risoluzione",
    "roll",      "salva",     "scelta",        "scrivi",       "scritto",     "scrolling",   "selezionato",
    "selezione", "setta",     "spazio",        "spediscili",   "sul",         "testo",       "tipo",
    "uno",       "usa",       "usando",        "utente",       "valore",      "vengono",     "video",
    "visibili",  "visualizza", "viva",         "voce",         "voci",
};

// Every text of the form a user can read: titles, captions, tabs, list
// entries, headers, tool tips and place holders.
QStringList ReadableTexts(QWidget& form) {
  // The form's own title and tool tip are added here because findChildren returns only
  // descendants.
  QStringList out{form.windowTitle(), form.toolTip()};
  for (QWidget* w : form.findChildren<QWidget*>()) {
    // The tool tip is read from every descendant, including widgets that show no other text.
    out << w->toolTip();
    if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) out << g->title();
    if (auto* e = qobject_cast<QLineEdit*>(w)) out << e->placeholderText();
    if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) out << t->tabText(i) << t->tabToolTip(i);
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    if (auto* t = qobject_cast<QTableWidget*>(w))
      for (int i = 0; i < t->columnCount(); ++i)
        if (t->horizontalHeaderItem(i)) out << t->horizontalHeaderItem(i)->text();
    // Tree header texts count only while the header is shown.
    if (auto* t = qobject_cast<QTreeWidget*>(w); t && !t->isHeaderHidden())
      for (int i = 0; i < t->columnCount(); ++i) out << t->headerItem()->text(i);
  }
  // Empty strings, such as missing tool tips, are removed so they are not checked as words.
  out.removeAll(QString());
  return out;
}

// What a part shows as its caption: a window's title, a tab page's tab text,
// a button's, label's or group box's text.
QString CaptionOf(QWidget& form, const char* name) {
  // The form matches its own name, and its caption is the window title.
  if (form.objectName() == name) return form.windowTitle();
  auto* w = form.findChild<QWidget*>(name);
  // A missing part gives a marker text that no French caption equals, so the comparison fails and
  // names the part.
  if (!w) return "<no " + QString(name) + ">";
  // A QTabWidget keeps its pages in a QStackedWidget, so a page's parent is the stack and the
  // stack's parent is the tab widget; for a page the caption is its tab text.
  if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) return tabs->tabText(tabs->indexOf(w));
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  return "<no caption on " + QString(name) + ">";
}
std::string Caption(QWidget& form, const char* name) { return CaptionOf(form, name).toStdString(); }

// The component a key line names: "*_*labelnome_caption" -> "labelnome",
// "*_.combotipo_items*item0" -> "combotipo".
QString ComponentOfKey(const std::string& key) {
  // The first three characters, "*_*" or "*_.", are dropped. For "*_.combotipo_items*item0" this
  // gives "combotipo_items*item0", which is cut at "*" to "combotipo_items" and then before the
  // last "_" to "combotipo".
  std::string rest = key.substr(3);
  if (auto star = rest.find('*'); star != std::string::npos) rest.resize(star);
  return QString::fromStdString(rest.substr(0, rest.rfind('_')));
}

// The text is split on CRLF; lines that start with "*" are keys, and the lines after them hold
// values.
std::vector<std::string> KeyLines(std::string_view text) {
  std::vector<std::string> keys;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line[0] == '*') keys.push_back(line);
    // start moves past the CRLF; on the last line it goes beyond the end and the loop stops.
    start = end + 2;
  }
  return keys;
}

bool HasPart(QWidget& form, const QString& lowerName) {
  // The names are compared in lower case because key lines may use any case. QObject children
  // count as well as widgets.
  if (form.objectName().toLower() == lowerName) return true;
  for (QObject* o : form.findChildren<QObject*>())
    if (o->objectName().toLower() == lowerName) return true;
  return false;
}

struct DialogCase {
  const char* form;
  std::string_view text;
  std::function<std::unique_ptr<QDialog>()> make;
  std::vector<std::pair<const char*, const char*>> captions;  // part -> French caption (UTF-8)
};

// The fixture is captured by reference for the picture dialog, so it must outlive the calls to
// make.
std::vector<DialogCase> Dialogs(DocFixture& doc) {
  return {
      {"Fmultimedia", kFmultimediaText, [] { return std::make_unique<TFmultimedia>(); },
       {{"Fmultimedia", "Multimédia"},
        {"RadioPulsanti", "Afficher les boutons"},
        {"RadioCiclica", "Lecture en boucle"},
        {"CheckInfiniti", "Sans fin"},
        {"TabGenerico", "Objet générique"},
        {"CheckAnteprima", "Aperçu"},
        {"ButtonEditaFile", "Éditer le fichier..."},
        {"LabelHtml", "Code HTML de l'objet (Java, ActiveX...) :"}}},
      {"FFloat", kFFloatText, [] { return std::make_unique<TFFloat>(); },
       {{"FFloat", "Cadre indépendant"}, {"CheckMostraFrames", "Montrer les cadres/frames"}, {"LabelPagina", "Page à afficher :"}}},
      {"Fbottoni", kFbottoniText,
       [] { return std::make_unique<TFbottoni>(std::vector<FormObjectChoice>{{12, "b.gif"}}, std::vector<FormObjectChoice>{{30, "Accueil"}}); },
       {{"Fbottoni", "Boutons de formulaire"}, {"RadioPagina", "Changer de page"}, {"TabAvanzate", "Avancé"}}},
      {"Fmoduli", kFmoduliText, [] { return std::make_unique<TFmoduli>(); },
       {{"TabCheck", "Case à cocher"}, {"CheckMultipla8", "Permettre de choisir plusieurs entrées à la fois"},
        {"BottoneElimina9", "Supprimer l'entrée"}, {"LabelParametro8", "Sélection d'après le paramètre :"}}},
      {"FinizioForm", kFinizioFormText, [] { return std::make_unique<TFinizioForm>(); },
       {{"FinizioForm", "Début du formulaire"}, {"TabPost", "Script avec \"Post\""}, {"CheckCodificaGet", "Écrire le type d'encodage"}}},
      {"Fdin", kFdinText, [] { return std::make_unique<TFdin>(); },
       {{"Fdin", "Champ dynamique"}, {"TabListaViva", "Liste active"}, {"LabelSpazio", "Espace entre les lignes :"}}},
      {"FPropImm", kFPropImmText,
       [] {
         // This dialog gets values and a list of choices before its texts are read.
         auto d = std::make_unique<TFPropImm>();
         PictureProperties p;
         p.alignment = 4;
         d->SetValues(p, {{2, "petite"}});
         return d;
       },
       {{"FPropImm", "Propriétés de l'image"}, {"LabelAlt", "Texte de remplacement"}, {"TabAltre", "Autres images"}}},
      {"TFimmagini", kFimmaginiText,
       [&doc] { return std::make_unique<TFimmagini>(*doc.doc, std::vector<ObjectChoice>{}); },
       {{"TFimmagini", "Insérer une image"}}},
      {"FnewTab", kFnewTabText, [] { return std::make_unique<TFnewTab>(std::vector<BackgroundChoice>{}); },
       {{"CheckBordo", "bordure"}}},
      {"Ftabelle", kFtabelleText, [] { return std::make_unique<TFtabelle>(std::vector<BackgroundChoice>{}); },
       {{"LabelApplica", "Appliquer à"}}},
      {"Faggiungi", kFaggiungiText, [] { return std::make_unique<TFaggiungi>(); }, {}},
  };
}

TEST(DialogTexts, EveryObjectDialogShowsItsFrenchTextsOnly) {
  DocFixture doc;
  // Any run of non-letters breaks words, so a word joined by an apostrophe splits in two; \p{L}
  // keeps accented letters inside words.
  const QRegularExpression wordBreak("[^\\p{L}]+");
  for (const DialogCase& c : Dialogs(doc)) {
    SCOPED_TRACE(c.form);
    std::unique_ptr<QDialog> dialog = c.make();
    // The object name must be the form name that the localisation text belongs to.
    ASSERT_EQ(dialog->objectName(), c.form);
    const QStringList texts = ReadableTexts(*dialog);
    for (const QString& text : texts)
      for (const QString& word : text.split(wordBreak, Qt::SkipEmptyParts))
        EXPECT_FALSE(kBaseWords.count(word.toLower())) << "base text left: \"" << text.toStdString() << "\"";

    // Each line of the text lands on a part of this form and shows there.
    const LocalisationTable table(c.text);
    // For each key line, a part must exist, the table must hold a value, and the dialog must show
    // that value.
    for (const std::string& key : KeyLines(c.text)) {
      EXPECT_TRUE(HasPart(*dialog, ComponentOfKey(key))) << "no part for " << key;
      const std::string* value = table.Find(key);
      ASSERT_NE(value, nullptr) << key;
      // Count keys hold a number of entries rather than readable text, so their value is not
      // looked for.
      if (key.find("*count") == std::string::npos) {
        EXPECT_TRUE(texts.contains(QString::fromStdString(*value))) << key << " -> " << *value;
      }
    }

    // A list whose entries changed measures them: none is cut.
    for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
      // A new combo box with the same entries gives the width Qt needs for them, and the localised
      // box must be at least that wide.
      QComboBox fresh;
      for (int i = 0; i < box->count(); ++i) fresh.addItem(box->itemText(i));
      EXPECT_GE(box->minimumSizeHint().width(), fresh.minimumSizeHint().width()) << box->objectName().toStdString();
    }

    for (const auto& [part, french] : c.captions) EXPECT_EQ(Caption(*dialog, part), french) << part;
    // Every dialog has a BCancel part.
    EXPECT_EQ(Caption(*dialog, "BCancel"), "Annuler");
  }
}

// The lists the localisation rewrites keep the data the dialogs read their
// choices by.
TEST(DialogTexts, LocalisedChoicesKeepTheirValues) {
  // The constructor takes the picture choices and then the page choices.
  TFbottoni buttons({{12, "b.gif"}}, {});
  ButtonProperties p;
  p.action = ButtonAction::ClearFields;
  p.pictureId = kNoObject;
  buttons.SetValues(p);
  auto* kind = buttons.findChild<QComboBox*>("ComboTipo");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->currentText().toStdString(), "Effacer les données");
  // The action is read back as it was set even though the entry's text was localised.
  EXPECT_EQ(buttons.Values().action, ButtonAction::ClearFields);
  auto* picture = buttons.findChild<QComboBox*>("ComboImmagine");
  // The "(aucune)" entry comes first, followed by the one picture given to the constructor.
  ASSERT_EQ(picture->count(), 2) << "the document's pictures follow the localised entry";
  EXPECT_EQ(picture->itemText(0).toStdString(), "(aucune)");
  // The localised entry still carries kNoObject as its data.
  EXPECT_EQ(picture->itemData(0).toInt(), kNoObject);

  TFPropImm image;
  PictureProperties q;
  q.alignment = 3;
  // -1 selects the "(aucune)" entry and reads back unchanged.
  q.lowResolutionSlot = -1;
  q.free = true;
  image.SetValues(q, {{2, "petite"}});
  EXPECT_EQ(image.findChild<QComboBox*>("ComboAllineamento")->currentText().toStdString(), "Bas");
  EXPECT_EQ(image.findChild<QComboBox*>("ComboBassaRisoluzione")->currentText().toStdString(), "(aucune)");
  EXPECT_EQ(image.Values().alignment, 3);
  EXPECT_EQ(image.Values().lowResolutionSlot, -1);
  // With free set, the title ends with the floating suffix.
  EXPECT_EQ(image.windowTitle().toStdString(), "Propriétés de l'image (flottante)");

  TFtabelle table({});
  TableProperties t;
  t.columnKind = ColumnWidthKind::Pixels;
  table.SetValues(t);
  EXPECT_EQ(table.findChild<QComboBox*>("ComboTipo")->currentText().toStdString(), "fixe");
  // Pixels shows as "fixe" and reads back as 1.
  EXPECT_EQ(static_cast<int>(table.Values().columnKind), 1);
}

// A form's text decodes its values when it is applied: two apostrophes are
// one, "§!" breaks the line, "§§" is a "§", a "§" before anything else goes;
// a key line that ends the text changes nothing.
TEST(DialogTexts, ValuesAreDecodedOnTheForm) {
  TFFloat frame;
  // para holds the marker character in UTF-8.
  const std::string para = "\xC2\xA7";
  // The key is upper case yet reaches LabelPagina. In the value, the leading space is dropped,
  // "''" becomes "'", "§!" becomes CRLF, "§§" becomes "§" and "§x" keeps only the "x". The final
  // key line has no value, so CheckScrolling keeps its default caption.
  LocaliseDialog(frame, "*_*LABELPAGINA_CAPTION\r\n L''une" + para + "!l''autre " + para + para + " 5" + para +
                            "x\r\n*_*checkscrolling_caption\r\n");
  EXPECT_EQ(Caption(frame, "LabelPagina"), "L'une\r\nl'autre \xC2\xA7 5x");
  EXPECT_EQ(Caption(frame, "CheckScrolling"), "Défilement");
}

}  // namespace
}  // namespace tolvane::testing
