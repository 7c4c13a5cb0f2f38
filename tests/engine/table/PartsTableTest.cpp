/*
 * Checks PartsTable's layout and moves. Row 0 is a header with a fixed text per role, component
 * rows start at 1, and cells move through Exchange, ReorderComponentRows and MoveColumn while each
 * role's column index follows its header. Extra columns from SetExtraColumns follow the three base
 * columns and are replaced on each call.
 */
#include "PartsTable.h"

#include <gtest/gtest.h>

#include "TableRows.h"

using namespace korvinta;
using Rows = std::vector<std::string>;

TEST(PartsTableTest, KeepsItsHeaderAndMovesCellsAsTold) {
    PartsTable table;
    for (const char* value : {"a", "b", "c"}) {
        const int row = table.AppendRow();
        table.SetCell(0, row, value);
        table.SetCell(1, row, std::to_string(row));
    }
    // Only column 0 swaps between rows 1 and 3; column 1 keeps 1, 2, 3, so Exchange moves a single
    // cell pair.
    table.Exchange(0, 1, 3);
    EXPECT_EQ(TableRows(table), (Rows{"c|1|", "b|2|", "a|3|"}));

    // New row k takes old row list[k−1]: rows c, b, a become b, a, c.
    table.ReorderComponentRows({2, 3, 1});
    EXPECT_EQ(TableRows(table), (Rows{"b|2|", "a|3|", "c|1|"}));

    // Moving column 2 to the front shifts the others right, and its header moves with it.
    table.MoveColumn(2, 0);
    EXPECT_EQ(table.Cell(0, 0), "Обозначение");
    EXPECT_EQ(table.Cell(1, 1), "b");
    table.MoveColumn(0, 2);
    EXPECT_EQ(TableRows(table), (Rows{"b|2|", "a|3|", "c|1|"}));
    EXPECT_EQ(table.Cell(2, 0), "Обозначение");

    table.ClearComponents();
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Cell(1, 0), "Количество");
    EXPECT_EQ(table.Cell(2, table.AppendRow()), "");  // a new row is empty, whatever was there
}

TEST(PartsTableTest, TakesTheExtraColumnsOfARunAndMovesThemLikeTheOthers) {
    PartsTable table;
    table.MoveColumn(2, 0);
    EXPECT_EQ(table.DesignatorColumn(), 0);
    // A run fills the columns by role, so each is headed by its role's text again.
    table.SetExtraColumns({"Посадочное место", "MPN"});
    EXPECT_EQ(table.DesignatorColumn(), 2);
    const int row = table.AppendRow();
    for (int column = 0; column < 5; ++column) table.SetCell(column, row, std::to_string(column));
    EXPECT_EQ(table.ColumnCount(), 5);
    EXPECT_EQ(table.Cell(0, 0), "Название");
    EXPECT_EQ(table.Cell(2, 0), "Обозначение");
    EXPECT_EQ(table.Cell(4, 0), "MPN");

    table.MoveColumn(4, 1);
    EXPECT_EQ(TableRows(table), Rows{"0|4|1|2|3"});
    EXPECT_EQ(table.Cell(1, 0), "MPN");
    // Moving MPN to column 1 shifts quantity to 2 and designators to 3.
    EXPECT_EQ(table.QuantityColumn(), 2);
    EXPECT_EQ(table.DesignatorColumn(), 3);

    table.SetExtraColumns({"LCSC"});
    // Cells keep their positions and the trailing column is dropped, while the headers are set
    // anew by role, so the cell moved in from MPN stays in column 1.
    EXPECT_EQ(TableRows(table), Rows{"0|4|1|2"});
    EXPECT_EQ(table.Cell(3, 0), "LCSC");
    table.SetExtraColumns({});
    EXPECT_EQ(TableRows(table), Rows{"0|4|1"});
    // "MPN" had been moved among the base columns: they get their designed headers back.
    EXPECT_EQ(table.Cell(0, 0), "Название");
    EXPECT_EQ(table.Cell(1, 0), "Количество");
    EXPECT_EQ(table.Cell(2, 0), "Обозначение");
}
