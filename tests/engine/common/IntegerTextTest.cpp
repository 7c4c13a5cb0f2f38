/*
 * Checks that StrToInt takes only decimal digits with an optional sign, within the 32-bit range,
 * and otherwise throws EngineError quoting the text.
 */
#include "IntegerText.h"

#include <gtest/gtest.h>

#include "EngineError.h"

using namespace korvinta;

TEST(IntegerTextTest, ReadsThirtyTwoBitDecimals) {
    const std::pair<std::string, std::int32_t> cases[] = {{"0", 0},
                                                          {"17", 17},
                                                          {"007", 7},
                                                          {"2147483647", 2147483647},
                                                          {"-2147483648", -2147483647 - 1},
                                                          {"+5", 5},
                                                          {"-12", -12}};
    for (const auto& [text, value] : cases) EXPECT_EQ(StrToInt(text), value) << text;
}

TEST(IntegerTextTest, RejectsOtherTextWithItsMessage) {
    // Blanks, a lone sign, two signs and 2147483648, one past the largest value, are all refused.
    for (const std::string text :
         {"", "2147483648", "99999999999999999999", "1a", " 1", "-", "+-1", "R1"}) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.what(), "\"" + text + "\" is an invalid integer");
        }
    }
}
