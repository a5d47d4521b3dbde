/*
 * Edits a ProgramOptions in four tabs. The checkboxes, spin boxes and radio groups are copied into
 * options_ only by accept, which then calls Save, so cancelling leaves those values as they were.
 * The extension and browser lists work differently: adding, removing, renaming and field edits
 * write into options_ as they happen, and row r of each list always matches element r of its
 * vector. filling_ is raised around the dialog's own changes to the lists, so the itemChanged and
 * store handlers skip writing back what the dialog itself put there.
 */
#include "shell/forms/program_options_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvane {
namespace {

// Two overloads that convert between std::string and QString as UTF-8, by exact byte length in
// both directions.
QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }

// Adds a checkbox with the given starting state to the column and returns it, so accept can read
// it later.
QCheckBox* Check(QVBoxLayout* into, const char* caption, bool on) {
  auto* box = new QCheckBox(QString::fromUtf8(caption));
  box->setChecked(on);
  into->addWidget(box);
  return box;
}

// The range is set before the value because QSpinBox starts with a range of 0 to 99; without this
// order a value of 999 would be clamped to 99.
QSpinBox* Spin(int low, int high, int value) {
  auto* spin = new QSpinBox;
  spin->setRange(low, high);
  spin->setValue(value);
  return spin;
}

// Delete in a list removes its entry, like the delete button beside it.
class DeleteKeyFilter : public QObject {
 public:
  DeleteKeyFilter(QObject* parent, std::function<void()> onDelete) : QObject(parent), onDelete_(std::move(onDelete)) {}

 protected:
  // Consumes Delete key presses on the watched list and runs the callback; returning true keeps
  // the key from reaching the list, and every other event passes through.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
      onDelete_();
      return true;
    }
    return false;
  }

 private:
  std::function<void()> onDelete_;
};

QListWidgetItem* EditableItem(const std::string& text) {
  auto* item = new QListWidgetItem(Utf8(text));
  // Makes the row's name editable in place; the itemChanged handlers then store the edited text.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  return item;
}

}  // namespace

TFopzProg::TFopzProg(ProgramOptions& options, QWidget* parent) : QDialog(parent), options_(options) {
  setWindowTitle(QString::fromUtf8("Options du Programme"));
  setObjectName("TFopzProg");
  // Raised while the tabs are built, so any handler that checks filling_ ignores signals sent
  // while the widgets are filled.
  filling_ = true;
  tabs_ = new QTabWidget;
  tabs_->addTab(EditorTab(), QString::fromUtf8("Editeur"));
  tabs_->addTab(ExtensionsTab(), QString::fromUtf8("Applications/Extensions"));
  tabs_->addTab(SpellingTab(), QString::fromUtf8("Orthographe"));
  tabs_->addTab(BrowsersTab(), QString::fromUtf8("Navigateur"));
  filling_ = false;

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  auto* reset = buttons->addButton(QString::fromUtf8("Réinitialiser les fenêtres"), QDialogButtonBox::ResetRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // ResetWindowPlacement is called first so it runs on every click; the or keeps placementReset_
  // true once a click has returned true.
  connect(reset, &QPushButton::clicked, this, [this] { placementReset_ = options_.ResetWindowPlacement() || placementReset_; });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
  // Once shown, the dialog comes to the front even when the main window was busy.
  QTimer::singleShot(600, this, [this] {
    raise();
    activateWindow();
  });
}

QWidget* TFopzProg::EditorTab() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  atStartBlank_ = Check(column, "Démarrer avec un hypertexte vide", options_.atStartBlank);
  tipOfTheDay_ = Check(column, "Afficher les conseils au démarrage", options_.tipOfTheDay);
  autoHideTip_ = Check(column, "Fermer les conseils automatiquement", options_.autoHideTip);
  // Closing tips automatically only matters when tips are shown: the starting state follows the
  // saved option, and the toggled signal keeps it in step after that.
  autoHideTip_->setEnabled(options_.tipOfTheDay);
  connect(tipOfTheDay_, &QCheckBox::toggled, autoHideTip_, &QWidget::setEnabled);
  quotes_ = Check(column, "Guillemets typographiques", options_.typographicQuotes);
  alt_ = Check(column, "Texte alternatif automatique des images", options_.automaticAlt);
  backup_ = Check(column, "Copie de sauvegarde (.bak) à l'enregistrement", options_.backupCopy);
  defaultToolbars_ = Check(column, "Au démarrage, utiliser la barre par défaut", options_.defaultToolbars);
  leftBorder_ = Check(column, "Afficher le bord gauche", options_.leftBorder);
  searchOnTop_ = Check(column, "Fenêtre de recherche toujours au premier plan", options_.searchOnTop);
  folderMonitor_ = Check(column, "Surveiller les dossiers des listes de fichiers", options_.folderMonitor);
  suppressDrive_ = Check(column, "Ne pas interroger les lecteurs", options_.suppressDrive);

  auto* reminderRow = new QHBoxLayout;
  reminder_ = new QCheckBox(QString::fromUtf8("Rappel d'enregistrement toutes les"));
  reminder_->setChecked(options_.saveReminder);
  minutes_ = Spin(1, 999, options_.saveReminderMinutes);
  reminderRow->addWidget(reminder_);
  reminderRow->addWidget(minutes_);
  reminderRow->addWidget(new QLabel(QString::fromUtf8("minutes")));
  reminderRow->addStretch();
  column->addLayout(reminderRow);

  auto* numbers = new QFormLayout;
  cache_ = Spin(ProgramOptions::kCacheRange[0], ProgramOptions::kCacheRange[1], options_.maxCacheImg);
  undo_ = Spin(ProgramOptions::kUndoRange[0], ProgramOptions::kUndoRange[1], options_.undoDeep);
  numbers->addRow(QString::fromUtf8("Images gardées en mémoire :"), cache_);
  numbers->addRow(QString::fromUtf8("Niveaux d'annulation :"), undo_);
  column->addLayout(numbers);

  auto* cursorBox = new QGroupBox(QString::fromUtf8("Curseurs"));
  auto* cursorRow = new QHBoxLayout(cursorBox);
  cursors_ = new QButtonGroup(this);
  // The radio ids 0 to 3 equal the values stored in options_.cursors, and accept reads the checked
  // id back into it.
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(ProgramOptions::kCursorSets[i]));
    cursors_->addButton(radio, i);
    cursorRow->addWidget(radio);
  }
  cursors_->button(options_.cursors)->setChecked(true);
  column->addWidget(cursorBox);
  column->addStretch();
  return page;
}

