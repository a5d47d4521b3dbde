// Damaged documents on the command line: refused by every verb that reads
// them, and salvaged on request.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli_run.h"

namespace tolvane {
namespace {

TEST(CliDamagedFiles, CutFilesAreRefusedAndCanBeSalvaged) {
  testing::TempDir dir;
  const Bytes whole = testing::ReadAll(TOLVANE_DEMO);
  ASSERT_GT(whole.size(), 10000u);
  struct Case {
    const char* what;
    size_t keep;
  } cases[] = {{"last byte cut off", whole.size() - 1}, {"cut to half", whole.size() / 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cut = dir / "cut.yka", out = dir / "out.yka";
    testing::WriteAll(cut, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep)));
    for (const std::string& verb : {"info " + cut, "export " + cut + " " + (dir / "site"), "resave " + cut + " " + out,
                                    "render " + cut + " " + (dir / "cut.png")}) {
      CliRun r = Cli(verb, dir);
      EXPECT_EQ(r.status, 1) << verb;
      EXPECT_NE(r.err.find("cannot be read ("), std::string::npos) << verb << ": " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));

    CliRun salvaged = Cli("resave " + cut + " " + out + " --salvage", dir);
    EXPECT_EQ(salvaged.status, 0) << salvaged.err;
    // Each loss is one line naming the object lost or cut, and nothing else is said.
    std::istringstream lines(salvaged.err);
    int losses = 0;
    for (std::string line; std::getline(lines, line); ++losses) {
      EXPECT_EQ(line.rfind("tolvane-cli: " + cut + ": ", 0), 0u) << line;
      EXPECT_TRUE(line.find(" lost") != std::string::npos || line.find(" cut to ") != std::string::npos) << line;
    }
    EXPECT_GE(losses, 1);
    // What was salvaged is a sound document.
    EXPECT_EQ(Cli("info " + out, dir).status, 0);
    std::filesystem::remove(out);
  }
}

}  // namespace
}  // namespace tolvane
