/*
 * Moves the independent-frame settings between a frame's record and plain FrameProperties values.
 * ReadFrameProperties fills the values from a view of the bound record. ApplyFrameProperties
 * refuses a frame that would show the page holding it, takes an undo step, and writes the values
 * through StoreFrameProperties. It then either rebuilds the frame's nested content or lays the
 * frame out again.
 */
#include "objects/frame_properties.h"

#include <algorithm>

#include "model/document.h"
#include "model/form_records.h"
#include "model/object.h"
#include "objects/floating.h"
#include "page/page.h"
#include "platform/messages.h"

namespace tolvane {
namespace {

constexpr int kLargestSide = 32767;
// The name field keeps one byte back, so names are cut to kNameSize - 1 bytes.
constexpr size_t kNameMax = independent_frame_rec::kNameSize - 1;

// Clamps a margin to 0..100 so it fits a byte: 300 becomes 100, -5 becomes 0.
uint8_t Margin(int v) { return static_cast<uint8_t>(std::clamp(v, 0, kFrameMarginMax)); }

}  // namespace

FrameProperties ReadFrameProperties(const TMyyFloating& frame) {
  const IndependentFrameView v(frame.BoundObject());
  FrameProperties p;
  p.shownPage = v.ShownPageId();
  p.sizeInPercent = v.SizeInPercent();
  p.width = v.Width();
  p.height = v.Height();
  // Stored margins above the dialog's range are shown as 100.
  p.marginHeight = std::min<int>(v.MarginHeight(), kFrameMarginMax);
  p.marginWidth = std::min<int>(v.MarginWidth(), kFrameMarginMax);
  // A high byte marks a system colour or none: the dialog starts from the default.
  if (!(v.BorderColour() & 0xFF000000u)) p.borderColour = v.BorderColour();
  p.name = v.Name();
  p.showFrames = v.ShowFrames();
  p.scrolling = v.Scrolling() != 0;
  return p;
}

int32_t HoldingPageOf(const TMyyFloating& frame) {
  const TYKAtesto* page = frame.Page().PageObject();
  // A page that is not yet registered has no id and gives kNoObject, which AcceptShownPage lets
  // through.
  return page && page->IsRegistered() ? page->ObjectId() : kNoObject;
}

bool AcceptShownPage(TYKAset& doc, int32_t holdingPage, int32_t shownPage) {
  // Showing no page is always accepted, even when the holding page is also kNoObject.
  if (shownPage == kNoObject || shownPage != holdingPage) return true;
  doc.messages().ShowError("Impossible d'insérer une page dans elle-même.");
  return false;
}

void StoreFrameProperties(TYKAoggetto& record, const FrameProperties& p, int32_t holdingPage) {
  IndependentFrameRecord rec(record);
  rec.MarkAsFrame();
  rec.SetName(std::string_view(p.name).substr(0, kNameMax));
  rec.SetScrolling(p.scrolling ? 1 : 0);
  rec.SetMarginHeight(Margin(p.marginHeight));
  rec.SetMarginWidth(Margin(p.marginWidth));
  rec.SetBorderColour(p.borderColour & 0xFFFFFFu);
  rec.SetHoldingPageId(holdingPage);
  rec.SetShownPageId(p.shownPage);
  rec.SetShowFrames(p.showFrames);
  rec.SetSizeInPercent(p.sizeInPercent);
  // Both sides are clamped to 1..32767 so they fit the int16 fields.
  rec.SetWidth(static_cast<int16_t>(std::clamp(p.width, 1, kLargestSide)));
  rec.SetHeight(static_cast<int16_t>(std::clamp(p.height, 1, kLargestSide)));
}

bool ApplyFrameProperties(TMyyFloating& frame, const FrameProperties& p) {
  const int32_t holding = HoldingPageOf(frame);
  if (!AcceptShownPage(frame.Document(), holding, p.shownPage)) return false;
  const IndependentFrameView was(frame.BoundObject());
  // Compared before the record changes; only a new page or a new showFrames setting rebuilds the
  // nested content.
  const bool newContent = was.ShownPageId() != p.shownPage || was.ShowFrames() != p.showFrames;
  // The undo step is taken before storing, so it holds the old record.
  frame.MakeUndoStep();
  StoreFrameProperties(frame.BoundObject(), p, holding);
  if (newContent) {
    // The nested workspace is made again to show the new page.
    frame.StoredObjectRestored(-1);
  } else {
    frame.Refresh();
    frame.Layout(frame.AvailableWidth());
    frame.SizeChanged();
  }
  return true;
}

}  // namespace tolvane
