/*
 * Writes the objects that stand in a page's text as HTML. WritePageContent builds an
 * HtmlTextWriter and an HtmlObjectWriter over it, has the text writer call WriteObject for each
 * object it meets, then lets EndOfBody close the open tables and the last form. WriteObject
 * resolves an id to an object in use and dispatches by kind. The per-kind writers share the text
 * writer's document, options, naming and context, plus the writer's own state: cellEmpty_, the
 * table stack and the number of forms started.
 */
#include "convert/html_objects.h"

#include "convert/html_filters.h"
#include "convert/html_objects_internal.h"
#include "model/document.h"
#include "model/form_records.h"
#include "model/object.h"
#include "model/short_records.h"
#include "model/table_records.h"

namespace tolvane {

using namespace html_objects;

namespace {

// A note kept inside "<!-- " and " -->": a "--" in it would end the comment
// early and turn the rest into markup.
std::string CommentSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\0') continue;
    // For example, "a---b" becomes "a- - -b", so no two dashes ever touch.
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += c;
  }
  return out;
}

}  // namespace

std::string BackgroundAttribute(int32_t value, const TYKAset& doc, const FileNaming& naming,
                                HtmlExportContext& context) {
  const auto v = static_cast<uint32_t>(value);
  // Values below 2^24 are plain colours.
  if (v < 0x1000000u) return " bgcolor=\"#" + RgbHex(v) + "\"";
  // Otherwise the top byte must be the picture mark, and the low 24 bits index a picture. Any
  // other top byte gives no attribute.
  if ((v & 0xFF000000u) != kPictureBackground) return {};
  const TYKAoggetto* picture = doc.ObjectAt(immagine, v & 0xFFFFFFu);
  if (!picture || picture->IsFree()) return {};
  context.AddResource(picture);
  return " background=\"" + naming.UrlOf(*picture, context.writerMode) + "\"";
}

std::string WritePageContent(const TYKAtesto& page, TYKAset& doc, const HtmlExportOptions& options,
                             const FileNaming& naming, HtmlExportContext& context) {
  // A freed page gives an empty body.
  if (page.IsFree()) return {};
  HtmlTextWriter text(doc, options, naming, context);
  HtmlObjectWriter objects(text);
  std::string out;
  text.WriteText(ContentText(page), out, &objects);
  objects.EndOfBody(out);
  return out;
}

HtmlObjectWriter::HtmlObjectWriter(HtmlTextWriter& text)
    : text_(text), doc_(text.Document()), options_(text.Options()), naming_(text.Naming()),
      context_(text.Context()), textSeen_(text.TextWritten()) {}

const TYKAoggetto* HtmlObjectWriter::InUse(int32_t id) const {
  // The no-object id and freed objects both read as absent.
  const TYKAoggetto* o = id == kNoObject ? nullptr : doc_.FindObject(id);
  return o && !o->IsFree() ? o : nullptr;
}

void HtmlObjectWriter::SyncCellEmpty(const HtmlTextWriter& text) {
  // Any change in the text writer's count since the last check means text was written, so the
  // current cell is no longer empty.
  if (text.TextWritten() == textSeen_) return;
  textSeen_ = text.TextWritten();
  cellEmpty_ = false;
}

std::string HtmlObjectWriter::Expand(std::string_view text, const TYKAoggetto* sized) {
  ReferenceScope scope{doc_, options_, naming_, context_, sized, pageBody};
  return ExpandReferences(text, scope);
}

std::string HtmlObjectWriter::Extra(const TYKAoggetto& o, const TYKAoggetto* sized) {
  const std::string text = o.AttributeText();
  if (text.empty()) return {};
  const std::string expanded = Expand(text, sized);
  // The leading space lets the result follow another attribute directly. Text that expands to
  // nothing adds nothing.
  return expanded.empty() ? std::string() : " " + expanded;
}

void HtmlObjectWriter::WriteObject(uint32_t id, std::string& out, HtmlTextWriter& text) {
  // Text written before this object must count before the object itself is judged.
  SyncCellEmpty(text);
  const TYKAoggetto* o = InUse(static_cast<int32_t>(id));
  if (!o) return;
  switch (o->Kind()) {
    case immagine:
    case mappaClic:
      // Resources never stand in a text; one message per body is enough to say so.
      if (!misplacedShown_) doc_.messages().ShowError("bug: ogg immagine non deve + esser presente qui");
      misplacedShown_ = true;
      return;
    case immagineNew: PlacedPicture(*o, out, text); return;
    case tabellaHtml: Table(*o, out, text); return;
    case inputStat:
      // An input object whose state is the independent-frame kind is written as an iframe.
      if (o->State() == static_cast<uint8_t>(FormFieldType::IndependentFrame)) IndependentFrame(*o, out);
      else FormField(*o, out);
      return;
    case bottoneCGI: Button(*o, out, text); return;
    case inizioForm: FormStart(*o, out); return;
    case multiMedia: Multimedia(*o, out); return;
    case shortObj: ShortObject(*o, out, text); return;
    default: return;
  }
}

void HtmlObjectWriter::EndOfBody(std::string& out) {
  SyncCellEmpty(text_);
  while (!tables_.empty()) EndTable(out, text_);
  if (forms_ > 0) out += "</form>";
}

// ---- short objects

void HtmlObjectWriter::ShortObject(const TYKAoggetto& o, std::string& out, HtmlTextWriter& text) {
  const ShortObjectView s(o);
  switch (s.SubKind()) {
    case ShortObjectKind::Note:
      // A note is written only when asked, and as a comment.
      if (s.WrittenAsComment()) out += "<!-- " + CommentSafe(s.StoredText()) + " -->";
      return;
    case ShortObjectKind::HtmlBlock: out += Expand(o.AttributeText(), nullptr); return;
    case ShortObjectKind::WindowAction: WindowAction(o, out, text); return;
    case ShortObjectKind::Anchor: {
      // An anchor cannot stand inside a link: the link is closed around it.
      const TYKAoggetto* link = text.CurrentLink();
      if (link) text.LinkEnd(out);
      out += "<a name=\"an" + Number(s.AnchorNumber()) + "\"></a>";
      // The same link is reopened after the anchor, so the text that follows stays linked.
      if (link) text.LinkStart(*link, out);
      return;
    }
    default: return;
  }
}

void HtmlObjectWriter::WindowAction(const TYKAoggetto& o, std::string& out, HtmlTextWriter& text) {
  const TYKAoggetto* link = InUse(ShortObjectView(o).LinkId());
  if (!link || link->Kind() != speclink) return;
  const std::string name = AttributeSafe(
      link->ShortString(speclink_rec::kFrameName, static_cast<size_t>(RecordSize(speclink)) - speclink_rec::kFrameName));
  // State 2 opens an empty window by name and closes it again. For example, the name "my win"
  // gives my_win=open('','my win' ).
  if (link->State() == 2) {
    // The name is a script variable here and a window name (a string) there.
    const std::string variable = ScriptIdentifier(name);
    out += "\n<script language=\"javascript\"><!--//\n  " + variable + "=open('','" + ScriptElementString(name) +
           "' );" + "\n  " + variable + ".close( );" + "\n//--></script>\n";
    return;
  }
  // Only the links that open a window of their own do something at load time;
  // the call is the one their link would make, quoted for the element.
  const std::string call = text.WindowOpenScript(*link);
  if (call.empty()) return;
  out += "\n<script language=\"javascript\">\n<!--//\n  " + ScriptIdentifier(name) + "=" + call + "\n//-->" +
         "\n</script>\n";
}

}  // namespace tolvane
