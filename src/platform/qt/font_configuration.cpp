#include "platform/qt/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>
#include <clocale>
#include <cstdlib>
#include <exception>

namespace tolvane {
namespace {

template <typename Work>
std::jthread StartThread(Work work) {
  try {
    return std::jthread(work);
  } catch (const std::exception&) {
    return {};
  }
}

// The configuration as the first font would load it, with the thread's own
// locale: the main thread sets the program's locale meanwhile, and the
// library reads numbers the same in either (it turns a locale's decimal
// comma back into its own point).
void LoadConfiguration() {
  const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const locale_t previous = c ? uselocale(c) : static_cast<locale_t>(nullptr);
  FcInit();
  if (c) {
    uselocale(previous);
    freelocale(c);
  }
}

}  // namespace

// The library reads its environment while it loads; Qt removes the
// desktop's start-up id from the environment while the application object
// is made, and a removal moves the entries a reader may be walking. Started
// by a desktop launcher, the first font loads the configuration as before.
std::jthread LoadFontConfiguration() {
  if (std::getenv("DESKTOP_STARTUP_ID")) return {};
  return StartThread(LoadConfiguration);
}

// Asking for the families fills the database with every installed font.
std::jthread FillFontDatabase() {
  return StartThread([] { QFontDatabase::families(); });
}

}  // namespace tolvane
