#pragma once

#include <string>
#include <string_view>

namespace korvinta {

// Runs of designators as ranges: R1, R2, R3, R4 <-> R1-R4 (the sign being the user's text).
class DesignatorRanges {
public:
    // A finished designator list with its entries gathered by prefix (the text before the trailing
    // digits; prefixes in the order they first appear) and every run of three or more numbers
    // rising by one written as first entry, sign, last entry. Entries whose number has a leading
    // zero or exceeds 32 bits are texts. An empty sign stands for "-".
    static std::string Collapse(std::string_view list, std::string_view sign);
    // The ranges Collapse writes, as their entries again, so that a collapsed list can be
    // finished once more; a list without one comes back unchanged.
    static std::string Expand(std::string_view list, std::string_view sign);
};

}  // namespace korvinta
