// The set-up wizard of publishing: the first server configuration, typed or
// read from a configuration file.
#pragma once

#include <QDialog>

#include "publish/server_config.h"

class QLineEdit;

namespace tolvane {

class FileChooser;
class MessageBoxes;
class SettingsStore;

class TFwizCollF : public QDialog {
 public:
  TFwizCollF(SettingsStore& store, MessageBoxes& messages, FileChooser& files, QWidget* parent = nullptr);

  // Stores the configuration and closes; with an empty user or server it
  // only beeps and stays open.
  void accept() override;
  // "Charger...": fills the fields from a configuration file.
  void LoadFile();

 private:
  void ShowFields();
  void ReadFields();

  SettingsStore& store_;
  MessageBoxes& messages_;
  FileChooser& files_;
  FtpServerConfig config_;
  QLineEdit* user_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* server_ = nullptr;
  QLineEdit* baseDir_ = nullptr;
  QLineEdit* www_ = nullptr;
};

}  // namespace tolvane
