#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace korvinta {

// Texts in ascending order of their bytes taken as unsigned, a prefix before the longer text,
// equal texts in index order: a stable sort, in O(n) for texts that differ within 11 bytes.
struct TextOrder {
    std::vector<int> ascending;        // text indices in that order
    std::vector<std::size_t> runEnds;  // the end of each run of equal texts in `ascending`
};

TextOrder AscendingTextOrder(const std::vector<const std::string*>& texts);

}  // namespace korvinta
