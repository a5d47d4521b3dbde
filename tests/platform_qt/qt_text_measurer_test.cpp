/*
 * Checks the Qt text measurer against Qt's own figures: point sizes become pixel sizes, document
 * faces resolve to metric-compatible families, and ascent and height stay within bounds.
 * SumOfPairs builds a text's width the way a layout loop would, by asking for each byte's width
 * given the byte before it. The sum of these pair widths must equal Qt's rounded advance for the
 * whole string, so any pair adjustment has to be carried by the pairs. Width tables are kept per
 * font, and selecting an earlier font again must give the same answers without adding a table.
 */
#include "platform/qt/qt_text_measurer.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <string>

#include "platform/qt/qt_fonts.h"

namespace tolvane {
namespace {

// Each byte is paired with the one before it, and the first byte with 0: for "ab" this is
// CharWidth(0,'a') + CharWidth('a','b'). The casts keep bytes above 0x7F from going negative.
int SumOfPairs(const TextMeasurer& m, const std::string& text) {
  int w = 0;
  unsigned char previous = 0;
  for (char c : text) {
    w += m.CharWidth(previous, static_cast<unsigned char>(c));
    previous = static_cast<unsigned char>(c);
  }
  return w;
}

// Each case is points then pixels at 96/72. For example 10 points is 13.33 pixels, so 13; 11
// points is 14.67, so 15; 36 points is exactly 48. Zero and negative sizes are raised to 1, and 1
// << 30 is capped at 2048.
TEST(QtTextMeasurer, FontSizesArePointsAtNinetySixPixelsAnInch) {
  // Rounded half away from zero; never below one pixel nor absurdly large.
  const std::pair<int, int> cases[] = {{10, 13}, {8, 11}, {9, 12}, {11, 15}, {12, 16},
                                       {36, 48}, {1, 1},  {0, 1},  {-4, 1},  {1 << 30, 2048}};
  for (auto [points, pixels] : cases) EXPECT_EQ(FontPixelSize(points), pixels) << points;
}

// ResolvedFamily reports the family actually chosen after SelectFont, not the face that was asked
// for.
TEST(QtTextMeasurer, DocumentFacesResolveToTheirMetricTwins) {
  QtTextMeasurer m;
  const std::pair<const char*, const char*> cases[] = {
      {"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};
  for (auto [face, family] : cases) {
    m.SelectFont(FontSpec{face, 10});
    EXPECT_EQ(m.ResolvedFamily(), family) << face;
  }
}

TEST(QtTextMeasurer, MetricsAreThoseOfTheFontAtItsPixelSize) {
  QtTextMeasurer m;
  int lastHeight = 0;
  // The sizes rise, so Height must grow strictly. lastHeight starts at 0, so the first size only
  // needs a positive height. At 12 points px is 16, so the ascent must lie in 12..16 and the
  // height in 17..21, using integer division.
  for (int size : {8, 10, 12, 18, 36}) {
    SCOPED_TRACE(size);
    m.SelectFont(FontSpec{"Arial", size});
    const int px = FontPixelSize(size);
    // A sans face: its ascent a little under the em, ascent and descent a
    // little over it.
    EXPECT_GE(m.Ascent(), px * 8 / 10);
    EXPECT_LE(m.Ascent(), px);
    EXPECT_GT(m.Height(), px);
    EXPECT_LE(m.Height(), px * 13 / 10 + 1);
    EXPECT_GT(m.Height(), lastHeight);
    lastHeight = m.Height();
  }
  // Bold and italic are other fonts; underline, strike-out and colour are not.
  m.SelectFont(FontSpec{"Arial", 12});
  // A style of 1 must widen the text. Per the comment above, the flags 4 | 8 together with a
  // colour must leave every width as it was.
  const int plain = SumOfPairs(m, "mmmm wide");
  m.SelectFont(FontSpec{"Arial", 12, 1});
  EXPECT_GT(SumOfPairs(m, "mmmm wide"), plain);
  m.SelectFont(FontSpec{"Arial", 12, 4 | 8, 0x0000FF});
  EXPECT_EQ(SumOfPairs(m, "mmmm wide"), plain);
}

TEST(QtTextMeasurer, PairsAddUpToTheWidthOfTheWholeText) {
  // The bytes are in the document's single-byte encoding, which QStringFromAnsi converts. They
  // include pairs such as "AV", "Wo" and "LT", and letter runs like "ffi" and "fj", where a
  // whole-string advance can differ from separate glyphs.
  const std::string texts[] = {"AVATAR Wo\xEBl caf\xE9 \x80 12", "office fluffy fjord", "To Yvonne, LT.",
                               "\x93quoted\x94 \x85 100\x89"};
  QtTextMeasurer m;
  for (const char* face : {"Arial", "Times New Roman", "Verdana"})
    for (int size : {10, 13}) {
      const FontSpec spec{face, size};
      m.SelectFont(spec);
      const QFontMetricsF whole(QtFontFor(spec));
      for (const std::string& text : texts) {
        SCOPED_TRACE(std::string(face) + "/" + std::to_string(size) + " " + text);
        // The whole width is rounded once with lround. So the integer pair widths must add up
        // exactly to it, and widths rounded one by one would drift over a long string.
        EXPECT_EQ(SumOfPairs(m, text), static_cast<int>(std::lround(whole.horizontalAdvance(QStringFromAnsi(text)))));
      }
    }
}

// Widths recorded for Times New Roman are compared after another font has been used, so a table
// kept for an earlier font must answer again unchanged.
TEST(QtTextMeasurer, TablesAnswerAgainAsTheyFirstDid) {
  const std::string text = "The quick brown fox, \xE9t\xE9 \x80 jumps.";
  QtTextMeasurer m;
  m.SelectFont(FontSpec{"Times New Roman", 11});
  std::vector<int> first;
  unsigned char previous = 0;
  for (char c : text) first.push_back(m.CharWidth(previous, static_cast<unsigned char>(c))), previous = c;
  m.SelectFont(FontSpec{"Courier New", 11});
  // In a fixed-pitch face every pair costs the width of 'x', including bytes above 0x7F, so the
  // sum is the length times one width.
  EXPECT_EQ(SumOfPairs(m, text), static_cast<int>(text.size()) * m.CharWidth(0, 'x'));  // fixed pitch
  // Taken after two distinct fonts have been measured, so that selecting a styled variant of the
  // first can be shown to add no table.
  const size_t fonts = m.CachedFonts();
  m.SelectFont(FontSpec{"Times New Roman", 11, 4, 0x00FF00});
  std::vector<int> again;
  previous = 0;
  for (char c : text) again.push_back(m.CharWidth(previous, static_cast<unsigned char>(c))), previous = c;
  EXPECT_EQ(again, first);
  EXPECT_EQ(m.CachedFonts(), fonts);  // the underlined green one shares the plain one's tables
  // Control characters take no room.
  EXPECT_EQ(m.CharWidth(0, '\t'), 0);
  // A control byte is zero wide whatever comes before it, and so is 0 before a tab.
  EXPECT_EQ(m.CharWidth('a', 1), 0);
}

}  // namespace
}  // namespace tolvane
