/*
 * Builds the four tabs of a hypertext's document settings into a given QTabWidget, fills them from
 * a HypertextDocumentSettings and reads them back. The constructor builds every tab before Show,
 * because Show writes into the widgets the tab builders create and keep as members. Values starts
 * from the settings the tabs were opened with, so fields no widget edits pass through unchanged.
 * Choice boxes carry each choice's value as item data, and kNoChoice stands for "(aucune)". Two
 * signal links keep the password removal box and the four button boxes enabled only when they make
 * sense.
 */
#include "convert/forms/document_settings_tabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/ansi.h"
#include "convert/forms/document_text.h"
#include "platform/qt/colour_button.h"
#include "platform/qt/dialog_parts.h"

namespace tolvane {
namespace {

// The object name lets the widget be found by name. The maximum length stops typing beyond the
// field's size.
QLineEdit* Edit(QWidget* parent, const char* name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(maxLength);
  return e;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

// "(aucune)" first (data -1), then the choices.
QComboBox* Choices(QWidget* parent, const char* name, const std::vector<DocumentSettingsChoice>& choices,
                   bool withNone) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  if (withNone) box->addItem("(aucune)", kNoChoice);
  // Captions are in the document's character set and pass through FromDoc. Each value is kept as
  // item data, which Values reads back with currentData.
  for (const DocumentSettingsChoice& c : choices) box->addItem(FromDoc(c.caption), c.value);
  // The box sizes itself to 28 characters instead of its longest caption, so long page titles do
  // not widen the dialog.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(28);
  return box;
}

// A value the box does not offer selects the first item. For a box with "(aucune)", a removed
// cover page shows as "(aucune)" and Values then gives kNoChoice. In the language box it shows the
// first language.
void Select(QComboBox* box, int32_t value) {
  const int i = box->findData(value);
  box->setCurrentIndex(i < 0 ? 0 : i);
}

ColourButton* Colour(QWidget* parent, const char* name) {
  auto* b = new ColourButton(parent);
  b->setObjectName(name);
  return b;
}

// A colour button at its own size; the label's mnemonic reaches it.
QWidget* Swatch(QWidget* parent, ColourButton* button) {
  // The form gives the row the label's mnemonic, and the focus proxy passes that focus on to the
  // button itself.
  QWidget* row = dialog_parts::Row(parent, {button});
  row->setFocusProxy(button);
  return row;
}

// The installed font families offered while typing a font name.
void OfferFonts(QLineEdit* edit) {
  // The family list is taken once, when the tab is built. The completer is owned by the edit and
  // matches names in any case.
  auto* completer = new QCompleter(QFontDatabase::families(), edit);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  edit->setCompleter(completer);
}

}  // namespace

HypertextDocumentTabs::HypertextDocumentTabs(QTabWidget* tabs, const HypertextDocumentSettings& values,
                                             const DocumentSettingsChoices& choices)
    : start_(values) {
  // The ampersands in the captions mark the tabs' keyboard mnemonics.
  tabs->addTab(GeneralTab(tabs, choices), "&G\u00e9n\u00e9ral");
  tabs->addTab(PagesTab(tabs, choices), "P&ages");
  tabs->addTab(ColoursTab(tabs, choices), "C&ouleurs et fond");
  tabs->addTab(ReaderTab(tabs), "&Lecteur");
  Show(values);
}

QWidget* HypertextDocumentTabs::GeneralTab(QWidget* parent, const DocumentSettingsChoices& choices) {
  auto* page = new QWidget(parent);
  title_ = Edit(page, "EditTitoloDoc", kDocumentNameMax);
  description_ = new QPlainTextEdit(page);
  description_->setObjectName("MemoDescrizione");
  // Tab moves to the next field instead of typing a tab into the description.
  description_->setTabChangesFocus(true);
  // The height is fixed at four text lines plus 12 pixels, so the box does not grow with the
  // dialog.
  description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 4 + 12);
  authors_ = Edit(page, "EditAutori", kDocumentNameMax);
  company_ = Edit(page, "EditSocieta", kDocumentNameMax);
  rights_ = Edit(page, "EditDiritti", kDocumentNameMax);
  // The save counter is shown only. Values never reads it back, so the value from start_ stays.
  saveCounter_ = Edit(page, "EditVersione", 12);
  saveCounter_->setReadOnly(true);
  // With click focus only, Tab skips the field, but a click can still select its text.
  saveCounter_->setFocusPolicy(Qt::ClickFocus);
  saveCounter_->setMaximumWidth(120);
  fixedFont_ = Edit(page, "EditFontFisso", kDocumentFontMax);
  proportionalFont_ = Edit(page, "EditFontProporzionale", kDocumentFontMax);
  OfferFonts(fixedFont_);
  OfferFonts(proportionalFont_);
  language_ = Choices(page, "ComboLingua", choices.languages, false);
  picturesInCells_ = Check(page, "CheckImmaginiCelle", "Images des cellules de tableau en haut \u00e0 gauc&he (0, 0)");

