// The page commands driven through the window's actions with scripted
// dialogs: the page properties on the tab each item names, what OK stores
// (and undo takes back), refused values, the header and footer, keywords,
// frame layouts kept in files, paragraph styles, symbols, selecting all and
// copying the background picture.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <fstream>

#include "common/bytes.h"
#include "editor_fixture.h"
#include "frames/frame.h"
#include "model/frame_map.h"
#include "model/kinds.h"
#include "model/record_fields.h"
#include "model/table_records.h"
#include "frames/forms/frame_layout_view.h"
#include "frames/forms/frame_set_dialog.h"
#include "page/forms/page_dialogs.h"
#include "page/page_properties.h"
#include "page/page_text_box.h"
#include "richtext/forms/style_dialogs.h"
#include "richtext/para_attributes.h"
#include "richtext/style_editing.h"
#include "richtext/text_box.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Fixture built on EditorTest. The helpers are static so dialog callbacks can call them without
// capturing the fixture.
struct PageCommandsTest : EditorTest {
  // Dialog results land in the main page's working copy; CommitPage writes them into the document.
  TYKAtesto& Working() { return *editor->Workspace().MainPage()->WorkingCopy(); }
  // Clicks the OK button of the button box named "Bottoni" instead of calling accept, so the
  // dialog's own checks on OK run, which the refused-values test relies on. A failed ASSERT only
  // returns from this helper.
  static void Ok(QDialog* d) {
    auto* buttons = d->findChild<QDialogButtonBox*>("Bottoni");
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
  }
  static void SelectPage(QComboBox* box, const char* caption) {
    ASSERT_NE(box, nullptr);
    // findText gives -1 for a caption not in the list, and the ASSERT stops there before
    // setCurrentIndex.
    const int i = box->findText(caption);
    ASSERT_GE(i, 0) << caption;
    box->setCurrentIndex(i);
  }
};

// A command that stores the page in the document on its way (here the
// hypertext's properties, cancelled) leaves it editable: what is typed after
// it is stored too when the page is left.
TEST_F(PageCommandsTest, TypingAfterACommandThatStoredThePageIsKept) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  // home is the page shown at start. Pagina11 must leave it and Pagina12 must come back, which
  // commits the page on the way.
  const int32_t home = Shown();
  box->KeyPress('X');
  OnNextDialog<QDialog>([](QDialog* d) { d->reject(); });
  Run("Proprietatolvanetesto1");
  // The box is fetched again and focused after the command, and the Y typed into it must be stored
  // along with X.
  box = MainBox();
  box->SetFocus();
  box->KeyPress('Y');
  Run("Pagina11");
  ASSERT_NE(Shown(), home);
  Run("Pagina12");
  ASSERT_EQ(Shown(), home);
  // The caret starts after the second character of "Accueil", so both keys land there: "Ac" + "XY"
  // + "cueil".
  EXPECT_EQ(MainBox()->Paragraph(MainBox()->FirstOwn()).text, "AcXYcueil");
}

TEST_F(PageCommandsTest, EachItemOpensThePropertiesOnItsTab) {
  StartEditing();
  // Each action name is paired with the tab the page properties dialog must open on. The title
  // field must show the page caption "Accueil" every time.
  const std::pair<const char*, TFpropTesto::Tab> cases[] = {
      {"DiPagina1", TFpropTesto::PageTab},
      {"BpropPagina", TFpropTesto::PageTab},
      {"ProprietaHeader1", TFpropTesto::HeaderFooterTab},  // from the shared text's own menu
      {"Diapositive1", TFpropTesto::SlidesTab},
      {"Meta1", TFpropTesto::MetaTab},
      {"JavascriptVBscriptadiniziopagina1", TFpropTesto::HeadTab},
      {"Intestazione1", TFpropTesto::HeaderFooterTab},
  };
  for (const auto& [component, tab] : cases) {
    std::optional<TFpropTesto::Tab> shown;
    std::string caption;
    OnNextDialog<TFpropTesto>([&](TFpropTesto* d) {
      // Read before reject, while the dialog is still up.
      shown = d->CurrentTab();
      caption = d->findChild<QLineEdit*>("EditTitolo")->text().toStdString();
      d->reject();
    });
    Run(component);
    EXPECT_EQ(shown, tab) << component;
    EXPECT_EQ(caption, "Accueil") << component;
  }
  // Cancelled every time: nothing changed, nothing to undo.
  EXPECT_FALSE(editor->Document().UndoList().CanUndo());
  EXPECT_FALSE(editor->Workspace().IsModified());
}

