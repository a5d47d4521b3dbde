// "Afficher présentation..." plays es_yka/demoSTD.yka of the data folder in
// the presentation window: the slides advance by themselves, the buttons
// pause and rewind them, and the document being edited is left alone.
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "editor_fixture.h"
#include "model/record_fields.h"
#include "shell/forms/presentation_dialog.h"

namespace tolvane::test {
namespace {

struct PresentationCommand : EditorTest {
  std::string folder = data.filePath("es_yka").toStdString();
  std::string path = folder + "/demoSTD.yka";

  // Three slides: A and B each go to the next one after a second.
  void WriteSlides() {
    std::filesystem::create_directories(folder);
    FakePlatform fake;
    TYKAset doc{fake.platform()};
    doc.New();
    std::vector<TYKAtesto*> pages;
    for (const char* title : {"A", "B", "C"}) {
      TYKAtesto* p = doc.CreatePage();
      p->SetCaption(title);
      p->SetContentText(std::string("<Z S0 >Diapositive ") + title + '\0');
      p->SetI32(page_rec::kNextScene, -1);
      p->SetU16(page_rec::kNextSceneDelay, 0);
      pages.push_back(p);
    }
    for (int i : {0, 1}) {
      pages[i]->SetI32(page_rec::kNextScene, pages[i + 1]->ObjectId());
      pages[i]->SetU16(page_rec::kNextSceneDelay, 1);
    }
    ASSERT_TRUE(doc.Save(path));
  }
};

// Lets the event loop run until `done` or `ms` milliseconds passed.
bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QTest::qWait(20);
  return done();
}

// Runs `act` on the presentation window once it is up: the player reads its
// file before it opens, and reading lets pending events run.
void OnPresentationWindow(std::function<void(TFdemo*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    auto* dialog = dynamic_cast<TFdemo*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll->stop();
    poll->deleteLater();
    act(dialog);
  });
  poll->start();
}

std::string Title(TFdemo* d) { return d->PageTitle()->text().toStdString(); }

TEST_F(PresentationCommand, PlaysPausesAndStartsOver) {
  WriteSlides();
  Start({site.path});
  const int32_t editedPage = Shown();
  std::vector<std::string> seen;
  bool pauseHeld = false, buttonsFollow = false;
  OnPresentationWindow([&](TFdemo* d) {
    seen.push_back(Title(d));  // the first slide, playing
    buttonsFollow = d->Button("Pause")->isEnabled() && !d->Button("Lecture")->isEnabled();
    if (WaitFor([&] { return Title(d) == "B"; }, 3000)) seen.push_back(Title(d));
    d->Button("Pause")->click();
    buttonsFollow = buttonsFollow && d->Button("Lecture")->isEnabled() && d->Button("Precedente")->isEnabled();
    pauseHeld = !WaitFor([&] { return Title(d) != "B"; }, 1500);
    d->Button("Debut")->click();
    seen.push_back(Title(d));
    d->reject();
  });
  Run("Mostrademo1");
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "A"}));
  EXPECT_TRUE(pauseHeld);
  EXPECT_TRUE(buttonsFollow);
  // The editor's document and page are as they were; no message was shown.
  EXPECT_EQ(Shown(), editedPage);
  EXPECT_FALSE(editor->Document().IsModified());
  EXPECT_TRUE(messages.shown().empty()) << messages.Texts().front();
}

TEST_F(PresentationCommand, AMissingFileIsReported) {
  Start({site.path});
  Run("Mostrademo1");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].kind, ScriptedMessages::Kind::Warning);
  EXPECT_EQ(messages.shown()[0].text, "Fichier introuvable : " + path);
}

}  // namespace
}  // namespace tolvane::test
