/*
 * Shows a caption and a list of text lines in a dialog whose only button, OK, accepts and closes
 * it.
 */
#include "app/error_list_form.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace tolvane {

TFlistErr::TFlistErr(QWidget* parent, const std::string& caption, const std::vector<std::string>& lines)
    : QDialog(parent), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("TFlistErr"));
  setWindowTitle(QString::fromStdString(caption));
  // One row per line, in the given order; an empty vector leaves the list empty.
  for (const auto& line : lines) list_->addItem(QString::fromStdString(line));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  // Only the starting size; the layout lets the user resize it.
  resize(520, 300);
}

}  // namespace tolvane