TEST_F(PageCommandsTest, NothingOpensInPreview) {
  StartEditing();
  // false switches to preview.
  editor->SwitchEditMode(false);
  ASSERT_FALSE(editor->Shell().EditMode());
  // A dialog that opens anyway is closed again and counted.
  std::vector<std::string> opened;
  std::string running;
  // A repeating zero-interval timer, so any modal dialog that opens is caught inside its own loop,
  // noted under the action running and rejected.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened.push_back(running);
      d->reject();
    }
  });
  watch.start(0);
  for (const char* component : {"DiPagina1", "Parolechiave1", "Stili1", "Stileparagrafo1", "Nuovostile1", "Simbolo1",
                                "PropCorn1", "ScegliPaginaCornice1", "SalvaDispCornici1", "CaricaDispCornici1"}) {
    QAction* a = editor->Form().Action(component);
    ASSERT_NE(a, nullptr) << component;
    // Whether the window offers it in preview or not, the command itself refuses.
    running = component;
    a->setEnabled(true);
    a->trigger();
    QApplication::processEvents();
  }
  watch.stop();
  EXPECT_EQ(opened, std::vector<std::string>{});
  EXPECT_TRUE(files.requests.empty());
  EXPECT_TRUE(messages.Texts().empty());
  // Nuovostile1 added no style: the count stays at 2.
  EXPECT_EQ(editor->Document().StyleNames().size(), 2u);
}

TEST_F(PageCommandsTest, AcceptedPropertiesAreStoredAndUndone) {
  StartEditing();
  OnNextDialog<TFpropTesto>([](TFpropTesto* d) {
    d->findChild<QLineEdit*>("EditTitolo")->setText("Bienvenue");
    d->findChild<QLineEdit*>("EditNomeFile")->setText("entree.htm");
    d->findChild<QSpinBox*>("SpinRitardo")->setValue(9);
    // site.ids[1] is the page titled "Produits", as the nextScene check below shows.
    SelectPage(d->findChild<QComboBox*>("PaginaSeguente"), "Produits");
    // Typed with "\n" between lines, stored with "\r\n".
    d->findChild<QPlainTextEdit*>("MemoHead")->setPlainText("<meta a>\n<meta b>");
    d->findChild<QLineEdit*>("EditParola")->setText("accueil");
    // Adds the keyword typed in EditParola to the page's list.
    d->findChild<QPushButton*>("Aggiungi")->click();
    Ok(d);
  });
  Run("DiPagina1");
  // ReadPageProperties reads the working copy, so the values are visible before any commit.
  const PageProperties stored = ReadPageProperties(editor->Document(), Working());
  EXPECT_EQ(stored.caption, "Bienvenue");
  EXPECT_EQ(stored.fileName, "entree.htm");
  EXPECT_EQ(stored.nextScene, site.ids[1]);
  EXPECT_EQ(stored.nextSceneDelay, 9);
  EXPECT_EQ(stored.headText, "<meta a>\r\n<meta b>");
  EXPECT_EQ(stored.keywords, std::vector<AnsiString>{"accueil"});
  EXPECT_TRUE(editor->Workspace().IsModified());

  // Written into the document with the page.
  editor->Workspace().CommitPage();
  EXPECT_EQ(editor->Document().Page(0)->ObjectCaption(), "Bienvenue");
  EXPECT_EQ(editor->Document().Page(0)->I32(page_rec::kNextScene), site.ids[1]);

  // One undo step takes every value back.
  editor->Undo();
  const PageProperties undone = ReadPageProperties(editor->Document(), Working());
  EXPECT_EQ(undone.caption, "Accueil");
  EXPECT_EQ(undone.nextScene, -1);
  EXPECT_TRUE(undone.keywords.empty());
  EXPECT_TRUE(undone.headText.empty());
}

