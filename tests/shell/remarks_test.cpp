/*
 * Tests the escaping of page remarks and their storage as document properties named "remark"
 * followed by the page index. Escaping doubles apostrophes and 0xA7 bytes and turns each line
 * break into 0xA7 followed by "!". Unescaping turns that pair back into CRLF, so a lone \n or \r
 * reads back as \r\n.
 */
#include <gtest/gtest.h>

#include "model/document.h"
#include "platform/fakes/fake_platform.h"
#include "shell/remarks.h"

namespace tolvane {
namespace {

TEST(Remarks, EscapingBothWays) {
  struct Case {
    std::string memo, stored, readBack;
  } cases[] = {
      {"simple", "simple", "simple"},
      {"l'été", "l''été", "l'été"},
      {"a\r\nb", "a\xA7!b", "a\r\nb"},
      {"a\nb\rc", "a\xA7!b\xA7!c", "a\r\nb\r\nc"},
      {"\xA7 1", "\xA7\xA7 1", "\xA7 1"},
      {"\xA7!", "\xA7\xA7!", "\xA7!"},  // a written "§!" is not a line break
      {"''\r\n", "''''\xA7!", "''\r\n"},
  };
  // Each case checks both directions on the stored form.
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeRemark(c.memo), c.stored) << c.memo;
    EXPECT_EQ(UnescapeRemark(c.stored), c.readBack) << c.memo;
  }
}

TEST(Remarks, StoredUnderThePageIndexAndEmptyOnlyOverExistingRemarks) {
  FakePlatform fake;
  TYKAset doc(fake.platform());
  doc.SetModified(false);
  // Storing an empty remark where none exists returns false and leaves the document unmodified.
  EXPECT_FALSE(StoreRemark(doc, 3, ""));
  EXPECT_EQ(LoadRemark(doc, 3), "");
  EXPECT_FALSE(HasRemarks(doc));
  EXPECT_FALSE(doc.IsModified());  // looking for remarks changed nothing

  EXPECT_TRUE(StoreRemark(doc, 3, "vu\r\n\xE0 revoir"));
  EXPECT_EQ(doc.ReadDocProperty("remark3"), "vu\xA7!\xE0 revoir");
  EXPECT_EQ(LoadRemark(doc, 3), "vu\r\n\xE0 revoir");
  EXPECT_EQ(LoadRemark(doc, 4), "");
  EXPECT_TRUE(HasRemarks(doc));
  // Storing an empty remark over an existing one returns true and empties the property, so
  // HasRemarks turns false.
  EXPECT_TRUE(StoreRemark(doc, 3, ""));
  EXPECT_EQ(doc.ReadDocProperty("remark3"), "");
  EXPECT_FALSE(HasRemarks(doc));
}

}  // namespace
}  // namespace tolvane
