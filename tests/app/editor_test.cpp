// The editor put together, under the offscreen platform: the shell, the
// workspace and the window wired as the program wires them, driven through
// the window's actions with scripted answers.
#include "app/editor.h"
#include "app/paste_progress.h"
#include "editor_fixture.h"
#include "shell/command_table.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QClipboard>
#include <QMimeData>
#include <QMenu>
#include <QProgressDialog>
#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <filesystem>

#include "app/page_tree_widget.h"
#include "app/ruler_bar.h"
#include "platform/qt/colour_button.h"
#include "platform/qt/qt_fonts.h"
#include "frames/forms/workspace_widget.h"
#include "model/document.h"
#include "model/object.h"
#include "page/page.h"
#include "richtext/text_box.h"
#include "richtext/text_editing.h"
#include "platform/dialogs.h"
#include "platform/fakes/fake_platform.h"
#include "platform/fakes/scripted_messages.h"
#include "platform/memory_settings.h"
#include "platform/qt/control_host_widget.h"
#include "platform/qt/cursor_set.h"

using namespace tolvane;

using namespace tolvane::test;

TEST_F(EditorTest, OpensTheCommandLineDocumentAndNavigates) {
  // An unquoted path with a blank arrives as two parameters.
  const std::string path = site.path;
  const size_t blank = path.rfind(' ');
  Editor& e = Start({path.substr(0, blank), path.substr(blank + 1)});
  EXPECT_EQ(e.Form().windowTitle().toStdString(), "site.yka - Tolvane");
  EXPECT_EQ(Shown(), site.ids[0]);
  ASSERT_EQ(e.WorkspaceView().Hosts().size(), 1u);
  EXPECT_EQ(e.WorkspaceView().Hosts()[0]->Root(), e.Workspace().MainPage());
  EXPECT_FALSE(e.Form().Action("BPrecedente")->isEnabled());

  // The page tree, then Page +1 (over the free slot) and Page -1.
  e.Form().PageTree()->setCurrentIndex(e.Form().PageTree()->IndexOfPage(site.ids[1]));
  EXPECT_EQ(Shown(), site.ids[1]);
  Run("Pagina11");
  EXPECT_EQ(Shown(), site.ids[3]);
  EXPECT_EQ(e.Form().PageNumber()->value(), 3);
  Run("Pagina12");
  EXPECT_EQ(Shown(), site.ids[1]);

  // Back returns through the pages in reverse; forward stops at the newest.
  EXPECT_EQ(e.Form().HistoryCombo()->count(), 4);
  Run("BPrecedente");
  EXPECT_EQ(Shown(), site.ids[3]);
  Run("BPrecedente");
  EXPECT_EQ(Shown(), site.ids[1]);
  Run("BPrecedente");
  EXPECT_EQ(Shown(), site.ids[0]);
  EXPECT_FALSE(e.Form().Action("BPrecedente")->isEnabled());
  Run("Bseguente");
  EXPECT_EQ(Shown(), site.ids[1]);
  EXPECT_EQ(e.Form().HistoryCombo()->count(), 4);  // going through the history adds nothing

  // Past the last page: no page, the number in red.
  e.Form().PageTree()->setCurrentIndex(e.Form().PageTree()->IndexOfPage(site.ids[3]));
  Run("Pagina11");
  EXPECT_EQ(e.Workspace().MainPage(), nullptr);
  EXPECT_EQ(e.Form().PageNumber()->value(), 4);
  EXPECT_TRUE(e.Form().PageNumber()->styleSheet().contains("red"));
  Run("Copertina1");
  EXPECT_EQ(Shown(), site.ids[0]);
}

