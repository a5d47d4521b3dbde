/*
 * Turns the editor's tagged text into HTML. Paragraph tags become div elements with CSS taken from
 * the paragraph style and the tag's own parameters, and font tags become font, b, i, sub and sup
 * elements. Object tags become link starts or objects written by an ObjectWriter, and plain
 * characters are escaped. FontTag only records a font change; WriteFontChange writes it just
 * before the next character, link or object, so a run of font tags yields a single change. The
 * state stack holds what was last written, which the closers and the next change compare against,
 * and the link methods set script flags and resources in the shared HtmlExportContext for
 * WritePage.
 */
#include "convert/html_text.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "convert/html_filters.h"
#include "convert/html_references.h"
#include "convert/site_export.h"
#include "model/document.h"
#include "model/links.h"
#include "model/object.h"
#include "richtext/markup_parameters.h"
#include "richtext/markup_reader.h"
#include "richtext/style_values.h"

namespace tolvane {
namespace {

// Faces in paragraph tags are read up to this limit, while font tags read them without one.
constexpr size_t kParagraphFaceLimit = 20;
// An object tag needs at least this many characters from its '<': '<', '$', eight digits and more.
constexpr size_t kTagLength = 11;

// Any value outside 0 to 3 gives "left".
const char* AlignmentName(int a) {
  static constexpr const char* kNames[] = {"left", "right", "center", "justify"};
  return kNames[a >= 0 && a <= 3 ? a : 0];
}

// Only the low 24 bits of the style colour are kept.
HtmlFont StyleFont(const TYKAoggetto* style) {
  HtmlFont f;
  f.face = StyleFace(style);
  f.size = StyleValue(style, FormatField::Size);
  f.colour = static_cast<uint32_t>(StyleValue(style, FormatField::Colour)) & 0xFFFFFF;
  f.style = static_cast<uint8_t>(StyleValue(style, FormatField::Style));
  f.position = static_cast<uint8_t>(StyleValue(style, FormatField::Position));
  return f;
}

// c, F, s, i, g, y, p as font tags and paragraph tags carry them.
void ReadFontParameters(ParameterReader& r, HtmlFont& f, size_t faceLimit) {
  int32_t n = 0;
  uint32_t c = 0;
  AnsiString face;
  // Each parameter present overrides its field, and any missing one leaves f unchanged.
  if (r.Colour('c', &c)) f.colour = c;
  if (r.Face('F', faceLimit, &face)) f.face = face;
  // Sizes as the editor reads them, so the site shows what the editor shows.
  if (r.Integer('s', &n)) f.size = std::max(ClampFontSize(n), kMinFontSize);
  // Text "1" sets the bit (italic 2, bold 1), and any other text clears it.
  for (auto [letter, bit] : {std::pair{'i', uint8_t{2}}, std::pair{'g', uint8_t{1}}}) {
    std::string_view v;
    if (r.Text(letter, &v)) f.style = v == "1" ? (f.style | bit) : (f.style & ~bit);
  }
  // y replaces the whole style with its low four bits and is read after i and g, so it overrides
  // them.
  if (r.Integer('y', &n)) f.style = static_cast<uint8_t>(n & 15);
  if (r.Integer('p', &n)) f.position = static_cast<uint8_t>(n);
}

// Past "<Z " or "<Y "; a tag closed at once has no parameters to skip into.
size_t ParametersStart(std::string_view markup, size_t pos) {
  // "<Z>" at pos gives pos+2, the '>' itself, so a reader that skips past '>' ends right after the
  // tag; "<Z S3 >" gives pos+3.
  if (pos + 2 < markup.size() && markup[pos + 2] == '>') return pos + 2;
  return std::min(pos + 3, markup.size());
}

bool Bold(const HtmlFont& f) { return f.style & 1; }
bool Italic(const HtmlFont& f) { return f.style & 2; }

// Splits on LF and drops one CR at each line end. Text ending in LF gives a final empty line, and
// empty text gives one empty line. The text itself is returned unchanged.
std::string Lines(const std::string& text, std::vector<std::string>* out) {
  out->clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out->push_back(line);
    if (end == text.size()) break;
    start = end + 1;
  }
  return text;
}

}  // namespace

