// TFlistErr: a list of error lines under a caption, closed with OK (the
// errors of a failed save, say).
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace tolvane {

class TFlistErr : public QDialog {
 public:
  TFlistErr(QWidget* parent, const std::string& caption, const std::vector<std::string>& lines);
  QListWidget* List() const { return list_; }

 private:
  QListWidget* list_;
};

}  // namespace tolvane
