/*
 * TMyyTable keeps a table's cells as a grid of text boxes (cells_, one vector of column boxes per
 * row) beside the table's stored record. It reads and writes the cell texts in the markup stream,
 * lays the cells out through the nested Cells adapter, and shows a column header while selected.
 * It also edits rows, columns, backgrounds and blocks of cells as undo steps. Layout runs
 * FitToWidth, then LayoutTo, then LayoutTable; offered_ holds the width the text last offered and
 * layoutWidth_ the width last laid out, with -1 in either meaning not yet. The flags laying_ and
 * reading_ block re-entry, and textless_ and cellsGiven_ decide when cells get empty texts and
 * whether WriteCells may write the short "<@>" form.
 */
#include "objects/table.h"

#include <algorithm>
#include <map>

#include "model/document.h"
#include "model/object.h"
#include "model/table_records.h"
#include "objects/table_undo.h"
#include "page/page.h"
#include "page/selection_stream.h"
#include "platform/messages.h"
#include "richtext/markup_writer.h"
#include "richtext/text_box.h"
#include "richtext/text_box_host.h"
#include "richtext/text_paint.h"
#include "richtext/text_reader.h"

namespace tolvane {
namespace {

// Rows are stored in a byte by SetRecordSize, so 255 is the most the record can hold.
constexpr int kMaxRows = 255;
// The percent weight ShiftColumns gives each inserted column.
constexpr int kNewColumnWeight = 10;
// Background codes below this limit are colours, with the RGB in their low 24 bits.
constexpr uint32_t kColourLimit = 0x02000000;

// Cell text ends at the end of the bytes or at a NUL.
bool AtTextEnd(std::string_view bytes, size_t pos) { return pos >= bytes.size() || bytes[pos] == '\0'; }


// A cell is a text box that shows no handles of its own: editing one
// selects its table.
class TableCell : public TYKAbox {
 public:
  using TYKAbox::TYKAbox;
  // Both overrides are empty, so a cell never shows selection handles of its own.
  void Select() override {}
  void Deselect() override {}
};

}  // namespace

// The table's cells as the layout sees them.
class TMyyTable::Cells : public TableCells {
 public:
  // A Cells object lives only for one LayoutTo call and works directly on the table's boxes.
  Cells(TMyyTable& table, int padding) : t_(table), padding_(padding) {}
  int LayOut(int row, int column, int width) override {
    // A cell is always given at least 1 pixel. The width it reports back can be larger when its
    // content cannot shrink to what it was given.
    Box(row, column).SetLayoutWidth(std::max(width, 1));
    return CellWidth(row, column);
  }
  // A cell never laid out has no width yet, not one of 0: a column whose
  // share is 0 must still lay its cells out (at least a pixel wide).
  int GivenWidth(int row, int column) const override {
    const int given = Box(row, column).LayoutWidth();
    return given > 0 ? given : -1;
  }
  int CellWidth(int row, int column) const override {
    const TYKAbox& b = Box(row, column);
    // A cell is never narrower than its content needs, even if layout gave it less.
    return std::max(b.LayoutWidth(), b.NeededWidth());
  }
  // A negative text height counts as 0, and the padding is added once per cell.
  int CellHeight(int row, int column) const override { return std::max(Box(row, column).TextHeight(), 0) + padding_; }
  void Place(int row, int column, int x, int y, int width, int height) override {
    Box(row, column).SetBounds(Rect::Sized(x, y, width, height));
  }

