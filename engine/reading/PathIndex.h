#pragma once

#include <cstdint>
#include <vector>

namespace korvinta {

// Numbers of entries kept by the hash of their key (SheetWalk's path hashes), in one flat array:
// a sheet used thousands of times holds that many entries per symbol, and a node per entry
// would cost a cache miss per look-up. Several entries may share a hash, and a slot keeps only its
// hash's low 32 bits: the caller tells the right entry by its key.
class PathIndex {
public:
    void Add(std::uint64_t hash, std::uint32_t entry);
    // Calls found(entry) for each entry added under hash, in no set order, until it returns true;
    // true when one did.
    template <class Found>
    bool Find(std::uint64_t hash, Found found) const {
        if (slots_.empty()) return false;
        const std::size_t mask = slots_.size() - 1;
        const auto tag = std::uint32_t(hash);
        for (std::size_t at = tag & mask; slots_[at].entry != kEmpty; at = (at + 1) & mask) {
            if (slots_[at].tag == tag && found(slots_[at].entry)) return true;
        }
        return false;
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    // Eight bytes: a sheet used many times holds millions of them.
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t entry = kEmpty;
    };

    void Put(std::uint32_t tag, std::uint32_t entry);
    void Grow();

    std::vector<Slot> slots_;  // a power of two of them, at most half used
    std::size_t used_ = 0;
};

}  // namespace korvinta
