// Placed pictures: the image map of their click zones, the rollover around
// them, and the img element, in the text flow or positioned absolutely.
#include "convert/html_filters.h"
#include "convert/html_objects.h"
#include "convert/html_objects_internal.h"
#include "model/document.h"
#include "model/object.h"
#include "model/picture_records.h"

namespace tolvane {

using namespace html_objects;

namespace {

// Values 0 to 5 map to img align values. Any other value gives null, and then PlacedPicture writes
// no align attribute.
const char* AlignmentName(uint8_t a) {
  static constexpr const char* kNames[] = {"left", "right", "center", "top", "middle", "bottom"};
  return a < 6 ? kNames[a] : nullptr;
}

}  // namespace

// The map name is "ma" plus Hex6 of the placed picture's slot, the same name PlacedPicture puts in
// usemap. Each zone with a live target becomes a rectangle from left,top to left+width,top+height;
// for example, a zone at 10,20 measuring 30 by 40 gives coords "10,20,40,60".
void HtmlObjectWriter::ImageMap(const TYKAoggetto& o, std::string& out, HtmlTextWriter& text) {
  const PlacedPictureView v(o);
  out += "<map name=\"ma" + Hex6(o.Slot()) + "\">\n";
  for (int i = 0; i < placed_picture_rec::kZoneCount; ++i) {
    const PictureZone z = v.Zone(i);
    if (z.target < 0) continue;
    const TYKAoggetto* target = InUse(z.target);
    if (!target) continue;  // a zone whose link was deleted is left out
    if (target->Kind() == genLink) context_.AddResource(target);
    out += "<area coords=\"" + Number(z.left) + "," + Number(z.top) + "," + Number(z.left + z.width) + "," +
           Number(z.top + z.height) + "\" " + text.LinkAttributes(*target);
    // With automaticAlt set, the target's caption is written as both alt and title; an empty
    // caption writes neither.
    const std::string name = options_.automaticAlt ? target->ObjectCaption() : std::string();
    if (!name.empty()) out += " alt=\"" + AttributeSafe(name) + "\"" + " title=\"" + AttributeSafe(name) + "\"";
    out += ">\n";
  }
  out += "</map>\n";
}

// Writes in order the image map, the opening of the rollover link, the img element, and the
// closing tag if this method opened its own link. A missing main picture leaves src empty.
void HtmlObjectWriter::PlacedPicture(const TYKAoggetto& o, std::string& out, HtmlTextWriter& text) {
  const PlacedPictureView v(o);
  cellEmpty_ = false;
  const int mode = context_.writerMode;
  const TYKAoggetto* picture = PictureResource(doc_, v.PictureSlot());
  const TYKAoggetto* lowResolution = PictureResource(doc_, v.LowResolutionSlot());
  const TYKAoggetto* rollover = PictureResource(doc_, v.RolloverSlot());
  for (const TYKAoggetto* p : {picture, lowResolution, rollover}) context_.AddResource(p);
  const std::string file = picture ? naming_.UrlOf(*picture, mode) : std::string();
  // Named after the placed picture: two of them may show the same resource.
  const std::string digits = Hex6(o.Slot());

  const bool map = v.HasMap();
  if (map) ImageMap(o, out, text);

  const TYKAoggetto* link = text.CurrentLink();
  // Inside an open link, the link is closed and written again without its final '>', so the mouse
  // handlers join that same a element. The text writer still counts the link as open and closes it
  // later. With no open link, an a element to the current page is opened here and closed after the
  // img.
  if (rollover) {
    if (link) {
      // The open link takes the rollover handlers: it is reopened with them.
      text.LinkEnd(out);
      std::string reopened;
      text.LinkStart(*link, reopened);
      if (!reopened.empty() && reopened.back() == '>') reopened.pop_back();
      out += reopened;
    } else {
      out += "<a href=\"" + (context_.page ? naming_.UrlOf(*context_.page, 0) : std::string()) + "\"";
    }
    out += " onMouseOver=\"TolvaneF_over('i" + digits + "','" + naming_.UrlOf(*rollover, mode) +
           "');\"" + " onMouseOut=\"TolvaneF_over('i" + digits + "','" + file + "');\" >";
    // The rollover picture is also added once to the list that WritePage preloads at the end of
    // the page.
    context_.scripts |= script_need::kBrowser | script_need::kRollover;
    HtmlExportContext::AddOnce(&context_.rollovers, rollover);
  }

  out += "<img src=\"" + file + "\"";
  if (mode != 3) {
    out += " border=\"" + Number(v.Border()) + "\"";
    // A free-placed picture is positioned absolutely, each coordinate in percent or pixels
    // according to its own flag; otherwise its alignment, if valid, is written. Mode 3 writes none
    // of these, nor the border.
    if (v.IsFree()) {
      out += " style=\"position:absolute;left:" + Number(v.Left()) + (v.LeftInPercent() ? "%" : "px") +
             ";top:" + Number(v.Top()) + (v.TopInPercent() ? "%;\"" : "px;\"");
    } else if (const char* name = AlignmentName(v.Alignment())) {
      out += std::string(" align=\"") + name + "\"";
    }
  }
  const std::string alt = v.AltText();
  if (!alt.empty()) out += " alt=\"" + AttributeSafe(alt) + "\"";
  else if (mode == 3) out += " alt=\"unspecified\"";
  if (rollover) out += " name=\"i" + digits + "\"";
  if (map) out += " usemap=\"#ma" + digits + "\"";
  if (lowResolution) out += " lowsrc=\"" + naming_.UrlOf(*lowResolution, mode) + "\"";
  out += " width=\"" + Number(v.DisplayWidth()) + "\" height=\"" + Number(v.DisplayHeight()) + "\"" + Extra(o) + " />";
  if (rollover && !link) out += "</a>";
}

}  // namespace tolvane
