#pragma once
// The fonts of the system, made ready on helper threads at start-up.
//
// The first font a window asks for makes the font library read its
// configuration files and font caches, then Qt list every installed font in
// its database: together several milliseconds, all on the way to the first
// window. Neither depends on what the window shows, so each is done on a
// thread of its own while the main thread does something else: the
// configuration while the program reaches the display, the database while
// the window is built.
#include <thread>

namespace tolvane {

// The font library's configuration, loaded before the application object
// exists. Without a thread to spare, or when the program was started by a
// desktop launcher, the first font loads it as it always would.
class FontConfigurationLoader {
 public:
  FontConfigurationLoader();
  ~FontConfigurationLoader();
  FontConfigurationLoader(const FontConfigurationLoader&) = delete;
  FontConfigurationLoader& operator=(const FontConfigurationLoader&) = delete;

  // Waits until it is loaded. Called before anything uses a font so that
  // the work is not done twice (should both threads load it, the library
  // keeps one configuration and drops the other).
  void Wait();

 private:
  std::thread thread_;
};

// Qt's font database, filled once the application object exists (Qt's font
// database is safe to use from any thread). Made after the application
// object and gone before it.
class FontDatabaseLoader {
 public:
  FontDatabaseLoader();
  ~FontDatabaseLoader();
  FontDatabaseLoader(const FontDatabaseLoader&) = delete;
  FontDatabaseLoader& operator=(const FontDatabaseLoader&) = delete;

 private:
  std::thread thread_;
};

}  // namespace tolvane
