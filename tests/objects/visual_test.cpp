/*
 * Checks how stored objects become visual controls: the kind/state table behind VisualClassOf, the
 * sizes placeholders read from their records, and that showing a page builds a control of each
 * object's own kind. The byte-level test snapshots every object's transfer record plus content
 * before ShowPage and compares it after CommitPage, so a round trip through the controls must
 * change nothing. The last test drives the surface's mouse events to show that a double click asks
 * the services for properties, and that zone and link clicks reach onFollowLink only in preview.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "model/form_records.h"
#include "model/table_records.h"
#include "objects/floating.h"
#include "objects/form_text_fields.h"
#include "objects/multimedia.h"
#include "objects/table.h"
#include "richtext/text_box.h"
#include "objects_fixture.h"
#include "page/placeholder_control.h"
#include "platform/fakes/recording_canvas.h"

namespace tolvane::testing {
namespace {

TEST(Visual, ClassesOfTheStoredKinds) {
  using V = VisualClass;
  struct Case {
    int kind, sub;
    VisualClass cls;
  } cases[] = {
      {tabellaHtml, 0, V::Table},  {shortObj, 4, V::None},       {shortObj, 5, V::BelPanel},
      {shortObj, 9, V::None},      {shortObj, 10, V::BelPanel},  {shortObj, 15, V::BelPanel},
      {shortObj, 16, V::None},     {shortObj, 21, V::BelPanel},  {shortObj, 28, V::BelPanel},
      {shortObj, 29, V::None},     {dbloc, 3, V::Multimedia},    {multiMedia, 0, V::Multimedia},
      {immagineNew, 1, V::Image},  {inputStat, 3, V::Edit},      {inputStat, 4, V::Memo},
      {inputStat, 5, V::BelPanel}, {inputStat, 9, V::ComboBox},  {inputStat, 10, V::None},
      {inputStat, 18, V::Floating}, {inputDin, 2, V::Memo},      {inputDin, 3, V::None},
      {inputDin, 12, V::BelPanel}, {bottoneCGI, 7, V::Button},   {inizioForm, 1, V::InizioForm},
      {testoHtml, 1, V::None},     {internetLink, 1, V::None},
  };
  // Each pair is checked on its own; the streamed kind and sub name the failing row.
  for (const Case& c : cases) EXPECT_EQ(VisualClassOf(c.kind, c.sub), c.cls) << c.kind << "/" << c.sub;
}

// Every object of the document as stored, by id.
std::map<int32_t, Bytes> Snapshot(TYKAset& doc) {
  std::map<int32_t, Bytes> out;
  // Walks every file kind from 0 through kLastFileKind and each slot in it, so objects that are
  // never placed on a page, such as a link, are captured too.
  for (int k = 0; k <= kLastFileKind; ++k)
    for (int s = 0; s < doc.KindCount(k); ++s) {
      TYKAoggetto* o = doc.ObjectAt(k, s);
      Bytes b;
      o->SaveToTransfer(b);
      Bytes content;
      o->ReadContent(content);
      // Appending the content after the transfer record makes the comparison catch a change in
      // either part.
      b.insert(b.end(), content.begin(), content.end());
      // Keyed by ObjectId, so the maps compare equal whatever the slot order, and an added or
      // dropped object shows up as a differing key.
      out[o->ObjectId()] = b;
    }
  return out;
}

// Placeholders take the size their record gives, so a page looks as it will
// once the real controls come; only what a record cannot tell is the default.
TEST(Visual, PlaceholdersTakeTheSizeTheirRecordGives) {
  ObjectsFixture f;
  TYKAset& d = f.d();
  // Creates an object, sets its state byte, then lets the optional setter fill record fields
  // before StoredSize reads them.
  auto make = [&](TOggettiHel kind, int state, std::function<void(TYKAoggetto&)> set = {}) {
    TYKAoggetto* o = d.CreateObject(kind);
    o->SetState(static_cast<uint8_t>(state));
    if (set) set(*o);
    return o;
  };
  struct Case {
    const char* what;
    TYKAoggetto* object;
    int width, height;
  } cases[] = {
      {"one-line field of 12 characters", make(inputStat, 1, [](TYKAoggetto& o) { o.SetU8(form_field_rec::kSize, 12); }),
       12 * 7, 21},
      {"text box 30 x 4", make(inputStat, 4, [](TYKAoggetto& o) {
         o.SetU8(form_field_rec::kColumns, 30);
         o.SetU8(form_field_rec::kRows, 4);
       }),
       30 * 7, 4 * 16 + 4},
      {"check box", make(inputStat, 7), 13, 13},
      {"list of 3 rows", make(inputStat, 8, [](TYKAoggetto& o) { o.SetU8(form_field_rec::kSize, 3); }), 121,
       3 * 16 + 4},
      {"hidden field", make(inputStat, 5), 18, 18},
      {"form start", make(inizioForm, 0), 18, 18},
      {"short text button", make(bottoneCGI, 0, [](TYKAoggetto& o) {
         o.SetI32(form_button_rec::kPicture, -1);
         o.SetShortString(form_button_rec::kCaption, form_button_rec::kCaptionSize, "OK");
       }),
       70, 21},
      {"long text button", make(bottoneCGI, 0, [](TYKAoggetto& o) {
         // The caption "Envoyer le formulaire" is 21 characters, so the expected width is (21 + 2)
         // * 7 = 161, wider than the 70 the two-letter caption gets.
         o.SetI32(form_button_rec::kPicture, -1);
         o.SetShortString(form_button_rec::kCaption, form_button_rec::kCaptionSize, "Envoyer le formulaire");
       }),
       (21 + 2) * 7, 21},
      {"anchor", make(shortObj, 14), 18, 18},
      {"wide note", make(shortObj, 27), 90, 18},
      {"floating frame with a damaged size", make(inputStat, 18, [](TYKAoggetto& o) {
         // The negative width is not taken: the expected width falls back to 105, while the valid
         // height of 40 is kept.
         o.SetI16(independent_frame_rec::kWidth, -5);
         o.SetI16(independent_frame_rec::kHeight, 40);
       }),
       105, 40},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceholderControl::StoredSize(*c.object), Rect::Sized(0, 0, c.width, c.height)) << c.what;
}

TEST(Visual, EveryKindShownByItsOwnControlAndKeptByteForByte) {
  ObjectsFixture f;
  TYKAset& d = f.d();
  TYKAoggetto* table = d.CreateObject(tabellaHtml);
  table->SetU8(table_record::kRows, 1);
  table->SetU8(table_record::kColumns, 2);
  TYKAoggetto* frame = d.CreateObject(inputStat);
  // The floating-panel state makes this input a frame whose size comes from the independent frame
  // record rather than the field record.
  frame->SetState(input_rec::kFloatingPanel);
  frame->SetI16(independent_frame_rec::kWidth, 120);
  frame->SetI16(independent_frame_rec::kHeight, 80);
  TYKAoggetto* media = d.CreateObject(multiMedia);
  TYKAoggetto* field = d.CreateObject(inputStat);
  field->SetState(2);
  TYKAoggetto* picture = f.Placed(f.Resource("a.gif", 20, 20), false);
  TYKAoggetto* link = d.CreateObject(internetLink);
  PictureZone z;
  z.target = link->ObjectId();
  z.width = z.height = 5;
  PlacedPictureRecord(*picture).SetZone(3, z);  // a gap before it: kept as it is

  TYKAtesto* page = d.CreatePage();
  page->SetCaption("Accueil");
  // Table and frame are placed by FreeTag, the others inline by Tag within a paragraph; the
  // trailing NUL ends the content text.
  page->SetContentText(FreeTag(table) + "<Z S0 >c1<T><Z S0 >c2<T>" + FreeTag(frame) + "<Z S0 >avant " +
                       Tag(media->ObjectId()) + " " + Tag(field->ObjectId()) + " " + Tag(picture->ObjectId()) +
                       " fin" + std::string(1, '\0'));
  // Taken before ShowPage so the later comparison covers anything that building and committing the
  // controls might write.
  const auto before = Snapshot(d);
  f.surface.ShowPage(page);

  // Each kind by a control of its own, none by the stand-in.
  int placeholders = 0, kinds = 0;
  for (int i = 0; i < f.surface.ControlIndex().Count(); ++i) {
    auto* c = dynamic_cast<ObjectControl*>(f.surface.ControlIndex().ControlAt(i));
    if (!c) continue;
    placeholders += dynamic_cast<PlaceholderControl*>(c) != nullptr;
    const TYKAoggetto& o = c->BoundObject();
    // Any object that is not an image, table, multimedia or the state-2 field must be the floating
    // frame, the only other tagged object.
    const bool own = o.Kind() == immagineNew   ? dynamic_cast<TMyyImage*>(c) != nullptr
                     : o.Kind() == tabellaHtml ? dynamic_cast<TMyyTable*>(c) != nullptr
                     : o.Kind() == multiMedia  ? dynamic_cast<TMyyMultimedia*>(c) != nullptr
                     : o.State() == 2          ? dynamic_cast<TMyyEdit*>(c) != nullptr
                                               : dynamic_cast<TMyyFloating*>(c) != nullptr;
    EXPECT_TRUE(own) << o.Kind() << "/" << static_cast<int>(o.State());
    ++kinds;
    if (auto* edit = dynamic_cast<TMyyEdit*>(c)) {
      EXPECT_EQ(edit->ClientRect(), Rect::Sized(0, 0, 20 * 7, 21));
    }
    if (auto* t = dynamic_cast<TMyyTable*>(c)) {
      EXPECT_EQ(t->CellAt(0, 1)->Paragraph(0).text, "c2");
    }
  }
  // Five controls, for table, frame, media, field and picture; the link is never tagged into the
  // text, so it gets none.
  EXPECT_EQ(kinds, 5);
  EXPECT_EQ(placeholders, 0);

  ASSERT_TRUE(f.surface.CommitPage());
  // Committing must write every object back byte for byte, including the picture's zone left at
  // index 3 after a gap.
  EXPECT_EQ(Snapshot(d), before);
}

TEST(Visual, DoubleClickAsksForPropertiesAndPreviewClicksFollowZones) {
  ObjectsFixture f;
  std::vector<const TYKAoggetto*> properties;
  std::vector<int32_t> followed;
  f.services.onProperties = [&](TYKAoggetto& o) { properties.push_back(&o); };
  f.services.onFollowLink = [&](int32_t target) { followed.push_back(target); };
  TYKAoggetto* link = f.d().CreateObject(internetLink);
  TYKAoggetto* placed = f.Placed(f.Resource("a.gif", 100, 100), true, 0, 0);
  PictureZone z;
  z.target = link->ObjectId();
  z.left = z.top = 50;
  z.width = z.height = 20;
  PlacedPictureRecord(*placed).SetZone(0, z);
  f.Show(FreeTag(placed));
  TMyyImage* image = f.Image();

  // The double click comes between down and up, as a real one would; it must ask for properties
  // exactly once and follow nothing.
  f.surface.SendMouseDown({10, 10});
  f.surface.SendDoubleClick({10, 10});
  f.surface.SendMouseUp({10, 10});
  ASSERT_EQ(properties.size(), 1u);
  EXPECT_EQ(properties[0], &image->BoundObject());
  EXPECT_TRUE(followed.empty());

  f.Click({60, 60});  // editing: the zone is selected, nothing followed
  EXPECT_TRUE(followed.empty());
  f.surface.SetPreview(true);  // reaches the picture and its zones
  EXPECT_TRUE(image->Preview());
  f.Click({60, 60});
  EXPECT_EQ(followed, (std::vector<int32_t>{link->ObjectId()}));
  // With a link target on the whole picture, a click at 10,10, outside the zone, is followed too,
  // giving a second entry.
  image->SetLinkTarget(link->ObjectId());
  f.Click({10, 10});
  EXPECT_EQ(followed.size(), 2u);
}

}  // namespace
}  // namespace tolvane::testing
