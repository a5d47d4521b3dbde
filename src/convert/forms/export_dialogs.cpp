/*
 * Builds three export dialogs that show engine values and give them back. TFexp shows an
 * ExportDialogModel and copies its fields into the model through ReadFields before a format
 * change, an export or a close. It runs the model's export with a progress callback. TFopzExp
 * shows HtmlExportOptions; when the place radio flips, it asks the caller for the options kept at
 * the other place and shows those. TFopzHyp edits a HypertextExportSettings on its first tab and
 * hands the document's own settings to HypertextDocumentTabs on the tabs that follow. In TFexp the
 * filling_ flag keeps signals raised by its own refreshes from reaching the model.
 */
#include "convert/forms/export_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/ansi.h"
#include "platform/qt/dialog_parts.h"
#include "platform/qt/colour_button.h"
#include "convert/forms/document_settings_tabs.h"
#include "convert/forms/document_text.h"

namespace tolvane {
namespace {

// Turns a UTF-8 view into a QString. It passes the size explicitly, so the view needs no
// terminating zero. Text in the model's document character set goes through FromDoc instead.
QString U(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// A maxLength of zero or less leaves the QLineEdit at Qt's default limit.
QLineEdit* Edit(QWidget* parent, const char* name, const QString& text, int maxLength = 0) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);  // Enter exports, wherever the focus is
  return b;
}

}  // namespace

// ---- the export dialog

