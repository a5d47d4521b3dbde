/*
 * Builds the frame set dialog. Its first tab edits the FrameLayoutEditor's layout through a tree
 * of frames, a FrameLayoutView drawing and the fields of the selected frame; its second tab lists
 * saved layouts that can be copied in. Refill rebuilds the tree from editor_.Paths(), and each
 * item stores its index into paths_, which Selected maps back to a path. ShowFields copies the
 * editor's values into the widgets, and StoreFields writes them back on every change. The filling_
 * flag stops the signals raised while widgets are filled from writing half-filled values back.
 * onLoad and onSave come from the caller and read and keep layout bytes.
 */
#include "frames/forms/frame_set_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/ansi.h"
#include "frames/forms/frame_layout_view.h"

namespace tolvane {
namespace {

// Frame names are in ANSI; they go through UTF-8 to Qt, and StoreFields converts the other way
// with Utf8ToAnsi.
QString FromAnsi(const std::string& s) { return QString::fromStdString(AnsiToUtf8(s)); }

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

TFpropCorn::TFpropCorn(FrameLayoutEditor& editor, const std::vector<PageItem>& pages, QWidget* parent)
    : QDialog(parent), editor_(editor) {
  setObjectName("FpropCorn");
  setWindowTitle("Propriétés de l'ensemble de cadres");

  tree_ = new QTreeWidget(this);
  tree_->setObjectName("AlberoCornici");
  tree_->setHeaderLabels({"Cadre", "Page"});
  tree_->setColumnWidth(0, 170);
  tree_->setMinimumHeight(90);
  tree_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* treeLabel = new QLabel("&Liste des cadres :", this);
  treeLabel->setBuddy(tree_);
  view_ = new FrameLayoutView(editor_, this);
  auto* viewLabel = new QLabel("Sélectionnez un cadre (ou faites glisser les bords pour en créer de nouveaux) :", this);
  viewLabel->setWordWrap(true);

  splitTop_ = Button(this, "DividiSopra", "Diviser en &haut / bas");
  splitLeft_ = Button(this, "DividiSinistra", "Diviser à &gauche / droite");
  remove_ = Button(this, "EliminaCornice", "&Supprimer le cadre");
  noFrames_ = Button(this, "NoCornici", "&Pas de cadres");
  undo_ = Button(this, "Undo", "&Annuler les modifications");
  load_ = Button(this, "Carica", "C&harger...");
  save_ = Button(this, "Salva", "&Enregistrer...");

  // The selected frame.
  existing_ = new QRadioButton("Page e&xistante :", this);
  existing_->setObjectName("Esistente");
  master_ = new QRadioButton("Page é&ditée", this);
  master_->setObjectName("Master");
  newPage_ = new QRadioButton("&Nouvelle page", this);
  newPage_->setObjectName("Nuova");
  pageChoice_ = new QButtonGroup(this);
  for (QRadioButton* r : {existing_, master_, newPage_}) pageChoice_->addButton(r);
  page_ = new QComboBox(this);
  page_->setObjectName("ComboPagina");
  page_->setEditable(true);
  page_->setInsertPolicy(QComboBox::NoInsert);
  page_->setMinimumContentsLength(18);
  page_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The combo is filled before its signal is connected, so adding items stores nothing. Each
  // item's data is the page id that findData looks up in ShowFields and PageText.
  for (const PageItem& p : pages) page_->addItem(QString::fromStdString(p.caption), p.id);
  // A leaf's caption adds the page it shows under its label; a split frame shows only its label.
  view_->caption = [this](const FramePath& path) {
    const TNonVisCornice* f = editor_.At(path);
    if (!f) return QString();
    const QString label = FromAnsi(FrameLabel(*f, path));
    return f->children.empty() ? label + "\n" + PageText(f->record.page) : label;
  };
  sizeKind_ = new QComboBox(this);
  sizeKind_->setObjectName("TipoDimensione");
  // The index becomes Fields::sizeKind as it is: 0 is treated as a percentage (the " %" suffix)
  // and 2 as a size with no number, which disables the spin box.
  sizeKind_->addItems({"pourcentage", "fixe (pixels)", "libre (le reste)"});
  size_ = new QSpinBox(this);
  size_->setObjectName("Dimensione");
  size_->setRange(0, FrameLayoutEditor::kMaxSize);
  name_ = new QLineEdit(this);
  name_->setObjectName("Nome");
  name_->setMaxLength(static_cast<int>(FrameLayoutEditor::kMaxName));
  scrolling_ = new QCheckBox("Barres de &défilement", this);
  scrolling_->setObjectName("Scrolling");
  border_ = new QCheckBox("&Bordure du cadre", this);
  border_->setObjectName("Bordino");
  resizable_ = new QCheckBox("Taille modi&fiable par le lecteur", this);
  resizable_->setObjectName("Ridimensiona");
  borderWidth_ = new QSpinBox(this);
  borderWidth_->setObjectName("Bordo");
  borderWidth_->setRange(0, FrameLayoutEditor::kMaxBorder);

  fields_ = new QGroupBox("Cadre sélectionné", this);
  auto* pageRow = new QHBoxLayout;
  pageRow->addWidget(existing_);
  pageRow->addWidget(page_, 1);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(sizeKind_);
  sizeRow->addWidget(size_);
  auto* form = new QFormLayout(fields_);
  form->addRow("Page :", pageRow);
  form->addRow("", master_);
  form->addRow("", newPage_);
  auto* sizeLabel = new QLabel("&Taille :", this);
  sizeLabel->setBuddy(sizeKind_);
  form->addRow(sizeLabel, sizeRow);
  form->addRow("N&om :", name_);
  form->addRow("", scrolling_);
  form->addRow("", border_);
  form->addRow("", resizable_);
  form->addRow("Bordure &entre ses cadres :", borderWidth_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("Bottoni");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* actions = new QGridLayout;
  actions->addWidget(splitTop_, 0, 0);
  actions->addWidget(splitLeft_, 0, 1);
  actions->addWidget(remove_, 1, 0);
  actions->addWidget(noFrames_, 1, 1);
  actions->addWidget(undo_, 2, 0);
  auto* files = new QHBoxLayout;
  files->addWidget(load_);
  files->addWidget(save_);
  actions->addLayout(files, 2, 1);
  auto* list = new QVBoxLayout;
  list->addWidget(treeLabel);
  list->addWidget(tree_, 1);
  // This minimum overrides the view's own minimumSizeHint.
  view_->setMinimumSize(400, 300);
  // The drawing beside the fields of the frame chosen in it; the list and
  // what it does below them.
  auto* body = new QGridLayout;
  body->addWidget(viewLabel, 0, 0, 1, 2);
  body->addWidget(view_, 1, 0);
  body->addWidget(fields_, 1, 1);
  body->addLayout(list, 2, 0);
  body->addLayout(actions, 2, 1, Qt::AlignBottom);
  body->setColumnStretch(0, 1);
  body->setRowStretch(1, 3);
  body->setRowStretch(2, 1);
  // The frames on the first page, the models on the second.
  auto* framesPage = new QWidget(this);
  framesPage->setObjectName("PaginaCornici");
  framesPage->setLayout(body);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("Schede");
  pages_->addTab(framesPage, "&Cadres");
  pages_->addTab(BuildModelsPage(), "&Modèles");
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(pages_);
  outer->addWidget(buttons);

  // A click in the view selects the tree item, and the tree's handler then updates the view, the
  // fields and the buttons. A drag rebuilds everything around the frame the view names.
  view_->onSelect = [this](const FramePath& path) { Select(path); };
  view_->onChanged = [this](const FramePath& path) { Refill(path); };
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] {
    view_->SetSelected(Selected());
    ShowFields();
    UpdateButtons();
  });
  // After a split, the first of the new children (the path plus 0) is selected; a refused split
  // changes nothing.
  auto split = [this](bool leftRight) {
    const FramePath at = Selected();
    if (editor_.Split(at, leftRight) != FrameEditError::None) return;
    FramePath first = at;
    first.push_back(0);
    Refill(first);
  };
  connect(splitTop_, &QPushButton::clicked, this, [split] { split(false); });
  connect(splitLeft_, &QPushButton::clicked, this, [split] { split(true); });
  connect(remove_, &QPushButton::clicked, this, [this] {
    FramePath at = Selected();
    // After a removal, the parent is selected. remove_ is enabled only for leaves below the root,
    // so the path has an element to pop.
    if (editor_.Remove(at) != FrameEditError::None) return;
    at.pop_back();
    Refill(at);
  });
  connect(noFrames_, &QPushButton::clicked, this, [this] {
    editor_.RemoveAllFrames();
    Refill();
  });
  connect(undo_, &QPushButton::clicked, this, [this] {
    editor_.Revert();
    Refill();
  });
  connect(load_, &QPushButton::clicked, this, [this] {
    if (!onLoad) return;
    if (std::optional<Bytes> stream = onLoad()) {
      // A file that holds no layout leaves this one alone.
      FrameLayoutEditor probe;
      if (!probe.Load(*stream, editor_.MasterPage())) return;
      editor_.Load(*stream, editor_.MasterPage());
      Refill();
    }
  });
  connect(save_, &QPushButton::clicked, this, [this] {
    if (onSave) onSave(editor_.Stream());
  });
  // Every field goes to the layout as it changes.
  for (QCheckBox* c : {scrolling_, border_, resizable_}) connect(c, &QCheckBox::toggled, this, [this] { StoreFields(); });
  for (QSpinBox* s : {size_, borderWidth_}) connect(s, &QSpinBox::valueChanged, this, [this] { StoreFields(); });
  connect(sizeKind_, &QComboBox::currentIndexChanged, this, [this] { StoreFields(); });
  // A page chosen by the user also checks "existing page"; while the fields are filled, the radio
  // buttons are left as ShowFields set them.
  connect(page_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) existing_->setChecked(true);
    StoreFields();
  });
  // buttonToggled fires for both the button turned off and the one turned on; only the second
  // stores.
  connect(pageChoice_, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
    if (on) StoreFields();
  });
  // textEdited, unlike textChanged, does not fire for setText in ShowFields.
  connect(name_, &QLineEdit::textEdited, this, [this] { StoreFields(); });
  Refill();
  resize(960, 600);
}

