// The multimedia and independent-frame dialogs and the parameter list on Qt:
// what they are given comes back unchanged, and their refusals hold.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "../model/test_support.h"
#include "objects/forms/media_dialogs.h"
#include "objects/forms/prop_list.h"

namespace tolvane::testing {
namespace {

TEST(PropListForm, EveryEditorGivesBackTheValueItWasGiven) {
  struct Case {
    const char* name;
    int type;
    const char* value;
    const char* back;  // what the list gives back
  } cases[] = {
      {"texte", 1, "Caf\xE9", "Caf\xE9"},
      {"nombre", 2, "12", "12"},
      {"rouge", 3, "#FF0000", "#FF0000"},
      {"rouge-minuscules", 3, "#ff0000", "#FF0000"},
      {"ocre", 3, "#C08040", "#C08040"},  // not a named colour: kept
      {"sans-couleur", 3, "", ""},
      {"police", 4, "Courier New", "Courier New"},
      {"police-vide", 4, "", "Arial"},
      {"page", 6, "7", "7"},
      {"image-absente", 7, "-1", "-1"},
      {"fichier-ailleurs", 8, "99", "99"},  // an object the list does not offer
      {"aucun", 0, "", ""},
  };
  std::vector<InstanceParameter> given;
  // Each case becomes one parameter, with its name, type and value, in the order listed.
  for (const Case& c : cases) given.push_back({c.name, c.type, c.value});
  TNyPropList list;
  // Only type 6 gets object choices; the type 7 and 8 values below come back unchanged although no
  // choice lists them.
  list.SetObjectChoices(6, {{7, "Accueil"}, {8, "Suite"}});
  list.LoadValues(given);
  ASSERT_EQ(list.rowCount(), static_cast<int>(std::size(cases)));
  // Rows are sorted by name; the values keep the order they came in.
  EXPECT_EQ(list.item(0, 0)->text().toStdString(), "aucun");
  const std::vector<InstanceParameter> back = list.Values();
  ASSERT_EQ(back.size(), std::size(cases));
  // Per the cases, a lowercase colour comes back in capitals and an empty font as Arial; every
  // other value, including an unnamed colour and an empty one, is returned as given.
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].name, cases[i].name);
    EXPECT_EQ(back[i].value, cases[i].back) << cases[i].name;
  }
}

TEST(PropListForm, SelectingAnObjectParameterShowsItsObject) {
  TNyPropList list;
  list.SetObjectChoices(7, {{0x05000002, "logo.gif"}});
  std::vector<std::pair<int, int32_t>> shown;
  list.OnShowObj = [&](int type, int32_t id) { shown.push_back({type, id}); };
  // The object id is given to the list as a decimal string and comes back as a number in the
  // callback.
  list.LoadValues({{"a-titre", 1, "x"}, {"b-logo", 7, std::to_string(0x05000002)}});
  // Row 1 is b-logo, since rows sort by name; selecting it reports type 7 and the logo's id.
  list.selectRow(1);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), (std::pair<int, int32_t>{7, 0x05000002}));
  list.selectRow(0);
  // A text parameter has no object, so the callback gets kNoObject.
  EXPECT_EQ(shown.back(), (std::pair<int, int32_t>{1, kNoObject}));
}

TEST(MultimediaForm, ShowsAndGivesBackTheValuesOfEachPage) {
  DocFixture doc;
  // A custom object with state 2, a name and content that describes one parameter, Titre of type
  // 1, serves as the prototype.
  TYKAoggetto* prototype = doc.doc->CreateObject(custom);
  prototype->SetState(2);
  prototype->SetShortString(prototype_rec::kName, prototype_rec::kNameSize, "Horloge");
  prototype->SetContent(EncodePrototypeContent({{}, {{"Titre", 1}}}));
  MultimediaChoices choices;
  choices.files = {{0x03000000, "a.wav"}, {0x03000001, "film.avi"}};
  choices.pictures = {{0x05000000, "logo.gif"}};
  choices.prototypes = {{"Documento", 0, nullptr}, {"Horloge", 1, prototype}};

  MultimediaProperties media;
  media.video = true;
  media.mediaFile = 0x03000001;
  media.loop = true;
  media.endless = false;
  media.loopCount = 4;
  media.sizeInPercent = true;
  media.width = 50;
  media.height = 30;
  media.alternativePicture = 0x05000000;
  media.attributes = "autostart=\"true\"";
  // generic and made copy media and change only the page and that page's own fields.
  MultimediaProperties generic = media;
  generic.page = MediaPage::Generic;
  generic.attributes = "<object classid=\"clsid:0\">\r\n</object>";
  MultimediaProperties made = media;
  made.page = MediaPage::Custom;
  made.mediaFile = kNoObject;
  made.prototype = prototype;
  made.parameters = {{"Titre", 1, "Midi"}};

  // A new dialog for each variant; SetValues followed by Values must give back every field
  // unchanged.
  for (const MultimediaProperties* p : {&media, &generic, &made}) {
    TFmultimedia dialog;
    dialog.SetValues(*p, choices);
    const MultimediaProperties back = dialog.Values();
    SCOPED_TRACE(static_cast<int>(p->page));
    EXPECT_EQ(back.page, p->page);
    EXPECT_EQ(back.video, p->video);
    EXPECT_EQ(back.mediaFile, p->mediaFile);
    // No file was chosen, so newFile stays empty.
    EXPECT_TRUE(back.newFile.empty());
    EXPECT_EQ(back.loop, p->loop);
    EXPECT_EQ(back.endless, p->endless);
    EXPECT_EQ(back.loopCount, p->loopCount);
    EXPECT_EQ(back.sizeInPercent, p->sizeInPercent);
    EXPECT_EQ(back.width, p->width);
    EXPECT_EQ(back.height, p->height);
    EXPECT_EQ(back.alternativePicture, p->alternativePicture);
    EXPECT_EQ(back.attributes, p->attributes);
    EXPECT_EQ(back.prototype, p->prototype);
    ASSERT_EQ(back.parameters.size(), p->parameters.size());
    // Parameters are compared by value only.
    for (size_t i = 0; i < back.parameters.size(); ++i) EXPECT_EQ(back.parameters[i].value, p->parameters[i].value);
  }
}

