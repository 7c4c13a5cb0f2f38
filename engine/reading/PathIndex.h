#pragma once

#include <cstdint>
#include <vector>

namespace korvinta {

// Numbers of entries kept by the hash of their key (SheetWalk's path hashes), in one flat array:
// a sheet used thousands of times holds that many entries per symbol, and a node per entry
// would cost a cache miss per look-up. Several entries may share a hash; the caller tells the
// right one by its key.
class PathIndex {
public:
    void Add(std::uint64_t hash, std::uint32_t entry);
    // Calls found(entry) for each entry added under hash, in no set order, until it returns true;
    // true when one did.
    template <class Found>
    bool Find(std::uint64_t hash, Found found) const {
        if (slots_.empty()) return false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = std::size_t(hash) & mask; slots_[at].entry != kEmpty;
             at = (at + 1) & mask) {
            if (slots_[at].hash == hash && found(slots_[at].entry)) return true;
        }
        return false;
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t entry = kEmpty;
    };

    void Grow();

    std::vector<Slot> slots_;  // a power of two of them, at most half used
    std::size_t used_ = 0;
};

}  // namespace korvinta
