#include "ExchangeSortOrder.h"

#include <bit>

namespace korvinta {
namespace {

std::size_t LowestBit(std::size_t i) {
    return i & (~i + 1);
}

// Counts over slots 0..size-1 with prefix sums and a search by prefix sum.
class FenwickTree {
public:
    explicit FenwickTree(std::size_t size) : sums_(size + 1, 0) {}

    // Every slot holding one, built in O(size).
    void FillWithOnes() {
        for (std::size_t i = 1; i < sums_.size(); ++i) {
            sums_[i] += 1;
            const std::size_t parent = i + LowestBit(i);
            if (parent < sums_.size()) sums_[parent] += sums_[i];
        }
    }

    void Add(std::size_t slot, int amount) {
        for (std::size_t i = slot + 1; i < sums_.size(); i += LowestBit(i)) sums_[i] += amount;
    }

    // The sum over slots 0..end-1.
    int SumBefore(std::size_t end) const {
        int sum = 0;
        for (std::size_t i = end; i > 0; i -= LowestBit(i)) sum += sums_[i];
        return sum;
    }

    // The slot at which the running sum first exceeds k (counts are 0 or 1 here).
    std::size_t SlotOfRank(int k) const {
        std::size_t at = 0;
        for (std::size_t step = std::bit_floor(sums_.size() - 1); step > 0; step /= 2) {
            if (at + step < sums_.size() && sums_[at + step] <= k) {
                at += step;
                k -= sums_[at];
            }
        }
        return at;
    }

private:
    std::vector<int> sums_;
};

// Seen from one key, the procedure leaves its entries (positions q1 < ... < qm) as this cyclic
// list G grows: G = (q1); then for each next entry, rotate G left by the number of smaller keys
// between it and the one before, and append it; finally rotate left by the number of smaller
// keys after qm. Larger keys and the order among the smaller ones do not matter: each pass of
// the procedure rotates the chain of running minima of the rest of the list, which, seen from
// one key, drops a smaller key and may move the first entry of the key's leading run behind
// that run; so the smaller keys between consecutive entries decide their order. G is an array
// with a start index: a rotation moves the start, an append inserts before the start. The
// inserts are placed afterwards, latest first, each in the free slot its index counts to.
void OrderRun(const std::vector<int>& positions, const FenwickTree& smaller, int smallerTotal,
              std::vector<std::size_t>& insertAt, std::vector<int>& out) {
    const std::size_t m = positions.size();
    insertAt.assign(m, 0);
    std::size_t start = 0;
    for (std::size_t j = 0; j < m; ++j) {
        if (j > 0) {
            const std::size_t size = j;  // G before this append
            const int between = smaller.SumBefore(std::size_t(positions[j])) -
                                smaller.SumBefore(std::size_t(positions[j - 1]) + 1);
            start = (start + std::size_t(between) % size) % size;
        }
        insertAt[j] = start;
        start = (start + 1) % (j + 1);
    }
    const int after = smallerTotal - smaller.SumBefore(std::size_t(positions[m - 1]) + 1);
    start = (start + std::size_t(after) % m) % m;

    FenwickTree freeSlots(m);
    freeSlots.FillWithOnes();
    std::vector<int> slots(m);
    for (std::size_t j = m; j-- > 0;) {
        const std::size_t slot = freeSlots.SlotOfRank(int(insertAt[j]));
        freeSlots.Add(slot, -1);
        slots[slot] = positions[j];
    }
    for (std::size_t k = 0; k < m; ++k) out.push_back(slots[(start + k) % m]);
}

}  // namespace

std::vector<int> ExchangeSortOfRuns(const std::vector<int>& ascending,
                                    const std::vector<std::size_t>& runEnds) {
    std::vector<int> order;
    order.reserve(ascending.size());
    FenwickTree smaller(ascending.size());  // positions of the keys below the current run
    int smallerTotal = 0;
    std::vector<int> positions;
    std::vector<std::size_t> insertAt;
    std::size_t begin = 0;
    for (const std::size_t end : runEnds) {
        positions.assign(ascending.begin() + std::ptrdiff_t(begin),
                         ascending.begin() + std::ptrdiff_t(end));
        if (positions.size() == 1) {
            order.push_back(positions[0]);
        } else {
            OrderRun(positions, smaller, smallerTotal, insertAt, order);
        }
        for (const int position : positions) smaller.Add(std::size_t(position), 1);
        smallerTotal += int(positions.size());
        begin = end;
    }
    return order;
}

}  // namespace korvinta