QWidget* TFopzProg::ExtensionsTab() {
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  extensions_ = new QListWidget;
  // Rows are added in vector order, which sets up the rule that row r is extensions[r].
  for (const auto& e : options_.extensions) extensions_->addItem(EditableItem(e.extension));
  left->addWidget(extensions_);
  auto* add = new QPushButton(QString::fromUtf8("Ajouter"));
  auto* remove = new QPushButton(QString::fromUtf8("Supprimer"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(remove);
  left->addLayout(buttons);
  row->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* form = new QFormLayout;
  extProgram_ = new QLineEdit;
  auto* browse = new QPushButton("...");
  auto* programRow = new QHBoxLayout;
  programRow->addWidget(extProgram_);
  programRow->addWidget(browse);
  form->addRow(QString::fromUtf8("Application :"), programRow);
  extDescription_ = new QLineEdit;
  form->addRow(QString::fromUtf8("Description :"), extDescription_);
  right->addLayout(form);
  auto* behaviourBox = new QGroupBox(QString::fromUtf8("Ouvrir un fichier de ce type :"));
  auto* behaviourColumn = new QVBoxLayout(behaviourBox);
  extBehaviour_ = new QButtonGroup(this);
  // The ids 0 to 3 are the values of Extension::behaviour.
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(ProgramOptions::kBehaviours[i]));
    extBehaviour_->addButton(radio, i);
    behaviourColumn->addWidget(radio);
  }
  right->addWidget(behaviourBox);
  right->addStretch();
  row->addLayout(right, 1);

  // The entry is removed from options_ first, then the row is taken out under filling_.
  // ShowExtension is then called with the new current row to refresh the fields; with -1, when the
  // list has become empty, it clears them.
  const auto removeSelected = [this] {
    const int r = extensions_->currentRow();
    if (r < 0) return;
    options_.RemoveExtension(static_cast<size_t>(r));
    filling_ = true;
    delete extensions_->takeItem(r);
    filling_ = false;
    ShowExtension(extensions_->currentRow());
  };
  connect(extensions_, &QListWidget::currentRowChanged, this, &TFopzProg::ShowExtension);
  connect(extensions_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int r = extensions_->row(item);
    // The stored name is trimmed and lower-cased, so " .PNG" is stored as ".png", while the row
    // keeps the text as typed.
    if (!filling_ && r >= 0) options_.extensions[static_cast<size_t>(r)].extension = Utf8(item->text().trimmed().toLower());
  });
  // textEdited is emitted only for user edits, so the setText calls in ShowExtension do not write
  // back.
  connect(extProgram_, &QLineEdit::textEdited, this, &TFopzProg::StoreExtensionFields);
  connect(extDescription_, &QLineEdit::textEdited, this, &TFopzProg::StoreExtensionFields);
  connect(extBehaviour_, &QButtonGroup::idClicked, this, &TFopzProg::StoreExtensionFields);
  connect(add, &QPushButton::clicked, this, [this] {
    // A new entry starts with an empty name and the fields currently shown; a checkedId of -1,
    // when no radio is checked, becomes behaviour 0.
    ProgramOptions::Extension edited{"", Utf8(extProgram_->text()), Utf8(extDescription_->text()),
                                     std::max(0, extBehaviour_->checkedId())};
    const size_t r = options_.AddExtension(edited);
    filling_ = true;
    // The row is built from the entry stored at r, then made current and opened for editing so the
    // user can type the extension's name.
    extensions_->addItem(EditableItem(options_.extensions[r].extension));
    filling_ = false;
    extensions_->setCurrentRow(static_cast<int>(r));
    extensions_->editItem(extensions_->item(static_cast<int>(r)));
  });
  connect(remove, &QPushButton::clicked, this, removeSelected);
  // The filter's parent is the list, so the list owns it and deletes it with itself.
  extensions_->installEventFilter(new DeleteKeyFilter(extensions_, removeSelected));
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QString(), extProgram_->text(),
                                                      QString::fromUtf8("Tous fichiers (*)"));
    if (file.isEmpty()) return;
    extProgram_->setText(file);
    // setText does not emit textEdited, so the chosen program is stored explicitly.
    StoreExtensionFields();
  });
  // -1 shows the default Extension, which leaves the fields empty.
  ShowExtension(-1);
  return page;
}

