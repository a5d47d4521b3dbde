/*
 * Builds the About dialog, which can also serve as a splash screen. A large bold product name, the
 * application's version and a wrapped credits text are stacked and centred above an OK button that
 * accepts the dialog; in splash mode the window is frameless and the button is hidden.
 */
#include "app/about_form.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

TFabout::TFabout(QWidget* parent, bool splash) : QDialog(parent), ok_(new QPushButton(QStringLiteral("OK"), this)) {
  setObjectName(QStringLiteral("TFabout"));
  setWindowTitle(QStringLiteral("Info..."));
  // Setting the flags replaces the dialog's defaults, so the splash has no title bar.
  if (splash) setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  auto* product = new QLabel(QStringLiteral("Tolvane"), this);
  QFont big = product->font();
  // The name is drawn at 2.2 times the label's default size, so a 10-point font becomes 22 points.
  big.setPointSizeF(big.pointSizeF() * 2.2);
  big.setBold(true);
  product->setFont(big);
  auto* version = new QLabel(QStringLiteral("Version ") + QCoreApplication::applicationVersion(), this);
  auto* credits = new QLabel(QStringLiteral("L'éditeur d'hypertextes et de petits sites web.\n\n"
                                            "Écrit avec Qt, libcurl, giflib, libjpeg-turbo, Hunspell et OpenSSL.\n"
                                            "Polices Liberation pour les mises en page fidèles."),
                             this);
  credits->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 16);
  layout->addWidget(product, 0, Qt::AlignHCenter);
  layout->addWidget(version, 0, Qt::AlignHCenter);
  layout->addSpacing(12);
  layout->addWidget(credits);
  layout->addWidget(ok_, 0, Qt::AlignHCenter);
  // Only the normal dialog shows OK; a splash offers no button to close it.
  ok_->setVisible(!splash);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  setMinimumWidth(380);
}

}  // namespace tolvane
