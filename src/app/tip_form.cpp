/*
 * Shows one start-up tip at a time in a dialog with a show-at-start check box and Next and Close
 * buttons. Every showing draws a random tip, and Next draws another. Close passes the check box
 * state to onCloseButton and then accepts. done calls onClosed however the dialog ends, and F1
 * goes to onHelp when one is set.
 */
#include "app/tip_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace tolvane {

// A function-local static, built on the first call and alive until exit, so the returned reference
// stays valid.
const std::vector<std::string>& DefaultTips() {
  static const std::vector<std::string> tips = {
      "F11 passe de l'édition à l'aperçu et revient : l'aperçu montre la page comme vos lecteurs la verront.",
      "Sélectionnez un mot puis Ctrl+F5 pour en faire un lien vers une autre page de l'hypertexte.",
      "L'arbre des pages à gauche se réorganise : les chapitres regroupent les pages comme vous le souhaitez.",
      "Ctrl++ et Ctrl+- passent à la page suivante ou précédente par son numéro.",
      "Les remarques (menu Hypertexte) gardent vos notes de travail pour chaque page ; elles ne sont pas publiées.",
      "Ctrl+S enregistre tout l'hypertexte dans un seul fichier .yka.",
      "Ctrl+A ouvre la page actuelle dans votre navigateur pour vérifier le rendu.",
      "Ctrl+P publie le site sur votre serveur FTP ; seules les pages modifiées sont envoyées.",
      "Glissez un fichier .yka sur la fenêtre pour l'ouvrir, une image pour l'insérer dans la page.",
      "Une ancre (Maj+F5) permet de lier un endroit précis d'une page longue.",
      "Les styles de paragraphe donnent le même aspect à tous vos titres d'un seul coup.",
      "Les cadres indépendants posent un petit bloc de texte où vous voulez sur la page.",
  };
  return tips;
}

TTipForm::TTipForm(QWidget* parent, std::vector<std::string> tips, bool showAtStart)
    : QDialog(parent),
      tips_(std::move(tips)),
      tip_(new QLabel(this)),
      showAtStart_(new QCheckBox(QStringLiteral("Afficher les conseils au démarrage"), this)),
      next_(new QPushButton(QStringLiteral("Suivant >"), this)) {
  setObjectName(QStringLiteral("TTipForm"));
  setWindowTitle(QStringLiteral("Chargement en cours"));
  setModal(false);
  auto* header = new QLabel(QStringLiteral("Bienvenue dans Tolvane!"), this);
  QFont f = header->font();
  f.setPointSizeF(f.pointSizeF() * 1.4);
  f.setBold(true);
  header->setFont(f);
  tip_->setWordWrap(true);
  tip_->setMinimumHeight(80);
  tip_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  showAtStart_->setChecked(showAtStart);
  // With one tip or none, Next could only repeat the same text, so it starts disabled.
  next_->setEnabled(tips_.size() > 1);
  auto* close = new QPushButton(QStringLiteral("Fermer"), this);
  connect(next_, &QPushButton::clicked, this, [this] { ShowRandomTip(); });
  connect(close, &QPushButton::clicked, this, [this] {
    // Runs before accept, so it sees the box as the user left it; Escape or the window frame's
    // close button end the dialog without calling it.
    if (onCloseButton) onCloseButton(showAtStart_->isChecked());
    accept();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(showAtStart_);
  buttons->addStretch();
  buttons->addWidget(next_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header);
  layout->addWidget(tip_, 1);
  layout->addLayout(buttons);
  resize(460, 220);
}

void TTipForm::ShowRandomTip() {
  if (tips_.empty()) {
    tip_->setText(QStringLiteral("No tips available !"));
    return;
  }
  int pick = int(QRandomGenerator::global()->bounded(quint32(tips_.size())));
  // bounded(n) gives 0 to n-1, and a repeat of the shown tip steps to the next one, wrapping: with
  // 3 tips and tip 2 shown, a pick of 2 becomes 0.
  if (tips_.size() > 1 && pick == current_) pick = (pick + 1) % int(tips_.size());
  current_ = pick;
  tip_->setText(QString::fromStdString(tips_[size_t(pick)]));
}

QString TTipForm::CurrentTip() const { return tip_->text(); }

void TTipForm::showEvent(QShowEvent* e) {
  // Every show, reopenings included, gets a fresh tip before the base class shows the window.
  ShowRandomTip();
  QDialog::showEvent(e);
}

void TTipForm::keyPressEvent(QKeyEvent* e) {
  // Without an onHelp, F1 falls through to QDialog like any other key.
  if (e->key() == Qt::Key_F1 && onHelp) {
    onHelp();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TTipForm::done(int r) {
  QDialog::done(r);
  // accept, reject and closing all pass through here, so onClosed runs after the result is set and
  // the dialog is hidden.
  if (onClosed) onClosed();
}

}  // namespace tolvane
