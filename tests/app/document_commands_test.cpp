// The commands on the hypertext as a whole and the Tools and Help items,
// run through the window's actions with their dialogs filled in by the test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

#include "app/page_tree_widget.h"
#include "app/ruler_bar.h"
#include "common/file_names.h"
#include "editor_fixture.h"
#include "model/document.h"
#include "model/object.h"
#include "page/page.h"
#include "platform/process_runner.h"
#include "richtext/text_box.h"
#include "shell/album.h"
#include "shell/command_line.h"
#include "shell/forms/album_dialog.h"
#include "shell/forms/document_dialogs.h"
#include "shell/forms/tool_dialogs.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

namespace fs = std::filesystem;

// Two 35-byte GIF images that differ only in some of their bytes, so swapping one for the other
// shows in a picture's stored bytes. The explicit length is needed because the literals hold NUL
// bytes, where a plain C-string constructor would stop.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                       "\x02\x02\x44\x01\x00;",
                       35);
const std::string kOtherGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\xff\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01"
                            "\x00\x00\x02\x02\x44\x01\x00;",
                            35);

// Fails the test if the dialog has no button box named "Bottoni". Because the ASSERT is inside a
// void helper, it returns only from this helper, not from the calling test.
void PressOk(QDialog* dialog) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>("Bottoni");
  ASSERT_NE(buttons, nullptr);
  buttons->button(QDialogButtonBox::Ok)->click();
}

// Creates the parent folders first so the stream can open the file. The file is written in binary
// so the image bytes are stored unchanged.
void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The destructor body runs before this struct's members are destroyed and before the base's
// editor. Resetting the editor here makes sure an editor built by StartRecording never outlives
// the runner it points to.
struct DocumentCommandsTest : EditorTest {
  ~DocumentCommandsTest() override { editor.reset(); }
  // The editor with a runner that records what it would start.
  Editor& StartRecording(const std::vector<std::string>& params) {
    // Builds the editor the same way the base Start does, but also hands it the runner. Any editor
    // already held is replaced.
    editor = std::make_unique<Editor>(messages, files, settings, data.path().toStdString(),
                                      data.filePath("user").toStdString(), &runner);
    editor->Start(params);
    return *editor;
  }
  // Resolves a path inside the temporary data folder that the editor was given as its data root.
  std::string DataPath(const std::string& relative) const { return data.filePath(QString::fromStdString(relative)).toStdString(); }
  // Returns the captions of the document's album pages in album order, so a test can compare them
  // with a table's expected list.
  std::vector<std::string> PageCaptions() {
    std::vector<std::string> out;
    for (const AlbumPage& p : AlbumPages(editor->Document())) out.push_back(p.caption);
    return out;
  }
  RecordingProcessRunner runner;
};

// Searches the top-level rows in order and returns the first whose column-0 text equals the
// caption, or nullptr if no row matches.
QTreeWidgetItem* Row(QTreeWidget* list, const char* caption) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == QString::fromUtf8(caption)) return list->topLevelItem(i);
  return nullptr;
}

// Clears the selection first, so that afterwards exactly the named rows are selected. The caption
// is streamed into the failure message so a missing row can be identified.
void Select(QTreeWidget* list, const std::vector<const char*>& captions) {
  list->clearSelection();
  for (const char* c : captions) {
    QTreeWidgetItem* item = Row(list, c);
    ASSERT_NE(item, nullptr) << c;
    item->setSelected(true);
  }
}

// Finds the push button by its object name (for example "Cancella" or "Mostra") and clicks it as a
// user would.
void Click(QDialog* dialog, const char* button) {
  auto* b = dialog->findChild<QPushButton*>(button);
  ASSERT_NE(b, nullptr) << button;
  b->click();
}

// ---- the album on pages

