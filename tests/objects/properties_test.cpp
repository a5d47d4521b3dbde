/*
 * Tests the picture resampler and the code between a picture control and its properties dialog.
 * ResamplePicture is checked on plain bitmaps; ReadPictureProperties and ApplyPictureProperties
 * are run on pictures placed on a page by ObjectsFixture, checking the clamped values, the bounds
 * and the single undo step; ResampleToDialogSize is checked to make a new picture resource only
 * for GIF or JPEG files asked for a size other than their own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "objects/picture_properties.h"
#include "objects/resample.h"
#include "objects_fixture.h"
#include "platform/pictures/pictures.h"

namespace tolvane::testing {
namespace {

// A w x h bitmap of one colour, stored row by row.
Bitmap Filled(int w, int h, uint32_t colour) {
  return Bitmap{w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), colour)};
}

// The expected values give the bell's peak 0.75 at 0, 0.5 at 0.5, 0.125 at distance 1, and 0 at
// kBellSupport and beyond.
TEST(Resample, BellFilterShape) {
  EXPECT_DOUBLE_EQ(BellFilter(0), 0.75);
  EXPECT_DOUBLE_EQ(BellFilter(0.5), 0.5);
  EXPECT_DOUBLE_EQ(BellFilter(-1), 0.125);
  EXPECT_DOUBLE_EQ(BellFilter(kBellSupport), 0);
  EXPECT_DOUBLE_EQ(BellFilter(3), 0);
}

TEST(Resample, KeepsColoursAndTheirPlaces) {
  // Left half red, right half blue, opaque; reduced, enlarged and both at once.
  Bitmap split = Filled(40, 20, 0xFFFF0000u);
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) split.pixels[static_cast<size_t>(y * 40 + x)] = 0xFF0000FFu;
  struct Case {
    int w, h;
  } cases[] = {{10, 5}, {80, 40}, {7, 30}, {4, 2}};
  for (const Case& c : cases) {
    auto out = ResamplePicture(split, c.w, c.h);
    ASSERT_TRUE(out.has_value());
    ASSERT_EQ(out->width, c.w);
    ASSERT_EQ(out->height, c.h);
    ASSERT_EQ(out->pixels.size(), static_cast<size_t>(c.w * c.h));
    for (int y = 0; y < c.h; ++y) {
      const uint32_t left = out->pixels[static_cast<size_t>(y * c.w)];
      const uint32_t right = out->pixels[static_cast<size_t>(y * c.w + c.w - 1)];
      // The edge columns lie wholly inside one colour, so filtering must not blend in any of the
      // other half.
      EXPECT_EQ(left, 0xFFFF0000u) << c.w << "x" << c.h;
      EXPECT_EQ(right, 0xFF0000FFu) << c.w << "x" << c.h;
      // Mirror-symmetric input, mirror-symmetric output: red and blue swap places.
      for (int x = 0; x < c.w; ++x) {
        const uint32_t a = out->pixels[static_cast<size_t>(y * c.w + x)];
        const uint32_t b = out->pixels[static_cast<size_t>(y * c.w + c.w - 1 - x)];
        // The red channel at column x must equal the blue channel at the mirrored column, and
        // alpha must stay fully opaque.
        EXPECT_EQ((a >> 16) & 0xFF, b & 0xFF);
        EXPECT_EQ(a >> 24, 0xFFu);
      }
    }
  }
  // A zero size or an empty bitmap yields no result instead of a bitmap.
  EXPECT_FALSE(ResamplePicture(split, 0, 5).has_value());
  EXPECT_FALSE(ResamplePicture(Bitmap{}, 5, 5).has_value());
}

TEST(PictureDialog, ConfirmingKeepsAFreePictureFreeAndAppliesTheValues) {
  ObjectsFixture f;
  // A free picture at (30, 20) and an inline one, both of 80 x 40 pixels.
  TYKAoggetto* free = f.Placed(f.Resource("a.gif", 80, 40), true, 30, 20);
  TYKAoggetto* inline_ = f.Placed(f.Resource("b.gif", 80, 40), false);
  f.Show(FreeTag(free) + "<Z S0 >texte " + Tag(inline_->ObjectId()));
  TMyyImage* image = f.Image();
  PictureProperties p = ReadPictureProperties(*image);
  EXPECT_TRUE(p.free);
  EXPECT_NE(p.caption.find("(flottante)"), std::string::npos);
  EXPECT_EQ(p.naturalWidth, 80);
  EXPECT_EQ(p.width, 80);

  // Each value is out of range or wrong for a free picture, to show how applying clamps or ignores
  // it.
  p.altText = std::string(40, 'x');
  p.border = 300;
  p.sizeInPercent = true;
  p.width = 50;
  p.height = 200;
  p.alignment = 3;  // not for a free picture
  p.left = 25;
  p.leftInPercent = true;
  ApplyPictureProperties(*image, p);
  const PlacedPictureView v = f.View(*image);
  EXPECT_TRUE(v.IsFree());
  // The alt text is cut to 32 characters and the border is clamped to 254.
  EXPECT_EQ(v.AltText(), std::string(32, 'x'));
  EXPECT_EQ(v.Border(), 254);
  // In percent, 50% of the natural width 80 gives 40 and 200% of the natural height 40 gives 80.
  EXPECT_EQ(v.DisplayWidth(), 40);
  EXPECT_EQ(v.DisplayHeight(), 80);
  EXPECT_TRUE(v.SizeInPercent());
  EXPECT_EQ(image->Bounds(), Rect::Sized(100, 20, 40, 80));  // 25% of 400
  // All the changes together make one undo step.
  EXPECT_EQ(f.UndoCaptions(), (std::vector<std::string>{"Modifier une image"}));

  // Read back, the percents come out as they went in.
  const PictureProperties again = ReadPictureProperties(*image);
  EXPECT_EQ(again.width, 50);
  EXPECT_EQ(again.height, 200);

  // An inline picture takes the alignment; anything but 3, 4, 5 is middle.
  TMyyImage* inlineImage = f.InlineImage();
  ASSERT_NE(inlineImage, nullptr);
  // Asked 1, the stored alignment becomes 4.
  for (auto [asked, stored] : {std::pair{5, 5}, {3, 3}, {1, 4}}) {
    PictureProperties q = ReadPictureProperties(*inlineImage);
    EXPECT_FALSE(q.free);
    q.alignment = static_cast<uint8_t>(asked);
    ApplyPictureProperties(*inlineImage, q);
    EXPECT_EQ(f.View(*inlineImage).Alignment(), stored);
  }
}

TEST(PictureDialog, ResamplingMakesANewPictureOfTheDialogSize) {
  struct Case {
    const char* file;
    int width, height;  // asked, in pixels
    bool done;
  } cases[] = {
      {"a.gif", 50, 20, true},
      {"b.jpg", 30, 60, true},
      {"c.gif", 100, 40, false},  // its own size
      {"d.png", 50, 20, false},   // neither GIF nor JPEG
  };
  for (const Case& c : cases) {
    ObjectsFixture f;
    f.d().pictureLoader = DefaultPictureLoader(f.doc.fake.files);
    TYKAoggetto* resource = f.Resource(c.file, 100, 40);
    // Fills the resource's map data with 7s so that the new resource can be shown to copy it.
    std::memset(resource->Record() + picture_rec::kMapData, 7, picture_rec::kMapDataSize);
    f.Show(FreeTag(f.Placed(resource)));
    TMyyImage* image = f.Image();
    PictureProperties p = ReadPictureProperties(*image);
    p.width = c.width;
    p.height = c.height;
    // The number of picture objects before resampling, so a refused resample is shown to add none.
    const int pictures = f.d().KindCount(immagine);
    // c.gif is asked for 100 x 40, its own size, and d.png is in neither accepted format, so both
    // are refused.
    ASSERT_EQ(ResampleToDialogSize(*image, p), c.done) << c.file;
    if (!c.done) {
      EXPECT_EQ(f.d().KindCount(immagine), pictures);
      EXPECT_EQ(p.pictureSlot, resource->Slot());
      continue;
    }
    TYKAoggetto* made = f.d().ObjectAt(immagine, p.pictureSlot);
    ASSERT_NE(made, resource);
    EXPECT_EQ(made->I16(picture_rec::kWidth), c.width);
    EXPECT_EQ(made->I16(picture_rec::kHeight), c.height);
    // The new record carries the map data copied from the old one; offset 100 is one sample inside
    // it.
    EXPECT_EQ(made->Record()[picture_rec::kMapData + 100], 7);
    Bytes content;
    ASSERT_TRUE(made->ReadContent(content));
    auto info = ReadPictureInfoBytes(content.data(), content.size());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->width, c.width);
    // The new content is encoded again in the source's format: GIF for .gif, JPEG otherwise.
    EXPECT_EQ(info->format, std::string(c.file).ends_with(".gif") ? PictureFormat::Gif : PictureFormat::Jpeg);

    ApplyPictureProperties(*image, p);
    // Once applied, the control shows the new resource at the asked size, at (0, 0) where Placed
    // put it.
    EXPECT_EQ(f.View(*image).PictureSlot(), made->Slot());
    EXPECT_EQ(image->Bounds(), Rect::Sized(0, 0, c.width, c.height));
  }
}

}  // namespace
}  // namespace tolvane::testing