// Restores the last saved state, or a fresh one when none is saved, but keeps the written style
// and position of the state being left and marks no font tag as open.
void THt2StateList::Pop() {
  const uint8_t style = current_.written.style, position = current_.written.position;
  if (saved_.empty()) {
    current_ = THt2State();
  } else {
    current_ = saved_.back();
    saved_.pop_back();
  }
  current_.written.style = style;
  current_.written.position = position;
  current_.fontTagOpen = false;
}

// The low byte is written first: 0x00336699 gives "996633".
std::string RgbHex(uint32_t colour) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return buf;
}

// Converts pixels to the unit through ppi (96 when ppi is not positive): 0 is cm, 1 mm, 2 in, 3
// pt, 4 pc, and anything else stays px. The result is rounded to a whole number, so 48 px at 96
// ppi gives "36pt" in unit 3 and "1cm" (from 1.27) in unit 0.
std::string CssMeasure(int32_t px, int unit, int ppi) {
  if (ppi <= 0) ppi = 96;
  const double inches = static_cast<double>(px) / ppi;
  double v = px;
  const char* name = "px";
  switch (unit) {
    case 0: v = inches * 2.54, name = "cm"; break;
    case 1: v = inches * 25.4, name = "mm"; break;
    case 2: v = inches, name = "in"; break;
    case 3: v = inches * 72, name = "pt"; break;
    case 4: v = inches * 72 / 6, name = "pc"; break;
    default: break;
  }
  return std::to_string(std::lround(v)) + name;
}

// The style lists only what differs from b, the paragraph font. With oldBrowsers, size, color and
// face attributes are added unless the font is 12-point black Arial. The result is empty when
// there is nothing to write.
std::string FontTagFor(const HtmlFont& f, const HtmlFont& b, bool oldBrowsers) {
  std::string attributes;
  if (oldBrowsers && !(f.size == 12 && f.colour == 0 && AnsiSameText(f.face, "Arial"))) {
    if (f.size != 12) {
      // The first limit at or above the size picks the relative size: 13 gives "+1", 20 gives
      // "+3", and anything above 34 gives "+4". "+0" is not written.
      static constexpr int kLimits[] = {8, 10, 12, 14, 19, 27, 34};
      static constexpr const char* kSizes[] = {"-2", "-1", "+0", "+1", "+2", "+3", "+4"};
      const char* relative = "+4";
      for (size_t i = 0; i < 7; ++i)
        if (kLimits[i] >= f.size) {
          relative = kSizes[i];
          break;
        }
      if (std::string_view(relative) != "+0") attributes += " size=\"" + std::string(relative) + "\"";
    }
    if (f.colour != 0) attributes += " color=\"#" + RgbHex(f.colour) + "\"";
    if (!AnsiSameText(f.face, "Arial")) attributes += " face=\"" + HtmlText(f.face) + "\"";
  }
  std::string style;
  if (f.colour != b.colour) style += "color:#" + RgbHex(f.colour) + ";";
  if (f.face != b.face) style += "font-family:'" + HtmlText(f.face) + "';";
  if (f.size != b.size) style += "font-size:" + std::to_string(f.size) + "pt;";
  // Here bold and italic are only switched off; switching them on is done by the b and i elements
  // that the callers write. Bit 4 gives underline, otherwise bit 8 gives line-through, and
  // otherwise decoration is set to normal.
  if (f.style != b.style) {
    if (Bold(b) && !Bold(f)) style += "font-weight:normal;";
    if (Italic(b) && !Italic(f)) style += "font-style:normal;";
    if ((f.style & 12) != (b.style & 12)) {
      if (f.style & 4) style += "text-decoration:underline;";
      else if (f.style & 8) style += "text-decoration:line-through;";
      else style += "text-decoration:normal;";
    }
  }
  if (style.empty() && attributes.empty()) return {};
  std::string out = "<font";
  if (!style.empty()) out += " style=\"" + style + "\"";
  return out + attributes + ">";
}

HtmlTextWriter::HtmlTextWriter(TYKAset& doc, const HtmlExportOptions& options, const FileNaming& naming,
                               HtmlExportContext& context)
    : doc_(doc), options_(options), naming_(naming), context_(context), messages_(doc.messages()),
      charSet_(!doc.CharSet().empty()) {}

// Closes in the reverse of ParagraphStart's opening order: sub or sup, then i, then b, then font.
std::string HtmlTextWriter::Closers() const {
  const THt2State& s = states_.Current();
  std::string out;
  if (s.written.position == 1) out += "</sub>";
  else if (s.written.position == 2) out += "</sup>";
  if (Italic(s.written)) out += "</i>";
  if (Bold(s.written)) out += "</b>";
  if (s.fontTagOpen) out += "</font>";
  return out;
}

