#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvinta {

// The order in which this exchange sort leaves the keys:
//   for i in [0, n-2], for j in [i+1, n-1]: if key[i] > key[j], swap entries i and j.
// order[k] is the index of the key that ends at position k. Distinct keys give plain ascending
// order, found in O(n log n); only tied keys need the procedure itself, which moves tied entries
// past each other in its own way.
std::vector<int> ExchangeSortOrder(const std::vector<std::int64_t>& keys);

// Dense ranks of the texts (equal texts, equal rank), compared as unsigned bytes.
std::vector<std::int64_t> TextRanks(const std::vector<const std::string*>& texts);

}  // namespace korvinta
