/*
 * Builds the multimedia property dialog and the independent frame dialog. In each one, SetValues
 * copies a properties record into the widgets and keeps it as base_, and Values() starts from that
 * copy and overwrites only the fields the widgets edit, so every other field comes back as
 * SetValues gave it. Work that needs the engine (choosing a file or library, previews, opening a
 * file, checks on OK, refusing a page) goes through std::function members; when one is empty, its
 * action does nothing. In the multimedia dialog, the tab shown and the selected prototype decide
 * which rows below the tabs are visible. Parameter values typed for one prototype are kept by name
 * in known_, so browsing other prototypes does not lose them.
 */
#include "objects/forms/media_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/qt/dialog_parts.h"
#include "common/ansi.h"
#include "common/file_names.h"
#include "model/form_records.h"
#include "objects/forms/dialog_texts.h"
#include "objects/forms/prop_list.h"
#include "objects/forms/table_dialogs.h"
#include "platform/bitmap.h"

namespace tolvane {
namespace {

using namespace dialog_parts;

// The data of the single file-list entry made by ChooseFile; Values() turns this entry into
// newFile_ instead of a file id.
constexpr int32_t kNewFile = -2;  // the file list's entry of a file chosen on disk
// The largest preview: PreviewPixmap shrinks bigger bitmaps to fit it, and the preview label keeps
// at least 160 x 60.
constexpr int kPreviewWidth = 160, kPreviewHeight = 120;

// Document strings are held in the ANSI character set; Qt widgets get them as UTF-8, and edited
// text goes back the same way.
QString FromAnsi(const std::string& s) { return QString::fromStdString(AnsiToUtf8(s)); }
std::string ToAnsi(const QString& s) { return Utf8ToAnsi(s.toStdString()); }

// The first entry stands for "none" with data kNoObject; Fill never removes it, so it stays at
// index 0.
QComboBox* Choices(QWidget* parent, const char* name, const char* none) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItem(none, kNoObject);
  return box;
}

// Rebuilds the list after the "none" entry and selects `selected`. An id the choices lack is added
// as "? id", so Values() returns it unchanged: ids 3 and 5 with 9 selected give none, 3, 5, "? 9",
// and entry 3 is current.
void Fill(QComboBox* box, const std::vector<ObjectChoice>& choices, int32_t selected) {
  while (box->count() > 1) box->removeItem(1);
  for (const ObjectChoice& c : choices) box->addItem(QString::fromStdString(c.name), c.id);
  int at = box->findData(selected);
  if (at < 0 && selected != kNoObject) {  // an object the list does not offer: kept
    box->addItem(QString("? %1").arg(selected), selected);
    at = box->count() - 1;
  }
  box->setCurrentIndex(std::max(at, 0));
}

// Data 0 is pixels and 1 is percent; both dialogs pick index 1 for percent and test currentData()
// against 1.
QComboBox* SizeUnit(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName("ComboUnita");
  box->addItem("pixel", 0);
  box->addItem("%", 1);
  return box;
}

// A caption the localisation reaches by its name.
QLabel* Label(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(name);
  return label;
}

// Copies the bitmap row by row (width 32-bit pixels per row, offsets in size_t) into ARGB32
// scanlines. Only larger bitmaps are scaled, keeping the aspect ratio: 320 x 120 becomes 160 x 60,
// while 100 x 80 stays at its own size.
QPixmap PreviewPixmap(const Bitmap& b) {
  QImage image(b.width, b.height, QImage::Format_ARGB32);
  for (int y = 0; y < b.height; ++y)
    std::copy_n(b.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(b.width), b.width,
                reinterpret_cast<uint32_t*>(image.scanLine(y)));
  const QPixmap p = QPixmap::fromImage(image);
  return b.width > kPreviewWidth || b.height > kPreviewHeight
             ? p.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)
             : p;
}

// The list's current item, when it is also selected: a list given focus has
// a current item the user never chose.
const QListWidgetItem* ChosenPage(const QListWidget* pages) {
  const QListWidgetItem* item = pages->currentItem();
  return item && item->isSelected() ? item : nullptr;
}

}  // namespace

// ---- multimedia