std::string HtmlTextWriter::ParagraphEnd() const {
  // Only a bulleted paragraph opened an item; a numbered one writes its number.
  const bool item = states_.Current().listType == 10 && context_.writerMode != 3;
  return std::string(item ? "</li>" : "") + "</div>\r\n";
}

// Does nothing when no paragraph is open. Otherwise it writes a no-break space, the closers and
// the div end, then clears the open-font and open-paragraph flags.
void HtmlTextWriter::CloseParagraph(std::string& out) {
  if (!paragraphOpen_) return;
  out += "&#160;" + Closers() + ParagraphEnd();
  THt2State& s = states_.Current();
  s.fontTagOpen = false;
  paragraphOpen_ = false;
}

// Returns the position after the paragraph tag. The exact head "<Z S0 f0 >" is skipped with no
// output and leaves any open paragraph as it is.
size_t HtmlTextWriter::ParagraphStart(std::string_view markup, size_t pos, std::string& out) {
  constexpr std::string_view kPageObjectHead = "<Z S0 f0 >";
  if (markup.compare(pos, kPageObjectHead.size(), kPageObjectHead) == 0) return pos + kPageObjectHead.size();
  std::optional<ParameterReader> reader;
  // Kept in an optional because the reader is rebuilt at each later tag tried below.
  reader.emplace(markup, ParametersStart(markup, pos), messages_);
  int32_t slot = -1;
  reader->Integer('S', &slot);
  // The paragraph before is closed in its own state (its list item, its formats).
  CloseParagraph(out);
  if (slot < 0) {
    // A tag that names no style starts no paragraph in the editor: its reader
    // drops all up to the next tag and reads that one, whatever it is, as a
    // paragraph tag (its style three characters in), until one names a style.
    const size_t end = std::min(markup.find('\0'), markup.size());
    if (const size_t at = std::min(pos + 3, markup.size()); at != ParametersStart(markup, pos)) {
      reader.emplace(markup, at, messages_);  // "<Z>": the reader looks past the '>'
      if (!reader->Integer('S', &slot)) slot = -1;
    }
    // Tags are tried in turn until one names a style. Reaching the end of the text or its first
    // NUL drops everything up to there and returns that end, with the previous paragraph already
    // closed.
    while (slot < 0) {
      reader->SkipPast('>');
      const size_t next = reader->pos() < end ? markup.find('<', reader->pos()) : std::string_view::npos;
      if (next == std::string_view::npos || next >= end) return end;
      reader.emplace(markup, std::min(next + 3, markup.size()), messages_);
      if (!reader->Integer('S', &slot)) slot = -1;
    }
  }
  ParameterReader& r = *reader;
  THt2State& s = states_.Current();
  const TYKAoggetto* style = slot >= 0 ? doc_.ObjectAt(stileParagrafo, slot) : nullptr;
  if (slot >= 0 && (!style || style->IsFree())) {
    // As the editor reads it: a slot that holds no style means the first style.
    slot = 0;
    style = doc_.ObjectAt(stileParagrafo, 0);
  }
  // Only a live style replaces the paragraph font and the state's link and layout values;
  // otherwise the previous values stay.
  if (style && !style->IsFree()) {
    paragraphFont_ = StyleFont(style);
    styleLinkSize_ = StyleValue(style, FormatField::LinkSize);
    styleLinkColour_ = static_cast<uint32_t>(StyleValue(style, FormatField::LinkColour)) & 0xFFFFFF;
    styleLinkStyle_ = static_cast<uint8_t>(StyleValue(style, FormatField::LinkStyle));
    s.linkSize = styleLinkSize_;
    s.linkColour = styleLinkColour_;
    s.linkStyle = styleLinkStyle_;
    s.left = StyleValue(style, FormatField::Left);
    s.right = StyleValue(style, FormatField::Right);
    s.top = StyleValue(style, FormatField::Before);
    s.bottom = StyleValue(style, FormatField::After);
    s.lineHeight = StyleValue(style, FormatField::LineHeight);
    s.indent = StyleValue(style, FormatField::Indent);
    s.unit = static_cast<uint8_t>(StyleValue(style, FormatField::Unit));
    s.alignment = static_cast<uint8_t>(StyleValue(style, FormatField::Alignment));
    s.listType = static_cast<uint8_t>(StyleValue(style, FormatField::ListMark));
  }
  // currentStyle_ becomes the class of this div and of the links written inside it.
  if (slot >= 0) currentStyle_ = slot;
  out += "<div";
  // The written font starts as the style's font and is then changed by the tag's own font
  // parameters.
  s.written = paragraphFont_;
  ReadFontParameters(r, s.written, kParagraphFaceLimit);

  std::string css;
  const int ppi = doc_.platform().system.ScreenPixelsPerInch();
  int32_t n = 0;
  uint32_t colour = 0;
  if (r.Integer('P', &n)) {
  }
  if (r.Integer('A', &n)) {
    s.alignment = static_cast<uint8_t>(n);
    css += std::string("text-align: ") + AlignmentName(n) + ";";
  }
  // The state takes any list value, but only 0, 6 and 10 add a list-style-type.
  if (r.Integer('N', &n)) {
    s.listType = static_cast<uint8_t>(n);
    if (n == 0) css += "list-style-type:none;";
    else if (n == 6) css += "list-style-type:decimal;";
    else if (n == 10) css += "list-style-type:disc;";
  }
  // M is read before the measures below, so the unit it sets applies to them.
  if (r.Integer('M', &n)) s.unit = static_cast<uint8_t>(n);
  struct Measure {
    char letter;
    int32_t THt2State::*field;
    const char* property;
  };
  // Each measure present is stored in the state and written in the current unit; for example, l=96
  // with unit 2 at 96 ppi gives "margin-left: 1in;".
  static constexpr Measure kMeasures[] = {
      {'L', &THt2State::lineHeight, "line-height: "}, {'I', &THt2State::indent, "text-indent: "},
      {'l', &THt2State::left, "margin-left: "},       {'r', &THt2State::right, "margin-right: "},
      {'t', &THt2State::top, "margin-top: "},         {'b', &THt2State::bottom, "margin-bottom: "},
  };
  for (const auto& m : kMeasures)
    if (r.Integer(m.letter, &n)) {
      s.*m.field = n;
      css += std::string(m.property) + CssMeasure(n, s.unit, ppi) + ";";
    }
  // Link colour, size and style come from the tag, and its style bits are or'ed onto the style's,
  // so they can add but never remove.
  if (r.Colour('C', &colour)) s.linkColour = colour;
  if (r.Integer('S', &n)) s.linkSize = ClampFontSize(n);
  if (r.Integer('Y', &n)) s.linkStyle = static_cast<uint8_t>(s.linkStyle | n);
  r.SkipPast('>');

  if (s.alignment != 0) out += std::string(" align=\"") + AlignmentName(s.alignment) + "\"";
  out += " class=\"s" + std::to_string(currentStyle_) + "\"";
  out += css.empty() ? std::string(">") : " style=\"" + css + "\">";
  out += "\n";
  // A numbered paragraph writes its counter and then increments it, and any other paragraph resets
  // the counter to 1. Three numbered paragraphs in a row get "1.", "2." and "3.", and a break in
  // the list restarts at 1.
  if (s.listType == 6) {
    out += "<!lisnum>" + std::to_string(listCounter_) + ". <!/lisnum>";
    ++listCounter_;
  } else {
    if (s.listType == 10) out += context_.writerMode == 3 ? "- &#160;" : "<li>";
    listCounter_ = 1;
  }
  // After the div, the font element opens first, then b, i, and sub or sup; Closers undoes them in
  // reverse.
  const std::string tag = FontTagFor(s.written, paragraphFont_, options_.oldBrowsers);
  s.fontTagOpen = !tag.empty();
  out += tag;
  if (Bold(s.written)) out += "<b>";
  if (Italic(s.written)) out += "<i>";
  if (s.written.position == 1) out += "<sub>";
  else if (s.written.position == 2) out += "<sup>";
  paragraphOpen_ = true;
  return r.pos();
}

