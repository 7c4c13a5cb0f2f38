#include "DesignatorRanges.h"

#include <gtest/gtest.h>

#include <utility>

using namespace korvinta;

TEST(DesignatorRangesTest, CollapsesRunsOfThreeOrMorePerPrefix) {
    const std::pair<const char*, const char*> cases[] = {
        {"R1, R2, R3, R4, R5, R6, R9", "R1-R6, R9"},
        // Mixed prefixes, gathered in the order they first appear.
        {"R1, R2, R3, C3, R4, C4, R5, C5, R6, R9, R11, R12", "R1-R6, R9, R11, R12, C3-C5"},
        {"R1, R2, R4, R5, R7", "R1, R2, R4, R5, R7"},  // runs of two stay
        {"R1, R1, R2, R3", "R1, R1-R3"},               // a duplicate starts anew
        {"R3, R2, R1", "R3, R2, R1"},                  // falling numbers are no run
        {"R8, R9, R10, R11", "R8-R11"},
        {"U1A, U1B, U1C", "U1A, U1B, U1C"},  // no trailing number
        {"R01, R02, R03", "R01, R02, R03"},  // a leading zero would be lost
        // 32 bits and beyond stay as text.
        {"R2147483645, R2147483646, R2147483647", "R2147483645-R2147483647"},
        {"R2147483647, R2147483648, R2147483649", "R2147483647, R2147483648, R2147483649"},
        {"R99999999998, R99999999999, R100000000000", "R99999999998, R99999999999, R100000000000"},
        {"1, 2, 3, X", "1-3, X"},  // an empty prefix is a prefix
        {"R1", "R1"},
        {"", ""},
    };
    for (const auto& [list, collapsed] : cases) {
        EXPECT_EQ(DesignatorRanges::Collapse(list, "-"), collapsed) << list;
        if (std::string_view(list).find("R1, R1") == std::string_view::npos) {
            // Expanding gives the entries back in their gathered order.
            EXPECT_EQ(DesignatorRanges::Collapse(DesignatorRanges::Expand(collapsed, "-"), "-"),
                      collapsed)
                << list;
        }
    }
    EXPECT_EQ(DesignatorRanges::Collapse("R1, R2, R3, C1", "..."), "R1...R3, C1");
    EXPECT_EQ(DesignatorRanges::Collapse("R1, R2, R3", ""), "R1-R3");
}

TEST(DesignatorRangesTest, ExpandsOnlyTheRangesItWrites) {
    const std::pair<const char*, const char*> cases[] = {
        {"R1-R4, R9", "R1, R2, R3, R4, R9"},
        {"R9, R1-R3,", "R9, R1, R2, R3"},
        {"R-1-R-3", "R-1, R-2, R-3"},                     // the sign inside a designator too
        {"R1, R2, R3", "R1, R2, R3"},                     // nothing to expand: the text unchanged
        {"R1-C3, R4-R2, R1-R1", "R1-C3, R4-R2, R1-R1"},   // not ranges: kept
        {"R1-R200000, X1-X3", "R1-R200000, X1, X2, X3"},  // too long to be one it wrote
        {"R1-R2147483648", "R1-R2147483648"},
    };
    for (const auto& [list, expanded] : cases) {
        EXPECT_EQ(DesignatorRanges::Expand(list, "-"), expanded) << list;
    }
    EXPECT_EQ(DesignatorRanges::Expand("R1...R3, C1-C3", "..."), "R1, R2, R3, C1-C3");
}
