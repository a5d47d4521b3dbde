#include "shell/remarks.h"

#include "model/document.h"
#include "model/record_fields.h"

namespace tolvane {

namespace {
constexpr char kMark = '\xA7';  // "§" in the document's character set

const TYKAoggetto* ExistingBag(TYKAset& doc) {
  const int32_t id = doc.header().I32(hdr::kProperties);
  const TYKAoggetto* bag = id == 0 ? nullptr : doc.FindObject(id);
  return bag && bag->Kind() == dbloc && !bag->IsFree() ? bag : nullptr;
}

// Reading through the document would create an empty bag and mark a document
// modified that nobody touched: look first.
std::string ReadIfBagExists(TYKAset& doc, const std::string& key) {
  return ExistingBag(doc) ? doc.ReadDocProperty(key) : std::string();
}
}  // namespace

std::string EscapeRemark(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += kMark;
      out += '!';
    } else if (c == '\'') {
      out += "''";
    } else if (c == kMark) {
      out += kMark;
      out += kMark;
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeRemark(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    const char c = stored[i];
    const char next = i + 1 < stored.size() ? stored[i + 1] : '\0';
    if (c == kMark && next == '!') {
      out += "\r\n";
      ++i;
    } else if ((c == kMark && next == kMark) || (c == '\'' && next == '\'')) {
      out += c;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string RemarkKey(int pageIndex) { return "remark" + std::to_string(pageIndex); }

std::string LoadRemark(TYKAset& doc, int pageIndex) { return UnescapeRemark(ReadIfBagExists(doc, RemarkKey(pageIndex))); }

bool StoreRemark(TYKAset& doc, int pageIndex, std::string_view text) {
  const std::string key = RemarkKey(pageIndex);
  // The bag drops a key whose value is empty, so a key exists only with text.
  if (text.empty() && ReadIfBagExists(doc, key).empty()) return false;
  return doc.WriteDocProperty(key, EscapeRemark(text));
}

}  // namespace tolvane

namespace tolvane {

bool HasRemarks(TYKAset& doc) {
  const TYKAoggetto* bag = ExistingBag(doc);
  if (!bag) return false;
  for (const auto& [key, value] : bag->PropertyPairs())
    if (key.rfind("remark", 0) == 0 && !value.empty()) return true;
  return false;
}

}  // namespace tolvane
