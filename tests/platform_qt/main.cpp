#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

// Under the leak checker: the sound server's client library, which the media
// player tries when it opens a file (there is no sound server here), keeps
// what its failed connection allocated. Not our memory.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpulse.so\n"; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
