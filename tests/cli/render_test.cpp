// tolvane-cli render: pages drawn into PNG files without a display, checked
// by their pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "cli_run.h"
#include "model/object.h"
#include "model/picture_records.h"
#include "model/record_fields.h"
#include "platform/pictures/pictures.h"

namespace tolvane {
namespace {

std::optional<Bitmap> Png(const std::string& path) { return DecodePicture(path); }

uint32_t At(const Bitmap& b, int x, int y) { return b.pixels[static_cast<size_t>(y * b.width + x)] | 0xFF000000u; }

std::string Tag(const TYKAoggetto* o) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(o->ObjectId()));
  return std::string("<$") + hex + ">";
}

TEST(CliRender, DrawsTheExampleAtTheAskedWidthAndMode) {
  testing::TempDir dir;
  const std::string png = dir / "page.png";
  CliRun r = Cli(std::string("render ") + TOLVANE_DEMO + " " + png, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  auto page = Png(png);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->width, 800);
  EXPECT_GT(page->height, 20);

  // Narrower, the same text needs more lines.
  ASSERT_EQ(Cli(std::string("render ") + TOLVANE_DEMO + " " + png + " --width 300", dir).status, 0);
  auto narrow = Png(png);
  ASSERT_TRUE(narrow);
  EXPECT_EQ(narrow->width, 300);
  EXPECT_GT(narrow->height, page->height);

  // The shared header is hatched as not editable, left of its right-aligned
  // text; the preview shows the background there.
  ASSERT_EQ(Cli(std::string("render --preview ") + TOLVANE_DEMO + " " + png, dir).status, 0);
  auto preview = Png(png);
  ASSERT_TRUE(preview);
  ASSERT_EQ(preview->height, page->height);
  const uint32_t background = At(*preview, 0, 1);
  int hatched = 0, marked = 0;
  for (int y = 1; y < 18; ++y)
    for (int x = 0; x < 400; ++x) {
      hatched += At(*page, x, y) != background;
      marked += At(*preview, x, y) != background;
    }
  EXPECT_GT(hatched, 200);
  EXPECT_EQ(marked, 0);

  // A thumbnail fits the asked size, keeping the page's proportions.
  ASSERT_EQ(Cli(std::string("render --preview --size 64 ") + TOLVANE_DEMO + " " + png, dir).status, 0);
  auto thumb = Png(png);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->width, 64);
  EXPECT_NEAR(thumb->height, std::min(page->height, 800) * 64.0 / 800, 1.0);
}

// Every failure is one line on standard error and a non-zero exit; the usage
// errors are those of every verb.
TEST(CliRender, FailuresSayWhatInOneLine) {
  testing::TempDir dir;
  testing::WriteAll(dir / "junk.yka", Bytes(3000, 'x'));
  const std::string demo = TOLVANE_DEMO, png = dir / "out.png";
  std::filesystem::create_directory(dir / "folder.png");
  struct Case {
    std::string args;
    int status;
    std::string line;
  } cases[] = {
      {demo + " " + png + " --page 999", 1, "no page 999 in " + demo},
      {dir / "junk.yka" + " " + png, 1, dir / "junk.yka cannot be read (Format non reconnu.)"},
      {demo + " " + (dir / "absent/out.png"), 1, dir / "absent/out.png cannot be written"},
      {demo + " " + (dir / "folder.png"), 1, dir / "folder.png cannot be written"},
      {demo, 2, "no OUT.png given"},
      {demo + " " + png + " --width 0", 2, "--width needs a whole number from 16 to 8000, not \"0\""},
      {demo + " " + png + " --page -1", 2, "--page needs a whole number from 0 up, not \"-1\""},
      {demo + " " + png + " --page", 2, "--page needs a value"},
      {demo + " " + png + " --zoom 2", 2, "unknown option \"--zoom\""},
  };
  for (const auto& c : cases) {
    CliRun r = Cli("render " + c.args, dir);
    EXPECT_EQ(r.status, c.status) << c.args;
    const std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first.rfind("tolvane-cli: " + c.line, 0), 0u) << c.args << "\n" << r.err;
    if (c.status == 1) {
      EXPECT_EQ(r.err, first + "\n") << c.args;  // nothing else said
    }
  }
  EXPECT_FALSE(std::filesystem::exists(png));
}

