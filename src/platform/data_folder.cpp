/*
 * Works out the program's data folder from the environment variable, then from two folders near
 * the executable, then from the built-in path.
 */
#include "platform/data_folder.h"

#include <cstdlib>
#include <filesystem>

namespace tolvane {

std::string ProgramDataFolder(const std::string& builtIn) {
  if (const char* env = std::getenv("TOLVANE_DATA"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A candidate counts only if it holds a HtmlModele folder, and neither is tried when
  // /proc/self/exe cannot be read.
  if (!ec)
    for (const auto& candidate : {exe.parent_path() / "data", exe.parent_path().parent_path() / "share" / "tolvane"})
      if (std::filesystem::is_directory(candidate / "HtmlModele", ec)) return candidate.string();
  return builtIn;
}

}  // namespace tolvane
