#pragma once

#include <string>
#include <string_view>

namespace korvinta {

// Bytes whose byte-by-byte order is the text's natural order: runs of digits compare by their
// value, a shorter run of leading zeros first when values tie, every other byte as itself (a digit
// run against another byte as its first digit would). Equal keys only for equal texts.
std::string NaturalOrderKey(std::string_view text);

}  // namespace korvinta
