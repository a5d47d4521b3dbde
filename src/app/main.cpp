// tolvane: the editor. The program's entry: the start-up switches, the tip
// or splash window, the main window and its message loop, and what is noted
// when the program ends.
#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/about_form.h"
#include "app/editor.h"
#include "app/tip_form.h"
#include "app/toolbar_style.h"
#include "model/document.h"
#include "model/document_prefetch.h"
#include "platform/data_folder.h"
#include "platform/qt/font_configuration.h"
#include "platform/qt/qt_file_chooser.h"
#include "platform/qt/qt_localisation.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_settings.h"
#include "platform/settings_store.h"
#include "shell/command_line.h"
#include "shell/start_windows.h"

using namespace tolvane;

namespace {

// What the program writes for the user: $XDG_DATA_HOME/tolvane, by default
// ~/.local/share/tolvane.
std::string UserDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/tolvane";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/tolvane";
}

}  // namespace

int main(int argc, char** argv) {
  std::jthread fontConfiguration = LoadFontConfiguration();
  QtMessageBoxes messages;
  IniSettings settingsFile(DefaultSettingsFiles().user);
  SettingsStore settings(settingsFile, nullptr, messages);
  // The hypertext the window will open is read on a second thread while the
  // display is reached and the window is made.
  std::unique_ptr<DocumentPrefetch> prefetch;
  if (std::string ahead = DocumentToReadAhead(std::vector<std::string>(argv + 1, argv + argc), settings);
      !ahead.empty())
    prefetch = std::make_unique<DocumentPrefetch>(std::move(ahead));
  QApplication app(argc, argv);
  // Before the first window asks for a font.
  if (fontConfiguration.joinable()) fontConfiguration.join();
  std::jthread fontDatabase = FillFontDatabase();  // joined before `app` goes
  InstallToolbarBandStyle();
  QApplication::setApplicationName(QStringLiteral("Tolvane"));
  QApplication::setApplicationVersion(QStringLiteral(TOLVANE_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("tolvane"));
  InstallQtTranslations();
  const std::vector<std::string> params(argv + 1, argv + argc);

  // Removal is the package manager's work here: nothing to undo by hand.
  if (ParseStartupSwitches(params).removal) {
    std::cerr << "tolvane: the program is removed with the system's package manager; nothing to do.\n";
    return 0;
  }

  // Started without parameters: the tip of the day, or the about window as
  // a splash while the main window is made.
  std::unique_ptr<TTipForm> tip;
  std::unique_ptr<TFabout> splash;
  switch (ChooseStartWindow(settings, !params.empty())) {
    case StartWindow::Tip:
      tip = std::make_unique<TTipForm>(nullptr, DefaultTips(), true);
      tip->setWindowTitle(QString::fromUtf8("Chargement en cours"));
      tip->onCloseButton = [&settings](bool again) { TipWindowShowNextTime(settings, again); };
      tip->onClosed = [&settings] { TipWindowClosed(settings); };
      tip->show();
      break;
    case StartWindow::Splash:
      splash = std::make_unique<TFabout>(nullptr, true);
      splash->show();
      QApplication::processEvents();
      break;
    case StartWindow::None: break;
  }

  QtFileChooser chooser;
  int rc = 0;
  {
    Editor editor(messages, chooser, settingsFile, ProgramDataFolder(TOLVANE_DATA_DIR), UserDataFolder());
    messages.SetParent(&editor.Form());
    chooser.SetParent(&editor.Form());
    editor.View().tip = tip.get();
    if (splash) splash->raise();
    editor.Document().SetPrefetch(prefetch.get());
    editor.Start(params);
    // Taken over by the first open, or of no use any more.
    editor.Document().SetPrefetch(nullptr);
    prefetch.reset();
    if (tip) tip->raise();
    if (splash) QTimer::singleShot(1500, &editor.Form(), [&splash] { splash.reset(); });
    QApplication::setQuitOnLastWindowClosed(false);
    rc = QApplication::exec();
    editor.Finish();
    messages.SetParent(nullptr);
    splash.reset();
    tip.reset();
    editor.Shell().ProgramEnded();
  }
  return rc;
}
