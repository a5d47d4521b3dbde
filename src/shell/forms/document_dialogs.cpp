/*
 * Builds the two File-menu dialogs: the new-hypertext chooser and the hypertext finder. In both,
 * each list row keeps its full path under kPathRole, and the dialog's answer is read back from the
 * current row's role data, so a row without that data gives an empty string. The chooser's first
 * row is the empty hypertext, followed by one row per model. The finder calls FindHypertexts on
 * the GUI thread with a callback that pumps events and reports whether to go on, so the search
 * button and closing the dialog can both end a running search.
 */
#include "shell/forms/document_dialogs.h"
#include "platform/qt/dialog_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {
namespace {

// Decodes exactly utf8.size() bytes as UTF-8, so the string needs no terminating zero.
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

using dialog_parts::OkCancel;

// The role under which each row stores its path; the text shown can differ from it, as with a
// model's name.
constexpr int kPathRole = Qt::UserRole;

}  // namespace

// ---- new hypertext

TFNewHyp::TFNewHyp(std::vector<ModelFile> models, bool atStart, QWidget* parent)
    : QDialog(parent), models_(std::move(models)) {
  setObjectName("TFNewHyp");
  setWindowTitle("Nouvel hypertexte");
  auto* label = new QLabel("&Modèles :", this);
  list_ = new QListWidget(this);
  list_->setObjectName("ListaModelli");
  label->setBuddy(list_);
  // This row gets no kPathRole data, so ChosenModel returns an empty string for it, which stands
  // for the empty hypertext.
  list_->addItem("(Hypertexte vide)");
  for (const ModelFile& m : models_) {
    auto* item = new QListWidgetItem(Q(m.name), list_);
    item->setData(kPathRole, Q(m.path));
    item->setToolTip(Q(m.path));
  }
  // Starting on row 0 means pressing OK straight away chooses the empty hypertext.
  list_->setCurrentRow(0);
  atStart_ = new QCheckBox("&Afficher ce dialogue au démarrage", this);
  atStart_->setObjectName("AlloAvvio");
  atStart_->setChecked(atStart);
  // Double-clicking a row or pressing Enter on it accepts the dialog with that row as the current
  // one.
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_, 1);
  layout->addWidget(atStart_);
  layout->addWidget(OkCancel(this));
  resize(420, 380);
}

std::string TFNewHyp::ChosenModel() const {
  const QListWidgetItem* item = list_->currentItem();
  // Both "no current row" and the empty-hypertext row, whose role data is an invalid QVariant,
  // give an empty string.
  return item ? item->data(kPathRole).toString().toStdString() : std::string();
}

bool TFNewHyp::AtStart() const { return atStart_->isChecked(); }

// ---- file finder

TFTrovaFile::TFTrovaFile(const std::string& folder, QWidget* parent) : QDialog(parent) {
  setObjectName("TFTrovaFile");
  setWindowTitle("Rechercher un fichier");
  folder_ = new QLineEdit(Q(folder), this);
  folder_->setObjectName("Cartella");
  auto* browse = new QPushButton("&Parcourir...", this);
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(browse);
  name_ = new QLineEdit(this);
  name_->setObjectName("Nome");
  name_->setPlaceholderText("une partie du nom");
  text_ = new QLineEdit(this);
  text_->setObjectName("Testo");
  text_->setPlaceholderText("un mot du texte");
  subfolders_ = new QCheckBox("Chercher aussi dans les so&us-dossiers", this);
  subfolders_->setChecked(true);

  auto* form = new QFormLayout;
  form->addRow("&Dossier :", folderRow);
  form->addRow("&Nom contient :", name_);
  form->addRow("&Texte contient :", text_);
  form->addRow(QString(), subfolders_);
  // The form row's field is a layout, not a widget, so the label QFormLayout made from "&Dossier"
  // gets its buddy here; its mnemonic then focuses the folder field.
  qobject_cast<QLabel*>(form->labelForField(folderRow))->setBuddy(folder_);

  search_ = new QPushButton("&Rechercher", this);
  search_->setObjectName("Cerca");
  search_->setDefault(true);
  // During a search this button reads "Arrêter" and only raises stop_, which the running search
  // sees at its next callback; it does not start a second search.
  connect(search_, &QPushButton::clicked, this, [this] {
    if (searching_) stop_ = true;
    else Search();
  });
  results_ = new QListWidget(this);
  results_->setObjectName("Risultati");
  status_ = new QLabel(this);
  connect(results_, &QListWidget::currentRowChanged, this, [this] { UpdateOk(); });
  connect(results_, &QListWidget::itemActivated, this, &QDialog::accept);
  // Closing the dialog stops a search still running.
  connect(this, &QDialog::finished, this, [this] { stop_ = true; });

  auto* buttons = OkCancel(this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText("&Ouvrir");

  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(status_, 1);
  searchRow->addWidget(search_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(searchRow);
  layout->addWidget(results_, 1);
  layout->addWidget(buttons);
  resize(620, 460);
  // The list is still empty, so Open starts disabled.
  UpdateOk();
}

void TFTrovaFile::Browse() {
  const QString chosen = QFileDialog::getExistingDirectory(this, "Choisissez le dossier", folder_->text());
  // An empty result means the user cancelled, and the field keeps its text.
  if (!chosen.isEmpty()) folder_->setText(QDir::toNativeSeparators(chosen));
}

void TFTrovaFile::Search() {
  FileSearch search;
  search.folder = folder_->text().trimmed().toStdString();
  search.namePart = name_->text().trimmed().toStdString();
  search.text = text_->text().trimmed().toStdString();
  search.subfolders = subfolders_->isChecked();
  results_->clear();
  // The empty check is needed because QDir with an empty path refers to the current directory,
  // which always exists.
  if (!QDir(folder_->text().trimmed()).exists() || search.folder.empty()) {
    status_->setText("Ce dossier n'existe pas.");
    UpdateOk();
    return;
  }
  // Both flags are set before the search starts, because a click that processEvents delivers in
  // the middle of the search must find searching_ true and stop the search, not start another.
  searching_ = true;
  stop_ = false;
  search_->setText("&Arrêter");
  status_->setText("Recherche en cours...");
  // The window stays responsive, and the button stops the search.
  const auto found = FindHypertexts(search, [this] {
    QApplication::processEvents();
    return !stop_;
  });
  // Each path is both shown and stored under kPathRole, so FoundFile returns it unchanged.
  for (const std::string& path : found) {
    auto* item = new QListWidgetItem(Q(path), results_);
    item->setData(kPathRole, Q(path));
  }
  searching_ = false;
  search_->setText("&Rechercher");
  status_->setText(found.empty() ? QString("Aucun fichier trouvé.")
                                 : QString("%1 fichier(s) trouvé(s).").arg(found.size()));
  // Making row 0 current emits currentRowChanged, which enables Open; the call below also covers
  // the case where nothing was found.
  if (!found.empty()) results_->setCurrentRow(0);
  UpdateOk();
}

std::string TFTrovaFile::FoundFile() const {
  const QListWidgetItem* item = results_->currentItem();
  return item ? item->data(kPathRole).toString().toStdString() : std::string();
}

// Open is enabled only while a result is current.
void TFTrovaFile::UpdateOk() { ok_->setEnabled(results_->currentItem() != nullptr); }

}  // namespace tolvane
