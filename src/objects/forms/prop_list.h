// The parameter list of a prototype instance: one row per parameter, sorted
// by name, the name in the left half and the value's editor in the right
// half. The editor follows the parameter's type: a text field, a colour list
// (with the colour dialog for other colours), a font list, or a list of the
// document's pages, pictures or embedded files for the parameters that hold
// an object id.
#pragma once

#include <QTableWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/media_records.h"
#include "objects/object_choices.h"

class QComboBox;

namespace tolvane {

class TNyPropList : public QTableWidget {
 public:
  explicit TNyPropList(QWidget* parent = nullptr);

  // "Altro..." in a colour list opens the colour dialog.
  bool LinkedColorDialog = true;
  // Colour lists name the colours they know; otherwise they show "#RRGGBB".
  bool DisplayColorNames = true;
  // The objects a parameter of type 6 (pages), 7 (pictures) or 8 (embedded
  // files) may name; set before LoadValues.
  void SetObjectChoices(int type, std::vector<ObjectChoice> choices);
  // The selected parameter changed: its type and, for an object parameter,
  // the id it holds (kNoObject for none).
  std::function<void(int type, int32_t id)> OnShowObj;

  // Shows the parameters with their values (document bytes).
  void LoadValues(const std::vector<InstanceParameter>& parameters);
  // The parameters in the order they were loaded, with the edited values.
  std::vector<InstanceParameter> Values() const;
  // The row's parameter, in loaded order; -1 when no row is selected.
  int SelectedParameter() const;

 private:
  QWidget* EditorFor(size_t index);
  void ColourChosen(QComboBox* box);
  void SelectionMoved();

  std::vector<InstanceParameter> parameters_;
  std::vector<QWidget*> editors_;  // by loaded order, owned by the table
  std::vector<int> rowOf_;         // loaded order -> row
  std::vector<ObjectChoice> choices_[3];
};

}  // namespace tolvane