// Starts from the paragraph font unless a change is already pending, so consecutive font tags add
// up before anything is written.
size_t HtmlTextWriter::FontTag(std::string_view markup, size_t pos) {
  if (!pending_) pendingFont_ = paragraphFont_;
  ParameterReader r(markup, ParametersStart(markup, pos), messages_);
  ReadFontParameters(r, pendingFont_, AnsiString::npos);
  r.SkipPast('>');
  pending_ = true;
  return r.pos();
}

// When no font element is needed and none has to be replaced, only the b, i, sub and sup elements
// that change are closed or opened. Otherwise all of them are closed, the font element is replaced
// if the font differs, and all of them are reopened, which keeps the elements nested.
void HtmlTextWriter::WriteFontChange(std::string& out) {
  if (!pending_) return;
  THt2State& s = states_.Current();
  const HtmlFont& w = s.written;
  const HtmlFont& p = pendingFont_;
  // Position is not part of differs, so a change of sub or sup alone never touches the font
  // element.
  const bool differs = p.colour != w.colour || p.face != w.face || p.size != w.size || p.style != w.style;
  const std::string tag = FontTagFor(p, paragraphFont_, options_.oldBrowsers);
  const bool simple = tag.empty() && !(differs && s.fontTagOpen);
  if (simple) {
    if (Italic(w) && !Italic(p)) out += "</i>";
    if (Bold(w) && !Bold(p)) out += "</b>";
    if (w.position == 1 && p.position != 1) out += "</sub>";
    if (w.position == 2 && p.position != 2) out += "</sup>";
  } else {
    if (Italic(w)) out += "</i>";
    if (Bold(w)) out += "</b>";
    if (w.position == 1) out += "</sub>";
    else if (w.position == 2) out += "</sup>";
  }
  if (differs) {
    if (s.fontTagOpen) out += "</font>";
    s.fontTagOpen = false;
    if (!tag.empty()) {
      out += tag;
      s.fontTagOpen = true;
    }
  }
  if (simple) {
    if (!Bold(w) && Bold(p)) out += "<b>";
    if (!Italic(w) && Italic(p)) out += "<i>";
    if (p.position == 1 && w.position != 1) out += "<sub>";
    if (p.position == 2 && w.position != 2) out += "<sup>";
  } else {
    if (Bold(p)) out += "<b>";
    if (Italic(p)) out += "<i>";
    if (p.position == 1) out += "<sub>";
    else if (p.position == 2) out += "<sup>";
  }
  // The pending font becomes what was written, and the pending change is used up.
  s.written = p;
  pending_ = false;
}

