// Placeholders and form starts on a page: their icons and sizes by kind, the
// hint written beside the wide ones, the sliver they leave in preview, and
// anchors followed from a read-only page.
#include <gtest/gtest.h>

#include "model/short_records.h"
#include "objects/bel_panel.h"
#include "objects/placeholder_icons.h"
#include "objects_fixture.h"
#include "platform/fakes/recording_canvas.h"
#include "richtext/text_box.h"

namespace tolvane::testing {
namespace {

// The state byte set here is what the cases call sub, and it selects the panel's icon and width.
TYKAoggetto* Make(ObjectsFixture& f, TOggettiHel kind, int state) {
  TYKAoggetto* o = f.d().CreateObject(kind);
  o->SetState(static_cast<uint8_t>(state));
  return o;
}

// The panels of the page, in the order of their tags.
std::vector<TMyyBelPanel*> Panels(ObjectsFixture& f) {
  // The panels are collected in slot order, and controls of other types are skipped.
  std::vector<TMyyBelPanel*> out;
  for (int i = 0; i < f.surface.ControlIndex().Count(); ++i)
    if (auto* p = dynamic_cast<TMyyBelPanel*>(f.surface.ControlIndex().ControlAt(i))) out.push_back(p);
  return out;
}

TEST(BelPanel, IconAndSizeByKind) {
  ObjectsFixture f;
  struct Case {
    TOggettiHel kind;
    int sub;
    const char* icon;  // empty: none
    int width;
  } cases[] = {
      {shortObj, 5, "", 18},          {shortObj, 10, "notepad", 18}, {shortObj, 11, "html", 18},
      {shortObj, 12, "binary", 18},   {shortObj, 13, "lancia", 18},  {shortObj, 14, "ancora", 18},
      {shortObj, 15, "", 18},         {shortObj, 21, "imagelk", 36}, {shortObj, 22, "fogliolk", 36},
      {shortObj, 23, "foglio", 36},   {shortObj, 24, "fond", 36},    {shortObj, 25, "xcoord", 36},
      {shortObj, 26, "ycoord", 36},   {shortObj, 27, "par", 90},     {shortObj, 28, "fond", 90},
      {inputStat, 5, "hidden", 18},   {inputDin, 11, "dinlist", 18}, {inputDin, 12, "dinhtml", 18},
      {inizioForm, 1, "iniziof", 18},
  };
  std::string markup = "<Z S0 >";
  // One tag per case, so panel i belongs to case i.
  for (const Case& c : cases) markup += Tag(Make(f, c.kind, c.sub)->ObjectId());
  f.Show(markup);
  const auto panels = Panels(f);
  ASSERT_EQ(panels.size(), std::size(cases));
  for (size_t i = 0; i < panels.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(KindName(c.kind)) + " " + std::to_string(c.sub));
    EXPECT_EQ(TMyyBelPanel::IconName(c.kind, c.sub), c.icon);
    // An empty name means no bitmap is looked up.
    if (*c.icon) {
      const Bitmap* icon = PlaceholderIcon(c.icon);
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(icon->pixels.size(), size_t{18 * 18});
    }
    // By the table, sub 21 to 26 are 36 wide and sub 27 and 28 are 90 wide; all the others are 18,
    // and every height is 18.
    EXPECT_EQ(panels[i]->ClientRect(), Rect::Sized(0, 0, c.width, 18));
    EXPECT_EQ(dynamic_cast<TMyyInizioForm*>(panels[i]) != nullptr, c.kind == inizioForm);
    EXPECT_FALSE(panels[i]->IsOpaque());
    EXPECT_EQ(panels[i]->Group().HandleMode(), 0);  // never resized
  }
  EXPECT_EQ(PlaceholderIcon("nota")->width, 18);
  EXPECT_EQ(PlaceholderIcon("flashlo")->height, 18);
  // An unknown name gives nullptr.
  EXPECT_EQ(PlaceholderIcon("absent"), nullptr);
}

// Only panels wider than 36 write their hint, after its first ": ", beside
// the icon under a blue line; the file placeholder asks the host for its hint.
TEST(BelPanel, HintTextBesideTheIconOfWidePanels) {
  ObjectsFixture f;
  // At 90 wide this panel shows its content text after the hint's first ": ".
  TYKAoggetto* parameters = Make(f, shortObj, 27);
  parameters->SetContentText("largeur=200");
  // This content is not used; this kind's hint comes from onGetHint.
  TYKAoggetto* file = Make(f, shortObj, 28);
  file->SetContentText("ignored");
  // At 36 wide this panel is not wider than 36, so it writes no side text.
  TYKAoggetto* picture = Make(f, shortObj, 21);
  TYKAoggetto* hidden = Make(f, inputStat, 5);
  // For this kind the caption becomes the hint.
  hidden->SetCaption("jeton : 42");
  std::vector<const TYKAoggetto*> asked;
  f.services.onGetHint = [&](TYKAoggetto& o) {
    asked.push_back(&o);
    return std::string("Fichier : plan.pdf");
  };
  f.Show("<Z S0 >" + Tag(parameters->ObjectId()) + Tag(file->ObjectId()) + Tag(picture->ObjectId()) +
         Tag(hidden->ObjectId()));
  const auto panels = Panels(f);
  ASSERT_EQ(panels.size(), 4u);
  struct Expect {
    const char* hint;
    const char* side;
  } expected[] = {
      {"Param\xE8tres : largeur=200", "largeur=200"},
      {"Fichier : plan.pdf", "plan.pdf"},
      {"R\xE9" "f\xE9rence d'image :", ""},
      {"jeton : 42", ""},
  };
  for (size_t i = 0; i < panels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(panels[i]->Hint(), expected[i].hint);
    EXPECT_EQ(panels[i]->SideText(), expected[i].side);
    RecordingCanvas canvas;
    panels[i]->PaintTree(canvas, panels[i]->ClientRect());
    const std::string drawn = canvas.Text();
    // Only the panels that expect side text draw it, in quotes and under the blue line.
    const bool wide = *expected[i].side != '\0';
    EXPECT_EQ(drawn.find(std::string("\"") + expected[i].side + "\"") != std::string::npos, wide) << drawn;
    EXPECT_EQ(drawn.find("#0000FF") != std::string::npos, wide) << drawn;  // the blue top line
  }
  // Only the file placeholder asks the host, and it asks once.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], &panels[1]->BoundObject());
}

// In preview placeholders shrink to 1 x 12 and the text closes up behind
// them; anchors keep their size when the workspace shows them.
TEST(BelPanel, PreviewLeavesASliverExceptForShownAnchors) {
  for (const bool anchorsShown : {false, true}) {
    SCOPED_TRACE(anchorsShown);
    ObjectsFixture f;
    // The host's answer decides whether anchors keep their full size in preview.
    f.services.anchorPreview = [&] { return anchorsShown; };
    TYKAoggetto* wide = Make(f, shortObj, 27);
    TYKAoggetto* anchor = Make(f, shortObj, 14);
    TYKAoggetto* hidden = Make(f, inputStat, 5);
    f.Show("<Z S0 >" + Tag(wide->ObjectId()) + Tag(anchor->ObjectId()) + Tag(hidden->ObjectId()));
    auto panels = Panels(f);
    ASSERT_EQ(panels.size(), 3u);
    const int left = panels[0]->Bounds().left;
    // The first panel is 90 wide, so the anchor starts 90 to its right.
    EXPECT_EQ(panels[1]->Bounds().left, left + 90);

    f.surface.SetPreview(true);
    EXPECT_EQ(panels[0]->ClientRect(), Rect::Sized(0, 0, 1, 12));
    EXPECT_EQ(panels[1]->ClientRect(), anchorsShown ? Rect::Sized(0, 0, 18, 18) : Rect::Sized(0, 0, 1, 12));
    EXPECT_EQ(panels[2]->ClientRect(), Rect::Sized(0, 0, 1, 12));
    // The line was laid out again around the slivers.
    EXPECT_EQ(panels[1]->Bounds().left, left + 1);
    // The last panel follows the anchor, whose width depends on anchorsShown.
    EXPECT_EQ(panels[2]->Bounds().left, left + 1 + panels[1]->Width());
    // The hand cursor appears only when anchors are shown.
    EXPECT_EQ(panels[1]->CursorAt({2, 2}) == CursorShape::Hand, anchorsShown);
    RecordingCanvas canvas;
    panels[0]->PaintTree(canvas, panels[0]->ClientRect());
    EXPECT_EQ(canvas.Text(), "");

    f.surface.SetPreview(false);
    EXPECT_EQ(panels[0]->ClientRect(), Rect::Sized(0, 0, 90, 18));
    // Leaving preview restores the widths, 90 and then 18.
    EXPECT_EQ(panels[2]->Bounds().left, left + 90 + 18);
  }
}

TEST(BelPanel, AnAnchorClickedInAReadOnlyPageIsFollowed) {
  ObjectsFixture f;
  std::vector<std::pair<const TMyyVisual*, const TYKAoggetto*>> followed;
  f.services.onFollowObject = [&](TMyyVisual& source, TYKAoggetto& target) { followed.push_back({&source, &target}); };
  TYKAoggetto* anchor = Make(f, shortObj, 14);
  // This value is stored under kValue and checked at the end to show that the followed object is
  // the bound one.
  ShortObjectRecord(*anchor).SetValue(3);
  TYKAoggetto* note = Make(f, shortObj, 10);
  f.Show("<Z S0 >" + Tag(anchor->ObjectId()) + " " + Tag(note->ObjectId()));
  const auto panels = Panels(f);
  ASSERT_EQ(panels.size(), 2u);
  // (5, 5) inside the panel is turned into root coordinates before the click.
  auto click = [&](TMyyBelPanel* p) { f.Click(f.Root(*p, {5, 5})); };

  click(panels[0]);  // editing: a click selects
  click(panels[1]);
  EXPECT_TRUE(followed.empty());
  // In read mode a click on an anchor is followed rather than selecting it.
  f.surface.SetReadMode(true);
  click(panels[1]);  // not an anchor
  EXPECT_TRUE(followed.empty());
  click(panels[0]);
  ASSERT_EQ(followed.size(), 1u);
  EXPECT_EQ(followed[0].first, panels[0]);
  EXPECT_EQ(followed[0].second, &panels[0]->BoundObject());
  EXPECT_EQ(followed[0].second->I32(shortobj_rec::kValue), 3);
}

}  // namespace
}  // namespace tolvane::testing
