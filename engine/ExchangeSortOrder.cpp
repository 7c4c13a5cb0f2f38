#include "ExchangeSortOrder.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

namespace korvinta {
namespace {

std::vector<int> AscendingIndices(std::size_t n, auto less) {
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

}  // namespace

std::vector<int> ExchangeSortOrder(const std::vector<std::int64_t>& keys) {
    std::vector<int> sorted = AscendingIndices(
        keys.size(), [&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    const bool tied = std::adjacent_find(sorted.begin(), sorted.end(), [&](int a, int b) {
                          return keys[std::size_t(a)] == keys[std::size_t(b)];
                      }) != sorted.end();
    if (!tied) return sorted;

    std::vector<std::pair<std::int64_t, int>> entries(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) entries[i] = {keys[i], static_cast<int>(i)};
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        auto current = entries[i];
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            if (current.first > entries[j].first) std::swap(current, entries[j]);
        }
        entries[i] = current;
    }
    std::vector<int> order(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) order[k] = entries[k].second;
    return order;
}

std::vector<std::int64_t> TextRanks(const std::vector<const std::string*>& texts) {
    const std::vector<int> sorted = AscendingIndices(texts.size(), [&](int a, int b) {
        return *texts[std::size_t(a)] < *texts[std::size_t(b)];
    });
    std::vector<std::int64_t> ranks(texts.size());
    std::int64_t rank = 0;
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        if (k > 0 && *texts[std::size_t(sorted[k])] != *texts[std::size_t(sorted[k - 1])]) ++rank;
        ranks[std::size_t(sorted[k])] = rank;
    }
    return ranks;
}

}  // namespace korvinta
