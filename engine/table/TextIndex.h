#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvinta {

// A hash index from a text and a small number (a row) to a number, kept flat: the texts share
// one buffer and the slots, 16 bytes each, one array, so a run of 100,000 components allocates
// a handful of times instead of once per component.
class TextIndex {
public:
    static constexpr int kAbsent = -1;

    // The number stored for (text, tag), or kAbsent.
    int Find(std::string_view text, int tag) const;
    // Stores number for (text, tag) unless that key is there already; false when it was.
    bool Insert(std::string_view text, int tag, int number);
    // The number stored for (text, tag); when there is none, stores number and returns kAbsent.
    int FindOrInsert(std::string_view text, int tag, int number);

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t offset = 0;  // of the text's length and bytes in texts_
        int tag = 0;
        int number = kAbsent;  // kAbsent marks an empty slot
    };

    static std::uint32_t Hash(std::string_view text, int tag);
    std::string_view TextAt(std::uint32_t offset) const;
    // The slot holding (text, tag), or the empty slot where it belongs.
    std::size_t SlotOf(std::string_view text, int tag, std::uint32_t hash) const;
    void Grow();

    std::vector<Slot> slots_;
    std::string texts_;  // each text as 4 bytes of length, then its bytes
    std::size_t used_ = 0;
};

}  // namespace korvinta
