// The property dialogs' engine side for multimedia objects and independent
// frames: what OK stores, what it refuses, and undo bringing the record back.
#include <gtest/gtest.h>

#include <fstream>

#include "model/form_records.h"
#include "model/media_records.h"
#include "model/ordered_tree.h"
#include "objects/floating.h"
#include "objects/frame_properties.h"
#include "objects/media_properties.h"
#include "objects/multimedia.h"
#include "objects_fixture.h"

namespace tolvane::testing {
namespace {

// Collects the surface's controls that are of type T, in the order of its control index, so tests
// can pick one by its position on the page.
template <class T>
std::vector<T*> ControlsOf(ObjectsFixture& f) {
  std::vector<T*> out;
  for (int i = 0; i < f.surface.ControlIndex().Count(); ++i)
    if (auto* c = dynamic_cast<T*>(f.surface.ControlIndex().ControlAt(i))) out.push_back(c);
  return out;
}

// Serialises the whole object so that a test can compare it byte for byte before and after an edit
// or an undo.
Bytes Transfer(const TYKAoggetto& o) {
  Bytes b;
  o.SaveToTransfer(b);
  return b;
}

// The page is 600 pixels wide, which is the base for sizes given in percent: 50 percent gives a
// 300-pixel control.
struct Fixture : ObjectsFixture {
  Fixture() { surface.SetBounds(Rect::Sized(0, 0, 600, 400)); }
  // Adds a genLink object that carries only a caption and no content, which is enough for the file
  // checks these tests make.
  TYKAoggetto* File(const std::string& name) {
    TYKAoggetto* file = d().CreateObject(genLink);
    file->SetCaption(name);
    return file;
  }
  // Adds a multimedia record of 200 by 100 pixels with no alternative picture. A null file gives
  // kNoObject, and the loop count defaults to 2 so that the edits below can show whether the count
  // changes.
  TYKAoggetto* Media(MediaKind kind, const TYKAoggetto* file, bool loop = false, int16_t count = 2) {
    TYKAoggetto* o = d().CreateObject(multiMedia);
    MultimediaRecord rec(*o);
    rec.SetKind(kind);
    rec.SetMediaFileId(file ? file->ObjectId() : kNoObject);
    rec.SetAlternativePictureId(kNoObject);
    rec.SetPlaysInLoop(loop);
    rec.SetLoopCount(count);
    rec.SetWidth(200);
    rec.SetHeight(100);
    rec.SetSizeInPercent(false);
    return o;
  }
  // Adds a custom object whose state byte holds the look, whose short string holds the name, and
  // whose encoded content holds the given parameter definitions as name and type pairs.
  static TYKAoggetto* Prototype(TYKAset& doc, const std::string& name, int look,
                                const std::vector<ParameterDefinition>& parameters) {
    TYKAoggetto* p = doc.CreateObject(custom);
    p->SetState(static_cast<uint8_t>(look));
    p->SetShortString(prototype_rec::kName, prototype_rec::kNameSize, name);
    p->SetContent(EncodePrototypeContent({{}, parameters}));
    return p;
  }
  // Uses at(), so asking for a control the page lacks throws instead of reading past the end.
  TMyyMultimedia* Control(size_t n = 0) { return ControlsOf<TMyyMultimedia>(*this).at(n); }
  std::vector<std::string> Messages() { return doc.fake.messages.Texts(); }
};

// Each case starts from a fresh fixture with one 200-pixel video. This lets a single undo prove
// that OK made exactly one step and restored every byte.
TEST(MultimediaProperties, OkStoresTheDialogsValuesAndUndoBringsTheRecordBack) {
  struct Case {
    const char* what;
    void (*edit)(MultimediaProperties&, int32_t otherFile);
    MediaKind kind;
    bool loop;
    int16_t count;
    int width;  // of the control on a 600-pixel page
    bool fileChanged;
  } cases[] = {
      {"a sound with the player's buttons",
       [](MultimediaProperties& p, int32_t) {
         // Turning off both video and loop gives a sound with the player's bar, so the control's
         // width becomes the bar's width rather than the stored 200.
         p.video = false;
         p.loop = false;
       },
       MediaKind::Sound, false, 2, TMyyMultimedia::kBarWidth, false},
      {"a video played three times, another file",
       [](MultimediaProperties& p, int32_t other) {
         p.loop = true;
         p.endless = false;
         p.loopCount = 3;
         // Only this case picks another file, so it is the only one whose stored file id must
         // change.
         p.mediaFile = other;
       },
       MediaKind::Video, true, 3, 200, true},
      {"a negative count typed is stored as 0",
       [](MultimediaProperties& p, int32_t) {
         p.loop = true;
         p.endless = false;
         // The count is clamped at zero rather than stored negative.
         p.loopCount = -5;
       },
       MediaKind::Video, true, 0, 200, false},
      {"endless loop",
       [](MultimediaProperties& p, int32_t) {
         p.loop = true;
         p.endless = true;
         // With endless set, the typed count of 9 is ignored and kEndlessLoop is stored instead.
         p.loopCount = 9;
       },
       MediaKind::Video, true, kEndlessLoop, 200, false},
      {"half the page wide, in percent",
       [](MultimediaProperties& p, int32_t) {
         // Fifty percent of the 600-pixel page gives a width of 300. The height of 10 is not
         // checked here.
         p.sizeInPercent = true;
         p.width = 50;
         p.height = 10;
       },
       MediaKind::Video, false, 2, 300, false},
      {"the generic page makes an embedded object",
       [](MultimediaProperties& p, int32_t) {
         // The generic page turns the object into an embedded one, and the attribute text goes
         // into the object's attribute text, which the check below compares.
         p.page = MediaPage::Generic;
         p.attributes = "<applet code=\"Horloge.class\"></applet>";
       },
       MediaKind::Embedded, false, 2, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    TYKAoggetto* film = f.File("film.avi");
    TYKAoggetto* other = f.File("autre.avi");
    f.Show(FreeTag(f.Media(MediaKind::Video, film)));
    TMyyMultimedia* control = f.Control();
    // This snapshot is taken before reading and is what the undo at the end of the loop must give
    // back.
    const Bytes before = Transfer(control->BoundObject());

    MultimediaProperties p = ReadMultimediaProperties(*control);
    EXPECT_EQ(p.page, MediaPage::Media);
    EXPECT_TRUE(p.video);
    EXPECT_EQ(p.mediaFile, film->ObjectId());
    c.edit(p, other->ObjectId());
    ASSERT_TRUE(ApplyMultimediaProperties(*control, p));

    const MultimediaView v(control->BoundObject());
    EXPECT_EQ(v.Kind(), c.kind);
    EXPECT_EQ(v.PlaysInLoop(), c.loop);
    EXPECT_EQ(v.LoopCount(), c.count);
    EXPECT_EQ(v.MediaFileId(), (c.fileChanged ? other : film)->ObjectId());
    EXPECT_EQ(control->BoundObject().AttributeText(), p.attributes);
    EXPECT_EQ(control->Width(), c.width);
    // One OK makes one undo step, with this caption, and shows no message.
    EXPECT_EQ(f.UndoCaptions(), (std::vector<std::string>{"Modifier une zone multimédia"}));
    EXPECT_TRUE(f.Messages().empty());

    // The control is fetched again after the undo rather than reusing the earlier pointer.
    f.d().UndoList().Undo();
    EXPECT_EQ(Transfer(f.Control()->BoundObject()), before);
    EXPECT_EQ(f.Control()->Width(), 200);
  }
}

// Reading each object and applying the result at once must leave its bytes as they were. The one
// exception is the kind in the state byte: the older video kind is rewritten as Video.
TEST(MultimediaProperties, ApplyingWhatWasReadChangesNoByte) {
  Fixture f;
  TYKAoggetto* prototype = Fixture::Prototype(f.d(), "Horloge", 2, {{"Couleur", 3}, {"Titre", 1}});
  TYKAoggetto* instance = f.Media(MediaKind::PrototypeInstance, prototype);
  // Stored names are lower case, while the prototype's are capitalised, so reading must match them
  // regardless of case.
  MultimediaRecord(*instance).SetStoredValues({{"couleur", 3, "#FF0000"}, {"titre", 1, "Midi"}});
  TYKAoggetto* endless = f.Media(MediaKind::Sound, f.File("chanson.mid"), true, kEndlessLoop);
  TYKAoggetto* older = f.Media(MediaKind::OtherVideo, f.File("vieux.avi"));
  MultimediaRecord(*older).SetSizeInPercent(true);
  f.Show(FreeTag(instance) + FreeTag(endless) + FreeTag(older));
  // The older video kind becomes the one the dialog writes; nothing else moves.
  const MediaKind written[] = {MediaKind::PrototypeInstance, MediaKind::Sound, MediaKind::Video};
  // The expected bytes are made by briefly writing the kind the dialog stores, serialising, and
  // then putting the stored kind back. Any other byte that apply changes then makes the comparison
  // fail.
  for (size_t i = 0; i < std::size(written); ++i) {
    TMyyMultimedia* c = f.Control(i);
    SCOPED_TRACE(c->Label());
    TYKAoggetto& o = c->BoundObject();
    const uint8_t stored = o.State();
    o.SetState(static_cast<uint8_t>(written[i]));
    const Bytes expected = Transfer(o);
    o.SetState(stored);
    ASSERT_TRUE(ApplyMultimediaProperties(*c, ReadMultimediaProperties(*c)));
    EXPECT_EQ(Transfer(o), expected);
  }
  // A prototype instance opens on the custom page. Its parameters follow the prototype's order and
  // carry the stored values, so the second one is "Midi".
  const MultimediaProperties read = ReadMultimediaProperties(*f.Control(0));
  EXPECT_EQ(read.page, MediaPage::Custom);
  EXPECT_EQ(read.prototype, prototype);
  ASSERT_EQ(read.parameters.size(), 2u);
  EXPECT_EQ(read.parameters[1].value, "Midi");
  EXPECT_TRUE(ReadMultimediaProperties(*f.Control(1)).endless);
}

// A prototype from another document is imported on OK. ParametersOf matches "DEBUT" to "Debut" and
// drops "inconnu", which leaves two parameters; the second one is then set to the page's object
// id.
TEST(MultimediaProperties, ALibraryPrototypeIsImportedAndItsValuesStored) {
  Fixture f;
  TYKAset library(f.doc.fake.platform());
  library.New();
  const TYKAoggetto* fromLibrary =
      Fixture::Prototype(library, "Compteur", 2, {{"Debut", 2}, {"Page", 6}});
  f.Show(FreeTag(f.Media(MediaKind::Sound, f.File("a.wav"))));
  TMyyMultimedia* control = f.Control();
  const Bytes before = Transfer(control->BoundObject());

  MultimediaProperties p = ReadMultimediaProperties(*control);
  p.page = MediaPage::Custom;
  p.prototype = fromLibrary;
  p.parameters = ParametersOf(*fromLibrary, {{"DEBUT", 2, "10"}, {"inconnu", 1, "x"}});
  ASSERT_EQ(p.parameters.size(), 2u);
  p.parameters[1].value = ObjectParameterValue(f.page->ObjectId());
  p.width = 320;
  ASSERT_TRUE(ApplyMultimediaProperties(*control, p));

  // The import is found in the document by the library prototype's caption, and the instance then
  // points at this copy, not at the library's.
  TYKAoggetto* imported = f.d().FindByCaption(*fromLibrary);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->Document(), &f.d());
  const MultimediaView v(control->BoundObject());
  EXPECT_EQ(v.Kind(), MediaKind::PrototypeInstance);
  EXPECT_EQ(v.PrototypeId(), imported->ObjectId());
  const auto stored = v.StoredValues();
  ASSERT_EQ(stored.size(), 2u);
  // The stored name is kept in lower case even though the prototype spells it "Debut".
  EXPECT_EQ(stored[0], (std::pair<AnsiString, AnsiString>{"debut", "10"}));
  EXPECT_EQ(stored[1].second, std::to_string(f.page->ObjectId()));
  EXPECT_EQ(v.Width(), 320);

  // Chosen again, the document's copy is used, not a second import.
  const int prototypes = f.d().KindCountInUse(custom);
  ASSERT_TRUE(ApplyMultimediaProperties(*control, p));
  EXPECT_EQ(f.d().KindCountInUse(custom), prototypes);

  // Two undos are needed because each of the two applies made its own step.
  f.d().UndoList().Undo();
  f.d().UndoList().Undo();
  EXPECT_EQ(Transfer(f.Control()->BoundObject()), before);
}

// The cases share one page on which two objects already play a.wav and a third plays b.wav.
// "A.WAV" and a disk file named a.wav count as the same file as a.wav.
TEST(MultimediaProperties, OkIsRefusedWithoutPrototypeOrForAFileThePageAlreadyPlays) {
  Fixture f;
  TYKAoggetto* a = f.File("a.wav");
  TYKAoggetto* b = f.File("b.wav");
  TYKAoggetto* sameName = f.File("A.WAV");
  const std::string onDisk = f.doc.dir / "a.wav";
  std::ofstream(onDisk) << "RIFF";
  // Two objects play a.wav already: keeping it is no change.
  f.Show(FreeTag(f.Media(MediaKind::Sound, a)) + FreeTag(f.Media(MediaKind::Sound, a)) +
         FreeTag(f.Media(MediaKind::Sound, b)));
  // The third object plays b.wav, so choosing a.wav for it is choosing a file the page already
  // plays.
  TMyyMultimedia* third = f.Control(2);
  const std::string alreadyUsed =
      "Le fichier multimédia sélectionné est déjà utilisé dans cette page.\n"
      "Vous désirez sans doute sélectionner un autre fichier.";
  struct Case {
    const char* what;
    TMyyMultimedia* object;
    void (*edit)(MultimediaProperties&, int32_t a, int32_t sameName, const std::string& onDisk);
    std::string message;  // empty: accepted
  } cases[] = {
      {"keeping the file another object plays", f.Control(0),
       [](MultimediaProperties& p, int32_t, int32_t, const std::string&) { p.loop = true; }, ""},
      {"a file the page plays", third,
       [](MultimediaProperties& p, int32_t a, int32_t, const std::string&) { p.mediaFile = a; }, alreadyUsed},
      {"another link to a file of that name", third,
       [](MultimediaProperties& p, int32_t, int32_t same, const std::string&) { p.mediaFile = same; }, alreadyUsed},
      {"a file of that name chosen on disk", third,
       [](MultimediaProperties& p, int32_t, int32_t, const std::string& path) { p.newFile = path; }, alreadyUsed},
      {"the custom page without a prototype", third,
       [](MultimediaProperties& p, int32_t, int32_t, const std::string&) { p.page = MediaPage::Custom; },
       "Choisissez un prototype."},
      {"a file on disk that is not there", third,
       [](MultimediaProperties& p, int32_t, int32_t, const std::string& path) { p.newFile = path + ".absent"; },
       "Fichier introuvable : " + onDisk + ".absent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Messages are cleared per case because the fixture is shared. Only the first case is
    // accepted, and it edits the first object, while every refused case edits the third.
    f.doc.fake.messages.Clear();
    const Bytes before = Transfer(c.object->BoundObject());
    const size_t steps = f.UndoCaptions().size();
    MultimediaProperties p = ReadMultimediaProperties(*c.object);
    c.edit(p, a->ObjectId(), sameName->ObjectId(), onDisk);
    // Apply returns true only when no message is expected, and a refused OK must leave the
    // record's bytes and the undo list as they were.
    EXPECT_EQ(ApplyMultimediaProperties(*c.object, p), c.message.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(f.Messages().empty());
      continue;
    }
    EXPECT_EQ(f.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(Transfer(c.object->BoundObject()), before);
    EXPECT_EQ(f.UndoCaptions().size(), steps);
  }
}

// A file picked on disk for an object that had none becomes a genLink named after the file. The
// control's label then shows the sound prefix followed by that name.
TEST(MultimediaProperties, ANewFileIsEmbeddedAndPlayed) {
  Fixture f;
  const std::string path = f.doc.dir / "jingle.mp3";
  std::ofstream(path) << "ID3";
  f.Show(FreeTag(f.Media(MediaKind::Sound, nullptr)));
  TMyyMultimedia* control = f.Control();
  MultimediaProperties p = ReadMultimediaProperties(*control);
  p.newFile = path;
  ASSERT_TRUE(ApplyMultimediaProperties(*control, p));
  const TYKAoggetto* file = f.d().FindObject(MultimediaView(control->BoundObject()).MediaFileId());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Kind(), genLink);
  EXPECT_EQ(file->ObjectCaption(), "jingle.mp3");
  EXPECT_EQ(control->Label(), "Son : jingle.mp3");
}

// Values are matched to the prototype's parameters by name, regardless of case, and come out in
// the prototype's order. "ancien" is absent from the prototype, so it is dropped; "Lien" has no
// stored value, so it gets an empty one, while keeping its type of 6 from the prototype.
TEST(MultimediaProperties, ParametersKeepTheValuesTheyHaveByName) {
  Fixture f;
  const TYKAoggetto* p = Fixture::Prototype(f.d(), "Bandeau", 1, {{"Texte", 1}, {"Fond", 3}, {"Lien", 6}});
  const std::vector<InstanceParameter> got =
      ParametersOf(*p, {{"fond", 3, "#00FF00"}, {"TEXTE", 1, "Bonjour"}, {"ancien", 1, "perdu"}});
  ASSERT_EQ(got.size(), 3u);
  const std::pair<std::string, std::string> expected[] = {{"Texte", "Bonjour"}, {"Fond", "#00FF00"}, {"Lien", ""}};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, expected[i].first);
    EXPECT_EQ(got[i].value, expected[i].second);
  }
  EXPECT_EQ(got[2].type, 6);
  // Neither this prototype nor a null one counts as having a size.
  EXPECT_FALSE(PrototypeHasSize(p));
  EXPECT_FALSE(PrototypeHasSize(nullptr));
}

// The document's prototypes come first under a level-0 heading, sorted by caption: zeta was
// created before Alpha but is listed after it. The library's prototypes follow under their own
// heading in tree order, with the chapter at level 1 and its child at level 2. P3 is created after
// the tree was built and is listed last at level 1.
TEST(MultimediaProperties, PrototypesOfTheDocumentThenOfTheLibraryInItsTree) {
  Fixture f;
  const TYKAoggetto* zeta = Fixture::Prototype(f.d(), "zeta", 1, {});
  const TYKAoggetto* alpha = Fixture::Prototype(f.d(), "Alpha", 1, {});
  TYKAset library(f.doc.fake.platform());
  library.New();
  const TYKAoggetto* p1 = Fixture::Prototype(library, "P1", 1, {});
  const TYKAoggetto* p2 = Fixture::Prototype(library, "P2", 1, {});
  {
    TYKAorderedTree tree(library, custom);
    tree.Load();
    TreeNode* root = tree.Root();
    TreeNode* chapter = tree.NewChapter(root, "Moduli");
    // After Load the root's children are P1 then P2, so index 1 moves P2 into the new chapter.
    ASSERT_TRUE(tree.Move(root->children[1].get(), chapter));  // P2 into the chapter
  }
  const TYKAoggetto* p3 = Fixture::Prototype(library, "P3", 1, {});  // not in the tree

  const std::vector<PrototypeEntry> entries = PrototypeEntries(f.d(), &library);
  const PrototypeEntry expected[] = {
      {"Documento", 0, nullptr}, {"Alpha", 1, alpha}, {"zeta", 1, zeta}, {"Libreria", 0, nullptr},
      {"P1", 1, p1},             {"Moduli", 1, nullptr}, {"P2", 2, p2}, {"P3", 1, p3},
  };
  ASSERT_EQ(entries.size(), std::size(expected));
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].caption, expected[i].caption);
    EXPECT_EQ(entries[i].level, expected[i].level);
    EXPECT_EQ(entries[i].prototype, expected[i].prototype);
  }
  // With no library, only the document's heading and its two prototypes remain.
  EXPECT_EQ(PrototypeEntries(f.d(), nullptr).size(), 3u);
}

