#include "objects/floating.h"

#include <algorithm>

#include "model/document.h"
#include "model/form_records.h"
#include "model/object.h"
#include "page/page.h"
#include "page/page_box.h"

namespace tolvane {
namespace {

constexpr int kLargestSide = 32767;
// A percent with nothing to measure it against.
constexpr int kUnknownSize = 100;
constexpr Colour kInside = 0xFFFFFF, kTitleBand = 0xE8E8E8, kTitleText = 0x000000, kNoteText = 0x808080;
constexpr Colour kDefaultBorder = 0x808080;

// `percent` of `base`; the size of nothing to measure against without either.
int PercentOf(int base, int percent) {
  if (base <= 0 || percent <= 0) return kUnknownSize;
  return static_cast<int>(std::min<int64_t>(int64_t{base} * percent / 100, kLargestSide));
}

// Stored colours with a high byte are system colours or unset: a plain grey stands for them.
Colour BorderColourOf(const IndependentFrameView& view) {
  const uint32_t c = view.BorderColour();
  return (c & 0xFF000000u) ? kDefaultBorder : c;
}

}  // namespace

TMyyFloating::TMyyFloating(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : TMyyVisual(object, page, services) {}

std::string TMyyFloating::ShownPageTitle() const {
  const TYKAoggetto* page = Document().FindObject(IndependentFrameView(BoundObject()).ShownPageId());
  return page && !page->IsFree() && page->Kind() == testoHtml ? page->ObjectCaption() : std::string();
}

void TMyyFloating::Build() {
  delete nested_;
  nested_ = nullptr;
  if (services_.makeNestedWorkspace)
    if (std::unique_ptr<Control> made = services_.makeNestedWorkspace(BoundObject(), Page())) {
      nested_ = Adopt(std::move(made));
      PlaceNested();
    }
  Refresh();
}

void TMyyFloating::Refresh() {
  const std::string title = ShownPageTitle();
  hint_ = title.empty() ? std::string("Cadre ind\xE9pendant") : "Cadre ind\xE9pendant : " + title;
}

bool TMyyFloating::InTableCell() const { return InlineBox() && !dynamic_cast<const PageBox*>(InlineBox()); }

void TMyyFloating::Layout(int availableWidth) {
  TMyyVisual::Layout(availableWidth);
  const IndependentFrameView view(BoundObject());
  int width = view.Width(), height = view.Height();
  if (view.SizeInPercent()) {
    const int available = AvailableWidth() > 0 ? AvailableWidth() : Page().Width();
    const int area = PageAreaHeight();
    const int stored = height;
    width = PercentOf(available, width);
    height = PercentOf(area, height);
    // A cell's rows are as high as the frame asked: the percent never makes it lower.
    if (InTableCell()) height = std::max(height, stored);
  }
  if (width <= 0) width = kDefaultSize;
  if (height <= 0) height = kDefaultSize;
  const Rect b = Bounds();
  SetBounds(Rect::Sized(b.left, b.top, width, height));
}

void TMyyFloating::FitToWidth(int available) {
  if (IndependentFrameView(BoundObject()).SizeInPercent()) Layout(available);
}

void TMyyFloating::SetPreview(bool preview) {
  const bool changed = preview != Preview();
  TMyyVisual::SetPreview(preview);
  // The nested workspace takes the outer one's modes when it is made.
  if (changed && nested_) Build();
}

void TMyyFloating::EndResize() {
  IndependentFrameRecord rec(BoundObject());
  int width = Width(), height = Height();
  if (rec.SizeInPercent()) {
    const Point percent = SizeInPercent(width, height, {rec.Width(), rec.Height()});
    width = percent.x;
    height = percent.y;
  }
  rec.SetWidth(static_cast<int16_t>(std::clamp(width, 1, kLargestSide)));
  rec.SetHeight(static_cast<int16_t>(std::clamp(height, 1, kLargestSide)));
  TMyyVisual::EndResize();
}

void TMyyFloating::BoundsChanged() {
  TMyyVisual::BoundsChanged();
  PlaceNested();
}

void TMyyFloating::PlaceNested() {
  // Inside the one-pixel border.
  if (nested_) nested_->SetBounds(Rect{1, 1, std::max(1, Width() - 1), std::max(1, Height() - 1)});
}

void TMyyFloating::Paint(Canvas& canvas) {
  const Rect r = ClientRect();
  if (services_.dashedFrames) {
    canvas.FrameRect(r, 0x000000, PenStyle::Dotted);
    return;
  }
  const Colour border = BorderColourOf(IndependentFrameView(BoundObject()));
  if (!nested_) {
    // The stand-in: the page's title in a band, and what the area is.
    canvas.FillRect(r, kInside);
    canvas.FillRect(Rect{0, 0, r.right, std::min(r.bottom, kTitleHeight)}, kTitleBand);
    canvas.Line({0, kTitleHeight}, {r.right - 1, kTitleHeight}, border);
    FontSpec font;
    font.face = "Arial";
    font.size = 8;
    font.style = 1;
    font.colour = kTitleText;
    const std::string title = ShownPageTitle();
    canvas.DrawText({5, 13}, font, title.empty() ? std::string("(aucune page)") : title);
    font.style = 0;
    font.colour = kNoteText;
    canvas.DrawText({5, kTitleHeight + 14}, font, "Cadre ind\xE9pendant");
  }
  canvas.FrameRect(r, border);
}

}  // namespace tolvane
