/*
 * Widget tests that build the tip, about, error-list and main forms without a parent and drive
 * them directly. They click buttons, press keys, read labels and list items, and pass a toolbar
 * layout string from one main form to another.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <set>

#include "app/about_form.h"
#include "app/error_list_form.h"
#include "app/main_form.h"
#include "app/tip_form.h"

using namespace tolvane;

TEST(TTipForm, DrawsTipsAndReportsItsCheckBox) {
  TTipForm tips(nullptr, DefaultTips(), true);
  tips.show();
  EXPECT_EQ(tips.windowTitle(), "Chargement en cours");
  // After 40 clicks more than three distinct tips must have been seen, although each click only
  // has to differ from the tip before it.
  std::set<QString> seen{tips.CurrentTip()};
  for (int i = 0; i < 40; ++i) {
    const QString before = tips.CurrentTip();
    tips.NextButton()->click();
    EXPECT_NE(tips.CurrentTip(), before);  // "Suivant >" always shows another
    seen.insert(tips.CurrentTip());
  }
  EXPECT_GT(seen.size(), 3u);
  int helped = 0;
  tips.onHelp = [&] { ++helped; };
  // F1 on the form must call onHelp exactly once.
  QTest::keyClick(&tips, Qt::Key_F1);
  EXPECT_EQ(helped, 1);
  std::optional<bool> again;
  int closed = 0;
  tips.onCloseButton = [&](bool b) { again = b; };
  tips.onClosed = [&] { ++closed; };
  // Unchecking the box and then pressing Fermer must report false through onCloseButton and fire
  // onClosed once.
  tips.ShowAtStart()->setChecked(false);
  for (auto* b : tips.findChildren<QPushButton*>())
    if (b->text() == "Fermer") b->click();
  EXPECT_EQ(again, false);
  EXPECT_EQ(closed, 1);

  // With a single tip the Next button is disabled; with no tips a fixed placeholder text is shown.
  TTipForm one(nullptr, {"seul"}, false);
  one.show();
  EXPECT_FALSE(one.NextButton()->isEnabled());
  EXPECT_EQ(one.CurrentTip(), "seul");
  TTipForm none(nullptr, {}, false);
  none.show();
  EXPECT_EQ(none.CurrentTip(), "No tips available !");
}

TEST(SmallForms, AboutAndErrorList) {
  // Set first so that the about form's label reads "Version 3.0".
  QCoreApplication::setApplicationVersion("3.0");
  TFabout about(nullptr, false), splash(nullptr, true);
  QStringList texts;
  for (auto* l : about.findChildren<QLabel*>()) texts << l->text();
  EXPECT_TRUE(texts.contains("Tolvane"));
  EXPECT_TRUE(texts.contains("Version 3.0"));
  about.show();
  splash.show();
  // The form built with true as its second argument hides its OK button.
  EXPECT_TRUE(about.OkButton()->isVisible());
  EXPECT_FALSE(splash.OkButton()->isVisible());

  TFlistErr errors(nullptr, "Salvataggio non riuscito!", {"un", "deux"});
  EXPECT_EQ(errors.windowTitle(), "Salvataggio non riuscito!");
  ASSERT_EQ(errors.List()->count(), 2);
  EXPECT_EQ(errors.List()->item(1)->text(), "deux");
}

TEST(MainForm, ToolbarLayoutRoundTrips) {
  TMainForm form;
  form.show();
  form.SetToolbarActive("ToolbarTable", true);
  const std::string layout = form.ToolbarLayout();
  TMainForm other;
  other.show();
  // A string that is not a layout is refused, and the real layout still restores afterwards.
  EXPECT_FALSE(other.RestoreToolbarLayout("not a layout"));
  ASSERT_TRUE(other.RestoreToolbarLayout(layout));
  EXPECT_TRUE(other.Toolbar("ToolbarTable")->isVisible());
}