  auto* names = new QFormLayout;
  names->addRow("&Titre :", title_);
  names->addRow("&Description :", description_);
  names->addRow("A&uteurs :", authors_);
  names->addRow("&Soci\u00e9t\u00e9 :", company_);
  names->addRow("Dro&its d'auteur :", rights_);
  names->addRow("Version (enregistrements) :", saveCounter_);
  names->addRow("Police \u00e0 chasse &fixe :", fixedFont_);
  names->addRow("Police p&roportionnelle :", proportionalFont_);
  names->addRow("La&ngue (orthographe) :", language_);
  // The empty label lines the check box up with the fields above it.
  names->addRow("", picturesInCells_);

  readOnly_ = Check(page, "CheckSolaLettura", "Ouvrir en lecture s&eule (le mot de passe permet d'\u00e9diter)");
  passwordState_ = new QLabel(page);
  passwordState_->setObjectName("LabelPassword");
  password_ = Edit(page, "EditPassword", 64);
  // The new password is masked while typing, and the field starts empty, since Show never writes
  // into it.
  password_->setEchoMode(QLineEdit::Password);
  removePassword_ = Check(page, "CheckTogliPassword", "Supprimer le &mot de passe");
  auto* protection = new QGroupBox("Protection", page);
  auto* protectionForm = new QFormLayout(protection);
  protectionForm->addRow(readOnly_);
  protectionForm->addRow(passwordState_);
  protectionForm->addRow("Nouveau mot de &passe :", password_);
  protectionForm->addRow("", removePassword_);
  // Typing a new password replaces the old one: removing it makes no sense then.
  QObject::connect(password_, &QLineEdit::textChanged, removePassword_, [this](const QString& text) {
    // Values counts the removal box only while it is enabled, so a checked box that got disabled
    // asks for nothing.
    removePassword_->setEnabled(start_.hasPassword && text.isEmpty());
  });

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(names);
  layout->addWidget(protection);
  layout->addStretch();
  return page;
}