QWidget* TFopzProg::SpellingTab() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  spellDisable_ = Check(column, "Désactiver la vérification orthographique", options_.spellDisable);
  auto* unavailable = new QLabel(QString::fromUtf8(
      "La vérification orthographique n'est pas disponible : aucun dictionnaire n'est installé pour le moment."));
  unavailable->setWordWrap(true);
  column->addWidget(unavailable);
  spellAuto_ = Check(column, "Vérifier l'orthographe pendant la frappe", options_.spellAuto);
  matchLanguage_ = Check(column, "Prendre la langue du document à l'ouverture", options_.matchFileLanguage);
  // When checking is disabled, the two dependent checkboxes are greyed out; the direct call sets
  // their starting state.
  const auto follow = [this](bool disabled) {
    spellAuto_->setEnabled(!disabled);
    matchLanguage_->setEnabled(!disabled);
  };
  follow(options_.spellDisable);
  connect(spellDisable_, &QCheckBox::toggled, this, follow);
  column->addStretch();
  return page;
}

QWidget* TFopzProg::BrowsersTab() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  browsers_ = new QListWidget;
  for (const auto& b : options_.browsers) browsers_->addItem(EditableItem(b.name));
  column->addWidget(browsers_);
  auto* pathRow = new QHBoxLayout;
  browserPath_ = new QLineEdit;
  auto* browse = new QPushButton("...");
  pathRow->addWidget(new QLabel(QString::fromUtf8("Programme :")));
  pathRow->addWidget(browserPath_);
  pathRow->addWidget(browse);
  column->addLayout(pathRow);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(QString::fromUtf8("Ajouter"));
  auto* remove = new QPushButton(QString::fromUtf8("Supprimer"));
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch();
  column->addLayout(buttons);

  const auto removeSelected = [this] {
    const int r = browsers_->currentRow();
    if (r < 0) return;
    options_.RemoveBrowser(static_cast<size_t>(r));
    filling_ = true;
    delete browsers_->takeItem(r);
    filling_ = false;
    ShowBrowser(browsers_->currentRow());
  };
  connect(browsers_, &QListWidget::currentRowChanged, this, &TFopzProg::ShowBrowser);
  connect(browsers_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int r = browsers_->row(item);
    // Unlike extension names, browser names are stored exactly as typed.
    if (!filling_ && r >= 0) options_.browsers[static_cast<size_t>(r)].name = Utf8(item->text());
  });
  connect(browserPath_, &QLineEdit::textEdited, this, &TFopzProg::StoreBrowserFields);
  connect(add, &QPushButton::clicked, this, [this] {
    // The new entry is made from the path field, and the row shows whatever name options_ stored
    // for it.
    const size_t r = options_.AddBrowser(Utf8(browserPath_->text()));
    filling_ = true;
    browsers_->addItem(EditableItem(options_.browsers[r].name));
    filling_ = false;
    browsers_->setCurrentRow(static_cast<int>(r));
    browsers_->editItem(browsers_->item(static_cast<int>(r)));
  });
  connect(remove, &QPushButton::clicked, this, removeSelected);
  browsers_->installEventFilter(new DeleteKeyFilter(browsers_, removeSelected));
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QString(), browserPath_->text());
    if (file.isEmpty()) return;
    browserPath_->setText(file);
    StoreBrowserFields();
  });
  ShowBrowser(-1);
  return page;
}

