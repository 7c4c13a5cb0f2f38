#include "TextVariables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace korvinta;

namespace {

// Each of V1 to V5 names the next eight times, V5 an empty one: "${V1}" stands for 8^5 names.
std::map<std::string, std::string> Fanning() {
    std::map<std::string, std::string> variables{{"E", ""}};
    for (int level = 1; level <= 5; ++level) {
        const std::string next = level < 5 ? "V" + std::to_string(level + 1) : "E";
        std::string value;
        for (int k = 0; k < 8; ++k) value += "${" + next + "}";
        variables["V" + std::to_string(level)] = value;
    }
    return variables;
}

}  // namespace

TEST(TextVariablesTest, ValuesNamingOthersManyTimesOverStopAfterAFewThousandNames) {
    const TextVariables variables(Fanning(), TitleBlock{}, "board");
    // Each of a few levels is resolved in full: values adding nothing do not stop short.
    EXPECT_EQ(variables.Resolved("a${V4}b${V5}c"), "abc");
    // Past a few thousand names the rest stay as written: a project whose values name the next a
    // hundred times would otherwise keep the run busy for days.
    for (const std::string& resolved :
         {variables.Resolved("${V1}${V1}"), variables.ResolvedField("${V1}${V1}")}) {
        EXPECT_FALSE(resolved.empty());
        EXPECT_NE(resolved.find("${"), std::string::npos) << resolved.substr(0, 100);
        EXPECT_LT(resolved.size(), std::size_t(1) << 20);
    }
}
