#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvinta {

// Where the exchange sort below leaves n entries, from the entries in ascending order of key
// (`ascending`, equal keys in index order) and the end of each run of equal keys in it
// (`runEnds`, ascending, the last one n). O(n log n) time, O(n) memory.
std::vector<int> ExchangeSortOfRuns(std::vector<int> ascending,
                                    const std::vector<std::size_t>& runEnds);

// The exchange sort the program uses for designators and rows, on entries with `keys`:
//   for i in [0, n-2], for j in [i+1, n-1]: if key i > key j, swap entries i and j.
// Returns order, where order[k] is the index of the entry that ends at position k. The keys end
// ascending; tied entries end in the order the procedure's swaps with other keys leave them in,
// computed without running the procedure.
std::vector<int> ExchangeSortOrder(const std::vector<std::int32_t>& keys);

}  // namespace korvinta
