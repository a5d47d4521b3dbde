/*
 * Builds and reads four dialogs: a link dialog, a special-link dialog, an anchor dialog, and a
 * dialog for notes and HTML blocks. Each dialog is filled by its setters (SetPages, SetChoice,
 * SetValues, SetNumber) and read back through Choice, Values or Number. Three of them call an
 * optional onCheck callback before closing with OK. The link dialog matches a group of radio
 * buttons to the pages of a stacked widget by index, so button id and stack index always name the
 * same kind. It also asks its callbacks for previews, source files and browsed paths.
 */
#include "frames/forms/link_dialogs.h"
#include "platform/qt/dialog_parts.h"
#include "platform/qt/qt_localisation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tolvane {
namespace {

// Both helpers convert between std::string and QString as UTF-8, the encoding the engine's strings
// use.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string S(const QString& text) { return text.toStdString(); }

using dialog_parts::OkCancel;

QLineEdit* Line(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

// A page of the stack: a form of labelled fields.
QWidget* FormPage(QWidget* parent, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
  auto* page = new QWidget(parent);
  auto* form = new QFormLayout(page);
  form->setContentsMargins(0, 0, 0, 0);
  for (const auto& [label, field] : rows) {
    auto* l = new QLabel(QString::fromUtf8(label), page);
    l->setBuddy(field);
    form->addRow(l, field);
  }
  return page;
}

// The preview label has this fixed size. Images are scaled to 4 pixels less in each direction so
// they fit inside the label's frame.
constexpr int kPreviewWidth = 280, kPreviewHeight = 210;

}  // namespace

// ---- the link dialog

TFCollega::TFCollega(LinkDialogMode mode, QWidget* parent) : QDialog(parent), mode_(mode) {
  setObjectName("FCollega");
  setWindowTitle(QString::fromUtf8("Collega a.../Nuova.../Visualizza.../Incolla...:"));
  LocaliseForm(*this, "*_*fcollega_caption\r\n Lier à.../Nouvelle.../Afficher.../Coller...:\r\n");
  auto* layout = new QVBoxLayout(this);

  // What the link leads to; only the link mode offers a choice.
  auto* kindsBox = new QGroupBox(QString::fromUtf8("Lien vers"), this);
  kindsBox->setObjectName("TipoCollegamento");
  auto* kindsLayout = new QHBoxLayout(kindsBox);
  kinds_ = new QButtonGroup(this);
  // The five buttons get ids 0 to 4, and the stack pages below are added in the same order.
  // KindChosen can therefore use one number for both the button and the page.
  const char* kindNames[] = {"Une &page de cet hypertexte", "Une &nouvelle page", "Une &adresse internet",
                             "Un &fichier", "Une adresse &E-Mail"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(kindNames[i]), kindsBox);
    b->setObjectName(QString("Tipo%1").arg(i));
    kinds_->addButton(b, i);
    kindsLayout->addWidget(b);
  }
  kindsLayout->addStretch();
  layout->addWidget(kindsBox);
  kindsBox->setVisible(mode == LinkDialogMode::Link);

  stack_ = new QStackedWidget(this);
  layout->addWidget(stack_, 1);

