/*
 * Builds the Qt dialogs for a page's properties, its keywords and the choice of a page, converting
 * between the engine's ANSI strings and QString. TFpropTesto spreads the properties over tabs,
 * each added in the order of its Tab enum. Before Values is read, SetValues must fill the tabs and
 * keep the original record. KeywordEditor is shared by the properties and keywords dialogs. The
 * two editing dialogs close on OK only if onAccept is unset or returns true.
 */
#include "page/forms/page_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/ansi.h"
#include "platform/qt/dialog_parts.h"

namespace tolvane {
namespace {

using namespace dialog_parts;

// Every text goes through these two: ANSI bytes to UTF-8 to QString, and back the same way.
QString FromAnsi(const AnsiString& s) { return QString::fromStdString(AnsiToUtf8(s)); }
AnsiString ToAnsi(const QString& s) { return Utf8ToAnsi(s.toStdString()); }

// "(none)" first (data -1), then the pages.
QComboBox* PageCombo(QWidget* parent, const char* name, const QString& none, const std::vector<PageChoice>& pages) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  // The -1 entry is index 0, so SelectData's fallback and an unset choice both land on it.
  box->addItem(none, -1);
  for (const PageChoice& p : pages) box->addItem(FromAnsi(p.caption), p.id);
  return box;
}

void SelectData(QComboBox* box, int32_t value) {
  const int i = box->findData(value);
  // A value not in the list selects index 0. For example, a deleted page id shows as the "none"
  // entry and is read back as -1.
  box->setCurrentIndex(i < 0 ? 0 : i);
}

// A colour button at its own size; the label's mnemonic reaches it.
QWidget* Swatch(QWidget* parent, ColourButton* button) {
  QWidget* row = Row(parent, {button});
  row->setFocusProxy(button);
  return row;
}

// Tabs take their index in call order, which ShowTab and CurrentTab rely on.
QWidget* Page(QTabWidget* tabs, const QString& title, QLayout* layout) {
  auto* page = new QWidget(tabs);
  page->setLayout(layout);
  tabs->addTab(page, title);
  return page;
}

}  // namespace

// ---- the keyword list

KeywordEditor::KeywordEditor(QWidget* parent) : QWidget(parent) {
  list_ = new QListWidget(this);
  list_->setObjectName("ListaParole");
  word_ = new QLineEdit(this);
  word_->setObjectName("EditParola");
  // The field itself stops input beyond kKeywordMax characters.
  word_->setMaxLength(static_cast<int>(kKeywordMax));
  known_ = new QComboBox(this);
  known_->setObjectName("ParoleDocumento");
  add_ = new QPushButton("&Ajouter", this);
  add_->setObjectName("Aggiungi");
  remove_ = new QPushButton("&Supprimer", this);
  remove_->setObjectName("Elimina");
  auto* knownLabel = new QLabel("Mots clés du &document :", this);
  knownLabel->setBuddy(known_);
  auto* wordLabel = new QLabel("M&ot clé :", this);
  wordLabel->setBuddy(word_);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(wordLabel, 0, 0);
  grid->addWidget(word_, 0, 1);
  grid->addWidget(add_, 0, 2);
  grid->addWidget(knownLabel, 1, 0);
  grid->addWidget(known_, 1, 1, 1, 2);
  grid->addWidget(list_, 2, 0, 1, 2);
  auto* side = new QVBoxLayout;
  side->addWidget(remove_);
  side->addStretch();
  grid->addLayout(side, 2, 2);

  // Clearing the field fires textChanged, which disables Add again until a new word is typed.
  connect(add_, &QPushButton::clicked, this, [this] {
    Add(word_->text());
    word_->clear();
  });
  // Enter goes through the button, so it goes through the same Add path as a click.
  connect(word_, &QLineEdit::returnPressed, add_, &QPushButton::click);
  connect(word_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  // Index 0 is the prompt entry. After each pick the combo goes back to it, so the same word can
  // be picked again.
  connect(known_, &QComboBox::activated, this, [this](int i) {
    if (i > 0) Add(known_->itemText(i));
    known_->setCurrentIndex(0);
  });
  connect(remove_, &QPushButton::clicked, this, [this] {
    // Deleting a QListWidgetItem takes it out of the list; with no current item this deletes null
    // and nothing changes.
    delete list_->currentItem();
    UpdateButtons();
  });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  UpdateButtons();
}

// The given keywords replace the list as they are, with no trimming or duplicate check.
void KeywordEditor::SetKeywords(const std::vector<AnsiString>& keywords) {
  list_->clear();
  for (const AnsiString& k : keywords) list_->addItem(FromAnsi(k));
  UpdateButtons();
}

std::vector<AnsiString> KeywordEditor::Keywords() const {
  std::vector<AnsiString> out;
  for (int i = 0; i < list_->count(); ++i) out.push_back(ToAnsi(list_->item(i)->text()));
  return out;
}

void KeywordEditor::SetKnown(const std::vector<AnsiString>& known) {
  known_->clear();
  // The prompt entry always sits at index 0. With no document keywords the combo shows "(aucun)"
  // and is disabled.
  known_->addItem(known.empty() ? "(aucun)" : "(choisir)");
  for (const AnsiString& k : known) known_->addItem(FromAnsi(k));
  known_->setEnabled(!known.empty());
}

// The word is trimmed, and a blank one is ignored. A case-insensitive match only selects the
// existing row: with "Paris" listed, adding " paris " adds nothing.
void KeywordEditor::Add(const QString& word) {
  const QString w = word.trimmed();
  if (w.isEmpty()) return;
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->text().compare(w, Qt::CaseInsensitive) == 0) {
      list_->setCurrentRow(i);
      return;
    }
  list_->addItem(w);
  list_->setCurrentRow(list_->count() - 1);
  UpdateButtons();
}

