#include "TextOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace korvinta {
namespace {

constexpr std::size_t kHeadBytes = 11;

// A text's first 11 bytes, high byte first and zeros past its end, then its length up to 12
// (standing for every longer one), then its index, packed into two numbers. Texts that differ in
// the bytes or the length compare by them alone; 16 bytes a key keep the sort's passes short.
struct TextKey {
    std::uint64_t words[2];  // bytes 0-7; bytes 8-10, length, index

    int Index() const { return int(std::uint32_t(words[1])); }
    std::size_t Length() const { return std::size_t(words[1] >> 32 & 0xFFu); }
};

// Eight bytes as a number, the first in the high byte.
std::uint64_t BigEndianWord(const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little) {
        word = word >> 32 | word << 32;
        word = (word & 0xFFFF0000FFFF0000u) >> 16 | (word & 0x0000FFFF0000FFFFu) << 16;
        word = (word & 0xFF00FF00FF00FF00u) >> 8 | (word & 0x00FF00FF00FF00FFu) << 8;
    }
    return word;
}

TextKey KeyOf(const std::string& text, int index) {
    unsigned char bytes[16] = {};
    std::memcpy(bytes, text.data(), std::min(text.size(), kHeadBytes));
    bytes[kHeadBytes] = static_cast<unsigned char>(std::min(text.size(), kHeadBytes + 1));
    const std::uint64_t tail = BigEndianWord(bytes + 8) & 0xFFFFFFFF00000000u;
    return {{BigEndianWord(bytes), tail | std::uint32_t(index)}};
}

// The radix sort's digits, least significant first: the length, the bytes 10, 9 and 8, then the
// bytes of the first word, each as a word and a shift.
struct Digit {
    int word, shift;
};
constexpr Digit kDigits[] = {{1, 32}, {1, 40}, {1, 48}, {1, 56}, {0, 0},  {0, 8},
                             {0, 16}, {0, 24}, {0, 32}, {0, 40}, {0, 48}, {0, 56}};

unsigned DigitOf(const TextKey& key, const Digit& digit) {
    return unsigned(key.words[digit.word] >> digit.shift) & 0xFFu;
}

std::vector<TextKey> Keys(const std::vector<const std::string*>& texts) {
    std::vector<TextKey> keys;
    keys.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) keys.push_back(KeyOf(*texts[i], int(i)));
    return keys;
}

// The digits in which the keys differ, least significant first: every other one leaves the order
// as it is.
std::vector<Digit> DigitsThatDiffer(const std::vector<TextKey>& keys) {
    std::uint64_t differ[2] = {0, 0};
    for (const TextKey& key : keys) {
        for (int w = 0; w < 2; ++w) differ[w] |= key.words[w] ^ keys.front().words[w];
    }
    std::vector<Digit> digits;
    for (const Digit& digit : kDigits) {
        if ((differ[digit.word] >> digit.shift & 0xFFu) != 0) digits.push_back(digit);
    }
    return digits;
}

// Stable, one counting pass per digit.
void RadixSort(std::vector<TextKey>& keys, const std::vector<Digit>& digits) {
    std::vector<std::array<std::size_t, 256>> counts(digits.size());
    for (const TextKey& key : keys) {
        for (std::size_t d = 0; d < digits.size(); ++d) ++counts[d][DigitOf(key, digits[d])];
    }
    std::vector<TextKey> sorted(keys.size());
    for (std::size_t d = 0; d < digits.size(); ++d) {
        std::size_t offset = 0;
        for (std::size_t& c : counts[d]) offset += std::exchange(c, offset);
        for (const TextKey& key : keys) sorted[counts[d][DigitOf(key, digits[d])]++] = key;
        keys.swap(sorted);
    }
}

bool SameKey(const TextKey& a, const TextKey& b) {
    return a.words[0] == b.words[0] && a.words[1] >> 32 == b.words[1] >> 32;
}

}  // namespace

TextOrder AscendingTextOrder(const std::vector<const std::string*>& texts) {
    std::vector<TextKey> keys = Keys(texts);
    if (!keys.empty()) RadixSort(keys, DigitsThatDiffer(keys));

    // Keys that agree in all their bytes and a length beyond them are ordered by the rest of the
    // text.
    auto rest = [&](const TextKey& key) {
        return std::string_view(*texts[std::size_t(key.Index())]).substr(kHeadBytes);
    };
    auto restLess = [&](const TextKey& a, const TextKey& b) { return rest(a) < rest(b); };
    TextOrder order;
    order.ascending.reserve(keys.size());
    for (std::size_t begin = 0, end = 0; begin < keys.size(); begin = end) {
        for (end = begin + 1; end < keys.size() && SameKey(keys[begin], keys[end]);) ++end;
        const auto first = keys.begin() + std::ptrdiff_t(begin);
        const auto last = keys.begin() + std::ptrdiff_t(end);
        const bool longTexts = keys[begin].Length() > kHeadBytes;
        if (longTexts && !std::is_sorted(first, last, restLess)) {
            std::stable_sort(first, last, restLess);
        }
        for (std::size_t k = begin; k < end; ++k) {
            order.ascending.push_back(keys[k].Index());
            if (k + 1 == end || (longTexts && restLess(keys[k], keys[k + 1]))) {
                order.runEnds.push_back(k + 1);
            }
        }
    }
    return order;
}

}  // namespace korvinta
