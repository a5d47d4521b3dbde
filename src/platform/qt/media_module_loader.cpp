/*
 * Builds the player factory. The returned callable shares one Module record among its copies, so
 * the module search runs only on the first call, and later calls reuse the found entry or give
 * null.
 */
#include "platform/qt/media_module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

namespace tolvane {

std::vector<std::string> MediaModuleFolders() {
  const QString here = QCoreApplication::applicationDirPath();
  // Beside the program first, then the relative folder made absolute from there; the factory
  // searches in this order.
  return {here.toStdString(), QDir(here + "/" TOLVANE_MEDIA_RELATIVE_DIR).absolutePath().toStdString()};
}

MediaPlayerFactory MediaModuleFactory(std::vector<std::string> folders) {
  using Entry = MediaPlayer* (*)();
  struct Module {
    bool tried = false;
    Entry entry = nullptr;
    // Its code stays loaded when this goes (QLibrary unloads only when
    // asked): players may outlive the factory.
    std::unique_ptr<QLibrary> library;
  };
  auto module = std::make_shared<Module>();
  return [module, folders = std::move(folders)]() -> std::unique_ptr<MediaPlayer> {
    if (!module->tried) {
      module->tried = true;
      for (const std::string& folder : folders) {
        const QString path = QDir(QString::fromStdString(folder)).filePath(kMediaModuleName);
        if (!QFileInfo::exists(path)) continue;
        auto library = std::make_unique<QLibrary>(path);
        module->entry = reinterpret_cast<Entry>(library->resolve(QT_STRINGIFY(TOLVANE_MEDIA_ENTRY)));
        if (module->entry) {
          module->library = std::move(library);
          break;
        }
        // A file that exists but yields no entry is reported on stderr, and the search goes on to
        // the next folder.
        std::fprintf(stderr, "tolvane: %s\n", library->errorString().toLocal8Bit().constData());
      }
    }
    return module->entry ? std::unique_ptr<MediaPlayer>(module->entry()) : nullptr;
  };
}

}  // namespace tolvane
