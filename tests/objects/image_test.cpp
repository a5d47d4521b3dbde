/*
 * Tests for placed pictures (TMyyImage) and their clickable zones (TMyyZona) on an ObjectsFixture
 * page. They cover where and at what size a picture is shown, and how moves, handle resizes,
 * pastes, deletions and restacking write back into the placed record and its zone table. They also
 * check what each edit leaves in the undo list. Each test creates resources and placed records
 * through the fixture, sets fields with PlacedPictureRecord before Show, then reads the result
 * back through the control and through PlacedPictureView, comparing SaveToTransfer bytes where an
 * undo must restore a record exactly. Zone entries are listed in reverse: table entry 0 is the
 * last TMyyZona in Zones() and the highest entry the first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "objects/picture_clipboard.h"
#include "richtext/text_box.h"
#include "objects_fixture.h"
#include "platform/fakes/recording_canvas.h"

namespace tolvane::testing {
namespace {

// The four geometry fields are 16-bit, so each int is narrowed by a cast; every call in this file
// passes values that fit, the extremes being 32767 and -32768.
PictureZone ZoneAt(int32_t target, int left, int top, int width, int height) {
  PictureZone z;
  z.target = target;
  z.left = static_cast<int16_t>(left);
  z.top = static_cast<int16_t>(top);
  z.width = static_cast<int16_t>(width);
  z.height = static_cast<int16_t>(height);
  return z;
}

// Compares all five fields, target included, so a zone that keeps its place but names another
// object still differs.
bool SameZone(const PictureZone& a, const PictureZone& b) {
  return a.target == b.target && a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// Serialises an object with SaveToTransfer into a fresh buffer; tests compare these bytes before
// an edit and after its undo to show that the record came back exactly.
Bytes RecordOf(const TYKAoggetto& o) {
  Bytes b;
  o.SaveToTransfer(b);
  return b;
}

TEST(Picture, FreePictureIsPaintedAtItsStoredPlaceAndSize) {
  ObjectsFixture f;
  TYKAoggetto* placed = f.Placed(f.Resource("a.gif", 60, 50), true, 40, 30);
  PlacedPictureRecord(*placed).SetBorder(2);
  f.Show(FreeTag(placed) + "<Z S0 >texte");
  TMyyImage* image = f.Image();
  ASSERT_NE(image, nullptr);
  // Bounds come straight from the stored place 40,30 and the file's 60 x 50, with no scaling.
  EXPECT_EQ(image->Bounds(), Rect::Sized(40, 30, 60, 50));
  EXPECT_TRUE(image->Visible());

  RecordingCanvas canvas;
  f.surface.PaintTree(canvas, f.surface.ClientRect());
  const auto& calls = canvas.calls();
  // The canvas records each drawing call as a line of text; this is the picture's draw call,
  // naming its place, size and clip.
  auto at = std::find(calls.begin(), calls.end(), "scaled 40,30 60x50 (60x50) clip 40,30 60x50");
  ASSERT_NE(at, calls.end()) << canvas.Text();
  // The two-pixel border over the picture's edge, after it.
  ASSERT_GE(calls.end() - at, 3);
  // Each border pixel is one frame call, inset by one pixel and two pixels smaller than the one
  // before: 40,30 60x50 then 41,31 58x48, so border 2 gives exactly two frames.
  EXPECT_EQ(at[1], "frame 40,30 60x50 #000000");
  EXPECT_EQ(at[2], "frame 41,31 58x48 #000000");
}

TEST(Picture, MovedWithItsBodyStoresItsPlaceInOneUndoStep) {
  ObjectsFixture f;
  TYKAoggetto* placed = f.Placed(f.Resource("a.gif", 60, 50), true, 40, 30);
  f.Show(FreeTag(placed));
  TMyyImage* image = f.Image();
  // Saved before the drag so that the undo below can be checked byte for byte.
  const Bytes before = RecordOf(image->BoundObject());

  // The press at 70,55 lies inside the picture (40..100 by 30..80); the drag moves it by +20,+10,
  // so 40,30 becomes 60,40.
  f.Drag({70, 55}, {90, 65});
  EXPECT_EQ(image->Bounds(), Rect::Sized(60, 40, 60, 50));
  EXPECT_EQ(f.View(*image).Left(), 60);
  EXPECT_EQ(f.View(*image).Top(), 40);
  // The whole move is one undo step, and the moved picture stays current.
  EXPECT_EQ(f.UndoCaptions(), (std::vector<std::string>{"Modifier la taille d'une image"}));
  EXPECT_EQ(f.surface.CurrentObject(), image);

  // Undo reports the picture as the control to focus and puts back the place it had.
  const RestoreResult undone = f.d().UndoList().Undo();
  EXPECT_EQ(undone.focus, image);
  EXPECT_EQ(RecordOf(image->BoundObject()), before);
  EXPECT_EQ(image->Bounds(), Rect::Sized(40, 30, 60, 50));
}

TEST(Picture, AMoveThatStaysUnderTheThresholdChangesNothing) {
  ObjectsFixture f;
  TYKAoggetto* placed = f.Placed(f.Resource("a.gif", 60, 50), true, 40, 30);
  f.Show(FreeTag(placed));
  const Bytes before = RecordOf(f.Image()->BoundObject());
  f.Drag({70, 55}, {90, 55});  // purely horizontal: no move
  // Nothing changes: same bounds, same record bytes, and no undo step.
  EXPECT_EQ(f.Image()->Bounds(), Rect::Sized(40, 30, 60, 50));
  EXPECT_EQ(RecordOf(f.Image()->BoundObject()), before);
  EXPECT_TRUE(f.UndoCaptions().empty());
}

TEST(Picture, ResizingWithAHandleScalesTheZones) {
  ObjectsFixture f;
  TYKAoggetto* placed = f.Placed(f.Resource("a.gif", 200, 100), true, 10, 10);
  TYKAoggetto* link = f.d().CreateObject(internetLink);
  PlacedPictureRecord(*placed).SetZone(0, ZoneAt(link->ObjectId(), 20, 10, 40, 30));
  PlacedPictureRecord(*placed).SetZone(1, ZoneAt(link->ObjectId(), 100, 50, 60, 40));
  f.Show(FreeTag(placed));
  TMyyImage* image = f.Image();
  ASSERT_EQ(image->Zones().size(), 2u);

  // The picture spans 10..210 by 10..110; on the page zone 0 covers 30..70 by 20..50 and zone 1
  // covers 110..170 by 60..100, so 190,20 hits only the picture.
  f.Click({190, 20});  // on the picture, off its zones: selects it
  ASSERT_TRUE(image->Selected());
  // Handle 4 of the selection group is the one dragged here.
  TDragBorder* corner = image->Group().Handle(4);
  ASSERT_NE(corner, nullptr);
  // ToRoot turns a point 4 pixels inside the handle into page coordinates, so the press lands on
  // it.
  const Point grip = corner->ToRoot({4, 4});
  // Moving it 100 pixels left with no vertical change takes the width from 200 to 100 while the
  // height stays 100: a horizontal factor of one half and a vertical one of one.
  f.Drag(grip, {grip.x - 100, grip.y});

  EXPECT_EQ(image->Bounds(), Rect::Sized(10, 10, 100, 100));
  const PlacedPictureView view = f.View(*image);
  EXPECT_EQ(view.DisplayWidth(), 100);
  EXPECT_EQ(view.DisplayHeight(), 100);
  // The natural width stays the file's 200; only the shown size changes.
  EXPECT_EQ(view.NaturalWidth(), 200);
  // Lefts and widths halve; tops and heights stay.
  EXPECT_TRUE(SameZone(view.Zone(0), ZoneAt(link->ObjectId(), 10, 10, 20, 30)));
  EXPECT_TRUE(SameZone(view.Zone(1), ZoneAt(link->ObjectId(), 50, 50, 30, 40)));
  // Size and zone changes share one undo step, so one undo restores both the 200 width and zone
  // 1's old 100,50 60x40.
  EXPECT_EQ(f.UndoCaptions(), (std::vector<std::string>{"Modifier la taille d'une image"}));
  f.d().UndoList().Undo();
  EXPECT_TRUE(SameZone(f.View(*image).Zone(1), ZoneAt(link->ObjectId(), 100, 50, 60, 40)));
  EXPECT_EQ(image->Bounds(), Rect::Sized(10, 10, 200, 100));
}

TEST(Picture, ZonesLieOverThePictureAndMoveIntoTheZoneTable) {
  ObjectsFixture f;
  TYKAoggetto* placed = f.Placed(f.Resource("a.gif", 200, 100), true, 10, 10);
  TYKAoggetto* link = f.d().CreateObject(internetLink);
  // A zone's hint is the caption of the object it names.
  link->SetCaption("https://example.org/");
  PlacedPictureRecord(*placed).SetZone(0, ZoneAt(link->ObjectId(), 20, 10, 40, 30));
  PlacedPictureRecord(*placed).SetZone(1, ZoneAt(0x01000777, 100, 50, 60, 40));  // names nothing
  f.Show(FreeTag(placed));
  TMyyImage* image = f.Image();
  ASSERT_EQ(image->Zones().size(), 2u);
  TMyyZona* first = image->Zones().back();  // entry 0 comes last in the list
  EXPECT_EQ(first->Hint(), "https://example.org/");
  // A zone whose target names no object gets the fixed hint checked here.
  EXPECT_EQ(image->Zones().front()->Hint(), "...");
  // Page point 40,30 is 30,20 inside the picture at 10,10, which lies in zone 0 (20..60 by
  // 10..40), so hit-testing returns that zone over its picture.
  EXPECT_EQ(f.surface.ControlAt({40, 30}), first);
  EXPECT_FALSE(first->IsOpaque());

  // Selecting a zone selects its picture, which frames every zone.
  f.Click({40, 30});
  EXPECT_TRUE(first->Selected());
  EXPECT_TRUE(image->Selected());
  for (TMyyZona* z : image->Zones()) EXPECT_TRUE(z->Group().Framed());

  // Zone bounds are in picture coordinates: the +10,+10 drag takes 20,10 to 30,20, which is also
  // what the table stores for entry 0.
  f.Drag({40, 30}, {50, 40});
  EXPECT_EQ(first->Bounds(), Rect::Sized(30, 20, 40, 30));
  const PlacedPictureView view = f.View(*image);
  EXPECT_TRUE(SameZone(view.Zone(0), ZoneAt(link->ObjectId(), 30, 20, 40, 30)));
  // The zone that named nothing is written as an empty entry.
  EXPECT_TRUE(view.Zone(1).Empty());
  // Moving a zone is its own undo step, with its own caption.
  EXPECT_EQ(f.UndoCaptions(), (std::vector<std::string>{"D\xC3\xA9placement d'une zone sensible"}));
  // Undo focuses the picture, not the zone, and puts entry 0 back at left 20.
  EXPECT_EQ(f.d().UndoList().Undo().focus, image);
  EXPECT_EQ(f.View(*image).Zone(0).left, 20);
}

TEST(Picture, PlacesInPercentFollowThePageAndAreStoredInPercentAfterAMove) {
  struct Case {
    bool leftPercent, topPercent;
    int left, top;                // stored
    Rect bounds;                  // on a 400 x 300 page
    int32_t movedLeft, movedTop;  // stored after a move by (+20, +10)
  } cases[] = {
      {false, false, 40, 30, Rect::Sized(40, 30, 60, 50), 60, 40},
      {true, false, 10, 30, Rect::Sized(40, 30, 60, 50), 15, 40},
      {true, true, 10, 20, Rect::Sized(40, 60, 60, 50), 15, 23},
  };
  for (const Case& c : cases) {
    // A fresh fixture per case, so no undo steps or controls carry over between cases.
    ObjectsFixture f;
    TYKAoggetto* placed = f.Placed(f.Resource("a.gif", 60, 50), true);
    // Each coordinate can be in pixels or in percent, independently of the other.
    PlacedPictureRecord(*placed).SetPosition(c.left, c.leftPercent, c.top, c.topPercent);
    f.Show(FreeTag(placed));
    TMyyImage* image = f.Image();
    // Percent places are taken of the 400 x 300 page: in the third case left 10 % gives 40 and top
    // 20 % gives 60.
    EXPECT_EQ(image->Bounds(), c.bounds) << c.left << "," << c.top;
    // Grabs the middle of the 60 x 50 picture, so the press is on it wherever it was placed.
    const Point grab = f.Root(*image, {30, 25});
    f.Drag(grab, {grab.x + 20, grab.y + 10});
    const PlacedPictureView view = f.View(*image);
    // A percent coordinate is written back as a percent of the page: left 40 + 20 = 60 of 400 is
    // 15, and top 60 + 10 = 70 of 300 is about 23.3, stored as 23; pixel coordinates just add the
    // offset.
    EXPECT_EQ(view.Left(), c.movedLeft);
    EXPECT_EQ(view.Top(), c.movedTop);
    // The move keeps each coordinate's unit.
    EXPECT_EQ(view.LeftInPercent(), c.leftPercent);
    EXPECT_EQ(view.TopInPercent(), c.topPercent);
  }
}

TEST(Picture, OpaqueUnlessItsPictureHasTransparency) {
  struct Case {
    const char* file;  // null: no picture at all
    bool transparent;
    bool opaque;
  } cases[] = {
      {"a.gif", false, true},
      {"b.gif", true, false},
      {"c.jpg", false, true},
      {"d.wmf", false, false},
      {nullptr, false, true},
  };
  for (const Case& c : cases) {
    ObjectsFixture f;
    // Resource's fourth argument marks the file as having transparency; a null file places a
    // record with no picture.
    TYKAoggetto* placed = f.Placed(c.file ? f.Resource(c.file, 20, 20, c.transparent) : nullptr);
    f.Show(FreeTag(placed));
    ASSERT_NE(f.Image(), nullptr);
    // Per the cases, the d.wmf case is not opaque even with the flag off, while a record with no
    // picture at all is opaque.
    EXPECT_EQ(f.Image()->IsOpaque(), c.opaque) << (c.file ? c.file : "none");
  }
}

TEST(Picture, SizesComeFromThePictureFileAndFromPercents) {
  ObjectsFixture f;
  TYKAoggetto* resource = f.Resource("a.gif", 80, 60);
  TYKAoggetto* placed = f.Placed(resource);
  // Placed when the file was 50 x 40, shown at 70 x 50.
  PlacedPictureRecord(*placed).SetNaturalSize(50, 40);
  PlacedPictureRecord(*placed).SetDisplaySize(70, 50);
  TYKAoggetto* none = f.Placed(nullptr, true, 100, 0);
  PlacedPictureRecord(*none).SetDisplaySize(0, 0);
  f.Show(FreeTag(placed) + FreeTag(none));
  TMyyImage* image = f.Image(0);
  // The file's current 80 x 60 wins over both the stored natural 50 x 40 and the display 70 x 50,
  // and the view then reports 80 and 60.
  EXPECT_EQ(image->Bounds(), Rect::Sized(0, 0, 80, 60));
  EXPECT_EQ(f.View(*image).NaturalWidth(), 80);
  EXPECT_EQ(f.View(*image).DisplayHeight(), 60);
  EXPECT_EQ(f.Image(1)->Bounds(), Rect::Sized(100, 0, 100, 100));  // no picture, no size: 100 x 100

  // 50 % of the natural 80 x 60 gives 40 x 30.
  image->SetSizePercent(50);
  EXPECT_EQ(image->Bounds(), Rect::Sized(0, 0, 40, 30));
  EXPECT_EQ(f.View(*image).DisplayWidth(), 40);
  f.Image(1)->SetSizePercent(50);
  EXPECT_EQ(f.Image(1)->Bounds(), Rect::Sized(100, 0, 100, 100));
  // Both calls add an undo step, including the one that left the size as it was.
  EXPECT_EQ(f.UndoCaptions().size(), 2u);
}

TEST(Picture, RollOverPictureShowsWhileThePointerIsOverItInPreview) {
  ObjectsFixture f;
  TYKAoggetto* main = f.Resource("a.gif", 40, 40);
  TYKAoggetto* hover = f.Resource("b.gif", 40, 40);
  TYKAoggetto* placed = f.Placed(main, true, 10, 10);
  // The roll-over picture is named by the slot of a second resource.
  PlacedPictureRecord(*placed).SetRolloverSlot(hover->Slot());
  // This zone at picture 20,20 covers page 30..40 by 30..40; it is used below to show that a
  // pointer over a zone still counts as over the picture.
  PlacedPictureRecord(*placed).SetZone(0, ZoneAt(f.d().CreateObject(internetLink)->ObjectId(), 20, 20, 10, 10));
  f.Show(FreeTag(placed));
  TMyyImage* image = f.Image();
  // Kept as the reference: later checks compare against this pointer, so any other bitmap counts
  // as the roll-over.
  const Bitmap* mainBitmap = image->ShownPicture();
  ASSERT_NE(mainBitmap, nullptr);

  f.surface.SendMouseMove({20, 20});
  EXPECT_EQ(image->ShownPicture(), mainBitmap);  // editing: never the roll-over
  // From here on, moves over the picture swap in the roll-over.
  image->SetPreview(true);
  f.surface.SendMouseMove({21, 20});
  EXPECT_NE(image->ShownPicture(), mainBitmap);
  f.surface.SendMouseMove({35, 35});  // onto a zone: still over the picture
  EXPECT_NE(image->ShownPicture(), mainBitmap);
  f.surface.SendMouseMove({200, 200});  // off the picture, onto the page
  EXPECT_EQ(image->ShownPicture(), mainBitmap);
  f.surface.SendMouseMove({21, 20});
  EXPECT_NE(image->ShownPicture(), mainBitmap);
  f.surface.SendMouseLeave();  // out of the window
  EXPECT_EQ(image->ShownPicture(), mainBitmap);
  // Once the services forbid roll-overs, even a preview move over the picture keeps the main
  // bitmap.
  f.services.rolloverAllowed = false;
  f.surface.SendMouseMove({22, 20});
  EXPECT_EQ(image->ShownPicture(), mainBitmap);
}

TEST(Picture, ThirtyZonesAreTheMost) {
  ObjectsFixture f;
  // 300 pixels wide, so thirty 10 x 10 zones at lefts 0, 10, ..., 290 fit side by side.
  TYKAoggetto* placed = f.Placed(f.Resource("a.gif", 300, 100), true);
  TYKAoggetto* link = f.d().CreateObject(internetLink);
  for (int i = 0; i < TMyyImage::kMaxZones; ++i)
    PlacedPictureRecord(*placed).SetZone(i, ZoneAt(link->ObjectId(), i * 10, 0, 10, 10));
  f.Show(FreeTag(placed));
  TMyyImage* image = f.Image();
  ASSERT_EQ(image->Zones().size(), 30u);
  // A full table refuses a new zone: AddZone returns null, shows the message and records no undo
  // step.
  EXPECT_EQ(image->AddZone(), nullptr);
  EXPECT_EQ(f.doc.fake.messages.Texts(), (std::vector<std::string>{"Plus d'espaces disponible pour cette image."}));
  EXPECT_TRUE(f.UndoCaptions().empty());

  // Deleting one makes room: a new zone goes first in the list, written last.
  TMyyZona* gone = image->Zones().front();
  gone->SetFocus();
  // The Delete key goes to the focused zone; afterwards focus falls back to its picture.
  EXPECT_TRUE(f.surface.SendKey({Key::Delete, {}}));
  EXPECT_EQ(image->Zones().size(), 29u);
  EXPECT_TRUE(image->Focused());
  EXPECT_TRUE(f.View(*image).Zone(29).Empty());
  f.surface.SendMouseMove({50, 60});  // the new zone goes where the pointer was
  // AddZone takes the freed entry; the new zone becomes current and its group is framed.
  TMyyZona* added = image->AddZone();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(image->Zones().front(), added);
  // A new zone is a kSide square.
  EXPECT_EQ(added->Bounds(), Rect::Sized(50, 60, TMyyZona::kSide, TMyyZona::kSide));
  EXPECT_EQ(f.surface.CurrentObject(), added);
  EXPECT_TRUE(added->Group().Framed());
  EXPECT_EQ(f.UndoCaptions(),
            (std::vector<std::string>{"Ajout d'une zone sensible", "Suppression d'une zone sensible"}));
}

TEST(Picture, CopyAndPasteOfAPictureWithZonesAndOfAZone) {
  ObjectsFixture f;
  TYKAoggetto* link = f.d().CreateObject(internetLink);
  // Source at 0,0, 100 x 80, with a roll-over, border 3 and two zones; target at 200,100, 30 x 30.
  TYKAoggetto* source = f.Placed(f.Resource("a.gif", 100, 80), true, 0, 0);
  PlacedPictureRecord rec(*source);
  rec.SetRolloverSlot(f.Resource("b.gif", 100, 80)->Slot());
  rec.SetBorder(3);
  rec.SetZone(0, ZoneAt(link->ObjectId(), 10, 10, 20, 20));
  rec.SetZone(1, ZoneAt(link->ObjectId(), 50, 40, 30, 30));
  TYKAoggetto* target = f.Placed(f.Resource("c.gif", 30, 30), true, 200, 100);
  f.Show(FreeTag(source) + FreeTag(target));
  TMyyImage* from = f.Image(0);
  TMyyImage* to = f.Image(1);

  f.Click({90, 5});  // the picture, not a zone
  // With the picture selected, copy puts the picture format on the clipboard.
  ASSERT_TRUE(from->CopyToClipboard());
  ASSERT_TRUE(f.clipboard.HasFormat(kPictureClipFormat));
  ASSERT_TRUE(to->CanPaste(kPictureClipFormat));
  // Paste gives the target the source's picture, roll-over, border and every zone entry.
  ASSERT_TRUE(to->Paste());
  const PlacedPictureView a = f.View(*from), b = f.View(*to);
  EXPECT_EQ(b.PictureSlot(), a.PictureSlot());
  EXPECT_EQ(b.RolloverSlot(), a.RolloverSlot());
  EXPECT_EQ(b.Border(), 3);
  for (int i = 0; i < TMyyImage::kMaxZones; ++i) EXPECT_TRUE(SameZone(b.Zone(i), a.Zone(i))) << i;
  EXPECT_EQ(to->Bounds(), Rect::Sized(200, 100, 100, 80));  // its own place, the pasted size
  EXPECT_EQ(to->Zones().size(), 2u);

  // A selected zone copies alone and comes back 5 pixels right and down.
  f.Click(f.Root(*from, {60, 50}));
  ASSERT_NE(from->SelectedZone(), nullptr);
  ASSERT_TRUE(from->CopyToClipboard());
  // A selected zone copies in its own format instead of the picture's.
  ASSERT_TRUE(f.clipboard.HasFormat(kZoneClipFormat));
  ASSERT_TRUE(from->Paste());
  ASSERT_EQ(from->Zones().size(), 3u);
  // Zone 1 at 50,40 comes back at 55,45, 30 x 30, at the front of the list and in the first free
  // entry, 2.
  EXPECT_EQ(from->Zones().front()->Bounds(), Rect::Sized(55, 45, 30, 30));
  EXPECT_TRUE(SameZone(f.View(*from).Zone(2), ZoneAt(link->ObjectId(), 55, 45, 30, 30)));
  // Each paste is an undo step, both with the same caption.
  EXPECT_EQ(f.UndoCaptions(),
            (std::vector<std::string>{"Ins\xC3\xA9rtion de le presse-papier", "Ins\xC3\xA9rtion de le presse-papier"}));
}

TEST(Picture, ZoneClipBlocks) {
  // A negative left shows that the signed field survives the round trip.
  const PictureZone z = ZoneAt(0x01000003, -5, 7, 30, 40);
  const Bytes block = ZoneClip(z);
  // A zone block is a fixed 20 bytes.
  ASSERT_EQ(block.size(), 20u);
  auto back = ReadZoneClip(block);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(SameZone(*back, z));
  // A block one byte short, or one with its first byte changed to 3, is refused.
  Bytes cut(block.begin(), block.end() - 1), otherVersion = block;
  otherVersion[0] = 3;
  EXPECT_FALSE(ReadZoneClip(cut).has_value());
  EXPECT_FALSE(ReadZoneClip(otherVersion).has_value());
}

TEST(Picture, SentToTheBackItGoesFirstInThePageAndBehindTheOtherObjects) {
  ObjectsFixture f;
  // a at 0,0 and b at 20,20, both 50 x 50, overlap on 20..50 by 20..50; b, shown later, is on top
  // there.
  TYKAoggetto* a = f.Placed(f.Resource("a.gif", 50, 50), true, 0, 0);
  TYKAoggetto* b = f.Placed(f.Resource("b.gif", 50, 50), true, 20, 20);
  TYKAtesto* page = f.Show(FreeTag(a) + FreeTag(b) + "<Z S0 >texte");
  TMyyImage* front = f.Image(1);
  ASSERT_EQ(f.surface.ControlAt({30, 30}), front);
  // 60,60 is inside b only, so the click makes b current.
  f.Click({60, 60});
  // Restacking with false sends the current object to the back.
  ASSERT_TRUE(RestackCurrentObject(*f.surface.HostForObjects(), false));
  EXPECT_EQ(f.surface.EmbeddedObjects().front(), front);
  EXPECT_EQ(f.surface.ControlAt({30, 30}), f.Image(1));  // the other one now
  // Still over the page's text and background.
  const auto& children = f.surface.Children();
  // The index of a control among the surface's children; a lower index lies further back.
  const auto at = [&](const Control* c) { return std::find(children.begin(), children.end(), c) - children.begin(); };
  EXPECT_LT(at(&f.surface.TextBox()->AsControl()), at(front));
  EXPECT_LT(at(f.surface.Background()), at(front));
  // The picture's handle stays after it, so it is drawn above it.
  EXPECT_TRUE(front->Group().Handle(1) && at(front) < at(front->Group().Handle(1)));

  // Committing writes the page content, where b's tag now comes before a's.
  ASSERT_TRUE(f.surface.CommitPage());
  const std::string stored = ContentText(*page);
  EXPECT_LT(stored.find(Tag(b->ObjectId())), stored.find(Tag(a->ObjectId())));
}

}  // namespace
}  // namespace tolvane::testing

namespace tolvane::testing {
namespace {

TEST(Picture, APictureFromTheClipboardReplacesTheImage) {
  ObjectsFixture f;
  f.d().pictureLoader = DefaultPictureLoader(f.doc.fake.files);
  TYKAoggetto* resource = f.Resource("a.gif", 60, 50);
  f.Show(FreeTag(f.Placed(resource, true, 10, 10)));
  TMyyImage* image = f.Image();
  ASSERT_TRUE(image->CanPaste(kBitmapClipFormat));
  // 600 pixels is 30 x 20, one 32-bit value each.
  f.clipboard.WritePicture(Bitmap{30, 20, std::vector<uint32_t>(600, 0xFF20A040u)});
  ASSERT_TRUE(image->Paste());
  const PlacedPictureView view = f.View(*image);
  // The pasted bitmap becomes a new picture in a new slot, and the bounds take its 30 x 20 size at
  // the old place.
  EXPECT_NE(view.PictureSlot(), resource->Slot());
  EXPECT_EQ(image->Bounds(), Rect::Sized(10, 10, 30, 20));
  const Bitmap* shown = image->ShownPicture();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, 30);
  EXPECT_EQ(f.UndoCaptions(), (std::vector<std::string>{"Ins\xC3\xA9rtion de le presse-papier"}));
  // One undo puts back both the old slot and the 60 x 50 size.
  f.d().UndoList().Undo();
  EXPECT_EQ(f.View(*image).PictureSlot(), resource->Slot());
  EXPECT_EQ(image->Bounds(), Rect::Sized(10, 10, 60, 50));
}

// A picture in the text is one character of its size: when it changes size
// its line takes the new height and the paragraphs after it move.
TEST(Picture, AnInlinePictureThatChangesSizeMovesTheTextAfterIt) {
  ObjectsFixture f;
  TYKAoggetto* placed = f.Placed(f.Resource("a.gif", 30, 30), false);
  PlacedPictureRecord(*placed).SetAlignment(3);  // standing on the baseline
  f.Show("<Z S0 >texte " + Tag(placed->ObjectId()) + " fin<Z S0 >suite<Z S0 >encore");
  TMyyImage* image = f.InlineImage();
  ASSERT_NE(image, nullptr);
  auto* box = dynamic_cast<TYKAbox*>(&f.surface.TextBox()->AsControl());
  ASSERT_NE(box, nullptr);
  const auto& ps = box->Paragraphs().paragraphs;
  ASSERT_GE(ps.size(), 3u);
  // Reads the last two paragraphs each time it is called, so it sees the layout after the latest
  // change.
  auto tops = [&] { return std::vector<int>{ps[ps.size() - 2]->top, ps.back()->top}; };
  const std::vector<int> before = tops();
  const Rect was = image->Bounds();

  // Taller by 40 with the bottom handle.
  f.Click(f.Root(*image, {15, 15}));
  ASSERT_TRUE(image->Selected());
  // Handle 6 is checked to be hit at its grip point before it is dragged.
  const Point grip = image->Group().Handle(6)->ToRoot({4, 4});
  ASSERT_EQ(f.surface.ControlAt(grip), image->Group().Handle(6));
  f.Drag(grip, {grip.x, grip.y + 40});
  ASSERT_EQ(image->Height(), 70);
  // Dragging down 40 takes the height from 30 to 70; both following paragraphs move down by the
  // same 40, and the left does not change.
  EXPECT_EQ(tops(), (std::vector<int>{before[0] + 40, before[1] + 40}));
  EXPECT_EQ(image->Bounds().left, was.left);

  // Undone, the line has its old height again.
  f.d().UndoList().Undo();
  EXPECT_EQ(image->Height(), 30);
  EXPECT_EQ(tops(), before);
  EXPECT_EQ(image->Bounds(), was);

  // Taken out of its place, it leaves its line its new height until the
  // text places it again, and waits out of sight.
  image->SetBounds(Rect::Sized(was.left, was.top, 30, 50));
  image->Unplace(false);
  EXPECT_EQ(tops(), (std::vector<int>{before[0] + 20, before[1] + 20}));
  EXPECT_EQ(image->Bounds().left, TMyyVisual::kParkedLeft);
}

// The current object is what the main window's commands act on: a click
// makes an object current, a selection or a deselection alone does not, and
// nothing in preview does.
TEST(Picture, TheCurrentObjectChangesOnlyByAClickOrACommand) {
  ObjectsFixture f;
  TYKAoggetto* link = f.d().CreateObject(internetLink);
  TYKAoggetto* first = f.Placed(f.Resource("a.gif", 100, 80), true, 0, 0);
  PlacedPictureRecord(*first).SetZone(0, ZoneAt(link->ObjectId(), 10, 10, 20, 20));
  TYKAoggetto* second = f.Placed(f.Resource("b.gif", 50, 50), true, 200, 100);
  f.Show(FreeTag(first) + FreeTag(second));
  TMyyImage* a = f.Image(0);
  TMyyImage* b = f.Image(1);
  TMyyZona* zone = a->Zones().front();

  // 90,70 is on picture a (0..100 by 0..80) and off its zone (10..30 by 10..30).
  f.Click({90, 70});
  EXPECT_EQ(f.surface.CurrentObject(), a);
  // Deselecting an object that was not selected selects it for a moment.
  b->Deselect();
  EXPECT_FALSE(b->Selected());
  EXPECT_EQ(f.surface.CurrentObject(), a);
  // 15,15 lies in the zone, which becomes current.
  f.Click({15, 15});
  EXPECT_EQ(f.surface.CurrentObject(), zone);
  // 210,110 is in b (200..250 by 100..150).
  f.Click({210, 110});
  EXPECT_EQ(f.surface.CurrentObject(), b);
  EXPECT_TRUE(RestackCurrentObject(*f.surface.HostForObjects(), false));

  // In preview and on an inactive picture nothing is selected nor made current.
  struct Case {
    const char* name;
    // A pointer to the member that turns the mode on or off, applied in turn to the picture and to
    // its zone.
    void (TDragCustomControl::*set)(bool);
  } cases[] = {{"preview", &TDragCustomControl::SetPreview}, {"inactive", &TDragCustomControl::SetInactive}};
  // Each mode is switched off again at the end of its case, so the next case starts in editing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (a->*c.set)(true);
    (zone->*c.set)(true);
    // Selection requests are refused while the mode is on.
    zone->SetSelected(true);
    a->SetSelected(true);
    EXPECT_FALSE(zone->Selected());
    EXPECT_FALSE(a->Selected());
    // Clicks on a and on its zone leave b both current and edited.
    f.Click({90, 70});
    f.Click({15, 15});
    EXPECT_EQ(f.surface.CurrentObject(), b);
    EXPECT_EQ(f.surface.EditedObject(), b);
    (a->*c.set)(false);
    (zone->*c.set)(false);
  }
}

// Records from hostile files: places anywhere in the 32-bit range, in pixels
// or in percent, and zones that a resize would carry past their 16 bits.
TEST(Picture, HostilePlacesAndZonesStayInsideTheirRanges) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  constexpr int kFar = 1 << 24;  // the farthest place a picture is put
  struct Case {
    int32_t left, top;
    bool leftPercent, topPercent;
    int wantLeft, wantTop;  // on the fixture's 400 x 300 page
  } cases[] = {
      {kMax, kMin, false, false, kFar, -kFar},
      {kMin, kMax, false, false, -kFar, kFar},
      {kMax, kMax, true, true, kFar, kFar},
      {kMin, kMin, true, true, -kFar, -kFar},
      {kFar / 2, -kFar / 2, true, true, kFar, -kFar},  // in range, but four and three times it is not
      {kMax - 10, 7, false, false, kFar, 7},
  };
  // Percent values are taken of the 400 x 300 page: 8388608 % of 400 lies far beyond kFar, so the
  // place is clamped with its sign kept; kMax - 10 in pixels also clamps to kFar.
  for (const Case& c : cases) {
    ObjectsFixture f;
    TYKAoggetto* placed = f.Placed(f.Resource("a.gif", 60, 50), true);
    PlacedPictureRecord(*placed).SetPosition(c.left, c.leftPercent, c.top, c.topPercent);
    f.Show(FreeTag(placed));
    TMyyImage* image = f.Image();
    ASSERT_NE(image, nullptr);
    // Clamped places keep the 60 x 50 size, so the bounds are never empty.
    EXPECT_EQ(image->Bounds(), Rect::Sized(c.wantLeft, c.wantTop, 60, 50)) << c.left << "," << c.top;
    EXPECT_FALSE(image->Bounds().Empty());
    // The tree is painted for each case so that painting also meets the far places; the test
    // checks only that it returns.
    RecordingCanvas canvas;
    f.surface.PaintTree(canvas, f.surface.ClientRect());
  }

  // A zone far out on a picture two pixels wide, which is then stretched a
  // hundred times: the zone table keeps the 16-bit limits.
  {
    ObjectsFixture f;
    // A picture 2 pixels wide at 20,20, with zone 0 at left 30000 and 2000 wide, far outside it.
    TYKAoggetto* placed = f.Placed(f.Resource("a.gif", 2, 40), true, 20, 20);
    TYKAoggetto* link = f.d().CreateObject(internetLink);
    PlacedPictureRecord(*placed).SetZone(0, ZoneAt(link->ObjectId(), 30000, 30, 2000, 5));
    f.Show(FreeTag(placed));
    TMyyImage* image = f.Image();
    // 21,40 is on the 2 x 40 picture, nowhere near the zone.
    f.Click({21, 40});
    ASSERT_TRUE(image->Selected());
    const Point grip = image->Group().Handle(8)->ToRoot({4, 4});  // the right edge's
    ASSERT_EQ(f.surface.ControlAt(grip), image->Group().Handle(8));
    // +198 takes the width from 2 to 200, a factor of 100: left 30000 would become 3,000,000 and
    // width 200,000, and both are stored as 32767.
    f.Drag(grip, {grip.x + 198, grip.y});
    ASSERT_EQ(image->Width(), 200);
    EXPECT_TRUE(SameZone(f.View(*image).Zone(0), ZoneAt(link->ObjectId(), 32767, 30, 32767, 5)));
  }
  // A zone dragged beyond what an entry holds is stored at the limit.
  {
    ObjectsFixture f;
    TYKAoggetto* placed = f.Placed(f.Resource("a.gif", 200, 100), true, 10, 10);
    TYKAoggetto* link = f.d().CreateObject(internetLink);
    PlacedPictureRecord(*placed).SetZone(0, ZoneAt(link->ObjectId(), 20, 10, 40, 30));
    f.Show(FreeTag(placed));
    TMyyImage* image = f.Image();
    // 40,30 is in zone 0, which covers page 30..70 by 20..50.
    f.Click({40, 30});
    // The drag moves x by -40040, so the zone's left goes from 20 to -40020.
    f.Drag({40, 30}, {-40000, 30});
    ASSERT_LT(image->Zones().front()->Bounds().left, -32768);
    // The bounds hold -40020 while the entry stores -32768; the top and the size stay.
    EXPECT_TRUE(SameZone(f.View(*image).Zone(0), ZoneAt(link->ObjectId(), -32768, 10, 40, 30)));
  }
}

}  // namespace
}  // namespace tolvane::testing