TEST_F(EditorTest, SavingKeepsABackupAndClosingAsksFirst) {
  Editor& e = Start({site.path});
  const auto before = std::filesystem::file_size(site.path);
  Run("FileSaveItem");
  const std::string bak = site.path.substr(0, site.path.size() - 4) + ".bak";
  ASSERT_TRUE(std::filesystem::exists(bak));
  EXPECT_EQ(std::filesystem::file_size(bak), before);
  EXPECT_TRUE(messages.Texts().empty());

  // A change, then closing: Cancel keeps the window, No lets it close.
  e.Document().SetModified(true);
  e.Form().show();
  messages.Script(Answer::Cancel);
  EXPECT_FALSE(e.Form().close());
  EXPECT_TRUE(e.Form().isVisible());
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0], "Enregistrement des modifications à " + site.path + "?");
  messages.Script(Answer::No);
  EXPECT_TRUE(e.Form().close());
}

TEST_F(EditorTest, AnEditOfTheShownPageIsSavedAndSurvivesPreview) {
  Editor& e = Start({site.path});
  // A word typed into the first page, then a look at it in preview.
  TYKApage* page = e.Workspace().MainPage();
  ASSERT_NE(page, nullptr);
  auto* box = dynamic_cast<TYKAbox*>(&page->TextBox()->AsControl());
  ASSERT_NE(box, nullptr);
  box->SetCaret({box->FirstOwn(), 0});
  for (char c : std::string("Mon ")) EXPECT_TRUE(box->KeyPress(static_cast<unsigned char>(c)));
  EXPECT_TRUE(e.Document().UndoList().CanUndo());
  Run("Sololettura1");
  EXPECT_FALSE(e.Shell().EditMode());
  EXPECT_FALSE(box == dynamic_cast<TYKAbox*>(&e.Workspace().MainPage()->TextBox()->AsControl()) &&
               box->KeyPress('x'));  // a reader's page takes no typing
  // Still unsaved in preview: closing asks.
  e.Form().show();
  messages.Script(Answer::Cancel);
  EXPECT_FALSE(e.Form().close());
  ASSERT_EQ(messages.Texts().size(), 1u);

  // Back to editing and saved with Ctrl+S, the change is in the file.
  Run("Sololettura1");
  Run("FileSaveItem");
  EXPECT_EQ(Shown(), site.ids[0]);
  FakePlatform fake;
  TYKAset reread{fake.platform()};
  ASSERT_TRUE(reread.Open(site.path));
  EXPECT_EQ(ContentText(*reread.FindObject(site.ids[0])), std::string("<Z S0 >Mon Accueil") + '\0');
  EXPECT_EQ(ContentText(*reread.FindObject(site.ids[1])), std::string("<Z S0 >Produits") + '\0');
  messages.Script(Answer::No);
  EXPECT_TRUE(e.Form().close());
}

TEST_F(EditorTest, FormatClipboardAndUndoCommandsWorkOnTheTextWithTheFocus) {
  Editor& e = Start({site.path});
  auto* box = dynamic_cast<TYKAbox*>(&e.Workspace().MainPage()->TextBox()->AsControl());
  ASSERT_NE(box, nullptr);
  box->SetFocus();
  EXPECT_EQ(e.CurrentTextBox(), box);
  const int own = box->FirstOwn();
  const std::string original = SaveText(box->Paragraphs());
  box->SelectRange({own, 0}, {own, 3});
  Run("BoldButton");
  EXPECT_TRUE(e.Form().Action("BoldButton")->isChecked());
  Run("CenterAlign");
  EXPECT_TRUE(e.Form().Action("CenterAlign")->isChecked());
  EXPECT_EQ(SaveText(box->Paragraphs()), std::string("<Z S0 A2 ><Y y1 >Acc<Y >ueil") + '\0');

  // Copied and pasted at the end: the bold part comes along.
  Run("CopyButton");
  box->SetCaret({own, 7});
  Run("PasteButton");
  EXPECT_EQ(SaveText(box->Paragraphs()), std::string("<Z S0 A2 ><Y y1 >Acc<Y >ueil<Y y1 >Acc") + '\0');

  // Undone step by step, then two at once from the drop-down's list.
  Run("UndoButton");
  EXPECT_EQ(SaveText(box->Paragraphs()), std::string("<Z S0 A2 ><Y y1 >Acc<Y >ueil") + '\0');
  EXPECT_EQ(e.Document().UndoList().UndoCaptions(),
            (std::vector<std::string>{"Centre", "Appliquer le style de police : Grassetto "}));
  e.Undo(2);
  EXPECT_EQ(SaveText(box->Paragraphs()), original);
  EXPECT_FALSE(e.Form().Action("UndoButton")->isEnabled());
}

