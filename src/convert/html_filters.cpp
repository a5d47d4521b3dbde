/*
 * Escapes and filters document text and names for each place it lands in the exported HTML:
 * element text, attributes, script strings, script variable names, URLs and file paths. Every
 * function is a single pass over the bytes that keeps, replaces or escapes each byte by itself.
 * The only state shared across calls is the constant hex table in UrlPathUtf8. UrlFileName
 * converts ANSI to UTF-8 before percent-encoding, so the address matches the file's name on disk.
 */
#include "convert/html_filters.h"

#include <vector>

#include "common/ansi.h"
#include "richtext/markup_reader.h"

namespace tolvane {

const char* EntityName(unsigned char c) { return Latin1EntityName(c); }

void AppendCharacterToHtml(std::string& out, unsigned char c, bool documentCharSet) {
  // Bytes 1..31 are dropped outright, before the escapes are checked.
  if (c >= 1 && c <= 31) return;
  switch (c) {
    case '&': out += "&#38;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    default: break;
  }
  // Bytes 127..159 always pass through raw; only 160..255 can become entities. For example, 233
  // becomes "&" plus its Latin-1 name plus ";" when the document declares no character set.
  if (c >= 160 && !documentCharSet) {
    out += '&';
    out += Latin1EntityName(c);
    out += ';';
    return;
  }
  out += static_cast<char>(c);
}

std::string AttributeSafe(std::string_view text) {
  std::string out(text);
  for (auto& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    // Each byte is replaced in place, so the result always has the input's length.
    if (c == '"') ch = '\x94';
    else if (c == '\'') ch = '\x92';
    else if (c < 32 || c == '<' || c == '>' || c == 127 || c == '#' || c == '$' || c == '%' || c == '&') ch = ' ';
  }
  return out;
}

std::string FileNameSafe(std::string_view text) {
  std::string out(text);
  for (auto& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    // Space, the controls, 60..63 and 127 are the bytes not kept. For example, "a b?.txt" becomes
    // "a_b_.txt".
    const bool keep = (c >= 33 && c <= 59) || (c >= 64 && c <= 126) || c >= 128;
    if (!keep) ch = '_';
  }
  return out;
}

std::string HtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&#38;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\0': break;
      default: out += ch;
    }
  }
  return out;
}

std::string UrlFileName(std::string_view ansiName) { return UrlPathUtf8(AnsiToUtf8(ansiName)); }

std::string UrlPathUtf8(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    // "%" is not in the kept set. Already encoded input is therefore encoded again: "%20" becomes
    // "%2520".
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::string_view("-._~/!$*+,=@").find(ch) != std::string_view::npos;
    if (c == 0) continue;
    if (keep) {
      out += ch;
    } else {
      out += '%';
      // Upper-case hex of the high and then the low nibble. For example, a space gives "%20" and
      // byte 0xC3 gives "%C3".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string ScriptString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      // The string stands inside a double-quoted attribute. The entity ends the attribute no
      // earlier than the attribute parser decodes it, and the script then sees a plain quote.
      case '"': out += "&quot;"; break;
      // A script string literal cannot span lines, so line breaks are dropped rather than escaped.
      case '\r':
      case '\n':
      case '\0': break;
      default: out += c;
    }
  }
  return out;
}

std::string ScriptElementString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '"': out += "\\\""; break;
      case '\r':
      case '\n':
      case '\0': break;
      case '<':
        out += c;
        // Only "<" followed by "/" or "!" gets the backslash. For example, "</b>" becomes "<\/b>",
        // while "<b>" stays as it is.
        if (i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '!')) out += '\\';
        break;
      default: out += c;
    }
  }
  return out;
}

std::string ScriptIdentifier(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  // For example, "2nd win" becomes "_2nd_win", and an empty text becomes "_".
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) out += '_';
  for (char c : text) {
    // Bytes of 128 and above fail every range here, so each one becomes "_".
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    out += keep ? c : '_';
  }
  return out;
}

std::string ContainedPath(std::string_view name) {
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&] {
    // A drive ("C:") or a parent or current folder never names a folder of ours.
    bool drive = part.size() == 2 && part[1] == ':';
    if (!part.empty() && part != "." && part != ".." && !drive) parts.push_back(part);
    part.clear();
  };
  for (char c : name) {
    // For example, "..\a/./C:/b" yields the parts "a" and "b", giving "a/b". Doubled separators
    // leave empty parts, which flush drops.
    if (c == '/' || c == '\\') flush();
    else if (c != '\0') part += c;
  }
  flush();
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

}  // namespace tolvane
