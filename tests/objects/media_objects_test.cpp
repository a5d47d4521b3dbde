// Multimedia objects and independent frames on a page: their sizes by media
// kind, prototype look and role, sizes kept in percent, resizing, what a
// click in preview opens, and the frame's nested workspace or stand-in.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "model/form_records.h"
#include "model/media_records.h"
#include "objects/floating.h"
#include "objects/multimedia.h"
#include "objects_fixture.h"
#include "page/field_metrics.h"
#include "platform/fakes/recording_canvas.h"
#include "platform/process_runner.h"

namespace tolvane::testing {
namespace {

// Collects the controls of type T in the order of the surface's control index; the tests rely on
// this order matching the order of the tags in the markup.
template <class T>
std::vector<T*> ControlsOf(ObjectsFixture& f) {
  std::vector<T*> out;
  for (int i = 0; i < f.surface.ControlIndex().Count(); ++i)
    if (auto* c = dynamic_cast<T*>(f.surface.ControlIndex().ControlAt(i))) out.push_back(c);
  return out;
}

struct MediaFixture : ObjectsFixture {
  MediaFixture() {
    // A 600 x 400 surface is the base for every percent size in these tests.
    surface.SetBounds(Rect::Sized(0, 0, 600, 400));
    // Processes started by preview clicks are recorded by runner.
    services.runner = &runner;
  }
  // Makes a genLink object captioned with the file name; bytes, when given, become its content,
  // which a preview click writes out.
  TYKAoggetto* File(const std::string& name, const std::string& bytes = "") {
    TYKAoggetto* file = d().CreateObject(genLink);
    file->SetCaption(name);
    if (!bytes.empty()) file->SetContentText(bytes);
    return file;
  }
  // A multimedia record with a kind, a loop flag, a stored size and its unit; the file id is -1
  // when there is no file.
  TYKAoggetto* Media(MediaKind kind, bool loop, int width, int height, bool percent = false,
                     const TYKAoggetto* file = nullptr) {
    TYKAoggetto* o = d().CreateObject(multiMedia);
    MultimediaRecord rec(*o);
    rec.SetKind(kind);
    rec.SetPlaysInLoop(loop);
    rec.SetWidth(static_cast<int16_t>(width));
    rec.SetHeight(static_cast<int16_t>(height));
    rec.SetSizeInPercent(percent);
    rec.SetMediaFileId(file ? file->ObjectId() : -1);
    return o;
  }
  // The prototype's state carries the look number; the instance stores 150 x 60, which only the
  // looks that keep the stored size use.
  TYKAoggetto* Instance(int look) {
    TYKAoggetto* prototype = d().CreateObject(custom);
    prototype->SetState(static_cast<uint8_t>(look));
    TYKAoggetto* o = Media(MediaKind::PrototypeInstance, false, 150, 60);
    MultimediaRecord(*o).SetPrototypeId(prototype->ObjectId());
    return o;
  }
  // A dbloc object with state 7, a role and a picture id, -1 for none.
  TYKAoggetto* KeyValue(int role, int32_t picture = -1) {
    TYKAoggetto* o = d().CreateObject(dbloc);
    o->SetState(7);
    o->SetU8(dbloc_rec::kRole, static_cast<uint8_t>(role));
    o->SetI32(dbloc_rec::kPicture, picture);
    return o;
  }
  RecordingProcessRunner runner;
};

TEST(Multimedia, SizeAndResizingByKind) {
  MediaFixture f;
  // The shared metrics give the sizes of the prototype looks that are drawn as fields.
  const FieldMetrics& m = SharedFieldMetrics();
  TYKAoggetto* picture = f.Resource("logo.gif", 40, 30);
  struct Case {
    const char* what;
    TYKAoggetto* object;
    MediaLook look;
    int width, height;
    bool resizable;
  } cases[] = {
      {"sound in a loop", f.Media(MediaKind::Sound, true, 300, 200), MediaLook::NoteIcon, 18, 18, false},
      {"older sound in a loop", f.Media(MediaKind::OtherSound, true, 300, 200), MediaLook::NoteIcon, 18, 18, false},
      {"sound with buttons", f.Media(MediaKind::Sound, false, 300, 200), MediaLook::PlayerBar, 130, 26, false},
      {"video in a loop", f.Media(MediaKind::Video, true, 200, 150), MediaLook::VideoWindow, 200, 150, true},
      {"video with buttons", f.Media(MediaKind::Video, false, 200, 150), MediaLook::VideoPlayer, 200, 176, true},
      {"narrow video keeps its bar", f.Media(MediaKind::OtherVideo, false, 60, 40), MediaLook::VideoPlayer, 130, 66,
       true},
      {"embedded object", f.Media(MediaKind::Embedded, false, 120, 90), MediaLook::Embedded, 120, 90, true},
      {"embedded object of no size", f.Media(MediaKind::Embedded, false, 0, -4), MediaLook::Embedded, 100, 100, true},
      {"flash", f.Media(MediaKind::Embedded, false, 120, 90, false, f.File("intro.SWF")), MediaLook::Flash, 120, 90,
       true},
      {"prototype icon", f.Instance(1), MediaLook::PrototypeIcon, 18, 18, false},
      {"prototype icon (9)", f.Instance(9), MediaLook::PrototypeIcon, 18, 18, false},
      {"prototype area", f.Instance(2), MediaLook::PrototypeArea, 150, 60, true},
      {"prototype edit", f.Instance(3), MediaLook::PrototypeEdit, 20 * m.charWidth, m.editHeight, false},
      {"prototype memo", f.Instance(4), MediaLook::PrototypeMemo, 40 * m.charWidth, 10 * m.itemHeight + 4, false},
      {"prototype radio", f.Instance(5), MediaLook::PrototypeRadio, 13, 13, false},
      {"prototype check box", f.Instance(6), MediaLook::PrototypeCheck, 13, 13, false},
      {"prototype list", f.Instance(7), MediaLook::PrototypeList, m.listWidth, 10 * m.itemHeight + 4, false},
      {"prototype drop-down", f.Instance(8), MediaLook::PrototypeCombo, m.listWidth, m.editHeight, false},
      {"instance of a missing prototype", f.Media(MediaKind::PrototypeInstance, false, 70, 50),
       MediaLook::PrototypeArea, 70, 50, true},
      {"key/value role 9", f.KeyValue(9), MediaLook::RoleIcon, 36, 18, false},
      {"key/value role 21", f.KeyValue(21), MediaLook::RoleIcon, 36, 18, false},
      {"key/value role 19", f.KeyValue(19), MediaLook::RoleIcon, 27, 18, false},
      {"key/value role 12", f.KeyValue(12), MediaLook::RoleIcon, 18, 18, false},
      {"key/value role without an icon", f.KeyValue(11), MediaLook::RoleIcon, 18, 18, false},
      {"key/value picture", f.KeyValue(18, picture->ObjectId()), MediaLook::RolePicture, 40, 30, false},
      {"key/value picture missing", f.KeyValue(18, -1), MediaLook::RoleIcon, 18, 18, false},
  };
  // All objects go inline in one paragraph, separated by spaces, so the controls come in the order
  // of the cases.
  std::string markup = "<Z S0 >";
  for (const Case& c : cases) markup += Tag(c.object->ObjectId()) + " ";
  f.Show(markup);
  const auto controls = ControlsOf<TMyyMultimedia>(f);
  ASSERT_EQ(controls.size(), std::size(cases));
  for (size_t i = 0; i < controls.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    EXPECT_EQ(controls[i]->Shape().look, c.look);
    // Traced sizes: a looping sound is an 18 x 18 icon whatever its stored 300 x 200; video with
    // buttons adds the 26-pixel bar under 200 x 150 to give 176; a 60-wide video grows to the
    // bar's 130 and 40 + 26 = 66; an embedded object of 0 x -4 falls back to 100 x 100.
    EXPECT_EQ(controls[i]->ClientRect(), Rect::Sized(0, 0, c.width, c.height));
    // The test counts HandleMode() == 2 as resizable.
    EXPECT_EQ(controls[i]->Group().HandleMode() == 2, c.resizable);
    // Only the flash look, an embedded object whose file caption ends in SWF, takes the flash
    // hint.
    EXPECT_EQ(controls[i]->Hint(), c.look == MediaLook::Flash ? TMyyMultimedia::kFlashHint : TMyyMultimedia::kHint);
    EXPECT_EQ(controls[i]->UndoCaption(), "Modifier une zone multimédia");
  }
}

// A size kept in percent is that percent of the width the text gives it
// and of the page area's height; a cell of a table never gets it lower
// than the stored number.
TEST(Multimedia, PercentSizesFollowTheAvailableWidthAndThePageHeight) {
  MediaFixture f;
  TYKAoggetto* free = f.Media(MediaKind::Embedded, false, 50, 25, true);
  TYKAoggetto* video = f.Media(MediaKind::Video, false, 10, 10, true);
  f.Show(FreeTag(free) + FreeTag(video));
  const auto controls = ControlsOf<TMyyMultimedia>(f);
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[0]->ClientRect(), Rect::Sized(0, 0, 300, 100));  // of 600 x 400
  // 10 % of the width is narrower than the bar, which stays whole.
  EXPECT_EQ(controls[1]->ClientRect(), Rect::Sized(0, 0, 130, 40 + 26));

