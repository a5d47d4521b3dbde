/*
 * Tests the document container TYKAset through DocFixture, which gives each test a fresh document,
 * a folder f.dir for files and fake messages to read back. The tests cover header settings,
 * password state, style naming and merging, lookups, address links, pictures and their cache,
 * embedded files, prototype import, and tree objects made on demand. Most build objects with
 * CreateObject or CreatePage and then check the record fields, counts and messages the container
 * reports.
 */
#include <gtest/gtest.h>

#include "common/file_names.h"
#include "test_support.h"

namespace tolvane {
namespace {

using testing::DocFixture;
using testing::ReadAll;
using testing::WriteAll;

TEST(Container, DocumentSettings) {
  DocFixture f;
  TYKAset& doc = *f.doc;
  doc.SetExpPrefix("MonSiteAvecUnLongNom");  // 20 characters
  EXPECT_EQ(doc.ExpPrefix(), "monsiteavecunlongnom");
  // The header keeps the case as given and is cut to fit: Short with 17 gives 16 characters here.
  EXPECT_EQ(doc.header().Short(hdr::kExportPrefix, 17), "MonSiteAvecUnLon");
  doc.SetExpPrefix("Court");  // the property exists now, so it follows
  EXPECT_EQ(doc.ExpPrefix(), "court");

  // A fresh document shows that a prefix short enough for the header creates no extendedprefix
  // property.
  DocFixture g;
  g.doc->SetExpPrefix("Court");
  EXPECT_EQ(g.doc->ReadDocProperty("extendedprefix"), "");

  // Empty, non-numeric and "1" all read as charset 1, while "238" reads as given.
  for (auto [text, expected] : std::vector<std::pair<std::string, int>>{{"", 1}, {"1", 1}, {"abc", 1}, {"238", 238}}) {
    DocFixture h;
    h.doc->WriteDocProperty("fcharset", text);
    EXPECT_EQ(h.doc->FontCharSet(), expected) << text;
  }
  EXPECT_EQ(doc.GlobalMargin(), -1);
  // A value with a unit suffix is not taken as a margin; SetGlobalMargin sets one.
  doc.WriteDocProperty("globalmargin", "12px");
  EXPECT_EQ(doc.GlobalMargin(), -1);
  doc.SetGlobalMargin(12);
  EXPECT_EQ(doc.GlobalMargin(), 12);
}

TEST(Container, PasswordState) {
  struct Case {
    int version;
    bool readOnly;
    const char* password;
    std::string state;
  } cases[] = {
      {2, false, "", "."}, {2, false, "secret", "."}, {2, true, "secret", "OLCCEJMOANAOAP"},
      {2, true, "", ""},   {1, true, "", ""},         {1, false, "", "."},
  };
  // A writable document gives "." whatever the password; a read-only one with no password gives an
  // empty state, for both versions.
  for (const auto& c : cases) {
    DocFixture f;
    f.doc->header().SetU16(hdr::kVersion, static_cast<uint16_t>(c.version));
    f.doc->header().SetU8(hdr::kReadOnly, c.readOnly);
    f.doc->SetPassword(c.password);
    EXPECT_EQ(f.doc->PasswordState(), c.state) << c.version << c.readOnly << c.password;
  }
}

TEST(Container, StyleNames) {
  DocFixture f;
  TYKAset& doc = *f.doc;
  // Three names that differ only by case or suffix, so UniqueName must skip both "Titre" and
  // "Titre 1".
  for (const char* name : {"Titre", "Titre 1", "titre"}) doc.CreateObject(stileParagrafo)->SetCaption(name);
  EXPECT_EQ(doc.UniqueName("Titre", stileParagrafo), "Titre 2");
  EXPECT_EQ(doc.UniqueName("Corps", stileParagrafo), "Corps");
  // The name with a leading § comes back with AA prepended and the rest kept as given.
  EXPECT_EQ(doc.UniqueName(Utf8ToAnsi("§ Personnalisée / +"), stileParagrafo), Utf8ToAnsi("AA§ Personnalisée / +"));
  // Slots 0 and 1 hold the two built-in entries that StyleNames lists first, so the second style
  // created sits in slot 3, and the lookup ignores case.
  EXPECT_EQ(doc.FindStyleByName("TITRE 1")->Slot(), 3);
  // Only the later of two names equal without case is renamed, here "titre" to "titre 2".
  doc.FixDuplicateStyleNames();
  EXPECT_EQ(doc.StyleNames(),
            (std::vector<AnsiString>{"[pas de style]", "[pas de style tableau]", "Titre", "Titre 1", "titre 2"}));
}

TEST(Container, MergeStyleRewritesEveryPage) {
  DocFixture f;
  TYKAset& doc = *f.doc;
  TYKAoggetto* from = doc.CreateObject(stileParagrafo);  // slot 2
  TYKAtesto* a = doc.CreatePage();
  TYKAtesto* b = doc.CreatePage();
  a->SetContentText("<Z S2 >un<Z S12 >douze<Z S2 >deux");
  b->SetContentText("<Z S1 >rien");
  a->SetGeneration(0);
  b->SetGeneration(0);
  // Merging a style into itself, or into slot 9, where this document has no style, changes nothing
  // and returns 0.
  EXPECT_EQ(doc.MergeStyle(2, 2), 0);
  EXPECT_EQ(doc.MergeStyle(2, 9), 0);
  // The result counts the pages changed: only a carries S2 markers.
  EXPECT_EQ(doc.MergeStyle(2, 1), 1);
  // S12 stays, so markers are matched whole, not by prefix.
  EXPECT_EQ(a->Markup(), "<Z S1 >un<Z S12 >douze<Z S1 >deux");
  // A changed page takes the current save counter, while b keeps generation 0.
  EXPECT_EQ(a->GetGeneration(), doc.SaveCounter());
  EXPECT_EQ(b->GetGeneration(), 0);
  EXPECT_TRUE(from->IsFree());
  EXPECT_EQ(doc.MergeStyle(2, 1), 0);  // a free style merges nothing
}

TEST(Container, Finders) {
  DocFixture f;
  TYKAset& doc = *f.doc;
  TYKAtesto* page = doc.CreatePage();
  page->SetPageName("Accueil");
  doc.CreatePage()->SetPageName("plan");
  // Page names match without case.
  EXPECT_EQ(doc.FindPageByName("ACCUEIL"), page);
  EXPECT_EQ(doc.FindPageByName("absent"), nullptr);
  // AddAddressLink returns a link that is not yet in the document; Register adds it and returns
  // the stored object.
  auto probe = doc.AddAddressLink("HTTP://www.example.org/");
  TYKAoggetto* stored = doc.Register(doc.AddAddressLink("http://www.example.org/"));
  // FindByCaption ignores case, so the upper-case probe finds the registered link.
  EXPECT_EQ(doc.FindByCaption(*probe), stored);
  EXPECT_EQ(doc.FindEqual(*probe), nullptr);  // links are equal only with the same case
}

TEST(Container, AddressLinksTakeTheirStateFromTheAddress) {
  DocFixture f;
  struct Case {
    std::string address;
    int state;
  } cases[] = {{"tolvane:a.yka|2", 6}, {"HTTP://x.example/", 7}, {"mailto:a@b.example", 8}, {"ftp://x", 4}};
  // The state follows the scheme, case aside: tolvane: gives 6, http 7, mailto 8 and anything else
  // 4.
  for (const auto& c : cases) {
    auto link = f.doc->AddAddressLink(c.address);
    EXPECT_EQ(link->State(), c.state) << c.address;
    EXPECT_FALSE(link->IsRegistered());
  }
  // Captions are cut to 127 characters.
  EXPECT_EQ(f.doc->AddAddressLink(std::string(200, 'a'))->ObjectCaption().size(), 127u);
}

TEST(Container, PicturesAreAddedOnceByContent) {
  DocFixture f;
  TYKAset& doc = *f.doc;
  // Two files with the same bytes under different names and extension case.
  WriteAll(f.dir / "logo.gif", ToBytes("GIF89a bytes"));
  WriteAll(f.dir / "copie.GIF", ToBytes("GIF89a bytes"));
  WriteAll(f.dir / "photo.jpg", ToBytes("\xFF\xD8 jpeg"));
  TYKAoggetto* logo = doc.AddPicture(f.dir / "logo.gif", true, 20, 30);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->ObjectCaption(), "logo");
  EXPECT_EQ(logo->State(), 0);
  EXPECT_EQ(logo->I32(picture_rec::kTransparency), -1);
  EXPECT_EQ(logo->I16(picture_rec::kWidth), 30);
  EXPECT_EQ(doc.AddPicture(f.dir / "copie.GIF", true, 20, 30), logo);  // same bytes
  TYKAoggetto* photo = doc.AddPicture(f.dir / "photo.jpg", false, 5, 5);
  EXPECT_EQ(photo->State(), 1);
  EXPECT_EQ(photo->I32(picture_rec::kTransparency), -2);
  EXPECT_EQ(doc.KindCountInUse(immagine), 2);
  EXPECT_EQ(doc.AddPicture(f.dir / "none.gif", false, 1, 1), nullptr);
  // A missing file gives nullptr and a message naming the path.
  EXPECT_EQ(f.fake.messages.Texts().back(), "Fichier introuvable : " + (f.dir / "none.gif"));