 private:
  // There is no bounds check here; LayoutTable is trusted to pass row and column numbers inside
  // the grid.
  TYKAbox& Box(int row, int column) const { return *t_.cells_[static_cast<size_t>(row)][static_cast<size_t>(column)]; }
  TMyyTable& t_;
  int padding_;
};

TMyyTable::TMyyTable(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : TMyyVisual(object, page, services) {}

TMyyTable::~TMyyTable() {
  header_.reset();
  // The cells go with the table; nothing they report on the way reaches it.
  laying_ = true;
  // The extent callbacks capture this table, so they are cleared before the cells outlive it.
  for (auto& row : cells_)
    for (TYKAbox* cell : row) cell->onExtentChanged = nullptr;
}

// ---- building

TYKAbox* TMyyTable::NewCell(int index, bool withText) {
  TYKApage& page = Page();
  // The cell is created through Adopt, and DestroyCell later deletes it directly.
  auto* cell = static_cast<TYKAbox*>(Adopt(std::make_unique<TableCell>(page.Markup())));
  cell->SetCellBox(true);
  cell->SetFollowTextHeight(false);
  cell->SetTextHost(&page.BoxHost());
  cell->SetPreview(Preview());
  // Without text the box has no paragraphs until GiveEmptyTexts or ReadCells loads them.
  if (withText) cell->LoadParagraphs({});
  TYKAundoIndiciList& controls = page.ControlIndex();
  // A non-negative index puts the cell back at a known place in the page's control index, as
  // RestoreState needs; otherwise it gets a new registration.
  if (index >= 0) controls.PutControl(cell, index);
  else controls.RegisterControl(cell);
  TYKApage* owner = &page;
  // The callback captures the page, not the table, so it still works after the table is gone.
  cell->onDestroyed = [owner](Control* gone) {
    owner->ForgetObject(gone);
    owner->ControlIndex().Forget(gone);
  };
  // The callback captures this table; DestroyCell and the destructor clear it.
  cell->onExtentChanged = [this] { CellExtentChanged(); };
  return cell;
}

void TMyyTable::DestroyCell(TYKAbox* cell) {
  // The objects in its text leave with it (an undo step can bring them back).
  std::vector<MarkupObject*> objects;
  for (int i = 0; i < cell->ParagraphCount(); ++i)
    for (MarkupObject* o : cell->Paragraph(i).objects)
      if (o) objects.push_back(o);
  // The objects inside the text are reported before the box is deleted, while their paragraphs
  // still exist.
  if (!objects.empty()) Page().BoxHost().ObjectsRemoved(*cell, objects);
  // Clearing the callback first keeps the deletion from relaying a table that is in the middle of
  // changing its grid.
  cell->onExtentChanged = nullptr;
  delete cell;
}

void TMyyTable::Build() {
  // laying_ stays set while cells are destroyed and made, so no extent change triggers a layout of
  // a half-built grid.
  laying_ = true;
  for (auto& row : cells_)
    for (TYKAbox* cell : row) DestroyCell(cell);
  cells_.clear();
  const TableView view(*StoredObject());
  // Negative stored counts are read as 0.
  const int rows = std::max(view.Rows(), 0), columns = std::max(view.Columns(), 0);
  cells_.assign(static_cast<size_t>(rows), {});
  // Their texts come with the markup that names the table, or else empty
  // when it is first laid out.
  for (auto& row : cells_)
    for (int c = 0; c < columns; ++c) row.push_back(NewCell(-1, false));
  // textless_ is true only when at least one cell exists; those cells have no paragraphs yet.
  textless_ = rows * columns > 0;
  backgrounds_ = view.CellBackgrounds();
  laying_ = false;
  ApplyBackgrounds();
  // Setting both to -1 makes the next FitToWidth lay the table out even at an unchanged width.
  layoutWidth_ = offered_ = -1;
}

void TMyyTable::Refresh() {
  backgrounds_ = TableView(*StoredObject()).CellBackgrounds();
  ApplyBackgrounds();
  // Only a table that was already offered a width is laid out again. Clearing both widths gets
  // past FitToWidth's early return for the same width.
  if (offered_ > 0) {
    const Rect before = Bounds();
    layoutWidth_ = -1;
    const int w = offered_;
    offered_ = -1;
    FitToWidth(w);
    Relaid(before);
  }
}

void TMyyTable::SetPreview(bool preview) {
  TMyyVisual::SetPreview(preview);
  for (auto& row : cells_)
    for (TYKAbox* cell : row) cell->SetPreview(preview);
}

void TMyyTable::SetInactive(bool inactive) {
  TMyyVisual::SetInactive(inactive);
  for (auto& row : cells_)
    for (TYKAbox* cell : row) cell->SetInactive(inactive);
}

// ---- markup

size_t TMyyTable::ReadCells(std::string_view bytes, size_t pos) {
  if (reading_) return pos;  // named again inside its own cells: hostile text, no cells there
  reading_ = true;
  // Cells read again as they stand (the table's text put back by undo) are
  // not given anew: a table read as "<@>" stays so while they are empty.
  bool given = textless_;
  // The read position is clamped to the end of the bytes, so a position past the end just gives
  // every cell an empty text.
  size_t at = std::min(pos, bytes.size());
  for (auto& row : cells_)
    for (TYKAbox* cell : row) {
      // The old text is captured only while no cell has yet counted as changed, because afterwards
      // the comparison cannot change the result.
      const std::string before = given ? std::string() : CellText(*cell);
      ParagraphList read;
      // At the end of the text the cell loads an empty list. Otherwise ReadCellParagraphs moves
      // `at` past the cell's markup, so the next cell starts where this one ended.
      if (!AtTextEnd(bytes, at)) ReadCellParagraphs(read, bytes, at, Page().Markup());
      cell->LoadParagraphs(std::move(read));
      // Cells start out given when the table was textless. Otherwise a cell counts as given only
      // if its read text differs from what it held before.
      given = given || CellText(*cell) != before;
    }
  reading_ = false;
  // cellsGiven_ is only ever set here, never cleared.
  if (given) cellsGiven_ = true;
  textless_ = false;
  offered_ = -1;  // laid out again when the text places it
  return at;
}

std::string TMyyTable::CellText(const TYKAbox& cell) const {
  std::string out;
  // Only the cell's own paragraphs are written, and "<T>" closes each cell, so concatenated cells
  // keep their boundaries. This form is also what WriteCells compares against kEmptyCellText.
  for (int i = cell.FirstOwn(); i < cell.EndOwn(); ++i) WriteWholeParagraph(cell.Paragraph(i), out, kWriteFull);
  out += "<T>";
  return out;
}

void TMyyTable::GiveEmptyTexts() const {
  if (!textless_) return;
  // The method is const but loads paragraphs into cells and clears textless_. Cells that already
  // have paragraphs are left alone.
  textless_ = false;
  for (const auto& row : cells_)
    for (TYKAbox* cell : row)
      if (cell->ParagraphCount() == 0) cell->LoadParagraphs({});
}

void TMyyTable::WriteCells(std::string& out) const {
  GiveEmptyTexts();
  // A table whose cells never held anything says so in three bytes, as it was read.
  const auto pristine = [this] {
    return std::all_of(cells_.begin(), cells_.end(), [this](const auto& row) {
      return std::all_of(row.begin(), row.end(), [this](const TYKAbox* c) { return CellText(*c) == kEmptyCellText; });
    });
  };
  // The short form is written only when no cell was ever given text and every cell still holds the
  // empty cell text. Any other table writes every cell's text in row order.
  if (!cellsGiven_ && pristine()) {
    out += "<@>";
    return;
  }
  for (const auto& row : cells_)
    for (const TYKAbox* cell : row) out += CellText(*cell);
}

void TMyyTable::LoadCellText(TYKAbox& cell, std::string_view markup) {
  ParagraphList read;
  size_t pos = 0;
  // Parsing starts at the beginning of the markup; whatever follows the first cell is ignored.
  ReadCellParagraphs(read, markup, pos, Page().Markup());
  cell.LoadParagraphs(std::move(read));
}

// ---- layout

std::vector<TableColumn> TMyyTable::ColumnModel() const {
  const TableView view(*StoredObject());
  std::vector<TableColumn> columns(static_cast<size_t>(Columns()));
  // One entry per column, giving its kind and its stored width.
  for (int c = 0; c < Columns(); ++c) columns[static_cast<size_t>(c)] = {view.ColumnKind(c), view.ColumnWidth(c)};
  return columns;
}

bool TMyyTable::InCell() const {
  // A table whose parent box is a table cell is nested inside another table.
  const auto* box = dynamic_cast<const TYKAbox*>(Parent());
  return box && box->IsCellBox();
}

void TMyyTable::FitToWidth(int available) {
  if (laying_ || reading_) return;
  // The same offer again is skipped only once a layout has happened.
  if (available == offered_ && layoutWidth_ >= 0) return;
  offered_ = available;
  const TableView view(*StoredObject());
  int width;
  if (view.WidthInPercent()) {
    const int percent = view.WidthPercent();
    // A percent over 100 inside a cell is capped at the width offered. Otherwise 50 percent of 600
    // gives 300; the 64-bit product keeps large widths from overflowing.
    width = percent > 100 && InCell() ? available : static_cast<int>(int64_t{available} * percent / 100);
  } else {
    // A width of at least 30 that was laid out by a drag or resize is kept over the record's fixed
    // width. Below 30, including the unset -1, the fixed width is used.
    width = layoutWidth_ >= 30 ? layoutWidth_ : view.FixedWidth();
  }
  LayoutTo(width);
}

void TMyyTable::Layout(int availableWidth) {
  TMyyVisual::Layout(availableWidth);
  // Only a free table fits itself here, and only once it has a positive available width.
  if (Free() && AvailableWidth() > 0) FitToWidth(AvailableWidth());
}

void TMyyTable::LayoutTo(int width) {
  // Every cell gets paragraphs first, so all of them can be measured.
  GiveEmptyTexts();
  const TableView view(*StoredObject());
  // laying_ is set around LayoutTable, so cell extents that change while it runs do not start a
  // nested layout.
  laying_ = true;
  Cells cells(*this, view.Padding());
  geometry_ = LayoutTable(cells, Rows(), ColumnModel(), view.Spacing(), width);
  laying_ = false;
  layoutWidth_ = width;
  const Rect b = Bounds();
  // The table keeps at least a 1 x 1 size even when the layout comes out empty.
  SetBounds(Rect::Sized(b.left, b.top, std::max(geometry_.width, 1), std::max(geometry_.height, 1)));
  RefreshHeader();
}

// ---- the column header

void TMyyTable::SetSelected(bool selected) {
  TMyyVisual::SetSelected(selected);
  // The header appears only if the base class actually took the selection.
  const bool shown = selected && Selected();
  if (!shown) {
    if (header_) header_->SetVisible(false);
    return;
  }
  // The header is created on the first selection, then kept and only hidden afterwards.
  if (!header_) header_ = std::make_unique<TableHeader>(*this);
  RefreshHeader();
  PlaceHeader();
  header_->SetVisible(true);
  header_->BringToFront();
}

void TMyyTable::BoundsChanged() {
  TMyyVisual::BoundsChanged();
  PlaceHeader();
}

void TMyyTable::PlaceHeader() {
  if (!header_) return;
  if (header_->Parent() != Parent()) header_->SetParent(Parent());
  const Rect b = Bounds();
  // The header sits in the table's parent, just above the table, with the table's width.
  header_->SetBounds(Rect::Sized(b.left, b.top - TableHeader::kHeight, b.Width(), TableHeader::kHeight));
}

void TMyyTable::RefreshHeader() {
  if (!header_) return;
  const TableView view(*StoredObject());
  const std::vector<TableColumn> model = ColumnModel();
  std::vector<int> widths;
  std::vector<std::string> texts;
  for (size_t c = 0; c < model.size(); ++c) {
    // Before the first layout, geometry_ may have fewer widths than the model has columns; those
    // columns show as 0. Each header section also includes the cell spacing.
    const int w = c < geometry_.columnWidths.size() ? geometry_.columnWidths[c] : 0;
    widths.push_back(w + view.Spacing());
    texts.push_back(HeaderText(model[c], w));
  }
  header_->SetSections(std::move(widths), std::move(texts));
}

void TMyyTable::BeginColumnDrag() {
  // The focused cell and its caret are remembered so EndColumnDrag can put them back after the
  // relayout.
  dragCell_ = FocusedCell();
  if (dragCell_) {
    dragCaret_ = dragCell_->Caret();
    dragCell_->HideCaret();
  }
}

void TMyyTable::EndColumnDrag(int column, int oldWidth, int newWidth) {
  TYKAbox* cell = dragCell_;
  dragCell_ = nullptr;
  const int width = Width();
  // The table grows or shrinks by the column's change: a 400-wide table whose column goes from 100
  // to 150 aims at 450.
  const int target = width + newWidth - oldWidth;
  // Drags that change nothing, would leave the table under 10 pixels, or name no existing column
  // are dropped before any undo step is taken.
  if (newWidth == oldWidth || target < 10 || column < 0 || column >= Columns() || width <= 0) return;
  RecordStep("Modifier la taille des cellules");
  TableRecord record(*StoredObject());
  if (record.WidthInPercent()) {
    // A percent table width scales with the target: 50 percent at 400 becomes 50 * 450 / 400 = 56.
    // It is capped at 100 inside a cell and at 255 elsewhere, to fit a byte.
    int percent = static_cast<int>(int64_t{record.WidthPercent()} * target / width);
    percent = std::clamp(percent, 1, InCell() ? 100 : 255);
    record.SetPercentWidth(static_cast<uint8_t>(percent));
  }
  const ColumnWidthKind kind = record.ColumnKind(column);
  const int stored = record.ColumnWidth(column);
  if (kind == ColumnWidthKind::Pixels) {
    // A pixel column adds the drag's change to its stored width, kept within 1 to 32767.
    record.SetColumn(column, kind, static_cast<int16_t>(std::clamp(stored + newWidth - oldWidth, 1, 32767)));
  } else if (kind == ColumnWidthKind::Free) {
    // A free column becomes a pixel column. The spacing is taken off because the dragged header
    // section includes it.
    record.SetColumn(column, ColumnWidthKind::Pixels, static_cast<int16_t>(std::clamp(newWidth - record.Spacing(), 1, 32767)));
  } else {
    int64_t sum = 0;
    for (const TableColumn& c : ColumnModel())
      if (c.kind == ColumnWidthKind::Percent) sum += std::max(c.width, 0);
    // The weight is solved so the percent columns fill the target. With a percent sum of 100, a
    // stored weight of 40, a width of 400 and a target of 450: 450 * 100 / 400 + 40 - 100 = 52. A
    // result of 0 or less leaves the weight as it was.
    const int64_t weight = int64_t{target} * sum / width + stored - sum;
    if (weight > 0) record.SetColumn(column, kind, static_cast<int16_t>(std::min<int64_t>(weight, 32767)));
  }
  const Rect before = Bounds();
  LayoutTo(target);
  Relaid(before);
  // The cell that had the focus before the drag gets its caret back and keeps the focus.
  if (cell) {
    cell->SetCaret(dragCaret_);
    cell->SetFocus();
    cell->ShowCaret();
  }
}

void TMyyTable::CellExtentChanged() {
  // Extent changes are ignored during layout or reading, with no cells, and before the first
  // layout.
  if (laying_ || reading_ || cells_.empty() || layoutWidth_ < 0) return;
  const Rect before = Bounds();
  LayoutTo(layoutWidth_);
  Relaid(before);
}

void TMyyTable::Relaid(const Rect& before) {
  const Rect now = Bounds();
  // Only a change of size matters. An inline table then reflows the paragraph that holds it; a
  // free table needs nothing more.
  if (now.Width() == before.Width() && now.Height() == before.Height()) return;
  if (!Free()) RelayInlineParagraph(FindInlineParagraph());
}


// ---- backgrounds

void TMyyTable::ApplyBackgrounds() {
  const TableView view(*StoredObject());
  const int columns = Columns();
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < columns; ++c) {
      TYKAbox& cell = *cells_[static_cast<size_t>(r)][static_cast<size_t>(c)];
      // Backgrounds are stored row by row: cell (r, c) is entry r * columns + c, and entries
      // missing at the end count as no background.
      const size_t k = static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
      const int32_t code = k < backgrounds_.size() ? backgrounds_[k] : kNoBackground;
      const auto u = static_cast<uint32_t>(code);
      cell.backgroundPicture = {};
      // Each cell is reset to no background before a colour or picture is chosen, so an old value
      // never lingers.
      cell.noBackground = true;
      if (code != kNoBackground && u < kColourLimit) {
        cell.noBackground = false;
        cell.backgroundColour = u & 0xFFFFFF;
      } else if ((u & 0xFF000000u) == kPictureBackground) {
        cell.backgroundPicture = LoadBackgroundPicture(Document(), static_cast<int32_t>(u & 0xFFFFFF));
      }
      // Padding and border come from the record and are set again on every cell each time.
      cell.SetCellPadding(view.Padding());
      cell.borderWidth = view.Border();
      cell.Invalidate();
    }
  Invalidate();
}

int32_t TMyyTable::CellBackground(int row, int column) const {
  const size_t k = static_cast<size_t>(row) * static_cast<size_t>(Columns()) + static_cast<size_t>(column);
  // Any position outside the grid, or past the stored list, reads as no background.
  return row >= 0 && column >= 0 && row < Rows() && column < Columns() && k < backgrounds_.size() ? backgrounds_[k]
                                                                                                  : kNoBackground;
}

void TMyyTable::SetCellBackground(int row, int column, int32_t background) {
  if (row < 0 || column < 0 || row >= Rows() || column >= Columns()) return;
  // The list is first padded to the full grid, so writing any cell inside the grid stays in
  // bounds.
  backgrounds_.resize(static_cast<size_t>(Rows()) * static_cast<size_t>(Columns()), kNoBackground);
  backgrounds_[static_cast<size_t>(row) * static_cast<size_t>(Columns()) + static_cast<size_t>(column)] = background;
}

void TMyyTable::StoreCellBackgrounds() {
  backgrounds_.resize(static_cast<size_t>(Rows()) * static_cast<size_t>(Columns()), kNoBackground);
  TableRecord(*StoredObject()).SetCellBackgrounds(backgrounds_);
}

void TMyyTable::SetRecordSize() {
  // Row and column counts are narrowed to bytes. kMaxRows and kMaxColumns keep them in range.
  TableRecord(*StoredObject()).SetSize(static_cast<uint8_t>(Rows()), static_cast<uint8_t>(Columns()));
}

// ---- painting

void TMyyTable::Paint(Canvas& canvas) {
  const TableView view(*StoredObject());
  const Rect r = ClientRect();
  const auto background = static_cast<uint32_t>(view.Background());
  // The table's own background follows the same code rules as a cell's, except that 0xFFFFFFFF
  // means none. A bevel is drawn only when the border is above 0.
  if (background != 0xFFFFFFFFu && background < kColourLimit) {
    canvas.FillRect(r, background & 0xFFFFFF);
  } else if ((background & 0xFF000000u) == kPictureBackground) {
    const TiledPicture picture = LoadBackgroundPicture(Document(), static_cast<int32_t>(background & 0xFFFFFF));
    if (picture.HasTiles()) DrawTiles(canvas, picture, r, {0, 0}, false);
  }
  if (view.Border() > 0) PaintBevel(canvas, r, view.Border(), true);
}

// ---- the grid

TYKAbox* TMyyTable::CellAt(int row, int column) const {
  if (row < 0 || column < 0 || row >= Rows() || column >= Columns()) return nullptr;
  // Any cell handed out already has paragraphs.
  GiveEmptyTexts();
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

bool TMyyTable::FindCell(const TYKAbox& cell, int& row, int& column) const {
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < Columns(); ++c)
      if (cells_[static_cast<size_t>(r)][static_cast<size_t>(c)] == &cell) {
        row = r;
        column = c;
        return true;
      }
  return false;
}

TYKAbox* TMyyTable::NextCell(int row, int column, int move) const {
  // An empty grid gives null. Otherwise the start is clamped into the grid first.
  const int R = Rows(), C = Columns();
  if (R == 0 || C == 0) return nullptr;
  row = std::clamp(row, 0, R - 1);
  column = std::clamp(column, 0, C - 1);
  // Move codes: 1 steps back a cell, wrapping to the end of the row above; 2 steps forward,
  // wrapping to the start of the row below; 3 and 4 go up and down, stopping at the edge. 5 goes
  // to the last cell, 6 and 8 to the first, 7 to the first cell of the last row, and any other
  // code stays put. With 3 columns, (1, 0) and code 1 give (0, 2), while the first cell and code 1
  // give that same cell.
  switch (move) {
    case 1:
      if (column > 0) --column;
      else if (row > 0) --row, column = C - 1;
      break;
    case 2:
      if (column < C - 1) ++column;
      else if (row < R - 1) ++row, column = 0;
      break;
    case 3: row = std::max(row - 1, 0); break;
    case 4: row = std::min(row + 1, R - 1); break;
    case 5: row = R - 1, column = C - 1; break;
    case 6:
    case 8: row = 0, column = 0; break;
    case 7: row = R - 1, column = 0; break;
    default: break;
  }
  return CellAt(row, column);
}

TYKAbox* TMyyTable::FocusedCell() const {
  for (const auto& row : cells_)
    for (TYKAbox* cell : row)
      if (cell->Focused()) return cell;
  return nullptr;
}

void TMyyTable::Focus(TYKAbox* cell, bool atEnd) {
  // A cell without paragraphs cannot take a caret and is skipped.
  if (!cell || cell->ParagraphCount() == 0) return;
  const int last = cell->ParagraphCount() - 1;
  cell->SetCaret(atEnd ? TextPoint{last, static_cast<int>(cell->Paragraph(last).text.size())} : TextPoint{0, 0});
  cell->SetFocus();
  cell->ShowCaret();
}

// The start given to NextCell does not matter, because codes 5 and 6 jump to fixed corners.
TYKAbox* TMyyTable::EdgeCell(bool last) { return NextCell(0, 0, last ? 5 : 6); }

bool TMyyTable::MoveFromCell(TYKAbox& cell, int code) {
  int row = 0, column = 0;
  // Only arrow codes 1 to 4 are handled, and only for cells of this table.
  if (code < 1 || code > 4 || !FindCell(cell, row, column)) return false;
  const bool forward = code == 2 || code == 4;
  TYKAbox* next = NextCell(row, column, code);
  if (next && next != &cell) {
    cell.HideCaret();
    // A cell entered from behind gets the caret at its end, and one entered from ahead gets it at
    // its start.
    Focus(next, !forward);
    return true;
  }
  // No neighbour that way: out of the table, before or after its paragraph.
  TYKAbox* box = InlineBox();
  const int paragraph = FindInlineParagraph();
  if (!box || paragraph < 0) return false;
  // Leaving forward goes to the start of the next paragraph of the host text, or to the end of the
  // table's own paragraph when it is the last. Leaving backward goes to the end of the previous
  // paragraph, or to the start of the table's own paragraph.
  TextPoint to{paragraph, forward ? static_cast<int>(box->Paragraph(paragraph).text.size()) : 0};
  if (forward && paragraph + 1 < box->EndOwn()) to = {paragraph + 1, 0};
  if (!forward && paragraph - 1 >= box->FirstOwn())
    to = {paragraph - 1, static_cast<int>(box->Paragraph(paragraph - 1).text.size())};
  cell.HideCaret();
  box->SetCaret(to);
  box->SetFocus();
  box->ShowCaret();
  return true;
}

bool TMyyTable::TabFromCell(TYKAbox& cell, bool back) {
  int row = 0, column = 0;
  if (!FindCell(cell, row, column)) return false;
  TYKAbox* next = NextCell(row, column, back ? 1 : 2);
  // At the table's edge Tab still returns true, so the key is used up without leaving the table.
  if (!next || next == &cell) return true;
  cell.HideCaret();
  const int last = next->ParagraphCount() - 1;
  next->SetFocus();
  // The next cell's whole text is selected. The caret is shown only when that selection is empty.
  next->SelectRange({0, 0}, {last, static_cast<int>(next->Paragraph(last).text.size())});
  if (!next->HasSelection()) next->ShowCaret();
  return true;
}

void TMyyTable::EndResize() {
  // The new width is kept as the record keeps it: a percent of what the
  // text offers, or pixels.
  TableRecord record(*StoredObject());
  const int width = Width();
  if (record.WidthInPercent()) {
    const int available = offered_ > 0 ? offered_ : std::max(width, 1);
    // The new width becomes a percent of the width last offered: 300 of 600 gives 50. It is capped
    // at 100 inside a cell and at 255 elsewhere.
    int percent = static_cast<int>(int64_t{width} * 100 / available);
    percent = std::clamp(percent, 1, InCell() ? 100 : 255);
    record.SetPercentWidth(static_cast<uint8_t>(percent));
    // Both widths are cleared so the layout runs again from the new percent.
    layoutWidth_ = -1;
    const int offered = offered_;
    offered_ = -1;
    FitToWidth(offered > 0 ? offered : width);
  } else {
    // A fixed width is stored in 16 bits, clamped to 1 to 32767.
    record.SetFixedWidth(static_cast<int16_t>(std::clamp(width, 1, 32767)));
    LayoutTo(width);
  }
  TMyyVisual::EndResize();
}

// ---- rows and columns

// The kinds and widths of the record's columns from `from` on move `by`
// places: right (the new columns get a percent weight), or left (the
// columns past the last get an empty entry).
static void ShiftColumns(TableRecord& record, int from, int by) {
  std::vector<TableColumn> model;
  // All kMaxColumns entries are read, not only the columns in use.
  for (int c = 0; c < TMyyTable::kMaxColumns; ++c) model.push_back({record.ColumnKind(c), record.ColumnWidth(c)});
  std::vector<TableColumn> shifted = model;
  for (int c = from; c < TMyyTable::kMaxColumns; ++c) {
    const int source = c - by;
    // Example from 1 by 2: columns 1 and 2 become new percent columns and column 3 takes the old
    // column 1. By -2 from 1: column 1 takes the old column 3, and the last two entries become
    // empty.
    if (by > 0 && c < from + by) shifted[static_cast<size_t>(c)] = {ColumnWidthKind::Percent, kNewColumnWeight};
    else if (source >= from && source < TMyyTable::kMaxColumns) shifted[static_cast<size_t>(c)] = model[static_cast<size_t>(source)];
    else shifted[static_cast<size_t>(c)] = TableColumn{};
  }
  for (int c = 0; c < TMyyTable::kMaxColumns; ++c)
    record.SetColumn(c, shifted[static_cast<size_t>(c)].kind, static_cast<int16_t>(shifted[static_cast<size_t>(c)].width));
}

void TMyyTable::GridChanged(TYKAbox* focus) {
  // The record takes the new size and backgrounds before the cells are painted and laid out. The
  // table is laid out at its last width, or at its current width if it was never laid out.
  SetRecordSize();
  StoreCellBackgrounds();
  ApplyBackgrounds();
  const Rect before = Bounds();
  LayoutTo(layoutWidth_ >= 0 ? layoutWidth_ : Width());
  Relaid(before);
  if (focus) Focus(focus, false);
}

void TMyyTable::RecordStep(const std::string& caption) { RecordUndo(*this, caption); }

bool TMyyTable::AddColumns(int pos, int count) {
  if (count < 1) return false;
  RecordStep("Ajouter colonnes");
  if (Columns() + count > kMaxColumns) {
    Document().messages().ShowWarning("Il numero massimo di colonne \xC3\xA8 limitato.");
    return false;
  }
  const int columns = Columns();
  pos = std::clamp(pos, 0, columns);
  std::vector<int32_t> backgrounds;
  for (int r = 0; r < Rows(); ++r) {
    auto& row = cells_[static_cast<size_t>(r)];
    for (int c = 0; c < columns; ++c) backgrounds.push_back(CellBackground(r, c));
    // In each row, the new empty entries go in before the row's last columns - pos entries. With 3
    // columns, pos 1 and count 2, [a b c] becomes [a - - b c].
    backgrounds.insert(backgrounds.end() - (columns - pos), static_cast<size_t>(count), kNoBackground);
    // The new boxes are inserted at the same place, so cells_ and backgrounds_ stay in step.
    for (int k = 0; k < count; ++k) row.insert(row.begin() + pos + k, NewCell());
  }
  backgrounds_ = std::move(backgrounds);
  TableRecord record(*StoredObject());
  ShiftColumns(record, pos, count);
  // The grid now differs from anything "<@>" could bring back, so every cell's text gets written.
  cellsGiven_ = true;
  GridChanged(CellAt(0, pos));
  return true;
}

bool TMyyTable::AddRows(int pos, int count) {
  if (count < 1) return false;
  RecordStep("Ajouter lignes");
  if (Rows() + count > kMaxRows) {
    Document().messages().ShowWarning("Un tableau a au plus 255 lignes.");
    return false;
  }
  const int columns = Columns();
  pos = std::clamp(pos, 0, Rows());
  backgrounds_.resize(static_cast<size_t>(Rows()) * static_cast<size_t>(columns), kNoBackground);
  // The list is padded to the full grid, then count rows of empty entries go in at row pos.
  backgrounds_.insert(backgrounds_.begin() + static_cast<std::ptrdiff_t>(pos) * columns,
                      static_cast<size_t>(count) * static_cast<size_t>(columns), kNoBackground);
  for (int k = 0; k < count; ++k) {
    std::vector<TYKAbox*> row;
    for (int c = 0; c < columns; ++c) row.push_back(NewCell());
    cells_.insert(cells_.begin() + pos + k, std::move(row));
  }
  cellsGiven_ = true;
  GridChanged(CellAt(pos, 0));
  return true;
}

bool TMyyTable::DeleteRows(int first, int last) {
  const int rows = Rows(), columns = Columns();
  // At least one row must stay, so a range covering every row is refused.
  if (first < 0 || last >= rows || first > last || last - first + 1 >= rows) return false;
  RecordStep("Effacer lignes");
  // The focus moves to the same column in the row after the range, or before it.
  int focusRow = -1, focusColumn = 0;
  if (TYKAbox* focused = FocusedCell()) {
    int r = 0;
    FindCell(*focused, r, focusColumn);
    // The focus goes to the first row after the range, which moves up to `first`, or to the row
    // before the range when nothing follows it.
    if (r >= first && r <= last) focusRow = last + 1 < rows ? first : first - 1;
  }
  // Cells are destroyed before their rows leave the grid, so their objects are reported while
  // still reachable.
  for (int r = first; r <= last; ++r)
    for (TYKAbox* cell : cells_[static_cast<size_t>(r)]) DestroyCell(cell);
  cells_.erase(cells_.begin() + first, cells_.begin() + last + 1);
  backgrounds_.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns), kNoBackground);
  backgrounds_.erase(backgrounds_.begin() + static_cast<std::ptrdiff_t>(first) * columns,
                     backgrounds_.begin() + static_cast<std::ptrdiff_t>(last + 1) * columns);
  GridChanged(focusRow >= 0 ? CellAt(focusRow, focusColumn) : nullptr);
  return true;
}