  // Pages, with where they come from in the paste modes, and a preview.
  auto* pagesPage = new QWidget(stack_);
  auto* pagesLayout = new QVBoxLayout(pagesPage);
  pagesLayout->setContentsMargins(0, 0, 0, 0);
  const bool paste = mode == LinkDialogMode::PastePage || mode == LinkDialogMode::PasteFromModel;
  // The source label and its button exist only in the two paste modes. In every other mode source_
  // stays null, which is why SetSourceName checks it.
  if (paste) {
    auto* row = new QHBoxLayout;
    source_ = new QLabel(pagesPage);
    source_->setObjectName("FileSorgente");
    auto* choose = new QPushButton(QString::fromUtf8("&Choisir le fichier..."), pagesPage);
    choose->setObjectName("ScegliFile");
    connect(choose, &QPushButton::clicked, this, [this] {
      if (!onChooseSource) return;
      // If the callback returns nothing, the page list is left as it was.
      if (auto pages = onChooseSource()) SetPages(*pages);
    });
    row->addWidget(new QLabel(QString::fromUtf8("Fichier :"), pagesPage));
    row->addWidget(source_, 1);
    row->addWidget(choose);
    pagesLayout->addLayout(row);
  }
  auto* listRow = new QHBoxLayout;
  pages_ = new QListWidget(pagesPage);
  pages_->setObjectName("ListaPagine");
  pages_->setMinimumWidth(220);
  auto* pagesLabel = new QLabel(QString::fromUtf8(paste ? "Pa&ges du fichier :" : "Pa&ges :"), pagesPage);
  pagesLabel->setBuddy(pages_);
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(pagesLabel);
  listColumn->addWidget(pages_, 1);
  listRow->addLayout(listColumn, 1);
  preview_ = new QLabel(pagesPage);
  preview_->setObjectName("Anteprima");
  preview_->setFixedSize(kPreviewWidth, kPreviewHeight);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);
  preview_->setWordWrap(true);
  listRow->addWidget(preview_, 0, Qt::AlignTop);
  pagesLayout->addLayout(listRow, 1);
  connect(pages_, &QListWidget::currentRowChanged, this, [this] { ShowPreview(); });
  // A double click goes through the accept override, so onCheck still runs before the dialog
  // closes.
  connect(pages_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  stack_->addWidget(pagesPage);

  title_ = Line(stack_, "TitoloPagina");
  stack_->addWidget(FormPage(stack_, {{"&Titre de la nouvelle page :", title_}}));
  address_ = Line(stack_, "Indirizzo");
  address_->setPlaceholderText("http://www.exemple.fr");
  stack_->addWidget(FormPage(stack_, {{"Adresse (&URL) :", address_}}));
  auto* fileRow = new QWidget(stack_);
  auto* fileLayout = new QHBoxLayout(fileRow);
  fileLayout->setContentsMargins(0, 0, 0, 0);
  file_ = Line(fileRow, "NomeFile");
  auto* browse = new QPushButton(QString::fromUtf8("&Parcourir..."), fileRow);
  browse->setObjectName("Sfoglia");
  fileLayout->addWidget(file_, 1);
  fileLayout->addWidget(browse);
  connect(browse, &QPushButton::clicked, this, [this] {
    if (!onBrowseFile) return;
    if (auto path = onBrowseFile()) file_->setText(Q(*path));
  });
  auto* filePage = FormPage(stack_, {{"&Fichier :", fileRow}});
  stack_->addWidget(filePage);
  email_ = Line(stack_, "Email");
  email_->setPlaceholderText("nom@exemple.fr");
  subject_ = Line(stack_, "Oggetto");
  stack_->addWidget(FormPage(stack_, {{"Adresse E-&Mail :", email_}, {"&Objet (facultatif) :", subject_}}));

  // Only user clicks reach KindChosen through this connection. The initial kind is set by the
  // switch below.
  connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) { KindChosen(id); });
  layout->addWidget(OkCancel(this));

  // The Link mode, the paste modes and any other mode start on the page list.
  switch (mode) {
    case LinkDialogMode::NewPage: KindChosen(static_cast<int>(LinkTargetKind::NewPage)); break;
    case LinkDialogMode::Email: KindChosen(static_cast<int>(LinkTargetKind::Email)); break;
    default: KindChosen(static_cast<int>(LinkTargetKind::Page)); break;
  }
  const bool small = mode == LinkDialogMode::NewPage || mode == LinkDialogMode::Email;
  // One kind only: the dialog is as tall as its own fields need.
  if (mode != LinkDialogMode::Link)
    for (int i = 0; i < stack_->count(); ++i)
      if (i != stack_->currentIndex()) stack_->widget(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // NewPage and Email modes take the height their single form needs at a width of 460. The other
  // modes get a fixed 640 by 380.
  if (small) {
    adjustSize();
    resize(460, sizeHint().height());
  } else {
    resize(640, 380);
  }
}