TFexp::TFexp(ExportDialogModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName("Fexp");
  setWindowTitle("Exporter");

  format_ = new QComboBox(this);
  format_->setObjectName("ComboFormato");
  // The cast gives null if the combo box holds some other model. In that case every entry stays
  // enabled and gets no tooltip.
  auto* formats = qobject_cast<QStandardItemModel*>(format_->model());
  for (const ExportFormatEntry& entry : ExportFormatEntries()) {
    format_->addItem(U(entry.caption), entry.format);
    if (!entry.available && formats) {
      // The item just added is the last one, at count() - 1. Disabling it shows the format but
      // keeps it from being picked.
      QStandardItem* item = formats->item(format_->count() - 1);
      item->setEnabled(false);
      item->setToolTip("L'exportation en RTF n'est pas encore disponible dans cette version de Tolvane.");
    }
  }

  list_ = new QTreeWidget(this);
  list_->setObjectName("ListaFile");
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QStringList headers;
  // The header captions come from TYKAListHtmlToTx::kColumns, so the column indexes used in
  // FillList follow that order.
  for (const char* column : TYKAListHtmlToTx::kColumns) headers << U(column);
  list_->setHeaderLabels(headers);
  // Clicking a header does not sort the tree itself. It asks the model to sort and then rebuilds
  // the list, so row order keeps matching the model's rows.
  list_->header()->setSectionsClickable(true);
  list_->setMinimumSize(560, 180);
  auto* all = Button(this, "BTutti", "&Tout");
  all->setToolTip("Cocher toutes les lignes");
  auto* browse = Button(this, "BSfoglia", "&Parcourir...");
  // This button checks each selected row and unchecks every other row.
  browse->setToolTip("Cocher seulement les lignes s\u00e9lectionn\u00e9es");

  folder_ = Edit(this, "EditCartella", QString());
  auto* chooseFolder = Button(this, "BScegliCartella", "Ch&oisir...");
  auto* newFolder = Button(this, "BNuovaCartella", "Nou&veau dossier");
  mainFile_ = Edit(this, "EditNomeFile", QString());
  watermark_ = Edit(this, "EditFiligrana", QString());
  html_ = Button(this, "BHtml", "&Html...");
  auto* plugin = Button(this, "BPlugin", "Exporter + Plugin");
  // The button is placed in the layout but never enabled, and nothing is connected to it.
  plugin->setEnabled(false);
  plugin->setToolTip("Pas de plug-in dans cette version de Tolvane.");

  progressText_ = new QLabel(this);
  progressText_->setObjectName("LabelProgresso");
  progress_ = new QProgressBar(this);
  progress_->setObjectName("Progresso");
  // The range matches the percent the export callback reports, 0 to 100.
  progress_->setRange(0, 100);
  progress_->setValue(0);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons_->setObjectName("Bottoni");
  buttons_->button(QDialogButtonBox::Ok)->setText("&Exporter");
  buttons_->button(QDialogButtonBox::Cancel)->setText("A&nnuler");

  auto* formatLabel = new QLabel("&Format", this);
  formatLabel->setBuddy(format_);
  auto* folderLabel = new QLabel("&Dossier de destination", this);
  folderLabel->setBuddy(folder_);
  auto* mainLabel = new QLabel("No&m du fichier", this);
  mainLabel->setBuddy(mainFile_);
  auto* markLabel = new QLabel("Fi&ligrane", this);
  markLabel->setBuddy(watermark_);

  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(all);
  listButtons->addWidget(browse);
  listButtons->addStretch();
  auto* form = new QGridLayout;
  form->addWidget(formatLabel, 0, 0);
  form->addWidget(format_, 0, 1, 1, 3);
  form->addWidget(folderLabel, 1, 0);
  form->addWidget(folder_, 1, 1);
  form->addWidget(chooseFolder, 1, 2);
  form->addWidget(newFolder, 1, 3);
  form->addWidget(mainLabel, 2, 0);
  form->addWidget(mainFile_, 2, 1, 1, 3);
  form->addWidget(markLabel, 3, 0);
  form->addWidget(watermark_, 3, 1, 1, 3);
  form->setColumnStretch(1, 1);
  auto* extra = new QHBoxLayout;
  extra->addWidget(html_);
  extra->addWidget(plugin);
  extra->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(list_, 1);
  layout->addLayout(listButtons);
  layout->addLayout(extra);
  layout->addWidget(progressText_);
  layout->addWidget(progress_);
  layout->addWidget(buttons_);
  // The folder first: it is what an export changes most often.
  setTabOrder(folder_, chooseFolder);
  setTabOrder(chooseFolder, newFolder);
  setTabOrder(newFolder, mainFile_);
  setTabOrder(mainFile_, watermark_);
  setTabOrder(watermark_, format_);
  setTabOrder(format_, list_);
  resize(720, 520);

  // ShowModel sets filling_ while it moves the index, so only the user's choice reaches
  // FormatChosen.
  connect(format_, &QComboBox::currentIndexChanged, this, [this](int index) { FormatChosen(index); });
  connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // Only the check box in column 0 matters. Changes made by FillList itself are skipped.
    if (filling_ || column != 0) return;
    // The item's top-level index is used as the model's row index. This holds because FillList
    // adds rows in the model's order and the tree never sorts them itself.
    model_.SetChecked(static_cast<size_t>(list_->indexOfTopLevelItem(item)), item->checkState(0) == Qt::Checked);
  });
  connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    model_.SortByColumn(column);
    FillList();
  });
  connect(all, &QPushButton::clicked, this, [this] {
    model_.CheckAll();
    FillList();
  });
  connect(browse, &QPushButton::clicked, this, [this] {
    // Each setCheckState here fires itemChanged with filling_ false, so every row's new state goes
    // to model_.SetChecked one at a time.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
      list_->topLevelItem(i)->setCheckState(0, list_->topLevelItem(i)->isSelected() ? Qt::Checked : Qt::Unchecked);
  });
  connect(chooseFolder, &QPushButton::clicked, this, [this] { ChooseFolder(); });
  connect(newFolder, &QPushButton::clicked, this, [this] { NewFolder(); });
  connect(html_, &QPushButton::clicked, this, [this] {
    // onHtmlOptions may be unset. The list is rebuilt only when the options dialog reports a
    // change, since the HTML options can alter the rows.
    if (onHtmlOptions && onHtmlOptions()) FillList();
  });
  connect(buttons_, &QDialogButtonBox::accepted, this, [this] { RunExport(); });
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  ShowModel();
  // The folder text is selected so that typing replaces it at once.
  folder_->setFocus();
  folder_->selectAll();
}

