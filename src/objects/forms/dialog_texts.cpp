/*
 * Holds the French localisation texts of the object dialogs, one per dialog, and the routine that
 * applies one to a built form. Each text is a run of CR LF lines in pairs: a key that names a
 * component and a property, then the value after one blank. A list is given as a count entry
 * followed by numbered items. LocaliseDialog names the standard OK and Cancel buttons before
 * handing the text on, so that the texts' bcancel keys can reach a button that the dialogs build
 * without a name.
 */
#include "objects/forms/dialog_texts.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QWidget>
#include <utility>

#include "platform/qt/qt_localisation.h"

namespace tolvane {

// One key line and one value line per pair; "''" is an apostrophe.

const std::string_view kFmultimediaText =
    "*_*fmultimedia_caption\r\n Multimédia\r\n"
    "*_*tabmultimedia_caption\r\n Multimédia\r\n"
    "*_*tabgenerico_caption\r\n Objet générique\r\n"
    "*_*tabpersonalizzato_caption\r\n Personnalisé\r\n"
    "*_*groupazione_caption\r\n Action\r\n"
    "*_*radiopulsanti_caption\r\n Afficher les boutons\r\n"
    "*_*radiociclica_caption\r\n Lecture en boucle\r\n"
    "*_*checkinfiniti_caption\r\n Sans fin\r\n"
    "*_*grouptipo_caption\r\n Type\r\n"
    "*_*radiovideo_caption\r\n Vidéo\r\n"
    "*_*labelimmaginealternativa_caption\r\n Image de remplacement\r\n"
    "*_.comboimmaginealternativa_items*count\r\n 1\r\n"
    "*_.comboimmaginealternativa_items*item0\r\n (aucune)\r\n"
    "*_*labelhtml_caption\r\n Code HTML de l''objet (Java, ActiveX...) :\r\n"
    "*_*labeltitololibreria_caption\r\n Bibliothèque :\r\n"
    "*_*buttonlibreria_hint\r\n Choisir une autre bibliothèque de prototypes\r\n"
    "*_.proplist_columns*count\r\n 2\r\n"
    "*_.proplist_columns*item0\r\n Paramètre\r\n"
    "*_.proplist_columns*item1\r\n Valeur\r\n"
    "*_*checkanteprima_caption\r\n Aperçu\r\n"
    "*_*buttoneditafile_caption\r\n Éditer le fichier...\r\n"
    "*_*labelfile_caption\r\n Fichier :\r\n"
    "*_.combofile_items*count\r\n 1\r\n"
    "*_.combofile_items*item0\r\n (aucun)\r\n"
    "*_*buttonfile_hint\r\n Choisir un fichier sur le disque\r\n"
    "*_*labellarghezza_caption\r\n Largeur\r\n"
    "*_*labelaltezza_caption\r\n Hauteur\r\n"
    "*_.combounita_items*count\r\n 2\r\n"
    "*_.combounita_items*item0\r\n pixels\r\n"
    "*_*bcancel_caption\r\n Annuler\r\n";

// Texts of the independent frame dialog: its page, size, margins, border colour, name and the two
// check boxes.
const std::string_view kFFloatText =
    "*_*ffloat_caption\r\n Cadre indépendant\r\n"
    "*_*labelpagina_caption\r\n Page à afficher :\r\n"
    "*_*labeldimensioni_caption\r\n Taille\r\n"
    "*_.combounita_items*count\r\n 2\r\n"
    "*_.combounita_items*item0\r\n pixels\r\n"
    "*_*labelmargini_caption\r\n Marges\r\n"
    "*_*labelmarginealtezza_caption\r\n hauteur\r\n"
    "*_*labelmarginelarghezza_caption\r\n largeur\r\n"
    "*_*labelcolorebordo_caption\r\n Couleur de la bordure\r\n"
    "*_*labelnome_caption\r\n Nom\r\n"
    "*_*checkmostraframes_caption\r\n Montrer les cadres/frames\r\n"
    "*_*checkscrolling_caption\r\n Défilement\r\n"
    "*_*bcancel_caption\r\n Annuler\r\n";

// Texts of TFbottoni. The three type entries follow the order in which the dialog adds them
// (submit, restore, clear), the keys match the components' names in lowercase (labeltesto for
// LabelTesto), and the two radios of the advanced page are radioinvio and radiopagina.
const std::string_view kFbottoniText =
    "*_*fbottoni_caption\r\n Boutons de formulaire\r\n"
    "*_*tabpulsante_caption\r\n Bouton\r\n"
    "*_*labeltesto_caption\r\n Texte du bouton :\r\n"
    "*_*labelnome_caption\r\n Nom (facultatif) :\r\n"
    "*_*labeltipo_caption\r\n Type :\r\n"
    "*_.combotipo_items*count\r\n 3\r\n"
    "*_.combotipo_items*item0\r\n Envoi des données\r\n"
    "*_.combotipo_items*item1\r\n Rétablir les données\r\n"
    "*_.combotipo_items*item2\r\n Effacer les données\r\n"
    "*_*groupimmagine_caption\r\n Image\r\n"
    "*_*labelimmagine_caption\r\n Image :\r\n"
    "*_.comboimmagine_items*count\r\n 1\r\n"
    "*_.comboimmagine_items*item0\r\n (aucune)\r\n"
    "*_*labeldimensioninaturali_caption\r\n Taille d''origine :\r\n"
    "*_*labeldimensioni_caption\r\n Taille :\r\n"
    "*_.combounita_items*count\r\n 2\r\n"
    "*_.combounita_items*item0\r\n pixels\r\n"
    "*_*tabavanzate_caption\r\n Avancé\r\n"
    "*_*radioinvio_caption\r\n Envoyer les données du formulaire\r\n"
    "*_*radiopagina_caption\r\n Changer de page\r\n"
    "*_*labelhtml_caption\r\n Attributs HTML ajoutés à la balise :\r\n"
    "*_*bcancel_caption\r\n Annuler\r\n";

// The pages are numbered by field type: 1 to 3 one-line boxes, 4 the text
// box, 5 hidden, 6 radio, 7 check box, 8 list, 9 drop-down list.
const std::string_view kFmoduliText =
    "*_*labelnome_caption\r\n Identificateur (pour script/cgi) :\r\n"
    "*_*tabelemento_caption\r\n Élément\r\n"
    "*_*tabcasella_caption\r\n Champ texte\r\n"
    "*_*tabpassword_caption\r\n Mot de passe\r\n"
    "*_*tabfile_caption\r\n Fichier\r\n"
    "*_*tabtesto_caption\r\n Zone de texte\r\n"
    "*_*tabinvisibile_caption\r\n Caché\r\n"
    "*_*tabradio_caption\r\n Bouton radio\r\n"
    "*_*tabcheck_caption\r\n Case à cocher\r\n"
    "*_*tablista_caption\r\n Liste\r\n"
    "*_*tabcombo_caption\r\n Liste déroulante\r\n"
    "*_*labelvalore1_caption\r\n Texte initial :\r\n"
    "*_*labelvalore2_caption\r\n Texte initial :\r\n"
    "*_*labelvalore3_caption\r\n Texte initial :\r\n"
    "*_*labeldimensione1_caption\r\n Taille (caractères) :\r\n"
    "*_*labeldimensione2_caption\r\n Taille (caractères) :\r\n"
    "*_*labeldimensione3_caption\r\n Taille (caractères) :\r\n"
    "*_*checkcontenuto1_caption\r\n Afficher le contenu initial\r\n"
    "*_*checkcontenuto2_caption\r\n Afficher le contenu initial\r\n"
    "*_*checkcontenuto3_caption\r\n Afficher le contenu initial\r\n"
    "*_*checkcontenuto4_caption\r\n Afficher le contenu initial\r\n"
    "*_*labelcolonne4_caption\r\n Colonnes :\r\n"
    "*_*labelrighe4_caption\r\n Lignes :\r\n"
    "*_*labeltesto4_caption\r\n Contenu initial :\r\n"
    "*_*labelvalore5_caption\r\n Valeur :\r\n"
    "*_*labelvalore6_caption\r\n Valeur :\r\n"
    "*_*labelvalore7_caption\r\n Valeur :\r\n"
    "*_*checkselezionato6_caption\r\n Coché\r\n"
    "*_*checkselezionato7_caption\r\n Coché\r\n"
    "*_*labeldimensione8_caption\r\n Lignes visibles :\r\n"
    "*_*labeldimensione9_caption\r\n Largeur (caractères, 0 = standard) :\r\n"
    "*_*checkmultipla8_caption\r\n Permettre de choisir plusieurs entrées à la fois\r\n"
    "*_*labelvoci8_caption\r\n Entrées :\r\n"
    "*_*labelvoci9_caption\r\n Entrées :\r\n"
    "*_*bottoneaggiungi8_caption\r\n Ajouter une entrée\r\n"
    "*_*bottoneaggiungi9_caption\r\n Ajouter une entrée\r\n"
    "*_*bottoneelimina8_caption\r\n Supprimer l''entrée\r\n"
    "*_*bottoneelimina9_caption\r\n Supprimer l''entrée\r\n"
    "*_*labelparametro8_caption\r\n Sélection d''après le paramètre :\r\n"
    "*_*labelparametro9_caption\r\n Sélection d''après le paramètre :\r\n"
    "*_*labelhtml_caption\r\n Attributs HTML ajoutés à la balise :\r\n"
    "*_*bcancel_caption\r\n Annuler\r\n";

// Texts of TFinizioForm. The script page keys end in post or get, like the suffix its script pages
// are built with. The "call a page" tab has only a note. The save-to-file page has a comment
// label.
const std::string_view kFinizioFormText =
    "*_*finizioform_caption\r\n Début du formulaire\r\n"
    "*_*tabmail_caption\r\n Envoyer par e-mail\r\n"
    "*_*labelmail_caption\r\n Adresse e-mail :\r\n"
    "*_*tabpost_caption\r\n Script avec \"Post\"\r\n"
    "*_*tabget_caption\r\n Script avec \"Get\"\r\n"
    "*_*labelscriptpost_caption\r\n Adresse du script :\r\n"
    "*_*labelscriptget_caption\r\n Adresse du script :\r\n"
    "*_*checkcodificapost_caption\r\n Écrire le type d''encodage\r\n"
    "*_*checkcodificaget_caption\r\n Écrire le type d''encodage\r\n"
    "*_*labelcodificapost_caption\r\n Type d''encodage :\r\n"
    "*_*labelcodificaget_caption\r\n Type d''encodage :\r\n"
    "*_*tabpagina_caption\r\n Appeler une page\r\n"
    "*_*labelpagina_caption\r\n Le bouton du formulaire affiche la page qui lui a été donnée ; "
    "les données ne sont pas envoyées.\r\n"
    "*_*tabfile_caption\r\n Enregistrer dans un fichier\r\n"
    "*_*labelcommento_caption\r\n Commentaire pour l''utilisateur :\r\n"
    "*_*bcancel_caption\r\n Annuler\r\n";

// Texts of TFdin. The four pages that keep the dynamic type share the same note; the drop-down
// list and free output pages carry only a note each.
const std::string_view kFdinText =
    "*_*fdin_caption\r\n Champ dynamique\r\n"
    "*_*labelfile_caption\r\n Nom du fichier à lire sur le serveur :\r\n"
    "*_*labelnome_caption\r\n Identificateur (pour script/cgi) :\r\n"
    "*_*tabcasella_caption\r\n Champ texte\r\n"
    "*_*labelcasella_caption\r\n"
    " Un champ dynamique ne peut pas être de ce type : il garde son type actuel.\r\n"
    "*_*tabtesto_caption\r\n Zone de texte\r\n"
    "*_*labelcolonne_caption\r\n Colonnes :\r\n"
    "*_*labelrighe_caption\r\n Lignes :\r\n"
    "*_*tabinvisibile_caption\r\n Caché\r\n"
    "*_*labelinvisibile_caption\r\n"
    " Un champ dynamique ne peut pas être de ce type : il garde son type actuel.\r\n"
    "*_*tabradio_caption\r\n Bouton radio\r\n"
    "*_*labelradio_caption\r\n"
    " Un champ dynamique ne peut pas être de ce type : il garde son type actuel.\r\n"
    "*_*tabcheck_caption\r\n Case à cocher\r\n"
    "*_*labelcheck_caption\r\n"
    " Un champ dynamique ne peut pas être de ce type : il garde son type actuel.\r\n"
    "*_*tablista_caption\r\n Liste\r\n"
    "*_*labelrighevisibili_caption\r\n Lignes visibles :\r\n"
    "*_*checkmultipla_caption\r\n Permettre de choisir plusieurs entrées à la fois\r\n"
    "*_*tabcombo_caption\r\n Liste déroulante\r\n"
    "*_*labelcombo_caption\r\n Les entrées viennent du fichier sur le serveur.\r\n"
    "*_*tablistaviva_caption\r\n Liste active\r\n"
    "*_*labelrighecommento_caption\r\n Lignes de commentaire :\r\n"
    "*_*labelspazio_caption\r\n Espace entre les lignes :\r\n"
    "*_*taboutput_caption\r\n Sortie libre\r\n"
    "*_*labeloutput_caption\r\n Le contenu du fichier est écrit tel quel dans la page.\r\n"
    "*_*bcancel_caption\r\n Annuler\r\n";

// Texts of the picture properties dialog: picture page, alignment list with three entries, and the
// other-pictures page with its low-resolution and rollover lists.
const std::string_view kFPropImmText =
    "*_*fpropimm_caption\r\n Propriétés de l''image\r\n"
    "*_*tabimmagine_caption\r\n Image\r\n"
    "*_*labelalt_caption\r\n Texte de remplacement\r\n"
    "*_*labelbordo_caption\r\n Bordure\r\n"
    "*_*labeldimensioninaturali_caption\r\n Taille d''origine\r\n"
    "*_*labeldimensioni_caption\r\n Taille\r\n"
    "*_.combounita_items*count\r\n 2\r\n"
    "*_.combounita_items*item0\r\n pixels\r\n"
    "*_*buttonresample_caption\r\n > Rééchantillonner\r\n"
    "*_*buttonresample_hint\r\n Refaire le fichier de l''image à la taille choisie\r\n"
    "*_*labelallineamento_caption\r\n Alignement\r\n"
    "*_.comboallineamento_items*count\r\n 3\r\n"
    "*_.comboallineamento_items*item0\r\n Bas\r\n"
    "*_.comboallineamento_items*item1\r\n Milieu\r\n"
    "*_.comboallineamento_items*item2\r\n Haut\r\n"
    "*_*labelposizione_caption\r\n Position\r\n"
    "*_*tabaltre_caption\r\n Autres images\r\n"
    "*_*labelbassarisoluzione_caption\r\n Basse résolution\r\n"
    "*_.combobassarisoluzione_items*count\r\n 1\r\n"
    "*_.combobassarisoluzione_items*item0\r\n (aucune)\r\n"
    "*_*labelrollover_caption\r\n Image de survol\r\n"
    "*_.comborollover_items*count\r\n 1\r\n"
    "*_.comborollover_items*item0\r\n (aucune)\r\n"
    "*_*bcancel_caption\r\n Annuler\r\n";

// Only the dialog's title and the Cancel button.
const std::string_view kFimmaginiText =
    "*_*tfimmagini_caption\r\n Insérer une image\r\n"
    "*_*bcancel_caption\r\n Annuler\r\n";

// Only a border check box and the Cancel button.
const std::string_view kFnewTabText =
    "*_*checkbordo_caption\r\n bordure\r\n"
    "*_*bcancel_caption\r\n Annuler\r\n";

// A three-entry type list, one label and the Cancel button.
const std::string_view kFtabelleText =
    "*_.combotipo_items*count\r\n 3\r\n"
    "*_.combotipo_items*item0\r\n pourcentage\r\n"
    "*_.combotipo_items*item1\r\n fixe\r\n"
    "*_.combotipo_items*item2\r\n libre\r\n"
    "*_*labelapplica_caption\r\n Appliquer à\r\n"
    "*_*bcancel_caption\r\n Annuler\r\n";

// Only the Cancel button's caption.
const std::string_view kFaggiungiText = "*_*bcancel_caption\r\n Annuler\r\n";

// Every button box in the form is visited, not just the first.
void LocaliseDialog(QWidget& form, std::string_view text) {
  for (auto* box : form.findChildren<QDialogButtonBox*>()) {
    // Only a button that exists and still has no object name is renamed, so a name given earlier
    // stays as it is.
    for (auto [which, name] : {std::pair{QDialogButtonBox::Ok, "BOk"}, std::pair{QDialogButtonBox::Cancel, "BCancel"}})
      if (QPushButton* b = box->button(which); b && b->objectName().isEmpty()) b->setObjectName(name);
  }
  // The text is applied only after the renaming, so that the bcancel keys can find the Cancel
  // button.
  LocaliseForm(form, text);
}

}  // namespace tolvane