TEST_F(DocumentCommandsTest, PageAlbumDeletesThePagesChosenButTheCover) {
  struct Case {
    const char* name;
    const char* component;
    std::vector<const char*> chosen;  // not an initializer list: its array would not outlive the table
    Answer answer;
    std::vector<std::string> left;
    std::vector<std::string> messages;
  };
  // The question text for two pages is computed once and reused in the expected messages.
  const std::string twoPages = DeletePagesQuestion(2);
  // Two actions open the same page album. Example: in "the cover is kept", Accueil and Contact are
  // chosen; the cover warning comes first, then the question for the one page that can go, and
  // Accueil and Produits remain. When the cover alone is chosen, only the warning appears and
  // nothing is deleted.
  const std::vector<Case> cases = {
      {"two pages, yes", "Listapagine1", {"Produits", "Contact"}, Answer::Yes, {"Accueil"}, {twoPages}},
      {"two pages, no", "Cancellapagine1", {"Produits", "Contact"}, Answer::No, {"Accueil", "Produits", "Contact"},
       {twoPages}},
      {"the cover is kept", "Cancellapagine1", {"Accueil", "Contact"}, Answer::Yes, {"Accueil", "Produits"},
       {kCoverPageKept, DeletePagesQuestion(1)}},
      {"the cover alone: nothing asked", "Listapagine1", {"Accueil"}, Answer::Yes,
       {"Accueil", "Produits", "Contact"}, {kCoverPageKept}},
  };
  // Deletions are never saved to the file, so each case starts a fresh editor on the same
  // three-page site. The editor is dropped at the end of each round.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor& e = Start({site.path});
    // Drops the messages produced by starting the editor, so only the album's messages are
    // compared. The scripted answer is then queued for the delete question.
    messages.Clear();
    messages.Script(c.answer);
    // The deleted page was the one shown: the cover comes instead.
    e.ShowPageIndex(3);
    // The callback is queued before Run and fires once the modal album is up. Closing the album
    // with reject does not undo a deletion already made with Cancella.
    OnNextDialog<TFalbum>([&](TFalbum* d) {
      EXPECT_EQ(d->AlbumMode(), TFalbum::Mode::Pages);
      EXPECT_EQ(d->List()->topLevelItemCount(), 3);
      Select(d->List(), c.chosen);
      Click(d, "Cancella");
      d->reject();
    });
    Run(c.component);
    EXPECT_EQ(PageCaptions(), c.left);
    EXPECT_EQ(messages.Texts(), c.messages);
    // If Contact survived, it is still the page shown; otherwise the cover (ids[0]) takes its
    // place.
    const bool contactLeft = std::find(c.left.begin(), c.left.end(), "Contact") != c.left.end();
    EXPECT_EQ(Shown(), contactLeft ? site.ids[3] : site.ids[0]);
    EXPECT_EQ(e.Form().PageTree()->IndexOfPage(site.ids[3]).isValid(), contactLeft);
    // The document counts as modified only when at least one of the three pages was deleted.
    EXPECT_EQ(e.Shell().IsModified(), c.left.size() < 3);
    editor.reset();
  }
}

