// The publishing window: publishing the exported site, transferring files,
// editing server configurations. It shows the publisher's state and calls it;
// the publisher does the work.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "publish/publisher.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QTreeWidget;

namespace tolvane {

class FileChooser;
class MessageBoxes;
class SettingsStore;

class TFftp : public QDialog {
 public:
  TFftp(FtpPublisher& publisher, SettingsStore& store, PublishMode mode, MessageBoxes& messages, FileChooser& files,
        QWidget* parent = nullptr);
  ~TFftp() override;

  // "Options...": the export options dialog; true when it changed them (the
  // site is then exported again). Without it the button stays off.
  std::function<bool()> onExportOptions;
  // F1: the program's help.
  std::function<void()> onHelp;
  // The page the list was exported for (publishing the current page), else -1.
  int32_t exportedPage = -1;
  // The folder the transfer page starts in (UTF-8).
  void SetLocalFolder(const std::string& folder);

  // The steps the window takes after it shows (public for tests).
  void ComeForward();
  void Connect();
  // Redraws the lists, the labels and the buttons from the publisher.
  void Refresh();
  bool Running() const { return running_; }

  // The parts tests and key-driven use reach.
  QTreeWidget* ExportList() const { return exportList_; }
  QTreeWidget* RemoteList() const { return remoteList_; }
  QLabel* StatusLine() const { return status_; }
  QLabel* VersionLabel() const { return version_; }
  QTabWidget* Pages() const { return pages_; }

  void reject() override;
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildPublishPage();
  QWidget* BuildTransferPage();
  QWidget* BuildSettingsPage();
  void ShowFields();
  void ReadFields();
  void FillConfigurations();
  void FillExportList();
  void FillRemote(QTreeWidget* list, QComboBox* folders);
  void FillLocal();
  void ShowStatus(const std::string& text);
  // Runs a command of the publisher with the buttons off and the Stop button
  // on; a close asked for meanwhile happens after it.
  void RunCommand(const std::function<void()>& command);
  void SetButtonsEnabled(bool on);
  int SelectedRemoteRow(QTreeWidget* list) const;
  std::vector<std::string> SelectedRemoteNames(QTreeWidget* list) const;
  void OpenRemoteRow(QTreeWidget* list, int row);
  void ChoosePages();
  void ExportAgain();
  void AddConfiguration();
  void RenameConfiguration();
  void LoadConfigurationFile();
  void SaveConfigurationFile();
  void ChangeConfiguration(int index);
  // Closing: the session ends.
  void CloseSession();

  FtpPublisher& p_;
  SettingsStore& store_;
  PublishMode mode_;
  MessageBoxes& messages_;
  FileChooser& files_;
  bool running_ = false;
  bool closeAsked_ = false;
  bool shown_ = false;
  bool filling_ = false;
  std::string localFolder_;

  QComboBox* configurations_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLabel* version_ = nullptr;
  QTabWidget* pages_ = nullptr;
  // publish page
  QTreeWidget* exportList_ = nullptr;
  QCheckBox* autoChoose_ = nullptr;
  QLabel* publicAddress_ = nullptr;
  QComboBox* folders_ = nullptr;
  QTreeWidget* remoteList_ = nullptr;
  QPushButton* publish_ = nullptr;
  QPushButton* tickAll_ = nullptr;
  QPushButton* tickChanged_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* options_ = nullptr;
  QPushButton* connect_ = nullptr;
  // transfer page
  QLineEdit* localPath_ = nullptr;
  QCheckBox* onlyHypertexts_ = nullptr;
  QListWidget* localList_ = nullptr;
  QComboBox* folders2_ = nullptr;
  QTreeWidget* remoteList2_ = nullptr;
  QPushButton* upload_ = nullptr;
  QPushButton* download_ = nullptr;
  QPushButton* publishDocument_ = nullptr;
  // settings page
  QLineEdit* server_ = nullptr;
  QSpinBox* port_ = nullptr;
  QSpinBox* timeout_ = nullptr;
  QLineEdit* baseDir_ = nullptr;
  QLineEdit* user_ = nullptr;
  QCheckBox* savePassword_ = nullptr;
  QCheckBox* passive_ = nullptr;
  QLineEdit* www_ = nullptr;
  QLineEdit* script_ = nullptr;
  QLineEdit* scriptParameters_ = nullptr;
  QCheckBox* useScript_ = nullptr;
  QPushButton* apply_ = nullptr;
  // the transfer bar and the status line
  QProgressBar* bar_ = nullptr;
  QPushButton* stop_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer* barTimer_ = nullptr;
  size_t filesDone_ = 0, filesTotal_ = 0;
};

}  // namespace tolvane
