/*
 * Lets the user type the first FTP server configuration or load it from a file, and stores it when
 * OK is pressed. The constructor reads configuration 0 from the settings store into config_, and
 * ShowFields copies it into the line edits. On OK, accept copies the edits back through
 * ReadFields, and StoreWizardConfig then decides whether the dialog may close. LoadFile replaces
 * config_ as a whole and refreshes the fields, so anything typed before loading is lost.
 */
#include "publish/forms/wizard_form.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ansi.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace tolvane {
namespace {

// The configuration keeps its text in the document's ANSI encoding while Qt works in UTF-8; these
// two overloads convert each way for every field.
QString Ansi(const std::string& s) { return QString::fromUtf8(AnsiToUtf8(s).c_str()); }
std::string Ansi(const QString& s) { return Utf8ToAnsi(s.toUtf8().toStdString()); }

// Builds an empty line edit named for lookup by object name, at least 280 pixels wide so a host or
// a folder fits.
QLineEdit* Field(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMinimumWidth(280);
  return edit;
}

}  // namespace

TFwizCollF::TFwizCollF(SettingsStore& store, MessageBoxes& messages, FileChooser& files, QWidget* parent)
    : QDialog(parent), store_(store), messages_(messages), files_(files), config_(LoadServerConfig(store, 0)) {
  setObjectName("FwizCollF");
  setWindowTitle(QString::fromUtf8("Publication sur l'Internet"));
  auto* intro = new QLabel(
      QString::fromUtf8("Indiquez le compte FTP de votre hébergeur : il servira à publier vos hypertextes."), this);
  intro->setWordWrap(true);
  user_ = Field("EditUser", this);
  password_ = Field("EditPass", this);
  password_->setEchoMode(QLineEdit::Password);
  server_ = Field("EditServer", this);
  baseDir_ = Field("EditBaseDir", this);
  www_ = Field("EditWww", this);
  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("&Utilisateur :"), user_);
  form->addRow(QString::fromUtf8("&Mot de passe :"), password_);
  form->addRow(QString::fromUtf8("&Serveur FTP :"), server_);
  form->addRow(QString::fromUtf8("&Répertoire initial :"), baseDir_);
  form->addRow(QString::fromUtf8("Adresse &web :"), www_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("Bottoni");
  auto* load = buttons->addButton(QString::fromUtf8("&Charger..."), QDialogButtonBox::ActionRole);
  load->setObjectName("BCarica");
  connect(buttons, &QDialogButtonBox::accepted, this, &TFwizCollF::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFwizCollF::reject);
  connect(load, &QPushButton::clicked, this, [this] { LoadFile(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(form);
  layout->addStretch();
  layout->addWidget(buttons);
  // A first configuration shows no placeholder host nor anonymous user.
  if (config_.user == "unknown") config_.user.clear();
  if (config_.server == kDefaultFtpHost) config_.server.clear();
  // Runs after the clearing, so an emptied user or server shows as a blank field.
  ShowFields();
}

void TFwizCollF::ShowFields() {
  user_->setText(Ansi(config_.user));
  password_->setText(Ansi(config_.password));
  server_->setText(Ansi(config_.server));
  baseDir_->setText(Ansi(config_.baseDir));
  www_->setText(Ansi(config_.www));
}

void TFwizCollF::ReadFields() {
  // Only the user name is trimmed; the password, server, folder and web address keep any spaces
  // typed around them.
  config_.user = Ansi(user_->text().trimmed());
  config_.password = Ansi(password_->text());
  config_.server = Ansi(server_->text());
  config_.baseDir = Ansi(baseDir_->text());
  config_.www = Ansi(www_->text());
}

void TFwizCollF::LoadFile() {
  FileDialogRequest request;
  // Label and pattern pairs joined by '|', offering both .ftpc and .txt files.
  request.filter = "Configuration FTP (*.ftpc)|*.ftpc|Configuration FTP (*.txt)|*.txt|";
  request.defaultExtension = ".txt";
  const auto chosen = files_.AskOpenPath(request);
  if (!chosen) return;
  // A file that cannot be read leaves config_ and the fields as they were and only reports the
  // path.
  if (auto loaded = ReadServerConfigFile(chosen->path)) {
    config_ = *loaded;
    ShowFields();
  } else {
    messages_.ShowError("Fichier introuvable : " + chosen->path);
  }
}

void TFwizCollF::accept() {
  ReadFields();
  // When the store refuses the configuration the dialog stays open with the typed values, so the
  // user can correct them.
  if (!StoreWizardConfig(store_, config_)) {
    QApplication::beep();
    return;
  }
  QDialog::accept();
}

}  // namespace tolvane