TEST_F(DocumentCommandsTest, PageAlbumShowsThePageChosen) {
  Start({site.path});
  OnNextDialog<TFalbum>([](TFalbum* d) {
    Select(d->List(), {"Contact"});
    // The page chosen is drawn in the preview: its text is there.
    ASSERT_TRUE(d->Preview()->pixmap().toImage().width() > 0);
    const QImage shown = d->Preview()->pixmap().toImage();
    // Looks for at least one pixel with qGray below 128 (out of 255) and stops at the first one
    // found; such a pixel is taken as drawn text.
    bool ink = false;
    for (int y = 0; y < shown.height() && !ink; ++y)
      for (int x = 0; x < shown.width() && !ink; ++x) ink = qGray(shown.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
    // "Mostra" shows the chosen page and ends the album. The test then expects Contact on screen
    // and no modification.
    Click(d, "Mostra");
  });
  Run("Listapagine1");
  EXPECT_EQ(Shown(), site.ids[3]);
  EXPECT_FALSE(editor->Shell().IsModified());
}

TEST_F(DocumentCommandsTest, EditingCommandsDoNothingInPreview) {
  Editor& e = Start({site.path});
  e.SwitchEditMode(false);
  ASSERT_FALSE(e.Shell().EditMode());
  // The action is triggered directly rather than through Run, because Run would fail on an action
  // that is disabled in preview.
  for (const char* component : {"Listapagine1", "Cancellapagine1", "Albumimmaginiefiles1", "Salvacomemodello1"}) {
    SCOPED_TRACE(component);
    bool opened = false;
    // If any modal dialog opens, this timer rejects it and records the fact. processEvents lets
    // the timer fire before the check.
    QTimer::singleShot(0, [&opened] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        opened = true;
        d->reject();
      }
    });
    e.Form().Action(component)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
  }
  // No file dialog was requested, so saving as a model did not get as far as choosing a file.
  EXPECT_TRUE(files.requests.empty());
  EXPECT_EQ(PageCaptions().size(), 3u);
}

// ---- the album on pictures and files

TEST_F(DocumentCommandsTest, ResourceAlbumDeletesUnusedPicturesAndReplacesOne) {
  Editor& e = Start({site.path});
  WriteFile(DataPath("a.gif"), kGif);
  WriteFile(DataPath("b.gif"), kOtherGif);
  TYKAoggetto* kept = e.Document().AddPicture(DataPath("a.gif"), false, 1, 1);
  TYKAoggetto* unused = e.Document().AddPicture(DataPath("b.gif"), false, 1, 1);
  ASSERT_TRUE(kept && unused);
  // The first picture is placed (so used) and shown by the page's background.
  e.Document().AddImmagineNew(kept);
  messages.Clear();
  // Yes answers the one delete question. The chosen file is consumed later by "Sostituisci", which
  // takes b.gif's bytes for picture a.
  messages.Script(Answer::Yes);
  files.chosen.push_back(ChosenFile{DataPath("b.gif"), 1});
  OnNextDialog<TFalbum>([&](TFalbum* d) {
    ASSERT_EQ(d->List()->topLevelItemCount(), 2);
    // "Inutilizzati" selects only b, the picture not placed anywhere. Deleting it leaves a single
    // row.
    Click(d, "Inutilizzati");
    ASSERT_EQ(d->List()->selectedItems().size(), 1);
    EXPECT_EQ(d->List()->selectedItems()[0]->text(0), "b");
    Click(d, "Cancella");
    ASSERT_EQ(d->List()->topLevelItemCount(), 1);
    Select(d->List(), {"a"});
    Click(d, "Sostituisci");
    // A used one is not deleted.
    Select(d->List(), {"a"});
    // Deleting a used picture asks nothing; it reports kResourceInUse followed by the picture's
    // name and keeps the picture.
    Click(d, "Cancella");
    d->reject();
  });
  Run("Albumimmaginiefiles1");
  EXPECT_TRUE(unused->IsFree());
  EXPECT_FALSE(kept->IsFree());
  // The kept picture now holds the other GIF's bytes, because replacing a picture changes its
  // content, not its object.
  const Bytes bytes = PictureBytes(e.Document(), kept->ObjectId());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kOtherGif);
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{DeleteResourcesQuestion(1), std::string(kResourceInUse) + "a"}));
  EXPECT_EQ(Shown(), site.ids[0]);
}

// ---- new from a model, the file finder

