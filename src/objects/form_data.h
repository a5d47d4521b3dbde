// What a form sends when one of its buttons submits it: the fields' names
// and values, each coded and separated as the form's method wants, and where
// a form lies among the objects of its page. Pure functions of their input.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/form_records.h"

namespace tolvane {

// How a value takes part in the data.
enum class FormEntryRole {
  Hidden,  // a hidden field: its stored value, always sent
  Choice,  // a radio button or a check box: sent only when it has a value
  Field,   // any other field: always sent
  Button,  // the button that sends, last: sent when it has a name
};

struct FormEntry {
  FormEntryRole role = FormEntryRole::Field;
  std::string name;   // document bytes
  std::string value;  // document bytes
};

// Letters, digits and ! $ ' ( ) * - . _ @ stay; every other byte, the blank
// included, becomes "%" and two lower-case hexadecimal digits.
std::string UrlCoded(std::string_view bytes);

// The data of the entries, in their order, for `method`: empty for a method
// that sends nothing (calling a page) or an unknown one.
std::string FormData(FormMethod method, const std::vector<FormEntry>& entries);

// Where a form lies in a page's objects, given their kinds in text order:
// from the nearest form start before the object at `index` up to, not
// including, the next form start (or the end). None when no form start
// comes before it.
struct FormSpan {
  size_t start = 0, end = 0;
};
std::optional<FormSpan> FormAround(const std::vector<int>& kinds, size_t index);

}  // namespace tolvane