// filling_ stays set while the tree is rebuilt, so the currentItemChanged signals of that time do
// not copy fields.
void TFpropCorn::Refill(const FramePath& select) {
  filling_ = true;
  tree_->clear();
  paths_ = editor_.Paths();
  std::vector<QTreeWidgetItem*> items;
  QTreeWidgetItem* chosen = nullptr;
  for (size_t i = 0; i < paths_.size(); ++i) {
    const FramePath& p = paths_[i];
    const TNonVisCornice* f = editor_.At(p);
    QTreeWidgetItem* parent = nullptr;
    // The parent is the earlier path equal to this one without its last element; for example {1,0}
    // hangs under {1}. A path whose parent comes later in paths_ becomes a top-level item.
    if (!p.empty())
      for (size_t j = 0; j < i; ++j)
        if (paths_[j] == FramePath(p.begin(), p.end() - 1)) parent = items[j];
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, FromAnsi(FrameLabel(*f, p)));
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    if (f->children.empty()) item->setText(1, PageText(f->record.page));
    items.push_back(item);
    if (p == select) chosen = item;
  }
  tree_->expandAll();
  filling_ = false;
  view_->Refresh();
  // With no item matching `select`, the first item is chosen. The calls that follow run even if
  // the current item did not change, for example when the tree is empty.
  tree_->setCurrentItem(chosen ? chosen : items.empty() ? nullptr : items.front());
  view_->SetSelected(Selected());
  ShowFields();
  UpdateButtons();
}