TEST_F(DocumentCommandsTest, NewFromAModel) {
  struct Case {
    const char* name;
    int row;  // 0: the empty hypertext
    bool accept;
    bool atStart;
    size_t pages;  // pages in use afterwards
    std::string file;
  };
  const std::vector<Case> cases = {
      {"a model: its pages, no file name", 1, true, true, 3, kUntitled},
      {"an empty hypertext: a page to type in", 0, true, false, 1, kUntitled},
      {"cancelled", 1, false, true, 3, "site"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The site file is copied in as a model named "vitrine". Overwriting is needed because every
    // round copies it again.
    fs::create_directories(DataPath("HypTemplates"));
    fs::copy_file(site.path, DataPath("HypTemplates/vitrine.yka"), fs::copy_options::overwrite_existing);
    Editor& e = Start({site.path});
    OnNextDialog<TFNewHyp>([&](TFNewHyp* d) {
      ASSERT_EQ(d->List()->count(), 2);
      EXPECT_EQ(d->List()->item(1)->text(), "vitrine");
      d->List()->setCurrentRow(c.row);
      // The "AlloAvvio" box is stored as the "NuovoDa" option, but only when the dialog is
      // accepted.
      d->findChild<QCheckBox*>("AlloAvvio")->setChecked(c.atStart);
      if (c.accept) {
        d->accept();
      } else {
        d->reject();
      }
    });
    // The model gives three pages in use (its freed slot does not count), and the new hypertext is
    // untitled rather than bound to the model's file. Cancelling keeps the site as it was.
    Run("Nuovoda1");
    EXPECT_EQ(PageCaptions().size(), c.pages);
    EXPECT_EQ(e.Shell().FileName(), c.file == "site" ? site.path : c.file);
    if (c.accept) {
      EXPECT_EQ(e.Settings().OptionFlag("NuovoDa"), c.atStart);
    }
    editor.reset();
  }
}

TEST_F(DocumentCommandsTest, FileFinderOpensTheFileFound) {
  // With no parameters, the editor starts on an untitled document.
  Editor& e = Start({});
  ASSERT_EQ(e.Shell().FileName(), kUntitled);
  const std::string folder = ExtractFileDir(site.path);
  OnNextDialog<TFTrovaFile>([&](TFTrovaFile* d) {
    d->Folder()->setText(QString::fromStdString(folder));
    d->Text()->setText("contact");
    // One result is expected from the site's folder for the text "contact". Accepting the dialog
    // opens that file on its cover.
    d->Search();
    ASSERT_EQ(d->Results()->count(), 1);
    EXPECT_EQ(d->FoundFile(), site.path);
    d->accept();
  });
  Run("Trovafile1");
  EXPECT_EQ(e.Shell().FileName(), site.path);
  EXPECT_EQ(Shown(), site.ids[0]);

  // Nothing found: nothing opened.
  OnNextDialog<TFTrovaFile>([&](TFTrovaFile* d) {
    // A search that finds nothing still lets the dialog be accepted, but then no file is opened
    // and the current one stays.
    d->NamePart()->setText("introuvable");
    d->Search();
    EXPECT_EQ(d->Results()->count(), 0);
    d->accept();
  });
  Run("Trovafile1");
  EXPECT_EQ(e.Shell().FileName(), site.path);
}

// ---- models

TEST_F(DocumentCommandsTest, SaveAsModelStartsInTheModelsFolder) {
  fs::create_directories(DataPath("HypTemplates"));
  Editor& e = Start({site.path});
  const std::string target = DataPath("HypTemplates/vitrine.yka");
  files.chosen.push_back(ChosenFile{target, 1});
  messages.Clear();
  Run("Salvacomemodello1");
  // The single file request starts in the models folder and proposes the current file's name with
  // the ".yka" extension.
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests[0].folder, e.Shell().Folders().HypTemplates());
  EXPECT_EQ(files.requests[0].fileName, "site.yka");
  EXPECT_EQ(files.requests[0].defaultExtension, ".yka");
  EXPECT_TRUE(fs::is_regular_file(target));
  // Saved as a model: no question about saving into the models folder.
  EXPECT_TRUE(messages.Texts().empty());
  // The saved file is reopened through a separate document on a fake platform, so the check reads
  // what was actually written.
  FakePlatform fake;
  TYKAset saved{fake.platform()};
  ASSERT_TRUE(saved.Open(target));
  EXPECT_EQ(saved.KindCountInUse(testoHtml), 3);
}

