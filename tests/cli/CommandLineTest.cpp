/*
 * Checks CommandLine::Parse, which turns the CLI's arguments into EngineOptions and one design
 * file or fails with a Russian message in `error`. It also checks that Help lists each flag of
 * OptionTable on a line of its own, and that Usage and the version flag behave as the CLI needs.
 * The cases cover "--" ending the options, the sort column's range growing with extra columns, and
 * a run that would write no file being refused.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include "OptionTable.h"

using namespace korvinta;

TEST(CommandLineTest, TurnsArgumentsIntoOptions) {
    std::string error;
    const auto line = CommandLine::Parse(
        {"--no-merge", "--sort-column", "2", "--no-sort", "--no-designator-sort", "--separator",
         ", ", "--no-txt", "--no-csv", "--xlsx", "--csv-for-spreadsheets", "плата.pro"},
        error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->file, "плата.pro");
    const EngineOptions& o = line->options;
    // Each of these is true unless turned off; the options above turn them all off.
    EXPECT_FALSE(o.mergeComponents || o.sortByColumn || o.sortDesignators || o.writeTxt ||
                 o.writeCsv || o.tabSeparator || o.showEndMessage);
    EXPECT_EQ(o.sortColumn, 2);
    EXPECT_EQ(o.separator, ", ");
    EXPECT_TRUE(o.csvForSpreadsheets);

    // The "--" lets "-odd.sch" be the file even though it starts with a dash; options not given
    // keep their defaults, such as merging and sort column 3.
    const auto defaults =
        CommandLine::Parse({"--separator", ",", "--tab", "--", "-odd.sch"}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->file, "-odd.sch");
    EXPECT_TRUE(defaults->options.tabSeparator && defaults->options.mergeComponents);
    EXPECT_EQ(defaults->options.sortColumn, 3);
    EXPECT_FALSE(defaults->options.csvForSpreadsheets);
}

TEST(CommandLineTest, RejectsArgumentsThatDoNotFit) {
    // In order: no file, a column below 1, no number, a leading zero, an option missing its value,
    // an unknown option and two files.
    const std::vector<std::vector<std::string>> cases = {{},
                                                         {"--sort-column", "0", "a.sch"},
                                                         {"--sort-column", "x", "a.sch"},
                                                         {"--sort-column", "03", "a.sch"},
                                                         {"a.sch", "--sort-column"},
                                                         {"--frobnicate", "a.sch"},
                                                         {"a.sch", "b.sch"}};
    for (const auto& arguments : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(arguments, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLineTest, DoubleDashEndsTheOptionsForEveryLaterArgument) {
    struct Case {
        std::vector<std::string> arguments;
        const char* file;  // nullptr: rejected
    };
    // After "--" even "--", "--help" and "-" are file names; a second argument after the file is
    // refused, as is "--" with no file after it.
    for (const Case& c : {Case{{"--", "--no-merge"}, "--no-merge"},
                          Case{{"--", "--help"}, "--help"}, Case{{"--", "--"}, "--"},
                          Case{{"--", "-"}, "-"}, Case{{"--", "a.sch", "--no-merge"}, nullptr},
                          Case{{"a.sch", "--", "--tab"}, nullptr}, Case{{"--"}, nullptr}}) {
        SCOPED_TRACE(c.arguments.back());
        std::string error;
        const auto line = CommandLine::Parse(c.arguments, error);
        if (!c.file) {
            EXPECT_FALSE(line);
            continue;
        }
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(line->file, c.file);
        EXPECT_FALSE(line->help);
        // Still true, so "--no-merge" after "--" was taken as the file, not as an option.
        EXPECT_TRUE(line->options.mergeComponents);
    }
}

TEST(CommandLineTest, HelpDescribesEveryOptionOnALineOfItsOwn) {
    const std::string help = CommandLine::Help();
    std::vector<std::pair<std::string, std::string>> expected = {{"--help", "вывести этот текст"},
                                                                 {"--", "конец параметров"},
                                                                 {"--list-variants", "вариант"},
                                                                 {"--list-fields", "имена полей"},
                                                                 {"--version", "версию"}};
    for (const OptionTable::Entry& entry : OptionTable::Entries()) {
        // Entries with neither an on nor an off flag have no option of their own to describe.
        if (!entry.flag && !entry.flagOff) continue;
        ASSERT_TRUE(entry.help) << entry.control;
        // The on flag is listed when there is one, otherwise the off flag.
        expected.emplace_back(entry.flag ? entry.flag : entry.flagOff, entry.help);
    }
    for (const auto& [flag, text] : expected) {
        SCOPED_TRACE(flag);
        // Each option line begins with a newline and two spaces, and the trailing space makes "--"
        // find its own line rather than the one for "--help".
        const std::size_t line = help.find("\n  " + flag + " ");
        ASSERT_NE(line, std::string::npos);
        // The rest of that line, from just after its newline; on the last line find gives npos and
        // substr runs to the end.
        const std::string rest = help.substr(line + 1, help.find('\n', line + 1) - line - 1);
        EXPECT_NE(rest.find(text), std::string::npos) << rest;
    }
}

// With no extra columns --sort-column takes 1 to 3, a single --fields name adds a 4th, and here
// --group-footprint with two field names lets 5 pass.
TEST(CommandLineTest, ExtraColumnsWidenTheSortColumnRange) {
    std::string error;
    const auto line = CommandLine::Parse({"--sort-column", "5", "--group-footprint", "--fields",
                                          "MPN; Manufacturer", "--group-fields", "a.sch"},
                                         error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->options.groupFootprint && line->options.groupFields);
    EXPECT_EQ(line->options.extraFields, "MPN; Manufacturer");
    EXPECT_EQ(line->options.sortColumn, 5);

    // Each case must be refused with exactly this message, so its wording is fixed by the test.
    const std::pair<std::vector<std::string>, std::string> rejected[] = {
        {{"--sort-column", "4", "a.sch"}, "--sort-column принимает 1, 2 или 3"},
        {{"--fields", "MPN", "--sort-column", "5", "a.sch"},
         "--sort-column принимает 1, 2, 3 или 4"},
        {{"a.sch", "--fields"}, "после --fields нужно значение"}};
    for (const auto& [arguments, message] : rejected) {
        EXPECT_FALSE(CommandLine::Parse(arguments, error));
        EXPECT_EQ(error, message);
    }
}

// Turning off both the txt and csv files is refused unless another output stays, such as --xlsx,
// --perechen or --list-variants; --tab writes nothing by itself.
TEST(CommandLineTest, ARunThatWouldWriteNothingIsAnArgumentError) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
    };
    for (const Case& c : {Case{{"--no-txt", "--no-csv", "a.sch"}, false},
                          Case{{"--no-csv", "--no-txt", "--tab", "a.sch"}, false},
                          Case{{"--no-txt", "--no-csv", "--xlsx", "a.sch"}, true},
                          Case{{"--no-txt", "--no-csv", "--perechen", "a.sch"}, true},
                          Case{{"--no-txt", "a.sch"}, true},
                          Case{{"--no-txt", "--no-csv", "--list-variants", "a.sch"}, true}}) {
        // Traces a case by its first argument and the one before the file name.
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[c.arguments.size() - 2]);
        std::string error;
        EXPECT_EQ(CommandLine::Parse(c.arguments, error).has_value(), c.accepted) << error;
    }
}

TEST(CommandLineTest, ItsOwnTextsAreInRussian) {
    std::string error;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--bogus", "a.sch"}, {}, {"a.sch", "b.sch"}}) {
        EXPECT_FALSE(CommandLine::Parse(arguments, error));
        // Cyrillic letters begin with the UTF-8 lead bytes D0 or D1.
        EXPECT_NE(error.find_first_of("\xD0\xD1"), std::string::npos) << error;
    }
    // rfind from position 0 matches only at the start, so this checks that Usage begins with this
    // text.
    EXPECT_EQ(CommandLine::Usage().rfind("Использование: korvinta-cli ", 0), 0u);
    const std::string help = CommandLine::Help();
    EXPECT_NE(help.find("KiCad 4–10"), std::string::npos);
    // No English word "usage" may remain in the help.
    EXPECT_EQ(help.find("usage"), std::string::npos);
    // --version is accepted alone, with no file, and only sets the version flag.
    const auto version = CommandLine::Parse({"--version"}, error);
    ASSERT_TRUE(version) << error;
    EXPECT_TRUE(version->version);
}