  // Placed images: on a picture, on the first picture, and across documents.
  logo->SetI32(picture_rec::kMapData, MakeObjectId(speclink, 3));
  // The placed image takes the picture's slot, size, caption and map; a map set on the picture
  // gives map mode 4.
  TYKAoggetto* placed = doc.AddImmagineNew(logo);
  EXPECT_EQ(placed->I32(placed_rec::kMainPicture), logo->Slot());
  EXPECT_EQ(placed->I16(placed_rec::kWidth2), 30);
  EXPECT_EQ(placed->ObjectCaption(), "logo");
  EXPECT_EQ(placed->I32(placed_rec::kHotSpots), MakeObjectId(speclink, 3));
  EXPECT_EQ(placed->U8(placed_rec::kMapMode), 4);
  // With no argument, the first picture of the document is used.
  EXPECT_EQ(doc.AddImmagineNew()->I32(placed_rec::kMainPicture), logo->Slot());
  DocFixture other;
  // A document without pictures gives a placed image of height 100.
  EXPECT_EQ(other.doc->AddImmagineNew()->I16(placed_rec::kHeight), 100);
  // A picture from another document is refused with a message.
  EXPECT_EQ(other.doc->AddImmagineNew(logo), nullptr);
  EXPECT_EQ(other.fake.messages.Texts().back(), "Different YKAset in AddImmagineNew!");