// ---- independent frames

struct FrameFixture : Fixture {
  // Builds a frame record holding values that OK or read must correct. The margin width of 200 is
  // above the maximum, the border is a system colour, and a link target and a reserved byte are
  // set so the test can check they are cleared.
  TYKAoggetto* Frame(const TYKAoggetto* shown) {
    TYKAoggetto* o = d().CreateObject(inputStat);
    IndependentFrameRecord rec(*o);
    rec.MarkAsFrame();
    rec.SetWidth(200);
    rec.SetHeight(100);
    rec.SetSizeInPercent(false);
    rec.SetShownPageId(shown ? shown->ObjectId() : kNoObject);
    rec.SetBorderColour(0x8000000F);  // a system colour
    rec.SetMarginHeight(7);
    rec.SetMarginWidth(200);
    // What OK clears: a link target and reserved bytes from elsewhere.
    rec.SetLinkTarget(3);
    o->SetU8(independent_frame_rec::kReserved + 10, 0x5A);
    return o;
  }
  TMyyFloating* FrameControl() { return ControlsOf<TMyyFloating>(*this).at(0); }
};

// Reading clamps the stored margin width of 200 to kFrameMarginMax, and it replaces the
// system-colour border with the colour a new frame starts with.
TEST(FrameProperties, ReadGivesTheDialogsStartingValues) {
  FrameFixture f;
  TYKAtesto* phares = f.d().CreatePage();
  f.Show(FreeTag(f.Frame(phares)));
  const FrameProperties p = ReadFrameProperties(*f.FrameControl());
  EXPECT_EQ(p.shownPage, phares->ObjectId());
  EXPECT_FALSE(p.sizeInPercent);
  EXPECT_EQ(p.width, 200);
  EXPECT_EQ(p.marginHeight, 7);
  EXPECT_EQ(p.marginWidth, kFrameMarginMax);
  EXPECT_EQ(p.borderColour, NewFrameProperties().borderColour);
  // A new frame starts in percent, with margins of 2.
  EXPECT_TRUE(NewFrameProperties().sizeInPercent);
  EXPECT_EQ(NewFrameProperties().marginHeight, 2);
  EXPECT_EQ(NewFrameProperties().marginWidth, 2);
}