void TFexp::ShowModel() {
  filling_ = true;
  for (int i = 0; i < format_->count(); ++i)
    if (format_->itemData(i).toInt() == model_.Format()) format_->setCurrentIndex(i);
  filling_ = false;
  folder_->setText(U(model_.folder));
  mainFile_->setText(U(model_.mainFileName));
  watermark_->setText(U(model_.watermark));
  // The main file name can be edited only for formats that write a single file.
  const bool oneFile = WritesOneFile(model_.Format());
  mainFile_->setEnabled(oneFile);
  // The HTML options button applies only to the HTML format.
  html_->setEnabled(model_.Format() == kExportHtml);
  FillList();
}

void TFexp::FillList() {
  filling_ = true;
  // clear() deletes the old items, so pointers to them taken before a refill do not survive it.
  list_->clear();
  const bool html = model_.Format() == kExportHtml;
  for (const FileListRow& row : model_.Rows()) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, FromDoc(row.title));
    item->setText(1, U(row.size));
    item->setText(2, FromDoc(row.type));
    item->setText(3, FromDoc(row.file));
    item->setText(4, U(row.frameSize));
    item->setText(5, FromDoc(row.frameFile));
    item->setText(6, QString::number(row.version));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Setting the check state fires itemChanged. filling_, set above, keeps these calls from being
    // written back into the model.
    item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
  }
  // The other formats write no file per row.
  for (int column : {1, 3, 4, 5}) list_->setColumnHidden(column, !html);
  // Only the title and file columns are sized to fit. Column 3 is sized even when it is hidden, so
  // it fits when shown again.
  for (int column : {0, 3}) list_->resizeColumnToContents(column);
  filling_ = false;
}

void TFexp::ReadFields() {
  // The folder and main file name are trimmed of surrounding spaces. The watermark is kept exactly
  // as typed.
  model_.folder = folder_->text().trimmed().toStdString();
  model_.mainFileName = mainFile_->text().trimmed().toStdString();
  model_.watermark = watermark_->text().toStdString();
}

void TFexp::FormatChosen(int index) {
  if (filling_ || index < 0) return;
  // Typed fields are saved first. ShowModel then rewrites every field from the model, and anything
  // not yet read back would be lost.
  ReadFields();
  // The format comes from the entry's item data, not from its index. For example, the third entry
  // could carry any format number from ExportFormatEntries.
  model_.SetFormat(format_->itemData(index).toInt());
  ShowModel();
}

void TFexp::ChooseFolder() {
  const QString chosen = QFileDialog::getExistingDirectory(this, "Dossier de destination", folder_->text());
  if (!chosen.isEmpty()) folder_->setText(QDir::toNativeSeparators(chosen));
}

void TFexp::NewFolder() {
  bool ok = false;
  const QString name = QInputDialog::getText(this, "Nouveau dossier", "Nom du nouveau dossier :", QLineEdit::Normal,
                                             QString(), &ok).trimmed();
  // An empty name, a name with a slash, "." and ".." are dropped without any message.
  if (!ok || name.isEmpty() || name.contains('/') || name == "." || name == "..") return;
  // An empty folder field makes the home folder the base. For example, "Site" typed over an empty
  // field creates Site under the home path and shows that path.
  QDir base(folder_->text().isEmpty() ? QDir::homePath() : folder_->text());
  // mkpath also creates missing parent folders. On failure the field is left unchanged.
  if (!base.mkpath(name)) return;
  folder_->setText(base.filePath(name));
}