  // Copying a picture in from another document, once.
  TYKAoggetto* copy = other.doc->CopyPictureIn(*photo);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Document(), other.doc.get());
  // Copying the same picture again returns the first copy.
  EXPECT_EQ(other.doc->CopyPictureIn(*photo), copy);
  Bytes bytes;
  ASSERT_TRUE(copy->ReadContent(bytes));
  EXPECT_EQ(AsText(bytes), "\xFF\xD8 jpeg");
}

TEST(Container, EmbeddedFilesAreCopiedToTheWorkingFolder) {
  DocFixture f;
  WriteAll(f.dir / "notes.txt", ToBytes("v1"));
  TYKAoggetto* file = f.doc->AddEmbeddedFile(f.dir / "notes.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->State(), 4);
  EXPECT_EQ(file->ObjectCaption(), "notes.txt");
  // The document keeps its own copy inside its working folder.
  const std::string first = file->ExternalPath();
  EXPECT_TRUE(IsPathInside(first, f.doc->WorkingFolder()));
  WriteAll(f.dir / "notes.txt", ToBytes("v2"));  // the user edits the original: the copy stays
  EXPECT_EQ(AsText(ReadAll(first)), "v1");
  WriteAll(f.dir / "autre.txt", ToBytes("other"));
  // Passing an existing object replaces its content in place and returns that object.
  EXPECT_EQ(f.doc->AddEmbeddedFile(f.dir / "autre.txt", file), file);
  EXPECT_FALSE(std::filesystem::exists(first));  // the replaced copy is gone
  ASSERT_TRUE(f.doc->Save(f.dir / "site.yka"));
  DocFixture g;
  ASSERT_TRUE(g.doc->Open(f.dir / "site.yka"));
  Bytes bytes;
  // After saving and reopening, the content is the replacement's.
  ASSERT_TRUE(g.doc->ObjectAt(genLink, 0)->ReadContent(bytes));
  EXPECT_EQ(AsText(bytes), "other");
  EXPECT_EQ(f.doc->AddEmbeddedFile(f.dir / "absent.txt"), nullptr);
}

TEST(Container, ImportingPrototypes) {
  DocFixture library;
  TYKAset& lib = *library.doc;
  TYKAoggetto* file = lib.CreateObject(genLink);
  file->SetCaption("player.swf");
  file->SetContentText("swf bytes");
  TYKAoggetto* shared = lib.CreateObject(genLink);
  shared->SetCaption("commun.css");
  shared->SetContentText("css");
  TYKAoggetto* proto = lib.CreateObject(custom);
  proto->SetCaption("Lecteur");
  Bytes content;
  ByteWriter w(content);
  // Content layout: a byte count (8 for two ids), the ids of the listed objects, then free text.
  w.U32(8);
  w.I32(file->ObjectId());
  w.I32(shared->ObjectId());
  w.Text("params");
  proto->SetContent(content);
  // Four NUL bytes come before the text, so the length 30 (4 + 26) is given explicitly.
  proto->SetAttributes(ToBytes(std::string("\0\0\0\0<embed src=!ReCF:00000000>", 30)));
  proto->SetState(4);  // its look: a multi-line edit

  DocFixture f;
  TYKAset& doc = *f.doc;
  EXPECT_EQ(doc.ImportPrototype(*proto, false), 2);  // both files copied in
  TYKAoggetto* imported = doc.ObjectAt(custom, 0);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->ObjectCaption(), "Lecteur");
  EXPECT_EQ(imported->State(), 4);
  Bytes got;
  ASSERT_TRUE(imported->ReadContent(got));
  // Offset 4 skips the byte count and reads the first listed id, which now points at the copy.
  TYKAoggetto* copiedFile = doc.FindObject(GetI32(got.data(), 4));
  ASSERT_NE(copiedFile, nullptr);
  EXPECT_EQ(copiedFile->ObjectCaption(), "player.swf");
  // 12 is the 4-byte count plus two 4-byte ids; the text after them is kept.
  EXPECT_EQ(AsText(got).substr(12), "params");
  EXPECT_EQ(imported->AttributeText(), "<embed src=!ReCF:00000000>");

  EXPECT_EQ(doc.ImportPrototype(*proto, false), 0);  // already here, not replaced
  EXPECT_EQ(doc.ImportPrototype(*proto, true), 3);   // replaced; its files were here
  EXPECT_EQ(doc.KindCountInUse(custom), 1);
  // Replacing duplicates neither the prototype nor its files.
  EXPECT_EQ(doc.KindCountInUse(genLink), 2);
  std::vector<TYKAoggetto*> users;
  // Collects the prototypes that list the given file.
  doc.PrototypesUsing(*copiedFile, users);
  EXPECT_EQ(users, std::vector<TYKAoggetto*>{imported});
}

