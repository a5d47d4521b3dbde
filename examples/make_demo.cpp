// make_demo OUT.yka
//
// Builds the example hypertext through the engine, as an author would make
// it: pages in chapters, paragraph styles, formats and lists, links between
// pages, to anchors, to a pop-up window, to a web address and a mail address,
// pictures the program draws, keywords, shared header and footer pages, an
// embedded file, sounds, a note for the author and an independent frame.
// Nothing of it is kept in the repository but this program.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/hex_id.h"
#include "hypertext_parts.h"
#include "model/document.h"
#include "model/form_records.h"
#include "model/frame_map.h"
#include "model/media_records.h"
#include "model/picture_records.h"
#include "model/table_records.h"
#include "model/ordered_tree.h"
#include "model/short_records.h"
#include "platform/fakes/silent_messages.h"
#include "platform/memory_settings.h"
#include "platform/pictures/pictures.h"
#include "richtext/style_values.h"
#include "richtext/text_attributes.h"

using namespace tolvane;

using examples::Style;
using examples::Tag;

namespace {


// A picture drawn here: rings of colour, so that the file is small but not flat.
Bitmap Drawing(int w, int h, uint32_t a, uint32_t b) {
  // The bitmap starts with an empty pixel vector, so it is sized to w*h before any write. Pixels
  // are stored row after row, and pixel (x, y) sits at index y*w + x.
  Bitmap bm{w, h, {}};
  bm.pixels.resize(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // d is the distance from the centre. Integer division by 6 gives the ring number, and its
      // parity picks the colour. For example, d = 5 gives ring 0 (even), so colour b; d = 7 gives
      // ring 1 (odd), so colour a. The top byte is set on every pixel whatever a and b hold.
      const double d = std::hypot(x - w / 2.0, y - h / 2.0);
      bm.pixels[static_cast<size_t>(y * w + x)] = 0xFF000000u | ((static_cast<int>(d / 6) % 2) ? a : b);
    }
  return bm;
}

// Opens a paragraph of the given style, named by its slot number rather than its object id,
// followed by its text. A style in slot 3 gives "<Z S3 >text". Paragraphs are joined with no
// separator between them.
std::string P(const TYKAoggetto* style, const std::string& text) { return "<Z S" + std::to_string(style->Slot()) + " >" + text; }

// Makes a special-link object with subKind stored as its state. The target is stored as an object
// id, or -1 when target is null. The anchor always starts at -1 and the scope at 1. The frame name
// goes into a 20-byte short-string field. Callers change the anchor or scope afterwards where they
// need other values.
TYKAoggetto* SpecLink(TYKAset& doc, uint8_t subKind, const TYKAoggetto* target, int mode = 0, const char* name = "Ny") {
  TYKAoggetto* l = doc.CreateObject(speclink);
  l->SetState(subKind);
  l->SetI32(speclink_rec::kTarget, target ? target->ObjectId() : -1);
  l->SetI32(speclink_rec::kAnchor, -1);
  l->SetU8(speclink_rec::kScope, 1);
  l->SetU8(speclink_rec::kWindowMode, static_cast<uint8_t>(mode));
  l->SetShortString(speclink_rec::kFrameName, 20, name);
  return l;
}

}  // namespace