TEST_F(DocumentCommandsTest, CopyToModelSavesTheSelectionAlone) {
  fs::create_directories(DataPath("Templates"));
  Editor& e = Start({site.path});
  TYKAbox* box = e.CurrentTextBox();
  ASSERT_NE(box, nullptr);

  // Without a selection: the message, no dialog.
  messages.Clear();
  Run("Copytotemplate1");
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Sélectionnez un bloc de texte ou une image d'abord !"});
  EXPECT_TRUE(files.requests.empty());

  // Selects the first four characters of the cover's text. The saved block must therefore hold
  // "Accu" but not "Accue".
  box->SetSelection(0, 0, 0, 4);
  const std::string target = DataPath("Templates/bloc.yka");
  files.chosen.push_back(ChosenFile{target, 1});
  Run("Copytotemplate1");
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests[0].folder, e.Shell().Folders().Templates());
  // The proposed name is "Template_" followed by the current file's name.
  EXPECT_EQ(files.requests[0].fileName, "Template_site.yka");
  FakePlatform fake;
  TYKAset saved{fake.platform()};
  ASSERT_TRUE(saved.Open(target));
  ASSERT_EQ(saved.KindCountInUse(testoHtml), 1);
  std::string text;
  // Walks every slot, including freed ones, and keeps the text of a page that is in use. Exactly
  // one page is in use, as asserted above.
  for (int slot = 0; slot < saved.KindCount(testoHtml); ++slot)
    if (TYKAtesto* p = saved.Page(slot); p && !p->IsFree()) {
      Bytes content;
      p->ReadContent(content);
      text.assign(content.begin(), content.end());
    }
  EXPECT_NE(text.find("Accu"), std::string::npos) << text;
  EXPECT_EQ(text.find("Accue"), std::string::npos) << text;
  // The editor's own document is untouched.
  EXPECT_EQ(e.Shell().FileName(), site.path);
}

// ---- help

