#include "CellWrapper.h"

#include <gtest/gtest.h>

using namespace korvinta;

namespace {

// One unit per character.
double Characters(std::string_view text) {
    double width = 0;
    for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return width;
}

}  // namespace

TEST(CellWrapperTest, BreaksAfterBlanksAndRangesAndInsideOverlongWords) {
    using Lines = std::vector<std::string>;
    const std::tuple<std::string, double, Lines> cases[] = {
        {"10k", 5, {"10k"}},
        {"  ", 5, {}},
        {"Резистор Р1-12 10 кОм", 10, {"Резистор", "Р1-12 10", "кОм"}},
        {"a  b   c", 4, {"a  b", "c"}},
        {"R100...R107", 8, {"R100...", "R107"}},
        {"R1, R2", 3, {"R1,", "R2"}},
        {"Ёжикпоколено x", 5, {"Ёжикп", "околе", "но x"}},
        {"abc", 0.5, {"a", "b", "c"}},
    };
    for (const auto& [text, width, lines] : cases) {
        EXPECT_EQ(CellWrapper::Wrap(text, width, Characters), lines) << text;
    }
}