  // FitToWidth takes the percent of the width offered: 50 % of 200 is 100.
  controls[0]->FitToWidth(200);
  EXPECT_EQ(controls[0]->Width(), 100);
  controls[0]->Layout(0);  // the parent's width again
  EXPECT_EQ(controls[0]->Width(), 300);
}

TEST(Multimedia, ResizingStoresTheSizeInPixelsOrPercent) {
  for (const bool percent : {false, true}) {
    SCOPED_TRACE(percent);
    MediaFixture f;
    // In percent, 50 % x 25 % of 600 x 400 is 300 x 100; in pixels it is 200 x 100; either way the
    // 26-pixel bar adds to the height.
    TYKAoggetto* video = f.Media(MediaKind::Video, false, percent ? 50 : 200, percent ? 25 : 100, percent);
    f.Show(FreeTag(video));
    TMyyMultimedia* c = ControlsOf<TMyyMultimedia>(f).at(0);
    const Rect was = c->Bounds();
    ASSERT_EQ(was, Rect::Sized(0, 0, percent ? 300 : 200, (percent ? 100 : 100) + 26));
    f.Click(f.Root(*c, {50, 20}));
    ASSERT_TRUE(c->Selected());
    const Point grip = c->Group().Handle(4)->ToRoot({4, 4});
    // Handle 4 moved by +60,+40 grows the width and the height by those amounts.
    f.Drag(grip, {grip.x + 60, grip.y + 40});

    EXPECT_EQ(c->Bounds(), Rect::Sized(0, 0, was.Width() + 60, was.Height() + 40));
    const MultimediaView view(c->BoundObject());
    // The bar below the picture is not part of the stored height.
    if (percent) {
      // In percent, 300 + 60 = 360 of 600 is 60, and the picture height 126 + 40 - 26 = 140 of 400
      // is 35.
      EXPECT_EQ(view.Width(), 360 * 100 / 600);
      EXPECT_EQ(view.Height(), 140 * 100 / 400);
    } else {
      EXPECT_EQ(view.Width(), 260);
      EXPECT_EQ(view.Height(), 140);
    }
    EXPECT_EQ(f.UndoCaptions(), (std::vector<std::string>{"Modifier la taille d'une zone multimédia"}));
    // Undo restores the bounds from before the resize.
    f.d().UndoList().Undo();
    EXPECT_EQ(c->Bounds(), was);
  }
}

// A sound in a loop has no handle that resizes it.
TEST(Multimedia, ASoundInALoopCannotBeResized) {
  MediaFixture f;
  f.Show(FreeTag(f.Media(MediaKind::Sound, true, 300, 200)));
  TMyyMultimedia* c = ControlsOf<TMyyMultimedia>(f).at(0);
  f.Click(f.Root(*c, {5, 5}));
  ASSERT_TRUE(c->Selected());
  const Point grip = c->Group().Handle(4)->ToRoot({4, 4});
  f.Drag(grip, {grip.x + 50, grip.y + 50});
  // The drag leaves the icon size and records no undo step.
  EXPECT_EQ(c->ClientRect(), Rect::Sized(0, 0, 18, 18));
  EXPECT_TRUE(f.UndoCaptions().empty());
}

// In preview the play button, or an icon or embedded object itself, opens
// the media file with the desktop; a file kept in the document is written
// out first. Elsewhere, in editing, or without a file nothing is opened.
TEST(Multimedia, APreviewClickOpensTheMediaFile) {
  MediaFixture f;
  // Sound files with content bytes, so a preview click has something to write out; the stored 0 x
  // 0 does not matter for the sound looks.
  TYKAoggetto* sound = f.Media(MediaKind::Sound, false, 0, 0, false, f.File("vent.wav", "RIFF-bytes"));
  TYKAoggetto* loop = f.Media(MediaKind::Sound, true, 0, 0, false, f.File("mer.mid", "MThd"));
  // An embedded object with no file, to reach the not-found message.
  TYKAoggetto* lost = f.Media(MediaKind::Embedded, false, 80, 40, false, nullptr);
  TYKAoggetto* instance = f.Instance(2);
  f.Show("<Z S0 >" + Tag(sound->ObjectId()) + " " + Tag(loop->ObjectId()) + " " + Tag(lost->ObjectId()) + " " +
         Tag(instance->ObjectId()));
  const auto c = ControlsOf<TMyyMultimedia>(f);
  ASSERT_EQ(c.size(), 4u);
  // play and track are two page points on the first control's bar; only play starts anything.
  const Point play = f.Root(*c[0], {10, 10}), track = f.Root(*c[0], {100, 13});
  ScriptedMessages& messages = f.doc.fake.messages;

  f.Click(play);  // editing
  EXPECT_TRUE(f.runner.started.empty());
  f.surface.SetPreview(true);
  EXPECT_EQ(c[0]->Hint(), "Son : vent.wav");
  EXPECT_EQ(c[0]->CursorAt({10, 10}), CursorShape::Hand);
  f.Click(track);
  EXPECT_TRUE(f.runner.started.empty());
  f.Click(play);
  // One process, whose second argument is the path of the file written out.
  ASSERT_EQ(f.runner.started.size(), 1u);
  ASSERT_EQ(f.runner.started[0].size(), 2u);
  const std::string path = f.runner.started[0][1];
  std::ifstream in(path, std::ios::binary);
  // The written file holds exactly the bytes kept in the document.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "RIFF-bytes") << path;
  // The looping sound's icon also opens its file.
  f.Click(f.Root(*c[1], {9, 9}));
  EXPECT_EQ(f.runner.started.size(), 2u);
  f.Click(f.Root(*c[3], {9, 9}));  // a prototype plays nothing
  EXPECT_EQ(f.runner.started.size(), 2u);
  EXPECT_TRUE(messages.Texts().empty());

  // With no file there is a message instead of a process.
  f.Click(f.Root(*c[2], {9, 9}));
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Fichier introuvable : Objet"}));
  messages.Clear();
  // A runner that fails to start gives the player message.
  f.runner.succeed = false;
  f.Click(play);
  EXPECT_EQ(messages.Texts(),
            (std::vector<std::string>{"Le lecteur MS-Windows de cet objet ne semble pas correctement fonctionner.\n"}));
}

TEST(Multimedia, ShownObjectsAreKeptByteForByte) {
  MediaFixture f;
  TYKAoggetto* video = f.Media(MediaKind::Video, false, 50, 25, true, f.File("film.avi", "x"));
  TYKAoggetto* role = f.KeyValue(9);
  TYKAtesto* page = f.Show(FreeTag(video) + "<Z S0 >" + Tag(role->ObjectId()));
  Bytes videoBefore, roleBefore;
  // The transfer bytes from before preview on and off and a commit must match the ones after
  // exactly.
  video->SaveToTransfer(videoBefore);
  role->SaveToTransfer(roleBefore);
  f.surface.SetPreview(true);
  f.surface.SetPreview(false);
  ASSERT_TRUE(f.surface.CommitPage());
  Bytes videoAfter, roleAfter;
  f.d().FindObject(video->ObjectId())->SaveToTransfer(videoAfter);
  f.d().FindObject(role->ObjectId())->SaveToTransfer(roleAfter);
  EXPECT_EQ(videoAfter, videoBefore);
  EXPECT_EQ(roleAfter, roleBefore);
  (void)page;
}

// ---- independent frames

struct FrameFixture : MediaFixture {
  // An inputStat object marked as a frame, with a size, its unit, the shown page id (-1 for none)
  // and a border colour.
  TYKAoggetto* Frame(int width, int height, bool percent, const TYKAoggetto* shown) {
    TYKAoggetto* o = d().CreateObject(inputStat);
    IndependentFrameRecord rec(*o);
    rec.MarkAsFrame();
    rec.SetWidth(static_cast<int16_t>(width));
    rec.SetHeight(static_cast<int16_t>(height));
    rec.SetSizeInPercent(percent);
    rec.SetShownPageId(shown ? shown->ObjectId() : -1);
    rec.SetBorderColour(0x0000C0);
    return o;
  }
};

TEST(Floating, SizeInPixelsOrPercentOfThePage) {
  FrameFixture f;
  TYKAtesto* shown = f.d().CreatePage();
  shown->SetCaption("Les phares");
  struct Case {
    const char* what;
    TYKAoggetto* frame;
    Rect size;
  } cases[] = {
      {"pixels", f.Frame(220, 140, false, shown), Rect::Sized(0, 0, 220, 140)},
      {"half of a 600-pixel page", f.Frame(50, 25, true, shown), Rect::Sized(0, 0, 300, 100)},
      {"damaged size", f.Frame(-3, 0, false, shown), Rect::Sized(0, 0, 105, 105)},
  };
  std::string markup;
  for (const Case& c : cases) markup += FreeTag(c.frame);
  f.Show(markup);
  const auto frames = ControlsOf<TMyyFloating>(f);
  ASSERT_EQ(frames.size(), std::size(cases));
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    // 50 % x 25 % of 600 x 400 is 300 x 100; the damaged size -3 x 0 falls back to 105 x 105.
    EXPECT_EQ(frames[i]->ClientRect(), cases[i].size);
    EXPECT_EQ(frames[i]->UndoCaption(), "Modifier un cadre indépendante");
  }
  // Inline, the width the text offers counts.
  frames[1]->FitToWidth(400);
  // 50 % of the 400 offered is 200.
  EXPECT_EQ(frames[1]->Width(), 200);
}

