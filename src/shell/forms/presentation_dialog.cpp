/*
 * Builds the presentation window: a WorkspaceWidget over the presentation's workspace, five tool
 * buttons whose clicks each call the matching TPresentation action, the shown page's title, and a
 * Close button. The dialog installs Update as the presentation's OnChanged callback and clears it
 * in its destructor, so a presentation that outlives the window no longer calls into it. Each time
 * the presentation changes, Update works out again which buttons are enabled and which title is
 * shown.
 */
#include "shell/forms/presentation_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ansi.h"
#include "frames/forms/workspace_widget.h"
#include "model/object.h"
#include "shell/presentation.h"

namespace tolvane {
namespace {

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

TFdemo::TFdemo(TPresentation& show, QWidget* parent) : QDialog(parent), show_(show) {
  setObjectName("TFdemo");
  // The document title is stored as ANSI and converted here; when it is empty the window falls
  // back to "Présentation".
  const std::string title = AnsiToUtf8(show.Document().header().Title());
  setWindowTitle(title.empty() ? QStringLiteral("Présentation") : Q(title));

  view_ = new WorkspaceWidget(show.Workspace(), this);
  view_->setObjectName("Anteprima");
  view_->setMinimumSize(320, 240);

  // act is a plain function pointer; the lambdas below capture nothing, so each of them converts
  // to one.
  struct ButtonDef {
    const char* name;
    const char* text;
    const char* tip;
    QStyle::StandardPixmap icon;
    void (*act)(TPresentation&);
  };
  const ButtonDef defs[] = {
      {"Debut", "&Début", "Revenir à la première page et lancer la présentation", QStyle::SP_MediaSkipBackward,
       [](TPresentation& p) { p.Start(); }},
      {"Precedente", "&Retour", "Revenir à la page précédente", QStyle::SP_MediaSeekBackward,
       [](TPresentation& p) { p.Back(); }},
      {"Lecture", "&Lecture", "Lancer ou reprendre la présentation", QStyle::SP_MediaPlay,
       [](TPresentation& p) { p.Play(); }},
      {"Pause", "&Pause", "Mettre la présentation en pause", QStyle::SP_MediaPause,
       [](TPresentation& p) { p.Pause(); }},
      {"Arret", "&Arrêt", "Arrêter la présentation et revenir à la première page", QStyle::SP_MediaStop,
       [](TPresentation& p) { p.Stop(); }},
  };
  auto* buttons = new QHBoxLayout;
  for (const ButtonDef& d : defs) {
    auto* b = new QToolButton(this);
    b->setObjectName(d.name);
    b->setText(QString::fromUtf8(d.text));
    b->setToolTip(QString::fromUtf8(d.tip));
    b->setIcon(style()->standardIcon(d.icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoRaise(true);
    // The function pointer is copied into the capture and show_ is reached through this, so the
    // handler depends only on the dialog.
    connect(b, &QToolButton::clicked, this, [this, act = d.act] { act(show_); });
    buttons->addWidget(b);
  }
  pageTitle_ = new QLabel(this);
  pageTitle_->setObjectName("TitrePage");
  // Plain text makes a page caption containing markup characters appear exactly as written.
  pageTitle_->setTextFormat(Qt::PlainText);
  buttons->addSpacing(12);
  buttons->addWidget(pageTitle_, 1);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  close->button(QDialogButtonBox::Close)->setText("&Fermer");
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);

  // The callback is installed only after every widget exists, because Update looks up the buttons
  // by name and writes pageTitle_; the direct call then sets the initial state.
  show_.OnChanged = [this] { Update(); };
  Update();
  // Fits a 1366 x 768 screen with its panels.
  resize(820, 600);
}

// Clears the callback so the presentation stops calling Update on a destroyed dialog.
TFdemo::~TFdemo() { show_.OnChanged = nullptr; }

// Looks up a button by the object name it was given from defs.
QToolButton* TFdemo::Button(const char* name) const { return findChild<QToolButton*>(QLatin1String(name)); }

void TFdemo::Update() {
  const bool playing = show_.Playing();
  // Play is enabled when not playing, or when playing has reached the end so it can start again;
  // Pause only while playing before the end. For example, playing at the end gives Play enabled
  // and Pause disabled.
  Button("Lecture")->setEnabled(!playing || show_.AtEnd());
  Button("Pause")->setEnabled(playing && !show_.AtEnd());
  Button("Precedente")->setEnabled(show_.CanGoBack());
  // When no object is found for the shown page, the title is left empty.
  const TYKAoggetto* page = show_.Document().FindObject(show_.ShownPage());
  pageTitle_->setText(page ? Q(AnsiToUtf8(page->ObjectCaption())) : QString());
}

}  // namespace tolvane
