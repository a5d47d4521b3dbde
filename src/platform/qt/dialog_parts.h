// Small pieces the object dialogs build their forms from.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QWidget>
#include <initializer_list>
#include <optional>

namespace tolvane::dialog_parts {

inline QSpinBox* Spin(QWidget* parent, const char* name, int from, int to, std::optional<int> value = std::nullopt) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(from, to);
  if (value) s->setValue(*value);
  return s;
}

// Widgets side by side, left-aligned.
inline QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : widgets) {
    w->setParent(row);
    layout->addWidget(w);
  }
  layout->addStretch();
  return row;
}

// The standard OK and Cancel buttons, accepting and rejecting the dialog.
inline QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->setObjectName("Bottoni");
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace tolvane::dialog_parts
