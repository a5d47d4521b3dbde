// The help and the quick presentation the build puts in the examples folder:
// both open, the help's summary leads to every topic and every topic back to
// it, its shortcut page lists every key of the window, and the presentation's
// slides follow one another to the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/ansi.h"
#include "model/document.h"
#include "model/object.h"
#include "model/record_fields.h"
#include "platform/fakes/fake_platform.h"
#include "shell/command_table.h"

namespace tolvane {
namespace {

struct Shipped {
  FakePlatform fake;
  TYKAset doc{fake.platform()};
  explicit Shipped(const char* name) {
    EXPECT_TRUE(doc.Open(std::string(TOLVANE_EXAMPLES) + "/" + name)) << name;
  }
  std::vector<TYKAoggetto*> Pages() {
    std::vector<TYKAoggetto*> pages;
    for (int slot = 0; slot < doc.KindCount(testoHtml); ++slot)
      if (TYKAoggetto* p = doc.ObjectAt(testoHtml, slot); p && !p->IsFree()) pages.push_back(p);
    return pages;
  }
};

// The objects a page's text refers to by tag ("<$" and eight hex digits).
std::set<int32_t> Tags(const TYKAoggetto& page) {
  const std::string text = ContentText(page);
  std::set<int32_t> ids;
  for (size_t at = text.find("<$"); at != std::string::npos; at = text.find("<$", at + 2))
    if (at + 11 <= text.size() && text[at + 10] == '>')
      ids.insert(static_cast<int32_t>(std::stoul(text.substr(at + 2, 8), nullptr, 16)));
  return ids;
}

TEST(ShippedHypertexts, HelpSummaryAndTopicsLinkBothWays) {
  Shipped help("indexTLV.yka");
  const int32_t summary = help.doc.SummaryPage();
  EXPECT_EQ(help.doc.CoverPage(), summary);
  const auto pages = help.Pages();
  ASSERT_GE(pages.size(), 7u);
  const TYKAoggetto* summaryPage = help.doc.FindObject(summary);
  ASSERT_NE(summaryPage, nullptr);
  const std::set<int32_t> fromSummary = Tags(*summaryPage);
  for (const TYKAoggetto* p : pages) {
    if (p->ObjectId() == summary) continue;
    SCOPED_TRACE(AnsiToUtf8(p->ObjectCaption()));
    EXPECT_TRUE(fromSummary.count(p->ObjectId()));
    EXPECT_TRUE(Tags(*p).count(summary));
    EXPECT_EQ(p->U16(page_rec::kNextSceneDelay), 0);  // help pages stay until the reader moves
  }
}

TEST(ShippedHypertexts, HelpListsEveryShortcutOfTheWindow) {
  Shipped help("indexTLV.yka");
  const TYKAoggetto* keys = nullptr;
  for (const TYKAoggetto* p : help.Pages())
    if (AnsiToUtf8(p->ObjectCaption()) == "Raccourcis clavier") keys = p;
  ASSERT_NE(keys, nullptr);
  // The page's words, split where the text separates keys.
  std::string text = ContentText(*keys);
  std::replace_if(text.begin(), text.end(), [](char c) { return std::string_view(",;()<>").find(c) != std::string_view::npos; },
                  ' ');
  std::set<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.insert(w);
  std::vector<std::string> shortcuts;
  for (const CommandRow& row : CommandRows())
    if (!row.shortcut.empty()) shortcuts.emplace_back(row.shortcut);
  for (const KeyCommand& key : KeyCommands()) shortcuts.emplace_back(key.shortcut);
  ASSERT_FALSE(shortcuts.empty());
  for (const std::string& s : shortcuts) EXPECT_TRUE(words.count(s)) << s << " is not in the help";
}

TEST(ShippedHypertexts, PresentationSlidesFollowOneAnotherToTheLast) {
  Shipped demo("demoSTD.yka");
  const auto pages = demo.Pages();
  ASSERT_GE(pages.size(), 5u);
  ASSERT_LE(pages.size(), 7u);
  // From the cover, each slide names the next one with a delay; the last names none.
  std::set<int32_t> visited;
  const TYKAoggetto* slide = demo.doc.FindObject(demo.doc.CoverPage());
  ASSERT_NE(slide, nullptr);
  std::string last;
  while (slide && visited.insert(slide->ObjectId()).second) {
    last = AnsiToUtf8(slide->ObjectCaption());
    const int32_t next = slide->I32(page_rec::kNextScene);
    if (next < 0) break;
    EXPECT_GT(slide->U16(page_rec::kNextSceneDelay), 0) << last;
    slide = demo.doc.FindObject(next);
    ASSERT_NE(slide, nullptr) << last << " names a missing slide";
    EXPECT_EQ(slide->Kind(), testoHtml);
  }
  EXPECT_EQ(visited.size(), pages.size());  // every slide is played, none twice
  EXPECT_EQ(last, "Appuyez sur F1 pour l'aide");
}

}  // namespace
}  // namespace tolvane
