/*
 * Checks that trimming, lowering and case-blind comparison treat only ASCII bytes specially:
 * control bytes are trimmed like blanks, while multi-byte letters and no-break spaces stay as they
 * are.
 */
#include "AsciiText.h"

#include <gtest/gtest.h>

using namespace korvinta;

TEST(AsciiTextTest, LooksAtAsciiOnly) {
    EXPECT_EQ(Trimmed(" \t\x01R1, \r\n"), "R1,");
    EXPECT_EQ(Trimmed("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");  // a no-break space stays
    EXPECT_EQ(Trimmed("  "), "");
    EXPECT_EQ(AsciiLower("AmP.PRO Ж"), "amp.pro Ж");
    EXPECT_TRUE(EqualsIgnoringAsciiCase("/5c8e0003/5C8E1234", "/5C8E0003/5c8e1234"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("Ж", "ж"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("ab", "abc"));
}