// Ids outside 0 to 4 are ignored. The matching radio button is checked even when the group box is
// hidden, then the stack page is shown and its main field is focused.
void TFCollega::KindChosen(int kind) {
  if (kind < 0 || kind > 4) return;
  if (QAbstractButton* b = kinds_->button(kind)) b->setChecked(true);
  stack_->setCurrentIndex(kind);
  switch (static_cast<LinkTargetKind>(kind)) {
    case LinkTargetKind::Page: pages_->setFocus(); break;
    case LinkTargetKind::NewPage: title_->setFocus(); break;
    case LinkTargetKind::Address: address_->setFocus(); break;
    case LinkTargetKind::File: file_->setFocus(); break;
    case LinkTargetKind::Email: email_->setFocus(); break;
  }
}

// Each item stores its page id under Qt::UserRole. The row starts at 0, or at -1 for an empty
// list, and moves to the matching id. Example: ids 7, 9, 12 with selected 9 give row 1, while an
// unmatched selected keeps row 0. If ids repeat, the last match wins. The preview is refreshed
// explicitly, because setCurrentRow does not emit a change signal when the row is already current.
void TFCollega::SetPages(const std::vector<PageEntry>& pages, int32_t selected) {
  pages_->clear();
  int row = pages.empty() ? -1 : 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    auto* item = new QListWidgetItem(Q(PageEntryText(pages[i])), pages_);
    item->setData(Qt::UserRole, pages[i].id);
    if (pages[i].id == selected) row = static_cast<int>(i);
  }
  pages_->setCurrentRow(row);
  ShowPreview();
}

void TFCollega::SetSourceName(const std::string& name) {
  if (source_) source_->setText(Q(name));
}

void TFCollega::SetChoice(const LinkChoice& c) {
  // The kind is applied only in Link mode. The other modes keep the kind the constructor fixed.
  if (mode_ == LinkDialogMode::Link) KindChosen(static_cast<int>(c.kind));
  // If no item carries c.page, the current row stays unchanged.
  for (int i = 0; i < pages_->count(); ++i)
    if (pages_->item(i)->data(Qt::UserRole).toInt() == c.page) pages_->setCurrentRow(i);
  title_->setText(Q(c.title));
  address_->setText(Q(c.address));
  file_->setText(Q(c.file));
  email_->setText(Q(c.email));
  subject_->setText(Q(c.subject));
}

LinkChoice TFCollega::Choice() const {
  LinkChoice c;
  // The stack page gives the kind. The max guards against the -1 an empty stack would report.
  c.kind = static_cast<LinkTargetKind>(std::max(0, stack_->currentIndex()));
  const QListWidgetItem* item = pages_->currentItem();
  // With no current item, for example an empty list, the page comes back as kNoObject.
  c.page = item ? item->data(Qt::UserRole).toInt() : kNoObject;
  c.title = S(title_->text());
  c.address = S(address_->text());
  c.file = S(file_->text());
  c.email = S(email_->text());
  c.subject = S(subject_->text());
  return c;
}

