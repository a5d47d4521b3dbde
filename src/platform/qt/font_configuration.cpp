#include "platform/qt/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>
#include <system_error>

namespace tolvane {
namespace {

template <typename Work>
std::thread StartThread(Work work) {
  try {
    return std::thread(work);
  } catch (const std::system_error&) {
    return {};
  }
}

}  // namespace

// The library keeps the configuration it loads as its current one, where
// the main thread's first font finds it.
FontConfigurationLoader::FontConfigurationLoader() : thread_(StartThread([] { FcInit(); })) {}

FontConfigurationLoader::~FontConfigurationLoader() { Wait(); }

void FontConfigurationLoader::Wait() {
  if (thread_.joinable()) thread_.join();
}

// Asking for the families fills the database with every installed font.
FontDatabaseLoader::FontDatabaseLoader() : thread_(StartThread([] { QFontDatabase::families(); })) {}

FontDatabaseLoader::~FontDatabaseLoader() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace tolvane
