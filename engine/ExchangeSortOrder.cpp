#include "ExchangeSortOrder.h"

#include <limits>

namespace korvinta {
namespace {

// Minima of ranks over ranges of positions, with a search for the first position from a given one
// whose rank is below a bound.
class MinimumTree {
public:
    explicit MinimumTree(const std::vector<std::int32_t>& ranks) {
        while (leaves_ < ranks.size()) leaves_ *= 2;
        minima_.assign(2 * leaves_, std::numeric_limits<std::int32_t>::max());
        for (std::size_t i = 0; i < ranks.size(); ++i) minima_[leaves_ + i] = ranks[i];
        for (std::size_t node = leaves_ - 1; node > 0; --node) Pull(node);
    }

    void Set(std::size_t position, std::int32_t rank) {
        std::size_t node = leaves_ + position;
        minima_[node] = rank;
        for (node /= 2; node > 0; node /= 2) Pull(node);
    }

    // The first position at or after `from` whose rank is below `bound`, or npos.
    std::size_t FirstBelow(std::size_t from, std::int32_t bound) const {
        return Search(1, 0, leaves_, from, bound);
    }

    static constexpr std::size_t npos = std::size_t(-1);

private:
    void Pull(std::size_t node) {
        minima_[node] = std::min(minima_[2 * node], minima_[2 * node + 1]);
    }

    std::size_t Search(std::size_t node, std::size_t low, std::size_t high, std::size_t from,
                       std::int32_t bound) const {
        if (high <= from || minima_[node] >= bound) return npos;
        if (high - low == 1) return low;
        const std::size_t middle = (low + high) / 2;
        const std::size_t left = Search(2 * node, low, middle, from, bound);
        return left != npos ? left : Search(2 * node + 1, middle, high, from, bound);
    }

    std::size_t leaves_ = 1;
    std::vector<std::int32_t> minima_;
};

}  // namespace

std::vector<int> ExchangeSortOfRanks(std::vector<std::int32_t> ranks, std::size_t moveBudget) {
    const std::size_t n = ranks.size();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    MinimumTree tree(ranks);
    std::vector<std::size_t> chain;
    std::size_t moved = 0;
    // The tree pays off while chains stay short (few distinct ranks); once its moves have cost
    // more than the plain passes so far would have, the plain procedure takes over.
    std::size_t depth = 1;
    while ((std::size_t(1) << depth) < n) ++depth;
    std::size_t plainCost = 4 * n * depth;
    std::size_t pass = 0;
    for (; pass + 1 < n && moved <= moveBudget && moved * depth <= plainCost; ++pass) {
        plainCost += n - pass;
        chain.assign(1, pass);
        for (std::size_t at = pass;;) {
            at = tree.FirstBelow(at + 1, ranks[at]);
            if (at == MinimumTree::npos) break;
            chain.push_back(at);
        }
        if (chain.size() == 1) continue;
        const std::int32_t lastRank = ranks[chain.back()];
        const int lastIndex = order[chain.back()];
        for (std::size_t t = chain.size() - 1; t > 0; --t) {
            ranks[chain[t]] = ranks[chain[t - 1]];
            order[chain[t]] = order[chain[t - 1]];
            tree.Set(chain[t], ranks[chain[t]]);
        }
        ranks[pass] = lastRank;
        order[pass] = lastIndex;
        tree.Set(pass, lastRank);
        moved += chain.size();
    }
    for (std::size_t i = pass; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (ranks[i] > ranks[j]) {
                std::swap(ranks[i], ranks[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
    return order;
}

}  // namespace korvinta
