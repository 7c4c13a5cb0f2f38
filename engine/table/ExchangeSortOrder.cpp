#include "ExchangeSortOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace korvinta {
namespace {

std::size_t LowestBit(std::size_t i) {
    return i & (~i + 1);
}

// Counts over slots 0..size-1 with prefix sums and a search by prefix sum.
class FenwickTree {
public:
    // Every slot holding `count`, built in O(size); the storage is kept from earlier sizes. The
    // tree is padded with empty slots to a power of two, so that searches need no bounds test.
    void Reset(std::size_t size, int count) {
        sums_.assign(std::bit_ceil(size) + 1, 0);
        if (count == 0) return;
        for (std::size_t i = 1; i < sums_.size(); ++i) {
            if (i <= size) sums_[i] += count;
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
        for (std::size_t step = sums_.size() - 1; step > 0; step /= 2) {
            const int sum = sums_[at + step];
            const bool ahead = sum <= k;  // taken without a jump
            at += ahead ? step : 0;
            k -= ahead ? sum : 0;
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
// with a start index: a rotation moves the start, an append inserts before the start. Short runs
// insert as they go; long ones place the inserts afterwards, latest first, each in the free slot
// its index counts to.
class RunOrder {
public:
    // The start of a cyclic list of `size` entries rotated left by `by` (divides only when it
    // must: most rotations are short).
    static std::size_t Rotated(std::size_t start, std::size_t by, std::size_t size) {
        if (by >= size) by %= size;
        start += by;
        return start >= size ? start - size : start;
    }

    // For every position, the number of smaller keys before it, from one sweep over the positions
    // with a tree over the runs: few distinct keys keep that tree small.
    RunOrder(const std::vector<int>& ascending, const std::vector<std::size_t>& runEnds)
        : smallerBefore_(ascending.size()) {
        std::size_t begin = 0;
        for (std::size_t run = 0; run < runEnds.size(); ++run) {
            for (std::size_t k = begin; k < runEnds[run]; ++k) {
                smallerBefore_[std::size_t(ascending[k])] = int(run);
            }
            begin = runEnds[run];
        }
        FenwickTree seen;
        seen.Reset(runEnds.size(), 0);
        for (int& entry : smallerBefore_) {
            const std::size_t run = std::size_t(entry);
            entry = seen.SumBefore(run);
            seen.Add(run, 1);
        }
    }

    // Puts the entries of the next run, given by their positions in ascending order, in the
    // order the procedure leaves them; runs come in ascending order of key.
    void Arrange(int* run, std::size_t m) {
        if (m > 1) Rearrange(run, m);
        smallerTotal_ += int(m);
    }

private:
    void Rearrange(int* run, std::size_t m) {
        insertAt_.resize(m);
        std::size_t start = 0;
        // A run's own positions hold no smaller key, so the count before q(j-1) + 1 is the one
        // before q(j-1).
        int smallerBefore = smallerBefore_[std::size_t(run[0])];
        for (std::size_t j = 0; j < m; ++j) {
            if (j > 0) {
                const int before = smallerBefore_[std::size_t(run[j])];
                start = Rotated(start, std::size_t(before - smallerBefore), j);
                smallerBefore = before;
            }
            insertAt_[j] = int(start);
            if (++start == j + 1) start = 0;
        }
        start = Rotated(start, std::size_t(smallerTotal_ - smallerBefore), m);

        if (m <= kShortRun) {
            PlaceByInsertion(run, m, start);
        } else {
            PlaceOffline(run, m, start);
        }
    }

    void PlaceByInsertion(int* run, std::size_t m, std::size_t start) {
        slots_.clear();
        for (std::size_t j = 0; j < m; ++j) {
            slots_.insert(slots_.begin() + insertAt_[j], run[j]);
        }
        std::rotate_copy(slots_.begin(), slots_.begin() + std::ptrdiff_t(start), slots_.end(), run);
    }

    void PlaceOffline(int* run, std::size_t m, std::size_t start) {
        freeSlots_.Reset(m, 1);
        slots_.resize(m);
        for (std::size_t j = m; j-- > 0;) {
            const std::size_t slot = freeSlots_.SlotOfRank(insertAt_[j]);
            freeSlots_.Add(slot, -1);
            slots_[slot] = run[j];
        }
        std::rotate_copy(slots_.begin(), slots_.begin() + std::ptrdiff_t(start), slots_.end(), run);
    }

    // Up to here, moving at most 4 KB per insert costs less than the tree's searches.
    static constexpr std::size_t kShortRun = 1024;

    std::vector<int> smallerBefore_;  // by position
    int smallerTotal_ = 0;
    FenwickTree freeSlots_;
    std::vector<int> insertAt_;
    std::vector<int> slots_;
};

}  // namespace

std::vector<int> ExchangeSortOfRuns(std::vector<int> ascending,
                                    const std::vector<std::size_t>& runEnds) {
    if (runEnds.size() == ascending.size()) return ascending;  // no ties
    RunOrder runOrder(ascending, runEnds);
    std::size_t begin = 0;
    for (const std::size_t end : runEnds) {
        runOrder.Arrange(ascending.data() + begin, end - begin);
        begin = end;
    }
    return ascending;
}

std::vector<int> ExchangeSortOrder(const std::vector<std::int32_t>& keys) {
    // A radix sort of each key, made unsigned, above its index: stable, one pass per byte of the
    // keys that is not the same in all of them.
    const std::size_t n = keys.size();
    std::vector<std::uint64_t> entries(n);
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t key = std::uint32_t(keys[i]) ^ 0x80000000u;
        entries[i] = key << 32 | i;
        differ |= entries[i] ^ entries[0];
    }
    std::vector<std::uint64_t> sorted;
    sorted.resize(n);  // not sized at construction, where GCC 12 warns falsely of the size
    for (int shift = 32; shift < 64; shift += 8) {
        if ((differ >> shift & 0xFFu) == 0) continue;
        std::array<std::size_t, 256> count{};
        for (const std::uint64_t entry : entries) ++count[entry >> shift & 0xFFu];
        std::size_t offset = 0;
        for (std::size_t& c : count) offset += std::exchange(c, offset);
        for (const std::uint64_t entry : entries) sorted[count[entry >> shift & 0xFFu]++] = entry;
        entries.swap(sorted);
    }
    std::vector<int> ascending(n);
    std::vector<std::size_t> runEnds;
    for (std::size_t k = 0; k < n; ++k) {
        ascending[k] = int(std::uint32_t(entries[k]));
        if (k + 1 == n || entries[k] >> 32 != entries[k + 1] >> 32) runEnds.push_back(k + 1);
    }
    return ExchangeSortOfRuns(std::move(ascending), runEnds);
}

}  // namespace korvinta
