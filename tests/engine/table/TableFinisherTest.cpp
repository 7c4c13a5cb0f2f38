/*
 * Checks TableFinisher's passes over a PartsTable. DesignatorNumber reads a designator's digits as
 * one integer, and SortDesignators orders each designator list by it. SortRowsByColumn orders
 * component rows by one column's bytes or natural order, TidyCells trims cells, and CollapseRanges
 * and ExpandRanges rewrite designator lists. Tables are built through TableOf and compared as
 * '|'-joined rows, and header row 0 must stay in place.
 */
#include "TableFinisher.h"

#include <gtest/gtest.h>

#include <random>

#include "EngineError.h"
#include "NaturalOrderKey.h"
#include "PartsTable.h"
#include "RecordingSink.h"
#include "TableRows.h"

using namespace korvinta;

using Rows = std::vector<std::string>;

// Fills the first three columns of each new row, so every given row needs at least three cells.
PartsTable TableOf(const std::vector<PartsTable::Row>& rows) {
    PartsTable table;
    for (const auto& cells : rows) {
        const int row = table.AppendRow();
        for (int column = 0; column < 3; ++column) table.SetCell(column, row, cells[column]);
    }
    return table;
}

// Every digit counts wherever it sits and a sign is ignored, so "Q2_3" gives 23 and "-5" gives 5.
// Having no digits, or a value above the 32-bit maximum, throws with the digit text quoted.
TEST(DesignatorNumberTest, JoinsAllDigits) {
    EXPECT_EQ(TableFinisher::DesignatorNumber("R12"), 12);
    EXPECT_EQ(TableFinisher::DesignatorNumber("U1A"), 1);
    EXPECT_EQ(TableFinisher::DesignatorNumber("Q2_3"), 23);
    EXPECT_EQ(TableFinisher::DesignatorNumber("R007"), 7);
    EXPECT_EQ(TableFinisher::DesignatorNumber("-5"), 5);
    for (const auto& [designator, message] :
         {std::pair{"R?", R"("" is an invalid integer)"},
          std::pair{"R2147483648", R"("2147483648" is an invalid integer)"}}) {
        try {
            TableFinisher::DesignatorNumber(designator);
            ADD_FAILURE() << designator;
        } catch (const EngineError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(SortDesignatorsTest, SortsEachListByNumber) {
    // Adjacent commas act as one separator, so "R3,, R1" keeps R1, but a whitespace-only entry
    // ends the list. Sorted entries are each followed by ", ". "C5, R5, C1" traces as one swap of
    // C5 with C1, then R5 and C5 tie, so the prefix plays no part.
    const std::pair<std::string, std::string> cases[] = {
        {"R10, R2, R1,", "R1, R2, R10, "},
        {"R3,, R1", "R1, R3, "},
        {",R3 ,\t R1,", "R1, R3, "},
        {"R9, R10, , R1,", "R9, R10, "},  // the list ends at its first empty entry
        {"R?,", "R?, "},                  // a single designator is never converted
        {"C5, R5, C1,", "C1, R5, C5, "},  // equal numbers move as the exchange sort moves them
        {"", ""},
    };
    for (const auto& [list, sorted] : cases) {
        PartsTable table = TableOf({{"v", "1", list}});
        TableFinisher(table).SortDesignators();
        EXPECT_EQ(table.Cell(2, 1), sorted) << list;
    }
}

// After the user moves the columns, the designators are where the header «Обозначение» is.
TEST(SortDesignatorsTest, SortsTheDesignatorColumnWhereverTheUserMovedIt) {
    const std::pair<int, int> moves[] = {{2, 0}, {0, 2}, {1, 2}, {2, 1}};
    for (const auto& [from, to] : moves) {
        // The name column holds a list that would sort differently, so sorting it by mistake would
        // show.
        PartsTable table = TableOf({{"R2, R1,", "2", "R20, R10,"}});  // a value that looks alike
        table.MoveColumn(from, to);
        const int designators = table.DesignatorColumn();
        ASSERT_EQ(table.Cell(designators, 0), "Обозначение") << from << "->" << to;
        TableFinisher(table).SortDesignators();
        EXPECT_EQ(table.Cell(designators, 1), "R10, R20, ") << from << "->" << to;
        for (int column = 0; column < 3; ++column) {
            if (column != designators) {
                EXPECT_NE(table.Cell(column, 1), "R1, R2, ");
            }
        }
    }
}

TEST(SortDesignatorsTest, StopsAtTheFirstDesignatorWithoutANumber) {
    PartsTable table =
        TableOf({{"a", "2", "R2, R1,"}, {"b", "3", "C2, C?, C1, X?,"}, {"c", "2", "L2, L1,"}});
    RecordingSink sink;
    try {
        // Row a is sorted before row b fails. Its first comparison, C2 against C?, throws, so only
        // C? is logged and X? is never reached. Rows b and c stay exactly as given.
        TableFinisher(table, &sink).SortDesignators();
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), R"("" is an invalid integer)");
    }
    EXPECT_EQ(sink.log, std::vector<std::string>{"Обозначение без номера: C?"});
    EXPECT_EQ(TableRows(table), (Rows{"a|2|R1, R2, ", "b|3|C2, C?, C1, X?,", "c|2|L2, L1,"}));

    // A number too large is no missing number: the error alone tells it.
    table = TableOf({{"a", "2", "R2, R2147483648,"}});
    sink.log.clear();
    EXPECT_THROW(TableFinisher(table, &sink).SortDesignators(), EngineError);
    EXPECT_TRUE(sink.log.empty());
}

TEST(SortRowsByColumnTest, SortsComponentRowsByTheirTextsAsBytesOrNumbersByValue) {
    struct Case {
        int column;
        std::vector<PartsTable::Row> rows;
        Rows sorted;
        bool naturalOrder = false;
    };
    // The column is 1-based. Without naturalOrder, texts compare as bytes: "10" < "2" < "9",
    // uppercase before lowercase, empty first, Cyrillic last, and tied X rows reversed as in the
    // plain exchange sort.
    const Case cases[] = {
        {2, {{"a", "9", ""}, {"b", "10", ""}, {"c", "2", ""}}, {"b|10|", "c|2|", "a|9|"}},
        {3,
         {{"r", "", "R2"}, {"r", "", "R10, R11"}, {"c", "", "C1"}, {"u", "", "U1"}},
         {"c||C1", "r||R10, R11", "r||R2", "u||U1"}},
        {1, {{"X", "1", ""}, {"X", "2", ""}, {"A", "3", ""}}, {"A|3|", "X|2|", "X|1|"}},
        {1,
         {{"b", "", ""}, {"Ж", "", ""}, {"a", "", ""}, {"B", "", ""}, {"", "", ""}},
         {"||", "B||", "a||", "b||", "Ж||"}},
        // Numbers by value.
        {2,
         {{"a", "9", ""}, {"b", "8", ""}, {"c", "32", ""}, {"d", "3", ""}},
         {"d|3|", "b|8|", "a|9|", "c|32|"},
         true},
        {3,
         {{"r", "", "R1"}, {"r", "", "R14, R15"}, {"r", "", "R2"}, {"c", "", "C10"}},
         {"c||C10", "r||R1", "r||R2", "r||R14, R15"},
         true},
        // Leading zeros after the value, digits inside words, case as bytes (B before a).
        {1,
         {{"R010", "", ""},
          {"R10", "", ""},
          {"R9", "", ""},
          {"a10b", "", ""},
          {"a9c", "", ""},
          {"B", "", ""}},
         {"B||", "R9||", "R10||", "R010||", "a9c||", "a10b||"},
         true},
        // Equal values keep the exchange sort's order: A, the second X, the first X.
        {1, {{"X1", "1", ""}, {"X1", "2", ""}, {"A", "3", ""}}, {"A|3|", "X1|2|", "X1|1|"}, true},
    };
    for (const Case& c : cases) {
        PartsTable table = TableOf(c.rows);
        TableFinisher(table).SortRowsByColumn(c.column, c.naturalOrder);
        EXPECT_EQ(TableRows(table), c.sorted) << "column " << c.column;
        // Sorting moves component rows only; the header stays at row 0.
        EXPECT_EQ(table.Cell(0, 0), "Название");
    }
}

TEST(TidyCellsTest, TrimsCellsAndTheirLastComma) {
    PartsTable table = TableOf({{" 10k\t", "1", "R1, R2, R5,"},
                                {"", " x,y, ", "R1, R2, R5, "},
                                {",", "a,,", "\x01R1 ,\n"}});
    table.SetCell(0, 0, " Название ");
    // Each cell, the header included, is trimmed at both ends and loses one trailing comma, then
    // is trimmed again. So "R1 ,\n" becomes "R1", "a,," keeps one comma, and a leading control
    // character is trimmed too.
    TableFinisher(table).TidyCells();
    EXPECT_EQ(table.Cell(0, 0), "Название");
    EXPECT_EQ(TableRows(table), (Rows{"10k|1|R1, R2, R5", "|x,y|R1, R2, R5", "|a,|R1"}));
}

TEST(SortRowsByColumnTest, SortsAndTidiesAnExtraColumnLikeTheOthers) {
    PartsTable table;
    table.SetExtraColumns({"Посадочное место", " MPN "});
    for (const Rows& cells :
         {Rows{"a", "1", "R1,", "R_0805", "Z "}, Rows{"b", "1", "R2,", "", "Y,"},
          Rows{"c", "1", "R3,", "R_0402", "A / —"}}) {
        const int row = table.AppendRow();
        for (int column = 0; column < 5; ++column) table.SetCell(column, row, cells[column]);
    }
    TableFinisher finisher(table);
    // Column 5 is the MPN column, so rows order by "A / —" < "Y," < "Z ".
    finisher.SortRowsByColumn(5);
    finisher.TidyCells();
    EXPECT_EQ(TableRows(table), (Rows{"c|1|R3|R_0402|A / —", "b|1|R2||Y", "a|1|R1|R_0805|Z"}));
    EXPECT_EQ(table.Cell(4, 0), "MPN");
    // The rows are already ordered by the last column, so c stays first.
    finisher.SortRowsByColumn(9);  // beyond the last column: the last one
    EXPECT_EQ(table.Cell(0, 1), "c");
}

TEST(SortRowsByColumnTest, NaturalOrderGivesThePlainExchangeSortsResult) {
    std::mt19937 random(11);
    const char* const texts[] = {"R1", "R01", "R2", "R10", "r2", "C10", "", "10", "9", "R1A"};
    for (int round = 0; round < 500; ++round) {
        std::vector<PartsTable::Row> rows(random() % 30);
        for (std::size_t k = 0; k < rows.size(); ++k)
            rows[k] = {texts[random() % std::size(texts)], std::to_string(k), ""};
        // The procedure as written, with the natural comparison in place of the byte one.
        std::vector<PartsTable::Row> expected = rows;
        for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
            for (std::size_t j = i + 1; j < expected.size(); ++j) {
                if (NaturalOrderKey(expected[i][0]) > NaturalOrderKey(expected[j][0]))
                    std::swap(expected[i], expected[j]);
            }
        }
        PartsTable table = TableOf(rows);
        TableFinisher(table).SortRowsByColumn(1, true);
        ASSERT_EQ(TableRows(table), TableRows(TableOf(expected))) << "round " << round;
    }
}

TEST(RangesTest, CollapseAndExpandEveryComponentRowOnly) {
    PartsTable table = TableOf({{"10k", "4", "R1, R2, R3, R5"}, {"1u", "3", "C3-C5"}});
    table.SetCell(2, 0, "A1, A2, A3");  // the header is no list
    TableFinisher finisher(table);
    // Only component rows change, and a list already collapsed is kept. Expanding gives R2 back
    // and spells out C3-C5.
    finisher.CollapseRanges("-");
    EXPECT_EQ(TableRows(table), (Rows{"10k|4|R1-R3, R5", "1u|3|C3-C5"}));
    finisher.ExpandRanges("-");
    EXPECT_EQ(TableRows(table), (Rows{"10k|4|R1, R2, R3, R5", "1u|3|C3, C4, C5"}));
    EXPECT_EQ(table.Cell(2, 0), "A1, A2, A3");
}
