/*
 * Builds three Qt dialogs over the engine's style values: one edits a single paragraph style, one
 * lists the document's paragraph styles, and one shows a grid of symbol characters. SetValues
 * loads the paragraph style dialog and keeps the values it was given as a base. Values lays the
 * widgets back over that base, so fields with no widget come back unchanged, and accept asks
 * onAccept before closing. The list dialog keeps one style slot per row, so Selected maps the
 * current row to a slot; its buttons only call the caller's callbacks. The symbol dialog stores
 * each character byte in its cell's user data, and Chosen reads it back from there.
 */
#include "richtext/forms/style_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/ansi.h"
#include "platform/qt/dialog_parts.h"
#include "richtext/symbol_set.h"

namespace tolvane {
namespace {

using namespace dialog_parts;

// Strings pass between the engine's ANSI text and Qt's Unicode by way of UTF-8.
QString FromAnsi(const AnsiString& s) { return QString::fromStdString(AnsiToUtf8(s)); }
AnsiString ToAnsi(const QString& s) { return Utf8ToAnsi(s.toStdString()); }
// One ANSI byte as a Qt string, used for the grid cells and the preview.
QString Character(unsigned char c) { return FromAnsi(AnsiString(1, static_cast<char>(c))); }

// List marks by combo index: 0 none, 10 bullets, 6 numbers. SetValues maps them back the same way,
// and any other stored mark shows as none.
constexpr int kListMarks[] = {0, 10, 6};
// Cells per grid row; the row count is rounded up from this.
constexpr int kSymbolColumns = 16;

}  // namespace

// ---- one paragraph style

TFstileParagrafo::TFstileParagrafo(QWidget* parent) : QDialog(parent) {
  setObjectName("FstileParagrafo");
  setWindowTitle("Style de paragraphe");
  name_ = new QLineEdit(this);
  name_->setObjectName("EditNome");
  name_->setMaxLength(static_cast<int>(kStyleNameMax));
  face_ = new QFontComboBox(this);
  face_->setObjectName("ComboFont");
  // The range 1 to 1638 points matches the bounds ClampFontSize applies to stored sizes.
  size_ = Spin(this, "SpinSize", 1, 1638);
  colour_ = new ColourButton(this);
  colour_->setObjectName("ColoreTesto");
  bold_ = new QCheckBox("&Gras", this);
  italic_ = new QCheckBox("Itali&que", this);
  underline_ = new QCheckBox("&Souligné", this);
  strike_ = new QCheckBox("&Barré", this);

  auto* character = new QGroupBox("Caractères", this);
  auto* cf = new QFormLayout(character);
  cf->addRow("&Police :", face_);
  cf->addRow("&Taille (points) :", size_);
  cf->addRow("&Couleur :", colour_);
  cf->addRow("", Row(this, {bold_, italic_, underline_, strike_}));

  alignment_ = new QComboBox(this);
  alignment_->setObjectName("ComboAllineamento");
  alignment_->addItems({"Gauche", "Droite", "Centré", "Justifié"});
  listMark_ = new QComboBox(this);
  listMark_->setObjectName("ComboElenco");
  listMark_->addItems({"Aucune", "Puces", "Numéros"});
  left_ = Spin(this, "SpinSinistra", -32000, 32000);
  right_ = Spin(this, "SpinDestra", -32000, 32000);
  before_ = Spin(this, "SpinPrima", -32000, 32000);
  after_ = Spin(this, "SpinDopo", -32000, 32000);
  indent_ = Spin(this, "SpinRientro", -32000, 32000);
  lineHeight_ = Spin(this, "SpinInterlinea", 1, 32000);
  fontLineHeight_ = new QCheckBox("selon la polic&e", this);
  for (QSpinBox* s : {left_, right_, before_, after_, indent_, lineHeight_}) s->setSuffix(" px");
  // Checking "from the font" greys out the fixed height.
  connect(fontLineHeight_, &QCheckBox::toggled, lineHeight_, &QWidget::setDisabled);

  auto* paragraph = new QGroupBox("Paragraphe", this);
  auto* pf = new QFormLayout(paragraph);
  pf->addRow("&Alignement :", alignment_);
  pf->addRow("&Liste :", listMark_);
  pf->addRow("&Marge gauche :", left_);
  pf->addRow("Marge &droite :", right_);
  pf->addRow("Espace a&vant :", before_);
  pf->addRow("Espace ap&rès :", after_);
  pf->addRow("Retrait &1re ligne :", indent_);
  pf->addRow("&Hauteur de ligne :", Row(this, {lineHeight_, fontLineHeight_}));

  // 0 shows as "celle du texte", and Values writes it as -1; SetValues shows any negative link
  // size as 0.
  linkSize_ = Spin(this, "SpinLinkSize", 0, 1638);
  linkSize_->setSpecialValueText("celle du texte");
  linkColour_ = new ColourButton(this);
  linkColour_->setObjectName("ColoreLink");
  linkUnderline_ = new QCheckBox("Liens s&oulignés", this);
  auto* links = new QGroupBox("Liens", this);
  auto* lf = new QFormLayout(links);
  lf->addRow("Ta&ille :", linkSize_);
  lf->addRow("Co&uleur :", linkColour_);
  lf->addRow("", linkUnderline_);

  auto* top = new QFormLayout;
  top->addRow("&Nom du style :", name_);
  auto* columns = new QHBoxLayout;
  auto* leftColumn = new QVBoxLayout;
  leftColumn->addWidget(character);
  leftColumn->addWidget(links);
  leftColumn->addStretch();
  columns->addLayout(leftColumn);
  columns->addWidget(paragraph);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top);
  outer->addLayout(columns);
  outer->addWidget(OkCancel(this));
}

