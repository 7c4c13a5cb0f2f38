/*
 * Fills the flat table that Find reads. Put probes linearly from the tag's low bits to a free
 * slot, and Grow rehashes every entry into twice as many slots.
 */
#include "PathIndex.h"

#include <utility>

namespace korvinta {

void PathIndex::Add(std::uint64_t hash, std::uint32_t entry) {
    // Growing before the table passes half full keeps an empty slot on every probe run, so Find's
    // loop always ends.
    if (2 * (used_ + 1) > slots_.size()) Grow();
    Put(std::uint32_t(hash), entry);
}

void PathIndex::Put(std::uint32_t tag, std::uint32_t entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = tag & mask;
    while (slots_[at].entry != kEmpty) at = (at + 1) & mask;
    slots_[at] = Slot{tag, entry};
    ++used_;
}

void PathIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
    used_ = 0;
    for (const Slot& slot : old) {
        if (slot.entry != kEmpty) Put(slot.tag, slot.entry);
    }
}

}  // namespace korvinta