TFmultimedia::TFmultimedia(QWidget* parent) : QDialog(parent) {
  // LocaliseDialog(kFmultimediaText) finds widgets by the object names set here and below, so
  // renaming one cuts it off from its translated text.
  setObjectName("Fmultimedia");
  setWindowTitle("Multimedia");
  pages_ = new QTabWidget(this);
  pages_->setObjectName("PageControl");

  // The media page: sound or video, how it plays, the picture shown instead.
  auto* media = new QWidget(pages_);
  media->setObjectName("TabMultimedia");
  auto* mediaLayout = new QVBoxLayout(media);
  auto* action = new QGroupBox("Azione", media);
  action->setObjectName("GroupAzione");
  auto* actionLayout = new QVBoxLayout(action);
  buttons_ = new QRadioButton("Visualizza pulsanti", action);
  buttons_->setObjectName("RadioPulsanti");
  loop_ = new QRadioButton("Azione ciclica", action);
  loop_->setObjectName("RadioCiclica");
  // The loop count is editable only in loop mode without "Infiniti"; the toggled handlers below
  // and SetValues keep that rule.
  loopCount_ = Spin(action, "SpinCicli", -32768, 32767);
  endless_ = new QCheckBox("Infiniti", action);
  endless_->setObjectName("CheckInfiniti");
  actionLayout->addWidget(buttons_);
  actionLayout->addWidget(Row(action, {loop_, loopCount_, endless_}));
  auto* type = new QGroupBox("Tipo", media);
  type->setObjectName("GroupTipo");
  auto* typeLayout = new QHBoxLayout(type);
  audio_ = new QRadioButton("Audio", type);
  audio_->setObjectName("RadioAudio");
  video_ = new QRadioButton("Video", type);
  video_->setObjectName("RadioVideo");
  typeLayout->addWidget(audio_);
  typeLayout->addWidget(video_);
  typeLayout->addStretch();
  // Groups audio and video so that exactly one of them stays checked once SetValues has checked
  // one.
  auto* typeGroup = new QButtonGroup(type);
  typeGroup->addButton(audio_);
  typeGroup->addButton(video_);
  auto* alternativeForm = new QFormLayout;
  alternative_ = Choices(media, "ComboImmagineAlternativa", "(nessuna)");
  alternativeForm->addRow(Label(media, "LabelImmagineAlternativa", "Immagine alternativa"), alternative_);
  mediaLayout->addWidget(type);
  mediaLayout->addWidget(action);
  mediaLayout->addLayout(alternativeForm);
  mediaLayout->addStretch();
  pages_->addTab(media, "Multimedia");

  // The generic page: Java, ActiveX or any object, as HTML.
  auto* generic = new QWidget(pages_);
  generic->setObjectName("TabGenerico");
  auto* genericLayout = new QVBoxLayout(generic);
  auto* htmlLabel = Label(generic, "LabelHtml", "Codice HTML dell'oggetto (Java, ActiveX...):");
  genericLayout->addWidget(htmlLabel);
  html_ = new QPlainTextEdit(generic);
  html_->setObjectName("MemoHtml");
  htmlLabel->setBuddy(html_);
  genericLayout->addWidget(html_);
  pages_->addTab(generic, "Oggetto generico");

  // The custom page: the prototypes, the chosen one's parameters, a preview.
  auto* customPage = new QWidget(pages_);
  customPage->setObjectName("TabPersonalizzato");
  auto* customLayout = new QVBoxLayout(customPage);
  library_ = new QPushButton("...", customPage);
  library_->setObjectName("ButtonLibreria");
  library_->setMaximumWidth(32);
  libraryName_ = new QLabel(customPage);
  libraryName_->setObjectName("LabelLibreria");
  auto* libraryRow = new QHBoxLayout;
  libraryRow->addWidget(Label(customPage, "LabelTitoloLibreria", "Libreria:"));
  libraryRow->addWidget(libraryName_, 1);
  libraryRow->addWidget(library_);
  customLayout->addLayout(libraryRow);
  auto* split = new QSplitter(customPage);
  prototypes_ = new QTreeWidget(split);
  prototypes_->setObjectName("TreePrototipi");
  prototypes_->setHeaderHidden(true);
  parameters_ = new TNyPropList(split);
  split->addWidget(prototypes_);
  split->addWidget(parameters_);
  split->setStretchFactor(1, 2);
  customLayout->addWidget(split, 1);
  preview_ = new QCheckBox("Anteprima", customPage);
  preview_->setObjectName("CheckAnteprima");
  editFile_ = new QPushButton("Edita file...", customPage);
  editFile_->setObjectName("ButtonEditaFile");
  // Stays disabled until ShowParameter meets an object parameter whose object is a file, and only
  // while onEditFile is set.
  editFile_->setEnabled(false);
  previewShown_ = new QLabel(customPage);
  previewShown_->setObjectName("LabelAnteprima");
  previewShown_->setMinimumSize(kPreviewWidth, kPreviewHeight / 2);
  previewShown_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* previewRow = new QHBoxLayout;
  auto* previewButtons = new QVBoxLayout;
  previewButtons->addWidget(preview_);
  previewButtons->addWidget(editFile_);
  previewButtons->addStretch();
  previewRow->addLayout(previewButtons);
  previewRow->addWidget(previewShown_, 1);
  customLayout->addLayout(previewRow);
  pages_->addTab(customPage, "Personalizzato");

  // Below the pages: the file played (not for prototypes) and the size.
  fileRow_ = new QWidget(this);
  auto* fileLayout = new QHBoxLayout(fileRow_);
  fileLayout->setContentsMargins(0, 0, 0, 0);
  file_ = Choices(fileRow_, "ComboFile", "(nessuno)");
  file_->setMinimumWidth(220);
  browse_ = new QPushButton("...", fileRow_);
  browse_->setObjectName("ButtonFile");
  browse_->setMaximumWidth(32);
  fileLayout->addWidget(Label(fileRow_, "LabelFile", "File:"));
  fileLayout->addWidget(file_, 1);
  fileLayout->addWidget(browse_);
  width_ = Spin(this, "SpinLarghezza", 0, 32767);
  height_ = Spin(this, "SpinAltezza", 0, 32767);
  sizeUnit_ = SizeUnit(this);
  sizeRow_ = Row(this, {Label(this, "LabelLarghezza", "Larghezza"), width_, Label(this, "LabelAltezza", "Altezza"), height_,
                        sizeUnit_});

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addWidget(fileRow_);
  layout->addWidget(sizeRow_);
  layout->addWidget(OkCancel(this));
  resize(620, 480);

  connect(pages_, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
  connect(browse_, &QPushButton::clicked, this, [this] { ChooseFile(); });
  // SetValues sets the same enabled states itself, because toggled fires only when the checked
  // state really changes.
  connect(loop_, &QRadioButton::toggled, this, [this](bool on) {
    endless_->setEnabled(on);
    loopCount_->setEnabled(on && !endless_->isChecked());
  });
  connect(endless_, &QCheckBox::toggled, this,
          [this](bool on) { loopCount_->setEnabled(loop_->isChecked() && !on); });
  connect(prototypes_, &QTreeWidget::currentItemChanged, this, [this] { PrototypeChosen(); });
  parameters_->OnShowObj = [this](int type, int32_t id) { ShowParameter(type, id); };
  // Reruns ShowParameter for the last parameter shown, so ticking or unticking the preview updates
  // it without selecting the parameter again.
  connect(preview_, &QCheckBox::toggled, this, [this] { ShowParameter(shownType_, previewed_); });
  connect(editFile_, &QPushButton::clicked, this, [this] {
    if (onEditFile && previewed_ != kNoObject) onEditFile(previewed_);
  });
  // The current prototype is read before the library changes, so FillPrototypes can select it
  // again when the new entries hold the same pointer; a cancelled choice leaves the tree and the
  // label as they were.
  connect(library_, &QPushButton::clicked, this, [this] {
    if (!onChooseLibrary) return;
    const TYKAoggetto* selected = SelectedPrototype();
    std::optional<MultimediaChoices> chosen = onChooseLibrary();
    if (!chosen) return;
    libraryName_->setText(QString::fromStdString(chosen->libraryName));
    FillPrototypes(chosen->prototypes, selected);
  });
  // Comes last, after every named widget exists.
  LocaliseDialog(*this, kFmultimediaText);
}

// known_ starts from the stored parameters, and newFile_ is cleared so that a file chosen in an
// earlier use of the dialog does not come back.
void TFmultimedia::SetValues(const MultimediaProperties& p, const MultimediaChoices& choices) {
  base_ = p;
  known_ = p.parameters;
  newFile_.clear();
  Fill(file_, choices.files, p.mediaFile);
  Fill(alternative_, choices.pictures, p.alternativePicture);
  (p.video ? video_ : audio_)->setChecked(true);
  (p.loop ? loop_ : buttons_)->setChecked(true);
  loopCount_->setValue(p.loopCount);
  endless_->setChecked(p.endless);
  endless_->setEnabled(p.loop);
  loopCount_->setEnabled(p.loop && !p.endless);
  width_->setValue(p.width);
  height_->setValue(p.height);
  sizeUnit_->setCurrentIndex(p.sizeInPercent ? 1 : 0);
  html_->setPlainText(FromAnsi(p.attributes));
  parameters_->SetObjectChoices(6, choices.pages);
  parameters_->SetObjectChoices(7, choices.pictures);
  parameters_->SetObjectChoices(8, choices.files);
  libraryName_->setText(QString::fromStdString(choices.libraryName));
  FillPrototypes(choices.prototypes, p.prototype);
  // MediaPage values are used as tab indexes, so the tabs must be added in the enum's order;
  // PageChanged compares against MediaPage::Custom the same way.
  pages_->setCurrentIndex(static_cast<int>(p.page));
  // Called directly because setCurrentIndex emits currentChanged only when the index changes.
  PageChanged();
}

// Builds the tree from a flat list in which each entry's level is its depth. An entry with no
// prototype is an unselectable heading and opens a level for the entries that follow. For example,
// heading A (level 0), prototype p (level 1) and prototype q (level 0) put p under A and q at the
// root, because resize drops the headings deeper than the entry's level.
void TFmultimedia::FillPrototypes(const std::vector<PrototypeEntry>& entries, const TYKAoggetto* selected) {
  // Chosen again below: the values typed so far are kept by name.
  const QSignalBlocker block(prototypes_);
  prototypes_->clear();
  std::vector<QTreeWidgetItem*> parents;
  QTreeWidgetItem* current = nullptr;
  for (const PrototypeEntry& e : entries) {
    parents.resize(static_cast<size_t>(std::max(e.level, 0)));
    QTreeWidgetItem* item = parents.empty() ? new QTreeWidgetItem(prototypes_) : new QTreeWidgetItem(parents.back());
    item->setText(0, QString::fromStdString(e.caption));
    // The prototype's address is kept in the item (0 for headings), and SelectedPrototype reads it
    // back; the tree does not own the prototypes.
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(e.prototype)));
    if (!e.prototype) {
      item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
      parents.push_back(item);
    }
    if (e.prototype && e.prototype == selected) current = item;
  }
  prototypes_->expandAll();
  // When `selected` is absent, the tree has no current item after clear(), so no prototype is
  // chosen and the parameter list is emptied.
  if (current) prototypes_->setCurrentItem(current);
  PrototypeChosen();
}

