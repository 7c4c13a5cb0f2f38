#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvinta {

// A hash index from a text and a small number (a row) to a number, kept flat: the texts share
// one buffer and the slots one array, so a run of 100,000 components allocates a handful of
// times instead of once per component.
class TextIndex {
public:
    static constexpr int kAbsent = -1;

    // The number stored for (text, tag), or kAbsent.
    int Find(std::string_view text, int tag) const;
    // Stores number for (text, tag) unless that key is there already; false when it was.
    bool Insert(std::string_view text, int tag, int number);

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;  // the text in texts_
        std::uint32_t size = 0;
        int tag = 0;
        int number = kAbsent;  // kAbsent marks an empty slot
    };

    static std::uint64_t Hash(std::string_view text, int tag);
    std::size_t SlotOf(std::string_view text, int tag, std::uint64_t hash) const;
    void Grow();

    std::vector<Slot> slots_;
    std::string texts_;
    std::size_t used_ = 0;
};

}  // namespace korvinta
