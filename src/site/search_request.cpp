#include "site/search_request.h"

namespace tolvane {
namespace {

// The text in the document's character set; false when it holds characters
// the set does not have, or line breaks a paragraph cannot hold.
bool ToDocumentText(const std::string& utf8, AnsiString& out) {
  out = Utf8ToAnsi(utf8);
  if (AnsiToUtf8(out) != utf8) return false;
  for (const char c : out)
    if (static_cast<unsigned char>(c) < 32) return false;
  return true;
}

}  // namespace

std::string CheckSearchRequest(const SearchRequest& request, SearchTexts& out) {
  if (request.text.empty()) return "Tapez le texte \xC3\xA0 rechercher.";
  if (!ToDocumentText(request.text, out.pattern) || !ToDocumentText(request.replacement, out.replacement))
    return "Ce texte contient des caract\xC3\xA8res que le document ne peut pas contenir.";
  return {};
}

std::string NotFoundMessage(const std::string& text) {
  return "Texte introuvable : \xC2\xAB " + text + " \xC2\xBB";
}

std::string ReplacedMessage(int count) {
  if (count == 0) return "Aucun remplacement effectu\xC3\xA9.";
  if (count == 1) return "1 remplacement effectu\xC3\xA9.";
  return std::to_string(count) + " remplacements effectu\xC3\xA9s.";
}

std::string ReplaceEverywhereQuestion(int count) {
  return "Les autres pages de l'hypertexte contiennent " + std::to_string(count) +
         " fois ce texte. Les remplacer aussi ? Ces changements ne pourront pas \xC3\xAAtre annul\xC3\xA9s.";
}

}  // namespace tolvane