TEST(Floating, WithoutAHostTheFrameShowsThePageTitle) {
  FrameFixture f;
  TYKAtesto* shown = f.d().CreatePage();
  shown->SetCaption("Les phares");
  f.Show(FreeTag(f.Frame(200, 100, false, shown)) + FreeTag(f.Frame(200, 100, false, nullptr)));
  const auto frames = ControlsOf<TMyyFloating>(f);
  ASSERT_EQ(frames.size(), 2u);
  // No makeNestedWorkspace service is set here, so there is no nested control and the frame paints
  // the page title itself.
  EXPECT_EQ(frames[0]->NestedWorkspace(), nullptr);
  EXPECT_EQ(frames[0]->ShownPageTitle(), "Les phares");
  EXPECT_EQ(frames[0]->Hint(), "Cadre ind\xE9pendant : Les phares");
  RecordingCanvas canvas;
  frames[0]->PaintTree(canvas, frames[0]->ClientRect());
  EXPECT_NE(canvas.Text().find("\"Les phares\""), std::string::npos) << canvas.Text();
  // The border is painted as a frame over the whole 200 x 100; the stored 0x0000C0 appears as
  // #C00000 in the canvas text.
  EXPECT_NE(canvas.Text().find("frame 0,0 200x100 #C00000"), std::string::npos) << canvas.Text();
  canvas.Clear();
  frames[1]->PaintTree(canvas, frames[1]->ClientRect());
  // A frame with no page paints the no-page text instead.
  EXPECT_NE(canvas.Text().find("\"(aucune page)\""), std::string::npos) << canvas.Text();
}

