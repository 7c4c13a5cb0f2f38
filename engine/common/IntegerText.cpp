/*
 * Converts between decimal text and integers; StrToInt accepts only text that reads whole as a
 * 32-bit signed value.
 */
#include "IntegerText.h"

#include <charconv>

#include "EngineError.h"

namespace korvinta {

std::int32_t StrToInt(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Parsed as unsigned magnitude so that "-2147483648" is accepted and "+-1" is not.
    std::uint64_t magnitude = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, magnitude);
    const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    // Each of these throws: no digits (empty text or a lone sign), a second sign as in "+-1",
    // trailing bytes as in "12 ", and a magnitude past the limit. "2147483648" throws,
    // "-2147483648" does not.
    if (digits.empty() || ec != std::errc() || ptr != end || magnitude > limit) {
        throw EngineError::InvalidInteger(std::string(text));
    }
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
}

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace korvinta
