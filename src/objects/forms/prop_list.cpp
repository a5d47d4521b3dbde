/*
 * Shows one table row per instance parameter, sorted by name without regard to case, with an
 * editor widget in the value column that depends on the parameter's type. LoadValues copies the
 * parameters and builds each editor through EditorFor. For every parameter, by its loaded index,
 * it records the editor in editors_ and the row in rowOf_. Values later reads those widgets back
 * into a copy of the loaded parameters, in loaded order. SetObjectChoices must come before
 * LoadValues, because the page, picture and file lists read choices_ only while they are built.
 * Any user edit selects its row, and every change of the current row reports the parameter's type
 * and held object id through OnShowObj.
 */
#include "objects/forms/prop_list.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <algorithm>

#include "common/ansi.h"
#include "platform/qt/colour_button.h"

namespace tolvane {
namespace {

// The parameter type numbers whose values hold an object id; ChoiceIndex maps them onto the three
// choices_ lists.
constexpr int kPageParameter = 6, kPictureParameter = 7, kFileParameter = 8;
// Serves as both the label and the item data of the colour list's last entry; ColourChosen
// recognises the entry by its data.
const char* const kOtherColour = "Autre...";

// A colour the list can name, with red in the low byte, the same packing ColourChosen builds from
// the colour dialog's result.
struct NamedColour {
  const char* name;
  uint32_t bgr;
};
// The named entries every colour list offers, in this order, after its empty first entry.
constexpr NamedColour kColours[] = {
    {"black", 0x000000},  {"maroon", 0x000080}, {"green", 0x008000},   {"olive", 0x008080},
    {"navy", 0x800000},   {"purple", 0x800080}, {"teal", 0x808000},    {"gray", 0x808080},
    {"silver", 0xC0C0C0}, {"red", 0x0000FF},    {"lime", 0x00FF00},    {"yellow", 0x00FFFF},
    {"blue", 0xFF0000},   {"fuchsia", 0xFF00FF}, {"aqua", 0xFFFF00},   {"white", 0xFFFFFF},
};

// Converts between the document's byte strings and Qt text, always going through UTF-8.
QString FromAnsi(const std::string& s) { return QString::fromStdString(AnsiToUtf8(s)); }
std::string ToAnsi(const QString& s) { return Utf8ToAnsi(s.toStdString()); }

// A filled 16 by 12 pixmap used as the icon of a colour entry.
QIcon Swatch(uint32_t bgr) {
  QPixmap p(16, 12);
  p.fill(FromBgr(bgr));
  return QIcon(p);
}

// The choices_ slot for an object-parameter type; -1 for any other type, which callers use to skip
// the lists.
int ChoiceIndex(int type) {
  switch (type) {
    case kPageParameter: return 0;
    case kPictureParameter: return 1;
    case kFileParameter: return 2;
    default: return -1;
  }
}

}  // namespace

// Rows are selected whole, one at a time, and cells never edit themselves, since each value lives
// in its own cell widget.
TNyPropList::TNyPropList(QWidget* parent) : QTableWidget(parent) {
  setObjectName("PropList");
  setColumnCount(2);
  setHorizontalHeaderLabels({"Parametro", "Valore"});
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  verticalHeader()->hide();
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every change of the current cell, whether by keyboard, click or selectRow, is reported through
  // SelectionMoved.
  connect(this, &QTableWidget::currentCellChanged, this, [this] { SelectionMoved(); });
}

void TNyPropList::SetObjectChoices(int type, std::vector<ObjectChoice> choices) {
  // Types other than 6, 7 and 8 are silently ignored.
  if (const int k = ChoiceIndex(type); k >= 0) choices_[k] = std::move(choices);
}

void TNyPropList::LoadValues(const std::vector<InstanceParameter>& parameters) {
  setRowCount(0);  // the old rows' editors go with them
  parameters_ = parameters;
  // editors_ and rowOf_ are indexed by loaded order and have the same length as parameters_; both
  // are refilled below.
  editors_.assign(parameters.size(), nullptr);
  rowOf_.assign(parameters.size(), 0);
  // Rows sorted by name; the values keep the loaded order.
  std::vector<size_t> order(parameters.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // stable_sort keeps loaded order among equal lower-case names. Example: names B, a, A give rows
  // a (index 1), A (index 2), B (index 0).
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return AnsiLowerCase(parameters[a].name) < AnsiLowerCase(parameters[b].name);
  });
  setRowCount(static_cast<int>(parameters.size()));
  for (size_t row = 0; row < order.size(); ++row) {
    const size_t i = order[row];
    // rowOf_ must be set before EditorFor, whose select lambda captures this row.
    rowOf_[i] = static_cast<int>(row);
    auto* name = new QTableWidgetItem(FromAnsi(parameters[i].name));
    name->setToolTip(QString::fromUtf8(ParameterTypeName(parameters[i].type).data(),
                                       static_cast<int>(ParameterTypeName(parameters[i].type).size())));
    setItem(static_cast<int>(row), 0, name);
    editors_[i] = EditorFor(i);
    setCellWidget(static_cast<int>(row), 1, editors_[i]);
  }
  // Selecting the first row fires currentCellChanged, so OnShowObj hears of the first parameter at
  // once.
  if (!parameters.empty()) selectRow(0);
}