TEST_F(PageCommandsTest, RefusedPropertiesKeepTheDialogOpen) {
  StartEditing();
  bool stillOpen = false;
  OnNextDialog<TFpropTesto>([&](TFpropTesto* d) {
    d->findChild<QLineEdit*>("EditTitolo")->setText("Autre");
    // A file name that is not plain is refused.
    d->findChild<QLineEdit*>("EditNomeFile")->setText("../dehors.htm");
    Ok(d);
    // OK did not close the dialog; reject closes it so Run returns.
    stillOpen = d->isVisible();
    d->reject();
  });
  Run("DiPagina1");
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{PagePropertiesMessage(PagePropertiesError::FileNameNotPlain)});
  // The title typed along with the refused name is not stored either.
  EXPECT_EQ(Working().ObjectCaption(), "Accueil");
}

TEST_F(PageCommandsTest, HeaderAndFooterPagesAreChosenAndVisited) {
  StartEditing();
  OnNextDialog<TFpropTesto>([](TFpropTesto* d) {
    // site.ids[3] is the page titled "Contact".
    SelectPage(d->findChild<QComboBox*>("PaginaHeader"), "Contact");
    Ok(d);
  });
  Run("Intestazione1");
  EXPECT_EQ(Working().I32(page_rec::kHeaderPage), site.ids[3]);
  EXPECT_EQ(Shown(), site.ids[0]);  // shown again with its header
  // No footer of its own nor of the document: going there does nothing.
  Run("VaiFooter1");
  EXPECT_EQ(Shown(), site.ids[0]);
  Run("VaiHeader1");
  EXPECT_EQ(Shown(), site.ids[3]);
  // The document's header serves pages without their own.
  editor->Document().header().SetI32(hdr::kFooterPage, site.ids[1]);
  Run("VaiFooter1");
  EXPECT_EQ(Shown(), site.ids[1]);
}

TEST_F(PageCommandsTest, KeywordsOfThePage) {
  StartEditing();
  OnNextDialog<TFKeywords>([](TFKeywords* d) {
    auto* word = d->findChild<QLineEdit*>("EditParola");
    // Duplicates are ignored regardless of case: "MER" after "mer" adds nothing, which leaves two
    // words.
    for (const char* w : {"mer", "plage", "MER"}) {
      word->setText(w);
      d->findChild<QPushButton*>("Aggiungi")->click();
    }
    Ok(d);
  });
  Run("Parolechiave1");
  EXPECT_EQ(PageKeywords(editor->Document(), Working()), (std::vector<AnsiString>{"mer", "plage"}));
  // The window shows them next time, with the document's words to pick from.
  int listed = 0, known = 0;
  OnNextDialog<TFKeywords>([&](TFKeywords* d) {
    listed = d->findChild<QListWidget*>("ListaParole")->count();
    // The combo holds one entry besides the document's words, so one is subtracted from its count.
    known = d->findChild<QComboBox*>("ParoleDocumento")->count() - 1;
    d->reject();
  });
  Run("KeyPageButton");
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(known, 2);
  // Undo removes the keywords the accepted dialog added.
  editor->Undo();
  EXPECT_TRUE(PageKeywords(editor->Document(), Working()).empty());
}