void TFstileParagrafo::SetValues(const ParagraphStyleValues& v) {
  // Kept so Values can return the fields that have no widget here and can compare the colours
  // against the originals.
  base_ = v;
  name_->setText(FromAnsi(v.name));
  // setCurrentFont may settle on a near match, so the stored face name is then written into the
  // edit text to keep it shown as stored.
  face_->setCurrentFont(QFont(FromAnsi(v.face)));
  face_->setEditText(FromAnsi(v.face));
  size_->setValue(v.size);
  colour_->SetColour(v.colour);
  // Style bits: 1 bold, 2 italic, 4 underline, 8 strike; Values rebuilds the same bits.
  bold_->setChecked(v.styleBits & 1);
  italic_->setChecked(v.styleBits & 2);
  underline_->setChecked(v.styleBits & 4);
  strike_->setChecked(v.styleBits & 8);
  // Alignment values above 3 show as left, index 0.
  alignment_->setCurrentIndex(v.alignment <= 3 ? v.alignment : 0);
  listMark_->setCurrentIndex(v.listMark == 10 ? 1 : v.listMark == 6 ? 2 : 0);
  left_->setValue(v.left);
  right_->setValue(v.right);
  before_->setValue(v.before);
  after_->setValue(v.after);
  indent_->setValue(v.indent);
  // A line height of 0 or below means the height comes from the font; the spin box then shows 16
  // only as a placeholder.
  fontLineHeight_->setChecked(v.lineHeight <= 0);
  lineHeight_->setValue(v.lineHeight > 0 ? v.lineHeight : 16);
  // Set directly as well, because toggled is not emitted when the check state stays the same.
  lineHeight_->setDisabled(v.lineHeight <= 0);
  linkSize_->setValue(v.linkSize < 0 ? 0 : v.linkSize);
  linkColour_->SetColour(v.linkColour);
  linkUnderline_->setChecked(v.linkStyleBits & 4);
}

