/*
 * Builds the non-modal search window and switches it between plain find, find and replace, and
 * keyword search. The searching itself is left to the std::function callbacks the owner sets. The
 * constructor wires each button to a callback and then calls SetMode, which alone decides which
 * widgets show; SetEditable re-runs it with the stored mode. Request and SetRequest copy the
 * fields to and from a SearchRequest as UTF-8. Keyword results carry their page id in each list
 * item, and Activated hands that id back.
 */
#include "site/forms/search_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {
namespace {

// Converts UTF-8 text to a QString using the string's own length, so no terminator is looked for.
QString Q8(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

TFcerca::TFcerca(QWidget* parent) : QDialog(parent) {
  setObjectName("TFcerca");
  setModal(false);
  // The fields on the left, the buttons in a column on the right.
  auto* outer = new QHBoxLayout(this);
  auto* layout = new QVBoxLayout;
  outer->addLayout(layout, 1);

  auto* fields = new QGridLayout;
  textLabel_ = new QLabel(this);
  text_ = new QLineEdit(this);
  text_->setObjectName("Testo");
  textLabel_->setBuddy(text_);
  replacementLabel_ = new QLabel(QString::fromUtf8("Remplacer &par :"), this);
  replacement_ = new QLineEdit(this);
  replacement_->setObjectName("Sostituisci");
  replacementLabel_->setBuddy(replacement_);
  fields->addWidget(textLabel_, 0, 0);
  fields->addWidget(text_, 0, 1);
  fields->addWidget(replacementLabel_, 1, 0);
  fields->addWidget(replacement_, 1, 1);
  layout->addLayout(fields);

  matchCase_ = new QCheckBox(QString::fromUtf8("Respecter la c&asse"), this);
  matchCase_->setObjectName("Maiuscole");
  wholeWords_ = new QCheckBox(QString::fromUtf8("&Mots entiers"), this);
  wholeWords_->setObjectName("Parole");
  wholeHypertext_ = new QCheckBox(QString::fromUtf8("Dans tout l'&hypertexte"), this);
  wholeHypertext_->setObjectName("Tutto");
  layout->addWidget(matchCase_);
  layout->addWidget(wholeWords_);
  layout->addWidget(wholeHypertext_);

  results_ = new QListWidget(this);
  results_->setObjectName("Risultati");
  layout->addWidget(results_, 1);

  status_ = new QLabel(this);
  status_->setObjectName("Stato");
  status_->setWordWrap(true);
  layout->addWidget(status_);

  auto* column = new QVBoxLayout;
  find_ = new QPushButton(QString::fromUtf8("&Rechercher"), this);
  find_->setObjectName("BCerca");
  replace_ = new QPushButton(QString::fromUtf8("Remp&lacer"), this);
  replace_->setObjectName("BSostituisci");
  replaceAll_ = new QPushButton(QString::fromUtf8("Remplacer &tout"), this);
  replaceAll_->setObjectName("BSostituisciTutto");
  // Find is the default button, so Enter in either line edit runs a search rather than closing the
  // window.
  find_->setDefault(true);
  find_->setAutoDefault(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Vertical, this);
  for (QPushButton* b : {find_, replace_, replaceAll_}) column->addWidget(b);
  column->addStretch();
  column->addWidget(buttons);
  outer->addLayout(column);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // One Find button serves every mode: keyword mode calls onKeywordSearch, find and replace modes
  // call onFind. An unset callback makes the click do nothing.
  connect(find_, &QPushButton::clicked, this, [this] {
    if (mode_ == SearchMode::Keyword) {
      if (onKeywordSearch) onKeywordSearch();
    } else if (onFind) {
      onFind();
    }
  });
  connect(replace_, &QPushButton::clicked, this, [this] {
    if (onReplace) onReplace();
  });
  connect(replaceAll_, &QPushButton::clicked, this, [this] {
    if (onReplaceAll) onReplaceAll();
  });
  // Activating an item (double click or Enter) opens the page whose id the item holds.
  connect(results_, &QListWidget::itemActivated, this, &TFcerca::Activated);

  setTabOrder(text_, replacement_);
  setTabOrder(replacement_, matchCase_);
  setTabOrder(matchCase_, wholeWords_);
  setTabOrder(wholeWords_, wholeHypertext_);
  setTabOrder(wholeHypertext_, results_);
  setMinimumWidth(480);
  // Starts in plain find mode, which hides the replace fields and the results list.
  SetMode(SearchMode::Find);
}

void TFcerca::SetMode(SearchMode mode) {
  mode_ = mode;
  // The replace controls show only when the mode asks for them and editing is allowed. In Replace
  // mode with editing off the window looks like plain find, while mode_ still remembers Replace.
  const bool replacing = mode == SearchMode::Replace && editable_;
  const bool keyword = mode == SearchMode::Keyword;
  setWindowTitle(QString::fromUtf8(keyword     ? "Recherche par mot cl\xC3\xA9"
                                   : replacing ? "Rechercher / Remplacer"
                                               : "Rechercher"));
  textLabel_->setText(QString::fromUtf8(keyword ? "Mot &cl\xC3\xA9 :" : "Texte \xC3\xA0 re&chercher :"));
  wholeWords_->setText(QString::fromUtf8(keyword ? "Mot cl\xC3\xA9 &entier" : "&Mots entiers"));
  replacementLabel_->setVisible(replacing);
  replacement_->setVisible(replacing);
  replace_->setVisible(replacing);
  replaceAll_->setVisible(replacing);
  matchCase_->setVisible(!keyword);
  wholeHypertext_->setVisible(!keyword);
  results_->setVisible(keyword);
  // Leaving keyword mode drops old results, so stale page ids cannot be activated later. Every
  // mode change also clears the status line.
  if (!keyword) results_->clear();
  status_->clear();
  // Resizes the window to fit the widgets now visible.
  adjustSize();
}

void TFcerca::SetEditable(bool editable) {
  editable_ = editable;
  // Re-applies the current mode so the replace controls appear or vanish at once.
  SetMode(mode_);
}

SearchRequest TFcerca::Request() const {
  SearchRequest r;
  r.text = text_->text().toStdString();
  // The replacement is read even while its field is hidden. toStdString gives UTF-8, matching Q8
  // in SetRequest.
  r.replacement = replacement_->text().toStdString();
  r.options.matchCase = matchCase_->isChecked();
  r.options.wholeWord = wholeWords_->isChecked();
  r.wholeHypertext = wholeHypertext_->isChecked();
  return r;
}

void TFcerca::SetRequest(const SearchRequest& r) {
  text_->setText(Q8(r.text));
  replacement_->setText(Q8(r.replacement));
  matchCase_->setChecked(r.options.matchCase);
  wholeWords_->setChecked(r.options.wholeWord);
  wholeHypertext_->setChecked(r.wholeHypertext);
}

void TFcerca::SetStatus(const std::string& text) { status_->setText(Q8(text)); }

std::string TFcerca::Status() const { return status_->text().toStdString(); }

void TFcerca::SetKeywordResults(const std::vector<std::pair<int32_t, std::string>>& pages) {
  results_->clear();
  for (const auto& [id, text] : pages) {
    auto* item = new QListWidgetItem(Q8(text), results_);
    // The page id is stored in Qt::UserRole and read back by Activated. Selecting the first row
    // lets Enter act on it at once.
    item->setData(Qt::UserRole, id);
  }
  if (results_->count() > 0) results_->setCurrentRow(0);
}

void TFcerca::Activated(QListWidgetItem* item) {
  // A null item or an unset onOpenPage does nothing.
  if (item && onOpenPage) onOpenPage(item->data(Qt::UserRole).toInt());
}

}  // namespace tolvane
