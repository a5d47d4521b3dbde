#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>

#include "objects/forms/table_dialogs.h"

namespace tolvane::testing {
namespace {

// The new-table dialog offers the background colours, the picture and the
// second colour only to the models that colour cells with them.
TEST(NewTableDialog, OffersOnlyTheBackgroundsTheModelUses) {
  TFnewTab withPictures({{4, "vague.gif"}});
  TFnewTab withoutPictures({});
  auto* model = withPictures.findChild<QComboBox*>("ComboModello");
  auto* first = withPictures.findChild<ColourButton*>("ButtonColore1");
  auto* second = withPictures.findChild<ColourButton*>("ButtonColore2");
  ASSERT_TRUE(model && first && second);
  QRadioButton* picture = nullptr;
  for (auto* r : withPictures.findChildren<QRadioButton*>())
    if (r->text() == "Image") picture = r;
  ASSERT_TRUE(picture);
  struct Case {
    int model;
    bool first, second;
  };
  for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}, Case{5, true, false},
                        Case{11, true, true}}) {
    model->setCurrentIndex(c.model);
    EXPECT_EQ(first->isEnabled(), c.first) << c.model;
    EXPECT_EQ(picture->isEnabled(), c.first) << c.model;
    EXPECT_EQ(second->isEnabled(), c.second) << c.model;
  }
  // The picture taken instead of the colour; without pictures it cannot be.
  picture->setChecked(true);
  EXPECT_FALSE(first->isEnabled());
  EXPECT_EQ(withPictures.Values().background, PictureBackground(4));
  withoutPictures.findChild<QComboBox*>("ComboModello")->setCurrentIndex(1);
  for (auto* r : withoutPictures.findChildren<QRadioButton*>())
    EXPECT_EQ(r->isEnabled(), r->text() != "Image");
}

// In the properties, choosing a colour or a picture also chooses that kind
// of background: the choice is not lost behind "Aucun".
TEST(TablePropertiesDialog, ChoosingAColourOrAPictureTakesThatBackground) {
  TFtabelle dialog({{4, "vague.gif"}, {7, "sable.jpg"}});
  TableProperties none;
  none.tableBackground = none.cellBackground = kNoBackground;
  dialog.SetValues(none);
  std::vector<ColourButton*> buttons;  // the colour buttons have no meta-object of their own
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (auto* colour = dynamic_cast<ColourButton*>(b)) buttons.push_back(colour);
  ASSERT_EQ(buttons.size(), 2u);
  for (ColourButton* b : buttons) {
    QTimer::singleShot(0, [] {
      auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(d);
      d->setCurrentColor(QColor(0x10, 0x20, 0x30));
      d->accept();
    });
    b->click();
  }
  EXPECT_EQ(dialog.Values().tableBackground, 0x302010);
  EXPECT_EQ(dialog.Values().cellBackground, 0x302010);
  QComboBox* pictures = nullptr;
  for (auto* c : dialog.findChildren<QComboBox*>())
    if (c->findText("sable.jpg") >= 0) pictures = c;
  ASSERT_TRUE(pictures);
  pictures->setCurrentIndex(1);
  emit pictures->activated(1);
  EXPECT_EQ(dialog.Values().cellBackground, PictureBackground(7));
}

}  // namespace
}  // namespace tolvane::testing
