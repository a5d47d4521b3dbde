/*
 * Three Qt dialogs for tables, plus a preview widget. TFnewTab collects size, border, model and
 * backgrounds into NewTableOptions. Each of its changes runs Changed, which enables only the
 * controls the chosen model uses and repaints TableModelPreview from Values. TFtabelle is filled
 * by SetValues, which keeps the whole TableProperties in base_. Its Values writes the dialog's
 * fields over that copy, so fields the dialog does not show pass through unchanged. TFaggiungi
 * returns how many rows or columns to add and on which side of the current cell.
 */
#include "objects/forms/table_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/qt/dialog_parts.h"
#include "common/ansi.h"
#include "objects/forms/dialog_texts.h"
#include "model/table_records.h"

namespace tolvane {
namespace {

using namespace dialog_parts;

// A background is one int32. IsColour accepts non-negative values below 0x02000000 other than
// kNoBackground. IsPicture compares the high byte with kPictureBackground; SetValues reads the
// slot from the low 24 bits.
bool IsColour(int32_t v) { return v != kNoBackground && static_cast<uint32_t>(v) < 0x02000000u; }
bool IsPicture(int32_t v) { return (static_cast<uint32_t>(v) & 0xFF000000u) == kPictureBackground; }

// Each item's data is a picture slot. With no pictures the box is disabled and its currentIndex
// stays -1, which both Values methods check.
QComboBox* Pictures(QWidget* parent, const std::vector<BackgroundChoice>& pictures) {
  auto* box = new QComboBox(parent);
  box->setObjectName("ComboImmagine");
  for (const BackgroundChoice& p : pictures) box->addItem(QString::fromStdString(p.name), p.slot);
  box->setEnabled(!pictures.empty());
  return box;
}

}  // namespace

// ---- the preview of a new table

TableModelPreview::TableModelPreview(QWidget* parent) : QWidget(parent) { setMinimumSize(180, 110); }

// Keeps a copy of the options and schedules a repaint.
void TableModelPreview::Show(const NewTableOptions& options) {
  options_ = options;
  update();
}

void TableModelPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  // At most 8 by 8 cells are drawn, however large the table; fewer than 1 row or column draws only
  // the background.
  const int rows = std::min(options_.rows, 8), columns = std::min(options_.columns, 8);
  if (rows < 1 || columns < 1) return;
  // One background per cell, row by row, read at r * columns + c. An empty result draws the cells
  // with 2-pixel gaps.
  const std::vector<int32_t> backgrounds =
      ModelBackgrounds(options_.model, rows, columns, options_.background, options_.second);
  const int spacing = backgrounds.empty() ? 2 : 0;
  const QRect area = rect().adjusted(6, 6, -6, -6);
  // Example: the minimum width of 180 gives an area 168 wide; 3 columns with spacing 2 give (168 -
  // 8) / 3 = 53 pixels per cell.
  const int w = (area.width() - (columns + 1) * spacing) / columns, h = (area.height() - (rows + 1) * spacing) / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const QRect cell(area.left() + spacing + c * (w + spacing), area.top() + spacing + r * (h + spacing), w, h);
      const size_t k = static_cast<size_t>(r * columns + c);
      // Cells past the end of a shorter list stay unfilled.
      const int32_t b = k < backgrounds.size() ? backgrounds[k] : kNoBackground;
      if (IsColour(b)) p.fillRect(cell, FromBgr(static_cast<uint32_t>(b)));
      else if (IsPicture(b)) p.fillRect(cell, QBrush(Qt::gray, Qt::Dense5Pattern));
      // With a border, cells are outlined solid in the dark colour; without one, dotted in the mid
      // colour.
      p.setPen(options_.border ? palette().color(QPalette::Dark) : QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
      p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

// ---- a new table

TFnewTab::TFnewTab(const std::vector<BackgroundChoice>& pictures, QWidget* parent) : QDialog(parent) {
  setObjectName("FnewTab");
  setWindowTitle("Nouveau tableau");
  // form_ is kept so Changed can reach the rows' labels.
  auto* form = form_ = new QFormLayout;
  rows_ = Spin(this, "SpinRighe", 1, 200, 3);
  columns_ = Spin(this, "SpinColonne", 1, 50, 3);
  form->addRow("Lignes", rows_);
  form->addRow("Colonnes", columns_);
  border_ = new QCheckBox("bordo", this);
  border_->setObjectName("CheckBordo");
  border_->setChecked(true);
  form->addRow("", border_);
  model_ = new QComboBox(this);
  model_->setObjectName("ComboModello");
  for (const std::string& name : TableModelNames()) model_->addItem(QString::fromStdString(name));
  form->addRow("Mod\u00e8le", model_);
  colourChoice_ = new QRadioButton("Couleur", this);
  colourChoice_->setChecked(true);
  pictureChoice_ = new QRadioButton("Image", this);
  // Changed sets this again once the model is known.
  pictureChoice_->setEnabled(!pictures.empty());
  auto* group = new QButtonGroup(this);
  group->addButton(colourChoice_);
  group->addButton(pictureChoice_);
  first_ = new ColourButton(this);
  first_->setObjectName("ButtonColore1");
  first_->SetColour(0xF0E0C0);
  picture_ = Pictures(this, pictures);
  backgroundRow_ = Row(this, {colourChoice_, first_, pictureChoice_, picture_});
  form->addRow("Fond", backgroundRow_);
  second_ = new ColourButton(this);
  second_->setObjectName("ButtonColore2");
  second_->SetColour(0xFFFFFF);
  form->addRow("Seconde couleur", second_);
  preview_ = new TableModelPreview(this);
  auto* layout = new QHBoxLayout;
  layout->addLayout(form);
  layout->addWidget(preview_, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(layout);
  outer->addWidget(OkCancel(this));
  LocaliseDialog(*this, kFnewTabText);
  // The signals are connected only after every control exists, so building the dialog runs no
  // Changed; the call at the end sets the first state.
  auto changed = [this] { Changed(); };
  connect(rows_, &QSpinBox::valueChanged, this, changed);
  connect(columns_, &QSpinBox::valueChanged, this, changed);
  connect(border_, &QCheckBox::toggled, this, changed);
  connect(model_, &QComboBox::currentIndexChanged, this, changed);
  // Only colourChoice_ is watched. The two radios share a group, so choosing the picture also
  // toggles it off and runs Changed.
  connect(colourChoice_, &QRadioButton::toggled, this, changed);
  connect(picture_, &QComboBox::currentIndexChanged, this, changed);
  first_->onChanged = changed;
  second_->onChanged = changed;
  Changed();
}

NewTableOptions TFnewTab::Values() const {
  NewTableOptions o;
  o.rows = rows_->value();
  o.columns = columns_->value();
  o.border = border_->isChecked();
  o.model = model_->currentIndex();
  // A picture background needs the picture option and a current picture; otherwise the first
  // colour button's colour is used.
  if (pictureChoice_->isChecked() && picture_->currentIndex() >= 0)
    o.background = PictureBackground(picture_->currentData().toInt());
  else
    o.background = static_cast<int32_t>(first_->Colour());
  o.second = static_cast<int32_t>(second_->Colour());
  return o;
}

void TFnewTab::Changed() {
  // The colours and the picture are offered only to a model that uses them.
  const std::vector<int32_t> used = ModelBackgrounds(model_->currentIndex(), 3, 3, 1, 2);
  const bool first = std::find(used.begin(), used.end(), 1) != used.end();
  const bool second = std::find(used.begin(), used.end(), 2) != used.end();
  colourChoice_->setEnabled(first);
  // The colour button is usable only while the colour option is chosen, and the picture list only
  // while the picture option is.
  first_->setEnabled(first && colourChoice_->isChecked());
  pictureChoice_->setEnabled(first && picture_->count() > 0);
  picture_->setEnabled(first && pictureChoice_->isChecked());
  second_->setEnabled(second);
  // The labels beside the rows are dimmed along with their controls.
  form_->labelForField(backgroundRow_)->setEnabled(first);
  form_->labelForField(second_)->setEnabled(second);
  // The preview is redrawn from the current values even when some controls are disabled.
  preview_->Show(Values());
}

// ---- the properties of a table

TFtabelle::TFtabelle(const std::vector<BackgroundChoice>& pictures, QWidget* parent)
    : QDialog(parent), pictures_(pictures) {
  setObjectName("Ftabelle");
  setWindowTitle("Propri\u00e9t\u00e9s du tableau");
  // Three tabs follow: the table, the current cell, and free HTML attributes.
  auto* tabs = new QTabWidget(this);

  auto* table = new QWidget(tabs);
  auto* tableForm = new QFormLayout(table);
  width_ = Spin(table, "SpinLarghezza", 1, 32767, 100);
  widthUnit_ = new QComboBox(table);
  // SetValues and Values go by the index (0 is percent), not by this data.
  widthUnit_->addItem("%", 1);
  widthUnit_->addItem("pixels", 0);
  tableForm->addRow("Largeur", Row(table, {width_, widthUnit_}));
  borderOn_ = new QCheckBox("Bordure", table);
  border_ = Spin(table, "SpinBordo", 0, 255, 1);
  tableForm->addRow("", Row(table, {borderOn_, border_}));
  // The border size follows the check box. SetValues still sets it directly, because setChecked
  // emits toggled only on a real change.
  connect(borderOn_, &QCheckBox::toggled, border_, &QSpinBox::setEnabled);
  padding_ = Spin(table, "SpinPadding", 0, 255, 0);
  tableForm->addRow("Marge des cellules", padding_);
  spacing_ = Spin(table, "SpinSpacing", 0, 255, 0);
  tableForm->addRow("Espace entre les cellules", spacing_);
  tableBackground_ = new QComboBox(table);
  // Index 0 is none and 1 is a colour; there is no picture entry, and Values keeps a stored table
  // picture.
  tableBackground_->addItem("Aucun", 0);
  tableBackground_->addItem("Couleur", 1);
  tableColour_ = new ColourButton(table);
  tableForm->addRow("Fond du tableau", Row(table, {tableBackground_, tableColour_}));
  tabs->addTab(table, "Tableau");

  auto* cell = new QWidget(tabs);
  auto* cellForm = new QFormLayout(cell);
  columnKind_ = new QComboBox(cell);
  columnKind_->setObjectName("ComboTipo");
  // Values casts the index to ColumnWidthKind and SetValues casts back, so the entry order is the
  // value order.
  columnKind_->addItem("percentuale", 0);
  columnKind_->addItem("fissa", 1);
  columnKind_->addItem("libera", 2);
  columnWidth_ = Spin(cell, "SpinColonna", 0, 32767, 0);
  cellForm->addRow("Largeur de la colonne", Row(cell, {columnKind_, columnWidth_}));
  cellBackground_ = new QComboBox(cell);
  cellBackground_->setObjectName("ComboSfondo");
  cellBackground_->addItem("Aucun", 0);
  // Index 0 is none, 1 a picture and 2 a colour; SetValues and Values both rely on this order.
  cellBackground_->addItem("Image", 1);
  cellBackground_->addItem("Couleur", 2);
  cellColour_ = new ColourButton(cell);
  picture_ = Pictures(cell, pictures);
  cellForm->addRow("Fond", Row(cell, {cellBackground_, cellColour_, picture_}));
  applyTo_ = new QComboBox(cell);
  applyTo_->setObjectName("ComboApplica");
  // The entry index is stored as applyTo; SetValues clamps it to 0..7.
  for (const char* where : {"nulle part", "la cellule", "la ligne", "la colonne", "les colonnes paires de la ligne",
                            "les lignes paires de la colonne", "les colonnes impaires de la ligne",
                            "les lignes impaires de la colonne"})
    applyTo_->addItem(QString::fromUtf8(where));
  auto* applyLabel = new QLabel("Applica a", cell);
  applyLabel->setObjectName("LabelApplica");
  cellForm->addRow(applyLabel, applyTo_);
  tabs->addTab(cell, "Cellule");

  auto* html = new QWidget(tabs);
  auto* htmlLayout = new QVBoxLayout(html);
  attributes_ = new QPlainTextEdit(html);
  attributes_->setObjectName("MemoHtml");
  htmlLayout->addWidget(attributes_);
  tabs->addTab(html, "HTML");

  // Choosing a colour or a picture is choosing that kind of background.
  tableColour_->onChanged = [this] { tableBackground_->setCurrentIndex(1); };
  // Picking a colour or a picture switches the matching list to that kind of background.
  cellColour_->onChanged = [this] { cellBackground_->setCurrentIndex(2); };
  // activated fires only on a user choice, so SetValues' own setCurrentIndex on the pictures does
  // not change the kind.
  connect(picture_, &QComboBox::activated, this, [this] { cellBackground_->setCurrentIndex(1); });

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(tabs);
  outer->addWidget(OkCancel(this));
  LocaliseDialog(*this, kFtabelleText);
}

// Keeps the full properties in base_, so Values can return every field the dialog does not edit.
void TFtabelle::SetValues(const TableProperties& p) {
  base_ = p;
  // Raised to at least 1, the spin box's minimum.
  width_->setValue(std::max(p.width, 1));
  widthUnit_->setCurrentIndex(p.percent ? 0 : 1);
  borderOn_->setChecked(p.border > 0);
  // A border of 0 shows unchecked, with 1 ready if it is checked later.
  border_->setValue(p.border > 0 ? p.border : 1);
  border_->setEnabled(p.border > 0);
  padding_->setValue(p.padding);
  spacing_->setValue(p.spacing);
  tableBackground_->setCurrentIndex(IsColour(p.tableBackground) ? 1 : 0);
  if (IsColour(p.tableBackground)) tableColour_->SetColour(static_cast<uint32_t>(p.tableBackground));
  // A column kind beyond 2 is shown as the first entry.
  columnKind_->setCurrentIndex(static_cast<int>(p.columnKind) <= 2 ? static_cast<int>(p.columnKind) : 0);
  columnWidth_->setValue(std::max(p.columnWidth, 0));
  // The picture test comes first; a colour goes to entry 2 and anything else to "Aucun".
  cellBackground_->setCurrentIndex(IsPicture(p.cellBackground) ? 1 : IsColour(p.cellBackground) ? 2 : 0);
  if (IsColour(p.cellBackground)) cellColour_->SetColour(static_cast<uint32_t>(p.cellBackground));
  if (IsPicture(p.cellBackground)) {
    // The slot is the low 24 bits. An unknown slot leaves the list at its current entry.
    const int at = picture_->findData(static_cast<int>(static_cast<uint32_t>(p.cellBackground) & 0xFFFFFF));
    if (at >= 0) picture_->setCurrentIndex(at);
  }
  applyTo_->setCurrentIndex(std::clamp(p.applyTo, 0, 7));
  attributes_->setPlainText(QString::fromStdString(AnsiToUtf8(p.attributes)));
}

TableProperties TFtabelle::Values() const {
  TableProperties p = base_;
  p.width = width_->value();
  // Index 0 is "%".
  p.percent = widthUnit_->currentIndex() == 0;
  // An unchecked border is stored as 0, whatever the spin box holds.
  p.border = borderOn_->isChecked() ? border_->value() : 0;
  p.padding = padding_->value();
  p.spacing = spacing_->value();
  // A picture behind the whole table is kept as it was: the dialog only sets colours there.
  if (tableBackground_->currentIndex() == 1) p.tableBackground = static_cast<int32_t>(tableColour_->Colour());
  else if (!IsPicture(base_.tableBackground)) p.tableBackground = kNoBackground;
  p.columnKind = static_cast<ColumnWidthKind>(columnKind_->currentIndex());
  p.columnWidth = columnWidth_->value();
  switch (cellBackground_->currentIndex()) {
    case 1:
      // The picture kind with no picture available stores kNoBackground.
      p.cellBackground = picture_->currentIndex() >= 0 ? PictureBackground(picture_->currentData().toInt()) : kNoBackground;
      break;
    case 2: p.cellBackground = static_cast<int32_t>(cellColour_->Colour()); break;
    default: p.cellBackground = kNoBackground; break;
  }
  p.applyTo = applyTo_->currentIndex();
  // The text goes back into the document's character set.
  p.attributes = Utf8ToAnsi(attributes_->toPlainText().toStdString());
  return p;
}

// ---- adding rows or columns

TFaggiungi::TFaggiungi(QWidget* parent) : QDialog(parent) {
  setObjectName("Faggiungi");
  setWindowTitle("Ajouter");
  auto* form = new QFormLayout;
  what_ = new QComboBox(this);
  what_->addItem("Lignes");
  what_->addItem("Colonnes");
  count_ = Spin(this, "SpinNumero", 1, 50, 1);
  where_ = new QComboBox(this);
  where_->addItem("apr\u00e8s la cellule");
  where_->addItem("avant la cellule");
  form->addRow("Ajouter", what_);
  form->addRow("Nombre", count_);
  form->addRow("Position", where_);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(form);
  outer->addWidget(OkCancel(this));
  LocaliseDialog(*this, kFaggiungiText);
}

// columns is true when the second entry, "Colonnes", is chosen; after is true for the first
// position entry.
AddCellsChoice TFaggiungi::Values() const { return {what_->currentIndex() == 1, count_->value(), where_->currentIndex() == 0}; }

}  // namespace tolvane