ParagraphStyleValues TFstileParagrafo::Values() const {
  ParagraphStyleValues v = base_;
  v.name = ToAnsi(name_->text().trimmed());
  v.face = ToAnsi(face_->currentText().trimmed());
  v.size = size_->value();
  // When the button still shows the base colour's low 24 bits, the whole base value comes back
  // with its top byte. For example, base 0x01FF0000 with the button at 0xFF0000 gives 0x01FF0000.
  v.colour = (base_.colour & 0xFFFFFF) == colour_->Colour() ? base_.colour : colour_->Colour();
  v.styleBits = static_cast<uint8_t>((bold_->isChecked() ? 1 : 0) | (italic_->isChecked() ? 2 : 0) |
                                     (underline_->isChecked() ? 4 : 0) | (strike_->isChecked() ? 8 : 0));
  // The combo index 0 to 3 is the alignment value itself.
  v.alignment = static_cast<uint8_t>(alignment_->currentIndex());
  v.listMark = static_cast<uint8_t>(kListMarks[listMark_->currentIndex()]);
  v.left = left_->value();
  v.right = right_->value();
  v.before = before_->value();
  v.after = after_->value();
  v.indent = indent_->value();
  // A height from the font keeps the value the style had, when it had one.
  v.lineHeight = fontLineHeight_->isChecked() ? (base_.lineHeight <= 0 ? base_.lineHeight : -32000) : lineHeight_->value();
  // The "celle du texte" value 0 is stored as -1, the surrounding text's size.
  v.linkSize = linkSize_->value() == 0 ? -1 : linkSize_->value();
  v.linkColour =
      (base_.linkColour & 0xFFFFFF) == linkColour_->Colour() ? base_.linkColour : linkColour_->Colour();
  // Only bit 4 (underline) is edited here; the other link style bits are kept from the base.
  v.linkStyleBits = static_cast<uint8_t>((base_.linkStyleBits & ~4) | (linkUnderline_->isChecked() ? 4 : 0));
  return v;
}

void TFstileParagrafo::accept() {
  // Without onAccept the dialog closes at once; otherwise the freshly built Values decide.
  if (onAccept && !onAccept(Values())) return;
  QDialog::accept();
}

// ---- the list of styles

TFstili::TFstili(QWidget* parent) : QDialog(parent) {
  setObjectName("Fstili");
  setWindowTitle("Styles");
  list_ = new QListWidget(this);
  list_->setObjectName("ListaStili");
  new_ = new QPushButton("&Nouveau...", this);
  new_->setObjectName("Nuovo");
  edit_ = new QPushButton("&Modifier...", this);
  edit_->setObjectName("Modifica");
  delete_ = new QPushButton("S&upprimer", this);
  delete_->setObjectName("Elimina");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName("Bottoni");
  // The Close button emits rejected, and it is routed to accept so the dialog ends as accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
  connect(new_, &QPushButton::clicked, this, [this] {
    if (onNew) onNew();
  });
  connect(edit_, &QPushButton::clicked, this, [this] {
    // Edit and Delete do nothing while no style is selected.
    if (onEdit && Selected() >= 0) onEdit();
  });
  connect(delete_, &QPushButton::clicked, this, [this] {
    if (onDelete && Selected() >= 0) onDelete();
  });
  // A double-click takes the same path as the Edit button.
  connect(list_, &QListWidget::itemDoubleClicked, edit_, &QPushButton::click);
  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  auto* side = new QVBoxLayout;
  side->addWidget(new_);
  side->addWidget(edit_);
  side->addWidget(delete_);
  side->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(list_);
  body->addLayout(side);
  auto* outer = new QVBoxLayout(this);
  auto* label = new QLabel("&Styles de paragraphe du document :", this);
  label->setBuddy(list_);
  outer->addWidget(label);
  outer->addLayout(body);
  outer->addWidget(buttons);
  resize(420, 380);
  // The list starts empty, so Edit and Delete start disabled.
  UpdateButtons();
}

void TFstili::SetStyles(const std::vector<StyleEntry>& styles, int32_t select) {
  list_->clear();
  // slots_ runs parallel to the list rows; Selected indexes it by row.
  slots_.clear();
  for (const StyleEntry& s : styles) {
    list_->addItem(FromAnsi(s.name));
    slots_.push_back(s.slot);
    // If several entries share the slot, the last of them ends up selected.
    if (s.slot == select) list_->setCurrentRow(list_->count() - 1);
  }
  // Falls back to the first row when `select` is -1 or is not in the list.
  if (list_->currentRow() < 0 && list_->count() > 0) list_->setCurrentRow(0);
  UpdateButtons();
}

int32_t TFstili::Selected() const {
  const int row = list_->currentRow();
  // Gives -1 for no current row or for a row with no stored slot.
  return row >= 0 && row < static_cast<int>(slots_.size()) ? slots_[static_cast<size_t>(row)] : -1;
}

void TFstili::UpdateButtons() {
  const int32_t slot = Selected();
  edit_->setEnabled(slot >= 0);
  // The document's first two styles stay.
  delete_->setEnabled(slot >= 2);
}

