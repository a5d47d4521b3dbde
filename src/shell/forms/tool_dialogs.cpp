/*
 * Builds three small Qt dialogs over option values. TFemail edits an address and a server, and
 * copies them into the caller's EmailOptions only when EmailOptions::Problem reports nothing;
 * otherwise it shows the warning and stays open. TFtoolbar keeps its own copy of the toolbar list
 * and shows one checkable row per entry, in the same order. Reset and Choices both depend on row i
 * matching toolbars_[i]. TFFinestre loads a WindowParts into four check boxes, and Parts builds a
 * new WindowParts from them.
 */
#include "shell/forms/tool_dialogs.h"
#include "platform/qt/dialog_parts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/messages.h"

namespace tolvane {
namespace {

// Converts using the explicit byte length rather than stopping at a terminator, so a zero byte
// inside the string stays in the QString.
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

using dialog_parts::OkCancel;

// The box is owned by parent through Qt's parent-child ownership, so the caller never deletes it.
// name becomes the object name; caption is the visible text.
QCheckBox* Check(QWidget* parent, const char* name, const char* caption, bool checked) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

}  // namespace

// ---- e-mail options

TFemail::TFemail(EmailOptions& options, MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), options_(options), messages_(messages) {
  setObjectName("TFemail");
  setWindowTitle("Options Email");
  address_ = new QLineEdit(Q(options.address), this);
  address_->setObjectName("email1");
  address_->setPlaceholderText("nom@exemple.fr");
  server_ = new QLineEdit(Q(options.server), this);
  server_->setObjectName("smtp1");
  server_->setPlaceholderText("smtp.exemple.fr");
  auto* note = new QLabel(
      "Ces valeurs servent au panier d'achat et aux formulaires envoyés par courrier électronique.", this);
  note->setWordWrap(true);
  auto* form = new QFormLayout;
  form->addRow("&Votre adresse e-mail :", address_);
  form->addRow("&Serveur de courrier (SMTP) :", server_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addStretch();
  layout->addWidget(OkCancel(this));
  // The width is fixed at 460, and the height comes from the layout's own size hint so the wrapped
  // note fits.
  resize(460, sizeHint().height());
}

// The fields are copied into a candidate first. If Problem gives a message, the warning is shown
// and returning without QDialog::accept keeps the dialog open with options_ unchanged.
void TFemail::accept() {
  EmailOptions typed;
  typed.address = address_->text().toStdString();
  typed.server = server_->text().toStdString();
  if (auto problem = typed.Problem()) {
    messages_.ShowWarning(*problem);
    return;
  }
  options_ = typed;
  QDialog::accept();
}

// ---- toolbars

TFtoolbar::TFtoolbar(std::vector<ToolbarChoice> toolbars, QWidget* parent)
    : QDialog(parent), toolbars_(std::move(toolbars)) {
  setObjectName("TFtoolbar");
  setWindowTitle("Barre d'outils");
  auto* label = new QLabel("&Barres d'outils affichées :", this);
  list_ = new QListWidget(this);
  list_->setObjectName("ListaBarre");
  label->setBuddy(list_);
  for (const ToolbarChoice& t : toolbars_) {
    auto* item = new QListWidgetItem(Q(t.caption), list_);
    // These flags let the user tick each row; the check state, not the selection, carries the
    // choice.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(t.shown ? Qt::Checked : Qt::Unchecked);
  }
  auto* reset = new QPushButton("&Rétablir la disposition par défaut", this);
  reset->setObjectName("Ripristina");
  // Not auto-default, so pressing Enter while it has focus does not act as the default button and
  // reset the layout.
  reset->setAutoDefault(false);
  connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_, 1);
  layout->addWidget(reset, 0, Qt::AlignLeft);
  layout->addWidget(OkCancel(this));
  resize(380, 260);
}

// Only the check marks go back to each toolbar's shownByDefault. reset_ stays true even if the
// user changes rows afterwards, so the caller still learns that the default layout was requested.
void TFtoolbar::Reset() {
  reset_ = true;
  for (int i = 0; i < list_->count(); ++i)
    list_->item(i)->setCheckState(toolbars_[static_cast<size_t>(i)].shownByDefault ? Qt::Checked : Qt::Unchecked);
}

// Starts from the copy it was given, so captions and defaults pass through unchanged; only shown
// is overwritten from each row's check state.
std::vector<ToolbarChoice> TFtoolbar::Choices() const {
  std::vector<ToolbarChoice> out = toolbars_;
  for (int i = 0; i < list_->count(); ++i) out[static_cast<size_t>(i)].shown = list_->item(i)->checkState() == Qt::Checked;
  return out;
}

// ---- the window's parts

TFFinestre::TFFinestre(const WindowParts& parts, QWidget* parent) : QDialog(parent) {
  setObjectName("TFFinestre");
  setWindowTitle("Fenêtres");
  auto* group = new QGroupBox("Parties de la fenêtre principale", this);
  tree_ = Check(group, "Albero", "&Arbre des pages", parts.pageTree);
  remarks_ = Check(group, "Note", "&Remarques de la page", parts.remarks);
  ruler_ = Check(group, "Righello", "Rè&gle", parts.ruler);
  status_ = Check(group, "BarraStato", "Barre d'é&tat", parts.statusBar);
  auto* inner = new QVBoxLayout(group);
  for (QCheckBox* box : {tree_, remarks_, ruler_, status_}) inner->addWidget(box);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addStretch();
  layout->addWidget(OkCancel(this));
}

// Reads the boxes at call time, so after Cancel it still returns the user's unconfirmed clicks;
// the caller must check the dialog's result.
WindowParts TFFinestre::Parts() const {
  WindowParts p;
  p.pageTree = tree_->isChecked();
  p.remarks = remarks_->isChecked();
  p.ruler = ruler_->isChecked();
  p.statusBar = status_->isChecked();
  return p;
}

}  // namespace tolvane