// textWritten_ counts only the characters that produced output.
void HtmlTextWriter::Character(unsigned char c, std::string& out) {
  const size_t before = out.size();
  AppendCharacterToHtml(out, c, charSet_);
  if (out.size() != before) ++textWritten_;
}

void HtmlTextWriter::LinkEnd(std::string& out) {
  if (link_) out += "</a>";
  link_ = nullptr;
}

// Any open link is closed first, so links never nest. The inline style lists only what differs
// from the paragraph style's link colour, size and bold, italic and underline bits.
void HtmlTextWriter::LinkStart(const TYKAoggetto& target, std::string& out) {
  if (link_) out += "</a>";
  if (target.Kind() == genLink) context_.AddResource(&target);
  out += "<a class=\"s" + std::to_string(currentStyle_) + "\" ";
  const THt2State& s = states_.Current();
  std::string css;
  if (s.linkColour != styleLinkColour_) css += "color:#" + RgbHex(s.linkColour) + ";";
  // A link size of 0 or less is never written.
  if (s.linkSize != styleLinkSize_ && s.linkSize > 0) css += "font-size:" + std::to_string(s.linkSize) + "pt;";
  const uint8_t diff = s.linkStyle ^ styleLinkStyle_;
  if (diff & 1) css += (s.linkStyle & 1) ? "font-weight:bold;" : "font-weight:normal;";
  if (diff & 2) css += (s.linkStyle & 2) ? "font-style:italic;" : "font-style:normal;";
  if (diff & 4) css += (s.linkStyle & 4) ? "text-decoration:underline;" : "text-decoration:normal;";
  if (!css.empty()) out += "style=\"" + css + "\" ";
  out += LinkAttributes(target) + ">";
  link_ = &target;
}

// Targets other than special links get an href to their mode-0 URL. Special links get their
// computed attributes followed by the link's own attribute text.
std::string HtmlTextWriter::LinkAttributes(const TYKAoggetto& target) {
  if (target.Kind() != speclink) {
    return "href=\"" + naming_.UrlOf(target, 0) + "\"";
  }
  std::string out = SpecialLinkAttributes(target);
  // The author's own attributes of the link go out as written, markers expanded.
  std::string extra = ExpandReferences(target.AttributeText(), ReferenceScope{doc_, options_, naming_, context_, nullptr, {}});
  if (!extra.empty()) out += " " + extra;
  return out;
}

