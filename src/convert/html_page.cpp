/*
 * Builds the HTML text of one exported page, and of the small page that forwards a page's own file
 * name to it. WritePage resets the per-page fields of the shared HtmlExportContext, then writes
 * the head metadata. It renders the body into a separate string first, because the body's links,
 * pictures and frame set add the script flags, head entries and rollovers that the head must still
 * include. Only then does it write the scripts and collected head entries, close the head, and
 * append the body, the rollover preloads and the watermark. WriteBody writes the body tag and then
 * the page text through HtmlTextWriter and an object writer.
 */
#include "convert/html_page.h"

#include "common/ansi.h"
#include "common/file_names.h"
#include "convert/html_filters.h"
#include "convert/html_frameset.h"
#include "convert/html_objects.h"
#include "convert/html_references.h"
#include "model/document.h"
#include "model/object.h"

namespace tolvane {
namespace {

// Written first by both WritePage and WriteRedirectPage, before the html element.
constexpr const char* kDoctype = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n";
// Put on the body tag as a w3c attribute in every writer mode except 3.
constexpr const char* kValidator = "https://validator.w3.org/";

// A document name fit for an HTML comment: no "--" and no ">".
std::string CommentSafe(std::string text) {
  // Each '>' becomes '_', so a document name cannot end the surrounding comment early.
  for (auto& c : text)
    if (c == '>') c = '_';
  // Replacing the first dash of a pair and searching again from the same spot also breaks longer
  // runs: "a---b" becomes "a_--b", then "a__-b".
  for (size_t p = text.find("--"); p != std::string::npos; p = text.find("--", p)) text[p] = '_';
  return text;
}

// Returns empty for an empty view or one made only of blanks, tabs, CR and LF; otherwise the span
// from the first to the last other character, so " x y\n" gives "x y".
std::string Trimmed(std::string_view t) {
  size_t a = t.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  size_t b = t.find_last_not_of(" \t\r\n");
  return std::string(t.substr(a, b - a + 1));
}

}  // namespace

// The id and the name are joined by ';', and the name goes through CommentSafe because both page
// writers place the mark inside an HTML comment.
std::string PageOriginMark(TYKAset& doc, int32_t pageId) {
  return "pagTolvane=\"" + std::to_string(pageId) + ";" + CommentSafe(ExtractFileName(doc.YKAFileName())) + "\"";
}

// A caption starting with '{' loses everything up to and including the first '}', so "{x}Home"
// gives "Home". With no '}', the caption stays whole.
std::string HtmlPageWriter::Title(const TYKAtesto& page) {
  std::string name = page.ObjectCaption();
  if (!name.empty() && name[0] == '{') {
    if (size_t close = name.find('}'); close != std::string::npos) name = name.substr(close + 1);
  }
  return name;
}

// The page's own field is used unless it holds -1, in which case the document header's field is
// used; any other negative id means none. The result must be a live HTML page other than the page
// itself, so a page is never its own header or footer.
const TYKAtesto* HtmlPageWriter::SharedPage(const TYKAtesto& page, size_t pageField, size_t docField) const {
  int32_t id = page.I32(pageField);
  if (id == -1) id = doc_.header().I32(docField);
  if (id < 0) return nullptr;
  const TYKAoggetto* o = doc_.FindObject(id);
  if (!o || o->Kind() != testoHtml || o->IsFree() || o == &page) return nullptr;
  return static_cast<const TYKAtesto*>(o);
}

// part chooses the output: kBodyWhole and kBodyTagOnly write the body tag, and every part except
// kBodyTagOnly writes the page text. inFrame allows the frame-set reload script. Writer mode 3
// leaves out the validator, colour and base output.
void HtmlPageWriter::WriteBody(std::string& out, int part, bool inFrame, HtmlExportContext& context,
                               const TYKAtesto* page) {
  // A missing or deleted page writes nothing, not even a body tag.
  if (!page || page->IsFree()) return;
  const int mode = context.writerMode;
  if (part == kBodyWhole || part == kBodyTagOnly) {
    out += "<body";
    if (mode != 3) out += std::string(" w3c=\"") + kValidator + "\"";
    const int32_t margin = doc_.GlobalMargin();
    // -1 means no global margin; any other value goes into all six margin attributes alike.
    if (margin != -1) {
      const std::string m = std::to_string(margin);
      for (const char* a : {"marginheight", "marginwidth", "topmargin", "leftmargin", "rightmargin", "bottommargin"})
        out += std::string(" ") + a + "=" + m;
    }
    const TYKAoggetto* picture = doc_.ObjectAt(immagine, page->I32(page_rec::kBackgroundPicture));
    if (picture && !picture->IsFree()) {
      const std::string file = naming_.UrlOf(*picture, mode);
      const int32_t bmode = page->I32(page_rec::kBackgroundMode);
      // Only values 0 to 3 count: bit 0 fixes the picture and bit 1 shows it once. So 3 gives a
      // style with no-repeat and fixed attachment, 1 gives the background attribute plus a
      // fixed-attachment style, and a value outside 0..3 gives a plain tiled background.
      const bool fixed = bmode >= 0 && bmode <= 3 && (bmode & 1), once = bmode >= 0 && bmode <= 3 && (bmode & 2);
      if (once) {
        out += " style=\"background-image: url(" + file + "); background-repeat: no-repeat;";
        if (fixed) out += " background-attachment: fixed;";
        out += "\"";
      } else {
        out += " background=\"" + file + "\"";
        if (fixed) out += " style=\"background-attachment: fixed;\"";
      }
      context.AddResource(picture);
    }
    if (mode != 3) {
      // Colours are stored as I32 and passed to RgbHex as unsigned; RgbHex writes the low byte
      // first.
      out += " text=\"#" + RgbHex(static_cast<uint32_t>(page->I32(page_rec::kTextColour))) + "\" link=\"#" +
             RgbHex(static_cast<uint32_t>(page->I32(page_rec::kLinkColour))) + "\" vlink=\"#" +
             RgbHex(static_cast<uint32_t>(page->I32(page_rec::kFollowedColour))) + "\" bgcolor=\"#" +
             RgbHex(static_cast<uint32_t>(page->I32(page_rec::kBackgroundColour))) + "\"";
    }
    out += ">\n";
    if (mode != 3) out += "<base target=\"_top\"/>\n";
  }
  // Only in writer mode 1, for text written with inFrame, and only when the page's
  // only-in-frame-set byte is non-zero. When the window's name equals the top window's name, the
  // page is shown alone, and the script loads the page's mode-0 URL instead.
  if (inFrame && mode == 1 && page->U8(page_export_rec::kOnlyInFrameSet) != 0)
    out += "<script language=javascript>\n<!--\nif(self.name==top.name){\nlocation.href=\"" +
           naming_.UrlOf(*page, 0) + "\"\n}\n// -->\n</script>\n";
  // With kBodyTagOnly the call ends after the tag; WritePage then writes the header's text and the
  // page's text in later calls.
  if (part == kBodyTagOnly) return;
  HtmlTextWriter text(doc_, options_, naming_, context);
  // A factory given to the constructor replaces the default HtmlObjectWriter. Either writer gets
  // the same HtmlTextWriter, so objects share its link and font state.
  std::unique_ptr<HtmlTextWriter::ObjectWriter> objects =
      objects_ ? objects_(text) : std::make_unique<HtmlObjectWriter>(text);
  text.WriteText(ContentText(*page), out, objects.get());
  // The factory may return null, and then no end-of-body output is written.
  if (objects) objects->EndOfBody(out);
}

// The context's per-page fields are reset first, because the body writers below add script flags,
// head entries and rollovers that belong to this page alone.
std::string HtmlPageWriter::WritePage(const TYKAtesto& page, HtmlExportContext& context) {
  const int mode = context.writerMode;
  context.page = &page;
  context.pageIndex = page.Slot();
  context.scripts = 0;
  context.headEntries.clear();
  context.rollovers.clear();

  std::string out = kDoctype;
  out += "<html><head>\n";
  const std::string charSet = doc_.CharSet();
  // An empty character set writes no content-type meta. Mode 3 declares XHTML in UTF-8 whatever
  // the set is.
  if (!charSet.empty()) {
    if (mode == 3) out += "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=utf-8\"/>\n";
    else out += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + HtmlText(charSet) + "\"/>\n";
  }
  const std::string title = Title(page);
  // The titleprefix document property goes before the title, both escaped. An empty title writes
  // no title element, even when a prefix exists.
  if (!title.empty()) out += "<title>" + HtmlText(doc_.ReadDocProperty("titleprefix")) + HtmlText(title) + "\n</title>\n";
  if (options_.metaKeywords) {
    bool any = false;
    // Keyword ids lie 4 bytes apart from kKeywords, and any id that is not a live keyword is
    // skipped. The meta element opens at the first match, and every word, the last one included,
    // is followed by a comma.
    for (int k = 0; k < page_rec::kKeywordCount; ++k) {
      const TYKAoggetto* word = doc_.FindObject(page.I32(page_rec::kKeywords + 4 * static_cast<size_t>(k)));
      if (!word || word->Kind() != keyword || word->IsFree()) continue;
      if (!any) out += "<meta name=\"keywords\" content=\"";
      any = true;
      out += HtmlText(word->ObjectCaption()) + ",";
    }
    if (any) out += "\"/>\n";
  }
  // A live HTML page set as the next scene gives a refresh meta with the record's delay, pointing
  // to that page's mode-0 URL.
  const TYKAoggetto* next = doc_.FindObject(page.I32(page_rec::kNextScene));
  if (next && next->Kind() == testoHtml && !next->IsFree())
    out += "<meta http-equiv=\"refresh\" content=\"" + std::to_string(page.U16(page_export_rec::kNextSceneDelay)) +
           ";URL=" + naming_.UrlOf(*next, 0) + "\"/>\n";
  // The author's own head text goes out as written (its markers expanded):
  // that is what it is for.
  out += ExpandReferences(page.AttributeText(), ReferenceScope{doc_, options_, naming_, context, nullptr, {}});
  if (options_.metaTitle && !title.empty()) out += "<meta name=\"title\" content=\"" + HtmlText(title) + "\"/>\n";
  // The comment that lets an import recognise the page names the document by
  // its file name only: exported pages go onto public servers.
  out += "\n<!-- " + PageOriginMark(doc_, page.ObjectId()) + " -->\n<!-- ver3.0 -->\n";
  const std::string authors = doc_.header().Short(hdr::kAuthors, 80);
  if (!authors.empty()) out += "<meta name=\"author\" content=\"" + HtmlText(authors) + "\"/>\n";
  const std::string rights = doc_.header().Short(hdr::kRights, 80);
  if (!rights.empty()) out += "<meta name=\"copyright\" content=\"" + HtmlText(rights) + "\"/>\n";
  out += "<meta name=\"generator\" content=\"Kelmori Tolvane\"/>\r\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\"/>\n<link href=\"" +
         naming_.StyleSheetUrl() + "\" rel=\"stylesheet\" type=\"text/css\"/>\n";

  // The body goes into its own string so the head, finished later, can reflect everything the body
  // asked for.
  std::string body;
  // A page with a frame map is a frameset first; its own text is what
  // browsers without frames show.
  bool frames = false;
  // Frame maps are read only in modes 0 and 3; the other modes write the page's text without its
  // frame set.
  if (mode == 0 || mode == 3) {
    const TYKAoggetto* map = doc_.ObjectAt(mappaFrame, page.I32(page_rec::kFrameSet));
    if (map && !map->IsFree())
      if (auto root = TNonVisCornice::ReadMapObject(*map)) {
        WriteFrameset(*root, body, doc_, naming_, context);
        body += "\n<noframes>\r\n";
        // Assigned rather than or'ed, since the flags were cleared at the start. The shared-file
        // flag makes the head link the external script file.
        context.scripts = script_need::kSharedFile;
        frames = true;
      }
  }
  const TYKAtesto* header = SharedPage(page, page_rec::kHeaderPage, hdr::kHeaderPage);
  const TYKAtesto* footer = SharedPage(page, page_rec::kFooterPage, hdr::kFooterPage);
  // With a header page, the body tag comes from this page, then the header's text, then this
  // page's text. Only the last call passes inFrame, so only this page's own text can carry the
  // reload script. Without a header, one call writes both tag and text.
  if (header) {
    WriteBody(body, kBodyTagOnly, false, context, &page);
    WriteBody(body, kBodyContent, false, context, header);
    WriteBody(body, kBodyContent, true, context, &page);
  } else {
    WriteBody(body, kBodyWhole, true, context, &page);
  }
  // kBodyFooter matches neither tag part, so the footer writes its text with no body tag.
  if (footer) WriteBody(body, kBodyFooter, false, context, footer);

  const uint8_t flags = context.scripts;
  // When the flags are exactly kSharedFile, only the external file is linked. Any other bit also
  // writes an inline script holding just the functions its bits select; for example, kBrowser
  // together with kRollover writes the browser variables and TolvaneF_over.
  if (flags & script_need::kSharedFile)
    out += "<script src=\"" + naming_.ScriptFileUrl() + "\"></script>\n";
  if (flags != 0 && flags != script_need::kSharedFile) {
    out += "<script language=\"javascript\">\n<!--//\n";
    if (flags & script_need::kBrowser)
      out += "\r\nTolvaneC_bname = navigator.appName;\r\nTolvaneC_bver = parseFloat(navigator.appVersion);\r\n";
    // The rollover block reads TolvaneC_bver, which only the kBrowser block sets; PlacedPicture
    // sets both bits together.
    if (flags & script_need::kRollover)
      out += "\r\nTolvaneC_SensOk ='false';\r\nif (TolvaneC_bver >= 3.0) { TolvaneC_SensOk = 'true' } \r\n\r\n"
             "function TolvaneF_over(img,ref)\r\n{\r\n  if (TolvaneC_SensOk=='true') { document.images[img].src = ref }\r\n}\r\n";
    if (flags & script_need::kOpen)
      out += "\r\nfunction TolvaneF_open(newURL, newName, newFeatures, orgName) \r\n{\r\n"
             "  var remote = open(newURL, newName, newFeatures);\r\n  if (remote.opener == null) remote.opener = window;\r\n"
             "  remote.opener.name = orgName;\r\n}\r\n";
    if (flags & script_need::kPlainOpen)
      out += "\r\nfunction TolvaneF_openB(newURL) \r\n{\r\n  var remote = open(newURL);\r\n}\r\n";
    if (flags & script_need::kClose)
      out += "\r\nfunction TolvaneF_close(finName)\r\n{\r\n  TolvaneC_tmp=open('', finName);\r\n  TolvaneC_tmp.close( );\r\n}\r\n";
    out += "\n//-->\n</script>\n";
  }
  // Each head entry is a block of lines, such as those SpecialLinkAttributes adds for state-10
  // links. Each line ends in CR LF, and a blank line follows each block.
  for (const auto& block : context.headEntries) {
    for (const auto& line : block) out += line + "\r\n";
    out += "\n";
  }
  if (mode != 3) out += "<base target=\"_top\"/>\n";
  out += "</head>\n";
  out += body;
  // Preloads images TolvaneP_0, TolvaneP_1 and so on in list order, but only when TolvaneC_SensOk,
  // set by the head's rollover script, is 'true'.
  if (!context.rollovers.empty()) {
    out += "\n<script language=\"javascript\">\n<!--//\n  if (TolvaneC_SensOk == 'true')\n  {";
    for (size_t n = 0; n < context.rollovers.size(); ++n)
      out += "\n  TolvaneP_" + std::to_string(n) + "= new Image();\n  TolvaneP_" + std::to_string(n) + ".src=\"" +
             naming_.UrlOf(*context.rollovers[n], mode) + "\";";
    out += "\n  }\n//-->\n</script>\r\n";
  }
  // Closes the noframes element opened after the frame set, once the page text that it wraps has
  // been written.
  if (frames) out += "</noframes>";
  // A watermark made only of whitespace is left out.
  if (!Trimmed(watermark).empty()) out += watermark;
  out += "\n</body></html>\r\n";
  // Cleared again, so whatever uses the context next starts with no entries left over from this
  // page.
  context.headEntries.clear();
  context.rollovers.clear();
  return out;
}

// With ownPageNames set, no redirect is written. Otherwise the name is the page's own name or, for
// the cover page with the cover-file-name flag set, the prefix plus "_index" and the page
// extension. It is empty when neither applies.
std::string HtmlPageWriter::RedirectFileName(const TYKAtesto& page) const {
  if (options_.ownPageNames) return {};
  std::string name = FileNaming::OwnPageName(page);
  if (name.empty() && page.ObjectId() == doc_.CoverPage() && doc_.header().U8(hdr::kCoverFileName) != 0)
    name = ContainedPath(naming_.Prefix()) + "_index" + options_.PageExtension();
  // A redirect never takes the place of the page it leads to.
  if (name == naming_.FileNameOf(page, 0)) return {};
  return name;
}

// Writes the page's title, an origin mark tagged REDIR, a zero-delay refresh to the page's mode-0
// URL and a visible link to the same URL, all inside a body that uses the page's background
// picture and colours.
std::string HtmlPageWriter::WriteRedirectPage(const TYKAtesto& page) {
  std::string out = kDoctype;
  out += "<html><head>\n";
  const std::string title = Title(page);
  if (!title.empty()) out += "<title>" + HtmlText(doc_.ReadDocProperty("titleprefix")) + HtmlText(title) + "\n</title>\n";
  out += "<!-- " + PageOriginMark(doc_, page.ObjectId()) + " REDIR -->\n";
  const std::string charSet = doc_.CharSet();
  if (!charSet.empty()) out += "<META http-equiv=\"Content-Type\" content=\"text/html; charset=" + HtmlText(charSet) + "\">\n";
  const std::string target = naming_.UrlOf(page, 0);
  out += "<META HTTP-EQUIV=\"refresh\" CONTENT=\"0;URL=" + target + "\">\n</HEAD>\n<BODY";
  const TYKAoggetto* picture = doc_.ObjectAt(immagine, page.I32(page_rec::kBackgroundPicture));
  // The background picture's URL uses mode 2 here, whatever mode the export uses.
  if (picture && !picture->IsFree()) out += " BACKGROUND=\"" + naming_.UrlOf(*picture, 2) + "\"";
  out += " TEXT=#" + RgbHex(static_cast<uint32_t>(page.I32(page_rec::kTextColour))) +
         " LINK=#" + RgbHex(static_cast<uint32_t>(page.I32(page_rec::kLinkColour))) +
         " VLINK=#" + RgbHex(static_cast<uint32_t>(page.I32(page_rec::kFollowedColour))) +
         " BGCOLOR=#" + RgbHex(static_cast<uint32_t>(page.I32(page_rec::kBackgroundColour))) + ">\n";
  out += "<p><p><p><p><center><A HREF=\"" + target + "\">Chargement en cours...</A></center>\n</BODY></HTML>\n";
  return out;
}

}  // namespace tolvane
