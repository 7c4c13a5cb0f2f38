#pragma once

#include <cstddef>
#include <string_view>

namespace korvinta {

// Letters of UTF-8 text one by one, for the drawing's fast paths, which take only letters of two
// bytes in UTF-16 and leave anything else to Qt.
class Utf8Letters {
public:
    // No letter: what a four-byte or broken sequence gives, and no font sets.
    static constexpr char16_t kNone = 0xFFFF;

    // The letter at `at`, which it passes; kNone, with `at` at the end, for a sequence of four
    // bytes or a broken one.
    static char16_t Next(std::string_view text, std::size_t& at) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned lead = byte(at);
        if (lead < 0x80) {
            ++at;
            return char16_t(lead);
        }
        const std::size_t length = lead >= 0xE0 ? 3 : 2;
        if (lead < 0xC2 || lead >= 0xF0 || at + length > text.size()) return Broken(text, at);
        unsigned letter = lead & (length == 2 ? 0x1F : 0x0F);
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(at + k) & 0xC0) != 0x80) return Broken(text, at);
            letter = (letter << 6) | (byte(at + k) & 0x3F);
        }
        if (letter < (length == 2 ? 0x80u : 0x800u)) return Broken(text, at);
        at += length;
        return char16_t(letter);
    }

private:
    static char16_t Broken(std::string_view text, std::size_t& at) {
        at = text.size();
        return kNone;
    }
};

}  // namespace korvinta