// The resolved id is used unless it is the link itself, in which case the link's own target field
// is read. Returns null for a missing or deleted target.
const TYKAoggetto* HtmlTextWriter::LinkPage(const TYKAoggetto& link) {
  const int32_t id = ResolveSpecLink(doc_, link.ObjectId());
  const TYKAoggetto* target = doc_.FindObject(id == link.ObjectId() ? link.I32(speclink_rec::kTarget) : id);
  return target && !target->IsFree() ? target : nullptr;
}

// Unless the scope byte asks for the whole page, an HTML target is referenced in mode 1 and
// registered as a secondary page. An anchor of 0 or more appends "#an" and its number, so anchor 3
// ends the URL in "#an3".
std::string HtmlTextWriter::PageReference(const TYKAoggetto& link, const TYKAoggetto& target, int32_t anchor) {
  // A link to "this page" within frames means the frame-content version.
  const bool wholePage = link.U8(speclink_rec::kScope) != 0;
  int mode = 0;
  if (!wholePage && target.Kind() == testoHtml) {
    mode = 1;
    context_.AddSecondaryPage(&target);
  } else if (!wholePage && target.Kind() == genLink) {
    context_.AddResource(&target);
  }
  std::string ref = naming_.UrlOf(target, mode);
  if (anchor >= 0) ref += "#an" + std::to_string(anchor);
  return ref;
}

// Builds the window features from the link's content bytes; unreadable content or fewer than 22
// bytes gives an empty features argument. Bytes 13 and 15 to 21 are on/off flags, and the
// little-endian 16-bit values hold size and position, where kNotSet means absent. With every flag
// zero and every value unset, the result is ",'dependent=0,...,toolbar=0'".
std::string HtmlTextWriter::Features(const TYKAoggetto& link) const {
  Bytes r;
  if (!link.ReadContent(r) || r.size() < 22) return ",''";
  auto i16 = [&](size_t off) { return static_cast<int16_t>(r[off] | (r[off + 1] << 8)); };
  constexpr int16_t kNotSet = -20000;
  std::string f;
  auto add = [&](const char* name, int v) { f += (f.empty() ? "" : ",") + std::string(name) + "=" + std::to_string(v); };
  add("dependent", r[13] ? 1 : 0);
  add("fullscreen", r[15] ? 1 : 0);
  add("location", r[16] ? 1 : 0);
  add("menubar", r[17] ? 1 : 0);
  add("resizable", r[18] ? 1 : 0);
  add("scrollbars", r[19] ? 1 : 0);
  add("status", r[20] ? 1 : 0);
  add("toolbar", r[21] ? 1 : 0);
  if (i16(4) != kNotSet) {
    add("height", i16(6));
    add("width", i16(4));
  }
  if (i16(8) != kNotSet) add("screenX", i16(8));
  if (i16(0) != kNotSet) add("left", i16(2));
  if (i16(8) != kNotSet) add("screenY", i16(10));
  if (i16(0) != kNotSet) add("top", i16(0));
  return ",'" + f + "'";
}

// Calls TolvaneF_open with the target URL, the link's window name, the features, and "Pag" plus
// the page index as the opener's name. inElement selects the quoting and leaves out the
// "javascript:" prefix.
std::string HtmlTextWriter::PopupCall(const TYKAoggetto& link, const TYKAoggetto& target, int32_t anchor,
                                      bool inElement) {
  context_.scripts |= script_need::kOpen;
  const std::string name = AttributeSafe(
      link.ShortString(speclink_rec::kFrameName, static_cast<size_t>(RecordSize(speclink)) - speclink_rec::kFrameName));
  const std::string file = PageReference(link, target, anchor);
  auto quoted = [inElement](std::string_view text) {
    return inElement ? ScriptElementString(text) : ScriptString(text);
  };
  return (inElement ? "" : "javascript:") + std::string("TolvaneF_open('") + quoted(file) + "','" + quoted(name) +
         "'" + Features(link) + ",'Pag" + std::to_string(context_.pageIndex) + "');";
}

// Only special links of state 1 or 6 whose window mode opens a window of their own give a script,
// and only when the target is live; everything else gives empty.
std::string HtmlTextWriter::WindowOpenScript(const TYKAoggetto& link) {
  if (link.Kind() != speclink || (link.State() != 1 && link.State() != 6)) return {};
  // The window modes whose link opens no window of its own (see SpecialLinkAttributes).
  switch (link.U8(speclink_rec::kWindowMode)) {
    case 0:
    case 1:
    case 3:
    case 5:
    case 6: return {};
    default: break;
  }
  const TYKAoggetto* target = LinkPage(link);
  return target ? PopupCall(link, *target, link.I32(speclink_rec::kAnchor), /*inElement=*/true) : std::string();
}