void TFexp::RunExport() {
  // running_ guards against a second export starting while events are processed during this one.
  if (running_) return;
  ReadFields();
  // If the model rejects the folder, nothing runs and the dialog stays open.
  if (!model_.CheckFolder()) return;
  running_ = true;
  buttons_->setEnabled(false);
  progress_->setValue(0);
  const bool ok = model_.Run([this](const std::string& text, int percent) {
    progressText_->setText(U(text));
    progress_->setValue(percent);
    // The window keeps up now and then, not at every file.
    if (percent % 20 == 0) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  running_ = false;
  buttons_->setEnabled(true);
  // The list is rebuilt after the run, because the run may change the rows in the model.
  FillList();
  if (!ok) return;  // what went wrong was said; the dialog stays for another try
  exported_ = true;
  progress_->setValue(100);
  accept();
}

void TFexp::done(int result) {
  // Closing is refused during an export, so the model is never stored in the middle of a run.
  if (running_) return;
  ReadFields();
  // The fields are read and stored on any close, Cancel included.
  model_.Store();
  QDialog::done(result);
}

// ---- the HTML options

TFopzExp::TFopzExp(const HtmlExportOptions& options, bool global, std::function<HtmlExportOptions(bool)> switchPlace,
                   QWidget* parent)
    : QDialog(parent), switchPlace_(std::move(switchPlace)) {
  setObjectName("FopzExp");
  setWindowTitle("Options HTML");
  // Each check box gets an object name as well as its caption, so it can be found by name.
  auto check = [this](const char* name, const char* caption) {
    auto* c = new QCheckBox(U(caption), this);
    c->setObjectName(name);
    return c;
  };
  originalNames_ = check("CheckOrigName", "Images et fichiers avec leur nom &original");
  ownPageNames_ = check("CheckOrigHtml", "Pages avec leur propre nom de fichier &HTML");
  separateImages_ = check("CheckSepImage", "Images et fichiers dans le &dossier des images");
  separateKeywords_ = check("CheckSepKeys", "Liens des mots cl\xC3\xA9s vers le dossier des mots &cl\xC3\xA9s");
  metaTitle_ = check("CheckMetaTitle", "M\xC3\xA9ta &titre");
  metaKeywords_ = check("CheckMetaKey", "M\xC3\xA9ta mots cl\xC3\xA9&s");
  oldBrowsers_ = check("CheckCompatibleOB", "Compatibilit\xC3\xA9 avec les &anciens navigateurs");
  automaticAlt_ = check("CheckAlt", "Textes alt&ernatifs automatiques des zones");
  auto* switches = new QVBoxLayout;
  for (QCheckBox* c : {originalNames_, ownPageNames_, separateImages_, separateKeywords_, metaTitle_, metaKeywords_,
                       oldBrowsers_, automaticAlt_})
    switches->addWidget(c);

  auto* extensionBox = new QGroupBox("E&xtension des pages", this);
  auto* extensionLayout = new QHBoxLayout(extensionBox);
  static constexpr const char* kExtensions[] = {".htm", ".html", ".asp", ".shtml", ".php", ".cfm"};
  // The group makes the six extensions exclusive. The button id is the extension index that Values
  // returns.
  auto* extensionGroup = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    extensions_[i] = new QRadioButton(kExtensions[i], extensionBox);
    extensionGroup->addButton(extensions_[i], i);
    extensionLayout->addWidget(extensions_[i]);
  }

  pictureFolder_ = Edit(this, "EditImages", QString());
  keywordFolder_ = Edit(this, "EditKeys", QString());
  keywordSeparator_ = Edit(this, "EditKMain", QString());
  domain_ = Edit(this, "EditDomain", QString());
  auto* fields = new QFormLayout;
  fields->addRow("Dossier des &images", pictureFolder_);
  fields->addRow("Dossier des mots cl\u00e9s", keywordFolder_);
  fields->addRow("S\u00e9parateur des mots cl\u00e9s", keywordSeparator_);
  fields->addRow("Do&maine du site", domain_);

  auto* placeBox = new QGroupBox("Options enregistr\u00e9es", this);
  auto* placeLayout = new QHBoxLayout(placeBox);
  global_ = new QRadioButton("&global", placeBox);
  global_->setObjectName("RadioGlobal");
  document_ = new QRadioButton("fichier &YKA courant", placeBox);
  document_->setObjectName("RadioFile");
  placeLayout->addWidget(global_);
  placeLayout->addWidget(document_);
  placeLayout->addStretch();
  (global ? global_ : document_)->setChecked(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(switches);
  layout->addWidget(extensionBox);
  layout->addLayout(fields);
  layout->addWidget(placeBox);
  layout->addWidget(dialog_parts::OkCancel(this));
  Show(options);

  // toggled fires for global_ whether it turns on or off. Either choice therefore calls
  // switchPlace_ once, with true for global and false for the document.
  connect(global_, &QRadioButton::toggled, this, [this](bool on) {
    // The options on screen are replaced without being saved first. Edits made before switching
    // place are lost unless the caller keeps them.
    if (switchPlace_) Show(switchPlace_(on));
  });
}

void TFopzExp::Show(const HtmlExportOptions& o) {
  originalNames_->setChecked(o.originalNames);
  ownPageNames_->setChecked(o.ownPageNames);
  separateImages_->setChecked(o.separateImages);
  separateKeywords_->setChecked(o.separateKeywords);
  metaTitle_->setChecked(o.metaTitle);
  metaKeywords_->setChecked(o.metaKeywords);
  oldBrowsers_->setChecked(o.oldBrowsers);
  automaticAlt_->setChecked(o.automaticAlt);
  // An out-of-range extension falls back to index 0. For example, 7 or -1 selects ".htm".
  extensions_[o.extension >= 0 && o.extension < 6 ? o.extension : 0]->setChecked(true);
  pictureFolder_->setText(FromDoc(o.pictureFolder));
  keywordFolder_->setText(FromDoc(o.keywordFolder));
  keywordSeparator_->setText(FromDoc(o.keywordSeparator));
  domain_->setText(FromDoc(o.domain));
}

HtmlExportOptions TFopzExp::Values() const {
  HtmlExportOptions o;
  o.originalNames = originalNames_->isChecked();
  o.ownPageNames = ownPageNames_->isChecked();
  o.separateImages = separateImages_->isChecked();
  o.separateKeywords = separateKeywords_->isChecked();
  o.metaTitle = metaTitle_->isChecked();
  o.metaKeywords = metaKeywords_->isChecked();
  o.oldBrowsers = oldBrowsers_->isChecked();
  o.automaticAlt = automaticAlt_->isChecked();
  for (int i = 0; i < 6; ++i)
    if (extensions_[i]->isChecked()) o.extension = i;
  o.pictureFolder = ToDoc(pictureFolder_->text());
  o.keywordFolder = ToDoc(keywordFolder_->text());
  o.keywordSeparator = ToDoc(keywordSeparator_->text());
  o.domain = ToDoc(domain_->text());
  return o;
}

bool TFopzExp::Global() const { return global_->isChecked(); }

// ---- the hypertext options

TFopzHyp::TFopzHyp(const HypertextExportSettings& values, const HypertextDocumentSettings& document,
                   const DocumentSettingsChoices& choices, QWidget* parent)
    : QDialog(parent), start_(values) {
  setObjectName("FopzHyp");
  setWindowTitle("Propri\u00e9t\u00e9s de l'hypertexte");
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("Schede");
  auto* exportTab = new QWidget(tabs_);
  // The maximum lengths 16, 150 and 79 limit the prefix, the charset and the title prefix.
  prefix_ = Edit(this, "EditPrefisso", FromDoc(values.exportPrefix), 16);
  charSet_ = Edit(this, "EditCharSet", FromDoc(values.charSet), 150);
  margin_ = Edit(this, "EditMargine", U(GlobalMarginText(values.globalMargin)));
  coverOn_ = new QCheckBox("Couverture, nom du fichier:", this);
  coverOn_->setObjectName("CheckCopertina");
  coverOn_->setChecked(values.coverFileNameOn);
  // An empty stored cover name shows index.htm, and Values returns whatever the field then holds.
  coverName_ = Edit(this, "EditCopertina", FromDoc(values.coverFileName.empty() ? "index.htm" : values.coverFileName));
  titlePrefix_ = Edit(this, "EditTitolo", FromDoc(values.titlePrefix), 79);
  cart_ = Edit(this, "EditCart", FromDoc(values.cartTemplate));
  cartEmail_ = Edit(this, "EditCartEmail", FromDoc(values.cartEmail));
  cartRemark_ = Edit(this, "EditCartRemark", FromDoc(values.cartRemark));
  cartFax_ = Edit(this, "EditCartFax", FromDoc(values.cartFax));
  evenColour_ = new ColourButton(this);
  evenColour_->setObjectName("ButtonColP");
  evenColour_->SetColour(values.cartEvenColour);
  oddColour_ = new ColourButton(this);
  oddColour_->setObjectName("ButtonColD");
  oddColour_->SetColour(values.cartOddColour);
  cssAdd_ = new QPlainTextEdit(FromDoc(values.cssAdd.value_or("")), this);
  cssAdd_->setObjectName("MemoCss");
  cssAdd_->setTabChangesFocus(true);
  // This is connected after the text is set, so the initial text does not count as an edit.
  connect(cssAdd_, &QPlainTextEdit::textChanged, this, [this] { cssEdited_ = true; });

  auto* exportBox = new QGroupBox("Exportation", this);
  auto* exportForm = new QFormLayout(exportBox);
  exportForm->addRow("&Pr\u00e9fixe des fichiers", prefix_);
  exportForm->addRow("&Jeu de caract\u00e8res (charset)", charSet_);
  exportForm->addRow("&Marge globale", margin_);
  exportForm->addRow(coverOn_, coverName_);
  exportForm->addRow("Pr\u00e9fixe des &titres", titlePrefix_);
  auto* cartBox = new QGroupBox("Panier", this);
  auto* cartForm = new QFormLayout(cartBox);
  cartForm->addRow("Fichier &script", cart_);
  cartForm->addRow("&Email", cartEmail_);
  cartForm->addRow("&Remarque", cartRemark_);
  cartForm->addRow("&Fax", cartFax_);
  cartForm->addRow("Couleurs des lignes", dialog_parts::Row(this, {evenColour_, oddColour_}));
  auto* cssBox = new QGroupBox("This text (if any) will be added on the top of the CSS file:", this);
  auto* cssLayout = new QVBoxLayout(cssBox);
  cssLayout->addWidget(cssAdd_);
  cssAdd_->setMinimumHeight(70);

  auto* columns = new QHBoxLayout;
  columns->addWidget(exportBox, 1);
  columns->addWidget(cartBox, 1);
  auto* exportLayout = new QVBoxLayout(exportTab);
  exportLayout->addLayout(columns);
  exportLayout->addWidget(cssBox, 1);
  tabs_->addTab(exportTab, "E&xportation");
  // The document tabs are added after the export tab, so that tab stays first. The widgets belong
  // to tabs_, and documentTabs_ only reads them back.
  documentTabs_ = std::make_unique<HypertextDocumentTabs>(tabs_, document, choices);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(dialog_parts::OkCancel(this));
  resize(780, 520);
}

// The destructor is defined here, where HypertextDocumentTabs is a complete type, so the
// unique_ptr can delete it.
TFopzHyp::~TFopzHyp() = default;

HypertextDocumentSettings TFopzHyp::DocumentValues() const { return documentTabs_->Values(); }

HypertextExportSettings TFopzHyp::Values() const {
  // Starting from start_ keeps every field that this tab does not edit.
  HypertextExportSettings s = start_;
  s.exportPrefix = ToDoc(prefix_->text());
  s.charSet = ToDoc(charSet_->text());
  // The margin text is trimmed and then parsed by GlobalMarginOfText, the reverse of
  // GlobalMarginText used when the field was filled.
  s.globalMargin = GlobalMarginOfText(margin_->text().trimmed().toStdString());
  s.coverFileNameOn = coverOn_->isChecked();
  // The cover name is trimmed here, but the other text fields are kept exactly as typed.
  s.coverFileName = ToDoc(coverName_->text().trimmed());
  s.titlePrefix = ToDoc(titlePrefix_->text());
  s.cartTemplate = ToDoc(cart_->text());
  s.cartEmail = ToDoc(cartEmail_->text());
  s.cartRemark = ToDoc(cartRemark_->text());
  s.cartFax = ToDoc(cartFax_->text());
  s.cartEvenColour = evenColour_->Colour();
  s.cartOddColour = oddColour_->Colour();
  // The style sheet's text is stored only when it was edited.
  s.cssAdd = cssEdited_ ? std::optional<std::string>(ToDoc(cssAdd_->toPlainText())) : std::nullopt;
  return s;
}

}  // namespace tolvane
