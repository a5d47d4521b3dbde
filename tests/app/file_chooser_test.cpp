#include <gtest/gtest.h>

#include "platform/qt/qt_file_chooser.h"

using namespace tolvane;

TEST(QtNameFilters, PipeFiltersBecomeQtFilters) {
  struct Case {
    const char* filter;
    QStringList expected;
  } cases[] = {
      {"Charge un document Tolvane (*.yka)|*.yka|Charge un document de Backup Tolvane (*.bak)|*.bak|"
       "Importer sous un autre format|*.htm;*.rtf;*.txt;*.asc;*.c;*.pas;*.doc;*.wri;*.mcw;*.wpd;*.wps;|",
       {"Charge un document Tolvane (*.yka)", "Charge un document de Backup Tolvane (*.bak)",
        "Importer sous un autre format (*.htm *.rtf *.txt *.asc *.c *.pas *.doc *.wri *.mcw *.wpd *.wps)"}},
      // Its own parentheses already say the patterns, with a trailing ";".
      {"Structure de l'ensemble de cadres (*.frm)|*.frm;", {"Structure de l'ensemble de cadres (*.frm)"}},
      {"Tous fichiers (*.*)|*.*", {"Tous fichiers (*.*)"}},
      // Parentheses that say something else are part of the description.
      {"Images (JPEG)|*.jpg;*.jpeg", {"Images (JPEG) (*.jpg *.jpeg)"}},
      // A description without patterns matches every file; no description shows the patterns.
      {"Tout", {"Tout (*)"}},
      {"|*.txt|", {"*.txt (*.txt)"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
}
