// make_help OUT_FOLDER
//
// Writes the two hypertexts that ship in the examples folder: the help
// ("indexTLV.yka", opened by F1 in reader mode) and the quick presentation
// ("demoSTD.yka", a few slides that follow one another by themselves).
// Both are built through the engine; the texts are written here in UTF-8
// and stored in the document's character set.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ansi.h"
#include "common/hex_id.h"
#include "hypertext_parts.h"
#include "model/document.h"
#include "model/ordered_tree.h"
#include "model/record_fields.h"
#include "platform/fakes/silent_messages.h"
#include "platform/memory_settings.h"
#include "richtext/style_values.h"
#include "richtext/text_attributes.h"

using namespace tolvane;

using examples::Style;
using examples::Tag;

namespace {

// Colours have red in the low byte.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// A paragraph of `style` holding `utf8` (markup allowed).
std::string P(const TYKAoggetto* style, const std::string& utf8) {
  // The tag is plain ASCII, and only the text is converted to the document's character set.
  return "<Z S" + std::to_string(style->Slot()) + " >" + Utf8ToAnsi(utf8);
}
// The tag needs no conversion; only the visible text is converted.
std::string Link(const TYKAoggetto* target, const std::string& utf8) { return Tag(target) + Utf8ToAnsi(utf8) + "<%>"; }
// This does no conversion. Its result is always placed inside a P paragraph, which converts the
// whole text, markup included.
std::string Bold(const std::string& utf8) { return "<Y y1 >" + utf8 + "<Y >"; }

// The program's parts a document needs, none of which reach the desktop.
struct Maker {
  SilentMessages messages;
  UiHooks ui;
  std::unique_ptr<SystemInfo> system = MakeHostSystemInfo();
  std::unique_ptr<FileSystem> files = MakePosixFileSystem();
  std::unique_ptr<RandomSource> random = MakeSeededRandom(11);
  MemorySettings settings;
  TYKAset doc{Platform{messages, ui, *system, *files, *random, settings}};
};

// A next scene of -1 with a delay of 0 leaves the page with no automatic successor until
// MakePresentation sets one. The -2 header and footer values match those make_demo gives its
// shared header and footer pages.
TYKAtesto* NewPage(TYKAset& doc, const std::string& captionUtf8, uint32_t background, uint32_t text) {
  TYKAtesto* p = doc.CreatePage();
  p->SetCaption(Utf8ToAnsi(captionUtf8));
  p->SetI32(page_rec::kBackgroundColour, static_cast<int32_t>(background));
  p->SetI32(page_rec::kTextColour, static_cast<int32_t>(text));
  p->SetI32(page_rec::kNextScene, -1);
  p->SetU16(page_rec::kNextSceneDelay, 0);
  p->SetI32(page_rec::kHeaderPage, -2);
  p->SetI32(page_rec::kFooterPage, -2);
  return p;
}

bool Save(TYKAset& doc, const std::filesystem::path& path) {
  // A build artefact: written afresh, with no backup of the previous build's.
  std::error_code ec;
  // Any error from remove, such as a missing file, is ignored; only Save's result decides success.
  std::filesystem::remove(path, ec);
  if (doc.Save(path.string())) return true;
  std::fprintf(stderr, "make_help: %s was not saved\n", path.c_str());
  for (const auto& e : doc.SaveErrors()) std::fprintf(stderr, "  %s\n", e.c_str());
  return false;
}

// ---- the help

struct Topic {
  const char* title;
  std::vector<std::string> paragraphs;  // "- " starts a list item
};

// Seven topics, each in UTF-8. The Bold calls join std::string pieces into each paragraph. Every
// paragraph of the shortcut topic starts with "- ", so all of them become list items.
std::vector<Topic> HelpTopics() {
  return {
      {"La fenêtre et ses barres d'outils",
       {"La fenêtre de Tolvane montre une page de l'hypertexte à la fois. A gauche, l'arbre des pages les range "
        "par chapitres : cliquez sur une page pour l'afficher. En haut, les menus et les barres d'outils ; en bas, "
        "la barre d'état indique ce qui a été modifié.",
        "La barre " + Bold("Principal") + " sert à passer à la page précédente ou suivante, à créer, ouvrir, "
        "enregistrer, exporter et imprimer un hypertexte. Son bouton " + Bold("Editer / Prévisualiser") +
            " (F11) passe de l'édition à l'aperçu : en aperçu, la page se comporte comme dans un navigateur, les "
            "liens se suivent d'un clic et rien ne se modifie.",
        "Les barres " + Bold("Format") + ", " + Bold("Paragraphes") + ", " + Bold("Page") + " et " +
            Bold("Insertions") + " apparaissent quand vous éditez un texte ; les barres " + Bold("Images") + ", " +
            Bold("Tableau") + " et " + Bold("Cadres/frames indépendant") +
            " quand l'objet correspondant est sélectionné.",
        "Le menu Outils, Barre d'outils... choisit les barres affichées ; Outils, Fenêtres... (Alt+0) montre ou "
        "cache la règle et les panneaux."}},
      {"Écrire et mettre en forme le texte",
       {"Cliquez dans la page et tapez : le texte se met en lignes tout seul. Entrée commence un nouveau "
        "paragraphe.",
        "Sélectionnez du texte puis choisissez la police, la taille et la couleur dans la barre Format, ou "
        "utilisez Ctrl+B (gras), Ctrl+I (italique) et Ctrl+U (souligné).",
        "Un paragraphe prend un style : choisissez-le dans la liste de la barre Paragraphes, ou créez-en un par "
        "Format, Nouveau style... . Les boutons Gauche, Centré, Droite et Justifié alignent le paragraphe ; Puces "
        "et Numéros en font une liste ; Retrait + et Retrait - déplacent sa marge.",
        "Format, Réappliquer la mise en forme (Ctrl+F6) remet le paragraphe dans son style. Edition, Défaire "
        "(Ctrl+Z) annule les dernières modifications.",
        "Outils, Vérification orthographique de la page... (F7) vérifie l'orthographe ; Ctrl+F7 vérifie tout "
        "l'hypertexte."}},
      {"Images, zones cliquables et tableaux",
       {"Insérer, Image/carte... (Ctrl+G) place une image GIF, JPEG, BMP ou PNG à l'endroit du curseur. Une "
        "image sélectionnée se déplace à la souris et se redimensionne par ses poignées ; un double clic ouvre "
        "ses propriétés (taille, bordure, texte alternatif, lien).",
        "Une zone cliquable est une partie d'image qui mène ailleurs : sélectionnez l'image, cliquez sur " +
            Bold("Zone +") + " dans la barre Images, placez et dimensionnez la zone, puis donnez-lui un lien avec " +
            Bold("Lien de zone") + ". " + Bold("Zone -") + " la supprime.",
        "Insérer, Tableau... (Ctrl+T) crée un tableau : nombre de lignes et de colonnes, largeur, bordure, "
        "couleur de fond. Chaque cellule contient du texte mis en forme, et même des images. La barre Tableau "
        "ajoute ou supprime des lignes et des colonnes.",
        "Album d'images, fichiers (F12) liste les images et fichiers de l'hypertexte et supprime ceux qui ne "
        "servent plus."}},
      {"Les liens entre les pages",
       {"Un hypertexte est un ensemble de pages reliées par des liens. Insérer, Nouvelle page... (Ctrl+Shift+N) "
        "ajoute une page ; sélectionnez ensuite un mot et choisissez Insérer, Lien... (Ctrl+F5) pour le relier à "
        "une page, à une adresse Internet ou à un fichier.",
        "Insérer, Lien Spécial... (F5) crée un lien vers la page précédente, la page suivante, la couverture, le "
        "sommaire ou la recherche. Une ancre (Shift+F5) marque un endroit précis d'une page vers lequel un lien "
        "peut conduire.",
        "En édition, un double clic sur un lien (ou F9) le suit ; en aperçu, un simple clic suffit. Alt+Left et "
        "Alt+Right reviennent à la page précédente ou suivante.",
        "Dans les propriétés de la page (Ctrl+F11), une page peut nommer une diapositive suivante et un délai : "
        "en aperçu, elle passe alors seule à la page suivante, comme dans la présentation du menu Aide."}},
      {"Exporter et prévisualiser dans un navigateur",
       {"Fichier, Enregistrer / exporter pages... (Ctrl+E) écrit l'hypertexte en pages HTML dans un dossier de "
        "votre choix, avec ses images et ses fichiers : c'est votre site, prêt à être publié.",
        "Publier, Page actuelle dans le navigateur par défaut (Ctrl+A) exporte la page affichée et l'ouvre dans "
        "votre navigateur ; Tous les hypertextes dans le navigateur par défaut fait de même pour tout "
        "l'hypertexte.",
        "Publier, Options HTML... règle ce que contiennent les pages exportées (jeu de caractères, boutons de "
        "navigation, noms des fichiers)."}},
      {"Publier par FTP",
       {"Publier, Configuration... enregistre les paramètres de votre hébergeur : serveur, utilisateur, mot de "
        "passe, dossier de départ et adresse du site. Vous pouvez garder plusieurs configurations.",
        "Publier, Publier sur l'Internet... (Ctrl+P) exporte l'hypertexte puis envoie les fichiers par FTP. Seules "
        "les pages modifiées depuis la dernière publication sont envoyées.",
        "Publier la page actuelle... n'envoie que la page affichée ; FTP générique... transfère des fichiers "
        "quelconques entre votre ordinateur et le serveur.",
        "Avant de publier, Outils, Vérifier avant publication... signale les liens cassés et les pages "
        "oubliées."}},
      {"Raccourcis clavier",
       {"- F1 : cette aide",
        "- Ctrl+N : nouvel hypertexte ; Ctrl+F12 : ouvrir ; Ctrl+S : enregistrer tout ; Alt+X : quitter",
        "- Ctrl+E : enregistrer / exporter pages ; Ctrl+P : publier sur l'Internet ; Ctrl+A : page actuelle dans "
        "le navigateur",
        "- Ctrl+Z ou Alt+Backspace : défaire ; Ctrl+X, Ctrl+C, Ctrl+V : couper, copier, coller (aussi Shift+Del, "
        "Ctrl+Ins, Shift+Ins)",
        "- Ctrl+B, Ctrl+I, Ctrl+U : gras, italique, souligné ; Ctrl+F6 : réappliquer la mise en forme",
        "- Ctrl+F : rechercher ; Ctrl+R : rechercher / remplacer ; F3, F4 : rechercher encore dans la page, "
        "dans l'hypertexte ; Ctrl+F3 : recherche par mot clé",
        "- Ctrl+G : image ; Ctrl+T : tableau ; Shift+F2 : symbole ; Ctrl+Shift+N : nouvelle page",
        "- Ctrl+F5 : lien ; F5 : lien spécial ; Shift+F5 : ancre ; F9 : suivre le lien",
        "- Ctrl+F11 : propriétés de la page ; Ctrl+K : mots clés ; F11 : lecture seule / aperçu",
        "- Alt+Left, Alt+Right : page précédente, suivante ; Ctrl++, Ctrl+- : page +1, page -1",
        "- F12 : album d'images ; Shift+F12 : toutes les pages ; F7, Ctrl+F7 : orthographe ; Alt+0 : fenêtres",
        "- Ctrl+F2 : sélectionner tout ; Ctrl+F10 : rechercher un fichier",
        "- Ctrl+Shift+F4 : coller une page d'un autre hypertexte ; Ctrl+Shift+F5 : coller d'un modèle",
        "- Shift+F6 : le texte sélectionné devient un lien vers l'adresse qu'il écrit ; Shift+F7 : un lien vers "
        "la page exportée du mot clé qu'il écrit"}},
  };
}

// A new hypertext with its title (UTF-8) and export prefix, written by us.
void Begin(TYKAset& doc, const char* title, const char* prefix) {
  // New() resets the document before the header is set. The title is converted, while the ASCII
  // author name is stored as it is.
  doc.New();
  doc.header().SetTitle(Utf8ToAnsi(title));
  doc.header().SetShort(hdr::kAuthors, 80, "Tolvane");
  doc.SetExpPrefix(prefix);
}

bool MakeHelp(const std::filesystem::path& out) {
  Maker m;
  TYKAset& doc = m.doc;
  Begin(doc, "Aide de Tolvane", "aide");

  // Rgb packs red into the low byte. For example, Rgb(0x1F, 0x4E, 0x8C) gives 0x8C4E1F.
  const uint32_t ink = Rgb(0x20, 0x20, 0x20), blue = Rgb(0x1F, 0x4E, 0x8C);
  TYKAoggetto* title = Style(doc, "Titre", 20, style_bits::kBold, blue, 2);
  TYKAoggetto* body = Style(doc, "Texte", 11, 0, ink);
  // The list style uses the same hanging indent as in make_demo: left 30, first line -18.
  TYKAoggetto* item = Style(doc, "Liste", 11, 0, ink, 0, 10);
  SetStyleValue(*item, FormatField::Left, 30);
  SetStyleValue(*item, FormatField::Indent, -18);
  TYKAoggetto* back = Style(doc, "Retour", 9, style_bits::kItalic, Rgb(0x60, 0x60, 0x60), 1);
  // Air between paragraphs, more under the titles.
  SetStyleValue(*body, FormatField::After, 6);
  SetStyleValue(*title, FormatField::After, 10);
  SetStyleValue(*back, FormatField::Before, 10);

  const uint32_t paper = Rgb(0xFA, 0xFA, 0xF5);
  // The summary is created first, then one page per topic in order, so pages[i] always belongs to
  // topics[i].
  TYKAtesto* summary = NewPage(doc, "Sommaire", paper, ink);
  const auto topics = HelpTopics();
  std::vector<TYKAtesto*> pages;
  for (const Topic& t : topics) pages.push_back(NewPage(doc, t.title, paper, ink));

  std::string cover = P(title, "Aide de Tolvane") +
                      P(body, "Tolvane crée des hypertextes : des pages reliées par des liens, que vous exportez en "
                              "site web et publiez sur Internet. Choisissez un sujet :");
  // Each entry is an empty item paragraph with the link appended, so the link is the item's whole
  // text.
  for (size_t i = 0; i < topics.size(); ++i) cover += P(item, "") + Link(pages[i], topics[i].title);
  cover += P(body, "Dans cette fenêtre, la case de recherche de la barre d'outils trouve un mot dans toute l'aide. "
                   "Pour revoir la présentation rapide, choisissez Afficher présentation... dans le menu d'aide.");
  summary->SetContentText(cover + '\0');

  for (size_t i = 0; i < topics.size(); ++i) {
    std::string text = P(title, topics[i].title);
    for (const std::string& para : topics[i].paragraphs)
      text += para.rfind("- ", 0) == 0 ? P(item, para.substr(2)) : P(body, para);
    // The back link goes into its own paragraph in the "Retour" style, which has extra space above
    // it.
    text += P(back, "") + Link(summary, "Retour au sommaire");
    pages[i]->SetContentText(text + '\0');
  }
  // The summary serves as both the cover and the summary page.
  doc.SetCoverPage(summary->ObjectId());
  doc.SetSummaryPage(summary->ObjectId());

  // The page tree: the summary, then the topics.
  TYKAorderedTree tree(doc, testoHtml);
  tree.Load();
  TreeNode* root = tree.Root();
  while (root && !root->children.empty()) tree.Delete(root->children.front().get());
  tree.NewObjectNode(root, summary->ObjectId());
  TreeNode* chapter = tree.NewChapter(root, Utf8ToAnsi("Sujets"));
  for (TYKAtesto* p : pages) tree.NewObjectNode(chapter, p->ObjectId());
  tree.Store();
  return Save(doc, out);
}

// ---- the quick presentation

struct Slide {
  const char* title;
  std::vector<std::string> lines;
  uint32_t background, ink;
};

bool MakePresentation(const std::filesystem::path& out) {
  Maker m;
  TYKAset& doc = m.doc;
  Begin(doc, "Présentation de Tolvane", "presentation");

  const uint32_t white = Rgb(0xFF, 0xFF, 0xFF), dark = Rgb(0x18, 0x18, 0x30);
  const std::vector<Slide> slides = {
      {"Bienvenue dans Tolvane",
       {"L'éditeur d'hypertextes", "Des pages, des liens, un site web"},
       Rgb(0x1F, 0x4E, 0x8C), white},
      {"Des pages et des objets",
       {"Écrivez et mettez en forme comme dans un traitement de texte",
        "Ajoutez images, zones cliquables, tableaux et formulaires"},
       Rgb(0xFF, 0xF4, 0xD6), dark},
      {"Des liens",
       {"Reliez les pages entre elles d'un clic", "Ancres, liens spéciaux, adresses Internet",
        "L'aperçu (F11) montre l'hypertexte comme le lecteur le verra"},
       Rgb(0xE3, 0xF2, 0xE1), dark},
      {"L'exportation",
       {"Ctrl+E écrit votre hypertexte en pages HTML", "Ctrl+A l'ouvre dans votre navigateur"},
       Rgb(0xF3, 0xE5, 0xF5), dark},
      {"La publication",
       {"Ctrl+P envoie votre site par FTP", "Seules les pages modifiées repartent"},
       Rgb(0xE1, 0xEE, 0xFA), dark},
      {"Appuyez sur F1 pour l'aide",
       {"Bon travail avec Tolvane !"},
       Rgb(0x8C, 0x2F, 0x1F), white},
  };
  std::vector<TYKAtesto*> pages;
  for (const Slide& s : slides) {
    TYKAtesto* p = NewPage(doc, s.title, s.background, s.ink);
    // pages.size() is 0 for the first slide, so styles are named from "Titre 1" and "Texte 1".
    // Each slide gets its own pair because the colour follows that slide's ink. Before 100 pushes
    // the title down the page.
    TYKAoggetto* big = Style(doc, ("Titre " + std::to_string(pages.size() + 1)).c_str(), 32, style_bits::kBold, s.ink, 2);
    TYKAoggetto* line = Style(doc, ("Texte " + std::to_string(pages.size() + 1)).c_str(), 16, 0, s.ink, 2);
    SetStyleValue(*big, FormatField::Before, 100);
    SetStyleValue(*big, FormatField::After, 24);
    SetStyleValue(*line, FormatField::After, 8);
    std::string text = P(big, s.title);
    for (const std::string& l : s.lines) text += P(line, l);
    p->SetContentText(text + '\0');
    pages.push_back(p);
  }
  // Each slide names the next one, a few seconds later; the last one stays.
  for (size_t i = 0; i + 1 < pages.size(); ++i) {
    pages[i]->SetI32(page_rec::kNextScene, pages[i + 1]->ObjectId());
    pages[i]->SetU16(page_rec::kNextSceneDelay, 4);
  }
  doc.SetCoverPage(pages.front()->ObjectId());
  return Save(doc, out);
}

}  // namespace

// Exit code 2 means wrong usage and 1 means a document was not made. If the help fails, the
// presentation is not tried.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_help OUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  // A failure here is ignored and shows up as a failed save.
  std::filesystem::create_directories(folder, ec);
  if (!MakeHelp(folder / "indexTLV.yka")) return 1;
  if (!MakePresentation(folder / "demoSTD.yka")) return 1;
  return 0;
}