int main(int argc, char** argv) {
  // --form-post URL: the registration form posts its data there (for tests
  // that submit it to a server of their own) instead of mailing it.
  std::string formPost;
  // The option is read only as the first argument and only when exactly one path follows it.
  // Shifting argv and argc by two makes the output path argv[1] again, so the single check below
  // serves both forms. For example, "make_demo --form-post URL out.yka" has argc 4 and ends with
  // argc 2 and argv[1] = "out.yka".
  if (argc == 4 && std::string(argv[1]) == "--form-post") {
    formPost = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo [--form-post URL] OUT.yka\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  // The drawn pictures, the notes and the sound are written to a folder beside the output. A
  // failure of create_directories is ignored here; it shows up later when those files cannot be
  // written.
  const std::filesystem::path work = out.parent_path() / "demo-files";
  std::error_code ec;
  std::filesystem::create_directories(work, ec);

  SilentMessages messages;
  UiHooks ui;
  auto system = MakeHostSystemInfo();
  auto files = MakePosixFileSystem();
  auto random = MakeSeededRandom(7);
  MemorySettings settings;
  // Platform is given these locals, which are declared before doc. Locals are destroyed in reverse
  // order, so they outlive the document.
  TYKAset doc(Platform{messages, ui, *system, *files, *random, settings});
  // New() comes first; the header, prefix and every object below are set on the fresh document it
  // makes.
  doc.New();
  doc.header().SetTitle("Voiles et rivages");
  doc.header().SetShort(hdr::kAuthors, 80, "Atelier Tolvane");
  doc.SetExpPrefix("demo");

  // Styles beyond the two every document has.
  TYKAoggetto* body = Style(doc, "Texte", 11, 0, 0x202020);
  // The arguments are size, style bits, colour and then alignment. bullet and numbered below also
  // pass a list value, 10 and 6.
  TYKAoggetto* title = Style(doc, "Titre", 20, style_bits::kBold, 0x803000, 2);
  TYKAoggetto* bullet = Style(doc, "Liste", 11, 0, 0x202020, 0, 10);
  TYKAoggetto* numbered = Style(doc, "Etapes", 11, 0, 0x202020, 0, 6);
  // Lists hang their marks in the margin they leave, as an author sets them.
  for (TYKAoggetto* list : {bullet, numbered}) {
    // With Left 30 and Indent -18, the first line of each list paragraph starts at 12. That leaves
    // room for the mark to the left of the text that follows.
    SetStyleValue(*list, FormatField::Left, 30);
    SetStyleValue(*list, FormatField::Indent, -18);
  }
  TYKAoggetto* note = Style(doc, "Note", 9, style_bits::kItalic, 0x606060, 1);

  // Pictures drawn here, a GIF and a JPEG.
  const std::string gif = (work / "vague.gif").string(), jpg = (work / "rivage.jpg").string();
  // The || short-circuits, so if the GIF cannot be written the JPEG is not tried. Either failure
  // stops the program before anything is added to the document.
  if (!WriteGif(Drawing(120, 80, 0x3060C0, 0xF0F0FF), gif) || !WriteJpeg(Drawing(160, 100, 0xC08040, 0x4080C0), jpg)) {
    std::fprintf(stderr, "make_demo: the pictures cannot be written in %s\n", work.c_str());
    return 1;
  }
  // Both pictures are read back from the files just written in the work folder. A null result is
  // checked below, together with the embedded file.
  TYKAoggetto* wave = doc.AddPictureFile(gif);
  TYKAoggetto* shore = doc.AddPictureFile(jpg);
  const std::string notes = (work / "programme.txt").string();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before AddEmbeddedFile reads it. The text uses CRLF line ends.
  std::ofstream(notes) << "Programme des sorties\r\nSamedi : la baie\r\nDimanche : le cap\r\n";
  TYKAoggetto* attached = doc.AddEmbeddedFile(notes);
  // One message covers all three failures; it does not say which one failed.
  if (!wave || !shore || !attached) {
    std::fprintf(stderr, "make_demo: the pictures or the file cannot be added\n");
    return 1;
  }
  // The texts tag these placed objects, not the picture records themselves. The click zones
  // further down are also set on wavePlaced.
  TYKAoggetto* wavePlaced = doc.AddImmagineNew(wave);
  TYKAoggetto* shorePlaced = doc.AddImmagineNew(shore);

  // Pages: a cover, chapters of pages, shared header and footer.
  TYKAtesto* header = doc.CreatePage();
  // Captions and texts in this file are written directly as single-byte escapes, with no
  // Utf8ToAnsi conversion as in make_help.
  header->SetCaption("En-t\xEAte");
  TYKAtesto* footer = doc.CreatePage();
  footer->SetCaption("Pied de page");
  const char* names[] = {"Accueil", "Le club", "Les bateaux", "Les sorties", "Le calendrier", "La baie",
                         "Le cap", "Les phares", "Contact", "Inscription", "Glossaire", "Aide"};
  // pages[i] always matches names[i]; the later code relies on this to reuse names[i] as titles.
  std::vector<TYKAtesto*> pages;
  for (const char* n : names) {
    TYKAtesto* p = doc.CreatePage();
    p->SetCaption(n);
    // One group, in this order: previous and next page follow it.
    p->SetI16(page_rec::kGroup, 1);
    // Order is the position in the vector, 0 to 11, all in group 1.
    p->SetI16(page_rec::kOrder, static_cast<int16_t>(pages.size()));
    pages.push_back(p);
  }
  doc.SetCoverPage(pages[0]->ObjectId());
  doc.header().SetI32(hdr::kHeaderPage, header->ObjectId());
  doc.header().SetI32(hdr::kFooterPage, footer->ObjectId());
  for (auto* p : {header, footer}) {
    p->SetI32(page_rec::kHeaderPage, -2);  // the shared pages have none of their own
    p->SetI32(page_rec::kFooterPage, -2);
  }

  // The anchor's value 0 is the number that toAnchor names in its anchor field below.
  TYKAoggetto* anchor = doc.CreateObject(shortObj);
  anchor->SetState(14);
  anchor->SetI32(shortobj_rec::kValue, 0);
  // The registered objects, not the raw address links, are what Tag writes into the contact page.
  TYKAoggetto* web = doc.Register(doc.AddAddressLink("https://www.example.org/voile?club=1&lang=fr"));
  TYKAoggetto* mail = doc.Register(doc.AddAddressLink("mailto:club@example.org"));
  // The pop-up link leads to pages[10], "Glossaire", with window mode 4 and the frame name
  // "glossaire".
  TYKAoggetto* popup = SpecLink(doc, 1, pages[10], 4, "glossaire");
  // This link leads to "Les phares", where the anchor tag sits in the page's second body
  // paragraph.
  TYKAoggetto* toAnchor = SpecLink(doc, 1, pages[7], 0);
  toAnchor->SetI32(speclink_rec::kAnchor, 0);
  // These two links have no target page, so their target field holds -1.
  TYKAoggetto* next = SpecLink(doc, 5, nullptr);
  TYKAoggetto* search = SpecLink(doc, 3, nullptr);

  // A link is the target's tag, then the visible text, then the closing "<%>".
  auto link = [&](const TYKAoggetto* target, const std::string& text) { return Tag(target) + text + "<%>"; };
  // Each content text ends with an explicit NUL. Appending '\0' to a std::string keeps it as a
  // character of the string, and every SetContentText call here does so.
  header->SetContentText(P(note, "Voiles et rivages \x97 le club de la baie") + '\0');
  footer->SetContentText(P(note, "&#169; Atelier Tolvane \x97 " + link(search, "Rechercher") + " \x97 " +
                                     link(next, "Page suivante")) + '\0');
  // Literals are split after an escape whenever a hex digit follows, as in "\xE9" "e". A hex
  // escape takes every following hex digit, so "\xE9e" would be read as a single escape.
  pages[0]->SetContentText(
      P(title, "Voiles et rivages") +
      P(body, "Bienvenue au <Y y1 >club de voile<Y > de la baie. Ici, on apprend \xE0 naviguer, on " +
                  std::string("<Y y2 >r\xEA" "ve<Y > de phares et on lit les <Y y4 >cartes<Y >.")) +
      P(body, "Visitez " + link(pages[1], "le club") + ", " + link(pages[2], "les bateaux") + " ou " +
                  link(pages[3], "les sorties") + ".") +
      P(body, "<Y c0000C0 s14 >En couleur et plus grand<Y >, puis en <Y s8 >petit<Y >, puis H<Y p1 >2<Y >O et "
              "m<Y p2 >2<Y >.") +
      P(body, Tag(wavePlaced) + " Une vague dessin\xE9" "e par le programme.") + '\0');
  // Each P(bullet, ...) is a paragraph of its own, so each one becomes one list item.
  pages[1]->SetContentText(P(title, "Le club") + P(body, "Ce que nous proposons :") + P(bullet, "des cours") +
                           P(bullet, "des sorties en mer") + P(bullet, "un atelier de r\xE9paration") +
                           P(body, "Voir le " + link(popup, "glossaire") + " dans une fen\xEAtre.") + '\0');
  // The embedded file is a link target like a page.
  pages[2]->SetContentText(P(title, "Les bateaux") + P(body, Tag(shorePlaced) + " Le rivage, en JPEG.") +
                           P(body, "Le programme des sorties : " + link(attached, "programme.txt") + ".") + '\0');
  pages[3]->SetContentText(P(title, "Les sorties") + P(numbered, "Pr\xE9parer le sac") +
                           P(numbered, "Rejoindre le ponton") + P(numbered, "Hisser la voile") + '\0');
  pages[7]->SetContentText(P(title, "Les phares") + P(body, "Au bas de cette page, une ancre :") +
                           P(body, Tag(anchor) + "Ici commence la liste des phares.") + '\0');
  pages[8]->SetContentText(P(title, "Contact") + P(body, "\xC9" "crivez-nous : " + link(mail, "club@example.org")) +
                           P(body, "Notre page : " + link(web, "www.example.org")) +
                           P(body, "Aller " + link(toAnchor, "aux phares") + ".") + '\0');
  // This fills pages 4 to 11 except 7 and 8, but pages 4, 5, 6, 9 and 11 get their text again
  // further down. Only pages[10], "Glossaire", keeps this placeholder text.
  for (size_t i = 4; i < pages.size(); ++i)
    if (i != 7 && i != 8)
      pages[i]->SetContentText(P(title, names[i]) + P(body, std::string("Page ") + names[i] + ".") + '\0');

  // A table whose cells hold formatted text (its cells follow its tag).
  TYKAoggetto* table = doc.CreateObject(tabellaHtml);
  {
    // The column widths, 40 and 60 percent, add up to the whole table width.
    TableRecord t(*table);
    t.SetSize(2, 2);
    t.SetPercentWidth(80);
    t.SetBorder(1);
    t.SetPadding(4);
    t.SetBackground(0xE0F0FF);
    t.SetColumn(0, ColumnWidthKind::Percent, 40);
    t.SetColumn(1, ColumnWidthKind::Percent, 60);
  }
  // Four cells, each ended by "<T>", are read row after row: "Jour" and "Sortie", then "Samedi"
  // and the bay cell. That fills the 2 by 2 set above.
  const std::string cells = P(body, "<Y y1 >Jour<Y >") + "<T>" + P(body, "<Y y1 >Sortie<Y >") + "<T>" +
                            P(body, "Samedi") + "<T>" + P(body, "La <Y y2 >baie<Y >, " + link(pages[5], "voir")) + "<T>";
  pages[4]->SetContentText(P(title, names[4]) + P(body, Tag(table) + cells) + P(body, "Bonnes sorties !") + '\0');

  // A form: a start, a text field, a choice and a button.
  TYKAoggetto* start = doc.CreateObject(inizioForm);
  {
    FormStartRecord f(*start);
    // With no --form-post the form is mailed to the fixed address; otherwise it is posted to the
    // given URL.
    f.SetMethod(formPost.empty() ? FormMethod::Mail : FormMethod::Post);
    f.SetAction(formPost.empty() ? "inscription@example.org" : formPost);
  }
  TYKAoggetto* nameField = doc.CreateObject(inputStat);
  {
    FormFieldRecord f(*nameField);
    f.SetType(FormFieldType::Text);
    f.SetName("nom");
    f.SetSize(30);
  }
  TYKAoggetto* member = doc.CreateObject(inputStat);
  {
    FormFieldRecord f(*member);
    f.SetType(FormFieldType::CheckBox);
    f.SetName("membre");
    f.SetValue("oui");
    // The check box is sent with the value "oui" and starts unchecked.
    f.SetCheckedByDefault(false);
  }
  TYKAoggetto* send = doc.CreateObject(bottoneCGI);
  {
    FormButtonRecord b(*send);
    b.SetAction(ButtonAction::Submit);
    b.SetName("envoyer");
    b.SetCaption("Envoyer");
  }
  pages[9]->SetContentText(P(title, names[9]) + P(body, Tag(start) + "Votre nom : " + Tag(nameField)) +
                           P(body, Tag(member) + " membre du club") + P(body, Tag(send)) + '\0');

  // A second form, with the other kinds of fields: choices, lists, a free
  // text and a button that clears them; its data is saved into a file.
  TYKAoggetto* opinion = doc.CreateObject(inizioForm);
  {
    FormStartRecord f(*opinion);
    f.SetMethod(FormMethod::SaveToFile);
    f.SetAction("avis.txt");
  }
  // Every field made here starts unchecked; a radio that should start on is switched afterwards.
  auto field = [&](FormFieldType type, const char* name, const char* value) {
    TYKAoggetto* o = doc.CreateObject(inputStat);
    FormFieldRecord f(*o);
    f.SetType(type);
    f.SetName(name);
    f.SetValue(value);
    f.SetCheckedByDefault(false);
    return o;
  };
  // Both radios share the name "avis", so they form one choice. The temporary record at the next
  // line turns "bien" on after the lambda set it off.
  TYKAoggetto* good = field(FormFieldType::Radio, "avis", "bien");
  FormFieldRecord(*good).SetCheckedByDefault(true);
  TYKAoggetto* fair = field(FormFieldType::Radio, "avis", "moyen");
  const std::vector<FormOption> boats = {{"Optimist", "opti", ""}, {"Laser", "laser", "X"}, {"Catamaran", "cata", ""}};
  TYKAoggetto* boat = field(FormFieldType::DropDown, "bateau", "");
  FormFieldRecord(*boat).SetOptions(boats);
  // Size 3 shows all three options of the multiple-choice list at once.
  TYKAoggetto* days = field(FormFieldType::List, "jours", "");
  {
    FormFieldRecord f(*days);
    f.SetOptions({{"Samedi", "sam", "X"}, {"Dimanche", "dim", ""}, {"Mercredi", "mer", ""}});
    f.SetSize(3);
    f.SetMultipleSelection(true);
  }
  TYKAoggetto* words = field(FormFieldType::TextBox, "mot", "");
  {
    FormFieldRecord f(*words);
    f.SetColumns(36);
    f.SetRows(3);
  }
  TYKAoggetto* clear = doc.CreateObject(bottoneCGI);
  {
    FormButtonRecord b(*clear);
    b.SetAction(ButtonAction::ClearFields);
    b.SetCaption("Effacer");
  }
  // pages[11] is "Aide", which also appears in the right frame of the frame set below.
  pages[11]->SetContentText(P(title, names[11]) + P(body, Tag(opinion) + "Votre avis : " + Tag(good) + " bien " + Tag(fair) + " moyen") +
                            P(body, "Votre bateau : " + Tag(boat) + " vos jours : " + Tag(days)) +
                            P(body, "Un mot : " + Tag(words)) + P(body, Tag(clear)) + '\0');

  // Click zones on the wave: the left half goes to the club, the right half to the capes.
  {
    // The wave is drawn 120 by 80, so two zones of 60 by 80, at x 0 and x 60, split it into
    // halves. The right half leads to pages[6], "Le cap".
    PlacedPictureRecord zones(*wavePlaced);
    zones.SetZone(0, PictureZone{pages[1]->ObjectId(), 0, 0, 60, 80});
    zones.SetZone(1, PictureZone{pages[6]->ObjectId(), 60, 0, 60, 80});
  }

  // A frame set: the glossary page shows a menu on the left and the help on the right.
  TYKAtesto* menu = doc.CreatePage();
  menu->SetCaption("Menu");
  // The menu's links open their page in the content frame, in its frame version,
  // leaving the menu where it is.
  auto inContent = [&](const TYKAoggetto* page) {
    // The frame name "contenu" matches the name given to the right frame below. Scope is set to 0
    // instead of SpecLink's 1.
    TYKAoggetto* l = SpecLink(doc, 1, page, 1, "contenu");
    l->SetU8(speclink_rec::kScope, 0);
    return l;
  };
  menu->SetContentText(P(body, link(inContent(pages[0]), "Accueil")) + P(body, link(inContent(pages[11]), "Aide")) +
                       '\0');
  {
    // The root record has id 1; each child names it as parent and takes ids 2 and 3 in turn.
    TNonVisCornice root;
    root.record.id = 1;
    root.record.name = "cadres";
    root.record.splitKind = 0;
    const std::pair<TYKAtesto*, int16_t> frames[] = {{menu, 25}, {pages[11], 75}};
    int32_t id = 2;
    for (const auto& [page, percent] : frames) {
      auto f = std::make_unique<TNonVisCornice>();
      f->record.id = id++;
      f->record.parent = 1;
      // id has already been incremented above. The first child, with id 2, sees 3 and is named
      // "menu"; the second is named "contenu".
      f->record.name = id == 3 ? "menu" : "contenu";
      f->record.percent = percent;
      f->record.page = page->ObjectId();
      root.children.push_back(std::move(f));
    }
    // The frame map's content is the serialized records, together with their size. Page 10 refers
    // to the map by its slot, not by its object id.
    TYKAoggetto* map = doc.CreateObject(mappaFrame);
    Bytes records;
    root.WriteRecords(records);
    map->SetContent(records);
    map->SetI32(frame_map_rec::kRecordSize, static_cast<int32_t>(FrameRecord::kSize));
    pages[10]->SetI32(page_rec::kFrameSet, map->Slot());
  }

  // Sound and an independent frame: the cape's page plays the wind, the
  // bay's page shows the lighthouses in a frame of its own.
  const std::string windFile = (work / "vent.wav").string();
  {
    // A quarter of a second of a falling whistle, 8 kHz, 8 bits, mono.
    std::string samples;
    // 2000 samples at 8000 per second last a quarter of a second. Values stay between 88 and 168,
    // inside the 8-bit range. The phase factor 0.35 - i*0.0001 shrinks as i grows, so the pitch
    // falls.
    for (int i = 0; i < 2000; ++i)
      samples += static_cast<char>(128 + static_cast<int>(40 * std::sin(i * (0.35 - i * 0.0001))));
    // These write little-endian values, as the WAV header needs.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size is the data size plus 36: 4 bytes for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk header. The fmt fields are PCM, one channel, 8000 Hz, 8000 bytes per second,
    // 1-byte blocks and 8 bits. The stream closes at the end of the statement, before the file is
    // embedded.
    std::ofstream(windFile, std::ios::binary)
        << "RIFF" << u32(36 + static_cast<uint32_t>(samples.size())) << "WAVEfmt " << u32(16) << u16(1) << u16(1)
        << u32(8000) << u32(8000) << u16(1) << u16(8) << "data" << u32(static_cast<uint32_t>(samples.size()))
        << samples;
  }
  TYKAoggetto* wind = doc.AddEmbeddedFile(windFile);
  if (!wind) {
    std::fprintf(stderr, "make_demo: the sound cannot be added\n");
    return 1;
  }
  // Both media objects play the same embedded file. One loops without end and the other plays
  // once.
  TYKAoggetto* windLoop = doc.CreateObject(multiMedia);
  TYKAoggetto* windPlayer = doc.CreateObject(multiMedia);
  for (TYKAoggetto* m : {windLoop, windPlayer}) {
    MultimediaRecord r(*m);
    r.SetKind(MediaKind::Sound);
    r.SetMediaFileId(wind->ObjectId());
    r.SetAlternativePictureId(-1);
    r.SetPlaysInLoop(m == windLoop);
    r.SetLoopCount(m == windLoop ? kEndlessLoop : 1);
    r.SetWidth(0);
    r.SetHeight(0);
    r.SetSizeInPercent(false);
  }
  // Each temporary ShortObjectRecord wraps the same object; the first sets the kind and the second
  // sets the text.
  TYKAoggetto* capeNote = doc.CreateObject(shortObj);
  ShortObjectRecord(*capeNote).SetSubKind(ShortObjectKind::Note);
  ShortObjectRecord(*capeNote).SetStoredText("Ajouter la photo du cap au printemps.");
  pages[6]->SetContentText(P(title, names[6]) + P(body, Tag(windLoop) + " Le vent du cap, en boucle.") +
                           P(body, "Pour l'\xE9" "couter encore : " + Tag(windPlayer)) +
                           P(note, Tag(capeNote) + " Une note pour l'auteur, absente de la page publi\xE9" "e.") +
                           '\0');
  // The independent frame is built on an inputStat object and marked as a frame. It sits on "La
  // baie" and shows "Les phares". Its 380 by 150 size is absolute because sizes in percent are
  // off.
  TYKAoggetto* lighthouses = doc.CreateObject(inputStat);
  {
    IndependentFrameRecord f(*lighthouses);
    f.MarkAsFrame();
    f.SetName("phares");
    f.SetScrolling(1);
    f.SetMarginHeight(kDefaultFrameMargin);
    f.SetMarginWidth(kDefaultFrameMargin);
    f.SetBorderColour(0x804000);
    f.SetHoldingPageId(pages[5]->ObjectId());
    f.SetShownPageId(pages[7]->ObjectId());
    f.SetShowFrames(false);
    f.SetNoExtraAttributes(false);
    f.SetSizeInPercent(false);
    f.SetWidth(380);
    f.SetHeight(150);
  }
  pages[5]->SetContentText(P(title, names[5]) + P(body, "Les phares de la baie, dans un cadre :") +
                           P(body, Tag(lighthouses)) + P(body, "Page La baie.") + '\0');

  // Keywords.
  TYKAoggetto* sailing = doc.CreateObject(keyword);
  sailing->SetCaption("voile");
  TYKAoggetto* coast = doc.CreateObject(keyword);
  coast->SetCaption("rivage");
  for (int i : {0, 1, 3}) pages[static_cast<size_t>(i)]->SetI32(page_rec::kKeywords, sailing->ObjectId());
  pages[5]->SetI32(page_rec::kKeywords, coast->ObjectId());
  pages[6]->SetI32(page_rec::kKeywords, coast->ObjectId());

  // The page tree: chapters of pages.
  TYKAorderedTree tree(doc, testoHtml);
  // Deleting the root's first child until none is left clears whatever the tree held. The loop
  // reads front() afresh each time and stops if there is no root.
  tree.Load();
  TreeNode* root = tree.Root();
  while (root && !root->children.empty()) tree.Delete(root->children.front().get());
  // The cover sits at the top level. The header, footer and menu pages are never put into the
  // tree.
  TreeNode* home = tree.NewObjectNode(root, pages[0]->ObjectId());
  (void)home;
  struct Chapter {
    const char* name;
    std::vector<int> members;
  } chapters[] = {{"Le club", {1, 2}}, {"Naviguer", {3, 4, 5, 6, 7}}, {"Pratique", {8, 9, 10, 11}}};
  for (const auto& c : chapters) {
    TreeNode* chapter = tree.NewChapter(root, c.name);
    for (int m : c.members) tree.NewObjectNode(chapter, pages[static_cast<size_t>(m)]->ObjectId());
  }
  // The tree is stored into the document before it is saved.
  tree.Store();

  // SaveErrors lists the reasons, one per line, under the failure message.
  if (!doc.Save(out.string())) {
    std::fprintf(stderr, "make_demo: %s was not saved\n", out.c_str());
    for (const auto& e : doc.SaveErrors()) std::fprintf(stderr, "  %s\n", e.c_str());
    return 1;
  }
  return 0;
}
