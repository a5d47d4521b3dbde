// What the tests of the editor's commands share: a small saved hypertext
// and the editor started on it under the offscreen platform, driven through
// the window's actions with scripted message boxes and file dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/editor.h"
#include "model/document.h"
#include "model/object.h"
#include "page/page.h"
#include "page/page_text_box.h"
#include "richtext/text_box.h"
#include "platform/dialogs.h"
#include "platform/fakes/fake_platform.h"
#include "platform/fakes/scripted_messages.h"
#include "platform/memory_settings.h"

namespace tolvane::test {

// A hypertext of four pages; the third one's slot is freed.
struct Site {
  Site() {
    FakePlatform fake;
    TYKAset doc{fake.platform()};
    doc.New();
    for (const char* title : {"Accueil", "Produits", "Vide", "Contact"}) {
      TYKAtesto* page = doc.CreatePage();
      page->SetCaption(title);
      page->SetContentText(std::string("<Z S0 >") + title + '\0');
      ids.push_back(page->ObjectId());
    }
    doc.DeleteObject(doc.ObjectAt(testoHtml, 2));
    doc.SetCoverPage(ids[0]);
    // A blank in the folder: saving cleans only the file's own name.
    std::filesystem::create_directory(dir.filePath("mes sites").toStdString());
    path = dir.filePath("mes sites/site.yka").toStdString();
    EXPECT_TRUE(doc.Save(path));
  }
  QTemporaryDir dir;
  std::vector<int32_t> ids;
  std::string path;
};

struct EditorTest : ::testing::Test {
  EditorTest() {
    // A profile that has seen the presentation.
    SettingsStore(settings, nullptr, messages).WriteOption("demoShown", "1");
    messages.SetDefaultAnswer(Answer::Cancel);
  }
  Editor& Start(const std::vector<std::string>& params) {
    editor = std::make_unique<Editor>(messages, files, settings, data.path().toStdString(),
                                      data.filePath("user").toStdString());
    editor->Start(params);
    return *editor;
  }
  int32_t Shown() const {
    const TYKApage* page = editor->Workspace().MainPage();
    return page && page->PageObject() ? page->PageObject()->ObjectId() : -1;
  }
  // The main page's text box, and editing started in it with the caret after
  // the page's first two characters.
  TYKAbox* MainBox() {
    return dynamic_cast<TYKAbox*>(&editor->Workspace().MainPage()->TextBox()->AsControl());
  }
  TYKAbox* StartEditing() {
    Start({site.path});
    TYKAbox* box = MainBox();
    EXPECT_NE(box, nullptr);
    if (!box) return nullptr;
    box->SetFocus();
    box->SetCaret({box->FirstOwn(), 2});
    return box;
  }
  void Run(const char* component) {
    QAction* a = editor->Form().Action(component);
    ASSERT_NE(a, nullptr) << component;
    ASSERT_TRUE(a->isEnabled()) << component;
    a->trigger();
  }

  Site site;
  QTemporaryDir data;
  ScriptedMessages messages;
  ScriptedFileChooser files;
  MemorySettings settings;
  std::unique_ptr<Editor> editor;
};

// Runs `act` on the next modal dialog of type D once the event loop shows
// it (the command that opens it runs after this call).
template <class D = QDialog>
void OnNextDialog(std::function<void(D*)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(dialog);
  });
}

}  // namespace tolvane::test