// A page of our own: a background colour, text between wide margins and a
// picture placed freely below it, drawn as the editor draws them.
TEST(CliRender, BackgroundPictureAndTextByPixel) {
  testing::TempDir dir;
  testing::DocFixture f;
  TYKAset& doc = *f.doc;
  doc.New();

  constexpr int kWidth = 400, kMargin = 40, kLeft = 250, kTop = 180, kPicW = 30, kPicH = 20;
  constexpr uint32_t kBackground = 0x00E0F0D0;           // as stored: blue, green, red
  constexpr uint32_t kBackgroundPixel = 0xFFD0F0E0;      // as drawn
  constexpr uint32_t kPicturePixel = 0xFF2040C0;
  const std::string gif = dir / "block.gif";
  ASSERT_TRUE(WriteGif(Bitmap{kPicW, kPicH, std::vector<uint32_t>(kPicW * kPicH, kPicturePixel)}, gif));
  TYKAoggetto* resource = doc.AddPictureFile(gif);
  ASSERT_NE(resource, nullptr);
  TYKAoggetto* placed = doc.AddImmagineNew(resource);
  PlacedPictureRecord rec(*placed);
  rec.ClearZones();
  rec.SetAlignment(kFreePictureAlignment);
  rec.SetPosition(kLeft, false, kTop, false);

  // The first page in the list is not the cover: the cover is drawn by default.
  TYKAtesto* other = doc.CreatePage();
  other->SetCaption("Autre");
  other->SetI32(page_rec::kBackgroundColour, 0x000000FF);
  other->SetContentText(std::string("<Z S0 >Autre page") + '\0');
  TYKAtesto* page = doc.CreatePage();
  page->SetCaption("Essai");
  page->SetI32(page_rec::kBackgroundColour, static_cast<int32_t>(kBackground));
  std::string words;
  for (int i = 0; i < 40; ++i) words += "abc ";
  page->SetContentText("<Z S0 f0 >" + Tag(placed) + "<Z S0 l" + std::to_string(kMargin) + " r" +
                       std::to_string(kMargin) + " >" + words + '\0');
  for (TYKAtesto* p : {other, page}) {
    p->SetI32(page_rec::kHeaderPage, -2);
    p->SetI32(page_rec::kFooterPage, -2);
  }
  doc.SetCoverPage(page->ObjectId());
  const std::string file = dir / "essai.yka", png = dir / "essai.png";
  ASSERT_TRUE(doc.Save(file));

  CliRun r = Cli("render " + file + " " + png + " --width " + std::to_string(kWidth), dir);
  ASSERT_EQ(r.status, 0) << r.err;
  auto image = Png(png);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, kWidth);
  // The picture below the text sets the height.
  ASSERT_EQ(image->height, kTop + kPicH);

  auto inPicture = [&](int x, int y) { return x >= kLeft && x < kLeft + kPicW && y >= kTop && y < kTop + kPicH; };
  int inkLeft = kWidth, inkRight = -1, inkBottom = -1, wrongPicture = 0;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const uint32_t p = At(*image, x, y);
      if (inPicture(x, y)) {
        wrongPicture += p != kPicturePixel;
      } else if (p != kBackgroundPixel) {
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
        inkBottom = std::max(inkBottom, y);
      }
    }
  EXPECT_EQ(wrongPicture, 0);
  // Text between the margins, its lines filled up to near the right one.
  EXPECT_GE(inkLeft, kMargin);
  EXPECT_LE(inkLeft, kMargin + 2);
  EXPECT_LT(inkRight, kWidth - kMargin);
  EXPECT_GT(inkRight, kWidth - kMargin - 40);
  // Several lines, all above the picture; the background everywhere else.
  EXPECT_GT(inkBottom, 40);
  EXPECT_LT(inkBottom, kTop);
}

}  // namespace
}  // namespace tolvane