FramePath TFpropCorn::Selected() const {
  const QTreeWidgetItem* item = tree_->currentItem();
  // With no item, or with an index outside paths_, the empty path results, which ShowFields and
  // UpdateButtons treat as the root.
  if (!item) return {};
  const int i = item->data(0, Qt::UserRole).toInt();
  return i >= 0 && i < static_cast<int>(paths_.size()) ? paths_[static_cast<size_t>(i)] : FramePath{};
}

void TFpropCorn::Select(const FramePath& path) {
  for (int i = 0; i < static_cast<int>(paths_.size()); ++i)
    if (paths_[static_cast<size_t>(i)] == path) {
      // The wildcard "*" with MatchRecursive returns every item of the tree; the item storing
      // index i becomes current. A path that is not listed changes nothing.
      QList<QTreeWidgetItem*> all = tree_->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive);
      for (QTreeWidgetItem* item : all)
        if (item->data(0, Qt::UserRole).toInt() == i) tree_->setCurrentItem(item);
    }
}

void TFpropCorn::ShowFields() {
  // Setting filling_ also blocks the StoreFields calls caused by the setChecked and setValue calls
  // below.
  if (filling_) return;
  filling_ = true;
  const FramePath at = Selected();
  const TNonVisCornice* f = editor_.At(at);
  const FrameLayoutEditor::Fields v = editor_.Get(at);
  const bool leaf = f && f->children.empty();
  const bool root = at.empty();
  existing_->setEnabled(leaf);
  master_->setEnabled(leaf);
  newPage_->setEnabled(leaf);
  page_->setEnabled(leaf);
  // A page of -1 means a new page, and the master page means the edited page; any other page
  // checks "existing" and moves the combo to it when it is listed.
  if (v.page == -1) newPage_->setChecked(true);
  else if (v.page == editor_.MasterPage()) master_->setChecked(true);
  else existing_->setChecked(true);
  const int at2 = page_->findData(v.page);
  if (at2 >= 0) page_->setCurrentIndex(at2);
  sizeKind_->setEnabled(!root);
  // The page choice applies only to leaves; size, name and resizing do not apply to the root, and
  // the border between frames applies only to split frames. A kind above 2 is shown as 0.
  size_->setEnabled(!root && v.sizeKind != 2);
  name_->setEnabled(!root);
  resizable_->setEnabled(!root);
  sizeKind_->setCurrentIndex(v.sizeKind <= 2 ? v.sizeKind : 0);
  size_->setSuffix(v.sizeKind == 0 ? " %" : " px");
  size_->setValue(v.size);
  name_->setText(FromAnsi(v.name));
  scrolling_->setChecked(v.scrolling);
  border_->setChecked(v.frameBorder);
  resizable_->setChecked(v.resizable);
  borderWidth_->setEnabled(!leaf);
  borderWidth_->setValue(v.borderWidth);
  filling_ = false;
}

