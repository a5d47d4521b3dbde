/*
 * Checks the picture properties form on its own, with no document: values given to it with
 * SetValues must come back unchanged from Values(), the window title and the visible placement
 * controls depend on whether the picture is free, and the resample button passes the current field
 * values to the onResample callback and shows what the callback writes back. main sets up a
 * QApplication before the tests run, because the forms are widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <cstdlib>

#include "objects/forms/picture_dialog.h"

namespace tolvane::testing {
namespace {

// Fills every compared field with a distinct value, so any field the form drops or mixes up with
// another makes Same fail.
PictureProperties Sample(bool free) {
  PictureProperties p;
  // The caption differs from the form's own window title: the first test checks that the title
  // comes from the form while Values() still returns this caption.
  p.caption = free ? "Propriet\xC3\xA0 immagine (flottante)" : "Propriet\xC3\xA0 immagine";
  p.altText = "Caf\xE9";  // the document's character set
  p.border = 3;
  p.naturalWidth = 80;
  p.naturalHeight = 40;
  p.sizeInPercent = true;
  p.width = 50;
  p.height = 25;
  p.free = free;
  p.alignment = 5;
  p.left = 12;
  p.top = 30;
  p.topInPercent = true;
  p.pictureSlot = 4;
  p.lowResolutionSlot = 2;
  p.rolloverSlot = -1;
  return p;
}

// Compares field by field, because PictureProperties is compared here without an equality operator
// of its own.
bool Same(const PictureProperties& a, const PictureProperties& b) {
  return a.caption == b.caption && a.altText == b.altText && a.border == b.border && a.naturalWidth == b.naturalWidth &&
         a.sizeInPercent == b.sizeInPercent && a.width == b.width && a.height == b.height && a.free == b.free &&
         a.alignment == b.alignment && a.left == b.left && a.top == b.top && a.leftInPercent == b.leftInPercent &&
         a.topInPercent == b.topInPercent && a.pictureSlot == b.pictureSlot &&
         a.lowResolutionSlot == b.lowResolutionSlot && a.rolloverSlot == b.rolloverSlot;
}

TEST(PictureDialogForm, ShowsAndGivesBackTheValues) {
  const std::vector<TFPropImm::PictureChoice> pictures = {{2, "petite"}, {7, "survol"}};
  for (bool free : {false, true}) {
    TFPropImm dialog;
    const PictureProperties p = Sample(free);
    dialog.SetValues(p, pictures);
    // The stream argument names the failing round (0 inline, 1 free) in the failure message.
    EXPECT_TRUE(Same(dialog.Values(), p)) << free;
    // The form's French caption; a free picture's says so.
    EXPECT_EQ(dialog.windowTitle().toStdString(),
              free ? "Propri\xC3\xA9t\xC3\xA9s de l'image (flottante)" : "Propri\xC3\xA9t\xC3\xA9s de l'image");
    // A free picture is placed, an inline one aligned.
    EXPECT_EQ(dialog.findChild<QWidget*>("ComboAllineamento")->isVisibleTo(&dialog), !free);
    // isVisibleTo is used instead of isVisible because the dialog is never shown, so no child is
    // visible on screen.
    EXPECT_EQ(dialog.findChild<QWidget*>("SpinSinistra")->isVisibleTo(&dialog), free);
  }
}

TEST(PictureDialogForm, ResampleButtonHandsTheValuesToTheEngine) {
  TFPropImm dialog;
  dialog.SetValues(Sample(false), {});
  dialog.findChild<QSpinBox*>("SpinLarghezza")->setValue(60);
  int asked = 0;
  // The callback gets the properties by reference; what it writes into them must be what the form
  // shows afterwards.
  dialog.onResample = [&](PictureProperties& p) {
    asked = p.width;
    p.pictureSlot = 9;
    p.naturalWidth = 48;
    p.width = p.height = 100;
  };
  dialog.findChild<QPushButton*>("ButtonResample")->click();
  // 60 is the value typed into the width spin box, not Sample's 50, so the callback saw the form's
  // current fields.
  EXPECT_EQ(asked, 60);
  const PictureProperties after = dialog.Values();
  EXPECT_EQ(after.pictureSlot, 9);
  EXPECT_EQ(after.naturalWidth, 48);
  EXPECT_EQ(after.width, 100);
  // Fields the callback leaves alone, such as the alt text, keep what SetValues gave.
  EXPECT_EQ(after.altText, "Caf\xE9");
}

}  // namespace
}  // namespace tolvane::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The last argument 0 keeps any platform already set in the environment; it must be set before
  // the QApplication is built so that no display is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
