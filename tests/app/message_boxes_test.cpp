/*
 * Checks the Qt message boxes and file chooser by driving their real modal windows. Each call
 * under test blocks in a modal loop, so WhenModal first queues a zero-delay timer; it fires inside
 * that loop, finds the window as the active modal widget, records what it shows and answers it.
 * The message box cases compare caption, icon, buttons, modality and the returned Answer. The file
 * chooser case checks where the save dialog starts, which filter and name it shows, and what path
 * and filter index come back, and then that cancelling an open dialog gives nothing.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "platform/qt/qt_file_chooser.h"
#include "platform/qt/qt_message_boxes.h"

using namespace tolvane;

namespace {

// Runs `act` on the modal window once it is up.
template <typename W>
void WhenModal(std::function<void(W*)> act) {
  // The lambda holds act by value because it runs after WhenModal has returned. A failed ASSERT_NE
  // returns from the lambda only.
  QTimer::singleShot(0, [act] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    act(w);
  });
}

}  // namespace

TEST(QtMessageBoxes, CaptionsButtonsIconsAndAnswers) {
  // The question boxes are expected to carry this name as their caption.
  QApplication::setApplicationName("Tolvane");
  QtMessageBoxes boxes;
  using Ask = std::function<Answer()>;
  struct Case {
    const char* name;
    Ask ask;
    QString caption;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton press;  // NoButton: Escape, then the window closed
    Answer expected;
  } cases[] = {
      {"information", [&] { boxes.ShowInformation("i"); return Answer::Yes; }, "Information",
       QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, Answer::Yes},
      {"warning", [&] { boxes.ShowWarning("w"); return Answer::Yes; }, "Attention!", QMessageBox::Warning,
       QMessageBox::Ok, QMessageBox::Ok, Answer::Yes},
      {"error", [&] { boxes.ShowError("e"); return Answer::Yes; }, "Erreur!", QMessageBox::Critical,
       QMessageBox::Ok, QMessageBox::Ok, Answer::Yes},
      {"yes/no", [&] { return boxes.AskYesNo("q"); }, "Tolvane", QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No, QMessageBox::No, Answer::No},
      {"yes/no/cancel", [&] { return boxes.AskYesNoCancel("q"); }, "Tolvane", QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, Answer::Yes},
      {"escape cancels", [&] { return boxes.AskYesNoCancel("q"); }, "Tolvane", QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton, Answer::Cancel},
      {"escape says no", [&] { return boxes.AskYesNo("q"); }, "Tolvane", QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, Answer::No},
      {"all", [&] { return boxes.AskYesNoAll("q"); }, "Information", QMessageBox::Information,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll, QMessageBox::YesToAll, Answer::All},
  };
  for (const auto& c : cases) {
    QString caption;
    QMessageBox::Icon icon{};
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality{};
    // The outputs are captured by reference and read only after c.ask() returns, by which time the
    // callback has filled them; press is copied into the lambda.
    WhenModal<QMessageBox>([&, press = c.press](QMessageBox* box) {
      caption = box->windowTitle();
      icon = box->icon();
      buttons = box->standardButtons();
      modality = box->windowModality();
      if (press != QMessageBox::NoButton) {
        box->button(press)->click();
        return;
      }
      // Escape answers the box as its escape button would. When Escape does not close it, reject
      // does, so ask still returns. The cases expect Cancel where a Cancel button exists and No
      // otherwise.
      QTest::keyClick(box, Qt::Key_Escape);
      if (box->isVisible()) box->reject();
    });
    // For information, warning and error the lambda returns Yes itself, so the answer check only
    // confirms that the call came back.
    EXPECT_EQ(c.ask(), c.expected) << c.name;
    EXPECT_EQ(caption, c.caption) << c.name;
    EXPECT_EQ(icon, c.icon) << c.name;
    EXPECT_EQ(buttons, c.buttons) << c.name;
    EXPECT_EQ(modality, Qt::ApplicationModal) << c.name;
  }
}

TEST(QtFileChooser, StartsWhereAskedAndSaysWhichFilterWasChosen) {
  QTemporaryDir dir;
  QtFileChooser chooser;
  FileDialogRequest r;
  // Pairs of label and pattern, each followed by '|'. filterIndex counts the pairs from 1, so 2 is
  // the RTF pair. That pair's label lacks a pattern, and it is expected to show as the label
  // followed by the pattern in parentheses.
  r.filter = "Enregistre Tolvane hypertexte (*.yka)|*.yka|Enregistre la page courante en RTF|*.rtf|";
  r.defaultExtension = ".yka";
  r.folder = dir.path().toStdString();
  r.fileName = "SansTitre1";
  r.filterIndex = 2;
  QString startedIn, filterShown, nameShown;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    startedIn = d->directory().absolutePath();
    filterShown = d->selectedNameFilter();
    // The dialog's first line edit holds the file name; with none, nameShown stays empty.
    if (auto* edit = d->findChild<QLineEdit*>()) nameShown = edit->text();
    d->selectNameFilter("Enregistre Tolvane hypertexte (*.yka)");
    d->selectFile("site");
    static_cast<QDialog*>(d)->accept();  // as its Save button does
  });
  auto chosen = chooser.AskSavePath(r);
  EXPECT_EQ(startedIn, dir.path());
  EXPECT_EQ(filterShown, "Enregistre la page courante en RTF (*.rtf)");
  EXPECT_EQ(nameShown, "SansTitre1");
  ASSERT_TRUE(chosen);
  // The first filter was chosen in the dialog, and it is reported as index 1.
  EXPECT_EQ(chosen->filterIndex, 1);
  EXPECT_EQ(QString::fromStdString(chosen->path), dir.filePath("site.yka"));  // the default extension added

  // Cancelling the open dialog gives an empty result.
  WhenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_FALSE(chooser.OpenFile("Charge un document Tolvane (*.yka)|*.yka|"));
}
