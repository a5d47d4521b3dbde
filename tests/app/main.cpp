#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // What the window writes for the desktop (the recently-used list) goes to
  // a folder of the run's own, never to the user's.
  QTemporaryDir home;
  setenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit().constData(), 1);
  setenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