// OK clamps the margins into their range, so 150 becomes 100 and -4 becomes 0. It drops the
// colour's top byte, giving 0x123456, and cuts the 90-character name to 79. It also records the
// holding page and zeroes the link target and every reserved byte.
TEST(FrameProperties, OkStoresTheRecordAndUndoBringsItBack) {
  FrameFixture f;
  TYKAtesto* phares = f.d().CreatePage();
  phares->SetCaption("Les phares");
  TYKAtesto* ports = f.d().CreatePage();
  ports->SetCaption("Les ports");
  f.Show(FreeTag(f.Frame(phares)));
  TMyyFloating* frame = f.FrameControl();
  const Bytes before = Transfer(frame->BoundObject());

  FrameProperties p = ReadFrameProperties(*frame);
  p.shownPage = ports->ObjectId();
  p.sizeInPercent = true;
  p.width = 50;
  p.height = 25;
  p.marginHeight = 150;
  p.marginWidth = -4;
  p.borderColour = 0xFF123456;
  p.name = std::string(90, 'n');
  p.showFrames = true;
  p.scrolling = false;
  ASSERT_TRUE(ApplyFrameProperties(*frame, p));

  const IndependentFrameView v(frame->BoundObject());
  EXPECT_TRUE(v.IsFrame());
  EXPECT_EQ(v.ShownPageId(), ports->ObjectId());
  EXPECT_EQ(v.HoldingPageId(), f.page->ObjectId());
  EXPECT_TRUE(v.SizeInPercent());
  EXPECT_EQ(v.MarginHeight(), 100);
  EXPECT_EQ(v.MarginWidth(), 0);
  EXPECT_EQ(v.BorderColour(), 0x123456u);
  EXPECT_EQ(v.Name(), std::string(79, 'n'));
  EXPECT_TRUE(v.ShowFrames());
  EXPECT_EQ(v.Scrolling(), 0);
  EXPECT_EQ(v.LinkTarget(), 0);
  for (size_t i = 0; i < independent_frame_rec::kReservedSize; ++i)
    EXPECT_EQ(frame->BoundObject().U8(independent_frame_rec::kReserved + i), 0) << i;
  // Half of the 600-pixel page, showing the new page.
  EXPECT_EQ(frame->ClientRect(), Rect::Sized(0, 0, 300, 100));
  EXPECT_EQ(frame->ShownPageTitle(), "Les ports");
  EXPECT_EQ(f.UndoCaptions(), (std::vector<std::string>{"Modifier un cadre indépendante"}));

  // The same page, wider: the frame takes its new size where it stands.
  p.width = 80;
  ASSERT_TRUE(ApplyFrameProperties(*frame, p));
  EXPECT_EQ(frame->ClientRect(), Rect::Sized(0, 0, 480, 100));
  EXPECT_EQ(f.UndoCaptions().size(), 2u);

  f.d().UndoList().Undo();
  f.d().UndoList().Undo();
  EXPECT_EQ(Transfer(f.FrameControl()->BoundObject()), before);
  EXPECT_EQ(f.FrameControl()->ShownPageTitle(), "Les phares");
  EXPECT_EQ(f.FrameControl()->Width(), 200);
}