// The font dialog and the colour list show the selection's font as this
// system draws it, and what the user leaves alone stays as the page has it.
TEST_F(EditorTest, TheFontDialogAndTheColourListShowTheSelectionsFont) {
  Editor& e = Start({site.path});
  auto* box = dynamic_cast<TYKAbox*>(&e.Workspace().MainPage()->TextBox()->AsControl());
  ASSERT_NE(box, nullptr);
  box->SetFocus();
  const int own = box->FirstOwn();
  box->SelectRange({own, 0}, {own, 3});
  const std::string face = box->TextAttributes()->CurrentFont().face;
  FontSpec named;
  named.face = face;
  const QString drawnWith = QFontInfo(QtFontFor(named)).family();
  ASSERT_NE(drawnWith.toStdString(), face);  // a face this system draws with another family

  // Only the size changed: the face stays the one the page names, even
  // where another family draws it.
  OnNextDialog<QFontDialog>([&](QFontDialog* d) {
    EXPECT_EQ(d->currentFont().family(), drawnWith);
    QFont bigger = d->currentFont();
    bigger.setPointSize(20);
    d->setCurrentFont(bigger);
    d->accept();
  });
  Run("FontButton");
  EXPECT_EQ(box->TextAttributes()->CurrentFont().face, face);
  EXPECT_EQ(box->TextAttributes()->CurrentFont().size, 20);
  // Another family chosen: the face is that family.
  const QString other = drawnWith == "DejaVu Serif" ? "DejaVu Sans" : "DejaVu Serif";
  OnNextDialog<QFontDialog>([&](QFontDialog* d) {
    d->setCurrentFont(QFont(other, 20));
    d->accept();
  });
  Run("FontButton");
  EXPECT_EQ(box->TextAttributes()->CurrentFont().face, other.toStdString());

  // A colour outside the basic sixteen is shown, in an entry of its own
  // that the next such colour takes over.
  ColourBox* colours = e.Form().FontColor();
  const int entries = colours->count();
  for (uint32_t bgr : {0x000080u, 0x336699u, 0x123456u}) {
    box->TextAttributes()->ApplyColour(bgr);
    e.UpdateFormatToolbars();
    EXPECT_EQ(colours->ShownColour(), bgr);
    EXPECT_EQ(ToBgr(colours->currentData().value<QColor>()), bgr);
    EXPECT_EQ(colours->count(), entries + (bgr == 0x000080u ? 0 : 1));
  }
  // "Autres couleurs...": the colour asked for goes to the selection;
  // a cancelled question changes nothing.
  for (const bool accepted : {false, true}) {
    colours->askColour = [accepted](uint32_t& bgr) {
      bgr = 0xABCDEF;
      return accepted;
    };
    emit colours->activated(colours->count() - 1);
    EXPECT_EQ(box->TextAttributes()->CurrentFont().colour, accepted ? 0xABCDEFu : 0x123456u);
    EXPECT_EQ(colours->ShownColour(), accepted ? 0xABCDEF : 0x123456);
  }
  // A basic colour picked from the list.
  emit colours->activated(colours->findData(FromBgr(0x008000)));
  EXPECT_EQ(box->TextAttributes()->CurrentFont().colour, 0x008000u);
}

