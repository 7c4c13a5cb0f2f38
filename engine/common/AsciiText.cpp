/*
 * Byte-wise helpers that treat only ASCII specially: trimming codes 0 to 32, lowering A-Z,
 * case-blind equality and a printable form of control characters. Bytes of 128 and above pass
 * through unchanged, so UTF-8 sequences are neither split nor altered.
 */
#include "AsciiText.h"

#include <algorithm>

namespace korvinta {
namespace {

char Lower(char c) {
    // 32 is the distance from 'A' to 'a' in ASCII.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool IsBlankOrControl(char c) {
    // The unsigned cast stops bytes of 128 and above, negative as plain char, from counting as
    // controls.
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
    return text;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // x == y is tried first, so equal bytes skip lowering.
               return x == y || Lower(x) == Lower(y);
           });
}

std::string ShownControls(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127) {
            // The high and low nibbles each pick a hex digit, so TAB (9) becomes \x09 and DEL
            // (127) becomes \x7F.
            shown += "\\x";
            shown += kDigits[code >> 4];
            shown += kDigits[code & 15];
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace korvinta
