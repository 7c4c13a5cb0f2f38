/*
 * Keeps an open-addressing hash table with linear probing. Each slot holds a key's hash, the
 * offset of its length-prefixed text in one shared buffer, its tag and its number; an empty slot
 * has kAbsent as its number. The slot count is a power of two starting at 1024, so a mask replaces
 * the modulo. FindOrInsert doubles the slot count before the table would become more than half
 * full, which leaves an empty slot for every probe to stop at. Texts are appended once and never
 * moved, so offsets stay valid across growth.
 */
#include "TextIndex.h"

#include <cstring>

namespace korvinta {

std::uint32_t TextIndex::Hash(std::string_view text, int tag) {
    // FNV-1a here rather than std::hash, a call into the library: the texts are designators and
    // values of a few bytes, one or two looked up for every part.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    // The tag is mixed in after the text, so the same text under two tags gives different hashes.
    // The xor of the two halves folds 64 bits into the 32 that are kept.
    hash ^= static_cast<std::uint32_t>(tag) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::string_view TextIndex::TextAt(std::uint32_t offset) const {
    std::uint32_t size = 0;
    // memcpy reads the length because offsets follow arbitrary text sizes and need not be aligned.
    std::memcpy(&size, texts_.data() + offset, sizeof size);
    return std::string_view(texts_).substr(offset + sizeof size, size);
}

std::size_t TextIndex::SlotOf(std::string_view text, int tag, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.number == kAbsent) return i;
        // The stored hash and tag are compared first, so the text is read only for a likely match.
        // Empty texts match on size alone.
        if (slot.hash != hash || slot.tag != tag) continue;
        const std::string_view known = TextAt(slot.offset);
        if (known.size() == text.size() &&
            (text.empty() || std::memcmp(known.data(), text.data(), text.size()) == 0)) {
            return i;
        }
    }
}

int TextIndex::Find(std::string_view text, int tag) const {
    // Before the first insert there are no slots to probe.
    if (slots_.empty()) return kAbsent;
    return slots_[SlotOf(text, tag, Hash(text, tag))].number;
}

bool TextIndex::Insert(std::string_view text, int tag, int number) {
    return FindOrInsert(text, tag, number) == kAbsent;
}

int TextIndex::FindOrInsert(std::string_view text, int tag, int number) {
    // Growth comes before the slot is found, because growing replaces the array the slot reference
    // points into; it runs even when the key proves present. With 1024 slots, a used_ of 512
    // triggers a doubling to 2048.
    if (2 * (used_ + 1) > slots_.size()) Grow();
    const std::uint32_t hash = Hash(text, tag);
    Slot& slot = slots_[SlotOf(text, tag, hash)];
    if (slot.number != kAbsent) return slot.number;
    // number must differ from kAbsent, which marks a slot as empty.
    slot = {hash, static_cast<std::uint32_t>(texts_.size()), tag, number};
    const auto size = static_cast<std::uint32_t>(text.size());
    // One append for the usual short text: this runs for nearly every part of a run.
    char piece[64];
    // Texts of up to 60 bytes fit in piece together with their length.
    if (text.size() <= sizeof piece - sizeof size) {
        std::memcpy(piece, &size, sizeof size);
        if (!text.empty()) std::memcpy(piece + sizeof size, text.data(), text.size());
        texts_.append(piece, sizeof size + text.size());
    } else {
        texts_.append(reinterpret_cast<const char*>(&size), sizeof size);
        texts_.append(text);
    }
    ++used_;
    return kAbsent;
}

void TextIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.number == kAbsent) continue;
        // The stored hash is reused, so no text is hashed again, and only occupied slots are
        // moved, so each one finds a gap.
        std::size_t i = slot.hash & mask;
        while (slots_[i].number != kAbsent) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace korvinta
