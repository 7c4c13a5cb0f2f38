/*
 * Checks CellWrapper::Wrap with a measure passed in by the caller, which here counts characters.
 * One table of cases pins where lines break: after blanks and range signs, after the last sign
 * that fits in an overlong word, or else with an added hyphen. A second test wraps two
 * 200,000-character words and counts the bytes handed to the measure. It checks that the measuring
 * work grows roughly with the text's length.
 */
#include "CellWrapper.h"

#include <gtest/gtest.h>

using namespace korvinta;

namespace {

// One unit per character.
double Characters(std::string_view text) {
    double width = 0;
    // A UTF-8 continuation byte (10xxxxxx) adds nothing, so a two-byte Cyrillic letter counts as 1
    // and every ASCII byte counts as 1.
    for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return width;
}

}  // namespace

TEST(CellWrapperTest, BreaksAfterBlanksAndRangesAndOverlongWordsAtSignsOrWithAHyphen) {
    using Lines = std::vector<std::string>;
    // Each case is (text, width, expected lines). Blank-only text gives no lines. "abc" at width
    // 0.5 shows that each line takes at least one character even when that character alone is too
    // wide.
    const std::tuple<std::string, double, Lines> cases[] = {
        {"10k", 5, {"10k"}},
        {"  ", 5, {}},
        {"Резистор Р1-12 10 кОм", 10, {"Резистор", "Р1-12 10", "кОм"}},
        {"a  b   c", 4, {"a  b", "c"}},
        {"R100...R107", 8, {"R100...", "R107"}},
        {"R1, R2", 3, {"R1,", "R2"}},
        {"Ёжикпоколено x", 5, {"Ёжик-", "поко-", "лено", "x"}},
        {"abc", 0.5, {"a-", "b-", "c"}},
        // A word too wide breaks after its last sign that fits, never silently inside.
        {"ABRT_SW101_LONG", 8, {"ABRT_", "SW101_", "LONG"}},
        {"x Ф/100-2,5мм", 7, {"x", "Ф/100-", "2,5мм"}},
        {"-123456789", 5, {"-123-", "4567-", "89"}},
    };
    for (const auto& [text, width, lines] : cases) {
        EXPECT_EQ(CellWrapper::Wrap(text, width, Characters), lines) << text;
    }
}

TEST(CellWrapperTest, MeasuresAboutTheTextsLengthHoweverLongAWord) {
    // Each word is 200,000 characters with no blanks or signs to break at, so it can only break
    // with a hyphen.
    const std::string word(200'000, 'x');
    std::size_t measured = 0;
    // Adds up the bytes of every piece passed to the measure, and returns the same widths as
    // Characters.
    const auto counting = [&](std::string_view text) {
        measured += text.size();
        return Characters(text);
    };
    const auto lines = CellWrapper::Wrap(word + " " + word, 50, counting);
    // Each line holds 49 x's plus a hyphen, which is exactly width 50. 200,000 / 49 gives 4081
    // full lines and a last line of 31 characters, so each word gives 4082 lines and the text
    // gives 8164.
    ASSERT_EQ(lines.size(), 2 * (word.size() / 49 + 1));
    EXPECT_EQ(lines.front(), std::string(49, 'x') + "-");
    // The bound is 16,000,000 measured bytes for about 400,000 bytes of text: at most 40 bytes
    // measured per byte of text.
    EXPECT_LT(measured, 40 * 2 * word.size());
}
