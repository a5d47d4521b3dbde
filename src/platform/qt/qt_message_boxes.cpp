/*
 * Shows each notice or question as one QMessageBox through Run. Run sets application-wide modality
 * and the default button, relabels the YesToAll button as "Tout", then blocks in exec and returns
 * the standard button clicked. FromButton turns that into an Answer, and each caller supplies the
 * value used when the box is closed without a button. Notices carry fixed captions, while two of
 * the questions use the application's display name, or "Tolvane" when none is set.
 */
#include "platform/qt/qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tolvane {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QString AppTitle() {
  const QString name = QGuiApplication::applicationDisplayName();
  return name.isEmpty() ? QStringLiteral("Tolvane") : name;
}

QMessageBox::StandardButton Run(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                std::string_view text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, caption, Text(text), buttons, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setDefaultButton(defaultButton);
  // box.button returns null unless YesToAll is among the buttons, so only AskYesNoAll's box is
  // relabelled.
  if (QAbstractButton* all = box.button(QMessageBox::YesToAll)) all->setText(QStringLiteral("Tout"));
  // For standard buttons, exec returns the clicked button's value, which is cast back to the enum
  // here.
  return QMessageBox::StandardButton(box.exec());
}

// A box closed without a button (Escape, the title bar) gives `dismissed`.
Answer FromButton(QMessageBox::StandardButton b, Answer dismissed) {
  switch (b) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::YesToAll: return Answer::All;
    // Cancel and any other value fall through to `dismissed`; for AskYesNoCancel, that is Cancel
    // itself.
    default: return dismissed;
  }
}

}  // namespace

void QtMessageBoxes::ShowInformation(std::string_view text) {
  // A notice must never break the work that wanted to say it.
  try {
    // Only the information box swallows exceptions; warnings and errors let them reach the caller.
    Run(parent_, QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok, QMessageBox::Ok);
  } catch (...) {
  }
}

void QtMessageBoxes::ShowWarning(std::string_view text) {
  Run(parent_, QMessageBox::Warning, QStringLiteral("Attention!"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageBoxes::ShowError(std::string_view text) {
  Run(parent_, QMessageBox::Critical, QStringLiteral("Erreur!"), text, QMessageBox::Ok, QMessageBox::Ok);
}

Answer QtMessageBoxes::AskYesNo(std::string_view text) {
  // Closing a yes/no box without a button counts as No.
  return FromButton(Run(parent_, QMessageBox::Question, AppTitle(), text, QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::Yes),
                    Answer::No);
}

Answer QtMessageBoxes::AskYesNoCancel(std::string_view text) {
  const auto b = Run(parent_, QMessageBox::Question, AppTitle(), text,
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  return FromButton(b, Answer::Cancel);
}

Answer QtMessageBoxes::AskYesNoAll(std::string_view text) {
  // This question carries the information icon and the "Information" caption, not the
  // application's name.
  return FromButton(Run(parent_, QMessageBox::Information, QStringLiteral("Information"), text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll, QMessageBox::Yes),
                    Answer::No);
}

}  // namespace tolvane
