// The property dialogs of form objects: a form button, a form field, a form
// start and a dynamic field. Each shows and edits the engine's values and
// nothing else; the engine reads them from the object and applies them.
// Their base captions are the Italian ones; the forms and their parts carry
// object names so that a localisation text can put others in their place.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "objects/form_properties.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace tolvane {

// An object of the document a dialog lists: a page or a picture.
struct FormObjectChoice {
  int32_t id;
  std::string name;  // UTF-8
};

// The form button.
class TFbottoni : public QDialog {
 public:
  TFbottoni(const std::vector<FormObjectChoice>& pictures, const std::vector<FormObjectChoice>& pages,
            QWidget* parent = nullptr);
  void SetValues(const ButtonProperties& p);
  ButtonProperties Values() const;
  // The natural size of a picture chosen in the list; false when unknown.
  std::function<bool(int32_t picture, int& width, int& height)> naturalSize;

 private:
  void PictureChanged();
  void UseChanged();

  ButtonProperties base_;
  QLineEdit *caption_, *name_;
  QComboBox *action_, *picture_, *sizeUnit_, *page_;
  QSpinBox *width_, *height_;
  QLabel* natural_;
  QRadioButton *send_, *changePage_;
  QPlainTextEdit* attributes_;
};

// The form field: one page per field type; the page shown at OK gives the type.
class TFmoduli : public QDialog {
 public:
  explicit TFmoduli(QWidget* parent = nullptr);
  ~TFmoduli() override;
  void SetValues(const FormFieldProperties& p);
  FormFieldProperties Values() const;

  struct TypePage;  // the editors of one page; those its type has not stay null

 private:
  FormFieldProperties base_;
  QLineEdit* name_;
  QTabWidget* types_;
  std::vector<TypePage> pages_;  // in the order of the types, 1..9
  QPlainTextEdit* attributes_;
};

// The form start: one page per method; the page shown at OK gives the method.
class TFinizioForm : public QDialog {
 public:
  explicit TFinizioForm(QWidget* parent = nullptr);
  void SetValues(const FormStartProperties& p);
  FormStartProperties Values() const;

 private:
  struct ScriptPage {
    QLineEdit* address;
    QCheckBox* writesEncoding;
    QComboBox* encoding;
  };
  QTabWidget* methods_;
  QLineEdit *mail_, *comment_;
  ScriptPage post_, get_;
};

// The dynamic field: a page per type; four pages keep the stored type.
class TFdin : public QDialog {
 public:
  explicit TFdin(QWidget* parent = nullptr);
  void SetValues(const DynamicFieldProperties& p);
  DynamicFieldProperties Values() const;

 private:
  QLineEdit *serverFile_, *name_;
  QTabWidget* types_;
  std::vector<uint8_t> pageTypes_;  // the type each page gives, kKeepDynamicType for none
  QLineEdit *columns_, *rows_, *visibleRows_, *commentRows_, *rowSpacing_;
  QCheckBox* multiple_;
};

}  // namespace tolvane