bool TMyyTable::DeleteColumns(int first, int last) {
  const int rows = Rows(), columns = Columns();
  if (first < 0 || last >= columns || first > last || last - first + 1 >= columns) return false;
  RecordStep("Effacer colonnes");
  int focusRow = -1, focusColumn = 0;
  if (TYKAbox* focused = FocusedCell()) {
    int c = 0;
    FindCell(*focused, focusRow, c);
    // The focused cell is refocused only when its column was deleted; otherwise focusRow goes back
    // to -1 and the focus is left alone.
    if (c >= first && c <= last) focusColumn = last + 1 < columns ? first : first - 1;
    else focusRow = -1;
  }
  std::vector<int32_t> backgrounds;
  for (int r = 0; r < rows; ++r) {
    auto& row = cells_[static_cast<size_t>(r)];
    for (int c = first; c <= last; ++c) DestroyCell(row[static_cast<size_t>(c)]);
    row.erase(row.begin() + first, row.begin() + last + 1);
    for (int c = 0; c < columns; ++c)
      if (c < first || c > last) backgrounds.push_back(CellBackground(r, c));
  }
  backgrounds_ = std::move(backgrounds);
  const int count = last - first + 1;
  TableRecord record(*StoredObject());
  // The column entries past the range move left over the deleted ones.
  ShiftColumns(record, first, -count);
  GridChanged(focusRow >= 0 ? CellAt(focusRow, focusColumn) : nullptr);
  return true;
}