TEST(Floating, TheHostsNestedWorkspaceFillsTheFrame) {
  FrameFixture f;
  TYKAtesto* shown = f.d().CreatePage();
  std::vector<std::pair<int32_t, const TYKApage*>> asked;
  Control* made = nullptr;
  // The host hook records the shown page id and the outer page it was asked for, and remembers the
  // control it makes.
  f.services.makeNestedWorkspace = [&](TYKAoggetto& record, TYKApage& outer) -> std::unique_ptr<Control> {
    asked.push_back({IndependentFrameView(record).ShownPageId(), &outer});
    auto c = std::make_unique<Control>();
    made = c.get();
    return c;
  };
  // 50 % x 50 % of 600 x 400 gives 300 x 200.
  f.Show(FreeTag(f.Frame(50, 50, true, shown)));
  TMyyFloating* frame = ControlsOf<TMyyFloating>(f).at(0);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, shown->ObjectId());
  EXPECT_EQ(asked[0].second, &f.surface);
  ASSERT_EQ(frame->NestedWorkspace(), made);
  EXPECT_EQ(made->Parent(), frame);
  EXPECT_EQ(made->Bounds(), (Rect{1, 1, 299, 199}));  // inside the border of 300 x 200

  // Into preview the host makes it again, with the page's new mode.
  f.surface.SetPreview(true);
  // Entering preview calls the hook again; made then points to the new control, which the frame
  // holds and lays out the same way.
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(frame->NestedWorkspace(), made);
  EXPECT_EQ(made->Bounds(), (Rect{1, 1, 299, 199}));
}