void KeywordEditor::UpdateButtons() {
  // Add needs non-blank text and fewer than kPageKeywordMax entries; Remove needs a current row.
  add_->setEnabled(!word_->text().trimmed().isEmpty() && list_->count() < kPageKeywordMax);
  remove_->setEnabled(list_->currentItem() != nullptr);
}

// ---- the page properties

TFpropTesto::TFpropTesto(const std::vector<BackgroundChoice>& pictures, const std::vector<PageChoice>& pages,
                         QWidget* parent)
    : QDialog(parent) {
  setObjectName("FpropTesto");
  setWindowTitle("Propriétés de la page");
  for (const PageChoice& p : pages) pageIds_.push_back(p.id);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("PageControl");

  // The page itself.
  caption_ = new QLineEdit(this);
  caption_->setObjectName("EditTitolo");
  caption_->setMaxLength(static_cast<int>(kPageCaptionMax));
  fileName_ = new QLineEdit(this);
  fileName_->setObjectName("EditNomeFile");
  fileName_->setMaxLength(static_cast<int>(kPageFileNameMax));
  // An empty field shows this hint and is stored as an empty name.
  fileName_->setPlaceholderText("(nom automatique)");
  pageName_ = new QLineEdit(this);
  pageName_->setObjectName("EditNomePagina");
  language_ = Spin(this, "SpinLingua", 0, 65535);
  auto* page = new QFormLayout;
  page->addRow("&Titre :", caption_);
  page->addRow("Fichier e&xporté :", fileName_);
  page->addRow("&Nom de la page (liens par nom) :", pageName_);
  page->addRow("&Langue (code) :", language_);
  Page(tabs_, "&Page", page);

  // Background and colours.
  background_ = new ColourButton(this);
  background_->setObjectName("ColoreSfondo");
  picture_ = new QComboBox(this);
  picture_->setObjectName("ImmagineSfondo");
  picture_->addItem("(aucune)", -1);
  // Each picture entry carries its slot as data; "(aucune)" carries -1.
  for (const BackgroundChoice& p : pictures) picture_->addItem(QString::fromStdString(p.name), p.slot);
  fixed_ = new QCheckBox("Image fi&xe dans la fenêtre", this);
  fixed_->setObjectName("SfondoFisso");
  once_ = new QCheckBox("Image dessinée &une seule fois (sans mosaïque)", this);
  once_->setObjectName("SfondoUnico");
  text_ = new ColourButton(this);
  text_->setObjectName("ColoreTesto");
  link_ = new ColourButton(this);
  link_->setObjectName("ColoreLink");
  followed_ = new ColourButton(this);
  followed_->setObjectName("ColoreVisitato");
  auto* colours = new QFormLayout;
  colours->addRow("Couleur du &fond :", Swatch(this, background_));
  colours->addRow("&Image de fond :", picture_);
  colours->addRow("", fixed_);
  colours->addRow("", once_);
  colours->addRow("Couleur du &texte :", Swatch(this, text_));
  colours->addRow("Couleur des &liens :", Swatch(this, link_));
  colours->addRow("Liens &visités :", Swatch(this, followed_));
  Page(tabs_, "&Fond et couleurs", colours);

  // Slides: the page that follows by itself.
  nextScene_ = PageCombo(this, "PaginaSeguente", "(aucune)", pages);
  // The delay is whole seconds from 0 to 65535.
  delay_ = Spin(this, "SpinRitardo", 0, 65535);
  delay_->setSuffix(" s");
  auto* slides = new QFormLayout;
  slides->addRow(new QLabel("Dans la prévisualisation et le site publié, la page suivante\n"
                            "s'affiche d'elle-même après le délai.", this));
  slides->addRow("Page &suivante :", nextScene_);
  slides->addRow("Dé&lai :", delay_);
  Page(tabs_, "&Diapositives", slides);

  // Meta: the keywords.
  keywords_ = new KeywordEditor(this);
  auto* meta = new QVBoxLayout;
  meta->addWidget(new QLabel("Mots clés de la page (20 au plus), écrits dans la balise meta keywords :", this));
  meta->addWidget(keywords_);
  Page(tabs_, "&Méta", meta);

  // Header and footer pages.
  header_ = PageCombo(this, "PaginaHeader", "(celle du document)", pages);
  footer_ = PageCombo(this, "PaginaFooter", "(celle du document)", pages);
  auto* shared = new QFormLayout;
  shared->addRow("En-&tête :", header_);
  shared->addRow("Pie&d de page :", footer_);
  Page(tabs_, "&En-tête et pied", shared);

  // Text written into the head of the exported page.
  head_ = new QPlainTextEdit(this);
  head_->setObjectName("MemoHead");
  // Tab leaves the memo instead of being typed into it.
  head_->setTabChangesFocus(true);
  auto* headLayout = new QVBoxLayout;
  headLayout->addWidget(new QLabel("Texte ajouté en début de page (HEAD) : scripts JavaScript/VBScript, balises meta...", this));
  headLayout->addWidget(head_);
  Page(tabs_, "&HEAD", headLayout);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(tabs_);
  outer->addWidget(OkCancel(this));
  resize(560, 420);
}

