// The export verb on the example hypertext: what it writes, and that every
// local link and picture of every page names a file it wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "cli_run.h"
#include "common/hex_id.h"
#include "model/object.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An address as the browser reads it: entities of the attribute, escapes of
// the script string, then the percent-escapes of the URL.
std::string Unescape(std::string text, bool inScript) {
  for (const char* entity : {"&#38;", "&amp;"})
    for (size_t p = text.find(entity); p != std::string::npos; p = text.find(entity, p + 1))
      text.replace(p, std::strlen(entity), "&");
  for (size_t p = text.find("&quot;"); p != std::string::npos; p = text.find("&quot;", p + 1)) text.replace(p, 6, "\"");
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (inScript && text[i] == '\\' && i + 1 < text.size()) out += text[++i];
    else out += text[i];
  }
  text = out.substr(0, out.find_first_of("#?"));
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

struct LinkCount {
  int checked = 0, scripted = 0;
};

// Every local address of every page of the site: attributes, refresh
// targets, and the files that pop-up, new-window and location calls open.
LinkCount CheckLocalLinks(const fs::path& site) {
  const std::regex attribute("(?:href|src|background)=\"([^\"]*)\"|URL=([^\"]*)\"", std::regex::icase);
  const std::regex call("(?:TolvaneF_openB?\\(|location=)'((?:[^'\\\\]|\\\\.)*)'");
  LinkCount count;
  for (const auto& entry : fs::recursive_directory_iterator(site)) {
    if (entry.path().extension() != ".htm") continue;
    const std::string html = Read(entry.path());
    auto check = [&](const std::string& raw, bool inScript) {
      if (raw.empty() || raw[0] == '#' || raw.rfind("javascript:", 0) == 0 || raw.rfind("mailto:", 0) == 0 ||
          raw.rfind("http://", 0) == 0 || raw.rfind("https://", 0) == 0)
        return;
      const std::string target = Unescape(raw, inScript);
      const fs::path file = target[0] == '/' ? site / target.substr(1) : entry.path().parent_path() / target;
      EXPECT_TRUE(fs::exists(file)) << entry.path().filename() << " -> " << raw;
      ++count.checked;
    };
    for (std::sregex_iterator it(html.begin(), html.end(), attribute), end; it != end; ++it)
      check((*it)[1].matched ? (*it)[1].str() : (*it)[2].str(), false);
    for (std::sregex_iterator it(html.begin(), html.end(), call), end; it != end; ++it) {
      check((*it)[1].str(), true);
      ++count.scripted;
    }
  }
  return count;
}

TEST(Export, TheExampleSiteHasNoBrokenLocalLinks) {
  testing::TempDir dir;
  const fs::path site = dir.path() / "site";
  CliRun r = Cli(std::string("export ") + TOLVANE_DEMO + " " + site.string(), dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, (site / "index.htm").string() + "\n");
  EXPECT_NE(r.err.find("Exportation, phase 1: 0%"), std::string::npos) << r.err;
  for (const char* shared : {"demo_style.css", "demo_js.js", "search-tolvane.htm"})
    EXPECT_TRUE(fs::exists(site / shared)) << shared;

  // Every page of the document has its file.
  CliRun info = Cli(std::string("info --json ") + TOLVANE_DEMO, dir);
  ASSERT_EQ(info.status, 0);
  const std::regex pageObject("\\{\"id\":\"(000000[0-9a-f]{2})\",\"kind\":0,[^}]*\"free\":false");
  int pages = 0;
  for (std::sregex_iterator it(info.out.begin(), info.out.end(), pageObject), end; it != end; ++it) {
    const std::string slot = (*it)[1].str().substr(2);
    ++pages;
    EXPECT_TRUE(fs::exists(site / ("demo_" + slot + ".htm")) || slot == "000002") << slot;
  }
  EXPECT_EQ(pages, 15);  // twelve pages, the header, the footer and the frames' menu

  // Every local href and src, and every page a pop-up or window call opens,
  // names a file the export wrote.
  const LinkCount count = CheckLocalLinks(site);
  EXPECT_GT(count.checked, 20);
  EXPECT_GT(count.scripted, 0);
}

std::string Tag(const TYKAoggetto* o) { return "<$" + HexDigits(static_cast<uint32_t>(o->ObjectId()), 8) + ">"; }