// Builds the editor for a loaded index. Every editor calls select on a user change, which makes
// the edited parameter current and reports its possibly new object id.
QWidget* TNyPropList::EditorFor(size_t index) {
  const InstanceParameter& p = parameters_[index];
  const int row = rowOf_[index];
  // When the row is already current, selectRow changes no cell, so SelectionMoved is called
  // directly.
  auto select = [this, row] {
    if (currentRow() != row) selectRow(row);
    else SelectionMoved();
  };
  switch (ParameterEditorOf(p.type)) {
    case ParameterEditor::TextField: {
      auto* edit = new QLineEdit(FromAnsi(p.value));
      connect(edit, &QLineEdit::textEdited, this, select);
      return edit;
    }
    case ParameterEditor::ColourList: {
      auto* box = new QComboBox;
      // The empty entry has empty data and stands for no colour.
      box->addItem("", QString());
      uint32_t value = 0;
      // known tells whether the stored text parses as a colour; if it does, value receives it.
      const bool known = ParseColourParameterValue(p.value, value);
      for (const NamedColour& c : kColours)
        box->addItem(Swatch(c.bgr), DisplayColorNames ? c.name : QString::fromStdString(ColourParameterValue(c.bgr)),
                     QString::fromStdString(ColourParameterValue(c.bgr)));
      // The stored value is upper-cased before being looked up among the entries' data strings.
      int at = box->findData(QString::fromStdString(AnsiUpperCase(p.value)));
      // A parseable colour that is not among the named ones gets its own entry after them.
      if (at < 0 && known) {
        box->addItem(Swatch(value), QString::fromStdString(ColourParameterValue(value)),
                     QString::fromStdString(ColourParameterValue(value)));
        at = box->count() - 1;
      }
      if (LinkedColorDialog) box->addItem(kOtherColour, QString(kOtherColour));
      // A value that is neither listed nor parseable falls back to index 0, the empty entry, so
      // Values would then give an empty string.
      box->setCurrentIndex(std::max(at, 0));
      // "previous" remembers the last real choice, so a cancelled colour dialog can return to it.
      box->setProperty("previous", box->currentIndex());
      // activated fires only on a user choice, so the setCurrentIndex calls inside ColourChosen do
      // not run this again.
      connect(box, &QComboBox::activated, this, [this, box, select] {
        ColourChosen(box);
        select();
      });
      return box;
    }
    case ParameterEditor::FontList: {
      auto* box = new QComboBox;
      // Being editable, the list can keep or accept a font name that is not installed.
      box->setEditable(true);
      box->addItems(QFontDatabase::families());
      // An empty stored value shows kDefaultParameterFont, which Values then returns as the value.
      box->setEditText(p.value.empty() ? QString::fromUtf8(kDefaultParameterFont.data(), kDefaultParameterFont.size())
                                       : FromAnsi(p.value));
      connect(box, &QComboBox::activated, this, select);
      return box;
    }
    case ParameterEditor::LinkChooser:
    case ParameterEditor::PictureChooser: {
      auto* box = new QComboBox;
      box->addItem("(aucun)", kNoObject);
      // A type outside 6..8 gets only the "(aucun)" entry.
      if (const int k = ChoiceIndex(p.type); k >= 0)
        for (const ObjectChoice& c : choices_[k]) box->addItem(QString::fromStdString(c.name), c.id);
      const int32_t id = ObjectIdOfParameterValue(p.value);
      int at = box->findData(id);
      if (at < 0) {  // an object the lists do not hold: kept as it is
        box->addItem(QString("? %1").arg(id), id);
        at = box->count() - 1;
      }
      box->setCurrentIndex(at);
      // The connection is made after the initial setCurrentIndex, so building the list reports
      // nothing.
      connect(box, &QComboBox::currentIndexChanged, this, select);
      return box;
    }
    case ParameterEditor::None: break;
  }
  // A parameter with no editor gets an empty label; Values skips it, so its loaded value is kept.
  return new QLabel;
}

