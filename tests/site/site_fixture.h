// A small hypertext built in memory for the site services' tests.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"
#include "model/object.h"
#include "platform/fakes/fake_platform.h"

namespace tolvane::test {

// Starts a new document with one page per given text. Each page is captioned "Page " plus its
// index, and its text is followed by a NUL byte. The first page becomes the cover page, and ids
// keeps the pages' object ids in creation order.
struct SiteDoc {
  explicit SiteDoc(const std::vector<std::string>& texts) {
    doc.New();
    for (size_t i = 0; i < texts.size(); ++i) {
      TYKAtesto* page = doc.CreatePage();
      page->SetCaption("Page " + std::to_string(i));
      page->SetContentText(texts[i] + std::string(1, '\0'));
      ids.push_back(page->ObjectId());
    }
    if (!ids.empty()) doc.SetCoverPage(ids[0]);
  }
  // Looks the page up by the slot that SlotOfId derives from its stored id.
  TYKAtesto& Page(size_t i) { return *doc.Page(SlotOfId(ids[i])); }
  // Returns the page content with every trailing NUL removed, so tests compare against the markup
  // alone.
  std::string Text(size_t i) {
    std::string t = ContentText(Page(i));
    while (!t.empty() && t.back() == '\0') t.pop_back();
    return t;
  }
  // "<$" + the id in 8 lower-case hex digits + ">".
  static std::string Tag(int32_t id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "<$%08x>", static_cast<unsigned>(id));
    return buf;
  }

  // fake is declared before doc, which is built from its platform, and members are initialized in
  // declaration order.
  FakePlatform fake;
  TYKAset doc{fake.platform()};
  std::vector<int32_t> ids;
};

}  // namespace tolvane::test
