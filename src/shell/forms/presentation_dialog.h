// The presentation window: a player over a preview of the presentation's
// pages, with its start, back, play, pause and stop buttons. It shows what
// the presentation says and hands the buttons to it.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QToolButton;

namespace tolvane {

class TPresentation;
class WorkspaceWidget;

class TFdemo : public QDialog {
 public:
  explicit TFdemo(TPresentation& show, QWidget* parent = nullptr);
  ~TFdemo() override;

  // The buttons by object name: "Debut", "Precedente", "Lecture", "Pause", "Arret".
  QToolButton* Button(const char* name) const;
  WorkspaceWidget* View() const { return view_; }
  QLabel* PageTitle() const { return pageTitle_; }

 private:
  // The buttons and the page's title follow the presentation.
  void Update();

  TPresentation& show_;
  WorkspaceWidget* view_ = nullptr;
  QLabel* pageTitle_ = nullptr;
};

}  // namespace tolvane