void TFpropTesto::SetValues(const PageProperties& p, const std::vector<AnsiString>& knownKeywords) {
  // The record is kept whole, so Values can start from it.
  base_ = p;
  caption_->setText(FromAnsi(p.caption));
  fileName_->setText(FromAnsi(p.fileName));
  pageName_->setText(FromAnsi(p.pageName));
  language_->setValue(p.language);
  background_->SetColour(p.backgroundColour);
  SelectData(picture_, p.backgroundPicture);
  // Bit 1 of the mode drives the fixed box and bit 2 the drawn-once box: a mode of 3 checks both.
  fixed_->setChecked(p.backgroundMode & 1);
  once_->setChecked(p.backgroundMode & 2);
  text_->SetColour(p.textColour);
  link_->SetColour(p.linkColour);
  followed_->SetColour(p.followedColour);
  SelectData(nextScene_, p.nextScene);
  delay_->setValue(p.nextSceneDelay);
  keywords_->SetKnown(knownKeywords);
  keywords_->SetKeywords(p.keywords);
  SelectData(header_, p.headerPage);
  SelectData(footer_, p.footerPage);
  head_->setPlainText(FromAnsi(p.headText));
}

PageProperties TFpropTesto::Values() const {
  PageProperties p = base_;
  p.caption = ToAnsi(caption_->text());
  // File and page names lose surrounding blanks; the caption is kept exactly as typed.
  p.fileName = ToAnsi(fileName_->text().trimmed());
  p.pageName = ToAnsi(pageName_->text().trimmed());
  p.language = language_->value();
  // The colour buttons keep 24 bits: a system colour stays as it was unless changed.
  auto colour = [](uint32_t old, const ColourButton* b) { return (old & 0xFFFFFF) == b->Colour() ? old : b->Colour(); };
  p.backgroundColour = colour(base_.backgroundColour, background_);
  p.backgroundPicture = picture_->currentData().toInt();
  // Fixed alone gives 1, drawn once alone gives 2, and both give 3.
  p.backgroundMode = (fixed_->isChecked() ? 1 : 0) | (once_->isChecked() ? 2 : 0);
  p.textColour = colour(base_.textColour, text_);
  p.linkColour = colour(base_.linkColour, link_);
  p.followedColour = colour(base_.followedColour, followed_);
  p.nextScene = nextScene_->currentData().toInt();
  p.nextSceneDelay = delay_->value();
  p.keywords = keywords_->Keywords();
  p.headerPage = header_->currentData().toInt();
  p.footerPage = footer_->currentData().toInt();
  // Lines end as the exported page expects them.
  QString head = head_->toPlainText();
  // Existing CRLF pairs are first folded to LF so they do not become CR CR LF: "a\r\nb\nc" becomes
  // "a\r\nb\r\nc".
  head.replace("\r\n", "\n").replace("\n", "\r\n");
  p.headText = ToAnsi(head);
  return p;
}