void TFopzProg::ShowExtension(int row) {
  const bool valid = row >= 0 && static_cast<size_t>(row) < options_.extensions.size();
  // A default-constructed Extension is what gets shown when the row is not valid.
  const ProgramOptions::Extension none;
  const auto& e = valid ? options_.extensions[static_cast<size_t>(row)] : none;
  extProgram_->setText(Utf8(e.program));
  extDescription_->setText(Utf8(e.description));
  // button returns null for an id with no radio button, and in that case the checked radio stays
  // as it was.
  if (auto* b = extBehaviour_->button(e.behaviour)) b->setChecked(true);
}

void TFopzProg::StoreExtensionFields() {
  const int row = extensions_->currentRow();
  // Nothing is written while the dialog is filling the widgets or when no valid row is current.
  if (filling_ || row < 0 || static_cast<size_t>(row) >= options_.extensions.size()) return;
  auto& e = options_.extensions[static_cast<size_t>(row)];
  e.program = Utf8(extProgram_->text());
  e.description = Utf8(extDescription_->text());
  // A checkedId of -1 is stored as 0.
  e.behaviour = std::max(0, extBehaviour_->checkedId());
}

void TFopzProg::ShowBrowser(int row) {
  const bool valid = row >= 0 && static_cast<size_t>(row) < options_.browsers.size();
  browserPath_->setText(valid ? Utf8(options_.browsers[static_cast<size_t>(row)].path) : QString());
}

void TFopzProg::StoreBrowserFields() {
  const int row = browsers_->currentRow();
  if (filling_ || row < 0 || static_cast<size_t>(row) >= options_.browsers.size()) return;
  options_.browsers[static_cast<size_t>(row)].path = Utf8(browserPath_->text());
}

// Returns true when the focus is inside one of the lists but is not the list itself, which is the
// case while a row's name editor is open.
bool TFopzProg::EditingAName() const {
  const QWidget* focus = QApplication::focusWidget();
  for (const QListWidget* list : {extensions_, browsers_})
    if (focus && focus != list && list->isAncestorOf(focus)) return true;
  return false;
}

void TFopzProg::accept() {
  // While a name is being edited, accept does nothing, so the dialog stays open during the edit.
  if (EditingAName()) return;
  options_.atStartBlank = atStartBlank_->isChecked();
  options_.maxCacheImg = cache_->value();
  options_.undoDeep = undo_->value();
  options_.tipOfTheDay = tipOfTheDay_->isChecked();
  options_.autoHideTip = autoHideTip_->isChecked();
  options_.typographicQuotes = quotes_->isChecked();
  options_.automaticAlt = alt_->isChecked();
  options_.saveReminder = reminder_->isChecked();
  options_.saveReminderMinutes = minutes_->value();
  options_.leftBorder = leftBorder_->isChecked();
  options_.backupCopy = backup_->isChecked();
  options_.defaultToolbars = defaultToolbars_->isChecked();
  options_.searchOnTop = searchOnTop_->isChecked();
  options_.folderMonitor = folderMonitor_->isChecked();
  options_.suppressDrive = suppressDrive_->isChecked();
  // A checkedId of -1 is stored as 0, the first cursor set.
  options_.cursors = std::max(0, cursors_->checkedId());
  options_.spellDisable = spellDisable_->isChecked();
  options_.spellAuto = spellAuto_->isChecked();
  options_.matchFileLanguage = matchLanguage_->isChecked();
  // Save also writes out the list changes already made in options_.
  options_.Save();
  QDialog::accept();
}

}  // namespace tolvane
