#include "PathIndex.h"

#include <utility>

namespace korvinta {

void PathIndex::Add(std::uint64_t hash, std::uint32_t entry) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = std::size_t(hash) & mask;
    while (slots_[at].entry != kEmpty) at = (at + 1) & mask;
    slots_[at] = Slot{hash, entry};
    ++used_;
}

void PathIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
    used_ = 0;
    for (const Slot& slot : old) {
        if (slot.entry != kEmpty) Add(slot.hash, slot.entry);
    }
}

}  // namespace korvinta