TEST_F(PageCommandsTest, FrameLayoutsAreSavedAndLoadedBack) {
  StartEditing();
  // The path is given without an extension. The chooser's answer, with filter index 1, is taken
  // from files.chosen.
  const std::string saved = data.filePath("modele").toStdString();
  files.chosen.push_back(ChosenFile{saved, 1});
  Run("SalvaDispCornici1");
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests[0].filter, "Structure de l'ensemble de cadres (*.frm)|*.frm;");
  EXPECT_EQ(files.requests[0].folder, editor->Shell().Folders().FrameModels());
  // The saving command appended ".frm" to the chosen path.
  std::ifstream in(saved + ".frm", std::ios::binary);
  ASSERT_TRUE(in.good());
  uint8_t head[4] = {};
  in.read(reinterpret_cast<char*>(head), 4);
  // The file starts with the same 32-bit value, 4660, that the stream built below starts with.
  EXPECT_EQ(GetU32(head, 0), 4660u);

  // Two frames showing the second and the fourth page.
  Bytes stream(8, 0);
  PutU32(stream.data(), 0, 4660);
  PutU32(stream.data(), 4, FrameRecord::kSize);
  FrameRecord root;
  // The root is id 1 and has children. The leaves get ids 2 and 4, parent 1 and pages ids[1] and
  // ids[3], with their split and size kinds chosen by i.
  root.id = 1, root.hasChildren = true;
  root.Write(stream);
  for (int i : {1, 3}) {
    FrameRecord leaf;
    leaf.id = 1 + i, leaf.parent = 1, leaf.page = site.ids[static_cast<size_t>(i)];
    leaf.splitKind = i == 1 ? 0 : 3, leaf.percent = 30, leaf.sizeKind = i == 1 ? 0 : 2;
    leaf.Write(stream);
  }
  const std::string layout = data.filePath("deux.frm").toStdString();
  std::ofstream(layout, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), stream.size());

  // "No" to the question asks for no file.
  messages.Script(Answer::No);
  Run("Caricadisposizionecornici2");
  // Still one request: answering No stops the load before any file is asked for.
  EXPECT_EQ(files.requests.size(), 1u);
  messages.Script(Answer::Yes);
  files.chosen.push_back(ChosenFile{layout, 1});
  Run("CaricaDispCornici1");
  // The question was asked for both load attempts, including the refused one.
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Sei sicuro?", "Sei sicuro?"}));
  std::vector<int32_t> pages;
  editor->Workspace().RootFrame()->ForEachLeaf([&](TYKAFrame& f) {
    pages.push_back(f.Page() && f.Page()->PageObject() ? f.Page()->PageObject()->ObjectId() : -1);
  });
  // The leaves, walked in order, show the loaded layout's pages.
  EXPECT_EQ(pages, (std::vector<int32_t>{site.ids[1], site.ids[3]}));
  EXPECT_TRUE(editor->Workspace().IsModified());
}

TEST_F(PageCommandsTest, TheFrameSetDialogSplitsAndRemovesFrames) {
  StartEditing();
  // Gives the page id of each leaf in walking order, or -1 for a leaf without a page.
  auto leaves = [&] {
    std::vector<int32_t> pages;
    editor->Workspace().RootFrame()->ForEachLeaf([&](TYKAFrame& f) {
      pages.push_back(f.Page() && f.Page()->PageObject() ? f.Page()->PageObject()->ObjectId() : -1);
    });
    return pages;
  };
  // Cancelled: the layout stays as it was.
  OnNextDialog<TFpropCorn>([](TFpropCorn* d) {
    // Splitting and then cancelling must leave a single frame showing the edited page.
    d->findChild<QPushButton*>("DividiSinistra")->click();
    d->reject();
  });
  Run("PropCorn");
  EXPECT_EQ(leaves(), std::vector<int32_t>{site.ids[0]});

  // A left frame showing "Contact", the edited page on the right.
  OnNextDialog<TFpropCorn>([](TFpropCorn* d) {
    d->findChild<QPushButton*>("DividiSinistra")->click();
    // The split adds a frame on the left and selects it, at path {0}.
    EXPECT_EQ(d->Selected(), FramePath{0});
    SelectPage(d->findChild<QComboBox*>("ComboPagina"), "Contact");
    d->findChild<QLineEdit*>("Nome")->setText("menu");
    // setText does not emit textEdited, so the signal is emitted by hand to act as typing.
    d->findChild<QLineEdit*>("Nome")->textEdited("menu");
    Ok(d);
  });
  Run("PropCorn1");
  EXPECT_EQ(leaves(), (std::vector<int32_t>{site.ids[3], site.ids[0]}));
  const TYKAtesto* stored = editor->Document().Page(0);
  // The page stores the slot of its frame map, an object of kind mappaFrame; -1 means no map.
  const int32_t mapSlot = stored->I32(page_rec::kFrameSet);
  ASSERT_GE(mapSlot, 0);
  const TYKAoggetto* map = editor->Document().ObjectAt(mappaFrame, mapSlot);
  ASSERT_NE(map, nullptr);
  auto read = TNonVisCornice::ReadMapObject(*map);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->children.size(), 2u);
  EXPECT_EQ(read->children[0]->record.name, "menu");

  // No frames: the page shows alone and refers to no map.
  OnNextDialog<TFpropCorn>([](TFpropCorn* d) {
    // The tree's root holds the two frames made by the previous run.
    EXPECT_EQ(d->findChild<QTreeWidget*>("AlberoCornici")->topLevelItem(0)->childCount(), 2);
    d->findChild<QPushButton*>("NoCornici")->click();
    Ok(d);
  });
  Run("PropCorn1");
  EXPECT_EQ(leaves(), std::vector<int32_t>{site.ids[0]});
  EXPECT_EQ(editor->Document().Page(0)->I32(page_rec::kFrameSet), -1);
}