// For an ordinary entry, this only remembers the entry. For "Autre...", it opens the colour dialog
// at the previously chosen colour and lists the result.
void TNyPropList::ColourChosen(QComboBox* box) {
  if (box->currentData().toString() != kOtherColour) {
    box->setProperty("previous", box->currentIndex());
    return;
  }
  const int previous = box->property("previous").toInt();
  uint32_t start = 0;
  // The empty entry, or any text that fails to parse, leaves the start colour at 0.
  ParseColourParameterValue(box->itemData(previous).toString().toStdString(), start);
  const QColor chosen = QColorDialog::getColor(FromBgr(start), this);
  // Cancelling gives an invalid colour; the previous entry comes back, so "Autre..." never stays
  // current.
  if (!chosen.isValid()) {
    box->setCurrentIndex(previous);
    return;
  }
  // Packs red in the low byte: red 255, green 128, blue 0 give 0x0080FF.
  const uint32_t bgr = static_cast<uint32_t>(chosen.red()) | static_cast<uint32_t>(chosen.green()) << 8 |
                       static_cast<uint32_t>(chosen.blue()) << 16;
  const QString text = QString::fromStdString(ColourParameterValue(bgr));
  // A colour already listed is selected rather than added again.
  int at = box->findData(text);
  if (at < 0) {
    at = box->count() - 1;  // before "Autre..."
    box->insertItem(at, Swatch(bgr), text, text);
  }
  box->setCurrentIndex(at);
  box->setProperty("previous", at);
}

// Starts from a copy of the loaded parameters, so fields other than value, and the label-edited
// ones, stay as loaded.
std::vector<InstanceParameter> TNyPropList::Values() const {
  std::vector<InstanceParameter> out = parameters_;
  for (size_t i = 0; i < out.size(); ++i) {
    QWidget* editor = editors_[i];
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      out[i].value = ToAnsi(edit->text());
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
      switch (ParameterEditorOf(out[i].type)) {
        // The entry's data, which is empty for the empty entry.
        case ParameterEditor::ColourList: out[i].value = box->currentData().toString().toStdString(); break;
        case ParameterEditor::FontList: out[i].value = ToAnsi(box->currentText()); break;
        // Link and picture lists turn the selected id back into text through ObjectParameterValue.
        default: out[i].value = ObjectParameterValue(box->currentData().toInt()); break;
      }
    }
  }
  return out;
}

// Linear search from row back to loaded index; with no current row, currentRow is -1 and matches
// nothing.
int TNyPropList::SelectedParameter() const {
  const int row = currentRow();
  for (size_t i = 0; i < rowOf_.size(); ++i)
    if (rowOf_[i] == row) return static_cast<int>(i);
  return -1;
}

void TNyPropList::SelectionMoved() {
  const int i = SelectedParameter();
  if (!OnShowObj || i < 0) return;
  const int type = parameters_[static_cast<size_t>(i)].type;
  int32_t id = kNoObject;
  // Only an object parameter shown in a combo box reports an id; all others report kNoObject.
  if (auto* box = qobject_cast<QComboBox*>(editors_[static_cast<size_t>(i)]); box && IsObjectParameter(type))
    id = box->currentData().toInt();
  OnShowObj(type, id);
}

}  // namespace tolvane