TEST(MultimediaForm, ANewFileIsOfferedAndOkWaitsForTheEngine) {
  TFmultimedia dialog;
  dialog.SetValues({}, {});
  // The file chooser is replaced by a callback that returns a fixed path.
  dialog.onChooseFile = [] { return std::optional<std::string>("/tmp/son/jingle.mp3"); };
  dialog.findChild<QPushButton*>("ButtonFile")->click();
  // The combo shows the file's base name marked as new, while Values keeps the full path.
  EXPECT_EQ(dialog.findChild<QComboBox*>("ComboFile")->currentText().toStdString(), "jingle.mp3 (nouveau)");
  EXPECT_EQ(dialog.Values().newFile, "/tmp/son/jingle.mp3");

  int asked = 0;
  bool allow = false;
  dialog.onCheck = [&](const MultimediaProperties&) {
    ++asked;
    return allow;
  };
  // The result is set to Rejected first, so a refused accept can be seen leaving it there.
  dialog.setResult(QDialog::Rejected);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  allow = true;
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // onCheck is asked on each accept, whether it refuses or not.
  EXPECT_EQ(asked, 2);
}

TEST(FrameForm, ShowsAndGivesBackTheValuesAndRefusedPagesGoBack) {
  FrameProperties p;
  p.shownPage = 3;
  p.sizeInPercent = false;
  p.width = 320;
  p.height = 240;
  p.marginHeight = 5;
  p.marginWidth = 0;
  p.borderColour = 0x336699;
  p.name = "cornice\xE9";
  p.showFrames = true;
  p.scrolling = false;
  TFFloat dialog;
  // The list offers three pages; id 3, the shown one, is at row 1.
  dialog.SetValues(p, {{1, "Accueil"}, {3, "Les phares"}, {4, "Les ports"}});
  const FrameProperties back = dialog.Values();
  EXPECT_EQ(back.shownPage, 3);
  EXPECT_EQ(back.sizeInPercent, false);
  EXPECT_EQ(back.width, 320);
  EXPECT_EQ(back.height, 240);
  EXPECT_EQ(back.marginHeight, 5);
  EXPECT_EQ(back.marginWidth, 0);
  EXPECT_EQ(back.borderColour, 0x336699u);
  EXPECT_EQ(back.name, "cornice\xE9");
  EXPECT_TRUE(back.showFrames);
  EXPECT_FALSE(back.scrolling);

  std::vector<int32_t> asked;
  // The hook refuses page 1 and accepts any other.
  dialog.onPageChosen = [&](int32_t page) {
    asked.push_back(page);
    return page != 1;  // the page that holds the frame
  };
  auto* pages = dialog.findChild<QListWidget*>("ListPagine");
  // Row 0 is page 1: refused, so the shown page stays 3.
  pages->setCurrentRow(0);
  EXPECT_EQ(dialog.Values().shownPage, 3);
  // Row 2 is page 4: accepted.
  pages->setCurrentRow(2);
  EXPECT_EQ(dialog.Values().shownPage, 4);
  EXPECT_EQ(asked, (std::vector<int32_t>{1, 4}));

  // A new frame shows no page until one is chosen, whatever item has the focus.
  TFFloat fresh;
  fresh.SetValues(NewFrameProperties(), {{1, "Accueil"}});
  // NoUpdate moves the current row without selecting it, so no page is chosen.
  fresh.findChild<QListWidget*>("ListPagine")->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  EXPECT_EQ(fresh.Values().shownPage, kNoObject);
  // NewFrameProperties keeps sizes in percent.
  EXPECT_TRUE(fresh.Values().sizeInPercent);
}

}  // namespace
}  // namespace tolvane::testing