// ---- blocks of cells

Bytes TMyyTable::CopyCells(int firstRow, int lastRow, int firstColumn, int lastColumn) const {
  Bytes out;
  ByteWriter w(out);
  // Block layout: the 32-bit word 4, then one selection stream for each cell of the range in row
  // order, then the word 0.
  w.I32(4);
  for (int r = std::max(firstRow, 0); r <= lastRow && r < Rows(); ++r)
    for (int c = std::max(firstColumn, 0); c <= lastColumn && c < Columns(); ++c) {
      TYKAbox& cell = *cells_[static_cast<size_t>(r)][static_cast<size_t>(c)];
      const TextPoint anchor = cell.Anchor(), caret = cell.Caret();
      const int last = cell.ParagraphCount() - 1;
      // Each cell's whole text is selected only while its stream is written; its own selection is
      // then put back.
      cell.SelectRange({0, 0}, {last, static_cast<int>(cell.Paragraph(last).text.size())});
      const SelectionStream s = WriteSelectionStream(Page(), cell, true);
      cell.SelectRange(anchor, caret);
      w.Raw(s.stream.data(), s.stream.size());
    }
  w.I32(0);
  return out;
}

bool TMyyTable::PasteCells(const Bytes& block, int firstRow, int lastRow, int firstColumn, int lastColumn) {
  ByteReader in(block);
  int32_t head = 0;
  // A block not starting with 4 is refused before any cell changes.
  if (!in.I32(head) || head != 4) return false;
  for (int r = std::max(firstRow, 0); r <= lastRow && r < Rows(); ++r)
    for (int c = std::max(firstColumn, 0); c <= lastColumn && c < Columns(); ++c) {
      // A copy of the reader peeks at the next word without consuming it. A 0 there, or no word at
      // all, ends the paste successfully. Source cells beyond the target range are left unread.
      ByteReader probe = in;
      int32_t next = -1;
      if (!probe.I32(next) || next == 0) return true;  // the block ends
      TYKAbox& cell = *cells_[static_cast<size_t>(r)][static_cast<size_t>(c)];
      const int last = cell.ParagraphCount() - 1;
      cell.SelectRange({0, 0}, {last, static_cast<int>(cell.Paragraph(last).text.size())});
      // The pasted stream replaces the cell's whole text. A failure stops the paste, and the cells
      // already pasted keep their new text.
      if (!PasteSelectionStream(Page(), cell, in, "")) return false;
      cellsGiven_ = true;
    }
  return true;
}

