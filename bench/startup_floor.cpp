// The floor of bench_startup: the least a Qt main window with a menu bar and a
// tool bar costs before its first paint under the same display. It reports
// its first paint the same way the editor does.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include "platform/qt/first_paint_report.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu("&Fichier");
  QToolBar* tools = window.addToolBar("Principal");
  for (const char* caption : {"&Nouvel hypertexte", "&Ouvrir...", "&Enregistrer tout", "&Quitter"}) {
    QAction* action = file->addAction(caption);
    tools->addAction(action);
  }
  auto* centre = new QWidget;
  centre->setAutoFillBackground(true);
  window.setCentralWidget(centre);
  tolvane::ReportFirstPaint(centre);
  window.resize(1024, 768);
  window.show();
  return app.exec();
}