void TFpropCorn::StoreFields() {
  if (filling_) return;
  const FramePath at = Selected();
  // Starts from the editor's values and overlays the widgets, so values that no widget shows are
  // kept.
  FrameLayoutEditor::Fields v = editor_.Get(at);
  if (newPage_->isChecked()) v.page = -1;
  else if (master_->isChecked()) v.page = editor_.MasterPage();
  else if (page_->currentIndex() >= 0) v.page = page_->currentData().toInt();
  // An index of -1 (no item) counts as kind 0.
  const uint8_t kind = static_cast<uint8_t>(std::max(0, sizeKind_->currentIndex()));
  // Another kind of size starts from that kind's own value.
  if (kind != v.sizeKind) {
    v.sizeKind = kind;
    const TNonVisCornice* f = editor_.At(at);
    v.size = f ? (kind == 0 ? f->record.percent : f->record.pixels) : v.size;
  } else {
    v.size = size_->value();
  }
  v.name = Utf8ToAnsi(name_->text().toStdString());
  v.scrolling = scrolling_->isChecked();
  v.frameBorder = border_->isChecked();
  v.resizable = resizable_->isChecked();
  v.borderWidth = borderWidth_->value();
  // A refused value leaves the layout unchanged and the widgets as the user set them.
  if (editor_.Set(at, v) != FrameEditError::None) return;
  // The tree's line and the fields follow.
  if (QTreeWidgetItem* item = tree_->currentItem()) {
    const TNonVisCornice* f = editor_.At(at);
    item->setText(0, FromAnsi(FrameLabel(*f, at)));
    if (f->children.empty()) item->setText(1, PageText(f->record.page));
  }
  // A size or a name changed: the drawing follows.
  view_->Refresh();
  // Shown again so that the suffix and the value match the new kind.
  ShowFields();
}