TEST(Floating, ResizingStoresPercentOfThePage) {
  FrameFixture f;
  TYKAtesto* shown = f.d().CreatePage();
  f.Show(FreeTag(f.Frame(50, 50, true, shown)));
  TMyyFloating* frame = ControlsOf<TMyyFloating>(f).at(0);
  f.Click(f.Root(*frame, {50, 50}));
  ASSERT_TRUE(frame->Selected());
  const Point grip = frame->Group().Handle(4)->ToRoot({4, 4});
  // Handle 4 moved by +60,-100 takes 300 x 200 to 360 x 100, kept in percent since the frame's
  // size already was.
  f.Drag(grip, {grip.x + 60, grip.y - 100});
  const IndependentFrameView view(frame->BoundObject());
  EXPECT_TRUE(view.SizeInPercent());
  EXPECT_EQ(view.Width(), 60);   // 360 of 600
  EXPECT_EQ(view.Height(), 25);  // 100 of 400
  EXPECT_EQ(frame->ClientRect(), Rect::Sized(0, 0, 360, 100));
  // The resize is one undo step.
  EXPECT_EQ(f.UndoCaptions(), (std::vector<std::string>{"Modifier la taille d'un cadre indépendante"}));
}

}  // namespace
}  // namespace tolvane::testing
