// The style dialogs: the list of paragraph styles (new, edit, delete), the
// values of one paragraph style, and the symbol table. They show and return
// the engine's values; what a button does is the caller's.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/qt/colour_button.h"
#include "richtext/style_editing.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tolvane {

class TFstileParagrafo : public QDialog {
 public:
  explicit TFstileParagrafo(QWidget* parent = nullptr);
  void SetValues(const ParagraphStyleValues& values);
  ParagraphStyleValues Values() const;
  // Asked on OK; false keeps the dialog open.
  std::function<bool(const ParagraphStyleValues&)> onAccept;
  void accept() override;

 private:
  ParagraphStyleValues base_;
  QLineEdit* name_;
  QFontComboBox* face_;
  QSpinBox* size_;
  ColourButton* colour_;
  QCheckBox *bold_, *italic_, *underline_, *strike_;
  QComboBox *alignment_, *listMark_;
  QSpinBox *left_, *right_, *before_, *after_, *indent_, *lineHeight_;
  QCheckBox* fontLineHeight_;
  QSpinBox* linkSize_;
  ColourButton* linkColour_;
  QCheckBox* linkUnderline_;
};

class TFstili : public QDialog {
 public:
  explicit TFstili(QWidget* parent = nullptr);
  // The list shown again, the style of `slot` selected when there.
  void SetStyles(const std::vector<StyleEntry>& styles, int32_t select = -1);
  int32_t Selected() const;  // -1 none
  // The buttons: each gives the list to show afterwards.
  std::function<void()> onNew, onEdit, onDelete;

 private:
  void UpdateButtons();
  QListWidget* list_;
  QPushButton *new_, *edit_, *delete_;
  std::vector<int32_t> slots_;
};

// The characters of the document's character set drawn in a font; the one
// chosen is typed.
class TFInsSym : public QDialog {
 public:
  TFInsSym(const QString& fontName, QWidget* parent = nullptr);
  // 0 when none is chosen.
  unsigned char Chosen() const;
  void Choose(unsigned char c);

 private:
  void ShowCurrent();
  QTableWidget* grid_;
  QLabel* preview_;
  QLabel* code_;
  std::vector<unsigned char> characters_;
};

}  // namespace tolvane