// A layout saved from the dialog into the models folder is offered on its
// second page, and taking it there gives the page those frames.
TEST_F(PageCommandsTest, TheFrameSetDialogOffersTheSavedModels) {
  StartEditing();
  auto leaves = [&] {
    int n = 0;
    editor->Workspace().RootFrame()->ForEachLeaf([&](TYKAFrame&) { ++n; });
    return n;
  };
  // The path the chooser will answer with, in the frame models folder.
  const std::string model = editor->Shell().Folders().FrameModels() + "/deux colonnes";
  files.chosen.push_back(ChosenFile{model, 0});
  int listedBefore = -1, listedAfter = -1;
  OnNextDialog<TFpropCorn>([&](TFpropCorn* d) {
    auto* list = d->findChild<QListWidget*>("ListaModelli");
    listedBefore = list->count();
    d->findChild<QPushButton*>("DividiSinistra")->click();
    // Salva asks the chooser for a path and saves the layout there, after which the list shows the
    // new model.
    d->findChild<QPushButton*>("Salva")->click();
    listedAfter = list->count();
    // The dialog is rejected, so the split made before saving is not applied and one leaf remains.
    d->reject();
  });
  Run("PropCorn");
  EXPECT_EQ(listedBefore, 0);
  ASSERT_EQ(listedAfter, 1);
  EXPECT_EQ(leaves(), 1);

  std::string name;
  OnNextDialog<TFpropCorn>([&](TFpropCorn* d) {
    auto* list = d->findChild<QListWidget*>("ListaModelli");
    name = list->item(0)->text().toStdString();
    list->setCurrentRow(0);
    // UsaModello takes the selected model and returns to the first tab; OK then applies its two
    // frames.
    d->findChild<QPushButton*>("UsaModello")->click();
    EXPECT_EQ(d->findChild<QTabWidget*>("Schede")->currentIndex(), 0);
    Ok(d);
  });
  Run("PropCorn");
  EXPECT_EQ(name, "deux colonnes");
  EXPECT_EQ(leaves(), 2);
}

