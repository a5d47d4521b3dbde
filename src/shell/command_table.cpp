/*
 * Holds the program's commands as static tables: menu rows, the main menu bar, toolbars, context
 * menus and extra key bindings. Each table is built once on first use and handed out by const
 * reference. Rows and toolbar buttons name their handler as a string, so several entries can share
 * one handler. A row names its parent: a main menu, a submenu row, or nothing for rows only
 * context menus use. Context menus list entries by name, with "-" for a separator. FindCommandRow,
 * FindMainMenu and HandlerNames search these tables linearly.
 */
#include "shell/command_table.h"

#include <algorithm>

namespace tolvane {

namespace {

// A, E and P are short names for ShownIn::Always, Edit and Preview; they only keep the rows below
// on one line each.
constexpr ShownIn A = ShownIn::Always;
constexpr ShownIn E = ShownIn::Edit;
// P is used by a single row, the reload-page entry; every other row and button is A or E.
constexpr ShownIn P = ShownIn::Preview;

// A command row that is, by default, shown in every mode and not checkable. An empty shortcut
// gives the command no key of its own. An empty parent, as in the rows at the end of the table,
// puts it under no menu of this table, and context menus reach such rows by name.
CommandRow Cmd(std::string_view name, std::string_view caption, std::string_view shortcut, std::string_view parent,
               std::string_view handler, ShownIn shown = A, bool checkable = false) {
  // The fields follow CommandRow's order, so a Cmd call's arguments land in the same positions as
  // the aggregate's members.
  return {EntryKind::Command, name, caption, shortcut, parent, handler, shown, checkable};
}
// A separator has no caption, shortcut or handler, but it keeps a name so it can be found.
// PopupMenuChPag lists "N39" and PopupMenuCus lists "NCus", and several separators mark where
// entries made at run time go.
CommandRow Sep(std::string_view name, std::string_view parent, ShownIn shown = A) {
  return {EntryKind::Separator, name, "", "", parent, "", shown, false};
}
// A submenu row has a caption but no shortcut or handler. Its own name is the parent the rows
// under it give: "Copertina2" sits in "Collegamentospecialevelocea1". A context menu can also list
// it, as PopupMenuCorniceUnica does with "Collegamentospecialevelocea5".
CommandRow Sub(std::string_view name, std::string_view caption, std::string_view parent, ShownIn shown = A) {
  return {EntryKind::Submenu, name, caption, "", parent, "", shown, false};
}

// A toolbar button, defaulting like Cmd to always shown and not checkable. Its handler is the same
// kind of name a row carries, so "NewButton" and the row "FileNewItem" both name "FileNew" and
// appear once in HandlerNames.
ToolEntry Btn(std::string_view name, std::string_view caption, std::string_view handler, ShownIn shown = A,
              bool checkable = false) {
  return {ToolKind::Button, name, caption, handler, shown, checkable};
}
// A toolbar slot holding a control rather than a button. It has no handler, so HandlerNames skips
// it; it is always shown and never checkable.
ToolEntry Wdg(std::string_view name, std::string_view caption) { return {ToolKind::Widget, name, caption, "", A, false}; }
// Every gap has an empty name and handler, so gaps cannot be told apart by name and add nothing to
// HandlerNames.
ToolEntry Gap() { return {ToolKind::Separator, "", "", "", A, false}; }

// Rows are grouped by parent in the order BuildMenus lists the main menus (file, edit, search, the
// five object menus, insert, format, hypertext, publish, tools, help), followed by the rows for
// context menus alone. Within a group, each row follows the one above it.
std::vector<CommandRow> BuildRows() {
  // Several rows share a handler. "DiPagina1Click" serves the page properties, slides, meta, HEAD,
  // header/footer and header-properties rows. Both paste-from entries use "Incollapaginada1Click",
  // Page +1 and Page -1 both use "Pagina11Click", and the file menu's page list uses
  // "Cancellapagine1Click", like the delete-pages row. A shortcut is a key name with "+"-joined
  // modifiers, so "Ctrl++" is Ctrl with the plus key.
  return {
      // ---- File
      Cmd("FileNewItem", "&Nouvel hypertexte", "Ctrl+N", "FileMenu", "FileNew"),
      Cmd("Nuovoda1", "N&ouveau à partir de...", "", "FileMenu", "Nuovoda1Click"),
      Cmd("FileOpenItem", "&Ouvrir...", "Ctrl+F12", "FileMenu", "FileOpen"),
      Cmd("Importa1", "&Importer pages...", "", "FileMenu", "Importa1Click", E),
      Cmd("Nuovapagina2", "Ajouter une nouvelle page", "", "FileMenu", "NuovaPaginaClick", E),
      Cmd("Trovafile1", "Rechercher &fichier...", "Ctrl+F10", "FileMenu", "Trovafile1Click"),
      Sep("N1", "FileMenu"),
      Cmd("FileSaveItem", "&Enregistrer tout", "Ctrl+S", "FileMenu", "FileSave", E),
      Cmd("Esporta1", "Enregistrer / e&xporter pages...", "Ctrl+E", "FileMenu", "BFileExportClick"),
      Cmd("FileSaveAsItem", "Enregistrer &comme...", "", "FileMenu", "FileSaveAs", E),
      Cmd("Salvacomemodello1", "Enregistrer tout comme modèle...", "", "FileMenu", "Salvacomemodello1Click", E),
      Cmd("Listapagine1", "&Toutes les pages...", "", "FileMenu", "Cancellapagine1Click", E),
      Sep("N2", "FileMenu"),
      Cmd("Impostastampante1", "Configuration de l'&imprimante...", "", "FileMenu", "Impostastampante1Click"),
      Cmd("Impostamargini1", "Configuration des &marges...", "", "FileMenu", "Impostamargini1Click"),
      Cmd("FilePrintItem", "&Imprimer...", "", "FileMenu", "FilePrint"),
      Cmd("Stampatutte1", "Imprimer tout", "", "FileMenu", "Stampatutte1Click"),
      Sep("N3", "FileMenu"),
      Cmd("FileExitItem", "&Quitter", "Alt+X", "FileMenu", "FileExit"),
      Sep("Nrecent", "FileMenu"),  // the recent files follow it

      // ---- Edit
      Cmd("EditUndoItem", "&Défaire", "Alt+Backspace", "EditMenu", "UndoButtonClick", E),
      Cmd("EditCutItem", "Co&uper", "Shift+Del", "EditMenu", "EditCut", E),
      Cmd("EditCopyItem", "&Copier", "Ctrl+Ins", "EditMenu", "EditCopy"),
      Cmd("EditPasteItem", "C&oller", "Shift+Ins", "EditMenu", "EditPaste", E),
      Sep("N4", "EditMenu"),
      Cmd("Incollapaginada1", "Coller la page à partir...", "Ctrl+Shift+F4", "EditMenu", "Incollapaginada1Click", E),
      Cmd("Pastefromtemplate1", "Coller d'un modèle...", "Ctrl+Shift+F5", "EditMenu", "Incollapaginada1Click", E),
      Cmd("Copytotemplate1", "Copier comme modèle...", "", "EditMenu", "Copytotemplate1Click"),
      Sep("N5", "EditMenu"),
      Cmd("Selezionabrano1", "&Sélectionner tout", "Ctrl+F2", "EditMenu", "Selezionabrano1Click"),

      // ---- Search
      Cmd("Cercasostituisci1", "&Rechercher...", "Ctrl+F", "Cerca1", "Cercasostituisci1Click"),
      Cmd("CercaSostituisci2", "Rechercher / &Remplacer...", "Ctrl+R", "Cerca1", "CercaSostituisci2Click", E),
      Cmd("Ripetiultimaricerca1", "Rechercher encore dans la p&age", "F3", "Cerca1", "Ripetiultimaricerca1Click"),
      Cmd("Ripetinelltolvanetesto1", "Rechercher encore dans l'&hypertexte", "F4", "Cerca1",
          "Ripetinelltolvanetesto1Click"),
      Cmd("CercaKey1", "Recherche par mot &clé...", "Ctrl+F3", "Cerca1", "CercaKeyButtonClick"),

      // ---- the object menus
      Cmd("ProprietaFloating1", "&Propriétés...", "", "Cornicelibera1", "ProprietaFloatingClick"),
      Cmd("EditaFloating1", "&Editer...", "", "Cornicelibera1", "EditaFloatingClick"),
      Cmd("PrecedenteFloat1", "P&récédent...", "", "Cornicelibera1", "PrecedenteFloatClick"),
      Cmd("ProprietaBottoni1", "&Propriétés...", "", "Bottone2", "ProprietaBottoniClick"),
      Cmd("SeguicollegamentoBtn1", "Suivre le &lien...", "", "Bottone2", "SeguicollegamentoBtnClick"),
      Cmd("ProprietaSemplice1", "&Propriétés...", "", "Oggetto1", "ProprietaSempliceClick"),
      Cmd("ProprietImmag1", "&Propriétés...", "", "Immagine2", "ProprietImmag1Click"),
      Cmd("AddClickZone1", "&Ajouter une zone cliquable", "", "Immagine2", "AddClickZoneClick"),
      Cmd("Img100perc", "100%", "", "Immagine2", "Img100percClick"),
      Cmd("Img50perc", "50%", "", "Immagine2", "Img50percClick"),
      Cmd("EditaImg1", "&Editer...", "", "Immagine2", "EditaImgClick"),
      Sub("PluginImg1", "Plug-ins", "Immagine2"),
      Sep("N6", "Immagine2"),
      Cmd("LinkImmagine1", "&Définir un lien...", "", "Immagine2", "LinkImmagineClick"),
      Cmd("DefCollSpecImage1", "Dé&finir un lien spécial...", "", "Immagine2", "DefCollSpecImageClick"),
      Cmd("ProprietaLinkImage1", "Propriétés du &lien...", "", "Immagine2", "DefCollSpecImageClick"),
      Cmd("Segui1", "Suivre le &lien", "", "Immagine2", "Segui1Click"),
      Cmd("Removelink1", "Supprime&r le lien", "", "Immagine2", "Removelink1Click"),
      Cmd("ProprietaTabella1", "Propriétés du &Tableau/des cellules...", "", "Tabella2", "ProprietaTabellaClick"),
      Sep("N7", "Tabella2"),
      Cmd("Aggiungiriga1", "Ajouter une li&gne", "", "Tabella2", "Aggiungiriga1Click"),
      Cmd("Eliminariga1", "Supprimer la lig&ne", "", "Tabella2", "Eliminariga1Click"),
      Cmd("Aggiungicolonna1", "Ajouter une co&lonne", "", "Tabella2", "Aggiungicolonna1Click"),
      Cmd("Eliminacolonna1", "Supprimer la col&onne", "", "Tabella2", "Eliminacolonna1Click"),
      Cmd("Aggiungi1", "&Ajouter...", "", "Tabella2", "Aggiungi1Click"),
      Sep("N8", "Tabella2"),
      Cmd("Selezionatabella1", "&Selectionner un tableau", "", "Tabella2", "Selezionatabella1Click"),
      Cmd("Selezionatutto3", "&Selectionner le texte dans une cellule", "", "Tabella2", "Selezionatutto3Click"),

      // ---- Insert
      Cmd("Simbolo1", "&Symbole...", "Shift+F2", "Inserisci1", "Simbolo1Click"),
      Cmd("Filesditesto1", "Fichiers te&xte...", "", "Inserisci1", "Importa1Click"),
      Sep("N9", "Inserisci1"),
      Cmd("Immagine1", "&Image/carte...", "Ctrl+G", "Inserisci1", "ImageButtonClick"),
      Cmd("Imagemapfloating1", "&Image/carte... (flottante)", "", "Inserisci1", "ImageButtonClick"),
      Cmd("Tabella1", "&Tableau...", "Ctrl+T", "Inserisci1", "TableButtonClick"),
      Cmd("Corniceindipendente1", "&Frame/Cadre indépendant...", "", "Inserisci1", "FloatingButtonClick"),
      Cmd("Animazione1", "&Animation / son / vidéo...", "", "Inserisci1", "AniButtonClick"),
      Cmd("EmbedpluginactiveX1", "&Embed/Java/activeX...", "", "Inserisci1", "EmbedpluginactiveX1Click"),
      Cmd("Flash1", "Flash...", "", "Inserisci1", "Flash1Click"),
      Cmd("Componentepersonalizzato1", "&Composant personnalisé...", "", "Inserisci1",
          "Componentepersonalizzato1Click"),
      Sep("N10", "Inserisci1"),
      Cmd("Marcatorediiniziomodulo1", "&Marqueur de début du formulaire...", "", "Inserisci1",
          "Marcatorediiniziomodulo1Click"),
      Cmd("Elementodimodulo1", "E&lément de formulaire...", "", "Inserisci1", "InputsButtonClick"),
      Cmd("Bottone1", "&Bouton...", "", "Inserisci1", "ButtonButtonClick"),
      Sep("N11", "Inserisci1"),
      Cmd("Diapositive1", "&Diapositives...", "", "Inserisci1", "DiPagina1Click"),
      Cmd("Meta1", "&Méta...", "", "Inserisci1", "DiPagina1Click"),
      Cmd("JavascriptVBscriptadiniziopagina1", "En &début de page (HEAD)...", "", "Inserisci1", "DiPagina1Click"),
      Sub("PluginText1", "Plug-ins &texte", "Inserisci1"),
      Sub("PluginObj1", "Plug-ins &objet", "Inserisci1"),
      Sub("Pluginlink1", "Plug-ins &lien", "Inserisci1"),
      Sep("N12", "Inserisci1"),
      Cmd("Collegamentoautoreferente1", "Lien autoré&férencé", "Shift+F6", "Inserisci1",
          "Collegamentoautoreferente1Click"),
      Cmd("Collegamentoautokey1", "Lien autoré&férencé key", "Shift+F7", "Inserisci1",
          "Collegamentoautoreferente1Click"),
      Cmd("Nuovapagina1", "&Nouvelle page...", "Ctrl+Shift+N", "Inserisci1", "NuovaPaginaClick"),
      Cmd("Ancora1", "Anc&re", "Shift+F5", "Inserisci1", "Ancora1Click"),
      Cmd("Emaillink1", "Lien Email...", "", "Inserisci1", "Emaillink1Click"),
      Cmd("Collegamento1", "&Lien...", "Ctrl+F5", "Inserisci1", "LinkButtonClick"),
      Cmd("Collegamentospeciale1", "Lien &Spécial...", "F5", "Inserisci1", "Collegamentospeciale1Click"),
      Cmd("Linktoshoppingcart1", "Lien vers &panier...", "", "Inserisci1", "Collegamentospeciale1Click"),
      Sub("Collegamentospecialevelocea1", "&Lien spécial rapide vers ", "Inserisci1", E),
      Cmd("Copertina2", "Jaquette", "", "Collegamentospecialevelocea1", "Copertina2Click"),
      Sep("N38", "Collegamentospecialevelocea1"),  // the visited pages follow it

      // ---- Format
      Cmd("Police1", "&Police...", "", "Formato1", "SelectFont"),
      Sep("N13", "Formato1"),
      Cmd("Normale1", "N&ormal", "", "Formato1", "Normale1Click"),
      Cmd("Apice1", "&Superscript", "", "Formato1", "Apice1Click"),
      Cmd("Pedice1", "S&ubscript", "", "Formato1", "Pedice1Click"),
      Sep("N14", "Formato1"),
      Cmd("Stili1", "&Styles...", "", "Formato1", "StyleParButtonClick"),
      Cmd("Stileparagrafo1", "S&tyle de paragraphe...", "", "Formato1", "Stileparagrafo1Click"),
      Cmd("Nuovostile1", "&Nouveau style...", "", "Formato1", "Nuovostile1Click"),
      Cmd("Riformatta1", "&Réappliquer la mise en forme", "Ctrl+F6", "Formato1", "Riformatta1Click"),
      Sep("N15", "Formato1"),
      Cmd("Proprietcollegamento2", "&Propriétés des liens...", "", "Formato1", "Proprietcollegamento2Click"),
      Cmd("Seguicollegamentodoppioclic1", "Suivre le lien (double clic)", "F9", "Formato1",
          "Seguicollegamentodoppioclic1Click"),
      Cmd("Removelink4", "Supprime&r le lien", "", "Formato1", "Removelink4Click"),
      Sep("N16", "Formato1"),
      Cmd("DiPagina1", "Propriétés de la &page, du fond...", "Ctrl+F11", "Formato1", "DiPagina1Click"),
      Cmd("Caricadisposizionecornici2", "Charger un jeu de cadres/frames...", "", "Formato1",
          "Caricadisposizionecornici2Click"),
      Cmd("PropCorn1", "Gestion &avancée des cadres/frames...", "", "Formato1", "PropCornClick"),
      Cmd("Intestazione1", "&En-tête et pieds de pages...", "", "Formato1", "DiPagina1Click"),

      // ---- Hypertext
      Cmd("Proprietatolvanetesto1", "&Propriétés de l'hypertexte actuel...", "", "Tolvanetesto1",
          "Proprietatolvanetesto1Click", E),
      Cmd("Parolechiave1", "&Mots clés...", "Ctrl+K", "Tolvanetesto1", "KeyPageButtonClick", E),
      Sep("N17", "Tolvanetesto1"),
      Cmd("Copertina1", "&Couverture", "", "Tolvanetesto1", "CoverButtonClick"),
      Cmd("Sommario1", "C&ontenu", "", "Tolvanetesto1", "SummaryButtonClick"),
      Cmd("Sololettura1", "Lecture &seule / Aperçu", "F11", "Tolvanetesto1", "Sololettura1Click", A, true),
      Cmd("Mostracornici1", "&Montrer les cadres/frames", "", "Tolvanetesto1", "Mostracornici1Click", E, true),
      Cmd("Ricaricapagina1", "&Recharger la page", "", "Tolvanetesto1", "Ricaricapagina1Click", P),
      Sep("N18", "Tolvanetesto1"),
      Cmd("Indietro1", "Page &précédente", "Alt+Left", "Tolvanetesto1", "BPrecedenteClick"),
      Cmd("Avanti1", "Page &Suivante", "Alt+Right", "Tolvanetesto1", "BseguenteClick"),
      Cmd("Pagina11", "Page +1", "Ctrl++", "Tolvanetesto1", "Pagina11Click", E),
      Cmd("Pagina12", "Page -1", "Ctrl+-", "Tolvanetesto1", "Pagina11Click", E),
      Sub("Vaiapagina1", "&Aller à la page", "Tolvanetesto1", E),
      Cmd("Sceglidaanteprima1", "&Sélectionner la page depuis la prévisualisation...", "", "Vaiapagina1",
          "ScegliDaAnteprima1Click"),
      Sep("N37", "Vaiapagina1"),  // the visited pages follow it
      Cmd("Cancellapagine1", "&Supprimer les pages...", "", "Tolvanetesto1", "Cancellapagine1Click", E),
      Cmd("AddShowremarks1", "Add/Show remar&ks", "", "Tolvanetesto1", "AddShowremarks1Click", A, true),
      Cmd("Albumimmaginiefiles1", "Album d'&images, fichiers - gestion / suppression...", "F12", "Tolvanetesto1",
          "Albumimmaginiefiles1Click", E),
      Cmd("Paginedelltolvanetesto1", "Toutes les pages h&ypertextes...", "Shift+F12", "Tolvanetesto1",
          "ScegliDaAnteprima1Click", E),

      // ---- Publish
      Cmd("Pubblicatolvanetestoinrete2", "&Publier sur l'Internet...", "Ctrl+P", "Internet1",
          "Pubblicatolvanetestoinrete2Click"),
      Cmd("Pubblicapaginacorrenteinrete1", "Publier la pa&ge actuelle...", "", "Internet1",
          "Pubblicapaginacorrenteinrete1Click"),
      Cmd("FTPgenerico1", "&FTP générique...", "", "Internet1", "PubblicaYKAtramiteFTP1Click"),
      Sep("N19", "Internet1"),
      Cmd("HTMLoptions1", "Options &HTML...", "", "Internet1", "HTMLoptions1Click"),
      Cmd("Configurazioni1", "&Configuration...", "", "Internet1", "Configurazioni1Click"),
      Sep("N20", "Internet1"),
      Cmd("Correntepagina1", "Page &actuelle dans le navigateur par défaut", "Ctrl+A", "Internet1",
          "Correntepagina1Click"),
      Cmd("Tuttoltolvanetesto1", "&Tous les hypertextes dans le navigateur par défaut", "", "Internet1",
          "Tuttoltolvanetesto1Click"),
      Cmd("Html3", "&Html...", "", "Internet1", "Html3Click"),
      Cmd("Opzioni2", "&Options et navigateurs...", "", "Internet1", "Opzioni2Click"),
      Sep("N28", "Internet1"),  // the preview browsers follow it
      Cmd("Esportapagine1", "&Exporter pages...", "", "Internet1", "BFileExportClick"),

      // ---- Tools
      Cmd("Controlloortografia1", "Vérification orthographique de la &page...", "F7", "Opzioni1",
          "Controlloortografia1Click"),
      Cmd("Controlloortografiatolvanetesto1", "Vérification orthographique de l'&hypertexte...", "Ctrl+F7",
          "Opzioni1", "Controlloortografiatolvanetesto1Click"),
      Cmd("Wordcount1", "Statistiques / Compter mots...", "", "Opzioni1", "Wordcount1Click"),
      Cmd("Cercalinks1", "Rechercher les &liens...", "", "Opzioni1", "Cercalinks1Click"),
      Cmd("Verificapubblicazione1", "&Vérifier avant publication...", "", "Opzioni1",
          "Verificapubblicazione1Click"),
      Sep("N21", "Opzioni1"),
      Cmd("Toolbars1", "Barre d'&outils...", "", "Opzioni1", "Toolbars1Click"),
      Cmd("Finestre1", "&Fenêtres...", "Alt+0", "Opzioni1", "Finestre1Click"),
      Sep("N22", "Opzioni1"),
      Cmd("Opzionidelprogramma1", "Options du &Programme...", "", "Opzioni1", "Opzionidelprogramma1Click"),
      Cmd("Emailoptions1", "Options E&mail...", "", "Opzioni1", "Emailoptions1Click"),
      Cmd("Skin1", "&Aspect", "", "Opzioni1", "Skin1Click"),

      // ---- Help
      Cmd("HelpAboutItem", "&Info...", "", "HelpMenu", "HelpAbout"),
      Cmd("Mostrademo1", "Afficher &présentation...", "", "HelpMenu", "Mostrademo1Click"),
      Cmd("Help1", "&Aide...", "F1", "HelpMenu", "Help1Click"),
      Cmd("Esempiineditor1", "Exemples (dans l'editeur)...", "", "HelpMenu", "Esempiineditor1Click"),
      Sep("N23", "HelpMenu"),
      Cmd("Support1", "&Forum (en ligne)", "", "HelpMenu", "Support1Click"),
      Cmd("Helponline1", "Ai&de (en ligne)", "", "HelpMenu", "Helponline1Click"),
      Cmd("Contactus1", "Ecrivez nous (en ligne)...", "", "HelpMenu", "Contactus1Click"),

      // ---- entries of the context menus alone
      Cmd("ScegliPaginaCornice1", "C&hoisir la page du cadre...", "", "", "ScegliPaginaCorniceClick", E),
      Cmd("EditaCornice1", "&Editer le cadre (frame)...", "", "", "EditaCorniceClick", E),
      Cmd("SalvaDispCornici1", "Enregistrer le jeu de &cadres...", "", "", "SalvaDispCorniciClick", E),
      Cmd("CaricaDispCornici1", "&Charger le jeu de cadres/frames...", "", "", "Caricadisposizionecornici2Click", E),
      Cmd("CopiaSfondo1", "Copier le &fond", "", "", "CopiaSfondoClick"),
      Cmd("PrimoPiano1", "&Premier plan", "", "", "PrimoPianoClick", E),
      Cmd("Sfondo1", "&Arrière-plan", "", "", "SecondoPianoClick", E),
      Cmd("LinkZona1", "&Définir un lien...", "", "", "LinkZoneClick", E),
      Cmd("LinkUltimaAncora1", "Définir le lien vers la dernière ancre insérée", "", "", "LinkUltimaAncoraClick", E),
      Cmd("CancellaZona1", "&Supprimer la zone", "", "", "CancelClickZoneClick", E),
      Cmd("ProprietaHeader1", "&Propriétés...", "", "", "DiPagina1Click", E),
      Cmd("VaiHeader1", "Aller à l'&en-tête", "", "", "VaiHeaderClick"),
      Cmd("VaiFooter1", "Aller au pied de &page", "", "", "VaiFooterClick"),
      Cmd("ScegliPagina2", "&Aller à la page...", "", "", "ScegliDaAnteprima1Click"),
      Sep("N39", ""),  // the visited pages follow it
      Sub("Collegamentospecialevelocea5", "&Lien spécial rapide vers ", "", E),
      Cmd("Copertina3", "Jaquette", "", "Collegamentospecialevelocea5", "Copertina2Click"),
      Sep("N50", "Collegamentospecialevelocea5"),  // the visited pages follow it
      Cmd("IgnoraTutto1", "&Ignorer tout", "", "", "IgnoraTuttoClick"),
      Cmd("AggiungiParola1", "&Ajouter au dictionnaire", "", "", "AggiungiParolaClick"),
      Sep("NCus", ""),  // the library's prototypes come before it
  };
}

// The main menu bar in order. Each name here is a parent that rows give. The five menus with a
// fourth field are the object menus (free frame, button, object, image, table), which are
// edit-only like insert, format, publish and tools. The file, edit, search, hypertext and help
// menus keep the default shown-in value.
std::vector<MenuDef> BuildMenus() {
  // Every menu listed here has rows pointing to it; the parents "" and submenu names are not bar
  // menus, so FindMainMenu returns nullptr for them.
  return {
      {"FileMenu", "&Fichier"},
      {"EditMenu", "&Editer"},
      {"Cerca1", "&Rechercher"},
      {"Cornicelibera1", "Cadre (frame) &indépendant", E, true},
      {"Bottone2", "&Bouton", E, true},
      {"Oggetto1", "&Objet", E, true},
      {"Immagine2", "&Image", E, true},
      {"Tabella2", "T&ableau", E, true},
      {"Inserisci1", "&Insérer", E},
      {"Formato1", "Fo&rmat", E},
      {"Tolvanetesto1", "Hyperte&xte"},
      {"Internet1", "&Publier", E},
      {"Opzioni1", "&Outils", E},
      {"HelpMenu", "&? - Aide"},
  };
}

// Each toolbar gives a name, a caption, a flag, its entries from first to last and, for the
// format, page and insertion bars, a second flag. The history bar holds only one widget.
std::vector<ToolbarDef> BuildToolbars() {
  // Buttons reuse row handlers, sometimes under another row's name. "BpropPagina" runs
  // "DiPagina1Click", "StyleParButton" runs "Stileparagrafo1Click", the four alignment buttons
  // share "AlignButtonClick", and bullets and numbers share "BulletsButtonClick". "UndoDropClick"
  // and "CustomButtonClick" appear on no row.
  return {
      {"ToolbarFile", "Principal", false,
       {Btn("BPrecedente", "Précédente", "BPrecedenteClick"), Btn("Bseguente", "Suivante", "BseguenteClick"), Gap(),
        Btn("NewButton", "Nouveau", "FileNew", E), Btn("BFileOpen", "Ouvrir", "FileOpen"),
        Btn("BfileSave", "Enregistrer", "FileSave", E), Btn("BFileExport", "Exporter", "BFileExportClick", E),
        Btn("PrintButton", "Imprimer", "FilePrint"), Gap(),
        Btn("EditButton", "Editer / Prévisualiser", "EditButtonClick", A, true),
        Btn("CoverButton", "Couverture", "CoverButtonClick"), Btn("CercaKeyButton", "Mot clé", "CercaKeyButtonClick"),
        Btn("BInternet", "Publier", "Pubblicatolvanetestoinrete2Click", E)}},
      {"ToolbarHistory", "Pages parcourues", false, {Wdg("HistoryCombo", "Pages parcourues")}},
      {"ToolbarFormato", "Format", true,
       {Btn("FontButton", "Police", "SelectFont"), Btn("BoldButton", "G", "BoldButtonClick", A, true),
        Btn("ItalicButton", "I", "ItalicButtonClick", A, true), Btn("LinkButton", "Lien", "LinkButtonClick", A, true),
        Wdg("FontName", "Police"), Wdg("FontColor", "Couleur"), Wdg("FontSize", "Taille")},
       true},
      {"ToolbarParag", "Paragraphes", true,
       {Btn("StyleParButton", "Style", "Stileparagrafo1Click"), Btn("LeftAlign", "Gauche", "AlignButtonClick", A, true),
        Btn("CenterAlign", "Centré", "AlignButtonClick", A, true),
        Btn("RightAlign", "Droite", "AlignButtonClick", A, true), Btn("Justify", "Justifié", "AlignButtonClick", A, true),
        Btn("BulletsButton", "Puces", "BulletsButtonClick", A, true),
        Btn("NumberButton", "Numéros", "BulletsButtonClick", A, true),
        Btn("RiduciRientroButton", "Retrait -", "RiduciRientroButtonClick"),
        Btn("AumentaRientroButton", "Retrait +", "AumentaRientroButtonClick"), Wdg("ParStyle", "Style")}},
      {"ToolbarEdit", "Page", true,
       {Btn("BfileImport", "Importer", "Importa1Click"), Gap(), Btn("CutButton", "Couper", "EditCut"),
        Btn("CopyButton", "Copier", "EditCopy"), Btn("PasteButton", "Coller", "EditPaste"),
        Btn("UndoButton", "Défaire", "UndoButtonClick"), Btn("UndoDrop", "▾", "UndoDropClick"), Gap(),
        Btn("NestedButton", "Cadres", "Mostracornici1Click", A, true),
        Btn("NuovaPagina", "Nouvelle page", "NuovaPaginaClick"), Btn("KeyPageButton", "Mots clés", "KeyPageButtonClick"),
        Btn("PropCorn", "Gestion des cadres", "PropCornClick"), Btn("BpropPagina", "Propriétés", "DiPagina1Click"),
        Wdg("PageNumber", "Numéro de page")},
       true},
      {"ToolbarInserimenti", "Insertions", true,
       {Btn("ImageButton", "Image", "ImageButtonClick"), Btn("TableButton", "Tableau", "TableButtonClick"),
        Btn("InputsButton", "Formulaire", "InputsButtonClick"), Btn("ButtonButton", "Bouton", "ButtonButtonClick"),
        Btn("AniButton", "Multimédia", "AniButtonClick"), Btn("FloatingButton", "Cadre", "FloatingButtonClick"),
        Btn("CustomButton", "Composants", "CustomButtonClick")},
       true},
      {"ToolBarImage", "Images", true,
       {Btn("ImageProp", "Propriétés", "ProprietImmag1Click"), Btn("LinkImmagine", "Lien", "LinkImmagineClick"),
        Btn("AddClickZone", "Zone +", "AddClickZoneClick"), Btn("CancelClickZone", "Zone -", "CancelClickZoneClick"),
        Btn("SecondoPiano", "Arrière-plan", "SecondoPianoClick"), Btn("PrimoPiano", "Premier plan", "PrimoPianoClick"),
        Btn("LinkZone", "Lien de zone", "LinkZoneClick"), Btn("BEditImage", "Editer", "EditaImgClick")}},
      {"ToolbarFloating", "Cadres/frames indépendant", true,
       {Btn("FloatProp", "Propriétés", "ProprietaFloatingClick"), Btn("FloatEdit", "Editer", "EditaFloatingClick"),
        Btn("FloatPrevious", "Précédent", "PrecedenteFloatClick")}},
      {"ToolbarTable", "Tableau", true,
       {Btn("TableProp", "Propriétés", "ProprietaTabellaClick"), Btn("AddCol", "Colonne +", "Aggiungicolonna1Click"),
        Btn("AddRow", "Ligne +", "Aggiungiriga1Click"), Btn("BaggInTab", "Ajouter", "Aggiungi1Click"),
        Btn("CancColonna", "Colonne -", "Eliminacolonna1Click"), Btn("CancRiga", "Ligne -", "Eliminariga1Click")}},
  };
}

// The link popup's entries are written once and used by both link popups. The views point at
// string literals, which outlive this function, so copying them into each ContextMenuDef keeps
// them valid.
std::vector<ContextMenuDef> BuildContextMenus() {
  const std::vector<std::string_view> linkMenu = {
      "Proprietcollegamento2", "Seguicollegamentodoppioclic1", "Removelink4", "-", "EditCutItem", "EditCopyItem",
      "EditPasteItem", "-", "DiPagina1", "CaricaDispCornici1", "-", "Selezionabrano1", "CopiaSfondo1"};
  // An entry is "-" for a separator, or else a name from the other tables. It is usually a row, a
  // separator row or a submenu row of BuildRows, but "Inserisci1" in PopupMenuCorniceUnica is a
  // main menu of BuildMenus. PopupMenuSemplice and PopupMenuInput list the same entries. Renaming
  // a row means changing each popup that lists it, since names are matched as plain strings.
  return {
      {"PopupMenuCorniceFiglia",
       {"DiPagina1", "ScegliPaginaCornice1", "EditaCornice1", "-", "EditCutItem", "EditCopyItem", "EditPasteItem", "-",
        "SalvaDispCornici1", "CaricaDispCornici1", "-", "Selezionabrano1", "CopiaSfondo1"}},
      {"PopupMenuCorniceUnica",
       {"DiPagina1", "Inserisci1", "-", "EditCutItem", "EditCopyItem", "EditPasteItem", "-", "CaricaDispCornici1",
        "Collegamentospecialevelocea5", "-", "Selezionabrano1", "CopiaSfondo1"}},
      {"PopupMenuTabella",
       {"ProprietaTabella1", "Aggiungiriga1", "Eliminariga1", "Aggiungicolonna1", "Eliminacolonna1", "Aggiungi1", "-",
        "Selezionatabella1", "Selezionatutto3", "-", "EditCutItem", "EditCopyItem", "EditPasteItem"}},
      {"PopupMenuZona", {"LinkZona1", "LinkUltimaAncora1", "-", "CancellaZona1"}},
      {"PopupMenuImmagine",
       {"ProprietImmag1", "AddClickZone1", "Img100perc", "Img50perc", "EditaImg1", "-", "LinkImmagine1",
        "DefCollSpecImage1", "Segui1", "Removelink1", "-", "PrimoPiano1", "Sfondo1", "-", "EditCutItem",
        "EditCopyItem"}},
      {"PopupMenuSemplice", {"ProprietaSemplice1", "-", "PrimoPiano1", "Sfondo1", "-", "EditCutItem", "EditCopyItem"}},
      {"PopupMenuInput", {"ProprietaSemplice1", "-", "PrimoPiano1", "Sfondo1", "-", "EditCutItem", "EditCopyItem"}},
      {"PopupMenuFloating",
       {"ProprietaFloating1", "EditaFloating1", "PrecedenteFloat1", "-", "PrimoPiano1", "Sfondo1", "-", "EditCutItem",
        "EditCopyItem"}},
      {"PopupMenuButton",
       {"ProprietaBottoni1", "SeguicollegamentoBtn1", "-", "PrimoPiano1", "Sfondo1", "-", "EditCutItem",
        "EditCopyItem"}},
      {"PopupHeader", {"ProprietaHeader1", "VaiHeader1", "VaiFooter1"}},
      {"PopupMenuChPag", {"ScegliPagina2", "VaiHeader1", "VaiFooter1", "N39"}},
      {"PopupSpecLink", linkMenu},
      {"PopupGenLink", linkMenu},
      {"PopupMenuSpell", {"IgnoraTutto1", "AggiungiParola1", "-", "Controlloortografia1"}},
      {"PopupMenuCus", {"NCus", "Componentepersonalizzato1"}},
  };
}

}  // namespace

// Built on the first call and kept for the program's lifetime. A static local is initialised once
// even when several threads call at the same time, so the reference, and pointers into the vector,
// stay valid.
const std::vector<CommandRow>& CommandRows() {
  static const std::vector<CommandRow> rows = BuildRows();
  return rows;
}
// Built once on first use, like the rows; FindMainMenu searches this vector.
const std::vector<MenuDef>& MainMenus() {
  static const std::vector<MenuDef> menus = BuildMenus();
  return menus;
}
// Built once on first use. HandlerNames walks these bars after the rows.
const std::vector<ToolbarDef>& Toolbars() {
  static const std::vector<ToolbarDef> bars = BuildToolbars();
  return bars;
}
// Built once on first use. Entries name rows, main menus or "-", matched only by string.
const std::vector<ContextMenuDef>& ContextMenus() {
  static const std::vector<ContextMenuDef> menus = BuildContextMenus();
  return menus;
}

// Key bindings that pair a key with a handler name and have no row or button of their own. Some
// repeat what rows do on other keys: Ctrl+C and the copy row's Ctrl+Ins both name "EditCopy", and
// Ctrl+Z and Alt+Backspace both name "UndoButtonClick". "UnderlineKey" appears in no other table
// here.
const std::vector<KeyCommand>& KeyCommands() {
  static const std::vector<KeyCommand> keys = {
      {"Ctrl+B", "BoldButtonClick"}, {"Ctrl+I", "ItalicButtonClick"}, {"Ctrl+U", "UnderlineKey"},
      {"Ctrl+C", "EditCopy"},        {"Ctrl+V", "EditPaste"},         {"Ctrl+X", "EditCut"},
      {"Ctrl+Z", "UndoButtonClick"},
  };
  return keys;
}

// A linear search by row name. The row names in this table are distinct, so the first match is the
// only one. Names that are no row, such as a main menu like "FileMenu" or "-", give nullptr.
const CommandRow* FindCommandRow(std::string_view name) {
  const auto& rows = CommandRows();
  auto it = std::find_if(rows.begin(), rows.end(), [&](const CommandRow& r) { return r.name == name; });
  // The pointer addresses the static vector's element, which is never rebuilt or resized, so it
  // stays valid after the call.
  return it == rows.end() ? nullptr : &*it;
}

// The same search over the bar menus. A submenu such as "Vaiapagina1" is a row, not a main menu,
// so it gives nullptr here and must be looked up with FindCommandRow.
const MenuDef* FindMainMenu(std::string_view name) {
  const auto& menus = MainMenus();
  auto it = std::find_if(menus.begin(), menus.end(), [&](const MenuDef& m) { return m.name == name; });
  return it == menus.end() ? nullptr : &*it;
}

// Every handler named by a row or a toolbar entry, once each, in order of first appearance: rows
// first in table order, then toolbars in order. Key commands are not scanned, so a handler named
// only there, like "UnderlineKey", is not in the list.
std::vector<std::string_view> HandlerNames() {
  std::vector<std::string_view> names;
  // Empty handlers (separators, submenus, widgets, gaps) are dropped. The linear find keeps only
  // the first occurrence, which makes the whole walk quadratic in the number of names. For
  // example, "FileNew" enters with the row FileNewItem, and NewButton's later "FileNew" is found
  // and not added again.
  auto add = [&](std::string_view h) {
    if (!h.empty() && std::find(names.begin(), names.end(), h) == names.end()) names.push_back(h);
  };
  for (const auto& r : CommandRows()) add(r.handler);
  // Toolbar entries are visited bar by bar, so a handler found only on a button, such as
  // "UndoDropClick", is added after every row handler.
  for (const auto& bar : Toolbars())
    for (const auto& e : bar.entries) add(e.handler);
  // The views point at the literals in the static tables, so the returned vector can be kept for
  // as long as the program runs.
  return names;
}

}  // namespace tolvane
