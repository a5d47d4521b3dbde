/*
 * Builds the Qt dialogs for the form button, the form field, the form start and the dynamic field.
 * Each constructor builds tabs of widgets with Italian captions and fixed object names, then
 * applies the French text with LocaliseDialog, which finds the widgets by those names. SetValues
 * fills the widgets from a properties struct and Values reads them back. The field or method kind
 * is the current tab. The button and field dialogs keep the struct last given to SetValues in
 * base_, so values that they do not show come back unchanged. Texts are converted between the
 * document's character set and UTF-8 at every widget.
 */
#include "objects/forms/form_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/dialog_parts.h"
#include "common/ansi.h"
#include "objects/forms/dialog_texts.h"

namespace tolvane {
namespace {

using namespace dialog_parts;

// Document text goes to Qt through UTF-8. Numbers typed as text stay in std::string, because their
// digits are ASCII.
QString FromAnsi(const std::string& s) { return QString::fromStdString(AnsiToUtf8(s)); }
std::string ToAnsi(const QString& s) { return Utf8ToAnsi(s.toStdString()); }

// Short strings hold one character less than their field.
constexpr int kNameMax = 79, kValueMax = 79, kActionMax = 255, kEncodingMax = 79, kServerFileMax = 127;

QLineEdit* Edit(QWidget* parent, const QString& name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(maxLength);
  return e;
}

// A byte typed as text: digits only; what cannot be read becomes the default.
QLineEdit* NumberEdit(QWidget* parent, const QString& name) {
  // The field takes three characters and the validator accepts 0..255, but it still lets an empty
  // or partial entry through, and that text is passed on as typed. The width is five zeros plus 16
  // pixels.
  auto* e = Edit(parent, name, 3);
  e->setValidator(new QIntValidator(0, 255, e));
  e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
  return e;
}

QCheckBox* Check(QWidget* parent, const QString& name, const char* caption) {
  auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
  c->setObjectName(name);
  return c;
}

// A row of a form with a named label (the localisation reaches it by its
// name) that gives its field the focus on its mnemonic.
void AddRow(QFormLayout* form, const QString& name, const char* caption, QWidget* field, QWidget* buddy = nullptr) {
  // The label gets the field's parent. The buddy can differ from the field when the field is a row
  // of several widgets, as the button's size row is.
  auto* label = new QLabel(QString::fromUtf8(caption), field->parentWidget());
  label->setObjectName(name);
  label->setBuddy(buddy ? buddy : field);
  form->addRow(label, field);
}

QWidget* Page(QTabWidget* tabs, const QString& name) {
  // The page is created under the tab widget; the later addTab puts it in as a tab.
  auto* page = new QWidget(tabs);
  page->setObjectName(name);
  return page;
}

// A note on a page that has nothing to set.
void Note(QFormLayout* form, const QString& name, const char* text) {
  // The note wraps and takes a whole row of the form.
  auto* label = new QLabel(QString::fromUtf8(text), form->parentWidget());
  label->setObjectName(name);
  label->setWordWrap(true);
  form->addRow(label);
}

// One HTML page per dialog, with the same names in every dialog, so each dialog's text reaches it
// through the labelhtml key. Tab moves the focus on instead of going into the attributes.
QPlainTextEdit* HtmlPage(QTabWidget* tabs) {
  QWidget* page = Page(tabs, "TabHtml");
  auto* layout = new QVBoxLayout(page);
  auto* label = new QLabel("Attributi HTML aggiunti al tag:", page);
  label->setObjectName("LabelHtml");
  auto* memo = new QPlainTextEdit(page);
  memo->setObjectName("MemoHtml");
  memo->setTabChangesFocus(true);
  label->setBuddy(memo);
  layout->addWidget(label);
  layout->addWidget(memo);
  tabs->addTab(page, "HTML");
  return memo;
}

// Picks the entry whose data is `value`; the first one when none is.
void Choose(QComboBox* box, int value) { box->setCurrentIndex(std::max(0, box->findData(value))); }

// The edit box works with LF line breaks; "a\r\nb" becomes "a\nb".
QString Lf(const std::string& crLf) { return FromAnsi(crLf).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

// ---- the form button

TFbottoni::TFbottoni(const std::vector<FormObjectChoice>& pictures, const std::vector<FormObjectChoice>& pages,
                     QWidget* parent)
    : QDialog(parent) {
  // Object names matter: the localisation keys find the components by them.
  setObjectName("Fbottoni");
  setWindowTitle("Pulsanti di modulo");
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("Schede");

  QWidget* button = Page(tabs, "TabPulsante");
  auto* form = new QFormLayout(button);
  caption_ = Edit(button, "EditTesto", kValueMax);
  AddRow(form, "LabelTesto", "Testo del pulsante:", caption_);
  name_ = Edit(button, "EditNome", kNameMax);
  AddRow(form, "LabelNome", "Nome (facoltativo):", name_);
  action_ = new QComboBox(button);
  action_->setObjectName("ComboTipo");
  // Each entry's data is its ButtonAction as an int. Choose and Values go by data, not by
  // position.
  action_->addItem("Immissione dati ", static_cast<int>(ButtonAction::Submit));
  action_->addItem("Reset dati", static_cast<int>(ButtonAction::RestoreFields));
  action_->addItem("Clear dati", static_cast<int>(ButtonAction::ClearFields));
  AddRow(form, "LabelTipo", "Tipo:", action_);

  auto* group = new QGroupBox("Immagine", button);
  group->setObjectName("GroupImmagine");
  auto* pictureForm = new QFormLayout(group);
  picture_ = new QComboBox(group);
  picture_->setObjectName("ComboImmagine");
  // The first picture entry's data, kNoObject, means no picture; the document's pictures are added
  // after it.
  picture_->addItem("(nessuna)", kNoObject);
  AddRow(pictureForm, "LabelImmagine", "Immagine:", picture_);
  natural_ = new QLabel(group);
  natural_->setObjectName("LabelNaturale");
  AddRow(pictureForm, "LabelDimensioniNaturali", "Dimensioni naturali:", natural_);
  width_ = new QSpinBox(group);
  width_->setObjectName("SpinLarghezza");
  height_ = new QSpinBox(group);
  height_->setObjectName("SpinAltezza");
  // Both spin boxes accept 0..32767, for pixels and percents alike.
  for (QSpinBox* s : {width_, height_}) s->setRange(0, 32767);
  auto* times = new QLabel("x", group);
  sizeUnit_ = new QComboBox(group);
  sizeUnit_->setObjectName("ComboUnita");
  sizeUnit_->addItem("pixel", 0);
  // The unit's data is 0 for pixels and 1 for percent; PictureChanged and Values test it against
  // 1.
  sizeUnit_->addItem("%", 1);
  // The size is one row of four widgets; the label's mnemonic gives the focus to the width.
  QWidget* size = Row(group, {width_, times, height_, sizeUnit_});
  AddRow(pictureForm, "LabelDimensioni", "Dimensioni:", size, width_);
  form->addRow(group);
  tabs->addTab(button, "Pulsante");

  QWidget* use = Page(tabs, "TabAvanzate");
  auto* useLayout = new QVBoxLayout(use);
  send_ = new QRadioButton("invio dati modulo", use);
  send_->setObjectName("RadioInvio");
  changePage_ = new QRadioButton("cambia pagina", use);
  changePage_->setObjectName("RadioPagina");
  // The group belongs to the dialog and makes the two radios exclusive.
  auto* uses = new QButtonGroup(this);
  uses->addButton(send_);
  uses->addButton(changePage_);
  page_ = new QComboBox(use);
  page_->setObjectName("ComboPagina");
  auto* pageRow = new QHBoxLayout;
  // The page list is indented 24 pixels under its radio.
  pageRow->addSpacing(24);
  pageRow->addWidget(page_, 1);
  useLayout->addWidget(send_);
  useLayout->addWidget(changePage_);
  useLayout->addLayout(pageRow);
  useLayout->addStretch();
  tabs->addTab(use, "Avanzate");

  attributes_ = HtmlPage(tabs);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(OkCancel(this));
  LocaliseDialog(*this, kFbottoniText);
  // The document's pictures and pages come after the localisation: the text
  // sets the lists' fixed entries only.
  for (const FormObjectChoice& c : pictures) picture_->addItem(QString::fromStdString(c.name), c.id);
  for (const FormObjectChoice& c : pages) page_->addItem(QString::fromStdString(c.name), c.id);
  // The signals are connected only after the lists are filled, so adding the document's entries
  // does not run the handlers.
  connect(picture_, &QComboBox::currentIndexChanged, this, [this] { PictureChanged(); });
  connect(changePage_, &QRadioButton::toggled, this, [this] { UseChanged(); });
  // A new button starts as a submit. PictureChanged then finds no change from base_'s kNoObject
  // and only disables the size widgets.
  send_->setChecked(true);
  PictureChanged();
  UseChanged();
}

void TFbottoni::SetValues(const ButtonProperties& p) {
  // base_ is set first, so PictureChanged compares the list with the stored picture and leaves the
  // stored size alone.
  base_ = p;
  caption_->setText(FromAnsi(p.caption));
  name_->setText(FromAnsi(p.name));
  Choose(action_, static_cast<int>(p.action));
  {
    // The picture change does not run PictureChanged here; it runs once at the end, after the size
    // has been set.
    const QSignalBlocker quiet(picture_);
    Choose(picture_, p.pictureId);
  }
  width_->setValue(p.width);
  height_->setValue(p.height);
  Choose(sizeUnit_, p.sizeInPercent ? 1 : 0);
  // The page is found by its data. A kNoObject page, or one not in the list, checks the send radio
  // and leaves the page list as it was.
  const int page = page_->findData(p.pageId);
  (page >= 0 ? changePage_ : send_)->setChecked(true);
  if (page >= 0) page_->setCurrentIndex(page);
  attributes_->setPlainText(FromAnsi(p.attributes));
  // If the stored picture is not in the list, Choose shows "(nessuna)", and this call then differs
  // from base_. Example: stored id 42 absent gives natural 0 x 0, width and height reset to 0 (100
  // with percent), the size widgets disabled, and kNoObject in Values.
  PictureChanged();
}

// The natural size is recomputed and the size reset only when the chosen picture differs from
// base_'s. Example: picking one of 120 x 40 in pixels sets width 120 and height 40; in percent it
// sets 100 x 100.
void TFbottoni::PictureChanged() {
  const int32_t id = picture_->currentData().toInt();
  if (id != base_.pictureId) {
    int w = 0, h = 0;
    // naturalSize is a callable member; when it is empty or reports no picture, the natural size
    // is 0 x 0.
    if (naturalSize && naturalSize(id, w, h)) {
      base_.naturalWidth = w;
      base_.naturalHeight = h;
    } else {
      base_.naturalWidth = base_.naturalHeight = 0;
    }
    base_.pictureId = id;
    // Another picture comes at its own size.
    const bool percent = sizeUnit_->currentData().toInt() == 1;
    width_->setValue(percent ? 100 : base_.naturalWidth);
    height_->setValue(percent ? 100 : base_.naturalHeight);
  }
  // The size and unit can be set only while a picture is chosen.
  const bool hasPicture = id != kNoObject;
  natural_->setText(hasPicture ? QString("%1 x %2").arg(base_.naturalWidth).arg(base_.naturalHeight) : QString());
  for (QWidget* w : {static_cast<QWidget*>(width_), static_cast<QWidget*>(height_), static_cast<QWidget*>(sizeUnit_)})
    w->setEnabled(hasPicture);
}

// The page list is usable only while "cambia pagina" is checked.
void TFbottoni::UseChanged() { page_->setEnabled(changePage_->isChecked()); }

ButtonProperties TFbottoni::Values() const {
  // Starting from base_ carries the natural size and anything set by PictureChanged into the
  // result.
  ButtonProperties p = base_;
  p.caption = ToAnsi(caption_->text());
  p.name = ToAnsi(name_->text());
  p.action = static_cast<ButtonAction>(action_->currentData().toInt());
  p.pictureId = picture_->currentData().toInt();
  p.width = width_->value();
  p.height = height_->value();
  p.sizeInPercent = sizeUnit_->currentData().toInt() == 1;
  // A page id is returned only with "cambia pagina" checked and an entry current; kNoObject means
  // the form is sent.
  p.pageId = changePage_->isChecked() && page_->currentIndex() >= 0 ? page_->currentData().toInt() : kNoObject;
  p.attributes = ToAnsi(attributes_->toPlainText());
  return p;
}

// ---- the form field

struct TFmoduli::TypePage {
  // The field type this page edits.
  FormFieldType type;
  QLineEdit* value = nullptr;  // the initial text, the value, or the selecting parameter
  // Each pointer stays null when the page has no such part; SetValues and Values test every one,
  // so a page reads and writes only its own parts.
  QLineEdit* size = nullptr;
  QLineEdit* columns = nullptr;
  QLineEdit* rows = nullptr;
  QCheckBox* shows = nullptr;
  QCheckBox* checked = nullptr;
  QCheckBox* multiple = nullptr;
  QPlainTextEdit* text = nullptr;
  QTableWidget* grid = nullptr;
};

namespace {

// The tab's object name and Italian caption for one field type.
struct FieldPageSpec {
  FormFieldType type;
  const char* name;
  const char* caption;
};
// The tab order; pages_ is built in the same order, so a tab index is also a pages_ index.
constexpr FieldPageSpec kFieldPages[] = {
    {FormFieldType::Text, "TabCasella", "Casella"},
    {FormFieldType::Password, "TabPassword", "Casella password"},
    {FormFieldType::File, "TabFile", "Casella file"},
    {FormFieldType::TextBox, "TabTesto", "Box testo"},
    {FormFieldType::Hidden, "TabInvisibile", "Invisibile"},
    {FormFieldType::Radio, "TabRadio", "Bottone radio"},
    {FormFieldType::CheckBox, "TabCheck", "Check box"},
    {FormFieldType::List, "TabLista", "Lista"},
    {FormFieldType::DropDown, "TabCombo", "Combo box"},
};

// The option grid: a row per option; the buttons add one after the current
// row and take the current one away.
QTableWidget* OptionGrid(QWidget* page, QFormLayout* form, const QString& n) {
  // Three columns, as in FormOption: the shown text, the value and the selection flag.
  auto* grid = new QTableWidget(0, 3, page);
  grid->setObjectName("GrigliaVoci" + n);
  grid->setHorizontalHeaderLabels({QString::fromUtf8("Texte de la boite d'\xC3\xA9" "dition"), "Id de ligne", "X=select."});
  grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  grid->setTabKeyNavigation(false);  // Tab leaves the grid; the arrows move in it
  grid->setMinimumHeight(140);
  auto* add = new QPushButton("Aggiungi voce", page);
  add->setObjectName("BottoneAggiungi" + n);
  auto* remove = new QPushButton("Elimina voce", page);
  remove->setObjectName("BottoneElimina" + n);
  QObject::connect(add, &QPushButton::clicked, grid, [grid] {
    // The new row goes after the current one, or at the end when there is none, and its first cell
    // gets the focus.
    const int at = grid->currentRow() >= 0 ? grid->currentRow() + 1 : grid->rowCount();
    grid->insertRow(at);
    grid->setCurrentCell(at, 0);
    grid->setFocus();
  });
  QObject::connect(remove, &QPushButton::clicked, grid, [grid] {
    // With no current row, nothing is removed.
    if (grid->currentRow() >= 0) grid->removeRow(grid->currentRow());
  });
  auto* label = new QLabel("Voci:", page);
  label->setObjectName("LabelVoci" + n);
  label->setBuddy(grid);
  auto* box = new QWidget(page);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  // The grid and its two buttons are put in one box, so that they take one form row next to the
  // label.
  grid->setParent(box);
  layout->addWidget(grid);
  layout->addWidget(Row(box, {add, remove}));
  form->addRow(label, box);
  return grid;
}

QString Cell(const QTableWidget* grid, int row, int column) {
  // A cell never typed into has no item and reads as an empty string.
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

// The destructor is defined here, after TypePage is complete.
TFmoduli::~TFmoduli() = default;

TFmoduli::TFmoduli(QWidget* parent) : QDialog(parent) {
  setObjectName("Fmoduli");
  // The new-field title; SetValues replaces it with the one in the properties.
  setWindowTitle(QString::fromUtf8(kNewFieldTitle));
  auto* outer = new QVBoxLayout(this);
  auto* top = new QFormLayout;
  name_ = Edit(this, "EditNome", kNameMax);
  AddRow(top, "LabelNome", "Identificatore (per script/cgi):", name_);
  outer->addLayout(top);

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("Schede");
  QWidget* field = Page(tabs, "TabElemento");
  auto* fieldLayout = new QVBoxLayout(field);
  types_ = new QTabWidget(field);
  types_->setObjectName("SchedeTipi");
  types_->setUsesScrollButtons(false);
  fieldLayout->addWidget(types_);
  for (const FieldPageSpec& spec : kFieldPages) {
    TypePage t{spec.type};
    // The type's number is the suffix of every part's name, matching keys such as labelvalore1 in
    // the French text.
    const QString n = QString::number(static_cast<int>(spec.type));
    QWidget* page = Page(types_, spec.name);
    auto* form = new QFormLayout(page);
    switch (spec.type) {
      case FormFieldType::Text:
      case FormFieldType::Password:
      case FormFieldType::File:
        t.value = Edit(page, "EditValore" + n, kValueMax);
        AddRow(form, "LabelValore" + n, "Testo iniziale:", t.value);
        t.size = NumberEdit(page, "EditDimensione" + n);
        AddRow(form, "LabelDimensione" + n, "Dimensione (caratteri):", t.size);
        t.shows = Check(page, "CheckContenuto" + n, "Visualizza contenuto iniziale");
        form->addRow(t.shows);
        break;
      case FormFieldType::TextBox:
        t.columns = NumberEdit(page, "EditColonne" + n);
        AddRow(form, "LabelColonne" + n, "Colonne:", t.columns);
        t.rows = NumberEdit(page, "EditRighe" + n);
        AddRow(form, "LabelRighe" + n, "Righe:", t.rows);
        t.shows = Check(page, "CheckContenuto" + n, "Visualizza contenuto iniziale");
        form->addRow(t.shows);
        t.text = new QPlainTextEdit(page);
        t.text->setObjectName("MemoTesto" + n);
        t.text->setTabChangesFocus(true);
        AddRow(form, "LabelTesto" + n, "Contenuto iniziale:", t.text);
        break;
      case FormFieldType::Hidden:
        t.value = Edit(page, "EditValore" + n, kValueMax);
        AddRow(form, "LabelValore" + n, "Valore:", t.value);
        break;
      case FormFieldType::Radio:
      case FormFieldType::CheckBox:
        t.value = Edit(page, "EditValore" + n, kValueMax);
        AddRow(form, "LabelValore" + n, "Valore:", t.value);
        t.checked = Check(page, "CheckSelezionato" + n, "Selezionato");
        form->addRow(t.checked);
        break;
      case FormFieldType::List:
      case FormFieldType::DropDown: {
        const bool list = spec.type == FormFieldType::List;
        t.size = NumberEdit(page, "EditDimensione" + n);
        AddRow(form, "LabelDimensione" + n, list ? "Righe visibili:" : "Larghezza (caratteri, 0 = standard):", t.size);
        if (list) {
          t.multiple = Check(page, "CheckMultipla" + n, "Abilita scelta di pi\xC3\xB9 voci in contemporanea");
          form->addRow(t.multiple);
        }
        t.grid = OptionGrid(page, form, n);
        t.value = Edit(page, "EditParametro" + n, kValueMax);
        AddRow(form, "LabelParametro" + n, "Setta selezione usando parametro:", t.value);
        break;
      }
      // Any other type gets an empty page.
      default: break;
    }
    // A page not of the field's type starts as a new field of its type would.
    if (t.size) t.size->setText(QString::number(DefaultFieldSize(spec.type)));
    if (t.columns) t.columns->setText(QString::number(kDefaultTextBoxColumns));
    if (t.rows) t.rows->setText(QString::number(kDefaultTextBoxRows));
    types_->addTab(page, QString::fromUtf8(spec.caption));
    // pages_ grows in step with the tabs.
    pages_.push_back(t);
  }
  tabs->addTab(field, "Elemento");
  attributes_ = HtmlPage(tabs);
  outer->addWidget(tabs);
  outer->addWidget(OkCancel(this));
  LocaliseDialog(*this, kFmoduliText);
}

void TFmoduli::SetValues(const FormFieldProperties& p) {
  // base_ keeps every value, including those of other types, for Values to return unchanged.
  base_ = p;
  setWindowTitle(QString::fromUtf8(p.title));
  name_->setText(FromAnsi(p.name));
  int index = 0;
  // The page of the stored type is looked up; a type with no page gives the first page.
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].type == p.type) index = static_cast<int>(i);
  // Only that page is filled; the other pages keep their new-field defaults.
  const TypePage& t = pages_[static_cast<size_t>(index)];
  if (t.value) t.value->setText(FromAnsi(p.value));
  if (t.size) t.size->setText(QString::fromStdString(p.size));
  if (t.columns) t.columns->setText(QString::fromStdString(p.columns));
  if (t.rows) t.rows->setText(QString::fromStdString(p.rows));
  if (t.shows) t.shows->setChecked(p.showsInitialValue);
  if (t.checked) t.checked->setChecked(p.checked);
  if (t.multiple) t.multiple->setChecked(p.multiple);
  if (t.text) t.text->setPlainText(Lf(p.initialText));
  if (t.grid) {
    // The grid gets one row per option, each with three items in FormOption's order.
    t.grid->setRowCount(static_cast<int>(p.options.size()));
    for (int r = 0; r < t.grid->rowCount(); ++r) {
      const FormOption& o = p.options[static_cast<size_t>(r)];
      int c = 0;
      for (const AnsiString* cell : {&o.text, &o.value, &o.flag}) t.grid->setItem(r, c++, new QTableWidgetItem(FromAnsi(*cell)));
    }
  }
  // The tab is switched only once the page is filled.
  types_->setCurrentIndex(index);
  attributes_->setPlainText(FromAnsi(p.attributes));
}

FormFieldProperties TFmoduli::Values() const {
  FormFieldProperties p = base_;
  // With no current tab (-1), the first page is used.
  const TypePage& t = pages_[static_cast<size_t>(std::max(0, types_->currentIndex()))];
  p.type = t.type;
  p.name = ToAnsi(name_->text());
  // Only the chosen page's parts overwrite base_. Example: a text field changed to hidden takes
  // its value from the hidden page, while its size stays as stored.
  if (t.value) p.value = ToAnsi(t.value->text());
  if (t.size) p.size = t.size->text().toStdString();
  if (t.columns) p.columns = t.columns->text().toStdString();
  if (t.rows) p.rows = t.rows->text().toStdString();
  if (t.shows) p.showsInitialValue = t.shows->isChecked();
  if (t.checked) p.checked = t.checked->isChecked();
  if (t.multiple) p.multiple = t.multiple->isChecked();
  if (t.text) p.initialText = ToAnsi(t.text->toPlainText());
  if (t.grid) {
    // The options are replaced by the grid's rows, blank rows included.
    p.options.clear();
    for (int r = 0; r < t.grid->rowCount(); ++r)
      p.options.push_back({ToAnsi(Cell(t.grid, r, 0)), ToAnsi(Cell(t.grid, r, 1)), ToAnsi(Cell(t.grid, r, 2))});
  }
  p.attributes = ToAnsi(attributes_->toPlainText());
  return p;
}

// ---- the form start

namespace {

// Pages in the order the dialog shows them.
constexpr FormMethod kMethodPages[] = {FormMethod::Mail, FormMethod::Post, FormMethod::Get, FormMethod::CallPage,
                                       FormMethod::SaveToFile};

}  // namespace

TFinizioForm::TFinizioForm(QWidget* parent) : QDialog(parent) {
  setObjectName("FinizioForm");
  setWindowTitle("Inizio del modulo");
  methods_ = new QTabWidget(this);
  methods_->setObjectName("SchedeMetodi");
  // No scroll buttons, so all five method tabs show at once.
  methods_->setUsesScrollButtons(false);  // every method in sight

  QWidget* mail = Page(methods_, "TabMail");
  auto* mailForm = new QFormLayout(mail);
  mail_ = Edit(mail, "EditMail", kActionMax);
  AddRow(mailForm, "LabelMail", "Indirizzo e-mail:", mail_);
  methods_->addTab(mail, "Spediscili per mail");

  // The Post and Get pages are built alike. The suffix ends every part's name, and the encoding
  // list is editable and starts disabled.
  auto script = [this](const char* tab, const char* caption, const QString& n) {
    QWidget* page = Page(methods_, tab);
    auto* form = new QFormLayout(page);
    ScriptPage s;
    s.address = Edit(page, "EditScript" + n, kActionMax);
    AddRow(form, "LabelScript" + n, "Indirizzo dello script:", s.address);
    s.writesEncoding = Check(page, "CheckCodifica" + n, "Scrivi il tipo di codifica");
    form->addRow(s.writesEncoding);
    s.encoding = new QComboBox(page);
    s.encoding->setObjectName("ComboCodifica" + n);
    s.encoding->setEditable(true);
    s.encoding->lineEdit()->setMaxLength(kEncodingMax);
    // Three preset encodings; any other text up to kEncodingMax characters can be typed.
    s.encoding->addItems({"application/x-www-form-urlencoded", "multipart/form-data", "text/plain"});
    s.encoding->setEnabled(false);
    AddRow(form, "LabelCodifica" + n, "Tipo di codifica:", s.encoding);
    // The encoding list is enabled in step with its check box.
    connect(s.writesEncoding, &QCheckBox::toggled, s.encoding, &QWidget::setEnabled);
    methods_->addTab(page, QString::fromUtf8(caption));
    return s;
  };
  post_ = script("TabPost", "Usa uno script, con \"Post\"", "Post");
  get_ = script("TabGet", "Usa uno script, con \"Get\"", "Get");

  QWidget* call = Page(methods_, "TabPagina");
  // The call-a-page tab has no field, so Values leaves the action empty for it.
  Note(new QFormLayout(call), "LabelPagina",
       "Il pulsante del modulo mostra la pagina che gli \xC3\xA8 stata data; i dati non vengono spediti.");
  methods_->addTab(call, "Chiama una pagina");

  QWidget* file = Page(methods_, "TabFile");
  auto* fileForm = new QFormLayout(file);
  comment_ = Edit(file, "EditCommento", kActionMax);
  AddRow(fileForm, "LabelCommento", "Commento per l'utente:", comment_);
  methods_->addTab(file, "Salva su file");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(methods_);
  layout->addWidget(OkCancel(this));
  LocaliseDialog(*this, kFinizioFormText);
}

void TFinizioForm::SetValues(const FormStartProperties& p) {
  // Only the stored method's fields are filled. Post and Get fill both script pages.
  switch (p.method) {
    case FormMethod::Get:
    case FormMethod::Post:
      // Both script pages: going from one to the other keeps the address.
      for (const ScriptPage* s : {&post_, &get_}) {
        s->address->setText(FromAnsi(p.action));
        s->writesEncoding->setChecked(p.writesEncoding);
        // The list is enabled here as well, because setChecked sends no toggled signal when the
        // state does not change.
        s->encoding->setEnabled(p.writesEncoding);
        s->encoding->setCurrentText(FromAnsi(p.encoding));
      }
      break;
    case FormMethod::Mail: mail_->setText(FromAnsi(p.action)); break;
    case FormMethod::SaveToFile: comment_->setText(FromAnsi(p.action)); break;
    default: break;
  }
  const auto* at = std::find(std::begin(kMethodPages), std::end(kMethodPages), p.method);
  // A method with no page opens the Post tab (index 1).
  methods_->setCurrentIndex(at == std::end(kMethodPages) ? 1 : static_cast<int>(at - std::begin(kMethodPages)));
}

FormStartProperties TFinizioForm::Values() const {
  // A new struct each time: what the chosen page does not set stays at its default.
  FormStartProperties p;
  // The index is clamped, so -1 or an index past the pages maps onto a page.
  p.method = kMethodPages[std::clamp(methods_->currentIndex(), 0, static_cast<int>(std::size(kMethodPages)) - 1)];
  switch (p.method) {
    case FormMethod::Get:
    case FormMethod::Post: {
      // The address and encoding come from the tab that is current, not from the other script
      // page.
      const ScriptPage& s = p.method == FormMethod::Post ? post_ : get_;
      p.action = ToAnsi(s.address->text());
      p.writesEncoding = s.writesEncoding->isChecked();
      p.encoding = ToAnsi(s.encoding->currentText());
      break;
    }
    case FormMethod::Mail: p.action = ToAnsi(mail_->text()); break;
    case FormMethod::SaveToFile: p.action = ToAnsi(comment_->text()); break;
    default: break;
  }
  return p;
}

// ---- the dynamic field

TFdin::TFdin(QWidget* parent) : QDialog(parent) {
  setObjectName("Fdin");
  setWindowTitle("Campo dinamico");
  auto* outer = new QVBoxLayout(this);
  auto* top = new QFormLayout;
  serverFile_ = Edit(this, "EditFile", kServerFileMax);
  AddRow(top, "LabelFile", "Nome del file da leggere sul server:", serverFile_);
  name_ = Edit(this, "EditNome", kNameMax);
  AddRow(top, "LabelNome", "Identificatore (per script/cgi):", name_);
  outer->addLayout(top);

  types_ = new QTabWidget(this);
  types_->setObjectName("SchedeTipi");
  types_->setUsesScrollButtons(false);
  // Adds a tab, records its dynamic type in pageTypes_ in tab order, and returns the page's form
  // layout for its parts.
  auto page = [this](const char* name, const char* caption, uint8_t type) {
    QWidget* p = Page(types_, name);
    types_->addTab(p, QString::fromUtf8(caption));
    pageTypes_.push_back(type);
    return new QFormLayout(p);
  };
  // One note shared by the four pages that have no dynamic type of their own.
  const char* unchanged = "Un campo dinamico non ha questo tipo: il tipo resta quello di prima.";
  Note(page("TabCasella", "Casella", kKeepDynamicType), "LabelCasella", unchanged);
  QFormLayout* text = page("TabTesto", "Box testo", static_cast<uint8_t>(DynamicFieldType::TextBox));
  // The layout's parent widget is the page, so the parts go on it.
  columns_ = NumberEdit(text->parentWidget(), "EditColonne");
  AddRow(text, "LabelColonne", "Colonne:", columns_);
  rows_ = NumberEdit(text->parentWidget(), "EditRighe");
  AddRow(text, "LabelRighe", "Righe:", rows_);
  Note(page("TabInvisibile", "Invisibile", kKeepDynamicType), "LabelInvisibile", unchanged);
  Note(page("TabRadio", "Bottone radio", kKeepDynamicType), "LabelRadio", unchanged);
  Note(page("TabCheck", "Check box", kKeepDynamicType), "LabelCheck", unchanged);
  QFormLayout* list = page("TabLista", "Lista", static_cast<uint8_t>(DynamicFieldType::List));
  visibleRows_ = NumberEdit(list->parentWidget(), "EditRigheVisibili");
  AddRow(list, "LabelRigheVisibili", "Righe visibili:", visibleRows_);
  multiple_ = Check(list->parentWidget(), "CheckMultipla", "Abilita scelta di pi\xC3\xB9 voci in contemporanea");
  list->addRow(multiple_);
  Note(page("TabCombo", "Combo box", static_cast<uint8_t>(DynamicFieldType::DropDown)), "LabelCombo",
       "Le voci vengono dal file sul server.");
  QFormLayout* live = page("TabListaViva", "Lista viva", static_cast<uint8_t>(DynamicFieldType::LiveList));
  commentRows_ = NumberEdit(live->parentWidget(), "EditRigheCommento");
  AddRow(live, "LabelRigheCommento", "Righe di commento", commentRows_);
  rowSpacing_ = NumberEdit(live->parentWidget(), "EditSpazio");
  AddRow(live, "LabelSpazio", "Spazio fra righe", rowSpacing_);
  Note(page("TabOutput", "Output libero", static_cast<uint8_t>(DynamicFieldType::FreeOutput)), "LabelOutput",
       "Il contenuto del file viene scritto nella pagina cos\xC3\xAC com'\xC3\xA8.");
  outer->addWidget(types_);
  outer->addWidget(OkCancel(this));
  LocaliseDialog(*this, kFdinText);
}

// Every page is filled whatever the type, since each part has its own field in the properties.
void TFdin::SetValues(const DynamicFieldProperties& p) {
  serverFile_->setText(FromAnsi(p.serverFile));
  name_->setText(FromAnsi(p.name));
  columns_->setText(QString::fromStdString(p.columns));
  rows_->setText(QString::fromStdString(p.rows));
  visibleRows_->setText(QString::fromStdString(p.visibleRows));
  multiple_->setChecked(p.multiple);
  commentRows_->setText(QString::fromStdString(p.commentRows));
  rowSpacing_->setText(QString::fromStdString(p.rowSpacing));
  // The first page with the stored type is shown; kKeepDynamicType or an unknown type gives the
  // first tab, which is itself a keep-type page.
  const auto at = std::find(pageTypes_.begin(), pageTypes_.end(), p.type);
  types_->setCurrentIndex(at == pageTypes_.end() ? 0 : static_cast<int>(at - pageTypes_.begin()));
}

DynamicFieldProperties TFdin::Values() const {
  DynamicFieldProperties p;
  const int page = types_->currentIndex();
  // A note-only page gives kKeepDynamicType, so writing keeps the stored type.
  p.type = page >= 0 && page < static_cast<int>(pageTypes_.size()) ? pageTypes_[static_cast<size_t>(page)]
                                                                    : kKeepDynamicType;
  p.serverFile = ToAnsi(serverFile_->text());
  p.name = ToAnsi(name_->text());
  // Every page's values are read, not just the current page's.
  p.columns = columns_->text().toStdString();
  p.rows = rows_->text().toStdString();
  p.visibleRows = visibleRows_->text().toStdString();
  p.multiple = multiple_->isChecked();
  p.commentRows = commentRows_->text().toStdString();
  p.rowSpacing = rowSpacing_->text().toStdString();
  return p;
}

}  // namespace tolvane