const TYKAoggetto* TFmultimedia::SelectedPrototype() const {
  const QTreeWidgetItem* item = prototypes_->currentItem();
  // A heading item holds 0, so it yields no prototype.
  return item ? reinterpret_cast<const TYKAoggetto*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// Before the list is reloaded, it still shows the previous prototype's values. These are merged
// into known_ by case-insensitive name: typing Width=200 for one prototype leaves Width=200 in
// known_, which is handed to ParametersOf for the next one.
void TFmultimedia::PrototypeChosen() {
  // What was typed for the prototype shown until now stays at hand by name.
  for (const InstanceParameter& typed : parameters_->Values()) {
    auto same = std::find_if(known_.begin(), known_.end(),
                             [&](const InstanceParameter& k) { return AnsiSameText(k.name, typed.name); });
    if (same != known_.end()) same->value = typed.value;
    else known_.push_back(typed);
  }
  const TYKAoggetto* prototype = SelectedPrototype();
  parameters_->LoadValues(prototype ? ParametersOf(*prototype, known_) : std::vector<InstanceParameter>{});
  // With no rows, no parameter can be selected, so the preview and the edit button are reset here.
  if (parameters_->rowCount() == 0) ShowParameter(0, kNoObject);
  // The size row on the custom page depends on the prototype just chosen.
  PageChanged();
}

void TFmultimedia::PageChanged() {
  const bool custom = pages_->currentIndex() == static_cast<int>(MediaPage::Custom);
  fileRow_->setVisible(!custom);
  // On the custom page, the file row is hidden, and the size row is shown only when the selected
  // prototype (possibly none) has a size.
  sizeRow_->setVisible(!custom || PrototypeHasSize(SelectedPrototype()));
}

// A cancelled or empty path changes nothing. A second file chosen on disk renames the existing
// kNewFile entry instead of adding another, so at most one such entry exists.
void TFmultimedia::ChooseFile() {
  if (!onChooseFile) return;
  const std::optional<std::string> path = onChooseFile();
  if (!path || path->empty()) return;
  newFile_ = *path;
  int at = file_->findData(kNewFile);
  const QString caption = QString::fromStdString(ExtractFileName(*path)) + " (nouveau)";
  if (at < 0) {
    file_->addItem(caption, kNewFile);
    at = file_->count() - 1;
  } else {
    file_->setItemText(at, caption);
  }
  file_->setCurrentIndex(at);
}

void TFmultimedia::ShowParameter(int type, int32_t id) {
  shownType_ = type;
  previewed_ = IsObjectParameter(type) ? id : kNoObject;
  // The preview is fetched even while "Anteprima" is unticked, because the edit button's state
  // depends on it.
  const ObjectPreview shown = previewed_ != kNoObject && onPreview ? onPreview(previewed_) : ObjectPreview{};
  editFile_->setEnabled(shown.isFile && onEditFile != nullptr);
  previewShown_->clear();
  if (!preview_->isChecked()) return;
  // A bitmap with a zero width or height is not drawn; the preview's text is shown instead.
  if (shown.picture && shown.picture->width > 0 && shown.picture->height > 0)
    previewShown_->setPixmap(PreviewPixmap(*shown.picture));
  else
    previewShown_->setText(QString::fromStdString(shown.text));
}

MultimediaProperties TFmultimedia::Values() const {
  MultimediaProperties p = base_;
  p.page = static_cast<MediaPage>(pages_->currentIndex());
  p.video = video_->isChecked();
  const int32_t file = file_->currentData().toInt();
  // A file chosen on disk is returned in newFile, and mediaFile keeps the stored id: with a stored
  // id of 12 and a new file picked, mediaFile stays 12 and newFile holds the path.
  p.newFile = file == kNewFile ? newFile_ : std::string();
  p.mediaFile = file == kNewFile ? base_.mediaFile : file;
  p.loop = loop_->isChecked();
  p.endless = endless_->isChecked();
  p.loopCount = loopCount_->value();
  p.sizeInPercent = sizeUnit_->currentData().toInt() == 1;
  p.width = width_->value();
  p.height = height_->value();
  p.alternativePicture = alternative_->currentData().toInt();
  // The editor keeps lines apart with LF alone: untouched text comes back
  // byte for byte, edited text with the CR LF documents keep.
  const QString html = html_->toPlainText();
  // The stored text is compared after reducing its CR LF pairs to LF. For example, "a\r\nb" is
  // shown as "a\nb"; unchanged, it keeps its stored bytes, and edited to "a\nbc", it is stored as
  // "a\r\nbc".
  if (html != FromAnsi(base_.attributes).replace("\r\n", "\n"))
    p.attributes = ToAnsi(QString(html).replace("\n", "\r\n"));
  p.prototype = SelectedPrototype();
  // Without a prototype, no parameters are returned, even though known_ still holds values typed
  // earlier.
  p.parameters = p.prototype ? parameters_->Values() : std::vector<InstanceParameter>{};
  return p;
}

void TFmultimedia::accept() {
  // A refusal from onCheck keeps the dialog open with everything the user entered.
  if (onCheck && !onCheck(Values())) return;
  QDialog::accept();
}

// ---- independent frame

TFFloat::TFFloat(QWidget* parent) : QDialog(parent) {
  setObjectName("FFloat");
  setWindowTitle("Cornice libera");
  pages_ = new QListWidget(this);
  pages_->setObjectName("ListPagine");
  pages_->setMinimumHeight(120);
  auto* form = new QFormLayout;
  // A frame's width and height are at least 1, unlike the multimedia size, which may be 0.
  width_ = Spin(this, "SpinLarghezza", 1, 32767);
  height_ = Spin(this, "SpinAltezza", 1, 32767);
  sizeUnit_ = SizeUnit(this);
  form->addRow(Label(this, "LabelDimensioni", "Dimensioni"), Row(this, {width_, new QLabel("x"), height_, sizeUnit_}));
  marginHeight_ = Spin(this, "SpinMargineAltezza", 0, kFrameMarginMax);
  marginWidth_ = Spin(this, "SpinMargineLarghezza", 0, kFrameMarginMax);
  form->addRow(Label(this, "LabelMargini", "Margini"),
               Row(this, {Label(this, "LabelMargineAltezza", "altezza"), marginHeight_,
                          Label(this, "LabelMargineLarghezza", "larghezza"), marginWidth_}));
  border_ = new ColourButton(this);
  border_->setObjectName("ButtonColoreBordo");
  form->addRow(Label(this, "LabelColoreBordo", "Colore del bordo"), Row(this, {border_}));
  name_ = new QLineEdit(this);
  name_->setObjectName("EditNome");
  // Keeps the name one character below the record's name field size.
  name_->setMaxLength(static_cast<int>(independent_frame_rec::kNameSize - 1));
  form->addRow(Label(this, "LabelNome", "Nome"), name_);
  showFrames_ = new QCheckBox("mostra frames", this);
  showFrames_->setObjectName("CheckMostraFrames");
  scrolling_ = new QCheckBox("Scrolling", this);
  scrolling_->setObjectName("CheckScrolling");
  form->addRow("", Row(this, {showFrames_, scrolling_}));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label(this, "LabelPagina", "Pagina da mostrare:"));
  layout->addWidget(pages_, 1);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  resize(420, 460);
  // LocaliseDialog(kFFloatText) finds widgets by the object names set above.
  connect(pages_, &QListWidget::currentRowChanged, this, [this] { PageChosen(); });
  LocaliseDialog(*this, kFFloatText);
}