// The cast works because the tabs were added in the Tab enum's order.
void TFpropTesto::ShowTab(Tab tab) { tabs_->setCurrentIndex(static_cast<int>(tab)); }
TFpropTesto::Tab TFpropTesto::CurrentTab() const { return static_cast<Tab>(tabs_->currentIndex()); }

void TFpropTesto::accept() {
  // Values() is built afresh for the callback; a false answer leaves the dialog open.
  if (onAccept && !onAccept(Values())) return;
  QDialog::accept();
}

// ---- the keywords window

TFKeywords::TFKeywords(const QString& pageCaption, QWidget* parent) : QDialog(parent) {
  setObjectName("FKeywords");
  setWindowTitle("Mots clés");
  editor_ = new KeywordEditor(this);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(new QLabel("Mots clés de la page « " + pageCaption + " » (20 au plus) :", this));
  outer->addWidget(editor_);
  outer->addWidget(OkCancel(this));
  resize(420, 360);
}

void TFKeywords::SetKeywords(const std::vector<AnsiString>& keywords, const std::vector<AnsiString>& known) {
  editor_->SetKnown(known);
  editor_->SetKeywords(keywords);
}

std::vector<AnsiString> TFKeywords::Keywords() const { return editor_->Keywords(); }

void TFKeywords::accept() {
  if (onAccept && !onAccept(Keywords())) return;
  QDialog::accept();
}

// ---- choosing a page

TFsceltaPagina::TFsceltaPagina(const QString& title, const std::vector<PageChoice>& pages, int32_t current,
                               QWidget* parent)
    : QDialog(parent) {
  setObjectName("FsceltaPagina");
  setWindowTitle(title);
  search_ = new QLineEdit(this);
  search_->setObjectName("EditCerca");
  search_->setClearButtonEnabled(true);
  list_ = new QListWidget(this);
  list_->setObjectName("ListaPagine");
  // The item whose id equals `current` becomes the selection.
  for (const PageChoice& p : pages) {
    auto* item = new QListWidgetItem(FromAnsi(p.caption), list_);
    item->setData(Qt::UserRole, p.id);
    if (p.id == current) list_->setCurrentItem(item);
  }
  // With no match for `current`, the first page is selected.
  if (!list_->currentItem() && list_->count() > 0) list_->setCurrentRow(0);
  auto* label = new QLabel("&Rechercher :", this);
  label->setBuddy(search_);
  auto* buttons = OkCancel(this);
  auto* top = new QHBoxLayout;
  top->addWidget(label);
  top->addWidget(search_);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top);
  outer->addWidget(list_);
  outer->addWidget(buttons);
  // The list is filtered on every keystroke.
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { Filter(t); });
  // A double-click confirms like OK.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  resize(380, 420);
}

void TFsceltaPagina::Filter(const QString& text) {
  QListWidgetItem* first = nullptr;
  for (int i = 0; i < list_->count(); ++i) {
    QListWidgetItem* item = list_->item(i);
    // A case-insensitive substring match; empty text matches every item and shows them all.
    const bool shown = item->text().contains(text, Qt::CaseInsensitive);
    item->setHidden(!shown);
    if (shown && !first) first = item;
  }
  // A current item that is still visible stays selected; otherwise the first visible one is
  // chosen, or none if all are hidden.
  if (!list_->currentItem() || list_->currentItem()->isHidden()) list_->setCurrentItem(first);
}

int32_t TFsceltaPagina::Chosen() const {
  const QListWidgetItem* item = list_->currentItem();
  // A hidden or missing selection gives -1, so OK with nothing visible chooses no page.
  return item && !item->isHidden() ? item->data(Qt::UserRole).toInt() : -1;
}

}  // namespace tolvane