// A document whose export prefix and own page names hold what URLs, attributes
// and script strings give a meaning to: its site links as well as any other,
// whether pages go under their own names or forward to them.
TEST(Export, NamesWithQuotesHashesBlanksAndAccentsStillLink) {
  testing::TempDir dir;
  const std::string yka = dir / "L'atelier & co.yka";
  struct Mode {
    const char* ownNames;
    const char* folder;
  } modes[] = {{"1", "own"}, {"0", "redirects"}};
  for (const auto& mode : modes) {
    {
      testing::DocFixture f;
      TYKAset& d = *f.doc;
      d.SetExpPrefix("l'at\"<#&\xE9 x");
      d.WriteDocProperty("expOrigName", "0");
      d.WriteDocProperty("expOrigHtml", mode.ownNames);
      std::vector<TYKAtesto*> pages;
      const char* own[] = {"", "L'\xE9t\xE9 #1 & \"co\".htm", "sous/aide d'ici.htm", "", "x%20y?.htm"};
      for (size_t i = 0; i < std::size(own); ++i) {
        TYKAtesto* p = d.CreatePage();
        p->SetCaption("Page " + std::to_string(i));
        p->SetI16(page_rec::kGroup, 1);
        p->SetI16(page_rec::kOrder, static_cast<int16_t>(i));
        if (*own[i]) p->SetShortString(page_rec::kFileNameOverride, 41, own[i]);
        pages.push_back(p);
      }
      d.SetCoverPage(pages[0]->ObjectId());
      auto special = [&](uint8_t state, const TYKAoggetto* target, uint8_t windowMode) {
        TYKAoggetto* l = d.CreateObject(speclink);
        l->SetState(state);
        l->SetI32(speclink_rec::kTarget, target ? target->ObjectId() : -1);
        l->SetI32(speclink_rec::kAnchor, -1);
        l->SetU8(speclink_rec::kScope, 1);
        l->SetU8(speclink_rec::kWindowMode, windowMode);
        l->SetShortString(speclink_rec::kFrameName, 20, "w");
        return Tag(l) + "lien<%>";
      };
      for (size_t i = 0; i < pages.size(); ++i) {
        const TYKAtesto* other = pages[(i + 1) % pages.size()];
        pages[i]->SetContentText("<Z S0 >" + Tag(other) + "page<%>" + special(1, other, 4) + special(1, other, 2) +
                                 special(1, other, 3) + special(1, other, 1) + special(4, nullptr, 0) +
                                 special(5, nullptr, 0) + special(3, nullptr, 0) + '\0');
      }
      ASSERT_TRUE(d.Save(yka));
    }
    const fs::path site = dir.path() / mode.folder;
    CliRun r = Cli("export \"" + yka + "\" " + site.string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const LinkCount count = CheckLocalLinks(site);
    EXPECT_GT(count.checked, 40) << mode.folder;
    EXPECT_GT(count.scripted, 15) << mode.folder;
  }
}

TEST(Export, OptionsAndFailures) {
  testing::TempDir dir;
  CliRun html = Cli(std::string("export ") + TOLVANE_DEMO + " " + (dir / "a") + " --ext html --pages 3,4", dir);
  ASSERT_EQ(html.status, 0) << html.err;
  EXPECT_TRUE(fs::exists(dir.path() / "a" / "demo_000003.html"));
  EXPECT_TRUE(fs::exists(dir.path() / "a" / "demo_000004.html"));
  EXPECT_FALSE(fs::exists(dir.path() / "a" / "demo_000005.html"));
  // The start page is named only when this export wrote it: the demo's
  // cover is page 2, and its file is the document's own "index.htm".
  EXPECT_EQ(html.out, "");
  CliRun cover = Cli(std::string("export ") + TOLVANE_DEMO + " " + (dir / "e") + " --ext html --pages 2,3", dir);
  ASSERT_EQ(cover.status, 0) << cover.err;
  EXPECT_EQ(cover.out, (dir.path() / "e" / "index.htm").string() + "\n");
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "e" / "index.htm"));
  CliRun ext = Cli(std::string("export ") + TOLVANE_DEMO + " " + (dir / "b") + " --ext doc", dir);
  EXPECT_EQ(ext.status, 2);
  EXPECT_NE(ext.err.find("unknown page extension"), std::string::npos);
  CliRun page = Cli(std::string("export ") + TOLVANE_DEMO + " " + (dir / "c") + " --pages 99", dir);
  EXPECT_EQ(page.status, 1);
  EXPECT_NE(page.err.find("no page 99"), std::string::npos);
  EXPECT_EQ(Cli("export " + (dir / "missing.yka") + " " + (dir / "d"), dir).status, 1);
}

}  // namespace
}  // namespace tolvane
