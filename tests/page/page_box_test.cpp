// The page's text box: it is laid out to the page's width, the page scrolls
// over all of its text, and the controls of objects in the text stand at
// their characters. The fixed-metrics measurer makes a 10-point character
// 10 pixels wide and its line 12 pixels high.
#include <gtest/gtest.h>

#include <string>

#include "../model/test_support.h"
#include "page/page.h"
#include "page/page_box.h"
#include "platform/fakes/fake_text_measurer.h"
#include "platform/fakes/recording_canvas.h"
#include "richtext/markup_writer.h"

namespace tolvane::testing {
namespace {

// Every object gets a plain control of 30 x 20.
struct SizedControls : ControlFactory {
  std::unique_ptr<ObjectControl> CreateVisual(TYKAoggetto& object, TYKApage&) override {
    auto c = std::make_unique<ObjectControl>(object);
    c->SetBounds(Rect::Sized(0, 0, 30, 20));
    return c;
  }
};

// A paragraph in 10 points without margins or spacing.
std::string Para(const std::string& text) { return "<Z S0 s10 l0 r0 t0 b0 >" + text; }

struct PageBoxFixture {
  PageBoxFixture() { page = doc.doc->CreatePage(); }
  PageBox& Show(const std::string& markup, int width, int height) {
    surface.SetBounds(Rect::Sized(0, 0, width, height));
    page->SetContentText(markup + '\0');
    surface.ShowPage(page);
    return *dynamic_cast<PageBox*>(surface.TextBox());
  }
  DocFixture doc;
  FakeTextMeasurer measurer;
  SizedControls factory;
  TYKApage surface{*doc.doc, factory, measurer};
  TYKAtesto* page = nullptr;
};

constexpr int kTopMargin = 8;  // the global top margin of a document that names none

TEST(PageBox, ALongPageScrollsToItsEndAtEveryWidth) {
  PageBoxFixture f;
  std::string markup;
  const int paragraphs = 3000;
  for (int i = 0; i < paragraphs; ++i) markup += Para(i + 1 == paragraphs ? "ab last" : "ab cd");
  PageBox& box = f.Show(markup, 200, 100);
  struct Step {
    int width, lineCount;
  } steps[] = {{200, 1}, {40, 2}};  // at 40 pixels "ab " and "cd" go on lines of their own
  for (const auto& s : steps) {
    SCOPED_TRACE(s.width);
    f.surface.SetBounds(Rect::Sized(0, 0, s.width, 100));
    const int height = kTopMargin + paragraphs * 12 * s.lineCount;
    ASSERT_GT(height, 32600);
    EXPECT_EQ(box.LayoutWidth(), s.width);
    EXPECT_EQ(box.TextHeight(), height);
    EXPECT_EQ(box.Bounds(), Rect::Sized(0, 0, s.width, height));
    EXPECT_EQ(f.surface.ContentHeight(), height);
    EXPECT_EQ(f.surface.ContentWidth(), 0);  // nothing wider than the page
    f.surface.ScrollTo({0, 1 << 30});
    EXPECT_EQ(f.surface.ScrollOffset().y, height - 100);
    // The end of the text shows at the bottom of the page.
    RecordingCanvas canvas;
    f.surface.PaintTree(canvas, f.surface.ClientRect());
    // Words of one font are drawn across the blank between them.
    const std::string last = s.lineCount == 1 ? "text 0,98 Arial/10 \"ab last\"" : "text 0,98 Arial/10 \"last\"";
    EXPECT_NE(std::find(canvas.calls().begin(), canvas.calls().end(), last), canvas.calls().end()) << canvas.Text();
  }
}

TEST(PageBox, AWordWiderThanThePageGivesItAHorizontalRange) {
  PageBoxFixture f;
  PageBox& box = f.Show(Para(std::string(30, 'x')), 200, 100);
  EXPECT_EQ(box.NeededWidth(), 300);
  EXPECT_EQ(box.Width(), 300);
  EXPECT_EQ(f.surface.ContentWidth(), 300);
  f.surface.ScrollTo({1000, 0});
  EXPECT_EQ(f.surface.ScrollOffset().x, 100);
}

TEST(PageBox, ObjectsInTheTextStandAtTheirCharacters) {
  PageBoxFixture f;
  TYKAoggetto* picture = f.doc.doc->CreateObject(immagineNew);
  std::string tag = "<$";
  AppendHex(tag, static_cast<uint32_t>(picture->ObjectId()), 8);
  PageBox& box = f.Show(Para("ab cd" + tag + ">"), 200, 100);
  ASSERT_EQ(box.Children().size(), 1u);
  const Control* placed = box.Children()[0];
  EXPECT_TRUE(placed->Visible());
  // Standing on the baseline: its top is the line's (its ascent is the line's).
  EXPECT_EQ(placed->Bounds(), Rect::Sized(50, kTopMargin, 30, 20));
  // Narrower, "cd" and the picture go onto a second line below the first.
  f.surface.SetBounds(Rect::Sized(0, 0, 60, 100));
  EXPECT_EQ(placed->Bounds(), Rect::Sized(20, kTopMargin + 12, 30, 20));
  EXPECT_EQ(box.PositionOf(0, 5).lineHeight, 22);
}

TEST(PageBox, ObjectsInsideTheTextSelectionShowGreyedHandles) {
  PageBoxFixture f;
  TYKAoggetto* picture = f.doc.doc->CreateObject(immagineNew);
  std::string tag = "<$";
  AppendHex(tag, static_cast<uint32_t>(picture->ObjectId()), 8);
  PageBox& box = f.Show(Para("ab cd" + tag + ">ef"), 200, 100);  // the picture is character 5
  ASSERT_EQ(box.Children().size(), 1u);
  auto* placed = dynamic_cast<TDragCustomControl*>(box.Children()[0]);
  ASSERT_NE(placed, nullptr);
  struct Case {
    int from, to;
    bool grayed;
  } cases[] = {{0, 8, true}, {0, 5, false}, {5, 6, true}, {6, 8, false}, {8, 2, true}, {3, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
    box.SetSelection(0, c.from, 0, c.to);
    EXPECT_EQ(placed->Group().Grayed(), c.grayed);
  }
  box.SetSelection(0, 0, 0, 8);
  box.ClearSelection();
  EXPECT_FALSE(placed->Group().Grayed());
  // A reader's view shows no editing marks.
  box.SetSelection(0, 0, 0, 8);
  box.SetPreview(true);
  EXPECT_FALSE(placed->Group().Grayed());
  box.SetPreview(false);
  EXPECT_TRUE(placed->Group().Grayed());
}

TEST(PageBox, AWidthChangeKeepsTheViewAsFarFromTheEndOfTheText) {
  PageBoxFixture f;
  std::string markup;
  const int paragraphs = 300;
  for (int i = 0; i < paragraphs; ++i) markup += Para("ab cd");
  f.Show(markup, 200, 100);
  f.surface.ScrollTo({0, 1000});
  const int fromEnd = f.surface.ContentHeight() - 1000;
  struct Step {
    int width, lineCount;
  } steps[] = {{40, 2}, {200, 1}};  // at 40 pixels "ab " and "cd" go on lines of their own
  for (const auto& s : steps) {
    SCOPED_TRACE(s.width);
    f.surface.SetBounds(Rect::Sized(0, 0, s.width, 100));
    ASSERT_EQ(f.surface.ContentHeight(), kTopMargin + paragraphs * 12 * s.lineCount);
    EXPECT_EQ(f.surface.ScrollOffset().y, f.surface.ContentHeight() - fromEnd);
  }
}

TEST(PageBox, AFoundTextIsSelectedAndScrolledIntoView) {
  PageBoxFixture f;
  std::string markup;
  for (int i = 0; i < 300; ++i) markup += Para("p" + std::to_string(i));
  PageBox& box = f.Show(markup, 200, 100);
  ASSERT_TRUE(f.surface.FindText("p250"));
  EXPECT_EQ(box.Selection().startParagraph, 250);
  EXPECT_EQ(box.Selection().endCharacter, 4);
  // The line's bottom comes to the bottom of the page.
  EXPECT_EQ(f.surface.ScrollOffset().y, kTopMargin + 251 * 12 - 100);
  f.surface.ResetSearch();
  ASSERT_TRUE(f.surface.FindText("p25"));  // back up above the view: its top at the top
  EXPECT_EQ(f.surface.ScrollOffset().y, kTopMargin + 25 * 12);
}

}  // namespace
}  // namespace tolvane::testing