// The ruler holds its place through edit mode, so that the page does not
// move as a text starts or stops being edited; its scale and markers show
// over a text only.
TEST_F(EditorTest, TheRulerStaysInEditModeAndShowsItsMarkersOverAText) {
  Editor& e = Start({site.path});
  RulerBar* ruler = e.Ruler();
  EXPECT_FALSE(ruler->isHidden());
  EXPECT_FALSE(ruler->Ruler().ShowControls());
  EXPECT_EQ(ruler->Ruler().WindowSize(), 0);  // a plain band, no text area
  auto* box = dynamic_cast<TYKAbox*>(&e.Workspace().MainPage()->TextBox()->AsControl());
  ASSERT_NE(box, nullptr);
  box->SetFocus();
  EXPECT_FALSE(ruler->isHidden());
  EXPECT_TRUE(ruler->Ruler().ShowControls());
  EXPECT_GT(ruler->Ruler().WindowSize(), 0);
  Run("Sololettura1");
  EXPECT_TRUE(ruler->isHidden());
  Run("Sololettura1");
  EXPECT_FALSE(ruler->isHidden());
}

TEST_F(EditorTest, APastedBitmapBecomesAPictureAtTheCaret) {
  Editor& e = Start({site.path});
  auto* box = dynamic_cast<TYKAbox*>(&e.Workspace().MainPage()->TextBox()->AsControl());
  ASSERT_NE(box, nullptr);
  box->SetFocus();
  box->SetCaret({box->FirstOwn(), 3});
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(QColor(200, 40, 40));
  QApplication::clipboard()->setImage(image);
  const int pictures = e.Document().KindCountInUse(immagine);
  Run("PasteButton");
  const TYKAparag& p = box->Paragraph(box->FirstOwn());
  ASSERT_EQ(p.text.size(), 8u);  // "Acc", the picture, "ueil"
  EXPECT_GE(p.Cell(3).object, 0);
  EXPECT_EQ(p.Cell(3).width, 6);
  EXPECT_EQ(e.Document().KindCountInUse(immagine), pictures + 1);
  // Saved, the page names a placed picture of the document.
  Run("FileSaveItem");
  FakePlatform fake;
  TYKAset reread{fake.platform()};
  ASSERT_TRUE(reread.Open(site.path));
  const std::string text = ContentText(*reread.FindObject(site.ids[0]));
  const size_t tag = text.find("<$");
  ASSERT_NE(tag, std::string::npos);
  const TYKAoggetto* placed = reread.FindObject(static_cast<int32_t>(std::stoul(text.substr(tag + 2, 8), nullptr, 16)));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->Kind(), immagineNew);
}

// Copying text with a picture in it also puts the picture on the clipboard
// as an image, for other programs; the program's own block stays first.
TEST_F(EditorTest, CopyingAPictureGivesOtherProgramsTheImage) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(QColor(200, 40, 40));
  QApplication::clipboard()->setImage(image);
  Run("PasteButton");
  box->SelectRange({box->FirstOwn(), 1}, {box->FirstOwn(), 5});  // "c", the picture, "ue"
  QApplication::clipboard()->clear();
  Run("EditCopyItem");
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("application/x-tolvane30-objects"));
  ASSERT_TRUE(data->hasImage());
  const QImage copied = qvariant_cast<QImage>(data->imageData());
  EXPECT_EQ(copied.size(), QSize(6, 4));
  // Stored as a JPEG: about the colour pasted.
  const QColor middle = copied.pixelColor(2, 2);
  EXPECT_NEAR(middle.red(), 200, 12);
  EXPECT_NEAR(middle.green(), 40, 12);
  // Text alone brings no image.
  box->SelectRange({box->FirstOwn(), 5}, {box->FirstOwn(), 7});
  Run("EditCopyItem");
  EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasImage());
}