// Presses at `from`, moves and releases at `to` (widget coordinates).
static void Drag(QWidget* w, QPoint from, QPoint to) {
  // Each event carries its position in widget coordinates and the global one. The moves report the
  // left button held, and the release reports no button held.
  auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  // Moving through the midpoint before the end point gives the view two moves to follow.
  send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

TEST_F(PageCommandsTest, TheFrameSetDialogDrawsTheFramesToCutResizeAndSelect) {
  StartEditing();
  OnNextDialog<TFpropCorn>([](TFpropCorn* d) {
    auto* view = d->findChild<FrameLayoutView*>("AnteprimaCornici");
    ASSERT_NE(view, nullptr);
    auto* tree = d->findChild<QTreeWidget*>("AlberoCornici");
    // The drawing area inside the view. at maps fractions of it to widget points, so at(0.3, 0.5)
    // is 30% across and halfway down.
    const QRect area = view->Area();
    ASSERT_GT(area.width(), 200);
    auto at = [&](double x, double y) {
      return QPoint(area.left() + static_cast<int>(x * area.width()), area.top() + static_cast<int>(y * area.height()));
    };
    // Pulling the left side in by 30% cuts a new frame there, which is selected.
    Drag(view, QPoint(area.left() + 1, at(0, 0.5).y()), at(0.3, 0.5));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(d->Selected(), FramePath{0});
    EXPECT_EQ(view->Selected(), FramePath{0});
    const int cut = d->findChild<QSpinBox*>("Dimensione")->value();
    EXPECT_NEAR(cut, 30, 1);
    // A click in the other frame selects it, in the tree and in the fields.
    Drag(view, at(0.7, 0.5), at(0.7, 0.5));
    EXPECT_EQ(d->Selected(), FramePath{1});
    EXPECT_TRUE(d->findChild<QRadioButton*>("Master")->isChecked());
    // The bar between them goes to 60%: the left frame's percent follows.
    ASSERT_EQ(view->Layout().Bars().size(), 1u);
    // The single bar between the two frames. Its left position is in the area's coordinates, so
    // area.left() is added to it.
    const Rect bar = view->Layout().Bars()[0].rect;
    Drag(view, QPoint(area.left() + bar.left, at(0, 0.4).y()), at(0.6, 0.4));
    // Selecting frame 0 in the tree selects it in the view as well and shows its size, now about
    // 60.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    EXPECT_EQ(view->Selected(), FramePath{0});
    EXPECT_NEAR(d->findChild<QSpinBox*>("Dimensione")->value(), 60, 1);
    // A drag that would leave a sliver changes nothing.
    Drag(view, QPoint(area.left() + view->Layout().Bars()[0].rect.left, at(0, 0.4).y()), at(0.995, 0.4));
    EXPECT_NEAR(d->findChild<QSpinBox*>("Dimensione")->value(), 60, 1);
    Ok(d);
  });
  Run("PropCorn1");
  const TYKAoggetto* map = editor->Document().ObjectAt(mappaFrame, editor->Document().Page(0)->I32(page_rec::kFrameSet));
  ASSERT_NE(map, nullptr);
  auto read = TNonVisCornice::ReadMapObject(*map);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->children.size(), 2u);
  EXPECT_EQ(read->record.splitKind, 0);  // side by side
  EXPECT_NEAR(read->children[0]->record.percent, 60, 1);
  // The right frame keeps the edited page and size kind 2.
  EXPECT_EQ(read->children[1]->record.sizeKind, 2);
  EXPECT_EQ(read->children[1]->record.page, site.ids[0]);
  // After OK the workspace shows the two frames.
  int leaves = 0;
  editor->Workspace().RootFrame()->ForEachLeaf([&](TYKAFrame&) { ++leaves; });
  EXPECT_EQ(leaves, 2);
}

TEST_F(PageCommandsTest, AFramesPageIsChosenAndEditedAlone) {
  StartEditing();
  OnNextDialog<TFsceltaPagina>([](TFsceltaPagina* d) {
    d->findChild<QLineEdit*>("EditCerca")->setText("ntac");  // "Contact", found by part of its title
    d->accept();
  });
  Run("ScegliPaginaCornice1");
  EXPECT_EQ(Shown(), site.ids[3]);
  // Editing the frame's page keeps "Contact" shown.
  Run("EditaCornice1");
  EXPECT_EQ(Shown(), site.ids[3]);
}