QWidget* HypertextDocumentTabs::PagesTab(QWidget* parent, const DocumentSettingsChoices& choices) {
  auto* page = new QWidget(parent);
  // Each page box starts with "(aucune)" so that no page can be chosen.
  cover_ = Choices(page, "ComboCopertina", choices.pages, true);
  summary_ = Choices(page, "ComboSommario", choices.pages, true);
  header_ = Choices(page, "ComboHeader", choices.pages, true);
  footer_ = Choices(page, "ComboFooter", choices.pages, true);
  auto* pages = new QFormLayout;
  pages->addRow("Page de &couverture :", cover_);
  pages->addRow("Page de &sommaire :", summary_);
  pages->addRow("&En-t\u00eate par d\u00e9faut :", header_);
  pages->addRow("Pied de page par &d\u00e9faut :", footer_);

  summaryButton_ = Check(page, "CheckBtnSommario", "So&mmaire");
  searchButton_ = Check(page, "CheckBtnCerca", "&Recherche");
  helpButton_ = Check(page, "CheckBtnGuida", "A&ide");
  coverButton_ = Check(page, "CheckBtnCopertina", "Co&uverture");
  noButtons_ = Check(page, "CheckNessunPulsante", "Aucu&n bouton");
  auto* buttons = new QGroupBox("Boutons des pages publi\u00e9es", page);
  auto* buttonsLayout = new QVBoxLayout(buttons);
  buttonsLayout->addWidget(dialog_parts::Row(buttons, {summaryButton_, searchButton_, helpButton_, coverButton_}));
  buttonsLayout->addWidget(noButtons_);
  // "No buttons" wins over the four others; they keep their values for later.
  QObject::connect(noButtons_, &QCheckBox::toggled, buttons, [this](bool none) {
    // The slot runs only when the check changes, so Show sets the same enabling directly.
    for (QCheckBox* b : {summaryButton_, searchButton_, helpButton_, coverButton_}) b->setEnabled(!none);
  });

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(pages);
  layout->addWidget(buttons);
  layout->addStretch();
  return page;
}

QWidget* HypertextDocumentTabs::ColoursTab(QWidget* parent, const DocumentSettingsChoices& choices) {
  auto* page = new QWidget(parent);
  background_ = Colour(page, "ColoreSfondo");
  // The background picture can also be "(aucune)".
  picture_ = Choices(page, "ImmagineSfondo", choices.pictures, true);
  text_ = Colour(page, "ColoreTesto");
  link_ = Colour(page, "ColoreLink");
  followed_ = Colour(page, "ColoreVisitato");
  auto* form = new QFormLayout;
  form->addRow("Couleur du &fond :", Swatch(page, background_));
  form->addRow("Image de fon&d :", picture_);
  form->addRow("Couleur du &texte :", Swatch(page, text_));
  form->addRow("Couleur des l&iens :", Swatch(page, link_));
  form->addRow("Liens &visit\u00e9s :", Swatch(page, followed_));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Couleurs et image de fond que prennent les nouvelles pages.", page));
  layout->addLayout(form);
  layout->addStretch();
  return page;
}

QWidget* HypertextDocumentTabs::ReaderTab(QWidget* parent) {
  auto* page = new QWidget(parent);
  showToc_ = Check(page, "CheckMostraToc", "Afficher la &table des mati\u00e8res");
  forceFullScreen_ = Check(page, "CheckPienoSchermo", "&Forcer le plein \u00e9cran");
  auto* window = new QGroupBox("Fen\u00eatre du lecteur", page);
  auto* windowLayout = new QVBoxLayout(window);
  // A radio button's index in windowModes_ is the readerWindowMode it stands for. All four share
  // one parent, so only one stays checked.
  const char* captions[4] = {"&Normale", "&Plein \u00e9cran", "&Centr\u00e9e", "\u00c0 une position &donn\u00e9e (X, Y)"};
  for (int i = 0; i < 4; ++i) {
    windowModes_[i] = new QRadioButton(QString::fromUtf8(captions[i]), window);
    windowModes_[i]->setObjectName(QString("RadioFinestra%1").arg(i));
    windowLayout->addWidget(windowModes_[i]);
  }
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(showToc_);
  layout->addWidget(forceFullScreen_);
  layout->addWidget(window);
  layout->addStretch();
  return page;
}

