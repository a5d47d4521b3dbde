/*
 * Tests tables: LayoutTable is driven through FakeCells, which records each width offered to a
 * cell and each rectangle given to it, to check how column kinds share the width; then
 * TableFixture shows tables on a page to check reading and writing the markup, undo and redo,
 * adding and deleting rows and columns, caret moves, backgrounds, models, the properties dialog,
 * the column header, the resize handle, copying blocks of cells and dragging text out of a cell.
 * The table controls work on a working copy of the document's table record; the document's own
 * record, or a new table object, is written only when the page is committed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "model/table_records.h"
#include "objects/table.h"
#include "objects/table_layout.h"
#include "objects/table_properties.h"
#include "objects_fixture.h"
#include "richtext/text_box.h"
#include "richtext/text_editing.h"

namespace tolvane::testing {
namespace {

// Cells of given content widths (the width no line can be broken below)
// and heights, laid out as a text box would be.
struct FakeCells : TableCells {
  // given starts at -1 in every cell, meaning never laid out; needed starts at 0, so a cell is as
  // wide as it is given; each cell is 10 high.
  FakeCells(int rows, int columns) : given(rows, std::vector<int>(columns, -1)), needed(given), height(given), placed(given) {
    for (auto& r : needed) std::fill(r.begin(), r.end(), 0);
    for (auto& r : height) std::fill(r.begin(), r.end(), 10);
  }
  // Records the offered width and counts the call, so a test can tell whether the layout reused a
  // cell already laid out at that width.
  int LayOut(int r, int c, int w) override {
    ++layouts;
    given[r][c] = w;
    return CellWidth(r, c);
  }
  int GivenWidth(int r, int c) const override { return given[r][c]; }
  // A cell is never narrower than its content width needed, which is how a fixed column comes to
  // be widened by its content.
  int CellWidth(int r, int c) const override { return std::max(given[r][c], needed[r][c]); }
  int CellHeight(int r, int c) const override { return height[r][c]; }
  // Keeps the last rectangle per cell so that Widths can read the final column widths.
  void Place(int r, int c, int x, int y, int w, int h) override {
    placed[r][c] = x;
    at[{r, c}] = Rect::Sized(x, y, w, h);
  }
  std::vector<std::vector<int>> given, needed, height, placed;
  std::map<std::pair<int, int>, Rect> at;
  int layouts = 0;
};

// Uses at.at, which throws for a cell that was never placed, so an unplaced cell fails the test
// instead of reading as zero.
std::vector<int> Widths(const FakeCells& cells, int row) {
  std::vector<int> out;
  for (size_t c = 0; c < cells.given[static_cast<size_t>(row)].size(); ++c)
    out.push_back(cells.at.at({row, static_cast<int>(c)}).Width());
  return out;
}

TEST(TableLayout, ColumnsShareTheWidthByTheirKinds) {
  using K = ColumnWidthKind;
  struct Case {
    const char* what;
    std::vector<TableColumn> columns;
    int spacing, width;
    std::vector<int> needed;  // content widths of row 0
    std::vector<int> expected;
  } cases[] = {
      // A cell gets a remainder pixel only once the carried remainders pass the weight total.
      {"three weights of one over 101 pixels", {{K::Percent, 1}, {K::Percent, 1}, {K::Percent, 1}}, 0, 101, {0, 0, 0}, {33, 34, 33}},
      {"weights share what fixed columns leave", {{K::Pixels, 50}, {K::Percent, 1}, {K::Percent, 3}}, 2, 258, {0, 0, 0}, {50, 50, 150}},
      {"a fixed column widened by its content", {{K::Pixels, 50}, {K::Percent, 1}}, 0, 300, {120, 0}, {120, 180}},
      {"the last free column stretches without weights", {{K::Pixels, 40}, {K::Free, 0}, {K::Free, 0}}, 1, 204, {0, 0, 0}, {40, 30, 130}},
      {"a free column keeps its content when weights take the rest", {{K::Free, 0}, {K::Percent, 1}}, 0, 200, {70, 0}, {70, 130}},
      {"too narrow: the inner width is 10", {{K::Percent, 1}, {K::Percent, 1}}, 10, 5, {0, 0}, {5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int columns = static_cast<int>(c.columns.size());
    FakeCells cells(2, columns);
    for (int k = 0; k < columns; ++k) cells.needed[0][static_cast<size_t>(k)] = c.needed[static_cast<size_t>(k)];
    // Only row 0 has content widths; row 1 shows that every row is given its column's width.
    const TableGeometry g = LayoutTable(cells, 2, c.columns, c.spacing, c.width);
    EXPECT_EQ(Widths(cells, 0), c.expected);
    EXPECT_EQ(Widths(cells, 1), c.expected);  // every row takes its columns' widths
    EXPECT_EQ(g.columnWidths, c.expected);
  }
}

TEST(TableLayout, RowsAreAsHighAsTheirHighestCellAndCellsSitInTheSpacing) {
  FakeCells cells(2, 2);
  cells.height[0][1] = 25;
  cells.height[1][0] = 7;
  // Two equal weights over 69 pixels with spacing 3: 69 - 3 * 3 = 60, so each column is 30 and the
  // second starts at 3 + 30 + 3 = 36.
  const TableGeometry g = LayoutTable(cells, 2, {{ColumnWidthKind::Percent, 1}, {ColumnWidthKind::Percent, 1}}, 3, 69);
  EXPECT_EQ(cells.at[std::make_pair(0, 0)], Rect::Sized(3, 3, 30, 25));
  EXPECT_EQ(cells.at[std::make_pair(0, 1)], Rect::Sized(36, 3, 30, 25));
  // Row 1 starts at 3 + 25 + 3 = 31 and is 10 high, the larger of its cells' heights 7 and 10.
  EXPECT_EQ(cells.at[std::make_pair(1, 1)], Rect::Sized(36, 31, 30, 10));
  EXPECT_EQ(g.width, 69);
  EXPECT_EQ(g.height, 3 + 25 + 3 + 10 + 3);
  // Laid out again at the same width, no cell is laid out again.
  cells.layouts = 0;
  LayoutTable(cells, 2, {{ColumnWidthKind::Percent, 1}, {ColumnWidthKind::Percent, 1}}, 3, 69);
  // Every cell was already given this width, so the second layout reuses the cells without laying
  // them out again.
  EXPECT_EQ(cells.layouts, 0);
}

TEST(TableLayout, HeaderTextsByKind) {
  EXPECT_EQ(HeaderText({ColumnWidthKind::Percent, 30}, 99), "30%");
  EXPECT_EQ(HeaderText({ColumnWidthKind::Pixels, 120}, 99), "120");
  // A free column shows a star and the width it was given, here 85.
  EXPECT_EQ(HeaderText({ColumnWidthKind::Free, 0}, 85), "* (85)");
}

// ---- the table on a page

struct TableFixture : ObjectsFixture {
  // Makes a table record of the given size, 100 percent wide, each column a percent column of
  // weight 10; the table is shown only once its tag appears in a page's markup.
  TYKAoggetto* NewTable(int rows, int columns, int spacing = 2, int padding = 1) {
    TYKAoggetto* t = d().CreateObject(tabellaHtml);
    TableRecord r(*t);
    r.SetSize(static_cast<uint8_t>(rows), static_cast<uint8_t>(columns));
    r.SetPercentWidth(100);
    r.SetSpacing(static_cast<uint8_t>(spacing));
    r.SetPadding(static_cast<uint8_t>(padding));
    for (int c = 0; c < columns; ++c) r.SetColumn(c, ColumnWidthKind::Percent, 10);
    return t;
  }
  // Counts table controls in the page's control index order, nested tables included, and returns
  // the n-th or nullptr.
  TMyyTable* Table(int n = 0) {
    for (int i = 0; i < surface.ControlIndex().Count(); ++i)
      if (auto* t = dynamic_cast<TMyyTable*>(surface.ControlIndex().ControlAt(i)); t && n-- == 0) return t;
    return nullptr;
  }
  // Marking the surface modified makes CommitPage write the page back, so the returned text is
  // what the tables put into the markup.
  std::string Saved() {
    surface.modified = true;
    EXPECT_TRUE(surface.CommitPage());
    return ContentText(*page);
  }
  // Markup for cells given in the text: each cell is a paragraph ended by the cell tag.
  static std::string CellsOf(std::initializer_list<const char*> texts) {
    std::string out;
    for (const char* t : texts) out += std::string("<Z S0 >") + t + "<T>";
    return out;
  }
};

// Show appends a NUL after the markup, so a page written back ends with it too.
const std::string kEnd(1, '\0');

TEST(Table, ReadShownAndWrittenBackUnchanged) {
  TableFixture f;
  TYKAoggetto* table = f.NewTable(2, 2);
  TYKAoggetto* nested = f.NewTable(1, 1);
  // The nested table sits in cell (1, 0), after the text b with its own format; after the four
  // cell ends the text goes on.
  const std::string markup = "<Z S0 >avant" + Tag(table->ObjectId()) + "<Z S1 >a1<T><Z S0 >b<Y s12 >1<T><Z S0 >" +
                             Tag(nested->ObjectId()) + "<Z S0 >x<T><Z S0 >c<T><Z S0 >d<T>apr\xE8s<Z S0 >suite";
  f.Show(markup);
  TMyyTable* t = f.Table();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Rows(), 2);
  ASSERT_EQ(t->Columns(), 2);
  EXPECT_EQ(t->CellAt(0, 0)->Paragraph(0).text, "a1");
  EXPECT_EQ(t->CellAt(1, 1)->Paragraph(0).text, "d");
  // A row beyond the last one gives nullptr instead of a cell.
  EXPECT_EQ(t->CellAt(2, 0), nullptr);
  // The text goes on after the last cell.
  const TextParagraphs& text = f.surface.TextBox()->Paragraphs();
  // The text before the table and the text after its cells come out as one paragraph of the page,
  // joined by a space.
  EXPECT_EQ(text.paragraphs[static_cast<size_t>(text.leadingShared)]->text, "avant apr\xE8s");
  // Laid out to the page's width, with the nested table inside its cell.
  EXPECT_GT(t->Width(), 300);
  EXPECT_EQ(t->CellAt(0, 0)->Parent(), t);
  // The nested table's parent is the cell its tag was in, not the outer table.
  EXPECT_EQ(f.Table(1)->Parent(), t->CellAt(1, 0));
  // Read, shown and written back, the markup comes out byte for byte as it went in.
  EXPECT_EQ(f.Saved(), markup + kEnd);
}

TEST(Table, ATableWhoseCellsWereNeverGivenStaysSoUntilOneIsWritten) {
  TableFixture f;
  TYKAoggetto* table = f.NewTable(1, 2);
  // The mark after the tag stands for cells that are not given in the text.
  f.Show("<Z S0 >" + Tag(table->ObjectId()) + "<@>suite");
  // Committed without edits, the table keeps its mark and no cells are written out.
  EXPECT_EQ(f.Saved(), "<Z S0 >" + Tag(table->ObjectId()) + "<@>suite" + kEnd);
  f.Show("<Z S0 >" + Tag(table->ObjectId()) + "<@>suite");
  TYKAbox* cell = f.Table()->CellAt(0, 1);
  cell->SetFocus();
  cell->KeyPress('z');
  // Once a cell is typed into, both cells are written out, the untouched one empty, and the mark
  // goes away.
  EXPECT_EQ(f.Saved(), "<Z S0 >" + Tag(table->ObjectId()) + "<Z S1 ><T><Z S1 >z<T>suite" + kEnd);
}

// Undone, changes give back a table whose cells were never given as it was
// read: its cells elsewhere, not written out empty.
TEST(Table, UndoingChangesGivesBackCellsThatWereNeverGiven) {
  struct Case {
    const char* what;
    std::function<void(TableFixture&, TMyyTable&)> change;
  } cases[] = {
      {"a column added", [](TableFixture&, TMyyTable& t) { EXPECT_TRUE(t.AddColumns(1, 1)); }},
      {"a row added", [](TableFixture&, TMyyTable& t) { EXPECT_TRUE(t.AddRows(0, 1)); }},
      {"its properties",
       [](TableFixture&, TMyyTable& t) { ApplyTableProperties(t, 0, 0, ReadTableProperties(t, 0, 0)); }},
      // Put back with the text, the cells are read again as they stood.
      {"typed into, then deleted with the text",
       [](TableFixture& f, TMyyTable& t) {
         t.CellAt(0, 1)->SetFocus();
         t.CellAt(0, 1)->KeyPress('z');
         TYKAbox& page = *dynamic_cast<TYKAbox*>(&f.surface.TextBox()->AsControl());
         // The page's first own paragraph holds the text before the table; the selection from its
         // start to character 2 of the next paragraph takes the table with it.
         const int own = page.FirstOwn();
         page.SetFocus();
         page.SelectRange({own, 0}, {own + 1, 2});
         page.KeyDown({Key::Delete, {}});
         EXPECT_FALSE(t.Visible());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableFixture f;
    TYKAoggetto* table = f.NewTable(1, 2);
    const std::string markup = "<Z S0 >avant" + Tag(table->ObjectId()) + "<@><Z S0 >suite";
    f.Show(markup);
    c.change(f, *f.Table());
    // Each change may make more than one undo step; all are undone before saving.
    const int steps = static_cast<int>(f.UndoCaptions().size());
    ASSERT_GT(steps, 0);
    f.d().UndoList().Undo(steps);
    // After undoing, the table is written with its mark again, not with empty cells.
    EXPECT_EQ(f.Saved(), markup + kEnd);
  }
}

// A table named twice in a page is shown as two tables of their own: a row
// added to one is not a row of the other, and the second is committed as a
// new table.
TEST(Table, ATableNamedTwiceGivesTwoTables) {
  TableFixture f;
  TYKAoggetto* table = f.NewTable(1, 2);
  const std::string tag = Tag(table->ObjectId());
  // The same table tag twice, each followed by its own cells.
  f.Show("<Z S0 >" + tag + TableFixture::CellsOf({"a", "b"}) + "<Z S0 >" + tag + TableFixture::CellsOf({"c", "d"}));
  TMyyTable* first = f.Table(0);
  TMyyTable* second = f.Table(1);
  ASSERT_NE(second, nullptr);
  // Each occurrence works on a working copy of its own.
  EXPECT_NE(&first->BoundObject(), &second->BoundObject());
  ASSERT_TRUE(first->AddRows(1, 1));
  EXPECT_EQ(second->Rows(), 1);
  EXPECT_EQ(TableView(second->BoundObject()).Rows(), 1);
  const std::string saved = f.Saved();
  // Committing writes the first table's added row into the document's own record.
  EXPECT_EQ(TableView(*table).Rows(), 2);
  ASSERT_EQ(f.d().KindCount(tabellaHtml), 2);
  // The second occurrence is committed as a new table object at slot 1, with its own single row.
  const TYKAoggetto* added = f.d().ObjectAt(tabellaHtml, 1);
  EXPECT_EQ(TableView(*added).Rows(), 1);
  // The added row is written as two empty cells, and the second table's tag now names the new
  // object.
  EXPECT_EQ(saved, "<Z S0 >" + tag + TableFixture::CellsOf({"a", "b"}) + "<Z S1 ><T><Z S1 ><T><Z S0 >" +
                       Tag(added->ObjectId()) + TableFixture::CellsOf({"c", "d"}) + kEnd);
}

// A percent column whose weight gives it no share still lays its cells out,
// as narrow as their text can be broken: not a cell never laid out and 0
// pixels wide, its text out of sight.
TEST(Table, ACellOfAColumnWithoutAShareIsLaidOutAsNarrowAsItsText) {
  // A weight of 0 and a negative weight both give the column no share of the width.
  for (int16_t weight : {0, -30}) {
    SCOPED_TRACE(weight);
    TableFixture f;
    TYKAoggetto* table = f.NewTable(1, 2);
    TableRecord(*table).SetColumn(0, ColumnWidthKind::Percent, weight);
    f.Show("<Z S0 >" + Tag(table->ObjectId()) + TableFixture::CellsOf({"abc", "d"}) + "<Z S0 >fin");
    const TYKAbox& cell = *f.Table()->CellAt(0, 0);
    const TYKAparag& text = cell.Paragraph(0);
    ASSERT_EQ(text.text, "abc");
    EXPECT_GT(cell.LayoutWidth(), 0);
    // The cell is at least as wide as the widest of its three characters, the narrowest a word can
    // be broken to.
    EXPECT_GE(cell.Width(), std::max({text.Cell(0).advance, text.Cell(1).advance, text.Cell(2).advance}));
    EXPECT_GE(cell.Height(), cell.TextHeight());
  }
}

TEST(Table, TypingInACellGrowsItsRowAndMovesTheTextBelow) {
  TableFixture f;
  TYKAoggetto* table = f.NewTable(1, 2);
  f.Show("<Z S0 >" + Tag(table->ObjectId()) + TableFixture::CellsOf({"a", "b"}) + "<Z S0 >dessous");
  TMyyTable* t = f.Table();
  TYKAbox& page = *dynamic_cast<TYKAbox*>(&f.surface.TextBox()->AsControl());
  const int own = page.FirstOwn();
  const int height = t->Height(), below = page.Paragraph(own + 1).top;
  TYKAbox* cell = t->CellAt(0, 0);
  cell->SetFocus();
  // Puts the caret after the a.
  cell->SetCaret({0, 1});
  for (int i = 0; i < 40; ++i) cell->KeyPress('w');  // one long word: wraps nowhere, widens its column
  cell->KeyPress(' ');
  for (int i = 0; i < 5; ++i) cell->KeyPress('v');
  EXPECT_GT(t->CellAt(0, 0)->Width(), t->CellAt(0, 1)->Width());
  EXPECT_GT(t->Height(), height);
  EXPECT_EQ(t->CellAt(0, 1)->Height(), t->CellAt(0, 0)->Height());  // the row's height
  // The text below the table moves down by exactly what the table grew.
  EXPECT_EQ(page.Paragraph(own + 1).top - below, t->Height() - height);
  // Undone keystroke by keystroke as one typing step, the row shrinks back.
  EXPECT_EQ(f.UndoCaptions().size(), 1u);
  f.d().UndoList().Undo();
  // One undo takes back every keystroke, and the row and the text below come back to where they
  // were.
  EXPECT_EQ(t->CellAt(0, 0)->Paragraph(0).text, "a");
  EXPECT_EQ(t->Height(), height);
  EXPECT_EQ(page.Paragraph(own + 1).top, below);
}

TEST(Table, RowsAndColumnsAddedAndDeletedWithTheirLimitsAndUndo) {
  TableFixture f;
  ScriptedMessages& messages = f.doc.fake.messages;
  TYKAoggetto* table = f.NewTable(2, 2);
  const std::string cells = TableFixture::CellsOf({"a", "b", "c", "d"});
  f.Show("<Z S0 >" + Tag(table->ObjectId()) + cells + "<Z S0 >fin");
  TMyyTable* t = f.Table();
  // The record, cell texts and cell control indexes before any change, to compare after undoing.
  const TableState start = t->CaptureState();

  // Inserts two rows before row 1: the old row 1 moves to row 3, and the first new row's cell
  // takes the focus.
  ASSERT_TRUE(t->AddRows(1, 2));
  EXPECT_EQ(t->Rows(), 4);
  EXPECT_EQ(t->CellAt(3, 0)->Paragraph(0).text, "c");
  EXPECT_TRUE(t->CellAt(1, 0)->Focused());
  ASSERT_TRUE(t->AddColumns(2, 1));
  EXPECT_EQ(TableView(t->BoundObject()).Columns(), 3);
  // The added column is a percent column of weight 10, as NewTable set the others.
  EXPECT_EQ(TableView(t->BoundObject()).ColumnWidth(2), 10);
  t->CellAt(0, 2)->KeyPress('n');
  // Four rows exist, so deleting rows 0 to 3 would leave none and is refused.
  EXPECT_FALSE(t->DeleteRows(0, 3));  // every row
  // Columns run 0 to 2, so 1 to 3 goes past the last and is refused.
  EXPECT_FALSE(t->DeleteColumns(1, 3));  // beyond the last
  ASSERT_TRUE(t->DeleteRows(1, 2));
  // Removes the two added rows, then column 0, leaving b and the typed n in row 0.
  ASSERT_TRUE(t->DeleteColumns(0, 0));
  EXPECT_EQ(t->Rows(), 2);
  EXPECT_EQ(t->Columns(), 2);
  EXPECT_EQ(t->CellAt(0, 0)->Paragraph(0).text, "b");
  EXPECT_EQ(t->CellAt(0, 1)->Paragraph(0).text, "n");
  // The captions are listed newest first.
  EXPECT_EQ(f.UndoCaptions(), (std::vector<std::string>{"Effacer colonnes", "Effacer lignes", "Ins\xC3\xA9rtion du texte",
                                                        "Ajouter colonnes", "Ajouter lignes"}));
  // Everything undone: the table as it was, its cells the same boxes again.
  f.d().UndoList().Undo(5);
  // Undoing all five steps gives back the same record and texts, and the same cell boxes at the
  // same indexes.
  const TableState back = t->CaptureState();
  EXPECT_EQ(back.record, start.record);
  EXPECT_EQ(back.cellTexts, start.cellTexts);
  EXPECT_EQ(back.cellIndexes, start.cellIndexes);
  // The deleted cell came back at its old place in the control index.
  EXPECT_EQ(f.surface.ControlIndex().ControlAt(start.cellIndexes[0]), t->CellAt(0, 0));
  // And redone.
  f.d().UndoList().Redo(5);
  EXPECT_EQ(t->Columns(), 2);
  EXPECT_EQ(t->CellAt(0, 1)->Paragraph(0).text, "n");
  // The refused deletions above showed no message.
  EXPECT_TRUE(messages.shown().empty());
}

TEST(Table, ColumnLimitRefusesWhatWouldPassFifty) {
  TableFixture f;
  ScriptedMessages& messages = f.doc.fake.messages;
  TYKAoggetto* table = f.NewTable(1, 49);
  f.Show("<Z S0 >" + Tag(table->ObjectId()) + "<@>");
  TMyyTable* t = f.Table();
  // 49 + 2 = 51 would pass 50, so the columns are refused with one message and the count stays 49.
  EXPECT_FALSE(t->AddColumns(0, 2));
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("massimo di colonne"), std::string::npos);
  EXPECT_EQ(t->Columns(), 49);
  // 49 + 1 = 50 is allowed.
  EXPECT_TRUE(t->AddColumns(0, 1));
  EXPECT_EQ(t->Columns(), 50);
}

TEST(Table, TheCaretMovesFromCellToCellAndOutOfTheTable) {
  TableFixture f;
  TYKAoggetto* table = f.NewTable(2, 2);
  f.Show("<Z S0 >avant<Z S0 >" + Tag(table->ObjectId()) + TableFixture::CellsOf({"a", "b", "c", "d"}) + "<Z S0 >apr\xE8s");
  TMyyTable* t = f.Table();
  TYKAbox& page = *dynamic_cast<TYKAbox*>(&f.surface.TextBox()->AsControl());
  const int own = page.FirstOwn();
  // Into the table from the text above, and from below into its last cell.
  page.SetFocus();
  // Character 5 is the end of the text before the table.
  page.SetCaret({own, 5});
  page.KeyDown({Key::Right, {}});
  EXPECT_TRUE(t->CellAt(0, 0)->Focused());
  EXPECT_EQ(t->CellAt(0, 0)->Caret(), (TextPoint{0, 0}));
  struct Step {
    Key key;
    bool shift;
    int row, column, character;
  } steps[] = {
      {Key::Right, false, 0, 0, 1}, {Key::Right, false, 0, 1, 0}, {Key::Down, false, 1, 1, 0},
      {Key::Left, false, 1, 0, 1},  {Key::Tab, false, 1, 1, 1},   {Key::Tab, true, 1, 0, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "to " << s.row << "," << s.column);
    TYKAbox* focused = t->FocusedCell();
    ASSERT_NE(focused, nullptr);
    Modifiers m;
    m.shift = s.shift;
    focused->KeyDown({s.key, m});
    EXPECT_EQ(t->FocusedCell(), t->CellAt(s.row, s.column));
    EXPECT_EQ(t->CellAt(s.row, s.column)->Caret().character, s.character);
  }
  // Down from the last row leaves the table below it (the first Down
  // collapses what Tab selected).
  t->CellAt(1, 0)->KeyDown({Key::Down, {}});
  t->CellAt(1, 0)->KeyDown({Key::Down, {}});
  EXPECT_TRUE(page.Focused());
  // Leaving the table puts the caret at the start of the paragraph after it.
  EXPECT_EQ(page.Caret(), (TextPoint{own + 2, 0}));
  // Up from below comes back into the last cell, at its end.
  page.KeyDown({Key::Up, {}});
  EXPECT_TRUE(t->CellAt(1, 1)->Focused());
  // Coming back up lands at the end of the last cell's only character.
  EXPECT_EQ(t->CellAt(1, 1)->Caret(), (TextPoint{0, 1}));
}

TEST(Table, BackgroundsOfTheRecordReachTheCells) {
  TableFixture f;
  TYKAoggetto* table = f.NewTable(1, 3);
  // A colour, -1, and a value that is neither a colour nor a picture.
  TableRecord(*table).SetCellBackgrounds({0x0000FF, -1, 0x7FFFFFFF});
  f.Show("<Z S0 >" + Tag(table->ObjectId()) + "<@>");
  TMyyTable* t = f.Table();
  EXPECT_FALSE(t->CellAt(0, 0)->noBackground);
  EXPECT_EQ(t->CellAt(0, 0)->backgroundColour, 0x0000FFu);
  EXPECT_TRUE(t->CellAt(0, 1)->noBackground);
  EXPECT_TRUE(t->CellAt(0, 2)->noBackground);  // neither a colour nor a picture
  // NewTable sets no border, so cells have width 0.
  EXPECT_EQ(t->CellAt(0, 0)->borderWidth, 0);
}

}  // namespace
}  // namespace tolvane::testing

namespace tolvane::testing {
namespace {

TEST(TableModels, BackgroundsByModel) {
  // B is the first colour, S the second, N no background; the rows are listed top to bottom.
  constexpr int32_t B = 0x00AA00, S = 0x0000BB, N = kNoBackground;
  struct Case {
    int model;
    std::vector<int32_t> expected;  // 3 rows x 3 columns
  } cases[] = {
      {0, {}},
      {1, {B, B, B, N, N, N, B, B, B}},
      {2, {B, B, B, S, S, S, B, B, B}},
      {4, {B, S, B, B, S, B, B, S, B}},
      {8, {B, B, B, N, N, B, N, N, B}},
      {10, {B, N, N, B, N, N, B, B, B}},
      {11, {B, B, S, N, N, S, B, B, S}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TableModelNames()[static_cast<size_t>(c.model)]);
    EXPECT_EQ(ModelBackgrounds(c.model, 3, 3, B, S), c.expected);
  }
  // The names also label each case in SCOPED_TRACE, so there must be one for every model index
  // used.
  EXPECT_EQ(TableModelNames().size(), 12u);
}

TEST(TableModels, ANewTableSharesItsWidthInEqualPercentColumns) {
  TableFixture f;
  TYKAoggetto* t = f.d().CreateObject(tabellaHtml);
  NewTableOptions o;
  o.columns = 3;
  o.model = 1;
  o.background = 0x123456;
  // Rows are left at the options' default.
  SetUpNewTable(*t, o);
  const TableView v(*t);
  EXPECT_EQ(v.Rows(), 3);
  EXPECT_EQ(v.ColumnWidth(2), 33);
  // Three columns get 100 / 3 = 33 percent each, 99 percent together.
  EXPECT_EQ(v.WidthPercent(), 99);
  EXPECT_EQ(v.Border(), 1);
  EXPECT_EQ(v.Spacing(), 0);
  // Model 1 is given no second colour, so its rows without the first colour have no background.
  EXPECT_EQ(v.CellBackgrounds(), ModelBackgrounds(1, 3, 3, 0x123456, kNoBackground));
}

TEST(TableProperties, AppliedToTheCellsTheChoiceNamesWithOneUndoStep) {
  TableFixture f;
  TYKAoggetto* table = f.NewTable(3, 3);
  f.Show("<Z S0 >" + Tag(table->ObjectId()) + "<@>");
  TMyyTable* t = f.Table();
  // The record's transfer bytes before any change, to check that the undo gives back exactly these
  // bytes.
  const Bytes before = [&] {
    Bytes b;
    t->BoundObject().SaveToTransfer(b);
    return b;
  }();
  const int widthBefore = t->Width();
  // Reads the properties as seen from cell (1, 1), whose row and column the choice applies to.
  TableProperties p = ReadTableProperties(*t, 1, 1);
  EXPECT_EQ(p.width, 100);
  p.cellBackground = 0x00FF00;
  p.applyTo = 5;  // the even rows of the current column
  p.border = 2;
  p.percent = false;
  p.width = 200;
  p.columnKind = ColumnWidthKind::Pixels;
  p.columnWidth = 80;
  p.attributes = "summary=\"x\"";
  ApplyTableProperties(*t, 1, 1, p);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(t->CellBackground(r, c), c == 1 && r % 2 == 0 ? 0x00FF00 : kNoBackground) << r << "," << c;
  EXPECT_EQ(t->CellAt(0, 0)->borderWidth, 2);
  // Percent turned off, the table takes 200 pixels and column 1 a fixed 80.
  EXPECT_EQ(t->Width(), 200);
  EXPECT_EQ(t->CellAt(0, 1)->Width(), 80);
  EXPECT_EQ(t->BoundObject().AttributeText(), "summary=\"x\"");
  // Every change is one undo step, which brings back the same bytes, width and backgrounds.
  EXPECT_EQ(f.UndoCaptions(), std::vector<std::string>{"Modifier un tableau"});
  f.d().UndoList().Undo();
  Bytes after;
  t->BoundObject().SaveToTransfer(after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(t->Width(), widthBefore);
  EXPECT_EQ(t->CellBackground(0, 1), kNoBackground);
}

}  // namespace
}  // namespace tolvane::testing

namespace tolvane::testing {
namespace {

TEST(TableHeader, ShownWhileSelectedAndDraggingAnEdgeResizesTheColumn) {
  TableFixture f;
  // Spacing and padding 0, so the header's widths are the cells' own widths.
  TYKAoggetto* table = f.NewTable(1, 2, 0, 0);
  // Column 0 fixed at 100 pixels, column 1 a percent column of weight 10.
  TableRecord(*table).SetColumn(0, ColumnWidthKind::Pixels, 100);
  f.Show("<Z S0 >" + Tag(table->ObjectId()) + "<@><Z S0 >apr\xE8s");
  TMyyTable* t = f.Table();
  // No header exists until the table is selected.
  EXPECT_EQ(t->Header(), nullptr);
  t->Select();
  ASSERT_NE(t->Header(), nullptr);
  TableHeader& header = *t->Header();
  EXPECT_TRUE(header.Visible());
  // The header is 12 pixels high, as wide as the table, sitting directly above it.
  EXPECT_EQ(header.Bounds(), Rect::Sized(t->Bounds().left, t->Bounds().top - 12, t->Width(), 12));
  const int second = t->CellAt(0, 1)->Width();
  EXPECT_EQ(header.Widths(), (std::vector<int>{100, second}));
  EXPECT_EQ(header.Texts(), (std::vector<std::string>{"100", "10%"}));

  // The fixed column's edge 30 pixels to the right: 30 pixels wider, the table too.
  const Point edge = header.ToRoot({100, 5});
  const int width = t->Width();
  f.Drag(edge, edge + Point{30, 0});
  EXPECT_EQ(TableView(*table).ColumnWidth(0), 100);  // the document's own record is not edited in place
  EXPECT_EQ(TableView(t->BoundObject()).ColumnWidth(0), 130);
  EXPECT_EQ(t->CellAt(0, 0)->Width(), 130);
  EXPECT_EQ(f.UndoCaptions(), std::vector<std::string>{"Modifier la taille des cellules"});
  // The table's percent grows in the ratio of its new width to its old, rounded down by integer
  // division.
  EXPECT_EQ(TableView(t->BoundObject()).WidthPercent(), 100 * (width + 30) / width);
  // A drag that would make the table narrower than 10 pixels changes nothing.
  t->EndColumnDrag(0, t->Width() + 5, 10);
  // The refused drag adds no undo step.
  EXPECT_EQ(f.UndoCaptions().size(), 1u);
  EXPECT_EQ(t->CellAt(0, 0)->Width(), 130);
  f.d().UndoList().Undo();
  EXPECT_EQ(TableView(t->BoundObject()).ColumnWidth(0), 100);
  EXPECT_EQ(t->Width(), width);
  t->Deselect();
  // Deselecting hides the header without destroying it, so the reference stays usable.
  EXPECT_FALSE(header.Visible());
}

}  // namespace
}  // namespace tolvane::testing

namespace tolvane::testing {
namespace {

TEST(Table, ResizedWithItsHandleKeepsItsWidthAsItsRecordDoes) {
  TableFixture f;
  TYKAoggetto* table = f.NewTable(1, 2);
  f.Show("<Z S0 >" + Tag(table->ObjectId()) + "<@><Z S0 >apr\xE8s");
  TMyyTable* t = f.Table();
  // Half of this width is where the drag below takes the right edge.
  const int offered = t->Width();  // a table of 100 percent takes all the text offers
  t->Select();
  const Point grip = t->Group().Handle(8)->ToRoot({2, 2});
  // Checks that the point pressed hits handle 8 and not the table or a cell.
  ASSERT_EQ(f.surface.ControlAt(grip), t->Group().Handle(8));
  f.Drag(grip, {grip.x - offered / 2, grip.y});
  EXPECT_EQ(TableView(t->BoundObject()).WidthPercent(), 50);
  // The width follows from 50 percent of the offered width, within a pixel of rounding.
  EXPECT_NEAR(t->Width(), offered / 2, 1);
  EXPECT_EQ(f.UndoCaptions(), std::vector<std::string>{"Modifier la taille d'un tableau"});
  f.d().UndoList().Undo();
  EXPECT_EQ(TableView(t->BoundObject()).WidthPercent(), 100);
  EXPECT_EQ(t->Width(), offered);

  // A fixed table keeps the pixels it was given.
  TableRecord(t->BoundObject()).SetFixedWidth(200);
  t->Refresh();
  EXPECT_EQ(t->Width(), 200);
  t->Select();
  const Point right = t->Group().Handle(8)->ToRoot({2, 2});
  f.Drag(right, {right.x + 60, right.y});
  // For a fixed table the drag adds its 60 pixels to the fixed width instead of changing a
  // percent.
  EXPECT_EQ(TableView(t->BoundObject()).FixedWidth(), 260);
  EXPECT_EQ(t->Width(), 260);
}

TEST(Table, ABlockOfCellsCopiedAndPastedElsewhere) {
  TableFixture f;
  TYKAoggetto* table = f.NewTable(3, 3);
  f.Show("<Z S0 >" + Tag(table->ObjectId()) +
         TableFixture::CellsOf({"a", "b", "c", "d", "<Y y1 >e<Y >", "f", "g", "h", "i"}));
  TMyyTable* t = f.Table();
  // Rows 1 to 2 and columns 1 to 2, as first and last row then first and last column.
  const Bytes block = t->CopyCells(1, 2, 1, 2);  // e f / h i
  ASSERT_TRUE(t->PasteCells(block, 0, 1, 0, 1));
  auto text = [&](int r, int c) { return t->CellAt(r, c)->Paragraph(0).text; };
  EXPECT_EQ(text(0, 0), "e");
  EXPECT_EQ(text(0, 1), "f");
  EXPECT_EQ(text(1, 0), "h");
  EXPECT_EQ(text(1, 1), "i");
  // The pasted e keeps the format it had in its source cell.
  EXPECT_NE(t->CellAt(0, 0)->Paragraph(0).FontAt(0), nullptr);  // with its format
  // Cells outside the target block keep their text.
  EXPECT_EQ(text(0, 2), "c");
  // A block that does not start as a block is ignored.
  Bytes other = block;
  // Changes only the first byte, the one that marks the data as a block of cells.
  other[0] = 3;
  EXPECT_FALSE(t->PasteCells(other, 0, 1, 0, 1));
  EXPECT_EQ(text(0, 0), "e");
}

}  // namespace
}  // namespace tolvane::testing

namespace tolvane::testing {
namespace {

TEST(Table, SelectedTextDraggedFromACellIntoThePageText) {
  TableFixture f;
  TYKAoggetto* table = f.NewTable(1, 2);
  f.Show("<Z S0 >" + Tag(table->ObjectId()) + TableFixture::CellsOf({"mot", "b"}) + "<Z S0 >fin");
  TMyyTable* t = f.Table();
  TYKAbox& page = *dynamic_cast<TYKAbox*>(&f.surface.TextBox()->AsControl());
  TYKAbox& cell = *t->CellAt(0, 0);
  cell.SetFocus();
  cell.SelectRange({0, 0}, {0, 3});
  // Pressing inside the selection at character 1 starts a drag instead of a new selection.
  const CharPosition inside = cell.PositionOf(0, 1);
  const int own = page.FirstOwn();
  const CharPosition target = page.PositionOf(own + 1, 3);  // after "fin"
  const Point press = cell.ToRoot({inside.x + 1, inside.y + 2});
  const Point drop = page.ToRoot({target.x + 1, target.y + 2});
  f.surface.SendMouseDown(press);
  // The first move of 10 pixels starts the drag before it reaches the drop point.
  f.surface.SendMouseMove(press + Point{10, 10});
  f.surface.SendMouseMove(drop);
  f.surface.SendMouseUp(drop);
  // The text is moved, not copied: the cell is left empty.
  EXPECT_EQ(cell.Paragraph(0).text, "");
  EXPECT_EQ(page.Paragraph(own + 1).text, "finmot");
  EXPECT_EQ(f.UndoCaptions().front(), "Ins\xC3\xA9rtion Drag/Drop");
  // The drop is two undo steps, undone together.
  f.d().UndoList().Undo(2);
  EXPECT_EQ(cell.Paragraph(0).text, "mot");
  EXPECT_EQ(page.Paragraph(own + 1).text, "fin");

  // The table with its cells selected in the page text never goes into itself.
  page.SetFocus();
  // The selection runs from the table's paragraph to the first character after it, so it holds the
  // table and its cells.
  page.SelectRange({own, 0}, {own + 1, 1});
  const CharPosition selectedF = page.PositionOf(own + 1, 0);
  const CharPosition intoCell = t->CellAt(0, 1)->PositionOf(0, 1);
  const Point from = page.ToRoot({selectedF.x + 1, selectedF.y + 2});
  // The drop point lies in cell (0, 1), which is inside the table being dragged.
  const Point into = t->CellAt(0, 1)->ToRoot({intoCell.x, intoCell.y + 2});
  f.surface.SendMouseDown(from);
  f.surface.SendMouseMove(from + Point{10, 0});
  f.surface.SendMouseMove(into);
  f.surface.SendMouseUp(into);
  EXPECT_EQ(t->CellAt(0, 1)->Paragraph(0).text, "b");
  // The refused drop adds no undo step and leaves the cell's text as it was.
  EXPECT_EQ(f.UndoCaptions().size(), 0u);
  EXPECT_TRUE(page.HasSelection());  // it was a drag, refused; a click would have collapsed it
}

}  // namespace
}  // namespace tolvane::testing