void TFFloat::SetValues(const FrameProperties& p, const std::vector<ObjectChoice>& pages) {
  base_ = p;
  {
    // Blocked so that filling the list does not ask onPageChosen about the page already stored.
    const QSignalBlocker block(pages_);
    pages_->clear();
    for (const ObjectChoice& c : pages) {
      auto* item = new QListWidgetItem(QString::fromStdString(c.name), pages_);
      item->setData(Qt::UserRole, c.id);
      if (c.id == p.shownPage) pages_->setCurrentItem(item);
    }
  }
  // The row to return to when a page is refused; it is -1 when the stored page is not among the
  // choices.
  lastRow_ = pages_->currentRow();
  width_->setValue(p.width);
  height_->setValue(p.height);
  sizeUnit_->setCurrentIndex(p.sizeInPercent ? 1 : 0);
  marginHeight_->setValue(p.marginHeight);
  marginWidth_->setValue(p.marginWidth);
  border_->SetColour(p.borderColour);
  name_->setText(FromAnsi(p.name));
  showFrames_->setChecked(p.showFrames);
  scrolling_->setChecked(p.scrolling);
}

// With the last row at 2, choosing row 4 when onPageChosen answers false puts row 2 back. The
// change is made with signals blocked, so the check does not run again. A current item the user
// never selected is not offered for checking.
void TFFloat::PageChosen() {
  const QListWidgetItem* item = ChosenPage(pages_);
  if (item && onPageChosen && !onPageChosen(item->data(Qt::UserRole).toInt())) {
    const QSignalBlocker block(pages_);
    pages_->setCurrentRow(lastRow_);
    return;
  }
  lastRow_ = pages_->currentRow();
}

FrameProperties TFFloat::Values() const {
  FrameProperties p = base_;
  const QListWidgetItem* item = ChosenPage(pages_);
  // When no page is really chosen, the stored page is kept.
  p.shownPage = item ? item->data(Qt::UserRole).toInt() : base_.shownPage;
  p.width = width_->value();
  p.height = height_->value();
  p.sizeInPercent = sizeUnit_->currentData().toInt() == 1;
  p.marginHeight = marginHeight_->value();
  p.marginWidth = marginWidth_->value();
  p.borderColour = border_->Colour();
  p.name = ToAnsi(name_->text());
  p.showFrames = showFrames_->isChecked();
  p.scrolling = scrolling_->isChecked();
  return p;
}

}  // namespace tolvane
