// The table dialogs: a new table (size, border, background model with a
// live preview), the properties of a table and its current cell, and adding
// several rows or columns. They show and edit the engine's values only.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "objects/table_properties.h"
#include "platform/qt/colour_button.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace tolvane {

class TableModelPreview : public QWidget {
 public:
  explicit TableModelPreview(QWidget* parent);
  void Show(const NewTableOptions& options);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  NewTableOptions options_;
};

class TFnewTab : public QDialog {
 public:
  TFnewTab(const std::vector<BackgroundChoice>& pictures, QWidget* parent = nullptr);
  NewTableOptions Values() const;

 private:
  void Changed();
  QSpinBox *rows_, *columns_;
  QCheckBox* border_;
  QComboBox *model_, *picture_;
  QRadioButton *colourChoice_, *pictureChoice_;
  ColourButton *first_, *second_;
  QWidget* backgroundRow_;
  QFormLayout* form_;
  TableModelPreview* preview_;
};

class TFtabelle : public QDialog {
 public:
  TFtabelle(const std::vector<BackgroundChoice>& pictures, QWidget* parent = nullptr);
  void SetValues(const TableProperties& p);
  TableProperties Values() const;

 private:
  TableProperties base_;
  QSpinBox *width_, *border_, *padding_, *spacing_, *columnWidth_;
  QComboBox *widthUnit_, *columnKind_, *cellBackground_, *picture_, *applyTo_, *tableBackground_;
  QCheckBox* borderOn_;
  ColourButton *cellColour_, *tableColour_;
  QPlainTextEdit* attributes_;
  std::vector<BackgroundChoice> pictures_;
};

// Adds several rows or columns before or after the current cell.
struct AddCellsChoice {
  bool columns = false;
  int count = 1;
  bool after = true;
};

class TFaggiungi : public QDialog {
 public:
  explicit TFaggiungi(QWidget* parent = nullptr);
  AddCellsChoice Values() const;

 private:
  QComboBox *what_, *where_;
  QSpinBox* count_;
};

}  // namespace tolvane