// link.State() chooses the action. Most branches also set the script flag for the function their
// attribute calls, so WritePage includes it. The result is empty when a needed target is missing.
std::string HtmlTextWriter::SpecialLinkAttributes(const TYKAoggetto& link) {
  const std::string name = AttributeSafe(
      link.ShortString(speclink_rec::kFrameName, static_cast<size_t>(RecordSize(speclink)) - speclink_rec::kFrameName));
  const int32_t anchor = link.I32(speclink_rec::kAnchor);
  switch (link.State()) {
    case 1:
    case 6: {  // a page, in a window
      const int mode = link.U8(speclink_rec::kWindowMode);
      // Mode 6 goes to an anchor on the same page and needs no target.
      if (mode == 6) return "href=\"#an" + std::to_string(anchor) + "\" target=_self";
      const TYKAoggetto* target = LinkPage(link);
      if (!target) return {};
      switch (mode) {
        case 0: return "target=\"_self\" href=\"" + PageReference(link, *target, anchor) + "\"";
        case 1: return "target=\"" + name + "\" href=\"" + PageReference(link, *target, anchor) + "\"";
        case 3:
          context_.scripts |= script_need::kPlainOpen;
          // This mode drops the link's anchor from the URL.
          return "href=\"javascript:TolvaneF_openB('" + ScriptString(PageReference(link, *target, -1)) + "');\" target=\"_new\" ";
        case 5: return "href=\"" + PageReference(link, *target, anchor) + "\"";
        // Mode 7 opens the window on mouse-over and writes no href. Modes 2, 4 and those above 7
        // use the popup call as the href.
        case 7: return "onMouseOver=\"" + PopupCall(link, *target, anchor) + "\"";
        default: return "href=\"" + PopupCall(link, *target, anchor) + "\"";
      }
    }
    case 2:
      context_.scripts |= script_need::kClose;
      return "href=\"javascript:TolvaneF_close('" + ScriptString(name) + "');\"";
    case 3:
      context_.scripts |= script_need::kOpen;
      return "href=\"javascript:TolvaneF_open('search-tolvane.htm','tolvanesearch','height=140,width=450,"
             "dependent=0,fullscreen=0,location=0,menubar=0,resizable=0,scrollbars=0,status=0,toolbar=0','Pag" +
             std::to_string(context_.pageIndex) + "');\"";
    case 4:
    case 5: {
      if (!context_.page) return {};
      // States 4 and 5 go to the page before or after the current one. No current page, or no such
      // page, gives no attributes.
      const int32_t slot = link.State() == 4 ? PreviousPage(doc_, context_.page->Slot()) : NextPage(doc_, context_.page->Slot());
      const TYKAoggetto* target = doc_.ObjectAt(testoHtml, slot);
      return target ? "href=\"" + PageReference(link, *target, -1) + "\"" : std::string();
    }
    case 7: {
      context_.scripts |= script_need::kSharedFile;
      std::vector<std::string> lines;
      Lines(ContentText(link), &lines);
      // A cart link reads code, price, currency and description from the first four lines of its
      // text. With fewer than four lines, defaults are used, so slot 7 gives code "auto7", price
      // "0" and currency "$" with an empty description.
      std::string code = "auto" + std::to_string(link.Slot()), price = "0", currency = "$", description;
      if (lines.size() >= 4) {
        code = lines[0];
        price = lines[1];
        currency = lines[2];
        description = lines[3];
      }
      auto arg = [](const std::string& v) {
        std::string out;
        // Double quotes become &quot; so the call stays inside the href attribute.
        for (char c : ScriptText(v)) out += c == '"' ? std::string("&quot;") : std::string(1, c);
        return out;
      };
      return "href=\"javascript:MyAddAndShowCart('" + arg(code) + "','" + arg(price) + "','" + arg(currency) + "','" +
             arg(description) + "',colpari,coldisp)\"";
    }
    case 8: return "href=\"javascript:window.print()\" ";
    // The name "_showprint" prints the current window; any other name prints the window it names.
    case 9: return "href=\"javascript:" + (name == "_showprint" ? std::string("window") : ScriptIdentifier(name)) +
                   ".print()\" ";
    case 10: {
      std::vector<std::string> lines;
      Lines(ContentText(link), &lines);
      std::string text;
      std::vector<std::string> head;
      bool inHead = false;
      // Lines from the third onward are joined into the href until a "$$tolp-future$$" line. After
      // a "$$tolp-heads$$" line they go to the head instead. For example, lines "a", "b", "x",
      // "y", "$$tolp-heads$$", "<meta>" give href "xy" and one head line.
      for (size_t i = 2; i < lines.size() && lines[i] != "$$tolp-future$$"; ++i) {
        if (lines[i] == "$$tolp-heads$$") inHead = true;
        else if (inHead) head.push_back(lines[i]);
        else text += lines[i];
      }
      if (!head.empty()) context_.AddHeadEntry(head);
      return "href=\"" + text + "\"";
    }
    default: return {};
  }
}

