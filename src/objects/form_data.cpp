/*
 * Encodes a form's entries into the text a submission carries: URL escaping for GET and POST,
 * light escaping for mail, and plain text for files. It also finds a form's span among a page's
 * object kinds.
 */
#include "objects/form_data.h"

#include "model/kinds.h"

namespace tolvane {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendEscaped(std::string& out, unsigned char c) {
  out += '%';
  // High nibble then low, in lowercase: a space (0x20) becomes "%20" and byte 0xE9 becomes "%e9".
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

bool KeptInUrl(unsigned char c) {
  // Every byte outside these ranges and marks is escaped, including spaces and bytes above 0x7F.
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!': case '$': case '\'': case '(': case ')': case '*': case '-': case '.': case '_': case '@': return true;
    default: return false;
  }
}

// A mailed field keeps its text, but what would break the lines and pairs
// of the message is escaped.
std::string MailCoded(std::string_view bytes) {
  std::string out;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\r' || c == '\n' || c == '&' || c == '=') AppendEscaped(out, c);
    else out += ch;
  }
  return out;
}

}  // namespace

std::string UrlCoded(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (KeptInUrl(c)) out += ch;
    else AppendEscaped(out, c);
  }
  return out;
}

std::string FormData(FormMethod method, const std::vector<FormEntry>& entries) {
  if (method != FormMethod::Get && method != FormMethod::Post && method != FormMethod::Mail &&
      method != FormMethod::SaveToFile)
    return {};
  std::string out;
  for (const FormEntry& e : entries) {
    // An unchecked check box or radio button sends nothing.
    if (e.role == FormEntryRole::Choice && e.value.empty()) continue;
    if (e.role == FormEntryRole::Button && e.name.empty()) continue;
    const bool button = e.role == FormEntryRole::Button;
    const bool fixedValue = e.role == FormEntryRole::Hidden || e.role == FormEntryRole::Choice;
    out += e.name;
    out += '=';
    switch (method) {
      case FormMethod::Get:
        out += UrlCoded(e.value);
        // Each field is followed by '&' and the button ends the string: name=Ann and button
        // go=Send give "name=Ann&go=Send".
        if (!button) out += '&';
        break;
      case FormMethod::Post:
        out += UrlCoded(e.value);
        // POST writes one pair per line.
        out += "\r\n";
        break;
      case FormMethod::Mail:
        if (button) out += e.value + "\r\n";
        else if (fixedValue) out += e.value + "%0d";
        else out += MailCoded(e.value) + "\r\n";
        break;
      default:  // saved into a file
        out += e.value;
        out += "\r\n";
        break;
    }
  }
  return out;
}

std::optional<FormSpan> FormAround(const std::vector<int>& kinds, size_t index) {
  if (index >= kinds.size()) return std::nullopt;
  size_t start = index;
  while (start > 0 && kinds[start - 1] != inizioForm) --start;
  // With no form start before index, the object belongs to no form.
  if (start == 0) return std::nullopt;
  --start;
  // The form runs up to the next form start or the end of the list, which the span excludes.
  size_t end = index + 1;
  while (end < kinds.size() && kinds[end] != inizioForm) ++end;
  return FormSpan{start, end};
}

}  // namespace tolvane