// Pages that are not in the combo show "?".
QString TFpropCorn::PageText(int32_t page) const {
  if (page == -1) return "(nouvelle page)";
  if (page == editor_.MasterPage()) return "(page éditée)";
  const int at = page_->findData(page);
  return at >= 0 ? page_->itemText(at) : QString("?");
}

void TFpropCorn::UpdateButtons() {
  const FramePath at = Selected();
  const TNonVisCornice* f = editor_.At(at);
  const bool leaf = f && f->children.empty();
  const bool root = at.empty();
  // Below the root a frame is cut across its own place only.
  const bool lr = root || (f && (f->record.splitKind == 0 || f->record.splitKind == 2 || f->record.splitKind == 3));
  splitTop_->setEnabled(leaf && (root || !lr));
  splitLeft_->setEnabled(leaf && (root || lr));
  remove_->setEnabled(leaf && !root);
  noFrames_->setEnabled(editor_.Root().children.size() > 0);
}

QWidget* TFpropCorn::BuildModelsPage() {
  auto* page = new QWidget(this);
  page->setObjectName("PaginaModelli");
  modelList_ = new QListWidget(page);
  modelList_->setObjectName("ListaModelli");
  auto* listLabel = new QLabel("&Jeux de cadres enregistrés :", page);
  listLabel->setBuddy(modelList_);
  modelView_ = new FrameLayoutView(modelShown_, page);
  modelView_->setObjectName("AnteprimaModello");
  // The preview draws modelShown_, an editor of its own, and is disabled so that nothing can be
  // dragged in it.
  modelView_->setEnabled(false);  // shown, not edited
  modelView_->caption = [this](const FramePath& path) {
    const TNonVisCornice* f = modelShown_.At(path);
    return f ? FromAnsi(FrameLabel(*f, path)) : QString();
  };
  noModels_ = new QLabel(
      "Aucun modèle pour l'instant : « Enregistrer... » sur la première page range le jeu de cadres dans le "
      "dossier des modèles, d'où il revient ici.",
      page);
  noModels_->setWordWrap(true);
  useModel_ = Button(page, "UsaModello", "&Utiliser ce modèle");
  auto* left = new QVBoxLayout;
  left->addWidget(listLabel);
  left->addWidget(modelList_, 1);
  left->addWidget(noModels_);
  auto* right = new QVBoxLayout;
  right->addWidget(modelView_, 1);
  right->addWidget(useModel_, 0, Qt::AlignRight);
  auto* row = new QHBoxLayout(page);
  row->addLayout(left, 1);
  row->addLayout(right, 2);

  connect(modelList_, &QListWidget::currentRowChanged, this, [this] { ShowModel(); });
  auto use = [this] {
    const int row = modelList_->currentRow();
    // The row is checked against models_; the chosen stream replaces the layout and the first tab
    // is shown again.
    if (row < 0 || static_cast<size_t>(row) >= models_.size()) return;
    editor_.Load(models_[static_cast<size_t>(row)].stream, editor_.MasterPage());
    Refill();
    pages_->setCurrentIndex(0);
  };
  connect(useModel_, &QPushButton::clicked, this, use);
  connect(modelList_, &QListWidget::itemActivated, this, use);
  // Shows the empty state until the caller passes its models.
  SetModels({});
  return page;
}

void TFpropCorn::SetModels(std::vector<FrameLayoutModel> models) {
  models_ = std::move(models);
  modelList_->clear();
  for (const FrameLayoutModel& m : models_) modelList_->addItem(QString::fromStdString(m.name));
  noModels_->setVisible(models_.empty());
  // Choosing row 0 already calls ShowModel through currentRowChanged; the explicit call covers an
  // empty list.
  if (!models_.empty()) modelList_->setCurrentRow(0);
  ShowModel();
}

void TFpropCorn::ShowModel() {
  const int row = modelList_->currentRow();
  const bool chosen = row >= 0 && static_cast<size_t>(row) < models_.size();
  // The model is loaded against the edited page, as "use" does; with no row chosen, the preview is
  // emptied.
  if (chosen) modelShown_.Load(models_[static_cast<size_t>(row)].stream, editor_.MasterPage());
  else modelShown_.RemoveAllFrames();
  modelView_->Refresh();
  useModel_->setEnabled(chosen);
}

}  // namespace tolvane
