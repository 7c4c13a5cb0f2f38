/*
 * Checks that NaturalOrderKey turns a text into a string whose plain byte comparison gives natural
 * order, where runs of digits compare by value. A reference comparator written token by token
 * defines that order. One test walks a hand-made ascending list; the other compares key order with
 * the reference on random texts built from digits, letters, punctuation and a multibyte piece, and
 * requires that only equal texts tie.
 */
#include "NaturalOrderKey.h"

#include <gtest/gtest.h>

#include <random>

using namespace korvinta;

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The natural order as a person would define it, token by token: -1, 0 or 1.
int CompareNaturally(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            std::size_t iEnd = i, jEnd = j;
            while (iEnd < a.size() && IsDigit(a[iEnd])) ++iEnd;
            while (jEnd < b.size() && IsDigit(b[jEnd])) ++jEnd;
            std::string_view x = a.substr(i, iEnd - i), y = b.substr(j, jEnd - j);
            const std::size_t xRun = x.size(), yRun = y.size();
            // An all-zero run has no non-zero digit, so find_first_not_of gives npos and min
            // strips the whole run. "0" and "00" then tie on value and are ordered by run length.
            x.remove_prefix(std::min(x.find_first_not_of('0'), x.size()));
            y.remove_prefix(std::min(y.find_first_not_of('0'), y.size()));
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (x != y) return x < y ? -1 : 1;
            if (xRun != yRun) return xRun < yRun ? -1 : 1;  // fewer leading zeros first
            i = iEnd;
            j = jEnd;
            continue;
        }
        // Compared as unsigned char, UTF-8 lead bytes above 0x7F sort after ASCII, which puts
        // Cyrillic after Latin.
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // The loop stops when one text is used up, so equal remainders mean both ended together.
    // Otherwise the text that ended first is a prefix and sorts first.
    if (a.size() - i == b.size() - j) return 0;
    return i == a.size() ? -1 : 1;
}

int Sign(int value) {
    // compare() may return any magnitude, so only its sign is checked against the reference.
    return (value > 0) - (value < 0);
}

}  // namespace

TEST(NaturalOrderKeyTest, OrdersNumbersByValue) {
    // Each text before the next.
    // clang-format off
    const char* const ascending[] = {
        "", "-", "/", "0", "00", "000", "1", "01", "2", "9", "10", "010", "99", "100",
        "123456789", "0123456789", "1234567890", "99999999999999999999999", ":", "C", "C2", "R",
        "R1", "R1 ", "R1A", "R2", "R2_1", "R2_10", "R10", "R10k", "R14", "R014", "R014A", "a",
        "a1b2", "a1b10", "a2b1", "z", "Я" "1", "Я" "2", "Я" "10",  // Cyrillic after Latin
    };
    // clang-format on
    for (std::size_t k = 0; k + 1 < std::size(ascending); ++k) {
        EXPECT_EQ(CompareNaturally(ascending[k], ascending[k + 1]), -1) << ascending[k];
        EXPECT_LT(NaturalOrderKey(ascending[k]), NaturalOrderKey(ascending[k + 1]))
            << ascending[k] << " < " << ascending[k + 1];
    }
}

TEST(NaturalOrderKeyTest, AgreesWithTheTokenByTokenOrderAndIsEqualOnlyForEqualTexts) {
    std::mt19937 random(17);
    const std::string pieces[] = {"0",         "00",         "1", "9",          "10", "0010",
                                  "123456789", "1234567890", "R", "r",          "-",  ":",
                                  "/",         "\xD0\x96",   " ", "99999999999"};
    auto text = [&] {
        std::string t;
        // Zero to four pieces per text, so empty texts and texts that are prefixes of others both
        // occur.
        for (std::size_t n = random() % 5; n > 0; --n) t += pieces[random() % std::size(pieces)];
        return t;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string a = text(), b = text();
        const int expected = CompareNaturally(a, b);
        const std::string keyA = NaturalOrderKey(a), keyB = NaturalOrderKey(b);
        ASSERT_EQ(Sign(keyA.compare(keyB)), expected) << "\"" << a << "\" vs \"" << b << "\"";
        // Leading zeros break value ties, so the reference reports equality only for identical
        // texts, and the keys must agree.
        ASSERT_EQ(expected == 0, a == b) << a << " " << b;
    }
}