TEST_F(EditorTest, ADamagedDocumentLeavesAnUntitledWindow) {
  const std::string damaged = site.dir.filePath("abîmé.yka").toStdString();
  {
    std::FILE* f = std::fopen(damaged.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a hypertext", f);
    std::fclose(f);
  }
  Editor& e = Start({damaged});
  EXPECT_EQ(e.Form().windowTitle().toStdString(), "SansTitre - Tolvane");
  EXPECT_EQ(e.Document().KindCountInUse(testoHtml), 1);  // a page to type in
  EXPECT_GE(Shown(), 0);
  EXPECT_TRUE(e.Form().isVisible());
  EXPECT_FALSE(messages.Texts().empty());  // the reader said why
}

// A new hypertext shows a page to type in at once: left untouched it asks
// nothing on closing; typed in and saved, the page is named after its words.
TEST_F(EditorTest, ANewHypertextHasAPageToTypeIn) {
  Editor& e = Start({site.path});
  Run("FileNewItem");
  EXPECT_EQ(e.Document().KindCountInUse(testoHtml), 1);
  ASSERT_GE(Shown(), 0);
  auto treeTop = [&e] { return e.Form().PageTree()->model()->index(0, 0).data().toString().toStdString(); };
  EXPECT_EQ(treeTop(), "SansTitre");
  EXPECT_FALSE(e.Shell().IsModified());
  TYKAbox* box = MainBox();
  ASSERT_NE(box, nullptr);
  box->SetFocus();
  for (char c : std::string("Premiers mots")) box->KeyPress(static_cast<unsigned char>(c));
  const std::string path = site.dir.filePath("nouveau.yka").toStdString();
  files.chosen.push_back(ChosenFile{path, 1});
  Run("FileSaveAsItem");
  EXPECT_EQ(treeTop(), "nouveau.yka");
  EXPECT_EQ(e.Form().PageTree()->CurrentPage(), Shown());
  FakePlatform fake;
  TYKAset saved{fake.platform()};
  ASSERT_TRUE(saved.Open(path));
  ASSERT_EQ(saved.KindCountInUse(testoHtml), 1);
  const TYKAoggetto* page = saved.FindObject(Shown());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ObjectCaption(), "Premiers mots");
}

// No item on screen does nothing: each command of the table and each toolbar
// button runs a wired handler, or is marked as a feature not there yet.
TEST_F(EditorTest, EveryCommandRunsAHandlerOrSaysWhyNot) {
  Editor& e = Start({site.path});
  std::vector<std::string> silent;
  auto check = [&](std::string_view component, std::string_view handler) {
    if (handler.empty() || e.Form().IsWired(std::string(handler))) return;
    if (!e.Form().ToolTipOf(component).isEmpty()) return;
    silent.push_back(std::string(component) + " -> " + std::string(handler));
  };
  for (const CommandRow& r : CommandRows())
    if (r.kind == EntryKind::Command) check(r.name, r.handler);
  for (const ToolbarDef& bar : Toolbars())
    for (const ToolEntry& entry : bar.entries)
      if (entry.kind == ToolKind::Button) check(entry.name, entry.handler);
  EXPECT_TRUE(silent.empty()) << ::testing::PrintToString(silent);
}

// The toolbars come back where the user left them, unless the option for
// the default layout is on (as it is for a new profile).
TEST_F(EditorTest, ToolbarLayoutIsKeptWhenTheUserWantsIt) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "default");
    SettingsStore(settings, nullptr, messages).DeleteSection("toolbar");
    if (keep) SettingsStore(settings, nullptr, messages).WriteOption("NotSaveTool", "0");
    Start({site.path});
    QToolBar* bar = editor->Form().Toolbar("ToolbarHistory");
    ASSERT_NE(bar, nullptr);
    editor->Form().addToolBar(Qt::BottomToolBarArea, bar);
    editor->Finish();
    editor.reset();
    Start({site.path});
    bar = editor->Form().Toolbar("ToolbarHistory");
    EXPECT_EQ(editor->Form().toolBarArea(bar), keep ? Qt::BottomToolBarArea : Qt::TopToolBarArea);
    editor.reset();
  }
}

