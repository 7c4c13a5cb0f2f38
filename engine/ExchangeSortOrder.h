#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace korvinta {

// Where the exchange sort below leaves n entries, from the entries in ascending order of key
// (`ascending`, equal keys in index order) and the end of each run of equal keys in it
// (`runEnds`, ascending, the last one n). O(n log n) time, O(n) memory.
std::vector<int> ExchangeSortOfRuns(std::vector<int> ascending,
                                    const std::vector<std::size_t>& runEnds);

// The exchange sort the program uses for designators and rows, on entries with `keys` ordered by
// `less`:
//   for i in [0, n-2], for j in [i+1, n-1]: if key i > key j, swap entries i and j.
// Returns order, where order[k] is the index of the entry that ends at position k. The keys end
// ascending; tied entries end in the order the procedure's swaps with other keys leave them in,
// computed without running the procedure.
template <class Key, class Less>
std::vector<int> ExchangeSortOrder(const std::vector<Key>& keys, Less less) {
    const std::size_t n = keys.size();
    std::vector<std::pair<Key, int>> entries;  // sorted in place, so that comparisons stay local
    entries.reserve(n);
    for (std::size_t i = 0; i < n; ++i) entries.emplace_back(keys[i], int(i));
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    std::vector<int> ascending(n);
    std::vector<std::size_t> runEnds;
    for (std::size_t k = 0; k < n; ++k) {
        ascending[k] = entries[k].second;
        if (k + 1 == n || less(entries[k].first, entries[k + 1].first)) runEnds.push_back(k + 1);
    }
    return ExchangeSortOfRuns(std::move(ascending), runEnds);
}

}  // namespace korvinta
