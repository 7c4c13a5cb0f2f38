#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace korvinta {

// Where the exchange sort below leaves n entries, from the entries in ascending order of key
// (`ascending`, equal keys in index order) and the end of each run of equal keys in it
// (`runEnds`, ascending, the last one n). O(n log n) time, O(n) memory.
std::vector<int> ExchangeSortOfRuns(const std::vector<int>& ascending,
                                    const std::vector<std::size_t>& runEnds);

// The exchange sort the program uses for designators and rows, on n entries compared by `less`
// and `equal`:
//   for i in [0, n-2], for j in [i+1, n-1]: if entry i > entry j, swap entries i and j.
// Returns order, where order[k] is the index of the entry that ends at position k. The keys end
// ascending; tied entries end in the order the procedure's swaps with other keys leave them in,
// computed without running the procedure.
template <class Less, class Equal>
std::vector<int> ExchangeSortOrder(std::size_t n, Less less, Equal equal) {
    std::vector<int> ascending(n);
    std::iota(ascending.begin(), ascending.end(), 0);
    std::stable_sort(ascending.begin(), ascending.end(), less);
    std::vector<std::size_t> runEnds;
    for (std::size_t k = 1; k <= n; ++k) {
        if (k == n || !equal(ascending[k - 1], ascending[k])) runEnds.push_back(k);
    }
    return ExchangeSortOfRuns(ascending, runEnds);
}

}  // namespace korvinta