// The program options' cursor set reaches the page widgets' pointers.
// The cursor set and the left border follow the program options.
TEST_F(EditorTest, TheCursorSetAndTheLeftBorderFollowTheOptions) {
  SettingsStore(settings, nullptr, messages).WriteOption("Cursors", "3");
  SettingsStore(settings, nullptr, messages).WriteOption("BordoSx", "1");
  Start({site.path});
  auto* border = editor->Form().findChild<QWidget*>("BordoSx");
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(CurrentCursorSet(), CursorSetKind::LargeEvident);
  EXPECT_TRUE(border->isVisible());
  editor->Settings().WriteOption("Cursors", "0");
  editor->Settings().WriteOption("BordoSx", "0");
  editor->Shell().ApplyProgramOptions();
  EXPECT_EQ(CurrentCursorSet(), CursorSetKind::Normal);
  EXPECT_FALSE(border->isVisible());
}

// The program coming to the front asks for the workspace to be laid out again
// once the window is idle.
TEST_F(EditorTest, ComingToTheFrontLaysTheWorkspaceOutAgain) {
  Start({site.path});
  // The dispatcher of the start runs first and leaves the window idle.
  QTest::qWait(700);
  ASSERT_EQ(editor->Shell().Pending(), PendingAction::Idle);
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(editor->Shell().Pending(), PendingAction::LayOut);
}


// A right click on a word marked as misspelled opens the spelling menu; with
// no spelling service it offers no suggestions and says so in a greyed first
// item, made afresh each time the menu opens.
TEST_F(EditorTest, TheSpellingMenuSaysThereAreNoSuggestions) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  const int own = box->FirstOwn();
  TYKAparag& p = box->Paragraph(own);
  p.spelling = std::string(p.text.size(), '!');
  const CharPosition at = box->PositionOf(own, 1);
  ASSERT_TRUE(at.Valid());
  MouseEvent click;
  click.button = MouseButton::Right;
  click.pos = {at.x + 2, at.y + 2};
  QMenu* menu = editor->Form().Menu("PopupMenuSpell");
  ASSERT_NE(menu, nullptr);
  for (int round = 0; round < 2; ++round) {
    box->MouseDown(click);
    box->MouseUp(click);
    const QList<QAction*> items = menu->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0]->text().toStdString(), "(pas de suggestions)");
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isSeparator());
    int none = 0;
    for (QAction* a : items) none += a->text() == QString::fromUtf8("(pas de suggestions)");
    EXPECT_EQ(none, 1);
    EXPECT_EQ(box->SelectionStart(), (TextPoint{own, 0}));
    EXPECT_EQ(box->SelectionEnd(), (TextPoint{own, static_cast<int>(p.text.size())}));
    menu->hide();
  }
}

// The progress window of a paste: at once for plain text; otherwise only
// once the reading has taken 200 ms. It goes, and the reading is no longer
// followed, when the paste ends.
TEST_F(EditorTest, APastesProgressWindowShowsAfterItsDelay) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  MarkupHost& host = box->Markup();
  {
    PasteProgress progress(&editor->Form(), host, true);
    ASSERT_NE(progress.Window(), nullptr);
    EXPECT_EQ(progress.Window()->windowTitle().toStdString(), "Clipboard");
    EXPECT_EQ(progress.Window()->labelText().toStdString(), "Importation, phase 1");
  }
  EXPECT_FALSE(host.onReading);
  PasteProgress progress(&editor->Form(), host, false);
  ASSERT_TRUE(host.onReading);
  host.onReading(10, 100);
  EXPECT_EQ(progress.Window(), nullptr);
  QTest::qWait(PasteProgress::kDelayMs + 20);
  host.onReading(50, 100);
  ASSERT_NE(progress.Window(), nullptr);
  EXPECT_TRUE(progress.Window()->isVisible());
  EXPECT_EQ(progress.Window()->value(), 500);
}

