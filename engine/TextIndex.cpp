/*
 * Keeps a hash table with linear probing over a power-of-two slot array, keyed by a text and an
 * int tag. Insert grows the array before it would be over half full, so every probe meets an empty
 * slot and ends. Texts are appended to one shared buffer, and slots refer to them by offset and
 * size. No entry is ever removed.
 */
#include "TextIndex.h"

#include <functional>

namespace korvinta {

// The tag is spread across the 64 bits and mixed in, so it takes part in choosing the slot.
std::uint64_t TextIndex::Hash(std::string_view text, int tag) {
    const std::uint64_t hash = std::hash<std::string_view>{}(text);
    return hash ^
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(tag)) * 0x9E3779B97F4A7C15ULL);
}

std::size_t TextIndex::SlotOf(std::string_view text, int tag, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        // An empty slot ends the probe: the key is absent, and this is where Insert puts it.
        if (slot.number == kAbsent) return i;
        // Stored hash and tag are compared first, so most mismatches skip the text comparison.
        if (slot.hash == hash && slot.tag == tag &&
            std::string_view(texts_).substr(slot.offset, slot.size) == text) {
            return i;
        }
    }
}

int TextIndex::Find(std::string_view text, int tag) const {
    if (slots_.empty()) return kAbsent;
    return slots_[SlotOf(text, tag, Hash(text, tag))].number;
}

bool TextIndex::Insert(std::string_view text, int tag, int number) {
    // The table grows before the probe so the slot belongs to the current array. The first insert
    // makes 1024 slots; at 512 used, the 513th doubles to 2048.
    if (2 * (used_ + 1) > slots_.size()) Grow();
    const std::uint64_t hash = Hash(text, tag);
    Slot& slot = slots_[SlotOf(text, tag, hash)];
    // A key already present keeps its old number.
    if (slot.number != kAbsent) return false;
    slot = {hash, static_cast<std::uint32_t>(texts_.size()),
            static_cast<std::uint32_t>(text.size()), tag, number};
    texts_.append(text);
    ++used_;
    return true;
}

void TextIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.number == kAbsent) continue;
        // Stored hashes are reused, so growing reads no texts, and keys are distinct, so no
        // comparison is needed.
        std::size_t i = slot.hash & mask;
        while (slots_[i].number != kAbsent) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace korvinta
