#include "TableFinisher.h"

#include <gtest/gtest.h>

#include "EngineError.h"
#include "PartsTable.h"
#include "RecordingSink.h"
#include "TableRows.h"

using namespace korvinta;

using Rows = std::vector<std::string>;

PartsTable TableOf(const std::vector<PartsTable::Row>& rows) {
    PartsTable table;
    for (const auto& cells : rows) {
        const int row = table.AppendRow();
        for (int column = 0; column < 3; ++column) table.SetCell(column, row, cells[column]);
    }
    return table;
}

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

TEST(SortDesignatorsTest, StopsAtTheFirstDesignatorWithoutANumber) {
    PartsTable table =
        TableOf({{"a", "2", "R2, R1,"}, {"b", "3", "C2, C?, C1, X?,"}, {"c", "2", "L2, L1,"}});
    RecordingSink sink;
    try {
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

TEST(SortRowsByColumnTest, SortsComponentRowsByTheirTextsAsBytes) {
    struct Case {
        int column;
        std::vector<PartsTable::Row> rows;
        Rows sorted;
    };
    const Case cases[] = {
        {2, {{"a", "9", ""}, {"b", "10", ""}, {"c", "2", ""}}, {"b|10|", "c|2|", "a|9|"}},
        {3,
         {{"r", "", "R2"}, {"r", "", "R10, R11"}, {"c", "", "C1"}, {"u", "", "U1"}},
         {"c||C1", "r||R10, R11", "r||R2", "u||U1"}},
        {1, {{"X", "1", ""}, {"X", "2", ""}, {"A", "3", ""}}, {"A|3|", "X|2|", "X|1|"}},
        {1,
         {{"b", "", ""}, {"Ж", "", ""}, {"a", "", ""}, {"B", "", ""}, {"", "", ""}},
         {"||", "B||", "a||", "b||", "Ж||"}},
    };
    for (const Case& c : cases) {
        PartsTable table = TableOf(c.rows);
        TableFinisher(table).SortRowsByColumn(c.column);
        EXPECT_EQ(TableRows(table), c.sorted) << "column " << c.column;
        EXPECT_EQ(table.Cell(0, 0), "Название");
    }
}

TEST(TidyCellsTest, TrimsCellsAndTheirLastComma) {
    PartsTable table = TableOf({{" 10k\t", "1", "R1, R2, R5,"},
                                {"", " x,y, ", "R1, R2, R5, "},
                                {",", "a,,", "\x01R1 ,\n"}});
    table.SetCell(0, 0, " Название ");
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
    finisher.SortRowsByColumn(5);
    finisher.TidyCells();
    EXPECT_EQ(TableRows(table), (Rows{"c|1|R3|R_0402|A / —", "b|1|R2||Y", "a|1|R1|R_0805|Z"}));
    EXPECT_EQ(table.Cell(4, 0), "MPN");
    finisher.SortRowsByColumn(9);  // beyond the last column: the last one
    EXPECT_EQ(table.Cell(0, 1), "c");
}
