#include "TextVariables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace korvinta;

namespace {

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int k = 0; k < times; ++k) repeated += text;
    return repeated;
}

// Each of V1 to V5 names the next eight times, V5 an empty one: "${V1}" stands for 8^5 names.
std::map<std::string, std::string> Fanning() {
    std::map<std::string, std::string> variables{{"E", ""}};
    for (int level = 1; level <= 5; ++level) {
        const std::string next = level < 5 ? "V" + std::to_string(level + 1) : "E";
        variables["V" + std::to_string(level)] = Repeated("${" + next + "}", 8);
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

TEST(TextVariablesTest, TheTextsOfOneListGrowByAMegabyteTogether) {
    // "${W}" stands for 250 kB: the list of a thousand parts named by it would hold 250 MB.
    const TextVariables variables({{"V", std::string(250, 'a')}, {"W", Repeated("${V}", 1000)}},
                                  TitleBlock{}, "board");
    std::size_t total = 0;
    for (int part = 0; part < 5; ++part) total += variables.Resolved("${W}").size();
    EXPECT_GE(total, std::size_t(1'000'000));
    EXPECT_LT(total, std::size_t(1'250'000));
    EXPECT_EQ(variables.Resolved("${W}"), "${W}");
    EXPECT_EQ(variables.ResolvedField("x${W}"), "x${W}");
}