TEST_F(DocumentCommandsTest, HelpItems) {
  struct Case {
    const char* name;
    const char* component;
    bool examples;  // the help hypertext is there
    bool starts;    // the runner succeeds
    std::function<void(DocumentCommandsTest&, const std::string& help)> check;
  };
  // Returns the runner's record of launches; each entry is the list of arguments of one launch.
  const auto started = [](DocumentCommandsTest& t) { return t.runner.started; };
  // Requires exactly one launch with two arguments, xdg-open and a target starting with the
  // scheme. rfind(scheme, 0) == 0 is a prefix test.
  const auto opened = [&](DocumentCommandsTest& t, const char* scheme) {
    ASSERT_EQ(started(t).size(), 1u);
    ASSERT_EQ(started(t)[0].size(), 2u);
    EXPECT_EQ(started(t)[0][0], "xdg-open");
    EXPECT_EQ(started(t)[0][1].rfind(scheme, 0), 0u) << started(t)[0][1];
  };
  const std::vector<Case> cases = {
      {"help: a second copy in reader mode", "Help1", true, true,
       [&](DocumentCommandsTest& t, const std::string& help) {
         ASSERT_EQ(started(t).size(), 1u);
         ASSERT_EQ(started(t)[0].size(), 3u);
         EXPECT_EQ(started(t)[0][1], "/HELP");
         EXPECT_EQ(started(t)[0][2], help);
         EXPECT_TRUE(t.messages.Texts().empty());
       }},
      {"help without the examples: the message, then online help", "Help1", false, true,
       [&](DocumentCommandsTest& t, const std::string& help) {
         EXPECT_EQ(t.messages.Texts(),
                   std::vector<std::string>{"Impossible de trouver le répertoire exemples. Vous pouvez lancer "
                                            "l'installation pour corriger ce problème. (" +
                                            help + ")"});
         opened(t, "https://");
       }},
      {"examples in the editor", "Esempiineditor1", true, true,
       [&](DocumentCommandsTest& t, const std::string& help) {
         EXPECT_EQ(t.editor->Shell().FileName(), help);
         EXPECT_TRUE(started(t).empty());
       }},
      {"examples missing", "Esempiineditor1", false, true,
       [&](DocumentCommandsTest& t, const std::string& help) {
         EXPECT_EQ(t.messages.Texts().size(), 1u);
         EXPECT_NE(t.messages.Texts()[0].find(help), std::string::npos);
         EXPECT_EQ(t.editor->Shell().FileName(), t.site.path);
       }},
      {"forum", "Support1", false, true, [&](DocumentCommandsTest& t, const std::string&) { opened(t, "https://"); }},
      {"online help", "Helponline1", false, true,
       [&](DocumentCommandsTest& t, const std::string&) { opened(t, "https://"); }},
      {"contact", "Contactus1", false, true,
       [&](DocumentCommandsTest& t, const std::string&) { opened(t, "mailto:"); }},
      {"the desktop cannot open it", "Support1", false, false,
       [&](DocumentCommandsTest& t, const std::string&) {
         ASSERT_EQ(t.messages.Texts().size(), 1u);
         EXPECT_EQ(t.messages.Texts()[0].rfind("Erreur lors de l'ouverture du fichier : https://", 0), 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The examples folder is removed every round, so only this case decides whether it exists.
    // Because of that, copy_file needs no overwrite option.
    fs::remove_all(DataPath("es_yka"));
    if (c.examples) {
      fs::create_directories(DataPath("es_yka"));
      fs::copy_file(site.path, DataPath("es_yka/index.yka"));
    }
    runner.started.clear();
    // Decides whether launches succeed. The last case makes the launch fail, which should lead to
    // the opening error message.
    runner.succeed = c.starts;
    StartRecording({site.path});
    messages.Clear();
    Run(c.component);
    // The expected help path is derived from the examples folder, whether or not that folder
    // exists in this round.
    c.check(*this, HelpHypertext(DataPath("es_yka")));
    editor.reset();
  }
}

// ---- Tools

TEST_F(DocumentCommandsTest, EmailOptions) {
  struct Case {
    std::string address, server;
    bool stored;
  };
  const std::vector<Case> cases = {
      {" moi@exemple.fr ", "smtp.exemple.fr", true},
      {"moi", "smtp.exemple.fr", false},
  };
  Editor& e = Start({site.path});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // The old value is restored every round, so the dialog always opens showing it.
    e.Settings().WriteOption("email1", "ancien@exemple.fr");
    messages.Clear();
    OnNextDialog<TFemail>([&](TFemail* d) {
      EXPECT_EQ(d->Address()->text(), "ancien@exemple.fr");
      d->Address()->setText(QString::fromStdString(c.address));
      d->Server()->setText(QString::fromStdString(c.server));
      PressOk(d);
      // Values that cannot be used keep the dialog open with a warning.
      EXPECT_EQ(d->isVisible(), !c.stored);
      // A dialog left open by a refused value must be closed here, or Run would not return.
      if (d->isVisible()) d->reject();
    });
    Run("Emailoptions1");
    EXPECT_EQ(e.Settings().ReadOption("email1"), c.stored ? "moi@exemple.fr" : "ancien@exemple.fr");
    EXPECT_EQ(messages.Texts().size(), c.stored ? 0u : 1u);
  }
}

TEST_F(DocumentCommandsTest, SkinIsChosenAndCleared) {
  Editor& e = Start({site.path});
  WriteFile(DataPath("fond.gif"), kGif);
  QToolBar* bar = e.Form().Toolbar("ToolbarFile");
  ASSERT_NE(bar, nullptr);
  // The chosen file becomes the "skinf" option and gives the file toolbar a textured, auto-filled
  // background.
  files.chosen.push_back(ChosenFile{DataPath("fond.gif"), 1});
  Run("Skin1");
  EXPECT_EQ(e.Settings().ReadOption("skinf"), DataPath("fond.gif"));
  EXPECT_TRUE(bar->autoFillBackground());
  EXPECT_FALSE(bar->palette().brush(QPalette::Window).texture().isNull());
  // Cancelling clears it.
  files.chosen.push_back(std::nullopt);
  Run("Skin1");
  EXPECT_EQ(e.Settings().ReadOption("skinf"), "");
  EXPECT_FALSE(bar->autoFillBackground());
  ASSERT_EQ(files.requests.size(), 2u);
  EXPECT_EQ(files.requests[1].folder, ExtractFileDir(DataPath("fond.gif")));
}

TEST_F(DocumentCommandsTest, ToolbarsShownAndTheirLayoutReset) {
  Editor& e = Start({site.path});
  QToolBar* history = e.Form().Toolbar("ToolbarHistory");
  ASSERT_NE(history, nullptr);
  OnNextDialog<TFtoolbar>([](TFtoolbar* d) {
    // Only the toolbars the user controls are listed.
    ASSERT_EQ(d->List()->count(), 2);
    EXPECT_EQ(d->List()->item(1)->text(), "Pages parcourues");
    d->List()->item(1)->setCheckState(Qt::Unchecked);
    d->accept();
  });
  Run("Toolbars1");
  EXPECT_TRUE(history->isHidden());

  // Stores a saved layout and moves the toolbar to the left, so the reset below has something to
  // undo.
  e.Settings().WriteSetting("toolbar", "layout", "ancienne");
  e.Form().removeToolBar(history);
  e.Form().addToolBar(Qt::LeftToolBarArea, history);
  OnNextDialog<TFtoolbar>([](TFtoolbar* d) {
    EXPECT_EQ(d->List()->item(1)->checkState(), Qt::Unchecked);
    // Reset checks every item again. Accepting the dialog then puts the toolbar back at the top
    // and erases the saved layout.
    d->Reset();
    EXPECT_EQ(d->List()->item(1)->checkState(), Qt::Checked);
    d->accept();
  });
  Run("Toolbars1");
  EXPECT_FALSE(history->isHidden());
  EXPECT_EQ(e.Form().toolBarArea(history), Qt::TopToolBarArea);
  EXPECT_EQ(e.Settings().ReadSetting("toolbar", "layout"), "");
}

TEST_F(DocumentCommandsTest, WindowPartsShownOrHidden) {
  Editor& e = Start({site.path});
  const bool remarksBefore = e.Form().RemarksVisible();
  OnNextDialog<TFFinestre>([&](TFFinestre* d) {
    // The dialog's boxes mirror what the window currently shows.
    EXPECT_TRUE(d->PageTree()->isChecked() == !e.Form().PageTree()->isHidden());
    EXPECT_EQ(d->Remarks()->isChecked(), remarksBefore);
    d->PageTree()->setChecked(false);
    d->StatusBar()->setChecked(false);
    d->Remarks()->setChecked(!remarksBefore);
    d->Ruler()->setChecked(false);
    d->accept();
  });
  Run("Finestre1");
  EXPECT_TRUE(e.Form().PageTree()->isHidden());
  EXPECT_TRUE(e.Form().statusBar()->isHidden());
  EXPECT_EQ(e.Form().RemarksVisible(), !remarksBefore);
  // Unchecking the ruler both hides it and clears rulerWanted, so the ruler stays hidden.
  EXPECT_FALSE(e.rulerWanted);
  EXPECT_TRUE(e.Ruler()->isHidden());

  // Cancel changes nothing.
  OnNextDialog<TFFinestre>([](TFFinestre* d) {
    // Checking a box and then rejecting the dialog leaves the page tree hidden.
    d->PageTree()->setChecked(true);
    d->reject();
  });
  Run("Finestre1");
  EXPECT_TRUE(e.Form().PageTree()->isHidden());
}

}  // namespace
