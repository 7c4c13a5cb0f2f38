#include "NaturalOrderKey.h"

#include <algorithm>
#include <cstdint>

namespace korvinta {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// One byte below 255, else 255 and eight bytes, high first: byte order is number order.
void AppendCount(std::string& key, std::size_t count) {
    if (count < 0xFF) {
        key += static_cast<char>(count);
        return;
    }
    key += static_cast<char>(0xFF);
    for (int shift = 56; shift >= 0; shift -= 8)
        key += static_cast<char>(std::uint64_t(count) >> shift & 0xFFu);
}

// '0' + the number of significant digits (up to 9, then the rest as a count), those digits, and
// the number of leading zeros. Starting within '0'..'9' keeps a run's place against other bytes.
void AppendDigitRun(std::string& key, std::string_view run) {
    const std::size_t zeros = std::min(run.find_first_not_of('0'), run.size());
    const std::string_view significant = run.substr(zeros);
    constexpr std::size_t kInByte = 9;
    key += static_cast<char>('0' + std::min(significant.size(), kInByte));
    if (significant.size() >= kInByte) AppendCount(key, significant.size() - kInByte);
    key += significant;
    AppendCount(key, zeros);
}

}  // namespace

std::string NaturalOrderKey(std::string_view text) {
    std::string key;
    key.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            key += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsDigit(text[end])) ++end;
        AppendDigitRun(key, text.substr(i, end - i));
        i = end;
    }
    return key;
}

}  // namespace korvinta
