/*
 * Checks AscendingTextOrder against a plain reference built here: a stable sort of indices by
 * std::string comparison, plus the sorted positions where each run of equal texts ends. Each of
 * 3000 rounds draws up to 39 texts from a seeded generator, so any failure repeats and its round
 * number is printed. The order gets pointers to the texts, and its two outputs, ascending and
 * runEnds, are compared with the reference as whole vectors.
 */
#include "TextOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace korvinta;

namespace {

// Texts around the 11 bytes the order reads at once: shared prefixes shorter and longer than
// that, zero bytes, bytes above 127, and lengths on either side of 8, 11 and 16.
std::string RandomText(std::mt19937& random) {
    // Ten prefixes. The zero-byte one is built with an explicit length of 8 so that its trailing
    // zero stays in the string rather than ending the literal.
    static const std::string prefixes[] = {"",
                                           "R1",
                                           "abcdefgh",
                                           "abcdefghijk",
                                           "abcdefghijkl",
                                           "abcdefghijklmnop",
                                           "abcdefghijklmnopq",
                                           std::string("abcdefg\0", 8),
                                           "\xd0\x9a\xd0\x9e\xd0\x9c",
                                           "\xff\xfe"};
    std::string text = prefixes[random() % std::size(prefixes)];
    // Zero to three extra bytes after the prefix. Texts that share a long prefix then differ only
    // in their last bytes, or not at all.
    const std::size_t tail = random() % 4;
    // The index is 0 to 3, so each extra byte is the literal's zero byte, 'a', 0x7f or 0x80. The
    // literal's own terminator is never reached.
    for (std::size_t i = 0; i < tail; ++i) text += "\0a\x7f\x80"[random() % 4];
    return text;
}

}  // namespace

TEST(TextOrderTest, IsTheStableByteOrderWithRunsOfEqualTexts) {
    std::mt19937 random(31);
    for (int round = 0; round < 3000; ++round) {
        // Zero to 39 texts. A round with no texts checks that both outputs come back empty.
        std::vector<std::string> texts(random() % 40);
        for (auto& text : texts) text = RandomText(random);
        std::vector<const std::string*> pointers;
        for (const auto& text : texts) pointers.push_back(&text);

        std::vector<int> expected(texts.size());
        std::iota(expected.begin(), expected.end(), 0);
        // std::string's operator< compares bytes as unsigned char, so 0x80 sorts after 'a'.
        // stable_sort keeps equal texts in input order. For example, texts {"b", "a", "b"} give
        // {1, 0, 2}.
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            return texts[std::size_t(a)] < texts[std::size_t(b)];
        });
        std::vector<std::size_t> expectedEnds;
        // Each k is a sorted position where a run of equal texts ends, and the last end is always
        // the count. For {"b", "a", "b"} the ends are {1, 3}. The k == size test comes first, so
        // expected[k] is never read past the end. With no texts the loop does not run.
        for (std::size_t k = 1; k <= texts.size(); ++k) {
            if (k == texts.size() ||
                texts[std::size_t(expected[k - 1])] != texts[std::size_t(expected[k])]) {
                expectedEnds.push_back(k);
            }
        }

        const TextOrder order = AscendingTextOrder(pointers);
        ASSERT_EQ(order.ascending, expected) << "round " << round;
        ASSERT_EQ(order.runEnds, expectedEnds) << "round " << round;
    }
}
