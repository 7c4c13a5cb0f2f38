/*
 * Tests the free functions that pick texts out of single lines of a legacy schematic. FieldText
 * and FieldName take the first and the second quoted string of a field line, and UserFieldTexts
 * gives both at once. LineWord splits on blanks and tabs, QuotedAttribute finds a Name="value"
 * pair, and InstanceLineTexts gives the path and reference of an AR line. The combined functions
 * are checked against the single ones, so they must agree on every case, including malformed
 * lines.
 */
#include "SchematicLine.h"

#include <gtest/gtest.h>

using namespace korvinta;

TEST(SchematicLineTest, FieldTextUnescapesUpToTheClosingQuote) {
    // A backslash escapes only a quote or another backslash; any other backslash stays as written,
    // as a\b\n shows. A missing closing quote, or a lone backslash at the end, ends the text at
    // the end of the line instead of failing. A line without quotes gives empty text, and F1 shows
    // that the field number need not be a separate word.
    const std::pair<std::string, std::string> cases[] = {
        {R"(F 0 "R12" H 3100 2050 50  0000 L CNN)", "R12"},
        {R"(F 1 "" H 3100 1950 50  0000 L CNN)", ""},
        {R"(F 1 "CONN HEADER FMAL 16PS.1\" DL GOLD" H 0 0)", R"(CONN HEADER FMAL 16PS.1" DL GOLD)"},
        {R"(F 1 "Э \\" H 0 0)", R"(Э \)"},
        {R"(F 1 "\\\\cern.ch\\dfs" H)", R"(\\cern.ch\dfs)"},
        {R"(F 1 "a\b\n" H)", R"(a\b\n)"},
        {R"(F 1 "no closing quote)", "no closing quote"},
        {R"(F 1 "ends in backslash\)", R"(ends in backslash\)"},
        {"F 1 no quotes", ""},
        {R"(F1 "power.sch" 60)", "power.sch"},
    };
    for (const auto& [line, text] : cases) EXPECT_EQ(FieldText(line), text) << line;
}

TEST(SchematicLineTest, FieldNameIsTheQuotedTextAfterTheFieldText) {
    // The name is the next quoted text after the field text's closing quote, unescaped in the same
    // way. Escaped quotes inside the field text must not be taken for its end. With no name, or
    // with an unclosed field text, the name is empty.
    const std::pair<std::string, std::string> cases[] = {
        {R"(F 4 "GRM155R71C104KA88D" H 3000 3000 50  0001 C CNN "MPN")", "MPN"},
        {R"(F 5 "1/4\" \"x\" " H 0 0 50  0001 C CNN "Part \"No\"")", R"(Part "No")"},
        {R"(F 6 "" H 0 0 50  0001 C CNN "Manufacturer PN")", "Manufacturer PN"},
        {R"(F 7 "text" H 0 0 50  0001 C CNN)", ""},
        {R"(F 8 "unclosed)", ""}};
    // Both buffers are reused across iterations, so text left over from the previous line would
    // show up here as a failure.
    std::string unescaped;
    std::string text;
    for (const auto& [line, name] : cases) {
        EXPECT_EQ(FieldName(line, unescaped), name) << line;
        // UserFieldTexts must give the same name and text as FieldName and FieldText called one at
        // a time.
        const auto both = UserFieldTexts(line, text, unescaped);
        EXPECT_EQ(both.name, name) << line;
        EXPECT_EQ(both.text, FieldText(line)) << line;
    }
}

TEST(SchematicLineTest, WordsAreRunsWithoutBlanksOrTabs) {
    // Leading blanks and tabs are skipped, and runs of either separate words. Index 3 is the
    // fourth word, and index 4, past the last word, gives an empty string.
    const std::string line = " \tU 1\t 1   5C8E1234 ";
    EXPECT_EQ(LineWord(line, 0), "U");
    EXPECT_EQ(LineWord(line, 3), "5C8E1234");
    EXPECT_EQ(LineWord(line, 4), "");
    EXPECT_EQ(LineWord("", 0), "");
}

TEST(SchematicLineTest, QuotedAttributeFindsWholeNames) {
    const std::string line = R"(AR Path="/5C8E0001/5C8E1234" Ref="R101"  Part="1" )";
    EXPECT_EQ(QuotedAttribute(line, "Path"), "/5C8E0001/5C8E1234");
    EXPECT_EQ(QuotedAttribute(line, "Ref"), "R101");
    // XRef contains Ref, so a match must begin at the start of a name and not anywhere in the
    // line.
    EXPECT_EQ(QuotedAttribute(R"(AR XRef="no" Ref="R7")", "Ref"), "R7");
    EXPECT_EQ(QuotedAttribute(line, "Missing"), "");
}

TEST(SchematicLineTest, AnInstanceLinesTextsAreThoseItsAttributesGive) {
    // These lines have quotes inside the path, missing closing quotes, attributes in another order
    // and no blank between attributes. They are compared with what QuotedAttribute gives, not with
    // fixed texts, so InstanceLineTexts only has to agree with it.
    for (const std::string_view line : {
             R"(AR Path="/5C8E0001/5C8E1234" Ref="R101"  Part="1" )",
             R"(AR Path="/5C8E0001/5C8E1234" XRef="R9" Ref="R101")",
             R"(AR Path="/A Ref="B" Ref="R3")",
             R"(AR Path="Ref="R4")",
             R"(AR Path="/5C8E0001)",
             R"(AR Path="")",
             R"(AR Ref="R5" Path="/5C8E0001/5C8E1234")",
             R"(AR  Path="/5C8E0001" Ref="R6")",
             R"(AR Path="/5C8E0001"Ref="R7")",
             R"(AR Path="/5C8E0001" Ref="R8)",
             R"(AR Path="/5C8E0001" Ref=")",
         }) {
        const PathAndReference texts = InstanceLineTexts(line);
        EXPECT_EQ(texts.path, QuotedAttribute(line, "Path")) << line;
        EXPECT_EQ(texts.reference, QuotedAttribute(line, "Ref")) << line;
    }
}
