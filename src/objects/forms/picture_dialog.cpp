/*
 * Builds the picture property dialog: a page with the picture's text, border, size and place, and
 * a page choosing its low-resolution and roll-over pictures. SetValues keeps the record in base_,
 * fills the widgets and both picture lists, and shows either the alignment row or the position row
 * depending on whether the picture is free. Values() overlays the widgets on base_. The resample
 * button passes the current values to onResample and then takes back the new record and its size.
 * The caption is read after localisation, so that the free-picture suffix follows the translated
 * title.
 */
#include "objects/forms/picture_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/qt/dialog_parts.h"
#include "common/ansi.h"
#include "objects/forms/dialog_texts.h"

namespace tolvane {
namespace {

using namespace dialog_parts;

// Picture texts are held in the ANSI character set; these convert them to and from the UTF-8 Qt
// receives.
QString FromAnsi(const std::string& s) { return QString::fromStdString(AnsiToUtf8(s)); }
std::string ToAnsi(const QString& s) { return Utf8ToAnsi(s.toStdString()); }

// Picks the entry whose data is `value`; the first one when none is.
void Choose(QComboBox* box, int value) { box->setCurrentIndex(std::max(0, box->findData(value))); }

// A caption the localisation reaches by its name.
QLabel* Label(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(name);
  return label;
}

// Because Choose falls back to index 0, a slot no longer offered is shown as "none", and Values()
// then returns kNoPicture for it.
constexpr int kNoPicture = -1;  // the slot of the lists' first entry

}  // namespace

TFPropImm::TFPropImm(QWidget* parent) : QDialog(parent) {
  setObjectName("FPropImm");
  setWindowTitle(QString::fromUtf8("Propriet\xC3\xA0 immagine"));
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("Schede");

  auto* picture = new QWidget(tabs);
  picture->setObjectName("TabImmagine");
  auto* form = new QFormLayout(picture);
  altText_ = new QLineEdit(picture);
  altText_->setObjectName("EditAlt");
  altText_->setMaxLength(static_cast<int>(kAltTextMax));
  form->addRow(Label(picture, "LabelAlt", "Testo alternativo"), altText_);
  border_ = Spin(picture, "SpinBordo", 0, kBorderMax);
  form->addRow(Label(picture, "LabelBordo", "Bordo"), border_);
  natural_ = new QLabel(picture);
  natural_->setObjectName("LabelNaturale");
  form->addRow(Label(picture, "LabelDimensioniNaturali", "Dimensioni naturali"), natural_);
  auto* size = new QWidget(picture);
  auto* sizeRow = new QHBoxLayout(size);
  sizeRow->setContentsMargins(0, 0, 0, 0);
  width_ = Spin(size, "SpinLarghezza", 0, 32767);
  height_ = Spin(size, "SpinAltezza", 0, 32767);
  sizeUnit_ = new QComboBox(size);
  sizeUnit_->setObjectName("ComboUnita");
  sizeUnit_->addItem("pixel", 0);
  sizeUnit_->addItem("%", 1);
  resample_ = new QPushButton("> Resample!", size);
  resample_->setObjectName("ButtonResample");
  for (QWidget* w : {static_cast<QWidget*>(width_), static_cast<QWidget*>(height_), static_cast<QWidget*>(sizeUnit_),
                     static_cast<QWidget*>(resample_)})
    sizeRow->addWidget(w);
  form->addRow(Label(picture, "LabelDimensioni", "Dimensioni"), size);
  // The alignment and position rows are widgets of their own, so ShowPlacement can hide each form
  // row whole.
  alignmentRow_ = new QWidget(picture);
  auto* alignRow = new QHBoxLayout(alignmentRow_);
  alignRow->setContentsMargins(0, 0, 0, 0);
  alignment_ = new QComboBox(alignmentRow_);
  alignment_->setObjectName("ComboAllineamento");
  // These data values go straight into PictureProperties::alignment. Another stored value is shown
  // as the first entry, so with an alignment of 7, Values() returns 3.
  alignment_->addItem("Basso", 3);
  alignment_->addItem("Centro", 4);
  alignment_->addItem("Alto", 5);
  alignRow->addWidget(alignment_);
  form->addRow(Label(picture, "LabelAllineamento", "Allineamento"), alignmentRow_);
  placeRow_ = new QWidget(picture);
  auto* placeRow = new QHBoxLayout(placeRow_);
  placeRow->setContentsMargins(0, 0, 0, 0);
  left_ = Spin(placeRow_, "SpinSinistra", -32768, 32767);
  leftPercent_ = new QCheckBox("%", placeRow_);
  leftPercent_->setObjectName("CheckSinistraPercento");
  top_ = Spin(placeRow_, "SpinAlto", -32768, 32767);
  topPercent_ = new QCheckBox("%", placeRow_);
  topPercent_->setObjectName("CheckAltoPercento");
  for (QWidget* w : {static_cast<QWidget*>(left_), static_cast<QWidget*>(leftPercent_), static_cast<QWidget*>(top_),
                     static_cast<QWidget*>(topPercent_)})
    placeRow->addWidget(w);
  form->addRow(Label(picture, "LabelPosizione", "Posizione"), placeRow_);
  tabs->addTab(picture, "Immagine");

  auto* others = new QWidget(tabs);
  others->setObjectName("TabAltre");
  auto* othersForm = new QFormLayout(others);
  lowResolution_ = new QComboBox(others);
  lowResolution_->setObjectName("ComboBassaRisoluzione");
  rollover_ = new QComboBox(others);
  rollover_->setObjectName("ComboRollover");
  for (QComboBox* box : {lowResolution_, rollover_}) box->addItem("(nessuna)", kNoPicture);
  othersForm->addRow(Label(others, "LabelBassaRisoluzione", "Bassa risoluzione"), lowResolution_);
  othersForm->addRow(Label(others, "LabelRollover", "Roll-over"), rollover_);
  tabs->addTab(others, "Altre immagini");

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("Bottoni");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(resample_, &QPushButton::clicked, this, [this] { Resample(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  LocaliseDialog(*this, kFPropImmText);
  // Read after LocaliseDialog, so it holds the translated caption that SetValues extends for free
  // pictures.
  title_ = windowTitle();
}

void TFPropImm::SetValues(const PictureProperties& p, const std::vector<PictureChoice>& pictures) {
  base_ = p;
  // The form's own caption, in the edition's language; a free picture's says so.
  setWindowTitle(p.free ? title_ + " (flottante)" : title_);
  altText_->setText(FromAnsi(p.altText));
  border_->setValue(p.border);
  natural_->setText(QString("%1 x %2").arg(p.naturalWidth).arg(p.naturalHeight));
  width_->setValue(p.width);
  height_->setValue(p.height);
  Choose(sizeUnit_, p.sizeInPercent ? 1 : 0);
  Choose(alignment_, p.alignment);
  left_->setValue(p.left);
  top_->setValue(p.top);
  leftPercent_->setChecked(p.leftInPercent);
  topPercent_->setChecked(p.topInPercent);
  for (QComboBox* box : {lowResolution_, rollover_}) {
    while (box->count() > 1) box->removeItem(1);  // "none" stays
    for (const PictureChoice& c : pictures) box->addItem(FromAnsi(c.name), c.slot);
  }
  Choose(lowResolution_, p.lowResolutionSlot);
  Choose(rollover_, p.rolloverSlot);
  // Runs after base_ is set, because it reads base_.free.
  ShowPlacement();
}

// A free picture has a place on the page; an inline one an alignment in the text.
void TFPropImm::ShowPlacement() {
  // Whole rows, so that a hidden field's label goes with it.
  auto* form = qobject_cast<QFormLayout*>(alignmentRow_->parentWidget()->layout());
  // If the page's layout is not a form layout, both rows keep their visibility.
  if (!form) return;
  form->setRowVisible(alignmentRow_, !base_.free);
  form->setRowVisible(placeRow_, base_.free);
}

PictureProperties TFPropImm::Values() const {
  // Fields the form lacks, such as the natural size and whether the picture is free, come from
  // base_.
  PictureProperties p = base_;
  p.altText = ToAnsi(altText_->text());
  p.border = border_->value();
  p.width = width_->value();
  p.height = height_->value();
  p.sizeInPercent = sizeUnit_->currentData().toInt() == 1;
  p.alignment = static_cast<uint8_t>(alignment_->currentData().toInt());
  p.left = left_->value();
  p.top = top_->value();
  p.leftInPercent = leftPercent_->isChecked();
  p.topInPercent = topPercent_->isChecked();
  p.lowResolutionSlot = lowResolution_->currentData().toInt();
  p.rolloverSlot = rollover_->currentData().toInt();
  return p;
}

void TFPropImm::Resample() {
  if (!onResample) return;
  // The values on screen, unsaved edits included, are what the engine resamples from.
  PictureProperties p = Values();
  onResample(p);
  // The choices lists stay as they are; the new picture is the main one.
  base_ = p;
  natural_->setText(QString("%1 x %2").arg(p.naturalWidth).arg(p.naturalHeight));
  width_->setValue(p.width);
  height_->setValue(p.height);
}

}  // namespace tolvane
