/*
 * Fills a PartsTable with three component rows below its header row, then checks through TableRows
 * how Exchange, ReorderComponentRows, MoveColumn and ClearComponents rearrange cells while row 0
 * keeps the column headers.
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
    // The rows start as a|1|, b|2|, c|3|; Exchange(0, 1, 3) swaps only column 0 of rows 1 and 3
    // and leaves the quantities in place.
    table.Exchange(0, 1, 3);
    EXPECT_EQ(TableRows(table), (Rows{"c|1|", "b|2|", "a|3|"}));

    table.ReorderComponentRows({2, 3, 1});
    EXPECT_EQ(TableRows(table), (Rows{"b|2|", "a|3|", "c|1|"}));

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