// A frame must not show the page that holds it. Showing no page or another page is accepted
// without a message, and the refusal message appears only for the holding page.
TEST(FrameProperties, ThePageThatHoldsTheFrameIsRefused) {
  FrameFixture f;
  f.Show(FreeTag(f.Frame(nullptr)));
  TMyyFloating* frame = f.FrameControl();
  const int32_t holding = HoldingPageOf(*frame);
  ASSERT_EQ(holding, f.page->ObjectId());
  const int32_t other = f.d().CreatePage()->ObjectId();
  const std::string refusal = "Impossible d'insérer une page dans elle-même.";
  struct Case {
    int32_t shown;
    bool accepted;
  } cases[] = {{kNoObject, true}, {other, true}, {holding, false}};
  for (const Case& c : cases) {
    f.doc.fake.messages.Clear();
    EXPECT_EQ(AcceptShownPage(f.d(), holding, c.shown), c.accepted) << c.shown;
    EXPECT_EQ(f.Messages(), c.accepted ? std::vector<std::string>{} : std::vector<std::string>{refusal});
  }

  f.doc.fake.messages.Clear();
  const Bytes before = Transfer(frame->BoundObject());
  FrameProperties p = ReadFrameProperties(*frame);
  p.shownPage = holding;
  // A refused OK leaves the record's bytes unchanged and adds no undo step, and it shows the same
  // refusal message as AcceptShownPage.
  EXPECT_FALSE(ApplyFrameProperties(*frame, p));
  EXPECT_EQ(f.Messages(), std::vector<std::string>{refusal});
  EXPECT_EQ(Transfer(frame->BoundObject()), before);
  EXPECT_TRUE(f.UndoCaptions().empty());
}

}  // namespace
}  // namespace tolvane::testing
