// Turning the document's bytes into HTML text and into file names.
#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// One character of the text: control bytes vanish, & < > are escaped, and
// 160..255 become named entities unless the document declares its own
// character set (then they are written as they are).
void AppendCharacterToHtml(std::string& out, unsigned char c, bool documentCharSet);
// The entity name of 160..255 ("nbsp" ... "yuml"), or null.
const char* EntityName(unsigned char c);

// Text the writer composes into an attribute of its own: quotes become the
// typographic ones, markup and control bytes blanks.
std::string AttributeSafe(std::string_view text);
// Bytes 33..59, 64..126 and 128..255 stay; all others become "_".
std::string FileNameSafe(std::string_view text);
// Plain text (titles, captions, alt texts) for an element or a quoted attribute.
std::string HtmlText(std::string_view text);

// A file name of the site as a relative address: the name in UTF-8, as the
// file is named on disk, with every byte outside letters, digits, "-._~/"
// and "!$*+,=@" percent-encoded. What is left cannot end an attribute, a
// script string or a CSS url(), nor start a fragment, a query or a scheme.
std::string UrlFileName(std::string_view ansiName);
// The same for a path already in UTF-8.
std::string UrlPathUtf8(std::string_view utf8);
// Text inside a single-quoted script string that stands in a double-quoted attribute.
std::string ScriptString(std::string_view text);
// Text inside a single-quoted script string in a <script> element, where
// entities mean nothing: backslash, "'" and '"' are escaped with a backslash,
// line breaks and NUL dropped, and "</" and "<!" written "<\/" and "<\!" so the
// string can neither end the element nor open a comment in it.
std::string ScriptElementString(std::string_view text);
// User text used as a script name (a window variable): letters A-Z and a-z,
// digits and "_" stay, any other byte becomes "_", and a name that would
// start with a digit (or be empty) gets "_" in front.
std::string ScriptIdentifier(std::string_view text);

// A file name made from user text, kept inside the export folder: "\" and
// "/" separate folders, and empty, "." and ".." parts, drive letters and
// NUL bytes are dropped. Empty when nothing is left.
std::string ContainedPath(std::string_view name);

}  // namespace tolvane
