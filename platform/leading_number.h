#pragma once
// The decimal number at the start of a text, read as C's "%d" reads it:
// leading white space, an optional sign, digits. Used for the numbers of the
// settings file and of the web's version page.
#include <optional>
#include <string_view>

// Nothing when the text does not begin with a number or the number does not
// fit an int.
std::optional<int> LeadingDecimal(std::string_view text);