TEST(Container, ImportingPrototypesListingOtherKinds) {
  DocFixture library;
  TYKAset& lib = *library.doc;
  TYKAoggetto* help = lib.CreatePage();
  help->SetCaption("Aide");
  help->SetContentText("<Z S0 >aide");
  // Builds a prototype whose content is the byte count followed by the given ids, with no text
  // after.
  auto prototype = [&](const char* caption, std::vector<int32_t> ids) {
    TYKAoggetto* p = lib.CreateObject(custom);
    p->SetCaption(caption);
    Bytes content;
    ByteWriter w(content);
    w.U32(static_cast<uint32_t>(ids.size() * 4));
    for (int32_t id : ids) w.I32(id);
    p->SetContent(content);
    return p;
  };
  // An id that the library holds no object for.
  const int32_t missing = MakeObjectId(genLink, 40);
  struct Case {
    const char* caption;
    std::vector<int32_t> ids;
    int result;
  } cases[] = {
      {"Page seule", {help->ObjectId()}, 2},            // every listed object copied in
      {"Mixte", {help->ObjectId(), missing}, 1},        // one of them is nowhere
      {"Rien", {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    DocFixture f;
    TYKAset& doc = *f.doc;
    EXPECT_EQ(doc.ImportPrototype(*prototype(c.caption, c.ids), false), c.result);
    Bytes got;
    ASSERT_TRUE(doc.ObjectAt(custom, 0)->ReadContent(got));
    // The imported content keeps its length: the count plus one slot per id.
    ASSERT_EQ(got.size(), 4 + c.ids.size() * 4);
    if (c.ids.empty()) continue;
    // The page came in as an embedded file of its content.
    TYKAoggetto* file = doc.FindObject(GetI32(got.data(), 4));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Kind(), genLink);
    EXPECT_EQ(file->ObjectCaption(), "Aide");
    Bytes data;
    ASSERT_TRUE(file->ReadContent(data));
    EXPECT_EQ(AsText(data), "<Z S0 >aide");
    // Ids that could not be brought in are written as -1.
    for (size_t i = 1; i < c.ids.size(); ++i) EXPECT_EQ(GetI32(got.data(), 4 + 4 * i), -1);
  }
  // A page of the same title here is used instead.
  DocFixture f;
  TYKAoggetto* here = f.doc->CreatePage();
  here->SetCaption("aide");
  // The existing page "aide" matches "Aide" without case, so it is used and no file is made.
  EXPECT_EQ(f.doc->ImportPrototype(*prototype("Ici", {help->ObjectId()}), false), 3);
  Bytes got;
  ASSERT_TRUE(f.doc->ObjectAt(custom, 0)->ReadContent(got));
  EXPECT_EQ(GetI32(got.data(), 4), here->ObjectId());
  EXPECT_EQ(f.doc->KindCountInUse(genLink), 0);
}

TEST(Container, PictureCacheKeepsTheNewest) {
  DocFixture f;
  int loads = 0;
  // The loader counts its calls so cache hits can be told from reloads; the width 10 + loads marks
  // which load produced a picture.
  f.doc->pictureLoader = [&](const std::string& path) {
    ++loads;
    auto p = std::make_unique<TYKApicture>();
    p->ImageNameL = path;
    p->width = 10 + loads;
    p->height = 7;
    return p;
  };
  std::vector<TYKAoggetto*> pictures;
  for (int i = 0; i < 21; ++i) {
    TYKAoggetto* p = f.doc->CreateObject(immagine);
    p->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, "p" + std::to_string(i) + ".gif");
    p->SetContentText("GIF89a" + std::to_string(i));
    pictures.push_back(p);
  }
  // Twenty pictures fill the cache; loading the 21st removes the oldest.
  for (int i = 0; i < 20; ++i) ASSERT_NE(pictures[static_cast<size_t>(i)]->GetPicture(), nullptr);
  EXPECT_EQ(pictures[0]->I16(picture_rec::kWidth), 11);  // the loaded size goes into the record
  EXPECT_NE(f.doc->CachedPicture(pictures[0]), nullptr);
  pictures[20]->GetPicture();  // the 21st: the oldest leaves
  EXPECT_EQ(f.doc->CachedPicture(pictures[0]), nullptr);
  EXPECT_NE(f.doc->CachedPicture(pictures[1]), nullptr);
  // A hit on pictures[1] does not load it again.
  pictures[1]->GetPicture();
  EXPECT_EQ(loads, 21);  // served from the cache
  pictures[1]->ReleasePicture();
  EXPECT_EQ(f.doc->CachedPicture(pictures[1]), nullptr);
  // Caching a picture under a page, which is no picture object, shows a message.
  f.doc->CachePicture(f.doc->CreatePage(), std::make_unique<TYKApicture>());
  EXPECT_EQ(f.fake.messages.Texts().back(), "What happens? Image cache bug?");
}

TEST(Container, TreeObjectsAreMadeOnDemand) {
  DocFixture f;
  // The page tree object is created on the first call, recorded in the header, and returned again
  // on later calls.
  TYKAoggetto* tree = f.doc->PageTreeObject();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Kind(), shortObj);
  EXPECT_EQ(tree->State(), 10);
  EXPECT_EQ(f.doc->header().I32(hdr::kPageTree), tree->ObjectId());
  EXPECT_EQ(f.doc->PageTreeObject(), tree);
  // The prototype tree is a separate object.
  EXPECT_NE(f.doc->PrototypeTreeObject(), tree);
}

}  // namespace
}  // namespace tolvane
