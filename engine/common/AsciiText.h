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
// The text as a log line or a listing shows it: each control character (codes 0 to 31 and 127) as
// \xHH, so that a TAB, a line break or an ESC in a name cannot change what is shown around it.
std::string ShownControls(std::string_view text);

}  // namespace korvinta