// Scans to the end or to the first NUL. Each '<' starts a tag chosen by its second character, and
// unknown tags are skipped through their '>'. At the end, an open paragraph gets its pending font
// change and is then closed.
void HtmlTextWriter::WriteText(std::string_view markup, std::string& out, ObjectWriter* objects) {
  bool inBlanks = false;
  for (size_t pos = 0; pos < markup.size() && markup[pos] != '\0';) {
    const char c = markup[pos];
    if (c == '<') {
      const char next = pos + 1 < markup.size() ? markup[pos + 1] : '\0';
      // The eight characters after "<$" are read as hex digits, with any other character counting
      // as 0. The top byte is the kind, and the whole value, kind included, is the object id
      // looked up. Kinds 0, 1, 2, 3, 7 and 10 start a link to a live object, and other kinds go to
      // the object writer when there is one.
      if (next == '$' && markup.size() - pos >= kTagLength) {
        uint32_t v = 0;
        for (size_t i = 2; i < 10; ++i) {
          const char h = static_cast<char>(markup[pos + i] | 0x20);
          v = v * 16 + static_cast<uint32_t>(h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : 0);
        }
        const uint32_t kind = v >> 24;
        if (kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 7 || kind == 10) {
          const TYKAoggetto* target = doc_.FindObject(static_cast<int32_t>(v));
          if (target && !target->IsFree()) {
            WriteFontChange(out);
            LinkStart(*target, out);
          }
        } else if (objects) {
          WriteFontChange(out);
          objects->WriteObject(v, out, *this);
        }
        size_t end = markup.find('>', pos);
        pos = end == std::string_view::npos ? markup.size() : end + 1;
        continue;
      }
      // "<%" ends the current link.
      if (next == '%') {
        LinkEnd(out);
      } else if (next == 'D' || next == 'F' || next == 'R') {
        // "<D", "<F" and "<R" blocks are dropped through their lowercase closing tag, as in
        // "<D...<d>". Without a closing tag, the rest of the text is dropped.
        const char closing[3] = {'<', static_cast<char>(next - 'A' + 'a'), '>'};
        size_t end = markup.find(std::string_view(closing, 3), pos + 2);
        pos = end == std::string_view::npos ? markup.size() : end + 3;
        continue;
      } else if (next == 'T' && markup.compare(pos, 3, "<T>") == 0) {
        // "<T>" ends a table cell in the object writer and writes nothing without one.
        if (objects) objects->CellEnd(out, *this);
        pos += 3;
        continue;
      } else if (next == 'Y') {
        pos = FontTag(markup, pos);
        continue;
      } else if (next == 'Z') {
        pos = ParagraphStart(markup, pos, out);
        continue;
      }
      size_t end = markup.find('>', pos);
      pos = end == std::string_view::npos ? markup.size() : end + 1;
      continue;
    }
    auto ch = static_cast<unsigned char>(c);
    size_t next = pos;
    // An entity gives the one character the editor reads from it.
    if (c == '&') ch = DecodeEntity(markup, next);
    else ++next;
    WriteFontChange(out);
    if (ch == ' ') {
      if (inBlanks) ch = 160;  // a run of blanks keeps its width
      inBlanks = true;
    } else {
      inBlanks = false;
    }
    // An entity that decodes to 0 writes nothing but still ends a run of blanks.
    if (ch != 0) Character(ch, out);
    pos = next;
  }
  if (paragraphOpen_) {
    WriteFontChange(out);
    CloseParagraph(out);
  }
}

}  // namespace tolvane