// ---- the symbols

TFInsSym::TFInsSym(const QString& fontName, QWidget* parent) : QDialog(parent), characters_(SymbolCharacters()) {
  setObjectName("FInsSym");
  setWindowTitle("Symbole");
  QFont font(fontName);
  font.setPointSize(14);
  // Rounded up: for example, 100 characters give (100 + 15) / 16 = 7 rows, with 4 cells filled in
  // the last row and 12 left empty.
  const int rows = (static_cast<int>(characters_.size()) + kSymbolColumns - 1) / kSymbolColumns;
  grid_ = new QTableWidget(rows, kSymbolColumns, this);
  grid_->setObjectName("GrigliaSimboli");
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setFont(font);
  // Square cells: the font's height plus 8 pixels.
  const int cell = QFontMetrics(font).height() + 8;
  grid_->horizontalHeader()->setDefaultSectionSize(cell);
  grid_->verticalHeader()->setDefaultSectionSize(cell);
  for (size_t i = 0; i < characters_.size(); ++i) {
    auto* item = new QTableWidgetItem(Character(characters_[i]));
    item->setTextAlignment(Qt::AlignCenter);
    // The raw byte is stored so Chosen does not depend on converting the text back.
    item->setData(Qt::UserRole, characters_[i]);
    grid_->setItem(static_cast<int>(i) / kSymbolColumns, static_cast<int>(i) % kSymbolColumns, item);
  }
  for (int i = static_cast<int>(characters_.size()); i < rows * kSymbolColumns; ++i) {
    auto* empty = new QTableWidgetItem;
    // Filler cells have no flags, so they cannot be selected, and they hold no user data, so
    // Chosen gives 0 for them.
    empty->setFlags(Qt::NoItemFlags);
    grid_->setItem(i / kSymbolColumns, i % kSymbolColumns, empty);
  }
  // The width fits all 16 columns, the vertical scroll bar and a 4-pixel margin.
  grid_->setMinimumWidth(cell * kSymbolColumns + 4 + grid_->verticalScrollBar()->sizeHint().width());
  // About eight rows show at once; the rest scroll.
  grid_->setMinimumHeight(cell * 8);

  QFont big(fontName);
  big.setPointSize(36);
  preview_ = new QLabel(this);
  preview_->setObjectName("Anteprima");
  preview_->setFont(big);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setMinimumSize(90, 90);
  preview_->setFrameShape(QFrame::StyledPanel);
  code_ = new QLabel(this);
  code_->setAlignment(Qt::AlignCenter);
  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel(fontName, this));
  side->addWidget(preview_);
  side->addWidget(code_);
  side->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(grid_);
  body->addLayout(side);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(body);
  outer->addWidget(OkCancel(this));
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { ShowCurrent(); });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
    // A double-click closes the dialog only on a real character.
    if (Chosen()) accept();
  });
  // ShowCurrent is also called directly, so the preview is filled even when no cell change is
  // signalled.
  grid_->setCurrentCell(0, 0);
  ShowCurrent();
}

unsigned char TFInsSym::Chosen() const {
  const QTableWidgetItem* item = grid_->currentItem();
  // No item or no user data gives 0, so a character byte of 0 would also read as none.
  return item && item->data(Qt::UserRole).isValid() ? static_cast<unsigned char>(item->data(Qt::UserRole).toInt()) : 0;
}

// A character that is not in the set leaves the selection unchanged; one that appears twice
// selects its last place.
void TFInsSym::Choose(unsigned char c) {
  for (size_t i = 0; i < characters_.size(); ++i)
    if (characters_[i] == c) grid_->setCurrentCell(static_cast<int>(i) / kSymbolColumns, static_cast<int>(i) % kSymbolColumns);
}

void TFInsSym::ShowCurrent() {
  const unsigned char c = Chosen();
  preview_->setText(c ? Character(c) : QString());
  // The code is zero-padded to three digits after "Alt+0": 169 gives "Alt+0169" and 65 gives
  // "Alt+0065".
  code_->setText(c ? QString("Alt+0%1").arg(static_cast<int>(c), 3, 10, QChar('0')) : QString());
}

}  // namespace tolvane
