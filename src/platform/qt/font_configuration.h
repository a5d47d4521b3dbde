#pragma once
// The fonts of the system, made ready on helper threads at start-up.
//
// The first font a window asks for makes the font library read its
// configuration files and font caches, then Qt list every installed font in
// its database: together several milliseconds, all on the way to the first
// window. Neither depends on what the window shows, so each is done on a
// thread of its own while the main thread does something else: the
// configuration while the program reaches the display, the database while
// the window is built. Each returns its thread, which joins when it goes;
// without a thread to spare the thread is empty and the first font does the
// work as it always would.
#include <thread>

namespace tolvane {

// The font library's configuration, loaded before the application object
// exists (not when a desktop launcher started the program). Joined before
// anything uses a font, so that the work is not done twice (should both
// threads load it, the library keeps one configuration and drops the other).
std::jthread LoadFontConfiguration();

// Qt's font database, filled once the application object exists (Qt's font
// database is safe to use from any thread). The thread must go before the
// application object does.
std::jthread FillFontDatabase();

}  // namespace tolvane
