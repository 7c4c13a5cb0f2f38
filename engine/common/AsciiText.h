#pragma once

#include <string>
#include <string_view>

// Text rules that look at ASCII only and leave every other byte as it is.
namespace korvinta {

// The text without the characters of code 0 to 32 at its ends.
std::string_view Trimmed(std::string_view text);
// A-Z lowered to a-z.
std::string AsciiLower(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace korvinta
