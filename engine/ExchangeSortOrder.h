#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace korvinta {

// The procedure below on ranks. Each pass i moves only the entries at the positions of the running
// minima of the ranks from i on: the entry at i goes to the next of them, that one to the next,
// and the last (the first smallest rank) to i. Those positions are found through a tree of range
// minima, so a pass costs O(log n) per entry moved. Where chains grow long, and once more than
// moveBudget entries have moved, the remaining passes run the plain procedure.
std::vector<int> ExchangeSortOfRanks(std::vector<std::int32_t> ranks,
                                     std::size_t moveBudget = std::size_t(-1));

// The exchange sort the program uses for designators and rows, on n entries compared by `less`
// and `equal`:
//   for i in [0, n-2], for j in [i+1, n-1]: if entry i > entry j, swap entries i and j.
// Returns order, where order[k] is the index of the entry that ends at position k. Distinct
// entries end in plain ascending order, found in O(n log n); only tied entries need the
// procedure itself, which moves tied entries past each other in its own way.
template <class Less, class Equal>
std::vector<int> ExchangeSortOrder(std::size_t n, Less less, Equal equal) {
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    const bool tied = std::adjacent_find(order.begin(), order.end(), equal) != order.end();
    if (!tied) return order;

    // With ties, the procedure itself decides, run on dense ranks.
    std::vector<std::int32_t> ranks(n);
    std::int32_t rank = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0 && !equal(order[k - 1], order[k])) ++rank;
        ranks[std::size_t(order[k])] = rank;
    }
    return ExchangeSortOfRanks(std::move(ranks));
}

}  // namespace korvinta