TEST_F(PageCommandsTest, NewStylesTakeFreeNamesAndTheCaretParagraph) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  // Each new style gets the first free name "Nouveau style N". It is applied to the caret's
  // paragraph and offered in the window's paragraph style box.
  for (const char* expected : {"Nouveau style 0", "Nouveau style 1"}) {
    OnNextDialog<TFstileParagrafo>([](TFstileParagrafo* d) { Ok(d); });
    Run("Nuovostile1");
    EXPECT_NE(editor->Document().FindStyleByName(expected), nullptr) << expected;
    EXPECT_EQ(box->ParaAttributes()->StyleName(), expected);
    EXPECT_GE(editor->Form().ParStyle()->findText(expected), 0) << expected;
  }
  // Cancelled: no style, the paragraph keeps its own.
  OnNextDialog<TFstileParagrafo>([](TFstileParagrafo* d) { d->reject(); });
  Run("Nuovostile1");
  // The name a third accepted style would take stays unused, and the paragraph keeps "Nouveau
  // style 1".
  EXPECT_EQ(editor->Document().FindStyleByName("Nouveau style 2"), nullptr);
  EXPECT_EQ(box->ParaAttributes()->StyleName(), "Nouveau style 1");
}

TEST_F(PageCommandsTest, TheCaretParagraphsStyleIsEditedAndUndone) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  TYKAoggetto* style = editor->Document().FindStyleByName(box->ParaAttributes()->StyleName());
  ASSERT_NE(style, nullptr);
  // Every value of the style before editing, kept for comparing after undo.
  const ParagraphStyleValues before = ReadStyleValues(*style);
  OnNextDialog<TFstileParagrafo>([](TFstileParagrafo* d) {
    d->findChild<QSpinBox*>("SpinSize")->setValue(22);
    // Index 2 of the alignment box is stored as alignment 2.
    d->findChild<QComboBox*>("ComboAllineamento")->setCurrentIndex(2);
    Ok(d);
  });
  Run("Stileparagrafo1");
  EXPECT_EQ(ReadStyleValues(*style).size, 22);
  EXPECT_EQ(ReadStyleValues(*style).alignment, 2);
  // One undo brings back every value, not only the two that changed.
  editor->Undo();
  EXPECT_EQ(ReadStyleValues(*style), before);
}

TEST_F(PageCommandsTest, TheStyleListCreatesAndDeletesStyles) {
  StartEditing();
  // The number of styles before, against which the list counts are compared.
  const size_t count = StyleList(editor->Document()).size();
  int listedAfterNew = 0, listedAfterDelete = 0;
  int listedAfterCancel = 0;
  OnNextDialog<TFstili>([&](TFstili* d) {
    // A new style whose dialog is cancelled does not stay.
    OnNextDialog<TFstileParagrafo>([](TFstileParagrafo* s) { s->reject(); });
    d->findChild<QPushButton*>("Nuovo")->click();
    listedAfterCancel = d->findChild<QListWidget*>("ListaStili")->count();
    OnNextDialog<TFstileParagrafo>([](TFstileParagrafo* s) {
      s->findChild<QLineEdit*>("EditNome")->setText("Citation");
      Ok(s);
    });
    d->findChild<QPushButton*>("Nuovo")->click();
    listedAfterNew = d->findChild<QListWidget*>("ListaStili")->count();
    // The new style is selected: deleting it asks first.
    messages.Script(Answer::Yes);
    d->findChild<QPushButton*>("Elimina")->click();
    listedAfterDelete = d->findChild<QListWidget*>("ListaStili")->count();
    d->accept();
  });
  Run("Stili1");
  EXPECT_EQ(listedAfterCancel, static_cast<int>(count));
  EXPECT_EQ(listedAfterNew, static_cast<int>(count) + 1);
  EXPECT_EQ(listedAfterDelete, static_cast<int>(count));
  EXPECT_EQ(editor->Document().FindStyleByName("Citation"), nullptr);
  // Only the deletion asked anything, and it was a yes/no question.
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].kind, ScriptedMessages::Kind::YesNo);
}