// ---- undo

std::unique_ptr<TYKAbackup> TMyyTable::MakeBackup(TYKAset& doc, TYKApage& page, std::vector<int> path,
                                                  const std::string& caption) {
  // Taking a backup marks the page modified.
  page.modified = true;
  return std::make_unique<TableBackup>(doc, std::move(path), CaptureState(), caption);
}

TableState TMyyTable::CaptureState() const {
  // Every cell gets its text first, so each saved text is complete.
  GiveEmptyTexts();
  TableState s;
  StoredObject()->SaveToTransfer(s.record);
  s.rows = Rows();
  s.columns = Columns();
  s.cellsGiven = cellsGiven_;
  for (const auto& row : cells_)
    for (const TYKAbox* cell : row) {
      // Texts and control indexes are saved in the same row order RestoreState reads them back in.
      s.cellTexts.push_back(CellText(*cell));
      s.cellIndexes.push_back(Page().ControlIndex().IndexOf(cell));
    }
  return s;
}

void TMyyTable::RestoreState(const TableState& state) {
  ByteReader in(state.record);
  // If the record cannot be loaded, nothing else is touched.
  if (!StoredObject()->LoadFromTransfer(in)) return;
  const Rect before = Bounds();
  TYKAbox* focused = FocusedCell();
  laying_ = true;
  // Cells that stay keep their boxes, and with them the undo steps of their
  // texts; the others come back at their old places in the control index.
  std::map<int, TYKAbox*> existing;
  // Existing cells are keyed by their control index, so a saved index finds the same box again.
  for (const auto& row : cells_)
    for (TYKAbox* cell : row) existing[Page().ControlIndex().IndexOf(cell)] = cell;
  std::vector<std::vector<TYKAbox*>> grid(static_cast<size_t>(std::max(state.rows, 0)));
  size_t k = 0;
  for (auto& row : grid)
    for (int c = 0; c < state.columns; ++c, ++k) {
      // A saved index that no longer exists makes a new cell at that index; a missing index makes
      // one with a new registration.
      const int index = k < state.cellIndexes.size() ? state.cellIndexes[k] : -1;
      auto it = index >= 0 ? existing.find(index) : existing.end();
      TYKAbox* cell = nullptr;
      if (it != existing.end()) {
        cell = it->second;
        existing.erase(it);
      } else {
        cell = NewCell(index);
      }
      row.push_back(cell);
    }
  // Cells the saved grid does not use are destroyed. The focus is dropped if its cell is among
  // them.
  for (auto& [index, cell] : existing) {
    if (cell == focused) focused = nullptr;
    DestroyCell(cell);
  }
  cells_ = std::move(grid);
  k = 0;
  for (auto& row : cells_)
    for (TYKAbox* cell : row) {
      // Texts are loaded only once the whole grid is built; missing texts load as empty.
      LoadCellText(*cell, k < state.cellTexts.size() ? std::string_view(state.cellTexts[k]) : std::string_view());
      ++k;
    }
  laying_ = false;
  // laying_ is cleared before the relayout below, so FitToWidth is not skipped.
  cellsGiven_ = state.cellsGiven;
  backgrounds_ = TableView(*StoredObject()).CellBackgrounds();
  ApplyBackgrounds();
  layoutWidth_ = -1;
  // The table is laid out again at the width it was last offered, or at its current width.
  const int offered = offered_ > 0 ? offered_ : Width();
  offered_ = -1;
  FitToWidth(offered);
  Relaid(before);
  // If no cell of the table kept the focus, including when none had it, the first cell takes it.
  if (!focused) Focus(CellAt(0, 0), false);
}

}  // namespace tolvane