// Three outcomes: no current item clears the label, a null image or a missing onPreview shows the
// item's text, and otherwise the scaled image is shown.
void TFCollega::ShowPreview() {
  const QListWidgetItem* item = pages_->currentItem();
  if (!item) {
    preview_->clear();
    return;
  }
  const QImage image = onPreview ? onPreview(item->data(Qt::UserRole).toInt()) : QImage();
  if (image.isNull()) {
    preview_->setText(item->text());
    return;
  }
  preview_->setPixmap(QPixmap::fromImage(
      image.scaled(kPreviewWidth - 4, kPreviewHeight - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFCollega::accept() {
  if (onCheck && !onCheck(Choice())) return;
  QDialog::accept();
}

// ---- special links

TFLinkSpec::TFLinkSpec(QWidget* parent) : QDialog(parent) {
  setObjectName("FLinkSpec");
  setWindowTitle(QString::fromUtf8("Collegamenti speciali:"));
  LocaliseForm(*this, "*_*flinkspec_caption\r\n Liens spéciaux :\r\n");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  kind_ = new QComboBox(this);
  kind_->setObjectName("TipoLink");
  // Item i carries i + 1 as its data, so the combo index plus one is the sub-kind that SetValues,
  // Values and Update work with.
  for (size_t i = 0; i < SpecialLinkKindNames().size(); ++i)
    kind_->addItem(Q(SpecialLinkKindNames()[i]), static_cast<int>(i + 1));
  page_ = new QComboBox(this);
  page_->setObjectName("ComboPagina");
  anchor_ = new QSpinBox(this);
  anchor_->setObjectName("Ancora");
  // The minimum, -1, is displayed as the special text instead of a number.
  anchor_->setRange(-1, 999999);
  anchor_->setSpecialValueText(QString::fromUtf8("aucune"));
  scope_ = new QComboBox(this);
  scope_->setObjectName("Ambito");
  scope_->addItems({QString::fromUtf8("cette page"), QString::fromUtf8("l'ensemble de cadres")});
  window_ = new QComboBox(this);
  window_->setObjectName("Finestra");
  for (const std::string& n : WindowModeNames()) window_->addItem(Q(n));
  name_ = Line(this, "NomeFinestra");
  content_ = Line(this, "Contenuto");
  attributes_ = new QPlainTextEdit(this);
  attributes_->setObjectName("Attributi");
  attributes_->setTabChangesFocus(true);
  attributes_->setMaximumHeight(70);
  auto row = [&](const char* label, QWidget* field) {
    auto* l = new QLabel(QString::fromUtf8(label), this);
    l->setBuddy(field);
    form->addRow(l, field);
    return l;
  };
  row("&Type de lien :", kind_);
  row("&Page :", page_);
  row("A&ncre :", anchor_);
  row("&Portée :", scope_);
  row("&Fenêtre :", window_);
  row("N&om du cadre / fenêtre :", name_);
  // The label is kept so Update can change its text for kinds 6 and 7.
  contentLabel_ = row("&Contenu :", content_);
  row("A&ttributs HTML :", attributes_);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  // Changing either the kind or the window mode re-runs Update, because both decide which fields
  // are enabled.
  connect(kind_, &QComboBox::currentIndexChanged, this, [this] { Update(); });
  connect(window_, &QComboBox::currentIndexChanged, this, [this] { Update(); });
  Update();
  resize(480, 0);
}

void TFLinkSpec::SetPages(const std::vector<PageEntry>& pages) {
  page_->clear();
  for (const PageEntry& p : pages) page_->addItem(Q(PageEntryText(p)), p.id);
}

void TFLinkSpec::SetValues(const SpecialLinkValues& v) {
  // The sub-kind is clamped to 1 to 10 before conversion to an index. For example, 0 gives index 0
  // and 12 gives index 9.
  kind_->setCurrentIndex(std::clamp(v.subKind, 1, 10) - 1);
  const int at = page_->findData(v.target);
  // A target that is no page (an object of a page) stays what it was.
  if (at < 0 && v.target >= 0) page_->addItem(QString::fromUtf8("(objet %1)").arg(v.target, 8, 16, QChar('0')), v.target);
  page_->setCurrentIndex(page_->findData(v.target));
  anchor_->setValue(v.anchor);
  // Any scope other than 1 is shown as the first entry.
  scope_->setCurrentIndex(v.scope == 1 ? 1 : 0);
  window_->setCurrentIndex(std::clamp(v.windowMode, 0, 7));
  name_->setText(Q(v.name));
  content_->setText(Q(v.content));
  attributes_->setPlainText(Q(v.attributes));
  Update();
}

SpecialLinkValues TFLinkSpec::Values() const {
  SpecialLinkValues v;
  v.subKind = kind_->currentIndex() + 1;
  // Only a valid selection gives an id; otherwise the target is kNoObject.
  v.target = page_->currentIndex() >= 0 ? page_->currentData().toInt() : kNoObject;
  v.anchor = anchor_->value();
  v.scope = scope_->currentIndex();
  v.windowMode = window_->currentIndex();
  v.name = S(name_->text());
  v.content = S(content_->text());
  v.attributes = S(attributes_->toPlainText());
  return v;
}

// Only kind 1 enables the page, anchor, scope and window fields. Window mode 6 further disables
// page and scope. The name field is on for kind 1 with window modes 1 to 4, and for kinds 2 and 9.
// The content field is on for kinds 6, 7 and 10.
void TFLinkSpec::Update() {
  const int kind = kind_->currentIndex() + 1;
  const bool target = kind == 1;
  const int mode = window_->currentIndex();
  page_->setEnabled(target && mode != 6);
  anchor_->setEnabled(target);
  scope_->setEnabled(target && mode != 6);
  window_->setEnabled(target);
  name_->setEnabled((target && mode >= 1 && mode <= 4) || kind == 2 || kind == 9);
  content_->setEnabled(kind == 6 || kind == 7 || kind == 10);
  contentLabel_->setText(QString::fromUtf8(kind == 6   ? "Nom de la &page :"
                                           : kind == 7 ? "&Article :"
                                                       : "&Contenu :"));
}

// Without an onCheck callback the dialog always closes. A callback returning false keeps it open.
void TFLinkSpec::accept() {
  if (onCheck && !onCheck(Values())) return;
  QDialog::accept();
}

// ---- anchors

TFancora::TFancora(QWidget* parent) : QDialog(parent) {
  setObjectName("Fancora");
  setWindowTitle(QString::fromUtf8("Ancre"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  number_ = new QSpinBox(this);
  number_->setObjectName("NumeroAncora");
  // Values above 999999 are clamped by the spin box, so Number never exceeds it.
  number_->setRange(0, 999999);
  name_ = new QLabel(this);
  name_->setObjectName("NomeAncora");
  auto* label = new QLabel(QString::fromUtf8("&Numéro de l'ancre :"), this);
  label->setBuddy(number_);
  form->addRow(label, number_);
  form->addRow(new QLabel(QString::fromUtf8("Nom dans la page exportée :"), this), name_);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  // The exported name is "a" followed by the number; for example, 12 shows "a12".
  connect(number_, &QSpinBox::valueChanged, this, [this](int n) { name_->setText(QString("a%1").arg(n)); });
  SetNumber(0);
}

// Negative numbers become 0. The label is set here as well, because valueChanged does not fire
// when the value is unchanged, as with the constructor's SetNumber(0).
void TFancora::SetNumber(int32_t number) {
  number_->setValue(std::max(0, number));
  name_->setText(QString("a%1").arg(number_->value()));
}

int32_t TFancora::Number() const { return number_->value(); }

// onCheck receives the number as shown. False keeps the dialog open.
void TFancora::accept() {
  if (onCheck && !onCheck(Number())) return;
  QDialog::accept();
}

// ---- notes and HTML blocks

TFcommenti::TFcommenti(QWidget* parent) : QDialog(parent) {
  setObjectName("Fcommenti");
  setWindowTitle(QString::fromUtf8("Objet"));
  auto* layout = new QVBoxLayout(this);
  heading_ = new QLabel(this);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName("Testo");
  text_->setTabChangesFocus(true);
  heading_->setBuddy(text_);
  asComment_ = new QCheckBox(QString::fromUtf8("Écrire dans la page comme &commentaire HTML"), this);
  asComment_->setObjectName("ComeCommento");
  layout->addWidget(heading_);
  layout->addWidget(text_, 1);
  layout->addWidget(asComment_);
  layout->addWidget(OkCancel(this));
  resize(480, 300);
}

// Sub-kind 10 shows the note heading and the comment checkbox. Sub-kind 13 shows the link text
// read-only. Every other sub-kind is edited as HTML code. The whole value is kept in values_ so
// that Values can return fields this dialog does not edit.
void TFcommenti::SetValues(const ObjectComment& c) {
  values_ = c;
  const bool note = c.subKind == 10, action = c.subKind == 13;
  heading_->setText(QString::fromUtf8(note     ? "&Texte de la note :"
                                      : action ? "Lien de l'action sur la fenêtre :"
                                               : "Code &HTML :"));
  text_->setPlainText(Q(action ? c.linkText : c.text));
  text_->setReadOnly(action);
  asComment_->setVisible(note);
  asComment_->setChecked(c.asComment);
}

ObjectComment TFcommenti::Values() const {
  ObjectComment c = values_;
  // For sub-kind 13 the text is read-only, so the stored text is returned unchanged. The linkText
  // shown is never written back.
  if (c.subKind != 13) c.text = S(text_->toPlainText());
  // The checkbox is read even when it is hidden. In that case it still holds the value SetValues
  // put in it.
  c.asComment = asComment_->isChecked();
  return c;
}

}  // namespace tolvane