// Deleting a style moves its paragraphs to the first style, those in the
// cells of a table on the page shown included.
TEST_F(PageCommandsTest, DeletingAStyleReachesTableCells) {
  // The test document is edited and saved again before StartEditing, so the editor loads the new
  // style and the table.
  int32_t slot = -1;
  {
    FakePlatform fake;
    TYKAset doc{fake.platform()};
    ASSERT_TRUE(doc.Open(site.path));
    TYKAoggetto* style = doc.CreateObject(stileParagrafo);
    style->SetCaption("Cellule");
    slot = style->Slot();
    TYKAoggetto* table = doc.CreateObject(tabellaHtml);
    TableRecord(*table).SetSize(1, 2);
    char tag[16];
    // The table's object marker as written into page text.
    std::snprintf(tag, sizeof tag, "<$%08x>", static_cast<unsigned>(table->ObjectId()));
    // A paragraph start using the new style by its slot. Each cell's text follows it and ends with
    // <T>.
    const std::string cell = "<Z S" + std::to_string(slot) + " >";
    doc.Page(SlotOfId(site.ids[0]))
        ->SetContentText("<Z S0 >Accueil<Z S0 >" + std::string(tag) + cell + "a<T>" + cell + "b<T>" + '\0');
    ASSERT_TRUE(doc.Save(site.path));
  }
  StartEditing();
  OnNextDialog<TFstili>([&](TFstili* d) {
    auto* list = d->findChild<QListWidget*>("ListaStili");
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == "Cellule") list->setCurrentRow(i);
    messages.Script(Answer::Yes);
    d->findChild<QPushButton*>("Elimina")->click();
    d->accept();
  });
  Run("Stili1");
  ASSERT_EQ(editor->Document().FindStyleByName("Cellule"), nullptr);
  // Committed so the page's markup in the document reflects the deletion.
  editor->Workspace().CommitPage();
  const std::string stored(editor->Document().Page(SlotOfId(site.ids[0]))->Markup());
  // No paragraph refers to the deleted style's slot any more, yet the cell text "a" is kept.
  EXPECT_EQ(stored.find("<Z S" + std::to_string(slot) + " "), std::string::npos) << stored;
  EXPECT_NE(stored.find(">a<T>"), std::string::npos) << stored;
}

TEST_F(PageCommandsTest, ASymbolIsTypedAtTheCaret) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  // The caret paragraph's text before the symbol.
  const std::string before = box->Paragraph(box->FirstOwn()).text;
  OnNextDialog<TFInsSym>([](TFInsSym* d) {
    // Choose sets the code that Chosen reports; OK inserts that byte.
    d->Choose(0xE9);
    EXPECT_EQ(d->Chosen(), 0xE9);
    Ok(d);
  });
  Run("Simbolo1");
  std::string expected = before;
  // Inserted at index 2, where the caret stands after StartEditing.
  expected.insert(2, 1, '\xE9');
  EXPECT_EQ(box->Paragraph(box->FirstOwn()).text, expected);
}

TEST_F(PageCommandsTest, SelectAllAndCopyTheBackground) {
  TYKAbox* box = StartEditing();
  ASSERT_NE(box, nullptr);
  // Selects the whole text of the box.
  Run("Selezionabrano1");
  EXPECT_TRUE(box->HasSelection());

  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(Qt::green);
  const QString path = data.filePath("fond.png");
  ASSERT_TRUE(image.save(path));
  // Added to the document but not yet used as a background.
  TYKAoggetto* picture = editor->Document().AddPictureFile(path.toStdString());
  ASSERT_NE(picture, nullptr);
  QApplication::clipboard()->clear();
  Run("CopiaSfondo1");  // no background picture: the clipboard stays empty
  EXPECT_TRUE(QApplication::clipboard()->image().isNull());
  // Making it the working page's background by its slot lets CopiaSfondo1 put a 6 by 4 image on
  // the clipboard.
  Working().SetI32(page_rec::kBackgroundPicture, picture->Slot());
  Run("CopiaSfondo1");
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(6, 4));
}

}  // namespace