// Show fills every widget that Values reads, in the same tab order.
void HypertextDocumentTabs::Show(const HypertextDocumentSettings& s) {
  title_->setText(FromDoc(s.title));
  description_->setPlainText(FromDoc(s.description));
  authors_->setText(FromDoc(s.authors));
  company_->setText(FromDoc(s.company));
  rights_->setText(FromDoc(s.rights));
  saveCounter_->setText(QString::number(s.saveCounter));
  fixedFont_->setText(FromDoc(s.fixedFont));
  proportionalFont_->setText(FromDoc(s.proportionalFont));
  Select(language_, s.language);
  picturesInCells_->setChecked(s.picturesInCellsAtOrigin);
  readOnly_->setChecked(s.readOnly);
  passwordState_->setText(s.hasPassword ? "Un mot de passe est enregistr\u00e9 pour ce document."
                                        : "Aucun mot de passe.");
  // Removal is offered whenever the document has a password, because the new password field starts
  // empty.
  removePassword_->setEnabled(s.hasPassword);
  Select(cover_, s.coverPage);
  Select(summary_, s.summaryPage);
  Select(header_, s.headerPage);
  Select(footer_, s.footerPage);
  summaryButton_->setChecked(s.summaryButton);
  searchButton_->setChecked(s.searchButton);
  helpButton_->setChecked(s.helpButton);
  coverButton_->setChecked(s.coverButton);
  noButtons_->setChecked(s.noButtons);
  // Setting a check box to the value it already has emits no toggled signal, so the enabling is
  // done here rather than left to the slot.
  for (QCheckBox* b : {summaryButton_, searchButton_, helpButton_, coverButton_}) b->setEnabled(!s.noButtons);
  background_->SetColour(s.backgroundColour);
  Select(picture_, s.backgroundPicture);
  text_->SetColour(s.textColour);
  link_->SetColour(s.linkColour);
  followed_->SetColour(s.followedColour);
  showToc_->setChecked(s.showToc);
  forceFullScreen_->setChecked(s.forceFullScreen);
  // A mode outside 0 to 3 shows as "Normale". For example, 7 checks button 0, and Values then
  // gives 0.
  windowModes_[s.readerWindowMode >= 0 && s.readerWindowMode <= 3 ? s.readerWindowMode : 0]->setChecked(true);
}

HypertextDocumentSettings HypertextDocumentTabs::Values() const {
  // Fields no widget edits, such as saveCounter and hasPassword, keep the values the tabs were
  // opened with.
  HypertextDocumentSettings s = start_;
  s.title = ToDoc(title_->text());
  s.description = ToDoc(description_->toPlainText());
  s.authors = ToDoc(authors_->text());
  s.company = ToDoc(company_->text());
  s.rights = ToDoc(rights_->text());
  // Surrounding spaces are dropped from font names, so a completed or pasted name matches the
  // family.
  s.fixedFont = ToDoc(fixedFont_->text().trimmed());
  s.proportionalFont = ToDoc(proportionalFont_->text().trimmed());
  s.language = static_cast<uint16_t>(language_->currentData().toInt());
  s.picturesInCellsAtOrigin = picturesInCells_->isChecked();
  s.readOnly = readOnly_->isChecked();
  // An empty new password comes back as an empty string.
  s.newPassword = ToDoc(password_->text());
  s.removePassword = removePassword_->isEnabled() && removePassword_->isChecked();
  // A box left at "(aucune)" gives kNoChoice.
  s.coverPage = cover_->currentData().toInt();
  s.summaryPage = summary_->currentData().toInt();
  s.headerPage = header_->currentData().toInt();
  s.footerPage = footer_->currentData().toInt();
  s.summaryButton = summaryButton_->isChecked();
  s.searchButton = searchButton_->isChecked();
  s.helpButton = helpButton_->isChecked();
  s.coverButton = coverButton_->isChecked();
  s.noButtons = noButtons_->isChecked();
  s.backgroundColour = background_->Colour();
  s.backgroundPicture = picture_->currentData().toInt();
  s.textColour = text_->Colour();
  s.linkColour = link_->Colour();
  s.followedColour = followed_->Colour();
  s.showToc = showToc_->isChecked();
  s.forceFullScreen = forceFullScreen_->isChecked();
  // Show always checks one button. If none were checked, the start value would stay.
  for (int i = 0; i < 4; ++i)
    if (windowModes_[i]->isChecked()) s.readerWindowMode = i;
  return s;
}

}  // namespace tolvane
